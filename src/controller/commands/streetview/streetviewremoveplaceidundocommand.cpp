/*
 * Removes one place id from a node's list and adds it again on undo. Redo stores in m_changed
 * whether removeEntry took something out, and undo adds the id only in that case.
 */
#include "streetviewremoveplaceidundocommand.h"

#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramastreetviewproject.h"
#include "fhstreetviewcommandsupport.h"

using namespace FhCommandLookup;
using namespace FhStreetviewCommandSupport;

StreetviewRemovePlaceIdUndoCommand::StreetviewRemovePlaceIdUndoCommand(HlvPanoramaProjectSPtr project,
                                                                       FhPanoramaNodeSPtr node, const QString &placeId)
    : m_project(project), m_nodeId(node ? node->nodeId() : QString()), m_placeId(placeId)
{
}

StreetviewRemovePlaceIdUndoCommand::~StreetviewRemovePlaceIdUndoCommand() = default;

void StreetviewRemovePlaceIdUndoCommand::redo()
{
    const NodeStreetview s = resolve(m_project, m_nodeId);
    if (!s.view)
        return;
    m_changed = removeEntry(s.view, PlaceIdsKey, m_placeId);
    s.project->emitStreetviewDataChanged();
}

void StreetviewRemovePlaceIdUndoCommand::undo()
{
    const NodeStreetview s = resolve(m_project, m_nodeId);
    if (!s.view)
        return;
    // The command remembers the id but no position, so addEntry decides where it goes. Without the
    // test, an id that was never in the list would appear there after undo.
    if (m_changed)
        addEntry(s.view, PlaceIdsKey, m_placeId);
    m_changed = false;
    s.project->emitStreetviewDataChanged();
}
