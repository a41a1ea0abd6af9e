/*
 * Moves a node next to the node at a target index and moves it back on undo. The target index is
 * fixed at construction, while the old index is read by each redo just before the move, so undo
 * depends on a redo having run.
 */
#include "rearrangenodeundocommand.h"

#include "fhundolog.h"

RearrangeNodeUndoCommand::RearrangeNodeUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node,
                                                   FhPanoramaNodeSPtr targetNode, bool after, QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_nodeId(node ? node->nodeId() : QString()), m_after(after)
{
    if (project)
        m_targetIndex = project->indexOfNode(targetNode);
    FH_UNDO_LOG << " | NodeId: " << FhUndoLog::idOrNull(m_nodeId) << " | New Index: " << m_targetIndex
                << " | After: " << m_after;
}

RearrangeNodeUndoCommand::~RearrangeNodeUndoCommand() = default;

void RearrangeNodeUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = m_nodeId.isEmpty() ? FhPanoramaNodeSPtr() : project->nodeById(m_nodeId);
    if (node) {
        m_oldIndex = project->indexOfNode(node);
        project->moveNode(m_targetIndex, node, m_after);
    }
    FH_UNDO_LOG << " | NodeId: " << (node ? m_nodeId : QStringLiteral("null")) << " | New Index: " << m_targetIndex
                << " | After: " << m_after;
}

void RearrangeNodeUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = m_nodeId.isEmpty() ? FhPanoramaNodeSPtr() : project->nodeById(m_nodeId);
    // The old index is -1 until a redo has found the node. Example: in A B C D E, moving E before
    // B gives A E B C D. The old index 4 now holds D, and as 1 < 4, E goes after D, which restores
    // the order.
    if (node && m_oldIndex >= 0) {
        // A node that moved towards the front goes back after the node now at
        // its old place; one that moved back goes before it.
        project->moveNode(m_oldIndex, node, m_targetIndex < m_oldIndex);
    }
    FH_UNDO_LOG << " | NodeId: " << (node ? m_nodeId : QStringLiteral("null")) << " | New Index: " << m_targetIndex
                << " | After: " << m_after;
}
