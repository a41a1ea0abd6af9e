#pragma once
// One remap request: what every caller fills in to render a panorama into
// another projection (HlvPanorama::remapPanorama). Copies share the images.

#include "fhimage.h"
#include "fhvideopanorama.h"

#include <array>

struct XfmRemapParameters
{
    explicit XfmRemapParameters(int projectionCode = 0)
        : projection(projectionCode),
          fov(projectionCode == 1 ? 360.0f : 90.0f),
          fovMode(projectionCode == 1 ? 1 : 0)
    {
    }

    int projection;           // destination projection code
    int secondProjection = 0; // not 0 and different: blend of both
    float blend = 0.0f;       // blend factor of the first projection
    float pan = 0.0f;
    float tilt = 0.0f;
    float roll = 0.0f;
    float fov;
    float projectionParameter = 1.0f; // mirror ball and angular map
    float levelPitch = 0.0f;
    float levelRoll = 0.0f;
    float cropEdge = 0.0f;
    bool flip = false;
    bool cropCircle = true;
    bool useVideo = false;
    bool rightEye = false;
    bool autoSize = false;
    bool limitSource = false;
    // Off for a destination only read once at full size (drawn large to be
    // reduced): its lower levels would never be read.
    bool buildPyramid = true;
    double videoTime = 0.0;
    int fovMode; // 0 vertical, 1 horizontal, 2 diagonal
    // The destination, or the six cube faces (front, right, back, left, up, down).
    std::array<FhImageSPtr, 6> destinations;
    FhVideoPanoramaSPtr video;
};
