/*
 * Paints patches into a panorama. For each patch preparePatchImage makes a flat picture, loaded
 * from a file or rendered out of the panorama itself, and applyPatch projects it back at the
 * patch's angles and field of view. Patches run in list order, so each starts from the panorama as
 * the earlier ones left it. Times and failure texts gather in an FhPatchRecord and reach the node
 * only when publish copies them over. The same steps also write one patch alone to a file, or
 * extract its view as a flat picture.
 */
#include "fhnodepatches.h"

#include "fhenumtables.h"
#include "fhimagefilters.h"
#include "fhimagemetadata.h"
#include "fhloadthreadwork.h"
#include "fhnodeimageloader.h"
#include "fhnodeimagetexts.h"
#include "fhnodeinputreader.h"
#include "fhnodeloadsnapshot.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramanode.h"
#include "fhpatchremap.h"
#include "hlvpanorama.h"
#include "hlvpanoramaproject.h"

#include <QFileInfo>
#include "fhangles.h"

#include <algorithm>
#include <cmath>

namespace {

using FhAngles::pi;

// Setting the low four bits of v - 1 and adding one gives the next multiple of 16 and keeps a
// multiple as it is: 17 goes to 16, 31, 32, while 16 goes to 15, 15, 16.
unsigned roundUp16(unsigned v)
{
    return v == 0 ? 0 : ((v - 1) | 15u) + 1;
}

// The projection is 0 when a picture is painted back and 4 to 7 when a view is taken out of the
// panorama. Both directions must use the same angles, or the picture would land beside the place
// it came from. The levelling angles keep their defaults unless the patch is applied after
// levelling.
XfmRemapParameters placement(int projection, const FhPatchSpec &patch)
{
    XfmRemapParameters p(projection);
    p.pan = float(patch.pan);
    p.tilt = float(patch.tilt);
    p.roll = float(patch.roll);
    p.fov = float(patch.fov);
    p.fovMode = 1;
    if (patch.applyAfterLevelling) {
        p.levelPitch = float(patch.levelPitch);
        p.levelRoll = float(patch.levelRoll);
    }
    return p;
}

// Gives false for a null pointer as well as for a failed create.
bool createBlank(const FhImageSPtr &image, QSize size, int bytesPerChannel)
{
    return image && image->create(size.width(), size.height(), bytesPerChannel, FhColorF(0, 0, 0, 0));
}

void finishBlurred(const FhImageSPtr &image, const FhPatchSpec &patch, const FhProgressSPtr &progress)
{
    if (!image || image->isEmpty())
        return;
    // The nadir kind is replaced by its circular cover and returns here, so blurIntensity has no
    // effect on it.
    if (patch.kind == PatchItemBlurNadir) {
        FhImageSPtr covered(new FhTiledImage());
        image->circularCover(covered, progress);
        image->copyFrom(covered);
        return;
    }
    FhImageFilters::gaussianBlurBox(*image, FhNodePatches::blurRadius(image->width(), image->height(), patch.blurIntensity),
                                    progress);
    // Masked after the blur, so the blur does not smear the edge of the circle.
    if (patch.kind == PatchItemBlurCircle)
        image->maskCircle(10.0f);
}

// The sentence of a patch file that gave no picture.
QString unreadablePatch(const FhPatchSpec &patch, const FhImage *image)
{
    const QString name = patch.expandedFilename;
    // A missing file gets its own text. For one that exists the reader may find no reason, and the
    // general text below then fills the gap.
    QString why = QFileInfo::exists(name) ? FhNodeInputReader::unreadableReason(name, image)
                                          : FhNodeImageTexts::tr(FhNodeImageTexts::doesNotExist);
    if (why.isEmpty())
        why = FhNodeImageTexts::tr(FhNodeImageTexts::fileUnreadable).arg(name);
    return FhNodeImageTexts::tr(FhNodeImageTexts::patchUnreadable).arg(name, patch.nodeTitle, why);
}

// Keeps the newest time seen. An invalid time, such as that of a missing file, changes nothing.
void noteFileTime(FhPatchRecord &record, const QDateTime &time)
{
    if (time.isValid() && (!record.latestFileTime.isValid() || record.latestFileTime < time))
        record.latestFileTime = time;
}

} // namespace

