#pragma once
// One worker job of FhImage::unsharpMask: for its share of rows it blurs the
// source separably (vertically into a one-row float image, then
// horizontally), compares the blur with the original pixel and sharpens the
// pixels that differ by more than the threshold. The weights are owned by
// the operation that makes the jobs and shared read-only between them.

#include "fhimage.h"
#include "fhimagethread.h"

class UnsharpMaskThread : public FhImageThread
{
public:
    void run() override;

    int kernelLength = 0;
    const float *kernelWeights = nullptr;
    float amount = 0.0f;
    float threshold = 0.0f;
};

namespace FhFilterKernels {

// The square gaussian of the two-dimensional filters: n x n weights
// (n odd, row-major), normalised to sum 1.
std::vector<float> gaussian2D(float radius, int *n);
// The line of the separable unsharp mask: L taps (L odd), normalised.
std::vector<float> unsharpLine(float radius);
// The sharpen kernel: 3 x 3, centre 1 + amount, sum 1.
std::vector<float> sharpen3x3(float amount);

// o + (o - b) x amount on the colours when the mean colour difference times
// amount exceeds the threshold; otherwise o. Alpha stays o's.
inline FhColorF unsharpRule(const FhColorF &o, const FhColorF &b, float amount, float threshold)
{
    const double d = (std::fabs(double(b.g) - o.g) + std::fabs(double(b.r) - o.r)
                      + std::fabs(double(b.b) - o.b)) / 3.0 * double(amount);
    if (!(d > double(threshold)))
        return o;
    return FhColorF(o.r + (o.r - b.r) * amount, o.g + (o.g - b.g) * amount, o.b + (o.b - b.b) * amount, o.a);
}

} // namespace FhFilterKernels
