#pragma once

#include <array>

// A 3 x 3 rotation, stored by rows.
struct RemapMatrix3
{
    std::array<float, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

    bool isIdentity() const;
    RemapMatrix3 operator*(const RemapMatrix3 &o) const;
    // Rotations about the horizontal (tilt) and vertical (pan) axes, degrees.
    static RemapMatrix3 rotationX(double degrees);
    static RemapMatrix3 rotationY(double degrees);
};
