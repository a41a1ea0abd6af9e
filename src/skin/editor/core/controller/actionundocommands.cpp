/*
 * Applies and reverts edits to an element's action and modifier lists through one set of
 * templates; a kind class supplies the list, the log names and the follow-up work. Redo and undo
 * lock the weakly held document, edit the list in place, let the document update itself and then
 * log. If the document or the element is gone, they return with the list untouched. Undoing a
 * delete or a rearrangement relies on the index saved by the redo before it, so the two calls must
 * alternate, as QUndoStack makes them.
 */
#include "actionundocommands.h"

namespace {

QString idOf(const SkinElementSPtr &e)
{
    // A null element gives an empty id, so the constructors can log before anything has checked
    // the pointer.
    return e ? e->id : QString();
}

QByteArray qualified(const char *className, const char *operation)
{
    return QByteArray(className) + "::" + operation;
}

// Matches by pointer, not by content, and replaces in place so the indexes of the other entries
// stay valid. If `from` is not in the list or `to` is null, the list stays as it was.
template<class T>
void replaceEntry(QList<QSharedPointer<T>> &list, const QSharedPointer<T> &from, const QSharedPointer<T> &to)
{
    const qsizetype at = list.indexOf(from);
    if (at >= 0 && to)
        list[at] = to;
}

// Moves the entry at `oldIndex` in front of the entry that stood at
// `newIndex`; returns where it went.
template<class T>
int rearrangeRedo(QList<QSharedPointer<T>> &list, const QSharedPointer<T> &entry, int oldIndex, int newIndex)
{
    int insertIndex = newIndex;
    // An entry that was not found at construction has index -1; the list is then left alone, and
    // rearrangeUndo stops at the same value.
    if (oldIndex < 0 || oldIndex >= list.size())
        return insertIndex;
    list.removeAt(oldIndex);
    // Taking out an earlier entry moves the target down by one. In A B C D, moving A (0) before C
    // (2) leaves B C D, so A goes in at 1 and gives B A C D. Moving D (3) before B (1) needs no
    // correction.
    if (oldIndex < newIndex)
        insertIndex = newIndex - 1;
    list.insert(qBound(0, insertIndex, int(list.size())), entry);
    return insertIndex;
}

// Works by position alone and does not search for the entry, so the list must be in the order that
// redo left.
template<class T>
void rearrangeUndo(QList<QSharedPointer<T>> &list, const QSharedPointer<T> &entry, int oldIndex, int insertIndex)
{
    if (oldIndex < 0)
        return;
    // Redo clamps the insertion but returns the unclamped index. With four entries, moving 0 to 5
    // returns 4 while the entry lands at 3; here 4 equals the size, so the entry at 3 is taken
    // out.
    const int from = insertIndex == list.size() ? insertIndex - 1 : insertIndex;
    if (from >= 0 && from < list.size())
        list.removeAt(from);
    // With the entry out, its old index is again the right insertion point: B A C D without the A
    // at 1 is B C D, and A goes back to 0.
    list.insert(qBound(0, oldIndex, int(list.size())), entry);
}

} // namespace

void SkinActionListKind::afterChange(SkinModel2 &document)
{
    // Warnings are recomputed first so that the refresh runs with the new ones in place.
    document.updateElementWarnings();
    document.refresh();
}

void SkinModifierListKind::afterChange(SkinModel2 &document)
{
    document.refresh();
}

// ---- create -----------------------------------------------------------------------

template<class Kind>
CreateListEntryUndoCommand<Kind>::CreateListEntryUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                             SkinElementSPtr element, EntrySPtr entry,
                                                             QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , element(element)
    , entry(entry)
{
    // Passing the class name as the operation logs the constructor in the form Class::Class.
    writeLog(Kind::createCommand);
}

template<class Kind>
void CreateListEntryUndoCommand<Kind>::writeLog(const char *operation) const
{
    // The temporary byte array lives until the end of the whole statement, so the pointer given to
    // log stays valid while the rest is streamed.
    log(qualified(Kind::createCommand, operation).constData())
        << " | Element Id: " << idOf(element) << Kind::createTypeLabel << (entry ? Kind::typeOf(*entry) : 0);
}

template<class Kind>
void CreateListEntryUndoCommand<Kind>::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !entry)
        return;
    Kind::listOf(*element).append(entry);
    Kind::afterChange(*document);
    writeLog("redo");
}

template<class Kind>
void CreateListEntryUndoCommand<Kind>::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !entry)
        return;
    // Removes the first entry with this pointer, wherever it now stands. The command keeps its own
    // shared pointer, so the next redo appends the same object.
    Kind::listOf(*element).removeOne(entry);
    Kind::afterChange(*document);
    writeLog("undo");
}

// ---- delete -----------------------------------------------------------------------

