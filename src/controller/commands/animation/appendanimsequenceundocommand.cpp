/*
 * Appends a sequence element for one clip to a titled animation, and on undo removes that same
 * element. The element is tracked by a guarded pointer, so its place in the sequence does not
 * matter.
 */
#include "appendanimsequenceundocommand.h"

#include "fhcommandlookup.h"
#include "fhundolog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "fhanimationsequencesupport.h"

using namespace FhCommandLookup;
using namespace FhAnimationSequenceSupport;

AppendAnimSequenceUndoCommand::AppendAnimSequenceUndoCommand(HlvPanoramaProjectSPtr project,
                                                             const QString &animationTitle, const QString &nodeId,
                                                             const QString &clipTitle, int transitionType,
                                                             QUndoCommand *parent)
    : QUndoCommand(parent),
      m_project(project),
      m_animationTitle(animationTitle),
      m_nodeId(nodeId),
      m_clipTitle(clipTitle),
      m_transitionType(transitionType)
{
}

AppendAnimSequenceUndoCommand::~AppendAnimSequenceUndoCommand() = default;

void AppendAnimSequenceUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!masterView(project))
        return;
    if (HlvConfigPanoramaAnimation *animation = findAnimation(project, m_animationTitle))
        m_element = animation->addSequenceElement(m_nodeId, m_clipTitle, TransitionType(m_transitionType));
    // Sent even when no animation has the title, as long as there is a master view.
    project->emitAnimationChanged();
}

void AppendAnimSequenceUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!masterView(project))
        return;
    HlvConfigPanoramaAnimation *animation = findAnimation(project, m_animationTitle);
    // The pointer turns null if the element was deleted elsewhere, and the containment test covers
    // an element that has left this animation. In both cases undo leaves the sequence alone, with
    // no search for a similar element.
    if (animation && m_element && animation->sequenceElements().contains(m_element.data())) {
        // Taken out of the sequence before it is deleted, so the animation does not keep a dead
        // element.
        animation->removeSequenceElement(m_element.data());
        deleteSequenceElement(project, m_element.data());
    }
    project->emitAnimationChanged();
}
