#include "fhnodeimagerenderer.h"

#include "fhangles.h"
#include "fhbandpyramidlevel.h"
#include "fhenumtables.h"
#include "fhimagemetadata.h"
#include "fhimagereaderwriter.h"
#include "fhnodeimageloader.h"
#include "fhnodeimagetexts.h"
#include "fhnodeinputreader.h"
#include "fhpanoramanode.h"
#include "fhprojectoptions.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvcropplacement.h"
#include "hlvcubefaces.h"
#include "hlvcubelayouts.h"
#include "hlvpanorama.h"
#include "hlvpanoramaproject.h"
#include "hlvstreamedfloor.h"
#include "imagetiling.h"
#include "xfmremapchain.h"

#include <QColorSpace>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

using namespace FhNodeImageTexts;

using FhAngles::degToRad;
using FhAngles::pi;

bool usePiOutput()
{
    return FhProjectOptions::current().usePiOutput;
}

FhTiledImageSPtr newTiled()
{
    return FhTiledImageSPtr(new FhTiledImage());
}

// The visible window of a flat panorama, cut from the smallest pyramid level
// that is still wide enough, then rescaled.
FhImageSPtr renderFlat(const FhTiledImageSPtr &image, const XfmRemapParameters &p, double fovArgument, int width,
                       int height, FhImageSPtr result)
{
    const int W = image->width();
    const int H = image->height();
    const double f = fovArgument / 100.0;
    const double a = double(width) / double(std::max(1, height));
    int left = int((W + (-a * f - p.pan / 50.0) * H) * 0.5);
    int right = int((W + (a * f - p.pan / 50.0) * H) * 0.5);
    int top = int((H + (-f - p.tilt / 50.0) * H) * 0.5);
    int bottom = int((H + (f - p.tilt / 50.0) * H) * 0.5);
    left = std::clamp(left, 0, W - 1);
    top = std::clamp(top, 0, H - 1);
    int w = std::min(right - left + 1, W - left);
    int h = std::min(bottom - top + 1, H - top);
    QRect rect = QRect(left, top, std::max(0, w), std::max(0, h)).intersected(QRect(0, 0, W, H));

    FhImageSPtr scaled(new FhTiledImage());
    if (rect.isEmpty()) {
        scaled->scaled(image, FhProgressSPtr(), unsigned(width), unsigned(height));
        return scaled;
    }
    int level = 0;
    const QList<QSize> sizes = image->levelSizes();
    if (sizes.size() >= 2)
        while (level + 1 < sizes.size() && sizes[level + 1].width() > 3 * width)
            ++level;
    FhImageSPtr source = image;
    if (level > 0) {
        source = FhImageSPtr(new FhTiledLevelImage(FhImageSPtr(image), level));
        const qint64 lw = source->width();
        auto s = [&](int v) { return int(qint64(v) * lw / W); };
        rect = QRect(s(rect.x()), s(rect.y()), s(rect.width()), s(rect.height()))
                   .intersected(QRect(0, 0, source->width(), source->height()));
    }
    FhImageSPtr window(new FhImage());
    window->create(rect.width(), rect.height(), image->bytesPerChannel());
    window->copyRegionFrom(source, rect.x(), rect.y(), rect.width(), rect.height(), 0, 0);
    scaled->scaled(window, FhProgressSPtr(), unsigned(width), unsigned(height));
    Q_UNUSED(result);
    return scaled;
}

} // namespace

FhImageSPtr FhNodeImageRenderer::padImage(const FhImageSPtr &image, int n)
{
    FhImageSPtr padded(new FhTiledImage());
    if (!image || image->isEmpty())
        return padded;
    const int w = image->width(), h = image->height();
    padded->create(w + 2 * n, h + 2 * n, image->bytesPerChannel());
    for (int y = 0; y < h + 2 * n; ++y)
        for (int x = 0; x < w + 2 * n; ++x)
            padded->setPixelF(x, y, image->pixelF(std::clamp(x - n, 0, w - 1), std::clamp(y - n, 0, h - 1)));
    return padded;
}

FhImageSPtr FhNodeImageRenderer::renderNodeImage(FhPanoramaNode &node, int type, int width, int height,
                                                 bool useStartView, double pan, double tilt, double roll,
                                                 double fov, FhProgressSPtr progress)
{
    return renderNodeImage(node, node.panorama(), type, width, height, useStartView, pan, tilt, roll, fov, progress);
}

