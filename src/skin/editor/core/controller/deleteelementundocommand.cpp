#include "deleteelementundocommand.h"

DeleteElementUndoCommand::DeleteElementUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element,
                                                   QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , element(element)
    , parent(element ? element->parentElement() : SkinElementSPtr())
{
    log("DeleteElementUndoCommand::DeleteElementUndoCommand") << " | Element Id: " << (element ? element->id : QString());
}

void DeleteElementUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    if (parent && element) {
        index = int(parent->children.indexOf(element));
        parent->removeDescendant(element);
        document->updateElementWarnings();
        document->refresh();
    }
    log("DeleteElementUndoCommand::redo") << " | Element Id: " << (element ? element->id : QString());
}

void DeleteElementUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    if (parent && element) {
        element->setParent(parent, index);
        document->updateElementWarnings();
        document->refresh();
    }
    log("DeleteElementUndoCommand::undo") << " | Element Id: " << (element ? element->id : QString());
}
