/*
 * Takes one element out of an animation's sequence and puts the same object back on undo. The
 * ownership flag follows the element: set when redo takes it out, cleared when undo inserts it. It
 * decides both whether undo has work to do and whether the destructor deletes the element.
 */
#include "removeanimsequenceundocommand.h"

#include "fhcommandlookup.h"
#include "fhundolog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "fhanimationsequencesupport.h"

using namespace FhCommandLookup;
using namespace FhAnimationSequenceSupport;

RemoveAnimSequenceUndoCommand::RemoveAnimSequenceUndoCommand(HlvPanoramaProjectSPtr project,
                                                             const QString &animationTitle, int index,
                                                             QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_document(project ? project->document() : QDomDocument()), m_animationTitle(animationTitle), m_index(index)
{
}

RemoveAnimSequenceUndoCommand::~RemoveAnimSequenceUndoCommand()
{
    // After undo the element is in the animation again and must outlive this command.
    if (m_owned)
        deleteSequenceElement(m_project.toStrongRef(), m_element.data());
}

void RemoveAnimSequenceUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!masterView(project))
        return;
    HlvConfigPanoramaAnimation *animation = findAnimation(project, m_animationTitle);
    if (animation && m_index >= 0 && m_index < animation->sequenceElements().size()) {
        // The pointer is fetched before the removal, because afterwards this index names the next
        // element or lies past the end.
        m_element = animation->sequenceElements().at(m_index);
        animation->removeSequenceElement(m_element.data());
        m_owned = true;
    }
    project->emitAnimationChanged();
}

void RemoveAnimSequenceUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!masterView(project))
        return;
    HlvConfigPanoramaAnimation *animation = findAnimation(project, m_animationTitle);
    // If the animation can't be found, the flag stays set and the element remains with the
    // command.
    if (animation && m_owned && m_element) {
        // Back at its index, before the element that now follows it.
        insertAt(animation, m_element.data(), m_index);
        m_owned = false;
    }
    project->emitAnimationChanged();
}
