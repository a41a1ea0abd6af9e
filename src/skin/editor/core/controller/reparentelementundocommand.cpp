/*
 * Moves an element between parents while holding its canvas position. The constructor records
 * where the element stands, redo appends it to the new parent, and undo returns it to the recorded
 * index, both by way of moveUnder. The command's shared pointers keep the element and both parents
 * alive.
 */
#include "reparentelementundocommand.h"

// Must be built before the element moves, since the old place is read from the tree here. oldIndex
// is computed from oldParent, so oldParent has to stay declared before it.
ReparentElementUndoCommand::ReparentElementUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                       SkinElementSPtr element, SkinElementSPtr newParent,
                                                       QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , element(element)
    , newParent(newParent)
    , oldParent(element ? element->parentElement() : SkinElementSPtr())
    , oldIndex(oldParent ? int(oldParent->children.indexOf(element)) : -1)
{
    log("ReparentElementUndoCommand::ReparentElementUndoCommand")
        << " | Element Id: " << (element ? element->id : QString()) << " | Parent Element Id: "
        << (newParent ? newParent->id : QString());
}

void ReparentElementUndoCommand::moveUnder(const SkinElementSPtr &to, int index)
{
    // Read before setParent, while the position still belongs to the former parent, then set again
    // under the new one.
    const float x = element->pixelX();
    const float y = element->pixelY();
    element->setParent(to, index);
    element->setCanvasX(x);
    element->setCanvasY(y);
}

void ReparentElementUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !newParent)
        return;
    moveUnder(newParent, -1);
    document->refreshWithWarnings();
    log("ReparentElementUndoCommand::redo") << " | Element Id: " << element->id << " | Parent Element Id: "
                                            << newParent->id;
}

void ReparentElementUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !oldParent)
        return;
    // With children A B C and B moved away, oldIndex is 1, which puts B back between A and C.
    moveUnder(oldParent, oldIndex);
    document->refreshWithWarnings();
    log("ReparentElementUndoCommand::undo") << " | Element Id: " << element->id << " | Parent Element Id: "
                                            << (newParent ? newParent->id : QString());
}
