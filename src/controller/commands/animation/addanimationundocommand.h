#pragma once
// AddAnimationUndoCommand, one of the animation sequence commands.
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

class AddAnimationUndoCommand : public QUndoCommand
{
public:
    AddAnimationUndoCommand(HlvPanoramaProjectSPtr project, const QString &title, QUndoCommand *parent = nullptr);
    ~AddAnimationUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_title;
    // The animation the last redo added: undo takes out that one, not an
    // older animation that happens to carry the same title.
    QPointer<HlvConfigPanoramaAnimation> m_added;
};

// The rest of the family, for callers that include this header for all of it.
#include "removeanimationundocommand.h"
#include "modifyanimationtitleundocommand.h"
#include "modifyanimationundocommand.h"
#include "appendanimsequenceundocommand.h"
#include "removeanimsequenceundocommand.h"
#include "modifyanimsequenceundocommand.h"
#include "rearrangeanimsequenceundocommand.h"
