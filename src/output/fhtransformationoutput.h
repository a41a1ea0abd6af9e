#pragma once
// The transformation output: renders the panorama of one node into still
// image files of another projection or cube layout (one image, or six face
// files). The sizes follow from the output item and the node; the pixel
// work is the remap engine's. Everything made here belongs to one call.

#include "fhpanoramanode.h"
#include "fhprogress.h"

#include <QString>

class HlvConfigPanoramaOutputThumb;

// The sizes of one rendering, from the item's settings alone (so they can
// be checked without a panorama).
struct FhTransformationPlan
{
    int kind = 0;          // ThumbnailType of the output
    int projection = 0;    // 0: the layout has none
    int width = 0;         // R: final width (without the 3 x 2 video padding)
    int height = 0;        // S
    int oversampling = 1;  // U: 2 renders at double size and scales down
    bool autoSize = false; // the remap sizes the destination from the source
    int renderFaceSize = 0; // F for the width R * U (cube layouts)
    int faceSize = 0;       // F for the width R (cube layouts)
};

// Outputs at or above this many pixels are rendered at their final size.
inline constexpr qint64 FhOversamplingPixelLimit = 5000000;

// optimalFaceSize is the node's optimal cube face size, used by the
// vertical strip when the item has no width.
FhTransformationPlan transformationPlan(const HlvConfigPanoramaOutputThumb &item, int optimalFaceSize);

// The file of cube face i (0 front ... 5 down) for an expanded output name:
// its folder, base name, the face name of the row that "cubefacenaming"
// selects, and its suffix.
QString transformationFaceFileName(const QString &expandedName, const QString &cubeFaceNaming, int face);

// Whether the placeholders of an output file pattern keep the expanded name
// in the folder the pattern names: a node title such as "../x" must not
// move a file out of the output folder the user chose.
bool transformationNameStaysInside(const QString &pattern, const QString &expanded);

// 0 written; -2 the layout has no projection; 1001 the output image could
// not be made; -7 a file could not be saved (or its name was refused); 1
// cancelled; otherwise the remap's code. errorText, when given, receives
// the reason of a refused or failed save.
int transformNode(FhPanoramaNodeSPtr node, HlvConfigPanoramaOutputThumb *item, FhProgressSPtr progress,
                  QString *errorText = nullptr);
