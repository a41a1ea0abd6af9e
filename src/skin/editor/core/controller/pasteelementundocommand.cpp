#include "pasteelementundocommand.h"

#include <QSet>

#include <vector>

PasteElementUndoCommand::PasteElementUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element,
                                                 SkinElementSPtr parent, QUndoCommand *parentCommand)
    : PasteElementUndoCommand(model, element ? QList<SkinElementSPtr>{element} : QList<SkinElementSPtr>(), parent,
                              parentCommand)
{
}

PasteElementUndoCommand::PasteElementUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                 QList<SkinElementSPtr> elements, SkinElementSPtr parent,
                                                 QUndoCommand *parentCommand)
    : SkinUndoCommand(model, parentCommand)
    , elements(std::move(elements))
    , parent(parent ? parent : (model ? model->root : SkinElementSPtr()))
{
    this->elements.removeAll(SkinElementSPtr());
    writeLog("PasteElementUndoCommand::PasteElementUndoCommand", parent);
}

void PasteElementUndoCommand::writeLog(const char *operation, const SkinElementSPtr &parentShown) const
{
    QDebug line = log(operation);
    line << " | Element Id: " << (elements.isEmpty() ? QString() : elements.first()->id);
    if (elements.size() > 1)
        line << " | Elements: " << elements.size();
    line << " | Parent Element Id: " << (parentShown ? parentShown->id : QStringLiteral("Null"));
}

void PasteElementUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || elements.isEmpty() || !parent)
        return;
    document->holdRefresh();
    parent->appendChildren(elements);
    QSet<SkinElement *> selected;
    selected.reserve(document->selectedElements.size() + elements.size());
    for (const SkinElementSPtr &e : std::as_const(document->selectedElements))
        selected.insert(e.data());
    for (const SkinElementSPtr &e : std::as_const(elements)) {
        if (!selected.contains(e.data())) {
            selected.insert(e.data());
            document->selectedElements.append(e);
        }
    }
    if (!document->activeElement())
        document->setActiveElement(elements.first());
    document->refreshWithWarnings();
    document->releaseRefresh();
    writeLog("PasteElementUndoCommand::redo", parent);
}

void PasteElementUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || elements.isEmpty())
        return;
    document->holdRefresh();
    SkinElement::detachChildren(elements);
    // Nothing of the removed subtrees may stay selected, active or opened.
    QSet<SkinElement *> removed;
    std::vector<SkinElement *> queue;
    for (const SkinElementSPtr &e : std::as_const(elements))
        queue.push_back(e.data());
    for (size_t next = 0; next < queue.size(); ++next) {
        removed.insert(queue[next]);
        for (const SkinElementSPtr &child : std::as_const(queue[next]->children))
            queue.push_back(child.data());
    }
    document->selectedElements.removeIf([&](const SkinElementSPtr &e) { return removed.contains(e.data()); });
    if (document->activeElement() && removed.contains(document->activeElement().data()))
        document->setActiveElement(document->selectedElements.isEmpty() ? SkinElementSPtr()
                                                                         : document->selectedElements.first());
    if (document->openedContainer() && removed.contains(document->openedContainer().data()))
        document->setOpenedContainer(SkinElementSPtr());
    document->refreshWithWarnings();
    document->releaseRefresh();
    writeLog("PasteElementUndoCommand::undo", parent);
}
