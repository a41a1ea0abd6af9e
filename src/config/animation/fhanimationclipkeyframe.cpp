/*
 * Copies a keyframe between its stored configuration object and the plain record, and decides
 * whether two records stand for the same keyframe. Times, types and track ids must match exactly
 * there, while the curve's numbers may differ slightly.
 */
#include "fhanimationclipkeyframe.h"

#include "hlvconfigpanoramaanimationclip.h"

#include <cmath>

namespace {
// Relative to this record's number, so a 0 must match exactly.
bool close(double a, double b)
{
    // For a = 200 the tolerance is 0.2, so 200.1 matches and 200.3 does not.
    return std::fabs(a) * 0.001 >= std::fabs(a - b);
}
} // namespace

void FhAnimationClipKeyframe::readConfig(const HlvConfigPanoramaAnimationKeyframe *config)
{
    if (!config)
        return;
    time = config->time();
    value = config->value();
    valueString = config->valueString();
    transitionTime = config->transitionTime();
    property = config->keyframeProperty();
    type = config->keyframeType();
    const HlvConfigPanoramaAnimationBezierHandle *in = config->valueIn();
    const HlvConfigPanoramaAnimationBezierHandle *out = config->valueOut();
    // A missing handle reads as 0, so a record that is filled again keeps no handle of its earlier
    // keyframe.
    inTime = in ? in->time() : 0.0;
    inValue = in ? in->value() : 0.0;
    outTime = out ? out->time() : 0.0;
    outValue = out ? out->value() : 0.0;
    additionalTrackId = config->additionalTrackId();
}

void FhAnimationClipKeyframe::writeConfig(HlvConfigPanoramaAnimationKeyframe *view) const
{
    if (!view)
        return;
    view->setTime(time);
    view->setValue(value);
    view->setValueString(valueString);
    view->setTransitionTime(transitionTime);
    view->setKeyframeProperty(property);
    view->setKeyframeType(type);
    // For linear and hold keyframes the view's handles stay as they were.
    if (hasBezierType()) {
        view->valueIn()->setTime(inTime);
        view->valueIn()->setValue(inValue);
        view->valueOut()->setTime(outTime);
        view->valueOut()->setValue(outValue);
    }
    view->setAdditionalTrackId(additionalTrackId);
}

bool FhAnimationClipKeyframe::equals(const FhAnimationClipKeyframe &other) const
{
    if (property != other.property || additionalTrackId != other.additionalTrackId || type != other.type
        || time != other.time)
        return false;
    // Both types are equal by now, so testing one is enough. Bezier types leave transitionTime out
    // of the comparison, the others leave the handles out.
    if (other.hasBezierType())
        return close(value, other.value) && close(inTime, other.inTime) && close(inValue, other.inValue)
            && close(outTime, other.outTime) && close(outValue, other.outValue);
    return close(value, other.value) && close(transitionTime, other.transitionTime);
}
