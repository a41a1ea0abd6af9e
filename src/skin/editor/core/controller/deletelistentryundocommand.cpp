/*
 * Takes an action or modifier out of an element's list and remembers its index for undo. The Kind
 * class supplies the list, the log texts and the recalculation, which runs after the list has
 * changed. A missing model, element or entry makes both directions do nothing.
 */
#include "deletelistentryundocommand.h"

#include "skinundosupport.h"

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
    log(Kind::deleteCommand, operation) << " | Element Id: " << SkinUndoSupport::idOf(element) << Kind::deleteTypeLabel
                                        << (entry ? Kind::typeOf(*entry) : 0);
}

template<class Kind>
void DeleteListEntryUndoCommand<Kind>::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !entry)
        return;
    // The index is recorded on each redo, so it matches the list as it stood at that removal. An
    // entry taken from index 1 of three goes back between the other two.
    removedIndex = SkinUndoSupport::takeOut(Kind::listOf(*element), entry);
    Kind::afterChange(*document);
    writeLog("redo");
}

template<class Kind>
void DeleteListEntryUndoCommand<Kind>::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !entry)
        return;
    // A negative index means that nothing was removed, and inserting then would add an entry the
    // list didn't lose.
    if (removedIndex >= 0)
        SkinUndoSupport::putBack(Kind::listOf(*element), entry, removedIndex);
    Kind::afterChange(*document);
    writeLog("undo");
}

// Other source files see only the extern declarations, so each kind used must be instantiated
// here.
template class DeleteListEntryUndoCommand<SkinActionListKind>;
template class DeleteListEntryUndoCommand<SkinModifierListKind>;
