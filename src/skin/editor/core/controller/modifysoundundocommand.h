#pragma once
// Change a sound of the skin; the command owns its copies.

#include "skinpropertyids.h"
#include "skinundocommand.h"

class SkinSound;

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
