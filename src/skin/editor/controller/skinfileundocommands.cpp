#include "skinfileundocommands.h"

#include "skinrecords.h"

namespace {

QString urlOf(const SkinExternalFile *f)
{
    return f ? f->url : QString();
}

QString nameOf(const SkinLocalFile *f)
{
    return f ? f->fileName : QString();
}

// Takes `entry` out of `list` (by identity); returns where it stood, -1 when
// it was not there.
template<class T>
int takeOut(QList<T *> *list, T *entry)
{
    const int at = list ? int(list->indexOf(entry)) : -1;
    if (at >= 0)
        list->removeAt(at);
    return at;
}

template<class T>
void putBack(QList<T *> *list, T *entry, int at)
{
    list->insert(qBound(0, at, int(list->size())), entry);
}

} // namespace

// ---- external files ---------------------------------------------------------------

AddExternalFileUndoCommand::AddExternalFileUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                       QList<SkinExternalFile *> *list, SkinExternalFile *entry,
                                                       QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , list(list)
    , entry(entry)
{
    log("AddExternalFileUndoCommand::AddExternalFileUndoCommand") << " | External File: " << urlOf(entry);
}

AddExternalFileUndoCommand::~AddExternalFileUndoCommand()
{
    if (owned)
        delete entry;
}

void AddExternalFileUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !list || !entry)
        return;
    list->append(entry);
    owned = false;
    document->refresh();
    log("AddExternalFileUndoCommand::redo") << " | External File: " << urlOf(entry);
}

void AddExternalFileUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !list || !entry)
        return;
    owned = takeOut(list, entry) >= 0;
    document->refresh();
    log("AddExternalFileUndoCommand::undo") << " | External File: " << urlOf(entry);
}

ModifyExternalFileUndoCommand::ModifyExternalFileUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                             QList<SkinExternalFile *> *list, int index,
                                                             SkinExternalFile *modified, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , list(list)
    , index(index)
    , modified(modified)
{
    if (list && index >= 0 && index < list->size() && list->at(index))
        original = new SkinExternalFile(*list->at(index));
    writeLog("ModifyExternalFileUndoCommand::ModifyExternalFileUndoCommand");
}

ModifyExternalFileUndoCommand::~ModifyExternalFileUndoCommand()
{
    delete modified;
    delete original;
}

void ModifyExternalFileUndoCommand::writeLog(const char *operation) const
{
    log(operation) << " | External File: " << urlOf(modified);
}

void ModifyExternalFileUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !list || !modified || index < 0 || index >= list->size())
        return;
    SkinExternalFile *live = list->at(index);
    live->fileType = modified->fileType;
    live->url = modified->url;
    document->refresh();
    writeLog("ModifyExternalFileUndoCommand::redo");
}

void ModifyExternalFileUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !list || !original || index < 0 || index >= list->size())
        return;
    SkinExternalFile *live = list->at(index);
    live->fileType = original->fileType;
    live->url = original->url;
    document->refresh();
    writeLog("ModifyExternalFileUndoCommand::undo");
}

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
    if (oldIndex >= 0 && oldIndex < list->size() && newIndex >= 0 && newIndex < list->size())
        list->move(oldIndex, newIndex);
    document->refresh();
    writeLog("RearrangeExternalFileUndoCommand::redo");
}

void RearrangeExternalFileUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !list)
        return;
    if (oldIndex >= 0 && oldIndex < list->size() && newIndex >= 0 && newIndex < list->size())
        list->move(newIndex, oldIndex);
    document->refresh();
    writeLog("RearrangeExternalFileUndoCommand::undo");
}

RemoveExternalFileUndoCommand::RemoveExternalFileUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                             QList<SkinExternalFile *> *list, SkinExternalFile *entry,
                                                             QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , list(list)
    , entry(entry)
{
    log("RemoveExternalFileUndoCommand::RemoveExternalFileUndoCommand") << " | External File: " << urlOf(entry);
}

RemoveExternalFileUndoCommand::~RemoveExternalFileUndoCommand()
{
    if (owned)
        delete entry;
}

void RemoveExternalFileUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !list || !entry)
        return;
    removedIndex = takeOut(list, entry);
    owned = removedIndex >= 0;
    document->refresh();
    log("RemoveExternalFileUndoCommand::redo") << " | External File: " << urlOf(entry);
}

void RemoveExternalFileUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !list || !entry || !owned)
        return;
    putBack(list, entry, removedIndex);
    owned = false;
    document->refresh();
    log("RemoveExternalFileUndoCommand::undo") << " | External File: " << urlOf(entry);
}

// ---- local files ------------------------------------------------------------------

AddLocalFileUndoCommand::AddLocalFileUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                 QList<SkinLocalFile *> *list, SkinLocalFile *entry,
                                                 QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , list(list)
    , entry(entry)
{
    log("AddLocalFileUndoCommand::AddLocalFileUndoCommand") << " | Local File: " << nameOf(entry);
}

AddLocalFileUndoCommand::~AddLocalFileUndoCommand()
{
    if (owned)
        delete entry;
}

void AddLocalFileUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !list || !entry)
        return;
    list->append(entry);
    owned = false;
    document->refresh();
    log("AddLocalFileUndoCommand::redo") << " | Local File: " << nameOf(entry);
}

void AddLocalFileUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !list || !entry)
        return;
    owned = takeOut(list, entry) >= 0;
    document->refresh();
    log("AddLocalFileUndoCommand::undo") << " | Local File: " << nameOf(entry);
}

ModifyLocalFileUndoCommand::ModifyLocalFileUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                       QList<SkinLocalFile *> *list, int index,
                                                       SkinLocalFile *modified, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , list(list)
    , index(index)
    , modified(modified)
{
    if (list && index >= 0 && index < list->size() && list->at(index))
        original = new SkinLocalFile(*list->at(index));
    writeLog("ModifyLocalFileUndoCommand::ModifyLocalFileUndoCommand");
}

ModifyLocalFileUndoCommand::~ModifyLocalFileUndoCommand()
{
    delete modified;
    delete original;
}

void ModifyLocalFileUndoCommand::writeLog(const char *operation) const
{
    log(operation) << " | Local File: " << nameOf(modified);
}

void ModifyLocalFileUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !list || !modified || index < 0 || index >= list->size())
        return;
    list->at(index)->fileName = modified->fileName;
    document->refresh();
    writeLog("ModifyLocalFileUndoCommand::redo");
}

void ModifyLocalFileUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !list || !original || index < 0 || index >= list->size())
        return;
    list->at(index)->fileName = original->fileName;
    document->refresh();
    writeLog("ModifyLocalFileUndoCommand::undo");
}

RemoveLocalFileUndoCommand::RemoveLocalFileUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                       QList<SkinLocalFile *> *list, SkinLocalFile *entry,
                                                       QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , list(list)
    , entry(entry)
{
    log("RemoveLocalFileUndoCommand::RemoveLocalFileUndoCommand") << " | Local File: " << nameOf(entry);
}

RemoveLocalFileUndoCommand::~RemoveLocalFileUndoCommand()
{
    if (owned)
        delete entry;
}

void RemoveLocalFileUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !list || !entry)
        return;
    removedIndex = takeOut(list, entry);
    owned = removedIndex >= 0;
    document->refresh();
    log("RemoveLocalFileUndoCommand::redo") << " | Local File: " << nameOf(entry);
}

void RemoveLocalFileUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !list || !entry || !owned)
        return;
    putBack(list, entry, removedIndex);
    owned = false;
    document->refresh();
    log("RemoveLocalFileUndoCommand::undo") << " | Local File: " << nameOf(entry);
}
