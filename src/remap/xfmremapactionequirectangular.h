#pragma once
// Equirectangular projection: image x is longitude, image y latitude, both
// scaled so that x = +-1 spans the field of view.

#include "xfmremapaction.h"

class XfmRemapActionEquirectangular : public XfmRemapAction
{
public:
    explicit XfmRemapActionEquirectangular(float hfov = 360.0f);

    bool apply(XfmPixelState &pixel) const override;
    void applyBatch(XfmPixelBatch &batch) const override;
    void setFov(float fov) override;
    // Source text of this step for the viewer's shader and for kernels.
    QByteArray glslSource(XfmShaderState &state) const override;
    QByteArray kernelSource(int &state) const override;
    float resolutionScale(int &state) const override;

    float fov() const { return m_hfov; }
    float angleScale() const { return m_a; }

private:
    float m_hfov = 360.0f;
    float m_a = 0.0f;
    float m_ia = 0.0f;
};
