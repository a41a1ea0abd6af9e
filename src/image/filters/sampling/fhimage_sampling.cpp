// The sampling operations of FhImage: a weighted window of premultiplied
// linear colour, one window at a time or a row of windows through the band
// kernel (the scaler's inner loop), and a two-dimensional kernel.

#include "fhimage.h"
#include "fhintbox.h"
#include "fhlinearband.h"
#include "fhsamplesums.h"
#include "fhwindowruns.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

// Evaluates the filter at the 2n pixels around the point on each axis, n being the support rounded
// up, and passes the weights on as a separable window. With support 3 and x = 10.25, n is 3 and
// the columns are 8 to 13. n stops at 5 because the weight arrays hold 10 entries; a wider filter
// loses its outer taps.
FhColorF FhImage::sampleFiltered(float x, float y, bool normaliseByTotal, FhIntBox *lockedRect)
{
    const int n = std::min(5, int(std::ceil(m_filterSupport)));
    float wx[10];
    float wy[10];
    const int x0 = int(std::ceil(x)) - n;
    const int y0 = int(std::ceil(y)) - n;
    for (int i = 0; i < 2 * n; ++i) {
        wx[i] = m_filterFunction(x - float(x0 + i), m_filterSupport);
        wy[i] = m_filterFunction(y - float(y0 + i), m_filterSupport);
    }
    return sampleSeparable(x0, y0, 2 * n, 2 * n, wx, wy, normaliseByTotal, lockedRect);
}

// Clips the window to the image, locks its tiles, sums the pixels for the channel depth and scales
// the result. A window wholly outside returns a default colour before any locking and leaves
// lockedRect as it was. With lockedRect the tiles stay locked after the call, so that the next
// sample can move the lock, and the caller has to release the last rectangle; without it they are
// released here.
FhColorF FhImage::sampleSeparable(int x0, int y0, int columns, int rows, const float *weightsX,
                                  const float *weightsY, bool normaliseByTotal, FhIntBox *lockedRect)
{
    const int w = width();
    const int h = height();
    const bool wrap = m_wrapsHorizontally && w > 0;
    if (columns <= 0 || rows <= 0 || y0 + rows <= 0 || y0 >= h || w <= 0)
        return FhColorF();
    if (!wrap && (x0 + columns <= 0 || x0 >= w))
        return FhColorF();

    // The weights are summed before clipping, so with normaliseByTotal the taps that fall off the
    // image still count in the divisor. Otherwise the divisor is the weight gathered in s.
    float sumX = 0.0f;
    for (int i = 0; i < columns; ++i)
        sumX += weightsX[i];
    float sumY = 0.0f;
    for (int j = 0; j < rows; ++j)
        sumY += weightsY[j];
    const float totalWeight = sumX * sumY;

    // Clip rows; clip columns unless they wrap around the seam.
    int firstRow = std::max(0, -y0);
    int lastRow = std::min(rows, h - y0) - 1;
    int firstCol = 0;
    int lastCol = columns - 1;
    if (!wrap) {
        firstCol = std::max(0, -x0);
        lastCol = std::min(columns, w - x0) - 1;
    }
    const int colCount = lastCol - firstCol + 1;

    // The window in image pixels; x2 < x1 (every column) when it wraps.
    FhIntBox box;
    box.y1 = y0 + firstRow;
    box.y2 = y0 + lastRow;
    if (!wrap) {
        box.x1 = x0 + firstCol;
        box.x2 = x0 + lastCol;
    } else if (colCount >= w) {
        // Taken modulo the width, a window longer than the row would look short: x0 = 0 with 6
        // columns on 4 pixels would give 0 to 1. The reversed pair stands for every column
        // instead.
        box.x1 = 1;
        box.x2 = 0;
    } else {
        // The remainder of a negative number is negative or zero in C++, hence the added w: x0 =
        // -2 at width 100 gives 98.
        box.x1 = ((x0 % w) + w) % w;
        box.x2 = (((x0 + columns - 1) % w) + w) % w;
    }
    if (lockedRect) {
        moveLockedRect(*lockedRect, box);
        *lockedRect = box;
    } else {
        lockRectTiles(box.x1, box.y1, box.x2, box.y2);
    }

    FhSampling::SampleSums s;
    const float *lin = m_linearTable;
    const int xStart = x0 + firstCol;
    const int rowCount = lastRow - firstRow + 1;
    const qint64 stride = pixelRowStride();
    const float *wy = weightsY + firstRow;
    const float *wx = weightsX + firstCol;
    switch (m_bytesPerChannel) {
    case 1:
        FhSampling::accumulate<1>(this, xStart, colCount, w, wrap, y0 + firstRow, rowCount, wy, wx, lin, stride, s);
        break;
    case 2:
        FhSampling::accumulate<2>(this, xStart, colCount, w, wrap, y0 + firstRow, rowCount, wy, wx, lin, stride, s);
        break;
    default:
        FhSampling::accumulate<4>(this, xStart, colCount, w, wrap, y0 + firstRow, rowCount, wy, wx, lin, stride, s);
        break;
    }

    if (!lockedRect)
        releaseRectTiles(box.x1, box.y1, box.x2, box.y2);

    float scale;
    if (normaliseByTotal)
        scale = totalWeight > 0.0f ? 1.0f / totalWeight : 0.0f;
    else
        scale = s.weight > 0.0f ? 1.0f / s.weight : 0.0f;
    return FhSampling::finishedSample(s, scale, m_bytesPerChannel);
}

