/*
 * Renders a frame as a chain: renderFrame turns the frame number into a time, renderFrameAt picks
 * the clip and its phase there, renderView draws one camera view into the caller's image, and
 * saveFrame writes the result. Times are in tenths of a second, counted on the whole time line or,
 * with currentClip set, from that clip's start. Ok with an image left empty means that nothing
 * shows at that time; such a frame writes no file. Set currentClip and videoFrames before
 * rendering.
 */
#include "fhanimationframerenderer.h"

#include "fhanimationkeyframecurve.h"
#include "fhanimationtexts.h"
#include "fhanimationtransition.h"
#include "fhnodeimageloader.h"
#include "fhoutputoptions.h"
#include "fhtiledimage.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutputanimation.h"
#include "hlvconfigpanoramaoutputtransition.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanorama.h"
#include "xfmremapparameters.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

using namespace FhAnimationResult;

namespace {

// Field of view of a clip whose track has no field-of-view keyframe.
constexpr double defaultFov = 70.0;

FhImageSPtr newImage()
{
    return FhImageSPtr(new FhTiledImage());
}

// Relies on the track being in time order: its last entry stands for the value at the end.
double latest(const FhAnimationTrack &track, double fallback)
{
    return track.isEmpty() ? fallback : track.last()->value;
}

double earliest(const FhAnimationTrack &track, double fallback)
{
    return track.isEmpty() ? fallback : track.first()->value;
}

// One camera position as renderView takes it; a and b go in as projectionA and projectionB.
struct View
{
    double pan = 0.0;
    double tilt = 0.0;
    double fov = defaultFov;
    int a = 0;
    int b = 0;
    double blend = 0.0;
};

View endView(const FhAnimationOutputClip &c)
{
    View v;
    v.pan = latest(c.panTrack, 0.0);
    v.tilt = latest(c.tiltTrack, 0.0);
    v.fov = latest(c.fovTrack, defaultFov);
    projectionAtTime(c.projectionTrack, c.end, v.a, v.b, v.blend);
    return v;
}

// Takes the first keyframe's value even when that keyframe lies after time 0.
View startView(const FhAnimationOutputClip &c)
{
    View v;
    v.pan = earliest(c.panTrack, 0.0);
    v.tilt = earliest(c.tiltTrack, 0.0);
    v.fov = earliest(c.fovTrack, defaultFov);
    projectionAtTime(c.projectionTrack, 0.0, v.a, v.b, v.blend);
    return v;
}

} // namespace

// Copies the list but not the clips, which must outlive the renderer, as must the output item.
FhAnimationFrameRenderer::FhAnimationFrameRenderer(HlvPanoramaProjectSPtr project,
                                                   HlvConfigPanoramaOutputAnimation *outputItem,
                                                   const QList<FhAnimationOutputClip *> &clips, int totalDuration)
    : m_project(project)
    , m_outputItem(outputItem)
    , m_clips(clips)
    , m_totalDuration(totalDuration)
{
}

