/*
 * Holds the editable keyframes of one animation clip and carries out edits on them. updateClip
 * rebuilds them from the configuration; the keyframe list owns the objects, while the tracks are
 * time-sorted indexes onto the same pointers, so a time may change only while the keyframe is out
 * of them. Edits change the live keyframes and report old and new states to the dock, which is
 * optional. A drag runs as snapshot, repeated moves or stretches, then commit or discard.
 * editInProgress blocks rebuilds during an edit, and rebuilding silences the reports.
 */
#include "fhanimationclip.h"

#include "fhanimationeditsink.h"
#include "fhconfignode.h"
#include "fhenumtables.h"
#include "fhroundhalfaway.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramacustomproperty.h"

#include <QClipboard>
#include <QDomDocument>
#include <QGuiApplication>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// Search limits of the neighbour look-ups (not the clip length).
constexpr int followingLimit = 10000;
constexpr int nextLimit = 100000;
// Share of a gap at which a default handle sits.
constexpr double handleShare = 0.3;

// Additional keyframes share one property number but split into tracks by id; for other properties
// the id is ignored. The neighbour searches and the first and last flags rest on this test.
bool sameTrack(const FhKeyframe &a, const FhKeyframe &b)
{
    return a.property == b.property && (a.property != KeyframePropertyAdditional || a.additionalTrackId == b.additionalTrackId);
}

bool isBezierType(int type)
{
    return type == KeyframeBezier || type == KeyframeContinuousBezier;
}

// Shortens a handle along its line so that it ends at time f.
void shortenHandle(double &handleTime, double &handleValue, double keyTime, double keyValue, double f)
{
    // The value goes first because it needs the old handleTime. For a key at time 0 with value 10
    // and a handle at 40 with value 30, f = 20 gives 10 + 20 / 40 * 20 = 20, so the slope is kept.
    // handleTime must differ from keyTime, which the callers ensure by testing f against both.
    handleValue = keyValue + (handleValue - keyValue) / (handleTime - keyTime) * (f - keyTime);
    handleTime = f;
}

constexpr int clipboardIndent = 2;

// Null without a GUI application, where QGuiApplication::clipboard() cannot be used. Copying then
// builds its text but stores it nowhere.
QClipboard *systemClipboard()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// Distance kept between a clamped handle and the neighbour's time. Keyframe times are whole
// numbers, so two different times leave room for it.
constexpr double clampGap = 0.001;

// Gives k the handles of q at the same distance from the keyframe. With q at 100 and its in handle
// at 90, a k at 130 gets 120. Values shift likewise when moveValues is set; otherwise q's handle
// values are taken as they are, which suits a stretch, where only times change.
void offsetHandles(FhKeyframe *k, const FhKeyframe *q, bool moveValues)
{
    k->inTime = q->inTime - q->time + k->time;
    k->outTime = q->outTime - q->time + k->time;
    k->inValue = moveValues ? q->inValue - q->value + k->value : q->inValue;
    k->outValue = moveValues ? q->outValue - q->value + k->value : q->outValue;
}

// The track a keyframe lies on within its property: its additional track id
// for additional keyframes, none otherwise.
QString trackKey(const FhKeyframe &k)
{
    return k.property == KeyframePropertyAdditional ? k.additionalTrackId : QString();
}

} // namespace

// ---- free functions --------------------------------------------------------------------------

FhKeyframe *keyframeInTrackAt(const FhKeyframeTrack *track, int time, const QString &additionalTrackId)
{
    // Callers may pass a track that does not exist, such as the snapshot of a property that has
    // none.
    if (!track)
        return nullptr;
    // Several entries can share a time when they belong to different additional tracks, so the
    // loop walks them all and compares ids.
    for (auto it = track->lowerBound(time); it != track->cend() && it.key() == time; ++it) {
        if (it.value()->additionalTrackId == additionalTrackId)
            return it.value();
    }
    return nullptr;
}

void removeKeyframeFromTrack(FhKeyframeTrack *track, const FhKeyframe *keyframe)
{
    if (!track || !keyframe)
        return;
    // Matches by time and track id, not by pointer, and takes the entry out without deleting the
    // keyframe. The keyframe must still have the time it was filed under, so removal has to come
    // before any change of time.
    for (auto it = track->lowerBound(keyframe->time); it != track->end() && it.key() == keyframe->time; ++it) {
        if (it.value()->additionalTrackId == keyframe->additionalTrackId) {
            track->erase(it);
            return;
        }
    }
}

// Looks, in node and clip order, for an additional track whose id is the variable name and whose
// type matches, and returns the value of its earliest keyframe as text. Numbers come from value,
// other types from valueString. A track without keyframes does not end the search. An empty string
// comes back when nothing is found or an argument is null.
QString findVariableInAnimationTracks(HlvPanoramaProjectSPtr project, HlvConfigPanoramaCustomProperty *customProperty)
{
    if (!project || !customProperty)
        return QString();
    const QString name = customProperty->variableName();
    const int type = customProperty->valueType();
    for (const FhPanoramaNodeSPtr &node : project->nodeList()) {
        HlvConfigPanorama *view = node ? node->config() : nullptr;
        if (!view)
            continue;
        for (HlvConfigPanoramaAnimationClip *clip : view->clips()) {
            if (!clip->additionalTrackTitles().contains(name))
                continue;
            if (FhConfigNode::decodeInt(clip->additionalTrackTypes().value(name).toString(), 0) != type)
                continue;
            HlvConfigPanoramaAnimationKeyframe *earliest = nullptr;
            for (HlvConfigPanoramaAnimationKeyframe *k : clip->keyframes()) {
                if (k->keyframeProperty() != KeyframePropertyAdditional || k->additionalTrackId() != name)
                    continue;
                if (!earliest || k->time() < earliest->time())
                    earliest = k;
            }
            if (!earliest)
                continue;
            return type == 1 ? FhConfigNode::encodeDouble(earliest->value()) : earliest->valueString();
        }
    }
    return QString();
}

// ---- construction ----------------------------------------------------------------------------

FhAnimationClip::FhAnimationClip(FhAnimationEditSink *dock, FhPanoramaNodeSPtr node,
                                 HlvConfigPanoramaAnimationClip *config)
    : node(node), config(config), dock(dock)
{
    if (config) {
        title = config->title();
        length = config->length();
        loop = config->loop();
    } else {
        title = QStringLiteral("Clip01");
    }
    // The title has to be set by now, because updateClip copies it into each keyframe.
    updateClip();
}

FhAnimationClip::~FhAnimationClip()
{
    // The live keyframes go through their owner list. The snapshot and neighbour maps hold
    // separate copies, so there both the copies and their tracks are deleted.
    clearKeyframes();
    for (auto *maps : {&keyframeSnapshot, &savedNeighbours}) {
        for (FhKeyframeTrack *t : std::as_const(*maps)) {
            qDeleteAll(*t);
            delete t;
        }
        maps->clear();
    }
}

