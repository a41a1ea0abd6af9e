/*
 * Turns weighted sums of source rows into float rows, then weighted sums of their columns into
 * destination pixels. Both passes take their positions and weights from Taps, so the choice of
 * kernel never enters here. The intermediate holds four floats a pixel and is as wide as the
 * source. A row must have been through verticalRow before horizontalColumn reads it.
 */
#pragma once
// The two passes of the two-pass scalers (vertical into a float intermediate,
// then horizontal), shared by the single-threaded scaler and its jobs.

#include "fhimage.h"
#include "fhimagescaler.h"

#include <algorithm>

namespace FhImageScalerPasses {

// Linear colour (through the linearisation table) and alpha of one pixel as
// the two-pass scalers sum them: alpha by 256 (or 65536), colours in linear light.
inline void linearPixel(const uchar *p, int depth, const float *table, float *out)
{
    if (depth == 1) {
        out[0] = table[p[0]];
        out[1] = table[p[1]];
        out[2] = table[p[2]];
        // Full 8-bit alpha becomes 255 / 256 = 0.99609375, not 1.
        out[3] = p[3] / 256.0f;
    } else if (depth == 2) {
        const auto *q = reinterpret_cast<const quint16 *>(p);
        out[0] = table[q[0]];
        out[1] = table[q[1]];
        out[2] = table[q[2]];
        out[3] = q[3] / 65536.0f;
    } else {
        // Any other depth is read as floats that are taken as linear already, so the table is not
        // used.
        const auto *f = reinterpret_cast<const float *>(p);
        out[0] = f[0];
        out[1] = f[1];
        out[2] = f[2];
        out[3] = f[3];
    }
}

// Vertical pass of one destination row into the intermediate.
inline void verticalRow(FhImage *source, FhImage *intermediate, int y, const FhImageScaler::Taps &taps)
{
    const int width = source->width();
    const int depth = source->bytesPerChannel();
    const float *table = source->linearTable();
    const int pixelBytes = 4 * depth;
    // Inclusive: first 10 with 4 weights ends at row 13.
    const int last = taps.first + int(taps.weights.size()) - 1;
    float acc[FhImage::TileEdge * 4];
    float px[4];
    intermediate->lockRowTiles(y);
    // Runs start at multiples of the tile edge, so the pixels of a run lie side by side and one
    // pointer can step through them. It also keeps the source tiles locked at a time to one run's
    // width.
    for (int x0 = 0; x0 < width; x0 += FhImage::TileEdge) {
        const int n = qMin(FhImage::TileEdge, width - x0);
        std::fill(acc, acc + n * 4, 0.0f);
        // Without taps the row is still written, as zeros.
        if (!taps.weights.empty()) {
            source->lockRectTiles(x0, taps.first, x0 + n - 1, last);
            for (size_t t = 0; t < taps.weights.size(); ++t) {
                const float w = taps.weights[t];
                const uchar *p = source->pixelPointer(x0, taps.first + int(t), false);
                // A missing row adds nothing, and the other weights are not scaled up to make up
                // for it.
                if (!p)
                    continue;
                for (int i = 0; i < n; ++i, p += pixelBytes) {
                    linearPixel(p, depth, table, px);
                    acc[i * 4] += w * px[0];
                    acc[i * 4 + 1] += w * px[1];
                    acc[i * 4 + 2] += w * px[2];
                    acc[i * 4 + 3] += w * px[3];
                }
            }
            source->releaseRectTiles(x0, taps.first, x0 + n - 1, last);
        }
        if (auto *out = reinterpret_cast<float *>(intermediate->pixelPointer(x0, y, true)))
            std::copy(acc, acc + n * 4, out);
    }
    intermediate->releaseRowTiles(y);
}

// Horizontal pass of one destination column for the rows the filter accepts.
template<typename RowFilter>
void horizontalColumn(FhImage *intermediate, FhImage *destination, int x, const FhImageScaler::Taps &taps,
                      int rows, RowFilter ownsRow)
{
    // Unlike the vertical pass, a column without taps leaves the destination as it was.
    if (taps.weights.empty())
        return;
    const int last = taps.first + int(taps.weights.size()) - 1;
    for (int block = 0; block < rows; block += FhImage::TileEdge) {
        const int blockEnd = qMin(rows, block + FhImage::TileEdge) - 1;
        bool locked = false;
        for (int y = block; y <= blockEnd; ++y) {
            if (!ownsRow(y))
                continue;
            // Locked at the first accepted row, so a block in which the filter accepts none locks
            // nothing.
            if (!locked) {
                intermediate->lockRectTiles(taps.first, block, last, blockEnd);
                locked = true;
            }
            float sum[4] = {0, 0, 0, 0};
            for (size_t t = 0; t < taps.weights.size(); ++t) {
                // Looked up for each tap, since neighbouring taps may lie in different tiles.
                const auto *p = reinterpret_cast<const float *>(
                    intermediate->pixelPointer(taps.first + int(t), y, false));
                if (!p)
                    continue;
                const float w = taps.weights[t];
                sum[0] += w * p[0];
                sum[1] += w * p[1];
                sum[2] += w * p[2];
                sum[3] += w * p[3];
            }
            // The sums are passed on unclamped.
            destination->setPixelLinear(x, y, sum[0], sum[1], sum[2], sum[3]);
        }
        if (locked)
            intermediate->releaseRectTiles(taps.first, block, last, blockEnd);
    }
}

} // namespace FhImageScalerPasses
