#include "rearrangepanoramaelementsundocommand.h"

#include "fhpanoramaelement.h"
#include "fhundolog.h"

RearrangePanoramaElementsUndoCommand::RearrangePanoramaElementsUndoCommand(HlvPanoramaProjectSPtr project,
                                                                           FhPanoramaNodeSPtr node,
                                                                           FhPanoramaElement *element, int newIndex,
                                                                           QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_nodeId(node ? node->nodeId() : QString()),
      m_kind(element ? element->elementKind() : 0), m_newIndex(newIndex)
{
    if (node && element)
        m_oldIndex = int(node->elements().indexOf(element));
    FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Panorama Element Type: " << m_kind
                << " | Old Index: " << m_oldIndex << " | New Index: " << m_newIndex;
}

RearrangePanoramaElementsUndoCommand::~RearrangePanoramaElementsUndoCommand() = default;

bool RearrangePanoramaElementsUndoCommand::move(int from, int to)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return false;
    const FhPanoramaNodeSPtr node = m_nodeId.isEmpty() ? FhPanoramaNodeSPtr() : project->nodeById(m_nodeId);
    if (node && m_oldIndex >= 0) {
        QList<FhPanoramaElement *> &list = node->elements();
        if (from >= 0 && from < list.size() && to >= 0 && to < list.size())
            list.move(from, to);
    }
    return true;
}

void RearrangePanoramaElementsUndoCommand::redo()
{
    if (move(m_oldIndex, m_newIndex))
        FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Panorama Element Type: " << m_kind
                    << " | Old Index: " << m_oldIndex << " | New Index: " << m_newIndex;
}

void RearrangePanoramaElementsUndoCommand::undo()
{
    if (move(m_newIndex, m_oldIndex))
        FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Panorama Element Type: " << m_kind
                    << " | Old Index: " << m_oldIndex << " | New Index: " << m_newIndex;
}
