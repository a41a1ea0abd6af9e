#pragma once
// Adds one ready-made element (a pasted one, a component, a marker made
// from a tour node) at the end of a parent's children and selects it. The
// same element object comes back on every redo; while undone the command
// alone keeps it alive.

#include "skinundocommand.h"

class PasteElementUndoCommand : public SkinUndoCommand
{
public:
    // A null `parent` means the root.
    PasteElementUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element, SkinElementSPtr parent,
                            QUndoCommand *parentCommand = nullptr);

    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation, const SkinElementSPtr &parentShown) const;

    SkinElementSPtr element;
    SkinElementSPtr parent;
};
