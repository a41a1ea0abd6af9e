/*
 * Turns clip edits into calls on the project controller's animation edits, addressed by node id
 * and clip title instead of by pointer. The controller is held weakly and taken as a strong
 * reference per call, so an edit made after it is gone is dropped. The keyframe slots then run the
 * reaction hooks, values first and editDone last, and these are empty unless a subclass overrides
 * them.
 */
#include "fhanimationeditsink.h"

#include "fhanimationclip.h"
#include "fhanimationedits.h"
#include "fhasker.h"
#include "fhpanoprojectcontroller.h"

#include <QCoreApplication>

FhAnimationEditSink::FhAnimationEditSink(QSharedPointer<FhPanoProjectController> controller)
    : m_controller(controller)
{
}

FhAnimationEditSink::~FhAnimationEditSink() = default;

QString FhAnimationEditSink::nodeIdOf(const FhAnimationClip *clip) const
{
    // A null clip, or a clip without a node, gives a null string as its id.
    return clip && clip->node ? clip->node->nodeId() : QString();
}

void FhAnimationEditSink::slotCreateKeyframe(FhAnimationClip *clip, FhKeyframe *keyframe, bool emitSignal)
{
    if (const auto controller = editController(); controller && clip)
        controller->animationEdits().slotAnimationCreateKeyframe(nodeIdOf(clip), clip->title, keyframe, emitSignal);
    if (emitSignal) {
        currentValuesChanged();
        editDone();
    }
}

void FhAnimationEditSink::slotModifyKeyframe(QString modTitle, FhAnimationClip *clip, FhKeyframe *keyframeOld,
                                             FhKeyframe *keyframeNew, bool emitSignal)
{
    if (const auto controller = editController(); controller && clip)
        controller->animationEdits().slotAnimationModifyKeyframe(modTitle, nodeIdOf(clip), clip->title, keyframeOld,
                                                                 keyframeNew, emitSignal);
    // With emitSignal false both hooks stay silent, so a caller changing several keyframes can
    // refresh once at the end.
    if (emitSignal) {
        currentValuesChanged();
        editDone();
    }
}

void FhAnimationEditSink::slotDeleteKeyframe(FhAnimationClip *clip, FhKeyframe *keyframe)
{
    if (const auto controller = editController(); controller && clip)
        controller->animationEdits().slotAnimationDeleteKeyframe(nodeIdOf(clip), clip->title, keyframe);
    currentValuesChanged();
    editDone();
}

void FhAnimationEditSink::animLengthChanged(FhAnimationClip *clip, int length)
{
    if (length == m_clipLength)
        return;
    // Stored before the controller is called, so if that call leads back here with the same
    // length, the check above ends it. From 100, a change to 150 is recorded once and a second 150
    // does nothing.
    m_clipLength = length;
    if (const auto controller = editController(); controller && clip)
        controller->animationEdits().slotAnimationChangeClipLength(nodeIdOf(clip), clip->title, length);
    editDone();
}

void FhAnimationEditSink::slotChangeClipLength(FhAnimationClip *clip, int length)
{
    // Leaves m_clipLength as it is, so animLengthChanged goes on comparing with the length it last
    // took in.
    if (const auto controller = editController(); controller && clip)
        controller->animationEdits().slotAnimationChangeClipLength(nodeIdOf(clip), clip->title, length);
}

void FhAnimationEditSink::slotBeginUndoMacro(QString text)
{
    if (const auto controller = editController())
        controller->slotBeginUndoMacro(text);
}

void FhAnimationEditSink::slotEndUndoMacro()
{
    if (const auto controller = editController())
        controller->slotEndUndoMacro();
}

void FhAnimationEditSink::showWarning(QString text)
{
    FhAsker::warning(QCoreApplication::translate("DockWidgetAnimation", "Warning"), text);
}
