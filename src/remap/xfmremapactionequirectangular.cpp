/*
 * Maps image positions to directions and back by treating x and y as longitude and latitude times
 * one common scale. setFov derives that scale and its inverse, which the single pixel code, the
 * batch loops and the resolution factors share. The batch loops use fast approximations and so may
 * differ slightly from apply.
 */
#include "xfmremapactionequirectangular.h"

#include "xfmfastmath.h"

#include <cmath>

XfmRemapActionEquirectangular::XfmRemapActionEquirectangular(float hfov)
{
    setFov(hfov);
}

void XfmRemapActionEquirectangular::setFov(float fov)
{
    m_hfov = fov;
    // Half the field of view in radians: 360 degrees gives pi, so dstX = 0.5 is longitude pi / 2,
    // the direction (1, 0, 0). The field must not be 0, because the next line divides by this
    // value.
    m_a = float(double(fov) / 360.0 * M_PI);
    m_ia = 1.0f / m_a;
}

bool XfmRemapActionEquirectangular::apply(XfmPixelState &p) const
{
    if (p.state == XfmStateDestination) {
        const float phi = float(m_a * p.dstX);
        const float rho = float(m_a * p.dstY);
        p.direction[0] = std::sin(phi) * std::cos(rho);
        p.direction[1] = -std::sin(rho);
        p.direction[2] = -std::cos(phi) * std::cos(rho);
        p.state = XfmStateDirection;
        return true;
    }
    if (p.state == XfmStateDirection) {
        // Rounding can push a component just past 1, where asin would return NaN.
        const float dy = std::clamp(p.direction[1], -1.0f, 1.0f);
        p.srcX = std::atan2(p.direction[0], -p.direction[2]) * m_ia;
        p.srcY = -std::asin(dy) * m_ia;
        p.state = XfmStateSource;
        return true;
    }
    xfmWrongState();
}

namespace {

XFM_VECTOR_CLONES
void directionsFromEquirectangular(XfmPixelBatch &b, float a)
{
    const int n = b.count;
    for (int i = 0; i < n; ++i) {
        float sp, cp, sr, cr;
        XfmFastMath::sinCos(a * b.dstX[i], sp, cp);
        XfmFastMath::sinCos(a * b.dstY[i], sr, cr);
        b.dirX[i] = sp * cr;
        b.dirY[i] = -sr;
        b.dirZ[i] = -cp * cr;
    }
}

XFM_VECTOR_CLONES
void equirectangularFromDirections(XfmPixelBatch &b, float ia)
{
    const int n = b.count;
    for (int i = 0; i < n; ++i) {
        const float x = b.dirX[i], y = b.dirY[i], z = b.dirZ[i];
        b.srcX[i] = XfmFastMath::atan2(x, -z) * ia;
        // atan2 against the horizontal length gives the same latitude as asin(y) but needs neither
        // a clamp nor a unit vector.
        b.srcY[i] = -XfmFastMath::atan2(y, std::sqrt(x * x + z * z)) * ia;
    }
}

} // namespace

void XfmRemapActionEquirectangular::applyBatch(XfmPixelBatch &b) const
{
    // The two loops leave b.state alone, so choosing the loop and advancing the state both rest
    // with xfmTwoStageBatch.
    xfmTwoStageBatch(
        b, [this](XfmPixelBatch &run) { directionsFromEquirectangular(run, m_a); },
        [this](XfmPixelBatch &run) { equirectangularFromDirections(run, m_ia); });
}

float XfmRemapActionEquirectangular::resolutionScale(int &state) const
{
    return xfmTwoStageScale(state, float(2.0 * m_ia), float(m_a * 0.5));
}