namespace {
// The keeping scope of the thread's sampled rows (0: none).
thread_local quint64 t_sampledRowsScope = 0;
std::atomic<quint64> g_sampledRowsScopes{0};
} // namespace

FhImage::SampledRowsScope::SampledRowsScope() : m_outer(t_sampledRowsScope)
{
    // Numbers start at 1, since 0 means no scope. They only have to be distinct across threads,
    // which the atomic addition ensures even with relaxed ordering.
    t_sampledRowsScope = g_sampledRowsScopes.fetch_add(1, std::memory_order_relaxed) + 1;
}

FhImage::SampledRowsScope::~SampledRowsScope()
{
    // Brings back the number of the enclosing scope, so nested scopes must end in reverse order on
    // the thread that opened them.
    t_sampledRowsScope = m_outer;
}

// Computes count windows that share their rows and vertical weights. Each image row is filtered
// across for all windows at once, then added to their sums with its vertical weight. weightsX
// holds one set of columns weights per window, so with 6 columns window 3 starts at weight 18.
// Each result is divided by the weight it gathered, as sampleSeparable does when normaliseByTotal
// is false.
void FhImage::sampleSeparableRow(const int *x0, int count, int y0, int columns, int rows, const float *weightsX,
                                 const float *weightsY, FhColorF *out, FhIntBox *lockedRect)
{
    const int h = height();
    const int firstRow = std::max(0, -y0);
    const int lastRow = std::min(rows, h - y0) - 1;
    // The band road: 8-bit pixels (the others take a call of their own for
    // every window).
    if (m_bytesPerChannel != 1 || !m_linearTable || columns <= 0 || count <= 0 || firstRow > lastRow
        || width() <= 0) {
        for (int i = 0; i < count; ++i)
            out[i] = sampleSeparable(x0[i], y0, columns, rows, weightsX + qsizetype(i) * columns, weightsY, false,
                                     lockedRect);
        return;
    }
    thread_local FhSampling::FilteredRows filtered;
    filtered.prepare(this, m_linearTable, x0, count, columns, weightsX, lastRow - firstRow + 1, t_sampledRowsScope);
    // The windows' sums side by side (R a, G a, B a, a of each), and their
    // weights: each row adds to them in one pass over plain arrays.
    thread_local std::vector<float> sums;
    thread_local std::vector<float> weights;
    // The buffers outlive the call on each thread, so they must be zeroed here: the loops below
    // only add to them.
    sums.assign(size_t(count) * 4, 0.0f);
    weights.assign(size_t(count), 0.0f);
    if (filtered.left() <= filtered.right()) {
        // The columns read; x2 < x1 when they wrap (every column when they
        // reach all the way round).
        const int w = width();
        FhIntBox box;
        if (filtered.right() - filtered.left() + 1 >= w) {
            box.x1 = m_wrapsHorizontally ? 1 : 0;
            box.x2 = m_wrapsHorizontally ? 0 : w - 1;
        } else {
            box.x1 = ((filtered.left() % w) + w) % w;
            box.x2 = ((filtered.right() % w) + w) % w;
        }
        box.y1 = y0 + firstRow;
        box.y2 = y0 + lastRow;
        if (lockedRect) {
            moveLockedRect(*lockedRect, box);
            *lockedRect = box;
        } else {
            lockRectTiles(box.x1, box.y1, box.x2, box.y2);
        }
        float *const s = sums.data();
        float *const sw = weights.data();
        const float *const columnWeights = filtered.columnWeights();
        const int n = count * 4;
        for (int j = firstRow; j <= lastRow; ++j) {
            const float v = weightsY[j];
            // A row of weight zero would add nothing, so it is not filtered across either.
            if (v == 0.0f)
                continue;
            const float *across = filtered.row(this, y0 + j);
            for (int k = 0; k < n; ++k)
                s[k] += v * across[k];
            // The weight is summed as the alpha is: over opaque pixels the
            // two are the same number, as a window's own sums make them.
            for (int i = 0; i < count; ++i)
                sw[i] += v * columnWeights[i];
        }
        if (!lockedRect)
            releaseRectTiles(box.x1, box.y1, box.x2, box.y2);
    }
    for (int i = 0; i < count; ++i) {
        FhSampling::SampleSums s;
        s.r = sums[size_t(i) * 4];
        s.g = sums[size_t(i) * 4 + 1];
        s.b = sums[size_t(i) * 4 + 2];
        s.a = sums[size_t(i) * 4 + 3];
        s.weight = weights[size_t(i)];
        out[i] = FhSampling::finishedSample(s, s.weight > 0.0f ? 1.0f / s.weight : 0.0f, m_bytesPerChannel);
    }
}

