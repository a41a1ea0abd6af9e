#pragma once
// Mirror ball: a disk image of a reflecting sphere, seen from far away; the
// angle from the view axis is 2 m asin(r). Positions outside the disk give the
// zero direction (a crop circle removes them).

#include "xfmremapaction.h"

class XfmRemapActionMirrorBall : public XfmRemapAction
{
public:
    explicit XfmRemapActionMirrorBall(float m = 1.0f);

    bool apply(XfmPixelState &pixel) const override;
    void applyBatch(XfmPixelBatch &batch) const override;
    float resolutionScale(int &state) const override;

    float parameter() const { return m_m; }

private:
    float m_m;
    float m_im;
};
