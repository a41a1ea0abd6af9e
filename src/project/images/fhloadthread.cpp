/*
 * Worker side of the load queue: each thread takes a node with the snapshot captured for it, reads
 * its pixels, and hands the result back before it takes another. The node's input type picks the
 * road: one image read as it is, a crop pasted into a full canvas, a stereo pair split in two, or
 * cube faces. Patches are painted after the read, and only then are the panorama's flags published
 * under the queue's mutex. With no node to load, the thread waits briefly and runs the idle
 * checks.
 */
#include "fhloadthread.h"

#include "fhenumtables.h"
#include "fhimagemetadata.h"
#include "fhloadthreadwork.h"
#include "fhprojectoptions.h"
#include "fhrunfailure.h"
#include "fhnodeimagerenderer.h"
#include "fhnodeimagetexts.h"
#include "fhnodeinputreader.h"
#include "fhnodepatches.h"
#include "hlvcropplacement.h"
#include "hlvcubelayouts.h"
#include "hlvpanorama.h"
#include "hlvpanoramaproject.h"
#include "hlvstreamedfloor.h"

#include <QDateTime>
#include <QDebug>
#include <QMutexLocker>

namespace {

using namespace FhNodeImageTexts;


// True once the image holds pixels. A null image fails, and so does a read that reports success
// but leaves the image empty.
bool readPixels(const FhImageSPtr &image, const FhProgressSPtr &progress)
{
    if (!image)
        return false;
    if (image->loadState() == FhImage::LoadComplete)
        return true;
    // Read whole: a budget below that road's floor is said before the read.
    HlvStreamedFloor::wholeReadOf(image->sourcePath()).sayForTheBudget(image->sourcePath());
    return image->load(image->sourcePath(), progress) && !image->isEmpty();
}

} // namespace

FhLoadThread::FhLoadThread(FhLoadThreadWork *work) : m_work(work)
{
    // Taken once at construction: a later change of the option reaches only threads made after it.
    m_autoReload = FhProjectOptions::current().autoReload;
}

FhLoadThread::~FhLoadThread() = default;

void FhLoadThread::run()
{
    while (!m_work->isStopRequested()) {
        FhNodeLoadSnapshot snapshot;
        // Null when the queue is empty, but also when the node taken is being loaded by another
        // thread; that node is queued again, and this thread idles meanwhile.
        const FhPanoramaNodeSPtr node = m_work->takeNext(this, snapshot);
        if (node && node->panorama()) {
            // Stands until loadPixels returns, so a throw leaves the load failed with no
            // assignment in the catch.
            int result = FhNodeLoadResult::Failed;
            // A reader that throws fails this node's load; the thread and
            // the program go on.
            try {
                result = loadPixels(m_work, node, snapshot);
            } catch (...) {
                const FhImageSPtr image = node->panorama()->primaryImage();
                // Noted before finishLoad wakes the waiters, so they find the text along with the
                // result.
                m_work->recordFailure(node.data(),
                                      FhRunFailure::sentence(std::current_exception(), FhRunFailure::Action::Read,
                                                             image ? image->sourcePath() : QString()));
            }
            m_work->finishLoad(this, node.data(), result);
            continue;
        }
        // A node without a panorama has nothing to read, but must still be finished: that stores
        // its result and frees currentNode.
        if (node)
            m_work->finishLoad(this, node.data(), FhNodeLoadResult::Loaded);
        m_work->waitWhileIdle(10);
        m_work->runIdleDuties(this);
    }
}

