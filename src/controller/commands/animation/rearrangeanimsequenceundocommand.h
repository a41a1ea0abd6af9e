#pragma once
// RearrangeAnimSequenceUndoCommand, one of the animation sequence commands.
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

class RearrangeAnimSequenceUndoCommand : public QUndoCommand
{
public:
    // newIndex: the insertion position in the sequence as it was before the
    // move, 0 to the number of elements.
    RearrangeAnimSequenceUndoCommand(HlvPanoramaProjectSPtr project, const QString &animationTitle, int oldIndex,
                                     int newIndex, QUndoCommand *parent = nullptr);
    ~RearrangeAnimSequenceUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_animationTitle;
    int m_oldIndex;
    int m_newIndex;
    QPointer<HlvConfigPanoramaAnimationSequenceElement> m_element;
    int m_position = -1;
};
