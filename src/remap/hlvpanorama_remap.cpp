// HlvPanorama's remap entry, the cube-to-equirectangular conversion and the
// worker run.

#include "fhsystem.h"
#include "hlvpanorama.h"
#include "xfmremapchain.h"
#include "xfmremapcontext.h"
#include "fhthreadstart.h"
#include "xfmremapthread.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QElapsedTimer>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Level of a tiled image to read; levels exist only once its pyramid is built.
int sourceLevel(const FhTiledImageSPtr &image, unsigned needed)
{
    // Without a pyramid the answer is level 0, so a source still lacking its reduced levels is
    // sampled at full size.
    if (!image || !image->hasPyramid())
        return 0;
    return xfmSourceLevel(image->levelSizes(), needed);
}

FhImageSPtr levelView(const FhTiledImageSPtr &image, int level)
{
    // Level 0 is the image itself, so it is handed on unwrapped; a higher level gets a new
    // FhTiledLevelImage that shares ownership of the tiled image.
    if (level <= 0)
        return image;
    return FhImageSPtr(new FhTiledLevelImage(FhImageSPtr(image), level));
}

bool usableFace(const FhTiledImageSPtr &face)
{
    return face && face->width() > 0 && face->height() > 0 && face->loadState() == FhImage::LoadComplete
           && face->isTiled();
}

// Aspect of an automatically sized destination.
double autoSizeAspect(int projection)
{
    // Width over height: a height of 1000 gives a width of 2000 for projections 1 and 11, and 3000
    // for projection 8. Projection 3 is six times as tall as it is wide.
    switch (projection) {
    case 1:
    case 11:
        return 2.0;
    case 3:
        return 1.0 / 6.0;
    case 8:
        return 3.0;
    default:
        return 1.0;
    }
}

} // namespace

// Checks the source and first destination, assembles the chain, picks the source images at a
// fitting level, then sizes the destinations and runs the blocks. Each stage runs only while
// result is 0. The returns before progress->start() need no matching stop().
int HlvPanorama::remapPanorama(FhProgressSPtr progress, const XfmRemapParameters &p)
{
    const int type = m_panoramaType;
    if (type < TypeEquirectangular || type > TypeFlat)
        return 99;
    // Indexing faces[0] fills an unused slot with an empty image, so for cube faces it is the
    // isEmpty() test that turns away a panorama without faces.
    if (type == TypeCubeFaces ? (!faces[0] || faces[0]->isEmpty()) : (!m_image || m_image->isEmpty()))
        return 99;
    FhImageSPtr first = p.destinations[0];
    if (!first)
        return 2;

    if (progress) {
        progress->setLabel(tr("Remapping..."));
        progress->start();
    }
    qDebug() << "Start remap";

    // Each destination takes the profile of the face with its own index, or of the main image for
    // the other types. Destinations past the first may be null and are skipped.
    for (int i = 0; i < 6; ++i)
        if (FhImageSPtr d = p.destinations[size_t(i)])
            d->copyProfileFrom(type == TypeCubeFaces ? FhImageSPtr(faces[size_t(i)]) : FhImageSPtr(m_image));

    QElapsedTimer timer;
    timer.start();
    auto context = std::make_unique<XfmRemapContext>();
    context->setLimitSource(p.limitSource);
    const double aspect = p.autoSize ? autoSizeAspect(p.projection)
                                     : double(first->width()) / double(std::max(1, first->height()));

    // The chain comes before any source image because its scale decides which pyramid level is
    // read.
    int result = assembleRemapChain(*context, p, QSize(first->width(), first->height()),
                                    XfmRemapSource{type, cylinderHfov});
    if (result == 0) {
        const float s = context->sourceScale();
        const unsigned needed = xfmNeededSourceWidth(first->width(), s);

        if (p.useVideo && p.video) {
            FhImageSPtr frame = p.video->currentFrame();
            if (!frame || frame->isEmpty())
                result = 99;
            else
                context->setSourceImage(0, frame, true);
        } else if (type == TypeCubeFaces) {
            // One level, taken from face 0, serves all six faces of either eye. Slots 6 to 11 hold
            // the second eye, so with rightEye source 2 comes from slot 8.
            const int level = sourceLevel(faces[0], needed);
            const int firstFace = p.rightEye ? 6 : 0;
            for (int i = 0; i < 6; ++i) {
                const FhTiledImageSPtr face = faces[size_t(firstFace + i)];
                if (usableFace(face))
                    context->setSourceImage(i, levelView(face, level), true);
                else
                    result = 12;
            }
        } else {
            const FhTiledImageSPtr source = p.rightEye ? secondaryImage : m_image;
            if (!source || source->isEmpty()) {
                result = 99;
            } else {
                context->setSourceImage(0, levelView(source, sourceLevel(source, needed)), true);
            }
        }

        // The height follows the source height divided by the scale, enlarged at most four times.
        // A source height of 2000 at scale 2 gives 1000, and with aspect 2 a width of 2000; at
        // scale 0.1 the factor is 4, not 10. This must precede the block split, which works on the
        // final destination size.
        if (result == 0 && p.autoSize) {
            const double h = std::floor(context->sourceSize().height() * std::min(1.0 / double(s), 4.0));
            const double w = std::floor(h * aspect);
            for (const FhImageSPtr &d : p.destinations)
                if (d)
                    d->create(int(w), int(h), d->bytesPerChannel(), FhColorF(0, 0, 0, 0));
        }

        if (result == 0) {
            for (int i = 0; i < 6; ++i)
                context->setDestinationImage(i, p.destinations[size_t(i)]);
            if (p.destinations[0])
                context->setDestinationSize(QSize(p.destinations[0]->width(), p.destinations[0]->height()));
            // The block size is fitted to the thread count before the split, and the total is read
            // only after it, when the blocks exist.
            context->fitBlocksTo(RemapWidth::threads());
            context->splitIntoBlocks();
            if (progress)
                progress->setMaximum(context->cursor()->totalBlocks());
            qDebug() << "prepare: " << timer.restart() << " ms";
            runRemapThreads(progress, context.get());
            qDebug() << "execute: " << timer.elapsed() << " ms";
        }
    }

    for (const FhImageSPtr &d : p.destinations)
        if (d && p.buildPyramid)
            d->buildPyramid(progress);
    // Cancellation is looked at last, so 10 replaces whatever result the earlier stages left.
    if (progress) {
        if (progress->isCanceled())
            result = 10;
        progress->stop();
    }
    return result;
}

