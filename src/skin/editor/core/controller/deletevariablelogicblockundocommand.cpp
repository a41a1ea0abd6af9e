/*
 * Takes the logic block off a skin variable as an undoable step: redo moves the shared pointer
 * from the variable into the command, and undo hands the same block object back.
 */
#include "deletevariablelogicblockundocommand.h"

#include "skinelementlogicblock.h"
#include "skinundosupport.h"
#include "skinvariable.h"

using namespace SkinUndoSupport;

DeleteVariableLogicBlockUndoCommand::DeleteVariableLogicBlockUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                                         SkinVariable *var, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , var(var)
    , removedBlock(var ? var->logicBlock : SkinElementLogicBlockSPtr())
{
    log("DeleteVariableLogicBlockUndoCommand::DeleteVariableLogicBlockUndoCommand");
}

void DeleteVariableLogicBlockUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !var)
        return;
    // Captured anew on each redo, so undo restores the block that stood there at that moment, not
    // the one seen at construction; a variable without a block simply stores null.
    removedBlock = var->logicBlock;
    var->logicBlock.reset();
    updateAfterVariableBlocks(*document);
    log("DeleteVariableLogicBlockUndoCommand::redo");
}

void DeleteVariableLogicBlockUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !var)
        return;
    var->logicBlock = removedBlock;
    updateAfterVariableBlocks(*document);
    log("DeleteVariableLogicBlockUndoCommand::undo");
}
