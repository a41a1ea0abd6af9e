#pragma once
// Small helpers shared by the files of the animation clip commands. Nothing here
// owns anything.

#include "hlvpanoramaproject.h"
#include <QPointer>
#include <QUndoCommand>
#include <QWeakPointer>
#include "fhcommandlookup.h"
#include "fhpanoramaelementclip.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramaviewingparameter.h"

namespace FhClipCommandSupport {

using namespace FhCommandLookup;

// What every clip command starts from: the live project, the node and its
// stored view. The view is null when the project or the node is gone.
struct ClipNode
{
    HlvPanoramaProjectSPtr project;
    FhPanoramaNodeSPtr node;
    HlvConfigPanorama *view = nullptr;
};

inline ClipNode openClipNode(const QWeakPointer<HlvPanoramaProject> &weakProject, const QString &nodeId)
{
    ClipNode target;
    target.project = weakProject.toStrongRef();
    if (!target.project)
        return target;
    target.node = target.project->nodeById(nodeId);
    target.view = nodeView(target.node);
    return target;
}

// A keyframe clip starts at the node's default view: pan, tilt, field of
// view and projection, all linear at time 0 (in-handles stay unwritten).
inline void addDefaultKeyframes(HlvConfigPanoramaAnimationClip *clip, const FhPanoramaNodeSPtr &node)
{
    HlvConfigPanorama *view = nodeView(node);
    HlvConfigPanoramaViewingparameter *vp = view ? view->viewingparameter() : nullptr;
    if (!clip || !vp)
        return;
    const struct
    {
        int property;
        double value;
    } keys[] = {
        {KeyframePropertyPan, vp->pan()->start()},
        {KeyframePropertyTilt, vp->tilt()->start()},
        {KeyframePropertyFov, vp->fov()->start()},
        {KeyframePropertyProjection, double(vp->projection())},
    };
    for (const auto &key : keys) {
        HlvConfigPanoramaAnimationKeyframe *keyframe = clip->addKeyframe();
        keyframe->setKeyframeProperty(key.property);
        keyframe->setTime(0);
        keyframe->setKeyframeType(KeyframeLinear);
        if (key.property == KeyframePropertyProjection)
            keyframe->setTransitionTime(0.0);
        keyframe->setValue(key.value);
        keyframe->valueOut()->setTime(0.0);
        keyframe->valueOut()->setValue(0.0);
    }
}

inline FhPanoramaElementClip *addRuntimeClip(const FhPanoramaNodeSPtr &node, HlvConfigPanoramaAnimationClip *clip)
{
    auto *runtime = new FhPanoramaElementClip;
    runtime->loadFromConfig(clip);
    appendElement(node, runtime);
    return runtime;
}

// Undo of a creation or copy: the view goes and is deleted, the runtime clip
// this command made leaves the node's list, and a panel that showed it is
// emptied.
inline void removeCreated(const HlvPanoramaProjectSPtr &project, const FhPanoramaNodeSPtr &node,
                   HlvConfigPanoramaAnimationClip *clip, FhPanoramaElementClip *runtime, const QString &title)
{
    HlvConfigPanorama *view = nodeView(node);
    if (!view)
        return;
    auto *active = qobject_cast<FhPanoramaElementClip *>(project->activePanoramaElement());
    const bool wasActive = active && active->title() == title;
    if (clip && view->clips().contains(clip)) {
        view->removeClip(clip);
        delete clip;
    }
    if (!runtime || !node->elements().contains(runtime))
        runtime = runtimeClip(node, title);
    dropElement(node, runtime);
    if (wasActive)
        project->setActivePanoramaElement(nullptr, true);
}

} // namespace FhClipCommandSupport
