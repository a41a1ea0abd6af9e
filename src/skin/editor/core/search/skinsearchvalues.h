#pragma once
// The enumeration values the skin searches and the replace test, and the
// walk over every condition of a list of logic expressions (a logic block's
// expressions or an action's filter). Internal to the search folder.

#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinvocabulary.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

namespace SkinSearchValues {

enum : int {
    ActionGoToUrl = 7,
    ActionOpenNextPanorama = 8,
    ActionSetValue = 45,
    ActionSetVariableValue = 62,
};

enum : int {
    TriggerTags = 14,
    TriggerVariable = 18,
    TriggerHost = 23,
    TriggerPlaceholder = 30,
    TriggerClonerTag = 32,
};

constexpr int VariableTypeText = 0;
constexpr int VideoTypeUrl = 1;

// Compare values the values search looks at.
inline bool isValueTrigger(int trigger)
{
    return trigger == TriggerVariable || trigger == TriggerHost || trigger == TriggerPlaceholder;
}

// Compare values the tags search looks at.
inline bool isTagTrigger(int trigger)
{
    return trigger == TriggerTags || trigger == TriggerClonerTag;
}

// The word a label names a logic block's new values by; empty for the
// properties whose new values are not searched as texts.
inline QString valueWord(int logicProperty)
{
    switch (logicProperty) {
    case SkinLogicProperty::Text: return QCoreApplication::translate("FhSkinSearch", "Text");
    case SkinLogicProperty::ExternalUrl: return QCoreApplication::translate("FhSkinSearch", "External URL");
    case SkinLogicProperty::PdfFile: return QCoreApplication::translate("FhSkinSearch", "PDF File");
    default: return QString();
    }
}

// Every condition of every expression, in order.
template<class Visit>
void forEachCondition(const QList<SkinElementLogicExpressionSPtr> &expressions, Visit visit)
{
    for (const SkinElementLogicExpressionSPtr &expression : expressions) {
        if (!expression)
            continue;
        for (const SkinElementLogicConditionSPtr &condition : expression->conditions) {
            if (condition)
                visit(*condition);
        }
    }
}

} // namespace SkinSearchValues
