/*
 * Undo commands that add, change and delete sounds of the skin. Create and delete move one
 * SkinSound object between the document's list and the command, with `owned` telling which side
 * must free it. Modify leaves the object in place and copies whole values into it, so pointers to
 * the sound stay usable across undo and redo. Each redo and undo does nothing once the document is
 * gone.
 */
#include "soundundocommands.h"

#include "skinrecords.h"

namespace {

QString idOf(const SkinSound *sound)
{
    return sound ? sound->id : QString();
}

// Takes `sound` out of the skin (by identity) and out of the selection;
// returns whether it was there, so the command then owns it.
bool takeOutSound(SkinModel2 &document, SkinSound *sound)
{
    // Compares pointers, so another sound with the same id is not taken by mistake. The refresh
    // follows even when nothing was removed.
    const bool found = document.sounds.removeOne(sound);
    if (document.selectedSound == sound)
        document.setSelectedSound(nullptr);
    document.refresh();
    return found;
}

} // namespace

// ---- create -----------------------------------------------------------------------

CreateSoundUndoCommand::CreateSoundUndoCommand(const QSharedPointer<SkinModel2> &model, QString id,
                                               QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , soundId(id)
{
    log("CreateSoundUndoCommand::CreateSoundUndoCommand") << " | Filename: " << soundId;
}

// Frees the sound only while it is undone; otherwise the list still holds it.
CreateSoundUndoCommand::~CreateSoundUndoCommand()
{
    if (owned)
        delete sound;
}

void CreateSoundUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    // Built on the first redo only. Later redos append the same object, so commands further up the
    // stack that point to it still match. For the same reason `data` has no effect once the first
    // redo has run.
    if (!sound) {
        sound = new SkinSound(document->selfRef.toStrongRef());
        sound->id = soundId;
        sound->data = data;
        sound->level = 1.0f;
        sound->frame = 0;
        sound->loop = -1;
    }
    document->sounds.append(sound);
    owned = false;
    document->refresh();
    log("CreateSoundUndoCommand::redo") << " | Filename: " << soundId;
}

void CreateSoundUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !sound)
        return;
    // Stays false if the sound was no longer listed, and then this command must not delete it.
    owned = takeOutSound(*document, sound);
    log("CreateSoundUndoCommand::undo") << " | Filename: " << soundId;
}

// ---- modify -----------------------------------------------------------------------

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
    // The values are saved again on each redo, so undo returns to what stood there just before the
    // latest redo.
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

// The stack offers two neighbouring commands for merging only if their ids are equal, so changes
// of different properties stay separate steps.
int ModifySoundUndoCommand::id() const
{
    return int(property);
}

// Runs after the newer command's redo, so the sound already has the new value and only `modified`
// must catch up. `oldValues` stays as it is: with level steps 1.0 to 0.8 to 0.5, one undo goes
// back to 1.0. Properties not listed in the switch are refused before anything is changed.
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

// ---- delete -----------------------------------------------------------------------

DeleteSoundUndoCommand::DeleteSoundUndoCommand(const QSharedPointer<SkinModel2> &model, SkinSound *sound,
                                               QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , sound(sound)
    , index(model ? int(model->sounds.indexOf(sound)) : -1)
{
    log("DeleteSoundUndoCommand::DeleteSoundUndoCommand") << " | Id: " << idOf(sound);
}

DeleteSoundUndoCommand::~DeleteSoundUndoCommand()
{
    if (owned)
        delete sound;
}

// Takes the sound out of the list but keeps the object, which undo needs to put back.
void DeleteSoundUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !sound)
        return;
    // Found by identity: the recorded index is only where it goes back.
    owned = takeOutSound(*document, sound);
    log("DeleteSoundUndoCommand::redo") << " | Id: " << idOf(sound);
}

void DeleteSoundUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !sound || !owned)
        return;
    // The index dates from construction and the list may be shorter now: index 4 in a list of 2
    // inserts at 2, the end. The `owned` test above keeps a sound from being listed twice.
    document->sounds.insert(qBound(0, index, int(document->sounds.size())), sound);
    owned = false;
    document->refresh();
    log("DeleteSoundUndoCommand::undo") << " | Id: " << idOf(sound);
}
