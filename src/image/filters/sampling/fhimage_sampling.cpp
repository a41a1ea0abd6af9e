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
#include <cstring>
#include <type_traits>
#include <vector>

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
        box.x1 = 1;
        box.x2 = 0;
    } else {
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
    t_sampledRowsScope = g_sampledRowsScopes.fetch_add(1, std::memory_order_relaxed) + 1;
}

FhImage::SampledRowsScope::~SampledRowsScope()
{
    t_sampledRowsScope = m_outer;
}

void FhImage::sampleSeparableRow(const int *x0, int count, int y0, int columns, int rows, const float *weightsX,
                                 const float *weightsY, FhColorF *out, FhIntBox *lockedRect)
{
    constexpr int Lanes = 4;
    const int w = width();
    const int h = height();
    const int firstRow = std::max(0, -y0);
    const int lastRow = std::min(rows, h - y0) - 1;
    const auto one = [&](int i) {
        out[i] = sampleSeparable(x0[i], y0, columns, rows, weightsX + qsizetype(i) * columns, weightsY, false,
                                 lockedRect);
    };
    const auto inside = [&](int i) { return x0[i] >= 0 && x0[i] + columns <= w; };
    // The band road: 8-bit pixels, columns that do not wrap, windows that
    // lie inside the image's columns (the others take the call of their own).
    int left = w, right = -1;
    if (m_bytesPerChannel == 1 && m_linearTable && !m_wrapsHorizontally && columns > 0 && firstRow <= lastRow)
        for (int i = 0; i < count; ++i)
            if (inside(i)) {
                left = std::min(left, x0[i]);
                right = std::max(right, x0[i] + columns - 1);
            }
    // A band kept for the thread stays small (a large reduction's windows,
    // many rows tall, take the call of their own).
    constexpr qint64 MaxBandPixels = 64 * 1024;
    if (left > right || qint64(right - left + 1) * (lastRow - firstRow + 1) > MaxBandPixels) {
        for (int i = 0; i < count; ++i)
            one(i);
        return;
    }
    FhIntBox box;
    box.x1 = left;
    box.x2 = right;
    box.y1 = y0 + firstRow;
    box.y2 = y0 + lastRow;
    if (lockedRect) {
        moveLockedRect(*lockedRect, box);
        *lockedRect = box;
    } else {
        lockRectTiles(box.x1, box.y1, box.x2, box.y2);
    }
    thread_local FhSampling::LinearBand band;
    band.read(this, left, right, box.y1, lastRow - firstRow + 1, m_linearTable, t_sampledRowsScope);
    if (!lockedRect)
        releaseRectTiles(box.x1, box.y1, box.x2, box.y2);
    const float *wy = weightsY + firstRow;
    const int bandRows = lastRow - firstRow + 1;
    std::vector<int> &lanes = band.inside;
    lanes.clear();
    for (int i = 0; i < count; ++i) {
        if (inside(i))
            lanes.push_back(i);
        else
            one(i);
    }
    const auto finish = [&](int i, const FhSampling::SampleSums &s) {
        out[i] = FhSampling::finishedSample(s, s.weight > 0.0f ? 1.0f / s.weight : 0.0f, m_bytesPerChannel);
    };
    size_t k = 0;
#if defined(__SSE2__)
    // Windows of an opaque band with the same column weights (a reduction
    // by a whole factor) share their weights: eight at a time, then four.
    if (band.opaque) {
        const auto sameWeights = [&](size_t from, int count) {
            const float *first = weightsX + qsizetype(lanes[from]) * columns;
            for (int l = 1; l < count; ++l)
                if (std::memcmp(first, weightsX + qsizetype(lanes[from + size_t(l)]) * columns,
                                sizeof(float) * size_t(columns))
                    != 0)
                    return false;
            return true;
        };
        const auto shared = [&](auto lanesConstant) {
            constexpr int Shared = decltype(lanesConstant)::value;
            while (k + Shared <= lanes.size() && sameWeights(k, Shared)) {
                int xs[Shared];
                for (int l = 0; l < Shared; ++l)
                    xs[l] = x0[lanes[k + size_t(l)]];
                FhSampling::SampleSums s[Shared];
                FhSampling::accumulateOpaqueBand<Shared>(band, xs, columns, bandRows, wy,
                                                         weightsX + qsizetype(lanes[k]) * columns, s);
                for (int l = 0; l < Shared; ++l)
                    finish(lanes[k + size_t(l)], s[l]);
                k += Shared;
            }
        };
        shared(std::integral_constant<int, 8>());
        shared(std::integral_constant<int, 4>());
    }
#endif
    // Lanes windows side by side, their column weights packed together.
    if (columns <= 64)
        for (; k + Lanes <= lanes.size(); k += Lanes) {
            int xs[Lanes];
            float wxs[Lanes * 64];
            for (int l = 0; l < Lanes; ++l) {
                xs[l] = x0[lanes[k + size_t(l)]];
                std::memcpy(wxs + l * columns, weightsX + qsizetype(lanes[k + size_t(l)]) * columns,
                            sizeof(float) * size_t(columns));
            }
            FhSampling::SampleSums s[Lanes];
            FhSampling::accumulateBand<Lanes>(band, xs, columns, bandRows, wy, wxs, columns, s);
            for (int l = 0; l < Lanes; ++l)
                finish(lanes[k + size_t(l)], s[l]);
        }
    for (; k < lanes.size(); ++k) {
        const int i = lanes[k];
        FhSampling::SampleSums s;
        FhSampling::accumulateBand<1>(band, x0 + i, columns, bandRows, wy, weightsX + qsizetype(i) * columns, columns,
                                      &s);
        finish(i, s);
    }
}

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
    if (s.a == 0.0f)
        return FhColorF();
    const float alpha = s.weight > 0.0f ? s.a / s.weight : 0.0f;
    return FhColorF(s.r / s.a, s.g / s.a, s.b / s.a, alpha);
}
