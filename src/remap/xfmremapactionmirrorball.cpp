/*
 * Converts between a disc image of a mirror ball and directions, exchanging the distance r from
 * the centre for the angle 2 m asin(r) from the -z axis and keeping the azimuth. Going to the
 * source, directions beyond the largest angle the disc can show are reported as invalid, through
 * the return value or the batch's valid flags.
 */
#include "xfmremapactionmirrorball.h"

#include "xfmdiscprojection.h"
#include "xfmfastmath.h"

#include <algorithm>
#include <cmath>

// A parameter of 0 becomes 1, since m_im divides by it. m_im reads m_m, so m_m has to stay
// declared first in the class.
XfmRemapActionMirrorBall::XfmRemapActionMirrorBall(float m)
    : m_m(m == 0.0f ? 1.0f : m), m_im(1.0f / m_m)
{
}

bool XfmRemapActionMirrorBall::apply(XfmPixelState &p) const
{
    if (p.state == XfmStateDestination)
        return xfmDiscDirection(p, [this](float r) { return std::asin(r) * 2.0f * m_m; });
    if (p.state == XfmStateDirection) {
        // Inverse of the forward mapping: r = sin(theta / 2m). Angles beyond
        // m * pi are not in the image.
        const double theta = std::acos(std::clamp(double(-p.direction[2]), -1.0, 1.0));
        // With m = 1 an angle of 60 degrees gives r = sin(30 degrees) = 0.5, and the forward
        // formula takes 0.5 back to 60.
        const double r = std::sin(theta * 0.5 * m_im);
        xfmDiscSource(p, r);
        // The small margin keeps the rim, at exactly m * pi, from being lost to rounding.
        return theta <= M_PI * m_m + 1e-6;
    }
    xfmWrongState();
}

void XfmRemapActionMirrorBall::applyBatch(XfmPixelBatch &b) const
{
    const int n = b.count;
    const float twoM = 2.0f * m_m;
    if (b.state == XfmStateDestination) {
        for (int i = 0; i < n; ++i) {
            const float x = b.dstX[i], y = b.dstY[i];
            const float r = std::sqrt(x * x + y * y);
            const bool inside = r <= 1.0f;
            const float sa = r > 0.0f ? x / r : 0.0f;
            const float ca = r > 0.0f ? -y / r : -1.0f;
            float st, ct;
            // Evaluated for r above 1 too; the selections below discard that result and store the
            // zero direction.
            XfmFastMath::sinCos(XfmFastMath::asin(r) * twoM, st, ct);
            b.dirX[i] = inside ? sa * st : 0.0f;
            b.dirY[i] = inside ? ca * st : 0.0f;
            b.dirZ[i] = inside ? -ct : 0.0f;
        }
        b.state = XfmStateDirection;
        return;
    }
    if (b.state == XfmStateDirection) {
        const float halfIm = 0.5f * m_im;
        const float limit = XfmFastMath::Pi * m_m + 1e-6f;
        for (int i = 0; i < n; ++i) {
            const float dx = b.dirX[i], dy = b.dirY[i], dz = b.dirZ[i];
            const float rho = std::sqrt(dx * dx + dy * dy);
            const float theta = XfmFastMath::atan2(rho, -dz);
            float r, unused;
            XfmFastMath::sinCos(theta * halfIm, r, unused);
            const float s = rho > 0.0f ? r / rho : 0.0f;
            b.srcX[i] = s * dx;
            // Straight behind, rho is 0 and there is no azimuth, so the point is put on the y axis
            // at distance r: for m = 1 that is srcY = 1, on the rim. Straight ahead gives the
            // centre.
            b.srcY[i] = -s * dy + ((rho > 0.0f || dz <= 0.0f) ? 0.0f : r);
            // Clears the flag or keeps it, so a pixel rejected by an earlier step stays rejected.
            b.valid[i] = theta <= limit ? b.valid[i] : 0;
        }
        b.state = XfmStateSource;
        return;
    }
    xfmWrongState();
}

float XfmRemapActionMirrorBall::resolutionScale(int &state) const
{
    return xfmTwoStageScale(state, float(double(m_m) * 0.5), float(double(m_im) * 2.0));
}
