#pragma once
// Blend of two projection steps: directions (destination side) or source
// positions (source side) are mixed with factor f for A and 1 - f for B.
// Owns both steps.

#include "xfmremapaction.h"

class XfmRemapActionCombine : public XfmRemapAction
{
public:
    XfmRemapActionCombine(XfmRemapActionUPtr a, XfmRemapActionUPtr b, float factor = 0.5f);

    bool apply(XfmPixelState &pixel) const override;
    void applyBatch(XfmPixelBatch &batch) const override;
    void prepare() override;
    void setFov(float fov) override;
    void setFovScaled(float fov, float k) override;
    float resolutionScale(int &state) const override;
    float convertFov(float fov, float k) const override;
    float maximumFov() const override;
    void setContext(XfmRemapContext *context) override;
    // Source text of this step for the viewer's shader (kernels get none).
    QByteArray glslSource(XfmShaderState &state) const override;

    float factor() const { return m_factor; }
    void setFactor(float factor) { m_factor = factor; }
    XfmRemapAction *first() const { return m_a.get(); }
    XfmRemapAction *second() const { return m_b.get(); }

private:
    XfmRemapActionUPtr m_a;
    XfmRemapActionUPtr m_b;
    float m_factor;
};
