#pragma once
// FhViewingParameters: the viewing parameters of one tour node as plain data
// (default view, limits, field-of-view limits, north, projections, fly-in).

class HlvConfigPanoramaViewingparameter;

class FhViewingParameters
{
public:
    // Reads every field; the defaults of missing elements are those of the
    // view's children.
    void readFromConfig(HlvConfigPanoramaViewingparameter *view);

    double panStart = 0.0;
    double tiltStart = 0.0;
    double fovStart = 0.0;
    double panMin = 0.0;
    double panMax = 0.0;
    double tiltMin = 0.0;
    double tiltMax = 0.0;
    // In the unit of fovMinUnit: "minpixels" for pixels, else "min".
    double fovMin = 0.0;
    double fovMax = 0.0;
    double maxFovStereographic = 0.0;
    double maxFovFisheye = 0.0;
    int fovMinUnit = 0;
    bool scaleToFit = false;
    double panNorth = 0.0;
    int projection = 0;
    int flyInProjection = 0;
    double flyInPan = 0.0;
    double flyInTilt = 0.0;
    double flyInFov = 0.0;
};
