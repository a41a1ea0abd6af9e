/*
 * Copies a skin element's action and moves it to and from its XML node. Plain fields pass straight
 * through, while source, type and timing function are written as keywords and held as numbers.
 * Filter expressions carry the address of the list that holds them, so copying and loading both
 * tie each expression to this action's own list.
 */
#include "skinelementaction.h"

#include "fhsavefile.h"
#include "hlvconfigskinelementaction.h"
#include "skinelementimage.h"
#include "skinelementlogicexpression.h"
#include "skinelementrectangle.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

#include <charconv>

using namespace SkinXmlIo;

SkinElementAction::SkinElementAction(SkinElementSPtr element)
    : element(element)
{
}

// Members start at their defaults and are then assigned, so a new field has to be added to the
// assignment operator or copies will silently lose it.
SkinElementAction::SkinElementAction(const SkinElementAction &other)
{
    *this = other;
}

SkinElementAction &SkinElementAction::operator=(const SkinElementAction &other)
{
    if (this == &other)
        return *this;
    actionType = other.actionType;
    actionSource = other.actionSource;
    actionValue = other.actionValue;
    actionValue2 = other.actionValue2;
    actionTarget = other.actionTarget;
    actionTransitionTime = other.actionTransitionTime;
    actionTransitionTimingFunction = other.actionTransitionTimingFunction;
    actionTransitionDelay = other.actionTransitionDelay;
    // Built apart from the member, so the old filter stays whole until every copy exists.
    QList<SkinElementLogicExpressionSPtr> filter;
    for (const SkinElementLogicExpressionSPtr &source : other.filterExpressions) {
        auto copy = SkinElementLogicExpressionSPtr::create(*source);
        // Points at the member list, not at the local one, which ends with this call. Copying the
        // source's pointer would leave the new expression tied to the other action's filter.
        copy->filterList = &filterExpressions;
        filter.append(copy);
    }
    filterExpressions = filter;
    actionVariableName = other.actionVariableName;
    // The copy still refers to the source's element; putting it into another element's list does
    // not change this link.
    element = other.element;
    return *this;
}

// Skin XML of the small records: actions with their filters, modifiers,
// logic blocks with expressions and conditions, variables, sounds, attached
// files and named colours.

void SkinElementAction::save(HlvConfigSkinElementAction *node) const
{
    writeKeyword(node, "source", SkinEnum::ActionSource, actionSource);
    writeKeyword(node, "type", SkinEnum::ActionType, actionType);
    node->setActionValue(actionValue);
    node->setActionValue2(actionValue2);
    node->setActionTarget(actionTarget);
    node->setActionTransitionTime(actionTransitionTime);
    writeKeyword(node, "actiontransitiontimingfunction", SkinEnum::TimingFunction, actionTransitionTimingFunction);
    node->setActionTransitionDelay(actionTransitionDelay);
    node->setActionVariableName(actionVariableName);
    // A filter has conditions only; its new value is never stored.
    for (const SkinElementLogicExpressionSPtr &expression : filterExpressions)
        SkinElementLogicExpression::saveConditions(node->addFilterExpression(), *expression);
}

void SkinElementAction::load(HlvConfigSkinElementAction *node)
{
    // Read as text rather than looked up at once, so that the old spelling can be replaced before
    // the lookup. A node without the key counts as "none".
    QString source = node->getString("source", QStringLiteral("none"));
    // A misspelling that older skins hold.
    if (source == QLatin1StringView("dectivate"))
        source = QStringLiteral("deactivate");
    actionSource = SkinVocabulary::value(SkinEnum::ActionSource, source, 0);
    actionType = node->actionType();
    actionValue = node->actionValue();
    actionValue2 = node->actionValue2();
    actionTarget = node->actionTarget();
    actionTransitionTime = node->actionTransitionTime();
    actionTransitionTimingFunction =
        readKeyword(node, "actiontransitiontimingfunction", SkinEnum::TimingFunction, "easeout", 3);
    actionTransitionDelay = node->actionTransitionDelay();
    actionVariableName = node->actionVariableName();
    // Expressions are appended without clearing the list, so load expects a newly made action; a
    // second call would add the filter again.
    for (HlvConfigSkinElementLogicExpression *expressionNode : node->filterExpressions()) {
        auto expression = SkinElementLogicExpressionSPtr::create(&filterExpressions, element.toStrongRef());
        SkinElementLogicExpression::loadConditions(expressionNode, expression);
        filterExpressions.append(expression);
    }
}
