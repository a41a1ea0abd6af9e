/*
 * Paints a region of a pyramid image by choosing the finest level for the zoom, searching from
 * there towards coarser levels for one that is completely in memory, and drawing back down to the
 * finest. Tiles not yet in memory are read by pool jobs, and the signal each job emits is the cue
 * to call paint again, which then finds more tiles ready. Two atomic counters are shared with the
 * jobs: one limits the queued loads, the other holds up destruction.
 */
#include "fhimagepainter.h"

#include "fhimagetile.h"
#include "fhtiledimage.h"
#include "fhsystem.h"

#include <QPainter>
#include <QThreadPool>
#include <QtConcurrent>
#include <cmath>

namespace {
constexpr double seamOverlap = 1.0009765625; // 1 + 1/1024 hides seams between tiles

struct LevelBox
{
    int c1 = 0, r1 = 0, c2 = -1, r2 = -1;
};
} // namespace

FhImagePainter::FhImagePainter() = default;

FhImagePainter::~FhImagePainter()
{
    // Background loads emit through this object.
    while (m_running.load() > 0)
        sleepMs(1);
}

// Halves the source-to-target ratio until it no longer exceeds the threshold and counts the
// halvings. 4000 source pixels shown at 1000 with threshold 1 go 4, 2, 1, which is level 2; with
// only two levels the result is clamped to 1.
int FhImagePainter::levelFor(int sourceWidth, int targetWidth, double threshold, int levelCount)
{
    if (targetWidth <= 0 || levelCount <= 0)
        return 0;
    double ratio = double(sourceWidth) / double(targetWidth);
    int k = 0;
    while (ratio > threshold && k < 64) {
        ratio *= 0.5;
        ++k;
    }
    return std::min(k, levelCount - 1);
}

bool FhImagePainter::isTileReady(const FhImageTile *tile)
{
    if (!tile)
        return false;
    // The state is read once, so all three comparisons see the same value even if a loading job
    // changes it meanwhile.
    const FhTileState s = tile->state();
    return s == FhTileState::Loaded || s == FhTileState::SwapCopy || s == FhTileState::Dirty;
}

void FhImagePainter::paint(QPainter *painter, FhImageSPtr image, QRect source, QRect target, double threshold)
{
    if (!painter || !image || target.width() <= 0 || source.width() <= 0)
        return;
    if (!image->isTiled()) {
        painter->drawImage(target, image->toQImage(), source);
        return;
    }
    auto *tiled = static_cast<FhTiledImage *>(image.data());
    const int levels = tiled->levelCount();
    if (levels < 1)
        return;
    const int finest = levelFor(source.width(), target.width(), threshold, levels);
    const int scale = 1 << finest;

    // Tile box of the source rectangle in the finest level.
    const int left = source.x() / scale;
    const int top = source.y() / scale;
    const int right = (source.x() + source.width() - 1) / scale;
    const int bottom = (source.y() + source.height() - 1) / scale;
    int c1 = left / FhImage::TileEdge;
    int r1 = top / FhImage::TileEdge;
    // Rounded up, so the box may take in one tile past the last visible pixel: with 512-pixel
    // tiles, right = 600 lies in column 1 but gives c2 = 2. The clipping below drops columns the
    // level does not have.
    int c2 = (right + FhImage::TileMask) / FhImage::TileEdge;
    int r2 = (bottom + FhImage::TileMask) / FhImage::TileEdge;

    // Coverage search: finer levels first, stop at the first complete one.
    std::vector<LevelBox> boxes(static_cast<size_t>(levels));
    int last = finest;
    for (int level = finest; level < levels; ++level) {
        const FhTileLevel *l = tiled->level(level);
        LevelBox box;
        box.c1 = std::max(0, c1);
        box.r1 = std::max(0, r1);
        box.c2 = std::min(l->tilesAcross - 1, c2);
        box.r2 = std::min(l->tilesDown - 1, r2);
        boxes[size_t(level)] = box;
        last = level;
        bool complete = true;
        for (int r = box.r1; r <= box.r2 && complete; ++r)
            for (int c = box.c1; c <= box.c2 && complete; ++c)
                complete = isTileReady(tiled->tile(l->firstTile + r * l->tilesAcross + c));
        if (complete)
            break;
        // The start is rounded down and the end up, so the coarser box still covers the finer one:
        // columns 3 to 6 become 1 to 3.
        const int nc2 = (c2 + 1) / 2;
        const int nr2 = (r2 + 1) / 2;
        c1 /= 2;
        r1 /= 2;
        c2 = nc2;
        r2 = nr2;
    }

    // Coarse to fine, so finer tiles cover coarser ones.
    const double zoom = double(source.width()) / double(target.width());
    const double hx = target.x() - std::round(source.x() / zoom);
    const double hy = target.y() - std::round(source.y() / zoom);
    for (int level = last; level >= finest; --level) {
        const FhTileLevel *l = tiled->level(level);
        const LevelBox &box = boxes[size_t(level)];
        // Side of a tile in painter units: a 512-pixel tile of level 1 spans 1024 source pixels,
        // so at zoom 2 it is drawn 512 wide.
        const double edge = double(FhImage::TileEdge) * double(1 << level) / zoom;
        for (int r = box.r1; r <= box.r2; ++r) {
            for (int c = box.c1; c <= box.c2; ++c) {
                const int index = l->firstTile + r * l->tilesAcross + c;
                FhImageTile *tile = tiled->tile(index);
                if (!tile)
                    continue;
                if (!isTileReady(tile)) {
                    if (m_pending.load() >= maxPendingLoads)
                        continue;
                    m_pending.fetch_add(1);
                    m_running.fetch_add(1);
                    FhImageSPtr keep = image;
                    QSharedPointer<FhImageTile> tileHandle = tiled->sharedTile(index);
                    (void)QtConcurrent::run(QThreadPool::globalInstance(), [this, keep, tileHandle]() {
                        static_cast<FhTiledImage *>(keep.data())->readTile(tileHandle.data(), false, false);
                        // The order matters: the slot is freed before the signal, so that a
                        // repaint can queue the next load, and m_running drops last because the
                        // destructor may finish as soon as it reads zero.
                        m_pending.fetch_sub(1);
                        emit update();
                        m_running.fetch_sub(1);
                    });
                    continue;
                }
                const QImage picture = tiled->tileAsQImage(tile);
                if (picture.isNull())
                    continue;
                QRectF to(c * edge + hx, r * edge + hy, edge * seamOverlap, edge * seamOverlap);
                const int pieceWidth = std::min(FhImage::TileEdge, l->width - c * FhImage::TileEdge);
                const int pieceHeight = std::min(FhImage::TileEdge, l->height - r * FhImage::TileEdge);
                // The last column or row of a level may be partly filled: at level width 1300,
                // column 2 holds 1300 - 1024 = 276 pixels. Target and source are cut by the same
                // ratio, so the piece keeps its scale.
                if (pieceWidth < FhImage::TileEdge || pieceHeight < FhImage::TileEdge) {
                    to.setWidth(to.width() * pieceWidth / FhImage::TileEdge);
                    to.setHeight(to.height() * pieceHeight / FhImage::TileEdge);
                    painter->drawImage(to, picture, QRectF(0, 0, pieceWidth, pieceHeight));
                } else {
                    painter->drawImage(to, picture);
                }
            }
        }
    }
}