int FhAnimationFrameRenderer::renderFrame(FhProgressSPtr progress, int frame)
{
    const int fps = std::max(1, m_outputItem->framerate());
    // Tenths of a second: frame 45 at 30 fps is 15.0, that is 1.5 s.
    const double t = 10.0 / fps * frame;
    const int samples = m_outputItem->motionBlurSamples();
    // Fewer than two samples have no spacing: such a frame is rendered sharp.
    if (!m_outputItem->enableMotionBlur() || samples < 2) {
        FhImageSPtr image = newImage();
        const int result = renderFrameAt(progress, t, image);
        return result == Ok ? saveFrame(progress, frame, image) : result;
    }
    // The shutter's open time, again in tenths: 180 degrees at 25 fps is 0.5 * 0.04 * 10 = 0.2.
    // Four samples then lie about 0.067 apart, from 0.1 before the frame's time to 0.1 after it.
    const double shutter = m_outputItem->motionBlurShutterAngle() / 360.0 * (1.0 / fps) * 10.0;
    const double step = shutter / (samples - 1);
    const double limit = currentClip ? currentClip->length : m_totalDuration;
    QList<FhImageSPtr> images;
    for (int i = 0; i < samples; ++i) {
        const double s = t - shutter / 2.0 + i * step;
        // Samples beyond either end are left out, not clamped: at frame 0 of the example above two
        // of the four remain, and only those are averaged.
        if (s < 0.0 || s >= limit)
            continue;
        FhImageSPtr sample = newImage();
        const int result = renderFrameAt(progress, s, sample);
        if (result != Ok)
            return result;
        // A phase that shows nothing adds nothing to the average.
        if (!sample->isEmpty())
            images.append(sample);
    }
    FhImageSPtr image = newImage();
    if (!images.isEmpty()) {
        // renderView creates each image in its panorama's own depth, so samples on both sides of a
        // clip change can differ. Such a mix is not blended; the middle sample stands for the
        // frame. Only the first and last sample are compared.
        if (images.first()->bytesPerChannel() == images.last()->bytesPerChannel()) {
            if (!image->combineImages(images, progress) || (progress && progress->isCanceled())) {
                // A blend the user stopped is a cancel, not a failure.
                if (progress && progress->isCanceled())
                    return Cancelled;
                lastError = FhAnimationTexts::tr(FhAnimationTexts::blendFailed);
                if (progress)
                    progress->setError(lastError);
                return BlendFailed;
            }
        } else {
            image = images.at(images.size() / 2);
        }
    }
    return saveFrame(progress, frame, image);
}

// local counts from the clip's start. Only the field of view has its empty track caught here, so a
// clip without such a keyframe gets 70.
int FhAnimationFrameRenderer::renderClipView(FhProgressSPtr progress, const FhAnimationOutputClip &c, double local,
                                             FhImageSPtr image)
{
    const double pan = keyframeValueAtTime(c.panTrack, local, 0, c.length, c.loop);
    const double tilt = keyframeValueAtTime(c.tiltTrack, local, 1, c.length, c.loop);
    const double fov = c.fovTrack.isEmpty() ? defaultFov : keyframeValueAtTime(c.fovTrack, local, 2, c.length, c.loop);
    int a = 0, b = 0;
    double blend = 0.0;
    projectionAtTime(c.projectionTrack, local, a, b, blend);
    return renderView(progress, c.nodeId, m_outputItem->width(), m_outputItem->height(), pan, tilt, fov, a, b, blend,
                      local, image);
}

// With currentClip set, only that clip's keyframes are drawn, without zoom-in or transition, and a
// time outside it gives OutsideClip. Otherwise a time that no clip covers returns Ok and leaves
// image untouched.
int FhAnimationFrameRenderer::renderFrameAt(FhProgressSPtr progress, double time, FhImageSPtr image)
{
    if (currentClip) {
        if (time < 0.0 || time >= currentClip->length)
            return OutsideClip;
        return renderClipView(progress, *currentClip, time, image);
    }
    int index = -1;
    for (int k = 0; k < m_clips.size(); ++k) {
        // The ranges are half open: at the moment one clip ends and the next starts, the next is
        // chosen. The first match wins if clips overlap.
        if (m_clips.at(k)->start <= time && time < m_clips.at(k)->end) {
            index = k;
            break;
        }
    }
    if (index < 0)
        return Ok;
    const FhAnimationOutputClip &c = *m_clips.at(index);
    const HlvConfigPanoramaOutputTransition *t = m_outputItem->transition();
    const bool zoomInOn = t && t->zoomInEnabled() != 0;
    const double local = time - c.start;
    // The clip's own keyframes run until the zoom-in starts or, without a zoom-in, for the clip's
    // length. A clip marked noTransition takes this way up to its end.
    if ((zoomInOn && time < c.zoomInStart) || (!zoomInOn && time < c.start + c.length) || c.noTransition || !t)
        return renderClipView(progress, c, local, image);
    if (zoomInOn && c.zoomInStart <= time && time < c.zoomInEnd) {
        View v = endView(c);
        const double lastFov = v.fov;
        // Linear from the last field of view to the zoom's: from 70 to 20 over the times 50 to 60,
        // time 55 gives 70 + 0.5 * (20 - 70) = 45. The condition above rules out a zero length.
        v.fov = lastFov + (time - c.zoomInStart) / (c.zoomInEnd - c.zoomInStart) * (t->zoomFov() - lastFov);
        return renderView(progress, c.nodeId, m_outputItem->width(), m_outputItem->height(), v.pan, v.tilt, v.fov,
                          v.a, v.b, v.blend, c.length, image);
    }
    if (time >= c.zoomInEnd)
        return renderTransition(progress, index, time, image);
    return Ok;
}

