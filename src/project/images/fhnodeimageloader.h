#pragma once
// FhNodeImageLoader: starting, waiting for and checking the loads of node
// images, for single nodes and for the whole project: the GUI-thread side of
// the project's load queue. Holds no state; the queue belongs to the
// project.

#include "fhpanoramanode.h"
#include "fhprogress.h"
#include "hlvcubefaces.h"

#include <QDateTime>

class FhLoadThreadWork;
class HlvPanoramaProject;

class FhNodeImageLoader
{
public:
    // Result code of the input reader; queues the pixels when they are
    // pending, unless deferStreamed and the node takes the streamed road.
    static int loadImage(FhPanoramaNode &node, bool readMetadata, FhProgressSPtr progress, bool front,
                         bool deferStreamed = false);
    // Returns once the node's pixels are present or its load has ended
    // either way (failed, cancelled, dropped), processing events meanwhile.
    static void waitForImageLoaded(FhPanoramaNode &node, FhProgressSPtr progress);
    // Reads the node's current input at once, waiting for the pixels when
    // they come through the load queue; 0 when the image is loaded.
    static int loadImageNow(FhPanoramaNode &node, FhProgressSPtr progress);
    // A node whose picture changed on disk since it was read (another photo
    // copied over it) is read again as a fresh start reads it: its header
    // at once, its pixels queued (at the front when front; left to the
    // streamed road when deferStreamed and it takes it); true when it was
    // outdated.
    static bool reloadIfReplaced(FhPanoramaNode &node, bool front, bool deferStreamed);
    static bool ensureImageLoaded(FhPanoramaNode &node);
    // Outdated too when a source of the picture (its file, a face, a patch
    // picture) no longer gives the record taken when its pixels were asked
    // for: a photo swapped for another of the same size and time is read
    // again.
    static bool isImageOutdated(const FhPanoramaNode &node);
    // Size, time and content digest of every source of the node's picture
    // (FhNodeSources::files), as the output records name them.
    static QByteArray sourceRecord(const FhPanoramaNode &node);
    static QDateTime lastModified(const FhPanoramaNode &node);
    static void updateCaptureDateTime(FhPanoramaNode &node);
    static void markNeedsReload(FhPanoramaNode &node);
    // The node's pixels are present and its last load succeeded.
    static bool isLoaded(const FhPanoramaNode &node);
    // Its pixels were let go after a load nobody waited for had made its
    // preview (FhLoadThreadWork::releaseIdlePixels): not pending, only not
    // held; it is read again when it comes on view or is waited for.
    static bool isReleased(const FhPanoramaNode &node);
    // The caller waited for the node's pixels and has done with them: they
    // go unless the node is current, queued or loading
    // (FhLoadThreadWork::releaseReadPixels). On the project's thread, or
    // handed to it.
    static void releaseReadPixels(FhPanoramaNode &node);
    // The sentence that names the projection a picture nearly 2:1 (or nearly
    // a strip of faces) was given by the exact rule (a cylinder) and why,
    // from its header, whichever road reads its pixels; empty for any other
    // node. The console and the window's Generate say the same.
    static QString projectionNotice(const FhPanoramaNode &node);

    // The node's cube faces for an output may be rendered straight from its
    // file while it is decoded band by band (HlvCubeFaces::
    // renderCubeFacesFromFile), never holding the decoded image: its input
    // is one JPEG, TIFF or PNG of 8 or 16 bits or float (a file whose codec hands its
    // bands on as it reads them), opened header-only and not decoded or
    // being decoded, that the load would take as it is or place in its full
    // panorama or cut into its faces: a full 2:1 equirectangular picture
    // (no stereo pair), a stitcher's crop that fits its full panorama, a
    // cylinder, or a strip of one eye's six faces (in a row or a column; its
    // faces are cut, so only at their own edge: the caller checks); no
    // patches (its own or the master's), no video, the file unchanged since
    // it was opened. Anything else takes the loaded image.
    static bool takesStreamedRoad(const FhPanoramaNode &node);
    // Why the node does not take that road, in a few words; empty when it does.
    static QString streamedRoadRefusal(const FhPanoramaNode &node);
    // The file of that road (the expanded input file name).
    static QString streamedFileName(const FhPanoramaNode &node);
    // The file with its projection and, of a crop, its place; of a strip,
    // its layout.
    static HlvCubeFaces::StreamedSource streamedSource(const FhPanoramaNode &node);
    // A streamed read that failed is reported as a failed load of the
    // queue is: the text on the sink and to the project, the code kept for
    // lastLoadResult. The reason is the road's read's (read), else what
    // the node's header read kept.
    static void reportStreamedFailure(FhPanoramaNode &node, FhProgressSPtr progress, const FhImage *read = nullptr);
    // Result code of the node's last pixel load (the queue's or a streamed
    // read), 0 when none failed.
    static int lastLoadResult(const FhPanoramaNode &node);
    // The sentence of the node's last failed load with its reason (a cut-off
    // file, a damaged scan); empty when none was kept.
    static QString lastLoadFailure(const FhPanoramaNode &node);
    // Whatever road decoded the node's files (the load, or its faces read
    // straight from its file), what the decoder recovered from there
    // (damaged entropy data) is kept for the node: recorded here by the road
    // that decoded outside the load; the loaded images keep their own.
    static void recordReadWarning(FhPanoramaNode &node, const QString &warning);
    // One sentence for each of the node's files the decoder recovered from,
    // naming the file; empty when there is nothing to say. The console and
    // the window's Generate say the same.
    static QStringList readWarningTexts(const FhPanoramaNode &node);

    static void loadNodeImage(HlvPanoramaProject &project, const FhPanoramaNodeSPtr &node, bool front);
    static bool isNodeQueued(const HlvPanoramaProject &project, const FhPanoramaNodeSPtr &node);
    static bool isNodeLoading(const HlvPanoramaProject &project, const FhPanoramaNodeSPtr &node);
    static FhPanoramaNodeSPtr sharedNode(const HlvPanoramaProject &project, const FhPanoramaNode *node);
    static QList<FhPanoramaNodeWPtr> nodeWeakList(const HlvPanoramaProject &project);
    // The code of the last node that failed, 0 when all started. With
    // deferStreamed the pixels of nodes that take the streamed road are not
    // queued: whoever needs them asks (waitForImageLoaded queues them); that
    // preload is an export's, and no node's pixels are let go afterwards
    // (FhLoadThreadWork::setReleasesIdlePixels).
    static int loadNodeImages(HlvPanoramaProject &project, bool readMetadata, FhProgressSPtr progress,
                              bool deferStreamed = false);
    // The node is built from a picture file of its own (a tour's master
    // node holds the outputs, never a picture).
    static bool needsPicture(const FhPanoramaNode &node);
    // Reads again every node that needs a picture but has none now (never
    // read, or left empty by a read that failed): an export must not leave
    // such a node out without a word; and every node whose picture was
    // replaced on disk since it was read (reloadIfReplaced), which an export
    // must not write from the pixels read before. Pixels come as for
    // loadImage with deferStreamed. A node still without one has its failed
    // read recorded, which the writers name.
    static void readMissingPictures(HlvPanoramaProject &project);
    // With skipStreamed nodes that take the streamed road are not waited for
    // (nor queued).
    static void waitForAllImages(HlvPanoramaProject &project, FhProgressSPtr progress, bool skipStreamed = false);

    static FhLoadThreadWork *queue(const HlvPanoramaProject *project);
};
