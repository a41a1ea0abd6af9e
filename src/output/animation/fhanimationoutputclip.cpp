/*
 * Works out where one clip sits on the export time line and when it ends, in tenths of a second.
 * Construction copies the length and loop flag from the clip view and sorts its keyframes into
 * four tracks by property. computeTiming then lays length, zoom-in, transition and zoom-out along
 * the line; it needs the field-of-view track filled first, because the zoom-in's duration depends
 * on the last keyframe there.
 */
#include "fhanimationoutputclip.h"

#include "fhenumtables.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramaoutputanimation.h"
#include "hlvconfigpanoramaoutputtransition.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdlib>

namespace {

// Rounds half away from zero.
int roundAway(double value)
{
    return int(std::round(value));
}

double sinHalf(double degrees)
{
    return std::sin(degrees / 2.0 * M_PI / 180.0);
}

// Field of view used when a clip has no field-of-view keyframe.
constexpr double clipDefaultFov = 70.0;

} // namespace

FhAnimationOutputClip::FhAnimationOutputClip(const QString &nodeId, HlvConfigPanoramaAnimationClip *clipView,
                                             HlvConfigPanoramaOutputAnimation *outputItem, bool noTransition)
    : noTransition(noTransition)
    , nodeId(nodeId)
    , clipView(clipView)
    , outputItem(outputItem)
{
    length = clipView->length();
    loop = clipView->loop();
    HlvConfigPanoramaOutputTransition *t = outputItem ? outputItem->transition() : nullptr;
    // Drawn once per clip, so the wipe keeps one direction over all its frames; 1 to 4 pick the
    // direction and 0 means no random wipe.
    if (t && t->enabled() && t->transitionType() == TransitionWipeRandom)
        randomWipe = std::rand() % 4 + 1;
    readKeyframes();
    static const QRegularExpression notIdChar(QStringLiteral("[^\\w\\-=]"));
    title = clipView->title().remove(notIdChar);
}

FhAnimationOutputClip::~FhAnimationOutputClip()
{
    for (Track *track : {&panTrack, &tiltTrack, &fovTrack, &projectionTrack})
        qDeleteAll(*track);
}

void FhAnimationOutputClip::readKeyframes()
{
    for (HlvConfigPanoramaAnimationKeyframe *view : clipView->keyframes()) {
        auto *k = new FhAnimationClipKeyframe;
        k->readConfig(view);
        k->clipTitle = clipView->title();
        Track *track = nullptr;
        switch (k->property) {
        case KeyframePropertyPan: track = &panTrack; break;
        case KeyframePropertyTilt: track = &tiltTrack; break;
        case KeyframePropertyFov: track = &fovTrack; break;
        case KeyframePropertyProjection: track = &projectionTrack; break;
        default: break;
        }
        if (!track) {
            delete k;
            continue;
        }
        // One keyframe per time on a view track: a later duplicate replaces.
        delete track->value(k->time, nullptr);
        // The track holds bare pointers, so the replaced keyframe had to be deleted first; for a
        // new time that was a null pointer, which delete ignores.
        track->replace(k->time, k);
    }
}

void FhAnimationOutputClip::computeTiming(int startTime, double nextFirstFov)
{
    start = startTime;
    HlvConfigPanoramaOutputTransition *t = outputItem ? outputItem->transition() : nullptr;
    if (!t || !t->enabled() || noTransition) {
        // zoomOutStart stays 0 on a fresh clip, which the render run reads as no zoom-out.
        zoomInStart = end = start + clipView->length();
        return;
    }
    const double speed = t->zoomSpeed();
    const int zoomIn = t->zoomInEnabled();
    const int zoomOut = t->zoomOutEnabled();
    const int type = t->transitionType();
    if (zoomIn != 0) {
        zoomInStart = start + length;
        // The zoom takes 3/speed tenths, stretched by the ratio of the sines: from 70 to 20
        // degrees at speed 1, 0.574/0.174 is 3.3, so 9.9 rounds to 10 tenths.
        const double lastFov = fovTrack.isEmpty() ? clipDefaultFov : fovTrack.last()->value;
        zoomInEnd = zoomInStart + roundAway(3.0 / speed * std::max(1.0, sinHalf(lastFov) / sinHalf(t->zoomFov())));
    } else {
        zoomInEnd = start + length;
    }
    const int afterTransition = type != TransitionCut ? int(zoomInEnd + 10.0 * t->transitionTime()) : zoomInEnd;
    transitionEnd = afterTransition;
    if (zoomOut != 0) {
        zoomOutStart = t->zoomOutWait() ? afterTransition : zoomInEnd;
        // A zoom-out value other than 2 or 3 leaves afterFov at 0, so the ratio is 0 and the floor
        // of 1.0 gives the shortest time, 3/speed.
        const double afterFov = zoomOut == 3 ? t->zoomAfterOutFov() : zoomOut == 2 ? t->zoomAfterInFov() : 0.0;
        const double ratio = zoomOut == 3 ? sinHalf(nextFirstFov) / sinHalf(afterFov)
                                          : sinHalf(afterFov) / sinHalf(nextFirstFov);
        zoomOutEnd = zoomOutStart + roundAway(3.0 / speed * std::max(1.0, ratio));
    }
    // A zoom-out that does not wait runs alongside the transition, so either may finish last.
    end = std::max(transitionEnd, zoomOutEnd);
}