// A panorama without an image counts as width 0, which gives a size of 0 x 0.
QSize FhNodePatches::patchImageSize(const HlvPanorama &panorama, double fov, double aspectRatio)
{
    const FhImageSPtr image = panorama.image();
    return patchImageSize(panorama.panoramaType(), image ? image->width() : 0, panorama.cylinderHfov, fov,
                          aspectRatio);
}

// Sizes the flat picture so that its centre has about the panorama's own resolution; unit is the
// number of panorama pixels per radian. An equirectangular image 8000 wide has a unit of 1273.24,
// so a fov of 90 gives w = 2546.48, rounded to 2546 and then up to 2560. With an aspect ratio of
// 1.5 the height is 1698, then 1712. The sides are rounded separately, so the final ratio can
// differ slightly from the one asked for.
QSize FhNodePatches::patchImageSize(int panoramaType, int imageWidth, double cylinderHfov, double fov,
                                    double aspectRatio)
{
    double unit = 0.0;
    const double width = imageWidth;
    switch (panoramaType) {
    case HlvPanorama::TypeEquirectangular:
        unit = width / 6.283185307179586;
        break;
    case HlvPanorama::TypeCubeFaces:
        // A cube face spans 90 degrees and the tangent of 45 is 1, so half its width is its
        // distance in pixels.
        unit = width * 0.5;
        break;
    case HlvPanorama::TypeCylindrical:
        unit = cylinderHfov > 0 ? width / (cylinderHfov * pi / 180.0) : 0.0;
        break;
    // Other types leave unit at 0 and so give an empty size, as does a cylinder without a
    // horizontal angle.
    default:
        break;
    }
    const double w = 2.0 * std::tan(fov / 2.0 * pi / 180.0) * unit;
    const double h = aspectRatio > 0 ? std::floor(w / aspectRatio + 0.5) : 0.0;
    // A fov over 180 makes the tangent negative; the clamp to 0 comes before the conversion to
    // unsigned, which is undefined for such values.
    return QSize(int(roundUp16(unsigned(std::max(0.0, std::floor(w + 0.5))))),
                 int(roundUp16(unsigned(std::max(0.0, h)))));
}

// Takes a twentieth of width plus height, held between 6 and 50, as the radius for intensity 10
// and scales it down or up from there. For 320 x 240 the base is 28, so intensity 5 gives 14 and
// intensity 3 gives 8.4, cut to 8.
int FhNodePatches::blurRadius(int width, int height, int intensity)
{
    const unsigned base = (unsigned(width) + unsigned(height)) / 20u;
    return int(double(intensity) / 10.0 * double(std::clamp(base, 6u, 50u)));
}

