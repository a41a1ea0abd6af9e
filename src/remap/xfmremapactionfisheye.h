#pragma once
// Equidistant fisheye: the distance from the image centre is proportional to
// the angle from the view axis; the left and right edges are at fov / 2.

#include "xfmremapaction.h"

class XfmRemapActionFisheye : public XfmRemapAction
{
public:
    explicit XfmRemapActionFisheye(float fov = 180.0f);

    bool apply(XfmPixelState &pixel) const override;
    void applyBatch(XfmPixelBatch &batch) const override;
    void setFov(float fov) override;
    void setFovScaled(float fov, float k) override;
    float resolutionScale(int &state) const override;
    // Source text of this step for the viewer's shader and for kernels.
    QByteArray glslSource(XfmShaderState &state) const override;
    QByteArray kernelSource(int &state) const override;
    float convertFov(float fov, float k) const override;

    float fov() const { return m_fov; }
    float radians() const { return m_f; }

private:
    float m_fov = 180.0f;
    float m_f = 0.0f;
};