// Called only with a transition set and a time at or after the clip's zoomInEnd. Two movements are
// combined: the outgoing view blends into the incoming one (progress p), and the incoming view
// zooms to its own first field of view (progress q). zoomOutWait decides whether they overlap.
int FhAnimationFrameRenderer::renderTransition(FhProgressSPtr progress, int index, double time, FhImageSPtr image)
{
    const FhAnimationOutputClip &c = *m_clips.at(index);
    const HlvConfigPanoramaOutputTransition *t = m_outputItem->transition();
    const int w = m_outputItem->width();
    const int h = m_outputItem->height();
    const bool zoomInOn = t->zoomInEnabled() != 0;

    View o = endView(c);
    // The outgoing picture is frozen where the zoom-in left it, so nothing jumps when the
    // transition begins.
    if (zoomInOn)
        o.fov = t->zoomFov();
    // A clip with effects but nothing after it (the next element's node is
    // gone) holds its last view.
    if (index + 1 >= m_clips.size())
        return renderView(progress, c.nodeId, w, h, o.pan, o.tilt, o.fov, o.a, o.b, o.blend, c.length, image);
    FhImageSPtr outgoing = newImage();
    int result = renderView(progress, c.nodeId, w, h, o.pan, o.tilt, o.fov, o.a, o.b, o.blend, c.length, outgoing);
    if (result != Ok)
        return result;

    const FhAnimationOutputClip &n = *m_clips.at(index + 1);
    const View in = startView(n);
    const double nff = in.fov;
    const int mode = t->zoomOutEnabled();
    const int type = t->transitionType();
    const double zoomAfterFov = mode == 3 ? t->zoomAfterOutFov() : mode == 2 ? t->zoomAfterInFov() : 0.0;
    const double p = c.transitionEnd > c.zoomInEnd
        ? std::min((time - c.zoomInEnd) / double(c.transitionEnd - c.zoomInEnd), 1.0) : 1.0;
    double q = c.zoomOutEnd > c.zoomOutStart ? (time - c.zoomOutStart) / double(c.zoomOutEnd - c.zoomOutStart) : 1.0;
    // Captures q by reference, so the clamp further down takes effect. With zoomAfterFov 20, nff
    // 70 and q 0.25 it gives 0.75 * 20 + 0.25 * 70 = 32.5.
    const auto zoomOutFov = [&] { return (1.0 - q) * zoomAfterFov + q * nff; };
    const FhAnimationTransition::Settings settings = FhAnimationTransition::settingsOf(t, c.randomWipe);
    const bool zoomMode = mode == 2 || mode == 3;

    // The overlapping case: the next clip already zooms while it is blended in. q passes 1 when
    // the blend outlasts the zoom, hence the upper clamp.
    if (!t->zoomOutWait() && mode != 0 && type != 0) {
        q = std::min(q, 1.0);
        FhImageSPtr incoming = newImage();
        if (zoomMode) {
            result = renderView(progress, n.nodeId, w, h, in.pan, in.tilt, zoomOutFov(), in.a, in.b, in.blend, 0.0,
                                incoming);
            if (result != Ok)
                return result;
        }
        FhAnimationTransition::blendTransition(settings, incoming, outgoing, p, image);
        return Ok;
    }
    // Either the zoom-out's turn has come or type 0 has no blend: in modes 2 and 3 the next clip
    // is drawn alone, and the outgoing image is not used.
    if ((time >= c.zoomOutStart && mode != 0) || type == 0) {
        if (!zoomMode)
            return Ok;
        return renderView(progress, n.nodeId, w, h, in.pan, in.tilt, zoomOutFov(), in.a, in.b, in.blend, 0.0, image);
    }
    // The zoom-out still waits, so the next clip is held at the field of view where that zoom will
    // begin; blend and zoom then join without a jump. With mode 0 this is the clip's own first
    // field of view.
    const double fov = mode == 2 ? t->zoomAfterInFov() : mode == 3 ? t->zoomAfterOutFov() : nff;
    FhImageSPtr incoming = newImage();
    result = renderView(progress, n.nodeId, w, h, in.pan, in.tilt, fov, in.a, in.b, in.blend, 0.0, incoming);
    if (result != Ok)
        return result;
    FhAnimationTransition::blendTransition(settings, incoming, outgoing, p, image);
    return Ok;
}

