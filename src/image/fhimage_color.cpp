// Colour management of FhImage through Little CMS, and the plain conversions
// between FhImage and QImage. Float pixels are linear light; alpha is always
// linear and is never gamma-encoded.

#include "fhimage.h"
#include "fhimagetile.h"
#include "fhpixelformat.h"
#include "fhtiledimage.h"

#include <QHash>
#include <QMutex>
#include <QDebug>
#include <lcms2.h>
#include <vector>

namespace {

// Alpha is an extra channel in these formats, which Little CMS steps over: a transform leaves the
// target's alpha bytes as they were unless it is made with cmsFLAGS_COPY_ALPHA. Any depth other
// than 1 or 2 is taken as float.
cmsUInt32Number lcmsFormat(int bytesPerChannel)
{
    switch (bytesPerChannel) {
    case 1:
        return TYPE_RGBA_8;
    case 2:
        return TYPE_RGBA_16;
    default:
        return TYPE_RGBA_FLT;
    }
}

// Empty bytes stand for sRGB here, which lets callers pass an empty array as the sRGB target. The
// result is null when the bytes cannot be parsed; otherwise the caller has to close it.
cmsHPROFILE openProfile(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return cmsCreate_sRGBProfile();
    return cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
}

QString describe(cmsHPROFILE profile)
{
    // The first call, without a buffer, only asks for the size, which is in bytes and not in
    // characters.
    const cmsUInt32Number bytes = cmsGetProfileInfo(profile, cmsInfoDescription, "en", "US", nullptr, 0);
    if (bytes == 0)
        return QString();
    // The extra zeroed element keeps the text terminated whatever the division drops. With a
    // 4-byte wchar_t, 20 bytes give 5 + 1 = 6 elements.
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, 0);
    cmsGetProfileInfo(profile, cmsInfoDescription, "en", "US", buffer.data(), bytes);
    return QString::fromWCharArray(buffer.data()).trimmed();
}

// Alpha of a source pixel as an 8-bit value (linear in every depth).
inline uchar alphaByte(const uchar *p, int bpc)
{
    if (bpc == 1)
        return p[3];
    // The high byte is taken without rounding: 0x80FF gives 0x80, and 0xFFFF gives 0xFF.
    if (bpc == 2)
        return uchar(reinterpret_cast<const quint16 *>(p)[3] >> 8);
    return FhPixel::alpha8Rounded(reinterpret_cast<const float *>(p)[3]);
}

} // namespace

QString FhImage::iccProfileDescription() const
{
    if (m_iccProfile.isEmpty())
        return QString();
    cmsHPROFILE profile = cmsOpenProfileFromMem(m_iccProfile.constData(), cmsUInt32Number(m_iccProfile.size()));
    if (!profile) {
        qDebug() << "error in color profile";
        return QString();
    }
    const QString text = describe(profile);
    cmsCloseProfile(profile);
    return text;
}

// Converts the pixels in place from the image's own profile to the target and then takes over the
// target as its profile. An empty profile on either side counts as sRGB; with both empty there is
// nothing to convert. The failure returns all come before the first pixel is touched, so pixels
// and profile still match after them.
bool FhImage::colorTransform(const QByteArray &targetProfile)
{
    if (m_iccProfile.isEmpty() && targetProfile.isEmpty())
        return false;
    cmsHPROFILE source = openProfile(m_iccProfile);
    if (!source) {
        qDebug() << "error in input color profile";
        return false;
    }
    cmsHPROFILE target = openProfile(targetProfile);
    if (!target) {
        cmsCloseProfile(source);
        qDebug() << "error in output color profile";
        return false;
    }
    const cmsUInt32Number format = lcmsFormat(m_bytesPerChannel);
    // Source and target format are the same, so each pixel can be overwritten where it lies, and
    // its alpha stays untouched.
    cmsHTRANSFORM transform = cmsCreateTransform(source, format, target, format, INTENT_PERCEPTUAL, 0);
    if (!transform) {
        qDebug() << "Error: failed to create Transform from cmsCreateTransform";
        cmsCloseProfile(source);
        cmsCloseProfile(target);
        return false;
    }
    if (FhTiledImage *tiled = qobject_cast<FhTiledImage *>(this)) {
        // The last level's first tile plus its tile count is the end of the tile numbering, so the
        // loop takes in the tiles of the levels before it too. A last level starting at tile 20
        // with 1 tile gives 21.
        const int count = tiled->levelCount() > 0
                              ? tiled->level(tiled->levelCount() - 1)->firstTile
                                    + tiled->level(tiled->levelCount() - 1)->tileCount()
                              : 0;
        for (int i = 0; i < count; ++i) {
            FhImageTile *t = tiled->tile(i);
            if (tiled->readTile(t, true, false)) {
                cmsDoTransform(transform, t->memory(), t->memory(), cmsUInt32Number(t->pixelCount()));
                t->markChanged();
                t->stamp();
            }
            t->release();
            // Trims after tiles 15, 31, 47 and so on, so the cache is cut back during the walk and
            // not only at its end.
            if ((i & 15) == 15)
                tiled->trimTileCache();
        }
    } else if (m_pixels && m_pixels->data) {
        for (int y = 0; y < height(); ++y) {
            uchar *row = pixelPointer(0, y, true);
            cmsDoTransform(transform, row, row, cmsUInt32Number(width()));
        }
    }
    cmsDeleteTransform(transform);
    // The target is serialised from its open handle, so an empty targetProfile leaves real sRGB
    // profile bytes in the image. The first call only finds the size.
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(target, nullptr, &size);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (size > 0 && cmsSaveProfileToMem(target, bytes.data(), &size))
        m_iccProfile = bytes;
    else
        m_iccProfile = targetProfile;
    cmsCloseProfile(source);
    cmsCloseProfile(target);
    return true;
}

