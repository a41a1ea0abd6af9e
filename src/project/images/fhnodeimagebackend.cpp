/*
 * Answers the project model's questions about a node's picture from the HlvPanorama that the node
 * holds, and passes its load requests on to the FhLoadThreadWork given with each call. This class
 * adds no data of its own, so the state lives in the node, its panorama and the queue. A queue
 * starts in createLoadQueue and ends in stopLoadQueue, which deletes it; the calls in between do
 * nothing when the queue is null.
 */
#include "fhnodeimagebackend.h"

#include "fhimagemetadata.h"
#include "fhloadthreadwork.h"
#include "fhnodeimagerenderer.h"
#include "fhpanoramanode.h"
#include "fhtilecache.h"
#include "hlvpanorama.h"

void FhNodeImageBackend::install()
{
    static FhNodeImageBackend backend;
    // A backend registered earlier stays in place, so this one fills the slot only while it is
    // empty.
    if (!FhPanoramaImageBackend::instance())
        FhPanoramaImageBackend::setInstance(&backend);
}

QSharedPointer<HlvPanorama> FhNodeImageBackend::createPanorama()
{
    return QSharedPointer<HlvPanorama>(new HlvPanorama());
}

bool FhNodeImageBackend::isNull(const FhPanoramaNode &node) const
{
    // The local shared pointer keeps the panorama alive through both tests, even if the node is
    // given another meanwhile.
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    return !panorama || panorama->isNull();
}

bool FhNodeImageBackend::isFullyLoaded(const FhPanoramaNode &node) const
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    return panorama && panorama->isFullyLoaded();
}

int FhNodeImageBackend::panoramaType(const FhPanoramaNode &node) const
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    return panorama ? panorama->panoramaType() : 0;
}

int FhNodeImageBackend::stereoFormat(const FhPanoramaNode &node) const
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    return panorama ? panorama->stereoFormat() : 0;
}

bool FhNodeImageBackend::sourceImageMetadata(const FhPanoramaNode &node, FhNodeImageMetadata &out) const
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    if (!panorama)
        return false;
    // Looked at without making it: an image the look-up made would stay
    // with the node to the end.
    FhImageSPtr image = panorama->faces.has(0) ? FhImageSPtr(panorama->faces[0]) : FhImageSPtr();
    // The first face is preferred; when it is absent or still empty, the primary image supplies
    // the metadata instead.
    if (!image || image->isEmpty())
        image = panorama->primaryImage();
    // Every false return comes before the first assignment, so the caller's struct is then left as
    // it was.
    if (!image || image->isEmpty() || !image->metadata())
        return false;
    const FhImageMetadata &m = *image->metadata();
    out.latitude = m.latitude;
    out.longitude = m.longitude;
    // An altitude equal to the threshold counts as unknown too, and is passed on as -100000.0.
    out.altitude = m.altitude > FhImageMetadata::altitudeKnownAbove ? m.altitude : -100000.0;
    out.poseHeading = m.heading;
    out.posePitch = m.pitch;
    out.poseRoll = m.roll;
    out.initialViewHeading = m.initialViewHeading;
    out.initialViewPitch = m.initialViewPitch;
    out.initialHorizontalFov = m.initialHorizontalFov;
    out.captureTime = m.captureDateTime;
    out.keywords = m.tags;
    out.title = m.title;
    out.description = m.description;
    out.author = m.author;
    out.copyright = m.copyright;
    out.dateTimeText = m.dateTimeText;
    out.source = m.source;
    out.information = m.information;
    return true;
}

bool FhNodeImageBackend::reloadMainImage(FhPanoramaNode &node, FhProgressSPtr progress)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    const FhTiledImageSPtr image = panorama ? panorama->primaryImage() : FhTiledImageSPtr();
    if (!image || image->sourcePath().isEmpty())
        return false;
    // Reads on the calling thread, past the load queue, from the path the image itself remembers
    // rather than the node's configured input.
    return image->load(image->sourcePath(), progress);
}

qint64 FhNodeImageBackend::loadedTileCount() const
{
    return FhTileCache::instance().usedMemory();
}

FhLoadThreadWork *FhNodeImageBackend::createLoadQueue(HlvPanoramaProject *project)
{
    auto *queue = new FhLoadThreadWork(project);
    // Without a started thread, nodes put in the queue would wait with nobody to take them.
    queue->startThread();
    return queue;
}

void FhNodeImageBackend::stopLoadQueue(FhLoadThreadWork *queue)
{
    if (!queue)
        return;
    // Has to come before the delete: it returns once the load threads have ended, and until then
    // they still use the queue and its mutex.
    queue->stop();
    delete queue;
}

void FhNodeImageBackend::dequeueNode(FhLoadThreadWork *queue, const QSharedPointer<FhPanoramaNode> &node)
{
    // Only a waiting entry is dropped; a load already running goes on.
    if (queue && node)
        queue->remove(node);
}

void FhNodeImageBackend::prioritizeNode(FhLoadThreadWork *queue, const QSharedPointer<FhPanoramaNode> &node)
{
    // A node whose pixels were let go after its thumbnail was made is read
    // again when it comes on view; any other is loaded by whoever read its
    // header.
    if (queue && node)
        queue->prioritize(node, queue->wasReleased(node.data()));
}

void FhNodeImageBackend::cancelCurrentLoads(FhLoadThreadWork *queue)
{
    if (queue)
        queue->cancelCurrentLoads();
}

QImage FhNodeImageBackend::projectPreviewImage(HlvPanoramaProject &project, int width, int height,
                                               FhProgressSPtr progress)
{
    return FhNodeImageRenderer::projectPreviewImage(project, width, height, progress);
}
