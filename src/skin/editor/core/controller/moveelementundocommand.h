#pragma once
// Moves one element by a canvas pixel offset; the element stores the result
// in its own unit and anchor. Never merged: every move is its own step.

#include "skinundocommand.h"

class MoveElementUndoCommand : public SkinUndoCommand
{
public:
    MoveElementUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element, float dx, float dy,
                           QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;

private:
    void moveBy(float x, float y);

    SkinElementSPtr element;
    float dx;
    float dy;
};
