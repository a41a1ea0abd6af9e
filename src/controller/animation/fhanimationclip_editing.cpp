// Operations that change many keyframes of a clip at once: time and value
// drags with a live preview, stretching about a pivot, inversion in time, and
// keeping Bezier handles between their neighbours. The live keyframes change
// in place while the snapshot keeps their state at the start; the commit
// turns the net change into one undo macro.
#include "fhanimationclip.h"

#include "fhanimationeditsink.h"

#include <QSet>
#include <cmath>

namespace {

// Keyframe times are whole numbers, so a handle this far from a neighbour still lies strictly
// between the two keyframes.
constexpr double clampGap = 0.001;

bool isBezierType(int type)
{
    return type == KeyframeBezier || type == KeyframeContinuousBezier;
}

// Rounds to the nearest integer with halves away from zero: 2.5 gives 3 and -2.5 gives -3. A plain
// int cast would cut the fraction towards zero instead.
int roundHalfAway(double y)
{
    return y >= 0 ? int(y + 0.5) : int(y - 0.5);
}

// Gives k the handles of q, shifted by the distance between the two keyframes: with q at 20, its
// in handle at 15 and k at 30, the new in handle is at 25. Working from q means that earlier
// clamping of k's own handles has no influence on the result. With moveValues false the handle
// values are taken over unshifted.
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

// Deletes the copies but leaves the emptied track object in the map, so a pointer or reference to
// that track stays usable.
void FhAnimationClip::freeCopies(QMap<int, FhKeyframeTrack *> &maps, int prop)
{
    if (FhKeyframeTrack *t = maps.value(prop, nullptr)) {
        qDeleteAll(*t);
        t->clear();
    }
}

// Has to run before the live keyframes change, as the copies serve as the old state for both the
// preview and the undo record. An earlier snapshot is deleted first, also for properties that have
// no selection now.
void FhAnimationClip::snapshotSelectedKeyframes()
{
    for (int prop : properties()) {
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

// Tests without changing anything; one blocked keyframe refuses the whole property. delta counts
// from the live position, not from the snapshot. Selected keyframes do not block each other, since
// they all shift by the same amount.
bool FhAnimationClip::canMoveKeyframes(KeyframeProperty prop, int delta) const
{
    const FhKeyframeTrack *t = tracks.value(prop, nullptr);
    if (!t)
        return true;
    // A projection keyframe without a transition still occupies one time unit, which keeps two of
    // them from sharing a time.
    auto spacing = [](const FhKeyframe *x) { return x->transitionTime > 0 ? x->transitionTime : 1.0; };
    for (auto it = t->cbegin(); it != t->cend(); ++it) {
        const FhKeyframe *k = it.value();
        if (!k->isSelected)
            continue;
        const int newTime = k->time + delta;
        if (newTime < 0 || k->isFirst)
            return false;
        // Projection keyframes need room for their transitions, so an unselected direct neighbour
        // can be neither overlapped nor crossed. A keyframe moved to 50 with transition 10 needs
        // its next neighbour at 60 or later.
        if (prop == KeyframePropertyProjection) {
            auto next = std::next(it);
            if (next != t->cend() && !next.value()->isSelected && next.value()->time < newTime + spacing(k))
                return false;
            if (it != t->cbegin()) {
                const FhKeyframe *p = std::prev(it).value();
                if (!p->isSelected && p->time + spacing(p) > newTime)
                    return false;
            }
        } else if (prop == KeyframePropertyAdditional) {
            // Additional tracks share this one map, so several entries may have the same time;
            // only one with the same track id is a collision.
            for (auto o = t->lowerBound(newTime); o != t->cend() && o.key() == newTime; ++o) {
                if (!o.value()->isSelected && o.value()->additionalTrackId == k->additionalTrackId)
                    return false;
            }
        } else {
            // Here only landing on an unselected keyframe is refused; passing over it is allowed.
            auto o = t->lowerBound(newTime);
            if (o != t->cend() && o.key() == newTime && !o.value()->isSelected)
                return false;
        }
    }
    return true;
}

QList<QPair<FhKeyframe *, FhKeyframe *>> FhAnimationClip::takeSelectedWithSnapshot(FhKeyframeTrack *t,
                                                                                   FhKeyframeTrack *&copies)
{
    if (!copies)
        copies = new FhKeyframeTrack;
    QList<QPair<FhKeyframe *, FhKeyframe *>> pairs;
    // Iterates over a separate list, because removeKeyframe takes entries out of the track during
    // the loop.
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

// Works in two phases: the selected keyframes are taken out and refiled at their new times, then
// the handles are fitted to the new neighbours. delta is added to the live time, so successive
// calls add up: two calls with 5 take a keyframe from 20 to 30.
void FhAnimationClip::moveKeyframesPerProp(KeyframeProperty prop, int delta)
{
    FhKeyframeTrack *t = tracks.value(prop, nullptr);
    if (!t)
        return;
    FhKeyframeTrack *&copies = keyframeSnapshot[prop];
    const QList<QPair<FhKeyframe *, FhKeyframe *>> pairs = takeSelectedWithSnapshot(t, copies);
    // Refilling starts only after all selected keyframes are out. With 10 and 20 moved by 10, the
    // first would otherwise meet the second at 20 before that one had left.
    for (const auto &[k, q] : pairs) {
        k->time += delta;
        insertKeyframe(k);
        // The copy is filed under the new live time while its own time field stays as it was. The
        // key therefore finds the live partner, and the field tells where the keyframe came from.
        copies->insert(k->time, q);
    }
    t = tracks.value(prop);
    const QList<FhKeyframe *> after = t->values();
    for (FhKeyframe *k : after) {
        if (!isBezierType(k->type))
            continue;
        if (k->isSelected) {
            if (const FhKeyframe *q = keyframeInTrackAt(copies, k->time, k->additionalTrackId))
                offsetHandles(k, q, true);
        } else {
            // An unselected keyframe is copied the first time it is met, before clamping, and
            // reset to that copy at each further step. If its in handle at 30 was pushed to 40.001
            // by a keyframe dragged to 40, it returns to 30 once that keyframe is dragged away
            // again.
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

// Tests all properties before it moves the first one, so the selection moves as a whole or not at
// all. This is only the preview: recording the change and growing the clip are left to
// commitKeyframeChanges.
bool FhAnimationClip::moveSelectedKeyframes(int delta)
{
    for (int prop : properties()) {
        if (!canMoveKeyframes(KeyframeProperty(prop), delta))
            return false;
    }
    for (int prop : properties()) {
        if (selectedKeyframeCountPerProp(KeyframeProperty(prop)) > 0)
            moveKeyframesPerProp(KeyframeProperty(prop), delta);
    }
    updateLastKeyframes();
    if (dock)
        dock->updatePainter();
    return true;
}

// deltaValue is the total change since the snapshot, not a step, because it is added to the copy's
// value: a copy at 10 with delta 5 gives 15 however often it is called. Without a snapshot nothing
// happens.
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
        // The copies are filed under the live times, so the key and not the copy's own time leads
        // to the live keyframe.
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
        // Targets are worked out from the snapshot copy where there is one, as factor refers to
        // the state at the start and not to the current preview.
        const FhKeyframe *r = keyframeInTrackAt(copies, k->time, k->additionalTrackId);
        if (!r)
            r = k;
        const bool moves = r->isSelected;
        const int target = moves ? roundHalfAway(r->time + (r->time - pivot) * factor) : r->time;
        if (target < 0)
            return false;
        // The track id is part of the key, so additional keyframes of different tracks may share a
        // time. With pivot 10 and factor -0.5, a selected keyframe at 14 goes to 12 and is refused
        // if an unselected one of its track is there.
        const QPair<int, QString> key(target, k->additionalTrackId);
        if (targets.contains(key))
            return false;
        targets.insert(key);
        if (prop == KeyframePropertyProjection) {
            const int duration =
                moves ? int(r->transitionTime + roundHalfAway(r->transitionTime * factor)) : int(r->transitionTime);
            const QPair<int, int> span(target, duration);
            // Transitions are stretched too, so their spans are compared as well as their start
            // times. Against a span from 10 to 20, a target of 18 with duration 5 is refused,
            // while 20 with duration 5 only touches it and passes.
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

// Expects canStretchKeyframes to have accepted the same arguments, as it makes no collision test
// of its own.
void FhAnimationClip::stretchKeyframesPerProp(KeyframeProperty prop, int pivot, double factor)
{
    FhKeyframeTrack *t = tracks.value(prop, nullptr);
    if (!t)
        return;
    FhKeyframeTrack *&copies = keyframeSnapshot[prop];
    const QList<QPair<FhKeyframe *, FhKeyframe *>> pairs = takeSelectedWithSnapshot(t, copies);
    for (const auto &[k, q] : pairs) {
        // Computed from the copy's time, not the live one: with pivot 10 and factor 0.5, a
        // keyframe that started at 30 goes to 40.
        k->time = q->time + roundHalfAway((q->time - pivot) * factor);
        if (prop == KeyframePropertyProjection)
            k->transitionTime = q->transitionTime + roundHalfAway(q->transitionTime * factor);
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
        // Stretching leaves the keyframe's value alone, so the handle values come straight from
        // the copy. The handle's distance in time is kept, not stretched: 5 before the keyframe
        // stays 5 before it.
        if (k->isSelected)
            offsetHandles(k, q, false);
        clampKeyframeHandles(k);
    }
}

// Like a move, this is all or nothing across the properties. A refusal is silent: the keyframes
// stay where the last accepted step put them.
void FhAnimationClip::stretchSelectedKeyframes(int pivot, double factor)
{
    for (int prop : properties()) {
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

// Turns the preview into one undo macro, with the copies as old states and the live keyframes as
// new ones. The selection must still be the one that was dragged, because properties without a
// selected keyframe are skipped. editInProgress stays set until the macro is closed.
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
                FhKeyframe *k = keyframeInTrackAt(tracks.value(prop), it.key(), it.value()->additionalTrackId);
                if (k && dock)
                    dock->slotModifyKeyframe(tr("Move Keyframe"), this, it.value(), k, true);
            }
            freeCopies(keyframeSnapshot, prop);
        }
        if (FhKeyframeTrack *saved = savedNeighbours.value(prop, nullptr)) {
            for (auto it = saved->cbegin(); it != saved->cend(); ++it) {
                FhKeyframe *k = keyframeInTrackAt(tracks.value(prop), it.key(), it.value()->additionalTrackId);
                // Neighbours are saved whether or not clamping altered them, so only those that
                // differ from their copy are recorded.
                if (k && !it.value()->equals(*k) && dock)
                    dock->slotModifyKeyframe(tr("Modify Keyframe"), this, it.value(), k, true);
            }
            freeCopies(savedNeighbours, prop);
        }
    }
    // The clip grows to hold its latest keyframe but is never shortened here. This happens before
    // the macro ends, so the sink gets the new length as part of the same edit.
    int latest = 0;
    for (const FhKeyframe *k : std::as_const(keyframes))
        latest = std::max(latest, k->time);
    if (latest > length) {
        length = latest;
        if (dock)
            dock->animLengthChanged(this, latest);
    }
    if (dock)
        dock->slotEndUndoMacro();
    editInProgress = false;
}

// Frees the copies without putting the live keyframes back to them.
void FhAnimationClip::discardKeyframeSnapshot()
{
    for (int prop : properties()) {
        if (selectedKeyframeCountPerProp(KeyframeProperty(prop)) == 0)
            continue;
        freeCopies(keyframeSnapshot, prop);
        freeCopies(savedNeighbours, prop);
    }
}

// Mirrors each selected time about the middle of the selection as first + last - time, so 10, 20
// and 50 become 50, 40 and 10. The range is shared by all properties, which keeps them aligned
// with each other. Expects snapshotSelectedKeyframes to have run, since the copies are the old
// states handed to the sink.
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
        // Only unselected keyframes can be in the way: the mirroring is one to one, so selected
        // keyframes of one track stay at different times. The test is complete before anything is
        // changed.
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
            // Looked up before the time changes, because the copy is filed under the old time.
            FhKeyframe *q = keyframeInTrackAt(copies, k->time, k->additionalTrackId);
            removeKeyframe(k);
            k->time = first + last - k->time;
            if (isBezierType(k->type)) {
                // Mirroring swaps the sides, so the out handle becomes the in handle and the
                // reverse. With first + last = 60, a keyframe at 20 with its out handle at 25 goes
                // to 40 with its in handle at 35. Both are read before either is set, or the
                // second would be built from an overwritten value.
                const QPointF oldIn = k->inHandle();
                const QPointF oldOut = k->outHandle();
                k->setInHandle(QPointF(first + last - oldOut.x(), oldOut.y()));
                k->setOutHandle(QPointF(first + last - oldIn.x(), oldIn.y()));
            }
            pairs.append(qMakePair(q, k));
        }
        // Inserted only after all selected keyframes of the property are out, since 10 and 50
        // trade places and would meet otherwise.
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
        // Mirroring can leave a property without a keyframe at time 0. If the selection spans 0 to
        // 50 and one property has keyframes at 0 and 30, they go to 50 and 20. A linear keyframe
        // with the value of the one at 20 is then added at 0 and takes over its isFirst mark.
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
    // Cleared before updateClip, because a rebuild is ignored while the flag is set.
    editInProgress = false;
    updateClip();
    return true;
}

// Keeps the handles strictly between the neighbouring keyframes. A handle that is pulled in slides
// along its line through the keyframe, so the slope there is kept. Neighbours come from the
// keyframe's own additional track, and a side without a neighbour is not limited. Run it after the
// surrounding keyframes have reached their new times.
void FhAnimationClip::clampKeyframeHandles(FhKeyframe *k)
{
    const FhKeyframeTrack *t = track(KeyframeProperty(k->property), k->additionalTrackId);
    if (!t)
        return;
    auto at = t->lowerBound(k->time);
    if (at != t->cbegin()) {
        const FhKeyframe *p = std::prev(at).value();
        // With the keyframe at time 20 and value 10, its in handle at time 5 and value 4, and the
        // neighbour at 10, the handle goes to 10.001 with value about 6. The divisor cannot be
        // zero, as inTime is at or before a neighbour that is itself earlier than k.
        if (k->inTime <= p->time) {
            const double f = p->time + clampGap;
            k->inValue = k->value + (k->inValue - k->value) * (f - k->time) / (k->inTime - k->time);
            k->inTime = f;
        }
    }
    if (const FhKeyframe *n = nextKeyframe(*t, k)) {
        // An out handle at or before its own keyframe is also moved to just before the next one:
        // with the keyframe at 20 and the next at 30, a handle at 15 goes to 29.999.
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
