#pragma once
// CopyViewingParameterToTourNodesUndoCommand: writes the field(s) of one
// viewing parameter code from a source record into one target node (one
// command per target inside the copy macro); undo writes the target's former
// values back. Projections are not copied onto flat panoramas. Emits no
// signal. Holds the project weakly and the node by id.

#include "fhpropertycodes.h"
#include "fhviewingparameters.h"
#include "hlvpanoramaproject.h"

#include <QUndoCommand>
#include <QWeakPointer>

class CopyViewingParameterToTourNodesUndoCommand : public QUndoCommand
{
public:
    // The source record is copied; the caller keeps it.
    CopyViewingParameterToTourNodesUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node,
                                               const FhViewingParameters *source,
                                               ViewingParametersProperty property, QUndoCommand *parent = nullptr);
    ~CopyViewingParameterToTourNodesUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    // False when the project is gone.
    bool apply(const FhViewingParameters &values, bool isRedo);

    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    FhViewingParameters m_newValues;
    FhViewingParameters m_oldValues;
    int m_property;
    bool m_flat = false;
};