namespace {

// What a node image of a type and size is rendered as: the remap's
// parameters, the size drawn (twice a small picture's, halved after) and a
// cube layout's face edge. Invalid for a type with no projection.
struct NodeImagePlan
{
    XfmRemapParameters p;
    int type = 0;
    int width = 0;
    int height = 0;
    double fov = 0.0;
    QSize drawn;
    int face = 0;
    int s = 1;
    bool valid = false;
};

NodeImagePlan planNodeImage(FhPanoramaNode &node, int type, int width, int height, bool useStartView, double pan,
                            double tilt, double roll, double fov)
{
    NodeImagePlan plan;
    plan.type = type;
    plan.width = width;
    plan.height = height;
    plan.fov = fov;
    int proj = thumbnailProjection(type);
    if (proj == 0)
        return plan;
    int w = width - (type == 12 ? 24 : 0);
    int h = thumbnailHeightForWidth(type, w);
    if (h < 1)
        h = height;
    if (proj == 2) {
        proj = 3;
        plan.face = thumbnailCubeFaceSizeForWidth(type, w);
        w = plan.face;
        h = 6 * plan.face;
    }
    plan.s = qint64(w) * h < 5000000 ? 2 : 1;
    plan.drawn = QSize(w * plan.s, h * plan.s);

    XfmRemapParameters &p = plan.p;
    p = XfmRemapParameters(proj);
    HlvConfigPanorama *view = node.config();
    if (useStartView && view) {
        p.pan = float(view->viewingparameter()->pan()->start());
        p.tilt = float(view->viewingparameter()->tilt()->start());
        p.fov = float(view->viewingparameter()->fov()->start());
        p.roll = 0.0f;
    } else {
        p.pan = float(pan);
        p.tilt = float(tilt);
        p.roll = float(roll);
        p.fov = float(fov);
    }
    if (node.project())
        p.fovMode = node.project()->fovMode();
    if (view) {
        p.levelPitch = float(view->input()->levelPitch());
        p.levelRoll = float(view->input()->levelRoll());
    }
    plan.valid = true;
    return plan;
}

FhImageSPtr drawNodeImage(const NodeImagePlan &plan, const QSharedPointer<HlvPanorama> &panorama,
                          FhImageSPtr result, FhProgressSPtr progress)
{
    if (!result->create(plan.drawn.width(), plan.drawn.height(), panorama->imageFormat(), FhColorF(0, 0, 0, 0)))
        return result;
    XfmRemapParameters p = plan.p;
    p.destinations[0] = result;
    // Drawn twice the size only to be reduced: nothing reads its pyramid.
    p.buildPyramid = plan.s == 1;

    if (panorama->panoramaType() == HlvPanorama::TypeFlat)
        return renderFlat(panorama->primaryImage(), p, plan.fov, plan.width, plan.height, result);

    if (panorama->remapPanorama(progress, p) != 0)
        return result;
    const int s = plan.s;
    if (plan.face > 0) {
        const int face = plan.face;
        HlvPanorama strip;
        HlvCubeLayouts::setInputImage(strip, 11, result);
        for (int k = 0; k < 6; ++k) {
            if (s > 1) {
                if (progress) {
                    progress->setStep(k);
                    progress->setSteps(6);
                }
                FhTiledImageSPtr small = newTiled();
                small->scaled(strip.faces[size_t(k)], progress, unsigned(face), unsigned(face));
                strip.faces[size_t(k)] = small;
            }
            if (plan.type == 12) {
                const FhImageSPtr padded = FhNodeImageRenderer::padImage(strip.faces[size_t(k)], 4);
                FhTiledImageSPtr stored = newTiled();
                stored->create(padded->width(), padded->height(), 1);
                stored->paste(0, 0, padded);
                strip.faces[size_t(k)] = stored;
            }
        }
        if (progress) {
            progress->setStep(0);
            progress->setSteps(1);
        }
        strip.setPanoramaType(HlvPanorama::TypeCubeFaces);
        FhImageSPtr assembled(new FhTiledImage());
        HlvCubeLayouts::assembleCubeLayout(strip, assembled, plan.type, FhColorF(0, 0, 0, 0));
        return assembled;
    }
    if (s > 1) {
        FhTiledImageSPtr half = newTiled();
        half->scaled(result, progress, unsigned(result->width()) / 2u, unsigned(result->height()) / 2u);
        return half;
    }
    return result;
}

} // namespace

FhImageSPtr FhNodeImageRenderer::renderNodeImage(FhPanoramaNode &node, const QSharedPointer<HlvPanorama> &panorama,
                                                 int type, int width, int height, bool useStartView, double pan,
                                                 double tilt, double roll, double fov, FhProgressSPtr progress)
{
    FhImageSPtr result(new FhTiledImage());
    if (progress) {
        progress->setLabel(tr(transformation));
        progress->start();
    }
    const NodeImagePlan plan = planNodeImage(node, type, width, height, useStartView, pan, tilt, roll, fov);
    if (!plan.valid || !panorama || panorama->isNull() || panorama->panoramaType() == 0)
        return result;
    return drawNodeImage(plan, panorama, result, progress);
}

FhImageSPtr FhNodeImageRenderer::inOutputColours(const FhPanoramaNode &node, FhImageSPtr image)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    FhImageSPtr source = panorama ? panorama->image() : FhImageSPtr();
    if (panorama && (!source || source->iccProfile().isEmpty()) && panorama->faces.has(0))
        source = panorama->faces[0];
    if (!image || !source || source->iccProfile().isEmpty())
        return image;
    image->copyProfileFrom(source);
    if (TileSettings::current().convertToSrgb)
        image->convertToSrgb();
    return image;
}

namespace {

// The level of the picture's pyramid a render that reads `needed` pixels
// across takes (xfmSourceLevel); of a strip of faces (of layout
// cubeLayout), by its faces' edge at each level, since the faces are cut
// from that level. -1 for a strip of no known shape.
int standLevel(const FhTiledImage &picture, int cubeLayout, unsigned needed)
{
    QList<QSize> widths = picture.levelSizes();
    if (cubeLayout != 0) {
        if (!HlvCubeLayouts::monoStripCuts(cubeLayout, unsigned(picture.width()), unsigned(picture.height())))
            return -1;
        // A strip's faces span its height when laid in a row, its width in a column.
        const bool across = cubeLayout == ThumbnailHorizontalStrip;
        for (QSize &size : widths)
            size = across ? QSize(size.height(), size.height()) : QSize(size.width(), size.width());
    }
    return xfmSourceLevel(widths, needed);
}

// A strip's cell of a level, its samples at the strip's depth
// (FhBandPyramidLevel::toStoredQImage), as a face with its pyramid.
FhTiledImageSPtr faceOfStoredCell(const QImage &cell, int depth)
{
    FhTiledImageSPtr face(new FhTiledImage());
    if (!face->create(cell.width(), cell.height(), depth, FhColorF()))
        return {};
    const size_t pixel = size_t(4 * depth);
    for (int y = 0; y < cell.height(); ++y) {
        if ((y & FhImage::TileMask) == 0)
            face->lockRowTiles(y);
        for (int x = 0; x < cell.width(); x += FhImage::TileEdge)
            std::memcpy(face->pixelPointer(x, y, true), cell.constScanLine(y) + size_t(x) * pixel,
                        size_t(std::min(FhImage::TileEdge, cell.width() - x)) * pixel);
        if ((y & FhImage::TileMask) == FhImage::TileMask || y == cell.height() - 1)
            face->releaseRowTiles(y);
    }
    face->buildPyramid();
    face->setLoadState(FhImage::LoadComplete);
    return face;
}

// A rectangle of one level of a tiled image, its samples as they are stored,
// in the QImage format of their depth (as FhBandPyramidLevel::toStoredQImage
// gives a whole level); what lies outside the level is clear, as
// QImage::copy leaves it.
QImage storedRect(FhTiledImage &image, int index, const QRect &rect)
{
    const FhTileLevel *l = image.level(index);
    const int depth = image.bytesPerChannel();
    const QImage::Format format =
        depth == 4 ? QImage::Format_RGBA32FPx4 : depth == 2 ? QImage::Format_RGBA64 : QImage::Format_RGBA8888;
    QImage cell(rect.size(), format);
    if (!l || cell.isNull())
        return QImage();
    std::memset(cell.bits(), 0, size_t(cell.sizeInBytes()));
    const QRect inside = rect & QRect(0, 0, l->width, l->height);
    const size_t pixel = size_t(4 * depth);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        if (y == inside.top() || (y & FhImage::TileMask) == 0)
            image.lockLevelRowTiles(index, y);
        uchar *line = cell.scanLine(y - rect.top());
        for (int x = inside.left(); x <= inside.right();) {
            const int run = std::min(inside.right() + 1 - x, FhImage::TileEdge - (x & FhImage::TileMask));
            std::memcpy(line + size_t(x - rect.left()) * pixel, image.levelPixelPointer(x, y, index, false),
                        size_t(run) * pixel);
            x += run;
        }
        if ((y & FhImage::TileMask) == FhImage::TileMask || y == inside.bottom())
            image.releaseLevelRowTiles(index, y);
    }
    return cell;
}

