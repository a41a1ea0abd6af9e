#pragma once
// Typed view of a skin variable record.
// The stored form of SkinVariable, which owns the values in memory.

#include "hlvconfigskinelement.h"

#include <QList>

// Wraps its (last) "logicblock" child once, in the constructor.

class HlvConfigSkinVariable : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(name, setName, "name", "")
    HLV_PROPERTY_STRING(initValue, setInitValue, "initvalue", "")
    HLV_PROPERTY_STRING(description, setDescription, "description", "")
    HLV_PROPERTY_BOOL(expose, setExpose, "expose", false)
public:
    explicit HlvConfigSkinVariable(QDomNode node);
    ~HlvConfigSkinVariable() override;

    // Null when the variable has no logic block.
    HlvConfigSkinElementLogic *logicBlock() const { return m_logicBlock; }
    HlvConfigSkinElementLogic *addLogicBlock();
    // Removes the block's element and forgets its view; nothing without one.
    void removeLogicBlock();

private:
    HlvConfigSkinElementLogic *m_logicBlock = nullptr;
};
