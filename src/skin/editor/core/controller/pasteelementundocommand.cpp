#include "pasteelementundocommand.h"

#include <QQueue>

PasteElementUndoCommand::PasteElementUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element,
                                                 SkinElementSPtr parent, QUndoCommand *parentCommand)
    : SkinUndoCommand(model, parentCommand)
    , element(element)
    , parent(parent ? parent : (model ? model->root : SkinElementSPtr()))
{
    writeLog("PasteElementUndoCommand::PasteElementUndoCommand", parent);
}

void PasteElementUndoCommand::writeLog(const char *operation, const SkinElementSPtr &parentShown) const
{
    log(operation) << " | Element Id: " << (element ? element->id : QString())
                   << " | Parent Element Id: " << (parentShown ? parentShown->id : QStringLiteral("Null"));
}

void PasteElementUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element)
        return;
    element->setParent(parent, -1);
    document->addToSelection(element);
    if (!document->activeElement())
        document->setActiveElement(element);
    document->updateElementWarnings();
    document->refresh();
    writeLog("PasteElementUndoCommand::redo", parent);
}

void PasteElementUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element)
        return;
    if (parent)
        parent->removeDescendant(element);
    else
        element->setParent(SkinElementSPtr(), -1);
    // Nothing of the removed subtree may stay selected or active.
    QQueue<SkinElementSPtr> queue;
    queue.enqueue(element);
    while (!queue.isEmpty()) {
        const SkinElementSPtr e = queue.dequeue();
        document->removeFromSelection(e);
        if (document->activeElement() == e)
            document->setActiveElement(document->selectedElements.isEmpty() ? SkinElementSPtr()
                                                                             : document->selectedElements.first());
        for (const SkinElementSPtr &child : std::as_const(e->children))
            queue.enqueue(child);
    }
    if (document->openedContainer() && (document->openedContainer() == element
                                        || element->isAncestorOf(document->openedContainer())))
        document->setOpenedContainer(SkinElementSPtr());
    document->updateElementWarnings();
    document->refresh();
    writeLog("PasteElementUndoCommand::undo", parent);
}
