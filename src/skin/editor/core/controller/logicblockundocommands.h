#pragma once
// Undo commands for logic blocks: of elements (one block per logic
// property, a new one replacing the old and going last) and of skin
// variables (one block each). Blocks are shared pointers and live on in
// the command that took them out; variables are not owned here.

#include "skinundocommand.h"

class SkinVariable;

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
