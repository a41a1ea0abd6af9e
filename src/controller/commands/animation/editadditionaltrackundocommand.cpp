/*
 * Gives an additional track a new id and title on redo and reverses that on undo, both through
 * moveTrack with the ids exchanged. The old title is read at construction, so the command must be
 * created before the track is edited. The track's type needs no saved copy, since moveTrack
 * carries it over to the other id.
 */
#include "editadditionaltrackundocommand.h"

#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "fhkeyframecommandsupport.h"

using namespace FhCommandLookup;
using namespace FhKeyframeCommandSupport;

EditAdditionalTrackUndoCommand::EditAdditionalTrackUndoCommand(HlvPanoramaProjectSPtr project, const QString &nodeId,
                                                               const QString &clipTitle, const QString &oldTrackId,
                                                               const QString &newTrackTitle,
                                                               const QString &newTrackId, QUndoCommand *parent)
    : QUndoCommand(parent),
      m_project(project),
      m_nodeId(nodeId),
      m_clipTitle(clipTitle),
      m_oldTrackId(oldTrackId),
      m_newTrackTitle(newTrackTitle),
      m_newTrackId(newTrackId)
{
    const ClipRef ref = resolve(project, nodeId, clipTitle);
    // An unknown track id gives an empty title here, as an invalid QVariant converts to an empty
    // string.
    if (ref.clip)
        m_oldTrackTitle = ref.clip->additionalTrackTitles().value(oldTrackId).toString();
}

EditAdditionalTrackUndoCommand::~EditAdditionalTrackUndoCommand() = default;

void EditAdditionalTrackUndoCommand::redo()
{
    const ClipRef ref = resolve(m_project, m_nodeId, m_clipTitle);
    if (!ref.nodeFound)
        return;
    // For ids "a" to "b", the title entry of "a" is dropped and "b" gets the new title, while the
    // type stored under "a" moves to "b" unchanged.
    if (ref.clip)
        m_changed = moveTrack(ref.clip, m_oldTrackId, m_newTrackId, m_newTrackTitle);
    // Sent even when the clip is missing; finding the node is enough.
    ref.project->emitAnimationUpdateClips();
}

void EditAdditionalTrackUndoCommand::undo()
{
    const ClipRef ref = resolve(m_project, m_nodeId, m_clipTitle);
    if (!ref.nodeFound)
        return;
    // A redo that found no track must not move a track that has the new id.
    if (ref.clip && m_changed)
        moveTrack(ref.clip, m_newTrackId, m_oldTrackId, m_oldTrackTitle);
    m_changed = false;
    ref.project->emitAnimationUpdateClips();
}
