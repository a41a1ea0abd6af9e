/*
 * Copies one field of a source user data record into one tour node, as an undoable step. The
 * constructor takes the new record from the caller and the old one from the node, so it has to run
 * before the node is changed. After that redo and undo both go through apply, which picks the
 * field by the stored property code and differs between them only in the record it is given. Undo
 * then does one thing more, with the property tags captured at construction.
 */
#include "copyuserdatatotournodesundocommand.h"

#include "fhcommandsupport.h"
#include "fhundolog.h"
#include "hlvconfigpanoramauserdata.h"
#include "fhuserdatacommandsupport.h"

using namespace FhUserdataCommandSupport;

// Both records are held by value, so source may be changed or freed once the constructor returns.
// A null source gives a default record, and redo then writes that record's field to the node.
CopyUserdataToTourNodesUndoCommand::CopyUserdataToTourNodesUndoCommand(HlvPanoramaProjectSPtr project,
                                                                       FhPanoramaNodeSPtr node, FhUserdata *source,
                                                                       UserdataProperty property, QUndoCommand *parent)
    : QUndoCommand(parent),
      m_project(project),
      m_nodeId(node ? node->nodeId() : QString()),
      m_new(source ? *source : FhUserdata()),
      m_old(FhCommandSupport::userdataView(node)),
      m_property(int(property))
{
    if (HlvConfigPanoramaUserdata *view = FhCommandSupport::userdataView(node))
        m_oldTags = FhCommandSupport::PropertyTags(view->node());
    FH_UNDO_LOG << " | NodeId: " << FhUndoLog::idOrNull(node ? m_nodeId : QString())
                << " | Userdata Property: " << m_property;
}

CopyUserdataToTourNodesUndoCommand::~CopyUserdataToTourNodesUndoCommand() = default;

void CopyUserdataToTourNodesUndoCommand::apply(const FhUserdata &record, const char *signature)
{
    // The strong reference keeps the project alive until apply returns. If the project is already
    // gone, nothing is written or logged.
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = project->nodeById(m_nodeId);
    if (HlvConfigPanoramaUserdata *view = FhCommandSupport::userdataView(node)) {
        switch (m_property) {
        case UserdataTitle: view->setTitle(record.title); break;
        case UserdataDescription: view->setDescription(record.description); break;
        case UserdataAuthor: view->setAuthor(record.author); break;
        case UserdataDateTime: view->setDateTime(record.dateTime); break;
        case UserdataCopyright: view->setCopyright(record.copyright); break;
        case UserdataSource: view->setSource(record.source); break;
        case UserdataInformation: view->setInformation(record.information); break;
        case UserdataComment: view->setComment(record.comment); break;
        case UserdataCaptureDateTime: view->setCaptureDateTime(record.captureDateTime); break;
        // The one code that covers two fields: latitude and longitude are written together, so a
        // target never ends up with one coordinate from each record.
        case UserdataLatLong:
            view->setLatitude(record.latitude);
            view->setLongitude(record.longitude);
            break;
        default: break;
        }
    }
    // Logged even when the node was not found; the id is then passed as a null string, which tells
    // that case apart in the log.
    FH_UNDO_LOG_AS(signature) << " | NodeId: " << FhUndoLog::idOrNull(node ? m_nodeId : QString())
                << " | Userdata Property: " << m_property;
}

void CopyUserdataToTourNodesUndoCommand::undo()
{
    apply(m_old, Q_FUNC_INFO);
    // Runs after the old value is written, because that write goes through the same setters as
    // redo and works on the same view node. The node is looked up afresh, as apply keeps no
    // pointer to it.
    if (const HlvPanoramaProjectSPtr project = m_project.toStrongRef())
        if (HlvConfigPanoramaUserdata *view = FhCommandSupport::userdataView(project->nodeById(m_nodeId)))
            m_oldTags.removeAdded(view->node());
}

void CopyUserdataToTourNodesUndoCommand::redo()
{
    apply(m_new, Q_FUNC_INFO);
}