// The stand of a strip of faces of this size at level 0 (of layout
// cubeLayout) from one level of its pyramid, level `index` of `levels`:
// each cell drawn to a square face of the level's edge, at the strip's
// depth. The cells are read one at a time from the level's tiles, which the
// tile cache holds: only one cell beside the faces made, never the whole
// level as one picture.
QSharedPointer<HlvPanorama> stripStand(FhTiledImage &levels, int index, QSize strip, int cubeLayout,
                                       const FhImageSPtr &profile)
{
    const FhTileLevel *l = levels.level(index);
    const auto cuts = HlvCubeLayouts::monoStripCuts(cubeLayout, unsigned(strip.width()), unsigned(strip.height()));
    if (!l || !cuts || l->width <= 0 || l->height <= 0)
        return {};
    const bool across = cubeLayout == ThumbnailHorizontalStrip;
    const double sx = double(l->width) / strip.width();
    const double sy = double(l->height) / strip.height();
    const int edge = std::max(1, int(std::lround((*cuts)[0].edge * (across ? sy : sx))));
    const int depth = levels.bytesPerChannel();
    auto stand = QSharedPointer<HlvPanorama>::create();
    for (const HlvCubeLayouts::FaceCut &cut : *cuts) {
        const int x0 = int(std::lround(cut.x * sx)), x1 = int(std::lround((cut.x + cut.edge) * sx));
        const int y0 = int(std::lround(cut.y * sy)), y1 = int(std::lround((cut.y + cut.edge) * sy));
        QImage cell = storedRect(levels, index, QRect(x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)));
        if (cell.isNull())
            return {};
        const QImage::Format format = cell.format();
        cell = std::move(cell).mirrored(cut.mirrored, cut.flipRows);
        if (cell.size() != QSize(edge, edge))
            cell = cell.scaled(edge, edge, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(format);
        FhTiledImageSPtr face = faceOfStoredCell(cell, depth);
        if (!face)
            return {};
        face->copyProfileFrom(profile);
        stand->faces[size_t(cut.slot)] = face;
    }
    stand->setStereoFormat(cubeLayout);
    stand->setPanoramaType(HlvPanorama::TypeCubeFaces);
    stand->buildPyramids(FhProgressSPtr());
    return stand;
}

// The stand of the level the node's tiles kept from their bands
// (HlvPanorama::keptSource), when the render reads that level of the whole
// picture's pyramid or a smaller one (which the stand's own pyramid gives):
// no second decode of the file, whatever the picture's size. Of a strip,
// its faces are cut from that level, as from the level reduced from a
// second read of its bands.
QSharedPointer<HlvPanorama> keptStand(FhPanoramaNode &node, unsigned needed)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    const FhTiledImageSPtr header = panorama ? panorama->primaryImage() : FhTiledImageSPtr();
    if (!header || needed == 0 || panorama->keptSource.isNull() || FhNodeImageLoader::isLoaded(node)
        || FhNodeImageLoader::isImageOutdated(node))
        return {};
    const int cubeLayout = FhNodeImageLoader::streamedSource(node).cubeLayout;
    const int level = standLevel(*header, cubeLayout, needed);
    if (level < panorama->keptSourceLevel)
        return {};
    const FhTiledImageSPtr &kept = panorama->keptSource;
    // Its own pyramid only when a smaller level is read (it is made without one).
    if (level > panorama->keptSourceLevel && !kept->hasPyramid())
        kept->buildPyramid();
    kept->copyProfileFrom(FhImageSPtr(header));
    if (cubeLayout != 0)
        return stripStand(*kept, level - panorama->keptSourceLevel, QSize(header->width(), header->height()),
                          cubeLayout, FhImageSPtr(header));
    auto stand = QSharedPointer<HlvPanorama>::create();
    stand->cylinderHfov = panorama->cylinderHfov;
    stand->setPanoramaType(panorama->panoramaType());
    stand->setPrimaryImage(kept);
    return stand;
}

} // namespace

