// The condition table inside a real logic block dialog, on a skin loaded
// from its file: triggers chosen from the menu, the comparisons and value
// editors each trigger offers, committed values, rows, the clipboard, and
// the block the dialog then hands to the controller.

#include "logictestsupport.h"

#include "defaultvaluespinbox.h"
#include "expressionblock.h"
#include "fhedittableeditors.h"
#include "imagelabel.h"
#include "keycodelineedit.h"
#include "logicedittable.h"
#include "resetlabel.h"
#include "skinelementcloner.h"
#include "skinelementresizable.h"
#include "splitvalueswidget.h"
#include "urldroplineedit.h"

#include <QClipboard>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A text inside a cloner inside a hotspot template, so that every trigger
// group is offered.
LogicTest::Session *newSession()
{
    // The caller owns the returned session; Editing keeps it in a QScopedPointer. The builder
    // nests hotspot, cloner and text so that the text ends up inside both kinds of parent.
    return new LogicTest::Session([](const SkinModel2SPtr &doc) {
        auto hotspot = SkinDocTest::add(doc->root, SkinKind::Hotspot, QStringLiteral("hs"));
        auto cloner = SkinDocTest::add<SkinElementCloner>(hotspot, SkinKind::Cloner, QStringLiteral("cloner"));
        SkinDocTest::add(cloner, SkinKind::Text, QStringLiteral("label"), 40, 10);
        // The third argument is the variable type. As the rows for *count and *flag show, type 1
        // gets the number comparisons and a number box, type 2 only a true/false list.
        LogicTest::addVariable(doc, QStringLiteral("count"), 1, QStringLiteral("0"));
        LogicTest::addVariable(doc, QStringLiteral("flag"), 2, QStringLiteral("false"));
    });
}

// Most tests here work on one of these: a dialog for a new Alpha block on the text "label", and
// the table of its first expression. The member order matters: members are destroyed in reverse,
// so the editor goes before the session whose document and window it was given.
struct Editing {
    QScopedPointer<LogicTest::Session> session{newSession()};
    QScopedPointer<LogicEditor> editor;
    // Borrowed from the editor's first expression block, so it is valid only as long as the editor
    // and that block are.
    LogicEditTable *table = nullptr;

    Editing()
    {
        const SkinElementSPtr label = session->element(QStringLiteral("label"));
        session->document->selectOnly(label);
        // The null argument is the variable slot, since this block belongs to an element. The true
        // goes with a block that does not exist yet, which is why OK later yields "Create Logic
        // Block".
        editor.reset(new LogicEditor(session->document, label, nullptr, SkinLogicProperty::Alpha, true,
                                     &session->window));
        // Connected before a test can press OK, because triggers() expects the result as a command
        // on the session's undo stack.
        session->connectEditor(editor.data());
        table = editor->expressionBlocks().first()->conditionTable();
    }
    // Looks the condition up afresh in the table's expression on each call, so callers see and
    // change the data being edited. A row out of range gives a null pointer, so add the row before
    // dereferencing the result.
    SkinElementLogicConditionSPtr condition(int row) const { return table->expression()->conditions.value(row); }
    void addRows(int n)
    {
        // The row count is read again on each pass, so each click lands on the line just below the
        // rows already there.
        for (int i = 0; i < n; ++i)
            LogicTest::clickAddRow(table, table->conditionRowCount());
    }
    // Chooses the trigger entry for the row as the menu offers it.
    bool chooseTrigger(int row, const QString &entry)
    {
        // Clicking the trigger cell first makes this row the one that the menu choice applies to.
        LogicTest::clickCell(table, row, 0);
        QAction *a = LogicTest::actionNamed(table->triggerMenu(), entry);
        // An absent or disabled entry is reported as false, so the caller's QVERIFY fails here.
        // Triggering a disabled action would do nothing, and the test would fail later with a less
        // clear message.
        if (!a || !a->isEnabled())
            return false;
        a->trigger();
        // Calling trigger() on an action does not close a menu the way a mouse click does, so the
        // popup is hidden by hand.
        table->triggerMenu()->hide();
        // The closed popup leaves the dialog inactive offscreen.
        return LogicTest::showActive(editor.data());
    }
    // Taking the focus away from an open cell editor is what commits and closes it. The events are
    // processed at once so that the result can be checked on the next line.
    void commitByFocus() { table->setFocus(); QApplication::processEvents(); }
};

QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// The not-equal sign, built from its code point so that it does not depend on the encoding of this
// source file.
const QString ne = QString(QChar(0x2260));

} // namespace

class TstConditionTable : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all tests, while init() below runs before each of them.
    void initTestCase() { LogicTest::initTables(); }
    void init()
    {
        // Settings, recorded messages and clipboard outlive a single test. A clipboard left filled
        // by an earlier test could add a Paste entry where copyInSelectionOrderAndPaste() expects
        // just Copy and Cut.
        settings.clear();
        FhAsker::clearRecorded();
        QApplication::clipboard()->clear();
    }
    void triggers_data();
    void triggers();
    void sameTriggerChangesNothing();
    void triggerChangeKeepsComparison();
    void placeholderTextInNumberCondition();
    void lastRowHasNoOperation();
    void missingVariable();
    void doubleClickOnYesNoComparisonAddsNothing();
    void copyInSelectionOrderAndPaste();
    void variableBlockGroups();
    void noVariables();

private:
    FhTest::IsolatedSettings settings;
};

// One row per trigger: where it is in the menu, what it offers, what it
// starts with, and what a value typed or chosen is stored as.
void TstConditionTable::triggers_data()
{
    // "entry" is the menu text, "keyword" the trigger name in the saved file. "editor" selects the
    // branch taken in triggers(): number, text, yesno, list or tags. "input" is typed, or for a
    // fixed list names the item to pick. An empty "comparisons" means that no comparison editor
    // may open.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("comparisons");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("chosenValue");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("stored");
    // The order counts in these lists, since they are compared item by item with the combo box.
    const QStringList number = {QStringLiteral("="), ne, QStringLiteral("<"), QStringLiteral("<="),
                                QStringLiteral(">"), QStringLiteral(">=")};
    const QStringList equality = {QStringLiteral("="), ne};
    const QStringList pattern = {QStringLiteral("="), ne, QStringLiteral("regular expression")};
    const QStringList host = {QStringLiteral("="), ne, QStringLiteral("contain"), QStringLiteral("not contain"),
                              QStringLiteral("end with")};
    // One million comes back in exponent form, as a conversion with six significant digits writes
    // it. Code that reads the stored value has to accept 1e+06.
    QTest::newRow("player-width-exponent") << "Player Width" << "playerwidth" << number << "number" << "0"
                                           << "1000000" << "1e+06";
    // The input lies far above the upper limit of the box, so 360 is stored instead of 1234567.
    QTest::newRow("pan-limited") << "Pan" << "pan" << number << "number" << "0" << "1234567" << "360";
    QTest::newRow("tilt") << "Tilt" << "tilt" << number << "number" << "0" << "-45.5" << "-45.5";
    QTest::newRow("hotspot-x-percent") << "Hotspot Player X (%)" << "hotspotxpos" << number << "number" << "0"
                                       << "12.25" << "12.25";
    QTest::newRow("fullscreen-yes-no") << "Fullscreen" << "fullscreen" << QStringList() << "yesno" << "true"
                                       << "false" << "false";
    QTest::newRow("mouse-over") << "Mouse Over" << "mouseover" << QStringList() << "yesno" << "true" << "false"
                                << "false";
    // A list stores a code, not the text shown: the new condition starts with 4, and picking
    // "Fisheye" stores 12. Changing a label is therefore harmless to saved skins, changing a code
    // is not.
    QTest::newRow("projection-list") << "Projection" << "projection" << equality << "list" << "4"
                                     << "Fisheye" << "12";
    // A value list does not imply a choice of comparison: this trigger has the list but no
    // comparison editor. Its codes can be negative, as "Disabled" is stored as -1.
    QTest::newRow("poly-mode-list") << "Poly Mode" << "polymode" << QStringList() << "list" << "0" << "Disabled"
                                    << "-1";
    QTest::newRow("sounds-permitted") << "Sounds Permitted" << "soundspermitted" << equality << "list" << "-1"
                                      << "Permitted" << "1";
    QTest::newRow("browser") << "Browser" << "browser" << equality << "list" << "1" << "Safari" << "3";
    QTest::newRow("host-text") << "Host" << "host" << host << "text" << "" << "example.org" << "example.org";
    QTest::newRow("cloner-title") << "Cloner Title" << "clonertitle" << pattern << "text" << "" << "Room"
                                  << "Room";
    // Tags offer neither = nor the not-equal sign, and their value list is editable, so a tag that
    // is not in the list can be typed.
    QTest::newRow("tags-editable") << "Tags" << "tags"
                                   << QStringList{QStringLiteral("contain"), QStringLiteral("not contain")} << "tags"
                                   << "" << "garden" << "garden";
    // The star marks variables in the menu. They share the keyword "variable", so the editors
    // follow from the type of the variable, not from the keyword.
    QTest::newRow("number-variable") << "*count" << "variable" << number << "number" << "0" << "2.5" << "2.5";
    QTest::newRow("boolean-variable") << "*flag" << "variable" << QStringList() << "yesno" << "true" << "false"
                                      << "false";
    // This placeholder is compared as a number, yet its starting value is 0.0 where the other
    // number triggers start with 0. The strings are compared exactly, so the two forms are not
    // interchangeable.
    QTest::newRow("numeric-placeholder") << "hotspot pan: $(hap)" << "placeholder" << number << "number" << "0.0"
                                         << "90" << "90";
}

