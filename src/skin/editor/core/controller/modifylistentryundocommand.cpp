#include "modifylistentryundocommand.h"

#include "skinundosupport.h"

namespace {

template<class T>
void replaceEntry(QList<QSharedPointer<T>> &list, const QSharedPointer<T> &from, const QSharedPointer<T> &to)
{
    const qsizetype at = list.indexOf(from);
    if (at >= 0 && to)
        list[at] = to;
}

} // namespace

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
    log(Kind::modifyCommand, operation) << " | Element Id: " << SkinUndoSupport::idOf(element);
}

template<class Kind>
void ModifyListEntryUndoCommand<Kind>::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element)
        return;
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

template class ModifyListEntryUndoCommand<SkinActionListKind>;
template class ModifyListEntryUndoCommand<SkinModifierListKind>;
