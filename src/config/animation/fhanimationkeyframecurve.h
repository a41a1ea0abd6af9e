#pragma once
// Keyframes and the evaluation of an animation clip's keyframe tracks, shared
// by the timeline editor, playback and the animation export so that one time
// gives one view everywhere: making new keyframes with their default handles,
// walking a track, the value of a pan, tilt, field-of-view or additional
// track at a time and the projection blend of a projection track. Pure
// functions; the tracks and their keyframes stay the caller's.

#include "fhanimationclipkeyframe.h"

#include <QMultiMap>
#include <QPointF>

// Time (tenths of a second) -> keyframe, in time order; never owning. The
// shared track of additional keyframes may hold several entries at one time.
using FhAnimationTrack = QMultiMap<int, FhAnimationClipKeyframe *>;

// "<id>|pan": exactly two parts, the second "pan" (a hotspot's pan track).
bool isPanTrackId(const QString &trackId);

// A new Bezier keyframe at time; pan values (and those of pan tracks) are
// brought by whole turns to within 180 degrees of referenceValue. Its
// in-handle lies 30 % of the gap back towards previousTime.
FhAnimationClipKeyframe makeKeyframe(double value, double referenceValue, int previousTime, int property,
                                     const QString &additionalTrackId, int time);
// The out-handle a keyframe uses towards a later time: on the line through
// its own handle for Bezier types (flat when that handle has no slope), flat
// for linear, (0, 0) for hold.
QPointF defaultOutHandle(const FhAnimationClipKeyframe &keyframe, int towardsTime);

// The entry after the first one at keyframe's time; null when that is the
// last or no entry has that time.
FhAnimationClipKeyframe *nextKeyframe(const FhAnimationTrack &track, const FhAnimationClipKeyframe *keyframe);
// The entry before the first one at keyframe's time; null when that is the
// first; the track's last keyframe when no entry has that time.
FhAnimationClipKeyframe *previousKeyframe(const FhAnimationTrack &track, const FhAnimationClipKeyframe *keyframe);
// The latest entry's keyframe; the track must not be empty.
FhAnimationClipKeyframe *const &lastKeyframe(const FhAnimationTrack &track);
// The virtual keyframe closing a looping clip at time: the first keyframe's
// value made towards the last one's. The track must not be empty.
FhAnimationClipKeyframe makeLoopKeyframe(const FhAnimationTrack &track, int property,
                                         const QString &additionalTrackId, int time);

QPointF pointF(double x, double y);
QPointF lerpPoint(const QPointF &a, const QPointF &b, double t);
// The point of the cubic Bezier p0, p1, p2, p3 whose x lies within 0.01 of x,
// by bisection on the curve parameter (the last point tried when the curve
// folds back and never gets that close).
QPointF bezierPointForX(const QPointF &p0, const QPointF &p3, const QPointF &p1, const QPointF &p2, double x);

// Value of a value track at time; 0 for a missing or empty track. With loop
// the curve after the last keyframe runs back to the first keyframe's value
// at the clip length.
double keyframeValueAtTime(const FhAnimationTrack &track, double time, int property, int clipLength, bool loop);
double keyframeValueAtTime(const FhAnimationTrack *track, double time, int property, int clipLength, bool loop);

// Projections of the track at time: a blend of 1 is all projectionA, 0 all
// projectionB. Outside every keyframe's interval both are 0 and blend is
// left as it was.
void projectionAtTime(const FhAnimationTrack &track, double time, int &projectionA, int &projectionB,
                      double &blend);
void projectionAtTime(const FhAnimationTrack *track, double time, int *projectionA, int *projectionB,
                      double *blend);
