/*
 * Removes the logic block an element has for one property. The command stores the property number,
 * not a block, so each redo takes whichever block holds that property at the time; undo appends
 * the block that was taken.
 */
#include "deletelogicblockundocommand.h"

#include "skinundosupport.h"

using namespace SkinUndoSupport;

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
    // Null when the element has no such block; the list then stays as it is, and undo adds
    // nothing.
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
    // The element holds the block again, so the command drops its reference until the next redo
    // finds one.
    removedBlock.reset();
    updateAfterElementBlocks(*document);
    log("DeleteLogicBlockUndoCommand::undo") << " | Logic Property: " << property;
}
