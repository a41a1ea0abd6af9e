#pragma once
// JPEG fixtures and inspection for the codec tests: files of any component
// layout made with libjpeg directly, and the marker segments of a file.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QtEndian>
#include <csetjmp>
#include <cstdio>
#include <functional>
#include <vector>
#include <jpeglib.h>

namespace JpegTestFiles {

// Encodes width x height pixels of the given components (1 grey, 3 RGB,
// 4 CMYK); `setUp` sets the encoder's options after its defaults.
inline QByteArray encodeWith(int width, int height, int components, const QByteArray &pixels,
                             const std::function<void(jpeg_compress_struct &)> &setUp)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char *out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : (components == 3 ? JCS_RGB : JCS_CMYK);
    jpeg_set_defaults(&cinfo);
    setUp(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    for (int y = 0; y < height; ++y) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<char *>(pixels.constData()) + y * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char *>(out), qsizetype(size));
    free(out);
    return bytes;
}

// The same at quality 95 with the library's other defaults.
inline QByteArray encode(int width, int height, int components, const QByteArray &pixels)
{
    return encodeWith(width, height, components, pixels,
                      [](jpeg_compress_struct &cinfo) { jpeg_set_quality(&cinfo, 95, TRUE); });
}

// An EXIF block (little-endian TIFF structure) of one Orientation entry.
inline QByteArray exifWithOrientation(int orientation)
{
    QByteArray block = QByteArray::fromHex("49492a0008000000"
                                           "0100"
                                           "1201030001000000");
    block.append(char(orientation)).append(3, '\0'); // the short, padded
    block.append(4, '\0');                            // no further directory
    return block;
}

// The file with an EXIF segment of that orientation right after its start.
inline QByteArray withExifOrientation(const QByteArray &jpeg, int orientation)
{
    const QByteArray data = QByteArray("Exif\0\0", 6) + exifWithOrientation(orientation);
    QByteArray segment("\xff\xe1", 2);
    segment.append(char((data.size() + 2) >> 8)).append(char((data.size() + 2) & 0xff));
    return jpeg.left(2) + segment + data + jpeg.mid(2);
}

// At quality 100 and without chroma subsampling: blocks of one colour come
// back within a level or two.
inline QByteArray encodeFinest(int width, int height, const QByteArray &rgb)
{
    return encodeWith(width, height, 3, rgb, [](jpeg_compress_struct &cinfo) {
        jpeg_set_quality(&cinfo, 100, TRUE);
        for (int i = 0; i < cinfo.num_components; ++i)
            cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    });
}

struct Segment
{
    int marker;
    QByteArray data; // contents after the length field
};

// Marker segments from the start of the file up to and including the first
// start-of-scan.
inline QList<Segment> segments(const QByteArray &jpeg)
{
    QList<Segment> list;
    int pos = 2;
    while (pos + 4 <= jpeg.size() && uchar(jpeg[pos]) == 0xFF) {
        const int marker = uchar(jpeg[pos + 1]);
        const int length = qFromBigEndian<quint16>(jpeg.constData() + pos + 2);
        list.append({marker, jpeg.mid(pos + 4, length - 2)});
        if (marker == 0xDA)
            break;
        pos += 2 + length;
    }
    return list;
}

inline QList<Segment> segmentsOf(const QByteArray &jpeg, int marker)
{
    QList<Segment> out;
    for (const Segment &s : segments(jpeg)) {
        if (s.marker == marker)
            out.append(s);
    }
    return out;
}

// Horizontal and vertical sampling factor of the first component.
inline QPair<int, int> lumaSampling(const QByteArray &jpeg)
{
    for (const Segment &s : segments(jpeg)) {
        if ((s.marker == 0xC0 || s.marker == 0xC1 || s.marker == 0xC2) && s.data.size() >= 9) {
            const int hv = uchar(s.data[7]);
            return {hv >> 4, hv & 15};
        }
    }
    return {0, 0};
}

// First value of the first quantisation table (the luminance DC step).
inline int lumaDcStep(const QByteArray &jpeg)
{
    for (const Segment &s : segments(jpeg)) {
        if (s.marker == 0xDB && s.data.size() >= 2)
            return uchar(s.data[1]);
    }
    return -1;
}

// What the library itself says of the whole file decoded in one pass: its
// first warning, "error: " and the message when it gives up, else empty.
inline QString libraryVerdict(const QByteArray &jpeg)
{
    struct State
    {
        jpeg_error_mgr pub;
        jmp_buf recovery;
        char first[JMSG_LENGTH_MAX];
        char fatal[JMSG_LENGTH_MAX];
    } state{};
    jpeg_decompress_struct cinfo{};
    cinfo.err = jpeg_std_error(&state.pub);
    state.pub.error_exit = [](j_common_ptr c) {
        auto *s = reinterpret_cast<State *>(c->err);
        (*c->err->format_message)(c, s->fatal);
        longjmp(s->recovery, 1);
    };
    state.pub.emit_message = [](j_common_ptr c, int level) {
        auto *s = reinterpret_cast<State *>(c->err);
        if (level < 0 && c->err->num_warnings++ == 0)
            (*c->err->format_message)(c, s->first);
    };
    if (setjmp(state.recovery)) {
        jpeg_destroy_decompress(&cinfo);
        return QStringLiteral("error: ") + QString::fromLocal8Bit(state.fatal);
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(jpeg.constData()), (unsigned long)jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    std::vector<unsigned char> row(size_t(cinfo.output_width) * size_t(cinfo.output_components));
    JSAMPROW rows[1] = {row.data()};
    while (cinfo.output_scanline < cinfo.output_height)
        jpeg_read_scanlines(&cinfo, rows, 1);
    // (Reading on to the end marker: what lies after the last block is said too.)
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return QString::fromLocal8Bit(state.first);
}

} // namespace JpegTestFiles
