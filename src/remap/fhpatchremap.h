#pragma once
// FhPatchRemap: paints a rectilinear patch image back into a panorama's own
// images (the panorama is the destination, the patch the source) and
// rebuilds the pyramids of the images it changed. The panorama keeps owning
// its images; the patch is only read.

#include "fhimage.h"
#include "fhprogress.h"
#include "xfmremapparameters.h"

class HlvPanorama;

class FhPatchRemap
{
public:
    // Reads pan, tilt, roll, fov, levelPitch, levelRoll and rightEye of the
    // placement. Panoramas without a remappable type are left alone. Always 0.
    static int remapPatchImage(HlvPanorama &panorama, FhProgressSPtr progress, const XfmRemapParameters &placement,
                               FhImageSPtr patch);
};
