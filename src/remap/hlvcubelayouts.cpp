/*
 * Cuts one combined image into the face slots of a panorama and draws the slots back, using tables
 * that say where a face sits and how it is turned. setInputImage picks a cutter by kind;
 * assembleCubeLayout goes the other way with the same cross and VR tables, so a table edit changes
 * reading and writing together. Slots 0 to 5 hold one eye and 6 to 11 the other, and primaryFirst
 * decides which half of a stereo image goes to which set. The strip cutters set p.stereo, which
 * assembleCubeLayout later reads to size its target.
 */
#include "hlvcubelayouts.h"

#include "fhenumtables.h"
#include "fhtiledimage.h"
#include "hlvpanorama.h"

#include <QDebug>

namespace {

// One cell of a layout: the face slot it holds, its position in cells and
// how the face is stored there.
struct Cell
{
    // A Face value from 0 to 5; the VR strip code adds 6 to it for the second eye.
    int slot;
    // Column and row count whole cells and are multiplied by the face edge to get pixels: column 3
    // with an edge of 512 starts at x = 1536.
    int column;
    int row;
    bool flipRows = false;
    bool mirrored = false;
};

// The values are indexes into the panorama's faces. The plain strips and the gapped grid use them
// in numeric order without a table, so renumbering would rearrange those layouts.
enum Face { Front = 0, Right = 1, Back = 2, Left = 3, Top = 4, Bottom = 5 };

// rot180 = rows reversed and mirrored, vflip = rows reversed.
const Cell horizontalCross[6] = {{Top, 1, 0}, {Left, 0, 1}, {Front, 1, 1}, {Right, 2, 1}, {Back, 3, 1}, {Bottom, 1, 2}};
// Back hangs below Bottom here and is stored turned by 180 degrees, while the horizontal cross
// keeps it upright in the middle row.
const Cell verticalCross[6] = {{Top, 1, 0},    {Left, 0, 1},   {Front, 1, 1},
                               {Right, 2, 1},  {Bottom, 1, 2}, {Back, 1, 3, true, true}};
const Cell horizontalTee[6] = {{Top, 0, 0}, {Front, 0, 1}, {Right, 1, 1}, {Back, 2, 1}, {Left, 3, 1}, {Bottom, 0, 2}};
const Cell verticalTee[6] = {{Left, 0, 0},  {Front, 1, 0},           {Right, 2, 0},
                             {Bottom, 1, 1}, {Back, 1, 2, true, true}, {Top, 1, 3}};
// Row by row these are slots 0, 1, 2 over 3, 4, 5, the order in which assembleCubeLayout draws
// this grid without the table.
const Cell grid3x2[6] = {{Front, 0, 0}, {Right, 1, 0}, {Back, 2, 0}, {Left, 0, 1}, {Top, 1, 1}, {Bottom, 2, 1}};
// Left to right; each face as the VR strip stores it.
const Cell stripVr[6] = {{Right, 0, 0, false, true}, {Left, 1, 0, false, true}, {Top, 2, 0, true, false},
                         {Bottom, 3, 0, true, false}, {Back, 4, 0, false, true}, {Front, 5, 0, false, true}};

// These kinds leave cells without a face, which is why assembleCubeLayout gives them the
// background colour.
bool isCross(int kind)
{
    return kind == ThumbnailHorizontalCross || kind == ThumbnailVerticalCross || kind == ThumbnailHorizontalTee
           || kind == ThumbnailVerticalTee;
}

// The caller has to narrow the kind first, since anything but a cross or tee gets the 3 x 2 grid.
// Each table has six entries, which the callers' loops rely on.
const Cell *crossCells(int kind)
{
    switch (kind) {
    case ThumbnailHorizontalCross:
        return horizontalCross;
    case ThumbnailVerticalCross:
        return verticalCross;
    case ThumbnailHorizontalTee:
        return horizontalTee;
    case ThumbnailVerticalTee:
        return verticalTee;
    default:
        return grid3x2;
    }
}

// The image copy and draw operations reverse the pixels of a row when their
// two flags differ; these helpers take "mirrored" as meant.
void cutFace(HlvPanorama &panorama, const HlvCubeLayouts::FaceCut &cut, const FhImageSPtr &input)
{
    // A table entry (true, true) becomes the flags (true, false); they differ, so the rows are
    // reversed and mirrored too, a half turn. An entry (true, false) becomes (true, true), which
    // reverses the rows alone.
    panorama.faces[size_t(cut.slot)]->copyFrom(input, cut.x, cut.y, cut.edge, cut.edge, cut.flipRows,
                                               cut.flipRows != cut.mirrored);
}

void cutFace(HlvPanorama &panorama, int slot, const FhImageSPtr &input, int x, int y, int c, bool flipRows,
             bool mirrored)
{
    cutFace(panorama, HlvCubeLayouts::FaceCut{slot, x, y, c, flipRows, mirrored}, input);
}

void drawFace(const FhImageSPtr &target, const HlvPanorama &panorama, int slot, int x, int y, bool flipRows,
              bool mirrored)
{
    const FhTiledImageSPtr face = panorama.faces[size_t(slot)];
    // A missing or empty face is skipped, so its cell keeps whatever create() put there.
    if (face && !face->isEmpty())
        target->paste(x, y, face, flipRows, flipRows != mirrored);
}

// First slot of the eye set held by the first half of a stereo input.
int firstHalfBase(const HlvPanorama &panorama)
{
    // The other half's base is 6 minus this value, so the callers get 0 then 6, or 6 then 0.
    return panorama.primaryFirst ? 0 : 6;
}

void cutHorizontalStrip(HlvPanorama &p, const FhImageSPtr &input, unsigned w, unsigned h)
{
    // Extra pixels at the right end are tolerated and not read: at 6200 x 512 the twelve cells end
    // at 6144.
    if (w >= 12 * h) {
        const int c = int(h);
        p.stereo = true;
        for (int k = 0; k < 12; ++k) {
            // With primaryFirst false the first base is 6, so k = 0 fills slot 6 and k = 6 fills
            // slot 0.
            const int slot = (k < 6 ? firstHalfBase(p) : 6 - firstHalfBase(p)) + k % 6;
            cutFace(p, slot, input, k * c, 0, c, false, false);
        }
    } else if (2 * w == 6 * h) {
        // Two rows of six: 3072 x 1024 passes the test as 6144 == 6144 and gives faces of 512,
        // with the upper row as the first half.
        const int c = int(h / 2);
        p.stereo = true;
        for (int row = 0; row < 2; ++row) {
            const int base = row == 0 ? firstHalfBase(p) : 6 - firstHalfBase(p);
            for (int k = 0; k < 6; ++k)
                cutFace(p, base + k, input, k * c, row * c, c, false, false);
        }
    } else {
        // Clears what an earlier stereo strip may have set. Slots 6 to 11 are not touched by this
        // branch.
        p.stereo = false;
        const auto cuts = HlvCubeLayouts::monoStripCuts(ThumbnailHorizontalStrip, w, h);
        // (The two-eye shapes were taken above, so the cuts are there.)
        if (cuts)
            for (const HlvCubeLayouts::FaceCut &cut : *cuts)
                cutFace(p, cut, input);
    }
}

void cutVerticalStrip(HlvPanorama &p, const FhImageSPtr &input, unsigned w, unsigned h)
{
    // The length must be exactly twelve widths here, unlike the horizontal strip. monoStripCuts
    // makes the same distinction, and the two have to stay in step.
    if (12 * w == h) {
        const int c = int(w);
        p.stereo = true;
        for (int k = 0; k < 12; ++k) {
            const int slot = (k < 6 ? firstHalfBase(p) : 6 - firstHalfBase(p)) + k % 6;
            cutFace(p, slot, input, 0, k * c, c, false, false);
        }
    } else if (2 * h == 6 * w) {
        const int c = int(w / 2);
        p.stereo = true;
        // The eyes stand side by side: 1024 x 3072 gives two columns of six faces of 512.
        for (int column = 0; column < 2; ++column) {
            const int base = column == 0 ? firstHalfBase(p) : 6 - firstHalfBase(p);
            for (int k = 0; k < 6; ++k)
                cutFace(p, base + k, input, column * c, k * c, c, false, false);
        }
    } else {
        // A mono vertical strip leaves the stereo flag as it was.
        const auto cuts = HlvCubeLayouts::monoStripCuts(ThumbnailVerticalStrip, w, h);
        // (The two-eye shapes were taken above, so the cuts are there.)
        if (cuts)
            for (const HlvCubeLayouts::FaceCut &cut : *cuts)
                cutFace(p, cut, input);
    }
}

void cutStripVr(HlvPanorama &p, const FhImageSPtr &input, unsigned w, unsigned h)
{
    // The full height is one face, as this layout has no form with two rows.
    const int c = int(h);
    if (w >= 12 * h) {
        p.stereo = true;
        const int primaryCell = p.primaryFirst ? 0 : 6;
        for (int set = 0; set < 2; ++set) {
            // The loop runs over slot sets, not over positions: with primaryFirst false, set 0 is
            // read from cells 6 to 11 and set 1 from cells 0 to 5.
            const int firstCell = set == 0 ? primaryCell : 6 - primaryCell;
            for (const Cell &cell : stripVr)
                cutFace(p, set * 6 + cell.slot, input, (firstCell + cell.column) * c, 0, c, cell.flipRows,
                        cell.mirrored);
        }
    } else {
        p.stereo = false;
        for (const Cell &cell : stripVr)
            cutFace(p, cell.slot, input, cell.column * c, 0, c, cell.flipRows, cell.mirrored);
    }
}

// The result carries the input's depth, profile, metadata and source path, but its pixels are
// still to be pasted by the caller.
FhTiledImageSPtr newEye(const FhImageSPtr &input, int width, int height)
{
    FhTiledImageSPtr eye(new FhTiledImage());
    eye->create(width, height, input->bytesPerChannel(), FhColorF());
    eye->copyProfileFrom(input);
    eye->copyMetadataFrom(input);
    eye->setSourcePath(input->sourcePath());
    return eye;
}

} // namespace

