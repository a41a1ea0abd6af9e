#pragma once
// Undo commands for an element's action and modifier lists: create,
// modify (replace in place), rearrange and delete. Entries are found by
// identity; the commands hold them by shared pointer, so an entry out of
// its list lives on in its command. Action changes recompute the element
// warnings (targets, variables, filters); modifier changes and
// rearranging an action only refresh.

#include "skinrecords.h"
#include "skinundocommand.h"

class CreateActionUndoCommand : public SkinUndoCommand
{
public:
    CreateActionUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element,
                            SkinElementActionSPtr action, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;
    SkinElementSPtr element;
    SkinElementActionSPtr action;
};

class DeleteActionUndoCommand : public SkinUndoCommand
{
public:
    DeleteActionUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element,
                            SkinElementActionSPtr action, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;
    SkinElementSPtr element;
    SkinElementActionSPtr action;
    int removedIndex = -1;
};

class ModifyActionUndoCommand : public SkinUndoCommand
{
public:
    // `originalActionIndex` names the action replaced, in the list as it is now.
    ModifyActionUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element,
                            SkinElementActionSPtr modifiedAction, int originalActionIndex,
                            QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;
    SkinElementSPtr element;
    SkinElementActionSPtr modifiedAction;
    SkinElementActionSPtr replacedAction;
};

class RearrangeActionUndoCommand : public SkinUndoCommand
{
public:
    // `newIndex` counts in the list before the move (its size: after the last).
    RearrangeActionUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element,
                               SkinElementActionSPtr action, int newIndex, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;
    SkinElementSPtr element;
    SkinElementActionSPtr action;
    int oldIndex = -1;
    int newIndex = 0;
    int insertIndex = 0;
};

class CreateModifierUndoCommand : public SkinUndoCommand
{
public:
    CreateModifierUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element,
                              SkinElementModifierSPtr modifier, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;
    SkinElementSPtr element;
    SkinElementModifierSPtr modifier;
};

class DeleteModifierUndoCommand : public SkinUndoCommand
{
public:
    DeleteModifierUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element,
                              SkinElementModifierSPtr modifier, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;
    SkinElementSPtr element;
    SkinElementModifierSPtr modifier;
    int removedIndex = -1;
};

class ModifyModifierUndoCommand : public SkinUndoCommand
{
public:
    ModifyModifierUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element,
                              SkinElementModifierSPtr modifiedModifier, SkinElementModifierSPtr originalModifier,
                              QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;
    SkinElementSPtr element;
    SkinElementModifierSPtr modifiedModifier;
    SkinElementModifierSPtr replacedModifier;
};

class RearrangeModifierUndoCommand : public SkinUndoCommand
{
public:
    RearrangeModifierUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element,
                                 SkinElementModifierSPtr modifier, int newIndex, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;
    SkinElementSPtr element;
    SkinElementModifierSPtr modifier;
    int oldIndex = -1;
    int newIndex = 0;
    int insertIndex = 0;
};
