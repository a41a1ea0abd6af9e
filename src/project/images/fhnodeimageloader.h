#pragma once
// FhNodeImageLoader: starting, waiting for and checking the loads of node
// images, for single nodes and for the whole project: the GUI-thread side of
// the project's load queue. Holds no state; the queue belongs to the
// project.

#include "fhpanoramanode.h"
#include "fhprogress.h"

#include <QDateTime>

class FhLoadThreadWork;
class HlvPanoramaProject;

class FhNodeImageLoader
{
public:
    // Result code of the input reader; queues the pixels when they are pending.
    static int loadImage(FhPanoramaNode &node, bool readMetadata, FhProgressSPtr progress, bool front);
    // Returns once the node's pixels are present or its load has ended
    // either way (failed, cancelled, dropped), processing events meanwhile.
    static void waitForImageLoaded(FhPanoramaNode &node, FhProgressSPtr progress);
    // Reads the node's current input at once, waiting for the pixels when
    // they come through the load queue; 0 when the image is loaded.
    static int loadImageNow(FhPanoramaNode &node, FhProgressSPtr progress);
    static bool ensureImageLoaded(FhPanoramaNode &node);
    static bool isImageOutdated(const FhPanoramaNode &node);
    static QDateTime lastModified(const FhPanoramaNode &node);
    static void updateCaptureDateTime(FhPanoramaNode &node);
    static void markNeedsReload(FhPanoramaNode &node);
    // The node's pixels are present and its last load succeeded.
    static bool isLoaded(const FhPanoramaNode &node);

    static void loadNodeImage(HlvPanoramaProject &project, const FhPanoramaNodeSPtr &node, bool front);
    static bool isNodeQueued(const HlvPanoramaProject &project, const FhPanoramaNodeSPtr &node);
    static bool isNodeLoading(const HlvPanoramaProject &project, const FhPanoramaNodeSPtr &node);
    static FhPanoramaNodeSPtr sharedNode(const HlvPanoramaProject &project, const FhPanoramaNode *node);
    static QList<FhPanoramaNodeWPtr> nodeWeakList(const HlvPanoramaProject &project);
    // The code of the last node that failed, 0 when all started.
    static int loadNodeImages(HlvPanoramaProject &project, bool readMetadata, FhProgressSPtr progress);
    static void waitForAllImages(HlvPanoramaProject &project, FhProgressSPtr progress);

    static FhLoadThreadWork *queue(const HlvPanoramaProject *project);
};
