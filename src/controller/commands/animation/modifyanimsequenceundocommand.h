#pragma once
// ModifyAnimSequenceUndoCommand, one of the animation sequence commands.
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

class ModifyAnimSequenceUndoCommand : public QUndoCommand
{
public:
    // Reads the element's clip title and transition now.
    ModifyAnimSequenceUndoCommand(HlvPanoramaProjectSPtr project, const QString &animationTitle, int index,
                                  const QString &newClipTitle, int newTransitionType, QUndoCommand *parent = nullptr);
    ~ModifyAnimSequenceUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_animationTitle;
    int m_index;
    QString m_newClipTitle;
    int m_newTransitionType;
    QString m_oldClipTitle;
    int m_oldTransitionType = 0;
    QPointer<HlvConfigPanoramaAnimationSequenceElement> m_element;
};
