/*
 * Exchanges two nodes found by id, and undo simply performs the same exchange again.
 */
#include "swapnodesundocommand.h"

#include "fhundolog.h"

SwapNodesUndoCommand::SwapNodesUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr nodeA,
                                           FhPanoramaNodeSPtr nodeB, QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_nodeIdA(nodeA ? nodeA->nodeId() : QString()),
      m_nodeIdB(nodeB ? nodeB->nodeId() : QString())
{
    FH_UNDO_LOG;
}

SwapNodesUndoCommand::~SwapNodesUndoCommand() = default;

void SwapNodesUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    // Empty ids are stopped here because the lookup would take one for the master node. Both nodes
    // must be found, otherwise the order stays unchanged.
    if (!m_nodeIdA.isEmpty() && !m_nodeIdB.isEmpty()) {
        const FhPanoramaNodeSPtr a = project->nodeById(m_nodeIdA);
        const FhPanoramaNodeSPtr b = project->nodeById(m_nodeIdB);
        if (a && b)
            project->swapNodes(a, b);
    }
    FH_UNDO_LOG;
}

void SwapNodesUndoCommand::undo()
{
    if (!m_project.toStrongRef())
        return;
    // Swapping A and B twice gives the first order again, so no old positions need to be stored.
    redo();
    FH_UNDO_LOG;
}
