/*
 * Changes the clip title and transition type of one element in an animation's sequence. The
 * constructor saves the two old values, so it must run before the edit. Redo finds the element by
 * animation title and index and remembers it; undo writes the old values to that remembered
 * element without looking at the index again.
 */
#include "modifyanimsequenceundocommand.h"

#include "fhcommandlookup.h"
#include "fhundolog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "fhanimationsequencesupport.h"

using namespace FhCommandLookup;
using namespace FhAnimationSequenceSupport;

ModifyAnimSequenceUndoCommand::ModifyAnimSequenceUndoCommand(HlvPanoramaProjectSPtr project,
                                                             const QString &animationTitle, int index,
                                                             const QString &newClipTitle, int newTransitionType,
                                                             QUndoCommand *parent)
    : QUndoCommand(parent),
      m_project(project),
      m_animationTitle(animationTitle),
      m_index(index),
      m_newClipTitle(newClipTitle),
      m_newTransitionType(newTransitionType)
{
    HlvConfigPanoramaAnimation *animation = findAnimation(project, animationTitle);
    // With three elements, indexes 0 to 2 are accepted; -1 or 3 leaves the old values unread, and
    // redo applies the same test.
    if (animation && index >= 0 && index < animation->sequenceElements().size()) {
        const HlvConfigPanoramaAnimationSequenceElement *element = animation->sequenceElements().at(index);
        m_oldClipTitle = element->clipTitle();
        m_oldTransitionType = element->transitionType();
    }
}

ModifyAnimSequenceUndoCommand::~ModifyAnimSequenceUndoCommand() = default;

void ModifyAnimSequenceUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!masterView(project))
        return;
    HlvConfigPanoramaAnimation *animation = findAnimation(project, m_animationTitle);
    if (animation && m_index >= 0 && m_index < animation->sequenceElements().size()) {
        // The element is kept for undo, which then reaches the one that was changed even if its
        // position in the sequence is different by then.
        m_element = animation->sequenceElements().at(m_index);
        m_element->setClipTitle(m_newClipTitle);
        m_element->setTransitionType(m_newTransitionType);
    }
    // Sent even when the animation or the index was not found.
    project->emitAnimationChanged();
}

void ModifyAnimSequenceUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!masterView(project))
        return;
    // Stays unset until a redo has found its element, so in that case undo restores nothing and
    // just signals.
    if (m_element) {
        m_element->setClipTitle(m_oldClipTitle);
        m_element->setTransitionType(m_oldTransitionType);
    }
    project->emitAnimationChanged();
}
