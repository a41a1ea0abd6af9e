#include "fhnodeimageloader.h"

#include "fhimagemetadata.h"
#include "fhimagereaderwriter.h"
#include "fhenumtables.h"
#include "fhloadthreadwork.h"
#include "fhnodeimagerenderer.h"
#include "fhnodeimagetexts.h"
#include "fhnodeinputreader.h"
#include "fhnodeloadsnapshot.h"
#include "fhnodepatches.h"
#include "fhnodesources.h"
#include "fhoutputrecord.h"
#include "hlvconfigpanorama.h"
#include "hlvcropplacement.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvpanorama.h"
#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QMutexLocker>

namespace {

using namespace FhNodeImageTexts;

// Flags the load thread writes are read under the queue's mutex.
struct FlagLock
{
    explicit FlagLock(const FhPanoramaNode &node) : queue(FhNodeImageLoader::queue(node.project()))
    {
        if (queue)
            queue->mutex().lock();
    }
    ~FlagLock()
    {
        if (queue)
            queue->mutex().unlock();
    }
    FhLoadThreadWork *queue;
};

void later(QDateTime &latest, const QDateTime &t)
{
    if (t.isValid() && (!latest.isValid() || latest < t))
        latest = t;
}

} // namespace

FhLoadThreadWork *FhNodeImageLoader::queue(const HlvPanoramaProject *project)
{
    return project ? project->loadQueue() : nullptr;
}

QString FhNodeImageLoader::projectionNotice(const FhPanoramaNode &node)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    const HlvConfigPanoramaInput *input = node.config() ? node.config()->input() : nullptr;
    if (!panorama || !input || panorama->panoramaType() != HlvPanorama::TypeCylindrical)
        return QString();
    // Its header is enough: a node whose faces are rendered from its file
    // is never loaded. (A cylinder's load keeps the picture it opened.)
    const FhImageSPtr image = panorama->image();
    if (!image)
        return QString();
    return FhNodeInputReader::projectionNotice(input->inputType(), image->sourcePath(), image->width(),
                                               image->height(), FhNodeInputReader::hasCropInfo(*image));
}

bool FhNodeImageLoader::isReleased(const FhPanoramaNode &node)
{
    const FhLoadThreadWork *work = queue(node.project());
    return work && work->wasReleased(&node);
}

void FhNodeImageLoader::releaseReadPixels(FhPanoramaNode &node)
{
    HlvPanoramaProject *project = node.project();
    FhLoadThreadWork *work = queue(project);
    const FhPanoramaNodeSPtr shared = project ? sharedNode(*project, &node) : FhPanoramaNodeSPtr();
    if (!work || !shared)
        return;
    // The current node is the project's thread's to read.
    if (QThread::currentThread() == project->thread()) {
        work->releaseReadPixels(shared);
        return;
    }
    const FhPanoramaNodeWPtr weak = shared.toWeakRef();
    QMetaObject::invokeMethod(
        project, [work, weak] { work->releaseReadPixels(weak.toStrongRef()); }, Qt::QueuedConnection);
}

bool FhNodeImageLoader::isLoaded(const FhPanoramaNode &node)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    if (!panorama)
        return false;
    FlagLock lock(node);
    return panorama->isFullyLoaded() && !panorama->loading && panorama->decoded;
}

void FhNodeImageLoader::markNeedsReload(FhPanoramaNode &node)
{
    if (const QSharedPointer<HlvPanorama> panorama = node.panorama()) {
        FlagLock lock(node);
        panorama->loading = true;
    }
}

namespace {

// A stitcher's crop the load assembles into its full panorama.
bool isStitchedCrop(const FhImage &image, int inputType)
{
    return inputType == InputTypeAuto && FhNodeInputReader::hasCropInfo(image);
}

// A strip of one eye's six faces that the reader left header-only: its
// faces are still to be cut from its file.
bool isHeaderOnlyStrip(const HlvPanorama &panorama)
{
    const FhImageSPtr image = panorama.primaryImage();
    const int layout = panorama.stereoFormat();
    return panorama.panoramaType() == HlvPanorama::TypeCubeFaces && !panorama.stereo && image
           && (layout == ThumbnailHorizontalStrip || layout == ThumbnailVerticalStrip)
           && image->loadState() == FhImage::LoadHeader;
}

} // namespace

