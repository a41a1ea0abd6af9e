/*
 * Converts between positions on the disk and directions, for one pixel or a run. Going out, the
 * distance r from the centre becomes the angle r * pi * m from the -z axis; coming back, the angle
 * divided by pi * m becomes the distance. With m = 1, the position (0.5, 0) gives the angle pi / 2
 * and the direction (1, 0, 0), and returns to (0.5, 0).
 */
#include "xfmremapactionangularmap.h"

#include "xfmdiscprojection.h"
#include "xfmfastmath.h"

#include <algorithm>
#include <cmath>

XfmRemapActionAngularMap::XfmRemapActionAngularMap(float m)
    : m_m(m == 0.0f ? 1.0f : m), m_im(1.0f / m_m)
{
}

bool XfmRemapActionAngularMap::apply(XfmPixelState &p) const
{
    if (p.state == XfmStateDestination)
        return xfmDiscDirection(p, [this](float r) { return float(double(r) * M_PI * m_m); });
    if (p.state == XfmStateDirection) {
        // Inverse of the forward mapping: r = theta / (pi m).
        const double theta = std::acos(std::clamp(double(-p.direction[2]), -1.0, 1.0));
        const double r = theta / M_PI * m_im;
        xfmDiscSource(p, r);
        return true;
    }
    xfmWrongState();
}

void XfmRemapActionAngularMap::applyBatch(XfmPixelBatch &b) const
{
    const int n = b.count;
    const float piM = XfmFastMath::Pi * m_m;
    if (b.state == XfmStateDestination) {
        for (int i = 0; i < n; ++i) {
            const float x = b.dstX[i], y = b.dstY[i];
            const float r = std::sqrt(x * x + y * y);
            const bool inside = r <= 1.0f;
            const float sa = r > 0.0f ? x / r : 0.0f;
            // At the centre these stand in for 0 / 0; the sine is 0 there, so the direction is (0,
            // 0, -1).
            const float ca = r > 0.0f ? -y / r : -1.0f;
            float st, ct;
            XfmFastMath::sinCos(r * piM, st, ct);
            b.dirX[i] = inside ? sa * st : 0.0f;
            b.dirY[i] = inside ? ca * st : 0.0f;
            b.dirZ[i] = inside ? -ct : 0.0f;
        }
        b.state = XfmStateDirection;
        return;
    }
    if (b.state == XfmStateDirection) {
        const float invPiM = 1.0f / piM;
        for (int i = 0; i < n; ++i) {
            const float dx = b.dirX[i], dy = b.dirY[i], dz = b.dirZ[i];
            const float rho = std::sqrt(dx * dx + dy * dy);
            const float r = XfmFastMath::atan2(rho, -dz) * invPiM;
            const float s = rho > 0.0f ? r / rho : 0.0f;
            b.srcX[i] = s * dx;
            // Straight backwards (rho 0, dz above 0) has no sideways part to scale, so the point
            // is put on the y axis at distance r. The forward and the zero direction land in the
            // centre.
            b.srcY[i] = -s * dy + ((rho > 0.0f || dz <= 0.0f) ? 0.0f : r);
        }
        b.state = XfmStateSource;
        return;
    }
    xfmWrongState();
}

float XfmRemapActionAngularMap::resolutionScale(int &state) const
{
    return xfmTwoStageScale(state, 0.5f, 2.0f);
}
