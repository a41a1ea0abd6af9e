#pragma once
// The image output item: renders each node into a still image of one layout.

#include "hlvconfigpanoramaoutputitem.h"

class HlvConfigPanoramaOutputThumb : public HlvConfigPanoramaOutputItem
{
    Q_OBJECT
    HLV_PROPERTY_INT(width, setWidth, "width", 0)
    HLV_PROPERTY_INT(height, setHeight, "height", 0)
    HLV_PROPERTY_BOOL(defaultView, setDefaultView, "defaultview", true)
    HLV_PROPERTY_BOOL(defaultViewPan, setDefaultViewPan, "defaultviewpan", false)
    HLV_PROPERTY_BOOL(defaultViewTilt, setDefaultViewTilt, "defaultviewtilt", false)
    HLV_PROPERTY_BOOL(defaultViewFov, setDefaultViewFov, "defaultviewfov", false)
    HLV_PROPERTY_DOUBLE(pan, setPan, "pan", 0.0)
    HLV_PROPERTY_DOUBLE(tilt, setTilt, "tilt", 0.0)
    HLV_PROPERTY_DOUBLE(roll, setRoll, "roll", 0.0)
    HLV_PROPERTY_DOUBLE(fov, setFov, "fov", 75.0)
    HLV_PROPERTY_STRING(cubeFaceNaming, setCubeFaceNaming, "cubefacenaming", "_5")
    // Mixed-case key, unlike the hotspot views' "backgroundcolor".
    HLV_PROPERTY_COLOR(backgroundColor, setBackgroundColor, "backgroundColor", QColor(0, 0, 0, 0))
    HLV_PROPERTY_BOOL(noOversampling, setNoOversampling, "nooversampling", false)
    HLV_PROPERTY_BOOL(cropViewingLimits, setCropViewingLimits, "cropviewinglimits", false)
public:
    explicit HlvConfigPanoramaOutputThumb(QDomNode node);
    ~HlvConfigPanoramaOutputThumb() override;

    // The image layout (ThumbnailType): missing or empty "type" is rectilinear,
    // an unknown keyword 0.
    int type() const;
    // Stores the layout's first keyword; a layout without one writes nothing.
    void setType(int type);
};
