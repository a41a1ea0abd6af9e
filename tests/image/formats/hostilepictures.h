#pragma once
// Pictures whose headers claim far more than their bytes hold, one of each
// coding a reader takes, for the tests of the readers' cost rules and for
// the benchmark of what each coding costs: a small real file of the coding
// whose frame is patched to the claimed size and whose end is padded, so
// that the whole file passes a rule that counts only its length.

#include "jpegtestfiles.h"
#include "tifftestfiles.h"

#include <ImfHeader.h>
#include <ImfRgbaFile.h>
#include <ImfTiledRgbaFile.h>
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <q_ostream.h>
#include <vector>

namespace HostilePictures {

enum class JpegCoding { Baseline, Progressive, Arithmetic, ArithmeticProgressive };

inline const char *codingName(JpegCoding coding)
{
    switch (coding) {
    case JpegCoding::Baseline: return "baseline";
    case JpegCoding::Progressive: return "progressive";
    case JpegCoding::Arithmetic: return "arithmetic";
    case JpegCoding::ArithmeticProgressive: return "arithmetic-progressive";
    }
    return "";
}

// Sample c of pixel (x, y) of the busy pattern the real pictures show.
inline char patternSample(int x, int y, int c)
{
    return char((x * (7 + c) + y * (13 - c) + (x * y >> 6)) & 255);
}

// A width x height JPEG of the coding, of a busy pattern (1 grey or 3 RGB
// components, the library's default sampling).
inline QByteArray jpeg(JpegCoding coding, int width, int height, int components = 3)
{
    QByteArray pixels(qsizetype(width) * height * components, Qt::Uninitialized);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                pixels[(qsizetype(y) * width + x) * components + c] = patternSample(x, y, c);
    return JpegTestFiles::encodeWith(width, height, components, pixels, [coding](jpeg_compress_struct &cinfo) {
        jpeg_set_quality(&cinfo, 90, TRUE);
        if (coding == JpegCoding::Progressive || coding == JpegCoding::ArithmeticProgressive)
            jpeg_simple_progression(&cinfo);
        cinfo.arith_code = coding == JpegCoding::Arithmetic || coding == JpegCoding::ArithmeticProgressive;
    });
}

// The file with its frame header (SOFn) claiming width x height.
inline QByteArray withFrame(QByteArray jpeg, int width, int height)
{
    int pos = 2;
    while (pos + 9 <= jpeg.size() && uchar(jpeg[pos]) == 0xFF) {
        const int marker = uchar(jpeg[pos + 1]);
        const int length = qFromBigEndian<quint16>(jpeg.constData() + pos + 2);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            qToBigEndian<quint16>(quint16(height), jpeg.data() + pos + 5);
            qToBigEndian<quint16>(quint16(width), jpeg.data() + pos + 7);
            break;
        }
        pos += 2 + length;
    }
    return jpeg;
}

// Bytes after the end of a file, up to `total` in all: what a rule counting
// only the file's length takes for data.
inline QByteArray paddedTo(QByteArray bytes, qint64 total)
{
    if (bytes.size() < total)
        bytes.append(QByteArray(qsizetype(total - bytes.size()), '\0'));
    return bytes;
}

// A small file of the coding claiming width x height, `total` bytes long.
inline QByteArray jpegClaiming(JpegCoding coding, int width, int height, qint64 total, int components = 3)
{
    return paddedTo(withFrame(jpeg(coding, 64, 64, components), width, height), total);
}

// A PNG signature and one chunk head: an "eXIf" chunk claiming `length`
// bytes of which none follow (16 bytes in all).
inline QByteArray pngExifClaim(quint32 length)
{
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    bytes.append(4, '\0');
    qToBigEndian<quint32>(length, bytes.data() + 8);
    bytes.append("eXIf");
    return bytes;
}

