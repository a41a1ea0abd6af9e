#pragma once
// TilePlan: what a multiresolution tile set is to be, handed to the tiler in
// one value (ImageTiling::setPlan). The tiler turns it into the tile size and
// level sizes it writes and gives those back (TileSetLayout), so the writer
// that made the plan never asks the tiler for a size to compute with.

#include "hlvleveltilesize.h"

#include <QColor>
#include <QList>
#include <QSize>

struct TilePlan
{
    int displayType = 2;      // ImageTiling::DisplayType, a cube unless told
    QSize fullSize;           // the largest level: the face (square) of a cube, the picture of a flat set
    QList<int> levelWidths;   // explicit level widths, any order; empty: halvings down to one tile
    int tileSize = HlvLevelTileSize::defaultSize; // as the output stores it
    int quality = 90;
    QColor background;        // of tiles beyond the picture; invalid: the tiler's own
};
