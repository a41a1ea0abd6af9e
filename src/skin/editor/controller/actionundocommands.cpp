/*
 * Undo commands that create, delete, modify and reorder the actions and modifiers of one skin
 * element. Constructors only record what is needed and write a log line; the lists change in
 * redo() and undo(), which lock the weakly held document first and do nothing if it is gone. The
 * commands hold shared pointers to the entries, so an entry taken out of its list stays alive and
 * the same object comes back. Entries are looked up by pointer, which lets later commands in the
 * history still find them. Each completed step ends with a refresh of the document and a log line.
 */
#include "actionundocommands.h"

namespace {

// Log lines are also written for a null element, which then shows an empty id.
QString idOf(const SkinElementSPtr &e)
{
    return e ? e->id : QString();
}

// The result is a temporary; callers use its constData() within the same full expression, while it
// still exists.
QByteArray qualified(const char *className, const char *operation)
{
    return QByteArray(className) + "::" + operation;
}

// Swaps an entry in place, so its position and its neighbours stay as they are. Nothing happens
// when the old entry is not in the list or the new one is null.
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
    if (oldIndex < 0 || oldIndex >= list.size())
        return insertIndex;
    // Removing an entry that stood before the target moves the target down by one. In [A, B, C,
    // D], moving index 0 to 2 leaves [B, C, D], lowers the insert index to 1 and gives [B, A, C,
    // D], with A in front of C. Moving index 3 to 1 needs no correction and gives [A, D, B, C].
    list.removeAt(oldIndex);
    if (oldIndex < newIndex)
        insertIndex = newIndex - 1;
    // The position is limited to the list, but the returned index is not; rearrangeUndo() allows
    // for an index one past the last entry.
    list.insert(qBound(0, insertIndex, int(list.size())), entry);
    return insertIndex;
}

// Takes the entry from where rearrangeRedo() put it and inserts it at its old index. After the
// move to [B, A, C, D], insertIndex 1 and oldIndex 0 first give [B, C, D] and then [A, B, C, D].
template<class T>
void rearrangeUndo(QList<QSharedPointer<T>> &list, const QSharedPointer<T> &entry, int oldIndex, int insertIndex)
{
    // A negative old index means the entry was not in the list when the command was built, so redo
    // moved nothing.
    if (oldIndex < 0)
        return;
    // An index equal to the list size means that redo put the entry last. With four entries,
    // moving index 0 to 5 returns 4 while the entry lands at 3, so it is taken from 3 here.
    const int from = insertIndex == list.size() ? insertIndex - 1 : insertIndex;
    if (from >= 0 && from < list.size())
        list.removeAt(from);
    list.insert(qBound(0, oldIndex, int(list.size())), entry);
}

// Used when an action is added, removed or replaced. The element warnings are brought up to date
// before the refresh.
void afterActionChange(SkinModel2 &document)
{
    document.updateElementWarnings();
    document.refresh();
}

} // namespace

// ---- actions ----------------------------------------------------------------------

CreateActionUndoCommand::CreateActionUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element,
                                                 SkinElementActionSPtr action, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , element(element)
    , action(action)
{
    // The class name stands in for the operation, so this line logs as
    // CreateActionUndoCommand::CreateActionUndoCommand. The action is not in the list yet;
    // QUndoStack::push() calls redo(), which adds it.
    writeLog("CreateActionUndoCommand");
}

void CreateActionUndoCommand::writeLog(const char *operation) const
{
    log(qualified("CreateActionUndoCommand", operation).constData())
        << " | Element Id: " << idOf(element) << " | Action Type: " << (action ? action->actionType : 0);
}

void CreateActionUndoCommand::redo()
{
    // The strong reference keeps the document alive until the method returns. If it is already
    // gone, the step is skipped without a log line.
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !action)
        return;
    element->actions.append(action);
    afterActionChange(*document);
    writeLog("redo");
}

void CreateActionUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !action)
        return;
    // Removes the first entry that is this same object; an equal copy made elsewhere would not
    // match.
    element->actions.removeOne(action);
    afterActionChange(*document);
    writeLog("undo");
}

DeleteActionUndoCommand::DeleteActionUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element,
                                                 SkinElementActionSPtr action, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , element(element)
    , action(action)
{
    writeLog("DeleteActionUndoCommand");
}

