#pragma once
// FhPyramidLevels: the one rule that gives the level sizes of an image
// pyramid, for the tiled image's own levels, the output tiler, the floor-plan
// tiles and the level counts the player configuration and the player's
// scripts rely on. A writer that counted levels by a rule of its own would
// disagree with the tiles another wrote.

#include <QList>
#include <QSize>

class FhPyramidLevels
{
public:
    // How a halving treats an odd side: dropping the odd pixel (tiles and
    // map levels) or keeping it (the tiled image's pyramid, and the count
    // "double the edge while a side exceeds it" of the simple floor plans).
    enum class Rounding { Down, Up };

    // The full size first, then halvings while a side exceeds edge. The
    // halving stops before it would leave a side empty or change nothing,
    // so a thin image or an edge below 1 still gives a finite list.
    static QList<QSize> sizes(const QSize &full, int edge, Rounding rounding = Rounding::Down);
    static int count(const QSize &full, int edge, Rounding rounding = Rounding::Down);
};
