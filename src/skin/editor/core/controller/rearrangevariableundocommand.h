#pragma once
// Move a variable to another place in the skin's variable list.

#include "skinundocommand.h"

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
