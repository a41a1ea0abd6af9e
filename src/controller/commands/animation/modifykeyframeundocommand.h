#pragma once
// ModifyKeyframeUndoCommand, one of the keyframe and track commands.
// Keyframe and additional-track edits inside one clip of a node: creating,
// deleting and changing keyframes, and adding, removing and re-keying the
// clip's additional tracks (its two maps from track id to title and type).
// Node and clip are found again at every redo and undo. Keyframe commands
// end with animationChanged (creation and change only when asked to), track
// commands with animationUpdateClips. A track edit that changed nothing on
// redo changes nothing on undo. None of them merges.

#include "fhkeyframe.h"
#include "hlvpanoramaproject.h"
#include <QDomNode>
#include <QPointer>
#include <QUndoCommand>
#include <QWeakPointer>

class HlvConfigPanoramaAnimationKeyframe;

class ModifyKeyframeUndoCommand : public QUndoCommand
{
public:
    // The keyframe is found by the whole old record, else by its time and
    // property; its property itself is never changed.
    ModifyKeyframeUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId, const QString &clipTitle,
                              FhKeyframe *oldKeyframe, FhKeyframe *newKeyframe, bool emitSignal,
                              QUndoCommand *parent = nullptr);
    ~ModifyKeyframeUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const FhKeyframe &find, const FhKeyframe &write);

    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    QString m_clipTitle;
    FhKeyframe m_old;
    FhKeyframe m_new;
    bool m_emitSignal;
};
