#pragma once
// Where a pixel lands when a w x h image turns by quarter turns clockwise
// (0 to 3; anything else counts as 3), shared by the flat and the tiled rotation.

namespace FhQuarterTurn {

inline void target(int quarterTurns, int w, int h, int x, int y, int *tx, int *ty)
{
    switch (quarterTurns) {
    case 0:
        *tx = x, *ty = y;
        break;
    case 1:
        *tx = h - 1 - y, *ty = x;
        break;
    case 2:
        *tx = w - 1 - x, *ty = h - 1 - y;
        break;
    default:
        *tx = y, *ty = w - 1 - x;
        break;
    }
}

} // namespace FhQuarterTurn
