#pragma once
// The two roads that turn a node's panorama into square cube faces (six, or
// twelve for a stereo pair) stored in the panorama's face slots: rendering
// through the general remap entry with a cube-map destination, and rendering
// each face as a rectilinear view of a chosen field of view with RemapThread
// jobs on the image thread pool. Face order: front, right, back, left, up,
// down; the second eye in slots 6 to 11. The panorama owns the new faces.

#include "fhprogress.h"
#include "hlvcropplacement.h"
#include "remapthread.h"
#include "xfmremapparameters.h"

#include <QImage>
#include <QSharedPointer>
#include <QString>
#include <array>

class HlvPanorama;
class FhTiledImage;
using FhTiledImageSPtr = QSharedPointer<FhTiledImage>;

namespace HlvCubeFaces {

// Work that runs on the threads of the streamed road while they wait for
// source bands: it learns which face image tiles are final as the blocks
// finish, and is handed the threads whenever it has something ready (the
// blocks always come first). Calls after start() come from several threads.
class FaceTileObserver
{
public:
    virtual ~FaceTileObserver() = default;
    // Before the first block: the six faces being rendered, their colour
    // profile already that of the source's header.
    virtual void start(const std::array<FhTiledImageSPtr, 6> &faces) = 0;
    // The image tile (tx, ty) of a face has its final pixels. Called while
    // the road holds its schedule's lock: it must only note it.
    virtual void tileDone(int face, int tx, int ty) = 0;
    // Every block is done: the source's bands are let go. Called under the
    // same lock.
    virtual void blocksDone() {}
    // Cheap: is there ready work? (Called under the same lock.)
    virtual bool hasWork() const = 0;
    // Cheap: will work become ready without another block being done (a
    // piece running now readies more)? Then a worker with nothing left
    // waits for it instead of ending. (Called under the same lock.)
    virtual bool workComing() const { return false; }
    // Runs one piece of ready work, under no lock of the road.
    virtual void runOne() = 0;
    // The road has ended and no call is running any more; false: the faces
    // as rendered are not those handed back, so the early work is void.
    virtual void finish(bool facesKept) = 0;
    // Once the small level of the source its preview strip is made from is
    // final (its last band in, the decoded file's profile the header's): that
    // level, the source's type, its cylinder's field and an image with its
    // profile. Called at most once, not when the road reduced no such level:
    // beside the road's last blocks, from one of its threads under no lock of
    // the road, where the budget holds a drawing there
    // (HlvStreamedFloor::drawsBeside; remapThreads is then the threads it may
    // remap on), else before finish (remapThreads 0: every core). What it
    // makes stands only once finish is told the faces are kept; finish(false)
    // waits for it, and nothing of it is written.
    virtual void previewSourceReady(const QImage &level, int sourceType, double cylinderHfov,
                                    const FhTiledImageSPtr &profiled, int remapThreads)
    {
    }
    // Whether the faces' tiles are let go as their work is done (known from
    // start; after finish, the faces hold no pixels to be used again). The
    // road then runs ready work before ready blocks.
    virtual bool facesReleased() const { return false; }
    // The level the road was asked to keep (StreamedSource::keptLevel) is
    // final while the road still runs: its last band is in. Called at most
    // once, from one of the road's threads, under no lock of the road, and
    // only where the budget holds a drawing beside the road
    // (HlvStreamedFloor::drawsBeside; else the level comes with the faces). A
    // road that ends well hands this same image back as the panorama's
    // keptSource; one that ends otherwise (stopped, failed, the decoded
    // file's profile not the header's) hands back another or none, and
    // whatever used it early is void.
    virtual void keptLevelReady(const FhTiledImageSPtr &level, int index) {}
};

// Direction of face i's image = rotation * direction of a view along -z:
// faces 0..3 turned about the vertical axis by i * 90 degrees, face 4 up,
// face 5 down (i taken mod 6).
RemapMatrix3 faceRotation(int face);

// Renders every face as a square rectilinear view of `fov` degrees with
// edge faceSize. 0, 99 for a panorama without type, 1001 when a face image
// cannot be made, -1 when cancelled.
int createCubeFaces(HlvPanorama &panorama, FhProgressSPtr progress, int faceSize, float fov);

// The remap request of the cube-map destination (90 degrees, the horizon
// levelled by levelPitch and levelRoll), without its destinations. Both the
// whole-source and the streamed road render from it, so their pixels agree.
XfmRemapParameters cubeFaceParameters(float levelPitch, float levelRoll);

// Renders the faces through the remap entry (cube-map destination, 90
// degrees). 0, 1001, or the remap entry's result.
int renderCubeFaces(HlvPanorama &panorama, FhProgressSPtr progress, int faceSize, float levelPitch,
                    float levelRoll);

// The picture file the faces are rendered from and how it lies on the
// sphere: a full equirectangular panorama, a partial one placed in its full
// panorama (the clear rest as the assembled panorama has it), a cylinder
// of a horizontal field of view, or a strip of the six faces of one eye.
struct StreamedSource
{
    QString fileName;
    int panoramaType = 1; // HlvPanorama::TypeEquirectangular, or TypeCylindrical (3)
    double cylinderHfov = 360.0;
    // Valid for a partial equirectangular picture.
    HlvCropPlacement placement;
    // A strip's layout (ThumbnailHorizontalStrip, ThumbnailVerticalStrip),
    // 0 for a picture of the sphere: its faces are cut, not rendered.
    int cubeLayout = 0;
    // A level of the picture's pyramid to keep besides the faces (0: none),
    // reduced from the bands as they come: a small picture of the node
    // rendered later reads it instead of decoding the file again (of a
    // strip, its faces are cut from it). A full picture of the sphere or a
    // strip read in bands keeps one.
    int keptLevel = 0;
    // The decode's own progress sink (made by the road when null): the
    // readers stop between bands once it is cancelled, which the road does
    // as soon as the run is stopped or a worker failed.
    FhProgressSPtr decodeProgress;
};

// Reads a picture file and renders its six faces as
// renderCubeFaces does (same pixels), leaving the panorama a cube-face
// panorama without its main image. A JPEG, TIFF or PNG (8, 16 bits, float) that
// needs no pyramid level is decoded in bands while the faces are rendered
// and never held whole; other files take the whole-source road. A strip's
// faces are cut as HlvCubeLayouts::setInputImage cuts them, band by band
// when faceSize is the strip's face edge, else from the whole picture at
// their own edge (as the load holds them). 0, 10 cancelled, 99 the file cannot be
// read, 1001, or the remap entry's result. An observer is fed while the
// faces are rendered in bands (and told finish() on every road).
int renderCubeFacesFromFile(HlvPanorama &panorama, const StreamedSource &source, FhProgressSPtr progress,
                            int faceSize, float levelPitch, float levelRoll, FaceTileObserver *observer = nullptr);
// Of a file that is a full equirectangular panorama.
int renderCubeFacesFromFile(HlvPanorama &panorama, const QString &fileName, FhProgressSPtr progress, int faceSize,
                            float levelPitch, float levelRoll, FaceTileObserver *observer = nullptr);

// Fills the destination with one view of the panorama on all cores: jobs of
// destination tiles k, k + n, ... 0, or -1 when cancelled.
int runCubeFaceJobs(HlvPanorama &panorama, FhProgressSPtr progress, int destinationType, FhImageSPtr destination,
                    bool filter, const RemapMatrix3 &rotation, float destinationFov, bool rightEye);

} // namespace HlvCubeFaces