void DeleteActionUndoCommand::writeLog(const char *operation) const
{
    log(qualified("DeleteActionUndoCommand", operation).constData())
        << " | Element Id: " << idOf(element) << "| Action Type: " << (action ? action->actionType : 0);
}

void DeleteActionUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !action)
        return;
    // The index is looked up on each redo and kept for undo(). Deleting B from [A, B, C] stores 1,
    // and undo() puts B back between A and C. If the action is not in the list, -1 is stored and
    // undo() inserts nothing.
    removedIndex = int(element->actions.indexOf(action));
    if (removedIndex >= 0)
        element->actions.removeAt(removedIndex);
    afterActionChange(*document);
    writeLog("redo");
}

void DeleteActionUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !action)
        return;
    // insert() accepts indexes up to the list size, so a stored index beyond a shorter list
    // becomes an append.
    if (removedIndex >= 0)
        element->actions.insert(qMin(removedIndex, int(element->actions.size())), action);
    afterActionChange(*document);
    writeLog("undo");
}

// The action to replace is read by index here, so the command must be built while that index still
// refers to the right entry. An index outside the list yields a null pointer, as does a null
// element. From then on the action is found by pointer and the index is no longer used.
ModifyActionUndoCommand::ModifyActionUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element,
                                                 SkinElementActionSPtr modifiedAction, int originalActionIndex,
                                                 QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , element(element)
    , modifiedAction(modifiedAction)
    , replacedAction(element ? element->actions.value(originalActionIndex) : SkinElementActionSPtr())
{
    writeLog("ModifyActionUndoCommand");
}

void ModifyActionUndoCommand::writeLog(const char *operation) const
{
    log(qualified("ModifyActionUndoCommand", operation).constData()) << " | Element Id: " << idOf(element);
}

void ModifyActionUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element)
        return;
    // The modified action needs no null check above, because replaceEntry() ignores a null
    // replacement.
    replaceEntry(element->actions, replacedAction, modifiedAction);
    afterActionChange(*document);
    writeLog("redo");
}

void ModifyActionUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element)
        return;
    // The same exchange with the roles swapped: the modified action is found wherever it now
    // stands, and the replaced one takes that place.
    replaceEntry(element->actions, modifiedAction, replacedAction);
    afterActionChange(*document);
    writeLog("undo");
}

// The old index is read at construction, so the command must be built before the action moves. It
// is -1 for a null element or an action that is not in the list, and then neither redo() nor
// undo() changes the order. insertIndex is provisional until redo() stores the real one.
RearrangeActionUndoCommand::RearrangeActionUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                       SkinElementSPtr element, SkinElementActionSPtr action,
                                                       int newIndex, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , element(element)
    , action(action)
    , oldIndex(element ? int(element->actions.indexOf(action)) : -1)
    , newIndex(newIndex)
    , insertIndex(newIndex)
{
    writeLog("RearrangeActionUndoCommand");
}

void RearrangeActionUndoCommand::writeLog(const char *operation) const
{
    log(qualified("RearrangeActionUndoCommand", operation).constData())
        << " | Element Id: " << idOf(element) << "| Old Index: " << oldIndex << " | New Index: " << newIndex;
}

void RearrangeActionUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !action)
        return;
    // The returned index may be one lower than newIndex, and undo() needs it to find the action
    // again.
    insertIndex = rearrangeRedo(element->actions, action, oldIndex, newIndex);
    // Reordering refreshes the document without updating the element warnings, unlike the other
    // action commands.
    document->refresh();
    writeLog("redo");
}

void RearrangeActionUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !action)
        return;
    rearrangeUndo(element->actions, action, oldIndex, insertIndex);
    document->refresh();
    writeLog("undo");
}

// ---- modifiers --------------------------------------------------------------------

CreateModifierUndoCommand::CreateModifierUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                     SkinElementSPtr element, SkinElementModifierSPtr modifier,
                                                     QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , element(element)
    , modifier(modifier)
{
    writeLog("CreateModifierUndoCommand");
}

void CreateModifierUndoCommand::writeLog(const char *operation) const
{
    log(qualified("CreateModifierUndoCommand", operation).constData())
        << " | Element Id: " << idOf(element) << "| Type: " << (modifier ? modifier->modifierType : 0);
}

void CreateModifierUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !modifier)
        return;
    // A new modifier goes to the end of the list. The modifier commands refresh the document but
    // do not update the element warnings.
    element->modifiers.append(modifier);
    document->refresh();
    writeLog("redo");
}

void CreateModifierUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !modifier)
        return;
    // The command still holds the modifier after this, so a later redo appends the same object.
    element->modifiers.removeOne(modifier);
    document->refresh();
    writeLog("undo");
}

DeleteModifierUndoCommand::DeleteModifierUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                     SkinElementSPtr element, SkinElementModifierSPtr modifier,
                                                     QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , element(element)
    , modifier(modifier)
{
    writeLog("DeleteModifierUndoCommand");
}

void DeleteModifierUndoCommand::writeLog(const char *operation) const
{
    log(qualified("DeleteModifierUndoCommand", operation).constData())
        << " | Element Id: " << idOf(element) << " | Type: " << (modifier ? modifier->modifierType : 0);
}

void DeleteModifierUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !modifier)
        return;
    // Looked up again on each redo, as the position may differ from the time the command was
    // built; -1 tells undo() that nothing was removed.
    removedIndex = int(element->modifiers.indexOf(modifier));
    if (removedIndex >= 0)
        element->modifiers.removeAt(removedIndex);
    document->refresh();
    writeLog("redo");
}

void DeleteModifierUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !modifier)
        return;
    // With a stored index of 2 and one modifier left in the list, the modifier goes in at 1, the
    // end.
    if (removedIndex >= 0)
        element->modifiers.insert(qMin(removedIndex, int(element->modifiers.size())), modifier);
    document->refresh();
    writeLog("undo");
}

// The original modifier is passed as a pointer, not as an index as in ModifyActionUndoCommand. It
// must be the object held in the element's list: a copy would not be found, and redo() would leave
// the list unchanged.
ModifyModifierUndoCommand::ModifyModifierUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                     SkinElementSPtr element, SkinElementModifierSPtr modifiedModifier,
                                                     SkinElementModifierSPtr originalModifier, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , element(element)
    , modifiedModifier(modifiedModifier)
    , replacedModifier(originalModifier)
{
    writeLog("ModifyModifierUndoCommand");
}

void ModifyModifierUndoCommand::writeLog(const char *operation) const
{
    log(qualified("ModifyModifierUndoCommand", operation).constData()) << " | Element Id: " << idOf(element);
}

void ModifyModifierUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element)
        return;
    replaceEntry(element->modifiers, replacedModifier, modifiedModifier);
    document->refresh();
    writeLog("redo");
}

void ModifyModifierUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element)
        return;
    // Works because redo() left the modified modifier in the list; if it is not there, the list
    // stays as it is.
    replaceEntry(element->modifiers, modifiedModifier, replacedModifier);
    document->refresh();
    writeLog("undo");
}

// As with actions, the old index is fixed at construction, before the first redo(), and is the
// place to which undo() returns the modifier.
RearrangeModifierUndoCommand::RearrangeModifierUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                           SkinElementSPtr element, SkinElementModifierSPtr modifier,
                                                           int newIndex, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , element(element)
    , modifier(modifier)
    , oldIndex(element ? int(element->modifiers.indexOf(modifier)) : -1)
    , newIndex(newIndex)
    , insertIndex(newIndex)
{
    writeLog("RearrangeModifierUndoCommand");
}

void RearrangeModifierUndoCommand::writeLog(const char *operation) const
{
    log(qualified("RearrangeModifierUndoCommand", operation).constData())
        << " | Element Id: " << idOf(element) << " | Old Index: " << oldIndex << " | New Index: " << newIndex;
}

void RearrangeModifierUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !modifier)
        return;
    // Moving index 2 of [A, B, C] to 0 gives [C, A, B] and stores 0.
    insertIndex = rearrangeRedo(element->modifiers, modifier, oldIndex, newIndex);
    document->refresh();
    writeLog("redo");
}

void RearrangeModifierUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element || !modifier)
        return;
    // From [C, A, B], with insertIndex 0 and oldIndex 2, C is removed at 0 and inserted at 2,
    // which restores [A, B, C].
    rearrangeUndo(element->modifiers, modifier, oldIndex, insertIndex);
    document->refresh();
    writeLog("undo");
}
