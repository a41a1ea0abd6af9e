#pragma once
// FhNodeInputReader: the first phase of loading a node's image, on the GUI
// thread: opens the node's input files header-only, decides the panorama
// type and the layout of the input, cuts one-image cube layouts into faces
// (a strip of one eye's faces read in bands is left to be cut as it is
// decoded) and reports every failure with a fixed text and a result code.
// Fills the node's own panorama; holds no state.

#include "fhimage.h"
#include "fhprogress.h"

class FhPanoramaNode;

class FhNodeInputReader
{
public:
    struct Decision
    {
        int panoramaType = 0; // 0: none decided
        int layout = 0;
    };

    // 0 loaded (or nothing to load), 1 failed, 2 unsupported input type,
    // 7 QuickTime decoding failed, 1001 out of memory.
    static int loadInputImage(FhPanoramaNode &node, bool readMetadata, FhProgressSPtr progress);

    // Type and layout for an input type and an image of that size; the
    // image is read only for the corner test of "auto" crosses and tees.
    // "auto" with a square image leaves the six-face-file case to the caller.
    static Decision decide(int inputType, FhImage &image, bool hasCropInfo);
    // Why a picture the automatic type reads as a cylinder is not a full
    // sphere when it is within 1 % of 2:1 (one pixel short, say), nor a
    // cube when it is within 1 % of a strip of six or twelve faces: the
    // sentence that names it, its size and the size it would need; empty
    // for every other picture. The rule itself stays exact.
    static QString projectionNotice(int inputType, const QString &fileName, int width, int height, bool hasCropInfo);
    // Why a picture of this size cannot be cut into the faces the input type
    // asks for (a strip, a cross, a tee), with the size at which it could;
    // empty for other input types.
    static QString layoutRefusal(int inputType, int width, int height);
    // The image carries stitching crop metadata that the load can assemble.
    static bool hasCropInfo(const FhImage &image);
    // The sentence for a picture file that cannot be read: which it is (a
    // folder, empty, not readable, not what its name says, a video) or the
    // codec's reason of the image's last read (a size over the limits, cut
    // off, an unsupported kind).
    static QString unreadableText(const QString &fileName, const FhImage *image);
    // Why alone (a folder, a pipe, empty, another kind, the codec's reason);
    // empty when nothing tells.
    static QString unreadableReason(const QString &fileName, const FhImage *image);
    // The same for a QuickTime VR movie, with the movie reader's detail.
    static QString quickTimeUnreadableText(const QString &fileName, const QString &detail);
};
