/*
 * Paints the patch by running the remap engine with the panorama at the destination end. A chain
 * of three steps is put into an XfmRemapContext: the panorama's projection, the rotation, and the
 * patch's rectilinear view. The images and the size follow, then the split into blocks, and
 * HlvPanorama::runRemapThreads does the painting. The context links all stages, and the pyramid
 * loop at the end finds the changed images through it.
 */
#include "fhpatchremap.h"

#include "hlvpanorama.h"
#include "xfmremapactionrectilinear.h"
#include "xfmremapactionrotate.h"
#include "xfmremapchain.h"
#include "xfmremapcontext.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <memory>

int FhPatchRemap::remapPatchImage(HlvPanorama &panorama, FhProgressSPtr progress,
                                  const XfmRemapParameters &placement, FhImageSPtr patch)
{
    if (progress) {
        progress->setLabel(QCoreApplication::translate("HlvPanorama", "Remapping..."));
        progress->start();
    }
    qDebug() << "Start remap";
    QElapsedTimer timer;
    timer.start();

    auto context = std::make_unique<XfmRemapContext>();
    const int type = panorama.panoramaType();
    // A flat panorama, one without a type, or a null or empty patch skips the whole block, so no
    // step and no image enters the context.
    const bool remappable = type == HlvPanorama::TypeEquirectangular || type == HlvPanorama::TypeCubeFaces
                            || type == HlvPanorama::TypeCylindrical;
    if (remappable && patch && !patch->isEmpty()) {
        // Destination images: the faces of the chosen eye, or its one image.
        std::array<FhImageSPtr, 6> destinations;
        if (type == HlvPanorama::TypeCubeFaces) {
            // The second eye's faces sit in slots 6 to 11 but are handed on as 0 to 5: face 2 of
            // the right eye is read from slot 8.
            const int first = placement.rightEye ? 6 : 0;
            for (int i = 0; i < 6; ++i)
                destinations[size_t(i)] = panorama.faces[size_t(first + i)];
        } else {
            // Entries 1 to 5 stay null for a single image. A right eye without a secondary image
            // leaves entry 0 null too, and nothing is painted.
            destinations[0] = placement.rightEye ? FhImageSPtr(panorama.secondaryImage)
                                                 : FhImageSPtr(panorama.primaryImage());
        }
        const FhImageSPtr first = destinations[0];
        if (first && !first->isEmpty()) {
            const QSize size(first->width(), first->height());
            XfmRemapActionUPtr own = sourceStep(XfmRemapSource{type, panorama.cylinderHfov});
            // The panorama's projection sits at the destination end here.
            if (type == HlvPanorama::TypeEquirectangular)
                own->setup(360.0f, 1, size);
            else if (type == HlvPanorama::TypeCylindrical)
                own->setup(float(panorama.cylinderHfov), 1, size);
            else
                own->setup(90.0f, 1, size);
            context->addAction(std::move(own));

            // The exact inverse of the view rotation of the panorama remap.
            auto rotation = std::make_unique<XfmRemapActionRotate>(0.0f, 0.0f, 0.0f);
            // Rotations do not commute, so the order of these five calls is part of the result, as
            // are their signs.
            rotation->rotateRoll(placement.roll);
            rotation->rotateTilt(placement.tilt);
            rotation->rotatePan(placement.pan);
            rotation->rotateTilt(-placement.levelPitch);
            rotation->rotateRoll(placement.levelRoll);
            if (!rotation->isIdentity())
                context->addAction(std::move(rotation));
            context->addAction(std::make_unique<XfmRemapActionRectilinear>(placement.fov));

            for (int i = 0; i < 6; ++i)
                context->setDestinationImage(i, destinations[size_t(i)]);
            context->setDestinationSize(size);
            // The left and right edges of one cube face do not meet each other, so only the
            // single-image types wrap.
            if (type != HlvPanorama::TypeCubeFaces)
                context->setDestinationWrap(true);
            context->setSourceImage(0, patch, true);
            context->setLimitSource(true);
            context->splitIntoBlocks();
            if (progress && context->cursor())
                progress->setMaximum(context->cursor()->totalBlocks());
            qDebug() << "prepare: " << timer.restart() << " ms";
            HlvPanorama::runRemapThreads(progress, context.get());
            qDebug() << "execute: " << timer.elapsed() << " ms";
        }
    }

    // The smaller levels are derived from the full-size pixels and would still show the old
    // picture. This runs whatever the threads returned, as a stopped run may have painted some
    // blocks.
    for (int i = 0; i < 6; ++i)
        if (FhImageSPtr image = context->image(XfmRemapContext::DestinationBase + i))
            image->buildPyramid(progress);
    if (progress)
        progress->stop();
    return 0;
}
