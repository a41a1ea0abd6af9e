#pragma once
// Stereographic projection: conformal, covers everything but the point
// straight behind the camera.

#include "xfmremapaction.h"

class XfmRemapActionStereographic : public XfmRemapAction
{
public:
    explicit XfmRemapActionStereographic(float fov = 90.0f);

    bool apply(XfmPixelState &pixel) const override;
    void applyBatch(XfmPixelBatch &batch) const override;
    void setFov(float fov) override;
    void setFovScaled(float fov, float k) override;
    float resolutionScale(int &state) const override;
    float convertFov(float fov, float k) const override;
    float maximumFov() const override;
    // Source text of this step for the viewer's shader (kernels get none).
    QByteArray glslSource(XfmShaderState &state) const override;

    float fov() const { return m_fov; }
    float tangent() const { return m_t; }

private:
    float m_fov = 90.0f;
    float m_t = 0.0f; // tan(fov / 4)
};
