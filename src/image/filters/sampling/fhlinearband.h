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
// the three products and the alpha's own), and alpha apart.
struct LinearBand
{
    std::vector<float> colour;
    std::vector<float> alpha;
    // The windows of the row that lie inside the band's columns.
    std::vector<int> inside;
    int left = 0;
    int width = 0;

    void read(FhImage *image, int x1, int x2, int y1, int rows, const float *lin)
    {
        left = x1;
        width = x2 - x1 + 1;
        colour.resize(size_t(rows) * size_t(width) * 4);
        alpha.resize(size_t(rows) * size_t(width));
        for (int r = 0; r < rows; ++r) {
            float *c = colour.data() + size_t(r) * size_t(width) * 4;
            float *a = alpha.data() + size_t(r) * size_t(width);
            for (int x = x1; x <= x2;) {
                const int run = std::min(x2 + 1 - x, FhImage::TileEdge - (x & FhImage::TileMask));
                const uchar *p = image->pixelPointer(x, y1 + r);
                for (int k = 0; k < run; ++k, p += 4, c += 4) {
                    c[0] = lin[p[0]];
                    c[1] = lin[p[1]];
                    c[2] = lin[p[2]];
                    c[3] = 1.0f;
                    *a++ = g_alpha8.v[p[3]];
                }
                x += run;
            }
        }
    }
};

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
        const size_t row = size_t(j) * size_t(band.width);
        // A zero weight is summed too: the sums never hold -0, so adding
        // its zero products leaves them as skipping it does.
        const float *colour[Lanes];
        const float *alpha[Lanes];
        for (int l = 0; l < Lanes; ++l) {
            const size_t at = row + size_t(x0[l] - band.left);
            colour[l] = band.colour.data() + at * 4;
            alpha[l] = band.alpha.data() + at;
        }
        for (int c = 0; c < columns; ++c)
            for (int l = 0; l < Lanes; ++l) {
                const float w = v * wx[l * wxStride + c];
                const float aw = w * alpha[l][c];
                sum[l] = _mm_add_ps(sum[l], _mm_mul_ps(_mm_loadu_ps(colour[l] + c * 4), _mm_set1_ps(aw)));
                weight[l] += w;
            }
    }
    for (int l = 0; l < Lanes; ++l) {
        alignas(16) float v[4];
        _mm_store_ps(v, sum[l]);
        s[l].r = v[0];
        s[l].g = v[1];
        s[l].b = v[2];
        s[l].a = v[3];
        s[l].weight = weight[l];
    }
#else
    for (int j = 0; j < rows; ++j) {
        const float v = wy[j];
        if (v == 0.0f)
            continue;
        const size_t row = size_t(j) * size_t(band.width);
        for (int c = 0; c < columns; ++c)
            for (int l = 0; l < Lanes; ++l) {
                const float w = v * wx[l * wxStride + c];
                if (w == 0.0f)
                    continue;
                const size_t at = row + size_t(x0[l] - band.left + c);
                const float aw = w * band.alpha[at];
                const float *p = band.colour.data() + at * 4;
                s[l].r += aw * p[0];
                s[l].g += aw * p[1];
                s[l].b += aw * p[2];
                s[l].a += aw;
                s[l].weight += w;
            }
    }
#endif
}

} // namespace
} // namespace FhSampling