namespace HlvCubeLayouts {

std::optional<std::array<FaceCut, 6>> monoStripCuts(int kind, unsigned w, unsigned h)
{
    const bool horizontal = kind == ThumbnailHorizontalStrip || kind == ThumbnailStereoHorizontalStrip;
    if (!horizontal && kind != ThumbnailVerticalStrip && kind != ThumbnailStereoVerticalStrip)
        return std::nullopt;
    // Naming the sides by direction lets one piece of code serve both strips. A zero short side
    // with a zero long side counts as the two-eye shape and yields no cuts.
    const unsigned along = horizontal ? w : h;
    const unsigned across = horizontal ? h : w;
    // Twelve cells in a row (at least, across), or two rows of six: both eyes.
    if ((horizontal ? along >= 12 * across : along == 12 * across) || 2 * along == 6 * across)
        return std::nullopt;
    // The edge comes from the short side alone: 3072 x 512 gives 512, and the last cut starts at x
    // = 2560.
    const int c = int(across);
    std::array<FaceCut, 6> cuts;
    for (int k = 0; k < 6; ++k)
        cuts[size_t(k)] = FaceCut{k, horizontal ? k * c : 0, horizontal ? 0 : k * c, c};
    return cuts;
}

void setInputImage(HlvPanorama &p, int kind, FhImageSPtr input)
{
    if (!input)
        return;
    // A negative size would become a huge unsigned number, so it is raised to 0 first.
    const unsigned w = unsigned(std::max(0, input->width()));
    const unsigned h = unsigned(std::max(0, input->height()));
    switch (kind) {
    case ThumbnailHorizontalCross:
    case ThumbnailHorizontalTee:
    case ThumbnailVerticalCross:
    case ThumbnailVerticalTee:
    case ThumbnailVideo3x2:
    case Thumbnail3x2NoOverlap: {
        const bool fourAcross = kind == ThumbnailHorizontalCross || kind == ThumbnailHorizontalTee;
        // The width alone sets the face size, and the division drops leftover pixels: 2050 / 4
        // gives 512.
        const int c = int(fourAcross ? w / 4 : w / 3);
        const Cell *cells = crossCells(kind);
        for (int i = 0; i < 6; ++i)
            cutFace(p, cells[i].slot, input, cells[i].column * c, cells[i].row * c, c, cells[i].flipRows,
                    cells[i].mirrored);
        break;
    }
    case ThumbnailCubeFaces: {
        const int gap = 10;
        // Two gaps lie between three faces: a width of 1556 gives (1556 - 20) / 3 = 512, and the
        // second column and row start at 522.
        const int c = int((w - 2 * gap) / 3);
        for (int i = 0; i < 3; ++i) {
            cutFace(p, i, input, i * (c + gap), 0, c, false, false);
            cutFace(p, i + 3, input, i * (c + gap), c + gap, c, false, false);
        }
        break;
    }
    case ThumbnailHorizontalStrip:
    case ThumbnailStereoHorizontalStrip:
        cutHorizontalStrip(p, input, w, h);
        break;
    case ThumbnailVerticalStrip:
    case ThumbnailStereoVerticalStrip:
        cutVerticalStrip(p, input, w, h);
        break;
    case ThumbnailHorizontalStripVr:
    case ThumbnailStereoStripVr:
        cutStripVr(p, input, w, h);
        break;
    default:
        qCritical() << "Unsupported cube face type";
        // Leaving here skips the profile and metadata copy below, so the panorama stays as it was.
        return;
    }
    // This covers the whole slot array, so slots still filled from an earlier input take this
    // input's profile and metadata as well.
    for (const FhTiledImageSPtr &face : p.faces) {
        if (face && face->width() > 0 && face->height() > 0) {
            face->copyProfileFrom(input);
            face->copyMetadataFrom(input);
        }
    }
}

void assembleCubeLayout(const HlvPanorama &p, FhImageSPtr target, int kind, const FhColorF &background)
{
    const FhTiledImageSPtr first = p.faces[0];
    if (!target || !first)
        return;
    // Face 0 sets the cell size and depth for the whole image; the other faces are placed at
    // multiples of its width.
    const int c = first->width();
    const int bpc = first->bytesPerChannel();
    const FhColorF noFill(0, 0, 0, -1);

    if (isCross(kind)) {
        const bool wide = kind == ThumbnailHorizontalCross || kind == ThumbnailHorizontalTee;
        target->create(wide ? 4 * c : 3 * c, wide ? 3 * c : 4 * c, bpc, background);
        if (!target->isEmpty()) {
            const Cell *cells = crossCells(kind);
            for (int i = 0; i < 6; ++i)
                drawFace(target, p, cells[i].slot, cells[i].column * c, cells[i].row * c, cells[i].flipRows,
                         cells[i].mirrored);
        }
    } else if (kind == ThumbnailVideo3x2 || kind == Thumbnail3x2NoOverlap || kind == ThumbnailCubeFaces) {
        const int gap = kind == ThumbnailCubeFaces ? 10 : 0;
        // Faces of 512 with the gap give 1556 x 1034, a width that setInputImage turns back into
        // 512.
        target->create(3 * c + 2 * gap, 2 * c + gap, bpc, gap ? FhColorF(0, 0, 0, 0) : noFill);
        if (!target->isEmpty())
            for (int i = 0; i < 3; ++i) {
                drawFace(target, p, i, i * (c + gap), 0, false, false);
                drawFace(target, p, i + 3, i * (c + gap), c + gap, false, false);
            }
    } else if (kind == ThumbnailVerticalStrip) {
        // With two eyes the size is 2c x 6c, the shape cutVerticalStrip recognises as stereo, so
        // the result can be cut again.
        target->create(p.stereo ? 2 * c : c, 6 * c, bpc, noFill);
        if (!target->isEmpty()) {
            const int sets = p.stereo ? 2 : 1;
            for (int column = 0; column < sets; ++column) {
                const int base = p.stereo ? (column == 0 ? firstHalfBase(p) : 6 - firstHalfBase(p)) : 0;
                for (int k = 0; k < 6; ++k)
                    drawFace(target, p, base + k, column * c, k * c, false, false);
            }
        }
    } else if (kind == ThumbnailHorizontalStripVr || kind == ThumbnailStereoStripVr) {
        target->create(p.stereo ? 12 * c : 6 * c, c, bpc, noFill);
        const int primaryCell = p.stereo && !p.primaryFirst ? 6 : 0;
        for (int set = 0; set < (p.stereo ? 2 : 1); ++set) {
            // Mirrors the cell choice in cutStripVr; changing one without the other would swap the
            // eyes on a round trip.
            const int firstCell = set == 0 ? primaryCell : 6 - primaryCell;
            for (const Cell &cell : stripVr)
                drawFace(target, p, set * 6 + cell.slot, (firstCell + cell.column) * c, 0, cell.flipRows,
                         cell.mirrored);
        }
    } else {
        // Any kind not matched above is drawn as a horizontal strip, with both eyes in one row of
        // twelve when stereo.
        target->create(p.stereo ? 12 * c : 6 * c, c, bpc, noFill);
        if (!target->isEmpty())
            for (int k = 0; k < (p.stereo ? 12 : 6); ++k) {
                const int slot = p.stereo ? (k < 6 ? firstHalfBase(p) : 6 - firstHalfBase(p)) + k % 6 : k;
                drawFace(target, p, slot, k * c, 0, false, false);
            }
    }
    target->copyProfileFrom(first);
}

void splitStereoEquirectangular(HlvPanorama &p, FhImageSPtr input)
{
    if (!input || input->isEmpty())
        return;
    const int w = input->width();
    // Anything that is not square is taken as side by side. The eye height e is 2048 for 4096 x
    // 4096 as well as for 8192 x 2048.
    const bool overUnder = input->width() == input->height();
    const int e = overUnder ? w / 2 : w / 4;
    FhTiledImageSPtr eyes[2];
    for (int i = 0; i < 2; ++i) {
        eyes[i] = newEye(input, 2 * e, e);
        // The whole input is pasted both times; the negative offset moves the second half onto the
        // eye's canvas and the first half off it.
        if (i == 0)
            eyes[i]->paste(0, 0, input);
        else if (overUnder)
            eyes[i]->paste(0, -e, input);
        else
            eyes[i]->paste(-2 * e, 0, input);
        // The pyramid is made from the pixels, so it has to follow the paste.
        eyes[i]->buildPyramid();
        eyes[i]->setLoadState(input->loadState());
    }
    // eyes[0] is the upper or left half, and primaryFirst tells whether that half is the primary
    // eye.
    p.setPrimaryImage(p.primaryFirst ? eyes[0] : eyes[1]);
    p.secondaryImage = p.primaryFirst ? eyes[1] : eyes[0];
}

void stackStereoEquirectangular(const HlvPanorama &p, FhImageSPtr target)
{
    const FhTiledImageSPtr image = p.primaryImage();
    if (!target || !image)
        return;
    const int w = image->width();
    // An eye of 2:1 is w / 2 high, so two of them fill a square, the shape
    // splitStereoEquirectangular reads as over-under.
    target->create(w, w, image->bytesPerChannel(), FhColorF());
    target->copyProfileFrom(image);
    target->copyMetadataFrom(image);
    if (p.primaryFirst) {
        target->paste(0, w / 2, p.secondaryImage);
        target->paste(0, 0, image);
    } else {
        target->paste(0, 0, p.secondaryImage);
        target->paste(0, w / 2, image);
    }
    target->buildPyramid();
    target->setLoadState(image->loadState());
}

} // namespace HlvCubeLayouts
