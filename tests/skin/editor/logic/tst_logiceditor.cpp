// The logic block dialog on a skin loaded from its file, with its signals
// forwarded to the real controller as the property panel does: new and
// existing blocks, OK with and without conditions, Delete, moves, the mode
// selector, the transition fields and the clipboard.

#include "logictestsupport.h"

#include "defaultvaluespinbox.h"
#include "expressionblock.h"
#include "imagelabel.h"
#include "keycodelineedit.h"
#include "logicedittable.h"
#include "resetlabel.h"
#include "skinelementrectangle.h"
#include "skinelementtext.h"
#include "skinlogicclipboard.h"
#include "splitvalueswidget.h"
#include "urldroplineedit.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Appends to e a block for one property holding one expression per entry of values, in list order.
// Each expression gets the same single condition, because the dialog refuses OK while an
// expression has none; the tests on stored blocks can so press OK without adding conditions first.
// The block is bound to e and the property on creation, and again through the list it is appended
// to.
SkinElementLogicBlockSPtr blockWith(const SkinElementSPtr &e, int property, const QStringList &values,
                                    bool additive = false)
{
    auto block = SkinElementLogicBlockSPtr::create(e, property);
    block->additiveMode = additive;
    for (const QString &value : values) {
        auto expression = SkinElementLogicExpressionSPtr::create(block.data(), property);
        expression->newValue = value;
        auto condition = SkinElementLogicConditionSPtr::create(expression);
        // The trigger and the compare value are the marks by which
        // pasteOtherPropertyTakesDefaultValue recognises a condition that came through the
        // clipboard.
        condition->logicTrigger = 7; // Pan
        condition->compareValue = QStringLiteral("45");
        expression->appendCondition(condition);
        block->appendExpression(expression);
    }
    e->logicBlocks.append(block);
    return block;
}

// Builds the skin shared by the tests here: one text element "t" with stored blocks for Alpha and
// Position. Angle and Visible have no block, so the dialog opens on them as for a new one. The
// caller owns the returned pointer; Fixture puts it into a scoped pointer at once.
LogicTest::Session *newSession()
{
    return new LogicTest::Session([](const SkinModel2SPtr &doc) {
        auto t = SkinDocTest::add<SkinElementText>(doc->root, SkinKind::Text, QStringLiteral("t"), 40, 10, 100, 20);
        // This angle is the value a new Angle block starts from and the one pasted expressions
        // fall back to, so both tests compare with "30".
        t->angle = 30;
        // Two different values make the order of the expressions visible, which the move and the
        // copy tests depend on.
        blockWith(t, SkinLogicProperty::Alpha, {QStringLiteral("0.5"), QStringLiteral("0.25")});
        // A position is one string with both coordinates: "60/-10" fills the first spin box with
        // 60 and the second with -10. The last argument makes the block additive.
        blockWith(t, SkinLogicProperty::Position, {QStringLiteral("60/-10")}, true);
    });
}

// Holds the session and its element "t", already selected in the document. Tests declare the
// fixture before the dialog, so the dialog is destroyed first; its parent is the session's window,
// and a window that went first would delete the dialog while the scoped pointer still held it.
struct Fixture {
    QScopedPointer<LogicTest::Session> session{newSession()};
    SkinElementSPtr t;
    Fixture()
    {
        // Taken by name from the finished session and not from the lambda that builds the skin, so
        // that the tests look at the element the session's document holds.
        t = session->element(QStringLiteral("t"));
        session->document->selectOnly(t);
    }
    // Opens the dialog the way the panel does and returns it without waiting, since show() does
    // not block as exec() would. The caller owns the result.
    LogicEditor *open(int property)
    {
        // The fifth argument says whether the block is new, and is worked out from the element:
        // Angle has no block and gives true, Alpha has one and gives false.
        auto *editor = new LogicEditor(session->document, t, nullptr, property, !t->logicBlock(property),
                                       &session->window);
        // Connected before the dialog is shown, so that whatever it emits reaches the controller
        // and ends up on the undo stack.
        session->connectEditor(editor);
        editor->show();
        return editor;
    }
};

} // namespace

