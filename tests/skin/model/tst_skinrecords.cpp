// Actions, logic blocks, expressions, conditions and variables: defaults,
// the starting value of a new expression, deep copies and equality.

#include "fhskinimage.h"
#include "skin.h"
#include "skinelementaction.h"
#include "skinelementcloner.h"
#include "skinelementcontainer.h"
#include "skinelementexternal.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementmodifier.h"
#include "skinelementrectangle.h"
#include "skinelementtext.h"
#include "skinexternalizedcolor.h"
#include "skinexternalizedsubcolor.h"
#include "skinsound.h"
#include "skintestsupport.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QtTest>

#include <functional>

namespace {

using SkinTest::newSkin;

// The element is built with a raw new, so it has to be told its own shared pointer by hand. It
// isn't added under the skin's root, so tests that use it work on a lone element, and the returned
// pointer is the test's hold on it.
template<class Kind>
QSharedPointer<Kind> make(const SkinSPtr &skin)
{
    // The control block is created here, once. Handing the same raw pointer to a second
    // QSharedPointer would delete the element twice, which is why the next step passes e itself
    // and not e.data().
    QSharedPointer<Kind> e(new Kind(skin));
    e->setSelfPointer(e);
    return e;
}

using Setup = std::function<SkinElementSPtr(const SkinSPtr &)>;

// Gets the starting value by building a throwaway block and expression: the expression's
// constructor works the value out from the block's element and property, and newValue is copied
// into the returned string before the block goes out of scope.
QString firstValue(const SkinElementSPtr &element, int property, bool additive)
{
    SkinElementLogicBlock block(element, property);
    // This has to come before the expression is built. The starting value is read straight after
    // construction, so a mode set later could not affect it.
    block.additiveMode = additive;
    return SkinElementLogicExpression(&block, property).newValue;
}

// Builds a block whose records can be told apart, so that a copy which mixes them up is noticed.
// The compare value is i * 10 + j, so expression 1, condition 2 holds "12", while the v and p
// names repeat in each expression. The block isn't put in the element's logicBlocks list; the
// caller holds it.
SkinElementLogicBlockSPtr blockWithConditions(const SkinElementSPtr &element, int expressions, int conditions)
{
    auto block = SkinElementLogicBlockSPtr::create(element, int(SkinLogicProperty::Text));
    // The time differs from the 1000 that a new block starts with, so a copy that fell back to the
    // default would not match its source.
    block->transitionEnabled = true;
    block->transitionTime = 250;
    for (int i = 0; i < expressions; ++i) {
        // The expression receives the block as a raw pointer, so the block must live at least as
        // long as anything that follows that pointer.
        auto expression = SkinElementLogicExpressionSPtr::create(block.data(), block->logicProperty);
        expression->newValue = QStringLiteral("value %1").arg(i);
        for (int j = 0; j < conditions; ++j) {
            // The condition is created with its expression but does not enter the list by itself;
            // appendCondition below does that.
            auto condition = SkinElementLogicConditionSPtr::create(expression);
            condition->logicTrigger = 18;
            condition->logicComparison = j;
            condition->compareValue = QString::number(i * 10 + j);
            condition->variableName = QStringLiteral("v%1").arg(j);
            condition->placeholderName = QStringLiteral("p%1").arg(j);
            expression->appendCondition(condition);
        }
        block->appendExpression(expression);
    }
    return block;
}

} // namespace

// The test table keeps its cells as QVariant values, so the function type is declared as a
// metatype for addColumn and QFETCH to use. The macro has to stand at global scope, which is why
// it follows the closed namespace.
Q_DECLARE_METATYPE(Setup)

