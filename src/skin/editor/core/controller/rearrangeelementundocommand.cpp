#include "rearrangeelementundocommand.h"

RearrangeElementUndoCommand::RearrangeElementUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                         SkinElementSPtr element, int newIndex, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , element(element)
    , parent(element ? element->parentElement() : SkinElementSPtr())
    , newIndex(newIndex)
    , oldIndex(this->parent ? int(this->parent->children.indexOf(element)) : -1)
{
    writeLog("RearrangeElementUndoCommand::RearrangeElementUndoCommand");
}

void RearrangeElementUndoCommand::writeLog(const char *operation) const
{
    log(operation) << " | Element Id: " << (element ? element->id : QString()) << " | Old Index: " << oldIndex
                   << " | New Index: " << newIndex;
}

void RearrangeElementUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    if (parent && oldIndex >= 0 && oldIndex < parent->children.size()) {
        parent->children.removeAt(oldIndex);
        // The removal shifted the later entries down by one.
        insertIndex = oldIndex < newIndex ? newIndex - 1 : newIndex;
        insertIndex = qBound(0, insertIndex, int(parent->children.size()));
        parent->children.insert(insertIndex, element);
    }
    document->refresh();
    writeLog("RearrangeElementUndoCommand::redo");
}

void RearrangeElementUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    if (parent && insertIndex >= 0 && insertIndex < parent->children.size()) {
        parent->children.removeAt(insertIndex);
        parent->children.insert(qMin(oldIndex, int(parent->children.size())), element);
    }
    document->refresh();
    writeLog("RearrangeElementUndoCommand::undo");
}
