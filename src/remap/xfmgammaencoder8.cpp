/*
 * Turns linear colour values into 8-bit gamma codes and stores runs of opaque pixels as four bytes
 * each. The constructor fills two sets of tables: the thresholds at which each code begins, and
 * the factors of a fast estimate, a cubic for the mantissa times a power for the exponent.
 * storeOpaque() picks a vector copy the processor can run; it estimates whole blocks and passes
 * the pixels whose estimate is doubtful to encode(). The tables do not change after construction.
 */
#include "xfmgammaencoder8.h"

#include "xfmfastmath.h"

#include <cmath>

#if XFM_HAS_TARGET_AVX2
#include <immintrin.h>
#endif

namespace {

// The gamma of the image core's 8-bit store.
constexpr float Gamma = 0.45454544f;

} // namespace

const XfmGammaEncoder8 &XfmGammaEncoder8::instance()
{
    // Initialised once, even when several threads make the first call together.
    static const XfmGammaEncoder8 encoder;
    return encoder;
}

XfmGammaEncoder8::XfmGammaEncoder8()
{
    const double exponent = 1.0 / double(Gamma);
    threshold[0] = -1.0f;
    for (int k = 1; k <= 255; ++k)
        threshold[k] = float(std::pow((k - 0.5) / 255.0, exponent));
    // Above any value clamped to 1, so a comparison with these entries fails and a search stops
    // there.
    threshold[256] = 2.0f;
    threshold[257] = 2.0f;
    for (int b = 0; b < Buckets; ++b) {
        // Adding to the bits of a positive float steps upwards through the values, so each bucket
        // is the range sharing an exponent and the top MantissaBits bits of the mantissa.
        const quint32 u = LowBits + (quint32(b) << (23 - MantissaBits));
        float c;
        std::memcpy(&c, &u, sizeof c);
        // The code at the bucket's lower edge, the smallest that any value in the bucket can have.
        start[b] = (unsigned char)slow(std::min(c, 1.0f));
    }

    for (int e = 0; e < 16; ++e)
        m_exponentScale[e] = e <= 13 ? float(255.0 * std::pow(2.0, (e - 13) * double(Gamma))) : 0.0f;
    // On each eighth of [1, 2), the cubic through the power at four
    // Chebyshev nodes, in powers of the offset from the eighth's start.
    for (int j = 0; j < 8; ++j) {
        const double from = 1.0 + j / 8.0, h = 1.0 / 8.0;
        double x[4], d[4];
        for (int k = 0; k < 4; ++k) {
            x[k] = h / 2 + h / 2 * std::cos((2 * k + 1) * M_PI / 8);
            d[k] = std::pow(from + x[k], double(Gamma));
        }
        // Divided differences, then the Newton form multiplied out.
        for (int level = 1; level < 4; ++level)
            for (int k = 3; k >= level; --k)
                d[k] = (d[k] - d[k - 1]) / (x[k] - x[k - level]);
        // Starts with the highest coefficient; each pass multiplies the polynomial by (s - x[k])
        // and adds d[k]. p runs downwards because c[p] needs the old c[p - 1].
        double c[4] = {d[3], 0.0, 0.0, 0.0};
        for (int k = 2; k >= 0; --k) {
            for (int p = 3; p >= 1; --p)
                c[p] = c[p - 1] - x[k] * c[p];
            c[0] = d[k] - x[k] * c[0];
        }
        // Stored twice because the sixteen-lane lookup uses four index bits, and the fourth is the
        // lowest bit of the exponent. Both halves must stay equal.
        for (int p = 0; p < 4; ++p)
            m_cubic[p][j] = m_cubic[p][j + 8] = float(c[p]);
    }
}

int XfmGammaEncoder8::storeOpaque(const float *r, const float *g, const float *b, const float *coverage, int n,
                                  uchar *out) const
{
    // The result is the number of pixels stored from the start of the run, often fewer than n;
    // those from that index on are not written. The widest copy does not pass its remainder to the
    // narrower one.
    if (XfmFastMath::avx512Runs())
        return storeOpaqueWidest(r, g, b, coverage, n, out);
    if (XfmFastMath::avx2Runs())
        return storeOpaqueWide(r, g, b, coverage, n, out);
    return 0;
}

