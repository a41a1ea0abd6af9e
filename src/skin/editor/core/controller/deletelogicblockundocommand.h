#pragma once
// Take a logic block out of an element; it lives on in the command.

#include "skinundocommand.h"

class DeleteLogicBlockUndoCommand : public SkinUndoCommand
{
public:
    DeleteLogicBlockUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element, int property,
                                QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    SkinElementSPtr element;
    int property;
    SkinElementLogicBlockSPtr removedBlock;
};
