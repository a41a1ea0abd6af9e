/*
 * Exchanges one external link of a node for another, with undo running the same replacement in the
 * other direction. The flag m_changed carries the outcome of redo to undo, which clears it after
 * use.
 */
#include "streetviewmodifyexternallinkundocommand.h"

#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramastreetviewproject.h"
#include "fhstreetviewcommandsupport.h"

using namespace FhCommandLookup;
using namespace FhStreetviewCommandSupport;

StreetviewModifyExternalLinkUndoCommand::StreetviewModifyExternalLinkUndoCommand(HlvPanoramaProjectSPtr project,
                                                                                 FhPanoramaNodeSPtr node,
                                                                                 const QString &oldExternalPhotoId,
                                                                                 const QString &newExternalPhotoId)
    : m_project(project), m_node(node), m_oldLink(oldExternalPhotoId), m_newLink(newExternalPhotoId)
{
}

StreetviewModifyExternalLinkUndoCommand::~StreetviewModifyExternalLinkUndoCommand() = default;

void StreetviewModifyExternalLinkUndoCommand::redo()
{
    // The lookup starts from the held node, not from a node id, so the command has no id to keep.
    const NodeStreetview s = resolve(m_project, m_node);
    if (!s.view)
        return;
    m_changed = replaceEntry(s.view, ExternalLinksKey, m_oldLink, m_newLink);
    s.project->emitStreetviewDataChanged();
}

void StreetviewModifyExternalLinkUndoCommand::undo()
{
    const NodeStreetview s = resolve(m_project, m_node);
    if (!s.view)
        return;
    // The arguments are in reverse order here: after redo the entry reads m_newLink, so that is
    // the text to search for. A redo that replaced nothing leaves no entry of its own to search
    // for.
    if (m_changed)
        replaceEntry(s.view, ExternalLinksKey, m_newLink, m_oldLink);
    m_changed = false;
    s.project->emitStreetviewDataChanged();
}
