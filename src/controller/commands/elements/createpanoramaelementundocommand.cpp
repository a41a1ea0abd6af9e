/*
 * Inserts a ready-made element into a node and takes it out again on undo. The ownership flag
 * separates the two states: redo acts only while the command holds the element, undo only while
 * the node does. Each successful step flips the flag, then updates connections where the element
 * takes part in them, and last tells the project's listeners.
 */
#include "createpanoramaelementundocommand.h"

#include "fhpanoramaelement.h"
#include "fhundolog.h"

using namespace FhCommandSupport;

CreatePanoramaElementUndoCommand::CreatePanoramaElementUndoCommand(HlvPanoramaProjectSPtr project,
                                                                   FhPanoramaNodeSPtr node,
                                                                   FhPanoramaElement *element, QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_nodeId(node ? node->nodeId() : QString())
{
    // The element gets its node id before it is in the node's list.
    if (element)
        element->setNodeId(m_nodeId);
    // It has no place in the node yet, hence -1; redo records the real index.
    m_element.capture(element, -1);
    FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Panorama Element Type: " << m_element.kind;
}

CreatePanoramaElementUndoCommand::~CreatePanoramaElementUndoCommand()
{
    if (m_owned && m_element.element)
        m_element.element->deleteLater();
}

void CreatePanoramaElementUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = m_nodeId.isEmpty() ? FhPanoramaNodeSPtr() : project->nodeById(m_nodeId);
    FhPanoramaElement *element = m_element.element.data();
    if (node && element && m_owned) {
        const QList<FhPanoramaElement *> &list = node->elements();
        int index = int(list.size());
        // The search runs from the back. If entries 0 and 2 of four match, the new element goes in
        // at 3, before the last one. Without a match it goes to the end.
        for (int i = int(list.size()) - 1; i >= 0; --i) {
            if (sameInsertionKind(list.at(i), element)) {
                index = i + 1;
                break;
            }
        }
        putElement(*project, node, element, index);
        // Captured again with its index, so undo can find the element by place, kind and id if the
        // node is rebuilt.
        m_element.capture(element, index);
        m_owned = false;
        if (needsPatchRefresh(element, node))
            node->touchElements();
        if (takesPartInConnections(element))
            project->updateConnections();
        emit project->panoramaElementAdded();
    }
    FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Panorama Element Type: " << m_element.kind;
}

void CreatePanoramaElementUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = m_nodeId.isEmpty() ? FhPanoramaNodeSPtr() : project->nodeById(m_nodeId);
    // After the project rebuilt the node, its element stands at the place
    // this command put it; the old object is no longer the one to take.
    FhPanoramaElement *element = node && !m_owned ? m_element.resolve(*node) : nullptr;
    if (element) {
        takeElement(*project, node, int(node->elements().indexOf(element)));
        // An element outside the node must not stay the active one.
        if (project->activePanoramaElement() == element)
            project->setActivePanoramaElement(nullptr, true);
        if (needsPatchRefresh(element, node))
            node->touchElements();
        // The element found may be a rebuilt object, so the reference moves to it; the next redo
        // and the destructor then work on the object really taken out.
        m_element.element = element;
        m_owned = true;
        if (takesPartInConnections(element))
            project->updateConnections();
        emit project->panoramaElementRemoved();
    }
    FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Panorama Element Type: " << m_element.kind;
}
