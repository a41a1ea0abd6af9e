/*
 * Maps Mercator image positions to directions and back, with x as longitude and y as the Mercator
 * ordinate, both in units of pi. The mapping itself is fixed to the full turn; the field of view
 * set through setFov affects the reported field and the resolution factors. The batch code
 * replaces the hyperbolic functions by one exponential or one logarithm per pixel.
 */
#include "xfmremapactionmercator.h"

#include "xfmfastmath.h"

#include <cmath>

XfmRemapActionMercator::XfmRemapActionMercator()
{
    setFov(360.0f);
}

void XfmRemapActionMercator::setFov(float fov)
{
    m_hfov = fov;
    m_a = float(double(fov) / 360.0 * M_PI);
    m_ia = 1.0f / m_a;
}

bool XfmRemapActionMercator::apply(XfmPixelState &p) const
{
    if (p.state == XfmStateDestination) {
        // asin(tanh(u)) turns the ordinate into a latitude that stays within a quarter turn
        // however large y is: dstY = 0.5 gives tanh(1.571) = 0.917, about 66.5 degrees.
        const float rho = float(std::asin(std::tanh(p.dstY * M_PI)));
        const float phi = float(p.dstX * M_PI);
        p.direction[0] = std::sin(phi) * std::cos(rho);
        p.direction[1] = -std::sin(rho);
        p.direction[2] = -std::cos(phi) * std::cos(rho);
        p.state = XfmStateDirection;
        return true;
    }
    if (p.state == XfmStateDirection) {
        // Needed by the backward walk over a Mercator destination; directions
        // at the poles go to infinity and fall outside every image.
        const double dy = std::clamp(double(p.direction[1]), -1.0, 1.0);
        p.srcX = std::atan2(p.direction[0], -p.direction[2]) / M_PI;
        p.srcY = -std::atanh(dy) / M_PI;
        p.state = XfmStateSource;
        return true;
    }
    xfmWrongState();
}

void XfmRemapActionMercator::applyBatch(XfmPixelBatch &b) const
{
    const int n = b.count;
    const float pi = XfmFastMath::Pi;
    if (b.state == XfmStateDestination) {
        for (int i = 0; i < n; ++i) {
            float sp, cp;
            XfmFastMath::sinCos(pi * b.dstX[i], sp, cp);
            // sin(asin(tanh u)) = tanh u, cos(asin(tanh u)) = 1 / cosh u.
            const float u = std::clamp(pi * b.dstY[i], -40.0f, 40.0f);
            // The clamp to 40 keeps this finite, at about 2.4e17. Near u = 89 a float exp
            // overflows, and the quotient for sr would become infinity over infinity, a NaN.
            const float e = std::exp(u);
            const float ie = 1.0f / e;
            const float sum = e + ie;
            const float sr = (e - ie) / sum;
            const float cr = 2.0f / sum;
            b.dirX[i] = sp * cr;
            b.dirY[i] = -sr;
            b.dirZ[i] = -cp * cr;
        }
        b.state = XfmStateDirection;
        return;
    }
    if (b.state == XfmStateDirection) {
        for (int i = 0; i < n; ++i) {
            const float x = b.dirX[i], y = b.dirY[i], z = b.dirZ[i];
            b.srcX[i] = XfmFastMath::atan2(x, -z) / pi;
            const float c = std::clamp(y, -1.0f, 1.0f);
            // The logarithm is atanh(c) written out: c = 0.6 gives 0.5 * ln(4) = 0.693 and srcY =
            // -0.22. At c = 1 and c = -1 it becomes infinite, as in apply.
            b.srcY[i] = -0.5f * std::log((1.0f + c) / (1.0f - c)) / pi;
        }
        b.state = XfmStateSource;
        return;
    }
    xfmWrongState();
}

float XfmRemapActionMercator::resolutionScale(int &state) const
{
    // The two factors are reciprocals, so their product is 1 for the same field of view.
    return xfmTwoStageScale(state, float(2.0 * m_ia), float(m_a * 0.5));
}
