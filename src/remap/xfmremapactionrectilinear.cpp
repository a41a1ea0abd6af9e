/*
 * Converts between positions on a flat image plane and directions through the tangent of half the
 * field of view, which setFov computes once for all the conversions. Towards the source it divides
 * by z, so directions that do not point to the negative z side are rejected, by the return value
 * for one pixel and by the valid flag in a batch.
 */
#include "xfmremapactionrectilinear.h"

#include "xfmfastmath.h"

#include <cmath>

XfmRemapActionRectilinear::XfmRemapActionRectilinear(float fov)
{
    setFov(fov);
}

void XfmRemapActionRectilinear::setFov(float fov)
{
    m_fov = fov;
    // 90 degrees gives 1, so the image edge at dstX = 1 lies 45 degrees off the axis.
    m_t = float(std::tan(double(fov) * 0.5 * M_PI / 180.0));
}

bool XfmRemapActionRectilinear::apply(XfmPixelState &p) const
{
    if (p.state == XfmStateDestination) {
        float x = float(p.dstX * m_t);
        float y = float(-p.dstY * m_t);
        float z = -1.0f;
        return xfmSetDirection(p, x, y, z);
    }
    if (p.state == XfmStateDirection) {
        p.state = XfmStateSource;
        // Written as a negation so that NaN fails along with zero and positive z. The state has
        // already moved to source by then, but srcX and srcY keep their old values.
        if (!(p.direction[2] < 0.0f))
            return false;
        // k is negative because z is, which the signs below allow for: direction (0.707, 0,
        // -0.707) with m_t = 1 gives k = -1.414 and srcX = 1.
        const float k = 1.0f / (p.direction[2] * m_t);
        p.srcX = -p.direction[0] * k;
        p.srcY = p.direction[1] * k;
        return true;
    }
    xfmWrongState();
}

namespace {

XFM_VECTOR_CLONES
void directionsFromRectilinear(XfmPixelBatch &b, float t)
{
    const int n = b.count;
    for (int i = 0; i < n; ++i) {
        const float x = b.dstX[i] * t;
        const float y = -b.dstY[i] * t;
        const float inv = 1.0f / std::sqrt(x * x + y * y + 1.0f);
        b.dirX[i] = x * inv;
        b.dirY[i] = y * inv;
        b.dirZ[i] = -inv;
    }
}

XFM_VECTOR_CLONES
void rectilinearFromDirections(XfmPixelBatch &b, float t)
{
    const int n = b.count;
    for (int i = 0; i < n; ++i) {
        const float z = b.dirZ[i];
        const bool front = z < 0.0f;
        // For a direction not in front, -1 stands in for z so that the division stays finite; the
        // position is meaningless and the flag below is cleared.
        const float k = 1.0f / ((front ? z : -1.0f) * t);
        b.srcX[i] = -b.dirX[i] * k;
        b.srcY[i] = b.dirY[i] * k;
        b.valid[i] = front ? b.valid[i] : 0;
    }
}

} // namespace

void XfmRemapActionRectilinear::applyBatch(XfmPixelBatch &b) const
{
    xfmTwoStageBatch(
        b, [this](XfmPixelBatch &run) { directionsFromRectilinear(run, m_t); },
        [this](XfmPixelBatch &run) { rectilinearFromDirections(run, m_t); });
}

float XfmRemapActionRectilinear::resolutionScale(int &state) const
{
    return xfmTwoStageScale(state, float(1.0 / double(m_t)), m_t);
}

float XfmRemapActionRectilinear::convertFov(float fov, float k) const
{
    // Scales the tangent, not the angle, because image distance follows the tangent: 90 degrees
    // with k = 2 gives 2 * atan(2), about 126.9 degrees.
    return float(std::atan(std::tan(double(fov) * M_PI / 360.0) * k) * 360.0 / M_PI);
}

float XfmRemapActionRectilinear::maximumFov() const
{
    // Stays below 180 degrees, where the tangent of the half angle has no finite value; at 179 it
    // is about 115.
    return 179.0f;
}