int XfmGammaEncoder8::slow(float c) const
{
    // Counts up through the thresholds and stops at 255. A negative value or a NaN reaches no
    // threshold and gives 0.
    int k = 0;
    while (k < 255 && c >= threshold[k + 1])
        ++k;
    return k;
}

#if XFM_HAS_TARGET_AVX2

namespace {

// How near a step between codes an estimate may lie and still be taken.
constexpr float Margin = 1.0f / 4096;

// Eight codes from eight linear values, and in `doubtful` the lanes whose
// estimate lay too near a step between codes to be trusted.
XFM_TARGET_AVX2 inline __m256i codesWide(__m256 v, const float *scale, const float (*cubic)[16],
                                         const float *threshold, quint32 lowBits, __m256 &doubtful)
{
    // The operand order matters: the maximum returns its second operand for a NaN, which so
    // becomes 0. Swapped, the NaN would pass on to the minimum and end as 1.
    const __m256 c = _mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
    const __m256i u = _mm256_castps_si256(c);
    // A signed comparison of the bits orders the values rightly here, because the clamp leaves no
    // negative ones.
    const __m256i low = _mm256_cmpgt_epi32(_mm256_set1_epi32(int(lowBits)), u);
    // The exponent's power: entries 0..7 and 8..15 picked by the index's bit 3.
    const __m256i e = _mm256_sub_epi32(_mm256_srli_epi32(u, 23), _mm256_set1_epi32(127 - 13));
    const __m256 power =
        _mm256_blendv_ps(_mm256_permutevar8x32_ps(_mm256_load_ps(scale), e),
                         _mm256_permutevar8x32_ps(_mm256_load_ps(scale + 8), e),
                         _mm256_castsi256_ps(_mm256_slli_epi32(e, 28)));
    // The mantissa's eighth (its top three bits) and the offset into it.
    const __m256i eighth = _mm256_srli_epi32(u, 20);
    // Clearing the top three mantissa bits and setting the exponent of 1 gives 1 plus the offset:
    // for 1.2 that is 1.075, so s is 0.075.
    const __m256 s = _mm256_sub_ps(
        _mm256_castsi256_ps(_mm256_or_si256(_mm256_and_si256(u, _mm256_set1_epi32(0x000fffff)),
                                            _mm256_set1_epi32(0x3f800000))),
        _mm256_set1_ps(1.0f));
    __m256 p = _mm256_permutevar8x32_ps(_mm256_load_ps(cubic[3]), eighth);
    p = _mm256_add_ps(_mm256_mul_ps(p, s), _mm256_permutevar8x32_ps(_mm256_load_ps(cubic[2]), eighth));
    p = _mm256_add_ps(_mm256_mul_ps(p, s), _mm256_permutevar8x32_ps(_mm256_load_ps(cubic[1]), eighth));
    p = _mm256_add_ps(_mm256_mul_ps(p, s), _mm256_permutevar8x32_ps(_mm256_load_ps(cubic[0]), eighth));
    // With the half added, the floor rounds to nearest. For 0.3 the cubic gives about 1.086, times
    // 135.8 about 147.5, and t is about 148.02: code 148.
    const __m256 t = _mm256_add_ps(_mm256_mul_ps(p, power), _mm256_set1_ps(0.5f));
    const __m256 whole = _mm256_floor_ps(t);
    const __m256 part = _mm256_sub_ps(t, whole);
    // Just above or below a whole number, the small error of the cubic could have tipped the floor
    // to the neighbouring code.
    __m256 near = _mm256_or_ps(_mm256_cmp_ps(part, _mm256_set1_ps(Margin), _CMP_LT_OQ),
                               _mm256_cmp_ps(part, _mm256_set1_ps(1.0f - Margin), _CMP_GT_OQ));
    __m256i k = _mm256_cvttps_epi32(whole);
    if (!_mm256_testz_si256(low, low)) {
        // Below 2^-13: the count of the first five thresholds reached.
        __m256i counted = _mm256_setzero_si256();
        // Five are enough: threshold[5], about 1.4e-4, already lies above 2^-13, about 1.2e-4. A
        // true comparison is -1 in each lane, so subtracting it adds one.
        for (int q = 1; q <= 5; ++q)
            counted = _mm256_sub_epi32(
                counted, _mm256_castps_si256(_mm256_cmp_ps(c, _mm256_set1_ps(threshold[q]), _CMP_GE_OQ)));
        k = _mm256_blendv_epi8(k, counted, low);
        // The count compares with the thresholds themselves, so these lanes need no second look.
        near = _mm256_andnot_ps(_mm256_castsi256_ps(low), near);
    }
    // Added to the caller's mask, not assigned, so that it gathers the doubt of all three
    // channels.
    doubtful = _mm256_or_ps(doubtful, near);
    return k;
}

} // namespace