// Each test builds its own Fixture, so skin and undo stack start fresh, while init() clears what
// outlives a test: settings, recorded questions, the answering handler and the clipboard. A test
// drives the dialog through its widgets, then compares the signals with the working block, the
// element's stored block, the undo texts and sometimes the saved XML.
class TstLogicEditor : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once, before the first test.
    void initTestCase() { LogicTest::initTables(); }
    // Runs before every test and before every row of a data-driven one.
    void init()
    {
        settings.clear();
        FhAsker::clearRecorded();
        // Matters after a failure: pasteAsksAboutTransition installs a handler that refers to its
        // local variables, and a failed check there returns before the handler is taken out again.
        FhAsker::setHandler({});
        // The Paste button depends on the clipboard. A block left over from an earlier test would
        // enable it and break newBlock.
        QApplication::clipboard()->clear();
    }
    void newBlock();
    void newBlockWithConditionCreates();
    void existingAdditiveBlockShowsStartValue();
    void deleteEmitsOnlyRemove();
    void movesKeepBothOrders();
    void transitionMillisecondsRounded_data();
    void transitionMillisecondsRounded();
    void pasteOtherPropertyTakesDefaultValue();
    void copyPasteDoubles();
    void pasteAsksAboutTransition_data();
    void pasteAsksAboutTransition();
    void disabledTransitionGroup();
    void screenshot();

private:
    FhTest::IsolatedSettings settings;
};

// A new block opens with one expression that carries the element's current value but no condition.
// OK must then warn and keep the dialog open, and Cancel must leave the skin as it was.
void TstLogicEditor::newBlock()
{
    Fixture f;
    QScopedPointer<LogicEditor> editor(f.open(SkinLogicProperty::Angle));
    QCOMPARE(editor->windowTitle(), QStringLiteral("Logic Block Settings"));
    QCOMPARE(editor->expressionBlocks().size(), 1);
    QCOMPARE(editor->workingBlock()->expressions.first()->newValue, QStringLiteral("30"));
    // Nothing is stored yet that could be deleted, and init() has emptied the clipboard, so Delete
    // and Paste are both off.
    QVERIFY(!editor->deleteButton()->isEnabled());
    QVERIFY(!editor->pasteButton()->isEnabled());
    QVERIFY(editor->modeSelector());
    // A spy counts only what is emitted after its creation, so it has to exist before the click.
    QSignalSpy created(editor.data(), &LogicEditor::signalCreateLogicBlock);
    QVERIFY(FhTest::clickButton(editor.data(), QStringLiteral("OK")));
    QCOMPARE(FhAsker::recorded().size(), 1);
    QCOMPARE(FhAsker::recorded().first().title, QStringLiteral("Warning"));
    QCOMPARE(FhAsker::recorded().first().text,
             QStringLiteral("This logic block contains expressions without conditions.\n"
                            "Please make sure that all expressions have at least one condition!"));
    QCOMPARE(created.count(), 0);
    // The refusal must not close the dialog as accepted. It is still there for the Cancel click
    // that follows.
    QVERIFY(editor->result() != QDialog::Accepted);
    QVERIFY(FhTest::clickButton(editor.data(), QStringLiteral("Cancel")));
    // The working block never reached the skin: no undo step was pushed and the element still has
    // no Angle block.
    QCOMPARE(f.session->stack()->count(), 0);
    QVERIFY(!f.t->logicBlock(SkinLogicProperty::Angle));
}