void FhAnimationClip::updateClip()
{
    // An edit reports to the dock while it holds pointers to keyframes; a rebuild in the middle
    // would delete them.
    if (editInProgress)
        return;
    clearKeyframes();
    // While this is set, createKeyframeInternal only inserts: no search for an existing keyframe,
    // no adjusted neighbours, no undo reports and no change of selection.
    rebuilding = true;
    if (config) {
        length = config->length();
        loop = config->loop();
        for (HlvConfigPanoramaAnimationKeyframe *view : config->keyframes()) {
            auto *k = new FhKeyframe;
            k->clipTitle = title;
            k->readConfig(view);
            createKeyframeInternal(k);
        }
        flyIn = config->flyIn();
        videoPano = config->videoPano();
        // Needs the finished list, so it comes after the loop that fills it.
        videoPanoWithoutKeyframes = videoPano && keyframes.isEmpty();
    }
    rebuilding = false;
}

// ---- queries ---------------------------------------------------------------------------------

FhKeyframeTrack *FhAnimationClip::track(KeyframeProperty property, const QString &additionalTrackId)
{
    if (property == KeyframePropertyAdditional && !additionalTrackId.isEmpty()) {
        // An additional track is created on demand, so even a look-up can add an empty one. An
        // additional property with an empty id falls through to the property's common track, which
        // holds the keyframes of every id.
        FhKeyframeTrack *&t = additionalTracks[additionalTrackId];
        if (!t)
            t = new FhKeyframeTrack;
        return t;
    }
    return tracks.value(property, nullptr);
}

FhKeyframe *FhAnimationClip::keyframeAt(KeyframeProperty property, int time, const QString &additionalTrackId) const
{
    for (FhKeyframe *k : keyframes) {
        if (k->property == property && k->time == time
            && (property != KeyframePropertyAdditional || k->additionalTrackId == additionalTrackId))
            return k;
    }
    return nullptr;
}

FhKeyframe *FhAnimationClip::findNextKeyframe(KeyframeProperty property, int time, const QString &additionalTrackId)
{
    const FhKeyframeTrack *t = track(property, additionalTrackId);
    if (!t)
        return nullptr;
    // upperBound skips entries at the given time itself. The keys ascend, so the first one
    // decides: if it is at nextLimit or beyond, no later entry can qualify.
    for (auto it = t->upperBound(time); it != t->cend(); ++it) {
        if (it.key() < nextLimit)
            return it.value();
        break;
    }
    return nullptr;
}

FhKeyframe *FhAnimationClip::findPreviousKeyframe(KeyframeProperty property, int time,
                                                  const QString &additionalTrackId)
{
    const FhKeyframeTrack *t = track(property, additionalTrackId);
    if (!t)
        return nullptr;
    // lowerBound finds the first entry at or after the time, so the one before it is the closest
    // earlier entry. At the beginning there is none, which also covers an empty track.
    auto it = t->lowerBound(time);
    if (it == t->cbegin())
        return nullptr;
    --it;
    return it.key() > -1 ? it.value() : nullptr;
}

FhKeyframe *FhAnimationClip::followingKeyframe(const FhKeyframe *keyframe) const
{
    // Scans the list, not the tracks, so the argument can be a copy or a keyframe not inserted
    // yet, as in changeKeyframeType and pasteKeyframes. Times of followingLimit or more are passed
    // over: with keyframes at 9000 and 12000, the one at 9000 has no follower.
    FhKeyframe *best = nullptr;
    for (FhKeyframe *k : keyframes) {
        if (!sameTrack(*k, *keyframe) || k->time <= keyframe->time || k->time >= followingLimit)
            continue;
        if (!best || k->time < best->time)
            best = k;
    }
    return best;
}

FhKeyframe *FhAnimationClip::precedingKeyframe(const FhKeyframe *keyframe) const
{
    // A keyframe flagged as first gets null without a search, so the flag has to be right before
    // this is called.
    if (keyframe->isFirst)
        return nullptr;
    FhKeyframe *best = nullptr;
    for (FhKeyframe *k : keyframes) {
        if (!sameTrack(*k, *keyframe) || k->time >= keyframe->time || k->time <= -1)
            continue;
        if (!best || k->time > best->time)
            best = k;
    }
    return best;
}

int FhAnimationClip::selectedKeyframeCount() const
{
    return int(std::count_if(keyframes.cbegin(), keyframes.cend(), [](const FhKeyframe *k) { return k->isSelected; }));
}

int FhAnimationClip::selectedKeyframeCountPerProp(KeyframeProperty prop, const QString &additionalTrackId) const
{
    int n = 0;
    for (const FhKeyframe *k : keyframes) {
        if (!k->isSelected || k->property != prop)
            continue;
        // With an empty id, keyframes of all additional tracks count together; the move and
        // stretch methods use this to see whether a property has any selection.
        if (!additionalTrackId.isEmpty() && k->property == KeyframePropertyAdditional
            && k->additionalTrackId != additionalTrackId)
            continue;
        ++n;
    }
    return n;
}

QMultiMap<int, FhKeyframe *> FhAnimationClip::selectedKeyframes() const
{
    // Sorted by time, with room for keyframes of different tracks at one time; the pointers still
    // belong to the clip.
    QMultiMap<int, FhKeyframe *> map;
    for (FhKeyframe *k : keyframes) {
        if (k->isSelected)
            map.insert(k->time, k);
    }
    return map;
}

void FhAnimationClip::valuesAtTime(double time, double *pan, double *tilt, double *fov) const
{
    // The array index doubles as the property number, so the order pan, tilt, fov must match the
    // numbers 0 to 2. A null output pointer skips that value.
    double *out[3] = {pan, tilt, fov};
    for (int p = 0; p < 3; ++p) {
        if (out[p])
            *out[p] = keyframeValueAtTime(tracks.value(p, nullptr), time, p, length, loop);
    }
}

void FhAnimationClip::projectionAtTime(int time, int *fromProjection, int *toProjection, double *blend) const
{
    // Used when the clip has no projection track, so that the free function gets a valid pointer
    // in either case.
    static const FhKeyframeTrack empty;
    const FhKeyframeTrack *t = tracks.value(KeyframePropertyProjection, nullptr);
    ::projectionAtTime(t ? t : &empty, time, fromProjection, toProjection, blend);
}

// ---- maintenance -----------------------------------------------------------------------------

