#pragma once
// One image patch painted over a node's panorama (an image, a mirror ball or
// a blurred cover). Owned by the patch view whose list holds it.

#include "hlvconfigviewproperty.h"

class HlvConfigPanoramaPatchItem : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_DOUBLE(pan, setPan, "pan", 0.0)
    HLV_PROPERTY_DOUBLE(tilt, setTilt, "tilt", 0.0)
    HLV_PROPERTY_DOUBLE(fov, setFov, "fov", 90.0)
    HLV_PROPERTY_DOUBLE(roll, setRoll, "roll", 0.0)
    HLV_PROPERTY_INT(quality, setQuality, "quality", 90)
    HLV_PROPERTY_STRING(filename, setFilename, "filename", "")
    // PatchItemType; a missing element reads 0 (image).
    HLV_PROPERTY_CUSTOM_INT(itemType, setItemType)
    HLV_PROPERTY_BOOL(applyAfterLevelling, setApplyAfterLevelling, "applyafterlevelling", false)
    HLV_PROPERTY_BOOL(locked, setLocked, "locked", true)
    HLV_PROPERTY_DOUBLE(aspectRatio, setAspectRatio, "aspectratio", 1.0)
    HLV_PROPERTY_INT(blurIntensity, setBlurIntensity, "blurintensity", 10)
    HLV_PROPERTY_DATETIME(lastModified, setLastModified, "lastmodified", HLV_EPOCH)
public:
    explicit HlvConfigPanoramaPatchItem(QDomNode node);
    ~HlvConfigPanoramaPatchItem() override;
};
