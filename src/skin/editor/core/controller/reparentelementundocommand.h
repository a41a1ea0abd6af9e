#pragma once
// Moves one element under another parent (last child there), keeping its
// place on the canvas; undo puts it back at its old place among its old
// siblings. Never merged.

#include "skinundocommand.h"

class ReparentElementUndoCommand : public SkinUndoCommand
{
public:
    ReparentElementUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element,
                               SkinElementSPtr newParent, QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;

private:
    // Under `to` at `index` (appended when negative), at the same canvas place.
    void moveUnder(const SkinElementSPtr &to, int index);

    SkinElementSPtr element;
    SkinElementSPtr newParent;
    SkinElementSPtr oldParent;
    int oldIndex;
};
