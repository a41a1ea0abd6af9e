/*
 * Keeps one owned view of the variable's logic block in step with the DOM, through construction,
 * adding, removal and destruction.
 */
#include "hlvconfigskinvariable.h"

#include "hlvconfigskinchildren.h"

using namespace HlvConfigSkinChildren;

HlvConfigSkinVariable::HlvConfigSkinVariable(QDomNode node)
    : FhConfigNode(node)
{
    // Only the last block counts when a file holds several.
    QDomElement block = node.lastChildElement(QStringLiteral("logicblock"));
    // Without a block the pointer keeps its null default.
    if (!block.isNull())
        m_logicBlock = new HlvConfigSkinElementLogic(block);
}

HlvConfigSkinVariable::~HlvConfigSkinVariable()
{
    delete m_logicBlock;
}

HlvConfigSkinElementLogic *HlvConfigSkinVariable::addLogicBlock()
{
    QList<HlvConfigSkinElementLogic *> added;
    HlvConfigSkinElementLogic *view = append(this, "logicblock", added, this);
    delete m_logicBlock;
    m_logicBlock = view;
    return view;
}

void HlvConfigSkinVariable::removeLogicBlock()
{
    if (!m_logicBlock)
        return;
    // The DOM child goes first, because the view that supplies its node is deleted next.
    node().removeChild(m_logicBlock->node());
    delete m_logicBlock;
    m_logicBlock = nullptr;
}
