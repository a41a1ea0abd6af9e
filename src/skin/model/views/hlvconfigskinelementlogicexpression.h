#pragma once
// Typed view of a logic expression (or an action's filter expression); owns the
// views of its conditions, never the DOM.
// The stored form of SkinElementLogicExpression, which owns the values in memory.

#include "hlvconfigskinelementlogiccondition.h"
#include "hlvconfigviewproperty.h"

#include <QList>

// An expression of a logic block ("expression") or of an action filter
// ("filterexpression").
class HlvConfigSkinElementLogicCondition;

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
