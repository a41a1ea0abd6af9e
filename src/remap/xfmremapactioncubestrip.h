#pragma once
// Cube strip: the six cube faces stacked top to bottom in one image of
// aspect 1:6 (face order as for the cube map), so y runs from -6 to +6.

#include "xfmremapaction.h"

class XfmRemapActionCubeStrip : public XfmRemapAction
{
public:
    XfmRemapActionCubeStrip() = default;

    bool apply(XfmPixelState &pixel) const override;
    void applyBatch(XfmPixelBatch &batch) const override;
    float resolutionScale(int &state) const override;
};
