#include "fhkeyframeread.h"

#include "hlvconfigpanoramaanimationclip.h"

FhKeyframe keyframeFromConfig(const HlvConfigPanoramaAnimationKeyframe &view)
{
    FhKeyframe record;
    record.time = view.time();
    record.property = view.keyframeProperty();
    record.type = view.keyframeType();
    record.value = view.value();
    record.valueString = view.valueString();
    record.transitionTime = view.transitionTime();
    if (const HlvConfigPanoramaAnimationBezierHandle *in = view.valueIn()) {
        record.inTime = in->time();
        record.inValue = in->value();
    }
    if (const HlvConfigPanoramaAnimationBezierHandle *out = view.valueOut()) {
        record.outTime = out->time();
        record.outValue = out->value();
    }
    record.additionalTrackId = view.additionalTrackId();
    return record;
}
