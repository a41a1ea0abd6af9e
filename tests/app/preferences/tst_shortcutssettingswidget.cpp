// The Keyboard Shortcuts page inside the preferences dialog: categories
// picked in their table, keys typed into the cell editors, the context menu,
// and export and import through the toolkit's own file dialog filled as a
// user fills it. OK stores the registry's overrides, Cancel re-reads them.

#include "dialogsettings.h"
#include "fhdefaultshortcuts.h"
#include "fhglobalshortcuts.h"
#include "fhlibrarysettings.h"
#include "preferencestest.h"
#include "shortcutssettingswidget.h"
#include "uitestsupport.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace PreferencesTest;

namespace {

// Message template that the data rows fill with category and title. With "Main Menu" and "New
// Project" it ends in "(Main Menu/New Project)." The test compares the whole text, so the wording
// here has to match the page's message exactly.
const QString conflict = QStringLiteral("This shortcut is already taken by another action (%1/%2).");

} // namespace

// Drives a real DialogSettings over a registry that the test owns, so a check can compare three
// places: the cell text, the registry in memory and the stored settings. Qt Test runs init() and
// cleanup() around every test function and every data row, so no case may build on the edits of
// another.
class TestShortcutsSettingsWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pageShowsCategoriesAndActions();
    void typedSequenceIsStoredOnOk();
    void backspaceOrDeleteRemovesShortcut_data();
    void backspaceOrDeleteRemovesShortcut();
    void conflictsAreScoped_data();
    void conflictsAreScoped();
    void singleKeyEditorRefusesModifiers();
    void restoreDefaultConflictAndRestoreAll();
    void contextMenuEntries();
    void cancelRevertsEdits();
    void exportAndCancelKeepsSettings();
    void importReplacesOverridesOnOkOnly();
    void importWithoutShortcutsWarnsAndChangesNothing();

private:
    std::unique_ptr<DialogSettings> open();
    ShortcutsSettingsWidget *page(DialogSettings *dialog);
    void selectCategory(ShortcutsSettingsWidget *page, const QString &category);
    // Searches the rows the shortcuts table shows at the moment, so the action's category has to
    // be selected first. Gives -1 when no title matches.
    int rowOf(ShortcutsSettingsWidget *page, const QString &title);
    // How the user ends a recording: waits for the editor to end it after
    // the last key, or goes on to the table, which ends it at once.
    enum class RecordingEnd { Waited, FocusLeaves };
    void recordSequence(ShortcutsSettingsWidget *page, const QString &category, const QString &title,
                        const QKeySequence &keys, RecordingEnd end = RecordingEnd::FocusLeaves);
    void pressButton(DialogSettings *dialog, QDialogButtonBox::StandardButton which);
    // Has to be called before the click that opens the file dialog, and the result kept in a
    // variable, because fired() is asked once the click has returned.
    FhTest::ModalWatcher fillFileDialog(const QString &fileName);
    void reloadRegistry();

    std::unique_ptr<FhTest::IsolatedSettings> m_settings;
    // Dialogs get a plain pointer to this registry; ownership stays here.
    std::unique_ptr<FhGlobalShortcuts> m_shortcuts;
    // Collects the messages the page would show, so that tests can read their texts and no message
    // box waits for a user.
    AskerLog m_asker;
    // One directory for the whole run. Each test that writes a file uses its own file name in it,
    // so the tests do not read each other's files.
    QTemporaryDir m_files;
};

void TestShortcutsSettingsWidget::initTestCase()
{
    // A default-constructed QSettings finds its storage through these two names, so they are set
    // before the first one is created.
    QCoreApplication::setOrganizationName(QStringLiteral("FernhollowSoftware"));
    QCoreApplication::setApplicationName(QStringLiteral("Halvora"));
    m_settings = std::make_unique<FhTest::IsolatedSettings>();
}

