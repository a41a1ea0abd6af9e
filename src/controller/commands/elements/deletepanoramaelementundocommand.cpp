/*
 * Takes an element out of its node and keeps it for undo, which returns the same object to the
 * index it had. The ownership flag tells where the element is: redo needs it clear, undo needs it
 * set, so repeating either one does nothing. Connections are updated after the list has changed
 * and before the signal goes out.
 */
#include "deletepanoramaelementundocommand.h"

#include "fhpanoramaelement.h"
#include "fhundolog.h"

using namespace FhCommandSupport;

DeletePanoramaElementUndoCommand::DeletePanoramaElementUndoCommand(HlvPanoramaProjectSPtr project,
                                                                   FhPanoramaNodeSPtr node,
                                                                   FhPanoramaElement *element, QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_nodeId(node ? node->nodeId() : QString())
{
    // The index is saved now, so the first redo can still find the element by place if the node is
    // rebuilt before it.
    m_element.capture(element, node && element ? int(node->elements().indexOf(element)) : -1);
    FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Panorama Element Type: " << m_element.kind;
}

DeletePanoramaElementUndoCommand::~DeletePanoramaElementUndoCommand()
{
    // Only a removed element is deleted; after undo the node has it.
    if (m_owned && m_element.element)
        m_element.element->deleteLater();
}

void DeletePanoramaElementUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = m_nodeId.isEmpty() ? FhPanoramaNodeSPtr() : project->nodeById(m_nodeId);
    FhPanoramaElement *element = node && !m_owned ? m_element.resolve(*node) : nullptr;
    // Read afresh at each redo, as the element may have moved since. With no element found it is
    // -1, which also stops undo.
    m_index = element ? int(node->elements().indexOf(element)) : -1;
    if (element) {
        if (project->activePanoramaElement() == element)
            project->setActivePanoramaElement(nullptr, true);
        if (needsPatchRefresh(element, node))
            node->touchElements();
        takeElement(*project, node, m_index);
        // The reference now follows the object actually removed, which may be a rebuilt one.
        m_element.capture(element, m_index);
        m_owned = true;
        if (takesPartInConnections(element))
            project->updateConnections();
        emit project->panoramaElementRemoved();
    }
    FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Panorama Element Type: " << m_element.kind;
}

void DeletePanoramaElementUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = m_nodeId.isEmpty() ? FhPanoramaNodeSPtr() : project->nodeById(m_nodeId);
    FhPanoramaElement *element = m_element.element.data();
    if (node && element && m_owned && m_index >= 0) {
        // The captured index stays valid after this, so the next redo can look there.
        putElement(*project, node, element, m_index);
        if (needsPatchRefresh(element, node))
            node->touchElements();
        m_owned = false;
        if (takesPartInConnections(element))
            project->updateConnections();
        emit project->panoramaElementAdded();
    }
    FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Panorama Element Type: " << m_element.kind;
}
