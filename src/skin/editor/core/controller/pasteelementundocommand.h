#pragma once
// Adds ready-made elements (pasted ones, a component's, a marker made from
// a tour node) at the end of a parent's children and selects them, as one
// step however many there are: the children are added in one pass, and the
// warnings and views are refreshed once. The same element objects come back
// on every redo; while undone the command alone keeps them alive.

#include "skinundocommand.h"

class PasteElementUndoCommand : public SkinUndoCommand
{
public:
    // A null `parent` means the root.
    PasteElementUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element, SkinElementSPtr parent,
                            QUndoCommand *parentCommand = nullptr);
    PasteElementUndoCommand(const QSharedPointer<SkinModel2> &model, QList<SkinElementSPtr> elements,
                            SkinElementSPtr parent, QUndoCommand *parentCommand = nullptr);

    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation, const SkinElementSPtr &parentShown) const;

    QList<SkinElementSPtr> elements;
    SkinElementSPtr parent;
};
