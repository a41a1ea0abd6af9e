#pragma once
// Add a sound to the skin's sound list. A sound stands in the list (which owns
// it) or in a command that took it out (which then owns it and deletes it).

#include "skinundocommand.h"

#include <QByteArray>

class SkinSound;

class CreateSoundUndoCommand : public SkinUndoCommand
{
public:
    // `id` is the sound file's base name; the bytes are set before the push.
    CreateSoundUndoCommand(const QSharedPointer<SkinModel2> &model, QString id, QUndoCommand *parent = nullptr);
    ~CreateSoundUndoCommand() override;
    void undo() override;
    void redo() override;

    QByteArray data;
    SkinSound *createdSound() const { return sound; }

private:
    QString soundId;
    SkinSound *sound = nullptr;
    bool owned = false;
};
