#pragma once
// Small images for the filter tests: flat or tiled, filled from a function of
// the pixel position, and read back as floats.

#include "fhimage.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"

#include <QTemporaryDir>
#include <functional>

namespace FilterFixtures {

using PixelFunction = std::function<FhColorF(int x, int y)>;

// A flat or tiled image of the given size and depth whose pixels are set with
// setPixelF from the function.
inline FhImageSPtr makeImage(int width, int height, int depth, const PixelFunction &f, bool tiled = false)
{
    FhImageSPtr image = tiled ? FhImageSPtr(new FhTiledImage) : FhImageSPtr(new FhImage);
    image->create(width, height, depth, FhColorF());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const FhColorF c = f(x, y);
            image->setPixelF(x, y, c.r, c.g, c.b, c.a);
        }
    return image;
}

inline FhImageSPtr makeFlat(int width, int height, int depth, const FhColorF &c)
{
    return FhImageSPtr(new FhImage(width, height, depth, c));
}

// Deterministic noise in 0 .. 1 (a cheap integer hash).
inline float noise(int x, int y, int channel)
{
    quint32 h = quint32(x) * 73856093u ^ quint32(y) * 19349663u ^ quint32(channel) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xffff) / 65535.0f;
}

inline FhColorF noisePixel(int x, int y)
{
    return FhColorF(noise(x, y, 0), noise(x, y, 1), noise(x, y, 2), 1.0f);
}

// Largest difference of the stored channel values of two images of equal
// size and depth (raw integers, or floats).
inline double maxDifference(FhImage *a, FhImage *b)
{
    double worst = 0;
    for (int y = 0; y < a->height(); ++y)
        for (int x = 0; x < a->width(); ++x) {
            const FhColorF p = a->pixelF(x, y);
            const FhColorF q = b->pixelF(x, y);
            const double scale = a->bytesPerChannel() == 1 ? 256.0 : (a->bytesPerChannel() == 2 ? 65536.0 : 1.0);
            worst = std::max({worst, std::fabs(p.r - q.r) * scale, std::fabs(p.g - q.g) * scale,
                              std::fabs(p.b - q.b) * scale, std::fabs(p.a - q.a) * scale});
        }
    return worst;
}

} // namespace FilterFixtures
