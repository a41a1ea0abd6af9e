#pragma once
// The band kernel of the scaler: a row of windows over 8-bit pixels summed
// in two passes, as the filter is separable. Each source row under the
// windows is read once into premultiplied linear light and summed across by
// every window's column weights; a window's sums are then those row sums
// weighted down its rows. A window of r rows and c columns so costs c + r
// products a pixel of the destination instead of r x c, and gives the sum
// tap by tap up to the rounding of the floats.

#include "fhimage.h"
#include "fhsamplesums.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Internal to the sampling operations (fhimage_sampling.cpp), its one
// includer: the kernels are compiled and inlined there as that file's own.
namespace FhSampling {
namespace {

// The row sums of a row of windows, source row by source row. Within one
// keeping scope of the caller (keep, nonzero: no pixel of the image and no
// window changes in it), rows summed before for the same image, table and
// windows are taken as they were: a scaler's next row of windows reads most
// of the rows of the one before.
class FilteredRows
{
public:
    // Ready for the windows x0[0..count) of `columns` column weights each
    // (window i's from wx + i * columns), over up to `rows` rows at once.
    // Columns of an image that wraps horizontally wrap around its seam.
    void prepare(const FhImage *image, const float *lin, const int *x0, int count, int columns, const float *wx,
                 int rows, quint64 keep)
    {
        const bool wrap = image->wrapsHorizontally();
        if (keep && keep == m_scope && image == m_image && lin == m_table && x0 == m_x0 && wx == m_wx
            && count == m_count && columns == m_columns && wrap == m_wrap && rows <= m_slotCount)
            return;
        m_wrap = wrap;
        m_scope = keep;
        m_image = image;
        m_table = lin;
        m_x0 = x0;
        m_wx = wx;
        m_count = count;
        m_columns = columns;
        m_slotCount = 1;
        while (m_slotCount < rows)
            m_slotCount *= 2;
        m_slotRow.assign(size_t(m_slotCount), -1);
        m_sums.resize(size_t(m_slotCount) * size_t(count) * 4);
        // Each window's columns inside the image, and their weight.
        const int w = image->width();
        m_first.resize(size_t(count));
        m_end.resize(size_t(count));
        m_weight.resize(size_t(count));
        m_left = w;
        m_right = -1;
        for (int i = 0; i < count; ++i) {
            const int c0 = wrap ? 0 : std::clamp(-x0[i], 0, columns);
            const int c1 = wrap ? columns : std::clamp(w - x0[i], c0, columns);
            m_first[size_t(i)] = c0;
            m_end[size_t(i)] = c1;
            float sum = 0.0f;
            for (int c = c0; c < c1; ++c)
                sum += wx[qsizetype(i) * columns + c];
            m_weight[size_t(i)] = sum;
            if (c0 < c1) {
                m_left = std::min(m_left, x0[i] + c0);
                m_right = std::max(m_right, x0[i] + c1 - 1);
            }
        }
    }

    // The columns the windows read (right < left: none); around the seam
    // of an image that wraps, they run on past its edges.
    int left() const { return m_left; }
    int right() const { return m_right; }
    // Window by window, the weight of its columns inside the image.
    const float *columnWeights() const { return m_weight.data(); }

    // Window by window, the weighted sums across source row y (R a, G a,
    // B a, a). The row's tiles are locked by the caller.
    const float *row(FhImage *image, int y)
    {
        const int slot = y & (m_slotCount - 1);
        float *sums = m_sums.data() + size_t(slot) * size_t(m_count) * 4;
        if (m_slotRow[size_t(slot)] != y) {
            m_slotRow[size_t(slot)] = y;
            sumRow(image, y, sums);
        }
        return sums;
    }

private:
    void sumRow(FhImage *image, int y, float *sums)
    {
        std::fill(sums, sums + size_t(m_count) * 4, 0.0f);
        if (m_left > m_right)
            return;
        m_pixels.resize(size_t(m_right - m_left + 1) * 4);
        float *c = m_pixels.data();
        const int w = image->width();
        for (int x = m_left; x <= m_right;) {
            const int at = m_wrap ? ((x % w) + w) % w : x;
            const int run = std::min({m_right + 1 - x, FhImage::TileEdge - (at & FhImage::TileMask), w - at});
            const uchar *p = image->pixelPointer(at, y);
            for (int k = 0; k < run; ++k, p += 4, c += 4) {
                const float a = g_alpha8.v[p[3]];
                c[0] = m_table[p[0]] * a;
                c[1] = m_table[p[1]] * a;
                c[2] = m_table[p[2]] * a;
                c[3] = a;
            }
            x += run;
        }
        int i = 0;
#if defined(__SSE2__)
        // Four windows of all their columns at once: their sums do not wait
        // for one another.
        for (; i + 4 <= m_count; i += 4) {
            bool whole = true;
            for (int l = 0; l < 4; ++l)
                whole = whole && m_first[size_t(i + l)] == 0 && m_end[size_t(i + l)] == m_columns;
            if (!whole) {
                for (int l = 0; l < 4; ++l)
                    sumWindow(i + l, sums + size_t(i + l) * 4);
                continue;
            }
            const float *w[4];
            const float *p[4];
            __m128 sum[4];
            for (int l = 0; l < 4; ++l) {
                w[l] = m_wx + qsizetype(i + l) * m_columns;
                p[l] = m_pixels.data() + size_t(m_x0[i + l] - m_left) * 4;
                sum[l] = _mm_setzero_ps();
            }
            for (int k = 0; k < m_columns; ++k)
                for (int l = 0; l < 4; ++l)
                    sum[l] = _mm_add_ps(sum[l], _mm_mul_ps(_mm_loadu_ps(p[l] + k * 4), _mm_set1_ps(w[l][k])));
            for (int l = 0; l < 4; ++l)
                _mm_storeu_ps(sums + size_t(i + l) * 4, sum[l]);
        }
#endif
        for (; i < m_count; ++i)
            sumWindow(i, sums + size_t(i) * 4);
    }

    // Window i's sums across the row of pixels read.
    void sumWindow(int i, float *s) const
    {
        const int c0 = m_first[size_t(i)];
        const int c1 = m_end[size_t(i)];
        const float *w = m_wx + qsizetype(i) * m_columns;
        const float *p = m_pixels.data() + size_t(m_x0[i] + c0 - m_left) * 4;
#if defined(__SSE2__)
        __m128 sum = _mm_setzero_ps();
        for (int k = c0; k < c1; ++k, p += 4)
            sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(p), _mm_set1_ps(w[k])));
        _mm_storeu_ps(s, sum);
#else
        for (int k = c0; k < c1; ++k, p += 4)
            for (int ch = 0; ch < 4; ++ch)
                s[ch] += w[k] * p[ch];
#endif
    }

    quint64 m_scope = 0;
    const FhImage *m_image = nullptr;
    const float *m_table = nullptr;
    const int *m_x0 = nullptr;
    const float *m_wx = nullptr;
    int m_count = 0;
    int m_columns = 0;
    bool m_wrap = false;
    int m_left = 0;
    int m_right = -1;
    // The source row each slot's sums are of (-1: none).
    int m_slotCount = 0;
    std::vector<int> m_slotRow;
    std::vector<float> m_sums;
    std::vector<int> m_first;
    std::vector<int> m_end;
    std::vector<float> m_weight;
    // One row of the windows' columns in premultiplied linear light.
    std::vector<float> m_pixels;
};

} // namespace
} // namespace FhSampling
