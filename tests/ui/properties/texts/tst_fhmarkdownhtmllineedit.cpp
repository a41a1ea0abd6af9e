// The rich text input as a panel row uses it: typed text, and the editor
// dialog opened with the edit button and closed in each of its forms.

#include "fhenumtables.h"
#include "fhiconlabels.h"
#include "hlvpanoramaproject.h"
#include "fhmarkdownhtmllineedit.h"
#include "fhmultilineinputdialog.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

// Checks how the input turns what the user enters into one stored string. Text typed in the line
// is stored as it is, while the dialog adds or removes a leading marker depending on the tab in
// front and its Markdown box. A value with a marker is shown as a preview in place of the line
// edit. The dialog is modal, so the tests register a callback before clicking the edit button; it
// works the dialog and closes it, and the checks follow once the click returns.
class TstFhMarkdownHtmlLineEdit : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_settings.clear(); }
    void typingSetsTheValue_data();
    void typingSetsTheValue();
    void editorComposesTheValue_data();
    void editorComposesTheValue();
    void cancelKeepsTheValue();
    void placeholderButton_data();
    void placeholderButton();

private:
    FhTest::IsolatedSettings m_settings;
};

// "preview" tells whether the value should show as rendered text; a leading marker decides it,
// even one with other letters, as "/xx" shows.
void TstFhMarkdownHtmlLineEdit::typingSetsTheValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("preview");
    QTest::addRow("plain") << "A plain title" << false;
    QTest::addRow("hand markdown") << "<!-- /md -->**bold**" << true;
    QTest::addRow("any marker") << "<!-- /xx -->text" << true;
}

void TstFhMarkdownHtmlLineEdit::typingSetsTheValue()
{
    QFETCH(QString, typed);
    QFETCH(bool, preview);
    FhMarkdownHtmlLineEdit edit(QStringLiteral("Title"), false, QString(), false, nullptr);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QSignalSpy finished(&edit, &FhMarkdownHtmlLineEdit::editingFinished);
    edit.lineEdit()->setFocus();
    QTest::keyClicks(edit.lineEdit(), typed);
    QTest::keyClick(edit.lineEdit(), Qt::Key_Return);
    // QLineEdit reports the end of editing on Return and again when it loses the focus, which
    // hiding it for the preview may cause. The owner must still hear of one edit.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(edit.value(), typed);
    QCOMPARE(edit.previewArea()->isVisible(), preview);
    QCOMPARE(edit.lineEdit()->isVisible(), !preview);
    // The preview shows what follows the marker. In "<!-- /md -->**bold**" the "-->" starts at 9,
    // so the text is taken from 12 on: "**bold**".
    if (preview)
        QCOMPARE(edit.preview()->text(), typed.mid(typed.indexOf(QLatin1String("-->")) + 3));
    FhTest::saveScreenshot(&edit, QStringLiteral("fhmarkdownhtmllineedit-%1").arg(QTest::currentDataTag()));
}

void TstFhMarkdownHtmlLineEdit::editorComposesTheValue_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("markdown");
    QTest::addColumn<QString>("stored");
    // The first two rows are opposites: clearing the Markdown box strips the marker, ticking it
    // puts one in front, and the text itself stays "*x*".
    QTest::addRow("marker removed with Markdown off") << "<!-- /md -->*x*" << 0 << false << "*x*";
    QTest::addRow("plain marked as Markdown") << "*x*" << 0 << true << "<!-- /md -->*x*";
    // The visual tab stores its own marker, "/mv", and keeps the two line breaks that end the
    // Markdown written from the document.
    QTest::addRow("visual tab") << "**x**" << 1 << false << "<!-- /mv -->**x**\n\n";
}