// Takes one trigger all the way: choose it, check its starting value, open the comparison and
// value cells, change the value, press OK, then look at the undo stack and the saved XML, and
// undo.
void TstConditionTable::triggers()
{
    QFETCH(QString, entry);
    QFETCH(QString, keyword);
    QFETCH(QStringList, comparisons);
    QFETCH(QString, editor);
    QFETCH(QString, chosenValue);
    QFETCH(QString, input);
    QFETCH(QString, stored);
    Editing e;
    QVERIFY(LogicTest::showActive(e.editor.data()));
    e.addRows(1);
    QCOMPARE(e.table->conditionRowCount(), 1);
    QVERIFY(e.chooseTrigger(0, entry));
    // Checked before a value editor is opened, so this is what choosing the trigger wrote by
    // itself.
    QCOMPARE(e.condition(0)->compareValue, chosenValue);

    LogicTest::clickCell(e.table, 0, 1);
    // For yes/no triggers and for "Poly Mode" the click must open nothing, as there is no
    // comparison to choose.
    QCOMPARE(e.table->comparisonEditor()->isVisible(), !comparisons.isEmpty());
    if (!comparisons.isEmpty()) {
        QCOMPARE(itemTexts(e.table->comparisonEditor()), comparisons);
        e.commitByFocus();
    }

    LogicTest::clickCell(e.table, 0, 2);
    if (editor == QLatin1String("number")) {
        QDoubleSpinBox *spin = e.table->numberEditor();
        QVERIFY(spin->isVisible());
        // Just the seven-character inputs 1000000 and 1234567 take this path. Shorter ones such as
        // 12.25 or -45.5 are typed key by key.
        if (input.size() > 6) {
            // A long number arrives whole, as pasted; the box keeps to its range.
            spin->setValue(input.toDouble());
        } else {
            // Selecting everything makes the typed text replace the old value; otherwise the keys
            // would be added to the 0 already there.
            spin->selectAll();
            QTest::keyClicks(spin, input);
        }
        e.commitByFocus();
        QVERIFY(!spin->isVisible());
    } else if (editor == QLatin1String("text")) {
        QVERIFY(e.table->textEditor()->isVisible());
        e.table->textEditor()->selectAll();
        QTest::keyClicks(e.table->textEditor(), input);
        // Return is the other way to commit: the text is stored without moving the focus.
        QTest::keyClick(e.table->textEditor(), Qt::Key_Return);
    } else {
        QComboBox *list = e.table->valueListEditor();
        QVERIFY(list->isVisible());
        // Yes/no, fixed and tag lists share one combo box. Whether it is editable tells the tag
        // list from the others, so the flag has to be right each time the box is opened for
        // another trigger.
        QCOMPARE(list->isEditable(), editor == QLatin1String("tags"));
        if (editor == QLatin1String("yesno"))
            QCOMPARE(itemTexts(list), (QStringList{QStringLiteral("true"), QStringLiteral("false")}));
        if (list->isEditable()) {
            list->lineEdit()->selectAll();
            QTest::keyClicks(list->lineEdit(), input);
            e.commitByFocus();
        } else {
            // Picking an item stores its value at once, as no focus change follows before the
            // check below. A text that is not in the list gives index -1, and that check then
            // fails.
            list->setCurrentIndex(list->findText(input));
        }
    }
    // This is the condition in the dialog, before OK. The saved file is checked separately further
    // down.
    QCOMPARE(e.condition(0)->compareValue, stored);

    QVERIFY(FhTest::clickButton(e.editor.data(), QStringLiteral("OK")));
    // The whole session in the dialog has to arrive as a single undo step.
    QCOMPARE(LogicTest::undoTexts(e.session->stack()), QStringList{QStringLiteral("Create Logic Block")});
    QDomDocument doc;
    QVERIFY(doc.setContent(e.session->savedXml()));
    // The skin holds one block with one condition, so the first "condition" element is the edited
    // one.
    const QDomElement condition = doc.elementsByTagName(QStringLiteral("condition")).at(0).toElement();
    QCOMPARE(condition.firstChildElement(QStringLiteral("logictrigger")).text(), keyword);
    QCOMPARE(condition.firstChildElement(QStringLiteral("comparevalue")).text(), stored);
    e.session->stack()->undo();
    // Undo has to remove the block altogether, not leave an empty one on the element.
    QVERIFY(!e.session->element(QStringLiteral("label"))->logicBlock(SkinLogicProperty::Alpha));
}

