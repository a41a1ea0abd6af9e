#include "modifysoundundocommand.h"

#include "skinsound.h"
#include "skinundosupport.h"

using namespace SkinUndoSupport;

ModifySoundUndoCommand::ModifySoundUndoCommand(const QSharedPointer<SkinModel2> &model, SkinSound *sound,
                                               SkinSound *modified, SkinPropertyIds::PropertiesElements property,
                                               QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , sound(sound)
    , modified(modified)
    , property(property)
{
    writeLog("ModifySoundUndoCommand::ModifySoundUndoCommand");
}

ModifySoundUndoCommand::~ModifySoundUndoCommand()
{
    delete modified;
    delete oldValues;
}

void ModifySoundUndoCommand::writeLog(const char *operation) const
{
    log(operation) << " | Id: " << idOf(sound) << " | Modified Property: " << int(property);
}

void ModifySoundUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !sound || !modified)
        return;
    if (!oldValues)
        oldValues = new SkinSound(*sound);
    else
        *oldValues = *sound;
    *sound = *modified;
    document->refresh();
    writeLog("ModifySoundUndoCommand::redo");
}

void ModifySoundUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !sound || !oldValues)
        return;
    *sound = *oldValues;
    document->refresh();
    writeLog("ModifySoundUndoCommand::undo");
}

int ModifySoundUndoCommand::id() const
{
    return int(property);
}

bool ModifySoundUndoCommand::mergeWith(const QUndoCommand *other)
{
    const auto *newer = dynamic_cast<const ModifySoundUndoCommand *>(other);
    if (!newer || newer->sound != sound || newer->property != property || !modified || !newer->modified)
        return false;
    switch (property) {
    case SkinPropertyIds::SoundId: modified->id = newer->modified->id; return true;
    case SkinPropertyIds::SoundLevel: modified->level = newer->modified->level; return true;
    case SkinPropertyIds::SoundLoop: modified->loop = newer->modified->loop; return true;
    default: return false;
    }
}
