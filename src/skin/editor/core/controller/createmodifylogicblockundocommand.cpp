/*
 * Swaps a logic block into an element, keyed by its logicProperty. redo moves the current block of
 * that property into previousBlock and appends lb; undo takes lb out and appends the saved block.
 * Both run updateAfterElementBlocks once the list is complete.
 */
#include "createmodifylogicblockundocommand.h"

#include "skinelementlogicblock.h"
#include "skinundosupport.h"

using namespace SkinUndoSupport;

CreateModifyLogicBlockUndoCommand::CreateModifyLogicBlockUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                                     SkinElementSPtr element,
                                                                     SkinElementLogicBlockSPtr lb,
                                                                     QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , element(element)
    , lb(lb)
{
    // A null lb is logged as -1, and redo and undo then do nothing.
    log("CreateModifyLogicBlockUndoCommand::CreateModifyLogicBlockUndoCommand")
        << " | Logic Property: " << (lb ? lb->logicProperty : -1);
}

void CreateModifyLogicBlockUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !lb)
        return;
    // Looked up before lb is appended, since afterwards the search could find lb itself. The
    // result is null if the element had no block for this property, and undo then only removes lb.
    previousBlock = element->logicBlock(lb->logicProperty);
    if (previousBlock)
        element->logicBlocks.removeOne(previousBlock);
    element->logicBlocks.append(lb);
    updateAfterElementBlocks(*document);
    log("CreateModifyLogicBlockUndoCommand::redo") << " | Logic Property: " << lb->logicProperty;
}

void CreateModifyLogicBlockUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !lb)
        return;
    element->logicBlocks.removeOne(lb);
    if (previousBlock)
        element->logicBlocks.append(previousBlock);
    updateAfterElementBlocks(*document);
    log("CreateModifyLogicBlockUndoCommand::undo") << " | Logic Property: " << lb->logicProperty;
}
