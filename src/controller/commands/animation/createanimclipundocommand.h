#pragma once
// CreateAnimClipUndoCommand, one of the animation clip commands.
// Animation clip edits on a node: creating, duplicating, deleting and
// changing clips and their length. A clip lives in the node's view (the
// stored truth) and as a runtime clip element in the node's element list,
// which these commands keep in step. Node and clip are found again by id and
// title at every redo and undo; a missing node or clip changes nothing.
// Every redo and undo that found its node ends with animationChanged.

#include "hlvpanoramaproject.h"
#include <QPointer>
#include <QUndoCommand>
#include <QWeakPointer>

class FhPanoramaElementClip;
class HlvConfigPanoramaAnimationClip;

class CreateAnimClipUndoCommand : public QUndoCommand
{
public:
    // animationType: an AnimationType code. A keyframe clip starts with the
    // node's default view as four keyframes at time 0 and length 100; a
    // video panorama clip has no keyframes and the video's duration (100
    // when it is not above 0).
    CreateAnimClipUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId, const QString &clipTitle,
                              int animationType, bool flyIn, bool videoPano, int videoPanoDuration,
                              QUndoCommand *parent = nullptr);
    ~CreateAnimClipUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    QString m_clipTitle;
    int m_animationType;
    bool m_flyIn;
    bool m_videoPano;
    int m_videoPanoDuration;
    QPointer<HlvConfigPanoramaAnimationClip> m_clip;
    QPointer<FhPanoramaElementClip> m_runtime;
};

// The rest of the family, for callers that include this header for all of it.
#include "copyanimclipundocommand.h"
#include "deleteanimclipundocommand.h"
#include "modifyanimclipundocommand.h"
#include "changeanimlengthundocommand.h"
