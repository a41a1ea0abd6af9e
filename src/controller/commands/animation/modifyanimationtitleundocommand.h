#pragma once
// ModifyAnimationTitleUndoCommand, one of the animation sequence commands.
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

class ModifyAnimationTitleUndoCommand : public QUndoCommand
{
public:
    ModifyAnimationTitleUndoCommand(HlvPanoramaProjectSPtr project, const QString &oldTitle, const QString &newTitle,
                                    QUndoCommand *parent = nullptr);
    ~ModifyAnimationTitleUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const QString &from, const QString &to);

    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_oldTitle;
    QString m_newTitle;
};
