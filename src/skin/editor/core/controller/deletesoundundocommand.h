#pragma once
// Take a sound out of the skin's list; the command then owns it and deletes it
// when destroyed.

#include "skinundocommand.h"

class SkinSound;

class DeleteSoundUndoCommand : public SkinUndoCommand
{
public:
    DeleteSoundUndoCommand(const QSharedPointer<SkinModel2> &model, SkinSound *sound, QUndoCommand *parent = nullptr);
    ~DeleteSoundUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    SkinSound *sound;
    int index = -1;
    bool owned = false;
};