template<class Kind>
DeleteListEntryUndoCommand<Kind>::DeleteListEntryUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                             SkinElementSPtr element, EntrySPtr entry,
                                                             QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , element(element)
    , entry(entry)
{
    writeLog(Kind::deleteCommand);
}

template<class Kind>
void DeleteListEntryUndoCommand<Kind>::writeLog(const char *operation) const
{
    log(qualified(Kind::deleteCommand, operation).constData())
        << " | Element Id: " << idOf(element) << Kind::deleteTypeLabel << (entry ? Kind::typeOf(*entry) : 0);
}

template<class Kind>
void DeleteListEntryUndoCommand<Kind>::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !entry)
        return;
    auto &list = Kind::listOf(*element);
    // The position is kept for undo. It is -1 when the entry is not in the list, and then neither
    // redo nor undo changes the list, though the document is still updated.
    removedIndex = int(list.indexOf(entry));
    if (removedIndex >= 0)
        list.removeAt(removedIndex);
    Kind::afterChange(*document);
    writeLog("redo");
}

template<class Kind>
void DeleteListEntryUndoCommand<Kind>::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !entry)
        return;
    auto &list = Kind::listOf(*element);
    // The clamp puts the entry at the end if the list has become shorter than the saved index.
    if (removedIndex >= 0)
        list.insert(qMin(removedIndex, int(list.size())), entry);
    Kind::afterChange(*document);
    writeLog("undo");
}

// ---- modify -----------------------------------------------------------------------

template<class Kind>
ModifyListEntryUndoCommand<Kind>::ModifyListEntryUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                             SkinElementSPtr element, EntrySPtr modified,
                                                             EntrySPtr original, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , element(element)
    , modifiedEntry(modified)
    , replacedEntry(original)
{
    writeLog(Kind::modifyCommand);
}

template<class Kind>
void ModifyListEntryUndoCommand<Kind>::writeLog(const char *operation) const
{
    log(qualified(Kind::modifyCommand, operation).constData()) << " | Element Id: " << idOf(element);
}

template<class Kind>
void ModifyListEntryUndoCommand<Kind>::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element)
        return;
    // Entries are not checked for null here because replaceEntry ignores a null replacement.
    replaceEntry(Kind::listOf(*element), replacedEntry, modifiedEntry);
    Kind::afterChange(*document);
    writeLog("redo");
}

template<class Kind>
void ModifyListEntryUndoCommand<Kind>::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element)
        return;
    replaceEntry(Kind::listOf(*element), modifiedEntry, replacedEntry);
    Kind::afterChange(*document);
    writeLog("undo");
}

// ---- rearrange --------------------------------------------------------------------

template<class Kind>
RearrangeListEntryUndoCommand<Kind>::RearrangeListEntryUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                                   SkinElementSPtr element, EntrySPtr entry,
                                                                   int newIndex, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , element(element)
    , entry(entry)
    , oldIndex(element ? int(Kind::listOf(*element).indexOf(entry)) : -1)
    , newIndex(newIndex)
    , insertIndex(newIndex)
{
    // The old index was read from the list as it stood at construction, so the command must be
    // created before the move and first redone on that same order. A null element or an unlisted
    // entry gives -1.
    writeLog(Kind::rearrangeCommand);
}

template<class Kind>
void RearrangeListEntryUndoCommand<Kind>::writeLog(const char *operation) const
{
    log(qualified(Kind::rearrangeCommand, operation).constData())
        << " | Element Id: " << idOf(element) << Kind::oldIndexLabel << oldIndex << " | New Index: " << newIndex;
}

template<class Kind>
void RearrangeListEntryUndoCommand<Kind>::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !entry)
        return;
    // The corrected index is stored because undo must remove from where the entry went, which
    // differs from newIndex when the entry moved towards the end.
    insertIndex = rearrangeRedo(Kind::listOf(*element), entry, oldIndex, newIndex);
    document->refresh();
    writeLog("redo");
}

template<class Kind>
void RearrangeListEntryUndoCommand<Kind>::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !entry)
        return;
    rearrangeUndo(Kind::listOf(*element), entry, oldIndex, insertIndex);
    document->refresh();
    writeLog("undo");
}

// The member bodies are in this source file, so other units link against these instantiations; a
// further kind needs its own four lines here.
template class CreateListEntryUndoCommand<SkinActionListKind>;
template class DeleteListEntryUndoCommand<SkinActionListKind>;
template class ModifyListEntryUndoCommand<SkinActionListKind>;
template class RearrangeListEntryUndoCommand<SkinActionListKind>;
template class CreateListEntryUndoCommand<SkinModifierListKind>;
template class DeleteListEntryUndoCommand<SkinModifierListKind>;
template class ModifyListEntryUndoCommand<SkinModifierListKind>;
template class RearrangeListEntryUndoCommand<SkinModifierListKind>;
