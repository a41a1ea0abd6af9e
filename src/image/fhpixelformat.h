#pragma once
// Channel conversions shared by the image classes. Each operation of FhImage
// uses its own fixed rule (the scales differ on purpose: plain reads divide by
// 256 or 65536, sampling treats 255 or 65535 as full alpha).

#include <QtGlobal>
#include <QtGui/qrgb.h>
#include <cmath>

namespace FhPixel {

// Gamma exponent of the encoding back from linear light (nearest float to 1/2.2).
inline constexpr float EncodeGamma = 0.45454544f;
// The variant used by the tiled renderings.
inline constexpr float EncodeGammaTiled = 0.45454547f;

// floor(v x 256) limited to 0..255 (fills, pixelArgb of float images).
inline quint8 floorTo8(float v)
{
    const float s = std::floor(v * 256.0f);
    return s <= 0.0f ? 0 : (s >= 255.0f ? 255 : quint8(s));
}

// floor(v x 65536) limited to 0..65535.
inline quint16 floorTo16(float v)
{
    const float s = std::floor(v * 65536.0f);
    return s <= 0.0f ? 0 : (s >= 65535.0f ? 65535 : quint16(s));
}

// Store rule of setPixelF: negative gives 0, above max gives max, else rounded.
inline quint8 store8(float v)
{
    if (!(v > 0.0f))
        return 0;
    const float s = v * 256.0f;
    return s > 255.0f ? 255 : quint8(std::floor(s + 0.5f));
}

inline quint16 store16(float v)
{
    if (!(v > 0.0f))
        return 0;
    const float s = v * 65536.0f;
    return s > 65535.0f ? 65535 : quint16(std::floor(s + 0.5f));
}

// Limited, rounded value of an already scaled channel.
inline quint8 round8(float s)
{
    if (!(s > 0.0f))
        return 0;
    return s > 255.0f ? 255 : quint8(std::floor(s + 0.5f));
}

inline quint16 round16(float s)
{
    if (!(s > 0.0f))
        return 0;
    return s > 65535.0f ? 65535 : quint16(std::floor(s + 0.5f));
}

// Float colour to 8 bits through the display gamma, rounded (toQImage).
inline quint8 encode8Rounded(float v)
{
    const float s = std::pow(v, EncodeGamma) * 255.0f;
    if (s >= 255.0f)
        return 255;
    if (!(s > 0.0f))
        return 0;
    return quint8(std::floor(s + 0.5f));
}

// Float colour to 8 bits through the display gamma, truncated (tiled renderings).
inline quint8 encode8Floor(float v)
{
    if (!(v > 0.0f))
        return 0;
    const float s = std::floor(std::pow(v, EncodeGammaTiled) * 255.0f);
    return s >= 255.0f ? 255 : quint8(s);
}

// Linear alpha to 8 bits, rounded.
inline quint8 alpha8Rounded(float a)
{
    const float s = a * 255.0f;
    if (s >= 255.0f)
        return 255;
    if (!(s > 0.0f))
        return 0;
    return quint8(std::floor(s + 0.5f));
}

// Linear alpha to 8 bits, truncated.
inline quint8 alpha8Floor(float a)
{
    if (!(a > 0.0f))
        return 0;
    const float s = std::floor(a * 255.0f);
    return s >= 255.0f ? 255 : quint8(s);
}

// Stores a linear-light colour gamma-encoded with the given exponent (8- and
// 16-bit), unchanged for float; negative inputs become 0.
inline void storeLinear(uchar *p, int bytesPerChannel, float r, float g, float b, float a, float gamma)
{
    r = r > 0.0f ? r : 0.0f;
    g = g > 0.0f ? g : 0.0f;
    b = b > 0.0f ? b : 0.0f;
    a = a > 0.0f ? a : 0.0f;
    if (bytesPerChannel == 1) {
        p[0] = round8(std::pow(r, gamma) * 255.0f);
        p[1] = round8(std::pow(g, gamma) * 255.0f);
        p[2] = round8(std::pow(b, gamma) * 255.0f);
        p[3] = round8(a * 256.0f);
    } else if (bytesPerChannel == 2) {
        quint16 *q = reinterpret_cast<quint16 *>(p);
        q[0] = round16(std::pow(r, gamma) * 65535.0f);
        q[1] = round16(std::pow(g, gamma) * 65535.0f);
        q[2] = round16(std::pow(b, gamma) * 65535.0f);
        q[3] = round16(a * 65536.0f);
    } else {
        float *q = reinterpret_cast<float *>(p);
        q[0] = r;
        q[1] = g;
        q[2] = b;
        q[3] = a;
    }
}

// n ARGB32 pixels to RGBA at the given depth: 8-bit as they are, 16-bit
// times 256, float divided by 255 (fromQImage).
inline void fromArgb32(const QRgb *source, int n, int bytesPerChannel, uchar *target)
{
    for (int i = 0; i < n; ++i) {
        const QRgb v = source[i];
        const int c[4] = {qRed(v), qGreen(v), qBlue(v), qAlpha(v)};
        if (bytesPerChannel == 1) {
            for (int k = 0; k < 4; ++k)
                target[k] = uchar(c[k]);
            target += 4;
        } else if (bytesPerChannel == 2) {
            quint16 *q = reinterpret_cast<quint16 *>(target);
            for (int k = 0; k < 4; ++k)
                q[k] = quint16(c[k] * 256);
            target += 8;
        } else {
            float *q = reinterpret_cast<float *>(target);
            for (int k = 0; k < 4; ++k)
                q[k] = float(c[k]) / 255.0f;
            target += 16;
        }
    }
}

// How float colours become 8 bits in a rendering: rounded (toQImage of a flat
// image) or truncated (the tiled renderings).
enum class FloatTo8 { Rounded, Floor };

// n RGBA pixels at the given depth to ARGB32: 8-bit as they are, 16-bit by
// their high byte, float through the display gamma by the given rule.
inline void toArgb32(const uchar *source, int n, int bytesPerChannel, QRgb *target, FloatTo8 rule)
{
    if (bytesPerChannel == 1) {
        for (int i = 0; i < n; ++i, source += 4)
            target[i] = qRgba(source[0], source[1], source[2], source[3]);
    } else if (bytesPerChannel == 2) {
        const quint16 *q = reinterpret_cast<const quint16 *>(source);
        for (int i = 0; i < n; ++i, q += 4)
            target[i] = qRgba(q[0] >> 8, q[1] >> 8, q[2] >> 8, q[3] >> 8);
    } else if (rule == FloatTo8::Rounded) {
        const float *q = reinterpret_cast<const float *>(source);
        for (int i = 0; i < n; ++i, q += 4)
            target[i] = qRgba(encode8Rounded(q[0]), encode8Rounded(q[1]), encode8Rounded(q[2]), alpha8Rounded(q[3]));
    } else {
        const float *q = reinterpret_cast<const float *>(source);
        for (int i = 0; i < n; ++i, q += 4)
            target[i] = qRgba(encode8Floor(q[0]), encode8Floor(q[1]), encode8Floor(q[2]), alpha8Floor(q[3]));
    }
}

} // namespace FhPixel
