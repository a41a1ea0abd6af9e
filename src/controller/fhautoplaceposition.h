#pragma once
// FhAutoPlacePosition: where automatic placement shows a node-link point
// hotspot: towards its target node from the geographic positions of the two
// nodes and the own node's north offset (the tilt from the altitudes when
// the project uses them). The stored pan and tilt when it cannot be worked
// out. Used to freeze a hotspot in place when automatic placement ends.

#include "hlvpanoramaproject.h"

class FhPanoramaElementPointHotspot;

class FhAutoPlacePosition
{
public:
    static double pan(const FhPanoramaElementPointHotspot &hotspot, const HlvPanoramaProjectSPtr &project);
    static double tilt(const FhPanoramaElementPointHotspot &hotspot, const HlvPanoramaProjectSPtr &project);
};
