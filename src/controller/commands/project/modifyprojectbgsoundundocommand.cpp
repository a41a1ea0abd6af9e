/*
 * Changes or removes the tour's background sound by way of two detached copies, the state before
 * the edit and the state after it. The constructor fills the old copy from the project and makes
 * the file names of both absolute. Undo and redo pass one copy each to the same apply step, which
 * writes it to the settings or, when it has no file name, removes the sound.
 */
#include "modifyprojectbgsoundundocommand.h"

#include "fhcommandlookup.h"
#include "fhlanguagename.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpropertycodes.h"
#include "fhundolog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvconfigpanoramauserdata.h"
#include <QCoreApplication>
#include "fhprojectsettingssupport.h"

using namespace FhProjectSettingsSupport;

ModifyProjectBgSoundUndoCommand::ModifyProjectBgSoundUndoCommand(HlvPanoramaProjectSPtr project,
                                                                 FhPanoramaElementPinnedMedia *newSound,
                                                                 int property)
    : m_project(project),
      m_property(property),
      m_new(newSound ? newSound : new FhPanoramaElementPinnedMedia),
      m_old(new FhPanoramaElementPinnedMedia)
{
    // The unique_ptr is the owner from here on; a parent left in place could delete the object as
    // well.
    m_new->setParent(nullptr);
    if (HlvConfigPanoramaProjectSettings *view = settingsView(project)) {
        if (HlvConfigPanoramaSoundItem *sound = view->existingBackgroundSound())
            m_old->loadFromConfig(sound);
    }
    // Held outside the project, both name their files absolutely: a Save As
    // in between leaves them right.
    if (project) {
        project->makeElementFilenamesAbsoluteOrRelative(project->masterNode(), m_old.get(), true);
        project->makeElementFilenamesAbsoluteOrRelative(project->masterNode(), m_new.get(), true);
    }
}

ModifyProjectBgSoundUndoCommand::~ModifyProjectBgSoundUndoCommand() = default;

void ModifyProjectBgSoundUndoCommand::apply(const FhPanoramaElementPinnedMedia &sound)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanoramaProjectSettings *view = settingsView(project);
    if (!view)
        return;
    if (!sound.filename().isEmpty()) {
        // Stored relative to the project's file as it is now.
        FhPanoramaElementPinnedMedia stored(sound);
        // Only the local copy turns relative. m_old and m_new stay absolute for the next undo or
        // redo, which may run under another project file.
        project->makeElementFilenamesAbsoluteOrRelative(project->masterNode(), &stored, false);
        stored.saveToConfig(view->backgroundSound());
    } else
        view->removeBackgroundSound();
    project->emitProjectSettingsChanged();
}

void ModifyProjectBgSoundUndoCommand::undo()
{
    apply(*m_old);
}

void ModifyProjectBgSoundUndoCommand::redo()
{
    apply(*m_new);
}

int ModifyProjectBgSoundUndoCommand::id() const
{
    // QUndoStack tries to merge only commands with equal ids, so edits of different properties
    // stay separate steps.
    return m_property;
}

bool ModifyProjectBgSoundUndoCommand::mergeWith(const QUndoCommand *other)
{
    const auto *later = dynamic_cast<const ModifyProjectBgSoundUndoCommand *>(other);
    if (!later || (m_property != MediaLevel && m_property != MediaLoop))
        return false;
    // m_old is left alone, so one undo returns to the state before the first merged edit: level
    // 1.0 to 0.8, then to 0.5, undoes straight to 1.0.
    m_new->copyValues(*later->m_new);
    return true;
}
