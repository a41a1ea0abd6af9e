#pragma once
// Branch-free single-precision functions for the batch loops of the remap
// steps. They are written with selects only, so the compiler can vectorise
// the loops that call them; their error stays within a few units in the last
// place (well below a thousandth of a pixel at 16k widths). The scalar steps
// keep using the standard library.

#include <cmath>

namespace XfmFastMath {

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float HalfPi = 1.57079632679490f;
inline constexpr float QuarterPi = 0.785398163397448f;

// atan(x) for |x| <= tan(pi/8).
inline float atanReduced(float x)
{
    const float z = x * x;
    return ((((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z
             - 3.33329491539e-1f)
                * z * x
            + x);
}

inline float atan2(float y, float x)
{
    const float ax = std::fabs(x);
    const float ay = std::fabs(y);
    const float hi = ax > ay ? ax : ay;
    const float lo = ax > ay ? ay : ax;
    // lo / hi in [0, 1]; above tan(pi/8), (lo - hi) / (lo + hi), the same
    // (a - 1) / (a + 1) in one division instead of two.
    const bool big = lo > 0.414213562373f * hi;
    const float num = big ? lo - hi : lo;
    const float den = big ? lo + hi : hi;
    const float t = den > 0.0f ? num / den : 0.0f;
    float r = atanReduced(t) + (big ? QuarterPi : 0.0f);
    r = ay > ax ? HalfPi - r : r;
    r = x < 0.0f ? Pi - r : r;
    return std::copysign(r, y);
}

inline float clampUnit(float v)
{
    return v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
}

inline float asin(float v)
{
    const float x = clampUnit(v);
    return atan2(x, std::sqrt((1.0f - x) * (1.0f + x)));
}

inline float acos(float v)
{
    const float x = clampUnit(v);
    return atan2(std::sqrt((1.0f - x) * (1.0f + x)), x);
}

// Sine and cosine for |v| up to a few thousand radians.
inline void sinCos(float v, float &s, float &c)
{
    const float q = v * 0.636619772367581f; // 2 / pi
    const int j = int(q + (q >= 0.0f ? 0.5f : -0.5f));
    const float fj = float(j);
    const float r = (v - fj * 1.5707963705062866f) + fj * 4.37113900018624283e-8f;
    const float z = r * r;
    const float sr = ((-1.9515295891e-4f * z + 8.3321608736e-3f) * z - 1.6666654611e-1f) * z * r + r;
    const float cr = ((2.443315711809948e-5f * z - 1.388731625493765e-3f) * z + 4.166664568298827e-2f) * z * z
                     - 0.5f * z + 1.0f;
    const int quadrant = j & 3;
    const float ss = (quadrant & 1) ? cr : sr;
    const float cc = (quadrant & 1) ? sr : cr;
    s = (quadrant & 2) ? -ss : ss;
    c = ((quadrant + 1) & 2) ? -cc : cc;
}

} // namespace XfmFastMath

// Loops over a run of pixels get a second copy for processors with AVX2 and
// FMA, picked at load time; other processors run the baseline copy. Under
// ThreadSanitizer the picker would run, instrumented, before the sanitizer
// has started, and crash the program while it loads.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define XFM_UNDER_TSAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define XFM_UNDER_TSAN 1
#endif

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__) \
    && !defined(XFM_UNDER_TSAN)
#define XFM_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#define XFM_HAS_VECTOR_CLONES 1
#elif defined(__clang__) && defined(__x86_64__) && defined(__linux__) && !defined(XFM_UNDER_TSAN)
// Clang's copy enables AVX2 without FMA: each lane does the baseline's
// multiplies and adds, so the output does not depend on the copy. Where the
// library is built without contraction (XFM_UNFUSED_CLONES), a third copy
// runs sixteen lanes on AVX-512, whose FMA then never fuses a product into
// a sum either. Clang 14 gives the copy picker external linkage even in an
// unnamed namespace, so functions marked so need names of their own across
// the library.
#if defined(XFM_UNFUSED_CLONES)
#define XFM_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define XFM_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#endif
#define XFM_HAS_VECTOR_CLONES 0
#else
#define XFM_VECTOR_CLONES
#define XFM_HAS_VECTOR_CLONES 0
#endif

// A function written for AVX2 alone, without FMA, so that it does lane by
// lane the multiplies and adds of its baseline twin; the caller picks it with
// avx2Runs().
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define XFM_TARGET_AVX2 __attribute__((target("avx2")))
#define XFM_HAS_TARGET_AVX2 1
#else
#define XFM_TARGET_AVX2
#define XFM_HAS_TARGET_AVX2 0
#endif

// A function written for AVX-512: only where Clang builds the library
// without contraction, so that its multiplies and adds, as the AVX2 copy's,
// are those of the baseline lane by lane.
#if defined(__clang__) && defined(__x86_64__) && defined(XFM_UNFUSED_CLONES)
#define XFM_TARGET_AVX512 __attribute__((target("avx512f")))
#define XFM_HAS_TARGET_AVX512 1
#else
#define XFM_TARGET_AVX512
#define XFM_HAS_TARGET_AVX512 0
#endif

namespace XfmFastMath {

// Whether the library's AVX-512 copies run: defined in the library, whose
// build alone says whether it made them.
bool avx512Runs();

inline bool avx2Runs()
{
#if XFM_HAS_TARGET_AVX2
    static const bool runs = __builtin_cpu_supports("avx2");
    return runs;
#else
    return false;
#endif
}

// Whether the loops marked XFM_VECTOR_CLONES run an AVX2 copy that fuses
// multiplies and adds on this processor (GCC's), so that a pixel may come out
// a level apart from the baseline copy's: output pinned to the byte depends
// on which copy runs.
inline bool vectorClonesRun()
{
#if XFM_HAS_VECTOR_CLONES
    return __builtin_cpu_supports("x86-64-v3");
#else
    return false;
#endif
}

} // namespace XfmFastMath
