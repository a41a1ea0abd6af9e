#pragma once
// Evaluation of an animation clip's keyframe tracks as the timeline plays
// them: the value of a pan, tilt or field-of-view track at a time and the
// projection blend of a projection track. Pure functions; the tracks stay
// the caller's.

#include "fhanimationclipkeyframe.h"

#include <QMap>

using FhAnimationTrack = QMap<int, FhAnimationClipKeyframe *>;

// Value of a value track at time (tenths of a second); 0 for an empty track.
// With loop the curve after the last keyframe runs back to the first
// keyframe's value at the clip length.
double keyframeValueAtTime(const FhAnimationTrack &track, double time, int property, int clipLength, bool loop);

// Projections of the track at time: a blend of 1 is all projectionA, 0 all
// projectionB. Outside every keyframe's interval both are 0 and blend is
// left as it was.
void projectionAtTime(const FhAnimationTrack &track, double time, int &projectionA, int &projectionB,
                      double &blend);