// Draws one view: load the node's image, clamp the view, create the target, then crop a flat image
// or remap any other. A project or node that is gone returns Ok with image untouched. clipTime
// serves only to choose the moment of a video.
int FhAnimationFrameRenderer::renderView(FhProgressSPtr progress, const QString &nodeId, int width, int height,
                                         double pan, double tilt, double fov, int projectionA, int projectionB,
                                         double blend, double clipTime, FhImageSPtr image)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return Ok;
    const FhPanoramaNodeSPtr node = project->nodeById(nodeId);
    HlvConfigPanorama *view = node ? node->config() : nullptr;
    if (!node || !view)
        return Ok;
    // A photo replaced on disk since it was read is read again, once a
    // render, as the tour's writer reads it: the frames show the new one.
    const bool firstView = !m_checkedNodes.contains(nodeId);
    if (firstView)
        m_checkedNodes.insert(nodeId);
    if (firstView && FhNodeImageLoader::reloadIfReplaced(*node, true, false)) {
        FhNodeImageLoader::waitForImageLoaded(*node, FhProgressSPtr());
    } else if (!FhNodeImageLoader::isLoaded(*node)) {
        // Batch export starts with nothing loaded.
        FhNodeImageLoader::loadImage(*node, false, FhProgressSPtr(), true);
        FhNodeImageLoader::waitForImageLoaded(*node, FhProgressSPtr());
    }
    const QSharedPointer<HlvPanorama> panorama = node->panorama();
    if (!panorama)
        return RemapFailed;
    const bool isVideo = !view->input()->videoFile().isEmpty();
    if (isVideo && !m_video)
        m_video = FhVideoPanoramaSPtr::create();

    HlvConfigPanoramaViewingparameter *vp = view->viewingparameter();
    double fovMax = vp->fov()->maxForProjection(projectionA);
    // While two projections are mixed, the tighter limit applies: with 120 and 360 it is 120.
    if (projectionB != 0 && blend > 0.0)
        fovMax = std::min(fovMax, vp->fov()->maxForProjection(projectionB));
    HlvPanoramaView v{pan, tilt, fov, 0.0};
    const HlvPanoramaView minView{vp->pan()->minimum(), vp->tilt()->minimum(), vp->fov()->minimum(), 0.0};
    const HlvPanoramaView maxView{vp->pan()->maximum(), vp->tilt()->maximum(), fovMax, 0.0};
    // Keyframe and zoom values can lie outside the node's limits. The code below must therefore
    // use v, not the raw pan, tilt and fov.
    panorama->clampViews(v, minView, maxView, double(width) / double(std::max(1, height)), false);

    const int k = m_outputItem->oversampling() ? 2 : 1;
    const int depth = panorama->imageFormat();
    const FhColorF background(0.0f, 0.0f, 2.0f / 255.0f, 1.0f);
    if (!image->create(width * k, height * k, depth, background))
        return ImageNotCreated;

    if (panorama->panoramaType() == HlvPanorama::TypeFlat) {
        const FhImageSPtr source = panorama->image();
        if (!source || source->isEmpty())
            return RemapFailed;
        const double sw = source->width(), sh = source->height();
        // A field of view of 100 spans the full image height, and a pan or tilt of 10 moves the
        // crop left or up by a tenth of that height. Example: a 4000 x 2000 image, a 2:1 output,
        // fov 50, pan 10 and tilt 0 give hh 0.5, a 2, x 0.2 and y 0, so the crop runs from 800 to
        // 2800 across and from 500 to 1500 down.
        const double hh = v.fov / 100.0, a = double(width) / std::max(1, height);
        const double x = v.pan / 50.0, y = v.tilt / 50.0;
        const QRect crop(QPoint(int((sw + sh * (-hh * a - x)) / 2.0), int((sh + sh * (-hh - y)) / 2.0)),
                         QPoint(int((sw + sh * (hh * a - x)) / 2.0), int((sh + sh * (hh - y)) / 2.0)));
        FhImageSPtr scratch(new FhImage());
        if (crop.isEmpty() || !scratch->create(crop.width(), crop.height(), image->bytesPerChannel(), background))
            return ScratchFailed;
        // Parts of the rectangle beyond the image keep the background.
        const QRect inside = crop.intersected(QRect(0, 0, source->width(), source->height()));
        // If the crop starts at x = -50, inside starts at 0 and its pixels land at 50 in scratch,
        // which keeps the margin.
        if (!inside.isEmpty())
            scratch->copyRegionFrom(source, inside.x(), inside.y(), inside.width(), inside.height(),
                                    inside.x() - crop.x(), inside.y() - crop.y());
        if (!image->scaled(scratch, progress, unsigned(width), unsigned(height)))
            return ScaleFailed;
        return Ok;
    }

    XfmRemapParameters p(projectionA);
    p.secondProjection = projectionB;
    p.blend = float(blend);
    p.pan = float(v.pan);
    p.tilt = float(v.tilt);
    p.fov = float(v.fov);
    p.roll = 0.0f;
    p.fovMode = project->fovMode();
    p.levelPitch = float(view->input()->levelPitch());
    p.levelRoll = float(view->input()->levelRoll());
    p.destinations[0] = image;
    p.videoTime = clipTime / 10.0;

    // VideoFrames starts with -1 for rate and duration, so a node without usable values is drawn
    // from its own image. A duration of 0 passes, but then the time is not wrapped.
    const auto frames = videoFrames.constFind(nodeId);
    if (isVideo && frames != videoFrames.constEnd() && QFileInfo(frames->folder).isDir() && frames->fps > 0.0
        && frames->durationMs >= 0) {
        double s = clipTime / 10.0;
        const double d = frames->durationMs / 1000.0;
        // The video loops, and its frame files are numbered from 1: clipTime 125 is 12.5 s, which
        // wraps to 2.5 s in a 10 s video; at 25 fps that gives int(62.5) + 1 = 63.
        if (d > 0.0)
            s = std::fmod(s, d);
        const int n = int(s * frames->fps) + 1;
        FhImageSPtr frame = newImage();
        frame->load(QDir(frames->folder).absoluteFilePath(FhAnimationTexts::extractedFrameName(n)));
        // A frame that cannot be read leaves the node's own image in view.
        if (!frame->isEmpty()) {
            // One m_video serves all video nodes, so its frame has to be set before each remap
            // that uses it.
            m_video->setCurrentFrame(frame);
            p.useVideo = true;
            p.video = m_video;
        }
    }
    if (panorama->remapPanorama(progress, p) != 0)
        return RemapFailed;
    if (k == 2) {
        // The caller holds image itself, so the reduced picture is copied back into it.
        FhImageSPtr scratch = newImage();
        if (!scratch->create(width, height, image->bytesPerChannel(), background))
            return ScratchFailed;
        if (!scratch->scaled(image, progress, unsigned(width), unsigned(height)))
            return ScaleFailed;
        image->copyFrom(scratch);
    }
    return Ok;
}

