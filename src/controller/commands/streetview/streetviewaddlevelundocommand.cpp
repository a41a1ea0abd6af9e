/*
 * Adds a floor level to the tour with the first redo, then moves that same level object out and in
 * with later undos and redos. m_out records on which side it is, and the destructor goes by it.
 */
#include "streetviewaddlevelundocommand.h"

#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramastreetviewproject.h"
#include "fhstreetviewcommandsupport.h"

using namespace FhCommandLookup;
using namespace FhStreetviewCommandSupport;

StreetviewAddLevelUndoCommand::StreetviewAddLevelUndoCommand(HlvPanoramaProjectSPtr project, const QString &tag,
                                                             const QString &title, double levelIndex)
    : m_project(project), m_document(project ? project->document() : QDomDocument()), m_tag(tag), m_title(title), m_levelIndex(levelIndex)
{
}

StreetviewAddLevelUndoCommand::~StreetviewAddLevelUndoCommand()
{
    // Taken out by the last undo, the level is this command's to free.
    if (m_out && m_level)
        delete m_level.data();
}

void StreetviewAddLevelUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanoramaStreetviewProject *levels = levelsOf(project);
    if (!levels)
        return;
    // The QPointer is null before the first redo and also when the level has been deleted
    // elsewhere; in both cases a new one is made from the stored tag, title and index.
    if (!m_level)
        m_level = levels->addLevel(m_tag, m_title, m_levelIndex);
    else
        putBackLevel(levels, m_level);
    m_out = false;
    project->emitStreetviewDataChanged();
}

void StreetviewAddLevelUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanoramaStreetviewProject *levels = levelsOf(project);
    if (!levels)
        return;
    // m_out is set only for a level this undo took out itself, so one missing from the list for
    // another reason is not claimed here.
    if (m_level && levels->levels().contains(m_level.data())) {
        levels->removeLevel(m_level);
        m_out = true;
    }
    project->emitStreetviewDataChanged();
}
