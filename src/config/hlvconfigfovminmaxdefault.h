#pragma once
// The field-of-view limits of a node: the general limits of the base plus a
// pixel-based minimum and the maxima of the projections that exceed 180
// degrees. The "fov" child of the viewing parameters, which own it.

#include "hlvconfigminmaxdefault.h"

class HlvConfigFovMinMaxDefault : public HlvConfigMinMaxDefault
{
    Q_OBJECT
    HLV_PROPERTY_DOUBLE(minimumPixels, setMinimumPixels, "minpixels", 2.0)
    // FovMinUnit: 0 degrees, 1 pixels.
    HLV_PROPERTY_CUSTOM_INT(fovMinUnit, setFovMinUnit)
    HLV_PROPERTY_DOUBLE(maxFovStereographic, setMaxFovStereographic, "maxfovstereographic", 330.0)
    HLV_PROPERTY_DOUBLE(maxFovFisheye, setMaxFovFisheye, "maxfovfisheye", 360.0)
public:
    explicit HlvConfigFovMinMaxDefault(QDomNode node);
    ~HlvConfigFovMinMaxDefault() override;

    // The largest field of view of a projection (a Projection value).
    double maxForProjection(int projection) const;
};
