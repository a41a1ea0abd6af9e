#pragma once
// TileSetNames: the file names of one tile set, from the tiler's pattern,
// layout and addressing: every tile of its levels face by face, the preview
// strip, and the marker a run leaves beside the first tile until it ends.
// Level numbers and tile offsets follow the addressing (a node's levels
// counted from its smallest, a floor plan's map levels from mapLevelOffset),
// so every reader of a tile's name asks here. Reads and writes no file.

#include "tileplan.h"
#include "tilesetlayout.h"

#include <QList>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

class TileSetNames
{
public:
    // faceCount: six or twelve cube faces, or one for a flat set or a map.
    TileSetNames(const TilePlan &plan, const TileSetLayout &layout, bool mapTileAddressing, int faceCount);

    int faceCount() const { return m_faceCount; }
    // The levels named, full size first, and the edge of their tiles.
    const QList<QSize> &levels() const { return m_levels; }
    int tileSize() const { return m_tileSize; }
    // Map tiles: map level numbers and offsets, every tile full size.
    bool mapTileAddressing() const { return m_mapTileAddressing; }
    // The number of level index i (0 the full size) in the tiles' names,
    // and the column and row the level's first tile is named with.
    int levelNumber(int levelIndex) const;
    int tileOffset(int levelIndex) const;
    // The placeholders of level index i of a face, all but x and y.
    QMap<QChar, QVariant> levelPlaceholders(int levelIndex, int face) const;
    // The tile at column and row (counted from 0) of level index i of a face.
    QString tile(int levelIndex, int face, int column, int row) const;
    // Every tile of levels 0..lastLevel, face by face and row by row.
    QStringList tiles(int lastLevel) const;
    // The preview strip's name.
    QString previewStrip() const;
    // Beside the full-size level's first tile; empty without levels.
    QString incompleteMarker() const;

private:
    QString m_pattern;
    QList<QSize> m_levels;
    int m_tileSize = 0;
    bool m_mapTileAddressing = false;
    int m_faceCount = 1;
};
