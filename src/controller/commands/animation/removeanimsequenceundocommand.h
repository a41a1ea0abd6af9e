#pragma once
// RemoveAnimSequenceUndoCommand, one of the animation sequence commands.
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
#include <QDomDocument>
#include <QUndoCommand>
#include <QWeakPointer>

class HlvConfigPanoramaAnimation;
class HlvConfigPanoramaAnimationSequenceElement;

class RemoveAnimSequenceUndoCommand : public QUndoCommand
{
public:
    RemoveAnimSequenceUndoCommand(HlvPanoramaProjectSPtr project, const QString &animationTitle, int index,
                                  QUndoCommand *parent = nullptr);
    // Deletes the removed element while it is out of the animation.
    ~RemoveAnimSequenceUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    // The document of the views and elements this command may hold outside
    // the project: kept alive, so they stay valid when the project replaces
    // its whole document (a snapshot restored).
    QDomDocument m_document;
    QString m_animationTitle;
    int m_index;
    QPointer<HlvConfigPanoramaAnimationSequenceElement> m_element;
    bool m_owned = false;
};
