#pragma once
// FhNodeImageRenderer: renders a node's panorama in the shapes other parts
// show and export: node images of every thumbnail layout, previews and
// thumbnails, cube faces for outputs, output images cropped to the viewing
// limits and their metadata. Holds no state; results belong to the caller.

#include "fhimage.h"
#include "fhprogress.h"
#include "xfmremapparameters.h"

#include <QImage>

class FhPanoramaNode;
class HlvPanorama;
class HlvPanoramaProject;

class FhNodeImageRenderer
{
public:
    static FhImageSPtr renderNodeImage(FhPanoramaNode &node, int type, int width, int height, bool useStartView,
                                       double pan, double tilt, double roll, double fov, FhProgressSPtr progress);
    // The same from another panorama standing in for the node's (a small
    // level of its picture).
    static FhImageSPtr renderNodeImage(FhPanoramaNode &node, const QSharedPointer<HlvPanorama> &panorama, int type,
                                       int width, int height, bool useStartView, double pan, double tilt, double roll,
                                       double fov, FhProgressSPtr progress);
    // A picture rendered from the node in the colours of its tiles: with the
    // node's profile, converted to sRGB when the tiles are. The one colour
    // road of every output picture made from a node.
    static FhImageSPtr inOutputColours(const FhPanoramaNode &node, FhImageSPtr image);
    static QImage previewImage(FhPanoramaNode &node, int width, int height, bool waitForLoad,
                               FhProgressSPtr progress);
    // renderNodeImage of a small picture an output writes (a skin's node
    // image): a large picture on the streamed road is rendered from one small
    // level reduced from its bands, as the preview is, and never decoded
    // whole; any other is loaded first and rendered from.
    static FhImageSPtr renderSmallNodeImage(FhPanoramaNode &node, int type, int width, int height,
                                            bool useStartView, double pan, double tilt, double roll, double fov,
                                            FhProgressSPtr progress);
    // The panorama a small picture of the node is remapped from with these
    // parameters (into their first destination's size), by the same rule.
    static QSharedPointer<HlvPanorama> smallPictureSource(FhPanoramaNode &node, const XfmRemapParameters &parameters,
                                                          FhProgressSPtr progress);
    static QImage projectPreviewImage(HlvPanoramaProject &project, int width, int height, FhProgressSPtr progress);
    // The level of the node's picture pyramid its start-view preview of this
    // size reads (0: the full picture, or none can be told): the level its
    // tiles keep from their bands for the page made after them.
    static int previewSourceLevel(FhPanoramaNode &node, int width, int height);
    // Of a renderSmallNodeImage with these arguments, by the same rule.
    static int smallNodeImageSourceLevel(FhPanoramaNode &node, int type, int width, int height, bool useStartView,
                                         double pan, double tilt, double roll, double fov);
    // Lets go of the levels the nodes' tiles kept for the small pictures of
    // one build, once it is done.
    static void releaseKeptLevels(HlvPanoramaProject &project);
    // The largest thumbnail drawn of a node (the tour browser's cells).
    static constexpr int ThumbnailWidth = 190;
    static constexpr int ThumbnailHeight = 125;
    static QImage thumbnail(const FhPanoramaNode &node, int width, int height);
    // Shrinks the previews of a loaded panorama to the size the largest
    // thumbnail draws them at: a node keeps its preview for as long as it
    // lives, and a small picture's preview would otherwise be all of it.
    static void fitPreviewsToThumbnail(HlvPanorama &panorama);
    // Whether the small pictures of a node whose faces are rendered from its
    // file read its picture whole (a quarter of the budget holds it, and the
    // user's budget that road's floor), not a level reduced from its bands.
    static bool picturesReadItWhole(const FhPanoramaNode &node);
    static int optimalCubeFaceSize(const FhPanoramaNode &node);
    static int optimalFaceSizeForWidth(const FhPanoramaNode &node, int width, int tileSize);
    // The pixels of a whole turn of the node's equirectangular picture: its
    // width, or of a stitcher's crop not yet placed in its full panorama,
    // that panorama's width; 0 for other projections.
    static int turnWidth(const FhPanoramaNode &node);
    // The rules behind both, from the panorama's type and image size: faces
    // of the picture's pixels per degree (of a cylinder, its width over the
    // degrees it covers; of part of an equirectangular panorama, the full
    // panorama's turnWidth). With the image's height known, a sliver far
    // wider than a panorama is tall gets faces of no more than eight times
    // its pixels.
    static int optimalCubeFaceSize(int panoramaType, int imageWidth, int face0Width, double hfov, bool usePi,
                                   int imageHeight = 0, int turnWidth = 0);
    static int optimalFaceSizeForWidth(int panoramaType, int imageWidth, int imageHeight, double hfov,
                                       double startFov, int width, int tileSize);
    static int renderCubeFacesForOutput(FhPanoramaNode &node, int size, FhProgressSPtr progress,
                                        const QDateTime &notBefore);
    static void releaseCubeFaces(FhPanoramaNode &node);
    // For a node that takes the streamed road (FhNodeImageLoader::
    // takesStreamedRoad): its six faces of edge size (0: the optimal size)
    // rendered from its file into faces, a panorama of the caller's; the
    // node's own panorama is left as it is. The pixels are those of
    // renderCubeFacesForOutput. 0, 10 cancelled, 99 the file cannot be read
    // (reported as a failed load is), or the remap's code.
    static int renderStreamedCubeFaces(FhPanoramaNode &node, int size, FhProgressSPtr progress, HlvPanorama &faces);
    // The image to save; headingCorrection receives o of the crop.
    static FhImageSPtr cropToViewLimits(FhPanoramaNode &node, FhImageSPtr image,
                                        const XfmRemapParameters &parameters, bool crop, FhProgressSPtr progress,
                                        int *headingCorrection = nullptr);
    static void applyImageMetadata(FhPanoramaNode &node, FhImageSPtr image);
    // The image grown by n pixels on every side, repeating its edge pixels.
    static FhImageSPtr padImage(const FhImageSPtr &image, int n);
};
