/*
 * Moves one entry of the document's variable list to another index and back. Both directions first
 * turn the weak document reference into a strong one and do nothing if the document is gone. The
 * command stores only indexes, so it relies on the undo stack running it against the same list
 * order it was built for.
 */
#include "rearrangevariableundocommand.h"

RearrangeVariableUndoCommand::RearrangeVariableUndoCommand(const QSharedPointer<SkinModel2> &model, int oldIndex,
                                                           int newIndex, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , oldIndex(oldIndex)
    , newIndex(newIndex)
{
    writeLog("RearrangeVariableUndoCommand::RearrangeVariableUndoCommand");
}

void RearrangeVariableUndoCommand::writeLog(const char *operation) const
{
    log(operation) << " | Old Index: " << oldIndex << " | New Index: " << newIndex;
}

void RearrangeVariableUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    const qsizetype n = document->variables.size();
    // QList::move needs valid indexes, so a bad pair leaves the order alone, though the refresh
    // and log still run.
    if (oldIndex >= 0 && oldIndex < n && newIndex >= 0 && newIndex < n)
        document->variables.move(oldIndex, newIndex);
    document->refresh();
    writeLog("RearrangeVariableUndoCommand::redo");
}

void RearrangeVariableUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    const qsizetype n = document->variables.size();
    // The mirrored move: with A B C D, 0 to 2 gives B C A D, and 2 to 0 gives A B C D again.
    if (oldIndex >= 0 && oldIndex < n && newIndex >= 0 && newIndex < n)
        document->variables.move(newIndex, oldIndex);
    document->refresh();
    writeLog("RearrangeVariableUndoCommand::undo");
}