// Fills the caller's images in place, right only for a stereo panorama, and notes the patch's
// source in the record. The panorama is only the source here; painting into it is left to the
// caller.
void FhNodePatches::preparePatchImage(HlvPanorama &panorama, const FhImageSPtr &left, const FhImageSPtr &right,
                                      const FhPatchSpec &patch, FhProgressSPtr progress, FhPatchRecord &record)
{
    const bool stereo = panorama.stereo;
    const int format = panorama.imageFormat();
    // Patches rendered from the panorama have no file of their own, so they are recorded under
    // this key, while image patches are recorded under their file name.
    const QString key = QLatin1Char('$') + patch.viewKey;
    switch (patch.kind) {
    case PatchItemMirrorBall:
    case PatchItemSphere:
    case PatchItemAngular: {
        const QSize size = patchImageSize(panorama, patch.fov, patch.aspectRatio);
        createBlank(left, size, format);
        if (stereo)
            createBlank(right, size, format);
        // Also protects the division by the width below. No source is recorded in this case.
        if (!left || left->isEmpty())
            return;
        const int projection = patch.kind == PatchItemMirrorBall ? 5 : (patch.kind == PatchItemSphere ? 6 : 7);
        XfmRemapParameters p = placement(projection, patch);
        // Four pixels as a fraction of the width, so the cropped edge stays the same in pixels at
        // every size.
        p.cropEdge = 4.0f / float(left->width());
        p.flip = true;
        // The parameter falls as the view widens: a fov of 90 gives 0.75 and 180 gives 0.5.
        if (projection == 5 || projection == 7)
            p.projectionParameter = float(1.0 - patch.fov / 360.0);
        p.destinations[0] = left;
        panorama.remapPanorama(progress, p);
        // The parameters are reused with only the eye and the destination changed, so both eyes
        // get the same placement.
        if (stereo && right) {
            p.rightEye = true;
            p.destinations[0] = right;
            panorama.remapPanorama(progress, p);
        }
        record.sources.insert(key, patch.lastModified);
        return;
    }
    case PatchItemBlurSquare:
    case PatchItemBlurCircle:
    case PatchItemBlurNadir: {
        const QSize size = patchImageSize(panorama, patch.fov, patch.aspectRatio);
        // An image that already has the right size and depth is drawn over instead of being made
        // anew. Only left is compared, so a caller passing ready images must give right the same
        // size and format.
        if (left && (left->width() != size.width() || left->height() != size.height()
                     || left->bytesPerChannel() != format)) {
            createBlank(left, size, format);
            if (stereo)
                createBlank(right, size, format);
        }
        XfmRemapParameters p = placement(4, patch);
        p.destinations[0] = left;
        if (left && !left->isEmpty())
            panorama.remapPanorama(progress, p);
        if (stereo && right && !right->isEmpty()) {
            p.rightEye = true;
            p.destinations[0] = right;
            panorama.remapPanorama(progress, p);
        }
        // Follows both remaps, because the blur and the cover are worked out from the rendered
        // pixels.
        finishBlurred(left, patch, progress);
        if (stereo)
            finishBlurred(right, patch, progress);
        record.sources.insert(key, patch.lastModified);
        return;
    }
    case PatchItemImage: {
        const QString name = patch.expandedFilename;
        const QDateTime fileTime = QFileInfo(name).fileTime(QFileDevice::FileModificationTime);
        noteFileTime(record, fileTime);
        // The time the file had when it was read: a picture replaced by
        // another, older or newer, no longer has it.
        const QDateTime recorded = fileTime.isValid() ? fileTime : patch.lastModified;
        // Recorded before the load is tried, so a file that cannot be read has an entry too.
        if (!name.isEmpty())
            record.sources.insert(name, recorded);
        // A patch without a file name is no failure: the images stay as they were and no text is
        // added.
        if (name.isEmpty())
            return;
        // An unreadable file leaves an empty image, which paints nothing,
        // and says which patch of which node it was. A canceled load says
        // nothing: the next load reads it again.
        const auto failed = [&](const FhImage *image) {
            if (!(progress && progress->isCanceled()))
                record.failures.append(unreadablePatch(patch, image));
        };
        if (stereo) {
            FhImageSPtr both(new FhTiledImage());
            if (!both->load(name, progress) || both->isEmpty()) {
                failed(both.data());
                return;
            }
            // A stereo patch file holds the left eye in its left half and the right eye in its
            // right half. For a width of 2001 each half is 1000 wide, and pasting at -1000 moves
            // column 1000 to column 0 of the right eye. The odd last column belongs to neither.
            const QSize half(int(unsigned(both->width()) / 2u), both->height());
            if (left && createBlank(left, half, both->bytesPerChannel()))
                left->paste(0, 0, both);
            if (right && createBlank(right, half, both->bytesPerChannel()))
                right->paste(-half.width(), 0, both);
        } else if (left) {
            if (!left->load(name, progress) || left->isEmpty())
                failed(left.data());
        }
        return;
    }
    default:
        return;
    }
}

