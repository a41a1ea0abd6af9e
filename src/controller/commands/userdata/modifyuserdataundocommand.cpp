/*
 * Applies an edited user data record to one node as an undoable step. The command holds the record
 * from before the edit and the one after it; apply compares the two to decide which fields to
 * write and which signals to send, and takes the values from whichever record redo or undo passes
 * in. Consecutive edits of the same node that change the altitude fold into one step through id
 * and mergeWith.
 */
#include "modifyuserdataundocommand.h"

#include "fhcommandsupport.h"
#include "fhundolog.h"
#include "hlvconfigpanoramauserdata.h"
#include "fhuserdatacommandsupport.h"

#include <cmath>

using namespace FhUserdataCommandSupport;

// m_old is read from the node here, so the command must be built before the edit reaches the node.
// The caller must not delete newUserdata afterwards.
ModifyUserdataUndoCommand::ModifyUserdataUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node,
                                                     FhUserdata *newUserdata, QUndoCommand *parent)
    : QUndoCommand(parent),
      m_project(project),
      m_nodeId(node ? node->nodeId() : QString()),
      m_new(newUserdata ? newUserdata : new FhUserdata),
      m_old(new FhUserdata(FhCommandSupport::userdataView(node)))
{
    if (HlvConfigPanoramaUserdata *view = FhCommandSupport::userdataView(node))
        m_oldTags = FhCommandSupport::PropertyTags(view->node());
    FH_UNDO_LOG << " | NodeId: " << FhUndoLog::idOrNull(node ? m_nodeId : QString());
}

ModifyUserdataUndoCommand::~ModifyUserdataUndoCommand() = default;

void ModifyUserdataUndoCommand::apply(const FhUserdata &record, const char *signature)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = project->nodeById(m_nodeId);
    HlvConfigPanoramaUserdata *view = FhCommandSupport::userdataView(node);
    if (view) {
        // Only the fields the edit changed: the others stay as they are
        // stored, also where they were never written and read as defaults.
        const FhUserdata &a = *m_old;
        // The comparison uses a and b, never record, so undo touches exactly the fields redo
        // touched. If the title goes from "A" to "B" and the author is equal in both, redo sets
        // title "B", undo sets title "A", and neither writes the author.
        const FhUserdata &b = *m_new;
        if (a.title != b.title)
            view->setTitle(record.title);
        if (a.description != b.description)
            view->setDescription(record.description);
        if (a.author != b.author)
            view->setAuthor(record.author);
        if (a.dateTime != b.dateTime)
            view->setDateTime(record.dateTime);
        if (a.copyright != b.copyright)
            view->setCopyright(record.copyright);
        if (a.source != b.source)
            view->setSource(record.source);
        if (a.information != b.information)
            view->setInformation(record.information);
        if (a.comment != b.comment)
            view->setComment(record.comment);
        if (a.captureDateTime != b.captureDateTime)
            view->setCaptureDateTime(record.captureDateTime);
        if (a.latitude != b.latitude)
            view->setLatitude(record.latitude);
        if (a.longitude != b.longitude)
            view->setLongitude(record.longitude);
        // NaN never equals itself, so a plain comparison would rewrite an altitude that is NaN in
        // both records. NaN to NaN is skipped here, while NaN to 120 is written.
        if (!(a.altitude == b.altitude || (std::isnan(a.altitude) && std::isnan(b.altitude))))
            view->setAltitude(record.altitude);
        if (a.customNodeId != b.customNodeId)
            view->setCustomNodeId(record.customNodeId);
        if (a.tags != b.tags)
            view->setTags(record.tags);

        // The notices compare the two records, so redo and undo send the same ones.
        node->emitUserdataUpdated();
        if (m_old->title != m_new->title)
            node->emitTitleUpdated();
        if (m_old->tags != m_new->tags) {
            project->emitTagsUpdated();
            node->emitTagsUpdated();
            project->emitTagColorsChanged();
        }
        if (m_old->latitude != m_new->latitude || m_old->longitude != m_new->longitude)
            node->emitLocationUpdated();
        if (m_old->customNodeId != m_new->customNodeId)
            node->emitCustomNodeIdUpdated();
        // Runs only when the node gains or loses a complete position. Going from empty coordinates
        // to "48.1" and "11.5" triggers it; moving from "48.1" to "48.2" sends just the location
        // signal above.
        if (hasLocation(*m_old) != hasLocation(*m_new))
            project->updateConnections();
    }
    FH_UNDO_LOG_AS(signature) << " | NodeId: " << FhUndoLog::idOrNull(node ? m_nodeId : QString());
}

void ModifyUserdataUndoCommand::undo()
{
    apply(*m_old, Q_FUNC_INFO);
    if (const HlvPanoramaProjectSPtr project = m_project.toStrongRef())
        if (HlvConfigPanoramaUserdata *view = FhCommandSupport::userdataView(project->nodeById(m_nodeId)))
            m_oldTags.removeAdded(view->node());
}

void ModifyUserdataUndoCommand::redo()
{
    apply(*m_new, Q_FUNC_INFO);
}

// QUndoStack tries to merge only commands whose ids are equal and not -1, so an edit that leaves
// the altitude alone stays a step of its own.
int ModifyUserdataUndoCommand::id() const
{
    // A NaN altitude counts as different.
    return m_old->altitude == m_new->altitude ? -1 : 0;
}

// Called by QUndoStack on the earlier command after the later one's redo has run, so only the
// records need joining and nothing is written to the node. m_old is kept: 10 to 20 followed by 20
// to 30 becomes 10 to 30, and one undo returns to 10. The record is copied, not shared, because
// the stack deletes the later command after a successful merge.
bool ModifyUserdataUndoCommand::mergeWith(const QUndoCommand *other)
{
    const auto *later = dynamic_cast<const ModifyUserdataUndoCommand *>(other);
    // Equal ids say nothing about the node, so edits of different nodes are kept apart here.
    if (!later || later->m_nodeId != m_nodeId || !m_project.toStrongRef())
        return false;
    *m_new = *later->m_new;
    return true;
}
