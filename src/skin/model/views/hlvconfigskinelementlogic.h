#pragma once
// Typed view of a logic block below a skin element node; owns the views of its
// expressions, never the DOM.
// The stored form of SkinElementLogicBlock, which owns the values in memory.

#include "hlvconfigskinelementlogicexpression.h"
#include "hlvconfigviewproperty.h"

#include <QList>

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