QString FhNodeImageLoader::streamedRoadRefusal(const FhPanoramaNode &node)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    HlvConfigPanorama *view = node.config();
    if (!panorama || !view)
        return QStringLiteral("no panorama");
    const HlvConfigPanoramaInput *input = view->input();
    const int inputType = input->inputType();
    const bool strip = isHeaderOnlyStrip(*panorama);
    if (inputType != InputTypeAuto && inputType != InputTypeEquirectangular && inputType != InputTypeCylindrical
        && !(strip && inputType == InputTypeStrip))
        return QStringLiteral("an input type that is not one picture of the sphere");
    if (!input->videoFile().isEmpty())
        return QStringLiteral("a video");
    {
        FlagLock lock(node);
        if (panorama->decoded)
            return QStringLiteral("decoded already");
    }
    const FhImageSPtr image = panorama->primaryImage();
    if (!image || image->loadState() != FhImage::LoadHeader || image->width() <= 0 || image->height() <= 0)
        return QStringLiteral("not opened header-only");
    // (A strip's faces have no file of their own: its picture's is looked at.)
    if (panorama->isDirty() || image->isFileNewer())
        return QStringLiteral("changed since it was opened");
    // The shapes the load takes as they are (or, of a crop, places in its
    // full panorama; of a strip, cuts into its faces): a full 2:1
    // equirectangular picture without a stereo layout, a crop that fits its
    // full panorama, a cylinder, a strip of one eye's faces.
    const int type = panorama->panoramaType();
    if (strip) {
        // (The reader keeps only such strips header-only.)
    } else if (isStitchedCrop(*image, inputType)) {
        if (!HlvCropPlacement::of(*image).isValid())
            return QStringLiteral("a crop that does not fit its full panorama");
    } else if (type == HlvPanorama::TypeEquirectangular) {
        if (panorama->stereoFormat() != 7 || panorama->stereo || image->width() != 2 * image->height())
            return QStringLiteral("not a full 2:1 equirectangular picture of one eye");
    } else if (type != HlvPanorama::TypeCylindrical) {
        return QStringLiteral("a cube layout or a flat picture");
    }
    // Only files whose codec hands its bands on as it reads them (JPEG, TIFF,
    // PNG, OpenEXR, Photoshop; of 8 or 16 bits or float) are decoded in
    // bands; others are read whole, their floor checked before.
    if (!readsInBands(QFileInfo(image->sourcePath()).suffix().toLower()))
        return QStringLiteral("a file kind that is not read in bands");
    if (!FhNodeLoadSnapshot::capture(node).patches.isEmpty())
        return QStringLiteral("patched");
    HlvPanoramaProject *project = node.project();
    const FhPanoramaNodeSPtr shared = project ? sharedNode(*project, &node) : FhPanoramaNodeSPtr();
    if (project && isNodeLoading(*project, shared))
        return QStringLiteral("being loaded");
    return QString();
}

bool FhNodeImageLoader::takesStreamedRoad(const FhPanoramaNode &node)
{
    return streamedRoadRefusal(node).isEmpty();
}

QString FhNodeImageLoader::streamedFileName(const FhPanoramaNode &node)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    const FhImageSPtr image = panorama ? panorama->primaryImage() : FhImageSPtr();
    return image ? image->sourcePath() : QString();
}

HlvCubeFaces::StreamedSource FhNodeImageLoader::streamedSource(const FhPanoramaNode &node)
{
    HlvCubeFaces::StreamedSource source;
    source.fileName = streamedFileName(node);
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    const FhImageSPtr image = panorama ? panorama->primaryImage() : FhImageSPtr();
    HlvConfigPanorama *view = node.config();
    if (!image || !view)
        return source;
    if (isHeaderOnlyStrip(*panorama)) {
        source.cubeLayout = panorama->stereoFormat();
        return source;
    }
    if (isStitchedCrop(*image, view->input()->inputType())) {
        source.placement = HlvCropPlacement::of(*image);
        return source;
    }
    source.panoramaType = panorama->panoramaType() == HlvPanorama::TypeCylindrical
                              ? int(HlvPanorama::TypeCylindrical)
                              : int(HlvPanorama::TypeEquirectangular);
    source.cylinderHfov = panorama->cylinderHfov;
    return source;
}

