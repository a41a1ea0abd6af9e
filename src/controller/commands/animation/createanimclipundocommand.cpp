/*
 * Creates a clip in the node's view together with its runtime counterpart, and removes both on
 * undo. Whether it is a video panorama decides how the clip is filled. Each redo makes new objects
 * and stores them in m_clip and m_runtime for the undo that follows.
 */
#include "createanimclipundocommand.h"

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

CreateAnimClipUndoCommand::CreateAnimClipUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId,
                                                     const QString &clipTitle, int animationType, bool flyIn,
                                                     bool videoPano, int videoPanoDuration, QUndoCommand *parent)
    : QUndoCommand(parent),
      m_project(project),
      m_nodeId(nodeId),
      m_clipTitle(clipTitle),
      m_animationType(animationType),
      m_flyIn(flyIn),
      m_videoPano(videoPano),
      m_videoPanoDuration(videoPanoDuration)
{
}

CreateAnimClipUndoCommand::~CreateAnimClipUndoCommand() = default;

void CreateAnimClipUndoCommand::redo()
{
    const auto [project, node, view] = openClipNode(m_project, m_nodeId);
    if (!view)
        return;
    m_clip = view->addClip(m_clipTitle, AnimationType(m_animationType));
    m_clip->setFlyIn(m_flyIn);
    m_clip->setVideoPano(m_videoPano);
    // A duration of 250 gives a video panorama clip of length 250, and a duration of 0 gives 100.
    // For a keyframe clip the duration is ignored.
    if (!m_videoPano) {
        addDefaultKeyframes(m_clip, node);
        m_clip->setLength(100);
    } else {
        m_clip->setLength(m_videoPanoDuration > 0 ? m_videoPanoDuration : 100);
    }
    // The runtime clip is made from the stored clip, so it comes after the flags, keyframes and
    // length are set.
    m_runtime = addRuntimeClip(node, m_clip);
    project->emitAnimationChanged();
}

void CreateAnimClipUndoCommand::undo()
{
    const auto [project, node, view] = openClipNode(m_project, m_nodeId);
    if (!view)
        return;
    // Both pointers are guarded and read as null if their object was destroyed in the meantime;
    // the title is passed along with them.
    removeCreated(project, node, m_clip, m_runtime, m_clipTitle);
    project->emitAnimationChanged();
}
