#include "rearrangeexternalfileundocommand.h"

RearrangeExternalFileUndoCommand::RearrangeExternalFileUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                                   QList<SkinExternalFile *> *list, int oldIndex,
                                                                   int newIndex, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , list(list)
    , oldIndex(oldIndex)
    , newIndex(newIndex)
{
    writeLog("RearrangeExternalFileUndoCommand::RearrangeExternalFileUndoCommand");
}

void RearrangeExternalFileUndoCommand::writeLog(const char *operation) const
{
    log(operation) << " | Old Index: " << oldIndex << " | New Index: " << newIndex;
}

void RearrangeExternalFileUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !list)
        return;
    if (oldIndex >= 0 && oldIndex < list->size() && newIndex >= 0 && newIndex < list->size())
        list->move(oldIndex, newIndex);
    document->refresh();
    writeLog("RearrangeExternalFileUndoCommand::redo");
}

void RearrangeExternalFileUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !list)
        return;
    if (oldIndex >= 0 && oldIndex < list->size() && newIndex >= 0 && newIndex < list->size())
        list->move(newIndex, oldIndex);
    document->refresh();
    writeLog("RearrangeExternalFileUndoCommand::undo");
}
