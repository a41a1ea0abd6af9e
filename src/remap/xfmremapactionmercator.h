#pragma once
// Mercator projection over the full turn: image x is longitude, image y the
// Mercator ordinate (x and y in units of pi).

#include "xfmremapaction.h"

class XfmRemapActionMercator : public XfmRemapAction
{
public:
    XfmRemapActionMercator();

    bool apply(XfmPixelState &pixel) const override;
    void applyBatch(XfmPixelBatch &batch) const override;
    void setFov(float fov) override;
    float resolutionScale(int &state) const override;

    float fov() const { return m_hfov; }

private:
    float m_hfov = 360.0f;
    float m_a = 0.0f;
    float m_ia = 0.0f;
};
