#include "fhbuildpyramidthread.h"

#include "fhrunfailure.h"

#include "fhbuildpyramidtask.h"
#include "fhrowreduction.h"
#include "fhtiledimage.h"

#include <cstring>

FhBuildPyramidThread::FhBuildPyramidThread(FhTiledImage *image, FhBuildPyramidTask *task)
    : m_image(image)
    , m_task(task)
{
}

namespace {

// Only the destination's first `rows` rows are written: a short tile holds
// no more.
template<typename T>
void reduceQuadrantT(const uchar *child, uchar *destination, int quadrant, int rows)
{
    const size_t rowValues = 512 * 4;
    const T *src = reinterpret_cast<const T *>(child);
    T *dst = reinterpret_cast<T *>(destination);
    const int qx = (quadrant & 1) * 256;
    const int qy = (quadrant >> 1) * 256;
    const int count = std::clamp(rows - qy, 0, 256);
    for (int j = 0; j < count; ++j) {
        const T *s0 = src + size_t(2 * j) * rowValues;
        const T *s1 = s0 + rowValues;
        T *d = dst + size_t(qy + j) * rowValues + size_t(qx) * 4;
        FhRowReduction::reduce<T>(s0, s1, d, 256);
    }
}

// Missing children: edge replication inside the destination tile.
void replicateMissing(uchar *d, int bpc, bool has1, bool has2, bool has3, int rows)
{
    const size_t bpp = size_t(4 * bpc);
    const size_t rowBytes = 512 * bpp;
    if (!has1) {
        for (int row = 0; row < std::min(rows, 256); ++row) {
            uchar *line = d + size_t(row) * rowBytes;
            for (int x = 256; x < 512; ++x)
                std::memcpy(line + x * bpp, line + 255 * bpp, bpp);
        }
    }
    if (!has2) {
        for (int row = 256; row < rows; ++row)
            std::memcpy(d + size_t(row) * rowBytes, d + 255 * rowBytes, 256 * bpp);
    }
    if (!has3) {
        if (has1) {
            for (int row = 256; row < rows; ++row)
                std::memcpy(d + size_t(row) * rowBytes + 256 * bpp, d + 255 * rowBytes + 256 * bpp, 256 * bpp);
        } else {
            for (int row = 256; row < rows; ++row) {
                uchar *line = d + size_t(row) * rowBytes;
                for (int x = 256; x < 512; ++x)
                    std::memcpy(line + x * bpp, line + 255 * bpp, bpp);
            }
        }
    }
}

} // namespace

void FhBuildPyramidThread::reduceQuadrant(const uchar *child, uchar *destination, int quadrant, int bytesPerChannel,
                                          int destinationRows)
{
    switch (bytesPerChannel) {
    case 1:
        reduceQuadrantT<quint8>(child, destination, quadrant, destinationRows);
        break;
    case 2:
        reduceQuadrantT<quint16>(child, destination, quadrant, destinationRows);
        break;
    default:
        reduceQuadrantT<float>(child, destination, quadrant, destinationRows);
        break;
    }
}

void FhBuildPyramidThread::run()
{
    // A job that throws (no memory) would end the process here: the
    // picture counts as failed instead, and its pyramid is not used.
    try {
        processJobs();
    } catch (const std::bad_alloc &) {
        FhRunFailure::noteMemoryRefused();
        m_image->setInvalid(true);
    } catch (...) {
        m_image->setInvalid(true);
    }
    m_ran.store(true, std::memory_order_release);
}

void FhBuildPyramidThread::processJobs()
{
    int level = 0, x = 0, y = 0;
    while (m_task->nextJob(&level, &x, &y)) {
        if (!m_image->isValid() || isInterruptionRequested())
            break;
        processJob(level, x, y);
    }
}

