/*
 * Places a node on a map by adding a new coordinates entry to its user data, and takes that entry
 * out again on undo.
 */
#include "putnodeonfloorplanundocommand.h"

#include "fhcommandsupport.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramauserdata.h"
#include "fhplacementsupport.h"

using namespace FhPlacementSupport;

PutNodeOnFloorplanUndoCommand::PutNodeOnFloorplanUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId,
                                                             const QString &floorplanId, int x, int y)
    : m_project(project), m_document(project ? project->document() : QDomDocument()), m_nodeId(nodeId), m_floorplanId(floorplanId), m_x(x), m_y(y)
{
}

// m_undone decides who deletes the entry: after an undo it is outside the user data and falls to
// this command, after a redo the user data holds it. If the entry is already gone, the guarded
// pointer is null and the delete does nothing.
PutNodeOnFloorplanUndoCommand::~PutNodeOnFloorplanUndoCommand()
{
    if (m_undone)
        delete m_entry.data();
}

void PutNodeOnFloorplanUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = project->nodeById(m_nodeId);
    if (HlvConfigPanoramaUserdata *userdata = FhCommandSupport::userdataView(node)) {
        // Every redo makes a new entry; the one an undo took out is dropped.
        if (m_undone)
            delete m_entry.data();
        m_entry = userdata->addFloorplanCoordinates();
        m_entry->setFloorplanId(m_floorplanId);
        m_entry->setX(m_x);
        m_entry->setY(m_y);
    }
    // From here on the destructor leaves the entry alone.
    m_undone = false;
    if (node)
        emit project->userdataUpdated(node);
}

void PutNodeOnFloorplanUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = project->nodeById(m_nodeId);
    // Removes exactly the entry that redo() added, not another one of this node for the same map.
    if (HlvConfigPanoramaUserdata *userdata = FhCommandSupport::userdataView(node); userdata && m_entry)
        userdata->removeFloorplanCoordinates(m_entry.data());
    m_undone = true;
    if (node)
        emit project->userdataUpdated(node);
}