void FhNodeImageLoader::reportStreamedFailure(FhPanoramaNode &node, FhProgressSPtr progress, const FhImage *read)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    if (!read || read->readFailure().isEmpty())
        read = panorama ? panorama->primaryImage().data() : nullptr;
    const QString text = FhNodeInputReader::unreadableText(streamedFileName(node), read);
    if (progress)
        progress->setError(text);
    HlvPanoramaProject *project = node.project();
    if (FhLoadThreadWork *work = queue(project)) {
        work->recordResult(&node, FhNodeLoadResult::Failed);
        work->recordFailure(&node, text);
    }
    if (project)
        QMetaObject::invokeMethod(
            project, [project, text]() { emit project->showErrorMessage(text, false); }, Qt::QueuedConnection);
}

int FhNodeImageLoader::lastLoadResult(const FhPanoramaNode &node)
{
    FhLoadThreadWork *work = queue(node.project());
    return work ? work->lastResult(&node) : 0;
}

QString FhNodeImageLoader::lastLoadFailure(const FhPanoramaNode &node)
{
    FhLoadThreadWork *work = queue(node.project());
    return work ? work->lastFailure(&node) : QString();
}

void FhNodeImageLoader::recordReadWarning(FhPanoramaNode &node, const QString &warning)
{
    if (FhLoadThreadWork *work = queue(node.project()))
        work->recordReadWarning(&node, warning);
}

QStringList FhNodeImageLoader::readWarningTexts(const FhPanoramaNode &node)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    // Each file that warned, with what it said.
    QList<std::pair<QString, QString>> warned;
    auto add = [&warned](const QString &file, const QString &warning) {
        if (warning.isEmpty())
            return;
        for (const auto &seen : std::as_const(warned))
            if (seen.first == file)
                return;
        warned.append({file, warning});
    };
    FhLoadThreadWork *work = queue(node.project());
    if (const QString recorded = work ? work->lastReadWarning(&node) : QString(); !recorded.isEmpty())
        add(streamedFileName(node).isEmpty() ? node.inputFilename(true) : streamedFileName(node), recorded);
    if (panorama && isLoaded(node)) {
        // Every file the load read: the picture and the other eye's, or the
        // faces of a cube-face input (each a file of its own).
        QList<FhImageSPtr> images{panorama->primaryImage(), panorama->secondaryImage};
        if (panorama->panoramaType() == HlvPanorama::TypeCubeFaces)
            for (size_t slot = 0; slot < size_t(HlvPanorama::FaceSlots); ++slot)
                if (panorama->faces.has(slot))
                    images.append(panorama->faces[slot]);
        for (const FhImageSPtr &image : std::as_const(images))
            if (image)
                add(image->sourcePath().isEmpty() ? node.inputFilename(true) : image->sourcePath(),
                    image->readWarning());
    }
    QStringList texts;
    // A picture read in spite of damaged data is exported as decoded, but
    // not without a word.
    for (const auto &[file, warning] : std::as_const(warned))
        texts.append(QCoreApplication::translate("FhBatchSession", "The picture '%1' has damaged data (%2); "
                                                                   "it is exported as far as it could be decoded")
                         .arg(file, warning));
    return texts;
}

