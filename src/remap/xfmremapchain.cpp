/*
 * Builds the steps that carry a destination pixel to a position in the panorama and picks the
 * pyramid level to read. The assembler adds the steps in the order in which the forward walk runs
 * them: an optional crop circle, the destination projection, the view rotation and the source
 * projection. The helpers return owned steps or null, and the context takes over those it is
 * given.
 */
#include "xfmremapchain.h"

#include "xfmremapactioncombine.h"
#include "xfmremapactioncropcircle.h"
#include "xfmremapactioncubemap.h"
#include "xfmremapactioncylindrical.h"
#include "xfmremapactionequirectangular.h"
#include "xfmremapactionrectilinear.h"
#include "xfmremapactionrotate.h"
#include "xfmremapcontext.h"

#include <cmath>

int assembleRemapChain(XfmRemapContext &context, const XfmRemapParameters &p, QSize destinationSize,
                       const XfmRemapSource &source)
{
    XfmRemapActionUPtr destination = destinationStep(p);
    if (p.cropCircle && isDiskProjection(p.projection))
        context.addAction(std::make_unique<XfmRemapActionCropCircle>(p.cropEdge));
    if (!destination)
        return 2;
    // The setup has to come before the move, which leaves destination null.
    destination->setup(p.fov, p.fovMode, destinationSize);
    context.addAction(std::move(destination));
    // viewRotation may return null, which addAction ignores, so an unrotated view costs no step.
    context.addAction(viewRotation(p));
    context.addAction(sourceStep(source));
    // Left and right edges join for an equirectangular source, and for a cylinder only when it
    // spans exactly 360 degrees.
    context.setSourceWrap(source.panoramaType == 1 || (source.panoramaType == 3 && source.cylinderHfov == 360.0));
    return 0;
}

XfmRemapActionUPtr destinationStep(const XfmRemapParameters &p)
{
    // A second projection of 0, or one equal to the first, means no blend. If either half of a
    // blend cannot be created the result is null, and assembleRemapChain returns 2.
    if (p.secondProjection != 0 && p.secondProjection != p.projection) {
        XfmRemapActionUPtr a = createRemapAction(p.projection, p.fov, p.projectionParameter);
        XfmRemapActionUPtr b = createRemapAction(p.secondProjection, p.fov, p.projectionParameter);
        if (!a || !b)
            return nullptr;
        return std::make_unique<XfmRemapActionCombine>(std::move(a), std::move(b), p.blend);
    }
    return createRemapAction(p.projection, p.fov, p.projectionParameter);
}

XfmRemapActionUPtr viewRotation(const XfmRemapParameters &p)
{
    auto rotation = std::make_unique<XfmRemapActionRotate>(0.0f, 0.0f, 0.0f);
    // Each call acts before those already made, so a direction meets these in reverse: flip, roll,
    // tilt, pan, then the levelling pitch and roll. Reordering the calls changes the view.
    rotation->rotateRoll(-p.levelRoll);
    rotation->rotateTilt(p.levelPitch);
    rotation->rotatePan(-p.pan);
    rotation->rotateTilt(-p.tilt);
    rotation->rotateRoll(-p.roll);
    if (p.flip)
        rotation->scaleAxes(1.0f, 1.0f, -1.0f);
    if (rotation->isIdentity())
        return nullptr;
    return rotation;
}

XfmRemapActionUPtr sourceStep(const XfmRemapSource &source)
{
    switch (source.panoramaType) {
    case 2:
        return std::make_unique<XfmRemapActionCubeMap>();
    case 3:
        return std::make_unique<XfmRemapActionCylindrical>(float(source.cylinderHfov));
    case 1:
        return std::make_unique<XfmRemapActionEquirectangular>(360.0f);
    default:
        return std::make_unique<XfmRemapActionRectilinear>(90.0f);
    }
}

bool isDiskProjection(int projection)
{
    return projection == 5 || projection == 6 || projection == 7;
}

unsigned xfmNeededSourceWidth(int destinationWidth, float chainScale)
{
    // The footprint is rounded down before the integer step: 1000 pixels at scale 0.5 give 500,
    // then 1500 >> 1 = 750.
    return (unsigned(std::floor(double(destinationWidth) * double(chainScale))) * 3u) >> 1;
}

// Widths must decrease with the index. For widths 8000, 4000, 2000 and 1000 and a need of 1500 the
// result is 2; a need of exactly 2000 stays at level 1. An empty list gives 0.
int xfmSourceLevel(const QList<QSize> &levelSizes, unsigned neededWidth)
{
    int k = 0;
    while (k + 1 < levelSizes.size() && neededWidth < unsigned(levelSizes[k + 1].width()))
        ++k;
    return k;
}
