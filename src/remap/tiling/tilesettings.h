#pragma once
// TileSettings: the one rule that gives a node's level sizes, shared by the
// tiler and the HTML5 writer.

#include <QList>
#include <QSize>

struct TileSettings
{
    // Level sizes, largest first: the explicit widths, widest first, with
    // heights in the full size's proportion (0 without a full width); without
    // them the full size, then halvings until both sides fit one tile.
    static QList<QSize> levelSizes(const QSize &fullSize, int tileSize, QList<int> explicitWidths);
};
