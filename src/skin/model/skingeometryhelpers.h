#pragma once
// Rounding and anchor arithmetic that the element geometry of the skin model
// shares between its element kinds and the conversion of old documents.

#include "fhroundhalfaway.h"

#include <cmath>

namespace SkinGeometry {

// Half away from zero, to whole numbers and to two decimals.
inline double roundWhole(double v)
{
    return fhRoundHalfAway(v);
}

inline double roundTwo(double v)
{
    return fhRoundHalfAway(v * 100) / 100;
}

inline int toInt(double v)
{
    return int(std::trunc(v));
}

// 0, 1 or 2: left, centre, right (top, middle, bottom for rows).
inline int column(int anchor)
{
    return anchor % 3;
}

inline int row(int anchor)
{
    return anchor / 3;
}

} // namespace SkinGeometry
