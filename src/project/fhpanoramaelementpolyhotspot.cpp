/*
 * Carries a polygon's vertices and colours between the element, its copies and the config item.
 * Both copy paths end in copyPolygonPart, and loading and saving run the shared hotspot part
 * first. In the config the outline is one string, which loading parses into the polygon's cached
 * vertices and then reads back by index.
 */
#include "fhpanoramaelementpolyhotspot.h"

#include "fhenumtables.h"
#include "hlvconfigpanoramahotspotitem.h"
#include "hlvconfigpanoramapolyhotspot.h"

FhPanoramaElementPolyHotspot::FhPanoramaElementPolyHotspot() = default;

FhPanoramaElementPolyHotspot::FhPanoramaElementPolyHotspot(const FhPanoramaElementPolyHotspot &other)
    : FhPanoramaElementHotspot(other)
{
    copyPolygonPart(other);
}

FhPanoramaElementPolyHotspot::~FhPanoramaElementPolyHotspot() = default;

int FhPanoramaElementPolyHotspot::elementKind() const
{
    return PanoramaElementPolyHotspot;
}

// Makes new vertex objects, since copying the shared pointers would let a move in one hotspot
// shift the other. The source must not be this element's own list, which is emptied first.
void FhPanoramaElementPolyHotspot::copyVertices(const FhPanoramaVertexList &source)
{
    m_vertices.clear();
    for (const FhPanoramaVertexSPtr &v : source)
        m_vertices.append(makePanoramaVertex(v->pan, v->tilt));
}

void FhPanoramaElementPolyHotspot::copyValues(const FhPanoramaElementPolyHotspot &other)
{
    // Node id, URL-safe url and custom property values stay as they are here.
    copyLinkValues(other);
    copyPolygonPart(other);
}

void FhPanoramaElementPolyHotspot::copyPolygonPart(const FhPanoramaElementPolyHotspot &other)
{
    copyVertices(other.m_vertices);
    m_useDefaultColor = other.m_useDefaultColor;
    m_backgroundColor = other.m_backgroundColor;
    m_borderColor = other.m_borderColor;
}

void FhPanoramaElementPolyHotspot::addVertex(double pan, double tilt)
{
    m_vertices.append(makePanoramaVertex(pan, tilt));
}

void FhPanoramaElementPolyHotspot::loadFromConfig(HlvConfigPanoramaHotspotItem *cfg)
{
    FhPanoramaElementHotspot::loadFromConfig(cfg);
    HlvConfigPanoramaPolyHotspot *polygon = cfg->polygon();
    // Without a polygon the vertices and colours keep their values, though the shared part is
    // already loaded.
    if (!polygon)
        return;
    const QString text = polygon->polyString();
    // An empty string leaves the cached vertices as they are, and the loop below takes those.
    if (!text.isEmpty())
        polygon->setCachedVertices(HlvConfigPanoramaPolyHotspot::parsePolyString(text));
    const int count = polygon->vertexCount();
    for (int i = 0; i < count; ++i)
        addVertex(polygon->vertexPan(i), polygon->vertexTilt(i));
    m_useDefaultColor = polygon->useDefaultColor();
    m_backgroundColor = polygon->backgroundColor();
    m_borderColor = polygon->borderColor();
}

void FhPanoramaElementPolyHotspot::saveToConfig(HlvConfigPanoramaHotspotItem *cfg) const
{
    FhPanoramaElementHotspot::saveToConfig(cfg);
    // buildElements chooses the element class by this type; it is written even when the item has
    // no polygon.
    cfg->setItemType(HotspotItemPoly);
    HlvConfigPanoramaPolyHotspot *polygon = cfg->polygon();
    if (!polygon)
        return;
    polygon->setPolyString(HlvConfigPanoramaPolyHotspot::polyString(m_vertices));
    polygon->setUseDefaultColor(m_useDefaultColor);
    polygon->setBackgroundColor(m_backgroundColor);
    polygon->setBorderColor(m_borderColor);
}
