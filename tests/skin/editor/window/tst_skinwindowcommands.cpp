// The skin editor window's commands, offscreen, on a real skin file: the
// menus and their keys, the element tool palette, zoom, the selection rules
// and commands, hide and lock, the keys the window eats, the side windows.

#include "skinwindowtestsupport.h"

#include "dialogskinwidgets.h"

#include "dlgskincolors.h"
#include "fhcollapseheader.h"
#include "fhdefaultshortcuts.h"
#include "fhglobalshortcuts.h"
#include "skinproperties.h"
#include "skinelementscrollarea.h"

#include <QComboBox>
#include <QKeyCombination>
#include <QLabel>
#include <QLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <QToolButton>

using namespace SkinWindowTest;

// Each test builds its own Window, so window state does not carry over from one function to the
// next. The inherited init() runs before each function and each data row and empties the settings
// and the answer queues. A test that needs a stored setting therefore writes it to QSettings first
// and builds the window after that. What does outlive a function is the folder with the skin file
// and the keyed window with its registry.
class TestSkinWindowCommands : public WindowTestCase
{
    Q_OBJECT

private:
    // Shared by the whole class: skin.fhsk in it is written once in initTestCase(), so a test that
    // saves over that file has to write it again.
    QTemporaryDir dir;

    // One window for the rows of the registry table, built with a registry
    // that gives every skin editor id a key of its own.
    std::unique_ptr<FhGlobalShortcuts> keyedRegistry;
    // Built by the first row of everyRegisteredKeyHasOneAction() and reused by the later ones.
    // Declared after the registry, so that it is also destroyed before it.
    std::unique_ptr<Window> keyedWindow;

    static bool isSkinEditorId(const QString &id) { return id.startsWith(QLatin1String("SkinEditor_")); }
    // A chord no default key uses, a different one for each n.
    static QKeySequence ownKey(int n)
    {
        // A sequence of three chords: Ctrl+Alt+Shift+F12, then two letters that write n in base
        // 26. For n = 0 the letters are A, A; for n = 27 they are B, B (27 % 26 = 1, 27 / 26 = 1).
        // The second letter stays within A to Z while n is below 676.
        return QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, Qt::Key_F12),
                            QKeyCombination(Qt::Key(Qt::Key_A + n % 26)),
                            QKeyCombination(Qt::Key(Qt::Key_A + n / 26)));
    }

    QString skinFile() const { return dir.filePath("skin.fhsk"); }
    // Searches the window's current model from the root, so it also finds nested elements such as
    // the label inside the box. Callers use the result without a null check: the id has to exist
    // in the skin loaded at that moment.
    SkinElementSPtr byId(const Window &w, const QString &id) const
    {
        return w->views().skinModel->root->findById(id, false);
    }
    // Selects through the model rather than by mouse. The last id ends as the active element:
    // {"red", "box", "blue"} leaves blue active, which the hide and lock test depends on. An empty
    // list just deselects.
    void select(const Window &w, const QStringList &ids) const
    {
        w->deselect();
        for (const QString &id : ids) {
            w->views().skinModel->addToSelection(byId(w, id));
            w->views().skinModel->setActiveElement(byId(w, id));
        }
        // Called once by hand after the loop, so that the commands are brought in line with the
        // finished selection and not with a half-built one.
        w->slotSelectionChanged();
    }
    // Finds the tool bar's widget for an action, for tests that need a real click. The result is
    // null when the action is not in the tool bar or its widget is no button, so callers check it.
    QAbstractButton *toolButton(const Window &w, QAction *action) const
    {
        return qobject_cast<QAbstractButton *>(w->views().toolBar->widgetForAction(action));
    }

