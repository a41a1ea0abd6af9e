/*
 * Turns decoded TIFF samples into the image's RGBA pixels. RGB data already at the image's depth
 * takes the short way through storeRgb and storeRgbRow, which only rearrange samples. Other
 * layouts go through a converter object: its constructor settles the colour kind, the alpha sample
 * and the Lab white from the file's tags, and convert picks the template for the sample type. In
 * both ways associated alpha is divided out last, once colour and alpha stand together in the
 * target.
 */
#include "fhtiffsampleconverter.h"

#include "fhimage.h"

#include <cmath>
#include <cstring>
#include <lcms2.h>
#include <limits>
#include <type_traits>
#include <vector>
#include <tiffio.h>

namespace {

// The value of full intensity and of opaque alpha: 1 for floating point, 255 or 65535 for 8 or 16
// bits.
template<typename T>
constexpr T fullValue()
{
    if constexpr (std::is_floating_point_v<T>)
        return T(1);
    else
        return std::numeric_limits<T>::max();
}

// n pixels of 3 or 4 samples into RGBA.
template<typename T>
void toRgba(const T *s, int n, int samples, T *d)
{
    // samples must be at least 3. With three the pixel is made opaque, four are already in the
    // target's layout, and with more the fourth becomes alpha and the rest are stepped over.
    if (samples == 3) {
        for (int i = 0; i < n; ++i, s += 3, d += 4) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = fullValue<T>();
        }
    } else if (samples == 4) {
        std::memcpy(d, s, size_t(n) * 4 * sizeof(T));
    } else {
        for (int i = 0; i < n; ++i, s += samples, d += 4) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = s[3];
        }
    }
}


using SampleKind = FhTiffSampleConverter::SampleKind;

// Declared ahead because convertLabPixels uses it before its definition.
template<typename S>
inline S sampleAt(const uchar *p);

// Lab under D50 to sRGB, to RGBA of 8 or 16 bits; made once for each
// depth, shared by every thread (no cache of the last pixel).
cmsHTRANSFORM labToSrgb(int bytesPerSample)
{
    const auto make = [](bool wide) {
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsHTRANSFORM made = lab && srgb ? cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, wide ? TYPE_RGBA_16 : TYPE_RGBA_8,
                                                              INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE)
                                         : nullptr;
        // Little CMS transforms do not need their profiles once made, so both can be closed here.
        if (lab)
            cmsCloseProfile(lab);
        if (srgb)
            cmsCloseProfile(srgb);
        return made;
    };
    // The language makes initialisation of these statics thread-safe. The first call builds both
    // depths; a null from a failed build is kept as well and not tried again.
    static const cmsHTRANSFORM narrow = make(false);
    static const cmsHTRANSFORM wide = make(true);
    return bytesPerSample == 2 ? wide : narrow;
}

// n pixels of TIFF's CIELab (a* and b* signed; 8 bits: L* 0 to 255, a* and
// b* one a unit; 16 bits: L* 0 to 65535, a* and b* 256 a unit) whose sample
// k lies at base[k] + i x stride, relative to the white (x, y) the file
// names (none: D50), into sRGB RGBA of the samples' depth.
void convertLabPixels(const uchar *const *base, qint64 stride, int n, int alphaIndex, int bytesPerSample,
                      float whiteX, float whiteY, uchar *target)
{
    const bool wide = bytesPerSample == 2;
    std::vector<cmsCIELab> lab{size_t(n)};
    for (int i = 0; i < n; ++i) {
        const qint64 at = qint64(i) * stride;
        cmsCIELab &v = lab[size_t(i)];
        // On 16 bits, L* 65535 gives 100 and a raw a* of -2560 gives -10. On 8 bits the byte 246
        // is read as signed, also -10; without the qint8 cast negative a* and b* would turn into
        // large positive ones.
        if (wide) {
            v.L = double(sampleAt<quint16>(base[0] + at)) * 100.0 / 65535.0;
            v.a = double(sampleAt<qint16>(base[1] + at)) / 256.0;
            v.b = double(sampleAt<qint16>(base[2] + at)) / 256.0;
        } else {
            v.L = double(base[0][at]) * 100.0 / 255.0;
            v.a = double(qint8(base[1][at]));
            v.b = double(qint8(base[2][at]));
        }
    }
    // Another white: its colours adapted to D50 (Bradford), as a profile
    // connection does.
    const cmsCIEXYZ *d50 = cmsD50_XYZ();
    // Zeros mean that no white was named. Both whites have Y = 1, so comparing X and Z is enough,
    // and a white within 0.001 of D50 skips the adaptation. D65 has a Z near 1.089 against 0.825
    // and is adapted.
    if (whiteX > 0.0f && whiteY > 0.0f) {
        const cmsCIExyY whiteXyY{whiteX, whiteY, 1.0};
        cmsCIEXYZ white;
        cmsxyY2XYZ(&white, &whiteXyY);
        if (std::abs(white.X - d50->X) > 1e-3 || std::abs(white.Z - d50->Z) > 1e-3) {
            for (cmsCIELab &v : lab) {
                cmsCIEXYZ xyz;
                cmsLab2XYZ(&white, &xyz, &v);
                cmsCIEXYZ adapted;
                cmsAdaptToIlluminant(&adapted, &white, d50, &xyz);
                cmsXYZ2Lab(d50, &v, &adapted);
            }
        }
    }
    const cmsHTRANSFORM transform = labToSrgb(bytesPerSample);
    // Without a transform the colours become black; the alpha below is still written.
    if (transform)
        cmsDoTransform(transform, lab.data(), target, cmsUInt32Number(n));
    else
        std::memset(target, 0, size_t(n) * (wide ? 8 : 4));
    // Alpha comes after the transform, which leaves the fourth channel unwritten because it was
    // not created with the copy-alpha flag. An alphaIndex of -1 gives opaque pixels.
    if (wide) {
        auto *out = reinterpret_cast<quint16 *>(target);
        for (int i = 0; i < n; ++i)
            out[size_t(i) * 4 + 3] = alphaIndex >= 0 ? sampleAt<quint16>(base[alphaIndex] + qint64(i) * stride) : 65535;
        return;
    }
    for (int i = 0; i < n; ++i)
        target[size_t(i) * 4 + 3] = alphaIndex >= 0 ? base[alphaIndex][qint64(i) * stride] : 255;
}

