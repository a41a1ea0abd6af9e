/*
 * Adds an additional track to a clip on redo and takes it out by its id on undo. The two are tied
 * together by m_changed, which records whether redo really altered the clip.
 */
#include "addadditionaltrackundocommand.h"

#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "fhkeyframecommandsupport.h"

using namespace FhCommandLookup;
using namespace FhKeyframeCommandSupport;

AddAdditionalTrackUndoCommand::AddAdditionalTrackUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId,
                                                             const QString &clipTitle, const QString &trackTitle,
                                                             const QString &trackId, int trackType,
                                                             QUndoCommand *parent)
    : QUndoCommand(parent),
      m_project(project),
      m_nodeId(nodeId),
      m_clipTitle(clipTitle),
      m_trackTitle(trackTitle),
      m_trackId(trackId),
      m_trackType(trackType)
{
}

AddAdditionalTrackUndoCommand::~AddAdditionalTrackUndoCommand() = default;

void AddAdditionalTrackUndoCommand::redo()
{
    const ClipRef ref = resolve(m_project, m_nodeId, m_clipTitle);
    if (!ref.nodeFound)
        return;
    // When the track was there already, addTrack reports no change and the undo that follows keeps
    // it.
    if (ref.clip)
        m_changed = addTrack(ref.clip, m_trackId, m_trackTitle, m_trackType);
    // Sent whenever the node was found, even if the clip is missing or nothing changed.
    ref.project->emitAnimationUpdateClips();
}

void AddAdditionalTrackUndoCommand::undo()
{
    const ClipRef ref = resolve(m_project, m_nodeId, m_clipTitle);
    if (!ref.nodeFound)
        return;
    // A track that was there before the command is left alone.
    if (ref.clip && m_changed)
        removeTrack(ref.clip, m_trackId);
    // Reset once undone; the next redo that finds the clip sets it afresh.
    m_changed = false;
    ref.project->emitAnimationUpdateClips();
}
