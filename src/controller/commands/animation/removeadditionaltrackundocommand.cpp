/*
 * Takes an additional track out of a clip and puts it back under the same id. Its title and type
 * are saved at construction, since redo drops them from the clip. Redo notes whether a track
 * really went, and undo restores one only then.
 */
#include "removeadditionaltrackundocommand.h"

#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "fhkeyframecommandsupport.h"

using namespace FhCommandLookup;
using namespace FhKeyframeCommandSupport;

RemoveAdditionalTrackUndoCommand::RemoveAdditionalTrackUndoCommand(HlvPanoramaProjectSPtr project,
                                                                   const QString &nodeId, const QString &clipTitle,
                                                                   const QString &trackId, QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_nodeId(nodeId), m_clipTitle(clipTitle), m_trackId(trackId)
{
    const ClipRef ref = resolve(project, nodeId, clipTitle);
    if (ref.clip) {
        // For an id the clip doesn't have, these become an empty title and type 0.
        m_trackTitle = ref.clip->additionalTrackTitles().value(trackId).toString();
        m_trackType = ref.clip->additionalTrackTypes().value(trackId).toInt();
    }
}

RemoveAdditionalTrackUndoCommand::~RemoveAdditionalTrackUndoCommand() = default;

void RemoveAdditionalTrackUndoCommand::redo()
{
    const ClipRef ref = resolve(m_project, m_nodeId, m_clipTitle);
    if (!ref.nodeFound)
        return;
    if (ref.clip)
        m_changed = removeTrack(ref.clip, m_trackId);
    // Sent whenever the node is found, even if the clip is missing or nothing was removed.
    ref.project->emitAnimationUpdateClips();
}

void RemoveAdditionalTrackUndoCommand::undo()
{
    const ClipRef ref = resolve(m_project, m_nodeId, m_clipTitle);
    if (!ref.nodeFound)
        return;
    if (ref.clip && m_changed)
        addTrack(ref.clip, m_trackId, m_trackTitle, m_trackType);
    // Cleared so that a second undo without a redo between can't add the track again.
    m_changed = false;
    ref.project->emitAnimationUpdateClips();
}
