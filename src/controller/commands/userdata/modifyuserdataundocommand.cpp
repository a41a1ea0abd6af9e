#include "modifyuserdataundocommand.h"

#include "fhcommandsupport.h"
#include "fhundolog.h"
#include "hlvconfigpanoramauserdata.h"
#include "fhuserdatacommandsupport.h"

using namespace FhUserdataCommandSupport;

ModifyUserdataUndoCommand::ModifyUserdataUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node,
                                                     FhUserdata *newUserdata, QUndoCommand *parent)
    : QUndoCommand(parent),
      m_project(project),
      m_nodeId(node ? node->nodeId() : QString()),
      m_new(newUserdata ? newUserdata : new FhUserdata),
      m_old(new FhUserdata(FhCommandSupport::userdataView(node)))
{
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
        view->setTitle(record.title);
        view->setDescription(record.description);
        view->setAuthor(record.author);
        view->setDateTime(record.dateTime);
        view->setCopyright(record.copyright);
        view->setSource(record.source);
        view->setInformation(record.information);
        view->setComment(record.comment);
        view->setCaptureDateTime(record.captureDateTime);
        view->setLatitude(record.latitude);
        view->setLongitude(record.longitude);
        view->setAltitude(record.altitude);
        view->setCustomNodeId(record.customNodeId);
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
        if (hasLocation(*m_old) != hasLocation(*m_new))
            project->updateConnections();
    }
    FH_UNDO_LOG_AS(signature) << " | NodeId: " << FhUndoLog::idOrNull(node ? m_nodeId : QString());
}

void ModifyUserdataUndoCommand::undo()
{
    apply(*m_old, Q_FUNC_INFO);
}

void ModifyUserdataUndoCommand::redo()
{
    apply(*m_new, Q_FUNC_INFO);
}

int ModifyUserdataUndoCommand::id() const
{
    // A NaN altitude counts as different.
    return m_old->altitude == m_new->altitude ? -1 : 0;
}

bool ModifyUserdataUndoCommand::mergeWith(const QUndoCommand *other)
{
    const auto *later = dynamic_cast<const ModifyUserdataUndoCommand *>(other);
    if (!later || later->m_nodeId != m_nodeId || !m_project.toStrongRef())
        return false;
    *m_new = *later->m_new;
    return true;
}