// Builds a separate 8-bit image and leaves this one unchanged. Without a profile of its own, or
// when a profile or the transform cannot be made, it falls back to toQImage(), whose colours are
// not converted.
QImage FhImage::toQImageWithProfile(const QByteArray &targetProfile)
{
    if (m_iccProfile.isEmpty())
        return toQImage();
    cmsHPROFILE source = cmsOpenProfileFromMem(m_iccProfile.constData(), cmsUInt32Number(m_iccProfile.size()));
    if (!source) {
        qDebug() << "error in input color profile";
        return toQImage();
    }
    cmsHPROFILE target = openProfile(targetProfile);
    if (!target) {
        cmsCloseProfile(source);
        qDebug() << "error in output color profile";
        return toQImage();
    }
    const int w = width();
    const int h = height();
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(0xffffffffu);
    qDebug() << " src profile " << describe(source);
    // BGRA is the byte order of a Format_ARGB32 pixel in little-endian memory.
    cmsHTRANSFORM transform =
        cmsCreateTransform(source, lcmsFormat(m_bytesPerChannel), target, TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
    if (!transform) {
        qDebug() << "Error: failed to create Transform from cmsCreateTransform";
        cmsCloseProfile(source);
        cmsCloseProfile(target);
        return toQImage();
    }
    const int bpc = m_bytesPerChannel;
    const int bpp = bytesPerPixel();
    for (int y = 0; y < h; ++y) {
        // Tile rows are locked at their first line and released at their last, or at the image's
        // last line. With h = 600, locks fall on y = 0 and 512, releases on 511 and 599.
        if ((y & TileMask) == 0)
            lockRowTiles(y);
        uchar *out = image.scanLine(y);
        for (int x = 0; x < w;) {
            // A pixel address holds only up to the next multiple of 512 columns, so a row is cut
            // there: a width of 1300 gives runs of 512, 512 and 276.
            const int run = std::min(w - x, TileEdge - (x & TileMask));
            const uchar *p = pixelPointer(x, y);
            cmsDoTransform(transform, p, out + size_t(x) * 4, cmsUInt32Number(run));
            // The transform does not write alpha, so it is filled in here from the source pixels.
            for (int i = 0; i < run; ++i)
                out[size_t(x + i) * 4 + 3] = alphaByte(p + size_t(i) * bpp, bpc);
            x += run;
        }
        if ((y & TileMask) == TileMask || y == h - 1)
            releaseRowTiles(y);
    }
    cmsDeleteTransform(transform);
    cmsCloseProfile(source);
    cmsCloseProfile(target);
    return image;
}

bool FhImage::convertPixelsToSrgb(const QByteArray &profile, int bytesPerChannel, const void *in, void *out,
                                  int pixels)
{
    if (profile.isEmpty() || (bytesPerChannel != 1 && bytesPerChannel != 2) || pixels <= 0)
        return false;
    // The transforms stay for the program's life and go with the cache.
    struct TransformCache
    {
        ~TransformCache()
        {
            for (cmsHTRANSFORM made : std::as_const(transforms)) {
                if (made)
                    cmsDeleteTransform(made);
            }
        }
        QMutex mutex;
        // Null for a profile that needs no transform (or cannot have one).
        QHash<QPair<QByteArray, int>, cmsHTRANSFORM> transforms;
    };
    static TransformCache cache;
    QHash<QPair<QByteArray, int>, cmsHTRANSFORM> &transforms = cache.transforms;
    cmsHTRANSFORM transform = nullptr;
    {
        // The lock covers lookup and creation, so two threads asking for the same profile cannot
        // both build its transform. The conversion itself runs after the lock is released.
        QMutexLocker lock(&cache.mutex);
        const QPair<QByteArray, int> key(profile, bytesPerChannel);
        auto it = transforms.find(key);
        if (it == transforms.end()) {
            cmsHTRANSFORM made = nullptr;
            if (cmsHPROFILE source = cmsOpenProfileFromMem(profile.constData(), cmsUInt32Number(profile.size()))) {
                // A description starting with "sRGB" leaves the entry null. That null is stored as
                // well, so later calls return false without parsing the profile again.
                if (!describe(source).startsWith(QLatin1String("sRGB"))) {
                    cmsHPROFILE target = cmsCreate_sRGBProfile();
                    const cmsUInt32Number format = lcmsFormat(bytesPerChannel);
                    // Alpha must be copied because out may be a different buffer from in.
                    made = cmsCreateTransform(source, format, target, format, INTENT_PERCEPTUAL,
                                              cmsFLAGS_COPY_ALPHA | cmsFLAGS_NOCACHE);
                    cmsCloseProfile(target);
                }
                // A finished transform no longer needs its profiles, so both are closed while it
                // stays in the cache.
                cmsCloseProfile(source);
            }
            it = transforms.insert(key, made);
        }
        transform = it.value();
    }
    if (!transform)
        return false;
    // Made without the one-pixel cache, so threads may share it.
    cmsDoTransform(transform, in, out, cmsUInt32Number(pixels));
    return true;
}

bool FhImage::convertToSrgb()
{
    if (m_iccProfile.isEmpty() || iccProfileDescription().startsWith(QLatin1String("sRGB"))
        || (m_bytesPerChannel != 1 && m_bytesPerChannel != 2))
        return false;
    const int w = width();
    const int h = height();
    bool converted = false;
    for (int y = 0; y < h; ++y) {
        if ((y & TileMask) == 0)
            lockRowTiles(y);
        for (int x = 0; x < w;) {
            const int run = std::min(w - x, TileEdge - (x & TileMask));
            uchar *p = pixelPointer(x, y, true);
            // The call stands left of the ||, so it still runs for the later pieces once converted
            // is true.
            converted = convertPixelsToSrgb(m_iccProfile, m_bytesPerChannel, p, p, run) || converted;
            x += run;
        }
        if ((y & TileMask) == TileMask || y == h - 1)
            releaseRowTiles(y);
    }
    // The profile is dropped only after the loop, since each piece is converted with it.
    if (converted)
        m_iccProfile.clear();
    return converted;
}

QImage FhImage::toSrgbQImage()
{
    if (m_iccProfile.isEmpty() || iccProfileDescription().startsWith(QLatin1String("sRGB")))
        return toQImage();
    // The empty array selects sRGB as the target.
    return toQImageWithProfile(QByteArray());
}

QImage FhImage::toQImage()
{
    const int w = width();
    const int h = height();
    QImage image(w, h, QImage::Format_ARGB32);
    // QImage is null for an empty size or when its memory cannot be had; there are no lines to
    // write then.
    if (image.isNull())
        return image;
    const int bpc = m_bytesPerChannel;
    for (int y = 0; y < h; ++y) {
        if ((y & TileMask) == 0)
            lockRowTiles(y);
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w;) {
            const int run = std::min(w - x, TileEdge - (x & TileMask));
            FhPixel::toArgb32(pixelPointer(x, y), run, bpc, line + x, FhPixel::FloatTo8::Rounded);
            x += run;
        }
        if ((y & TileMask) == TileMask || y == h - 1)
            releaseRowTiles(y);
    }
    return image;
}

void FhImage::fromQImage(const QImage &source, int bytesPerChannel)
{
    // ARGB32 holds straight alpha as FhImage does, so premultiplied sources are converted back
    // here.
    const QImage image =
        source.format() == QImage::Format_ARGB32 ? source : source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    if (w != width() || h != height() || bytesPerChannel != m_bytesPerChannel)
        create(w, h, bytesPerChannel, FhColorF());
    // Catches a create() that got no memory, as well as an empty source.
    if (!m_pixels || !m_pixels->data)
        return;
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        FhPixel::fromArgb32(line, w, m_bytesPerChannel, pixelPointer(0, y, true));
    }
}
