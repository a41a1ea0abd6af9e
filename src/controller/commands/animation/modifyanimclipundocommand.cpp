/*
 * Changes a clip's title, animation type and loop flag, in the stored view and in the runtime
 * element alike. Redo finds the view by its old title and remembers it in m_clip; undo goes
 * through that pointer instead of searching. The runtime element is looked up by title in both
 * directions, under the title it has at that moment.
 */
#include "modifyanimclipundocommand.h"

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

ModifyAnimClipUndoCommand::ModifyAnimClipUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId,
                                                     const QString &oldTitle, const QString &newTitle,
                                                     int newAnimationType, bool loop, QUndoCommand *parent)
    : QUndoCommand(parent),
      m_project(project),
      m_nodeId(nodeId),
      m_oldTitle(oldTitle),
      m_newTitle(newTitle),
      m_newAnimationType(newAnimationType),
      m_newLoop(loop)
{
    HlvConfigPanorama *view = project ? nodeView(project->nodeById(nodeId)) : nullptr;
    // The old values must be read before the first redo overwrites them. Without such a clip they
    // stay at 0 and false.
    if (HlvConfigPanoramaAnimationClip *clip = view ? view->clipByTitle(oldTitle) : nullptr) {
        m_oldAnimationType = clip->animationType();
        m_oldLoop = clip->loop();
    }
}

ModifyAnimClipUndoCommand::~ModifyAnimClipUndoCommand() = default;

void ModifyAnimClipUndoCommand::redo()
{
    const auto [project, node, view] = openClipNode(m_project, m_nodeId);
    if (!view)
        return;
    // Assigned even when the search fails, so that the undo after a redo without a clip changes
    // nothing.
    m_clip = view->clipByTitle(m_oldTitle);
    if (m_clip) {
        m_clip->setTitle(m_newTitle);
        m_clip->setAnimationType(m_newAnimationType);
        m_clip->setLoop(m_newLoop);
        // The view is already renamed here but the runtime element is not. For a change from "A"
        // to "B" it must still be searched as "A".
        if (FhPanoramaElementClip *runtime = runtimeClip(node, m_oldTitle)) {
            runtime->setTitle(m_newTitle);
            runtime->setAnimationType(m_newAnimationType);
            runtime->setLoop(m_newLoop);
        }
    }
    project->emitAnimationChanged();
}

void ModifyAnimClipUndoCommand::undo()
{
    // The node is needed even though the view is at hand, to reach the runtime element and to send
    // the signal.
    const auto [project, node, view] = openClipNode(m_project, m_nodeId);
    if (!view)
        return;
    // Only a clip that redo changed goes back; another one with the new
    // title stays as it is.
    if (m_clip) {
        m_clip->setTitle(m_oldTitle);
        m_clip->setAnimationType(m_oldAnimationType);
        m_clip->setLoop(m_oldLoop);
        // The reverse of redo: the runtime element still has the new title until the next line.
        if (FhPanoramaElementClip *runtime = runtimeClip(node, m_newTitle)) {
            runtime->setTitle(m_oldTitle);
            runtime->setAnimationType(m_oldAnimationType);
            runtime->setLoop(m_oldLoop);
        }
    }
    project->emitAnimationChanged();
}
