/*
 * Runs both steps on separate copies of the incoming record and mixes their results, so neither
 * sees what the other wrote. Blended directions are normalised again, since a weighted sum of two
 * unit vectors is in general shorter than 1; source positions are mixed as they are. Field of
 * view, context and preparation are passed on to both steps.
 */
#include "xfmremapactioncombine.h"

#include <QtGlobal>
#include <cmath>

XfmRemapActionCombine::XfmRemapActionCombine(XfmRemapActionUPtr a, XfmRemapActionUPtr b, float factor)
    : m_a(std::move(a)), m_b(std::move(b)), m_factor(factor)
{
}

bool XfmRemapActionCombine::apply(XfmPixelState &p) const
{
    const float f = m_factor;
    XfmPixelState pa = p;
    XfmPixelState pb = p;
    if (p.state == XfmStateDestination) {
        // The return values play no part in this stage: if one step yields the zero direction,
        // normalising the sum leaves the other's direction, as long as that one has weight.
        m_a->apply(pa);
        m_b->apply(pb);
        float d[4];
        for (int i = 0; i < 4; ++i)
            d[i] = f * pa.direction[i] + (1.0f - f) * pb.direction[i];
        xfmNormalize(d[0], d[1], d[2]);
        for (int i = 0; i < 4; ++i)
            p.direction[i] = d[i];
        p.state = XfmStateDirection;
        return true;
    }
    if (p.state == XfmStateDirection) {
        const bool okA = m_a->apply(pa);
        const bool okB = m_b->apply(pb);
        p.srcX = f * pa.srcX + (1.0f - f) * pb.srcX;
        p.srcY = f * pa.srcY + (1.0f - f) * pb.srcY;
        p.state = XfmStateSource;
        return okA && okB;
    }
    xfmWrongState();
}

void XfmRemapActionCombine::applyBatch(XfmPixelBatch &b) const
{
    const float f = m_factor;
    const float g = 1.0f - f;
    const int n = b.count;
    // About 20 KB each (ten arrays of 512 four-byte lanes), so they go on the heap and not on the
    // worker's stack.
    auto ba = std::make_unique<XfmPixelBatch>(b);
    auto bb = std::make_unique<XfmPixelBatch>(b);
    if (b.state == XfmStateDestination) {
        m_a->applyBatch(*ba);
        m_b->applyBatch(*bb);
        for (int i = 0; i < n; ++i) {
            float x = f * ba->dirX[i] + g * bb->dirX[i];
            float y = f * ba->dirY[i] + g * bb->dirY[i];
            float z = f * ba->dirZ[i] + g * bb->dirZ[i];
            const float l2 = x * x + y * y + z * z;
            // Opposite directions can cancel: with f = 0.5, (1, 0, 0) and (-1, 0, 0) sum to zero,
            // which stays zero here without a division by 0.
            const float inv = l2 > 0.0f ? 1.0f / std::sqrt(l2) : 1.0f;
            b.dirX[i] = x * inv;
            b.dirY[i] = y * inv;
            b.dirZ[i] = z * inv;
        }
        b.state = XfmStateDirection;
        return;
    }
    if (b.state == XfmStateDirection) {
        m_a->applyBatch(*ba);
        m_b->applyBatch(*bb);
        for (int i = 0; i < n; ++i) {
            b.srcX[i] = f * ba->srcX[i] + g * bb->srcX[i];
            b.srcY[i] = f * ba->srcY[i] + g * bb->srcY[i];
            b.valid[i] = ba->valid[i] & bb->valid[i];
        }
        b.state = XfmStateSource;
        return;
    }
    xfmWrongState();
}

void XfmRemapActionCombine::prepare()
{
    // Hands this step's context down again, so both steps have it before they prepare.
    setContext(context());
    m_a->prepare();
    m_b->prepare();
}

void XfmRemapActionCombine::setFov(float fov)
{
    m_a->setFov(fov);
    m_b->setFov(fov);
}

void XfmRemapActionCombine::setFovScaled(float fov, float k)
{
    // Passes on the raw fov and k, so that each step applies its own conversion instead of sharing
    // the blended one from convertFov().
    m_a->setFovScaled(fov, k);
    m_b->setFovScaled(fov, k);
}

float XfmRemapActionCombine::resolutionScale(int &state) const
{
    const int start = state;
    const float scaleA = m_a->resolutionScale(state);
    // The first call advanced the state; without the rewind the second step would answer for the
    // following stage. At f = 0.5, scales of 0.5 and 1 give 0.75.
    state = start;
    const float scaleB = m_b->resolutionScale(state);
    return m_factor * scaleA + (1.0f - m_factor) * scaleB;
}

float XfmRemapActionCombine::convertFov(float fov, float k) const
{
    return m_factor * m_a->convertFov(fov, k) + (1.0f - m_factor) * m_b->convertFov(fov, k);
}

float XfmRemapActionCombine::maximumFov() const
{
    return qMin(m_a->maximumFov(), m_b->maximumFov());
}

void XfmRemapActionCombine::setContext(XfmRemapContext *context)
{
    XfmRemapAction::setContext(context);
    if (m_a)
        m_a->setContext(context);
    if (m_b)
        m_b->setContext(context);
}