bool FhNodeImageRenderer::picturesReadItWhole(const FhPanoramaNode &node)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    const FhImageSPtr header = panorama ? panorama->primaryImage() : FhImageSPtr();
    if (!header)
        return true;
    // What the load holds: of a crop, its full panorama.
    const HlvCropPlacement placement = FhNodeImageLoader::streamedSource(node).placement;
    const QSize held = placement.isValid() ? placement.full : QSize(header->width(), header->height());
    // A budget just below the whole road's floor takes the bands' road, as
    // every budget below does, whose floor it says.
    const FhTileCache &budget = FhTileCache::instance();
    return qint64(held.width()) * held.height() * 4 <= budget.quarterBudgetBytes()
           && (!budget.budgetCoversProgram()
               || HlvStreamedFloor::wholeReadOf(FhNodeImageLoader::streamedFileName(node)).floorMiB()
                      <= budget.tileMemoryHint());
}

namespace {

// A picture too large to hold beside the tile budget's other work (more than
// a quarter of it decoded) that the tiles read band by band: a small picture
// of it is rendered from one small level of its pyramid, reduced from the
// bands as they are decoded and let go, never from the whole decoded
// picture, at the picture's depth. The level is the one the render would
// read of the whole picture's pyramid for the source width it needs (of a
// strip, its faces' width; of a crop, its full panorama's), so the pixels
// are the same; of a strip, the faces are cut from it; a crop's bands are
// placed in the bands of its full panorama (clear around it) before they are
// reduced, as the load assembles it before its pyramid is built. Null when
// the picture is not such a one, needs its full size or cannot be read so;
// the caller then loads it whole.
QSharedPointer<HlvPanorama> streamedStand(FhPanoramaNode &node, unsigned needed, FhProgressSPtr progress)
{
    if (QSharedPointer<HlvPanorama> stand = keptStand(node, needed))
        return stand;
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    const FhImageSPtr header = panorama ? panorama->primaryImage() : FhImageSPtr();
    if (!header || needed == 0 || FhNodeImageLoader::isLoaded(node) || !FhNodeImageLoader::takesStreamedRoad(node))
        return {};
    if (FhNodeImageRenderer::picturesReadItWhole(node))
        return {};
    const HlvCubeFaces::StreamedSource streamed = FhNodeImageLoader::streamedSource(node);
    const HlvCropPlacement &placement = streamed.placement;
    FhTiledImageSPtr source(new FhTiledImage());
    if (!source->loadMetadata(FhNodeImageLoader::streamedFileName(node)) || source->isEmpty())
        return {};
    if (placement.isValid() && placement.picture != QSize(source->width(), source->height()))
        return {};
    // The full panorama's layout, its pixels band by band only.
    const FhTiledImageSPtr whole = placement.isValid() ? placement.makeWhole(FhImageSPtr(source)) : FhTiledImageSPtr();
    if (placement.isValid() && !whole)
        return {};
    FhTiledImage &layout = whole ? *whole : *source;
    const int level = standLevel(layout, streamed.cubeLayout, needed);
    if (level <= 0)
        return {};
    FhBandPyramidLevel reduced(layout, level);
    if (!reduced.isUsable())
        return {};
    source->setBuildsPyramidOnLoad(false);
    // As many bands decoded ahead, on as many threads, as the user's budget
    // leaves room for by the faces' road's rule: each decoding thread holds
    // its strips beside the bands the tile cache bounds. Each band is let go
    // once reduced; of a crop, a band of the full panorama shows up to two
    // of the picture's.
    HlvStreamedFloor::Picture picture;
    picture.bandBytes = source->bandBytes();
    picture.bands = (source->height() + FhImage::TileMask) >> FhImage::TileShift;
    picture.span = whole ? 2 : 1;
    picture.heldFileBytes = fileBytesSplitInBands(FhNodeImageLoader::streamedFileName(node));
    picture.decoderBytes = source->bandDecoderBytes();
    picture.bandsAhead = FhTiledImage::defaultBandsAhead(picture.bandBytes);
    const FhTileCache &cache = FhTileCache::instance();
    const HlvStreamedFloor plan =
        HlvStreamedFloor::plan(picture, cache.budgetCoversProgram() ? cache.tileMemoryHint() : INT_MAX);
    // The plan counted the program's figure beside the bands: the tile cache
    // keeps to it while the bands are read.
    const FhTileCache::PlannedRoad planned;
    FhTiledImage *raw = source.data();
    // Of a crop: the bands of the full panorama placed so far, and the
    // picture's bands let go.
    int placed = 0;
    int kept = 0;
    if (whole) {
        // Each band of the full panorama once the picture's rows it shows are
        // in; a picture band goes once no band still to place shows it.
        const int wholeBands = (whole->height() + FhImage::TileMask) >> FhImage::TileShift;
        FhTiledImage *full = whole.data();
        auto placeReady = [&placement, &reduced, raw, full, wholeBands, &placed, &kept](int lastRow) {
            while (placed < wholeBands) {
                int first = 0, last = 0;
                placement.pictureRowsOfBand(placed, first, last);
                if (first <= last && last > lastRow)
                    return;
                full->lockRowTiles(placed << FhImage::TileShift);
                placement.placeBand(*full, *raw, placed);
                reduced.addBand(*full, placed);
                full->releaseRowTiles(placed << FhImage::TileShift);
                full->discardRowTiles(placed << FhImage::TileShift);
                ++placed;
                int next = 0, nextLast = 0;
                placement.pictureRowsOfBand(placed, next, nextLast);
                const int from = placed < wholeBands && next <= nextLast ? next : INT_MAX / 2;
                for (; ((kept + 1) << FhImage::TileShift) <= from && (kept << FhImage::TileShift) <= lastRow; ++kept)
                    raw->discardRowTiles(kept << FhImage::TileShift);
            }
        };
        source->setBandObserver(placeReady, plan.bandsAhead, plan.decoders, plan.plannedFileBytes);
    } else {
        // Readers tell every band once, in order, on the reading thread.
        source->setBandObserver(
            [&reduced, raw](int lastRow) {
                reduced.addBand(*raw, lastRow >> FhImage::TileShift);
                raw->discardRowTiles(lastRow);
            },
            plan.bandsAhead, plan.decoders, plan.plannedFileBytes);
    }
    const bool read = source->load(FhNodeImageLoader::streamedFileName(node), progress);
    source->setBandObserver(nullptr);
    if (!read || (progress && progress->isCanceled()))
        return {};
    auto stand = QSharedPointer<HlvPanorama>::create();
    const int depth = source->bytesPerChannel();
    if (streamed.cubeLayout != 0) {
        // The strip's cells of the level, each drawn to a square face of the
        // level's edge, at the strip's depth.
        const FhTiledImageSPtr strip = reduced.toTiledImage(level);
        return strip ? stripStand(*strip, 0, QSize(source->width(), source->height()), streamed.cubeLayout,
                                  FhImageSPtr(source))
                     : QSharedPointer<HlvPanorama>();
    }
    // At the picture's depth, as the loaded picture's level is.
    FhTiledImageSPtr small;
    if (depth == 1) {
        small.reset(new FhTiledImage());
        small->fromQImage(reduced.toQImage(), 1);
    } else {
        small = reduced.toTiledImage(level);
        if (!small)
            return {};
    }
    small->copyProfileFrom(FhImageSPtr(source));
    stand->cylinderHfov = streamed.cylinderHfov;
    stand->setPanoramaType(streamed.panoramaType);
    stand->setPrimaryImage(small);
    stand->buildPyramids(FhProgressSPtr());
    return stand;
}

// The start view of the node's preview, kept within its limits.
HlvPanoramaView clampedStartView(const HlvPanorama &panorama, HlvConfigPanorama &view, int width, int height)
{
    HlvConfigPanoramaViewingparameter *vp = view.viewingparameter();
    HlvPanoramaView v{vp->pan()->start(), vp->tilt()->start(), vp->fov()->start(), 0.0};
    const HlvPanoramaView minView{vp->pan()->minimum(), vp->tilt()->minimum(), vp->fov()->minimum(), 0.0};
    const HlvPanoramaView maxView{vp->pan()->maximum(), vp->tilt()->maximum(), vp->fov()->maximum(), 0.0};
    for (int i = 0; i < 3; ++i)
        panorama.clampViews(v, minView, maxView, double(width) / double(std::max(1, height)), false);
    return v;
}

// The plan of the node's preview of this size: its start view.
NodeImagePlan previewPlan(FhPanoramaNode &node, const HlvPanorama &panorama, HlvConfigPanorama &view, int width,
                          int height)
{
    const HlvPanoramaView v = clampedStartView(panorama, view, width, height);
    return planNodeImage(node, 6, width, height, false, v.pan, v.tilt, 0.0, v.fov);
}

// The stand-in a node image of this plan is drawn from, if any.
QSharedPointer<HlvPanorama> standFor(FhPanoramaNode &node, const NodeImagePlan &plan, FhProgressSPtr progress)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    if (!plan.valid || !panorama || panorama->panoramaType() == 0)
        return {};
    return streamedStand(node, panorama->neededSourceWidth(plan.p, plan.drawn), progress);
}

} // namespace

