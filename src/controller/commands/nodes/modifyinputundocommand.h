#pragma once
// ModifyInputUndoCommand: one edit of a node's input, naming one or several
// input fields by their codes. Keeps the new record it is given and the old
// one read at construction, and writes the named fields of either. Edits of
// video level, field of view and levelling merge. Holds the project weakly
// and the node by id.

#include "fhpanoinput.h"
#include "fhpropertycodes.h"
#include "hlvpanoramaproject.h"

#include <QUndoCommand>
#include <QWeakPointer>
#include <memory>

class ModifyInputUndoCommand : public QUndoCommand
{
public:
    // Takes ownership of newInput.
    ModifyInputUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node, FhPanoInput *newInput,
                           PanoInputPropertySet properties, QUndoCommand *parent = nullptr);
    ~ModifyInputUndoCommand() override;

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    std::unique_ptr<FhPanoInput> m_newInput;
    FhPanoInput m_oldInput;
    PanoInputPropertySet m_properties;
};
