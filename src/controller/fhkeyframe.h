#pragma once
// The keyframe record that the animation timeline hands to the keyframe
// commands: time, property, type, value and value text, transition time,
// the two Bezier handles and the additional track id. It is the clip view's
// own runtime record, so a stored keyframe can be found again from it.

#include "fhanimationclipkeyframe.h"

using FhKeyframe = FhAnimationClipKeyframe;
