#pragma once
// Undo commands for the skin's sound list. A sound stands in the list
// (which owns it) or in a command that took it out (which then owns it and
// deletes it when destroyed). A modify command owns its copies.

#include "skinpropertyids.h"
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

class ModifySoundUndoCommand : public SkinUndoCommand
{
public:
    // Takes ownership of `modified`, a copy of `sound` with one value changed.
    ModifySoundUndoCommand(const QSharedPointer<SkinModel2> &model, SkinSound *sound, SkinSound *modified,
                           SkinPropertyIds::PropertiesElements property, QUndoCommand *parent = nullptr);
    ~ModifySoundUndoCommand() override;
    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    void writeLog(const char *operation) const;

    SkinSound *sound;
    SkinSound *modified;
    SkinSound *oldValues = nullptr;
    SkinPropertyIds::PropertiesElements property;
};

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
