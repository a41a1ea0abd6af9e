/*
 * Computes what an animation track shows at a given time from its keyframes, which the track holds
 * as pointers ordered by time. keyframeValueAtTime() takes the keyframe at or before that time and
 * its successor, fills in a handle where a side has none and solves the cubic between them. When
 * looping, a temporary keyframe from makeLoopKeyframe() closes the gap after the last one.
 * Projections are not interpolated: projectionAtTime() gives two of them and a blend factor.
 */
#include "fhanimationkeyframecurve.h"

#include <QStringList>
#include <cmath>

namespace {

enum { Linear = 0, Bezier = 1, ContinuousBezier = 2, Hold = 3 };
enum { PropertyPan = 0, PropertyAdditional = 4 };

// Share of a gap between two keyframes at which an implicit handle sits.
constexpr double handleShare = 0.3;

bool isBezier(int type)
{
    return type == Bezier || type == ContinuousBezier;
}

// Moves v by whole turns to lie within 180 degrees of the reference; exactly
// 180 apart keeps the side v came from.
double unwrapTowards(double v, double r)
{
    if (v == r)
        return r;
    // Steps by whole turns until c reaches or passes r, then picks the nearer side. With v = 10
    // and r = 350, c becomes 370, which is 20 away and is kept; with v = 350 and r = 10 it becomes
    // -10.
    double c = v;
    if (v < r) {
        while (c <= r) {
            if (c == r)
                return r;
            c += 360.0;
        }
        return c - r < 180.0 ? c : c - 360.0;
    }
    while (c >= r) {
        if (c == r)
            return r;
        c -= 360.0;
    }
    return std::fabs(c - r) < 180.0 ? c : c + 360.0;
}

bool unwraps(int property, const QString &trackId)
{
    return property == PropertyPan || (property == PropertyAdditional && isPanTrackId(trackId));
}

} // namespace

bool isPanTrackId(const QString &trackId)
{
    const QStringList parts = trackId.split(QLatin1Char('|'));
    // "a|pan" is a pan track; "pan" alone or "a|b|pan" is not.
    return parts.size() == 2 && parts.at(1) == QLatin1String("pan");
}

FhAnimationClipKeyframe makeKeyframe(double value, double referenceValue, int previousTime, int property,
                                     const QString &additionalTrackId, int time)
{
    FhAnimationClipKeyframe k;
    k.property = property;
    k.additionalTrackId = additionalTrackId;
    k.time = time;
    k.type = Bezier;
    k.value = unwraps(property, additionalTrackId) ? unwrapTowards(value, referenceValue) : value;
    // The handle sits 30% of the gap before the keyframe, at its own value, so the curve arrives
    // flat: time 100 after a keyframe at 0 puts it at 70. The out handle keeps the zeros of a new
    // record.
    k.inTime = time - handleShare * (time - previousTime);
    k.inValue = k.value;
    return k;
}

QPointF defaultOutHandle(const FhAnimationClipKeyframe &k, int towards)
{
    const double x = k.time + handleShare * (towards - k.time);
    // Only a placeholder: keyframeValueAtTime() returns a hold keyframe's value before it uses any
    // handle.
    if (k.type == Hold)
        return QPointF(0.0, 0.0);
    if (isBezier(k.type)) {
        const double dt = k.outTime - k.time;
        // A handle at the keyframe's own time has no slope: the handle is flat.
        if (dt == 0.0)
            return QPointF(x, k.value);
        // Keeps the slope of the stored handle but moves it to x. A keyframe at time 0 with value
        // 10 and handle (20, 14) has slope 0.2, so towards 100 the result is (30, 16).
        return QPointF(x, k.value + (k.outValue - k.value) / dt * (x - k.time));
    }
    return QPointF(x, k.value);
}

