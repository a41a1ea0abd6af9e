// Kernel text of the crop circle step.

#include "xfmremapactioncropcircle.h"
#include "xfmshadertext.h"

// Comparing the length with 1 rejects the same positions as the squared test in apply(). The state
// stays as it is, because a crop does not advance the chain.
QByteArray XfmRemapActionCropCircle::kernelSource(int &state) const
{
    if (state == XfmStateDestination)
        return xfmWrap("pixelValid", xfmLines({"// Dst: crop circle", "if (length(dst)>1.0f) pixelValid=false;"}),
                       QByteArray());
    if (state == XfmStateSource)
        return xfmWrap("pixelValid", xfmLines({"// Src: crop circle", "if (length(src)>1.0f) pixelValid=false;"}),
                       QByteArray());
    xfmWrongShaderState();
    return QByteArray();
}
