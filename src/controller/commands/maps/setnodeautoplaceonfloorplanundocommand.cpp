/*
 * Switches the auto-place flag of a node's existing placement on a map, with apply() serving both
 * undo() and redo().
 */
#include "setnodeautoplaceonfloorplanundocommand.h"

#include "fhcommandsupport.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramauserdata.h"
#include "fhplacementsupport.h"

using namespace FhPlacementSupport;

SetNodeAutoPlaceOnFloorplanUndoCommand::SetNodeAutoPlaceOnFloorplanUndoCommand(HlvPanoramaProjectSPtr project,
                                                                               const QString &nodeId,
                                                                               const QString &floorplanId,
                                                                               bool autoPlace)
    : m_project(project), m_nodeId(nodeId), m_floorplanId(floorplanId), m_new(autoPlace)
{
    // Must be read before the first redo overwrites the flag. Undo restores this value rather than
    // flipping the flag: if it was already true and autoPlace is true, it stays true after undo.
    if (HlvConfigPanoramaFloorplanCoordinates *entry = project ? entryOf(project->nodeById(nodeId), floorplanId)
                                                               : nullptr)
        m_old = entry->autoPlace();
}

SetNodeAutoPlaceOnFloorplanUndoCommand::~SetNodeAutoPlaceOnFloorplanUndoCommand() = default;

void SetNodeAutoPlaceOnFloorplanUndoCommand::apply(bool autoPlace)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = project->nodeById(m_nodeId);
    HlvConfigPanoramaFloorplanCoordinates *entry = entryOf(node, m_floorplanId);
    // With no such node or no placement on this map, nothing changes and no signal is sent.
    if (!entry)
        return;
    // Only the flag is written here; this command sets no position.
    entry->setAutoPlace(autoPlace);
    emit project->userdataUpdated(node);
}

void SetNodeAutoPlaceOnFloorplanUndoCommand::undo()
{
    apply(m_old);
}

void SetNodeAutoPlaceOnFloorplanUndoCommand::redo()
{
    apply(m_new);
}
