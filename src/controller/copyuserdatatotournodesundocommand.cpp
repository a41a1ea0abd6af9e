/*
 * Writes a single user data field, chosen by a numeric code, from a copied source record into one
 * node. The node's own record is read at construction, and undo puts the same field back from it.
 * Redo and undo share apply, which looks the node up by id each time and leaves the other fields
 * alone.
 */
#include "copyuserdatatotournodesundocommand.h"

#include "fhcommandsupport.h"
#include "fhundolog.h"
#include "hlvconfigpanoramauserdata.h"
#include "fhuserdatacommandsupport.h"

using namespace FhUserdataCommandSupport;

// Reading the old record here means the command has to exist before its first redo;
// QUndoStack::push keeps that order, since it calls redo on a finished command.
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
    FH_UNDO_LOG << " | NodeId: " << FhUndoLog::idOrNull(node ? m_nodeId : QString())
                << " | Userdata Property: " << m_property;
}

CopyUserdataToTourNodesUndoCommand::~CopyUserdataToTourNodesUndoCommand() = default;

void CopyUserdataToTourNodesUndoCommand::apply(const FhUserdata &record, const char *signature)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = project->nodeById(m_nodeId);
    if (HlvConfigPanoramaUserdata *view = FhCommandSupport::userdataView(node)) {
        // The labels are matched against the integer the constructor made from UserdataProperty.
        // Changing the numbering of that enum without changing these labels would write a
        // different field, with no error.
        switch (m_property) {
        case 0: view->setTitle(record.title); break;
        case 1: view->setDescription(record.description); break;
        case 2: view->setAuthor(record.author); break;
        case 3: view->setDateTime(record.dateTime); break;
        case 4: view->setCopyright(record.copyright); break;
        case 5: view->setSource(record.source); break;
        case 6: view->setInformation(record.information); break;
        case 7: view->setComment(record.comment); break;
        case 8: view->setCaptureDateTime(record.captureDateTime); break;
        // Code 9 stands for a position, so it sets both coordinates from the same record.
        case 9:
            view->setLatitude(record.latitude);
            view->setLongitude(record.longitude);
            break;
        // A code outside 0 to 9 changes nothing on the node, but the call is still logged.
        default: break;
        }
    }
    FH_UNDO_LOG_AS(signature) << " | NodeId: " << FhUndoLog::idOrNull(node ? m_nodeId : QString())
                << " | Userdata Property: " << m_property;
}

void CopyUserdataToTourNodesUndoCommand::undo()
{
    // m_old holds the whole record, yet only the field named by m_property is written back, so
    // later edits to other fields survive this undo.
    apply(m_old, Q_FUNC_INFO);
}

void CopyUserdataToTourNodesUndoCommand::redo()
{
    apply(m_new, Q_FUNC_INFO);
}
