/*
 * Sets a clip's length and restores the earlier one on undo, writing both through apply. Redo
 * reads the old length just before overwriting it, and successive edits of one clip fold into a
 * single undo step.
 */
#include "changeanimlengthundocommand.h"

#include "fhcommandlookup.h"
#include "fhpanoramaelementclip.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "fhclipcommandsupport.h"

using namespace FhCommandLookup;
using namespace FhClipCommandSupport;

ChangeAnimLengthUndoCommand::ChangeAnimLengthUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId,
                                                         const QString &clipTitle, int length, QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_nodeId(nodeId), m_clipTitle(clipTitle), m_newLength(length)
{
}

ChangeAnimLengthUndoCommand::~ChangeAnimLengthUndoCommand() = default;

void ChangeAnimLengthUndoCommand::apply(int length)
{
    const auto [project, node, view] = openClipNode(m_project, m_nodeId);
    if (!view)
        return;
    if (HlvConfigPanoramaAnimationClip *clip = view->clipByTitle(m_clipTitle)) {
        clip->setLength(length);
        // The runtime clip may be absent; the stored length is then the one that changes.
        if (FhPanoramaElementClip *runtime = runtimeClip(node, m_clipTitle))
            runtime->setLength(length);
    }
    project->emitAnimationChanged();
}

void ChangeAnimLengthUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanorama *view = project ? nodeView(project->nodeById(m_nodeId)) : nullptr;
    HlvConfigPanoramaAnimationClip *clip = view ? view->clipByTitle(m_clipTitle) : nullptr;
    // Without a clip there is no old length to restore, so undo must not write the initial 100 of
    // m_oldLength.
    m_changed = clip != nullptr;
    if (clip)
        m_oldLength = clip->length();
    apply(m_newLength);
}

void ChangeAnimLengthUndoCommand::undo()
{
    if (m_changed)
        apply(m_oldLength);
    else if (const HlvPanoramaProjectSPtr project = m_project.toStrongRef(); project && project->nodeById(m_nodeId))
        project->emitAnimationChanged();
}

int ChangeAnimLengthUndoCommand::id() const
{
    // QUndoStack offers a command for merging only when both ids are equal and not -1.
    return 1;
}

bool ChangeAnimLengthUndoCommand::mergeWith(const QUndoCommand *other)
{
    const auto *later = dynamic_cast<const ChangeAnimLengthUndoCommand *>(other);
    if (!later || later->m_nodeId != m_nodeId || later->m_clipTitle != m_clipTitle)
        return false;
    // The later command's redo has already run, so only the target is taken over. m_oldLength
    // stays: 100 to 120 followed by 120 to 150 becomes 100 to 150, and one undo returns to 100.
    m_newLength = later->m_newLength;
    return true;
}
