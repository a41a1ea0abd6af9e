/*
 * Appends a file entry to a list of raw pointers and takes it out again on undo, passing the duty
 * to delete it between list and command through one flag.
 */
#include "addskinfileundocommand.h"

#include "skinundosupport.h"

template<class Kind>
AddSkinFileUndoCommand<Kind>::AddSkinFileUndoCommand(const QSharedPointer<SkinModel2> &model, QList<Entry *> *list,
                                                     Entry *entry, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , list(list)
    , entry(entry)
{
    writeLog(Kind::addCommand);
}

template<class Kind>
AddSkinFileUndoCommand<Kind>::~AddSkinFileUndoCommand()
{
    // Deleting while the entry is still listed would leave a dangling pointer in the list.
    if (owned)
        delete entry;
}

template<class Kind>
void AddSkinFileUndoCommand<Kind>::writeLog(const char *operation) const
{
    log(Kind::addCommand, operation) << Kind::label << Kind::describe(entry);
}

template<class Kind>
void AddSkinFileUndoCommand<Kind>::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !list || !entry)
        return;
    list->append(entry);
    owned = false;
    document->refresh();
    writeLog("redo");
}

template<class Kind>
void AddSkinFileUndoCommand<Kind>::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !list || !entry)
        return;
    // A negative result means the entry was not in the list; the command then claims no ownership
    // and will not delete it.
    owned = SkinUndoSupport::takeOut(*list, entry) >= 0;
    document->refresh();
    writeLog("undo");
}

template class AddSkinFileUndoCommand<SkinExternalFileKind>;
template class AddSkinFileUndoCommand<SkinLocalFileKind>;
