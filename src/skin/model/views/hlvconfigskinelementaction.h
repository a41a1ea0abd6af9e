#pragma once
// Typed view of an action below a skin element node, with its filter
// expressions. A view owns the child views it lists, never the DOM.
// The stored form of SkinElementAction, which owns the values in memory.

#include "hlvconfigskinelementlogicexpression.h"
#include "hlvconfigviewproperty.h"

#include <QList>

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
