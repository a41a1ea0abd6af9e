#pragma once
// Runtime record of one animation keyframe, as the timeline's clip model, the
// keyframe undo commands and the animation export hold it. The clip view finds
// its stored keyframe again from such a record
// (HlvConfigPanoramaAnimationClip::keyframeOf). A plain value type; a new
// record has all numbers 0, its texts empty and its flags clear.

#include <QPointF>
#include <QString>

class HlvConfigPanoramaAnimationKeyframe;

struct FhAnimationClipKeyframe
{
    QString clipTitle;       // the clip the timeline loaded it into
    int time = 0;
    int property = 0;        // 0 pan, 1 tilt, 2 fov, 3 projection, 4 additional
    int type = 0;            // 0 linear, 1 bezier, 2 continuousbezier, 3 hold
    double value = 0.0;
    double transitionTime = 0.0;
    double inTime = 0.0;     // Bezier in-handle, absolute time and value
    double inValue = 0.0;
    double outTime = 0.0;    // Bezier out-handle
    double outValue = 0.0;
    QString valueString;
    QString additionalTrackId;
    // Kept by the timeline's clip model: no predecessor / no successor on the
    // keyframe's track, and selected in the editor.
    bool isFirst = false;
    bool isLast = false;
    bool isSelected = false;

    QPointF inHandle() const { return QPointF(inTime, inValue); }
    QPointF outHandle() const { return QPointF(outTime, outValue); }
    void setInHandle(const QPointF &p) { inTime = p.x(); inValue = p.y(); }
    void setOutHandle(const QPointF &p) { outTime = p.x(); outValue = p.y(); }
    bool hasBezierType() const { return type == 1 || type == 2; }

    // Fills everything but clipTitle and the flags from a stored keyframe.
    void readConfig(const HlvConfigPanoramaAnimationKeyframe *config);
    // Writes time, value, text, transition, property, type, the handles of
    // Bezier types and the track id through the view's setters.
    void writeConfig(HlvConfigPanoramaAnimationKeyframe *view) const;
    // Same property, track, type and time; the numbers that shape the curve
    // within a relative 0.001 of this record's.
    bool equals(const FhAnimationClipKeyframe &other) const;
};
