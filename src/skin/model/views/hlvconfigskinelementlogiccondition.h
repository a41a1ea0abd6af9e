#pragma once
// Typed view of one condition of a logic expression or an action filter.
// The stored form of SkinElementLogicCondition, which owns the values in memory.

#include "hlvconfigviewproperty.h"

#include <QList>

class HlvConfigSkinElementLogicCondition : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(compareValue, setCompareValue, "comparevalue", "")
    HLV_PROPERTY_STRING(variableName, setVariableName, "variablename", "")
    HLV_PROPERTY_STRING(placeholderName, setPlaceholderName, "placeholdername", "")
public:
    explicit HlvConfigSkinElementLogicCondition(QDomNode node);

    // Keywords of "logictrigger", "logiccomparison" and "logicoperator"
    // (defaults "playerwidth", "equal", "and"); unknown words read as 0.
    int logicTrigger() const;
    int logicComparison() const;
    int logicOperator() const;
    // A value without keyword writes empty text.
    void setLogicTrigger(int value);
    void setLogicComparison(int value);
    void setLogicOperator(int value);
};
