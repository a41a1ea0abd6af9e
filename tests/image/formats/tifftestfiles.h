#pragma once
// TIFF and PSD fixtures for the codec tests: files of any sample layout,
// depth, compression, predictor, byte order, strip or tile size and
// directory list made with libtiff directly, deterministic sample patterns,
// and raw PSD documents assembled byte by byte.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>
#include <cstring>
#include <tiffio.h>

namespace TiffTestFiles {

struct Spec
{
    int width = 4;
    int height = 4;
    int samples = 3;
    int bits = 8;
    int photometric = PHOTOMETRIC_RGB;
    int planar = PLANARCONFIG_CONTIG;
    int sampleFormat = SAMPLEFORMAT_UINT;
    int compression = COMPRESSION_NONE;
    int predictor = PREDICTOR_NONE;
    int rowsPerStrip = 0; // 0: one strip
    int tileWidth = 0;    // 0: strips
    int tileLength = 0;
    int subfileType = 0;
    int orientation = 0; // 0: no Orientation tag
    QList<uint16_t> extraSamples;
    QList<uint16_t> colourMap; // palette files: 3 x 2^bits entries (R..., G..., B...)
    int ycbcrSubsampling = 0;  // YCbCr files: the same factor across and down; 0: no tag
    QString description;
    QByteArray xmp;        // the XMLPACKET tag, none when empty
    QByteArray iccProfile; // the ICCPROFILE tag, none when empty
    QByteArray photoshop;  // the PHOTOSHOP tag (image resources), none when empty
    QList<float> whitePoint; // the WHITEPOINT tag (x, y), none when empty
    // Contiguous samples in the machine's byte order, rows top-down; samples
    // of fewer than 8 bits packed from the high bits, each row starting on a
    // byte.
    QByteArray pixels;
};

// Sample s of pixel (x, y): a pattern that differs between neighbours and
// channels, so predictor, swapping and placement errors show.
inline quint32 sampleValue(int x, int y, int s, int bits)
{
    const quint32 v = quint32(x * 7 + y * 13 + s * 61 + ((x * y) % 17) * 3);
    if (bits == 8)
        return v & 0xFF;
    if (bits == 16)
        return (v * 257u + quint32(x)) & 0xFFFF;
    return v * 16843009u;
}

inline float floatValue(int x, int y, int s)
{
    return float(sampleValue(x, y, s, 8)) / 255.0f * 1.5f;
}

inline QByteArray pattern(int width, int height, int samples, int bits, bool floats = false)
{
    const int bytes = bits / 8;
    QByteArray out(qsizetype(width) * height * samples * bytes, '\0');
    uchar *p = reinterpret_cast<uchar *>(out.data());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int s = 0; s < samples; ++s, p += bytes) {
                if (floats && bytes == 8) {
                    const double d = floatValue(x, y, s);
                    std::memcpy(p, &d, 8);
                } else if (floats) {
                    const float f = floatValue(x, y, s);
                    std::memcpy(p, &f, 4);
                } else if (bytes == 1) {
                    *p = uchar(sampleValue(x, y, s, 8));
                } else if (bytes == 2) {
                    const quint16 v = quint16(sampleValue(x, y, s, 16));
                    std::memcpy(p, &v, 2);
                } else {
                    const quint32 v = sampleValue(x, y, s, 32);
                    std::memcpy(p, &v, 4);
                }
            }
    return out;
}

