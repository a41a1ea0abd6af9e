/*
 * Maps a condition's trigger, comparison and operator between stored words and numbers. Getters
 * and setters share the same key and vocabulary table, so a number that has a keyword survives
 * being written and read back. There are no child lists to build or free.
 */
#include "hlvconfigskinelementlogiccondition.h"

#include "hlvconfigskinchildren.h"
#include "skinvocabulary.h"

using namespace HlvConfigSkinChildren;

HlvConfigSkinElementLogicCondition::HlvConfigSkinElementLogicCondition(QDomNode node)
    : FhConfigNode(node)
{
}

int HlvConfigSkinElementLogicCondition::logicTrigger() const
{
    return SkinVocabulary::value(SkinEnum::LogicTrigger, getString("logictrigger", QStringLiteral("playerwidth")), 0);
}

int HlvConfigSkinElementLogicCondition::logicComparison() const
{
    return SkinVocabulary::value(SkinEnum::LogicComparison, getString("logiccomparison", QStringLiteral("equal")), 0);
}

int HlvConfigSkinElementLogicCondition::logicOperator() const
{
    // A missing operator is read as "and", so its number comes from the table, not from the
    // fallback 0.
    return SkinVocabulary::value(SkinEnum::LogicOperator, getString("logicoperator", QStringLiteral("and")), 0);
}

void HlvConfigSkinElementLogicCondition::setLogicTrigger(int value)
{
    // The word is stored, not the number, so renumbering the table leaves existing documents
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