void TstConditionTable::sameTriggerChangesNothing()
{
    Editing e;
    QVERIFY(LogicTest::showActive(e.editor.data()));
    e.addRows(1);
    QVERIFY(e.chooseTrigger(0, QStringLiteral("Pan")));
    // 33 differs from the starting value 0 of "Pan", so a reset by the second choice would show.
    // It is written directly into the condition, without going through an editor.
    e.condition(0)->compareValue = QStringLiteral("33");
    // The spy starts after the first choice, which is a real change, so that only the repeated
    // choice is counted.
    QSignalSpy edited(e.table, &LogicEditTable::signalEdited);
    QVERIFY(e.chooseTrigger(0, QStringLiteral("Pan")));
    QCOMPARE(edited.count(), 0);
    QCOMPARE(e.condition(0)->compareValue, QStringLiteral("33"));
}

void TstConditionTable::triggerChangeKeepsComparison()
{
    Editing e;
    QVERIFY(LogicTest::showActive(e.editor.data()));
    e.addRows(1);
    QVERIFY(e.chooseTrigger(0, QStringLiteral("Tags")));
    LogicTest::clickCell(e.table, 0, 1);
    e.table->comparisonEditor()->setCurrentIndex(0); // contain
    e.commitByFocus();
    // The stored number is a code shared by all triggers, not the position in the list: "contain"
    // is item 0 for tags but is stored as 6.
    QCOMPARE(e.condition(0)->logicComparison, 6);
    QVERIFY(e.chooseTrigger(0, QStringLiteral("Pan")));
    // "Pan" does not offer "contain", yet the comparison stays at 6. Only the value is replaced,
    // by the starting value 0 of the new trigger.
    QCOMPARE(e.condition(0)->logicComparison, 6);
    QCOMPARE(e.condition(0)->compareValue, QStringLiteral("0"));
    QCOMPARE(e.table->cellText(0, 1), QStringLiteral("contain"));
    LogicTest::clickCell(e.table, 0, 1);
    // None of the six number comparisons has code 6, so nothing is selected. Closing the editor
    // like this must not write -1 or a first item back; the last check of this test still finds 6.
    QCOMPARE(e.table->comparisonEditor()->currentIndex(), -1);
    e.commitByFocus();
    // "Pan" and "Tilt" both start with 0, so a different value is needed to see that changing
    // between two number triggers resets it too.
    e.condition(0)->compareValue = QStringLiteral("5");
    QVERIFY(e.chooseTrigger(0, QStringLiteral("Tilt")));
    QCOMPARE(e.condition(0)->compareValue, QStringLiteral("0"));
    QCOMPARE(e.condition(0)->logicComparison, 6);
}

