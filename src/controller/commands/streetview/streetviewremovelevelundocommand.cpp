/*
 * Takes a floor level out of the project and puts the same object back on undo. The flag m_changed
 * also tells who owns the level: while it is true the level is out of the project and the
 * destructor frees it, and after undo it belongs to the project again.
 */
#include "streetviewremovelevelundocommand.h"

#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramastreetviewproject.h"
#include "fhstreetviewcommandsupport.h"

using namespace FhCommandLookup;
using namespace FhStreetviewCommandSupport;

StreetviewRemoveLevelUndoCommand::StreetviewRemoveLevelUndoCommand(HlvPanoramaProjectSPtr project,
                                                                   HlvConfigPanoramaStreetviewLevel *level)
    : m_project(project), m_document(project ? project->document() : QDomDocument()), m_level(level)
{
}

StreetviewRemoveLevelUndoCommand::~StreetviewRemoveLevelUndoCommand()
{
    // Out of the project, the level is this command's to free, also one the
    // program made (its parent would keep it only until the project closes).
    if (m_changed && m_level)
        delete m_level.data();
}

void StreetviewRemoveLevelUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanoramaStreetviewProject *levels = levelsOf(project);
    if (!levels)
        return;
    // The test compares pointers, not tags. A level that is not in the list must not set the flag,
    // since the destructor would then delete an object this command never removed.
    m_changed = m_level && levels->levels().contains(m_level.data());
    if (m_changed)
        levels->removeLevel(m_level);
    project->emitStreetviewDataChanged();
}

void StreetviewRemoveLevelUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanoramaStreetviewProject *levels = levelsOf(project);
    if (!levels)
        return;
    if (m_changed)
        putBackLevel(levels, m_level);
    // From here on the destructor must leave the level alone, as the project uses it again.
    m_changed = false;
    project->emitStreetviewDataChanged();
}
