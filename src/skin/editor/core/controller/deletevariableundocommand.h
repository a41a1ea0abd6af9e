#pragma once
// Take a variable out of the skin's list; the command then owns it and deletes
// it when destroyed.

#include "skinundocommand.h"

class SkinVariable;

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
