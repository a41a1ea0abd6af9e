/*
 * Converts between fisheye image positions and directions by working in polar form: the azimuth is
 * kept, and the distance from the centre is exchanged for an angle from the -z axis. That exchange
 * is a single factor, m_f, which both field of view setters maintain and the pixel, batch and
 * resolution code read.
 */
#include "xfmremapactionfisheye.h"

#include "xfmfastmath.h"

#include <algorithm>
#include <cmath>

XfmRemapActionFisheye::XfmRemapActionFisheye(float fov)
{
    setFov(fov);
}

void XfmRemapActionFisheye::setFov(float fov)
{
    m_fov = fov;
    // The full field in radians, not half of it, because the position is halved before use: dstX =
    // 1 gives r = 0.5 and, for 180 degrees, theta = pi / 2.
    m_f = float(double(fov) * M_PI / 180.0);
}

void XfmRemapActionFisheye::setFovScaled(float fov, float k)
{
    m_f = float(double(fov) * M_PI / 180.0) * k;
    // Derived back from the scaled angle so that fov() and radians() agree: 180 degrees with k =
    // 0.5 stores 90.
    m_fov = float(double(m_f) * 180.0 / M_PI);
}

bool XfmRemapActionFisheye::apply(XfmPixelState &p) const
{
    if (p.state == XfmStateDestination) {
        const float u = float(p.dstX * 0.5);
        const float v = float(p.dstY * 0.5);
        const float az = std::atan2(u, -v);
        const float r = std::sqrt(u * u + v * v);
        const float theta = r * m_f;
        p.direction[0] = std::sin(az) * std::sin(theta);
        p.direction[1] = std::cos(az) * std::sin(theta);
        p.direction[2] = -std::cos(theta);
        p.state = XfmStateDirection;
        return true;
    }
    if (p.state == XfmStateDirection) {
        const float dx = p.direction[0], dy = p.direction[1];
        const float r = std::sqrt(dx * dx + dy * dy);
        // On the axis there is no azimuth and the division by r below would fail, so the centre is
        // used.
        if (r == 0.0f) {
            p.srcX = 0.0;
            p.srcY = 0.0;
        } else {
            const float theta = std::acos(std::clamp(-p.direction[2], -1.0f, 1.0f));
            // theta * 2 / m_f is the distance in the image, and dividing by r makes (dx, dy) a
            // unit vector. For 180 degrees the direction (1, 0, 0) gives k = 1 and srcX = 1.
            const double k = double(theta) * (2.0 / double(m_f)) / double(r);
            p.srcX = k * dx;
            p.srcY = -k * dy;
        }
        p.state = XfmStateSource;
        return true;
    }
    xfmWrongState();
}

void XfmRemapActionFisheye::applyBatch(XfmPixelBatch &b) const
{
    const int n = b.count;
    const float f = m_f;
    if (b.state == XfmStateDestination) {
        for (int i = 0; i < n; ++i) {
            const float u = b.dstX[i] * 0.5f;
            const float v = b.dstY[i] * 0.5f;
            const float r = std::sqrt(u * u + v * v);
            // sin and cos of atan2(u, -v) without the angle.
            const float sa = r > 0.0f ? u / r : 0.0f;
            const float ca = r > 0.0f ? -v / r : -1.0f;
            float st, ct;
            XfmFastMath::sinCos(r * f, st, ct);
            b.dirX[i] = sa * st;
            b.dirY[i] = ca * st;
            b.dirZ[i] = -ct;
        }
        b.state = XfmStateDirection;
        return;
    }
    if (b.state == XfmStateDirection) {
        const float twoOverF = 2.0f / f;
        for (int i = 0; i < n; ++i) {
            const float dx = b.dirX[i], dy = b.dirY[i];
            const float r = std::sqrt(dx * dx + dy * dy);
            // Unlike acos(-z) this needs no clamp and does not depend on the length of the
            // direction.
            const float theta = XfmFastMath::atan2(r, -b.dirZ[i]);
            const float k = r > 0.0f ? theta * twoOverF / r : 0.0f;
            b.srcX[i] = k * dx;
            b.srcY[i] = -k * dy;
        }
        b.state = XfmStateSource;
        return;
    }
    xfmWrongState();
}

float XfmRemapActionFisheye::resolutionScale(int &state) const
{
    return xfmTwoStageScale(state, float(2.0 / double(m_f)), float(double(m_f) * 0.5));
}

// Angle is proportional to image distance here, so the field scales linearly: 120 degrees with k =
// 1.5 gives 180.
float XfmRemapActionFisheye::convertFov(float fov, float k) const
{
    return fov * k;
}
