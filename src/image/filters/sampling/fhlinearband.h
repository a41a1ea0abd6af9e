#pragma once
// The band kernel of the scaler: the rows of 8-bit pixels under a row of
// windows read once into linear light, then several windows summed side by
// side, each to the value a window of its own gives.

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

// The rows of a band of 8-bit pixels in linear light, read once for all the
// windows over them: colour with a 1 beside it (so that one multiply gives
// the three products and the alpha's own), and alpha apart. Within one
// keeping scope of the caller (keep, nonzero: no pixel of the image changes
// in it), rows read for the same image and columns before are taken as they
// were: a scaler's next row of windows reads most of the rows of the one
// before.
struct LinearBand
{
    // The windows of the row that lie inside the band's columns.
    std::vector<int> inside;
    int left = 0;
    int width = 0;
    // Every pixel of the band's rows has alpha 1 (255).
    bool opaque = true;

    const float *colourRow(int r) const { return colour.data() + size_t(rowSlot[size_t(r)]) * size_t(width) * 4; }
    const float *alphaRow(int r) const { return alpha.data() + size_t(rowSlot[size_t(r)]) * size_t(width); }

    void read(FhImage *image, int x1, int x2, int y1, int rows, const float *lin, quint64 keep)
    {
        const int w = x2 - x1 + 1;
        if (!keep || keep != keptScope || image != keptImage || lin != keptTable || x1 != left || w != width
            || rows > slotCount) {
            slotCount = 1;
            while (slotCount < rows)
                slotCount *= 2;
            slotRow.assign(size_t(slotCount), -1);
            slotOpaque.assign(size_t(slotCount), 0);
            keptScope = keep;
            keptImage = image;
            keptTable = lin;
        }
        left = x1;
        width = w;
        colour.resize(size_t(slotCount) * size_t(width) * 4);
        alpha.resize(size_t(slotCount) * size_t(width));
        rowSlot.resize(size_t(rows));
        opaque = true;
        for (int r = 0; r < rows; ++r) {
            const int y = y1 + r;
            const int slot = y & (slotCount - 1);
            rowSlot[size_t(r)] = slot;
            if (slotRow[size_t(slot)] != y) {
                slotRow[size_t(slot)] = y;
                slotOpaque[size_t(slot)] = readRow(image, y, slot, lin);
            }
            opaque = opaque && slotOpaque[size_t(slot)];
        }
    }

private:
    bool readRow(FhImage *image, int y, int slot, const float *lin)
    {
        float *c = colour.data() + size_t(slot) * size_t(width) * 4;
        float *a = alpha.data() + size_t(slot) * size_t(width);
        unsigned char alphaBits = 255;
        const int x2 = left + width - 1;
        for (int x = left; x <= x2;) {
            const int run = std::min(x2 + 1 - x, FhImage::TileEdge - (x & FhImage::TileMask));
            const uchar *p = image->pixelPointer(x, y);
            for (int k = 0; k < run; ++k, p += 4, c += 4) {
                c[0] = lin[p[0]];
                c[1] = lin[p[1]];
                c[2] = lin[p[2]];
                c[3] = 1.0f;
                *a++ = g_alpha8.v[p[3]];
                alphaBits &= p[3];
            }
            x += run;
        }
        return alphaBits == 255;
    }

    std::vector<float> colour;
    std::vector<float> alpha;
    // The slot of each of the band's rows; the row each slot holds (-1:
    // none) and whether it is opaque.
    std::vector<int> rowSlot;
    std::vector<int> slotRow;
    std::vector<unsigned char> slotOpaque;
    int slotCount = 0;
    quint64 keptScope = 0;
    const FhImage *keptImage = nullptr;
    const float *keptTable = nullptr;
};

#if defined(__SSE2__)
// A window's colour and alpha sums, and the weight summed beside them.
inline void storeSums(__m128 sum, float weight, SampleSums &s)
{
    alignas(16) float v[4];
    _mm_store_ps(v, sum);
    s.r = v[0];
    s.g = v[1];
    s.b = v[2];
    s.a = v[3];
    s.weight = weight;
}
#endif

