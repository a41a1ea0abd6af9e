/*
 * Builds and multiplies row-stored rotations. For column vectors, a * b applies b first, then a.
 */
#include "remapmatrix3.h"

#include <cmath>

bool RemapMatrix3::isIdentity() const
{
    static const std::array<float, 9> identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The comparison is exact: a rotation that is off by one rounding step is no identity.
    return m == identity;
}

RemapMatrix3 RemapMatrix3::operator*(const RemapMatrix3 &o) const
{
    RemapMatrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[size_t(i * 3 + j)] = m[size_t(i * 3)] * o.m[size_t(j)] + m[size_t(i * 3 + 1)] * o.m[size_t(3 + j)]
                                     + m[size_t(i * 3 + 2)] * o.m[size_t(6 + j)];
    return r;
}

RemapMatrix3 RemapMatrix3::rotationX(double degrees)
{
    const double t = degrees * 2.0 * M_PI / 360.0;
    const float c = float(std::cos(t)), s = float(std::sin(t));
    RemapMatrix3 r;
    // 90 degrees turns the forward ray (0, 0, -1) to about (0, -1, 0), straight down.
    r.m = {1, 0, 0, 0, c, s, 0, -s, c};
    return r;
}

RemapMatrix3 RemapMatrix3::rotationY(double degrees)
{
    const double t = degrees * 2.0 * M_PI / 360.0;
    const float c = float(std::cos(t)), s = float(std::sin(t));
    RemapMatrix3 r;
    // 90 degrees turns (0, 0, -1) to about (1, 0, 0), to the right.
    r.m = {c, 0, -s, 0, 1, 0, s, 0, c};
    return r;
}
