#pragma once
// Add a variable to the skin's variable list. A variable stands in the list
// (which owns it) or in a command that took it out (which then owns it).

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