// Lanes windows of a band summed side by side, each in the order
// accumulateWindow takes its pixels (rows, then columns) and with the same
// products, so each gets the value of a call of its own; the lanes'
// additions do not wait for one another.
template<int Lanes>
void accumulateBand(const LinearBand &band, const int *x0, int columns, int rows, const float *wy,
                    const float *wx, int wxStride, SampleSums *s)
{
#if defined(__SSE2__)
    __m128 sum[Lanes];
    float weight[Lanes];
    for (int l = 0; l < Lanes; ++l) {
        sum[l] = _mm_setzero_ps();
        weight[l] = 0.0f;
    }
    for (int j = 0; j < rows; ++j) {
        const float v = wy[j];
        if (v == 0.0f)
            continue;
        // A zero weight is summed too: the sums never hold -0, so adding
        // its zero products leaves them as skipping it does.
        const float *colour[Lanes];
        const float *alpha[Lanes];
        for (int l = 0; l < Lanes; ++l) {
            const size_t at = size_t(x0[l] - band.left);
            colour[l] = band.colourRow(j) + at * 4;
            alpha[l] = band.alphaRow(j) + at;
        }
        for (int c = 0; c < columns; ++c)
            for (int l = 0; l < Lanes; ++l) {
                const float w = v * wx[l * wxStride + c];
                const float aw = w * alpha[l][c];
                sum[l] = _mm_add_ps(sum[l], _mm_mul_ps(_mm_loadu_ps(colour[l] + c * 4), _mm_set1_ps(aw)));
                weight[l] += w;
            }
    }
    for (int l = 0; l < Lanes; ++l)
        storeSums(sum[l], weight[l], s[l]);
#else
    for (int j = 0; j < rows; ++j) {
        const float v = wy[j];
        if (v == 0.0f)
            continue;
        for (int c = 0; c < columns; ++c)
            for (int l = 0; l < Lanes; ++l) {
                const float w = v * wx[l * wxStride + c];
                if (w == 0.0f)
                    continue;
                const size_t at = size_t(x0[l] - band.left + c);
                const float aw = w * band.alphaRow(j)[at];
                const float *p = band.colourRow(j) + at * 4;
                s[l].r += aw * p[0];
                s[l].g += aw * p[1];
                s[l].b += aw * p[2];
                s[l].a += aw;
                s[l].weight += w;
            }
    }
#endif
}

#if defined(__SSE2__)
// accumulateBand of Lanes windows that share their column weights, over an
// opaque band: each alpha is exactly 1, so each product's alpha factor
// changes nothing and is left out, and the weights summed are the same for
// every window. The colour sums take the same products in the same order,
// so each window still gets the value of a call of its own.
template<int Lanes>
void accumulateOpaqueBand(const LinearBand &band, const int *x0, int columns, int rows, const float *wy,
                          const float *wx, SampleSums *s)
{
    __m128 sum[Lanes];
    for (int l = 0; l < Lanes; ++l)
        sum[l] = _mm_setzero_ps();
    float weight = 0.0f;
    for (int j = 0; j < rows; ++j) {
        const float v = wy[j];
        if (v == 0.0f)
            continue;
        const float *colour[Lanes];
        for (int l = 0; l < Lanes; ++l)
            colour[l] = band.colourRow(j) + size_t(x0[l] - band.left) * 4;
        for (int c = 0; c < columns; ++c) {
            const float w = v * wx[c];
            const __m128 aw = _mm_set1_ps(w);
            for (int l = 0; l < Lanes; ++l)
                sum[l] = _mm_add_ps(sum[l], _mm_mul_ps(_mm_loadu_ps(colour[l] + c * 4), aw));
            weight += w;
        }
    }
    for (int l = 0; l < Lanes; ++l)
        storeSums(sum[l], weight, s[l]);
}
#endif

} // namespace
} // namespace FhSampling