// A width x height OpenEXR picture (half RGBA), of one colour or of a busy
// pattern, in scan lines or in tiles of tileSize: a flat picture packs into
// very little.
inline QByteArray exr(int width, int height, Imf::Compression compression, bool flat, int tileSize = 0)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    Q_OStream stream(&buffer);
    const Imath::Box2i window(Imath::V2i(0, 0), Imath::V2i(width - 1, height - 1));
    Imf::Header header(window, window);
    header.compression() = compression;
    std::vector<Imf::Rgba> row(size_t(width), Imf::Rgba(0.25f, 0.5f, 0.75f, 1.0f));
    const auto fill = [&](int y) {
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = Imf::Rgba(float((x * 7 + y * 13) & 255) / 64.0f, float((x + y * 3) & 255) / 256.0f,
                                       float((y * 29 + (x >> 4)) & 255) / 128.0f, 1.0f);
    };
    if (tileSize > 0) {
        // Of one colour only: every row the same (a row step of 0).
        Imf::TiledRgbaOutputFile out(stream, header, Imf::WRITE_RGBA, tileSize, tileSize, Imf::ONE_LEVEL);
        out.setFrameBuffer(row.data(), 1, 0);
        out.writeTiles(0, out.numXTiles() - 1, 0, out.numYTiles() - 1);
        return bytes;
    }
    Imf::RgbaOutputFile out(stream, header, Imf::WRITE_RGBA);
    for (int y = 0; y < height; ++y) {
        if (!flat)
            fill(y);
        // The one row stands for row y.
        out.setFrameBuffer(row.data() - qsizetype(y) * width, 1, size_t(width));
        out.writePixels(1);
    }
    return bytes;
}

// A TIFF of deflated strips (RGB, 8 bits) at `path`: width x height of a
// busy pattern in strips of 64 rows, or a 64 x 64 one in one strip whose
// directory claims width x height (and as many rows a strip), padded to
// `total` bytes.
inline bool tiff(const QString &path, int width, int height, bool claimOnly, qint64 total = 0)
{
    TiffTestFiles::Spec spec;
    spec.width = claimOnly ? 64 : width;
    spec.height = claimOnly ? 64 : height;
    spec.compression = COMPRESSION_ADOBE_DEFLATE;
    spec.rowsPerStrip = claimOnly ? 0 : 64;
    spec.pixels = TiffTestFiles::pattern(spec.width, spec.height, 3, 8);
    if (!TiffTestFiles::write(path, spec))
        return false;
    if (!claimOnly)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    // The little-endian directory's width, length and rows a strip, as longs.
    const quint32 at = qFromLittleEndian<quint32>(bytes.constData() + 4);
    const int entries = qFromLittleEndian<quint16>(bytes.constData() + at);
    for (int i = 0; i < entries; ++i) {
        char *entry = bytes.data() + at + 2 + 12 * i;
        const quint16 tag = qFromLittleEndian<quint16>(entry);
        if (tag == TIFFTAG_IMAGEWIDTH || tag == TIFFTAG_IMAGELENGTH || tag == TIFFTAG_ROWSPERSTRIP) {
            qToLittleEndian<quint16>(TIFF_LONG, entry + 2);
            qToLittleEndian<quint32>(quint32(tag == TIFFTAG_IMAGEWIDTH ? width : height), entry + 8);
        }
    }
    bytes = paddedTo(bytes, total);
    return file.seek(0) && file.write(bytes) == bytes.size();
}

// A PSD (RGB, 8 bits) of a busy pattern in run lengths, or one claiming
// width x height whose planes hold a few bytes, padded to `total` bytes.
inline QByteArray psd(int width, int height, bool claimOnly, qint64 total = 0)
{
    TiffTestFiles::Psd psd;
    psd.width = width;
    psd.height = height;
    if (claimOnly) {
        psd.planes = {QByteArray(4, 'r'), QByteArray(4, 'g'), QByteArray(4, 'b')};
        return paddedTo(TiffTestFiles::psd(psd), total);
    }
    psd.compression = 1;
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < height; ++y) {
            QByteArray row(width, Qt::Uninitialized);
            for (int x = 0; x < width; ++x)
                row[x] = patternSample(x, y, c);
            psd.packedRows.append(TiffTestFiles::packLiteral(row));
        }
    return TiffTestFiles::psd(psd);
}

} // namespace HostilePictures
