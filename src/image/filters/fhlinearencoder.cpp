#include "fhlinearencoder.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {
// The encoding of one value exactly as the pixel store computes it.
int reference(float v, float gamma)
{
    return FhPixel::round8(std::pow(v, gamma) * 255.0f);
}

float fromBits(quint32 bits)
{
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
} // namespace

FhLinearEncoder::FhLinearEncoder(float gamma)
    : m_gamma(gamma)
{
    // The encoding rises with the value: for each code, search the float bit
    // patterns (ordered like the values for positives) for the first value
    // that reaches it. Values from 1.0 on give 255.
    m_thresholds[0] = 0.0f;
    quint32 low = 0;
    for (int code = 1; code < 256; ++code) {
        quint32 lo = low, hi = oneBits;
        while (lo < hi) {
            const quint32 mid = lo + (hi - lo) / 2;
            if (reference(fromBits(mid), gamma) >= code)
                hi = mid;
            else
                lo = mid + 1;
        }
        m_thresholds[code] = fromBits(lo);
        low = lo;
    }
    m_thresholds[256] = std::numeric_limits<float>::infinity();
    // Buckets of 2^16 bit patterns are at most 1/128 of their value wide, so
    // narrower than the gap between two thresholds (at least 1/113 of the
    // value near 255): none holds more than one.
    for (quint32 b = 0; b <= (oneBits >> bucketShift); ++b)
        m_bucketStart[b] = quint8(reference(fromBits(b << bucketShift), gamma));
}

const FhLinearEncoder &FhLinearEncoder::flat()
{
    static const FhLinearEncoder encoder(FhPixel::EncodeGamma);
    return encoder;
}

const FhLinearEncoder &FhLinearEncoder::tiled()
{
    static const FhLinearEncoder encoder(FhPixel::EncodeGammaTiled);
    return encoder;
}