int FhNodeImageLoader::loadImage(FhPanoramaNode &node, bool readMetadata, FhProgressSPtr progress, bool front,
                                 bool deferStreamed)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    HlvPanoramaProject *project = node.project();
    FhLoadThreadWork *work = queue(project);
    const FhPanoramaNodeSPtr shared = project ? sharedNode(*project, &node) : FhPanoramaNodeSPtr();

    // The reader starts from a reset panorama: a load of this node still
    // running on the thread is cancelled and waited for first.
    if (work && shared) {
        work->remove(shared);
        if (work->isNodeLoading(shared)) {
            if (node.progress())
                node.progress()->setCanceled(true);
            while (work->isNodeLoading(shared))
                work->waitForChange(10);
        }
    }
    if (node.progress())
        node.progress()->setCanceled(false);
    if (!panorama)
        return FhNodeLoadResult::Loaded;

    // A sink of its own when none is given: what the read says of a failure
    // is kept for whoever builds from the node.
    const FhProgressSPtr sink = progress ? progress : FhProgressSPtr(new FhProgress);
    const QString errorBefore = sink->error();
    const int code = FhNodeInputReader::loadInputImage(node, readMetadata, sink);
    // The read starts from a reset panorama: one that failed leaves the node
    // without a picture, which is recorded so that whoever builds from the
    // node says so instead of leaving it out.
    if (work) {
        work->recordResult(&node, code);
        // Only what this read said: the sink may hold an earlier node's error.
        if (code != FhNodeLoadResult::Loaded && sink->error() != errorBefore)
            work->recordFailure(&node, sink->error());
    }
    if (code != FhNodeLoadResult::Loaded) {
        FlagLock lock(node);
        panorama->decoded = false;
        panorama->loading = true;
        return code;
    }

    const int state = panorama->loadState();
    if (state == FhImage::LoadHeader) {
        {
            FlagLock lock(node);
            panorama->loading = true;
            panorama->decoded = false;
            panorama->complete = false;
        }
        emit node.previewUpdated(&node);
        if (progress)
            progress->setLabel(tr(loadingImage));
        const bool isCurrent = project && project->currentNode().data() == &node;
        const bool immediately = project && !project->isImageLoadingSuspended() && project->loadImagesImmediately();
        const bool deferred = deferStreamed && takesStreamedRoad(node);
        if (work && project && (isCurrent || immediately || front) && !deferred)
            work->enqueue(project->nodeById(node.nodeId()), front);
    } else if (state == FhImage::LoadComplete) {
        const bool canceled = progress && progress->isCanceled();
        {
            FlagLock lock(node);
            panorama->decoded = !canceled;
        }
        bool stillCanceled = canceled;
        if (!canceled) {
            FhNodePatches::applyPatches(node, progress);
            stillCanceled = progress && progress->isCanceled();
        }
        {
            FlagLock lock(node);
            panorama->loading = stillCanceled;
            panorama->complete = true;
        }
        FhNodeImageRenderer::fitPreviewsToThumbnail(*panorama);
        emit node.previewUpdated(&node);
        emit node.imageUpdated();
    }
    updateCaptureDateTime(node);
    return code;
}

void FhNodeImageLoader::waitForImageLoaded(FhPanoramaNode &node, FhProgressSPtr progress)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    HlvPanoramaProject *project = node.project();
    FhLoadThreadWork *work = queue(project);
    // Before the flags are looked at: pixels the caller reads once this
    // returns are not let go meanwhile.
    if (work)
        work->markWanted(&node);
    if (!panorama || isLoaded(node))
        return;
    const FhPanoramaNodeSPtr shared = project ? sharedNode(*project, &node) : FhPanoramaNodeSPtr();
    // The pixels of a node on the thread read complete before the thread has
    // applied patches and published the node's flags: only a node that is
    // neither queued nor loading is judged by its image state alone.
    const bool pending = shared && work && (work->isNodeQueued(shared) || work->isNodeLoading(shared));
    const int state = panorama->loadState();
    if (state != FhImage::LoadHeader && state != FhImage::LoadPixels && !pending)
        return;
    if (progress)
        progress->start();
    if (!shared || !work)
        return; // nothing would ever load it
    if (work->prioritize(shared, true) && progress)
        progress->setLabel(tr(waitingForQueue));

    // Sleeps on the queue between checks; returns when the load has ended
    // whichever way, so a dropped or failed load does not hang the caller.
    while (!isLoaded(node)) {
        if (!work->isNodeQueued(shared) && !work->isNodeLoading(shared))
            return;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (progress) {
            if (node.progress() && work->isNodeLoading(shared))
                progress->assign(node.progress());
            if (progress->isCanceled())
                return;
        }
        work->waitForChange(10);
    }
}

int FhNodeImageLoader::loadImageNow(FhPanoramaNode &node, FhProgressSPtr progress)
{
    const int code = loadImage(node, false, progress, true);
    if (code != FhNodeLoadResult::Loaded)
        return code;
    waitForImageLoaded(node, progress);
    return isLoaded(node) ? FhNodeLoadResult::Loaded : FhNodeLoadResult::Failed;
}

bool FhNodeImageLoader::reloadIfReplaced(FhPanoramaNode &node, bool front, bool deferStreamed)
{
    if (node.inputFilename(true).isEmpty() || !isImageOutdated(node))
        return false;
    HlvPanoramaProject *project = node.project();
    FhLoadThreadWork *work = queue(project);
    loadImage(node, false, FhProgressSPtr(), front, deferStreamed);
    // Queued behind the others when the load itself would leave it header
    // only: a node off view still gets its new thumbnail.
    const FhPanoramaNodeSPtr shared = project ? sharedNode(*project, &node) : FhPanoramaNodeSPtr();
    if (!front && work && shared && !isLoaded(node) && !work->isNodeQueued(shared) && !work->isNodeLoading(shared)
        && !(deferStreamed && takesStreamedRoad(node)))
        work->enqueue(shared, false);
    return true;
}