XFM_TARGET_AVX2
int XfmGammaEncoder8::storeOpaqueWide(const float *r, const float *g, const float *b, const float *coverage, int n,
                                      uchar *out) const
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256 covered = _mm256_cmp_ps(_mm256_loadu_ps(coverage + i), _mm256_set1_ps(1.0f), _CMP_GE_OQ);
        // One pixel below full coverage ends the run before its whole block, so the result is a
        // multiple of 8.
        if (_mm256_movemask_ps(covered) != 0xff)
            break;
        __m256 doubtful = _mm256_setzero_ps();
        const __m256i red = codesWide(_mm256_loadu_ps(r + i), m_exponentScale, m_cubic, threshold, LowBits, doubtful);
        const __m256i green =
            codesWide(_mm256_loadu_ps(g + i), m_exponentScale, m_cubic, threshold, LowBits, doubtful);
        const __m256i blue = codesWide(_mm256_loadu_ps(b + i), m_exponentScale, m_cubic, threshold, LowBits, doubtful);
        // Red sits in the lowest byte, so the little-endian store writes red, green, blue, 255.
        const __m256i pixels =
            _mm256_or_si256(_mm256_or_si256(red, _mm256_slli_epi32(green, 8)),
                            _mm256_or_si256(_mm256_slli_epi32(blue, 16), _mm256_set1_epi32(int(0xff000000u))));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + qsizetype(i) * 4), pixels);
        // Each pass takes the lowest set bit and clears it: a mask of 5 visits lanes 0 and 2. The
        // mask does not tell which channel was in doubt, so the whole pixel is encoded again.
        for (int lanes = _mm256_movemask_ps(doubtful); lanes; lanes &= lanes - 1) {
            const int k = i + __builtin_ctz(unsigned(lanes));
            const uchar bytes[4] = {encode(r[k]), encode(g[k]), encode(b[k]), 255};
            std::memcpy(out + qsizetype(k) * 4, bytes, sizeof bytes);
        }
    }
    return i;
}

#else

int XfmGammaEncoder8::storeOpaqueWide(const float *, const float *, const float *, const float *, int, uchar *) const
{
    // Nothing stored, which leaves the whole run to the caller.
    return 0;
}

#endif

#if XFM_HAS_TARGET_AVX512

