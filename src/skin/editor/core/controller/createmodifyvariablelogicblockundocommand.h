#pragma once
// Give a skin variable its logic block (one each), replacing the old one, which
// lives on in the command. Variables are not owned here.

#include "skinundocommand.h"

class SkinVariable;

class CreateModifyVariableLogicBlockUndoCommand : public SkinUndoCommand
{
public:
    CreateModifyVariableLogicBlockUndoCommand(const QSharedPointer<SkinModel2> &model, SkinVariable *var,
                                              SkinElementLogicBlockSPtr lb, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    SkinVariable *var;
    SkinElementLogicBlockSPtr lb;
    SkinElementLogicBlockSPtr previousBlock;
};