void TestShortcutsSettingsWidget::init()
{
    // Stored overrides have to be gone before reloadRegistry() loads the settings, or a shortcut
    // saved by the previous test would replace a default that this one expects.
    m_settings->clear();
    // The toolkit's own file dialogs, which a test can fill.
    QSettings().setValue(QStringLiteral("general/nativedialogs"), false);
    // Comes after the value above is written, so that the setting is there when the library
    // settings are applied.
    FhLibrarySettings::apply();
    // Tests compare the log as a whole or count its requests, so every test and data row has to
    // start with an empty one.
    m_asker.answer = FhAsker::NoButton;
    m_asker.install();
    reloadRegistry();
}

void TestShortcutsSettingsWidget::cleanup()
{
    // The registry writes what it holds as it goes. That is harmless between tests, because init()
    // clears the settings before it builds the next registry.
    m_shortcuts.reset();
    FhAsker::setHandler({});
}

// Acts like a restart of the program: the old registry goes and a new one is built from the stored
// settings. Tests call it after OK, so that a value they then read must have come through the
// settings and not from memory.
void TestShortcutsSettingsWidget::reloadRegistry()
{
    // Null when init() calls this, since cleanup() has dropped the previous registry; set when a
    // test calls it halfway through.
    if (m_shortcuts) {
        // Edits that were never stored are dropped first. Without this the destructor would save
        // them, and a test would pass even if OK had stored nothing.
        m_shortcuts->reloadFromSettings(); // its destructor writes what it holds
        m_shortcuts.reset();
    }
    m_shortcuts = std::make_unique<FhGlobalShortcuts>();
    // Overrides are loaded before the defaults are registered. The tests count on a loaded
    // override still being in force after the registration.
    m_shortcuts->loadSettings();
    registerDefaultShortcuts(*m_shortcuts);
}

// Returns null when the window does not appear in time, so callers check the result before they
// use it.
std::unique_ptr<DialogSettings> TestShortcutsSettingsWidget::open()
{
    auto dialog = std::make_unique<DialogSettings>(m_shortcuts.get());
    dialog->show();
    // The helpers click at positions taken from item rectangles, which need a window that is shown
    // and laid out.
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        return nullptr;
    selectTab(dialog->tabs(), QStringLiteral("Keyboard Shortcuts"));
    return dialog;
}

ShortcutsSettingsWidget *TestShortcutsSettingsWidget::page(DialogSettings *dialog)
{
    return dialog->findChild<ShortcutsSettingsWidget *>();
}

// Selects by a real click, so the page refills its shortcuts table as it does for a user. A failed
// check here is recorded and ends this helper, after which control returns to the caller.
void TestShortcutsSettingsWidget::selectCategory(ShortcutsSettingsWidget *page, const QString &category)
{
    QTableWidget *table = page->categoryTable();
    const auto found = table->findItems(category, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(category));
    // Item rectangles are in viewport coordinates, and the viewport is the widget that receives
    // the mouse events of a table.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(found.first()).center());
    // Makes sure the click hit the intended row before the caller relies on the shortcuts table.
    QCOMPARE(table->currentItem()->text(), category);
}

int TestShortcutsSettingsWidget::rowOf(ShortcutsSettingsWidget *page, const QString &title)
{
    QTableWidget *table = page->shortcutsTable();
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0)->text() == title)
            return row;
    return -1;
}