QSharedPointer<HlvPanorama> FhNodeImageRenderer::smallPictureSource(FhPanoramaNode &node,
                                                                    const XfmRemapParameters &parameters,
                                                                    FhProgressSPtr progress)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    const FhImageSPtr first = parameters.destinations[0];
    if (panorama && first && panorama->panoramaType() != 0) {
        const unsigned needed = panorama->neededSourceWidth(parameters, QSize(first->width(), first->height()));
        if (QSharedPointer<HlvPanorama> stand = streamedStand(node, needed, progress))
            return stand;
    }
    FhNodeImageLoader::waitForImageLoaded(node, progress);
    return node.panorama();
}

FhImageSPtr FhNodeImageRenderer::renderSmallNodeImage(FhPanoramaNode &node, int type, int width, int height,
                                                      bool useStartView, double pan, double tilt, double roll,
                                                      double fov, FhProgressSPtr progress)
{
    QSharedPointer<HlvPanorama> source =
        standFor(node, planNodeImage(node, type, width, height, useStartView, pan, tilt, roll, fov), progress);
    if (!source) {
        FhNodeImageLoader::waitForImageLoaded(node, progress);
        source = node.panorama();
    }
    return renderNodeImage(node, source, type, width, height, useStartView, pan, tilt, roll, fov, progress);
}

QImage FhNodeImageRenderer::previewImage(FhPanoramaNode &node, int width, int height, bool waitForLoad,
                                         FhProgressSPtr progress)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    HlvConfigPanorama *view = node.config();
    QSharedPointer<HlvPanorama> stand;
    if (waitForLoad && panorama && view)
        stand = standFor(node, previewPlan(node, *panorama, *view, width, height), progress);
    if (waitForLoad && panorama && !stand)
        FhNodeImageLoader::waitForImageLoaded(node, progress);
    if (panorama && view && (stand || FhNodeImageLoader::isLoaded(node))) {
        const HlvPanoramaView v = clampedStartView(*panorama, *view, width, height);
        const FhImageSPtr image = renderNodeImage(node, stand ? stand : panorama, 6, width, height, false, v.pan,
                                                  v.tilt, 0.0, v.fov, progress);
        if (!image)
            return QImage();
        // In the colours of the tiles: sRGB when they are converted to it.
        return inOutputColours(node, image)->toQImage();
    }
    return thumbnail(node, width, height);
}

int FhNodeImageRenderer::previewSourceLevel(FhPanoramaNode &node, int width, int height)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    HlvConfigPanorama *view = node.config();
    const FhTiledImageSPtr header = panorama ? panorama->primaryImage() : FhTiledImageSPtr();
    if (!panorama || !view || !header || panorama->panoramaType() == 0 || width <= 0 || height <= 0)
        return 0;
    const NodeImagePlan plan = previewPlan(node, *panorama, *view, width, height);
    const unsigned needed = plan.valid ? panorama->neededSourceWidth(plan.p, plan.drawn) : 0;
    return needed > 0 ? std::max(0, standLevel(*header, FhNodeImageLoader::streamedSource(node).cubeLayout, needed))
                      : 0;
}