void FhAnimationClip::insertKeyframe(FhKeyframe *keyframe)
{
    // The list owns the keyframe; the tracks only index it by time. An additional keyframe with an
    // id is filed twice, in the common track of its property and in the track of its id, and
    // removeKeyframe has to undo both.
    keyframes.append(keyframe);
    FhKeyframeTrack *&t = tracks[keyframe->property];
    if (!t)
        t = new FhKeyframeTrack;
    t->insert(keyframe->time, keyframe);
    if (keyframe->property == KeyframePropertyAdditional && !keyframe->additionalTrackId.isEmpty()) {
        FhKeyframeTrack *&a = additionalTracks[keyframe->additionalTrackId];
        if (!a)
            a = new FhKeyframeTrack;
        a->insert(keyframe->time, keyframe);
    }
    // Only a keyframe that forms a new end of its track needs a flag; marking it takes the flag
    // from the previous holder.
    if (!precedingKeyframe(keyframe))
        markFirstKeyframe(keyframe);
    if (!followingKeyframe(keyframe))
        markLastKeyframe(keyframe);
}

void FhAnimationClip::markFirstKeyframe(FhKeyframe *keyframe)
{
    // Clears the flag on the whole track first so that one holder is left, and sets it last
    // because the keyframe may be in the list itself.
    for (FhKeyframe *k : keyframes) {
        if (sameTrack(*k, *keyframe))
            k->isFirst = false;
    }
    keyframe->isFirst = true;
}

void FhAnimationClip::markLastKeyframe(FhKeyframe *keyframe)
{
    for (FhKeyframe *k : keyframes) {
        if (sameTrack(*k, *keyframe))
            k->isLast = false;
    }
    keyframe->isLast = true;
}

// Lays the handles flat at the keyframe's value, 30 percent into each gap: with neighbours at 0
// and 200, a keyframe at 100 gets handles at 70 and 130. Without a predecessor the in handle is
// left as it was; without a follower the out handle goes 10000 past the keyframe.
void FhAnimationClip::setDefaultHandles(FhKeyframe *keyframe)
{
    if (const FhKeyframe *p = precedingKeyframe(keyframe)) {
        keyframe->inTime = keyframe->time - handleShare * (keyframe->time - p->time);
        keyframe->inValue = keyframe->value;
    }
    const FhKeyframe *f = followingKeyframe(keyframe);
    keyframe->outTime = f ? keyframe->time + handleShare * (f->time - keyframe->time) : keyframe->time + 10000.0;
    keyframe->outValue = keyframe->value;
}

void FhAnimationClip::clearKeyframes()
{
    // Deletes the keyframes once, through the list. The qDeleteAll calls on the track maps free
    // only the containers, since a track does not delete the pointers it stores.
    qDeleteAll(keyframes);
    keyframes.clear();
    qDeleteAll(tracks);
    tracks.clear();
    qDeleteAll(additionalTracks);
    additionalTracks.clear();
}

void FhAnimationClip::removeKeyframe(FhKeyframe *keyframe)
{
    // Takes the keyframe out of the list and the tracks but does not delete it; the caller then
    // reinserts or deletes it. It must still carry its old time, by which the tracks find it.
    removeKeyframeFromTrack(tracks.value(keyframe->property, nullptr), keyframe);
    removeKeyframeFromAdditionalTrack(keyframe);
    keyframes.removeOne(keyframe);
}

void FhAnimationClip::removeKeyframeFromAdditionalTrack(FhKeyframe *keyframe)
{
    if (FhKeyframeTrack *t = additionalTracks.value(keyframe->additionalTrackId, nullptr))
        removeKeyframeFromTrack(t, keyframe);
}

void FhAnimationClip::updateFirstKeyframes()
{
    for (FhKeyframe *k : std::as_const(keyframes)) {
        if (!precedingKeyframe(k))
            markFirstKeyframe(k);
    }
}

void FhAnimationClip::updateLastKeyframes()
{
    // Run after removals and moves: when the last keyframe of a track is deleted, the one before
    // it has no follower any more and takes the flag.
    for (FhKeyframe *k : std::as_const(keyframes)) {
        if (!followingKeyframe(k))
            markLastKeyframe(k);
    }
}

void FhAnimationClip::notifyCurrentValuesChanged()
{
    if (dock)
        dock->currentValuesChanged();
}

// ---- selection -------------------------------------------------------------------------------

void FhAnimationClip::recomputeMultiTrackSelection()
{
    multiTrackSelection = false;
    // Comparing with the first selected keyframe is enough: if all the others share its track,
    // they share one track.
    const FhKeyframe *firstSelected = nullptr;
    for (const FhKeyframe *k : std::as_const(keyframes)) {
        if (!k->isSelected)
            continue;
        if (!firstSelected)
            firstSelected = k;
        else if (!sameTrack(*k, *firstSelected))
            multiTrackSelection = true;
    }
}

void FhAnimationClip::selectAllKeyframes()
{
    multiTrackSelection = true;
    for (FhKeyframe *k : std::as_const(keyframes))
        k->isSelected = true;
    if (dock)
        dock->updatePainter();
}

void FhAnimationClip::deselectKeyframes()
{
    multiTrackSelection = false;
    for (FhKeyframe *k : std::as_const(keyframes))
        k->isSelected = false;
    if (dock)
        dock->updatePainter();
}

void FhAnimationClip::deselectKeyframesPerProp(KeyframeProperty prop, QString additionalTrackId)
{
    for (FhKeyframe *k : std::as_const(keyframes)) {
        if (k->isSelected && k->property == prop
            && (prop != KeyframePropertyAdditional || k->additionalTrackId == additionalTrackId))
            k->isSelected = false;
    }
    recomputeMultiTrackSelection();
    if (dock)
        dock->updatePainter();
}

void FhAnimationClip::deselectKeyframesPerProp(KeyframeProperty prop)
{
    // The empty id matters only for additional keyframes, of which just those without an id are
    // deselected.
    deselectKeyframesPerProp(prop, QString());
}

void FhAnimationClip::setKeyframesSelectionChanged()
{
    recomputeMultiTrackSelection();
    if (dock)
        dock->updatePainter();
}

// ---- single keyframe edits -------------------------------------------------------------------

void FhAnimationClip::createKeyframe(FhKeyframe *keyframe)
{
    // Keeps updateClip from rebuilding while the dock handles the reports made during the
    // creation.
    editInProgress = true;
    createKeyframeInternal(keyframe);
    editInProgress = false;
}

