/*
 * Builds normalised filter kernels and runs the unsharp mask row by row. For each row, the
 * vertical pass fills the one-row image temp from the source, the horizontal pass blurs temp, and
 * each blurred pixel meets the original in unsharpRule before it is written. The same line of
 * weights serves both passes.
 */
#include "unsharpmaskthread.h"

#include "fhlinearencoder.h"
#include "fhrowblocklock.h"

#include <cmath>

namespace FhFilterKernels {

namespace {
void normalise(std::vector<float> &weights)
{
    double sum = 0;
    for (float w : weights)
        sum += w;
    if (sum > 0)
        for (float &w : weights)
            w = float(w / sum);
}
} // namespace

std::vector<float> gaussian2D(float radius, int *n)
{
    if (!(radius > 0.0f)) {
        // A zero radius has no spread: the one tap copies the pixel.
        *n = 1;
        return {1.0f};
    }
    // The size is made odd so that there is a centre tap: radius 1.5 gives 4, raised to 5, with h
    // = 2.
    int size = int(std::ceil(2.0f * radius)) + 1;
    if (size % 2 == 0)
        ++size;
    const int h = size / 2;
    const double sigma = radius / 2.0;
    std::vector<float> weights(size_t(size) * size_t(size));
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) {
            const double dx = (j - h) / sigma;
            const double dy = (i - h) / sigma;
            weights[size_t(i) * size_t(size) + size_t(j)] =
                float(std::exp(-0.5 * (dx * dx + dy * dy)) / (2.0 * M_PI * sigma * sigma));
        }
    }
    normalise(weights);
    *n = size;
    return weights;
}

std::vector<float> unsharpLine(float radius)
{
    const int c0 = int(std::ceil(2.0f * (radius + 1.0f))) + 1;
    // Rounded down to even so the length is odd: radius 1 gives c0 = 5, c = 4 and 5 taps around m
    // = 2. The lower limit of 0 leaves at least the centre tap.
    const int c = std::max(0, c0 % 2 == 0 ? c0 : c0 - 1);
    const int length = c + 1;
    const int m = c / 2;
    std::vector<float> weights(static_cast<size_t>(length));
    weights[size_t(m)] = 1.0f;
    for (int i = 1; i <= m; ++i) {
        const double t = 3.0 * i / (double(radius) + 1.0);
        const float w = float(std::exp(-0.5 * t * t));
        weights[size_t(m - i)] = w;
        weights[size_t(m + i)] = w;
    }
    normalise(weights);
    return weights;
}

std::vector<float> sharpen3x3(float amount)
{
    // Four corners and four edges take away amount / 3 + 2 x amount / 3, just what the centre
    // adds, so the sum stays 1.
    const float corner = -amount / 12.0f;
    const float edge = -amount / 6.0f;
    std::vector<float> weights = {corner, edge, corner, edge, 1.0f + amount, edge, corner, edge, corner};
    normalise(weights);
    return weights;
}

} // namespace FhFilterKernels

void UnsharpMaskThread::run()
{
    FhImage *src = source;
    FhImage *dst = destination;
    if (!src || !dst || kernelLength < 1 || !kernelWeights)
        return;
    const int width = src->width();
    const int half = kernelLength / 2;
    const FhLinearWriter writer(dst);
    // Four bytes a channel, so the vertical sums stay floats between the passes.
    FhImage temp(width, 1, 4, FhColorF());
    FhRowWindowLock sourceWindow(src);
    FhRowBlockLock destinationBlock(dst);
    for (int y = firstRow; y <= lastRow; y += rowStep) {
        if (shouldStop())
            break;
        // The vertical taps reach half a kernel above and below the row.
        sourceWindow.moveTo(y - half, y + half);
        destinationBlock.moveTo(y);
        for (int x = 0; x < width; ++x) {
            const FhColorF v = src->sampleKernel(x, y - half, 1, kernelLength, kernelWeights);
            temp.storePixelF(x, 0, v.r, v.g, v.b, v.a);
        }
        // A second loop, as the horizontal taps read up to half a kernel ahead of x and need temp
        // filled there.
        for (int x = 0; x < width; ++x) {
            const FhColorF b = temp.FhImage::sampleKernel(x - half, 0, kernelLength, 1, kernelWeights);
            const FhColorF o = readLinear(src, x, y);
            writer.write(x, y, FhFilterKernels::unsharpRule(o, b, amount, threshold));
        }
        if (y % 16 == 0)
            trimTileCaches();
        doneCount.fetch_add(1, std::memory_order_relaxed);
    }
}
