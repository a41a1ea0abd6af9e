/*
 * Removes one keyframe from a clip and holds on to the detached view and its element, so that undo
 * reinserts the same object with all its data instead of rebuilding it from the record. While
 * m_owned is set the view belongs to this command, and the destructor frees it.
 */
#include "deletekeyframeundocommand.h"

#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "fhkeyframecommandsupport.h"

using namespace FhCommandLookup;
using namespace FhKeyframeCommandSupport;

DeleteKeyframeUndoCommand::DeleteKeyframeUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId,
                                                     const QString &clipTitle, FhKeyframe *keyframe,
                                                     QUndoCommand *parent)
    : QUndoCommand(parent),
      m_project(project), m_document(project ? project->document() : QDomDocument()),
      m_nodeId(nodeId),
      m_clipTitle(clipTitle),
      m_keyframe(keyframe ? *keyframe : FhKeyframe())
{
}

DeleteKeyframeUndoCommand::~DeleteKeyframeUndoCommand()
{
    if (m_owned)
        delete m_view.data();
}

void DeleteKeyframeUndoCommand::redo()
{
    const ClipRef ref = resolve(m_project, m_nodeId, m_clipTitle);
    if (!ref.clip)
        return;
    // Time, property and track id together identify the keyframe; the record's value and type play
    // no part in the search.
    HlvConfigPanoramaAnimationKeyframe *view =
        ref.clip->keyframeAt(m_keyframe.time, m_keyframe.property, m_keyframe.additionalTrackId);
    if (!view)
        return;
    m_view = view;
    // The element handle is taken before the removal, because undo appends it to the clip element
    // again.
    m_element = view->node();
    m_owned = true;
    ref.clip->removeKeyframe(view);
    ref.project->emitAnimationChanged();
}

void DeleteKeyframeUndoCommand::undo()
{
    const ClipRef ref = resolve(m_project, m_nodeId, m_clipTitle);
    // If redo found no keyframe there is nothing to return, and undo ends without a signal.
    if (!ref.clip || !m_owned || !m_view)
        return;
    // Back at the end of the list and of the clip element.
    ref.clip->keyframes().append(m_view.data());
    ref.clip->node().appendChild(m_element);
    m_owned = false;
    ref.project->emitAnimationChanged();
}
