#pragma once
// FhAnimationOutputClip: one clip of an animation export placed on the
// export time line (tenths of a second): its keyframe tracks and the marks of
// its zoom-in, transition and zoom-out. Owns the keyframes of its tracks; the
// clip view and the output item are the project's.

#include "fhanimationkeyframecurve.h"

#include <QMap>
#include <QObject>
#include <QString>

class HlvConfigPanoramaAnimationClip;
class HlvConfigPanoramaOutputAnimation;

class FhAnimationOutputClip : public QObject
{
public:
    using Track = FhAnimationTrack;

    FhAnimationOutputClip(const QString &nodeId, HlvConfigPanoramaAnimationClip *clipView,
                          HlvConfigPanoramaOutputAnimation *outputItem, bool noTransition);
    ~FhAnimationOutputClip() override;

    // Places the clip at start; nextFirstFov is the next clip's first field of view.
    void computeTiming(int start, double nextFirstFov);
    void readKeyframes();

    QString title;
    int start = 0;
    int length = 100;
    int zoomInStart = 0;
    int zoomInEnd = 0;
    int zoomOutStart = 0;
    int transitionEnd = 0;
    int zoomOutEnd = 0;
    int end = 0;
    int randomWipe = 0;
    bool noTransition = false;
    bool loop = false;
    Track panTrack;
    Track tiltTrack;
    Track fovTrack;
    Track projectionTrack;
    QString nodeId;
    HlvConfigPanoramaAnimationClip *clipView = nullptr;
    HlvConfigPanoramaOutputAnimation *outputItem = nullptr;
};
