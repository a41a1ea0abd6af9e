/*
 * Implements undoable add, modify and remove for two lists of file entries, plus moving an entry
 * within the external list. The templates do the list work, while a kind supplies the entry type,
 * the log texts and the fields a modify copies. Commands work on the document's own list through a
 * raw pointer, so each redo and undo first takes a strong reference to the document and gives up
 * if it is gone. After a change they refresh the document and write a log line. Add and remove
 * pass ownership of the entry between list and command through `owned`, which decides whether the
 * destructor deletes it.
 */
#include "skinfileundocommands.h"

#include "skinexternalfile.h"
#include "skinlocalfile.h"

namespace {

// Joins class and operation, so "AddExternalFileUndoCommand" and "redo" give
// "AddExternalFileUndoCommand::redo". The callers pass on constData() of the returned temporary,
// which lives only until the end of their log statement.
QByteArray qualified(const char *className, const char *operation)
{
    return QByteArray(className) + "::" + operation;
}

// Takes `entry` out of `list` (by identity); returns where it stood, -1 when
// it was not there.
template<class T>
int takeOut(QList<T *> *list, T *entry)
{
    // Pointers are compared, not contents, so two entries with the same URL stay distinct. A null
    // list counts as not found.
    const int at = list ? int(list->indexOf(entry)) : -1;
    if (at >= 0)
        list->removeAt(at);
    return at;
}

template<class T>
void putBack(QList<T *> *list, T *entry, int at)
{
    // The position is clamped because the list may have become shorter: index 5 in a list of 3
    // inserts at 3, the end.
    list->insert(qBound(0, at, int(list->size())), entry);
}

} // namespace

// ---- the two kinds ----------------------------------------------------------------

QString SkinExternalFileKind::describe(const SkinExternalFile *entry)
{
    return entry ? entry->url : QString();
}

void SkinExternalFileKind::assign(SkinExternalFile &live, const SkinExternalFile &from)
{
    live.fileType = from.fileType;
    live.url = from.url;
}

QString SkinLocalFileKind::describe(const SkinLocalFile *entry)
{
    return entry ? entry->fileName : QString();
}

void SkinLocalFileKind::assign(SkinLocalFile &live, const SkinLocalFile &from)
{
    live.fileName = from.fileName;
}

// ---- add --------------------------------------------------------------------------

template<class Kind>
AddSkinFileUndoCommand<Kind>::AddSkinFileUndoCommand(const QSharedPointer<SkinModel2> &model, QList<Entry *> *list,
                                                     Entry *entry, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , list(list)
    , entry(entry)
{
    // The class name doubles as the operation, so construction logs
    // "AddExternalFileUndoCommand::AddExternalFileUndoCommand" for an external file.
    writeLog(Kind::addCommand);
}

template<class Kind>
AddSkinFileUndoCommand<Kind>::~AddSkinFileUndoCommand()
{
    // An entry still in the list must survive this command, as the list goes on using it.
    if (owned)
        delete entry;
}

template<class Kind>
void AddSkinFileUndoCommand<Kind>::writeLog(const char *operation) const
{
    log(qualified(Kind::addCommand, operation).constData()) << Kind::label << Kind::describe(entry);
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
    // Ownership comes back only if the entry really was in the list; otherwise the destructor must
    // leave it alone.
    owned = takeOut(list, entry) >= 0;
    document->refresh();
    writeLog("undo");
}

// ---- modify -----------------------------------------------------------------------

template<class Kind>
ModifySkinFileUndoCommand<Kind>::ModifySkinFileUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                           QList<Entry *> *list, int index, Entry *modified,
                                                           QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , list(list)
    , index(index)
    , modified(modified)
{
    // The old state is copied here, before the first redo, because apply overwrites the live
    // entry's fields.
    if (list && index >= 0 && index < list->size() && list->at(index))
        original = new Entry(*list->at(index));
    writeLog(Kind::modifyCommand);
}

template<class Kind>
ModifySkinFileUndoCommand<Kind>::~ModifySkinFileUndoCommand()
{
    // The command owns both copies and neither enters the list, so `modified` must be a heap
    // object that the caller does not delete.
    delete modified;
    delete original;
}

template<class Kind>
void ModifySkinFileUndoCommand<Kind>::writeLog(const char *operation) const
{
    log(qualified(Kind::modifyCommand, operation).constData()) << Kind::label << Kind::describe(modified);
}

template<class Kind>
void ModifySkinFileUndoCommand<Kind>::apply(const Entry *from, const char *operation)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !list || !from || index < 0 || index >= list->size())
        return;
    // Fields are written into the existing object instead of swapping the pointer, so add and
    // remove commands that hold this entry still find it by identity.
    Kind::assign(*list->at(index), *from);
    document->refresh();
    writeLog(operation);
}

template<class Kind>
void ModifySkinFileUndoCommand<Kind>::redo()
{
    apply(modified, "redo");
}

template<class Kind>
void ModifySkinFileUndoCommand<Kind>::undo()
{
    apply(original, "undo");
}

// ---- remove -----------------------------------------------------------------------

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
    if (owned)
        delete entry;
}

template<class Kind>
void RemoveSkinFileUndoCommand<Kind>::writeLog(const char *operation) const
{
    log(qualified(Kind::removeCommand, operation).constData()) << Kind::label << Kind::describe(entry);
}

template<class Kind>
void RemoveSkinFileUndoCommand<Kind>::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !list || !entry)
        return;
    // The index is kept for undo: removing B from A, B, C stores 1, and undo inserts B at 1 again.
    removedIndex = takeOut(list, entry);
    owned = removedIndex >= 0;
    document->refresh();
    writeLog("redo");
}

template<class Kind>
void RemoveSkinFileUndoCommand<Kind>::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    // Without the `owned` check, an undo whose redo removed nothing would insert an entry the
    // command does not own.
    if (!document || !list || !entry || !owned)
        return;
    putBack(list, entry, removedIndex);
    owned = false;
    document->refresh();
    writeLog("undo");
}

// The template members are defined in this source file, so other translation units link against
// these instantiations. A further kind needs its own three lines here.
template class AddSkinFileUndoCommand<SkinExternalFileKind>;
template class ModifySkinFileUndoCommand<SkinExternalFileKind>;
template class RemoveSkinFileUndoCommand<SkinExternalFileKind>;
template class AddSkinFileUndoCommand<SkinLocalFileKind>;
template class ModifySkinFileUndoCommand<SkinLocalFileKind>;
template class RemoveSkinFileUndoCommand<SkinLocalFileKind>;

// ---- rearranging external files ---------------------------------------------------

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
    // QList::move needs both indexes in range. Moving 1 to 3 turns A, B, C, D into A, C, D, B.
    if (oldIndex >= 0 && oldIndex < list->size() && newIndex >= 0 && newIndex < list->size())
        list->move(oldIndex, newIndex);
    // Refresh and log also run when the indexes were out of range and nothing moved.
    document->refresh();
    writeLog("RearrangeExternalFileUndoCommand::redo");
}

void RearrangeExternalFileUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !list)
        return;
    // The swapped arguments reverse redo exactly: moving 3 to 1 turns A, C, D, B back into A, B,
    // C, D.
    if (oldIndex >= 0 && oldIndex < list->size() && newIndex >= 0 && newIndex < list->size())
        list->move(newIndex, oldIndex);
    document->refresh();
    writeLog("RearrangeExternalFileUndoCommand::undo");
}