// Takes over k. At a free time it is inserted, the handles of Bezier neighbours are shortened to
// fit and the dock is told. Where the clip title, property, id and time are already in use, the
// existing keyframe takes the new value and k is deleted, so callers must not use k after the call
// unless they know the time was free.
void FhAnimationClip::createKeyframeInternal(FhKeyframe *k)
{
    FhKeyframe *existing = nullptr;
    if (!rebuilding) {
        for (FhKeyframe *e : std::as_const(keyframes)) {
            if (e->time == k->time && e->property == k->property && e->clipTitle == k->clipTitle
                && e->additionalTrackId == k->additionalTrackId)
                existing = e;
        }
    }
    if (!existing) {
        insertKeyframe(k);
        if (!rebuilding) {
            bool macro = false;
            // Opens the macro on the first neighbour that changes, so a creation that touches no
            // neighbour opens none.
            auto openMacro = [&]() {
                if (!macro && dock)
                    dock->slotBeginUndoMacro(tr("Create Keyframe"));
                macro = true;
            };
            if (FhKeyframe *p = precedingKeyframe(k); p && isBezierType(p->type)) {
                FhKeyframe adjusted = *p;
                // The limit for the handle: with p at 0 and the new keyframe at 100, f is 30, so
                // an out handle at 60 is cut to 30 and one at 20 stays.
                const double f = p->time + handleShare * (k->time - p->time);
                if (adjusted.outTime > f && f > p->time)
                    shortenHandle(adjusted.outTime, adjusted.outValue, p->time, p->value, f);
                if (adjusted.inTime > f && f > p->time)
                    shortenHandle(adjusted.inTime, adjusted.inValue, p->time, p->value, f);
                openMacro();
                // Reported before *p is overwritten, while p still holds the old state.
                if (dock)
                    dock->slotModifyKeyframe(QString(), this, p, &adjusted, true);
                *p = adjusted;
            }
            if (FhKeyframe *n = followingKeyframe(k); n && isBezierType(n->type)) {
                FhKeyframe adjusted = *n;
                // The same limit on the other side: a follower at 200 and a new keyframe at 100
                // give 170.
                const double f = n->time - handleShare * (n->time - k->time);
                if (adjusted.inTime < f && f < n->time)
                    shortenHandle(adjusted.inTime, adjusted.inValue, n->time, n->value, f);
                if (adjusted.outTime < f && f < n->time)
                    shortenHandle(adjusted.outTime, adjusted.outValue, n->time, n->value, f);
                openMacro();
                if (dock)
                    dock->slotModifyKeyframe(QString(), this, n, &adjusted, true);
                *n = adjusted;
            }
            if (isBezierType(k->type))
                setDefaultHandles(k);
            if (dock)
                dock->slotCreateKeyframe(this, k, true);
            if (macro && dock)
                dock->slotEndUndoMacro();
        }
    } else {
        FhKeyframe merged = *existing;
        merged.value = k->value;
        merged.valueString = k->valueString;
        if (isBezierType(k->type)) {
            if (existing->type != k->type)
                setDefaultHandles(&merged);
            const double shift = k->value - existing->value;
            merged.inValue += shift;
            merged.outValue += shift;
        }
        if (dock)
            dock->slotModifyKeyframe(tr("Modify Keyframe"), this, existing, &merged, true);
        *existing = merged;
        if (dock)
            dock->currentValuesChanged();
        delete k;
    }
    if (rebuilding)
        return;
    multiTrackSelection = false;
    for (FhKeyframe *e : std::as_const(keyframes))
        e->isSelected = false;
    if (dock)
        dock->updatePainter();
}

void FhAnimationClip::modifyKeyframe(QString modText, FhKeyframe *oldKeyframe, FhKeyframe *newKeyframe)
{
    editInProgress = true;
    modifyKeyframeInternal(modText, oldKeyframe, newKeyframe);
    editInProgress = false;
}

void FhAnimationClip::modifyKeyframeInternal(QString modText, FhKeyframe *oldKeyframe, FhKeyframe *newKeyframe)
{
    // Neither keyframe is written here; the dock gets both states, so without a dock the call has
    // no effect.
    if (!dock)
        return;
    dock->slotModifyKeyframe(modText, this, oldKeyframe, newKeyframe, true);
    dock->currentValuesChanged();
}

void FhAnimationClip::deleteKeyframe()
{
    editInProgress = true;
    const int n = selectedKeyframeCount();
    if (n > 1 && dock)
        dock->slotBeginUndoMacro(tr("Delete Keyframes"));
    bool warned = false;
    // A copy, because removeKeyframe shortens the list during the loop.
    const QList<FhKeyframe *> list = keyframes;
    for (FhKeyframe *k : list) {
        if (!k->isSelected)
            continue;
        // The first keyframe of a track stays, so deleting a full selection leaves one per track.
        // Because it stays, earlier deletions in this loop cannot turn another keyframe into the
        // first. The warning appears once, however many first keyframes are selected.
        if (precedingKeyframe(k)) {
            removeKeyframe(k);
            // The dock needs the keyframe alive, so it is told before the delete.
            if (dock)
                dock->slotDeleteKeyframe(this, k);
            delete k;
        } else if (!warned) {
            warned = true;
            if (dock)
                dock->showWarning(tr("You cannot delete the first keyframe of the animation!"));
        }
    }
    if (n > 1 && dock)
        dock->slotEndUndoMacro();
    updateLastKeyframes();
    notifyCurrentValuesChanged();
    editInProgress = false;
}

void FhAnimationClip::deleteKeyframeAtTime(int time, KeyframeProperty prop, QString additionalTrackId)
{
    FhKeyframe *k = keyframeAt(prop, time, additionalTrackId);
    if (!k)
        return;
    // The same rule as in deleteKeyframe: the first keyframe of a track stays.
    if (!precedingKeyframe(k)) {
        if (dock)
            dock->showWarning(tr("You cannot delete the first keyframe of the animation!"));
        return;
    }
    removeKeyframe(k);
    if (dock)
        dock->slotDeleteKeyframe(this, k);
    delete k;
    updateLastKeyframes();
    notifyCurrentValuesChanged();
}

void FhAnimationClip::deleteKeyframeAtTime(int time, KeyframeProperty prop)
{
    deleteKeyframeAtTime(time, prop, QString());
}

void FhAnimationClip::changeKeyframeType(KeyframeType type)
{
    editInProgress = true;
    const int n = selectedKeyframeCount();
    if (n > 1 && dock)
        dock->slotBeginUndoMacro(tr("Change Keyframe Types"));
    for (FhKeyframe *k : std::as_const(keyframes)) {
        if (!k->isSelected || k->type == type)
            continue;
        FhKeyframe changed = *k;
        changed.type = type;
        // Handles are kept when a continuous Bezier becomes a plain one. A plain Bezier that
        // becomes continuous gets the flat default handles, whose two sides lie on one line.
        if (isBezierType(type) && k->type != KeyframeContinuousBezier)
            setDefaultHandles(&changed);
        if (dock)
            dock->slotModifyKeyframe(tr("Change Keyframe Type"), this, k, &changed, true);
        *k = changed;
    }
    if (n > 1 && dock)
        dock->slotEndUndoMacro();
    notifyCurrentValuesChanged();
    editInProgress = false;
}

void FhAnimationClip::setClipLength(int newLength)
{
    // The configuration is not written here; only the dock learns of the new length.
    length = newLength;
    if (dock)
        dock->animLengthChanged(this, newLength);
}

void FhAnimationClip::beginUndoMacro(QString text)
{
    if (dock)
        dock->slotBeginUndoMacro(text);
}

