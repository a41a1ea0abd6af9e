/*
 * The record's own readConfig() does the reading, so no field is listed here.
 */
#include "fhkeyframeread.h"

#include "hlvconfigpanoramaanimationclip.h"

FhKeyframe keyframeFromConfig(const HlvConfigPanoramaAnimationKeyframe &view)
{
    FhKeyframe record;
    record.readConfig(&view);
    return record;
}
