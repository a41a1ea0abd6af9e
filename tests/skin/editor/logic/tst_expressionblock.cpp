// Expression editors inside real logic block dialogs over a skin loaded from
// its file: how stored new values are shown, what an edit writes, the mode
// switch with its conversions, removing expressions, and filter mode.

#include "logictestsupport.h"

#include "actionfiltereditor.h"
#include "defaultvaluespinbox.h"
#include "expressionblock.h"
#include "fhcolorbutton.h"
#include "imagelabel.h"
#include "keycodelineedit.h"
#include "resetlabel.h"
#include "skinelementlogiccondition.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementtext.h"
#include "splitvalueswidget.h"
#include "urldroplineedit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Builds the smallest complete block, one expression with one default condition, and attaches it
// to the element. With additive set, the stored numbers are offsets to the element's own values
// instead of absolute ones.
SkinElementLogicBlockSPtr blockWith(const SkinElementSPtr &e, int property, const QString &value, bool additive = false)
{
    auto block = SkinElementLogicBlockSPtr::create(e, property);
    block->additiveMode = additive;
    // The expression gets a plain pointer to its block and the block holds the expression by
    // shared pointer, so the two do not keep each other alive.
    auto expression = SkinElementLogicExpressionSPtr::create(block.data(), property);
    expression->newValue = value;
    expression->appendCondition(SkinElementLogicConditionSPtr::create(expression));
    block->appendExpression(expression);
    e->logicBlocks.append(block);
    return block;
}

LogicTest::Session *positionSession(const QString &value, bool cssX = false)
{
    // The caller owns the session. The text sits at 40/10 and measures 200 by 50; the mode switch
    // test computes with this position.
    return new LogicTest::Session([value, cssX](const SkinModel2SPtr &doc) {
        auto t = SkinDocTest::add<SkinElementText>(doc->root, SkinKind::Text, QStringLiteral("t"), 40, 10, 200, 50);
        // With CSS on x, the editor shows a line edit for the first part instead of a number box.
        if (cssX) {
            t->useXPosCSS = true;
            t->xPosCSS = QStringLiteral("calc(50%)");
        }
        blockWith(t, SkinLogicProperty::Position, value);
    });
}

QString newValue(const LogicEditor &editor, int i = 0)
{
    // Reads the dialog's working copy, which changes with each edit. The element's own block is a
    // separate matter until OK is pressed. The index must be valid, as at() does not check it in
    // release builds.
    return editor.workingBlock()->expressions.at(i)->newValue;
}

} // namespace

class TstExpressionBlock : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LogicTest::initTables(); }
    void init()
    {
        settings.clear();
        // lastExpressionNeedsForce() expects exactly one recorded message, so messages of earlier
        // tests must be gone.
        FhAsker::clearRecorded();
    }
    void positionModeSwitch();
    void emptyPartsWrittenBackUnchanged();
    void cssTextKeepsSlashes();
    void scalingPercent();
    void sizeToAbsoluteClamps();
    void borderColorForms_data();
    void borderColorForms();
    void numberVariable();
    void lastExpressionNeedsForce();
    void filterMode();

private:
    FhTest::IsolatedSettings settings;
};

void TstExpressionBlock::positionModeSwitch()
{
    // A position is stored as x/y, and a dash stands for a part that is not set.
    QScopedPointer<LogicTest::Session> s(positionSession(QStringLiteral("100/-")));
    const SkinElementSPtr t = s->element(QStringLiteral("t"));
    s->document->selectOnly(t);
    LogicEditor editor(s->document, t, nullptr, SkinLogicProperty::Position, false, &s->window);
    s->connectEditor(&editor);
    QVERIFY(LogicTest::showActive(&editor));
    ExpressionBlock *b = editor.expressionBlocks().first();
    QCOMPARE(b->firstSpinBox()->value(), 100.0);
    // The unset part shows as an empty box, not as 0, so the user can tell the two apart.
    QCOMPARE(b->secondSpinBox()->text(), QString());
    QVERIFY(editor.modeSelector());
    QCOMPARE(editor.defaultValueLabel()->text(), QStringLiteral("Default Value"));

    // Item 1 is the additive mode, item 0 the absolute one. Switching converts the numbers so that
    // the element still ends up in the same place.
    editor.modeSelector()->setCurrentIndex(1);
    QCOMPARE(editor.defaultValueLabel()->text(), QStringLiteral("Start Value"));
    QCOMPARE(b->firstLabel()->text(), QString(QChar(0x0394)) + QStringLiteral("X:"));
    // The offset is the absolute value minus the element's position: 100 - 40 = 60 for x. The
    // unset y counts as 0, which gives 0 - 10 = -10.
    QCOMPARE(b->firstSpinBox()->value(), 60.0);
    QCOMPARE(b->secondSpinBox()->value(), -10.0);
    QCOMPARE(newValue(editor), QStringLiteral("60/-10"));

    editor.modeSelector()->setCurrentIndex(0);
    QCOMPARE(b->firstLabel()->text(), QStringLiteral("X:"));
    // The way back adds the position again: 60 + 40 = 100 and -10 + 10 = 0. The dash is not
    // recovered, so y is now a real 0 and is written as such.
    QCOMPARE(b->firstSpinBox()->value(), 100.0);
    QCOMPARE(b->secondSpinBox()->value(), 0.0);
    QCOMPARE(newValue(editor), QStringLiteral("100/0"));

    QVERIFY(FhTest::clickButton(&editor, QStringLiteral("OK")));
    QCOMPARE(LogicTest::undoTexts(s->stack()), QStringList{QStringLiteral("Modify Logic Block")});
    QVERIFY(s->savedXml().contains("<newvalue>100/0</newvalue>"));
    s->stack()->undo();
    // Undo brings back the stored text including its dash, which converting the numbers back could
    // not do.
    QCOMPARE(t->logicBlock(SkinLogicProperty::Position)->expressions.first()->newValue, QStringLiteral("100/-"));
}

