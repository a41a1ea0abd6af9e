/*
 * Adds one keyframe to a clip from a private snapshot of its values, and deletes that keyframe on
 * undo. Redo stores the new keyframe in m_view, which is how undo knows it from others at the same
 * time or of the same property.
 */
#include "createkeyframeundocommand.h"

#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "fhkeyframecommandsupport.h"

using namespace FhCommandLookup;
using namespace FhKeyframeCommandSupport;

// The keyframe is copied, so the caller may change or delete its own afterwards. A null pointer
// gives a default FhKeyframe.
CreateKeyframeUndoCommand::CreateKeyframeUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId,
                                                     const QString &clipTitle, FhKeyframe *keyframe, bool emitSignal,
                                                     QUndoCommand *parent)
    : QUndoCommand(parent),
      m_project(project),
      m_nodeId(nodeId),
      m_clipTitle(clipTitle),
      m_keyframe(keyframe ? *keyframe : FhKeyframe()),
      m_emitSignal(emitSignal)
{
}

CreateKeyframeUndoCommand::~CreateKeyframeUndoCommand() = default;

void CreateKeyframeUndoCommand::redo()
{
    const ClipRef ref = resolve(m_project, m_nodeId, m_clipTitle);
    if (!ref.nodeFound)
        return;
    if (ref.clip) {
        HlvConfigPanoramaAnimationKeyframe *view = ref.clip->addKeyframe();
        view->setKeyframeProperty(m_keyframe.property);
        view->setTime(m_keyframe.time);
        view->setValue(m_keyframe.value);
        view->setValueString(m_keyframe.valueString);
        view->setTransitionTime(m_keyframe.transitionTime);
        view->setKeyframeType(m_keyframe.type);
        // For types without handles, the in and out points stay as addKeyframe made them.
        if (hasHandles(m_keyframe.type)) {
            view->valueIn()->setTime(m_keyframe.inTime);
            view->valueIn()->setValue(m_keyframe.inValue);
            view->valueOut()->setTime(m_keyframe.outTime);
            view->valueOut()->setValue(m_keyframe.outValue);
        }
        view->setAdditionalTrackId(m_keyframe.additionalTrackId);
        m_view = view;
    }
    // The flag from the constructor applies to redo and undo alike. When it is set, the signal is
    // sent even if the clip was not found.
    if (m_emitSignal)
        ref.project->emitAnimationChanged();
}

void CreateKeyframeUndoCommand::undo()
{
    const ClipRef ref = resolve(m_project, m_nodeId, m_clipTitle);
    if (!ref.nodeFound)
        return;
    // Nothing is removed if the keyframe was already deleted or is not in the clip now found under
    // this title.
    if (ref.clip && m_view && ref.clip->keyframes().contains(m_view.data())) {
        // Each redo makes a new keyframe, so the one taken out goes for good.
        ref.clip->removeKeyframe(m_view.data());
        delete m_view.data();
    }
    if (m_emitSignal)
        ref.project->emitAnimationChanged();
}
