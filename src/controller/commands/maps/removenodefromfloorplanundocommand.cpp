/*
 * Takes a node's placement off a map and holds the removed entry until undo() gives that same
 * entry back to the node's user data.
 */
#include "removenodefromfloorplanundocommand.h"

#include "fhcommandsupport.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramauserdata.h"
#include "fhplacementsupport.h"

using namespace FhPlacementSupport;

RemoveNodeFromFloorplanUndoCommand::RemoveNodeFromFloorplanUndoCommand(HlvPanoramaProjectSPtr project,
                                                                       const QString &nodeId,
                                                                       const QString &floorplanId)
    : m_project(project), m_document(project ? project->document() : QDomDocument()), m_nodeId(nodeId), m_floorplanId(floorplanId)
{
}

RemoveNodeFromFloorplanUndoCommand::~RemoveNodeFromFloorplanUndoCommand()
{
    delete m_removedEntry.data();
}

void RemoveNodeFromFloorplanUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = project->nodeById(m_nodeId);
    HlvConfigPanoramaFloorplanCoordinates *entry = entryOf(node, m_floorplanId);
    if (!entry)
        return;
    // entryOf() found the entry through this same view, so the view is not null here.
    FhCommandSupport::userdataView(node)->removeFloorplanCoordinates(entry);
    m_removedEntry = entry;
    emit project->userdataUpdated(node);
}

void RemoveNodeFromFloorplanUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = project->nodeById(m_nodeId);
    HlvConfigPanoramaUserdata *userdata = FhCommandSupport::userdataView(node);
    // Without user data to take it, the entry stays with this command for a later undo or the
    // destructor.
    if (!userdata || !m_removedEntry)
        return;
    // The entry must return both to the DOM and to the view's list; with only one of them,
    // document and list would disagree.
    userdata->node().appendChild(m_removedEntry->node());
    userdata->floorplanCoordinatesList().append(m_removedEntry.data());
    // Ends the ownership: a pointer kept here would make the destructor delete an entry the node
    // uses again.
    m_removedEntry.clear();
    emit project->userdataUpdated(node);
}
