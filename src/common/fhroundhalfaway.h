#pragma once
// Rounding to the nearer whole number with halves away from zero (2.5 to 3,
// -2.5 to -3), as timeline frames, plan pixels, scales and element sizes are
// rounded; std::round would give the same but for values a hair below a half.

#include <cmath>

inline double fhRoundHalfAway(double v)
{
    return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

inline int fhRoundHalfAwayToInt(double v)
{
    return int(fhRoundHalfAway(v));
}
