/*
 * Takes a file entry out of a list and puts it back, handing ownership of the entry to and fro
 * between list and command. redo records the index and takes ownership, undo returns both, and the
 * destructor acts on whichever state was reached last.
 */
#include "removeskinfileundocommand.h"

#include "skinundosupport.h"

template<class Kind>
RemoveSkinFileUndoCommand<Kind>::RemoveSkinFileUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                           QList<Entry *> *list, Entry *entry, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , list(list)
    , entry(entry)
{
    writeLog(Kind::removeCommand);
}

template<class Kind>
RemoveSkinFileUndoCommand<Kind>::~RemoveSkinFileUndoCommand()
{
    // After an undo the list holds the entry again, so deleting it here would leave a dangling
    // pointer there.
    if (owned)
        delete entry;
}

template<class Kind>
void RemoveSkinFileUndoCommand<Kind>::writeLog(const char *operation) const
{
    log(Kind::removeCommand, operation) << Kind::label << Kind::describe(entry);
}

template<class Kind>
void RemoveSkinFileUndoCommand<Kind>::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !list || !entry)
        return;
    removedIndex = SkinUndoSupport::takeOut(*list, entry);
    // A negative index means nothing was taken out: the command then owns nothing and undo returns
    // early.
    owned = removedIndex >= 0;
    document->refresh();
    writeLog("redo");
}

template<class Kind>
void RemoveSkinFileUndoCommand<Kind>::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !list || !entry || !owned)
        return;
    SkinUndoSupport::putBack(*list, entry, removedIndex);
    owned = false;
    document->refresh();
    writeLog("undo");
}

// The member bodies are visible only in this file, so a further kind needs its own line here to
// link.
template class RemoveSkinFileUndoCommand<SkinExternalFileKind>;
template class RemoveSkinFileUndoCommand<SkinLocalFileKind>;
