#include "logicblockundocommands.h"

#include "skinrecords.h"

namespace {

void updateAfterElementBlocks(SkinModel2 &document)
{
    document.updateElementWarnings();
    document.refresh();
}

void updateAfterVariableBlocks(SkinModel2 &document)
{
    document.updateVariableWarnings();
    document.refresh();
}

} // namespace

// ---- element blocks -------------------------------------------------------------

CreateModifyLogicBlockUndoCommand::CreateModifyLogicBlockUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                                     SkinElementSPtr element,
                                                                     SkinElementLogicBlockSPtr lb,
                                                                     QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , element(element)
    , lb(lb)
{
    log("CreateModifyLogicBlockUndoCommand::CreateModifyLogicBlockUndoCommand")
        << " | Logic Property: " << (lb ? lb->logicProperty : -1);
}

void CreateModifyLogicBlockUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !lb)
        return;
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

DeleteLogicBlockUndoCommand::DeleteLogicBlockUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                         SkinElementSPtr element, int property, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , element(element)
    , property(property)
{
    log("DeleteLogicBlockUndoCommand::DeleteLogicBlockUndoCommand") << " | Logic Property: " << property;
}

void DeleteLogicBlockUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element)
        return;
    removedBlock = element->logicBlock(property);
    if (removedBlock)
        element->logicBlocks.removeOne(removedBlock);
    updateAfterElementBlocks(*document);
    log("DeleteLogicBlockUndoCommand::redo") << " | Logic Property: " << property;
}

void DeleteLogicBlockUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element)
        return;
    if (removedBlock)
        element->logicBlocks.append(removedBlock);
    removedBlock.reset();
    updateAfterElementBlocks(*document);
    log("DeleteLogicBlockUndoCommand::undo") << " | Logic Property: " << property;
}

// ---- variable blocks ------------------------------------------------------------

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