// The counterpart of newBlock: with a condition and a typed value, OK emits the create signal and
// not the modify one, and the controller turns it into one undo step.
void TstLogicEditor::newBlockWithConditionCreates()
{
    Fixture f;
    QScopedPointer<LogicEditor> editor(f.open(SkinLogicProperty::Angle));
    QVERIFY(LogicTest::showActive(editor.data()));
    ExpressionBlock *b = editor->expressionBlocks().first();
    // The condition table is still empty, so the row for adding is row 0. Without this condition
    // OK would end in the warning.
    LogicTest::clickAddRow(b->conditionTable(), 0);
    // The box already shows 30. Selecting it all makes the typed 90 replace that number instead of
    // mixing with it.
    b->singleSpinBox()->selectAll();
    QTest::keyClicks(b->singleSpinBox(), QStringLiteral("90"));
    QSignalSpy created(editor.data(), &LogicEditor::signalCreateLogicBlock);
    QSignalSpy modified(editor.data(), &LogicEditor::signalModifyLogicBlock);
    QVERIFY(FhTest::clickButton(editor.data(), QStringLiteral("OK")));
    QCOMPARE(created.count(), 1);
    QCOMPARE(modified.count(), 0);
    QCOMPARE(editor->result(), int(QDialog::Accepted));
    // Comparing the whole list also proves that no second step was pushed.
    QCOMPARE(LogicTest::undoTexts(f.session->stack()), QStringList{QStringLiteral("Create Logic Block")});
    const SkinElementLogicBlockSPtr stored = f.t->logicBlock(SkinLogicProperty::Angle);
    QVERIFY(stored);
    QCOMPARE(stored->expressions.first()->newValue, QStringLiteral("90"));
    // The saved XML shows that the block gets into the file and does not just sit on the element
    // in memory.
    QVERIFY(f.session->savedXml().contains("<logicproperty>angle</logicproperty>"));
    f.session->stack()->undo();
    QVERIFY(!f.t->logicBlock(SkinLogicProperty::Angle));
}

// Opens the stored additive Position block and checks that mode, labels and numbers come from it,
// then that switching the mode in the dialog leaves the stored block alone.
void TstLogicEditor::existingAdditiveBlockShowsStartValue()
{
    Fixture f;
    QScopedPointer<LogicEditor> editor(f.open(SkinLogicProperty::Position));
    QCOMPARE(editor->defaultValueLabel()->text(), QStringLiteral("Start Value"));
    // Index 1 of the selector is the additive mode; the fixture created this block with
    // additiveMode set.
    QCOMPARE(editor->modeSelector()->currentIndex(), 1);
    ExpressionBlock *b = editor->expressionBlocks().first();
    // U+0394 is the Greek capital delta, so the label reads as a difference in X and not as a
    // coordinate.
    QCOMPARE(b->firstLabel()->text(), QString(QChar(0x0394)) + QStringLiteral("X:"));
    // Stored relative values are shown as they are, not converted again.
    QCOMPARE(b->firstSpinBox()->value(), 60.0);
    QCOMPARE(b->secondSpinBox()->value(), -10.0);
    QCOMPARE(editor->workingBlock()->expressions.first()->newValue, QStringLiteral("60/-10"));
    QVERIFY(editor->deleteButton()->isEnabled());
    // The working block is a copy: the skin's own block is untouched by edits.
    editor->modeSelector()->setCurrentIndex(0);
    // The selector now stands at index 0, yet the stored block keeps both its text and its
    // additive flag, as OK has not been pressed.
    QCOMPARE(f.t->logicBlock(SkinLogicProperty::Position)->expressions.first()->newValue, QStringLiteral("60/-10"));
    QVERIFY(f.t->logicBlock(SkinLogicProperty::Position)->additiveMode);
}

// Delete goes through its own signal alone. The dialog closes as rejected, so code that looks only
// at the result sees no accepted block, while the controller has already removed the stored one.
void TstLogicEditor::deleteEmitsOnlyRemove()
{
    Fixture f;
    QScopedPointer<LogicEditor> editor(f.open(SkinLogicProperty::Alpha));
    QSignalSpy created(editor.data(), &LogicEditor::signalCreateLogicBlock);
    QSignalSpy modified(editor.data(), &LogicEditor::signalModifyLogicBlock);
    QSignalSpy removed(editor.data(), &LogicEditor::signalRemoveLogicBlock);
    QVERIFY(FhTest::clickButton(editor.data(), QStringLiteral("Delete")));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(created.count(), 0);
    QCOMPARE(modified.count(), 0);
    QCOMPARE(editor->result(), int(QDialog::Rejected));
    QCOMPARE(LogicTest::undoTexts(f.session->stack()), QStringList{QStringLiteral("Delete Logic Block")});
    QVERIFY(!f.t->logicBlock(SkinLogicProperty::Alpha));
    // The fixture has a single Alpha block, so its tag must be gone from the whole saved skin.
    QVERIFY(!f.session->savedXml().contains("<logicproperty>alpha</logicproperty>"));
    f.session->stack()->undo();
    QVERIFY(f.t->logicBlock(SkinLogicProperty::Alpha));
}

