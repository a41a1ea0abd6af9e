/*
 * Duplicates a clip within its node under a new title, as a stored clip plus a runtime clip. Redo
 * builds the copy afresh from the source as it is at that moment, and undo removes the pair that
 * redo remembered. The source itself is only read.
 */
#include "copyanimclipundocommand.h"

#include "fhcommandlookup.h"
#include "fhpanoramaelementclip.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "fhclipcommandsupport.h"

using namespace FhCommandLookup;
using namespace FhClipCommandSupport;

CopyAnimClipUndoCommand::CopyAnimClipUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId,
                                                 const QString &sourceClipTitle, const QString &newClipTitle,
                                                 QUndoCommand *parent)
    : QUndoCommand(parent),
      m_project(project),
      m_nodeId(nodeId),
      m_sourceClipTitle(sourceClipTitle),
      m_newClipTitle(newClipTitle)
{
}

CopyAnimClipUndoCommand::~CopyAnimClipUndoCommand() = default;

void CopyAnimClipUndoCommand::redo()
{
    const auto [project, node, view] = openClipNode(m_project, m_nodeId);
    if (!view)
        return;
    // Without a source clip nothing is made, but the signal below is still sent.
    if (HlvConfigPanoramaAnimationClip *source = view->clipByTitle(m_sourceClipTitle)) {
        m_clip = view->addClip(m_newClipTitle, AnimationType(source->animationType()));
        // A looping fly-in of length 80 gives a looping copy of length 80 that is not a fly-in.
        m_clip->setLength(source->length());
        // A copy is never a fly-in or a video panorama clip.
        m_clip->setFlyIn(false);
        m_clip->setVideoPano(false);
        m_clip->setLoop(source->loop());
        // Both track maps go along, because the copied keyframes refer to their tracks by id and
        // need the same ids in the copy.
        m_clip->setAdditionalTrackTitles(source->additionalTrackTitles());
        m_clip->setAdditionalTrackTypes(source->additionalTrackTypes());
        for (const HlvConfigPanoramaAnimationKeyframe *from : source->keyframes()) {
            // Every keyframe is a new object filled by value, so editing the copy does not touch
            // the source's keyframes.
            HlvConfigPanoramaAnimationKeyframe *to = m_clip->addKeyframe();
            to->setTime(from->time());
            to->setValue(from->value());
            to->setValueString(from->valueString());
            to->setTransitionTime(from->transitionTime());
            // The handle points are copied whatever the keyframe type, so the copy matches the
            // source even where the type does not use them.
            to->valueIn()->setTime(from->valueIn()->time());
            to->valueIn()->setValue(from->valueIn()->value());
            to->valueOut()->setTime(from->valueOut()->time());
            to->valueOut()->setValue(from->valueOut()->value());
            to->setKeyframeProperty(from->keyframeProperty());
            to->setKeyframeType(from->keyframeType());
            to->setAdditionalTrackId(from->additionalTrackId());
        }
        // A video panorama clip has no keyframes of the view; its copy gets them.
        if (source->videoPano())
            addDefaultKeyframes(m_clip, node);
        // Made last, when the stored clip already has its length, tracks and keyframes.
        m_runtime = addRuntimeClip(node, m_clip);
    }
    project->emitAnimationChanged();
}

void CopyAnimClipUndoCommand::undo()
{
    const auto [project, node, view] = openClipNode(m_project, m_nodeId);
    if (!view)
        return;
    // m_clip is set only by a redo that found the source; otherwise undo just sends the signal.
    if (m_clip)
        removeCreated(project, node, m_clip, m_runtime, m_newClipTitle);
    project->emitAnimationChanged();
}
