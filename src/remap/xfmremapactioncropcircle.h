#pragma once
// Cuts a disk-shaped image to its circle: positions outside the unit circle
// are rejected, and within the edge width (in units of 1 - r^2) the pixel's
// weight falls off towards the rim. Works on the destination position at the
// start of a chain and on the source position at its end.

#include "xfmremapaction.h"

class XfmRemapActionCropCircle : public XfmRemapAction
{
public:
    explicit XfmRemapActionCropCircle(float edge = 0.0f) : m_edge(edge) {}

    bool apply(XfmPixelState &pixel) const override;
    void applyBatch(XfmPixelBatch &batch) const override;
    // Source text of this step for kernels (the shader needs none).
    QByteArray kernelSource(int &state) const override;

    float edge() const { return m_edge; }

private:
    float m_edge;
};