class tst_SkinRecords : public QObject
{
    Q_OBJECT
private slots:
    // Pins the values that new records start with. Numbers that have a keyword are checked both
    // ways, as number and as word, so that a change in the vocabulary's order fails here as well
    // as a changed default.
    void newRecords()
    {
        const SkinSPtr skin = newSkin();
        const auto e = make<SkinElementText>(skin);
        SkinElementAction action(e);
        QCOMPARE(action.actionType, 0);
        QCOMPARE(action.actionTransitionTime, -1);
        QCOMPARE(action.actionTransitionTimingFunction, 3);
        QCOMPARE(SkinVocabulary::keyword(SkinEnum::TimingFunction, action.actionTransitionTimingFunction),
                 QStringLiteral("easeout"));
        // The action refers to its element through a reference that must be promoted before use.
        // The right side is converted to the base pointer type because QCOMPARE needs both sides
        // to have the same type.
        QCOMPARE(action.element.toStrongRef(), SkinElementSPtr(e));

        SkinElementModifier modifier(e);
        QCOMPARE(modifier.factor, 1.0f);
        QCOMPARE(modifier.offset, 0.0f);

        SkinElementLogicBlock block(e, int(SkinLogicProperty::Alpha));
        QCOMPARE(block.transitionTime, 1000);
        // A block starts with timing function 0, while an action starts with 3, so the two
        // defaults must not be merged.
        QCOMPARE(block.transitionTimingFunction, 0);
        // A block made for an element has no variable. The mirror case is checked below, where a
        // block made for a variable has a null element.
        QVERIFY(!block.variable);

        // The braces matter: with round brackets this line would declare a function instead of an
        // object. A null expression is enough here, as just the condition's own defaults are read.
        SkinElementLogicCondition condition{SkinElementLogicExpressionSPtr()};
        QCOMPARE(condition.compareValue, QStringLiteral("0"));
        QCOMPARE(condition.logicOperator, 0);

        SkinVariable variable;
        QCOMPARE(variable.variableType, 1);
        QCOMPARE(SkinVocabulary::keyword(SkinEnum::VariableType, variable.variableType), QStringLiteral("number"));
        QCOMPARE(variable.initValue, QStringLiteral("0"));
        QCOMPARE(variable.propertyType, 3);
        QCOMPARE(SkinVocabulary::keyword(SkinEnum::VariablePropertyType, variable.propertyType), QStringLiteral("none"));
        QVERIFY(!variable.expose);
        QVERIFY(!variable.logicBlock);

        // No property is passed, since this constructor sets it to Variable itself. The block
        // stores the variable's address, so the variable is declared first and, being destroyed in
        // reverse order, outlives the block.
        SkinElementLogicBlock variableBlock(&variable);
        QCOMPARE(variableBlock.logicProperty, int(SkinLogicProperty::Variable));
        QCOMPARE(variableBlock.variable, &variable);
        QVERIFY(variableBlock.element.isNull());

        SkinSound sound(skin);
        QCOMPARE(sound.level, 1.0f);
        QCOMPARE(sound.loop, -1);
        QCOMPARE(sound.skin.toStrongRef(), skin);
        FhSkinImage image;
        QCOMPARE(image.format, QStringLiteral("png"));
    }

    // QtTest calls this before initialValue and then runs that test once per row. A row holds a
    // function and not a finished element, so that each run builds its element in its own new
    // skin. The expected strings show the format: the two halves of a pair are joined by a slash,
    // four split values by bars.
    void initialValue_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<int>("property");
        QTest::addColumn<bool>("additive");
        QTest::addColumn<QString>("expected");

