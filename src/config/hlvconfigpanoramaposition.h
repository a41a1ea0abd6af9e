#pragma once
// A view direction (pan, tilt, field of view): the position of hotspots,
// sounds and lens flares, the "next" direction of hotspots and the vertices
// of polygons. Owned by the view that built it.

#include "hlvconfigviewproperty.h"

class HlvConfigPanoramaPosition : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_DOUBLE(pan, setPan, "pan", 0.0)
    HLV_PROPERTY_DOUBLE(tilt, setTilt, "tilt", 0.0)
    HLV_PROPERTY_DOUBLE(fov, setFov, "fov", 100.0)
public:
    explicit HlvConfigPanoramaPosition(QDomNode node);
    ~HlvConfigPanoramaPosition() override;
};
