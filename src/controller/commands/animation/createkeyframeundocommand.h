#pragma once
// CreateKeyframeUndoCommand, one of the keyframe and track commands.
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

class CreateKeyframeUndoCommand : public QUndoCommand
{
public:
    // Copies the record; the caller keeps its own.
    CreateKeyframeUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId, const QString &clipTitle,
                              FhKeyframe *keyframe, bool emitSignal, QUndoCommand *parent = nullptr);
    ~CreateKeyframeUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    QString m_clipTitle;
    FhKeyframe m_keyframe;
    bool m_emitSignal;
    QPointer<HlvConfigPanoramaAnimationKeyframe> m_view;
};

// The rest of the family, for callers that include this header for all of it.
#include "deletekeyframeundocommand.h"
#include "modifykeyframeundocommand.h"
#include "addadditionaltrackundocommand.h"
#include "removeadditionaltrackundocommand.h"
#include "editadditionaltrackundocommand.h"
