/*
 * Takes a snapshot of a node's viewing parameters, copying from whichever child elements the view
 * returns.
 */
#include "fhviewingparameters.h"

#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanoramapositionflyin.h"
#include "hlvconfigpanoramaviewingparameter.h"

// The object is first replaced by a default one, so a null view or a null child leaves defaults
// and not the values of an earlier read.
void FhViewingParameters::readFromConfig(HlvConfigPanoramaViewingparameter *view)
{
    *this = FhViewingParameters();
    if (!view)
        return;
    HlvConfigMinMaxDefault *pan = view->pan();
    HlvConfigMinMaxDefault *tilt = view->tilt();
    HlvConfigFovMinMaxDefault *fov = view->fov();
    HlvConfigPanoramaPositionFlyIn *flyIn = view->flyInStart();
    if (pan) {
        panStart = pan->start();
        panMin = pan->minimum();
        panMax = pan->maximum();
    }
    if (tilt) {
        tiltStart = tilt->start();
        tiltMin = tilt->minimum();
        tiltMax = tilt->maximum();
    }
    if (fov) {
        fovStart = fov->start();
        fovMinUnit = fov->fovMinUnit();
        // Unit 1 takes the limit in pixels, other units take the plain minimum, so fovMin has a
        // meaning only together with fovMinUnit, which must be read first.
        fovMin = fovMinUnit == 1 ? fov->minimumPixels() : fov->minimum();
        fovMax = fov->maximum();
        maxFovStereographic = fov->maxFovStereographic();
        maxFovFisheye = fov->maxFovFisheye();
    }
    scaleToFit = view->scaleToFit();
    panNorth = HlvConfigPanoramaViewingparameter::panNorthOf(view);
    projection = view->projection();
    flyInProjection = view->flyInProjection();
    if (flyIn) {
        flyInPan = flyIn->pan();
        flyInTilt = flyIn->tilt();
        flyInFov = flyIn->fov();
    }
}