// False means that this patch added a failure text. An empty or flat panorama has nothing to paint
// and counts as success.
bool FhNodePatches::applyPatch(HlvPanorama &panorama, const FhPatchSpec &patch, FhProgressSPtr progress,
                               FhPatchRecord &record)
{
    if (panorama.isNull() || panorama.panoramaType() == HlvPanorama::TypeFlat)
        return true;
    FhImageSPtr left(new FhTiledImage());
    FhImageSPtr right(new FhTiledImage());
    const qsizetype failuresBefore = record.failures.size();
    preparePatchImage(panorama, left, right, patch, progress, record);
    // The record is shared by the whole list, so the count is compared with the one before; an
    // earlier patch's failure does not stop this one. A canceled load adds no text and is
    // therefore not reported as failed.
    if (record.failures.size() > failuresBefore)
        return false;
    XfmRemapParameters p = placement(0, patch);
    FhPatchRemap::remapPatchImage(panorama, progress, p, left);
    if (panorama.stereo) {
        p.rightEye = true;
        FhPatchRemap::remapPatchImage(panorama, progress, p, right);
    }
    return true;
}

bool FhNodePatches::applyPatches(HlvPanorama &panorama, const QList<FhPatchSpec> &patches, FhProgressSPtr progress,
                                 FhPatchRecord &record)
{
    if (panorama.isNull())
        return true;
    if (progress)
        progress->start();
    bool ok = true;
    // applyPatch stands before the && so that it runs even after a failure; the other way round,
    // one bad patch would skip the rest.
    for (const FhPatchSpec &patch : patches)
        ok = applyPatch(panorama, patch, progress, record) && ok;
    // Done once after the last patch, since each patch changes the pixels the smaller levels are
    // made from.
    if (!patches.isEmpty())
        panorama.buildPyramids(progress);
    if (progress)
        progress->stop();
    return ok;
}

void FhNodePatches::publish(FhPanoramaNode &node, const FhPatchRecord &record, const QDateTime &patchTime)
{
    // Replaces the whole map, so entries of patches that no longer exist disappear.
    node.patchSourceTimes() = record.sources;
    node.setPatchTime(patchTime);
    node.setPatchFailures(record.failures);
    if (HlvPanoramaProject *project = node.project()) {
        // Queued, so the signal is emitted from the project's own thread whichever thread
        // publishes. The text is captured by value because the record may be gone by then.
        for (const QString &text : record.failures)
            QMetaObject::invokeMethod(
                project, [project, text]() { emit project->showErrorMessage(text, false); }, Qt::QueuedConnection);
    }
    // The input time only moves forward: it becomes the newest patch file's time when that is
    // later or when none was set.
    if (record.latestFileTime.isValid()
        && (!node.inputFileTime().isValid() || node.inputFileTime() < record.latestFileTime))
        node.setInputFileTime(record.latestFileTime);
}

bool FhNodePatches::applyPatches(FhPanoramaNode &node, FhProgressSPtr progress)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    // Taken before the patches are read, so an edit made while they are being painted is later
    // than this time.
    const QDateTime patchTime = QDateTime::currentDateTime();
    FhPatchRecord record;
    bool ok = true;
    if (panorama)
        ok = applyPatches(*panorama, FhNodeLoadSnapshot::capture(node).patches, progress, record);
    // Runs without a panorama too, and then clears the node's earlier source times and failures.
    publish(node, record, patchTime);
    return ok;
}

