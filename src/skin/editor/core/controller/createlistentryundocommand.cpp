/*
 * Appends an action or modifier to an element's list, with the Kind class supplying the list, the
 * log texts and the follow-up work. redo and undo do nothing unless the model still exists and
 * both element and entry are set. Each changes the list before calling Kind::afterChange, so that
 * step works on the new contents.
 */
#include "createlistentryundocommand.h"

#include "skinundosupport.h"

template<class Kind>
CreateListEntryUndoCommand<Kind>::CreateListEntryUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                             SkinElementSPtr element, EntrySPtr entry,
                                                             QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , element(element)
    , entry(entry)
{
    writeLog(Kind::createCommand);
}

template<class Kind>
void CreateListEntryUndoCommand<Kind>::writeLog(const char *operation) const
{
    log(Kind::createCommand, operation) << " | Element Id: " << SkinUndoSupport::idOf(element) << Kind::createTypeLabel
                                        << (entry ? Kind::typeOf(*entry) : 0);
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
    // Compares shared pointers, so another entry with equal contents isn't removed by mistake.
    Kind::listOf(*element).removeOne(entry);
    Kind::afterChange(*document);
    writeLog("undo");
}

// The template bodies are in this source file, so a further kind needs its own instantiation here
// to link.
template class CreateListEntryUndoCommand<SkinActionListKind>;
template class CreateListEntryUndoCommand<SkinModifierListKind>;
