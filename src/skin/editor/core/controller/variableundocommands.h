#pragma once
// Undo commands for the skin's variable list. A variable stands in the
// list (which owns it) or in a command that took it out (which then owns
// it and deletes it when destroyed).

#include "skinundocommand.h"

class SkinVariable;

class CreateVariableUndoCommand : public SkinUndoCommand
{
public:
    CreateVariableUndoCommand(const QSharedPointer<SkinModel2> &model, SkinVariable *var,
                              QUndoCommand *parent = nullptr);
    ~CreateVariableUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    SkinVariable *var;
    bool owned = false;
};

class DeleteVariableUndoCommand : public SkinUndoCommand
{
public:
    DeleteVariableUndoCommand(const QSharedPointer<SkinModel2> &model, SkinVariable *var,
                              QUndoCommand *parent = nullptr);
    ~DeleteVariableUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    SkinVariable *var;
    int removedIndex = -1;
    bool owned = false;
};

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

class RearrangeVariableUndoCommand : public SkinUndoCommand
{
public:
    RearrangeVariableUndoCommand(const QSharedPointer<SkinModel2> &model, int oldIndex, int newIndex,
                                 QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;

    int oldIndex;
    int newIndex;
};