void FhAnimationClip::endUndoMacro()
{
    if (dock)
        dock->slotEndUndoMacro();
}

// ---------------------------------------------------------------------------
// Copy and paste of keyframes through the system clipboard, as an XML text
// with the root "keyframes": the descriptors of the additional tracks of the
// copied keyframes, then the keyframes in the project file's encoding.

void FhAnimationClip::copyKeyframe()
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QLatin1String(FhKeyframeClipboard::rootTag()));
    doc.appendChild(root);
    const QVariantMap titles = config ? config->additionalTrackTitles() : QVariantMap();
    const QVariantMap types = config ? config->additionalTrackTypes() : QVariantMap();
    for (const FhKeyframe *k : std::as_const(keyframes)) {
        // Descriptors are written per keyframe, not per track: three selected keyframes of one
        // track give three equal entries.
        if (!k->isSelected || k->property != KeyframePropertyAdditional)
            continue;
        QDomElement t = doc.createElement(QLatin1String(FhKeyframeClipboard::trackTag()));
        t.setAttribute(QStringLiteral("id"), k->additionalTrackId);
        t.setAttribute(QStringLiteral("title"), titles.value(k->additionalTrackId).toString());
        const int type = FhConfigNode::decodeInt(types.value(k->additionalTrackId).toString(), 0);
        t.setAttribute(QStringLiteral("type"), skinKeyword(SkinKeywordTable::SkinVariableType, type));
        root.appendChild(t);
    }
    for (const FhKeyframe *k : std::as_const(keyframes)) {
        if (!k->isSelected)
            continue;
        QDomElement e = doc.createElement(QLatin1String(FhKeyframeClipboard::keyframeTag()));
        root.appendChild(e);
        // The temporary view writes into the element, which stays in the document after the view
        // is gone.
        HlvConfigPanoramaAnimationKeyframe view(e);
        k->writeConfig(&view);
    }
    if (QClipboard *clipboard = systemClipboard())
        clipboard->setText(doc.toString(clipboardIndent), QClipboard::Clipboard);
}

// Takes over the views and deletes them at the end. The earliest view lands on pasteTime and the
// others keep their distance: times 40 and 60 pasted at 100 give an offset of 60 and land on 100
// and 120. An existing keyframe at a target is overwritten in place.
void FhAnimationClip::pasteKeyframes(QList<HlvConfigPanoramaAnimationKeyframe *> views, int pasteTime)
{
    editInProgress = true;
    int earliest = 1000000;
    for (const HlvConfigPanoramaAnimationKeyframe *v : std::as_const(views))
        earliest = std::min(earliest, v->time());
    const int offset = pasteTime - earliest;
    if (dock)
        dock->slotBeginUndoMacro(views.size() < 2 ? tr("Paste Keyframe") : tr("Paste Keyframes"));

    // Handle times in a view are absolute, so their distance to the view's own time is carried
    // over: a handle at 30 of a keyframe at 40 goes to 90 for target 100. A handle that would pass
    // a neighbour stops 0.001 short of it. r needs its time, property and id set beforehand, as
    // the neighbour search reads them.
    auto readHandles = [this](FhKeyframe &r, const HlvConfigPanoramaAnimationKeyframe *v, int t, int target) {
        r.inTime = target + (v->valueIn()->time() - t);
        r.inValue = v->valueIn()->value();
        if (const FhKeyframe *p = precedingKeyframe(&r); p && p->time > r.inTime)
            r.inTime = p->time + 0.001;
        r.outTime = target + (v->valueOut()->time() - t);
        r.outValue = v->valueOut()->value();
        if (const FhKeyframe *f = followingKeyframe(&r); f && r.outTime > f->time)
            r.outTime = f->time - 0.001;
    };

    int maxTime = 0;
    for (const HlvConfigPanoramaAnimationKeyframe *v : std::as_const(views)) {
        const QString id = v->additionalTrackId();
        const int t = v->time();
        const auto prop = KeyframeProperty(v->keyframeProperty());
        const int target = t + offset;
        if (FhKeyframe *e = keyframeAt(prop, target, id)) {
            FhKeyframe n = *e;
            n.value = v->value();
            n.valueString = v->valueString();
            n.transitionTime = v->transitionTime();
            n.type = v->keyframeType();
            if (isBezierType(n.type))
                readHandles(n, v, t, target);
            if (dock)
                dock->slotModifyKeyframe(QString(), this, e, &n, true);
            *e = n;
        } else {
            auto *k = new FhKeyframe;
            k->clipTitle = title;
            k->time = target;
            k->value = v->value();
            k->valueString = v->valueString();
            k->transitionTime = v->transitionTime();
            k->property = prop;
            k->additionalTrackId = id;
            k->type = v->keyframeType();
            if (isBezierType(k->type))
                readHandles(*k, v, t, target);
            const FhKeyframe *f = followingKeyframe(k);
            const FhKeyframe *p = precedingKeyframe(k);
            // A transition occupies the time after its keyframe. With a predecessor at 100 and a
            // transition time of 20, a target of 110 is refused because 120 > 110; likewise the
            // new keyframe's own transition may not run past the follower.
            if ((f && target + k->transitionTime > f->time) || (p && p->time + p->transitionTime > target)) {
                delete k;
                // Skips the maxTime update too, so a dropped keyframe does not lengthen the clip.
                continue;
            }
            insertKeyframe(k);
            if (dock)
                dock->slotCreateKeyframe(this, k, true);
        }
        maxTime = std::max(maxTime, target);
    }
    if (maxTime > length) {
        length = maxTime;
        if (dock)
            dock->animLengthChanged(this, maxTime);
    }
    qDeleteAll(views);
    updateFirstKeyframes();
    updateLastKeyframes();
    for (FhKeyframe *k : std::as_const(keyframes)) {
        // Pasted keyframes become neighbours of older ones, whose handles can now reach past them.
        // This pass covers the properties numbered up to KeyframePropertyFov.
        if (!isBezierType(k->type) || k->property > KeyframePropertyFov)
            continue;
        const FhKeyframe *p = precedingKeyframe(k);
        const FhKeyframe *f = followingKeyframe(k);
        if ((p && k->inTime <= p->time) || (f && k->outTime >= f->time)) {
            // clampKeyframeHandles works in place, so the old state is copied first for the
            // report.
            FhKeyframe old = *k;
            clampKeyframeHandles(k);
            if (dock)
                dock->slotModifyKeyframe(QString(), this, &old, k, true);
        }
    }
    if (dock) {
        // Closed only after the clamping, so the adjusted handles belong to the same undo macro as
        // the paste.
        dock->slotEndUndoMacro();
        dock->currentValuesChanged();
    }
    editInProgress = false;
}