int FhNodeImageRenderer::smallNodeImageSourceLevel(FhPanoramaNode &node, int type, int width, int height,
                                                   bool useStartView, double pan, double tilt, double roll,
                                                   double fov)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    const FhTiledImageSPtr header = panorama ? panorama->primaryImage() : FhTiledImageSPtr();
    if (!panorama || !header || panorama->panoramaType() == 0)
        return 0;
    const NodeImagePlan plan = planNodeImage(node, type, width, height, useStartView, pan, tilt, roll, fov);
    const unsigned needed = plan.valid ? panorama->neededSourceWidth(plan.p, plan.drawn) : 0;
    return needed > 0 ? std::max(0, standLevel(*header, FhNodeImageLoader::streamedSource(node).cubeLayout, needed))
                      : 0;
}

void FhNodeImageRenderer::releaseKeptLevels(HlvPanoramaProject &project)
{
    for (int i = 0; i < project.nodeCount(); ++i) {
        if (const QSharedPointer<HlvPanorama> panorama = project.nodeAt(i)->panorama()) {
            panorama->keptSource.reset();
            panorama->keptSourceLevel = 0;
        }
    }
}

QImage FhNodeImageRenderer::projectPreviewImage(HlvPanoramaProject &project, int width, int height,
                                                FhProgressSPtr progress)
{
    const FhPanoramaNodeSPtr node = project.startNode();
    if (!node)
        return project.FhProject::previewImage(width, height, progress);
    return previewImage(*node, width, height, true, progress);
}

namespace {
// A picture's preview in the colours the tours show it in: from its colour
// profile to sRGB.
QImage previewInSrgb(const FhImage &image)
{
    QImage preview = image.previewImage();
    // A preview kept in three bytes a pixel is drawn from the four it was
    // made in, so that it scales as it did (see compact()).
    if (preview.format() == QImage::Format_RGB888)
        preview = preview.convertToFormat(QImage::Format_ARGB32);
    else if (preview.format() == QImage::Format_BGR888)
        preview = preview.convertToFormat(QImage::Format_RGB32);
    if (preview.isNull() || image.iccProfile().isEmpty())
        return preview;
    const QColorSpace space = QColorSpace::fromIccProfile(image.iccProfile());
    if (!space.isValid() || space == QColorSpace(QColorSpace::SRgb))
        return preview;
    preview.setColorSpace(space);
    preview.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    return preview;
}
} // namespace

namespace {
// The size a picture of the preview's shape is drawn at inside width x height.
QSize fitted(const QSize &preview, int width, int height)
{
    if (qint64(width) * preview.height() < qint64(height) * preview.width())
        return QSize(width, std::max(1, int(qint64(width) * preview.height() / preview.width())));
    return QSize(std::max(1, int(qint64(height) * preview.width() / preview.height())), height);
}

// A cube face's cell in a thumbnail of width x height (the cross of 4 x 3).
int faceCell(int width, int height)
{
    return std::min(height / 3, width / 4);
}

// Whether every pixel of a picture with an alpha channel is opaque.
bool allOpaque(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return true;
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return false;
    }
    return true;
}

// A preview every node keeps while the project is open: an opaque one in
// three bytes a pixel instead of four, the same pixels (a tour of 10,000
// nodes holds 10,000 of them). The byte order tells which of the formats it
// was made in (RGB888 an opaque ARGB32, BGR888 an RGB32), as the two scale
// with different rounding.
QImage compact(const QImage &preview)
{
    const QImage::Format format = preview.format();
    const bool withAlpha = format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied;
    if ((!withAlpha && format != QImage::Format_RGB32) || !allOpaque(preview))
        return preview;
    QImage packed = preview.convertToFormat(withAlpha ? QImage::Format_RGB888 : QImage::Format_BGR888);
    packed.setColorSpace(preview.colorSpace());
    return packed;
}

void fitPreview(FhImage *image, int width, int height)
{
    if (!image || image->loadState() != FhImage::LoadComplete)
        return;
    const QImage preview = image->previewImage();
    if (preview.isNull())
        return;
    const QImage fit = preview.width() <= width && preview.height() <= height
                           ? compact(preview)
                           : compact(preview.scaled(fitted(preview.size(), width, height), Qt::IgnoreAspectRatio,
                                                    Qt::SmoothTransformation));
    if (fit.cacheKey() != preview.cacheKey())
        image->setPreviewImage(fit);
    image->packPreview();
}
} // namespace

void FhNodeImageRenderer::fitPreviewsToThumbnail(HlvPanorama &panorama)
{
    const int type = panorama.panoramaType();
    if (type == HlvPanorama::TypeCubeFaces) {
        const int cell = faceCell(ThumbnailWidth, ThumbnailHeight);
        for (size_t i = 0; i < 6; ++i)
            if (panorama.faces.has(i))
                fitPreview(panorama.faces[i].data(), cell, cell);
        return;
    }
    fitPreview(panorama.primaryImage().data(), ThumbnailWidth, ThumbnailHeight);
    fitPreview(panorama.secondaryImage.data(), ThumbnailWidth, ThumbnailHeight);
}

