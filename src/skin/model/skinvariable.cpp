/*
 * Copies a skin variable to and from its XML view, with the two enum fields stored as keywords.
 * The optional logic block is saved and loaded through its own object, and its node exists only
 * while the variable has a block.
 */
#include "skinvariable.h"

#include "fhsavefile.h"
#include "hlvconfigskinelementlogic.h"
#include "hlvconfigskinvariable.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementrectangle.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

#include <charconv>

using namespace SkinXmlIo;

SkinVariable::~SkinVariable()
{
    logicBlock.reset();
}

// Skin XML of the small records: actions with their filters, modifiers,
// logic blocks with expressions and conditions, variables, sounds, attached
// files and named colours.

void SkinVariable::save(HlvConfigSkinVariable *node) const
{
    node->setName(name);
    writeKeyword(node, "type", SkinEnum::VariableType, variableType);
    node->setInitValue(initValue);
    node->setDescription(description);
    writeKeyword(node, "propertytype", SkinEnum::VariablePropertyType, propertyType);
    node->setExpose(expose);
    // A node saved earlier may still hold a block; removing it keeps the block from coming back on
    // the next load.
    if (!logicBlock) {
        node->removeLogicBlock();
        return;
    }
    // An existing block node is reused, so repeated saves do not add a second one.
    HlvConfigSkinElementLogic *blockNode = node->logicBlock() ? node->logicBlock() : node->addLogicBlock();
    logicBlock->save(blockNode);
}

void SkinVariable::load(HlvConfigSkinVariable *node)
{
    name = node->name();
    variableType = readKeyword(node, "type", SkinEnum::VariableType, "number", 1);
    initValue = node->initValue();
    description = node->description();
    propertyType = readKeyword(node, "propertytype", SkinEnum::VariablePropertyType, "none", 0);
    expose = node->expose();
    // A block the variable already has is kept and not loaded again.
    if (node->logicBlock() && !logicBlock) {
        logicBlock = SkinElementLogicBlockSPtr::create(this);
        logicBlock->load(node->logicBlock());
    }
}