void TstConditionTable::placeholderTextInNumberCondition()
{
    Editing e;
    QVERIFY(LogicTest::showActive(e.editor.data()));
    e.addRows(1);
    // The row keeps the trigger it was added with. The text is no number, so a number box could
    // not show it and would lose it on commit.
    e.condition(0)->compareValue = QStringLiteral("$(alt)");
    LogicTest::clickCell(e.table, 0, 2);
    QVERIFY(e.table->textEditor()->isVisible());
    QVERIFY(!e.table->numberEditor()->isVisible());
    QCOMPARE(e.table->textEditor()->text(), QStringLiteral("$(alt)"));
    // Committing without a change has to give back the very same text.
    QTest::keyClick(e.table->textEditor(), Qt::Key_Return);
    QCOMPARE(e.condition(0)->compareValue, QStringLiteral("$(alt)"));
}

void TstConditionTable::lastRowHasNoOperation()
{
    Editing e;
    QVERIFY(LogicTest::showActive(e.editor.data()));
    e.addRows(3);
    QCOMPARE(e.table->conditionRowCount(), 3);
    QCOMPARE(e.table->cellText(0, 3), QStringLiteral("And"));
    // The operation joins a row to the next one, so the last row shows none and, as the next click
    // checks, opens no editor for it.
    QCOMPARE(e.table->cellText(2, 3), QString());
    LogicTest::clickCell(e.table, 2, 3);
    QVERIFY(!e.table->operationEditor()->isVisible());
    LogicTest::clickCell(e.table, 1, 3);
    QVERIFY(e.table->operationEditor()->isVisible());
    // Item 1 is "Or". It is stored as soon as it is picked, with no focus change needed.
    e.table->operationEditor()->setCurrentIndex(1);
    QCOMPARE(e.condition(1)->logicOperator, 1);
    QCOMPARE(e.table->cellText(1, 3), QStringLiteral("Or"));
}

void TstConditionTable::missingVariable()
{
    Editing e;
    QVERIFY(LogicTest::showActive(e.editor.data()));
    e.addRows(1);
    // Set directly in the condition. The session defines only count and flag, so "gone" names a
    // variable that the document does not have.
    e.condition(0)->logicTrigger = 18;
    e.condition(0)->variableName = QStringLiteral("gone");
    QCOMPARE(e.table->cellText(0, 0), QStringLiteral("*gone"));
    // cellPixmap() fills both of these: the side of the cell on which the warning icon goes and
    // the tooltip for it.
    int placement = 0;
    QString tip;
    QVERIFY(!e.table->cellPixmap(0, 0, placement, tip).isNull());
    QCOMPARE(tip, QStringLiteral("This variable is invalid."));
    QCOMPARE(placement, int(Qt::AlignRight));
    // Without the variable its type is unknown, so neither a comparison nor any kind of value
    // editor may open.
    LogicTest::clickCell(e.table, 0, 1);
    QVERIFY(!e.table->comparisonEditor()->isVisible());
    LogicTest::clickCell(e.table, 0, 2);
    QVERIFY(!e.table->valueListEditor()->isVisible());
    QVERIFY(!e.table->numberEditor()->isVisible());
    QVERIFY(!e.table->textEditor()->isVisible());
    QVERIFY(!FhTest::saveScreenshot(e.editor.data(), QStringLiteral("conditiontable-missing-variable")).isEmpty());
}