namespace {

// codesWide on sixteen lanes, the doubtful ones in a mask.
XFM_TARGET_AVX512 inline __m512i codesWidest(__m512 v, const float *scale, const float (*cubic)[16],
                                             const float *threshold, quint32 lowBits, __mmask16 &doubtful)
{
    const __m512 c = _mm512_min_ps(_mm512_max_ps(v, _mm512_setzero_ps()), _mm512_set1_ps(1.0f));
    const __m512i u = _mm512_castps_si512(c);
    // Unsigned, and kept as a bit mask, one bit for each lane.
    const __mmask16 low = _mm512_cmplt_epu32_mask(u, _mm512_set1_epi32(int(lowBits)));
    const __m512i e = _mm512_sub_epi32(_mm512_srli_epi32(u, 23), _mm512_set1_epi32(127 - 13));
    // All sixteen entries fit one register, so the index picks directly and no blend of two halves
    // is needed. The load requires the table on a 64-byte boundary.
    const __m512 power = _mm512_permutexvar_ps(e, _mm512_load_ps(scale));
    const __m512i eighth = _mm512_srli_epi32(u, 20);
    const __m512 s = _mm512_sub_ps(
        _mm512_castsi512_ps(_mm512_or_si512(_mm512_and_si512(u, _mm512_set1_epi32(0x000fffff)),
                                            _mm512_set1_epi32(0x3f800000))),
        _mm512_set1_ps(1.0f));
    __m512 p = _mm512_permutexvar_ps(eighth, _mm512_load_ps(cubic[3]));
    p = _mm512_add_ps(_mm512_mul_ps(p, s), _mm512_permutexvar_ps(eighth, _mm512_load_ps(cubic[2])));
    p = _mm512_add_ps(_mm512_mul_ps(p, s), _mm512_permutexvar_ps(eighth, _mm512_load_ps(cubic[1])));
    p = _mm512_add_ps(_mm512_mul_ps(p, s), _mm512_permutexvar_ps(eighth, _mm512_load_ps(cubic[0])));
    const __m512 t = _mm512_add_ps(_mm512_mul_ps(p, power), _mm512_set1_ps(0.5f));
    // Rounding towards minus infinity is the floor.
    const __m512 whole = _mm512_roundscale_ps(t, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    const __m512 part = _mm512_sub_ps(t, whole);
    __mmask16 near = _mm512_cmp_ps_mask(part, _mm512_set1_ps(Margin), _CMP_LT_OQ)
                     | _mm512_cmp_ps_mask(part, _mm512_set1_ps(1.0f - Margin), _CMP_GT_OQ);
    __m512i k = _mm512_cvttps_epi32(whole);
    if (low) {
        __m512i counted = _mm512_setzero_si512();
        const __m512i one = _mm512_set1_epi32(1);
        // Adds one only in the lanes whose value has reached the threshold.
        for (int q = 1; q <= 5; ++q)
            counted = _mm512_mask_add_epi32(
                counted, _mm512_cmp_ps_mask(c, _mm512_set1_ps(threshold[q]), _CMP_GE_OQ), counted, one);
        k = _mm512_mask_mov_epi32(k, low, counted);
        near = __mmask16(near & ~low);
    }
    doubtful = __mmask16(doubtful | near);
    return k;
}

} // namespace

XFM_TARGET_AVX512
int XfmGammaEncoder8::storeOpaqueWidest(const float *r, const float *g, const float *b, const float *coverage,
                                        int n, uchar *out) const
{
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        // The same rule as in the eight-lane copy: a block is stored whole or ends the run, here
        // in steps of 16.
        if (_mm512_cmp_ps_mask(_mm512_loadu_ps(coverage + i), _mm512_set1_ps(1.0f), _CMP_GE_OQ) != 0xffff)
            break;
        __mmask16 doubtful = 0;
        const __m512i red =
            codesWidest(_mm512_loadu_ps(r + i), m_exponentScale, m_cubic, threshold, LowBits, doubtful);
        const __m512i green =
            codesWidest(_mm512_loadu_ps(g + i), m_exponentScale, m_cubic, threshold, LowBits, doubtful);
        const __m512i blue =
            codesWidest(_mm512_loadu_ps(b + i), m_exponentScale, m_cubic, threshold, LowBits, doubtful);
        const __m512i pixels =
            _mm512_or_si512(_mm512_or_si512(red, _mm512_slli_epi32(green, 8)),
                            _mm512_or_si512(_mm512_slli_epi32(blue, 16), _mm512_set1_epi32(int(0xff000000u))));
        _mm512_storeu_si512(out + qsizetype(i) * 4, pixels);
        // Runs after the block is stored, so the exact bytes replace the estimated ones.
        for (unsigned lanes = doubtful; lanes; lanes &= lanes - 1) {
            const int k = i + __builtin_ctz(lanes);
            const uchar bytes[4] = {encode(r[k]), encode(g[k]), encode(b[k]), 255};
            std::memcpy(out + qsizetype(k) * 4, bytes, sizeof bytes);
        }
    }
    return i;
}

#else

int XfmGammaEncoder8::storeOpaqueWidest(const float *, const float *, const float *, const float *, int,
                                        uchar *) const
{
    return 0;
}

#endif

