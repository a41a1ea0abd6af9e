#pragma once
// Angular map (light-probe layout): a disk image whose radius is proportional
// to the angle from the view axis, pi * m at the rim. Positions outside the
// disk give the zero direction (a crop circle removes them).

#include "xfmremapaction.h"

class XfmRemapActionAngularMap : public XfmRemapAction
{
public:
    explicit XfmRemapActionAngularMap(float m = 1.0f);

    bool apply(XfmPixelState &pixel) const override;
    void applyBatch(XfmPixelBatch &batch) const override;
    float resolutionScale(int &state) const override;

    float parameter() const { return m_m; }

private:
    float m_m;
    float m_im;
};
