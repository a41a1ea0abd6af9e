#pragma once
// CopyInputParameterToTourNodesUndoCommand: writes one input field of a
// source record into one target node (one command per target inside the
// copy macro); undo writes the target's own former value back. Only the type,
// file names, stereo order, field of view and levelling fields are copied.
// Holds the project weakly and the node by id.

#include "fhpanoinput.h"
#include "fhpropertycodes.h"
#include "hlvpanoramaproject.h"

#include <QUndoCommand>
#include <QWeakPointer>

class CopyInputParameterToTourNodesUndoCommand : public QUndoCommand
{
public:
    // The source record is copied; the caller keeps it.
    CopyInputParameterToTourNodesUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node,
                                             const FhPanoInput *source, PanoInputProperty property,
                                             QUndoCommand *parent = nullptr);
    ~CopyInputParameterToTourNodesUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    // False when the project is gone.
    bool apply(const FhPanoInput &record);

    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    FhPanoInput m_newInput;
    FhPanoInput m_oldInput;
    int m_property;
};
