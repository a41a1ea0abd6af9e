/*
 * Moves one element within an animation's sequence by taking it out and inserting the same object
 * elsewhere. Redo remembers the object and the position it landed at; undo acts only if that
 * object still stands there.
 */
#include "rearrangeanimsequenceundocommand.h"

#include "fhcommandlookup.h"
#include "fhundolog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "fhanimationsequencesupport.h"

using namespace FhCommandLookup;
using namespace FhAnimationSequenceSupport;

RearrangeAnimSequenceUndoCommand::RearrangeAnimSequenceUndoCommand(HlvPanoramaProjectSPtr project,
                                                                   const QString &animationTitle, int oldIndex,
                                                                   int newIndex, QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_animationTitle(animationTitle), m_oldIndex(oldIndex),
      m_newIndex(newIndex)
{
}

RearrangeAnimSequenceUndoCommand::~RearrangeAnimSequenceUndoCommand() = default;

void RearrangeAnimSequenceUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!masterView(project))
        return;
    HlvConfigPanoramaAnimation *animation = findAnimation(project, m_animationTitle);
    // Cleared first, so that a redo which moves nothing leaves undo nothing to reverse.
    m_position = -1;
    if (animation && m_oldIndex >= 0 && m_oldIndex < animation->sequenceElements().size()) {
        m_element = animation->sequenceElements().at(m_oldIndex);
        animation->removeSequenceElement(m_element.data());
        // The new index counts the element itself, which is out by now. Moving B in A B C D from 1
        // to 3 leaves A C D, so the target becomes 2 and gives A C B D. A move towards the front
        // needs no shift.
        const int target = m_oldIndex < m_newIndex ? m_newIndex - 1 : m_newIndex;
        m_position = insertAt(animation, m_element.data(), target);
    }
    project->emitAnimationChanged();
}

void RearrangeAnimSequenceUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!masterView(project))
        return;
    HlvConfigPanoramaAnimation *animation = findAnimation(project, m_animationTitle);
    if (animation && m_element && m_position >= 0 && m_position < animation->sequenceElements().size()
        && animation->sequenceElements().at(m_position) == m_element.data()) {
        animation->removeSequenceElement(m_element.data());
        // The old index needs no correction: with the element out, the others stand as they did
        // before the move.
        insertAt(animation, m_element.data(), m_oldIndex);
        m_position = -1;
    }
    project->emitAnimationChanged();
}