void TestShortcutsSettingsWidget::recordSequence(ShortcutsSettingsWidget *page, const QString &category,
                                                 const QString &title, const QKeySequence &keys, RecordingEnd end)
{
    selectCategory(page, category);
    QTableWidget *table = page->shortcutsTable();
    // Looked up after the category is selected, because the row numbers belong to the category on
    // display.
    const int row = rowOf(page, title);
    QVERIFY2(row >= 0, qPrintable(title));
    // The rectangle depends on the scroll position. Taken before scrolling, the centre of a row
    // further down could lie outside the viewport and the clicks would miss it.
    table->scrollToItem(table->item(row, 1));
    const QPoint at = table->visualItemRect(table->item(row, 1)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    // The editor sits in the cell as its cell widget. The cast gives null for actions that take a
    // single key, such as the Viewer's "Level", whose editor is a ShortcutSingleKeyEdit; those
    // cannot be recorded through this helper.
    auto *editor = qobject_cast<QKeySequenceEdit *>(table->cellWidget(row, 1));
    QVERIFY(editor);
    editor->setFocus();
    // One click for each chord of the sequence. Ctrl+Shift+K counts as one chord, so it becomes a
    // single click of K with both modifiers held.
    for (int i = 0; i < keys.count(); ++i) {
        const QKeyCombination combination = keys[i];
        QTest::keyClick(editor, combination.key(), combination.keyboardModifiers());
    }
    if (keys.isEmpty())
        QTest::keyClick(editor, Qt::Key_A), QTest::keyClick(editor, Qt::Key_Backspace);
    // The editor ends its recording a moment after the last key, or when the focus leaves it.
    if (end == RecordingEnd::FocusLeaves)
        table->setFocus(Qt::MouseFocusReason);
    // The cell loses its editor once the recording is over. Callers read the cell text right after
    // this helper, so it must not return earlier.
    QTRY_VERIFY(!table->cellWidget(row, 1));
}

void TestShortcutsSettingsWidget::pressButton(DialogSettings *dialog, QDialogButtonBox::StandardButton which)
{
    QTest::mouseClick(dialog->buttonBox()->button(which), Qt::LeftButton);
}

FhTest::ModalWatcher TestShortcutsSettingsWidget::fillFileDialog(const QString &fileName)
{
    // The lambda runs after this function has returned, when the dialog is up, so it captures the
    // file name by value.
    return FhTest::onNextModal([fileName](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        // This is the object name Qt gives the name field in its own widget-based file dialog. A
        // native dialog has no such child, which is why init() switches native dialogs off.
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        // Typed at once: the path completer's pop-up would take the keys.
        edit->setText(fileName);
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

void TestShortcutsSettingsWidget::pageShowsCategoriesAndActions()
{
    auto dialog = open();
    QVERIFY(dialog);
    ShortcutsSettingsWidget *shortcuts = page(dialog.get());
    QVERIFY(shortcuts);
    QCOMPARE(shortcuts->categoryTable()->item(0, 0)->text(), QStringLiteral("Main Menu"));
    QCOMPARE(shortcuts->categoryTable()->horizontalHeaderItem(0)->text(), QStringLiteral("Category"));
    QTableWidget *table = shortcuts->shortcutsTable();
    // No category is selected before this: the page starts with the rows of "Main Menu", its first
    // category.
    const int row = rowOf(shortcuts, QStringLiteral("New Project"));
    QVERIFY(row >= 0);
    // Cells show the platform's own spelling of a shortcut, so the expected text is built with
    // NativeText instead of being written out.
    QCOMPARE(table->item(row, 1)->text(), QKeySequence(QStringLiteral("Ctrl+N")).toString(QKeySequence::NativeText));
    // The shortcut cell carries the registry name of its action, which links a table row to its
    // entry whatever the title says.
    QCOMPARE(table->item(row, 1)->data(Qt::WhatsThisRole).toString(), QStringLiteral("Main_NewProject"));
    // A title opens no editor.
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(row, 0)).center());
    QVERIFY(!table->cellWidget(row, 0) && !table->cellWidget(row, 1));
    selectCategory(shortcuts, QStringLiteral("Viewer"));
    QVERIFY(rowOf(shortcuts, QStringLiteral("Level")) >= 0);
    QVERIFY(!FhTest::saveScreenshot(dialog.get(), QStringLiteral("settings-keyboard-shortcuts-viewer")).isEmpty());
    pressButton(dialog.get(), QDialogButtonBox::Cancel);
}

void TestShortcutsSettingsWidget::typedSequenceIsStoredOnOk()
{
    auto dialog = open();
    QVERIFY(dialog);
    // Leaves the focus in the editor, so this covers the recording that ends by itself; the other
    // tests end it by moving the focus.
    recordSequence(page(dialog.get()), QStringLiteral("Main Menu"), QStringLiteral("Open Project"),
                   QKeySequence(QStringLiteral("Ctrl+Shift+K")), RecordingEnd::Waited);
    QTableWidget *table = page(dialog.get())->shortcutsTable();
    QCOMPARE(table->item(rowOf(page(dialog.get()), QStringLiteral("Open Project")), 1)->text(),
             QKeySequence(QStringLiteral("Ctrl+Shift+K")).toString(QKeySequence::NativeText));
    QVERIFY(m_asker.requests.isEmpty());
    // The cell already shows the new keys, yet nothing may reach the settings before OK.
    QVERIFY(!QSettings().contains(QStringLiteral("general/shortcuts")));
    pressButton(dialog.get(), QDialogButtonBox::Ok);
    reloadRegistry();
    QCOMPARE(m_shortcuts->sequenceOf(QStringLiteral("Main_OpenProject")), QKeySequence(QStringLiteral("Ctrl+Shift+K")));
}

void TestShortcutsSettingsWidget::backspaceOrDeleteRemovesShortcut_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("backspace") << int(Qt::Key_Backspace);
    QTest::newRow("delete") << int(Qt::Key_Delete);
}

void TestShortcutsSettingsWidget::backspaceOrDeleteRemovesShortcut()
{
    QFETCH(int, key);
    auto dialog = open();
    QVERIFY(dialog);
    // The key alone makes a sequence of one chord without modifiers, so the helper types it once
    // into the open editor.
    recordSequence(page(dialog.get()), QStringLiteral("Main Menu"), QStringLiteral("Save Project"),
                   QKeySequence(key));
    QTableWidget *table = page(dialog.get())->shortcutsTable();
    QCOMPARE(table->item(rowOf(page(dialog.get()), QStringLiteral("Save Project")), 1)->text(), QString());
    pressButton(dialog.get(), QDialogButtonBox::Ok);
    reloadRegistry();
    QVERIFY(m_shortcuts->sequenceOf(QStringLiteral("Main_SaveProject")).isEmpty());
    // An empty sequence after the reload shows that the default did not come back. The entry among
    // the overrides shows why: a removed shortcut is stored as an override that is empty, not as a
    // missing one.
    QVERIFY(m_shortcuts->overrides().contains(QStringLiteral("Main_SaveProject")));
}

void TestShortcutsSettingsWidget::conflictsAreScoped_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("keys");
    // Left empty when the sequence is to be accepted without a message.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("cleared"); // an action whose key the user removed first
    // The skin editor's own "New File" holds Ctrl+N in its window; the main
    // window's "New Project" never counts there.
    QTest::newRow("ctrl-n-free-in-skin-editor")
        << QStringLiteral("Skin Editor") << QStringLiteral("Element Scroll Area") << QStringLiteral("Ctrl+N") << QString()
        << QStringLiteral("SkinEditor_NewFile");
    QTest::newRow("ctrl-n-taken-in-skin-editor")
        << QStringLiteral("Skin Editor") << QStringLiteral("Element Scroll Area") << QStringLiteral("Ctrl+N")
        << conflict.arg(QStringLiteral("Skin Editor"), QStringLiteral("New File")) << QString();
    QTest::newRow("ctrl-n-taken-in-main-window")
        << QStringLiteral("Main Menu") << QStringLiteral("Open Project") << QStringLiteral("Ctrl+N")
        << conflict.arg(QStringLiteral("Main Menu"), QStringLiteral("New Project")) << QString();
    // A conflict can cross categories: the Viewer's single key L also blocks a plain L in the main
    // menu.
    QTest::newRow("bare-l-taken-by-viewer-level")
        << QStringLiteral("Main Menu") << QStringLiteral("Window State Save") << QStringLiteral("L")
        << conflict.arg(QStringLiteral("Viewer"), QStringLiteral("Level")) << QString();
    // Ctrl+N is already this action's own default, so typing it again must not count as a conflict
    // with itself.
    QTest::newRow("own-sequence-accepted")
        << QStringLiteral("Main Menu") << QStringLiteral("New Project") << QStringLiteral("Ctrl+N") << QString()
        << QString();
}

