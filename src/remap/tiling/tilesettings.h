#pragma once
// TileSettings: the user's options that shape every tile set (the conversion
// of profiled pictures to sRGB), and the one rule that gives a node's level
// sizes, shared by the tiler and the HTML5 writer. The application installs
// the value it read from the stored settings; a tiler takes the installed one
// unless its maker passes its own.

#include <QList>
#include <QSize>

struct TileSettings
{
    bool convertToSrgb = true;

    static TileSettings current();
    static void setCurrent(const TileSettings &settings);

    // Level sizes, largest first: the explicit widths, widest first, with
    // heights in the full size's proportion (0 without a full width); without
    // them the pyramid of FhPyramidLevels down to one tile.
    static QList<QSize> levelSizes(const QSize &fullSize, int tileSize, QList<int> explicitWidths);
};
