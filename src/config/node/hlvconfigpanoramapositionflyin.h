#pragma once
// The start direction of a node's fly-in animation; the fixed "flyinstart"
// child of the viewing parameters, which own it.

#include "hlvconfigviewproperty.h"

class HlvConfigPanoramaPositionFlyIn : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_DOUBLE(pan, setPan, "pan", 0.0)
    HLV_PROPERTY_DOUBLE(tilt, setTilt, "tilt", -90.0)
    HLV_PROPERTY_DOUBLE(fov, setFov, "fov", 170.0)
public:
    explicit HlvConfigPanoramaPositionFlyIn(QDomNode node);
    ~HlvConfigPanoramaPositionFlyIn() override;
};
