#pragma once
// FhPyramidLevels: the one rule that gives the level sizes of an image
// pyramid, for the tiled image's own levels, the output tiler, the floor-plan
// tiles and the level counts the player configuration and the player's
// scripts rely on. A writer that counted levels by a rule of its own would
// disagree with the tiles another wrote. The sizes are a value only this
// class constructs: a reader asks it for a level, a count or the list.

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
    FhPyramidLevels(const QSize &full, int edge, Rounding rounding = Rounding::Down);

    int count() const { return int(m_sizes.size()); }
    // Level i, 0 the full size; an empty size past the last.
    QSize at(int i) const { return m_sizes.value(i); }
    const QList<QSize> &sizes() const { return m_sizes; }

private:
    QList<QSize> m_sizes;
};