inline void setTags(TIFF *tif, const Spec &s)
{
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(s.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(s.height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(s.samples));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(s.bits));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(s.photometric));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(s.planar));
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, uint16_t(s.sampleFormat));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(s.compression));
    if (s.predictor != PREDICTOR_NONE)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, uint16_t(s.predictor));
    if (!s.extraSamples.isEmpty())
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(s.extraSamples.size()), s.extraSamples.constData());
    if (s.subfileType)
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, uint32_t(s.subfileType));
    if (s.orientation)
        TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(s.orientation));
    if (!s.description.isEmpty())
        TIFFSetField(tif, TIFFTAG_IMAGEDESCRIPTION, s.description.toLatin1().constData());
    if (!s.xmp.isEmpty())
        TIFFSetField(tif, TIFFTAG_XMLPACKET, uint32_t(s.xmp.size()), s.xmp.constData());
    if (!s.photoshop.isEmpty())
        TIFFSetField(tif, TIFFTAG_PHOTOSHOP, uint32_t(s.photoshop.size()), s.photoshop.constData());
    if (!s.iccProfile.isEmpty())
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(s.iccProfile.size()), s.iccProfile.constData());
    if (s.whitePoint.size() == 2)
        TIFFSetField(tif, TIFFTAG_WHITEPOINT, s.whitePoint.constData());
    if (s.ycbcrSubsampling > 0)
        TIFFSetField(tif, TIFFTAG_YCBCRSUBSAMPLING, uint16_t(s.ycbcrSubsampling), uint16_t(s.ycbcrSubsampling));
    if (!s.colourMap.isEmpty()) {
        const int n = 1 << s.bits;
        TIFFSetField(tif, TIFFTAG_COLORMAP, s.colourMap.constData(), s.colourMap.constData() + n,
                     s.colourMap.constData() + 2 * n);
    }
    if (s.tileWidth > 0) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, uint32_t(s.tileWidth));
        TIFFSetField(tif, TIFFTAG_TILELENGTH, uint32_t(s.tileLength));
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(s.rowsPerStrip > 0 ? s.rowsPerStrip : s.height));
    }
}

// The samples of one plane (or all, contiguous) of a rectangle, zero-padded
// to w x h.
inline QByteArray region(const Spec &s, int x0, int y0, int w, int h, int plane)
{
    if (s.bits < 8) {
        // Packed contiguous rows; x0 and w are to fall on whole bytes.
        const qint64 fileRow = (qint64(s.width) * s.samples * s.bits + 7) / 8;
        const qint64 outRow = (qint64(w) * s.samples * s.bits + 7) / 8;
        const qint64 first = qint64(x0) * s.samples * s.bits / 8;
        QByteArray out(qsizetype(outRow * h), '\0');
        for (int y = 0; y < h && y0 + y < s.height; ++y)
            std::memcpy(out.data() + outRow * y, s.pixels.constData() + fileRow * (y0 + y) + first,
                        size_t(qMin(outRow, fileRow - first)));
        return out;
    }
    const int bytes = s.bits / 8;
    const int perPixel = s.planar == PLANARCONFIG_SEPARATE ? 1 : s.samples;
    QByteArray out(qsizetype(w) * h * perPixel * bytes, '\0');
    for (int y = 0; y < h && y0 + y < s.height; ++y)
        for (int x = 0; x < w && x0 + x < s.width; ++x) {
            const char *src = s.pixels.constData() + ((qint64(y0 + y) * s.width + x0 + x) * s.samples) * bytes;
            char *dst = out.data() + (qint64(y) * w + x) * perPixel * bytes;
            if (perPixel == s.samples)
                std::memcpy(dst, src, size_t(perPixel * bytes));
            else
                std::memcpy(dst, src + plane * bytes, size_t(bytes));
        }
    return out;
}