QImage FhNodeImageRenderer::thumbnail(const FhPanoramaNode &node, int width, int height)
{
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    if (!panorama)
        return out;
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int type = panorama->panoramaType();
    if (type == 1 || type == 3 || type == 4) {
        const FhImageSPtr image = panorama->image();
        const QImage preview = image && !image->isEmpty() ? previewInSrgb(*image) : QImage();
        if (!preview.isNull() && preview.width() > 0 && preview.height() > 0) {
            const QSize size = fitted(preview.size(), width, height);
            painter.drawImage(QPoint((width - size.width()) / 2, (height - size.height()) / 2),
                              preview.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
    } else if (type == 2) {
        const int cell = faceCell(width, height);
        const int x0 = (width - 4 * cell) / 2;
        const int y0 = (height - 3 * cell) / 2;
        const QPoint places[6] = {{x0 + cell, y0 + cell}, {x0 + 2 * cell, y0 + cell}, {x0 + 3 * cell, y0 + cell},
                                  {x0, y0 + cell},        {x0 + cell, y0},            {x0 + cell, y0 + 2 * cell}};
        for (int i = 0; i < 6; ++i) {
            const FhTiledImageSPtr face = panorama->faces[size_t(i)];
            const QImage preview = face ? previewInSrgb(*face) : QImage();
            if (!preview.isNull())
                painter.drawImage(places[i], preview.scaled(cell, cell, Qt::IgnoreAspectRatio,
                                                            Qt::SmoothTransformation));
        }
    }
    return out;
}

namespace {

// Six faces of at most eight times the source's pixels: a panorama's faces
// hold about as many pixels as it does, so real ones never reach it, while a few
// hundred bytes of a 48000 x 4 picture no longer make faces of 12000 pixels.
int facesWithinSourcePixels(int face, int W, int H)
{
    if (H <= 0 || face <= 0)
        return face;
    const double cap = std::floor(std::sqrt(8.0 * double(W) * double(H) / 6.0));
    return std::max(1, int(std::min<double>(face, cap)));
}

} // namespace

int FhNodeImageRenderer::optimalCubeFaceSize(int panoramaType, int W, int face0Width, double hfov, bool usePi,
                                             int H, int turnWidth)
{
    switch (panoramaType) {
    case HlvPanorama::TypeEquirectangular: {
        // The pixels of a whole turn: of a part of a panorama, its full width's.
        const int turn = turnWidth > 0 ? turnWidth : W;
        const int e = usePi ? int(std::floor(turn / pi)) : turn / 4;
        return W > 0 ? facesWithinSourcePixels(std::max(1, e), W, H) : 0;
    }
    case HlvPanorama::TypeCubeFaces:
        return face0Width;
    case HlvPanorama::TypeCylindrical: {
        if (hfov <= 0)
            return 0;
        const double x = W * 360.0 / hfov;
        return facesWithinSourcePixels(usePi ? int(std::floor(x / pi)) : int(std::floor(x * 0.25)), W, H);
    }
    case HlvPanorama::TypeFlat:
        return W;
    default:
        return 0;
    }
}

int FhNodeImageRenderer::optimalCubeFaceSize(const FhPanoramaNode &node)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    if (!panorama)
        return 0;
    const FhImageSPtr image = panorama->image();
    // Looked at without making it: every node's export asks, and a face
    // image the question made would stay with the node to the end.
    const int face0 = panorama->faces.has(0) ? panorama->faces[0]->width() : 0;
    return optimalCubeFaceSize(panorama->panoramaType(), image ? image->width() : 0, face0, panorama->cylinderHfov,
                               usePiOutput(), image ? image->height() : 0, turnWidth(node));
}

int FhNodeImageRenderer::turnWidth(const FhPanoramaNode &node)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    const FhTiledImageSPtr image = panorama ? panorama->primaryImage() : FhTiledImageSPtr();
    HlvConfigPanorama *view = node.config();
    if (!image || !view || panorama->panoramaType() != HlvPanorama::TypeEquirectangular)
        return 0;
    // A stitcher's crop still as its file holds it (opened header-only: the
    // streamed road samples it in place, the load places it in its full
    // panorama, whose width the picture then is).
    if (image->loadState() != FhImage::LoadHeader || view->input()->inputType() != InputTypeAuto
        || !FhNodeInputReader::hasCropInfo(*image))
        return image->width();
    const HlvCropPlacement placement = HlvCropPlacement::of(*image);
    return placement.isValid() ? placement.full.width() : image->width();
}

int FhNodeImageRenderer::optimalFaceSizeForWidth(int panoramaType, int W, int H, double hfov, double startFov,
                                                 int width, int tileSize)
{
    const double half = startFov / 2.0 * degToRad;
    if (panoramaType == HlvPanorama::TypeCylindrical) {
        if (W <= 0 || hfov <= 0)
            return 0;
        const double k = H * pi / (W * 360.0 / hfov);
        return int(std::floor(k / std::tan(half) * width * 0.5 * 2.0));
    }
    const int e = int(std::floor(width * 0.5 / std::tan(half) * 2.0));
    if (tileSize < 1)
        return e;
    return e + tileSize - 1 - ((e + tileSize - 2) % tileSize);
}

int FhNodeImageRenderer::optimalFaceSizeForWidth(const FhPanoramaNode &node, int width, int tileSize)
{
    HlvConfigPanorama *view = node.config();
    const double startFov = view ? view->viewingparameter()->fov()->start() : 90.0;
    const double hfov = view ? view->input()->hFov() : 360.0;
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    const FhImageSPtr image = panorama ? panorama->image() : FhImageSPtr();
    return optimalFaceSizeForWidth(panorama ? panorama->panoramaType() : 0, image ? image->width() : 0,
                                   image ? image->height() : 0, hfov, startFov, width, tileSize);
}

int FhNodeImageRenderer::renderCubeFacesForOutput(FhPanoramaNode &node, int size, FhProgressSPtr progress,
                                                  const QDateTime &notBefore)
{
    FhNodeImageLoader::waitForImageLoaded(node, progress);
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    if (!panorama)
        return 0;
    const int type = panorama->panoramaType();
    if (type == HlvPanorama::TypeEquirectangular || type == HlvPanorama::TypeCylindrical) {
        if (size == 0)
            size = optimalCubeFaceSize(node);
        const FhTiledImageSPtr face = panorama->faces[0];
        if (!face || face->isEmpty() || face->width() < size
            || (notBefore.isValid() && panorama->imageTime < notBefore)) {
            if (HlvCubeFaces::renderCubeFaces(*panorama, progress, size, 0.0f, 0.0f) != 0) {
                releaseCubeFaces(node);
                return 0;
            }
        }
    }
    if (size == 0 && panorama->faces.has(0))
        size = panorama->faces[0]->width();
    return size;
}