// The type a file sample is stored as: 32-bit integers and doubles become float, the others keep
// their own type.
template<typename S>
struct TargetOf
{
    using type = S;
};
template<>
struct TargetOf<quint32>
{
    using type = float;
};
template<>
struct TargetOf<double>
{
    using type = float;
};

template<typename S>
inline S sampleAt(const uchar *p)
{
    // Copied bytewise because a sample's address need not be aligned for S.
    S v;
    std::memcpy(&v, p, sizeof(S));
    return v;
}

template<typename S>
inline typename TargetOf<S>::type toTarget(S v)
{
    // Scales to 0 to 1: 2147483648 becomes 0.5. The division is made in double, as a float cannot
    // hold every 32-bit integer.
    if constexpr (std::is_same_v<S, quint32>)
        return float(double(v) / 4294967295.0);
    else if constexpr (std::is_same_v<S, double>)
        return float(v);
    else
        return v;
}

// n pixels whose sample k lies at base[k] + i x stride into RGBA at the
// file's depth.
template<typename S>
void convertPixels(const uchar *const *base, qint64 stride, int n, SampleKind kind, int alphaIndex, uchar *target)
{
    using T = typename TargetOf<S>::type;
    // target must have room for n pixels of four T, which for 32-bit integers and doubles is float
    // and not the file's type.
    T *d = reinterpret_cast<T *>(target);
    const T full = fullValue<T>();
    for (int i = 0; i < n; ++i, d += 4) {
        const qint64 at = qint64(i) * stride;
        T r, g, b;
        if (kind == SampleKind::Grey || kind == SampleKind::GreyInverted) {
            T v = toTarget(sampleAt<S>(base[0] + at));
            // 200 of 255 becomes 55. Only the grey value is inverted, not the alpha.
            if (kind == SampleKind::GreyInverted)
                v = T(full - v);
            r = g = b = v;
        } else if (kind == SampleKind::Rgb) {
            r = toTarget(sampleAt<S>(base[0] + at));
            g = toTarget(sampleAt<S>(base[1] + at));
            b = toTarget(sampleAt<S>(base[2] + at));
        } else {
            // Plain ink arithmetic without a colour profile: each colour is what its ink and the
            // black both let through.
            const T c = toTarget(sampleAt<S>(base[0] + at));
            const T m = toTarget(sampleAt<S>(base[1] + at));
            const T y = toTarget(sampleAt<S>(base[2] + at));
            const T k = toTarget(sampleAt<S>(base[3] + at));
            if constexpr (std::is_floating_point_v<T>) {
                r = (1 - c) * (1 - k);
                g = (1 - m) * (1 - k);
                b = (1 - y) * (1 - k);
            } else {
                // Unsigned 32 bits are needed here: 65535 * 65535 = 4294836225 still fits, but
                // would overflow an int. On 8 bits, c = 55 and k = 105 give 200 * 150 / 255 = 117,
                // rounded down.
                const quint32 f = full;
                r = T((f - c) * (f - k) / f);
                g = T((f - m) * (f - k) / f);
                b = T((f - y) * (f - k) / f);
            }
        }
        d[0] = r;
        d[1] = g;
        d[2] = b;
        d[3] = alphaIndex >= 0 ? toTarget(sampleAt<S>(base[alphaIndex] + at)) : full;
    }
}


} // namespace

