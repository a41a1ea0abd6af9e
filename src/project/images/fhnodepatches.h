#pragma once
// FhNodePatches: prepares the images of a node's patches (read from a file
// or generated from the panorama), paints them into the panorama, renders a
// panorama-sized file with one patch painted in and extracts a patch view
// to its file. Works on the node's panorama; holds no state.

#include "fhpatchspec.h"
#include "fhprogress.h"
#include "fhtiledimage.h"

#include <QDateTime>
#include <QMap>
#include <QSize>

class FhPanoramaElementPatch;
class FhPanoramaNode;
class HlvPanorama;

// What painting patches records: the source times for the change checks
// and the latest patch file time seen.
struct FhPatchRecord
{
    QMap<QString, QDateTime> sources;
    QDateTime latestFileTime;
    // A sentence for each patch whose picture could not be read.
    QStringList failures;
};

class FhNodePatches
{
public:
    // Size of the patch image at the panorama's own resolution, each side
    // rounded up to a multiple of 16.
    static QSize patchImageSize(const HlvPanorama &panorama, double fov, double aspectRatio);
    // The same from the panorama's type, the width of its image (of face 0
    // for cubes) and the field of view of a cylinder.
    static QSize patchImageSize(int panoramaType, int imageWidth, double cylinderHfov, double fov,
                                double aspectRatio);
    // Box blur radius of the blurred patch types.
    static int blurRadius(int width, int height, int intensity);

    // Fills left (and right for a stereo panorama) with the patch image; a
    // file that cannot be read leaves them empty and its sentence in record.
    static void preparePatchImage(HlvPanorama &panorama, const FhImageSPtr &left, const FhImageSPtr &right,
                                  const FhPatchSpec &patch, FhProgressSPtr progress, FhPatchRecord &record);
    static bool applyPatch(HlvPanorama &panorama, const FhPatchSpec &patch, FhProgressSPtr progress,
                           FhPatchRecord &record);
    static bool applyPatches(HlvPanorama &panorama, const QList<FhPatchSpec> &patches, FhProgressSPtr progress,
                             FhPatchRecord &record);

    // GUI-thread operations on a node and its live elements.
    static bool applyPatches(FhPanoramaNode &node, FhProgressSPtr progress);
    // False when the file cannot be written.
    static bool renderPatchImage(FhPanoramaNode &node, const FhPanoramaElementPatch &patch, const QString &fileName,
                                 FhProgressSPtr progress);
    static bool extractPatchImage(FhPanoramaNode &node, FhPanoramaElementPatch &patch, FhProgressSPtr progress);
    // Stores what painting recorded on the node; a patch that could not be
    // read is said to the project's user.
    static void publish(FhPanoramaNode &node, const FhPatchRecord &record, const QDateTime &patchTime);
};