FhAnimationClipKeyframe *nextKeyframe(const FhAnimationTrack &track, const FhAnimationClipKeyframe *keyframe)
{
    if (!keyframe)
        return nullptr;
    // The lookup goes by time, not by pointer, so a copy of a keyframe finds the same successor.
    auto it = track.lowerBound(keyframe->time);
    if (it == track.cend() || it.key() != keyframe->time)
        return nullptr;
    ++it;
    return it == track.cend() ? nullptr : it.value();
}

FhAnimationClipKeyframe *previousKeyframe(const FhAnimationTrack &track, const FhAnimationClipKeyframe *keyframe)
{
    if (track.isEmpty() || !keyframe)
        return nullptr;
    auto it = track.lowerBound(keyframe->time);
    // A keyframe whose time is not in the track gets the track's last keyframe as its predecessor,
    // wherever its own time lies.
    if (it == track.cend() || it.key() != keyframe->time)
        return lastKeyframe(track);
    if (it == track.cbegin())
        return nullptr;
    --it;
    return it.value();
}

// The track must not be empty. The reference points into the track's own storage, so it holds only
// while the track is unchanged.
FhAnimationClipKeyframe *const &lastKeyframe(const FhAnimationTrack &track)
{
    return *std::prev(track.cend());
}

FhAnimationClipKeyframe makeLoopKeyframe(const FhAnimationTrack &track, int property,
                                         const QString &additionalTrackId, int time)
{
    const FhAnimationClipKeyframe *first = track.first();
    const FhAnimationClipKeyframe *last = lastKeyframe(track);
    // The first value is unwrapped towards the last one: a pan track that starts at 10 and ends at
    // 350 closes at 370, going on by 20 degrees instead of turning back by 340. The track must not
    // be empty.
    return makeKeyframe(first->value, last->value, last->time, property, additionalTrackId, time);
}

QPointF pointF(double x, double y)
{
    return QPointF(x, y);
}

QPointF lerpPoint(const QPointF &a, const QPointF &b, double t)
{
    return a + (b - a) * t;
}

// Searches for the curve parameter whose point lies within 0.01 of x. This relies on x growing
// along the curve, since each pass keeps only the half on the side of x.
QPointF bezierPointForX(const QPointF &p0, const QPointF &p3, const QPointF &p1, const QPointF &p2, double x)
{
    double t = 0.5;
    double step = 0.25;
    QPointF b;
    // Bisection halves the step each pass; 60 passes exhaust double precision.
    for (int pass = 0; pass < 60; ++pass) {
        const QPointF a1 = lerpPoint(p0, p1, t), a2 = lerpPoint(p1, p2, t), a3 = lerpPoint(p2, p3, t);
        const QPointF b1 = lerpPoint(a1, a2, t), b2 = lerpPoint(a2, a3, t);
        b = lerpPoint(b1, b2, t);
        const double e = b.x() - x;
        if (std::fabs(e) <= 0.01)
            break;
        t = e > 0 ? t - step : t + step;
        step *= 0.5;
    }
    return b;
}