inline bool writeDirectory(TIFF *tif, const Spec &s)
{
    setTags(tif, s);
    const int planes = s.planar == PLANARCONFIG_SEPARATE ? s.samples : 1;
    if (s.tileWidth > 0) {
        for (int p = 0; p < planes; ++p)
            for (int y = 0; y < s.height; y += s.tileLength)
                for (int x = 0; x < s.width; x += s.tileWidth) {
                    QByteArray tile = region(s, x, y, s.tileWidth, s.tileLength, p);
                    const uint32_t index = TIFFComputeTile(tif, uint32_t(x), uint32_t(y), 0, uint16_t(p));
                    if (TIFFWriteEncodedTile(tif, index, tile.data(), tmsize_t(tile.size())) < 0)
                        return false;
                }
    } else {
        const int rows = s.rowsPerStrip > 0 ? s.rowsPerStrip : s.height;
        const int strips = (s.height + rows - 1) / rows;
        for (int p = 0; p < planes; ++p)
            for (int i = 0; i < strips; ++i) {
                const int h = qMin(rows, s.height - i * rows);
                QByteArray strip = region(s, 0, i * rows, s.width, h, p);
                if (TIFFWriteEncodedStrip(tif, uint32_t(p * strips + i), strip.data(), tmsize_t(strip.size())) < 0)
                    return false;
            }
    }
    return TIFFWriteDirectory(tif) != 0;
}

// Writes the directories in order; bigEndian chooses the file's byte order.
inline bool write(const QString &path, const QList<Spec> &directories, bool bigEndian = false, bool bigTiff = false)
{
    QByteArray mode = bigEndian ? "wb" : "wl";
    if (bigTiff)
        mode += '8';
    TIFF *tif = TIFFOpen(path.toLocal8Bit().constData(), mode.constData());
    if (!tif)
        return false;
    bool ok = true;
    for (const Spec &s : directories)
        ok = ok && writeDirectory(tif, s);
    TIFFClose(tif);
    return ok;
}

inline bool write(const QString &path, const Spec &spec, bool bigEndian = false)
{
    return write(path, QList<Spec>{spec}, bigEndian);
}

// ---- PSD documents ---------------------------------------------------------

inline QByteArray be16(int v)
{
    QByteArray b(2, '\0');
    qToBigEndian<quint16>(quint16(v), b.data());
    return b;
}

inline QByteArray be32(qint64 v)
{
    QByteArray b(4, '\0');
    qToBigEndian<quint32>(quint32(v), b.data());
    return b;
}

inline QByteArray be64(qint64 v)
{
    QByteArray b(8, '\0');
    qToBigEndian<quint64>(quint64(v), b.data());
    return b;
}

struct Psd
{
    int version = 1;
    int width = 2;
    int height = 1;
    int bits = 8;
    int mode = 3;
    int compression = 0;
    QList<QByteArray> planes;     // raw: one per channel, big-endian samples, rows top-down
    QList<QByteArray> packedRows; // RLE: channel-major rows, already packed
    QByteArray resources;
    bool dropImageData = false;
};

inline QByteArray psd(const Psd &d)
{
    const int channels = d.compression == 1 ? int(d.packedRows.size() / qMax(1, d.height)) : int(d.planes.size());
    QByteArray out("8BPS");
    out += be16(d.version);
    out += QByteArray(6, '\0');
    out += be16(channels);
    out += be32(d.height);
    out += be32(d.width);
    out += be16(d.bits);
    out += be16(d.mode);
    out += be32(0);
    out += be32(d.resources.size());
    out += d.resources;
    out += d.version == 2 ? be64(0) : be32(0);
    if (d.dropImageData)
        return out;
    out += be16(d.compression);
    if (d.compression == 1) {
        for (const QByteArray &row : d.packedRows)
            out += d.version == 2 ? be32(row.size()) : be16(int(row.size()));
        for (const QByteArray &row : d.packedRows)
            out += row;
    } else {
        for (const QByteArray &plane : d.planes)
            out += plane;
    }
    return out;
}

// PackBits with literal runs only (valid for any data).
inline QByteArray packLiteral(const QByteArray &row)
{
    QByteArray out;
    for (qsizetype i = 0; i < row.size(); i += 128) {
        const qsizetype n = qMin<qsizetype>(128, row.size() - i);
        out += char(n - 1);
        out += row.mid(i, n);
    }
    return out;
}

} // namespace TiffTestFiles