bool FhNodeImageLoader::ensureImageLoaded(FhPanoramaNode &node)
{
    HlvPanoramaProject *project = node.project();
    if (project && !project->loadImagesImmediately() && project->currentNode().data() != &node)
        return loadImage(node, false, FhProgressSPtr(), false) == FhNodeLoadResult::Loaded;
    return false;
}

bool FhNodeImageLoader::isImageOutdated(const FhPanoramaNode &node)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    if (panorama && panorama->isDirty())
        return true;
    // A picture replaced by a copy, newer or older (one that keeps its
    // time), is another picture: the time its file had when it was read no
    // longer matches, whatever its reader kept. (The node's own input time
    // also follows its patches; cube faces are six files.)
    const HlvConfigPanoramaInput *input = node.config() ? node.config()->input() : nullptr;
    const FhImageSPtr primary = panorama ? FhImageSPtr(panorama->primaryImage()) : FhImageSPtr();
    if (input && primary && primary->fileTime().isValid() && input->inputType() != InputTypeCubeFaces
        && panorama->panoramaType() != HlvPanorama::TypeCubeFaces) {
        const QDateTime now = QFileInfo(node.inputFilename(true)).fileTime(QFileDevice::FileModificationTime);
        if (now.isValid() && now != primary->fileTime())
            return true;
    }
    QMap<QString, QDateTime> sources;
    QDateTime patchTime;
    {
        FlagLock lock(node);
        sources = const_cast<FhPanoramaNode &>(node).patchSourceTimes();
        patchTime = node.patchTime();
    }
    // A node that was never painted has nothing outdated to repaint.
    if (patchTime.isValid()) {
        if (patchTime < node.elementChangeTime())
            return true;
        if (HlvPanoramaProject *project = node.project())
            if (const FhPanoramaNodeSPtr master = project->masterNode())
                if (patchTime < master->elementChangeTime())
                    return true;
    }
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        if (it.key().startsWith(QLatin1Char('$')))
            continue;
        const QDateTime t = QFileInfo(it.key()).fileTime(QFileDevice::FileModificationTime);
        // Another time, older too, is another picture.
        if (t.isValid() && it.value() != t)
            return true;
    }
    if (FhLoadThreadWork *work = queue(node.project())) {
        // Sizes and times first; a source's content is sampled only when its
        // file changed in a way they do not show.
        const QByteArray kept = work->readSources(&node);
        if (!kept.isEmpty() && !FhOutputRecord::isRecord(kept, FhNodeSources::files(node), {}, QDir::root()))
            return true;
    }
    return false;
}

QByteArray FhNodeImageLoader::sourceRecord(const FhPanoramaNode &node)
{
    return FhOutputRecord::record(FhNodeSources::files(node), {}, QDir::root());
}

QDateTime FhNodeImageLoader::lastModified(const FhPanoramaNode &node)
{
    QDateTime latest;
    if (const QSharedPointer<HlvPanorama> panorama = node.panorama())
        later(latest, panorama->imageFileTime());
    later(latest, node.elementChangeTime());
    if (HlvPanoramaProject *project = node.project())
        if (const FhPanoramaNodeSPtr master = project->masterNode())
            later(latest, master->elementChangeTime());
    FlagLock lock(node);
    const QMap<QString, QDateTime> &sources = const_cast<FhPanoramaNode &>(node).patchSourceTimes();
    for (const QDateTime &t : sources)
        later(latest, t);
    return latest;
}

void FhNodeImageLoader::updateCaptureDateTime(FhPanoramaNode &node)
{
    HlvConfigPanorama *view = node.config();
    if (!view || view->userdata()->captureDateTime().isValid())
        return;
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    FhImageSPtr image;
    if (panorama)
        image = panorama->faces.has(0) && !panorama->faces[0]->isEmpty() ? FhImageSPtr(panorama->faces[0])
                                                                    : FhImageSPtr(panorama->primaryImage());
    // Only the photo's own record says when it was taken: a file's time is
    // when it was last copied or saved, and would go into the tour as such.
    if (image && !image->isEmpty() && image->metadata() && image->metadata()->captureDateTime.isValid())
        view->userdata()->setCaptureDateTime(image->metadata()->captureDateTime);
}