double keyframeValueAtTime(const FhAnimationTrack &track, double x, int property, int clipLength, bool loop)
{
    if (track.isEmpty())
        return 0.0;
    if (x <= 0.0) {
        // At or before time 0 only a keyframe exactly at 0 counts.
        const FhAnimationClipKeyframe *k = track.value(0, nullptr);
        return k ? k->value : 0.0;
    }
    if (std::floor(x) == x) {
        if (const FhAnimationClipKeyframe *k = track.value(int(x), nullptr))
            return k->value;
    }
    // Finds the last keyframe at or before x: with keys 0 and 50 and x = 20.5, upperBound(20)
    // gives 50 and one step back gives 0. Before the first keyframe there is none, and the value
    // is 0.
    auto it = track.upperBound(int(std::floor(x)));
    if (it == track.cbegin())
        return 0.0;
    --it;
    const FhAnimationClipKeyframe &s = **it;
    // Declared out here because n may point to it until the end of the function.
    FhAnimationClipKeyframe loopKey;
    QPointF p1;
    const FhAnimationClipKeyframe *n = nextKeyframe(track, &s);
    bool outFromDefault = false;
    if (!n) {
        if (!loop)
            return s.value;
        // Times past the clip's end take the value of the loop keyframe.
        x = std::min(double(clipLength), x);
        loopKey = makeLoopKeyframe(track, property, s.additionalTrackId, clipLength);
        n = &loopKey;
        p1 = defaultOutHandle(s, clipLength);
        outFromDefault = true;
    }
    const int d = n->time - s.time;
    // A segment of no length (a loop keyframe on the last keyframe) has no
    // curve to follow.
    if (d == 0)
        return s.value;
    const double u = (x - s.time) / d;
    if (s.type == Hold)
        return s.value;
    // A linear keyframe before a Bezier one still takes the curve below, because the next in
    // handle bends the segment. The loop keyframe is Bezier too, so this also holds for a linear
    // last keyframe.
    if (s.type == Linear && (n->type == Linear || n->type == Hold))
        return s.value + (n->value - s.value) * u;
    const QPointF p0(s.time, s.value);
    const QPointF p3(n->time, n->value);
    if (!outFromDefault)
        p1 = isBezier(s.type) ? s.outHandle() : QPointF(s.time + handleShare * d, s.value);
    else if (!isBezier(s.type))
        p1 = QPointF(s.time + handleShare * d, s.value);
    const QPointF p2 = isBezier(n->type) ? n->inHandle() : QPointF(n->time - handleShare * d, n->value);
    return bezierPointForX(p0, p3, p1, p2, x).y();
}

double keyframeValueAtTime(const FhAnimationTrack *track, double time, int property, int clipLength, bool loop)
{
    return track ? keyframeValueAtTime(*track, time, property, clipLength, loop) : 0.0;
}

void projectionAtTime(const FhAnimationTrack &track, double x, int &projectionA, int &projectionB, double &blend)
{
    projectionA = projectionB = 0;
    if (track.isEmpty()) {
        // From time 0 on, an empty track leaves blend as the caller passed it.
        if (x < 0.0)
            blend = 0.0;
        return;
    }
    if (x < 0.0) {
        projectionA = projectionB = int(track.first()->value);
        blend = 0.0;
        return;
    }
    const FhAnimationClipKeyframe *previous = nullptr;
    for (auto it = track.cbegin(); it != track.cend(); ++it) {
        const FhAnimationClipKeyframe &k = **it;
        auto next = std::next(it);
        // The last keyframe lasts until 100000; where no keyframe covers x, both projections stay
        // 0 and blend is unchanged.
        const double end = next == track.cend() ? 100000.0 : double((*next)->time);
        if (k.time <= x && x < end) {
            if (k.transitionTime < 0.1 || x >= k.time + k.transitionTime) {
                projectionA = projectionB = int(k.value);
                blend = 0.0;
            } else {
                // Falls from 1 at the keyframe to 0 when the transition ends: a keyframe at 100
                // with transition 20 gives 0.75 at 105. The first keyframe has no predecessor, so
                // both projections are its own.
                blend = 1.0 - (x - k.time) / k.transitionTime;
                projectionA = int(previous ? previous->value : k.value);
                projectionB = int(k.value);
            }
            return;
        }
        previous = &k;
    }
}

void projectionAtTime(const FhAnimationTrack *track, double time, int *projectionA, int *projectionB,
                      double *blend)
{
    int a = 0, b = 0;
    // The caller's blend goes in as well, since the other overload may leave it untouched. A null
    // track acts like an empty one.
    double kept = blend ? *blend : 0.0;
    if (track)
        projectionAtTime(*track, time, a, b, kept);
    else if (time < 0.0)
        kept = 0.0;
    if (projectionA)
        *projectionA = a;
    if (projectionB)
        *projectionB = b;
    if (blend)
        *blend = kept;
}
