/*
 * Rejects positions outside the unit circle and lowers the weight near its rim, comparing squared
 * distances so that no root is needed. The state is read to pick the position but left unchanged,
 * as the step filters the chain without moving it on.
 */
#include "xfmremapactioncropcircle.h"

bool XfmRemapActionCropCircle::apply(XfmPixelState &p) const
{
    double x, y;
    if (p.state == XfmStateDestination) {
        x = p.dstX;
        y = p.dstY;
    } else if (p.state == XfmStateSource) {
        x = p.srcX;
        y = p.srcY;
    } else {
        xfmWrongState();
    }
    const double d = x * x + y * y;
    if (d > 1.0)
        return false;
    // With m_edge = 0.2 and d = 0.9 the weight becomes 0.1 / 0.2 = 0.5.
    if (m_edge > 1.0 - d)
        p.weight = float((1.0 - d) / m_edge);
    return true;
}

void XfmRemapActionCropCircle::applyBatch(XfmPixelBatch &b) const
{
    const float *xs, *ys;
    if (b.state == XfmStateDestination) {
        xs = b.dstX;
        ys = b.dstY;
    } else if (b.state == XfmStateSource) {
        xs = b.srcX;
        ys = b.srcY;
    } else {
        xfmWrongState();
    }
    const float e = m_edge;
    const int n = b.count;
    for (int i = 0; i < n; ++i) {
        const float d = xs[i] * xs[i] + ys[i] * ys[i];
        const float rest = 1.0f - d;
        b.valid[i] = d > 1.0f ? 0 : b.valid[i];
        b.weight[i] = e > rest ? rest / e : b.weight[i];
    }
}