void FhTiffSampleConverter::storeRgb(FhImage *image, int samples, bool associated, const uchar *source, int pixels,
                                     uchar *target)
{
    // The image's depth alone decides how source is read, so its samples must already have that
    // depth; anything but 1 or 2 bytes is taken as float.
    const int bytesPerChannel = image->bytesPerChannel();
    if (bytesPerChannel == 1)
        toRgba(source, pixels, samples, target);
    else if (bytesPerChannel == 2)
        toRgba(reinterpret_cast<const quint16 *>(source), pixels, samples,
               reinterpret_cast<quint16 *>(target));
    else
        toRgba(reinterpret_cast<const float *>(source), pixels, samples, reinterpret_cast<float *>(target));
    if (associated)
        image->unpremultiplyRow(target, pixels);
}

void FhTiffSampleConverter::storeRgbRow(FhImage *image, int samples, bool associated, const uchar *source, int x,
                                        int width, int y, int sampleBytes)
{
    // source stands at the pixel for column x, not at column 0: with x = 256 and 6-byte pixels, a
    // piece starting at column 512 reads from byte 1536.
    forRowPieces(x, width, [&](int cx, int n) {
        storeRgb(image, samples, associated, source + qint64(cx - x) * sampleBytes, n,
                 image->pixelPointer(cx, y, true));
    });
}

FhTiffSampleConverter::FhTiffSampleConverter(tiff *handle, FhImage *image, int photometric, int samples,
                                             int bytesPerSample, int sampleFormat)
    : m_image(image)
    , m_bytesPerSample(bytesPerSample)
    , m_sampleFormat(sampleFormat)
{
    // Three holds for RGB and for Lab; grey and CMYK replace it below.
    int colourSamples = 3;
    if (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) {
        m_kind = photometric == PHOTOMETRIC_MINISWHITE ? SampleKind::GreyInverted : SampleKind::Grey;
        colourSamples = 1;
    } else if (photometric == PHOTOMETRIC_SEPARATED) {
        m_kind = SampleKind::Cmyk;
        colourSamples = 4;
    } else if (photometric == PHOTOMETRIC_CIELAB) {
        m_kind = SampleKind::Lab;
    }
    // The first sample after the colours serves as alpha, whatever kind the file declares it to
    // be: index 4 for CMYK with five samples, -1 for grey with one.
    m_alphaIndex = samples > colourSamples ? colourSamples : -1;
    // The white the Lab values are relative to, when the file names one.
    float *white = nullptr;
    // The library owns the array it returns, so the two values are copied.
    if (m_kind == SampleKind::Lab && TIFFGetField(handle, TIFFTAG_WHITEPOINT, &white) && white) {
        m_labWhiteX = white[0];
        m_labWhiteY = white[1];
    }
    uint16_t extraCount = 0;
    uint16_t *extra = nullptr;
    // The result is not tested: if the tag is absent, the zero count and null pointer set above
    // leave the alpha unassociated.
    TIFFGetField(handle, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    m_associated = m_alphaIndex >= 0 && extraCount > 0 && extra && extra[0] == EXTRASAMPLE_ASSOCALPHA;
}

// base[k] points at sample k of the first pixel and stride is the bytes from one pixel to the
// next, so interleaved samples and separate planes both fit. base needs an entry for the alpha too
// when there is one.
void FhTiffSampleConverter::convert(const uchar *const *base, qint64 stride, int n, uchar *target) const
{
    // The order matters: Lab is taken out before the depth is looked at, and the sample format
    // only separates float from integer once 1, 2 and 8 bytes are ruled out.
    if (m_kind == SampleKind::Lab)
        convertLabPixels(base, stride, n, m_alphaIndex, m_bytesPerSample, m_labWhiteX, m_labWhiteY, target);
    else if (m_bytesPerSample == 1)
        convertPixels<quint8>(base, stride, n, m_kind, m_alphaIndex, target);
    else if (m_bytesPerSample == 2)
        convertPixels<quint16>(base, stride, n, m_kind, m_alphaIndex, target);
    else if (m_bytesPerSample == 8)
        convertPixels<double>(base, stride, n, m_kind, m_alphaIndex, target);
    else if (m_sampleFormat == SAMPLEFORMAT_IEEEFP)
        convertPixels<float>(base, stride, n, m_kind, m_alphaIndex, target);
    else
        convertPixels<quint32>(base, stride, n, m_kind, m_alphaIndex, target);
    if (m_associated)
        m_image->unpremultiplyRow(target, n);
}
