#pragma once
// What the sampling of a window sums (premultiplied linear colour, alpha
// and the weights) and the sample that comes out of the sums; shared by the
// window runs (fhwindowruns.h) and the band kernel (fhlinearband.h).

#include "fhimage.h"

#include <algorithm>

// Internal to the sampling operations (fhimage_sampling.cpp), its one
// includer: the kernels are compiled and inlined there as that file's own.
namespace FhSampling {
namespace {

// Alpha of the sampling operations: 255 (or 65535) is exactly 1.
struct AlphaTable8
{
    float v[256];
    constexpr AlphaTable8()
        : v()
    {
        for (int i = 0; i < 256; ++i)
            v[i] = float(i) / 255.0f;
    }
};
constexpr AlphaTable8 g_alpha8;

struct SampleSums
{
    float r = 0, g = 0, b = 0, a = 0, weight = 0;
};

// Colour (un-premultiplied) and alpha of a window's sums.
FhColorF finishedSample(const SampleSums &s, float scale, int bytesPerChannel)
{
    if (!(s.a > 0.0f))
        return FhColorF();
    FhColorF c(std::max(0.0f, s.r) / s.a, std::max(0.0f, s.g) / s.a, std::max(0.0f, s.b) / s.a,
               std::min(1.0f, s.a * scale));
    if (bytesPerChannel != 4) {
        c.r = std::min(c.r, 1.0f);
        c.g = std::min(c.g, 1.0f);
        c.b = std::min(c.b, 1.0f);
    }
    return c;
}

} // namespace
} // namespace FhSampling
