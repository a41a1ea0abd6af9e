#include "xfmremapactionangularmap.h"

#include "xfmfastmath.h"

#include <algorithm>
#include <cmath>

XfmRemapActionAngularMap::XfmRemapActionAngularMap(float m)
    : m_m(m == 0.0f ? 1.0f : m), m_im(1.0f / m_m)
{
}

bool XfmRemapActionAngularMap::apply(XfmPixelState &p) const
{
    if (p.state == XfmStateDestination) {
        const float x = float(p.dstX), y = float(p.dstY);
        const float r = std::sqrt(x * x + y * y);
        p.state = XfmStateDirection;
        if (r > 1.0f) {
            p.direction[0] = p.direction[1] = p.direction[2] = 0.0f;
            return true;
        }
        const float az = std::atan2(2.0f * x, -2.0f * y);
        const float theta = float(double(r) * M_PI * m_m);
        p.direction[0] = std::sin(az) * std::sin(theta);
        p.direction[1] = std::cos(az) * std::sin(theta);
        p.direction[2] = -std::cos(theta);
        return true;
    }
    if (p.state == XfmStateDirection) {
        // Inverse of the forward mapping: r = theta / (pi m).
        const float dx = p.direction[0], dy = p.direction[1];
        const float rho = std::sqrt(dx * dx + dy * dy);
        const double theta = std::acos(std::clamp(double(-p.direction[2]), -1.0, 1.0));
        const double r = theta / M_PI * m_im;
        p.state = XfmStateSource;
        if (rho > 0.0f) {
            p.srcX = r * dx / rho;
            p.srcY = -r * dy / rho;
        } else {
            p.srcX = 0.0;
            p.srcY = p.direction[2] > 0.0f ? r : 0.0;
        }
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
            b.srcY[i] = -s * dy + ((rho > 0.0f || dz <= 0.0f) ? 0.0f : r);
        }
        b.state = XfmStateSource;
        return;
    }
    xfmWrongState();
}

float XfmRemapActionAngularMap::resolutionScale(int &state) const
{
    if (state == XfmStateDestination) {
        state = XfmStateDirection;
        return 0.5f;
    }
    if (state == XfmStateDirection) {
        state = XfmStateSource;
        return 2.0f;
    }
    return 1.0f;
}
