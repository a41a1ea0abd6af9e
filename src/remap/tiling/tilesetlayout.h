#pragma once
// TileSetLayout: what the tiler writes for a TilePlan: the tile size it cuts
// and each level's size, largest first, with whether the player is to load
// and decode the level before the view opens, and the edge of a face of the
// preview strip.

#include <QList>
#include <QSize>

struct TileSetLayout
{
    int tileSize = 0;
    QList<QSize> levels;
    QList<bool> preloaded;
    QList<bool> predecoded;
    int previewFaceSize = 0;
};
