/*
 * Compares the conditions of logic blocks and action filters and moves their fields to and from
 * the stored node; evaluating them is not done here.
 */
#include "skinelementlogiccondition.h"

#include "fhsavefile.h"
#include "hlvconfigskinelementlogiccondition.h"
#include "skinelementimage.h"
#include "skinelementrectangle.h"
#include "skinxmlio.h"

#include <charconv>

using namespace SkinXmlIo;

// The parameter is ignored, so a new condition starts with the header's defaults, such as a
// compare value of "0".
SkinElementLogicCondition::SkinElementLogicCondition(SkinElementLogicExpressionSPtr)
{
}

// Values are compared as text, so "1" and "1.0" count as different tests.
bool SkinElementLogicCondition::sameTest(const SkinElementLogicCondition &other) const
{
    return logicTrigger == other.logicTrigger && logicComparison == other.logicComparison
        && compareValue == other.compareValue && logicOperator == other.logicOperator
        && variableName == other.variableName;
}

// Skin XML of the small records: actions with their filters, modifiers,
// logic blocks with expressions and conditions, variables, sounds, attached
// files and named colours.

void SkinElementLogicCondition::save(HlvConfigSkinElementLogicCondition *node) const
{
    // The placeholder name is stored too, although sameTest() ignores it, so equal conditions can
    // have different stored forms.
    node->setLogicTrigger(logicTrigger);
    node->setLogicComparison(logicComparison);
    node->setCompareValue(compareValue);
    node->setLogicOperator(logicOperator);
    node->setVariableName(variableName);
    node->setPlaceholderName(placeholderName);
}

void SkinElementLogicCondition::load(HlvConfigSkinElementLogicCondition *node)
{
    logicTrigger = node->logicTrigger();
    logicComparison = node->logicComparison();
    compareValue = node->compareValue();
    logicOperator = node->logicOperator();
    variableName = node->variableName();
    placeholderName = node->placeholderName();
}