// The order of the expressions exists twice, in the working block and in the layout of the
// widgets. Each move has to change both, and has to refresh the buttons, as the first block shows
// no up button and the last no down button.
void TstLogicEditor::movesKeepBothOrders()
{
    Fixture f;
    QScopedPointer<LogicEditor> editor(f.open(SkinLogicProperty::Alpha));
    QVERIFY(LogicTest::showActive(editor.data()));
    // A copy of the list from before the moves. Index 0 here keeps meaning the widget of "0.5",
    // wherever that widget stands later.
    const QList<ExpressionBlock *> blocks = editor->expressionBlocks();
    // isHidden() asks whether the button itself was hidden, so the answer does not depend on its
    // parents being on screen as isVisible() would.
    QVERIFY(blocks.at(0)->moveUpButton()->isHidden());
    QVERIFY(!blocks.at(0)->moveDownButton()->isHidden());
    QVERIFY(blocks.at(1)->moveDownButton()->isHidden());
    QTest::mouseClick(blocks.at(0)->moveDownButton(), Qt::LeftButton);
    // "0.5", "0.25" has become "0.25", "0.5", and the layout must show the same swap.
    QCOMPARE(editor->workingBlock()->expressions.first()->newValue, QStringLiteral("0.25"));
    QCOMPARE(editor->expressionBlocksInLayout(), (QList<ExpressionBlock *>{blocks.at(1), blocks.at(0)}));
    QVERIFY(blocks.at(1)->moveUpButton()->isHidden());
    QVERIFY(blocks.at(0)->moveDownButton()->isHidden());
    // The same widget is moved back up, after which both orders and the hidden buttons must be as
    // at the start.
    QTest::mouseClick(blocks.at(0)->moveUpButton(), Qt::LeftButton);
    QCOMPARE(editor->workingBlock()->expressions.first()->newValue, QStringLiteral("0.5"));
    QCOMPARE(editor->expressionBlocksInLayout(), blocks);
    QVERIFY(blocks.at(0)->moveUpButton()->isHidden());
    QVERIFY(blocks.at(1)->moveDownButton()->isHidden());
    QVERIFY(FhTest::clickButton(editor.data(), QStringLiteral("OK")));
    // Although the two moves cancel out, OK still stores the block and pushes a modify step.
    QCOMPARE(LogicTest::undoTexts(f.session->stack()), QStringList{QStringLiteral("Modify Logic Block")});
}

// Seconds as typed, with the milliseconds to be stored. 1.005 has no exact double; times 1000 it
// comes out just below 1005, so cutting off the fraction would store 1004.
void TstLogicEditor::transitionMillisecondsRounded_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("milliseconds");
    QTest::newRow("one-point-zero-zero-five") << QStringLiteral("1.005") << 1005;
    QTest::newRow("one-and-a-half") << QStringLiteral("1.5") << 1500;
    QTest::newRow("two-point-three") << QStringLiteral("2.3") << 2300;
}

// Types the same text into duration and delay, so both conversions are checked by each row, in the
// stored block and for the duration also in the XML.
void TstLogicEditor::transitionMillisecondsRounded()
{
    QFETCH(QString, typed);
    QFETCH(int, milliseconds);
    Fixture f;
    QScopedPointer<LogicEditor> editor(f.open(SkinLogicProperty::Alpha));
    QVERIFY(LogicTest::showActive(editor.data()));
    // The transition of the fixture's Alpha block is off, so this click turns it on, and with it
    // the duration field.
    QTest::mouseClick(editor->transitionEnabledBox(), Qt::LeftButton);
    QVERIFY(editor->durationBox()->isEnabled());
    editor->durationBox()->selectAll();
    // Sent as key presses, so the text takes the spin box's own way from input to number.
    QTest::keyClicks(editor->durationBox(), typed);
    editor->delayBox()->selectAll();
    QTest::keyClicks(editor->delayBox(), typed);
    // findText() gives -1 for an unknown name, which would leave the box without a selection and
    // make the XML check below fail.
    editor->easingBox()->setCurrentIndex(editor->easingBox()->findText(QStringLiteral("Ease In Out")));
    QVERIFY(FhTest::clickButton(editor.data(), QStringLiteral("OK")));
    const SkinElementLogicBlockSPtr stored = f.t->logicBlock(SkinLogicProperty::Alpha);
    QCOMPARE(stored->transitionTime, milliseconds);
    QCOMPARE(stored->transitionDelay, milliseconds);
    QVERIFY(stored->transitionEnabled);
    const QByteArray xml = f.session->savedXml();
    QVERIFY(xml.contains("<transitiontime>" + QByteArray::number(milliseconds) + "</transitiontime>"));
    QVERIFY(xml.contains("<transitiontimingfunction>easeinout</transitiontimingfunction>"));
}

