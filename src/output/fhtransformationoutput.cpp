/*
 * Renders one node's panorama into still images: six cube face files, or one image in another
 * projection or cube layout. transformNode drives it: it waits for the node's image, takes the
 * sizes from transformationPlan, lets the remap engine fill the destinations, then scales, pads,
 * assembles or crops them and saves. Both the render and the later scaling read their sizes from
 * that one plan. Failures come back as FhExportResult codes or the remap's own, some with a
 * sentence in errorText.
 */
#include "fhtransformationoutput.h"

#include "fhenumtables.h"
#include "fhgeometry.h"
#include "fhimagemetadata.h"
#include "fhnodeimageloader.h"
#include "fhnodeimagerenderer.h"
#include "fhnodeimagetexts.h"
#include "fhoutputoptions.h"
#include "fhpanoramaexporttexts.h"
#include "fhtiledimage.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutputthumb.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvcubelayouts.h"
#include "hlvpanorama.h"
#include "hlvpanoramaproject.h"
#include "xfmremapparameters.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace {

// Compass headings are kept in [0, 360).
double compassHeading(double pan)
{
    const double p = normalizePan(pan);
    return p < 0.0 ? p + 360.0 : p;
}

FhColorF fillColor(const QColor &c)
{
    return FhColorF(float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF()));
}

FhTiledImageSPtr newTiled()
{
    return FhTiledImageSPtr(new FhTiledImage());
}

bool colorSubsamplingSetting()
{
    return FhOutputOptions::current().colorSubsampling;
}

void prepareForSave(FhPanoramaNode &node, const FhImageSPtr &image, const QSharedPointer<HlvPanorama> &panorama)
{
    const FhImageSPtr source = panorama ? panorama->image() : FhImageSPtr();
    // Metadata must exist from here on, as the cube face loop dereferences it unchecked after this
    // call. The node's own values are applied last, on top of what was copied from the source.
    if (!image->metadata())
        image->setMetadata(FhImageMetadataSPtr::create());
    if (source) {
        image->copyMetadataFrom(source);
        image->copyProfileFrom(source);
    }
    FhNodeImageRenderer::applyImageMetadata(node, image);
}

} // namespace

// Works out the sizes before anything is allocated. Kinds whose projection is 0 come back with
// width and height still 0, so callers must test the projection first.
FhTransformationPlan transformationPlan(const HlvConfigPanoramaOutputThumb &item, int optimalFaceSize)
{
    FhTransformationPlan plan;
    plan.kind = item.type();
    plan.projection = thumbnailTypeProjection(plan.kind);
    if (plan.projection == 0)
        return plan;

    int r = item.width();
    // Without a width, projection 3 takes the node's optimal face size; the others get a nominal
    // 100 and leave the real size to the remap through autoSize.
    if (r < 1) {
        if (plan.projection == 3) {
            r = optimalFaceSize;
        } else {
            r = 100;
            plan.autoSize = true;
        }
    }
    // Room for the padding added later: three faces side by side, each with 4 pixels on both
    // edges, make 3 * 8 = 24. An item width of 1536 therefore plans 1512 pixels of picture.
    if (plan.kind == ThumbnailVideo3x2)
        r -= 24;
    int s = thumbnailHeightForWidth(plan.kind, r);
    if (s < 1)
        s = item.height();
    if (s < 1)
        s = r;
    plan.width = r;
    plan.height = s;
    // The product is formed in 64 bits so that large sides cannot overflow. 2500 x 2000 reaches
    // the limit and renders at final size, while 2000 x 1000 normally renders at 4000 x 2000 and
    // is halved afterwards.
    const bool large = qint64(r) * qint64(s) >= FhOversamplingPixelLimit;
    plan.oversampling = (large || item.noOversampling() || plan.autoSize) ? 1 : 2;
    if (plan.projection == 2) {
        // Both face sizes are derived from a width, instead of doubling one, so that the reduced
        // faces have the size the layout gives for width R.
        plan.renderFaceSize = thumbnailCubeFaceSizeForWidth(plan.kind, r * plan.oversampling);
        plan.faceSize = thumbnailCubeFaceSizeForWidth(plan.kind, r);
    }
    return plan;
}

QString transformationFaceFileName(const QString &expandedName, const QString &cubeFaceNaming, int face)
{
    // completeBaseName drops just the last suffix: out/a.b.jpg becomes out/a.b, the face name,
    // then .jpg. A face index outside the list adds an empty name.
    const QFileInfo info(expandedName);
    const QStringList names = cubeFaceSuffixSet(cubeFaceSuffixSetIndex(cubeFaceNaming));
    return info.path() + QLatin1Char('/') + info.completeBaseName() + names.value(face) + QLatin1Char('.') +
           info.suffix();
}

