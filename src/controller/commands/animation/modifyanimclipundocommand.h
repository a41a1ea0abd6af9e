#pragma once
// ModifyAnimClipUndoCommand, one of the animation clip commands.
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

class ModifyAnimClipUndoCommand : public QUndoCommand
{
public:
    // Reads the clip's type and loop flag now.
    ModifyAnimClipUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId, const QString &oldTitle,
                              const QString &newTitle, int newAnimationType, bool loop,
                              QUndoCommand *parent = nullptr);
    ~ModifyAnimClipUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    QString m_oldTitle;
    QString m_newTitle;
    int m_newAnimationType;
    bool m_newLoop;
    int m_oldAnimationType = 0;
    bool m_oldLoop = false;
    QPointer<HlvConfigPanoramaAnimationClip> m_clip;
};
