#pragma once
// Cylindrical projection: image x is longitude, image y the tangent of the
// latitude, both scaled by the horizontal field of view.

#include "xfmremapaction.h"

class XfmRemapActionCylindrical : public XfmRemapAction
{
public:
    explicit XfmRemapActionCylindrical(float hfov = 360.0f);

    bool apply(XfmPixelState &pixel) const override;
    void applyBatch(XfmPixelBatch &batch) const override;
    void setFov(float fov) override;
    // Source text of this step for the viewer's shader and for kernels.
    QByteArray glslSource(XfmShaderState &state) const override;
    QByteArray kernelSource(int &state) const override;
    float resolutionScale(int &state) const override;

    float fov() const { return m_hfov; }
    float turnsPerImage() const { return m_turns; }

private:
    float m_hfov = 360.0f;
    float m_turns = 1.0f; // 360 / hfov
    float m_a = 0.0f;
    float m_ia = 0.0f;
};
