/*
 * Adds an animation to the master view on redo and takes it out again on undo. Redo remembers the
 * object it made, and undo prefers that object over a search by title.
 */
#include "addanimationundocommand.h"

#include "fhcommandlookup.h"
#include "fhundolog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "fhanimationsequencesupport.h"

using namespace FhCommandLookup;
using namespace FhAnimationSequenceSupport;

AddAnimationUndoCommand::AddAnimationUndoCommand(HlvPanoramaProjectSPtr project, const QString &title,
                                                 QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_title(title)
{
}

AddAnimationUndoCommand::~AddAnimationUndoCommand() = default;

void AddAnimationUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanorama *master = masterView(project);
    // The code below uses project without a check of its own, so it relies on masterView giving
    // null when the project is gone.
    if (!master)
        return;
    m_added = master->addAnimation(m_title);
    project->emitAnimationChanged();
}

void AddAnimationUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanorama *master = masterView(project);
    if (!master)
        return;
    // The title decides only when the remembered animation was destroyed or is no longer in the
    // master's list.
    HlvConfigPanoramaAnimation *animation = m_added && master->animations().contains(m_added.data())
        ? m_added.data()
        : animationByTitle(master, m_title);
    if (animation) {
        master->removeAnimation(animation);
        // Handed on after removal, not deleted here.
        keepWithMaster(master, animation);
    }
    m_added.clear();
    project->emitAnimationChanged();
}