// Copies the Alpha block and pastes it into a new Angle block. An alpha value means nothing as an
// angle, so the conditions come across while each value becomes the element's current angle.
void TstLogicEditor::pasteOtherPropertyTakesDefaultValue()
{
    Fixture f;
    {
        // The inner scope destroys the Alpha dialog before the Angle one opens; what links the two
        // is the clipboard text alone.
        QScopedPointer<LogicEditor> alpha(f.open(SkinLogicProperty::Alpha));
        QVERIFY(FhTest::clickButton(alpha.data(), QStringLiteral("Copy")));
        alpha->reject();
    }
    QDomDocument doc;
    QVERIFY(doc.setContent(QApplication::clipboard()->text()));
    QCOMPARE(doc.documentElement().tagName(), QStringLiteral("logicblock"));
    QCOMPARE(doc.documentElement().firstChildElement(QStringLiteral("logicproperty")).text(), QStringLiteral("alpha"));
    QScopedPointer<LogicEditor> angle(f.open(SkinLogicProperty::Angle));
    QVERIFY(angle->pasteButton()->isEnabled());
    QVERIFY(FhTest::clickButton(angle.data(), QStringLiteral("Paste")));
    // The copied block still has the fixture's transition settings, with the transition off, and
    // no question comes up.
    QCOMPARE(FhAsker::recorded().size(), 0);
    const SkinElementLogicBlockSPtr working = angle->workingBlock();
    // The empty expression the new block opened with is replaced.
    QCOMPARE(working->expressions.size(), 2);
    // "0.5" and "0.25" have both become "30", while trigger and compare value are those set in
    // blockWith.
    for (const SkinElementLogicExpressionSPtr &e : working->expressions) {
        QCOMPARE(e->newValue, QStringLiteral("30"));
        QCOMPARE(e->conditions.size(), 1);
        QCOMPARE(e->conditions.first()->logicTrigger, 7);
        QCOMPARE(e->conditions.first()->compareValue, QStringLiteral("45"));
    }
    QVERIFY(FhTest::clickButton(angle.data(), QStringLiteral("OK")));
    QCOMPARE(LogicTest::undoTexts(f.session->stack()), QStringList{QStringLiteral("Create Logic Block")});
    QCOMPARE(f.t->logicBlock(SkinLogicProperty::Angle)->expressions.size(), 2);
}

// Pasting a block into the property it came from appends: two expressions plus two make four, in
// the same order and with their values kept. Index 3 is therefore the copy of "0.25".
void TstLogicEditor::copyPasteDoubles()
{
    Fixture f;
    QScopedPointer<LogicEditor> editor(f.open(SkinLogicProperty::Alpha));
    QVERIFY(FhTest::clickButton(editor.data(), QStringLiteral("Copy")));
    QVERIFY(FhTest::clickButton(editor.data(), QStringLiteral("Paste")));
    QCOMPARE(editor->workingBlock()->expressions.size(), 4);
    QCOMPARE(editor->expressionBlocks().size(), 4);
    QCOMPARE(editor->workingBlock()->expressions.at(3)->newValue, QStringLiteral("0.25"));
    // The last block has others above it, so it must offer the way up.
    QVERIFY(!editor->expressionBlocks().at(3)->moveUpButton()->isHidden());
}