void TstConditionTable::doubleClickOnYesNoComparisonAddsNothing()
{
    Editing e;
    QVERIFY(LogicTest::showActive(e.editor.data()));
    e.addRows(1);
    QVERIFY(e.chooseTrigger(0, QStringLiteral("Fullscreen")));
    // Created after the trigger was chosen, because that choice is itself an edit.
    QSignalSpy edited(e.table, &LogicEditTable::signalEdited);
    LogicTest::doubleClickCell(e.table, 0, 1);
    QCOMPARE(e.table->conditionRowCount(), 1);
    QCOMPARE(edited.count(), 0);
}

void TstConditionTable::copyInSelectionOrderAndPaste()
{
    Editing e;
    QVERIFY(LogicTest::showActive(e.editor.data()));
    e.addRows(3);
    // Three different triggers make each row recognisable in the clipboard and after pasting.
    QVERIFY(e.chooseTrigger(0, QStringLiteral("Pan")));
    QVERIFY(e.chooseTrigger(1, QStringLiteral("Tilt")));
    QVERIFY(e.chooseTrigger(2, QStringLiteral("FoV")));
    e.commitByFocus();
    // Rows 2 and 0 selected in that order.
    // The last row's Operation cell opens no editor.
    LogicTest::clickCell(e.table, 2, 3);
    LogicTest::clickCell(e.table, 0, 3, Qt::ControlModifier);
    // The selection keeps the order of the clicks, not the order of the rows. Copying relies on
    // this.
    QCOMPARE(e.table->selectedRows(), (QList<int>{2, 0}));
    QStringList offered;
    {
        // The watcher has to be in place before the menu is requested, since it acts on the next
        // menu that opens.
        FhTest::ModalWatcher w = LogicTest::chooseInNextMenu(QStringLiteral("Copy"), &offered);
        LogicTest::requestContextMenu(e.table, LogicTest::cellCenter(e.table, 0, 1));
        QVERIFY(w.fired());
    }
    // The clipboard was emptied in init(), so Paste is not offered yet.
    QCOMPARE(offered, (QStringList{QStringLiteral("Copy"), QStringLiteral("Cut")}));
    QDomDocument doc;
    QVERIFY(doc.setContent(QApplication::clipboard()->text()));
    QCOMPARE(doc.documentElement().tagName(), QStringLiteral("conditions"));
    const QDomNodeList triggers = doc.elementsByTagName(QStringLiteral("logictrigger"));
    QCOMPARE(triggers.size(), 2);
    // Row 2 was clicked first, so its "fov" comes before the "pan" of row 0.
    QCOMPARE(triggers.at(0).toElement().text(), QStringLiteral("fov"));
    QCOMPARE(triggers.at(1).toElement().text(), QStringLiteral("pan"));

    // Paste appends, wherever the menu was opened.
    {
        FhTest::ModalWatcher w = LogicTest::chooseInNextMenu(QStringLiteral("Paste"), &offered);
        LogicTest::requestContextMenu(e.table, LogicTest::cellCenter(e.table, 1, 1));
        QVERIFY(w.fired());
    }
    QVERIFY(offered.contains(QStringLiteral("Paste")));
    // Three rows plus the two pasted ones. They land in rows 3 and 4 in clipboard order, "FoV"
    // with code 9 and then "Pan" with code 7, although the menu was opened on row 1.
    QCOMPARE(e.table->conditionRowCount(), 5);
    QCOMPARE(e.condition(3)->logicTrigger, 9);
    QCOMPARE(e.condition(4)->logicTrigger, 7);

    // Text that is no "conditions" document offers no Paste.
    QApplication::clipboard()->setText(QStringLiteral("<logicblock/>"));
    {
        // No entry is called "none", so this call serves only to collect the offered entries. The
        // list has to be filled anew, or the Paste of the previous menu would still be in it.
        FhTest::ModalWatcher w = LogicTest::chooseInNextMenu(QStringLiteral("none"), &offered);
        LogicTest::requestContextMenu(e.table, LogicTest::cellCenter(e.table, 1, 1));
        QVERIFY(w.fired());
    }
    QVERIFY(!offered.contains(QStringLiteral("Paste")));
}

