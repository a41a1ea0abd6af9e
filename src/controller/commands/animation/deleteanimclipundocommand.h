#pragma once
// DeleteAnimClipUndoCommand, one of the animation clip commands.
// Animation clip edits on a node: creating, duplicating, deleting and
// changing clips and their length. A clip lives in the node's view (the
// stored truth) and as a runtime clip element in the node's element list,
// which these commands keep in step. Node and clip are found again by id and
// title at every redo and undo; a missing node or clip changes nothing.
// Every redo and undo that found its node ends with animationChanged.

#include "hlvpanoramaproject.h"
#include <QPointer>
#include <QDomDocument>
#include <QUndoCommand>
#include <QWeakPointer>

class FhPanoramaElementClip;
class HlvConfigPanoramaAnimationClip;

class DeleteAnimClipUndoCommand : public QUndoCommand
{
public:
    DeleteAnimClipUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId, const QString &clipTitle,
                              QUndoCommand *parent = nullptr);
    // Deletes the removed clip view while it is out of the node.
    ~DeleteAnimClipUndoCommand() override;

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
    QPointer<HlvConfigPanoramaAnimationClip> m_clip;
    bool m_owned = false;
};