// Answers are carried as int and cast back in the handler. The second column tells whether the
// clipboard's transition settings are to replace those of the open block.
void TstLogicEditor::pasteAsksAboutTransition_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("copied");
    QTest::newRow("keep") << int(FhAsker::Yes) << false;
    QTest::newRow("copy") << int(FhAsker::No) << true;
}

// When the pasted block brings other transition settings, the dialog asks whether to keep its own
// or to copy them. Yes stands for Keep and No for Copy.
void TstLogicEditor::pasteAsksAboutTransition()
{
    QFETCH(int, answer);
    QFETCH(bool, copied);
    Fixture f;
    // Copy-constructed, so the transition fields set below belong to the copy and the skin's own
    // block keeps its values.
    auto source = SkinElementLogicBlockSPtr::create(*f.t->logicBlock(SkinLogicProperty::Alpha));
    source->transitionEnabled = true;
    source->transitionTime = 2500;
    source->transitionTimingFunction = 1;
    // The text is written straight to the clipboard, so no second dialog is needed to produce it.
    QApplication::clipboard()->setText(SkinLogicClipboard::blockText(*source));
    QList<FhAsker::Request> asked;
    // Records the question and returns the row's answer. It captures local variables by reference
    // and must not outlive this function.
    FhAsker::setHandler([&](const FhAsker::Request &r) {
        asked.append(r);
        return FhAsker::Button(answer);
    });
    QScopedPointer<LogicEditor> editor(f.open(SkinLogicProperty::Alpha));
    QVERIFY(FhTest::clickButton(editor.data(), QStringLiteral("Paste")));
    // Taken out before the checks, since a failing check returns from the function at once.
    FhAsker::setHandler({});
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, QStringLiteral("Transition Settings"));
    QCOMPARE(FhAsker::buttonText(asked.first(), FhAsker::Yes), QStringLiteral("Keep"));
    QCOMPARE(FhAsker::buttonText(asked.first(), FhAsker::No), QStringLiteral("Copy"));
    // Keep leaves the fixture's 1000 ms, switched off; Copy brings 2500 ms, switched on.
    QCOMPARE(editor->workingBlock()->transitionTime, copied ? 2500 : 1000);
    QCOMPARE(editor->transitionEnabledBox()->isChecked(), copied);
    // Compares the data behind the entry, which is the timing function's number, and not its
    // position in the list.
    QCOMPARE(editor->easingBox()->currentData().toInt(), copied ? 1 : 0);
}

// Visible offers neither transitions nor a mode selector. Pasting a block whose transition is on
// must therefore raise no question, unlike in pasteAsksAboutTransition.
void TstLogicEditor::disabledTransitionGroup()
{
    Fixture f;
    auto source = SkinElementLogicBlockSPtr::create(*f.t->logicBlock(SkinLogicProperty::Alpha));
    source->transitionEnabled = true;
    QApplication::clipboard()->setText(SkinLogicClipboard::blockText(*source));
    QScopedPointer<LogicEditor> editor(f.open(SkinLogicProperty::Visible));
    QVERIFY(!editor->transitionGroup()->isEnabled());
    QVERIFY(!editor->modeSelector());
    QVERIFY(FhTest::clickButton(editor.data(), QStringLiteral("Paste")));
    QCOMPARE(FhAsker::recorded().size(), 0);
    // Alpha values do not fit Visible: the pasted expressions take its default.
    QCOMPARE(editor->workingBlock()->expressions.first()->newValue, QStringLiteral("true"));
}

// Checks only that a picture of the dialog was saved, not what it looks like. Position is used
// because its block shows two spin boxes and the mode selector.
void TstLogicEditor::screenshot()
{
    Fixture f;
    QScopedPointer<LogicEditor> editor(f.open(SkinLogicProperty::Position));
    QVERIFY(LogicTest::showActive(editor.data()));
    QVERIFY(!FhTest::saveScreenshot(editor.data(), QStringLiteral("logiceditor")).isEmpty());
}

// Supplies main(). The test class with Q_OBJECT stands in this source file, so the moc output is
// included right after it.
QTEST_MAIN(TstLogicEditor)
#include "tst_logiceditor.moc"
