/*
 * Computes what a keyframe track yields at a given time, as a number or as a pair of projections
 * with a blend. keyframeValueAtTime() finds the two keyframes around the time and picks a
 * constant, a straight line or a cubic Bezier by their types. For a looping clip it builds a
 * temporary keyframe at the clip's end from the first one. projectionAtTime() looks for the
 * keyframe whose interval holds the time and blends from the keyframe before it.
 */
#include "fhanimationkeyframecurve.h"

#include <QPointF>
#include <cmath>

namespace {

enum { Linear = 0, Bezier = 1, ContinuousBezier = 2, Hold = 3 };
enum { PropertyPan = 0, PropertyAdditional = 4 };

bool isBezier(int type)
{
    return type == Bezier || type == ContinuousBezier;
}

// Moves v by whole turns to lie within 180 degrees of the reference.
double unwrapTowards(double v, double r)
{
    if (v == r)
        return r;
    double c = v;
    // Steps by whole turns until the reference is passed, then keeps the nearer of the last two
    // positions. 350 towards 10 becomes -10, and 10 towards 350 becomes 370. A value exactly 180
    // degrees away stays as it is.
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

bool isPanTrack(int property, const QString &trackId)
{
    // For an additional track the part of the id after the first '|' decides; an id without '|'
    // gives an empty part and is no pan track.
    return property == PropertyPan
        || (property == PropertyAdditional && trackId.split(QLatin1Char('|')).value(1) == QLatin1String("pan"));
}

QPointF defaultOutHandle(const FhAnimationClipKeyframe &k, int towards)
{
    // The handle lies 30 percent of the way to the given time. A Bezier keyframe keeps the slope
    // of its own out handle: from time 10, value 0 and handle (12, 4) towards time 30, x is 16 and
    // the value 4 / 2 * 6 = 12.
    const double x = k.time + 0.3 * (towards - k.time);
    if (k.type == Hold)
        return QPointF(0.0, 0.0);
    if (isBezier(k.type)) {
        const double dt = k.outTime - k.time;
        // A handle straight above or below its keyframe has no finite slope, so a flat handle
        // replaces the division by zero.
        if (dt == 0.0)
            return QPointF(x, k.value);
        return QPointF(x, k.value + (k.outValue - k.value) / dt * (x - k.time));
    }
    return QPointF(x, k.value);
}

QPointF lerp(const QPointF &a, const QPointF &b, double t)
{
    return a + (b - a) * t;
}

// The point of the cubic Bezier p0, p1, p2, p3 whose x lies within 0.01 of x.
QPointF bezierPointForX(const QPointF &p0, const QPointF &p3, const QPointF &p1, const QPointF &p2, double x)
{
    double t = 0.5;
    double step = 0.25;
    QPointF b;
    // Bisection halves the step each pass; 60 passes exhaust double precision.
    for (int pass = 0; pass < 60; ++pass) {
        // Repeated interpolation between the control points gives the curve point at t. The search
        // relies on x growing with t: when the point lies too far right, t goes down, for example
        // from 0.5 to 0.25.
        const QPointF a1 = lerp(p0, p1, t), a2 = lerp(p1, p2, t), a3 = lerp(p2, p3, t);
        const QPointF b1 = lerp(a1, a2, t), b2 = lerp(a2, a3, t);
        b = lerp(b1, b2, t);
        const double e = b.x() - x;
        if (std::fabs(e) <= 0.01)
            break;
        t = e > 0 ? t - step : t + step;
        step *= 0.5;
    }
    return b;
}

} // namespace

double keyframeValueAtTime(const FhAnimationTrack &track, double x, int property, int clipLength, bool loop)
{
    if (track.isEmpty())
        return 0.0;
    // At or before time 0 only a keyframe stored exactly at 0 counts; otherwise the value is 0.
    if (x <= 0.0) {
        const FhAnimationClipKeyframe *k = track.value(0, nullptr);
        return k ? k->value : 0.0;
    }
    if (std::floor(x) == x) {
        if (const FhAnimationClipKeyframe *k = track.value(int(x), nullptr))
            return k->value;
    }
    // Stepping back from the upper bound gives the last keyframe at or before x: with keyframes at
    // 10 and 30, 12.5 finds 30 and then 10. If there is nothing to step back to, x lies before the
    // first keyframe and the result is 0.
    auto it = track.upperBound(int(std::floor(x)));
    if (it == track.constBegin())
        return 0.0;
    --it;
    const FhAnimationClipKeyframe &s = **it;
    auto next = std::next(it);
    FhAnimationClipKeyframe loopKey;
    QPointF p1;
    const FhAnimationClipKeyframe *n = nullptr;
    bool outFromDefault = false;
    if (next == track.constEnd()) {
        if (!loop)
            return s.value;
        x = std::min(double(clipLength), x);
        const FhAnimationClipKeyframe &first = *track.first();
        loopKey.property = property;
        loopKey.additionalTrackId = s.additionalTrackId;
        loopKey.time = clipLength;
        loopKey.type = Bezier;
        // A pan goes the short way round: from 350 back to a first value of 10 the target is 370,
        // a turn of 20 degrees instead of 340 the other way.
        loopKey.value = isPanTrack(property, s.additionalTrackId) ? unwrapTowards(first.value, s.value) : first.value;
        loopKey.inTime = clipLength - 0.3 * (clipLength - s.time);
        loopKey.inValue = loopKey.value;
        n = &loopKey;
        p1 = defaultOutHandle(s, clipLength);
        outFromDefault = true;
    } else {
        n = *next;
    }
    const int d = n->time - s.time;
    // Happens in a loop when the last keyframe sits at the clip's end; u below would divide by
    // zero.
    if (d == 0)
        return s.value;
    const double u = (x - s.time) / d;
    if (s.type == Hold)
        return s.value;
    // A straight line needs a next keyframe without an in handle. From 10 to 20 between times 10
    // and 30, time 15 gives u = 0.25 and 12.5. The temporary loop keyframe is Bezier, so a linear
    // last keyframe takes the curve below.
    if (s.type == Linear && (n->type == Linear || n->type == Hold))
        return s.value + (n->value - s.value) * u;
    const QPointF p0(s.time, s.value);
    const QPointF p3(n->time, n->value);
    // A keyframe without handles of its own gets a flat one at 30 percent of the interval, which
    // makes the curve level out there.
    if (!outFromDefault)
        p1 = isBezier(s.type) ? QPointF(s.outTime, s.outValue) : QPointF(s.time + 0.3 * d, s.value);
    else if (!isBezier(s.type))
        p1 = QPointF(s.time + 0.3 * d, s.value);
    const QPointF p2 = isBezier(n->type) ? QPointF(n->inTime, n->inValue) : QPointF(n->time - 0.3 * d, n->value);
    return bezierPointForX(p0, p3, p1, p2, x).y();
}

void projectionAtTime(const FhAnimationTrack &track, double x, int &projectionA, int &projectionB, double &blend)
{
    projectionA = projectionB = 0;
    if (track.isEmpty()) {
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
    for (auto it = track.constBegin(); it != track.constEnd(); ++it) {
        const FhAnimationClipKeyframe &k = **it;
        auto next = std::next(it);
        // The last keyframe has no successor, so a large fixed end time keeps its interval open.
        const double end = next == track.constEnd() ? 100000.0 : double((*next)->time);
        if (k.time <= x && x < end) {
            // A transition shorter than 0.1 counts as a cut, which also keeps the division below
            // away from zero.
            if (k.transitionTime < 0.1 || x >= k.time + k.transitionTime) {
                projectionA = projectionB = int(k.value);
                blend = 0.0;
            } else {
                // With a keyframe at 50 and a transition of 10, time 52 gives 0.8: still mostly
                // the previous projection. The first keyframe has no predecessor and blends with
                // itself.
                blend = 1.0 - (x - k.time) / k.transitionTime;
                projectionA = int(previous ? previous->value : k.value);
                projectionB = int(k.value);
            }
            return;
        }
        previous = &k;
    }
}
