/*
 * Swaps a clip's stored keyframe between two saved records. Undo and redo share one lookup and
 * write with the records exchanged, so the values written by one call are what the next call
 * searches for. A project, node, clip or keyframe that can't be found leaves everything as it is,
 * and no signal goes out.
 */
#include "modifykeyframeundocommand.h"

#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "fhkeyframecommandsupport.h"

using namespace FhCommandLookup;
using namespace FhKeyframeCommandSupport;

// Both records are copied here, so the caller's keyframes aren't needed later. A null pointer
// becomes a default record.
ModifyKeyframeUndoCommand::ModifyKeyframeUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId,
                                                     const QString &clipTitle, FhKeyframe *oldKeyframe,
                                                     FhKeyframe *newKeyframe, bool emitSignal, QUndoCommand *parent)
    : QUndoCommand(parent),
      m_project(project),
      m_nodeId(nodeId),
      m_clipTitle(clipTitle),
      m_old(oldKeyframe ? *oldKeyframe : FhKeyframe()),
      m_new(newKeyframe ? *newKeyframe : FhKeyframe()),
      m_emitSignal(emitSignal)
{
}

ModifyKeyframeUndoCommand::~ModifyKeyframeUndoCommand() = default;

void ModifyKeyframeUndoCommand::apply(const FhKeyframe &find, const FhKeyframe &write)
{
    const ClipRef ref = resolve(m_project, m_nodeId, m_clipTitle);
    if (!ref.clip)
        return;
    // The stored keyframe keeps its property whatever the records name, so it
    // is looked for under the old record's property both ways; else the undo
    // of an edit whose new record names another property would find nothing.
    FhKeyframe key = find;
    key.property = m_old.property;
    HlvConfigPanoramaAnimationKeyframe *view = ref.clip->keyframeOf(key, key.additionalTrackId);
    // With no match for the whole record, a keyframe at the same time, property and track is
    // taken, even if its values differ.
    if (!view)
        view = ref.clip->keyframeAt(key.time, key.property, key.additionalTrackId);
    if (!view)
        return;
    // Time and track are overwritten too, so the keyframe may move. The property is left alone,
    // which keeps the next lookup valid.
    view->setTime(write.time);
    view->setValue(write.value);
    view->setValueString(write.valueString);
    view->setTransitionTime(write.transitionTime);
    view->setKeyframeType(write.type);
    view->valueIn()->setTime(write.inTime);
    view->valueIn()->setValue(write.inValue);
    view->valueOut()->setTime(write.outTime);
    view->valueOut()->setValue(write.outValue);
    view->setAdditionalTrackId(write.additionalTrackId);
    if (m_emitSignal)
        ref.project->emitAnimationChanged();
}

void ModifyKeyframeUndoCommand::undo()
{
    apply(m_new, m_old);
}

void ModifyKeyframeUndoCommand::redo()
{
    apply(m_old, m_new);
}
