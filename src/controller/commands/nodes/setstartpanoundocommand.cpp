/*
 * Switches the tour's start node between two ids recorded at construction, the new one on redo and
 * the previous one on undo. Both directions use apply, which resolves the id at that moment.
 */
#include "setstartpanoundocommand.h"

#include "fhundolog.h"

SetStartPanoUndoCommand::SetStartPanoUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node,
                                                 QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_newStartId(node ? node->nodeId() : QString())
{
    // Without a previous start node the old id stays empty, and undo then clears the start node
    // again.
    if (project) {
        if (const FhPanoramaNodeSPtr start = project->startNode())
            m_oldStartId = start->nodeId();
    }
    FH_UNDO_LOG << " | NodeId: " << FhUndoLog::idOrNull(m_newStartId);
}

SetStartPanoUndoCommand::~SetStartPanoUndoCommand() = default;

bool SetStartPanoUndoCommand::apply(const QString &nodeId)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return false;
    // An empty id would name the master node; here it means none.
    const FhPanoramaNodeSPtr node = nodeId.isEmpty() ? FhPanoramaNodeSPtr() : project->nodeById(nodeId);
    // A null node is passed on deliberately: it clears the start node.
    project->setStartNode(node);
    return true;
}

void SetStartPanoUndoCommand::redo()
{
    if (apply(m_newStartId))
        FH_UNDO_LOG << " | NodeId: " << FhUndoLog::idOrNull(m_newStartId);
}

void SetStartPanoUndoCommand::undo()
{
    if (apply(m_oldStartId))
        FH_UNDO_LOG << " | NodeId: " << FhUndoLog::idOrNull(m_newStartId);
}
