#pragma once
// Placement of a pinned video or image: rotation, field of view, stretch and
// pixel size. The "videorect" child of a sound item, which owns it.

#include "hlvconfigviewproperty.h"

class HlvConfigPanoramaSoundItemVideoRect : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_DOUBLE(rotX, setRotX, "rotx", 0.0)
    HLV_PROPERTY_DOUBLE(rotY, setRotY, "roty", 0.0)
    HLV_PROPERTY_DOUBLE(rotZ, setRotZ, "rotz", 0.0)
    HLV_PROPERTY_DOUBLE(fov, setFov, "fov", 0.0)
    HLV_PROPERTY_DOUBLE(stretch, setStretch, "stretch", 100.0)
    HLV_PROPERTY_INT(dimX, setDimX, "dimx", 0)
    HLV_PROPERTY_INT(dimY, setDimY, "dimy", 0)
public:
    explicit HlvConfigPanoramaSoundItemVideoRect(QDomNode node);
    ~HlvConfigPanoramaSoundItemVideoRect() override;
};
