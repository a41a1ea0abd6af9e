#pragma once
// Rectilinear (pinhole) projection with a horizontal field of view below 180
// degrees; only directions in front of the camera have an image position.

#include "xfmremapaction.h"

class XfmRemapActionRectilinear : public XfmRemapAction
{
public:
    explicit XfmRemapActionRectilinear(float fov = 90.0f);

    bool apply(XfmPixelState &pixel) const override;
    void applyBatch(XfmPixelBatch &batch) const override;
    void setFov(float fov) override;
    float resolutionScale(int &state) const override;
    float convertFov(float fov, float k) const override;
    // Source text of this step for the viewer's shader and for kernels.
    QByteArray glslSource(XfmShaderState &state) const override;
    QByteArray kernelSource(int &state) const override;
    float maximumFov() const override;

    float fov() const { return m_fov; }
    float tangent() const { return m_t; }

private:
    float m_fov = 90.0f;
    float m_t = 1.0f; // tan(fov / 2)
};