void TstExpressionBlock::emptyPartsWrittenBackUnchanged()
{
    QScopedPointer<LogicTest::Session> s(positionSession(QStringLiteral("-/-")));
    const SkinElementSPtr t = s->element(QStringLiteral("t"));
    LogicEditor editor(s->document, t, nullptr, SkinLogicProperty::Position, false, &s->window);
    ExpressionBlock *b = editor.expressionBlocks().first();
    QCOMPARE(b->firstSpinBox()->text(), QString());
    QCOMPARE(b->secondSpinBox()->text(), QString());
    // Opening the editor must not turn unset parts into numbers.
    QCOMPARE(newValue(editor), QStringLiteral("-/-"));
    // Any edit rewrites both parts in their form.
    b->firstSpinBox()->setValue(b->firstSpinBox()->minimum());
    // The lowest value of the box stands for "not set", so it is written as a dash and not as a
    // number.
    QCOMPARE(newValue(editor), QStringLiteral("-/-"));
}

void TstExpressionBlock::cssTextKeepsSlashes()
{
    // The slash separates x from y, so a slash inside a CSS text is stored as a bar. Here x is
    // "x/y" and y is 5.
    QScopedPointer<LogicTest::Session> s(positionSession(QStringLiteral("x|y/5"), true));
    const SkinElementSPtr t = s->element(QStringLiteral("t"));
    LogicEditor editor(s->document, t, nullptr, SkinLogicProperty::Position, false, &s->window);
    QVERIFY(LogicTest::showActive(&editor));
    ExpressionBlock *b = editor.expressionBlocks().first();
    QVERIFY(b->firstLineEdit());
    QCOMPARE(b->firstLineEdit()->text(), QStringLiteral("x/y"));
    // No additive mode while a coordinate uses CSS.
    QVERIFY(!editor.modeSelector());
    b->firstLineEdit()->selectAll();
    QTest::keyClicks(b->firstLineEdit(), QStringLiteral("a/b"));
    QTest::keyClick(b->firstLineEdit(), Qt::Key_Return);
    // The typed slash is stored as a bar again. Left as it was, the value would read as three
    // parts instead of two.
    QCOMPARE(newValue(editor), QStringLiteral("a|b/5"));
}

void TstExpressionBlock::scalingPercent()
{
    LogicTest::Session s([](const SkinModel2SPtr &doc) {
        auto t = SkinDocTest::add(doc->root, SkinKind::Text, QStringLiteral("t"));
        blockWith(t, SkinLogicProperty::Scaling, QStringLiteral("1.5/-"));
    });
    LogicEditor editor(s.document, s.element(QStringLiteral("t")), nullptr, SkinLogicProperty::Scaling, false,
                       &s.window);
    QVERIFY(LogicTest::showActive(&editor));
    ExpressionBlock *b = editor.expressionBlocks().first();
    // Scaling is stored as a factor and shown in percent: 1.5 becomes 150.
    QCOMPARE(b->firstSpinBox()->value(), 150.0);
    // cleanText() leaves out any prefix or suffix of the box, so this looks at the number alone.
    QCOMPARE(b->secondSpinBox()->cleanText(), QString());
    b->secondSpinBox()->selectAll();
    QTest::keyClicks(b->secondSpinBox(), QStringLiteral("80"));
    // The value follows the typing without a commit: 80 percent becomes 0.80. Both parts are
    // rewritten with two decimals, so the untouched 1.5 turns into 1.50.
    QCOMPARE(newValue(editor), QStringLiteral("1.50/0.80"));
}

