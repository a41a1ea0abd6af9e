/*
 * Scales an image by weighing a window of source pixels for each destination pixel. The horizontal
 * weights depend on the column alone and are computed once; the vertical ones are rebuilt for each
 * row, and the source then returns the whole row of blended samples. Rows come in runs from the
 * shared counter or, without one, by stepping from the job's first row. The destination row's
 * tiles are locked while it is stored, and the source window in lockedWindow is carried from row
 * to row.
 */
#include "scalethread.h"

#include "fhlinearencoder.h"
#include "fhtiledimage.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

void ScaleThread::run()
{
    const int sW = source->width();
    const int sH = source->height();
    const int dW = destination->width();
    const int dH = destination->height();
    if (sW <= 0 || sH <= 0 || dW <= 0 || dH <= 0)
        return;
    lockedWindow = FhIntBox();
    // Shrinking widens the window with the scale: 1000 to 250 columns with support 2 gives a
    // radius of 8 and 18 taps; enlarging keeps the plain support.
    const int rX = int(std::floor(dW < sW ? support * float(sW) / float(dW) : support));
    const int rY = int(std::floor(dH < sH ? support * float(sH) / float(dH) : support));
    const float scaleX = qMin(1.0f, float(dW) / float(sW));
    const float scaleY = qMin(1.0f, float(dH) / float(sH));
    const int tapsX = 2 * rX + 2;
    const int tapsY = 2 * rY + 2;

    std::vector<float> weightsX(size_t(dW) * tapsX);
    std::vector<int> firstX(static_cast<size_t>(dW));
    for (int i = 0; i < dW; ++i) {
        const float p = float(i) * float(sW) / float(dW);
        // For those sizes column 10 lies at p = 40 and its taps cover 32 to 49; column 0 starts at
        // -8, so indices outside the source are handed on unclipped.
        const int x0 = int(std::ceil(p - rX));
        firstX[size_t(i)] = x0;
        for (int j = 0; j < tapsX; ++j)
            weightsX[size_t(i) * tapsX + j] = kernel((float(x0 + j) - p - 0.5f) * scaleX, support);
    }
    std::vector<float> weightsY(static_cast<size_t>(tapsY));
    std::vector<FhColorF> samples(static_cast<size_t>(dW));
    // A tiled destination's row stays locked while it is written: its pixels
    // are stored as its setPixelLinear stores them, without taking the
    // tile's lock again for every pixel.
    FhTiledImage *const tiledDestination =
        typeid(*destination) == typeid(FhTiledImage) ? static_cast<FhTiledImage *>(destination) : nullptr;
    const FhLinearEncoder &encoder = FhLinearEncoder::tiled();
    const int bytesPerChannel = destination->bytesPerChannel();

    // A run of rows reads most of its source rows again: they are kept.
    const FhImage::SampledRowsScope keptRows;
    int y = firstRow;
    int runEnd = lastRow;
    const auto takeRun = [&] {
        // Counting from 0 with lastRow 39, the runs are 0-15, 16-31 and 32-39; the next starts at
        // 48 and ends the loop.
        y = nextRow->fetch_add(RowRun, std::memory_order_relaxed);
        runEnd = std::min(lastRow, y + RowRun - 1);
    };
    const auto next = [&] {
        if (!nextRow)
            y += rowStep;
        else if (++y > runEnd)
            takeRun();
    };
    if (nextRow)
        takeRun();
    for (; y <= lastRow; next()) {
        // Leaves the loop instead of returning, so that the source window is still released below;
        // no destination row is locked at this point.
        if (shouldStop())
            break;
        destination->lockRowTiles(y);
        const float q = float(y) * float(sH) / float(dH);
        const int y0 = int(std::ceil(q - rY));
        for (int j = 0; j < tapsY; ++j)
            weightsY[size_t(j)] = kernel((float(y0 + j) - q - 0.5f) * scaleY, support);
        source->sampleSeparableRow(firstX.data(), dW, y0, tapsX, tapsY, weightsX.data(), weightsY.data(),
                                   samples.data(), &lockedWindow);
        for (int i = 0; i < dW; ++i) {
            const FhColorF &v = samples[size_t(i)];
            // (A tile's last pixel of the row goes the whole way, which stamps
            // the tile as changed.)
            if (tiledDestination && (i & FhImage::TileMask) != FhImage::TileMask && i + 1 < dW)
                encoder.store(tiledDestination->pixelPointer(i, y, true), bytesPerChannel, v.r, v.g, v.b, v.a);
            else
                destination->setPixelLinear(i, y, v.r, v.g, v.b, v.a);
        }
        source->trimTileCache();
        trimTileCaches();
        destination->releaseRowTiles(y);
        doneCount.fetch_add(1, std::memory_order_relaxed);
    }
    source->moveLockedRect(lockedWindow, FhIntBox());
    lockedWindow = FhIntBox();
}