// Assembles the same chain as a remap in a throwaway context without images, so a caller learns
// the width before any pixels are loaded.
unsigned HlvPanorama::neededSourceWidth(const XfmRemapParameters &parameters, QSize destination) const
{
    XfmRemapContext context;
    if (assembleRemapChain(context, parameters, destination, XfmRemapSource{m_panoramaType, cylinderHfov}) != 0)
        return 0;
    return xfmNeededSourceWidth(destination.width(), context.sourceScale());
}

// Renders through remapPanorama() once per eye. The type has to stay TypeCubeFaces during both
// passes, since that is what makes the remap read the faces instead of m_image, which is the
// destination here.
int HlvPanorama::convertCubeToEquirectangular(FhProgressSPtr progress, int width, float levelPitch,
                                              float levelRoll)
{
    if (m_panoramaType != TypeCubeFaces || !faces[0])
        return 99;
    const int bytesPerChannel = faces[0]->bytesPerChannel();
    auto makeImage = [&]() -> FhTiledImageSPtr {
        FhTiledImageSPtr image(new FhTiledImage());
        // The height is half the width, rounded down: 4096 gives 2048.
        image->create(width, width / 2, bytesPerChannel, FhColorF(0, 0, 0, 1));
        if (image->isEmpty())
            return FhTiledImageSPtr();
        image->fill(FhColorF(0, 0, 0, 1));
        return image;
    };
    FhTiledImageSPtr primary = makeImage();
    if (!primary)
        return 1001;
    m_image = primary;
    if (stereo) {
        FhTiledImageSPtr secondary = makeImage();
        if (!secondary)
            return 1001;
        secondaryImage = secondary;
    }
    XfmRemapParameters p(1);
    p.fov = 360.0f;
    p.fovMode = 1;
    p.levelPitch = levelPitch;
    p.levelRoll = levelRoll;
    p.destinations[0] = m_image;
    int result = remapPanorama(progress, p);
    // The second pass reuses the parameters and changes just the destination and the eye, so both
    // eyes get the same levelling. It is left out when the first pass fails or is cancelled.
    if (stereo && result == 0) {
        p.destinations[0] = secondaryImage;
        p.rightEye = true;
        result = remapPanorama(progress, p);
    }
    return result;
}

namespace {
// 0: every core.
thread_local int remapWidth = 0;
} // namespace

// Saves the width in force so that nested objects restore it. The value is per thread, so an
// object must be destroyed on the thread that made it, innermost first.
HlvPanorama::RemapWidth::RemapWidth(int threads) : m_previous(remapWidth)
{
    remapWidth = std::max(0, threads);
}

HlvPanorama::RemapWidth::~RemapWidth()
{
    remapWidth = m_previous;
}

int HlvPanorama::RemapWidth::threads()
{
    const int all = std::max(1, idealThreadCount());
    // On 8 cores a width of 2 gives 2, a width of 16 gives 8, and 0 gives all 8.
    return remapWidth > 0 ? std::min(remapWidth, all) : all;
}

// Starts up to RemapWidth::threads() workers on one shared context, then stays on the calling
// thread, passing progress out and cancellation in until they finish. It returns or throws only
// once the started workers have ended.
void HlvPanorama::runRemapThreads(FhProgressSPtr progress, XfmRemapContext *context)
{
    const int n = RemapWidth::threads();
    context->ref();
    std::vector<std::unique_ptr<XfmRemapThread>> workers;
    workers.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        auto worker = std::make_unique<XfmRemapThread>(context);
        // A worker the system refused takes no blocks (the others take
        // them all) and is not waited for; its reference is dropped.
        if (!FhThreadStart::start(*worker)) {
            context->deref();
            break;
        }
        workers.push_back(std::move(worker));
    }
    const XfmBlockCursorSPtr cursor = context->cursor();
    if (workers.empty()) {
        // No thread at all: the blocks are remapped here, unless the run
        // stops for want of it.
        if (cursor && progress && progress->isCanceled())
            cursor->cancel();
        context->processBlocks();
        return;
    }
    bool running;
    do {
        running = false;
        for (auto &worker : workers) {
            if (progress && cursor) {
                if (progress->isCanceled())
                    cursor->cancel();
                progress->setValue(cursor->blocksDone());
            }
            // At most one worker is waited for in a pass, for up to 10 ms, so cancellation and
            // progress are looked at again soon. The loop ends after a pass that finds no worker
            // working.
            if (!running && worker->isWorking()) {
                worker->wait(QDeadlineTimer(10));
                running = true;
            }
        }
        keepAwake();
    } while (running);
    // All workers are joined before an error is rethrown, because the caller destroys the context
    // while unwinding and none may still be using it. With several errors, the first in worker
    // order is thrown.
    for (auto &worker : workers)
        worker->wait();
    for (auto &worker : workers)
        if (const std::exception_ptr error = worker->error())
            std::rethrow_exception(error);
    workers.clear();
}
