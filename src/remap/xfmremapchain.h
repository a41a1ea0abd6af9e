#pragma once
// Assembles the step chain of one panorama remap: destination projection
// (cut to its circle for disk projections), view rotation, source
// projection. Used by HlvPanorama::remapPanorama.

#include "xfmremapaction.h"
#include "xfmremapparameters.h"

#include <QList>
#include <QSize>

class XfmRemapContext;

// What the chain needs to know of the panorama it reads.
struct XfmRemapSource
{
    int panoramaType = 1; // 1 equirectangular, 2 cube faces, 3 cylindrical, other: flat
    double cylinderHfov = 360.0;
};

// Fills the context's chain; 0, or 2 when the destination projection code
// gives no step. Also sets the context's source wrap.
int assembleRemapChain(XfmRemapContext &context, const XfmRemapParameters &parameters,
                       QSize destinationSize, const XfmRemapSource &source);

// The destination step: one projection, or a blend of two.
XfmRemapActionUPtr destinationStep(const XfmRemapParameters &parameters);
// The rotation of the view and the levelling; null when it is the identity.
XfmRemapActionUPtr viewRotation(const XfmRemapParameters &parameters);
// The projection of the panorama's own image.
XfmRemapActionUPtr sourceStep(const XfmRemapSource &source);
// Disk-shaped destinations: mirror ball, sphere, angular map.
bool isDiskProjection(int projection);

// Source width the remap should read from: one and a half times the
// destination's footprint in the source.
unsigned xfmNeededSourceWidth(int destinationWidth, float chainScale);
// Pyramid level to read (index into the level sizes, 0 = full size): the
// smallest level whose width still exceeds the needed width.
int xfmSourceLevel(const QList<QSize> &levelSizes, unsigned neededWidth);
