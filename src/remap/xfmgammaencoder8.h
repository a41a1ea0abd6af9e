#pragma once
// Linear light to 8-bit gamma-encoded values, exactly as the image core
// stores them (pow(c, 1 / 2.2) * 255 rounded half up), through the
// thresholds between neighbouring codes instead of a pow per channel. A small
// table indexed by the float's exponent and top mantissa bits gives a start
// at most one threshold below the result; values below 2^-13 (codes 0..4)
// are counted directly. The remap's store of opaque pixels has copies for
// AVX2 and AVX-512 that code eight or sixteen pixels at once to the same
// bytes.

#include <QtGlobal>

#include <algorithm>
#include <cstring>

class XfmGammaEncoder8
{
public:
    static const XfmGammaEncoder8 &instance();

    inline unsigned char encode(float c) const
    {
        // Below zero, -0 and NaN code as 0 (and never index the table).
        c = c > 0.0f ? std::min(c, 1.0f) : 0.0f;
        const quint32 u = bitsOf(c);
        if (u < LowBits)
            return (unsigned char)((c >= threshold[1]) + (c >= threshold[2]) + (c >= threshold[3])
                                   + (c >= threshold[4]) + (c >= threshold[5]));
        int k = start[(u - LowBits) >> (23 - MantissaBits)];
        k += c >= threshold[k + 1] ? 1 : 0;
        return (unsigned char)k;
    }

    // Pixels (R, G, B, 255) from the lanes of r, g and b, as encode() codes
    // them, eight lanes at a time for as long as all eight have a coverage of
    // 1 or more; returns how many it stored, a multiple of eight. Runs only
    // where XfmFastMath::avx2Runs() (elsewhere it stores none).
    int storeOpaqueWide(const float *r, const float *g, const float *b, const float *coverage, int n,
                        uchar *out) const;
    // The same sixteen lanes at a time, where XfmFastMath::avx512Runs().
    int storeOpaqueWidest(const float *r, const float *g, const float *b, const float *coverage, int n,
                          uchar *out) const;
    // The widest copy this processor runs (none: 0 stored).
    int storeOpaque(const float *r, const float *g, const float *b, const float *coverage, int n, uchar *out) const;

private:
    XfmGammaEncoder8();
    int slow(float c) const;
    static quint32 bitsOf(float v)
    {
        quint32 u;
        std::memcpy(&u, &v, sizeof u);
        return u;
    }

    static constexpr int MantissaBits = 8;
    static constexpr quint32 LowBits = 0x39000000u; // 2^-13
    static constexpr int Buckets = (int((0x3F800000u - LowBits) >> (23 - MantissaBits))) + 2;

    float threshold[258];
    unsigned char start[Buckets];
    // The wide copies' estimate of 255 pow(c, 1 / 2.2): the power of c's
    // exponent (2^-13 .. 2^0) times a cubic in the mantissa on each eighth
    // of [1, 2) (each held twice, for a permute by four bits). It is within
    // a ten-thousandth of a code; a lane whose estimate lies closer than
    // that to a step between codes takes encode().
    alignas(64) float m_exponentScale[16];
    alignas(64) float m_cubic[4][16];
};
