#include "rearrangelistentryundocommand.h"

#include "skinundosupport.h"

namespace {

// Moves the entry at `oldIndex` in front of the entry that stood at
// `newIndex`; returns where it went.
template<class T>
int rearrangeRedo(QList<QSharedPointer<T>> &list, const QSharedPointer<T> &entry, int oldIndex, int newIndex)
{
    int insertIndex = newIndex;
    if (oldIndex < 0 || oldIndex >= list.size())
        return insertIndex;
    list.removeAt(oldIndex);
    if (oldIndex < newIndex)
        insertIndex = newIndex - 1;
    list.insert(qBound(0, insertIndex, int(list.size())), entry);
    return insertIndex;
}

template<class T>
void rearrangeUndo(QList<QSharedPointer<T>> &list, const QSharedPointer<T> &entry, int oldIndex, int insertIndex)
{
    if (oldIndex < 0)
        return;
    const int from = insertIndex == list.size() ? insertIndex - 1 : insertIndex;
    if (from >= 0 && from < list.size())
        list.removeAt(from);
    list.insert(qBound(0, oldIndex, int(list.size())), entry);
}

} // namespace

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
    writeLog(Kind::rearrangeCommand);
}

template<class Kind>
void RearrangeListEntryUndoCommand<Kind>::writeLog(const char *operation) const
{
    log(Kind::rearrangeCommand, operation) << " | Element Id: " << SkinUndoSupport::idOf(element) << Kind::oldIndexLabel
                                           << oldIndex << " | New Index: " << newIndex;
}

template<class Kind>
void RearrangeListEntryUndoCommand<Kind>::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !entry)
        return;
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

template class RearrangeListEntryUndoCommand<SkinActionListKind>;
template class RearrangeListEntryUndoCommand<SkinModifierListKind>;
