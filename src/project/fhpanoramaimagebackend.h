#pragma once
// The seam through which the project model reaches a node's panorama image.
// The image classes live in a library above this one, which registers one
// backend at start-up; without it the project answers honestly: no image,
// nothing loaded, nothing to reload. Registered once before other threads
// start and only read afterwards.

#include "fhprogress.h"

#include <QDateTime>
#include <QImage>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class FhLoadThreadWork;
class FhPanoramaNode;
class HlvPanorama;
class HlvPanoramaProject;

// What a node imports from the metadata of its input image.
struct FhNodeImageMetadata
{
    double latitude = 0.0;
    double longitude = 0.0;
    double altitude = -100000.0; // -100000: no altitude
    double poseHeading = 0.0;
    double posePitch = 0.0;
    double poseRoll = 0.0;
    double initialViewHeading = 0.0;
    double initialViewPitch = 0.0;
    double initialHorizontalFov = 0.0;
    QDateTime captureTime;
    QStringList keywords;
    QString title;
    QString description;
    QString author;
    QString copyright;
    QString dateTimeText;
    QString source;
    QString information;
};

class FhPanoramaImageBackend
{
public:
    virtual ~FhPanoramaImageBackend();

    // A new empty panorama for a node (type 0).
    virtual QSharedPointer<HlvPanorama> createPanorama() = 0;
    virtual bool isNull(const FhPanoramaNode &node) const = 0;
    virtual bool isFullyLoaded(const FhPanoramaNode &node) const = 0;
    // 0 none, 1 equirectangular, 2 cube faces, 3 cylindrical, 4 flat.
    virtual int panoramaType(const FhPanoramaNode &node) const = 0;
    // Layout code of the input (19: six separate face files).
    virtual int stereoFormat(const FhPanoramaNode &node) const = 0;
    // Metadata of the first cube face when it has pixels, else of the main
    // image; false when that image has no size.
    virtual bool sourceImageMetadata(const FhPanoramaNode &node, FhNodeImageMetadata &metadata) const = 0;
    // Loads the main image again from its own file; false when it fails.
    virtual bool reloadMainImage(FhPanoramaNode &node, FhProgressSPtr progress) = 0;
    // Amount of tile data held in memory, for the debug log.
    virtual qint64 loadedTileCount() const = 0;

    // The project's load queue and its thread: created with the project,
    // stopped and freed by stopLoadQueue before its nodes go. Without a
    // backend that knows them there is no queue and these do nothing.
    virtual FhLoadThreadWork *createLoadQueue(HlvPanoramaProject *project);
    virtual void stopLoadQueue(FhLoadThreadWork *queue);
    // Drops a node's waiting entry.
    virtual void dequeueNode(FhLoadThreadWork *queue, const QSharedPointer<FhPanoramaNode> &node);
    // Moves a waiting node to the front of the queue.
    virtual void prioritizeNode(FhLoadThreadWork *queue, const QSharedPointer<FhPanoramaNode> &node);
    // Empties the queue and cancels the loads in progress.
    virtual void cancelCurrentLoads(FhLoadThreadWork *queue);
    // The start node in its start view, as shares and thumbnails show the
    // project; null when no image backend can render it.
    virtual QImage projectPreviewImage(HlvPanoramaProject &project, int width, int height, FhProgressSPtr progress);

    // Null until a backend is registered; the caller keeps ownership.
    static FhPanoramaImageBackend *instance();
    static void setInstance(FhPanoramaImageBackend *backend);
};