// ---------------------------------------------------------------------------
// Operations that change many keyframes of a clip at once: time and value
// drags with a live preview, stretching about a pivot, inversion in time, and
// keeping Bezier handles between their neighbours. The live keyframes change
// in place while the snapshot keeps their state at the start; the commit
// turns the net change into one undo macro.

void FhAnimationClip::freeCopies(QMap<int, FhKeyframeTrack *> &maps, int prop)
{
    // Deletes the copies but leaves the empty track in the map, ready for the next drag.
    if (FhKeyframeTrack *t = maps.value(prop, nullptr)) {
        qDeleteAll(*t);
        t->clear();
    }
}

void FhAnimationClip::snapshotSelectedKeyframes()
{
    for (int prop : properties()) {
        // Copies are filed under the live keyframe's time, and that common key is how later steps
        // pair a copy with its keyframe. Copies left from an earlier drag are freed first.
        FhKeyframeTrack *&copies = keyframeSnapshot[prop];
        if (!copies)
            copies = new FhKeyframeTrack;
        qDeleteAll(*copies);
        copies->clear();
        const FhKeyframeTrack *t = tracks.value(prop);
        for (auto it = t->cbegin(); it != t->cend(); ++it) {
            if (it.value()->isSelected)
                copies->insert(it.key(), new FhKeyframe(*it.value()));
        }
    }
}

// Answers for one step from the current times and changes nothing. Other selected keyframes do not
// block, as they move by the same delta.
bool FhAnimationClip::canMoveKeyframes(KeyframeProperty prop, int delta) const
{
    const FhKeyframeTrack *t = tracks.value(prop, nullptr);
    if (!t)
        return true;
    // A projection keyframe needs at least one time unit to itself, even when its transition time
    // is 0.
    auto spacing = [](const FhKeyframe *x) { return x->transitionTime > 0 ? x->transitionTime : 1.0; };
    for (auto it = t->cbegin(); it != t->cend(); ++it) {
        const FhKeyframe *k = it.value();
        if (!k->isSelected)
            continue;
        const int newTime = k->time + delta;
        // The first keyframe of a track is fixed, so a selection that includes it cannot move at
        // all.
        if (newTime < 0 || k->isFirst)
            return false;
        if (prop == KeyframePropertyProjection) {
            // Moved from 100 to 130 with a transition time of 20, the keyframe needs an unselected
            // follower to be at 150 or later.
            auto next = std::next(it);
            if (next != t->cend() && !next.value()->isSelected && next.value()->time < newTime + spacing(k))
                return false;
            if (it != t->cbegin()) {
                const FhKeyframe *p = std::prev(it).value();
                if (!p->isSelected && p->time + spacing(p) > newTime)
                    return false;
            }
        } else if (prop == KeyframePropertyAdditional) {
            // The common track mixes all ids, so an occupied time blocks only if the occupant has
            // the same id.
            for (auto o = t->lowerBound(newTime); o != t->cend() && o.key() == newTime; ++o) {
                if (!o.value()->isSelected && o.value()->additionalTrackId == k->additionalTrackId)
                    return false;
            }
        } else {
            auto o = t->lowerBound(newTime);
            if (o != t->cend() && o.key() == newTime && !o.value()->isSelected)
                return false;
        }
    }
    return true;
}

// Takes the selected keyframes out of the tracks and pairs each with the copy of its original
// state, or with a fresh copy if none exists. All come out before any goes back, because tracks
// find entries by time and id: a keyframe moved from 100 to 110 could be confused with one still
// waiting at 110. The caller must reinsert the keyframes and file the copies again.
QList<QPair<FhKeyframe *, FhKeyframe *>> FhAnimationClip::takeSelectedWithSnapshot(FhKeyframeTrack *t,
                                                                                   FhKeyframeTrack *&copies)
{
    if (!copies)
        copies = new FhKeyframeTrack;
    QList<QPair<FhKeyframe *, FhKeyframe *>> pairs;
    const QList<FhKeyframe *> inOrder = t->values();
    for (FhKeyframe *k : inOrder) {
        if (!k->isSelected)
            continue;
        FhKeyframe *q = keyframeInTrackAt(copies, k->time, k->additionalTrackId);
        if (q)
            removeKeyframeFromTrack(copies, q);
        else
            q = new FhKeyframe(*k);
        pairs.append(qMakePair(k, q));
        removeKeyframe(k);
    }
    // Copies of keyframes that are not selected any more have no pair.
    qDeleteAll(*copies);
    copies->clear();
    return pairs;
}

void FhAnimationClip::moveKeyframesPerProp(KeyframeProperty prop, int delta)
{
    FhKeyframeTrack *t = tracks.value(prop, nullptr);
    if (!t)
        return;
    FhKeyframeTrack *&copies = keyframeSnapshot[prop];
    const QList<QPair<FhKeyframe *, FhKeyframe *>> pairs = takeSelectedWithSnapshot(t, copies);
    for (const auto &[k, q] : pairs) {
        // delta is a step from the current time, not the total since the drag began.
        k->time += delta;
        insertKeyframe(k);
        // Only the key moves; q itself keeps its original time and values. After two steps of 10
        // from 100, the copy is filed under 120 but still says 100.
        copies->insert(k->time, q);
    }
    t = tracks.value(prop);
    const QList<FhKeyframe *> after = t->values();
    for (FhKeyframe *k : after) {
        if (!isBezierType(k->type))
            continue;
        if (k->isSelected) {
            // Starting from the untouched copy at each step keeps an earlier clamp from shortening
            // the handle for good.
            if (const FhKeyframe *q = keyframeInTrackAt(copies, k->time, k->additionalTrackId))
                offsetHandles(k, q, true);
        } else {
            // An unselected keyframe may get its handles clamped when a dragged one comes close.
            // Its state is saved when first met and restored at each step before clamping, so the
            // handles grow back when the dragged keyframe moves away.
            FhKeyframeTrack *&saved = savedNeighbours[prop];
            if (!saved)
                saved = new FhKeyframeTrack;
            const FhKeyframe *s = keyframeInTrackAt(saved, k->time, k->additionalTrackId);
            if (!s) {
                auto *copy = new FhKeyframe(*k);
                saved->insert(k->time, copy);
                s = copy;
            }
            *k = *s;
        }
        clampKeyframeHandles(k);
    }
}

bool FhAnimationClip::moveSelectedKeyframes(int delta)
{
    // Each property is checked before any is moved, so a refused step leaves the clip unchanged.
    for (int prop : properties()) {
        if (!canMoveKeyframes(KeyframeProperty(prop), delta))
            return false;
    }
    for (int prop : properties()) {
        if (selectedKeyframeCountPerProp(KeyframeProperty(prop)) > 0)
            moveKeyframesPerProp(KeyframeProperty(prop), delta);
    }
    // Also renews the isLast flags that came back with the old state of the saved neighbours.
    updateLastKeyframes();
    if (dock)
        dock->updatePainter();
    return true;
}

