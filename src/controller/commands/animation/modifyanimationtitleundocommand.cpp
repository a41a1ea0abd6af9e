/*
 * Retitles an animation, with redo and undo sharing one routine that gets the two titles in
 * opposite order. No pointer to the animation is kept, so the command still works when the view
 * object was replaced in between, provided the title matches.
 */
#include "modifyanimationtitleundocommand.h"

#include "fhcommandlookup.h"
#include "fhundolog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "fhanimationsequencesupport.h"

using namespace FhCommandLookup;
using namespace FhAnimationSequenceSupport;

ModifyAnimationTitleUndoCommand::ModifyAnimationTitleUndoCommand(HlvPanoramaProjectSPtr project,
                                                                 const QString &oldTitle, const QString &newTitle,
                                                                 QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_oldTitle(oldTitle), m_newTitle(newTitle)
{
}

ModifyAnimationTitleUndoCommand::~ModifyAnimationTitleUndoCommand() = default;

void ModifyAnimationTitleUndoCommand::apply(const QString &from, const QString &to)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!masterView(project))
        return;
    // When no animation has the title, nothing is renamed but the signal below still goes out.
    if (HlvConfigPanoramaAnimation *animation = findAnimation(project, from))
        animation->setTitle(to);
    project->emitAnimationChanged();
}

void ModifyAnimationTitleUndoCommand::undo()
{
    apply(m_newTitle, m_oldTitle);
}

void ModifyAnimationTitleUndoCommand::redo()
{
    apply(m_oldTitle, m_newTitle);
}