void TestShortcutsSettingsWidget::conflictsAreScoped()
{
    QFETCH(QString, category);
    QFETCH(QString, title);
    QFETCH(QString, keys);
    QFETCH(QString, message);
    QFETCH(QString, cleared);
    if (!cleared.isEmpty()) {
        // Catches a misspelt action name in a data row before the row is run with it.
        QVERIFY(m_shortcuts->entry(cleared));
        m_shortcuts->setSequence(cleared, QKeySequence());
    }
    auto dialog = open();
    QVERIFY(dialog);
    recordSequence(page(dialog.get()), category, title, QKeySequence(keys));
    // Joining covers both cases in one comparison. An empty log gives an empty string, which
    // equals the message of an accepted row, and a second message would add a "|" and fail.
    QCOMPARE(m_asker.texts().join(QLatin1Char('|')), message);
    const QString shown =
        page(dialog.get())->shortcutsTable()->item(rowOf(page(dialog.get()), title), 1)->text();
    if (message.isEmpty())
        QCOMPARE(shown, QKeySequence(keys).toString(QKeySequence::NativeText));
    else
        QVERIFY(shown != QKeySequence(keys).toString(QKeySequence::NativeText));
    pressButton(dialog.get(), QDialogButtonBox::Cancel);
}

void TestShortcutsSettingsWidget::singleKeyEditorRefusesModifiers()
{
    auto dialog = open();
    QVERIFY(dialog);
    ShortcutsSettingsWidget *shortcuts = page(dialog.get());
    selectCategory(shortcuts, QStringLiteral("Viewer"));
    QTableWidget *table = shortcuts->shortcutsTable();
    const int row = rowOf(shortcuts, QStringLiteral("Level"));
    QVERIFY(row >= 0);
    const QPoint at = table->visualItemRect(table->item(row, 1)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    auto *editor = qobject_cast<ShortcutSingleKeyEdit *>(table->cellWidget(row, 1));
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("L"));
    QTest::keyClick(editor, Qt::Key_K, Qt::ControlModifier);
    // The refused Ctrl+K costs one message and leaves the editor open with its old key, so the
    // plain K can follow in the same edit.
    QCOMPARE(m_asker.texts(), QStringList{QStringLiteral("Only single keys without modifiers are allowed for this shortcut.")});
    QCOMPARE(editor->text(), QStringLiteral("L"));
    QTest::keyClick(editor, Qt::Key_K);
    // Return ends the edit; it is no key of its own here.
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!table->cellWidget(row, 1));
    QCOMPARE(table->item(row, 1)->text(), QStringLiteral("K"));
    // An edit reaches the registry as soon as the editor closes, before OK. Cancel therefore has
    // to bring the old key back, which the last check of this test covers.
    QCOMPARE(m_shortcuts->keyOf(QStringLiteral("Viewer_Level")), int(Qt::Key_K));
    pressButton(dialog.get(), QDialogButtonBox::Cancel);
    QCOMPARE(m_shortcuts->keyOf(QStringLiteral("Viewer_Level")), int(Qt::Key_L));
}

