/*
 * Exchanges the one logic block a variable holds: redo saves the current pointer and stores lb,
 * undo writes the saved one back. The variable is held by raw pointer, so it must still exist
 * whenever either runs.
 */
#include "createmodifyvariablelogicblockundocommand.h"

#include "skinelementlogicblock.h"
#include "skinundosupport.h"
#include "skinvariable.h"

using namespace SkinUndoSupport;

CreateModifyVariableLogicBlockUndoCommand::CreateModifyVariableLogicBlockUndoCommand(
    const QSharedPointer<SkinModel2> &model, SkinVariable *var, SkinElementLogicBlockSPtr lb, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , var(var)
    , lb(lb)
{
    log("CreateModifyVariableLogicBlockUndoCommand::CreateModifyVariableLogicBlockUndoCommand");
}

void CreateModifyVariableLogicBlockUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !var)
        return;
    // Saved before the assignment, or undo would restore lb. A null previousBlock is valid: undo
    // then leaves the variable without a block.
    previousBlock = var->logicBlock;
    var->logicBlock = lb;
    updateAfterVariableBlocks(*document);
    log("CreateModifyVariableLogicBlockUndoCommand::redo");
}

void CreateModifyVariableLogicBlockUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !var)
        return;
    var->logicBlock = previousBlock;
    updateAfterVariableBlocks(*document);
    log("CreateModifyVariableLogicBlockUndoCommand::undo");
}
