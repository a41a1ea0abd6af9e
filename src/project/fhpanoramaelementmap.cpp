/*
 * Fills a map element from a stored floor plan entry, turning its type keyword into the number
 * that mapType() reports.
 */
#include "fhpanoramaelementmap.h"

#include "hlvconfigpanoramafloorplans.h"

FhPanoramaElementMap::FhPanoramaElementMap() = default;

FhPanoramaElementMap::~FhPanoramaElementMap() = default;

int FhPanoramaElementMap::elementKind() const
{
    return PanoramaElementMap;
}

void FhPanoramaElementMap::loadFromConfig(HlvConfigPanoramaFloorplanItem *cfg)
{
    m_id = cfg->id();
    m_title = cfg->title();
    // A missing type counts as "file" and gives 1.
    const QString type = cfg->getString(QByteArrayLiteral("type"), QStringLiteral("file"));
    if (type == QLatin1String("file"))
        m_mapType = 1;
    else if (type == QLatin1String("web"))
        m_mapType = 2;
    else
        m_mapType = 0;
    m_floorplanFilename = cfg->floorplanFileName();
}
