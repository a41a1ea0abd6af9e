/*
 * Removes a tour node and the hotspots in other nodes that point to it, and rebuilds both on undo.
 * Redo first takes the hotspots out, then copies the node's element and index, then removes the
 * node. Undo removes any replacement node, inserts the copy and hands the hotspots back. Hotspots
 * are owned by the command between being taken out and being put back, and the destructor deletes
 * those still held.
 */
#include "removenodeundocommand.h"

#include "fhcommandsupport.h"
#include "fhpanoramaelementhotspot.h"
#include "fhundolog.h"
#include "hlvconfigpanorama.h"

RemoveNodeUndoCommand::RemoveNodeUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node,
                                             QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_nodeId(node ? node->nodeId() : QString())
{
    // Both facts are read before the first redo changes the project, and later redo and undo runs
    // rely on them.
    if (project && node) {
        m_wasStart = project->startNode() == node;
        m_wasOnly = project->nodeCount() == 1;
    }
    FH_UNDO_LOG << " | NodeId: " << FhUndoLog::idOrNull(m_nodeId);
}

RemoveNodeUndoCommand::~RemoveNodeUndoCommand()
{
    // What is still held here is outside every node.
    for (const QList<FhPanoramaElement *> &elements : std::as_const(m_removedLinks))
        qDeleteAll(elements);
}

// Deletes the hotspots held for one node and forgets their indices. For an id with no entry, take
// returns an empty list and nothing happens.
void RemoveNodeUndoCommand::dropLinks(const QString &nodeId)
{
    qDeleteAll(m_removedLinks.take(nodeId));
    m_removedLinkIndices.remove(nodeId);
}

void RemoveNodeUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const QString oldBasePath = project->basePath(true);
    const FhPanoramaNodeSPtr node = m_nodeId.isEmpty() ? FhPanoramaNodeSPtr() : project->nodeById(m_nodeId);
    // Reset first, so that a redo which finds no node to remove leaves undo nothing to insert.
    m_removed = false;

    if (node && node != project->masterNode()) {
        for (const FhPanoramaNodeSPtr &other : project->nodeList()) {
            if (other == node)
                continue;
            QList<FhPanoramaElement *> taken;
            QList<int> indices;
            // The loop runs over its own copy of the list, since takeElement changes the node's
            // list meanwhile.
            const QList<FhPanoramaElement *> elements = other->elements();
            for (FhPanoramaElement *element : elements) {
                auto *hotspot = qobject_cast<FhPanoramaElementHotspot *>(element);
                if (!hotspot)
                    continue;
                const QString url = hotspot->url();
                // A link names its target as "{id}".
                if (url.size() < 2 || url.mid(1, url.size() - 2) != m_nodeId)
                    continue;
                // The index is looked up in the live list, after earlier hotspots have left it.
                // Links at places 1 and 3 are therefore recorded as 1 and 2, and undo has to put
                // them back in reverse order.
                const int index = int(other->elements().indexOf(element));
                indices.append(index);
                taken.append(FhCommandSupport::takeElement(*project, other, index));
            }
            if (!taken.isEmpty()) {
                // Hotspots that an earlier undo could not return may still be stored under this
                // id. Inserting over them would lose the pointers, so they are deleted first.
                dropLinks(other->nodeId());
                m_removedLinks.insert(other->nodeId(), taken);
                m_removedLinkIndices.insert(other->nodeId(), indices);
            }
        }

        // The elements must be in the config before the node is detached, because undo rebuilds
        // the node from that copy.
        node->writeElementsToConfig();
        m_nodeElement = FhCommandSupport::detachNode(*project, node->config() ? node->config()->element() : QDomNode());
        // Read while the node is still in the list and before a replacement is added.
        m_index = project->indexOfNode(node);
        if (m_wasStart)
            project->writeStartNode(0);
        // A sole node gets its replacement before it is removed. The id is kept so that undo can
        // find the replacement and remove it.
        if (m_wasOnly) {
            const FhPanoramaNodeSPtr replacement = project->createNode(true);
            m_replacementId = replacement->nodeId();
            project->setCurrentNode(replacement);
        }
        project->removeNode(node, true);
        m_removed = !m_nodeElement.isNull();
    }

    if (project->basePath(true) != oldBasePath)
        emit project->basePathChanged();
    emit project->tourPixelsChanged();
    // The links into the node went with it: the other nodes' counts change.
    project->updateConnections();
    FH_UNDO_LOG << " | NodeId: " << (node ? m_nodeId : QStringLiteral("null"));
}

void RemoveNodeUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const QString oldBasePath = project->basePath(true);

    // The replacement goes before the old node returns, because m_index was taken from a list
    // without it.
    if (m_wasOnly && !m_replacementId.isEmpty()) {
        const FhPanoramaNodeSPtr replacement = project->nodeById(m_replacementId);
        if (replacement && replacement != project->masterNode())
            project->removeNode(replacement, true);
        m_replacementId.clear();
    }

    FhPanoramaNodeSPtr node;
    if (m_removed) {
        node = FhCommandSupport::insertDetached(*project, m_nodeElement, m_index);
        FhCommandSupport::loadImage(node);
        emit project->nodeMetaDataReady(node);
        emit project->tourPixelsChanged();
        if (m_wasStart)
            project->setStartNode(node);
        m_removed = false;
    }

    // The keys are copied first, as the loop takes entries out of the map.
    const QStringList linkedIds = m_removedLinks.keys();
    for (const QString &id : linkedIds) {
        const FhPanoramaNodeSPtr linked = project->nodeById(id);
        if (!linked || linked == project->masterNode())
            continue; // kept here; a later redo or the destructor deals with them
        // Taking the entries out of the maps ends this command's ownership, so the destructor will
        // not delete hotspots that are back in a node.
        QList<FhPanoramaElement *> elements = m_removedLinks.take(id);
        QList<int> indices = m_removedLinkIndices.take(id);
        // Last taken goes in first. With recorded places 1 and 2, inserting at 2 and then at 1
        // brings the links back to 1 and 3.
        while (!elements.isEmpty())
            FhCommandSupport::putElement(*project, linked, elements.takeLast(), indices.isEmpty() ? 0 : indices.takeLast());
    }

    if (project->basePath(true) != oldBasePath)
        emit project->basePathChanged();
    // Counted again once the node and the links into it are back.
    project->updateConnections();
    if (node && !project->currentNode())
        project->setCurrentNode(node);
    FH_UNDO_LOG << " | NodeId: " << (node ? node->nodeId() : QStringLiteral("null"));
}
