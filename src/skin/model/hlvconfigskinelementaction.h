#pragma once
// Typed views of the records below a skin element node: actions (with their
// filter expressions), modifiers, logic blocks, logic expressions and
// conditions. A view owns the child views it lists, never the DOM.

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

// An expression of a logic block ("expression") or of an action filter
// ("filterexpression").
class HlvConfigSkinElementLogicExpression : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(newValue, setNewValue, "newvalue", "")
public:
    explicit HlvConfigSkinElementLogicExpression(QDomNode node);
    ~HlvConfigSkinElementLogicExpression() override;

    const QList<HlvConfigSkinElementLogicCondition *> &conditions() const { return m_conditions; }
    HlvConfigSkinElementLogicCondition *addCondition();

    void clearChildren() override;
    void buildChildren() override;

private:
    QList<HlvConfigSkinElementLogicCondition *> m_conditions;
};

class HlvConfigSkinElementLogic : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_BOOL(transitionEnabled, setTransitionEnabled, "transitionenabled", false)
    HLV_PROPERTY_INT(transitionTime, setTransitionTime, "transitiontime", 1000)
    HLV_PROPERTY_INT(transitionDelay, setTransitionDelay, "transitiondelay", 0)
    HLV_PROPERTY_BOOL(additiveMode, setAdditiveMode, "additivemode", false)
public:
    explicit HlvConfigSkinElementLogic(QDomNode node);
    ~HlvConfigSkinElementLogic() override;

    // The SkinTimingFunction of "transitiontimingfunction" (default "ease");
    // 0 for a word that is no keyword.
    int transitionTimingFunction() const;
    // The SkinLogicProperty of "logicproperty" (default "position"); 0 for
    // a word that is no keyword.
    int logicProperty() const;

    const QList<HlvConfigSkinElementLogicExpression *> &expressions() const { return m_expressions; }
    HlvConfigSkinElementLogicExpression *addExpression();

    void clearChildren() override;
    void buildChildren() override;

private:
    QList<HlvConfigSkinElementLogicExpression *> m_expressions;
};

class HlvConfigSkinElementAction : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(actionValue, setActionValue, "actionvalue", "")
    HLV_PROPERTY_STRING(actionValue2, setActionValue2, "actionvalue2", "")
    HLV_PROPERTY_STRING(actionTarget, setActionTarget, "actiontarget", "")
    HLV_PROPERTY_INT(actionTransitionTime, setActionTransitionTime, "actiontransitiontime", -1)
    HLV_PROPERTY_INT(actionTransitionDelay, setActionTransitionDelay, "actiontransitiondelay", 0)
    HLV_PROPERTY_STRING(actionVariableName, setActionVariableName, "actionvariablename", "")
public:
    explicit HlvConfigSkinElementAction(QDomNode node);
    ~HlvConfigSkinElementAction() override;

    // The SkinActionType of "type" (default "none"); either spelling of the
    // toggle actions reads as the same value, an unknown word as 0.
    int actionType() const;

    const QList<HlvConfigSkinElementLogicExpression *> &filterExpressions() const { return m_filterExpressions; }
    HlvConfigSkinElementLogicExpression *addFilterExpression();

    void clearChildren() override;
    void buildChildren() override;

private:
    QList<HlvConfigSkinElementLogicExpression *> m_filterExpressions;
};

class HlvConfigSkinElementModifier : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_FLOAT(offset, setOffset, "offset", 0)
    HLV_PROPERTY_FLOAT(factor, setFactor, "factor", 1)
public:
    explicit HlvConfigSkinElementModifier(QDomNode node);
};
