/*
 * Makes one place id the whole list of a node and brings the earlier list back on undo. The
 * constructor takes the snapshot, so it must run before the first redo; redo and undo each
 * overwrite the complete list and need no record of what changed. Both do nothing when resolve
 * yields no view.
 */
#include "streetviewaddreplaceplaceidundocommand.h"

#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramastreetviewproject.h"
#include "fhstreetviewcommandsupport.h"

using namespace FhCommandLookup;
using namespace FhStreetviewCommandSupport;

StreetviewAddReplacePlaceIdUndoCommand::StreetviewAddReplacePlaceIdUndoCommand(HlvPanoramaProjectSPtr project,
                                                                               FhPanoramaNodeSPtr node,
                                                                               const QString &placeId)
    : m_project(project), m_nodeId(node ? node->nodeId() : QString()), m_placeId(placeId)
{
    if (HlvConfigPanoramaStreetview *view = streetviewOf(node))
        m_oldList = view->getStringList(PlaceIdsKey);
}

StreetviewAddReplacePlaceIdUndoCommand::~StreetviewAddReplacePlaceIdUndoCommand() = default;

void StreetviewAddReplacePlaceIdUndoCommand::redo()
{
    const NodeStreetview s = resolve(m_project, m_nodeId);
    if (!s.view)
        return;
    // With A and B stored and C as the new id, the list becomes just C; undo then writes A and B
    // back in their old order.
    s.view->setStringList(PlaceIdsKey, QStringList{m_placeId});
    s.project->emitStreetviewDataChanged();
}

void StreetviewAddReplacePlaceIdUndoCommand::undo()
{
    const NodeStreetview s = resolve(m_project, m_nodeId);
    if (!s.view)
        return;
    s.view->setStringList(PlaceIdsKey, m_oldList);
    s.project->emitStreetviewDataChanged();
}
