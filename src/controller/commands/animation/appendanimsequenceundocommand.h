#pragma once
// AppendAnimSequenceUndoCommand, one of the animation sequence commands.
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

class AppendAnimSequenceUndoCommand : public QUndoCommand
{
public:
    AppendAnimSequenceUndoCommand(HlvPanoramaProjectSPtr project, const QString &animationTitle,
                                  const QString &nodeId, const QString &clipTitle, int transitionType,
                                  QUndoCommand *parent = nullptr);
    ~AppendAnimSequenceUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_animationTitle;
    QString m_nodeId;
    QString m_clipTitle;
    int m_transitionType;
    QPointer<HlvConfigPanoramaAnimationSequenceElement> m_element;
};
