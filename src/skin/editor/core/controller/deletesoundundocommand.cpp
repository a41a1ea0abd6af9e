/*
 * Takes a sound out of the document's list and puts it back near its recorded index. Ownership
 * moves with it: the command deletes the sound only if destroyed while holding it.
 */
#include "deletesoundundocommand.h"

#include "skinsound.h"
#include "skinundosupport.h"

using namespace SkinUndoSupport;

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
    // Without ownership redo took nothing out, and inserting would list the sound twice.
    if (!document || !sound || !owned)
        return;
    // The list may have changed length: index 5 with three sounds becomes 3, the end, and -1
    // becomes 0.
    document->sounds.insert(qBound(0, index, int(document->sounds.size())), sound);
    owned = false;
    document->refresh();
    log("DeleteSoundUndoCommand::undo") << " | Id: " << idOf(sound);
}
