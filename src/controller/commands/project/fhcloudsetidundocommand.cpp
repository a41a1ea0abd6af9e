/*
 * Switches the project's cloud id together with its account id, and back again. Redo and undo each
 * write a whole pair in one call, so an id is not combined with the other pair's account. Both do
 * nothing once the project is gone.
 */
#include "fhcloudsetidundocommand.h"

#include "fhcommandlookup.h"
#include "fhlanguagename.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhundolog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvconfigpanoramauserdata.h"
#include <QCoreApplication>
#include "fhprojectsettingssupport.h"

using namespace FhProjectSettingsSupport;

// The old pair is read here, not in redo, so the command must be built before the ids change.
FhcloudSetIdUndoCommand::FhcloudSetIdUndoCommand(HlvPanoramaProjectSPtr project, const QString &newId,
                                                 const QString &newAccountId)
    : m_project(project),
      m_oldId(project ? project->fhcloudId() : QString()),
      m_newId(newId),
      m_oldAccountId(project ? project->fhcloudAccountId() : QString()),
      m_newAccountId(newAccountId)
{
}

FhcloudSetIdUndoCommand::~FhcloudSetIdUndoCommand() = default;

void FhcloudSetIdUndoCommand::undo()
{
    if (const HlvPanoramaProjectSPtr project = m_project.toStrongRef())
        project->setFhcloudId(m_oldId, m_oldAccountId);
}

void FhcloudSetIdUndoCommand::redo()
{
    if (const HlvPanoramaProjectSPtr project = m_project.toStrongRef())
        project->setFhcloudId(m_newId, m_newAccountId);
}
