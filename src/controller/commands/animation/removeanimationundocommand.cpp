/*
 * Removes a whole animation, found by title, from the master view. Undo doesn't bring the removed
 * object back: it makes a new animation with the same title and fills it from the steps saved at
 * construction. Pointers to the old animation or its elements therefore don't lead to the restored
 * ones.
 */
#include "removeanimationundocommand.h"

#include "fhcommandlookup.h"
#include "fhundolog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "fhanimationsequencesupport.h"

using namespace FhCommandLookup;
using namespace FhAnimationSequenceSupport;

RemoveAnimationUndoCommand::RemoveAnimationUndoCommand(HlvPanoramaProjectSPtr project, const QString &title,
                                                       QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_title(title)
{
    if (HlvConfigPanoramaAnimation *animation = findAnimation(project, title)) {
        // Plain values are saved rather than element pointers, so the list doesn't depend on how
        // long the elements live.
        for (const HlvConfigPanoramaAnimationSequenceElement *element : animation->sequenceElements())
            m_sequence.append({element->nodeId(), element->clipTitle(), element->transitionType()});
    }
}

RemoveAnimationUndoCommand::~RemoveAnimationUndoCommand() = default;

void RemoveAnimationUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanorama *master = masterView(project);
    if (!master)
        return;
    // Looking up by title lets a later redo find the animation that undo rebuilt.
    if (HlvConfigPanoramaAnimation *animation = animationByTitle(master, m_title)) {
        master->removeAnimation(animation);
        keepWithMaster(master, animation);
        m_removed = true;
    }
    project->emitAnimationChanged();
}

void RemoveAnimationUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanorama *master = masterView(project);
    if (!master || !m_removed)
        return;
    HlvConfigPanoramaAnimation *animation = master->addAnimation(m_title);
    // Steps are added in saved order, which restores the sequence order.
    for (const Step &step : std::as_const(m_sequence))
        animation->addSequenceElement(step.nodeId, step.clipTitle, TransitionType(step.transitionType));
    project->emitAnimationChanged();
}