// Draws one patch alone on an empty canvas as large as the panorama and saves that. True can also
// mean that there was nothing to write.
bool FhNodePatches::renderPatchImage(FhPanoramaNode &node, const FhPanoramaElementPatch &element,
                                     const QString &fileName, FhProgressSPtr progress)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    if (!panorama || panorama->isNull() || panorama->panoramaType() == HlvPanorama::TypeFlat)
        return true;
    const FhPatchSpec patch = FhPatchSpec::fromElement(node, element);
    FhImageSPtr left(new FhTiledImage());
    FhImageSPtr right(new FhTiledImage());
    FhPatchRecord record;
    preparePatchImage(*panorama, left, right, patch, progress, record);

    const FhImageSPtr source = panorama->primaryImage();
    if (panorama->panoramaType() == HlvPanorama::TypeCubeFaces || !source || source->isEmpty())
        return true; // six separate faces give no one image to write
    HlvPanorama target;
    FhTiledImageSPtr canvas(new FhTiledImage());
    if (!canvas->create(source->width(), source->height(), source->bytesPerChannel(), FhColorF(0, 0, 0, 0)))
        return false;
    // The canvas takes over the panorama's type and cylinder angle as well as its size, so the
    // patch falls on the same pixels as it would in the panorama.
    target.setPrimaryImage(canvas);
    target.setPanoramaType(panorama->panoramaType());
    target.cylinderHfov = panorama->cylinderHfov;
    FhPatchRemap::remapPatchImage(target, progress, placement(0, patch), left);
    canvas->copyProfileFrom(source);
    return canvas->save(fileName);
}

// Saves the patch's view as a flat picture under the element's file name. In stereo the eyes lie
// side by side, left first, the layout preparePatchImage splits again.
bool FhNodePatches::extractPatchImage(FhPanoramaNode &node, FhPanoramaElementPatch &element, FhProgressSPtr progress)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    if (!panorama || panorama->isNull())
        return false;
    const FhPatchSpec patch = FhPatchSpec::fromElement(node, element);
    const QSize size = patchImageSize(*panorama, patch.fov, patch.aspectRatio);
    const int format = panorama->imageFormat();
    XfmRemapParameters p = placement(4, patch);
    FhImageSPtr result(new FhTiledImage());
    if (!panorama->stereo) {
        if (!createBlank(result, size, format))
            return false;
        p.destinations[0] = result;
        panorama->remapPanorama(progress, p);
    } else {
        FhImageSPtr eye(new FhTiledImage());
        if (!createBlank(eye, size, format) || !createBlank(result, QSize(2 * size.width(), size.height()), format))
            return false;
        p.destinations[0] = eye;
        panorama->remapPanorama(progress, p);
        // One buffer serves both eyes, so the left must be pasted before the second remap draws
        // over it.
        result->paste(0, 0, eye);
        p.rightEye = true;
        panorama->remapPanorama(progress, p);
        result->paste(size.width(), 0, eye);
    }
    if (const FhImageSPtr source = panorama->image())
        result->copyMetadataFrom(source);
    // The metadata copied above belongs to the panorama; a flat view must not carry its panorama
    // tags or levelling angles.
    if (FhImageMetadataSPtr m = result->metadata()) {
        m->writePanoramaTags = false;
        m->pitch = 0.0;
        m->roll = 0.0;
        m->description = FhNodeImageTexts::tr(FhNodeImageTexts::patchDescription)
                             .arg(float(patch.pan), 0, 'g', -1)
                             .arg(float(patch.tilt), 0, 'g', -1)
                             .arg(float(patch.roll), 0, 'g', -1)
                             .arg(float(patch.fov), 0, 'g', -1)
                             .trimmed();
    }
    element.expandPositionPlaceholder();
    result->writerOptions().insert(QByteArrayLiteral("quality"), element.quality());
    const QString name = node.expandFilename(element.filename(), true);
    if (name.isEmpty() || !result->save(name, progress))
        return false;
    const QDateTime saved = QFileInfo(name).fileTime(QFileDevice::FileModificationTime);
    FhLoadThreadWork *work = FhNodeImageLoader::queue(node.project());
    if (work)
        work->mutex().lock(); // the load thread publishes the same map
    node.patchSourceTimes().insert(name, saved);
    if (work)
        work->mutex().unlock();
    return true;
}
