#include "modifyskinfileundocommand.h"

template<class Kind>
ModifySkinFileUndoCommand<Kind>::ModifySkinFileUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                           QList<Entry *> *list, int index, Entry *modified,
                                                           QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , list(list)
    , index(index)
    , modified(modified)
{
    if (list && index >= 0 && index < list->size() && list->at(index))
        original = new Entry(*list->at(index));
    writeLog(Kind::modifyCommand);
}

template<class Kind>
ModifySkinFileUndoCommand<Kind>::~ModifySkinFileUndoCommand()
{
    delete modified;
    delete original;
}

template<class Kind>
void ModifySkinFileUndoCommand<Kind>::writeLog(const char *operation) const
{
    log(Kind::modifyCommand, operation) << Kind::label << Kind::describe(modified);
}

template<class Kind>
void ModifySkinFileUndoCommand<Kind>::apply(const Entry *from, const char *operation)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !list || !from || index < 0 || index >= list->size())
        return;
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

template class ModifySkinFileUndoCommand<SkinExternalFileKind>;
template class ModifySkinFileUndoCommand<SkinLocalFileKind>;
