#pragma once
// Moves one element to another place in its parent's child list (the order
// of the element tree and of the skin file). Never merged.

#include "skinundocommand.h"

class RearrangeElementUndoCommand : public SkinUndoCommand
{
public:
    // `newIndex` counts in the list as it is before the move; past the end appends.
    RearrangeElementUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element, int newIndex,
                                QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;

    SkinElementSPtr element;
    SkinElementSPtr parent;
    int newIndex;
    int oldIndex;
    int insertIndex = -1;
};
