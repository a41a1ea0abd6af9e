#pragma once
// The pixels of a sampling window summed run by run: each run lies inside
// one tile column (or one row of a flat block), so its address is fetched
// once per tile row. The road of every depth and of windows across the seam.

#include "fhimage.h"
#include "fhsamplesums.h"

#include <algorithm>

// Internal to the sampling operations (fhimage_sampling.cpp), its one
// includer: the kernels are compiled and inlined there as that file's own.
namespace FhSampling {
namespace {

// One run of n pixels along a row, every pixel weighted by wy * wx[i].
template<int Depth>
inline void accumulateRun(const uchar *p, int n, const float *wx, float wy, const float *lin,
                          SampleSums &s)
{
    for (int i = 0; i < n; ++i, p += 4 * Depth) {
        const float w = wy * wx[i];
        if (w == 0.0f)
            continue;
        float a, r, g, b;
        if constexpr (Depth == 1) {
            a = g_alpha8.v[p[3]];
            r = lin[p[0]];
            g = lin[p[1]];
            b = lin[p[2]];
        } else if constexpr (Depth == 2) {
            const quint16 *q = reinterpret_cast<const quint16 *>(p);
            a = float(q[3]) / 65535.0f;
            r = lin[q[0]];
            g = lin[q[1]];
            b = lin[q[2]];
        } else {
            const float *q = reinterpret_cast<const float *>(p);
            a = q[3];
            r = q[0];
            g = q[1];
            b = q[2];
        }
        const float aw = w * a;
        s.r += aw * r;
        s.g += aw * g;
        s.b += aw * b;
        s.a += aw;
        s.weight += w;
    }
}

// The run of a window row starting at column x (wrapped into the image when
// wrap is set; *start gets the column): at most left columns, cut at the
// next multiple of 512 and at the right edge.
inline int windowRun(int x, int left, int width, bool wrap, int *start)
{
    if (wrap) {
        x %= width;
        if (x < 0)
            x += width;
    }
    *start = x;
    const int run = std::min(left, FhImage::TileEdge - (x & FhImage::TileMask));
    return std::min(run, width - x);
}

// Column runs of a window: cut at multiples of 512 and at the wrap seam, so
// that each run lies inside one tile column (or one row of a flat block).
struct WindowRuns
{
    static constexpr int Max = 16;
    int count = 0;
    int x[Max];
    int length[Max];
    int weightOffset[Max];

    // False when the window needs more runs than kept here.
    bool build(int xStart, int columns, int width, bool wrap)
    {
        count = 0;
        for (int i = 0; i < columns;) {
            if (count == Max)
                return false;
            int px;
            const int run = windowRun(xStart + i, columns - i, width, wrap, &px);
            x[count] = px;
            length[count] = run;
            weightOffset[count] = i;
            ++count;
            i += run;
        }
        return true;
    }
};

// Accumulates rows y0 .. y0 + rows - 1 (weights wy, zero rows skipped). The
// pixel address of each run is fetched at the first row and at every tile
// row; in between it advances by the image's row stride.
template<int Depth>
void accumulateWindow(FhImage *image, const WindowRuns &runs, int y0, int rows, const float *wy,
                      const float *wx, const float *lin, qint64 rowStride, SampleSums &s)
{
    const uchar *ptr[WindowRuns::Max];
    for (int j = 0; j < rows; ++j) {
        const int y = y0 + j;
        if (j == 0 || (y & FhImage::TileMask) == 0) {
            for (int k = 0; k < runs.count; ++k)
                ptr[k] = image->pixelPointer(runs.x[k], y);
        } else {
            for (int k = 0; k < runs.count; ++k)
                ptr[k] += rowStride;
        }
        if (wy[j] == 0.0f)
            continue;
        for (int k = 0; k < runs.count; ++k)
            accumulateRun<Depth>(ptr[k], runs.length[k], wx + runs.weightOffset[k], wy[j], lin, s);
    }
}

// Slow road for very wide windows: the address fetched for every run of every row.
template<int Depth>
void accumulateRow(FhImage *image, int y, int xStart, int columns, int width, bool wrap,
                   const float *wx, float wy, const float *lin, SampleSums &s)
{
    int i = 0;
    while (i < columns) {
        int x;
        const int run = windowRun(xStart + i, columns - i, width, wrap, &x);
        accumulateRun<Depth>(image->pixelPointer(x, y), run, wx + i, wy, lin, s);
        i += run;
    }
}

template<int Depth>
void accumulate(FhImage *image, int xStart, int colCount, int width, bool wrap, int y0, int rows,
                const float *wy, const float *wx, const float *lin, qint64 rowStride, SampleSums &s)
{
    WindowRuns runs;
    if (runs.build(xStart, colCount, width, wrap)) {
        accumulateWindow<Depth>(image, runs, y0, rows, wy, wx, lin, rowStride, s);
        return;
    }
    for (int j = 0; j < rows; ++j)
        if (wy[j] != 0.0f)
            accumulateRow<Depth>(image, y0 + j, xStart, colCount, width, wrap, wx, wy[j], lin, s);
}

} // namespace
} // namespace FhSampling
