#pragma once
// Takes elements, each with its subtree, out of their parents and puts them
// back at the places they had, as one step however many there are: each
// parent's children are changed in one pass, and the warnings and views are
// refreshed once. The command keeps the elements alive while they are out
// of the tree.

#include "skinundocommand.h"

class DeleteElementUndoCommand : public SkinUndoCommand
{
public:
    DeleteElementUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element,
                             QUndoCommand *parent = nullptr);
    // None of `elements` may lie inside another of them.
    DeleteElementUndoCommand(const QSharedPointer<SkinModel2> &model, QList<SkinElementSPtr> elements,
                             QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;

    QList<SkinElementSPtr> elements;
    // Where the elements stood when the last redo took them out.
    QList<SkinElement::Place> places;
};
