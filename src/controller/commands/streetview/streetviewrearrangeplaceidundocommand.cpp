/*
 * Moves one place id to another position in a node's list. Redo saves the list as it stands at
 * that moment, checks both indexes against it and then moves the entry; undo writes the saved list
 * back whole, so it needs no reverse move.
 */
#include "streetviewrearrangeplaceidundocommand.h"

#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramastreetviewproject.h"
#include "fhstreetviewcommandsupport.h"

using namespace FhCommandLookup;
using namespace FhStreetviewCommandSupport;

StreetviewRearrangePlaceIdUndoCommand::StreetviewRearrangePlaceIdUndoCommand(HlvPanoramaProjectSPtr project,
                                                                             FhPanoramaNodeSPtr node, int oldIndex,
                                                                             int newIndex)
    : m_project(project), m_nodeId(node ? node->nodeId() : QString()), m_oldIndex(oldIndex), m_newIndex(newIndex)
{
}

StreetviewRearrangePlaceIdUndoCommand::~StreetviewRearrangePlaceIdUndoCommand() = default;

void StreetviewRearrangePlaceIdUndoCommand::redo()
{
    const NodeStreetview s = resolve(m_project, m_nodeId);
    if (!s.view)
        return;
    QStringList list = s.view->getStringList(PlaceIdsKey);
    // The copy has to be taken before the move, or undo would restore the new order.
    m_savedList = list;
    // QList::move needs both positions inside the list. With four entries 0 to 3 pass, while -1
    // and 4 leave the list as it is.
    m_changed = m_oldIndex >= 0 && m_oldIndex < list.size() && m_newIndex >= 0 && m_newIndex < list.size();
    if (m_changed) {
        // Moving 0 to 2 in A, B, C, D gives B, C, A, D.
        list.move(m_oldIndex, m_newIndex);
        s.view->setStringList(PlaceIdsKey, list);
    }
    s.project->emitStreetviewDataChanged();
}

void StreetviewRearrangePlaceIdUndoCommand::undo()
{
    const NodeStreetview s = resolve(m_project, m_nodeId);
    if (!s.view)
        return;
    if (m_changed)
        s.view->setStringList(PlaceIdsKey, m_savedList);
    m_changed = false;
    s.project->emitStreetviewDataChanged();
}
