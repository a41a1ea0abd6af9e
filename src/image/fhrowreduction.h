#pragma once
// The 2 x 2 floor average of two rows of RGBA pixels into half as many, as
// every pyramid level is reduced from the one below: integer channels sum
// their four samples and drop two bits, floats sum in the same order and
// take a quarter. One function for the tile build and the band build, so
// the two give the same pixels.

#include <QtGlobal>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace FhRowReduction {

// Pixel by pixel, channel by channel: every depth, and the measure the
// 8-bit lanes below are held to.
template<typename T>
inline void reduceOneByOne(const T *s0, const T *s1, T *d, int outPixels)
{
    for (int i = 0; i < outPixels; ++i, s0 += 8, s1 += 8, d += 4)
        for (int c = 0; c < 4; ++c) {
            if constexpr (std::is_same_v<T, float>)
                d[c] = (s0[c] + s0[c + 4] + s1[c] + s1[c + 4]) * 0.25f;
            else
                d[c] = T((quint32(s0[c]) + s0[c + 4] + s1[c] + s1[c + 4]) >> 2);
        }
}

// 8-bit samples four output pixels at a time: the four samples of a
// channel sum in 16 bits (at most 1020), so the lanes give the very values
// of reduceOneByOne.
inline void reduce8(const quint8 *s0, const quint8 *s1, quint8 *d, int outPixels)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= outPixels; i += 4, s0 += 32, s1 += 32, d += 16) {
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s0));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s0 + 16));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s1));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s1 + 16));
        // Rows summed: pixels 0 and 1, 2 and 3, 4 and 5, 6 and 7.
        const __m128i p01 = _mm_add_epi16(_mm_unpacklo_epi8(a0, zero), _mm_unpacklo_epi8(b0, zero));
        const __m128i p23 = _mm_add_epi16(_mm_unpackhi_epi8(a0, zero), _mm_unpackhi_epi8(b0, zero));
        const __m128i p45 = _mm_add_epi16(_mm_unpacklo_epi8(a1, zero), _mm_unpacklo_epi8(b1, zero));
        const __m128i p67 = _mm_add_epi16(_mm_unpackhi_epi8(a1, zero), _mm_unpackhi_epi8(b1, zero));
        // Left and right neighbours summed: output pixels 0 and 1, 2 and 3.
        const __m128i q01 = _mm_add_epi16(_mm_unpacklo_epi64(p01, p23), _mm_unpackhi_epi64(p01, p23));
        const __m128i q23 = _mm_add_epi16(_mm_unpacklo_epi64(p45, p67), _mm_unpackhi_epi64(p45, p67));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d),
                         _mm_packus_epi16(_mm_srli_epi16(q01, 2), _mm_srli_epi16(q23, 2)));
    }
#endif
    reduceOneByOne<quint8>(s0, s1, d, outPixels - i);
}

template<typename T>
inline void reduce(const T *s0, const T *s1, T *d, int outPixels)
{
    if constexpr (std::is_same_v<T, quint8>)
        reduce8(s0, s1, d, outPixels);
    else
        reduceOneByOne<T>(s0, s1, d, outPixels);
}

} // namespace FhRowReduction