QString FhAnimationFrameRenderer::expandedFilename() const
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return QString();
    return project->expandFilename(m_outputItem->filename(), true);
}

QString FhAnimationFrameRenderer::clipSuffix() const
{
    if (!currentClip)
        return QString();
    // One arg call takes both strings, so that a "%2" inside a node id is not replaced by the
    // title.
    return QStringLiteral("-%1-%2").arg(currentClip->nodeId, currentClip->title);
}

QString FhAnimationFrameRenderer::insertBeforeSuffix(const QString &path, const QString &text)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot in a folder name is no suffix: "out.v1/anim" gets the text appended, while
    // "out/anim.jpg" gets it before ".jpg". With neither slash nor dot both are -1, and the text
    // is appended too.
    if (dot <= slash)
        return path + text;
    return path.left(dot) + text + path.mid(dot);
}

bool FhAnimationFrameRenderer::isInFolder(const QString &path, const QString &folder)
{
    // Both sides are made absolute and cleaned, so that ".." steps are resolved before the
    // comparison. A file in a subfolder does not count as inside.
    const QString parent = QFileInfo(QDir::cleanPath(QFileInfo(path).absoluteFilePath())).absolutePath();
    return QDir::cleanPath(parent) == QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

QString FhAnimationFrameRenderer::framePath(int frame) const
{
    const QString expanded = expandedFilename();
    if (expanded.isEmpty())
        return QString();
    // For anim.jpg, node n1 and title Hall, frame 42 becomes anim-n1-Hall-000042.jpg; without a
    // current clip it is anim-000042.jpg.
    const QString number = QStringLiteral("%1").arg(frame, 6, 10, QLatin1Char('0'));
    const QString path = insertBeforeSuffix(expanded, clipSuffix() + QLatin1Char('-') + number);
    // A node id with a slash would write elsewhere.
    return isInFolder(path, QFileInfo(expanded).absolutePath()) ? path : QString();
}

int FhAnimationFrameRenderer::saveFrame(FhProgressSPtr progress, int frame, FhImageSPtr image)
{
    if (!image || image->width() == 0 || image->height() == 0)
        return Ok;
    const QString path = framePath(frame);
    if (path.isEmpty()) {
        lastError = FhAnimationTexts::tr(FhAnimationTexts::outsideFolder)
                        .arg(insertBeforeSuffix(expandedFilename(), clipSuffix()),
                             QFileInfo(expandedFilename()).absolutePath());
        if (progress)
            progress->setError(lastError);
        return SaveFailed;
    }
    // The output's name is the frames' pictures' name; a video name
    // ("anim.mp4") would write no picture and give no reason.
    static const QStringList pictureSuffixes = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                                QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("bmp")};
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!pictureSuffixes.contains(suffix)) {
        const QString taken = QStringLiteral(".jpg, .png, .tif or .bmp");
        lastError = suffix.isEmpty()
                        ? FhAnimationTexts::tr(FhAnimationTexts::noPictureSuffix)
                              .arg(QFileInfo(expandedFilename()).fileName(), QFileInfo(path).fileName(), taken)
                        : FhAnimationTexts::tr(FhAnimationTexts::notAPicture)
                              .arg(QFileInfo(expandedFilename()).fileName(), QFileInfo(path).fileName(), suffix, taken);
        if (progress)
            progress->setError(lastError);
        return SaveFailed;
    }
    const bool subsampling = FhOutputOptions::current().colorSubsampling;
    image->writerOptions().insert("subsampling", subsampling);
    image->writerOptions().insert("quality", m_outputItem->quality());
    image->writerOptions().insert("saveasstrip", true);
    if (!image->save(path, progress)) {
        // The save stops when the run is cancelled: that frame was not
        // refused by the disk, and the run says it was cancelled.
        if (progress && progress->isCanceled())
            return Cancelled;
        lastError = FhAnimationTexts::tr(FhAnimationTexts::frameNotWritten).arg(frame).arg(path);
        if (progress)
            progress->setError(lastError);
        return SaveFailed;
    }
    // Listed only after a successful save, and once per path even if a frame is rendered again.
    if (!writtenFiles.contains(path))
        writtenFiles.append(path);
    return Ok;
}