bool transformationNameStaysInside(const QString &pattern, const QString &expanded)
{
    const auto parentSteps = [](const QString &path) {
        int steps = 0;
        for (const QString &part : QDir::fromNativeSeparators(path).split(QLatin1Char('/')))
            steps += part == QLatin1String("..") ? 1 : 0;
        return steps;
    };
    // Steps upward written in the pattern itself are accepted; extra ones are refused. For
    // img/$n.png and the title ../x the counts are 0 and 1, so the name is rejected.
    if (parentSteps(expanded) > parentSteps(pattern))
        return false;
    // A pattern that starts with a fixed relative folder stays relative; one
    // that starts with a placeholder ("$i", the input folder) may name a root.
    if (!pattern.startsWith(QLatin1Char('$')) && !QDir::isAbsolutePath(pattern) && QDir::isAbsolutePath(expanded))
        return false;
    return true;
}

int transformNode(FhPanoramaNodeSPtr node, HlvConfigPanoramaOutputThumb *item, FhProgressSPtr progress,
                  QString *errorText)
{
    using namespace FhExportResult;
    if (!node || !item)
        return NoGenerator;
    FhProgressSPtr sub;
    if (progress) {
        progress->setLabel(FhNodeImageTexts::tr(FhNodeImageTexts::transformation));
        progress->start();
        sub = progress->subProgress();
    }
    FhNodeImageLoader::waitForImageLoaded(*node, sub);

    const QSharedPointer<HlvPanorama> panorama = node->panorama();
    HlvConfigPanorama *view = node->config();
    if (!panorama || panorama->isNull() || !view) {
        if (errorText)
            *errorText = FhPanoramaExportTexts::tr(FhPanoramaExportTexts::noImage).arg(node->nodeTitle(40));
        return ImageNotCreated;
    }

    const FhTransformationPlan plan = transformationPlan(*item, FhNodeImageRenderer::optimalCubeFaceSize(*node));
    if (plan.projection == 0)
        return NoProjection;
    const int R = plan.width;
    const int S = plan.height;
    const int U = plan.oversampling;

    XfmRemapParameters p(plan.projection);
    if (HlvPanoramaProject *project = node->project())
        p.fovMode = project->fovMode();
    p.autoSize = plan.autoSize;

    // The view: the node's default view, or the item's values where asked.
    HlvConfigPanoramaViewingparameter *vp = view->viewingparameter();
    // With defaultView the item's own angles are ignored and roll is 0; otherwise each angle falls
    // back to the node's view by its own flag, and roll comes from the item.
    double pan, tilt, fov, roll;
    if (item->defaultView()) {
        pan = vp->pan()->start();
        tilt = vp->tilt()->start();
        fov = vp->fov()->start();
        roll = 0.0;
    } else {
        pan = item->defaultViewPan() ? vp->pan()->start() : item->pan();
        tilt = item->defaultViewTilt() ? vp->tilt()->start() : item->tilt();
        fov = item->defaultViewFov() ? vp->fov()->start() : item->fov();
        roll = item->roll();
    }
    // A default cylinder spans the whole source: its own horizontal field if it is cylindrical,
    // else a full turn.
    if (plan.kind == ThumbnailCylinder && item->defaultView())
        fov = panorama->panoramaType() == HlvPanorama::TypeCylindrical ? panorama->cylinderHfov : 360.0;
    if (plan.kind == ThumbnailEquirectangular)
        fov = 360.0;
    p.pan = float(pan);
    p.tilt = float(tilt);
    p.roll = float(roll);
    p.fov = float(fov);
    p.levelPitch = float(view->input()->levelPitch());
    p.levelRoll = float(view->input()->levelRoll());

    const FhColorF background = fillColor(item->backgroundColor());
    const int bytes = panorama->imageFormat();
    HlvPanorama cube;
    FhImageSPtr output;
    if (plan.projection == 2) {
        cube.setPanoramaType(HlvPanorama::TypeCubeFaces);
        // Each face is shared between cube and p.destinations, so what the remap draws through p
        // is what the later steps find in cube.faces.
        for (int i = 0; i < 6; ++i) {
            FhTiledImageSPtr face = newTiled();
            if (!face->create(plan.renderFaceSize, plan.renderFaceSize, bytes, background))
                return ImageNotCreated;
            cube.faces[size_t(i)] = face;
            p.destinations[size_t(i)] = face;
        }
    } else {
        output = newTiled();
        if (!output->create(R * U, S * U, bytes, background))
            return ImageNotCreated;
        p.destinations[0] = output;
    }

    int result = panorama->remapPanorama(progress, p);
    if (result != 0)
        return result;

    const QString fileName = node->expandFilename(item->filename(), true);
    // The check takes the plain expansion of the pattern, not fileName: a relative pattern
    // resolved to a full path would count as having left its folder.
    if (!transformationNameStaysInside(item->filename(), node->expandPlaceholders(item->filename()))) {
        if (errorText)
            *errorText = FhPanoramaExportTexts::tr(FhPanoramaExportTexts::nameRefused).arg(fileName);
        return SaveFailed;
    }
    if (plan.projection == 2) {
        if (U > 1) {
            for (int i = 0; i < 6; ++i) {
                if (progress) {
                    progress->setStep(i * R);
                    progress->setSteps(6);
                }
                FhTiledImageSPtr small = newTiled();
                if (!small->scaled(cube.faces[size_t(i)], progress, unsigned(plan.faceSize), unsigned(plan.faceSize)))
                    return ImageNotCreated;
                cube.faces[size_t(i)] = small;
            }
            if (progress) {
                progress->setStep(0);
                progress->setSteps(1);
            }
        }
        if (plan.kind == ThumbnailVideo3x2) {
            // Padding follows the reduction, so the border is 4 pixels in the final picture: a
            // face of 504 becomes 512, and three of them fill 1536.
            for (int i = 0; i < 6; ++i) {
                const FhImageSPtr padded = FhNodeImageRenderer::padImage(cube.faces[size_t(i)], 4);
                FhTiledImageSPtr stored = newTiled();
                if (!padded || !stored->create(padded->width(), padded->height(), 1))
                    return ImageNotCreated;
                stored->paste(0, 0, padded);
                cube.faces[size_t(i)] = stored;
            }
        }
        if (plan.kind == ThumbnailCubeFaces) {
            // The order has to match the face indices 0 to 5, since the same i picks the quality,
            // the file name and the heading.
            const QStringList qualityKeys{"front", "right", "back", "left", "top", "bottom"};
            for (int i = 0; i < 6; ++i) {
                const FhImageSPtr face = cube.faces[size_t(i)];
                if (progress) {
                    progress->setStep(i * face->width());
                    progress->setSteps(6);
                }
                // A face quality of 0 counts as not set, and the item's general quality is used.
                const int own = item->faceQuality()->getInt(qualityKeys.at(i).toLatin1(), 0);
                face->writerOptions().insert("progressive", item->progressiveJpeg());
                face->writerOptions().insert("quality", own != 0 ? own : item->quality());
                prepareForSave(*node, face, panorama);
                FhImageMetadata &m = *face->metadata();
                m.pitch = 0.0;
                m.roll = 0.0;
                m.writePanoramaTags = false;
                const double north = node->panNorth();
                // Side faces turn by 90 degrees each. With north 10 and pan 30 the front faces
                // 340, then 70, 160 and 250; top and bottom take the front's heading.
                m.heading = compassHeading(i < 4 ? north - pan + 90.0 * i : north - pan);
                const QString name = transformationFaceFileName(fileName, item->cubeFaceNaming(), i);
                qDebug().noquote() << FhPanoramaExportTexts::saveFile << name;
                // A failed face does not end the loop: the others are still tried, and errorText
                // names the last one that failed.
                if (!face->save(name, progress)) {
                    result = SaveFailed;
                    if (errorText)
                        *errorText = FhPanoramaExportTexts::tr(FhPanoramaExportTexts::cannotSave).arg(name);
                }
            }
            if (progress) {
                progress->setStep(0);
                progress->setSteps(1);
            }
            // A failed save outranks a cancel, so the caller still learns of it.
            if (result == 0 && progress && progress->isCanceled())
                result = Cancelled;
            return result;
        }
        output = newTiled();
        HlvCubeLayouts::assembleCubeLayout(cube, output, plan.kind, background);
    } else if (U > 1) {
        FhTiledImageSPtr small = newTiled();
        if (!small->scaled(output, progress, unsigned(output->width() / U), unsigned(output->height() / U)))
            return ImageNotCreated;
        output = small;
    }

    qDebug().noquote() << FhPanoramaExportTexts::saveFile << fileName;
    prepareForSave(*node, output, panorama);
    // The crop may hand back another image, so the writer options are set on its result and not
    // before.
    output = FhNodeImageRenderer::cropToViewLimits(*node, output, p, item->cropViewingLimits(), progress);
    if (!output)
        return ImageNotCreated;
    output->writerOptions().insert("progressive", item->progressiveJpeg());
    output->writerOptions().insert("subsampling", plan.projection == 3 ? colorSubsamplingSetting() : true);
    output->writerOptions().insert("quality", item->quality());
    if (output->metadata()) {
        output->metadata()->pitch = 0.0;
        output->metadata()->roll = 0.0;
    }
    if (!output->save(fileName, progress)) {
        result = SaveFailed;
        if (errorText)
            *errorText = FhPanoramaExportTexts::tr(FhPanoramaExportTexts::cannotSave).arg(fileName);
    }
    if (result == 0 && progress && progress->isCanceled())
        result = Cancelled;
    return result;
}
