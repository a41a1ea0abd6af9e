/*
 * Moves a node that is already placed on a map, and moves it back. undo() and redo() call apply()
 * with the old or the new position, so both take the same path. No pointer to the entry is kept
 * between steps, so the command still works when the entry has meanwhile been replaced by another
 * for the same map.
 */
#include "movenodeonfloorplanundocommand.h"

#include "fhcommandsupport.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramauserdata.h"
#include "fhplacementsupport.h"

using namespace FhPlacementSupport;

MoveNodeOnFloorplanUndoCommand::MoveNodeOnFloorplanUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId,
                                                               const QString &floorplanId, int x, int y)
    : m_project(project), m_nodeId(nodeId), m_floorplanId(floorplanId), m_newX(x), m_newY(y)
{
    // Must be read before the first redo overwrites the position.
    if (HlvConfigPanoramaFloorplanCoordinates *entry = project ? entryOf(project->nodeById(nodeId), floorplanId)
                                                               : nullptr) {
        m_oldX = entry->x();
        m_oldY = entry->y();
    }
}

MoveNodeOnFloorplanUndoCommand::~MoveNodeOnFloorplanUndoCommand() = default;

void MoveNodeOnFloorplanUndoCommand::apply(int x, int y)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = project->nodeById(m_nodeId);
    HlvConfigPanoramaFloorplanCoordinates *entry = entryOf(node, m_floorplanId);
    // A move never creates a placement; without one, nothing changes.
    if (!entry)
        return;
    entry->setX(x);
    entry->setY(y);
    emit project->userdataUpdated(node);
}

void MoveNodeOnFloorplanUndoCommand::undo()
{
    apply(m_oldX, m_oldY);
}

void MoveNodeOnFloorplanUndoCommand::redo()
{
    apply(m_newX, m_newY);
}
