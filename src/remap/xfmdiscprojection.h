#pragma once
// Scalar stages shared by the disc projections (angular map, mirror ball,
// sphere): the image is a unit disc around the view axis, the image radius a
// function of the angle between the direction and that axis.

#include "xfmpixelstate.h"

#include <cmath>

// Destination -> direction: azimuth of (dstX, dstY) and polar angle
// theta(r); points outside the disc get a zero direction.
template <typename Theta>
inline bool xfmDiscDirection(XfmPixelState &p, Theta theta)
{
    const float x = float(p.dstX), y = float(p.dstY);
    const float r = std::sqrt(x * x + y * y);
    p.state = XfmStateDirection;
    if (r > 1.0f) {
        p.direction[0] = p.direction[1] = p.direction[2] = 0.0f;
        return true;
    }
    const float az = std::atan2(2.0f * x, -2.0f * y);
    const float t = theta(r);
    p.direction[0] = std::sin(az) * std::sin(t);
    p.direction[1] = std::cos(az) * std::sin(t);
    p.direction[2] = -std::cos(t);
    return true;
}

// Direction -> source: the point at image radius r along the direction's
// azimuth; on the axis itself, the back pole sits at (0, r).
inline void xfmDiscSource(XfmPixelState &p, double r)
{
    const float dx = p.direction[0], dy = p.direction[1];
    const float rho = std::sqrt(dx * dx + dy * dy);
    p.state = XfmStateSource;
    if (rho > 0.0f) {
        p.srcX = r * dx / rho;
        p.srcY = -r * dy / rho;
    } else {
        p.srcX = 0.0;
        p.srcY = p.direction[2] > 0.0f ? r : 0.0;
    }
}