void TestShortcutsSettingsWidget::restoreDefaultConflictAndRestoreAll()
{
    // "Element Scroll Area" holds Ctrl+R by the user's choice; restoring
    // "Element Rectangle"'s default then conflicts.
    m_shortcuts->setSequence(QStringLiteral("SkinEditor_ElementRectangle"), QKeySequence());
    m_shortcuts->setSequence(QStringLiteral("SkinEditor_ElementScrollArea"), QKeySequence(QStringLiteral("Ctrl+R")));
    auto dialog = open();
    QVERIFY(dialog);
    ShortcutsSettingsWidget *shortcuts = page(dialog.get());
    selectCategory(shortcuts, QStringLiteral("Skin Editor"));
    QTableWidget *table = shortcuts->shortcutsTable();
    const int row = rowOf(shortcuts, QStringLiteral("Element Rectangle"));
    table->scrollToItem(table->item(row, 1));
    const QPoint at = table->visualItemRect(table->item(row, 1)).center();
    auto watch = FhTest::onNextModal([](QWidget *popup) {
        auto *menu = qobject_cast<QMenu *>(popup);
        QVERIFY(menu);
        QStringList entries;
        for (QAction *action : menu->actions())
            entries << action->text();
        // The action has no shortcut now, so there is nothing to remove and the menu offers the
        // restore entry alone. With a shortcut set it has two entries, as contextMenuEntries()
        // checks.
        QCOMPARE(entries, QStringList{QStringLiteral("Restore Default")});
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().last()).center());
    });
    // Sends the table's signal directly instead of a right click. The watcher is set up before it,
    // because the menu opens and closes while the signal is being handled.
    emit table->customContextMenuRequested(at);
    QVERIFY(watch.fired());
    QCOMPARE(m_asker.texts(), QStringList{QStringLiteral("The default shortcut is already taken by another action "
                                                         "(Skin Editor/Element Scroll Area).")});
    QVERIFY(m_shortcuts->sequenceOf(QStringLiteral("SkinEditor_ElementRectangle")).isEmpty());
    QVERIFY(FhTest::clickButton(dialog.get(), QStringLiteral("Restore Defaults")));
    // Still the one message from the menu. Restoring everything meets no conflict, because
    // "Element Scroll Area" gives up Ctrl+R in the same step.
    QCOMPARE(m_asker.requests.size(), 1);
    QCOMPARE(m_shortcuts->sequenceOf(QStringLiteral("SkinEditor_ElementRectangle")), QKeySequence(QStringLiteral("Ctrl+R")));
    QVERIFY(m_shortcuts->sequenceOf(QStringLiteral("SkinEditor_ElementScrollArea")).isEmpty());
    pressButton(dialog.get(), QDialogButtonBox::Ok);
    // Reads as an empty map both when the key is missing and when an empty map is stored; either
    // way no override is left.
    QCOMPARE(QSettings().value(QStringLiteral("general/shortcuts")).toMap(), QVariantMap());
}