// deltaValue counts from the snapshot, not from the last call: a keyframe that began at 10 and
// gets 3 and then 5 ends at 15. Without a snapshot nothing happens.
void FhAnimationClip::moveKeyframeValues(KeyframeProperty prop, double deltaValue)
{
    const FhKeyframeTrack *copies = keyframeSnapshot.value(prop, nullptr);
    if (!copies)
        return;
    for (auto it = copies->cbegin(); it != copies->cend(); ++it) {
        const FhKeyframe *q = it.value();
        const FhKeyframeTrack *t = track(prop, q->additionalTrackId);
        if (!t)
            continue;
        auto live = t->find(it.key());
        if (live == t->cend())
            continue;
        FhKeyframe *k = live.value();
        k->value = q->value + deltaValue;
        if (isBezierType(k->type)) {
            offsetHandles(k, q, true);
            clampKeyframeHandles(k);
        }
    }
}

bool FhAnimationClip::canStretchKeyframes(KeyframeProperty prop, int pivot, double factor) const
{
    // At -1 the selected keyframes would all land on the pivot, and below that their order would
    // turn round.
    if (factor <= -1.0)
        return false;
    const FhKeyframeTrack *t = tracks.value(prop, nullptr);
    if (!t)
        return true;
    const FhKeyframeTrack *copies = keyframeSnapshot.value(prop, nullptr);
    // Every keyframe of the track is examined, so no stretch leaves two
    // keyframes of one track at one time.
    QSet<QPair<int, QString>> targets;
    QList<QPair<int, int>> spans;
    for (auto it = t->cbegin(); it != t->cend(); ++it) {
        const FhKeyframe *k = it.value();
        // The copy holds the time before the stretch began, to which the factor applies; a
        // keyframe without a copy counts with its present state.
        const FhKeyframe *r = keyframeInTrackAt(copies, k->time, k->additionalTrackId);
        if (!r)
            r = k;
        const bool moves = r->isSelected;
        // With pivot 0 and factor 0.5, a keyframe at 100 goes to 150. Rounding can bring two
        // together: at factor -0.9, times 10 and 11 both give 1, which the set of targets refuses
        // within one track.
        const int target = moves ? fhRoundHalfAwayToInt(r->time + (r->time - pivot) * factor) : r->time;
        if (target < 0)
            return false;
        const QPair<int, QString> key(target, k->additionalTrackId);
        if (targets.contains(key))
            return false;
        targets.insert(key);
        if (prop == KeyframePropertyProjection) {
            const int duration = moves ? int(r->transitionTime + fhRoundHalfAwayToInt(r->transitionTime * factor))
                                       : int(r->transitionTime);
            const QPair<int, int> span(target, duration);
            // Transitions may touch but not overlap. A span from 100 to 120 allows a target of
            // 120, while a target of 110 with a duration of 20 is refused, since 120 lies between
            // 110 and 130.
            for (const auto &[j, d] : std::as_const(spans)) {
                if (j == target && d == duration)
                    continue;
                const int end = j + d;
                if ((end > target && end <= target + duration) || (j < target + duration && end >= target + duration))
                    return false;
            }
            if (!spans.contains(span))
                spans.append(span);
        }
    }
    return true;
}

void FhAnimationClip::stretchKeyframesPerProp(KeyframeProperty prop, int pivot, double factor)
{
    FhKeyframeTrack *t = tracks.value(prop, nullptr);
    if (!t)
        return;
    FhKeyframeTrack *&copies = keyframeSnapshot[prop];
    const QList<QPair<FhKeyframe *, FhKeyframe *>> pairs = takeSelectedWithSnapshot(t, copies);
    for (const auto &[k, q] : pairs) {
        // Computed from q's original time, so repeated calls during a drag neither add up nor
        // collect rounding errors.
        k->time = q->time + fhRoundHalfAwayToInt((q->time - pivot) * factor);
        if (prop == KeyframePropertyProjection)
            k->transitionTime = q->transitionTime + fhRoundHalfAwayToInt(q->transitionTime * factor);
        insertKeyframe(k);
        copies->insert(k->time, q);
    }
    if (prop == KeyframePropertyProjection)
        return;
    t = tracks.value(prop);
    const QList<FhKeyframe *> after = t->values();
    for (FhKeyframe *k : after) {
        const FhKeyframe *q = keyframeInTrackAt(copies, k->time, k->additionalTrackId);
        if (!q || !isBezierType(k->type))
            continue;
        // Handles keep their distance to the keyframe instead of being stretched, and are then
        // clamped against the neighbours at their new places.
        if (k->isSelected)
            offsetHandles(k, q, false);
        clampKeyframeHandles(k);
    }
}

void FhAnimationClip::stretchSelectedKeyframes(int pivot, double factor)
{
    for (int prop : properties()) {
        // One refused property stops the stretch for all of them, without a message.
        if (!canStretchKeyframes(KeyframeProperty(prop), pivot, factor))
            return;
    }
    for (int prop : properties()) {
        if (selectedKeyframeCountPerProp(KeyframeProperty(prop)) > 0)
            stretchKeyframesPerProp(KeyframeProperty(prop), pivot, factor);
    }
    updateLastKeyframes();
    if (dock)
        dock->updatePainter();
}

void FhAnimationClip::commitKeyframeChanges(bool stretch)
{
    editInProgress = true;
    const int n = selectedKeyframeCount();
    const QString text = n < 2 ? (stretch ? tr("Stretch Keyframe") : tr("Move Keyframe"))
                               : (stretch ? tr("Stretch Keyframes") : tr("Move Keyframes"));
    if (dock)
        dock->slotBeginUndoMacro(text);
    for (int prop : properties()) {
        if (selectedKeyframeCountPerProp(KeyframeProperty(prop)) == 0)
            continue;
        if (FhKeyframeTrack *copies = keyframeSnapshot.value(prop, nullptr)) {
            for (auto it = copies->cbegin(); it != copies->cend(); ++it) {
                // The copy's key is the present time and its content the state before the drag, so
                // this finds the live keyframe and gives the dock both states. The copies are
                // freed after the loop, so the pointers passed here do not stay valid.
                FhKeyframe *k = keyframeInTrackAt(tracks.value(prop), it.key(), it.value()->additionalTrackId);
                if (k && dock)
                    dock->slotModifyKeyframe(tr("Move Keyframe"), this, it.value(), k, true);
            }
            freeCopies(keyframeSnapshot, prop);
        }
        if (FhKeyframeTrack *saved = savedNeighbours.value(prop, nullptr)) {
            for (auto it = saved->cbegin(); it != saved->cend(); ++it) {
                FhKeyframe *k = keyframeInTrackAt(tracks.value(prop), it.key(), it.value()->additionalTrackId);
                // Neighbours were saved whether or not a clamp changed them; only those that ended
                // up different are reported.
                if (k && !it.value()->equals(*k) && dock)
                    dock->slotModifyKeyframe(tr("Modify Keyframe"), this, it.value(), k, true);
            }
            freeCopies(savedNeighbours, prop);
        }
    }
    int latest = 0;
    for (const FhKeyframe *k : std::as_const(keyframes))
        latest = std::max(latest, k->time);
    // The clip grows to hold the latest keyframe and is not shortened here.
    if (latest > length) {
        length = latest;
        if (dock)
            dock->animLengthChanged(this, latest);
    }
    if (dock)
        dock->slotEndUndoMacro();
    editInProgress = false;
}

