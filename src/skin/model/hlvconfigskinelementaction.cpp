/*
 * Turns keyword attributes of action and logic records into numbers through SkinVocabulary, and
 * keeps lists of views that mirror child elements. Constructing a view with children wraps them at
 * once, so one logic block or action view builds its expressions, and each expression its
 * conditions. The add methods extend document and list through the shared append helper, while
 * destructors and clearChildren release the views through clear.
 */
#include "hlvconfigskinelementaction.h"

#include "hlvconfigskinchildren.h"
#include "skinvocabulary.h"

using namespace HlvConfigSkinChildren;

HlvConfigSkinElementLogicCondition::HlvConfigSkinElementLogicCondition(QDomNode node)
    : FhConfigNode(node)
{
}

int HlvConfigSkinElementLogicCondition::logicTrigger() const
{
    // Two fallbacks act here: a missing attribute is looked up as "playerwidth", while a word the
    // vocabulary does not know skips that default and gives 0.
    return SkinVocabulary::value(SkinEnum::LogicTrigger, getString("logictrigger", QStringLiteral("playerwidth")), 0);
}

int HlvConfigSkinElementLogicCondition::logicComparison() const
{
    return SkinVocabulary::value(SkinEnum::LogicComparison, getString("logiccomparison", QStringLiteral("equal")), 0);
}

int HlvConfigSkinElementLogicCondition::logicOperator() const
{
    return SkinVocabulary::value(SkinEnum::LogicOperator, getString("logicoperator", QStringLiteral("and")), 0);
}

void HlvConfigSkinElementLogicCondition::setLogicTrigger(int value)
{
    // The document stores the word, not the number, so renumbering the enum leaves saved skins
    // readable.
    setString("logictrigger", SkinVocabulary::keyword(SkinEnum::LogicTrigger, value));
}

void HlvConfigSkinElementLogicCondition::setLogicComparison(int value)
{
    setString("logiccomparison", SkinVocabulary::keyword(SkinEnum::LogicComparison, value));
}

void HlvConfigSkinElementLogicCondition::setLogicOperator(int value)
{
    setString("logicoperator", SkinVocabulary::keyword(SkinEnum::LogicOperator, value));
}

HlvConfigSkinElementLogicExpression::HlvConfigSkinElementLogicExpression(QDomNode node)
    : FhConfigNode(node)
{
    // Called here rather than in the base constructor, where a virtual call would not yet reach
    // this override.
    buildChildren();
}

HlvConfigSkinElementLogicExpression::~HlvConfigSkinElementLogicExpression()
{
    // Views made by buildChildren get no QObject parent, so parent cleanup would miss them; the
    // list has to release them.
    clear(m_conditions);
}

HlvConfigSkinElementLogicCondition *HlvConfigSkinElementLogicExpression::addCondition()
{
    // The tag must equal the one buildChildren looks for, or the new condition would drop out of
    // the list on the next rebuild.
    return append(this, "condition", m_conditions);
}

void HlvConfigSkinElementLogicExpression::clearChildren()
{
    clear(m_conditions);
}

void HlvConfigSkinElementLogicExpression::buildChildren()
{
    // Only appends: run on a filled list, it would list the same elements twice, so clearChildren
    // has to come first.
    forEachChildElement(node(), [this](const QDomElement &e) {
        if (e.tagName() == QLatin1StringView("condition"))
            m_conditions.append(new HlvConfigSkinElementLogicCondition(e));
    });
}

HlvConfigSkinElementLogic::HlvConfigSkinElementLogic(QDomNode node)
    : FhConfigNode(node)
{
    buildChildren();
}

HlvConfigSkinElementLogic::~HlvConfigSkinElementLogic()
{
    clear(m_expressions);
}

int HlvConfigSkinElementLogic::transitionTimingFunction() const
{
    // The default is the vocabulary's own word for 0, so a missing attribute and an unknown word
    // both end up as 0.
    const QByteArray word = getBytes("transitiontimingfunction",
                                     SkinVocabulary::keyword(SkinEnum::TimingFunction, 0).toLatin1());
    return SkinVocabulary::value(SkinEnum::TimingFunction, word, 0);
}

int HlvConfigSkinElementLogic::logicProperty() const
{
    return SkinVocabulary::value(SkinEnum::LogicProperty, getString("logicproperty", QStringLiteral("position")), 0);
}

HlvConfigSkinElementLogicExpression *HlvConfigSkinElementLogic::addExpression()
{
    return append(this, "expression", m_expressions);
}

void HlvConfigSkinElementLogic::clearChildren()
{
    clear(m_expressions);
}

void HlvConfigSkinElementLogic::buildChildren()
{
    forEachChildElement(node(), [this](const QDomElement &e) {
        if (e.tagName() == QLatin1StringView("expression"))
            m_expressions.append(new HlvConfigSkinElementLogicExpression(e));
    });
}

HlvConfigSkinElementAction::HlvConfigSkinElementAction(QDomNode node)
    : FhConfigNode(node)
{
    buildChildren();
}

HlvConfigSkinElementAction::~HlvConfigSkinElementAction()
{
    clear(m_filterExpressions);
}

int HlvConfigSkinElementAction::actionType() const
{
    return SkinVocabulary::value(SkinEnum::ActionType, getBytes("type", "none"), 0);
}

HlvConfigSkinElementLogicExpression *HlvConfigSkinElementAction::addFilterExpression()
{
    return append(this, "filterexpression", m_filterExpressions);
}

void HlvConfigSkinElementAction::clearChildren()
{
    clear(m_filterExpressions);
}

void HlvConfigSkinElementAction::buildChildren()
{
    forEachChildElement(node(), [this](const QDomElement &e) {
        // Filters share the expression class with logic blocks but not the tag; a plain
        // "expression" below an action is skipped.
        if (e.tagName() == QLatin1StringView("filterexpression"))
            m_filterExpressions.append(new HlvConfigSkinElementLogicExpression(e));
    });
}

// A modifier has attributes but no child views, so nothing is built or released.
HlvConfigSkinElementModifier::HlvConfigSkinElementModifier(QDomNode node)
    : FhConfigNode(node)
{
}