private slots:
    // A slot of this name hides the base's from Qt Test, so the shared set-up is called by hand,
    // and first: the skin is then written with the environment already pinned. init() is not
    // declared again here, so the base's still runs by itself.
    void initTestCase()
    {
        WindowTestCase::initTestCase();
        writeSkin(skinFile());
    }
    // Takes things down in the reverse order of their making: the window before the registry it
    // was built with, and both while the application services are still set.
    void cleanupTestCase()
    {
        keyedWindow.reset();
        keyedRegistry.reset();
        WindowTestCase::cleanupTestCase();
    }

    // Pins the order as well as the texts, because other tests here reach the palette's tools by
    // index.
    void menusInOrder()
    {
        Window w;
        QStringList titles;
        for (QAction *a : w->commands().menuBar->actions())
            titles << a->text();
        QCOMPARE(titles, (QStringList{"&File", "&Edit", "E&lements", "&Tools", "&View", "&Help"}));
        QStringList elements;
        for (QAction *a : w->commands().elementsMenu->actions())
            elements << a->text();
        QCOMPARE(elements.size(), 21);
        QCOMPARE(elements.first(), QStringLiteral("&Select"));
        QCOMPARE(elements.at(2), QStringLiteral("&Rectangle"));
        QCOMPARE(elements.last(), QStringLiteral("Add Sound..."));
        QCOMPARE(w->commands().renameElementAct->statusTip(), w->commands().findElementUsageAct->statusTip());
        // With the default role, Qt on macOS may move an action into the application menu judging
        // by its text. NoRole keeps these where the menus above list them.
        for (QAction *a : {w->commands().newAct, w->commands().cutAct, w->commands().zoomFitAct, w->commands().toolActions.first()})
            QCOMPARE(a->menuRole(), QAction::NoRole);
    }

    // The platform's own bindings are asked for at run time, so the same rows hold on each
    // platform. Cut is expected to take just the first of them, undo and redo the complete list.
    void keyBindings_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QList<QKeySequence>>("keys");
        QTest::newRow("cut-first-platform-key-only")
            << "cut" << QList<QKeySequence>{QKeySequence::keyBindings(QKeySequence::Cut).first()};
        QTest::newRow("undo-all-platform-keys") << "undo" << QKeySequence::keyBindings(QKeySequence::Undo);
        QTest::newRow("redo-all-platform-keys") << "redo" << QKeySequence::keyBindings(QKeySequence::Redo);
        QTest::newRow("save-from-registry") << "save" << QList<QKeySequence>{QKeySequence("Ctrl+S")};
        QTest::newRow("rectangle-keeps-ctrl-r") << "rectangle" << QList<QKeySequence>{QKeySequence("Ctrl+R")};
        // An empty list stands for a command that comes without a key until the user chooses one.
        QTest::newRow("scroll-area-no-default") << "scrollarea" << QList<QKeySequence>{};
        // value(0) yields an empty sequence where the platform has no help key, while first()
        // would fail on an empty list. keyBindings() then drops the empty sequence before
        // comparing.
        QTest::newRow("help-platform-help-key")
            << "help" << QList<QKeySequence>{QKeySequence::keyBindings(QKeySequence::HelpContents).value(0)};
    }
    void keyBindings()
    {
        QFETCH(QString, command);
        QFETCH(QList<QKeySequence>, keys);
        Window w;
        // The tools have no named action and are taken by palette position, 2 for the rectangle
        // and 11 for the scroll area. A command name that matches none of the comparisons ends at
        // the help action, so a new row needs a branch of its own.
        QAction *a = command == "cut" ? w->commands().cutAct
                     : command == "undo" ? w->commands().undoAct
                     : command == "redo" ? w->commands().redoAct
                     : command == "save" ? w->commands().saveAct
                     : command == "rectangle" ? w->commands().toolActions.at(2)
                     : command == "scrollarea" ? w->commands().toolActions.at(11)
                                              : w->commands().helpAct;
        QList<QKeySequence> got = a->shortcuts();
        // Empty sequences are removed from both sides, so an action holding one empty key compares
        // equal to an action holding none.
        got.removeAll(QKeySequence());
        keys.removeAll(QKeySequence());
        QCOMPARE(got, keys);
    }

    // The help entry of the shortcut settings is the help action's: a key
    // chosen there takes the place of the platform's help key.
    void helpTakesItsShortcut()
    {
        {
            // Stores the key the way the settings would: load, register the defaults, change one
            // entry, save. The registry is gone before the window is built, so the key can reach
            // the window through the saved settings alone.
            FhGlobalShortcuts chosen;
            chosen.loadSettings();
            registerDefaultShortcuts(chosen);
            chosen.setSequence(QStringLiteral("SkinEditor_Help"), QKeySequence(QStringLiteral("Ctrl+Shift+F1")));
            chosen.saveSettings();
        }
        {
            Window w;
            QCOMPARE(w->commands().helpAct->shortcuts(), QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+F1"))});
        }
        // The way back: with the default restored and saved, a newly built window has the
        // platform's help key again. The default is part of the test too, not just the override.
        FhGlobalShortcuts back;
        back.loadSettings();
        registerDefaultShortcuts(back);
        back.restoreDefault(QStringLiteral("SkinEditor_Help"));
        back.saveSettings();
        Window w;
        QCOMPARE(w->commands().helpAct->shortcuts(), QList<QKeySequence>{QKeySequence::keyBindings(QKeySequence::HelpContents).value(0)});
    }

    // Every skin editor key the shortcut settings list is read by exactly
    // one action of the window, so a key chosen there reaches its command
    // (two holders of one key would fire neither).
    void everyRegisteredKeyHasOneAction_data()
    {
        QTest::addColumn<QString>("id");
        // The rows are taken from the registry itself, so a skin editor shortcut registered later
        // gets its row without a change here. Entries of other windows are left out by their id
        // prefix.
        FhGlobalShortcuts registry;
        registerDefaultShortcuts(registry);
        for (const FhShortcut *record : registry.entries()) {
            if (isSkinEditorId(record->id))
                QTest::newRow(qPrintable(record->id)) << record->id;
        }
    }
    void everyRegisteredKeyHasOneAction()
    {
        QFETCH(QString, id);
        // Building a window for each row would be slow and add nothing, as the keys differ per id
        // and not per row. The first row to run builds the pair, whichever row that is, so a
        // single row can also be run alone.
        if (!keyedWindow) {
            keyedRegistry = std::make_unique<FhGlobalShortcuts>();
            registerDefaultShortcuts(*keyedRegistry);
            // Counts the skin editor ids only. Entries of other windows keep their default keys,
            // which ownKey() does not produce, so they cannot be mistaken for a holder.
            int n = 0;
            for (const FhShortcut *record : keyedRegistry->entries()) {
                if (isSkinEditorId(record->id))
                    keyedRegistry->setSequence(record->id, ownKey(n++));
            }
            // The registry is set just while the window is constructed and taken away right after,
            // so windows built by other tests do not pick up these keys.
            DialogSkin2::setShortcutRegistry(keyedRegistry.get());
            keyedWindow = std::make_unique<Window>();
            DialogSkin2::setShortcutRegistry(nullptr);
        }
        const QKeySequence key = keyedRegistry->sequenceOf(id);
        // An empty key would make the search below meaningless, so it fails here with a clearer
        // cause.
        QVERIFY(!key.isEmpty());
        QStringList holders;
        // findChildren() descends through the whole object tree of the window, so actions owned by
        // its menus, panes and other children count as holders too, not just those owned by the
        // window directly.
        for (QAction *a : (*keyedWindow)->findChildren<QAction *>()) {
            if (a->shortcuts().contains(key))
                holders << a->text();
        }
        // The message lists the holders by their text: an empty list means that no action reads
        // this id, two names show which commands collide.
        QVERIFY2(holders.size() == 1, qPrintable(id + " is held by: " + holders.join(", ")));
    }

    // And the other way: every key id of the window's command table is one
    // the shortcut settings list, so no command reads a key nobody can set.
    void everyCommandKeyIsRegistered_data()
    {
        QTest::addColumn<QString>("id");
        // Commands without a shortcut id have a null pointer here and get no row, since they ask
        // for no key.
        for (const SkinWindowCommandRow &row : SkinWindowActions::commandTable()) {
            if (row.shortcutId)
                QTest::newRow(row.shortcutId) << QString::fromLatin1(row.shortcutId);
        }
    }
    void everyCommandKeyIsRegistered()
    {
        QFETCH(QString, id);
        FhGlobalShortcuts registry;
        registerDefaultShortcuts(registry);
        // entry() is used as a yes or no here: null means that the id stands in the command table
        // but not among the registered defaults.
        QVERIFY(registry.entry(id));
    }

    // The flag is the one given to the window's constructor, and Generate Output is the command
    // expected to follow it. The other start states are the same in both rows.
    void startStates_data()
    {
        QTest::addColumn<bool>("canGenerate");
        QTest::newRow("html5-output") << true;
        QTest::newRow("project-window") << false;
    }
    void startStates()
    {
        QFETCH(bool, canGenerate);
        Window w(canGenerate);
        QCOMPARE(w->commands().generateOutputAct->isEnabled(), canGenerate);
        QVERIFY(w->commands().cutAct->isEnabled()); // the selection rules ran once
        QVERIFY(!w->commands().alignMenu->isEnabled());
        QVERIFY(!w->commands().componentSelectionAct->isEnabled());
        QVERIFY(!w->commands().showActionsAct->isEnabled());
        QVERIFY(w->commands().liveUpdateOnSaveAct->isChecked());
        QVERIFY(w->commands().selectToolAct->isChecked());
        QCOMPARE(w->views().canvas->currentTool, SkinEditorTools::ToolSelect);
        QCOMPARE(w->toolBarWidgets().zoomCombo->currentText(), QStringLiteral("100%"));
        QSignalSpy generated(w.w.data(), &FhSkinEditorWindow::generateOutput);
        // trigger() does nothing on a disabled action, so in the row without output the count
        // stays 0. This checks the effect in addition to isEnabled() above.
        w->commands().generateOutputAct->trigger();
        QCOMPARE(generated.count(), canGenerate ? 1 : 0);
    }

    // Generate Output from the editor ignored its unsaved edits: the export
    // reads the skin file, so the tour showed the skin as last saved.
    void generateOutputSavesEditsFirst_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("save-then-generate") << true;
        QTest::newRow("cancel-generates-nothing") << false;
    }
    void generateOutputSavesEditsFirst()
    {
        QFETCH(bool, save);
        const QString file = dir.filePath("generate.fhsk");
        // A file of its own, because this test saves its edits and must leave the shared skin.fhsk
        // as it was.
        writeSkin(file);
        Window w(true);
        w.show();
        QVERIFY(w->loadSkin(file, QString(), false));
        w->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 5, 5, 20, 20, w->views().skinModel->root);
        QVERIFY(w->isWindowModified());
        QStringList idsInFileAtGenerate;
        // Reads the file back while the signal is being delivered. That proves the save came
        // before the signal; a check after trigger() would also pass if the file were written too
        // late for the export.
        connect(w.w.data(), &FhSkinEditorWindow::generateOutput, this, [&] {
            SkinModel2SPtr onDisk = SkinDocTest::newDocument();
            QCOMPARE(onDisk->load(file, false), 0);
            idsInFileAtGenerate = elementIds(onDisk);
        });
        QSignalSpy generated(w.w.data(), &FhSkinEditorWindow::generateOutput);
        // Queued before the trigger, because the question is asked and answered inside it. With an
        // empty queue the asker would give the request's default answer instead.
        asker.answers << (save ? FhAsker::Save : FhAsker::Cancel);
        w->commands().generateOutputAct->trigger();
        QCOMPARE(asker.asked.size(), 1);
        QCOMPARE(asker.asked.first().title, QStringLiteral("Generate Output"));
        QCOMPARE(generated.count(), save ? 1 : 0);
        QCOMPARE(w->isWindowModified(), !save);
        // Without a generated signal the list stays empty, so it can only be compared in the
        // saving row.
        if (save)
            QCOMPARE(idsInFileAtGenerate, elementIds(w->views().skinModel));
        SkinModel2SPtr reread = SkinDocTest::newDocument();
        QCOMPARE(reread->load(file, false), 0);
        // The id the new rectangle received. writeSkin() writes only box, label, red and blue, so
        // finding it in the file means that the edit was saved.
        QCOMPARE(elementIds(reread).contains(QStringLiteral("Rectangle 1")), save);
        // Nothing unsaved: generated straight away.
        asker.asked.clear();
        // Only the saving row leaves the window clean; after a cancel the edit is still pending
        // and a second trigger would ask again. The spy is not cleared, hence 2 for both signals
        // together.
        if (save) {
            w->commands().generateOutputAct->trigger();
            QVERIFY(asker.asked.isEmpty());
            QCOMPARE(generated.count(), 2);
        }
    }

    void toolChoiceAndSelection_data()
    {
        QTest::addColumn<int>("toolIndex");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("selectedAfter");
        // Each row starts with three elements selected, so 0 means that the tool choice emptied
        // the selection and 3 that it left it alone. Alt keeps it for the rectangle, and the
        // container tool keeps it without Alt.
        QTest::newRow("rectangle-empties") << 2 << false << int(SkinEditorTools::ToolRectangle) << 0;
        QTest::newRow("rectangle-with-alt-keeps") << 2 << true << int(SkinEditorTools::ToolRectangle) << 3;
        QTest::newRow("container-keeps") << 1 << false << int(SkinEditorTools::ToolContainer) << 3;
        QTest::newRow("code-element-empties") << 19 << false << int(SkinEditorTools::ToolCode) << 0;
    }
    void toolChoiceAndSelection()
    {
        QFETCH(int, toolIndex);
        QFETCH(bool, alt);
        QFETCH(int, tool);
        QFETCH(int, selectedAfter);
        Window w;
        w.show();
        QVERIFY(w->loadSkin(skinFile(), QString(), false));
        select(w, {"red", "blue", "box"});
        QAbstractButton *button = toolButton(w, w->commands().toolActions.at(toolIndex));
        QVERIFY(button);
        // A real click on the button and not trigger(), because only the mouse event can carry the
        // Alt modifier that the second row is about.
        QTest::mouseClick(button, Qt::LeftButton, alt ? Qt::AltModifier : Qt::NoModifier);
        QVERIFY(w->commands().toolActions.at(toolIndex)->isChecked());
        // The canvas and the window both report a tool, and the two have to agree after the click.
        QCOMPARE(int(w->views().canvas->currentTool), tool);
        QCOMPARE(int(w->currentTool()), tool);
        QCOMPARE(w->views().skinModel->selectedElements.size(), selectedAfter);
        // Back to select from code (after drawing) leaves the selection alone.
        const int before = w->views().skinModel->selectedElements.size();
        // Compared with the count just before and not with a fixed number, so the check fits the
        // rows that end with no selection as well as those that keep three.
        w->slotResetTool();
        QCOMPARE(w->views().canvas->currentTool, SkinEditorTools::ToolSelect);
        QCOMPARE(w->views().skinModel->selectedElements.size(), before);
    }

    // The window has to be shown first, since Qt fires a window's shortcuts only while that window
    // is active. Ctrl+Q is the select tool here, so the second key also shows that it does not end
    // the program.
    void toolShortcutChoosesTool()
    {
        Window w;
        w.show();
        QTest::keyClick(w.w.data(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(w->views().canvas->currentTool, SkinEditorTools::ToolRectangle);
        QTest::keyClick(w.w.data(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(w->views().canvas->currentTool, SkinEditorTools::ToolSelect);
    }

    void previewSizes_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("entries");
        // No stored sizes means the four built-in ones. Stored sizes take their place and are not
        // added to them, as the second row lists just its own two.
        QTest::newRow("built-in")
            << QStringList{}
            << QStringList{"310x352 - iPhone Portrait (320px)", "468x202 - iPhone Landscape (480px)",
                           "750x920 - iPad Portrait (768px)", "1010x660 - iPad Landscape (1024px)"};
        // Each stored text is description, width and height: "Tablet|800|600" is written as one
        // array entry and has to appear in the menu as "800x600 - Tablet".
        QTest::newRow("two-stored-in-order") << QStringList{"Tablet|800|600", "Phone|360|640"}
                                             << QStringList{"800x600 - Tablet", "360x640 - Phone"};
    }
    void previewSizes()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, entries);
        {
            // The block ends the QSettings object before the window is built, so the sizes are in
            // place when the menu is filled.
            QSettings s;
            s.beginWriteArray("skineditor/skinpreviewsizes", stored.size());
            for (int i = 0; i < stored.size(); ++i) {
                const QStringList parts = stored.at(i).split('|');
                s.setArrayIndex(i);
                s.setValue("description", parts.at(0));
                s.setValue("width", parts.at(1).toInt());
                s.setValue("height", parts.at(2).toInt());
            }
            s.endArray();
        }
        Window w;
        QStringList got;
        const QList<QAction *> actions = w->toolBarWidgets().previewMenu->actions();
        QCOMPARE(actions.first()->text(), QStringLiteral("Preview as mobile"));
        // Skips the preview entry checked above and the one after it; the sizes begin at index 2.
        for (QAction *a : actions.mid(2))
            got << a->text();
        QCOMPARE(got, entries);
    }

    void zoomFit_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QString>("zoom");
        // The skin is 640 x 480. An area of 1000 x 800 allows a factor of 1000 / 640 = 1.56 across
        // and 800 / 480 = 1.67 down, so 150% is the step that fits. 600 / 640 = 0.94 rules out
        // 100% and leaves 50%. An area of exactly 640 x 480 still counts as fitting 100%.
        QTest::newRow("1000x800-150") << QSize(1000, 800) << "150%";
        QTest::newRow("600x400-50") << QSize(600, 400) << "50%";
        QTest::newRow("640x480-100") << QSize(640, 480) << "100%";
    }
    void zoomFit()
    {
        QFETCH(QSize, area);
        QFETCH(QString, zoom);
        Window w;
        w.show();
        w->views().canvasScrollArea->setFixedSize(area);
        // Waits until the layout has really given the scroll area its size; the fit is worked out
        // from that size.
        QTRY_COMPARE(w->views().canvasScrollArea->size(), area);
        w->commands().zoomFitAct->trigger();
        QCOMPARE(w->toolBarWidgets().zoomCombo->currentText(), zoom);
        // The combo box keeps the factor as item data beside the text, so 150% is 1.5 here and the
        // canvas has to be 960 x 720.
        const double factor = w->toolBarWidgets().zoomCombo->currentData().toDouble();
        QCOMPARE(w->views().canvas->zoomFactor, factor);
        QCOMPARE(w->views().canvas->size(), QSize(int(640 * factor), int(480 * factor)));
    }

    void zoomSteps()
    {
        Window w;
        w.show();
        QSignalSpy changed(w->toolBarWidgets().zoomCombo, &QComboBox::currentIndexChanged);
        w->commands().zoomOutAct->trigger();
        QCOMPARE(w->toolBarWidgets().zoomCombo->currentText(), QStringLiteral("50%"));
        w->commands().zoomOutAct->trigger(); // already the smallest
        // The second step out finds no smaller entry and must not change the index, so the spy
        // still holds the one change from 100% to 50%.
        QCOMPARE(changed.count(), 1);
        for (int i = 0; i < 6; ++i)
            w->commands().zoomInAct->trigger();
        QCOMPARE(w->toolBarWidgets().zoomCombo->currentText(), QStringLiteral("400%"));
        // One step out and five steps in. The sixth step in is already at 400% and changes
        // nothing.
        QCOMPARE(changed.count(), 6);
        // 640 x 4 and 480 x 4, the size of the new window's empty skin at 400%.
        QCOMPARE(w->views().canvas->size(), QSize(2560, 1920));
        w->commands().zoom100Act->trigger();
        QCOMPARE(w->views().canvas->zoomFactor, 1.0);
    }

    // Aligning and matching sizes need two elements, distributing needs three. The singular menu
    // title and the actions command belong to exactly one element, and of the single selections
    // here only the scroll area can be expanded.
    void selectionRules_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("align");
        QTest::addColumn<bool>("distribute");
        QTest::addColumn<QString>("centerTitle");
        QTest::addColumn<bool>("expand");
        QTest::addColumn<bool>("showActions");
        QTest::newRow("none") << QStringList{} << false << false << "Center Elements in Canvas" << false << false;
        QTest::newRow("one-container") << QStringList{"box"} << false << false << "Center Element in Canvas"
                                       << false << true;
        QTest::newRow("one-scroll-area") << QStringList{"scroll"} << false << false << "Center Element in Canvas"
                                         << true << true;
        QTest::newRow("two") << QStringList{"red", "blue"} << true << false << "Center Elements in Canvas" << false
                             << false;
        QTest::newRow("three") << QStringList{"red", "blue", "box"} << true << true << "Center Elements in Canvas"
                               << false << false;
    }
    void selectionRules()
    {
        QFETCH(QStringList, ids);
        QFETCH(bool, align);
        QFETCH(bool, distribute);
        QFETCH(QString, centerTitle);
        QFETCH(bool, expand);
        QFETCH(bool, showActions);
        Window w;
        QVERIFY(w->loadSkin(skinFile(), QString(), false));
        // The written skin has no scroll area, so one is put into the loaded model directly. It
        // has to be there before select() looks it up by its id.
        SkinDocTest::add<SkinElementScrollarea>(w->views().skinModel->root, SkinKind::Scrollarea, "scroll", 0, 300, 100, 100);
        select(w, ids);
        QCOMPARE(w->commands().alignMenu->isEnabled(), align);
        QCOMPARE(w->commands().matchSizeMenu->isEnabled(), align);
        QCOMPARE(w->commands().distributeMenu->isEnabled(), distribute);
        QCOMPARE(w->commands().centerMenu->title(), centerTitle);
        QCOMPARE(w->commands().centerMenu->isEnabled(), !ids.isEmpty());
        QCOMPARE(w->commands().expandAct->isEnabled(), expand);
        QCOMPARE(w->commands().showActionsAct->isEnabled(), showActions);
        QCOMPARE(w->commands().lockAct->isEnabled(), !ids.isEmpty());
        QCOMPARE(w->commands().componentSelectionAct->isEnabled(), !ids.isEmpty());
    }

    // Selects through the key, first in an empty skin and then in a loaded one, where hidden,
    // locked and nested elements have to be included.
    void selectAllEveryDepth()
    {
        Window w;
        w.show();
        QTest::keyClick(w.w.data(), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(w->views().skinModel->selectedElements.isEmpty()); // empty skin
        QVERIFY(!w->views().skinModel->activeElement());
        QVERIFY(w->loadSkin(skinFile(), QString(), false));
        // Neither flag may keep an element out of the selection; both ids are expected in the list
        // below.
        byId(w, "label")->guiHide = true;
        byId(w, "red")->guiLock = true;
        QTest::keyClick(w.w.data(), Qt::Key_A, Qt::ControlModifier);
        QStringList ids;
        for (const SkinElementSPtr &e : w->views().skinModel->selectedElements)
            ids << e->id;
        // The order is by depth: first the root's children as they stand in the file, then the
        // label nested in box. The first of them, box, becomes the active element.
        QCOMPARE(ids, (QStringList{"box", "red", "blue", "label"}));
        QVERIFY(!w->views().skinModel->selectedElements.contains(w->views().skinModel->root));
        QCOMPARE(w->views().skinModel->activeElement(), byId(w, "box"));
        // With four elements selected the distribute menu shows that the command rules ran for
        // this selection too.
        QVERIFY(w->commands().distributeMenu->isEnabled());
        w->commands().deselectAct->trigger();
        QVERIFY(w->views().skinModel->selectedElements.isEmpty());
    }

    void hideAndLockFollowActive_data()
    {
        QTest::addColumn<bool>("activeHidden");
        QTest::newRow("active-visible-hides-all") << false;
        QTest::newRow("active-hidden-shows-all") << true;
    }
    // Blue is selected last and therefore active. With blue hidden and the other two visible the
    // states are mixed, and the command gives the three the opposite of blue's state instead of
    // flipping each one.
    void hideAndLockFollowActive()
    {
        QFETCH(bool, activeHidden);
        Window w;
        QVERIFY(w->loadSkin(skinFile(), QString(), false));
        select(w, {"red", "box", "blue"});
        byId(w, "blue")->guiHide = activeHidden;
        // The flag was set on the element directly, which tells the window nothing, so the action
        // texts are brought up to date by hand.
        w->slotUpdateActionTexts();
        QCOMPARE(w->commands().hideAct->text(), activeHidden ? QStringLiteral("Unhide in Canvas") : QStringLiteral("Hide in Canvas"));
        const int undo = w->views().undoStack->count();
        w->commands().hideAct->trigger();
        for (const QString &id : {"red", "box", "blue"})
            QCOMPARE(byId(w, id)->guiHide, !activeHidden);
        // Hiding changes how the editor shows an element and not the skin, so the undo stack must
        // not grow.
        QCOMPARE(w->views().undoStack->count(), undo); // no undo step
        w->commands().lockAct->trigger();
        for (const QString &id : {"red", "box", "blue"})
            QVERIFY(byId(w, id)->guiLock);
        QCOMPARE(w->commands().lockAct->text(), QStringLiteral("Unlock in Canvas"));
        // With a selection but no active element nothing happens.
        w->views().skinModel->setActiveElement(SkinElementSPtr());
        // The new state is derived from the active element. Without one the command leaves the
        // selection as it is, so red stays locked from the step before.
        w->commands().lockAct->trigger();
        QVERIFY(byId(w, "red")->guiLock);
    }

    // Expanding makes the scroll area the opened container and ends its selection.
    void expandOpensContainer()
    {
        Window w;
        QVERIFY(w->loadSkin(skinFile(), QString(), false));
        SkinDocTest::add<SkinElementScrollarea>(w->views().skinModel->root, SkinKind::Scrollarea, "scroll", 0, 300, 100, 100);
        select(w, {"scroll"});
        QVERIFY(w->commands().expandAct->isEnabled());
        w->commands().expandAct->trigger();
        QCOMPARE(w->views().skinModel->openedContainer(), byId(w, "scroll"));
        QVERIFY(w->views().skinModel->selectedElements.isEmpty());
    }

    void windowEatsKeys()
    {
        Window w;
        w.show();
        QTest::keyClick(w.w.data(), Qt::Key_Escape);
        QTest::keyClick(w.w.data(), Qt::Key_Return);
        // Neither Escape nor Return may close the window. The guarded pointer is tested first, as
        // it would be null if the window had been deleted, and isVisible() covers one that was
        // merely hidden.
        QVERIFY(w.w && w->isVisible());
        // Next first reduces the two open skin sections to one, previous
        // then steps from the first to the last shown section.
        QTest::keyClick(w.w.data(), Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(w->views().properties->header(SkinProperties::SectionSkinSettings)->isExpanded());
        QVERIFY(!w->views().properties->header(SkinProperties::SectionMargins)->isExpanded());
        QTest::keyClick(w.w.data(), Qt::Key_PageUp, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!w->views().properties->header(SkinProperties::SectionSkinSettings)->isExpanded());
        QVERIFY(w->views().properties->header(SkinProperties::SectionSkinNotes)->isExpanded());
    }

    void viewToggles()
    {
        Window w;
        w.show();
        w->commands().snapGridAct->trigger();
        QVERIFY(w->views().canvas->snapToGrid);
        // The two snap settings are independent: switching on the grid leaves the guides off.
        QVERIFY(!w->views().canvas->snapToGuides);
        w->commands().stateHoverAct->trigger();
        // The canvas and the window each report the state, and both have to follow the action.
        QCOMPARE(w->views().canvas->previewState, 1);
        QCOMPARE(w->displayState(), 1);
        w->commands().bgBlackAct->trigger();
        QCOMPARE(QSettings().value("skineditor/canvasbgcolor").toString(), QStringLiteral("black"));
        // The tree command hides both side panes, and the properties command then brings both
        // back: each command acts on the pair and not on its own pane alone.
        w->commands().toggleTreeAct->trigger();
        QVERIFY(!w->views().treePane->isVisible());
        QVERIFY(!w->views().propertiesPane->isVisible());
        w->commands().togglePropertiesAct->trigger();
        QVERIFY(w->views().treePane->isVisible());
        QVERIFY(w->views().propertiesPane->isVisible());
        // Solo mode mirrored from the panel without sending it back.
        w->slotToggleSoloMode(true);
        QVERIFY(w->commands().propertiesSoloAct->isChecked());
    }

    void detachTreeAndBack()
    {
        Window w;
        w.show();
        QCOMPARE(w->commands().detachTreeAct->text(), QStringLiteral("Detach Tree View"));
        w->commands().detachTreeAct->trigger();
        QVERIFY(w->panes().treeFloating);
        QVERIFY(w->panes().treeWindow && w->panes().treeWindow->isVisible());
        QCOMPARE(w->panes().treeWindow->windowTitle(), QStringLiteral("Tree View"));
        QCOMPARE(w->commands().detachTreeAct->text(), QStringLiteral("Reattach Tree View"));
        QVERIFY(QSettings().value("skineditor/treefloating").toBool());
        // An index of -1 means that the pane has left the splitter and is not just hidden inside
        // it.
        QCOMPARE(w->views().splitter->indexOf(w->views().treePane), -1);
        // Ctrl+Alt+T in the tree window closes it and the pane comes back left.
        QTest::keyClick(w->panes().treeWindow, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!w->panes().treeFloating);
        QCOMPARE(w->views().splitter->indexOf(w->views().treePane), 0);
        // The floating window's own entry is stored as it closes, while the next window starts
        // with the tree attached, so the floating state was taken back as well.
        QVERIFY(QSettings().contains("skineditor/treewindow"));
        Window again;
        QCOMPARE(again->commands().detachTreeAct->text(), QStringLiteral("Detach Tree View"));
    }

    void treeFloatingAtStart()
    {
        // Set before the window is built, since the stored state is applied at the start.
        QSettings().setValue("skineditor/treefloating", true);
        Window w;
        w.show();
        QVERIFY(w->panes().treeFloating);
        QVERIFY(w->panes().treeWindow && w->panes().treeWindow->isVisible());
        QCOMPARE(w->views().splitter->count(), 2); // canvas and properties
        QCOMPARE(w->views().splitter->indexOf(w->views().canvasPane), 0);
        QCOMPARE(w->commands().detachTreeAct->text(), QStringLiteral("Reattach Tree View"));
        // The same command now attaches the pane. It has to come back at index 0, in front of the
        // canvas that held that place until then.
        w->commands().detachTreeAct->trigger();
        QCOMPARE(w->views().splitter->indexOf(w->views().treePane), 0);
        QVERIFY(!QSettings().value("skineditor/treefloating").toBool());
    }

    void customBackgroundCancelled()
    {
        QSettings().setValue("skineditor/canvasbgcolor", "#102030");
        Window w;
        w.show();
        // The watch is set before the trigger, because a modal dialog runs its own event loop and
        // trigger() does not return until something closes it.
        auto watch = FhTest::onNextModal([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
        w->commands().bgCustomAct->trigger();
        QVERIFY(watch.fired());
        // Cancelling must keep the colour stored before, neither clearing it nor replacing it with
        // the dialog's start colour.
        QCOMPARE(QSettings().value("skineditor/canvasbgcolor").toString(), QStringLiteral("#102030"));
    }

    // With a container opened, showing what lies off the canvas sets the flag but leaves the
    // canvas size alone. offCanvasGrowsCanvas() has the case without an opened container.
    void offCanvasWithOpenedContainerKeepsSize()
    {
        Window w;
        QVERIFY(w->loadSkin(skinFile(), QString(), false));
        w->views().skinModel->setOpenedContainer(byId(w, "box"));
        // The container was opened in the model directly, so the canvas is updated by hand;
        // otherwise the size taken next would still be the one from before the opening.
        w->views().canvas->slotUpdateEditor();
        const QSize before(w->views().canvas->canvasWidth, w->views().canvas->canvasHeight);
        w->commands().offCanvasAct->trigger();
        QVERIFY(w->views().skinModel->showOffCanvas);
        QCOMPARE(QSize(w->views().canvas->canvasWidth, w->views().canvas->canvasHeight), before);
    }

    void paneAndOwnerCommands()
    {
        Window w(true);
        w.show();
        QVERIFY(w->loadSkin(skinFile(), QString(), false));
        select(w, {"red"});
        FhCollapseHeader *actions = w->views().properties->header(SkinProperties::SectionActions);
        FhCollapseHeader *modifiers = w->views().properties->header(SkinProperties::SectionModifiers);
        // Both sections are closed first, so that finding them open can only be the work of the
        // commands.
        actions->setExpanded(false);
        modifiers->setExpanded(false);
        w->commands().showActionsAct->trigger();
        QVERIFY(actions->isExpanded());
        w->commands().showModifiersAct->trigger();
        QVERIFY(modifiers->isExpanded());
        chooser.help.clear();
        w->commands().helpAct->trigger();
        // The test services join topic and anchor with a '#', so nothing after it means that help
        // was opened with an empty anchor.
        QCOMPARE(chooser.help, QStringList{"create-skin#"});
        QSignalSpy newWindow(w.w.data(), &FhSkinEditorWindow::signalNewWindow);
        QTest::keyClick(w.w.data(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(newWindow.count(), 1);
        QCOMPARE(newWindow.first().first().toBool(), true);
        QSignalSpy support(w.w.data(), &FhSkinEditorWindow::signalSupportPackage);
        w->commands().supportPackageAct->trigger();
        QCOMPARE(support.count(), 1);
    }

    void colorToolOpensColorDialog()
    {
        Window w;
        w.show();
        // An empty skin has nothing to colour: the dialog only says so.
        w->commands().colorToolAct->trigger();
        QCOMPARE(asker.asked.size(), 1);
        QCOMPARE(asker.asked.first().text, QStringLiteral("Your current skin has no elements with colorizable properties!"));
        QVERIFY(w->loadSkin(skinFile(), QString(), false));
        bool sawColors = false;
        auto watch = FhTest::onNextModal([&](QWidget *modal) {
            sawColors = qobject_cast<DlgSkinColors *>(modal) != nullptr;
            FhTest::saveScreenshot(modal, "skin-window-color-tool");
            static_cast<QDialog *>(modal)->reject();
        });
        // The watch from above has to be in place by now, since the key opens the dialog modally
        // and returns once the watch has rejected it.
        QTest::keyClick(w.w.data(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(watch.fired());
        QVERIFY(sawColors);
        // The window must not keep a reference to the dialog once it is closed.
        QVERIFY(!w->sideState().skinColorsDialog);
    }

    // The second trigger must neither hide the toolbox nor scan for components again, hence one
    // scan and a toolbox that is still visible.
    void componentsToolboxLoadsOnce()
    {
        Window w;
        w.show();
        w->commands().componentsAct->trigger();
        w->commands().componentsAct->trigger();
        QVERIFY(w->views().componentsToolbox->isVisible());
        QCOMPARE(w->views().componentsToolbox->scanCount(), 1);
        QVERIFY(!w->sideState().toolboxFirstUse);
    }

    void toolbarNarrows()
    {
        Window w;
        w.show();
        // The steps below use the full width and the full width less the labels. They are only
        // distinct if the labels take up some room and less than the whole.
        QVERIFY(w->toolBarWidgets().fullToolbarWidth > w->toolBarWidgets().groupLabelsWidth);
        QVERIFY(w->toolBarWidgets().groupLabelsWidth > 0);
        // Delivers a resize event with the width wanted without resizing the window, so the limits
        // can be hit to the pixel whatever the screen allows.
        auto sendWidth = [&](int width) {
            QResizeEvent event(QSize(width, 800), w->size());
            QApplication::sendEvent(w.w.data(), &event);
        };
        // With a full width of 1500 and labels of 300, for example, 1501 shows labels and large
        // icons, 1500 drops the labels, and 1500 - 300 = 1200 changes to small icons and no
        // spacing.
        sendWidth(w->toolBarWidgets().fullToolbarWidth + 1);
        QCOMPARE(w->toolBarWidgets().groupLabels.first()->text(), QStringLiteral("Select:"));
        QCOMPARE(w->toolBarWidgets().groupLabels.last()->text(), QStringLiteral("Tools:"));
        QCOMPARE(w->views().toolBar->iconSize(), QSize(38, 38));
        sendWidth(w->toolBarWidgets().fullToolbarWidth); // exactly the full width: no labels
        QCOMPARE(w->toolBarWidgets().groupLabels.first()->text(), QString());
        QCOMPARE(w->views().toolBar->iconSize(), QSize(38, 38));
        QCOMPARE(w->toolBarWidgets().zoomLabel->text(), QStringLiteral("Zoom:"));
        sendWidth(w->toolBarWidgets().fullToolbarWidth - w->toolBarWidgets().groupLabelsWidth);
        QCOMPARE(w->views().toolBar->iconSize(), QSize(26, 26));
        QCOMPARE(w->views().toolBar->layout()->spacing(), 0);
        QCOMPARE(w->toolBarWidgets().spacerLabels.first()->minimumWidth(), 1);
        QCOMPARE(w->toolBarWidgets().zoomLabel->text(), QString());
        // Small icons: labels when wide, but never the large icons.
        QSettings().setValue("toolbar/smallicons", true);
        sendWidth(w->toolBarWidgets().fullToolbarWidth + 500);
        QCOMPARE(w->toolBarWidgets().groupLabels.first()->text(), QStringLiteral("Select:"));
        QCOMPARE(w->views().toolBar->iconSize(), QSize(26, 26));
    }

    void liveUpdateOnSave_data()
    {
        QTest::addColumn<bool>("onSaveOnly");
        QTest::addColumn<int>("afterEdit");
        QTest::addColumn<int>("afterSave");
        // The columns count signals in total after each step. Saving only: none after the move,
        // one after the save. Each change: one after the move, and the save adds none.
        QTest::newRow("on-save-only") << true << 0 << 1;
        QTest::newRow("every-change") << false << 1 << 1;
    }
    void liveUpdateOnSave()
    {
        QFETCH(bool, onSaveOnly);
        QFETCH(int, afterEdit);
        QFETCH(int, afterSave);
        QSettings().setValue("skineditor/liveupdateonsave", onSaveOnly);
        Window w;
        w.show();
        QVERIFY(w->loadSkin(skinFile(), QString(), false));
        QCOMPARE(w->commands().liveUpdateOnSaveAct->isChecked(), onSaveOnly);
        // Created after loading, so that whatever loading the skin emits is not counted.
        QSignalSpy changed(w.w.data(), &FhSkinEditorWindow::signalSkinChanged);
        select(w, {"red"});
        w->views().skinController->slotMoveSelectedElements(5, 0);
        QCOMPARE(changed.count(), afterEdit);
        QVERIFY(w->saveFile());
        // A save of a plain file emits once more only in on-save mode; the
        // clean mark moves the index not at all.
        QCOMPARE(changed.count(), afterEdit + (onSaveOnly ? afterSave : 0));
        // The save above stored red five pixels further right in the shared file, so the original
        // skin is written back for the tests that follow.
        writeSkin(skinFile());
    }

    // The modified mark follows the undo stack: undoing the only edit makes the window clean again
    // without a save, and redoing it marks the window once more.
    void undoRedoByKeys()
    {
        Window w;
        w.show();
        w->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 10, 10, 50, 50);
        QCOMPARE(w->views().skinModel->root->children.size(), 1);
        QVERIFY(w->isWindowModified());
        QTest::keyClick(w.w.data(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->views().skinModel->root->children.size(), 0);
        QVERIFY(!w->isWindowModified());
        QTest::keyClick(w.w.data(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w->views().skinModel->root->children.size(), 1);
        QVERIFY(w->isWindowModified());
    }

    void pressBesideCanvasDeselects()
    {
        Window w;
        w.show();
        QVERIFY(w->loadSkin(skinFile(), QString(), false));
        w->commands().zoomOutAct->trigger(); // 320 x 240 leaves room beside the canvas
        select(w, {"red", "blue"});
        QWidget *viewport = w->views().canvasScrollArea->viewport();
        // At 50% the canvas is 320 wide. The click lands 5 pixels from the right edge of the
        // viewport, so this makes sure that the point is beside the canvas and not on it.
        QVERIFY(viewport->width() > 330);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(viewport->width() - 5, 5));
        QVERIFY(w->views().skinModel->selectedElements.isEmpty());
        QVERIFY(!w->commands().alignMenu->isEnabled());
    }

    void offCanvasGrowsCanvas()
    {
        Window w;
        QVERIFY(w->loadSkin(skinFile(), QString(), false));
        byId(w, "red")->x = -60;
        // The position was set on the element directly, so the bounds are worked out again by
        // hand; otherwise the canvas would not know of the part outside.
        w->views().skinModel->updateContentBounds();
        w->commands().offCanvasAct->trigger();
        QVERIFY(w->views().skinModel->showOffCanvas);
        // Red now begins 60 to the left of the skin, so the canvas reaches from -60 to 640, which
        // is 700 wide. The skin's origin moves right by the same 60.
        QCOMPARE(w->views().canvas->canvasWidth, 700);
        QCOMPARE(w->views().canvas->canvasOffset(), QPoint(60, 0));
        w->commands().offCanvasAct->trigger();
        QCOMPARE(w->views().canvas->canvasWidth, 640);
        QCOMPARE(w->views().canvas->canvasOffset(), QPoint(0, 0));
    }

    void geometryRestored()
    {
        {
            // The first window is gone before the second is built, so the size can only come from
            // the stored settings.
            Window first;
            first.show();
            first->resize(900, 700);
            // The window system may apply a resize later, so the test waits for the size before it
            // is saved.
            QTRY_COMPARE(first->size(), QSize(900, 700));
            first->saveSettings();
        }
        QVERIFY(QSettings().contains("skineditor/geometry"));
        Window second;
        second.show();
        QCOMPARE(second->size(), QSize(900, 700));
    }

    void reloadImagesWithShiftAsks_data()
    {
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("question");
        // An empty question means that none may be asked, and with an empty answer nothing is
        // queued. The wording of the other two rows depends on whether anything is selected.
        QTest::newRow("plain-reloads") << false << QStringList{} << "" << "";
        QTest::newRow("shift-nothing-selected-no") << true << QStringList{} << "no"
                                                   << "Remove all links to external image files?";
        QTest::newRow("shift-selection-yes")
            << true << QStringList{"red"} << "yes"
            << "Remove all links to external image files from the currently selected elements?";
    }
    void reloadImagesWithShiftAsks()
    {
        QFETCH(bool, shift);
        QFETCH(QStringList, selection);
        QFETCH(QString, answer);
        QFETCH(QString, question);
        Window w;
        w.show();
        QVERIFY(w->loadSkin(skinFile(), QString(), false));
        select(w, selection);
        if (!answer.isEmpty())
            asker.answers << (answer == "yes" ? FhAsker::Yes : FhAsker::No);
        // The key is pressed and not released, because trigger() carries no modifiers and Shift
        // has to count as held while the command runs. The release afterwards keeps the modifier
        // out of later tests.
        if (shift)
            QTest::keyPress(w.w.data(), Qt::Key_Shift, Qt::ShiftModifier);
        w->commands().reloadImagesAct->trigger();
        if (shift)
            QTest::keyRelease(w.w.data(), Qt::Key_Shift);
        if (question.isEmpty()) {
            QVERIFY(asker.asked.isEmpty());
        } else {
            QCOMPARE(asker.asked.size(), 1);
            QCOMPARE(asker.asked.first().title, QStringLiteral("Remove External Links"));
            QCOMPARE(asker.asked.first().text, question);
        }
    }

    // Zooming in has to scroll along with the active element, which would otherwise end far
    // outside the visible part.
    void zoomKeepsActiveInView()
    {
        Window w;
        w.show();
        QVERIFY(w->loadSkin(skinFile(), QString(), false));
        select(w, {"box"}); // at (300, 200)
        for (int i = 0; i < 4; ++i)
            w->commands().zoomInAct->trigger(); // up to 400%
        QCOMPARE(w->toolBarWidgets().zoomCombo->currentText(), QStringLiteral("400%"));
        // The visible part in canvas pixels: the scroll bar values are its top left corner and the
        // viewport gives its size. At 400% the corner of box lies at (1200, 800) and has to be
        // inside.
        const QRect visible(w->views().canvasScrollArea->horizontalScrollBar()->value(),
                            w->views().canvasScrollArea->verticalScrollBar()->value(),
                            w->views().canvasScrollArea->viewport()->width(), w->views().canvasScrollArea->viewport()->height());
        QVERIFY2(visible.contains(QPoint(300 * 4, 200 * 4)), qPrintable(QStringLiteral("%1 %2 %3 %4")
                                                                          .arg(visible.x())
                                                                          .arg(visible.y())
                                                                          .arg(visible.width())
                                                                          .arg(visible.height())));
    }

    // A skin that was never saved has no translations folder to open, so the command must answer
    // with a message.
    void translationsFolderNeverSaved()
    {
        Window w;
        w->commands().translationsFolderAction->trigger();
        QCOMPARE(asker.asked.size(), 1);
        QCOMPARE(asker.asked.first().text, QStringLiteral("You have to generate the translations template first."));
    }

    void translationsTemplateOfTheSkin()
    {
        Window w;
        // Never saved: only the writer's message.
        w->commands().translationsAct->trigger();
        QCOMPARE(asker.asked.size(), 1);
        QCOMPARE(asker.asked.first().text, QStringLiteral("You have to save the skin first."));

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("demo.fhsk"));
        writeSkin(path);
        QVERIFY(w->loadSkin(path, QString(), false));
        // Changed in the model only and not saved, so the template has to come from the open skin
        // and not from its file. The accent checks the encoding, the apostrophe that it is written
        // as it is.
        byId(w, QStringLiteral("label")).staticCast<SkinElementText>()->text = QStringLiteral("Café l'ami");
        QStringList report;
        // The report is a modal dialog: its texts are copied while it is open, and the click on OK
        // lets the trigger below return.
        auto watch = FhTest::onNextModal([&](QWidget *modal) {
            report = FhTest::labelTexts(modal);
            FhTest::clickButton(modal, QStringLiteral("OK"));
        });
        w->commands().translationsAct->trigger();
        QVERIFY(watch.fired());
        // The folder and the template stand beside the skin and take its base name, so demo.fhsk
        // gives demo_translations/demo.pot.
        const QString pot = folder.filePath(QStringLiteral("demo_translations/demo.pot"));
        QVERIFY(report.value(0).contains(pot));
        QFile file(pot);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The header entry with the charset comes first in the file. The label's entry is searched
        // for anywhere after it, as its place depends on the other texts.
        QVERIFY(text.startsWith(QStringLiteral("#, fuzzy\nmsgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n")));
        QVERIFY(text.contains(QStringLiteral("#. Skin Element Text: label / Text\nmsgid \"Café l'ami\"\nmsgstr \"\"\n")));
        // Still the one message from the unsaved start: the successful run reports in its own
        // dialog and asks nothing.
        QCOMPARE(asker.asked.size(), 1);
    }
};

// Supplies main() with the application object the windows need. The moc file is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestSkinWindowCommands)
#include "tst_skinwindowcommands.moc"