void TestShortcutsSettingsWidget::contextMenuEntries()
{
    auto dialog = open();
    QVERIFY(dialog);
    ShortcutsSettingsWidget *shortcuts = page(dialog.get());
    QTableWidget *table = shortcuts->shortcutsTable();
    const int row = rowOf(shortcuts, QStringLiteral("New Project"));
    const QPoint at = table->visualItemRect(table->item(row, 1)).center();
    auto watch = FhTest::onNextModal([](QWidget *popup) {
        auto *menu = qobject_cast<QMenu *>(popup);
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Remove Shortcut"));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().first()).center());
    });
    emit table->customContextMenuRequested(at);
    QVERIFY(watch.fired());
    QCOMPARE(table->item(row, 1)->text(), QString());
    QVERIFY(m_shortcuts->sequenceOf(QStringLiteral("Main_NewProject")).isEmpty());
    // Outside any item no menu opens: below the last row of the shortest category.
    QPoint below;
    // Stops at the first category that leaves free space under its last row. If that row ends at
    // 200 in a viewport 240 high, 210 is below 240 and the point is set at 208.
    for (int category = 0; category < shortcuts->categoryTable()->rowCount() && below.isNull(); ++category) {
        selectCategory(shortcuts, shortcuts->categoryTable()->item(category, 0)->text());
        const QRect last = table->visualItemRect(table->item(table->rowCount() - 1, 1));
        if (last.bottom() + 10 < table->viewport()->height())
            below = QPoint(last.center().x(), last.bottom() + 8);
    }
    // When every category fills the viewport there is no free spot to click, and this part is
    // passed over.
    if (!below.isNull()) {
        // Closes a menu that should open after all, so the signal returns and the check below can
        // fail instead of the test hanging.
        auto none = FhTest::onNextModal([](QWidget *popup) { popup->close(); }, 300);
        emit table->customContextMenuRequested(below);
        QVERIFY(!none.fired());
    }
    pressButton(dialog.get(), QDialogButtonBox::Cancel);
    QCOMPARE(m_shortcuts->sequenceOf(QStringLiteral("Main_NewProject")), QKeySequence(QStringLiteral("Ctrl+N")));
}