void FhNodeImageLoader::loadNodeImage(HlvPanoramaProject &project, const FhPanoramaNodeSPtr &node, bool front)
{
    if (FhLoadThreadWork *work = queue(&project); work && node)
        work->enqueue(node, front);
}

bool FhNodeImageLoader::isNodeQueued(const HlvPanoramaProject &project, const FhPanoramaNodeSPtr &node)
{
    FhLoadThreadWork *work = queue(&project);
    return work && work->isNodeQueued(node);
}

bool FhNodeImageLoader::isNodeLoading(const HlvPanoramaProject &project, const FhPanoramaNodeSPtr &node)
{
    FhLoadThreadWork *work = queue(&project);
    return node && work && work->isNodeLoading(node);
}

FhPanoramaNodeSPtr FhNodeImageLoader::sharedNode(const HlvPanoramaProject &project, const FhPanoramaNode *node)
{
    for (const FhPanoramaNodeSPtr &candidate : project.allNodes())
        if (candidate.data() == node)
            return candidate;
    const FhPanoramaNodeSPtr master = project.masterNode();
    return master.data() == node ? master : FhPanoramaNodeSPtr();
}

QList<FhPanoramaNodeWPtr> FhNodeImageLoader::nodeWeakList(const HlvPanoramaProject &project)
{
    QList<FhPanoramaNodeWPtr> list;
    for (const FhPanoramaNodeSPtr &node : project.nodeList())
        list.append(node.toWeakRef());
    return list;
}

int FhNodeImageLoader::loadNodeImages(HlvPanoramaProject &project, bool readMetadata, FhProgressSPtr progress,
                                      bool deferStreamed)
{
    FhProgressSPtr single;
    if (progress) {
        single = progress->subProgress();
        progress->setMaximum(project.nodeCount());
        progress->setValue(1);
    }
    int result = FhNodeLoadResult::Loaded;
    // The preload of an export, whose run reads every node's pixels: they
    // are kept for it rather than decoded twice.
    if (FhLoadThreadWork *work = queue(&project); work && deferStreamed)
        work->setReleasesIdlePixels(false);
    const FhPanoramaNodeList nodes = project.nodeList();
    for (const FhPanoramaNodeSPtr &node : nodes) {
        const int code = loadImage(*node, readMetadata, single, false, deferStreamed);
        if (project.currentNode() == node) {
            emit project.beforeCurrentNodeChanged();
            emit project.afterCurrentNodeChanged();
            if (FhLoadThreadWork *work = queue(&project))
                work->prioritize(node, false);
        }
        if (code >= 1)
            result = code;
        if (progress) {
            progress->setLabel(tr(nodeLabel).arg(node->nodeTitle(0)));
            progress->increment();
            if (progress->isCanceled())
                break;
        }
    }
    return result;
}

bool FhNodeImageLoader::needsPicture(const FhPanoramaNode &node)
{
    HlvPanoramaProject *project = node.project();
    if (!node.config() || !node.panorama() || (project && project->isTour() && node.isMaster()))
        return false;
    return !node.inputFilename(true).isEmpty();
}

void FhNodeImageLoader::readMissingPictures(HlvPanoramaProject &project)
{
    for (const FhPanoramaNodeSPtr &node : project.nodeList()) {
        if (!needsPicture(*node))
            continue;
        if (!node->isImageNull()) {
            if (!isNodeLoading(project, node))
                reloadIfReplaced(*node, true, true);
            continue;
        }
        // A load of the node still under way may bring its picture; one that
        // ends without it is read again like any other.
        if (isNodeQueued(project, node) || isNodeLoading(project, node))
            waitForImageLoaded(*node, FhProgressSPtr());
        if (!node->isImageNull())
            continue;
        loadImage(*node, false, FhProgressSPtr(), true, true);
    }
}

void FhNodeImageLoader::waitForAllImages(HlvPanoramaProject &project, FhProgressSPtr progress, bool skipStreamed)
{
    const FhPanoramaNodeList nodes = project.nodeList();
    for (const FhPanoramaNodeSPtr &node : nodes) {
        if (skipStreamed && !isNodeQueued(project, node) && takesStreamedRoad(*node))
            continue;
        waitForImageLoaded(*node, progress);
        if (progress && progress->isCanceled())
            return;
    }
}
