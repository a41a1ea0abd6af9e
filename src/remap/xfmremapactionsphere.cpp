/*
 * Maps between a disk image and the front hemisphere by parallel projection along the view axis.
 * The pixel's state selects the half to run: destination to direction, or direction to source, and
 * each half moves the state on for the next step. The batch version does the same work with
 * selections in place of early exits, recording back-facing directions in the valid flags.
 */
#include "xfmremapactionsphere.h"

#include "xfmdiscprojection.h"

#include <algorithm>
#include <cmath>

bool XfmRemapActionSphere::apply(XfmPixelState &p) const
{
    if (p.state == XfmStateDestination)
        return xfmDiscDirection(p, [](float r) { return std::asin(r); });
    if (p.state == XfmStateDirection) {
        // The image radius is sin(theta), i.e. the direction's own x and y;
        // the back hemisphere is not in the image.
        p.state = XfmStateSource;
        p.srcX = p.direction[0];
        p.srcY = -p.direction[1];
        return p.direction[2] <= 0.0f;
    }
    xfmWrongState();
}

void XfmRemapActionSphere::applyBatch(XfmPixelBatch &b) const
{
    const int n = b.count;
    if (b.state == XfmStateDestination) {
        for (int i = 0; i < n; ++i) {
            const float x = b.dstX[i], y = b.dstY[i];
            const float r2 = x * x + y * y;
            const float r = std::sqrt(r2);
            const bool inside = r <= 1.0f;
            // At the centre r is 0, so the divisions are skipped; the substitute values do not
            // matter because both are multiplied by r below.
            const float sa = r > 0.0f ? x / r : 0.0f;
            const float ca = r > 0.0f ? -y / r : -1.0f;
            // The root is computed for positions outside the disk too, where 1 - r2 is negative,
            // so those get 0 instead. Inside, x = 0.6 and y = 0 give the direction (0.6, 0, -0.8).
            const float ct = std::sqrt(inside ? 1.0f - r2 : 0.0f);
            b.dirX[i] = inside ? sa * r : 0.0f;
            b.dirY[i] = inside ? ca * r : 0.0f;
            b.dirZ[i] = inside ? -ct : 0.0f;
        }
        b.state = XfmStateDirection;
        return;
    }
    if (b.state == XfmStateDirection) {
        for (int i = 0; i < n; ++i) {
            b.srcX[i] = b.dirX[i];
            b.srcY[i] = -b.dirY[i];
            // A flag is only ever cleared here, so a pixel rejected by an earlier step stays
            // rejected.
            b.valid[i] = b.dirZ[i] <= 0.0f ? b.valid[i] : 0;
        }
        b.state = XfmStateSource;
        return;
    }
    xfmWrongState();
}

float XfmRemapActionSphere::resolutionScale(int &state) const
{
    return xfmTwoStageScale(state, 0.25f, 4.0f);
}