void TestShortcutsSettingsWidget::cancelRevertsEdits()
{
    auto dialog = open();
    QVERIFY(dialog);
    recordSequence(page(dialog.get()), QStringLiteral("Main Menu"), QStringLiteral("Open Project"),
                   QKeySequence(QStringLiteral("Ctrl+Shift+K")));
    pressButton(dialog.get(), QDialogButtonBox::Cancel);
    QCOMPARE(m_shortcuts->sequenceOf(QStringLiteral("Main_OpenProject")), QKeySequence(QStringLiteral("Ctrl+O")));
    QVERIFY(!QSettings().contains(QStringLiteral("general/shortcuts")));
}

void TestShortcutsSettingsWidget::exportAndCancelKeepsSettings()
{
    auto dialog = open();
    QVERIFY(dialog);
    recordSequence(page(dialog.get()), QStringLiteral("Main Menu"), QStringLiteral("Open Project"),
                   QKeySequence(QStringLiteral("Ctrl+Shift+K")));
    const QString file = m_files.filePath(QStringLiteral("mine.ini"));
    {
        auto watch = fillFileDialog(file);
        QVERIFY(FhTest::clickButton(dialog.get(), QStringLiteral("Save Shortcuts")));
        QVERIFY(watch.fired());
    }
    // Opens the written file on its own, apart from the program's settings. There the map lies
    // under "shortcuts", while the program keeps it under "general/shortcuts".
    QSettings exported(file, QSettings::IniFormat);
    QCOMPARE(exported.allKeys(), QStringList{QStringLiteral("shortcuts")});
    // The edit was not confirmed with OK, so the export takes the shortcuts as they stand in the
    // dialog and not as they are stored.
    QCOMPARE(exported.value(QStringLiteral("shortcuts")).toMap().value(QStringLiteral("Main_OpenProject")).value<QKeySequence>(),
             QKeySequence(QStringLiteral("Ctrl+Shift+K")));
    // The export stores nothing: Cancel drops the edit.
    QVERIFY(!QSettings().contains(QStringLiteral("general/shortcuts")));
    pressButton(dialog.get(), QDialogButtonBox::Cancel);
    QVERIFY(!QSettings().contains(QStringLiteral("general/shortcuts")));
    QCOMPARE(m_shortcuts->sequenceOf(QStringLiteral("Main_OpenProject")), QKeySequence(QStringLiteral("Ctrl+O")));
}

