#pragma once
// Give an element a logic block: the new one replaces the element's block of the
// same logic property and goes last. The block taken out lives on in the command.

#include "skinundocommand.h"

class CreateModifyLogicBlockUndoCommand : public SkinUndoCommand
{
public:
    CreateModifyLogicBlockUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element,
                                      SkinElementLogicBlockSPtr lb, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    SkinElementSPtr element;
    SkinElementLogicBlockSPtr lb;
    SkinElementLogicBlockSPtr previousBlock;
};