void TstConditionTable::variableBlockGroups()
{
    LogicTest::Session session([](const SkinModel2SPtr &doc) {
        LogicTest::addVariable(doc, QStringLiteral("plain"), 1, QStringLiteral("0"));
        // The two variables differ in type and in the last argument. The Hotspot group is
        // available for this second one only, which the loop checks with i == 1.
        LogicTest::addVariable(doc, QStringLiteral("spot"), 0, QString(), 1);
    });
    for (int i = 0; i < 2; ++i) {
        SkinVariable *v = session.document->variables.at(i);
        // A variable block has no element, hence the null pointer. Groups that describe the state
        // of an element therefore have to be disabled.
        LogicEditor editor(session.document, SkinElementSPtr(), v, SkinLogicProperty::Variable, true, &session.window);
        LogicEditTable *table = editor.expressionBlocks().first()->conditionTable();
        QMenu *menu = table->triggerMenu();
        QVERIFY(!LogicTest::actionNamed(menu, QStringLiteral("Mouse"))->isEnabled());
        QVERIFY(!LogicTest::actionNamed(menu, QStringLiteral("Cloner"))->isEnabled());
        QVERIFY(!LogicTest::actionNamed(menu, QStringLiteral("Active"))->isEnabled());
        QVERIFY(!LogicTest::actionNamed(menu, QStringLiteral("Visited"))->isEnabled());
        QCOMPARE(LogicTest::actionNamed(menu, QStringLiteral("Hotspot"))->isEnabled(), i == 1);
        // The dialog is not shown here, so isVisible() would be false for any child. isHidden()
        // tells whether the group itself was hidden.
        QVERIFY(editor.transitionGroup()->isHidden());
    }
}

void TstConditionTable::noVariables()
{
    LogicTest::Session session([](const SkinModel2SPtr &doc) {
        SkinDocTest::add(doc->root, SkinKind::Text, QStringLiteral("plain"));
    });
    LogicEditor editor(session.document, session.element(QStringLiteral("plain")), nullptr, SkinLogicProperty::Alpha,
                       true, &session.window);
    LogicEditTable *table = editor.expressionBlocks().first()->conditionTable();
    QMenu *variables = LogicTest::actionNamed(table->triggerMenu(), QStringLiteral("Variables"))->menu();
    // An empty submenu gets a single entry as a notice, disabled so that it cannot be chosen as a
    // trigger.
    QCOMPARE(LogicTest::actionTexts(variables), QStringList{QStringLiteral("<none defined>")});
    QVERIFY(!variables->actions().first()->isEnabled());
    // Outside cloners and hotspot templates those groups are off.
    QVERIFY(!LogicTest::actionNamed(table->triggerMenu(), QStringLiteral("Cloner"))->isEnabled());
    QVERIFY(!LogicTest::actionNamed(table->triggerMenu(), QStringLiteral("Hotspot"))->isEnabled());
    // Mouse triggers need only an element, so they stay enabled here, unlike in the block of a
    // variable.
    QVERIFY(LogicTest::actionNamed(table->triggerMenu(), QStringLiteral("Mouse"))->isEnabled());
}

// The test class with its Q_OBJECT macro lives in this .cpp file, so the moc file has to be
// included here as well.
QTEST_MAIN(TstConditionTable)
#include "tst_conditiontable.moc"