void TstExpressionBlock::sizeToAbsoluteClamps()
{
    LogicTest::Session s([](const SkinModel2SPtr &doc) {
        auto t = SkinDocTest::add(doc->root, SkinKind::Text, QStringLiteral("t"), 0, 0, 200, 50);
        // An additive size: the element is to become 300 narrower and 20 higher than its own 200
        // by 50.
        blockWith(t, SkinLogicProperty::Size, QStringLiteral("-300/20"), true);
    });
    LogicEditor editor(s.document, s.element(QStringLiteral("t")), nullptr, SkinLogicProperty::Size, false, &s.window);
    ExpressionBlock *b = editor.expressionBlocks().first();
    // In additive mode the box needs a negative range, because an element can also shrink.
    QCOMPARE(b->firstSpinBox()->minimum(), -10000.0);
    QCOMPARE(b->firstSpinBox()->value(), -300.0);
    editor.modeSelector()->setCurrentIndex(0);
    // 200 - 300 = -100 is no possible width, so it is raised to 0. The height is 50 + 20 = 70.
    QCOMPARE(b->firstSpinBox()->value(), 0.0);
    QCOMPARE(b->firstSpinBox()->text(), QString());
    QCOMPARE(b->secondSpinBox()->value(), 70.0);
    // A size of 0 shows as an empty box and is written as a dash, so the clamped width ends up as
    // not set.
    QCOMPARE(newValue(editor), QStringLiteral("-/70"));
}

void TstExpressionBlock::borderColorForms_data()
{
    QTest::addColumn<bool>("splitElement");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("splitShown");
    QTest::addColumn<QString>("written");
    // Four colours joined by bars, each as red/green/blue/alpha. Changing the first must leave the
    // other three as they are.
    QTest::newRow("split-element") << true << QStringLiteral("1/2/3/255|4/5/6/255|7/8/9/255|10/11/12/255") << true
                                   << QStringLiteral("0/255/0/255|4/5/6/255|7/8/9/255|10/11/12/255");
    QTest::newRow("single-element") << false << QStringLiteral("1/2/3/255") << false << QStringLiteral("0/255/0/255");
}

void TstExpressionBlock::borderColorForms()
{
    QFETCH(bool, splitElement);
    QFETCH(QString, stored);
    QFETCH(bool, splitShown);
    QFETCH(QString, written);
    LogicTest::Session s([&](const SkinModel2SPtr &doc) {
        auto r = SkinDocTest::add<SkinElementRectangle>(doc->root, SkinKind::Rectangle, QStringLiteral("r"));
        // The element decides between one and four colours; the stored value in each row has the
        // matching form.
        r->splitBorderColor = splitElement;
        blockWith(r, SkinLogicProperty::BorderColor, stored);
    });
    LogicEditor editor(s.document, s.element(QStringLiteral("r")), nullptr, SkinLogicProperty::BorderColor, false,
                       &s.window);
    ExpressionBlock *b = editor.expressionBlocks().first();
    QCOMPARE(b->colorSplit()->isSplit(), splitShown);
    // The user cannot switch between the two forms here, as the form has to match the element.
    // isHidden() is used because the dialog is not shown.
    QVERIFY(b->colorSplit()->toggleButton()->isHidden());
    FhColorButton *button = splitShown ? b->colorSplit()->splitColorButton(0) : b->colorSplit()->singleColorButton();
    button->setColor(QColor(0, 255, 0), false);
    // Sending the signal by hand reports the colour as picked, without a colour dialog having to
    // open.
    emit button->signalColorChanged(QColor(0, 255, 0));
    // The alpha part is written even for an opaque colour, hence the trailing 255.
    QCOMPARE(newValue(editor), written);
}

