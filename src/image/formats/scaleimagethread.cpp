/*
 * Resamples the job's rows in two passes: each destination row is first blended from source rows
 * into the shared intermediate image, then every destination column is blended from the
 * intermediate's columns. Before each row or column the job checks whether to stop, which leaves
 * the destination unfinished.
 */
#include "scaleimagethread.h"

#include "fhimagescaler.h"
#include "fhimagescalerpasses.h"

#include <cmath>

namespace {
using FhImageScalerPasses::horizontalColumn;
using FhImageScalerPasses::verticalRow;
} // namespace

ScaleImageThread::~ScaleImageThread()
{
    intermediate.reset();
}

void ScaleImageThread::run()
{
    const int sW = source->width();
    const int sH = source->height();
    const int dW = destination->width();
    const int dH = destination->height();
    if (!intermediate || sW <= 0 || sH <= 0 || dW <= 0 || dH <= 0)
        return;
    const int fx = FhImageScaler::reductionFactor(sW, dW);
    const int fy = FhImageScaler::reductionFactor(sH, dH);
    const int rX = int(std::floor(support * fx));
    const int rY = int(std::floor(support * fy));

    // Progress: the job's own rows are its share of the maximum (the
    // destination height), spread over its rows of the first pass and the
    // columns of the second.
    int ownRows = 0;
    for (int y = firstRow; y <= lastRow; y += rowStep)
        ++ownRows;
    if (ownRows == 0)
        return;
    const qint64 totalUnits = qint64(ownRows) + dW;
    qint64 units = 0;
    auto advance = [&]() {
        ++units;
        // With 100 own rows and a width of 300 there are 400 units: the first pass ends at 100 *
        // 100 / 400 = 25, the second at 100.
        doneCount.store(int(units * ownRows / totalUnits), std::memory_order_relaxed);
    };

    for (int y = firstRow; y <= lastRow; y += rowStep) {
        if (shouldStop())
            return;
        verticalRow(source, intermediate.data(), y, FhImageScaler::verticalTaps(y, sH, dH, rY, fy, kernel, support));
        trimTileCaches();
        advance();
    }
    // Other jobs fill the remaining rows of the shared images, so the second pass is confined to
    // this job's.
    auto own = [this](int y) { return ownsRow(y); };
    for (int x = 0; x < dW; ++x) {
        if (shouldStop())
            return;
        horizontalColumn(intermediate.data(), destination, x,
                         FhImageScaler::horizontalTaps(x, sW, dW, rX, fx, kernel, support), dH, own);
        if ((x & 15) == 15)
            trimTileCaches();
        advance();
    }
}
