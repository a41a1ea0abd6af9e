#pragma once
// RemoveAnimationUndoCommand, one of the animation sequence commands.
// Animation (sequence) edits on the master node's view: adding, removing,
// retitling and replacing whole animations, and appending, removing,
// changing and moving the sequence elements (one clip of one node each).
// Animations are found by title at every redo and undo; a missing animation
// or an index outside the sequence changes nothing. Every redo and undo ends
// with the project's animationChanged, except the replacement, which sends
// nothing. None of them merges.

#include "hlvpanoramaproject.h"
#include <QList>
#include <QPointer>
#include <QUndoCommand>
#include <QWeakPointer>

class HlvConfigPanoramaAnimation;
class HlvConfigPanoramaAnimationSequenceElement;

class RemoveAnimationUndoCommand : public QUndoCommand
{
public:
    // Saves the animation's sequence now; undo builds it anew from that.
    RemoveAnimationUndoCommand(HlvPanoramaProjectSPtr project, const QString &title, QUndoCommand *parent = nullptr);
    ~RemoveAnimationUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    struct Step
    {
        QString nodeId;
        QString clipTitle;
        int transitionType = 0;
    };

    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_title;
    QList<Step> m_sequence;
    bool m_removed = false;
};