void FhBuildPyramidThread::processJob(int L, int x, int y)
{
    const FhTileLevel *dl = m_image->level(L);
    const FhTileLevel *sl = m_image->level(L - 1);
    if (!dl || !sl)
        return;
    FhImageTile *d = m_image->tile(dl->firstTile + y * dl->tilesAcross + x);
    const FhTileState oldState = d->state();
    const quint64 oldChange = d->changeStamp();
    d->stamp();

    const bool hasRight = 2 * x + 1 < sl->tilesAcross;
    const bool hasDown = 2 * y + 1 < sl->tilesDown;
    FhImageTile *children[4] = {
        m_image->tile(sl->firstTile + 2 * y * sl->tilesAcross + 2 * x),
        hasRight ? m_image->tile(sl->firstTile + 2 * y * sl->tilesAcross + 2 * x + 1) : nullptr,
        hasDown ? m_image->tile(sl->firstTile + (2 * y + 1) * sl->tilesAcross + 2 * x) : nullptr,
        (hasRight && hasDown) ? m_image->tile(sl->firstTile + (2 * y + 1) * sl->tilesAcross + 2 * x + 1) : nullptr,
    };

    bool upToDate = oldState != FhTileState::Empty;
    bool allEmpty = true;
    bool notReady = false;
    for (FhImageTile *c : children) {
        if (!c)
            continue;
        const FhTileState s = c->state();
        if (c->changeStamp() > oldChange)
            upToDate = false;
        if (s != FhTileState::Empty)
            allEmpty = false;
        // Only a child still being reduced postpones the job: a child that is
        // Empty when its parent is due will never be written, and waiting for
        // it would keep a streaming build from ending.
        if (s == FhTileState::Computing)
            notReady = true;
    }
    if (notReady && m_task->requeueJob(L, x, y))
        return;
    if (upToDate || allEmpty) {
        m_task->tileDone(d->index());
        return;
    }

    if (L == 1) {
        // Pad the source border so that 2 x 2 reductions never mix in
        // undefined pixels.
        const int w0 = m_image->width();
        const int h0 = m_image->height();
        const int lastX = (w0 - 1) & FhImage::TileMask;
        const int lastY = (h0 - 1) & FhImage::TileMask;
        if (x == dl->tilesAcross - 1 && lastX != FhImage::TileMask) {
            for (int r = 2 * y; r <= 2 * y + 1 && r < sl->tilesDown; ++r) {
                FhImageTile *t = m_image->tile(r * sl->tilesAcross + sl->tilesAcross - 1);
                if (m_image->readTile(t, true, false))
                    t->extendRight(w0 - 1);
                t->release();
            }
        }
        if (y == dl->tilesDown - 1 && lastY != FhImage::TileMask) {
            for (int c = 2 * x; c <= 2 * x + 1 && c < sl->tilesAcross; ++c) {
                FhImageTile *t = m_image->tile((sl->tilesDown - 1) * sl->tilesAcross + c);
                if (m_image->readTile(t, true, false))
                    t->extendDown(h0 - 1);
                t->release();
            }
        }
    }

    const int bpc = m_image->bytesPerChannel();
    if (m_image->readTile(d, true, false)) {
        d->setState(FhTileState::Computing);
        for (int q = 0; q < 4; ++q) {
            FhImageTile *c = children[q];
            if (!c)
                continue;
            if (m_image->readTile(c, true, false))
                reduceQuadrant(c->memory(), d->memory(), q, bpc, d->rows());
            c->release();
        }
        replicateMissing(d->memory(), bpc, children[1], children[2], children[3], d->rows());
        // A level's border is padded with its own last row and column, as
        // level 0's is above: the next level's means of its last row and
        // column are then that row and column, not a mix with rows of the
        // level below (or, in a short tile, with zeros).
        if (x == dl->tilesAcross - 1 && (dl->width & FhImage::TileMask) != 0)
            d->extendRight(dl->width - 1);
        if (y == dl->tilesDown - 1 && (dl->height & FhImage::TileMask) != 0)
            d->extendDown(dl->height - 1);
        d->stamp();
        d->setModified(true);
        d->setState(FhTileState::Dirty);
    }
    m_task->tileDone(d->index());
    d->release();
}
