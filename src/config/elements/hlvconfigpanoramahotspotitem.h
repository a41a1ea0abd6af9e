#pragma once
// One point or polygon hotspot of a node. Owns its position, next-direction,
// custom property values and polygon child views.

#include "hlvconfigviewproperty.h"

class HlvConfigPanoramaCustomPropsValues;
class HlvConfigPanoramaPolyHotspot;
class HlvConfigPanoramaPosition;

class HlvConfigPanoramaHotspotItem : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(id, setId, "id", "")
    HLV_PROPERTY_STRING(skinId, setSkinId, "skinid", "")
    HLV_PROPERTY_STRING(title, setTitle, "title", "")
    HLV_PROPERTY_STRING(description, setDescription, "description", "")
    HLV_PROPERTY_STRING(url, setUrl, "url", "")
    HLV_PROPERTY_STRING(safeUrl, setSafeUrl, "safeurl", "")
    HLV_PROPERTY_STRING(target, setTarget, "target", "")
    // HotspotItemType: 0 area (also when missing), 1 point, 2 poly.
    HLV_PROPERTY_CUSTOM_INT(itemType, setItemType)
    // HotspotItemTargetType: 0 url (also when missing), 1 panorama.
    HLV_PROPERTY_CUSTOM_INT(itemTargetType, setItemTargetType)
    HLV_PROPERTY_DOUBLE(distance, setDistance, "distance", 0.0)
    HLV_PROPERTY_BOOL(distanceAuto, setDistanceAuto, "distanceauto", true)
    HLV_PROPERTY_BOOL(autoPlace, setAutoPlace, "autoplace", false)
    HLV_PROPERTY_STRING(customImage, setCustomImage, "customimage", "")
    HLV_PROPERTY_STRING(urlSafeCustomImage, setUrlSafeCustomImage, "urlsafecustomimage", "")
    HLV_PROPERTY_BOOL(use3D, setUse3D, "use3d", false)
    HLV_PROPERTY_INT(width, setWidth, "width", 0)
    HLV_PROPERTY_INT(height, setHeight, "height", 0)
public:
    explicit HlvConfigPanoramaHotspotItem(QDomNode node);
    ~HlvConfigPanoramaHotspotItem() override;

    HlvConfigPanoramaPosition *position() const { return m_position; }
    HlvConfigPanoramaPosition *next() const { return m_next; }
    HlvConfigPanoramaCustomPropsValues *customProps() const { return m_customProps; }
    HlvConfigPanoramaPolyHotspot *polygon() const { return m_polygon; }

    void clearChildren() override;
    void buildChildren() override;

private:
    HlvConfigPanoramaPosition *m_position = nullptr;
    HlvConfigPanoramaPosition *m_next = nullptr;
    HlvConfigPanoramaCustomPropsValues *m_customProps = nullptr;
    HlvConfigPanoramaPolyHotspot *m_polygon = nullptr;
};
