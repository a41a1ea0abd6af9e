#pragma once
// DeleteKeyframeUndoCommand, one of the keyframe and track commands.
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
#include <QDomDocument>
#include <QUndoCommand>
#include <QWeakPointer>

class HlvConfigPanoramaAnimationKeyframe;

class DeleteKeyframeUndoCommand : public QUndoCommand
{
public:
    DeleteKeyframeUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId, const QString &clipTitle,
                              FhKeyframe *keyframe, QUndoCommand *parent = nullptr);
    // Deletes the removed keyframe while it is out of the clip.
    ~DeleteKeyframeUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    // The document of the views and elements this command may hold outside
    // the project: kept alive, so they stay valid when the project replaces
    // its whole document (a snapshot restored).
    QDomDocument m_document;
    QString m_nodeId;
    QString m_clipTitle;
    FhKeyframe m_keyframe;
    QPointer<HlvConfigPanoramaAnimationKeyframe> m_view;
    QDomNode m_element;
    bool m_owned = false;
};