int FhNodeImageRenderer::renderStreamedCubeFaces(FhPanoramaNode &node, int size, FhProgressSPtr progress,
                                                 HlvPanorama &faces)
{
    if (size == 0)
        size = optimalCubeFaceSize(node);
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    faces.cylinderHfov = panorama ? panorama->cylinderHfov : 360.0;
    // As renderCubeFacesForOutput: the levelling is the player's.
    const int result = HlvCubeFaces::renderCubeFacesFromFile(faces, FhNodeImageLoader::streamedSource(node),
                                                             progress, size, 0.0f, 0.0f);
    FhNodeImageLoader::recordReadWarning(node,
                                         faces.primaryImage() ? faces.primaryImage()->readWarning() : QString());
    if (result == 99)
        FhNodeImageLoader::reportStreamedFailure(node, progress, faces.primaryImage().data());
    return result;
}

void FhNodeImageRenderer::releaseCubeFaces(FhPanoramaNode &node)
{
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    if (!panorama)
        return;
    const int type = panorama->panoramaType();
    if (type == HlvPanorama::TypeEquirectangular || type == HlvPanorama::TypeCylindrical)
        for (int i = 0; i < 6; ++i)
            if (panorama->faces[size_t(i)])
                panorama->faces[size_t(i)]->create(0, 0, 1);
    for (int i = 0; i < 6; ++i)
        if (panorama->faceCompanions[size_t(i)])
            panorama->faceCompanions[size_t(i)]->create(0, 0, 1);
}

FhImageSPtr FhNodeImageRenderer::cropToViewLimits(FhPanoramaNode &node, FhImageSPtr image,
                                                  const XfmRemapParameters &parameters, bool crop,
                                                  FhProgressSPtr progress, int *headingCorrection)
{
    HlvConfigPanorama *view = node.config();
    if (!image || !view)
        return image;
    HlvConfigPanoramaViewingparameter *vp = view->viewingparameter();
    double panMin = vp->pan()->minimum(), panMax = vp->pan()->maximum();
    double tiltMin = vp->tilt()->minimum(), tiltMax = vp->tilt()->maximum();
    const QSharedPointer<HlvPanorama> panorama = node.panorama();
    if (panorama && panorama->panoramaType() == HlvPanorama::TypeCylindrical && panorama->image()) {
        const double hfov = panorama->cylinderHfov;
        const double W = panorama->image()->width(), H = panorama->image()->height();
        const double v = std::atan(H * pi / (W * 360.0 / hfov)) / degToRad;
        tiltMin = std::max(tiltMin, -v);
        tiltMax = std::min(tiltMax, v);
        if (hfov < 360.0) {
            panMin = -hfov / 2.0;
            panMax = hfov / 2.0;
        }
    }
    FhImageSPtr out = image;
    int o = 0;
    const int W = image->width(), H = image->height();
    if (parameters.projection == 1 && crop && (panMax - panMin < 360.0 || tiltMax - tiltMin < 180.0)) {
        int cw = W, ch = H, x = 0, yTop = 0;
        if (panMax - panMin < 360.0) {
            cw = int(W * (panMax - panMin) / 360.0);
            x = int((parameters.pan + 180.0 - panMax) * W / 360.0);
        }
        if (tiltMax - tiltMin < 180.0) {
            yTop = -int(H * (tiltMax - 90.0) / 180.0);
            ch = int(H * (tiltMax - tiltMin) / 180.0);
        }
        while (x < 0)
            x += W;
        out = image->copy(x, yTop, cw, ch, nullptr);
        if (x + cw > W)
            out->paste(W - x, -yTop, image);
        out->copyMetadataFrom(image);
        out->copyProfileFrom(image);
        out->buildPyramid(progress);
        if (FhImageMetadataSPtr m = out->metadata()) {
            m->writePanoramaTags = true;
            m->fullPanoramaSize = QSize(W, H);
            m->croppedAreaOffset = QPoint((W - cw) / 2, yTop);
            m->croppedAreaSize = QSize(cw, ch);
        }
        o = int(((W - cw) / 2 - x) * 360.0 / W);
    } else if (FhImageMetadataSPtr m = out->metadata()) {
        m->writePanoramaTags = parameters.projection == 1;
        m->fullPanoramaSize = QSize(W, H);
        m->croppedAreaSize = QSize(W, H);
        m->croppedAreaOffset = QPoint(0, 0);
    }
    if (FhImageMetadataSPtr m = out->metadata()) {
        double heading = node.panNorth() - parameters.pan - o;
        while (heading > 180.0)
            heading -= 360.0;
        while (heading <= -180.0)
            heading += 360.0;
        m->heading = heading;
        m->initialViewHeading += parameters.pan + o;
    }
    if (headingCorrection)
        *headingCorrection = o;
    return out;
}

void FhNodeImageRenderer::applyImageMetadata(FhPanoramaNode &node, FhImageSPtr image)
{
    HlvConfigPanorama *view = node.config();
    if (!view || !image || image->isEmpty() || !image->metadata())
        return;
    FhImageMetadata &m = *image->metadata();
    HlvConfigPanoramaUserdata *u = view->userdata();
    if (node.hasGeoLocation()) {
        bool okLat = false, okLon = false;
        const double lat = u->latitude().toDouble(&okLat);
        const double lon = u->longitude().toDouble(&okLon);
        if (okLat && okLon) {
            m.latitude = lat;
            m.longitude = lon;
            m.altitude = u->altitude() > -10000.0 ? u->altitude() : -100000.0;
        }
    }
    HlvConfigPanoramaViewingparameter *vp = view->viewingparameter();
    m.heading = node.panNorth();
    m.initialViewHeading = -vp->pan()->start();
    m.initialViewPitch = vp->tilt()->start();
    m.initialHorizontalFov = vp->fov()->start();
    m.title = u->title().trimmed();
    m.description = u->description().trimmed();
    m.author = u->author().trimmed();
    m.copyright = u->copyright().trimmed();
    m.dateTimeText = u->dateTime().trimmed();
    m.source = u->source().trimmed();
    m.information = u->information().trimmed();
    m.captureDateTime = u->captureDateTime();
}
