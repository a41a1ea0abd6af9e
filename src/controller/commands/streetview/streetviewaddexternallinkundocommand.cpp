/*
 * Adds one external photo id to a node's link list and takes it out again on undo. Both directions
 * announce the Street View change even when the list stayed the same, and do nothing when the
 * project or the node's view is gone.
 */
#include "streetviewaddexternallinkundocommand.h"

#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramastreetviewproject.h"
#include "fhstreetviewcommandsupport.h"

using namespace FhCommandLookup;
using namespace FhStreetviewCommandSupport;

StreetviewAddExternalLinkUndoCommand::StreetviewAddExternalLinkUndoCommand(HlvPanoramaProjectSPtr project,
                                                                           FhPanoramaNodeSPtr node,
                                                                           const QString &externalPhotoId)
    : m_project(project), m_node(node), m_link(externalPhotoId)
{
}

StreetviewAddExternalLinkUndoCommand::~StreetviewAddExternalLinkUndoCommand() = default;

void StreetviewAddExternalLinkUndoCommand::redo()
{
    const NodeStreetview s = resolve(m_project, m_node);
    if (!s.view)
        return;
    // False when the link was already there; undo then leaves that earlier entry in place.
    m_changed = addEntry(s.view, ExternalLinksKey, m_link);
    s.project->emitStreetviewDataChanged();
}

void StreetviewAddExternalLinkUndoCommand::undo()
{
    const NodeStreetview s = resolve(m_project, m_node);
    if (!s.view)
        return;
    if (m_changed)
        removeEntry(s.view, ExternalLinksKey, m_link);
    m_changed = false;
    s.project->emitStreetviewDataChanged();
}
