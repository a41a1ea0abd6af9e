#pragma once
// Reads a stored keyframe into the keyframe record the animation commands
// take (time, property, type, value and text, transition, handles, track).

#include "fhkeyframe.h"

class HlvConfigPanoramaAnimationKeyframe;

FhKeyframe keyframeFromConfig(const HlvConfigPanoramaAnimationKeyframe &view);
