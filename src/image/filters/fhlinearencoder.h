#pragma once
// Gamma encoding of linear-light colours into 8-bit channels, exactly as an
// image's setPixelLinear rounds them (round(pow(v, gamma) x 255)), but by a
// search in the 255 thresholds where the result steps up instead of a power
// per channel (a table by the value's bit pattern finds the place). FhLinearWriter stores whole pixels of any depth with the
// encoding the image's own setPixelLinear uses (flat and tiled images differ
// in the last digit of the gamma); the caller holds the pixel's tile.

#include "fhimage.h"
#include "fhpixelformat.h"

#include <cstring>

class FhLinearEncoder
{
public:
    static const FhLinearEncoder &flat();
    static const FhLinearEncoder &tiled();

    float gamma() const { return m_gamma; }
    // Same value as FhPixel::round8(std::pow(v, gamma) x 255) for v > 0; 0 otherwise.
    quint8 encode8(float v) const
    {
        if (!(v > 0.0f))
            return 0;
        quint32 bits;
        std::memcpy(&bits, &v, sizeof bits);
        if (bits >= oneBits)
            return 255;
        // The bucket of the value's bit pattern gives the code at its start;
        // a bucket holds at most one threshold.
        const int code = m_bucketStart[bits >> bucketShift];
        return quint8(code + (m_thresholds[code + 1] <= v ? 1 : 0));
    }
    // Smallest value that encodes to at least code (1 .. 255).
    float threshold(int code) const { return m_thresholds[code]; }
    // What FhPixel::storeLinear stores with this gamma: the bytes of 8-bit
    // channels through the table, other depths by that function.
    void store(uchar *p, int bytesPerChannel, float r, float g, float b, float a) const
    {
        if (bytesPerChannel != 1) {
            FhPixel::storeLinear(p, bytesPerChannel, r, g, b, a, m_gamma);
            return;
        }
        p[0] = encode8(r);
        p[1] = encode8(g);
        p[2] = encode8(b);
        p[3] = FhPixel::round8((a > 0.0f ? a : 0.0f) * 256.0f);
    }

private:
    explicit FhLinearEncoder(float gamma);

    static constexpr quint32 oneBits = 0x3f800000u; // 1.0f
    static constexpr int bucketShift = 16;

    float m_gamma;
    float m_thresholds[257]; // [256] is a sentinel above every value
    quint8 m_bucketStart[(oneBits >> bucketShift) + 1];
};

class FhLinearWriter
{
public:
    explicit FhLinearWriter(FhImage *image)
        : m_image(image)
        , m_depth(image->bytesPerChannel())
        , m_encoder(image->isTiled() ? FhLinearEncoder::tiled() : FhLinearEncoder::flat())
    {
    }

    // What setPixelLinear stores; the pixel's tile must be locked.
    void write(int x, int y, const FhColorF &c) const
    {
        m_encoder.store(m_image->pixelPointer(x, y, true), m_depth, c.r, c.g, c.b, c.a);
    }

private:
    FhImage *m_image;
    int m_depth;
    const FhLinearEncoder &m_encoder;
};

// What pixelLinear reads, without the tile lock of the tiled image's own
// operation; the caller holds the pixel's tile.
inline FhColorF readLinear(FhImage *image, int x, int y)
{
    return image->FhImage::pixelLinear(x, y);
}
