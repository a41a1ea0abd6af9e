/*
 * Swaps one place id for another in a node's list and swaps it back on undo. Redo keeps the result
 * of replaceEntry in m_changed, and undo acts on the list only if that flag is set.
 */
#include "streetviewchangeplaceidundocommand.h"

#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramastreetviewproject.h"
#include "fhstreetviewcommandsupport.h"

using namespace FhCommandLookup;
using namespace FhStreetviewCommandSupport;

StreetviewChangePlaceIdUndoCommand::StreetviewChangePlaceIdUndoCommand(HlvPanoramaProjectSPtr project,
                                                                       FhPanoramaNodeSPtr node,
                                                                       const QString &oldPlaceId,
                                                                       const QString &newPlaceId)
    : m_project(project), m_nodeId(node ? node->nodeId() : QString()), m_oldPlaceId(oldPlaceId),
      m_newPlaceId(newPlaceId)
{
}

StreetviewChangePlaceIdUndoCommand::~StreetviewChangePlaceIdUndoCommand() = default;

void StreetviewChangePlaceIdUndoCommand::redo()
{
    const NodeStreetview s = resolve(m_project, m_nodeId);
    if (!s.view)
        return;
    m_changed = replaceEntry(s.view, PlaceIdsKey, m_oldPlaceId, m_newPlaceId);
    s.project->emitStreetviewDataChanged();
}

void StreetviewChangePlaceIdUndoCommand::undo()
{
    const NodeStreetview s = resolve(m_project, m_nodeId);
    if (!s.view)
        return;
    // If the list held B but no A, a redo from A to B replaces nothing. Without this test, undo
    // would then turn the B that was already there into A.
    if (m_changed)
        replaceEntry(s.view, PlaceIdsKey, m_newPlaceId, m_oldPlaceId);
    // A later redo that finds no view returns before it sets the flag, so it has to be false
    // already.
    m_changed = false;
    s.project->emitStreetviewDataChanged();
}
