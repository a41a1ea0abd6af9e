#pragma once
// The hotspot header row's painter: the base's grid, playhead and keyframe
// menu, with no marks of its own.

#include "fhanimatepainter2.h"

class FhAnimateHotspotHeaderPainter : public FhAnimatePainter2
{
    Q_OBJECT
public:
    using FhAnimatePainter2::FhAnimatePainter2;
};