void TstFhMarkdownHtmlLineEdit::editorComposesTheValue()
{
    QFETCH(QString, start);
    QFETCH(int, tab);
    QFETCH(bool, markdown);
    QFETCH(QString, stored);
    FhMarkdownHtmlLineEdit edit(QStringLiteral("Description"), false, QString(), false, nullptr);
    edit.setValue(start);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // The user has left the field before reaching for the edit button.
    edit.editButton()->setFocus();
    // Made after the focus has moved, so the count covers the dialog alone.
    QSignalSpy finished(&edit, &FhMarkdownHtmlLineEdit::editingFinished);
    QString title;
    auto watcher = FhTest::onNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<FhMultiLineInputDialog *>(modal);
        // With another window in front the title stays empty, and the comparison after the click
        // fails.
        if (!dialog)
            return;
        title = dialog->windowTitle();
        dialog->tabs()->setCurrentIndex(tab);
        // The Markdown box is set for the text tab alone; in the visual row the column's value
        // plays no part.
        if (tab == 0)
            dialog->markdownCheck()->setChecked(markdown);
        FhTest::saveScreenshot(dialog, QStringLiteral("fhmultilineinputdialog"));
        QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    QTest::mouseClick(edit.editButton(), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Enter Text"));
    QCOMPARE(edit.value(), stored);
    QCOMPARE(finished.count(), 1);
}

void TstFhMarkdownHtmlLineEdit::cancelKeepsTheValue()
{
    // Unlike the other tests, this one asks for the copy button, which is clicked at the end.
    FhMarkdownHtmlLineEdit edit(QStringLiteral("Comment"), true, QStringLiteral("Copy"), false, nullptr);
    edit.setValue(QStringLiteral("keep"));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.editButton()->setFocus();
    QSignalSpy finished(&edit, &FhMarkdownHtmlLineEdit::editingFinished);
    QSignalSpy copied(&edit, &FhMarkdownHtmlLineEdit::copyProperty);
    auto watcher = FhTest::onNextModal([](QWidget *modal) {
        if (auto *dialog = qobject_cast<FhMultiLineInputDialog *>(modal)) {
            // Changes the text before rejecting, so a dialog that wrote back on cancel would be
            // noticed.
            dialog->plainEdit()->setPlainText(QStringLiteral("changed"));
            dialog->reject();
        }
    });
    QTest::mouseClick(edit.editButton(), Qt::LeftButton);
    QCOMPARE(edit.value(), QStringLiteral("keep"));
    QCOMPARE(finished.count(), 0);
    QTest::mouseClick(edit.copyButton(), Qt::LeftButton);
    QCOMPARE(copied.count(), 1);
}

// The start text "Room  east" has blanks at 4 and 5, and the placeholder goes in at 5, between
// them, which gives "Room $(ut) east".
void TstFhMarkdownHtmlLineEdit::placeholderButton_data()
{
    QTest::addColumn<bool>("withProject");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("stored");
    QTest::addRow("text tab, at the cursor") << true << 0 << "Room $(ut) east";
    QTest::addRow("visual tab") << true << 1 << "<!-- /mv -->Room $(ut) east\n\n";
    QTest::addRow("no project, no button") << false << 0 << "Room  east";
}

void TstFhMarkdownHtmlLineEdit::placeholderButton()
{
    QFETCH(bool, withProject);
    QFETCH(int, tab);
    QFETCH(QString, stored);
    initEnumTables();
    const HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    FhMarkdownHtmlLineEdit edit(QStringLiteral("Title"), false, QString(), false, nullptr);
    // The project is what gives the dialog its placeholder button, so it is set before the dialog
    // opens.
    if (withProject)
        edit.setProject(project);
    edit.setValue(QStringLiteral("Room  east"));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.editButton()->setFocus();
    // Filled inside the callback and compared after it, because a failing check in there would
    // leave the callback and not the test.
    bool hasButton = false;
    QString tip;
    QStringList groups;
    // Declared out here because it is set from inside the dialog's callback and must outlast the
    // block that assigns it.
    FhTest::ModalWatcher menuWatcher;
    auto watcher = FhTest::onNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<FhMultiLineInputDialog *>(modal);
        QVERIFY(dialog);
        dialog->tabs()->setCurrentIndex(tab);
        QToolButton *button = dialog->placeholderButton();
        // Covers both ways of having no button: a null pointer and a hidden one.
        hasButton = button && button->isVisible();
        if (hasButton) {
            tip = button->toolTip();
            // The cursor between the two blanks, in the tab in front.
            if (tab == 0) {
                QTextCursor c = dialog->plainEdit()->textCursor();
                c.setPosition(5);
                dialog->plainEdit()->setTextCursor(c);
            } else {
                QTextCursor c = dialog->visualEdit()->textCursor();
                c.setPosition(5);
                dialog->visualEdit()->setTextCursor(c);
            }
            // Registered before the button is clicked, since the menu has to be worked while that
            // click is still running.
            menuWatcher = FhTest::onNextModal([&](QWidget *popup) {
                auto *menu = qobject_cast<QMenu *>(popup);
                QVERIFY(menu);
                for (QAction *group : menu->actions()) {
                    // Noted before the test for the wanted group, so the list holds all groups in
                    // the menu's order.
                    groups << group->text();
                    if (group->text() != QLatin1String("User Data") || !group->menu())
                        continue;
                    // The entry is found by its data, the placeholder itself, and not by the text
                    // shown.
                    for (QAction *entry : group->menu()->actions())
                        if (entry->data().toString() == QLatin1String("$(ut)"))
                            entry->trigger();
                }
                // Triggering an entry from code does not close the popup, so it is closed here to
                // let the click on the button return.
                menu->close();
            });
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // Outside the condition, so the dialog is also confirmed in the row without a button.
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(edit.editButton(), Qt::LeftButton);
    // Needed for the row without a project: its text is expected unchanged and the button missing,
    // which would also hold if the dialog had never opened.
    QVERIFY(watcher.fired());
    QCOMPARE(hasButton, withProject);
    if (withProject) {
        QCOMPARE(tip, QStringLiteral("Insert Placeholder"));
        QCOMPARE(groups, (QStringList{"Loading", "Position", "Hotspots", "User Data", "Project User Data", "Node"}));
    }
    QCOMPARE(edit.value(), stored);
}

QTEST_MAIN(TstFhMarkdownHtmlLineEdit)
#include "tst_fhmarkdownhtmllineedit.moc"
