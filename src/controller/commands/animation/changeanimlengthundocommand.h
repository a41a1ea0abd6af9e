#pragma once
// ChangeAnimLengthUndoCommand, one of the animation clip commands.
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

class ChangeAnimLengthUndoCommand : public QUndoCommand
{
public:
    // length in tenths of a second.
    ChangeAnimLengthUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId, const QString &clipTitle,
                                int length, QUndoCommand *parent = nullptr);
    ~ChangeAnimLengthUndoCommand() override;

    void undo() override;
    void redo() override;
    // 1: successive length edits of one clip merge.
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    void apply(int length);

    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_nodeId;
    QString m_clipTitle;
    int m_newLength;
    int m_oldLength = 100;
    bool m_changed = false;
};
