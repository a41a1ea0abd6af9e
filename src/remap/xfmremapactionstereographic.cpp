/*
 * Converts between image positions and unit directions stereographically, in either half according
 * to the pixel's state. Both halves scale by m_t, the tangent of a quarter of the field of view,
 * which the two setters keep in step with m_fov. The batch path follows the same formulas in
 * single precision and clears valid flags where the single-pixel path returns false.
 */
#include "xfmremapactionstereographic.h"

#include <cmath>

XfmRemapActionStereographic::XfmRemapActionStereographic(float fov)
{
    setFov(fov);
}

void XfmRemapActionStereographic::setFov(float fov)
{
    m_fov = fov;
    const float quarter = fov * 0.25f;
    m_t = float(std::tan(double(quarter) * M_PI / 180.0));
}

void XfmRemapActionStereographic::setFovScaled(float fov, float k)
{
    // Scales the image-plane tangent instead of the angle, then derives m_fov back from it so that
    // the two members agree. For 90 degrees and k = 2, m_t goes from 0.4142 to 0.8284 and the
    // field of view becomes about 158.6 degrees, not 180.
    m_t = float(std::tan(double(fov) * M_PI / 720.0)) * k;
    m_fov = float(4.0 * std::atan(double(m_t)) * 180.0 / M_PI);
}

bool XfmRemapActionStereographic::apply(XfmPixelState &p) const
{
    if (p.state == XfmStateDestination) {
        const float a = float(m_t * p.dstX);
        const float b = float(m_t * p.dstY);
        // With n = 1 + a² + b² the result already has length 1 and needs no normalising. At 90
        // degrees, dstX = 1 and dstY = 0 give n = 1.1716 and the direction (0.7071, 0, -0.7071),
        // 45 degrees off the axis.
        const float n = a * a + 1.0f + b * b;
        p.direction[0] = 2.0f * a / n;
        p.direction[1] = -2.0f * b / n;
        p.direction[2] = (n - 2.0f) / n;
        p.state = XfmStateDirection;
        return true;
    }
    if (p.state == XfmStateDirection) {
        p.state = XfmStateSource;
        // Straight backwards, z = 1, has no image position and would divide by zero. The formula
        // below expects a unit direction.
        if (p.direction[2] == 1.0f)
            return false;
        const double k = 1.0 / ((1.0 - double(p.direction[2])) * double(m_t));
        p.srcX = k * p.direction[0];
        p.srcY = -k * p.direction[1];
        return true;
    }
    xfmWrongState();
}

void XfmRemapActionStereographic::applyBatch(XfmPixelBatch &b) const
{
    const int n = b.count;
    const float t = m_t;
    if (b.state == XfmStateDestination) {
        for (int i = 0; i < n; ++i) {
            const float a = t * b.dstX[i];
            const float c = t * b.dstY[i];
            const float nn = a * a + 1.0f + c * c;
            const float inv = 1.0f / nn;
            b.dirX[i] = 2.0f * a * inv;
            b.dirY[i] = -2.0f * c * inv;
            b.dirZ[i] = (nn - 2.0f) * inv;
        }
        b.state = XfmStateDirection;
        return;
    }
    if (b.state == XfmStateDirection) {
        for (int i = 0; i < n; ++i) {
            const float z = b.dirZ[i];
            const bool ok = z != 1.0f;
            // The rejected direction gets a divisor of t instead of 0, so the loop needs no
            // branch; its position is meaningless and its flag is cleared.
            const float k = 1.0f / ((ok ? 1.0f - z : 1.0f) * t);
            b.srcX[i] = k * b.dirX[i];
            b.srcY[i] = -k * b.dirY[i];
            b.valid[i] = ok ? b.valid[i] : 0;
        }
        b.state = XfmStateSource;
        return;
    }
    xfmWrongState();
}

float XfmRemapActionStereographic::resolutionScale(int &state) const
{
    return xfmTwoStageScale(state, float(0.5 / double(m_t)), float(2.0 * double(m_t)));
}

// Same tangent scaling as setFovScaled, but it changes no member and does not depend on the
// current field of view.
float XfmRemapActionStereographic::convertFov(float fov, float k) const
{
    return float(std::atan(std::tan(double(fov) * M_PI / 720.0) * k) * 720.0 / M_PI);
}

float XfmRemapActionStereographic::maximumFov() const
{
    // The tangent of a quarter angle grows without bound towards 360 degrees; at 359 it is about
    // 229.
    return 359.0f;
}
