#pragma once
// Change a variable of the skin; the command owns its copies.

#include "skinundocommand.h"

class SkinVariable;

// Replaces a variable in its place by an edited copy (sharing its logic
// block). Consecutive value edits of one number variable merge.
class ModifyVariableUndoCommand : public SkinUndoCommand
{
public:
    ModifyVariableUndoCommand(const QSharedPointer<SkinModel2> &model, SkinVariable *var, SkinVariable *modVar,
                              QUndoCommand *parent = nullptr);
    ~ModifyVariableUndoCommand() override;
    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    // Puts `to` where `from` stands and points the shared block at `to`.
    void swapIn(SkinModel2 &document, SkinVariable *from, SkinVariable *to);

    SkinVariable *var;
    SkinVariable *modVar;
    bool applied = false;
};
