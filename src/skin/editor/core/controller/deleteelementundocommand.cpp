/*
 * Removes a group of elements from the tree as one step. redo detaches them and stores their
 * positions in places, from which undo restores them; elements itself stays unchanged, so redo can
 * run again.
 */
#include "deleteelementundocommand.h"

// A null element becomes an empty list, which makes redo and undo only write their log lines.
DeleteElementUndoCommand::DeleteElementUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element,
                                                   QUndoCommand *parent)
    : DeleteElementUndoCommand(model, element ? QList<SkinElementSPtr>{element} : QList<SkinElementSPtr>(), parent)
{
}

DeleteElementUndoCommand::DeleteElementUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                   QList<SkinElementSPtr> elements, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , elements(std::move(elements))
{
    // Null entries go first, because the log reads the first element's id without a check.
    this->elements.removeAll(SkinElementSPtr());
    writeLog("DeleteElementUndoCommand::DeleteElementUndoCommand");
}

void DeleteElementUndoCommand::writeLog(const char *operation) const
{
    // Kept in a variable so that the optional count joins the same log line.
    QDebug line = log(operation);
    line << " | Element Id: " << (elements.isEmpty() ? QString() : elements.first()->id);
    if (elements.size() > 1)
        line << " | Elements: " << elements.size();
}

void DeleteElementUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    if (!elements.isEmpty()) {
        // The hold spans both the tree change and the warnings, so views aren't refreshed halfway;
        // each hold needs its release.
        document->holdRefresh();
        places = SkinElement::detachChildren(elements);
        document->refreshWithWarnings();
        document->releaseRefresh();
    }
    writeLog("DeleteElementUndoCommand::redo");
}

void DeleteElementUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    // Empty until a redo has detached something, so there is nothing to put back before that.
    if (!places.isEmpty()) {
        document->holdRefresh();
        SkinElement::restoreChildren(places);
        document->refreshWithWarnings();
        document->releaseRefresh();
    }
    writeLog("DeleteElementUndoCommand::undo");
}
