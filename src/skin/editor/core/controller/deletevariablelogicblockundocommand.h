#pragma once
// Take a skin variable's logic block out; it lives on in the command.

#include "skinundocommand.h"

class SkinVariable;

class DeleteVariableLogicBlockUndoCommand : public SkinUndoCommand
{
public:
    DeleteVariableLogicBlockUndoCommand(const QSharedPointer<SkinModel2> &model, SkinVariable *var,
                                        QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    SkinVariable *var;
    SkinElementLogicBlockSPtr removedBlock;
};
