/*
 * Keeps a hotspot's single direction, size and custom image in step with its config item. Loading
 * and saving run the shared hotspot part first and then the point fields. Both copy paths end in
 * copyPointPart, so a new field has to be added there as well as to load and save. The texture is
 * a cache of the custom image: it is never copied, and copying values or loading drops it.
 */
#include "fhpanoramaelementpointhotspot.h"

#include "fhenumtables.h"
#include "hlvconfigpanoramahotspotitem.h"
#include "hlvconfigpanoramaposition.h"

FhPanoramaElementPointHotspot::FhPanoramaElementPointHotspot() = default;

FhPanoramaElementPointHotspot::FhPanoramaElementPointHotspot(const FhPanoramaElementPointHotspot &other)
    : FhPanoramaElementHotspot(other)
{
    copyPointPart(other);
}

FhPanoramaElementPointHotspot::~FhPanoramaElementPointHotspot() = default;

int FhPanoramaElementPointHotspot::elementKind() const
{
    return PanoramaElementPointHotspot;
}

void FhPanoramaElementPointHotspot::copyValues(const FhPanoramaElementPointHotspot &other)
{
    // The URL-safe url and the custom property values stay as they are here.
    copyLinkValues(other);
    copyPointPart(other);
    // The held texture shows the old image, so it goes once m_customImage has been replaced.
    releaseCustomImageTexture();
}

// Leaves out the texture and the animated pan and tilt, so a copy-constructed element begins with
// no texture and with both animated values at 0.
void FhPanoramaElementPointHotspot::copyPointPart(const FhPanoramaElementPointHotspot &other)
{
    m_nodeId = other.m_nodeId;
    m_pan = other.m_pan;
    m_tilt = other.m_tilt;
    m_autoPlace = other.m_autoPlace;
    m_customImage = other.m_customImage;
    m_urlSafeCustomImage = other.m_urlSafeCustomImage;
    m_use3D = other.m_use3D;
    m_fov = other.m_fov;
    m_width = other.m_width;
    m_height = other.m_height;
    m_distance = other.m_distance;
    m_distanceAuto = other.m_distanceAuto;
}

void FhPanoramaElementPointHotspot::loadFromConfig(HlvConfigPanoramaHotspotItem *cfg)
{
    FhPanoramaElementHotspot::loadFromConfig(cfg);
    HlvConfigPanoramaPosition *position = cfg->position();
    m_pan = position ? position->pan() : 0.0;
    m_tilt = position ? position->tilt() : 0.0;
    m_distance = cfg->distance();
    m_distanceAuto = cfg->distanceAuto();
    m_autoPlace = cfg->autoPlace();
    m_customImage = cfg->customImage();
    releaseCustomImageTexture();
    m_urlSafeCustomImage = cfg->urlSafeCustomImage();
    m_use3D = cfg->use3D();
    m_fov = position ? position->fov() : 100.0;
    m_width = cfg->width();
    m_height = cfg->height();
}

void FhPanoramaElementPointHotspot::saveToConfig(HlvConfigPanoramaHotspotItem *cfg) const
{
    FhPanoramaElementHotspot::saveToConfig(cfg);
    cfg->setItemType(HotspotItemPoint);
    HlvConfigPanoramaPosition *position = cfg->position();
    // Pan, tilt and fov are kept in the position; without one they are not written, while the
    // other fields still are.
    if (position) {
        position->setPan(m_pan);
        position->setTilt(m_tilt);
    }
    cfg->setDistance(m_distance);
    cfg->setDistanceAuto(m_distanceAuto);
    cfg->setAutoPlace(m_autoPlace);
    cfg->setCustomImage(m_customImage);
    cfg->setUrlSafeCustomImage(m_urlSafeCustomImage);
    cfg->setUse3D(m_use3D);
    if (position)
        position->setFov(m_fov);
    cfg->setWidth(m_width);
    cfg->setHeight(m_height);
}
