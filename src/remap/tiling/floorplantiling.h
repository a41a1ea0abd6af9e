#pragma once
// FloorplanTiling: the map tiles of a floor plan's picture, mapTileSize
// squares numbered from ImageTiling::mapLevelOffset, in the pyramid's levels
// of the picture. The floor plan's own tile settings make the plan once, when
// the tiler is made; the tiler reads the floor plan and never writes it: the
// caller stores the picture's size where it keeps it.

#include "imagetiling.h"

#include <QDateTime>

class HlvConfigPanoramaFloorplanItem;

class FloorplanTiling : public ImageTiling
{
public:
    // Reads the size of the picture in fileName; tiles go by fileNamePattern.
    FloorplanTiling(const QString &fileNamePattern, const QString &fileName, const HlvConfigPanoramaFloorplanItem &floorplan,
                    const TileSettings &settings = TileSettings::current());

    // The picture's size; empty when it cannot be read, and then no level.
    QSize imageSize() const { return m_imageSize; }
    // Writes the tiles, or keeps those of an earlier run of the same
    // picture and settings. Not written when the picture cannot be read or
    // a tile could not be written.
    TileRunResult write(FhProgressSPtr progress);

private:
    FloorplanTiling(const QSize &imageSize, const QString &fileNamePattern, const QString &fileName,
                    const HlvConfigPanoramaFloorplanItem &floorplan, const TileSettings &settings);

    QString m_fileName;
    QSize m_imageSize;
    int m_format = 0;
    bool m_crispEdges = false;
    QDateTime m_lastModified;
};