void TstExpressionBlock::numberVariable()
{
    LogicTest::Session s([](const SkinModel2SPtr &doc) {
        SkinVariable *v = LogicTest::addVariable(doc, QStringLiteral("level"), 1, QStringLiteral("0"));
        // The block is created on the variable and assigned to its single logicBlock, while an
        // element keeps a list of blocks by property.
        auto block = SkinElementLogicBlockSPtr::create(v);
        auto expression = SkinElementLogicExpressionSPtr::create(block.data(), SkinLogicProperty::Variable);
        expression->newValue = QStringLiteral("2.5");
        expression->appendCondition(SkinElementLogicConditionSPtr::create(expression));
        block->appendExpression(expression);
        v->logicBlock = block;
    });
    SkinVariable *v = s.document->variables.first();
    LogicEditor editor(s.document, SkinElementSPtr(), v, SkinLogicProperty::Variable, false, &s.window);
    QVERIFY(LogicTest::showActive(&editor));
    ExpressionBlock *b = editor.expressionBlocks().first();
    QCOMPARE(b->firstLabel()->text(), QStringLiteral("Variable - level:"));
    // The box shows two decimals, but the stored value has no padding: typing 3 stores "3", not
    // "3.00". Scaling above differs in this.
    QCOMPARE(b->singleSpinBox()->text(), QStringLiteral("2.50"));
    b->singleSpinBox()->selectAll();
    QTest::keyClicks(b->singleSpinBox(), QStringLiteral("2.75"));
    QCOMPARE(newValue(editor), QStringLiteral("2.75"));
    b->singleSpinBox()->selectAll();
    QTest::keyClicks(b->singleSpinBox(), QStringLiteral("3"));
    QCOMPARE(newValue(editor), QStringLiteral("3"));
}

void TstExpressionBlock::lastExpressionNeedsForce()
{
    QScopedPointer<LogicTest::Session> s(positionSession(QStringLiteral("1/2")));
    LogicEditor editor(s->document, s->element(QStringLiteral("t")), nullptr, SkinLogicProperty::Position, false,
                       &s->window);
    ExpressionBlock *b = editor.expressionBlocks().first();
    // A click on the button is the unforced way: the message is recorded, and the expression
    // stays.
    QTest::mouseClick(b->removeButton(), Qt::LeftButton);
    QCOMPARE(FhAsker::recorded().size(), 1);
    QCOMPARE(FhAsker::recorded().first().text, QStringLiteral("You cannot delete the last expression in a logic block!"));
    QCOMPARE(editor.workingBlock()->expressions.size(), 1);
    // Passing true skips the check and can leave the block without expressions. The editor drops
    // the widget from its list too, so b should not be used after this.
    b->deleteClicked(true);
    QCOMPARE(editor.workingBlock()->expressions.size(), 0);
    QCOMPARE(editor.expressionBlocks().size(), 0);
}

void TstExpressionBlock::filterMode()
{
    LogicTest::Session s([](const SkinModel2SPtr &doc) { SkinDocTest::add(doc->root, SkinKind::Text, QStringLiteral("t")); });
    // Declared before the editor, which gets a pointer to it, so that it is still there when the
    // editor is destroyed.
    QList<SkinElementLogicExpressionSPtr> filter;
    const SkinElementSPtr t = s.element(QStringLiteral("t"));
    for (int i = 0; i < 3; ++i) {
        auto e = SkinElementLogicExpressionSPtr::create(&filter, t);
        e->appendCondition(SkinElementLogicConditionSPtr::create(e));
        filter.append(e);
    }
    // The editor works directly on the caller's list: the sizes checked below change with each
    // deletion, without OK being pressed.
    ActionFilterEditor editor(s.document, &filter, t, &s.window);
    QVERIFY(LogicTest::showActive(&editor));
    // A copy of the list, so the indices keep meaning the original three blocks after some have
    // been deleted.
    const QList<ExpressionBlock *> blocks = editor.expressionBlocks();
    QCOMPARE(blocks.size(), 3);
    // The first block is built without an "or" label, so the pointer is null. The later ones have
    // a label that can be shown or hidden.
    QVERIFY(!blocks.at(0)->orLabel());
    QVERIFY(blocks.at(1)->orLabel()->isVisible());
    QVERIFY(!blocks.at(1)->moveUpButton());
    // A filter consists of conditions alone, so there is no new value to edit.
    QVERIFY(!blocks.at(1)->firstValueEditor());
    // Deleting the first one makes the second first: its "or" goes.
    QTest::mouseClick(blocks.at(0)->removeButton(), Qt::LeftButton);
    QCOMPARE(filter.size(), 2);
    // The label still exists but is hidden now, so its visibility is checked and not the pointer.
    QVERIFY(!blocks.at(1)->orLabel()->isVisible());
    QVERIFY(blocks.at(2)->orLabel()->isVisible());
    QTest::mouseClick(blocks.at(1)->removeButton(), Qt::LeftButton);
    QTest::mouseClick(blocks.at(2)->removeButton(), Qt::LeftButton);
    // Deleting the second block leaves one, so the click on the third is refused and the list
    // keeps one expression.
    QCOMPARE(filter.size(), 1);
    QCOMPARE(FhAsker::recorded().last().text, QStringLiteral("You cannot delete the last expression in an action filter!"));
}

// As the test class is declared in this .cpp file, its moc file is included at the end.
QTEST_MAIN(TstExpressionBlock)
#include "tst_expressionblock.moc"