// Applies a kernel that need not be separable, stored row by row with kernelWidth weights each. It
// is clipped on all four sides and does not wrap at the seam, even for an image that wraps
// horizontally. Unlike the functions above it requests no tile locks itself.
FhColorF FhImage::sampleKernel(int x0, int y0, int kernelWidth, int kernelHeight, const float *weights)
{
    const int w = width();
    const int h = height();
    const int firstRow = std::max(0, -y0);
    const int lastRow = std::min(kernelHeight, h - y0) - 1;
    const int firstCol = std::max(0, -x0);
    const int lastCol = std::min(kernelWidth, w - x0) - 1;
    if (firstRow > lastRow || firstCol > lastCol)
        return FhColorF();
    FhSampling::SampleSums s;
    const int colCount = lastCol - firstCol + 1;
    for (int j = firstRow; j <= lastRow; ++j) {
        // Skips the weights of clipped columns: with x0 = -1 and a kernel 5 wide, firstCol is 1
        // and row 2 starts at weight 11.
        const float *wx = weights + qint64(j) * kernelWidth + firstCol;
        switch (m_bytesPerChannel) {
        case 1:
            FhSampling::accumulateRow<1>(this, y0 + j, x0 + firstCol, colCount, w, false, wx, 1.0f, m_linearTable, s);
            break;
        case 2:
            FhSampling::accumulateRow<2>(this, y0 + j, x0 + firstCol, colCount, w, false, wx, 1.0f, m_linearTable, s);
            break;
        default:
            FhSampling::accumulateRow<4>(this, y0 + j, x0 + firstCol, colCount, w, false, wx, 1.0f, m_linearTable, s);
            break;
        }
    }
    // Without any summed alpha there is no colour to recover, and the divisions below would be by
    // zero.
    if (s.a == 0.0f)
        return FhColorF();
    // The colour sums are premultiplied, so they are divided by the summed alpha and not by the
    // weight. An opaque red pixel and a transparent one of equal weight give full red at alpha
    // 0.5, not a darker red.
    const float alpha = s.weight > 0.0f ? s.a / s.weight : 0.0f;
    return FhColorF(s.r / s.a, s.g / s.a, s.b / s.a, alpha);
}