void TestShortcutsSettingsWidget::importReplacesOverridesOnOkOnly()
{
    const QString file = m_files.filePath(QStringLiteral("import.ini"));
    {
        // The block ends the life of this object, whose destructor writes the file, so the content
        // is on disk before the dialog loads it.
        QSettings ini(file, QSettings::IniFormat);
        ini.clear();
        ini.setValue(QStringLiteral("shortcuts"),
                     QVariantMap{{QStringLiteral("Main_OpenProject"), QVariant::fromValue(QKeySequence(QStringLiteral("Ctrl+J")))}});
    }
    // A stored override the file does not hold goes back to its default.
    m_shortcuts->setSequence(QStringLiteral("Main_SaveProject"), QKeySequence(QStringLiteral("Ctrl+Shift+F5")));
    // Stored as well as set, because the Cancel pass has to find this override in the settings
    // when it re-reads them.
    m_shortcuts->saveSettings();
    // Cancel has to come first. It must leave the stored override as it was, and the OK pass then
    // starts from the same state; OK replaces that state for good.
    for (QDialogButtonBox::StandardButton close : {QDialogButtonBox::Cancel, QDialogButtonBox::Ok}) {
        auto dialog = open();
        QVERIFY(dialog);
        {
            auto watch = fillFileDialog(file);
            QVERIFY(FhTest::clickButton(dialog.get(), QStringLiteral("Load Shortcuts")));
            QVERIFY(watch.fired());
        }
        QTableWidget *table = page(dialog.get())->shortcutsTable();
        QCOMPARE(table->item(rowOf(page(dialog.get()), QStringLiteral("Open Project")), 1)->text(),
                 QKeySequence(QStringLiteral("Ctrl+J")).toString(QKeySequence::NativeText));
        // The file names "Main_OpenProject" alone, so the import replaces the set of overrides
        // instead of adding to it: Ctrl+Shift+F5 gives way to the default Ctrl+S at once, before
        // either button.
        QCOMPARE(m_shortcuts->sequenceOf(QStringLiteral("Main_SaveProject")), QKeySequence(QStringLiteral("Ctrl+S")));
        pressButton(dialog.get(), close);
        const QVariantMap stored = QSettings().value(QStringLiteral("general/shortcuts")).toMap();
        if (close == QDialogButtonBox::Cancel) {
            QVERIFY(!stored.contains(QStringLiteral("Main_OpenProject")));
            QCOMPARE(m_shortcuts->sequenceOf(QStringLiteral("Main_SaveProject")),
                     QKeySequence(QStringLiteral("Ctrl+Shift+F5")));
        } else {
            // The override of "Main_SaveProject" is gone from the settings too, not just from
            // memory.
            QCOMPARE(stored.keys(), QStringList{QStringLiteral("Main_OpenProject")});
        }
    }
    reloadRegistry();
    QCOMPARE(m_shortcuts->sequenceOf(QStringLiteral("Main_OpenProject")), QKeySequence(QStringLiteral("Ctrl+J")));
    QCOMPARE(m_shortcuts->sequenceOf(QStringLiteral("Main_SaveProject")), QKeySequence(QStringLiteral("Ctrl+S")));
}

void TestShortcutsSettingsWidget::importWithoutShortcutsWarnsAndChangesNothing()
{
    const QString file = m_files.filePath(QStringLiteral("other.ini"));
    {
        QSettings ini(file, QSettings::IniFormat);
        ini.clear();
        // Makes a readable settings file that lacks the "shortcuts" key, so the warning is about
        // the content and not about a file that cannot be opened.
        ini.setValue(QStringLiteral("something"), 1);
    }
    // Set in memory and not saved, so the check after the import would notice if the refused file
    // had reset the overrides or re-read the settings.
    m_shortcuts->setSequence(QStringLiteral("Main_OpenProject"), QKeySequence(QStringLiteral("Ctrl+Shift+K")));
    auto dialog = open();
    QVERIFY(dialog);
    {
        auto watch = fillFileDialog(file);
        QVERIFY(FhTest::clickButton(dialog.get(), QStringLiteral("Load Shortcuts")));
        QVERIFY(watch.fired());
    }
    QCOMPARE(m_asker.requests.size(), 1);
    QCOMPARE(m_asker.requests.first().icon, FhAsker::Warning);
    QVERIFY(m_asker.requests.first().text.contains(QStringLiteral("holds no shortcuts")));
    QCOMPARE(m_shortcuts->sequenceOf(QStringLiteral("Main_OpenProject")), QKeySequence(QStringLiteral("Ctrl+Shift+K")));
    pressButton(dialog.get(), QDialogButtonBox::Ok);
    // OK after the refused import still stores the override that was there before it.
    QCOMPARE(QSettings().value(QStringLiteral("general/shortcuts")).toMap().value(QStringLiteral("Main_OpenProject")).value<QKeySequence>(),
             QKeySequence(QStringLiteral("Ctrl+Shift+K")));
}

// Supplies main() with the application object that widgets need. The include below it is required
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestShortcutsSettingsWidget)
#include "tst_shortcutssettingswidget.moc"
