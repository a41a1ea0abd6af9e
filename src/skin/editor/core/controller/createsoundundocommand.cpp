/*
 * Adds a sound to the document's list, creating it from the id and bytes on the first redo. Later
 * redos append the same object, so the pointer from createdSound() stays the same. The owned flag
 * follows the sound as it moves between list and command.
 */
#include "createsoundundocommand.h"

#include "skinsound.h"
#include "skinundosupport.h"

using namespace SkinUndoSupport;

CreateSoundUndoCommand::CreateSoundUndoCommand(const QSharedPointer<SkinModel2> &model, QString id,
                                               QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , soundId(id)
{
    log("CreateSoundUndoCommand::CreateSoundUndoCommand") << " | Filename: " << soundId;
}

CreateSoundUndoCommand::~CreateSoundUndoCommand()
{
    // Deleting a sound that is still listed would leave a dangling pointer in the document.
    if (owned)
        delete sound;
}

void CreateSoundUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    // The bytes are copied into the sound only here; changing data later doesn't affect it.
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
    // Ownership depends on the result, so a sound that wasn't taken out isn't deleted.
    owned = takeOutSound(*document, sound);
    log("CreateSoundUndoCommand::undo") << " | Filename: " << soundId;
}
