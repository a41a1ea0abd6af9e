/*
 * Builds PNG files in memory from a Spec and takes PNG bytes apart again, so that a test can check
 * which chunks a codec wrote. write() hands libpng a byte array as its output and returns it once
 * the end chunk is out. chunks() walks the bytes without libpng, and chunkTypes() keeps only the
 * names in file order.
 */
#pragma once
// PNG fixtures and inspection for the codec tests: files of any colour type,
// bit depth, transparency, interlacing and text made with libpng directly,
// and the chunks of a file.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QtEndian>
#include <png.h>

namespace PngTestFiles {

struct Spec
{
    int width = 4;
    int height = 4;
    int bitDepth = 8;
    int colorType = PNG_COLOR_TYPE_RGB;
    bool interlaced = false;
    QByteArray rows;                 // packed rows as libpng expects them (16-bit big-endian)
    QList<QByteArray> palette;       // RGB triplets for palette files
    QByteArray transparency;         // tRNS: palette alphas
    QList<QPair<QByteArray, QByteArray>> texts; // keyword, UTF-8 text
    bool internationalText = false;
    QByteArray exif;                 // eXIf: a TIFF structure
    int compressionLevel = -1;       // zlib's, 0-9; -1: libpng's default
    bool filtered = true;            // false: every row stored unfiltered
};

// Runs many times per file; the io pointer is the `out` array that write() registered, so the
// pieces join up in order.
inline void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))->append(reinterpret_cast<const char *>(data), qsizetype(length));
}

// Given explicitly because libpng, passed a null flush function, would flush the io pointer as a C
// FILE.
inline void noFlush(png_structp) {}

inline QByteArray write(const Spec &spec)
{
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so a failed file comes back empty, not cut
    // short.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return QByteArray();
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    if (spec.compressionLevel >= 0)
        png_set_compression_level(png, spec.compressionLevel);
    if (!spec.filtered)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, png_uint_32(spec.width), png_uint_32(spec.height), spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    QList<png_color> colors;
    for (const QByteArray &c : spec.palette)
        colors.append(png_color{png_byte(c[0]), png_byte(c[1]), png_byte(c[2])});
    if (!colors.isEmpty())
        png_set_PLTE(png, info, colors.data(), int(colors.size()));
    // The null colour means that only palette alphas are carried; entries beyond the array's end
    // stay opaque.
    if (!spec.transparency.isEmpty())
        png_set_tRNS(png, info, reinterpret_cast<png_const_bytep>(spec.transparency.constData()),
                     int(spec.transparency.size()), nullptr);
    QList<png_text> texts;
    for (const auto &t : spec.texts) {
        png_text text{};
        text.compression = spec.internationalText ? PNG_ITXT_COMPRESSION_NONE : PNG_TEXT_COMPRESSION_NONE;
        text.key = const_cast<char *>(t.first.constData());
        text.text = const_cast<char *>(t.second.constData());
        if (spec.internationalText)
            text.itxt_length = size_t(t.second.size());
        else
            text.text_length = size_t(t.second.size());
        texts.append(text);
    }
    if (!texts.isEmpty())
        png_set_text(png, info, texts.data(), int(texts.size()));
    // A copy of its own, since libpng takes a non-const pointer and the Spec is const.
    QByteArray exif = spec.exif;
    if (!exif.isEmpty())
        png_set_eXIf_1(png, info, png_uint_32(exif.size()), reinterpret_cast<png_bytep>(exif.data()));
    png_write_info(png, info);
    // 7 passes for Adam7, otherwise 1. libpng picks each pass's pixels out of full rows, so every
    // pass is fed the whole picture.
    const int passes = png_set_interlace_handling(png);
    // The stride comes from the data: 48 bytes for 4 rows give 12 a row, which is 4 RGB pixels of
    // 8 bits.
    const qsizetype rowBytes = spec.rows.size() / spec.height;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < spec.height; ++y)
            png_write_row(png, reinterpret_cast<png_const_bytep>(spec.rows.constData() + y * rowBytes));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

struct Chunk
{
    QByteArray type;
    QByteArray data;
};

inline QList<Chunk> chunks(const QByteArray &png)
{
    QList<Chunk> list;
    qsizetype pos = 8;
    // 12 bytes are the least a chunk takes: length, type and CRC. An IHDR at 8 with 13 data bytes
    // puts the next chunk at 33. The CRC is skipped, not checked.
    while (pos + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + pos);
        list.append({png.mid(pos + 4, 4), png.mid(pos + 8, qsizetype(length))});
        pos += 12 + qsizetype(length);
    }
    return list;
}

inline QStringList chunkTypes(const QByteArray &png)
{
    QStringList types;
    for (const Chunk &c : chunks(png))
        types << QString::fromLatin1(c.type);
    return types;
}

} // namespace PngTestFiles
