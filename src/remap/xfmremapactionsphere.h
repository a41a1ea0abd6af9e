#pragma once
// Orthographic view of the front hemisphere: a disk image whose radius is the
// sine of the angle from the view axis. Positions outside the disk give the
// zero direction (a crop circle removes them).

#include "xfmremapaction.h"

class XfmRemapActionSphere : public XfmRemapAction
{
public:
    XfmRemapActionSphere() = default;

    bool apply(XfmPixelState &pixel) const override;
    void applyBatch(XfmPixelBatch &batch) const override;
    float resolutionScale(int &state) const override;
};