void FhAnimationClip::discardKeyframeSnapshot()
{
    // Frees the copies without restoring anything; the live keyframes keep the state the drag left
    // them in.
    for (int prop : properties()) {
        if (selectedKeyframeCountPerProp(KeyframeProperty(prop)) == 0)
            continue;
        freeCopies(keyframeSnapshot, prop);
        freeCopies(savedNeighbours, prop);
    }
}

// Mirrors the selected keyframes within their common time span: with 10, 30 and 60 selected, first
// + last is 70 and they land on 60, 40 and 10. If an unselected keyframe of the same track holds a
// mirrored time, the snapshot is freed and false returned before any keyframe changes.
bool FhAnimationClip::invertKeyframeTimes()
{
    int first = 1000000;
    int last = 0;
    for (const FhKeyframe *k : std::as_const(keyframes)) {
        if (k->isSelected) {
            first = std::min(first, k->time);
            last = std::max(last, k->time);
        }
    }
    // The track model holds one keyframe per time: an inversion that would
    // put a keyframe onto an unselected one of its own track is refused.
    for (const FhKeyframe *k : std::as_const(keyframes)) {
        if (!k->isSelected)
            continue;
        const int mirrored = first + last - k->time;
        for (const FhKeyframe *o : std::as_const(keyframes)) {
            if (!o->isSelected && o->time == mirrored && o->property == k->property && trackKey(*o) == trackKey(*k)) {
                for (int prop : keyframeSnapshot.keys())
                    freeCopies(keyframeSnapshot, prop);
                return false;
            }
        }
    }

    editInProgress = true;
    if (dock) {
        dock->slotBeginUndoMacro(tr("Invert Keyframes"));
        dock->slotChangeClipLength(this, length);
    }
    for (int prop : properties()) {
        if (selectedKeyframeCountPerProp(KeyframeProperty(prop)) == 0)
            continue;
        const FhKeyframeTrack *copies = keyframeSnapshot.value(prop, nullptr);
        QList<QPair<FhKeyframe *, FhKeyframe *>> pairs;
        const QList<FhKeyframe *> inOrder = tracks.value(prop)->values();
        for (FhKeyframe *k : inOrder) {
            if (!k->isSelected)
                continue;
            // Looked up before the time changes, as the copy is filed under the old one.
            FhKeyframe *q = keyframeInTrackAt(copies, k->time, k->additionalTrackId);
            removeKeyframe(k);
            k->time = first + last - k->time;
            if (isBezierType(k->type)) {
                // Reversing time swaps the handles. With first + last at 70, a keyframe at 30 with
                // its out handle at 35 moves to 40 and gets an in handle at 35. Both are read
                // before either is written.
                const QPointF oldIn = k->inHandle();
                const QPointF oldOut = k->outHandle();
                k->setInHandle(QPointF(first + last - oldOut.x(), oldOut.y()));
                k->setOutHandle(QPointF(first + last - oldIn.x(), oldIn.y()));
            }
            pairs.append(qMakePair(q, k));
        }
        // Reinsertion waits until the selected keyframes of the property are all out, so a
        // mirrored time cannot meet an old one.
        for (const auto &[q, k] : pairs) {
            insertKeyframe(k);
            if (isBezierType(k->type))
                clampKeyframeHandles(k);
            if (dock)
                dock->slotModifyKeyframe(tr("Move Keyframe"), this, q ? q : k, k, false);
        }
        updateFirstKeyframes();
        updateLastKeyframes();
        FhKeyframe *f = nullptr;
        for (FhKeyframe *k : std::as_const(keyframes)) {
            if (k->isFirst && k->property == prop) {
                f = k;
                break;
            }
        }
        // The span is common to all properties, so a track can end up starting late: with a span
        // from 0 to 50, a track with keyframes at 0 and 30 gets 50 and 20. A linear keyframe at 0
        // with the first value then fills the start.
        if (f && f->time > 0) {
            auto *z = new FhKeyframe;
            z->clipTitle = title;
            z->property = prop;
            z->time = 0;
            z->type = KeyframeLinear;
            z->additionalTrackId = f->additionalTrackId;
            z->value = f->value;
            z->isFirst = true;
            f->isFirst = false;
            insertKeyframe(z);
            if (dock)
                dock->slotCreateKeyframe(this, z, false);
        }
    }
    if (dock) {
        dock->slotChangeClipLength(this, length);
        dock->slotEndUndoMacro();
    }
    for (int prop : keyframeSnapshot.keys())
        freeCopies(keyframeSnapshot, prop);
    // Has to be cleared before updateClip, which returns at once while it is set. The rebuild
    // deletes the live keyframes, so pointers taken earlier are invalid afterwards.
    editInProgress = false;
    updateClip();
    return true;
}

// Moves a handle that reaches a neighbour's time to clampGap short of it, along the handle's own
// line. On a side without a neighbour the handle stays as it is.
void FhAnimationClip::clampKeyframeHandles(FhKeyframe *k)
{
    const FhKeyframeTrack *t = track(KeyframeProperty(k->property), k->additionalTrackId);
    if (!t)
        return;
    auto at = t->lowerBound(k->time);
    if (at != t->cbegin()) {
        const FhKeyframe *p = std::prev(at).value();
        if (k->inTime <= p->time) {
            const double f = p->time + clampGap;
            // For a keyframe at 100 with value 5, a predecessor at 60 and an in handle at 50 with
            // value 15, f is 60.001 and the value becomes 5 + 10 * 39.999 / 50, about 13. The old
            // inTime is still needed here, so it is replaced last.
            k->inValue = k->value + (k->inValue - k->value) * (f - k->time) / (k->inTime - k->time);
            k->inTime = f;
        }
    }
    if (const FhKeyframe *n = nextKeyframe(*t, k)) {
        // An out handle that does not lie after its own keyframe is moved as well, to just before
        // the follower.
        if (k->outTime >= n->time || k->outTime <= k->time) {
            const double f = n->time - clampGap;
            // A handle at the keyframe's own time has no slope to slide
            // along: it becomes flat.
            if (k->outTime == k->time)
                k->outValue = k->value;
            else
                k->outValue = k->value + (k->outValue - k->value) * (f - k->time) / (k->outTime - k->time);
            k->outTime = f;
        }
    }
}
