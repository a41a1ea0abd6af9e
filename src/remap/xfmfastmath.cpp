/*
 * Asks the processor once for AVX-512F and keeps the answer.
 */
#include "xfmfastmath.h"

bool XfmFastMath::avx512Runs()
{
#if XFM_HAS_TARGET_AVX512
    static const bool runs = __builtin_cpu_supports("avx512f");
    return runs;
#else
    return false;
#endif
}
