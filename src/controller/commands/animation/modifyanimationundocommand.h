#pragma once
// ModifyAnimationUndoCommand, one of the animation sequence commands.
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

class ModifyAnimationUndoCommand : public QUndoCommand
{
public:
    // animation wraps an element of the project document that is not in the
    // master element yet; it takes the place of oldAnimation.
    ModifyAnimationUndoCommand(HlvPanoramaProjectSPtr project, HlvConfigPanoramaAnimation *animation,
                               HlvConfigPanoramaAnimation *oldAnimation, QUndoCommand *parent = nullptr);
    // Deletes whichever of the two views is out of the document.
    ~ModifyAnimationUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    bool swap(HlvConfigPanoramaAnimation *in, HlvConfigPanoramaAnimation *out);

    QWeakPointer<HlvPanoramaProject> m_project;
    // The document of the views and elements this command may hold outside
    // the project: kept alive, so they stay valid when the project replaces
    // its whole document (a snapshot restored).
    QDomDocument m_document;
    QPointer<HlvConfigPanoramaAnimation> m_new;
    QPointer<HlvConfigPanoramaAnimation> m_old;
    int m_index = -1;
    bool m_undone = false;
    bool m_newInProject = false;
};
