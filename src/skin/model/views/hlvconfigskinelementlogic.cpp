/*
 * Translates a logic block's stored keywords into numbers and keeps the views of its expressions.
 * Construction builds the expressions, which in turn build their conditions, so the block is
 * readable at once.
 */
#include "hlvconfigskinelementlogic.h"

#include "hlvconfigskinchildren.h"
#include "hlvconfigskinelementaction.h"
#include "hlvconfigskinelementlogicexpression.h"
#include "skinvocabulary.h"

using namespace HlvConfigSkinChildren;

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
    // The default is taken from the vocabulary rather than spelled out, so it follows the table if
    // the keyword for 0 changes.
    const QByteArray word = getBytes("transitiontimingfunction",
                                     SkinVocabulary::keyword(SkinEnum::TimingFunction, 0).toLatin1());
    return SkinVocabulary::value(SkinEnum::TimingFunction, word, 0);
}

int HlvConfigSkinElementLogic::logicProperty() const
{
    // Without stored text the word "position" is looked up; the last 0 applies only to words the
    // vocabulary does not know.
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
