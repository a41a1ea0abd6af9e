#pragma once
// TilePlan: what a multiresolution tile set is to be, handed to the tiler in
// one value when it is made (ImageTiling's constructor). The tiler turns it
// into the tile size and level sizes it writes and gives those back
// (ImageTiling::layout), so the writer that made the plan never asks the
// tiler for a size to compute with. An output's stored tile settings start
// the plan (ofOutput); the writer adds what the node gives and where the
// tiles go, and the tiler takes each value once. The tile size is no field a
// writer sets: ofOutput takes the stored one as HlvLevelTileSize::tiled
// does, the one road from a stored size to the size the tiler cuts.

#include "hlvleveltilesize.h"

#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

class HlvConfigPanoramaOutputPlayer;

struct TilePlan
{
    int displayType = 2;      // ImageTiling::DisplayType, a cube unless told
    QSize fullSize;           // the largest level: the face (square) of a cube, the picture of a flat set
    QList<int> levelWidths;   // explicit level widths, any order; empty: halvings down to one tile
    int quality = 90;
    QColor background;        // of tiles beyond the picture; invalid: the tiler's own
    int overlap = 1;          // pixels of rim a tile repeats from its neighbours
    int embeddedLevelCount = 0;
    int preloadedLevelCount = 1;  // of the smallest levels, loaded before the view opens
    int predecodedLevelCount = 1; // and decoded
    int previewType = 0;          // ImageTiling::PreviewType
    int previewResolution = 4;
    int previewQuality = 25;
    // The name of every tile: placeholders c s r l x y (see expandFilePattern).
    QString fileNamePattern;

    // The tile settings an HTML5 output stores: tile size (as stored), overlap,
    // level counts, qualities and the preview strip's settings.
    static TilePlan ofOutput(const HlvConfigPanoramaOutputPlayer &output);

    // The edge of the tiles cut: the output's stored size as the tiler
    // takes it; a plan of no output takes what one that stores none gives.
    int tileSize() const { return m_tileSize; }

private:
    int m_tileSize = HlvLevelTileSize::tiled(HlvLevelTileSize::defaultSize);
};
