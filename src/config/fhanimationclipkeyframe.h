#pragma once
// Runtime record of one animation keyframe, as the keyframe undo commands and
// the animation export hold it. The clip view finds its stored keyframe again
// from such a record (HlvConfigPanoramaAnimationClip::keyframeOf). A plain
// value type; a new record has all numbers 0 and its texts empty.

#include <QString>

struct FhAnimationClipKeyframe
{
    int time = 0;
    int property = 0;        // 0 pan, 1 tilt, 2 fov, 3 projection, 4 additional
    int type = 0;            // 0 linear, 1 bezier, 2 continuousbezier, 3 hold
    double value = 0.0;
    double transitionTime = 0.0;
    double inTime = 0.0;     // Bezier in-handle
    double inValue = 0.0;
    double outTime = 0.0;    // Bezier out-handle
    double outValue = 0.0;
    QString valueString;
    QString additionalTrackId;
};
