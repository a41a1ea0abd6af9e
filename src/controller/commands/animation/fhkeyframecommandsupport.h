#pragma once
// Small helpers shared by the files of the keyframe and track commands. Nothing here
// owns anything.

#include "fhkeyframe.h"
#include "hlvpanoramaproject.h"
#include <QDomNode>
#include <QPointer>
#include <QUndoCommand>
#include <QWeakPointer>
#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"

namespace FhKeyframeCommandSupport {

using namespace FhCommandLookup;

// The clip of a command, with the project; the clip is null when the node
// or the clip is gone, nodeFound tells which.
struct ClipRef
{
    HlvPanoramaProjectSPtr project;
    bool nodeFound = false;
    HlvConfigPanoramaAnimationClip *clip = nullptr;
};

inline ClipRef resolve(const QWeakPointer<HlvPanoramaProject> &weak, const QString &nodeId, const QString &clipTitle)
{
    ClipRef ref;
    ref.project = weak.toStrongRef();
    HlvConfigPanorama *view = ref.project ? nodeView(ref.project->nodeById(nodeId)) : nullptr;
    ref.nodeFound = view != nullptr;
    ref.clip = view ? view->clipByTitle(clipTitle) : nullptr;
    return ref;
}

inline bool hasHandles(int type)
{
    return type == KeyframeBezier || type == KeyframeContinuousBezier;
}

struct TrackMaps
{
    QVariantMap titles;
    QVariantMap types;
};

inline TrackMaps readTracks(const HlvConfigPanoramaAnimationClip *clip)
{
    return {clip->additionalTrackTitles(), clip->additionalTrackTypes()};
}

inline void writeTracks(HlvConfigPanoramaAnimationClip *clip, const TrackMaps &maps)
{
    clip->setAdditionalTrackTitles(maps.titles);
    clip->setAdditionalTrackTypes(maps.types);
}

// Adds the track when neither map has its id; false when nothing changed.
inline bool addTrack(HlvConfigPanoramaAnimationClip *clip, const QString &id, const QString &title, int type)
{
    TrackMaps maps = readTracks(clip);
    const bool free = !maps.titles.contains(id) && !maps.types.contains(id);
    if (free) {
        maps.titles.insert(id, title);
        maps.types.insert(id, type);
    }
    writeTracks(clip, maps);
    return free;
}

// Removes the track when both maps have its id; false when nothing changed.
inline bool removeTrack(HlvConfigPanoramaAnimationClip *clip, const QString &id)
{
    TrackMaps maps = readTracks(clip);
    const bool present = maps.titles.contains(id) && maps.types.contains(id);
    if (present) {
        maps.titles.remove(id);
        maps.types.remove(id);
    }
    writeTracks(clip, maps);
    return present;
}

// Re-keys the track's entries; false when neither map had the id.
inline bool moveTrack(HlvConfigPanoramaAnimationClip *clip, const QString &from, const QString &to, const QString &title)
{
    TrackMaps maps = readTracks(clip);
    bool changed = false;
    if (maps.titles.contains(from)) {
        maps.titles.remove(from);
        maps.titles.insert(to, title);
        changed = true;
    }
    if (maps.types.contains(from)) {
        const QVariant type = maps.types.take(from);
        maps.types.insert(to, type);
        changed = true;
    }
    writeTracks(clip, maps);
    return changed;
}

} // namespace FhKeyframeCommandSupport
