/*
 * Sets the Google account id in the output settings of the master view. The constructor reads the
 * current id, and redo and undo both go through apply, which differs only in the id it is given.
 */
#include "streetviewsetgoogleaccountundocommand.h"

#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramastreetviewproject.h"
#include "fhstreetviewcommandsupport.h"

using namespace FhCommandLookup;
using namespace FhStreetviewCommandSupport;

StreetviewSetGoogleAccountUndoCommand::StreetviewSetGoogleAccountUndoCommand(HlvPanoramaProjectSPtr project,
                                                                             const QString &newAccountId)
    : m_project(project), m_newAccountId(newAccountId)
{
    HlvConfigPanorama *master = masterView(project);
    // Without a master view or its output settings the old id stays an empty string.
    if (master && master->output())
        m_oldAccountId = master->output()->googleAccountId();
}

StreetviewSetGoogleAccountUndoCommand::~StreetviewSetGoogleAccountUndoCommand() = default;

void StreetviewSetGoogleAccountUndoCommand::apply(const QString &accountId)
{
    // The weak reference does not keep the project alive, so apply asks for the project and its
    // output settings anew each time.
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanorama *master = masterView(project);
    if (!master || !master->output())
        return;
    master->output()->setGoogleAccountId(accountId);
    project->emitStreetviewDataChanged();
}

void StreetviewSetGoogleAccountUndoCommand::undo()
{
    apply(m_oldAccountId);
}

void StreetviewSetGoogleAccountUndoCommand::redo()
{
    apply(m_newAccountId);
}
