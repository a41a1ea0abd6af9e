/*
 * Rewrites tag, title and index of one floor level and restores the three on undo. The tag is both
 * the key of the lookup and one of the values changed, so redo searches by the old tag and undo by
 * the new one. The level is looked up each time and no pointer to it is kept.
 */
#include "streetviewmodifylevelundocommand.h"

#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramastreetviewproject.h"
#include "fhstreetviewcommandsupport.h"

using namespace FhCommandLookup;
using namespace FhStreetviewCommandSupport;

StreetviewModifyLevelUndoCommand::StreetviewModifyLevelUndoCommand(HlvPanoramaProjectSPtr project,
                                                                   const QString &oldTag, const QString &tag,
                                                                   const QString &title, double levelIndex)
    : m_project(project), m_oldTag(oldTag), m_newTag(tag), m_newTitle(title), m_newLevelIndex(levelIndex)
{
    HlvConfigPanoramaStreetviewProject *levels = levelsOf(project);
    // If no level has the old tag, the old title stays empty and the old index 0.0; redo must find
    // a level before undo writes them.
    if (HlvConfigPanoramaStreetviewLevel *level = levels ? levels->levelWithTag(oldTag) : nullptr) {
        m_oldTitle = level->title();
        m_oldLevelIndex = level->levelIndex();
    }
}

StreetviewModifyLevelUndoCommand::~StreetviewModifyLevelUndoCommand() = default;

void StreetviewModifyLevelUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanoramaStreetviewProject *levels = levelsOf(project);
    HlvConfigPanoramaStreetviewLevel *level = levels ? levels->levelWithTag(m_oldTag) : nullptr;
    // Set before the early return, so a redo that misses also clears the result of an earlier one.
    m_changed = level != nullptr;
    if (!level)
        return;
    // After a change from tag 1 to tag 2, levelWithTag finds this level under 2, which is why undo
    // searches for m_newTag.
    level->setTag(m_newTag);
    level->setTitle(m_newTitle);
    level->setLevelIndex(m_newLevelIndex);
    project->emitStreetviewDataChanged();
}

void StreetviewModifyLevelUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanoramaStreetviewProject *levels = levelsOf(project);
    // A redo that found no level must not turn another level into this one.
    HlvConfigPanoramaStreetviewLevel *level = levels && m_changed ? levels->levelWithTag(m_newTag) : nullptr;
    // Cleared only after the lookup above has read it.
    m_changed = false;
    if (!level)
        return;
    level->setTag(m_oldTag);
    level->setTitle(m_oldTitle);
    level->setLevelIndex(m_oldLevelIndex);
    project->emitStreetviewDataChanged();
}