int FhLoadThread::loadPixels(FhLoadThreadWork *work, const FhPanoramaNodeSPtr &node,
                             const FhNodeLoadSnapshot &snapshot)
{
    const QSharedPointer<HlvPanorama> panorama = node->panorama();
    const FhProgressSPtr progress = node->progress();
    {
        // The queue tests these flags under the same mutex before it lets pixels go; the long
        // reading below runs unlocked.
        QMutexLocker locker(&work->mutex());
        panorama->complete = false;
        panorama->decoded = false;
        panorama->primaryFirst = snapshot.swapEyes;
        node->setLoadStartTime(QDateTime::currentDateTime());
    }
    if (progress)
        progress->start();

    bool ok = true;
    // The type as it was before the read: the branches below go by it even after the panorama's
    // own type is changed.
    const int type = panorama->panoramaType();
    if (type == HlvPanorama::TypeEquirectangular || type == HlvPanorama::TypeCylindrical
        || type == HlvPanorama::TypeFlat) {
        FhImageSPtr img = panorama->primaryImage();
        bool done = false;
        // A crop that does not fit is read as the plain image, never as a stereo pair.
        const bool stitched = img && FhNodeInputReader::hasCropInfo(*img) && snapshot.inputType == InputTypeAuto;
        if (stitched) {
            const HlvCropPlacement placement = HlvCropPlacement::of(*img);
            // The canvas is made before the pixels are read; if none can be made, done stays false
            // and the plain read at the end of this branch takes over.
            if (FhTiledImageSPtr whole = placement.isValid() ? placement.makeWhole(img) : FhTiledImageSPtr()) {
                panorama->setPrimaryImage(whole);
                panorama->setPanoramaType(HlvPanorama::TypeEquirectangular);
                panorama->setStereoFormat(7);
                ok = readPixels(img, progress);
                if (ok) {
                    placement.paste(*whole, img);
                    whole->buildPyramid(progress);
                }
                // Copied after a failed read too, so the canvas never claims more than its source
                // has.
                whole->setLoadState(img->loadState());
                done = true;
            }
        }
        // Two 2:1 views stacked make a square, side by side they make 4:1: 6000 x 6000 holds two
        // of 6000 x 3000, and 8000 x 2000 two of 4000 x 2000.
        if (!done && !stitched && img && type == HlvPanorama::TypeEquirectangular
            && (img->width() == img->height() || img->width() == 4 * img->height())) {
            panorama->setPanoramaType(HlvPanorama::TypeEquirectangular);
            panorama->setStereoFormat(7);
            panorama->stereo = true;
            ok = readPixels(img, progress);
            if (ok)
                HlvCubeLayouts::splitStereoEquirectangular(*panorama, img);
            done = true;
        }
        if (!done)
            ok = readPixels(img, progress);
    } else if (type == HlvPanorama::TypeCubeFaces) {
        if (panorama->stereoFormat() == 19) {
            for (int j = 0; j < 6; ++j) {
                if (progress) {
                    progress->setSteps(6);
                    progress->setStep(j);
                }
                const FhTiledImageSPtr face = panorama->faces[size_t(j)];
                // A face left out of the input ("." or empty) stays empty.
                if (face && !face->sourcePath().isEmpty())
                    ok = readPixels(face, progress) && ok;
            }
        } else {
            const FhImageSPtr img = panorama->primaryImage();
            // An image already complete is neither read nor laid out again; ok stays true and the
            // pyramids are still built.
            if (img && img->loadState() != FhImage::LoadComplete) {
                ok = readPixels(img, progress);
                if (ok)
                    HlvCubeLayouts::setInputImage(*panorama, panorama->stereoFormat(), img);
            }
            if (ok)
                panorama->buildPyramids(FhProgressSPtr());
        }
    }
    // After six faces the progress stands at step 5 of 6; patch painting starts again on a single
    // step.
    if (progress) {
        progress->setSteps(1);
        progress->setStep(0);
    }

    // Sampled once, so the result and the flags below agree even if a cancel arrives later.
    const bool canceled = progress && progress->isCanceled();
    int result = FhNodeLoadResult::Loaded;
    if (ok && !canceled) {
        FhPatchRecord record;
        // Taken before the painting, so an edit made during it has a later time than the one
        // published.
        const QDateTime patchTime = QDateTime::currentDateTime();
        FhNodePatches::applyPatches(*panorama, snapshot.patches, progress, record);
        QMutexLocker locker(&work->mutex());
        FhNodePatches::publish(*node, record, patchTime);
    } else if (!ok && !canceled) {
        result = FhNodeLoadResult::Failed;
    }
    if (progress)
        progress->stop();

    // A canceled load returns Loaded yet is not decoded: it ends complete, still marked loading,
    // with no error shown.
    const bool decoded = result == FhNodeLoadResult::Loaded && !canceled;
    // The previews are fitted and packed before the node is said to be
    // loaded: a caller that waited for the load finds them as they stay.
    if (decoded)
        FhNodeImageRenderer::fitPreviewsToThumbnail(*panorama);
    {
        QMutexLocker locker(&work->mutex());
        panorama->decoded = decoded;
        panorama->loading = !panorama->decoded;
        panorama->complete = true;
    }
    // Readable without the lock: releasePixels leaves a node alone while a thread has it as
    // currentNode, which lasts until finishLoad.
    if (panorama->decoded) {
        emit node->previewUpdated(node.data());
        emit node->imageUpdated();
    } else if (result != FhNodeLoadResult::Loaded) {
        // A failed read is a failed load: say so instead of showing blank tiles.
        const FhImageSPtr image = panorama->image();
        const QString name = image ? image->sourcePath() : QString();
        const QString text = FhNodeInputReader::unreadableText(name, image.data());
        if (progress)
            progress->setError(text);
        // Takes the queue's mutex itself, so it must stay outside the locked blocks.
        work->recordFailure(node.data(), text);
        // The message is queued to the project's thread and runs after this function may have
        // returned, hence the text captured by value.
        if (HlvPanoramaProject *project = work->project())
            QMetaObject::invokeMethod(
                project, [project, text]() { emit project->showErrorMessage(text, false); }, Qt::QueuedConnection);
    }
    return result;
}
