#pragma once
// Takes one element, with its subtree, out of its parent and puts it back
// at the place it had. The command keeps the element alive while it is out
// of the tree.

#include "skinundocommand.h"

class DeleteElementUndoCommand : public SkinUndoCommand
{
public:
    DeleteElementUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element,
                             QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;

private:
    SkinElementSPtr element;
    SkinElementSPtr parent;
    // Where the element stood when the last redo took it out.
    int index = -1;
};
