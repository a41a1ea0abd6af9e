#pragma once
// Frames on the animation timeline are whole tenths of a second: a time
// between two rounds to the nearer one, halves away from zero.

inline int roundHalfAway(double v)
{
    return int(v < 0 ? v - 0.5 : v + 0.5);
}