        QTest::newRow("position-percent-two-decimals-pixels-plain")
            << Setup([](const SkinSPtr &s) {
                   auto e = make<SkinElementRectangle>(s);
                   // A percentage is written with two decimals and a pixel value in its shortest
                   // form, so 12.5 percent and 40 pixels become "12.50/40".
                   e->x = 12.5;
                   e->setXUnit(SkinUnit::Percent);
                   e->y = 40;
                   return e;
               })
            << int(SkinLogicProperty::Position) << false << QStringLiteral("12.50/40");
        QTest::newRow("position-css-slash-becomes-bar")
            << Setup([](const SkinSPtr &s) {
                   auto e = make<SkinElement>(s);
                   e->useXPosCSS = true;
                   // The slash already separates x from y, so a slash inside the CSS text is
                   // written as a bar. That leaves one slash in the result, and whoever splits the
                   // value there gets both halves whole.
                   e->xPosCSS = QStringLiteral("calc(100%/3)");
                   e->y = 2.25;
                   return e;
               })
            << int(SkinLogicProperty::Position) << false << QStringLiteral("calc(100%|3)/2.25");
        // An additive value is added to what is there, so it starts from zero and the element's x
        // of 5 plays no part.
        QTest::newRow("position-additive")
            << Setup([](const SkinSPtr &s) { auto e = make<SkinElement>(s); e->x = 5; return e; })
            << int(SkinLogicProperty::Position) << true << QStringLiteral("0/0");
        QTest::newRow("size-additive")
            << Setup([](const SkinSPtr &s) { return make<SkinElementImage>(s); })
            << int(SkinLogicProperty::Size) << true << QStringLiteral("0/0");
        QTest::newRow("size-pixels-and-percent")
            << Setup([](const SkinSPtr &s) {
                   auto e = make<SkinElementImage>(s);
                   e->width = 120;
                   e->height = 50;
                   // Each half follows its own unit: the width of 120 stays in pixels and is
                   // written plainly, the height of 50 is a percentage and becomes "50.00".
                   e->heightUnit = SkinUnit::Percent;
                   return e;
               })
            << int(SkinLogicProperty::Size) << false << QStringLiteral("120/50.00");
        QTest::newRow("size-css-width")
            << Setup([](const SkinSPtr &s) {
                   auto e = make<SkinElementContainer>(s);
                   e->useWidthCSS = true;
                   // CSS text is used for the width alone. The 20 after the slash is the height
                   // that a new container starts with.
                   e->widthCSS = QStringLiteral("50vw/2");
                   return e;
               })
            << int(SkinLogicProperty::Size) << false << QStringLiteral("50vw|2/20");
        // The scale is a float, and 0.1f widened to double is not exactly 0.1. The expected "0.1"
        // demands the shortest form that fits the float, not the digits of the widened number.
        QTest::newRow("scaling-shortest")
            << Setup([](const SkinSPtr &s) { auto e = make<SkinElement>(s); e->scaleX = 0.1f; e->scaleY = 2; return e; })
            << int(SkinLogicProperty::Scaling) << false << QStringLiteral("0.1/2");
        QTest::newRow("angle")
            << Setup([](const SkinSPtr &s) { auto e = make<SkinElement>(s); e->angle = 45.5f; return e; })
            << int(SkinLogicProperty::Angle) << false << QStringLiteral("45.5");
        // In additive mode the angle gives the same text as position and size do, and the
        // element's 45.5 is ignored.
        QTest::newRow("angle-additive")
            << Setup([](const SkinSPtr &s) { auto e = make<SkinElement>(s); e->angle = 45.5f; return e; })
            << int(SkinLogicProperty::Angle) << true << QStringLiteral("0/0");
        // The new expression takes over the element's present state, so a hidden element gives
        // "false", not the opposite.
        QTest::newRow("visible-on-hidden-element")
            << Setup([](const SkinSPtr &s) { auto e = make<SkinElement>(s); e->visible = false; return e; })
            << int(SkinLogicProperty::Visible) << false << QStringLiteral("false");
        QTest::newRow("alpha")
            << Setup([](const SkinSPtr &s) { auto e = make<SkinElement>(s); e->alpha = 0.75f; return e; })
            << int(SkinLogicProperty::Alpha) << false << QStringLiteral("0.75");
        QTest::newRow("background-default-white")
            << Setup([](const SkinSPtr &s) { return make<SkinElementRectangle>(s); })
            << int(SkinLogicProperty::BackgroundColor) << false << QStringLiteral("255/255/255/255");
        QTest::newRow("border-color-split-invalid-is-opaque-black")
            << Setup([](const SkinSPtr &s) {
                   auto e = make<SkinElementRectangle>(s);
                   e->splitBorderColor = true;
                   // One of the four sides gets a valid colour. An invalid QColor reports 0 for
                   // red, green and blue and 255 for alpha, so the sides left alone come out as
                   // "0/0/0/255".
                   e->borderColorSplitValues[1] = QColor(255, 0, 0, 128);
                   return e;
               })
            << int(SkinLogicProperty::BorderColor) << false
            << QStringLiteral("0/0/0/255|255/0/0/128|0/0/0/255|0/0/0/255");
        QTest::newRow("border-radius-split")
            << Setup([](const SkinSPtr &s) {
                   auto e = make<SkinElementText>(s);
                   e->splitBorderRadius = true;
                   e->borderRadiusSplitValues = {1, 2, 3, 4};
                   return e;
               })
            << int(SkinLogicProperty::BorderRadius) << false << QStringLiteral("1|2|3|4");
        QTest::newRow("image-border-radius")
            << Setup([](const SkinSPtr &s) { auto e = make<SkinElementImage>(s); e->imageBorderRadius = 8; return e; })
            << int(SkinLogicProperty::ImageBorderRadius) << false << QStringLiteral("8");
        QTest::newRow("text")
            << Setup([](const SkinSPtr &s) { return make<SkinElementText>(s); })
            << int(SkinLogicProperty::Text) << false << QStringLiteral("text");
        QTest::newRow("cloner-repeat")
            << Setup([](const SkinSPtr &s) { auto e = make<SkinElementCloner>(s); e->clonerRepeat = 3; return e; })
            << int(SkinLogicProperty::ClonerRepeat) << false << QStringLiteral("3");
        QTest::newRow("external-url")
            << Setup([](const SkinSPtr &s) {
                   auto e = make<SkinElementExternal>(s);
                   e->url = QStringLiteral("https://example.org/");
                   return e;
               })
            << int(SkinLogicProperty::ExternalUrl) << false << QStringLiteral("https://example.org/");
        QTest::newRow("tab-index")
            << Setup([](const SkinSPtr &s) { return make<SkinElement>(s); })
            << int(SkinLogicProperty::TabIndex) << false << QStringLiteral("-1");
        // CSS classes are an exception to taking over the element's value: the element has "a b",
        // yet the expression starts empty.
        QTest::newRow("css-classes-starts-empty")
            << Setup([](const SkinSPtr &s) { auto e = make<SkinElement>(s); e->cssClasses = QStringLiteral("a b"); return e; })
            << int(SkinLogicProperty::CssClasses) << false << QString();
        // Asking for a property that the kind of element doesn't have gives an empty string, not a
        // failure.
        QTest::newRow("text-on-other-kind-is-empty")
            << Setup([](const SkinSPtr &s) { return make<SkinElementImage>(s); })
            << int(SkinLogicProperty::Text) << false << QString();
    }
    void initialValue()
    {
        QFETCH(Setup, setup);
        QFETCH(int, property);
        QFETCH(bool, additive);
        QFETCH(QString, expected);
        const SkinSPtr skin = newSkin();
        // The element returned by setup is a temporary that lives until the comparison is done, so
        // it is still there while firstValue reads it.
        QCOMPARE(firstValue(setup(skin), property, additive), expected);
    }

    // With a variable as the block's owner there is no element to read, so the starting value
    // comes from initValue. The 42 differs from the default "0", so a constructor that ignored
    // initValue would fail.
    void variableBlockStartsWithInitValue()
    {
        SkinVariable variable;
        variable.initValue = QStringLiteral("42");
        SkinElementLogicBlock block(&variable);
        QCOMPARE(SkinElementLogicExpression(&block, block.logicProperty).newValue, QStringLiteral("42"));
    }

    // A copied block must own new expressions and new conditions. Two expressions with three
    // conditions each are enough to show a record shared with the source as well as one shared
    // inside the copy.
    void deepCopy()
    {
        const SkinSPtr skin = newSkin();
        const auto e = make<SkinElementText>(skin);
        const auto source = blockWithConditions(e, 2, 3);
        SkinElementLogicBlock copy(*source);
        QCOMPARE(copy.expressions.size(), 2);
        QSet<SkinElementLogicCondition *> records;
        for (int i = 0; i < 2; ++i) {
            QVERIFY(copy.expressions[i] != source->expressions[i]);
            // The back pointer must lead to the copy. If it still led to the source, the copied
            // expression would work with the wrong block, and with a dangling pointer once the
            // source is gone.
            QCOMPARE(copy.expressions[i]->block, &copy);
            QCOMPARE(copy.expressions[i]->newValue, source->expressions[i]->newValue);
            for (int j = 0; j < 3; ++j) {
                QVERIFY(copy.expressions[i]->conditions[j] != source->expressions[i]->conditions[j]);
                QCOMPARE(copy.expressions[i]->conditions[j]->placeholderName, QStringLiteral("p%1").arg(j));
                records.insert(copy.expressions[i]->conditions[j].data());
            }
        }
        // The set holds addresses, so 2 * 3 separate conditions give 6. Two expressions sharing
        // one condition would give fewer.
        QCOMPARE(records.size(), 6);
        // All the addresses differ at this point, so equality has to compare contents and not
        // pointers.
        QVERIFY(copy == *source);
        copy.expressions[1]->conditions[2]->compareValue = QStringLiteral("changed");
        // Expression 1, condition 2 was built as 1 * 10 + 2, so the source must still read "12"
        // after the copy was edited.
        QCOMPARE(source->expressions[1]->conditions[2]->compareValue, QStringLiteral("12"));
        QVERIFY(copy != *source);
    }

    // An expression can belong to an action's filter list instead of a block. It then has no block
    // and no starting value, and its copy keeps the same list and element but gets conditions of
    // its own.
    void filterExpressionCopy()
    {
        const SkinSPtr skin = newSkin();
        const auto e = make<SkinElementRectangle>(skin);
        SkinElementAction action(e);
        auto filter = SkinElementLogicExpressionSPtr::create(&action.filterExpressions, e);
        QVERIFY(filter->newValue.isEmpty());
        QVERIFY(!filter->block);
        filter->appendCondition(SkinElementLogicConditionSPtr::create(filter));
        SkinElementLogicExpression copy(*filter);
        // The list pointer is carried over as it is: the copy refers to the list of the original
        // action, so that action has to outlive the copy too.
        QCOMPARE(copy.filterList, &action.filterExpressions);
        QCOMPARE(copy.element.toStrongRef(), SkinElementSPtr(e));
        QCOMPARE(copy.conditions.size(), 1);
        QVERIFY(copy.conditions[0] != filter->conditions[0]);
    }

    // Each row changes one thing in a copy that was equal before, so a failing row points at the
    // one part that the comparison misses or wrongly counts.
    void blockEquality_data()
    {
        QTest::addColumn<std::function<void(SkinElementLogicBlock &)>>("edit");
        QTest::addColumn<bool>("equal");
        using Edit = std::function<void(SkinElementLogicBlock &)>;
        // The placeholder name is the one edit here that leaves the blocks equal, although a copy
        // does carry the name over.
        QTest::newRow("placeholder-name-takes-no-part")
            << Edit([](SkinElementLogicBlock &b) { b.expressions[0]->conditions[0]->placeholderName = QStringLiteral("x"); }) << true;
        QTest::newRow("compare-value")
            << Edit([](SkinElementLogicBlock &b) { b.expressions[0]->conditions[0]->compareValue = QStringLiteral("x"); }) << false;
        QTest::newRow("variable-name")
            << Edit([](SkinElementLogicBlock &b) { b.expressions[1]->conditions[1]->variableName = QStringLiteral("x"); }) << false;
        QTest::newRow("operator")
            << Edit([](SkinElementLogicBlock &b) { b.expressions[0]->conditions[1]->logicOperator = 1; }) << false;
        QTest::newRow("new-value")
            << Edit([](SkinElementLogicBlock &b) { b.expressions[1]->newValue = QStringLiteral("x"); }) << false;
        // The remaining conditions still match pair by pair, so the comparison must look at the
        // sizes too and not stop at the shorter list. The next row checks the same for
        // expressions.
        QTest::newRow("condition-count")
            << Edit([](SkinElementLogicBlock &b) { b.expressions[1]->conditions.removeLast(); }) << false;
        QTest::newRow("expression-count")
            << Edit([](SkinElementLogicBlock &b) { b.expressions.removeLast(); }) << false;
        QTest::newRow("transition-delay")
            << Edit([](SkinElementLogicBlock &b) { b.transitionDelay = 5; }) << false;
        QTest::newRow("additive")
            << Edit([](SkinElementLogicBlock &b) { b.additiveMode = true; }) << false;
    }
    void blockEquality()
    {
        using Edit = std::function<void(SkinElementLogicBlock &)>;
        QFETCH(Edit, edit);
        QFETCH(bool, equal);
        const SkinSPtr skin = newSkin();
        const auto source = blockWithConditions(make<SkinElementText>(skin), 2, 2);
        // This relies on the deep copy: if a condition were shared with the source, an edit would
        // change both sides and the blocks would still compare equal.
        SkinElementLogicBlock copy(*source);
        edit(copy);
        QCOMPARE(copy == *source, equal);
        // The inequality operator is checked by itself, since it must stay the exact opposite of
        // the equality operator in each row.
        QCOMPARE(copy != *source, !equal);
    }

    // The sub-colours are held as raw pointers, so copying the list alone would leave two colours
    // with the same records. The copy must create its own, with colour, category and element names
    // carried over.
    void externalizedColorCopy()
    {
        SkinExternalizedColor color;
        color.title = QStringLiteral("Brand");
        color.withAlpha = true;
        color.subColors << new SkinExternalizedSubColor{QColor(10, 20, 30), 3, {QStringLiteral("a"), QStringLiteral("b")}};
        SkinExternalizedColor copy(color);
        QCOMPARE(copy.title, QStringLiteral("Brand"));
        QVERIFY(copy.withAlpha);
        QCOMPARE(copy.subColors.size(), 1);
        // Different addresses are checked before the contents, because a shared record would pass
        // the comparisons below without any copying.
        QVERIFY(copy.subColors[0] != color.subColors[0]);
        QCOMPARE(copy.subColors[0]->color, QColor(10, 20, 30));
        QCOMPARE(copy.subColors[0]->colorCategory, 3);
        QCOMPARE(copy.subColors[0]->skinElements, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    }
};

// The guiless main starts a core application without a window system; QColor, being a plain value
// type, works without one. The moc output is included below because the Q_OBJECT class is defined
// in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_SkinRecords)
#include "tst_skinrecords.moc"
