#pragma once
// The one place that knows how cube faces are arranged in a single image
// (crosses, tees, strips, 3 x 2 grids, stereo strips) and how the two eyes
// share one equirectangular image, in both directions: cutting an input into
// the face slots of a panorama and drawing the faces back into one image.
// Layouts are named by their ThumbnailType ids. The panorama keeps owning its
// images; the functions only replace or fill them.

#include "fhimage.h"

#include <array>
#include <optional>

class HlvPanorama;

namespace HlvCubeLayouts {

// Where one face lies in a layout image: its square of `edge` at (x, y),
// stored upside down (flipRows) and/or mirrored as the layout keeps it.
struct FaceCut
{
    int slot = 0;
    int x = 0;
    int y = 0;
    int edge = 0;
    bool flipRows = false;
    bool mirrored = false;
    // The layout image's row and column of the face's row and column.
    int sourceRow(int faceRow) const { return y + (flipRows ? edge - 1 - faceRow : faceRow); }
    int sourceColumn(int faceColumn) const { return x + (mirrored ? edge - 1 - faceColumn : faceColumn); }
};

// The six cuts of a strip of one eye (horizontal or vertical strip kinds,
// 10, 11, 23, 24) of w x h, as setInputImage cuts it; none for a strip
// whose shape holds two eyes, or any other kind.
std::optional<std::array<FaceCut, 6>> monoStripCuts(int kind, unsigned w, unsigned h);

// Cuts the input into the panorama's face slots by the layout of `kind`
// (8, 9, 10, 11, 12, 13, 14, 15, 19, 21, 23, 24, 25). Sets or clears the
// panorama's stereo flag where the strip's shape decides it. Every face slot
// that ends up with pixels takes the input's colour profile and metadata.
// Any other kind logs "Unsupported cube face type" and changes nothing.
void setInputImage(HlvPanorama &panorama, int kind, FhImageSPtr input);

// Re-creates the target at the layout's size (cell size = width of face 0)
// and draws the faces into it; crosses and tees are first filled with the
// background, the gapped grid with transparent black.
void assembleCubeLayout(const HlvPanorama &panorama, FhImageSPtr target, int kind, const FhColorF &background);

// Splits an over-under (square) or side-by-side (4:1) input into the two
// eye images of the panorama, each with its level pyramid.
void splitStereoEquirectangular(HlvPanorama &panorama, FhImageSPtr input);

// Stacks the two eye images into one over-under image.
void stackStereoEquirectangular(const HlvPanorama &panorama, FhImageSPtr target);

} // namespace HlvCubeLayouts
