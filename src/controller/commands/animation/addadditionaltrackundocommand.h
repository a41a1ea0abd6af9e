#pragma once
// AddAdditionalTrackUndoCommand, one of the keyframe and track commands.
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

class AddAdditionalTrackUndoCommand : public QUndoCommand
{
public:
    // trackType: a SkinVariableType code.
    AddAdditionalTrackUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId, const QString &clipTitle,
                                  const QString &trackTitle, const QString &trackId, int trackType,
                                  QUndoCommand *parent = nullptr);
    ~AddAdditionalTrackUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    QString m_clipTitle;
    QString m_trackTitle;
    QString m_trackId;
    int m_trackType;
    bool m_changed = false;
};
