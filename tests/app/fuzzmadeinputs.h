#pragma once
// Small valid files of the readers the console uses, made here, for tests
// that damage them as a fuzzer does (a cut, a field set to another value).
// Test-only.

#include "../remap/qttestmovies.h"
#include "../support/handmadeexr.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <QtEndian>

namespace FuzzMadeInputs {

inline QImage pattern(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 9) & 255, (y * 11) & 255, ((x ^ y) * 5) & 255));
    return image;
}

inline QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A raw (uncompressed) RGB Photoshop file; version 2 is the large format.
inline QByteArray photoshop(const QImage &image, int version)
{
    QByteArray b("8BPS");
    const auto be16 = [&](quint16 v) { b += char(v >> 8); b += char(v & 0xff); };
    const auto be32 = [&](quint32 v) { b += QtTestMovies::be32(v); };
    be16(quint16(version));
    b += QByteArray(6, '\0');
    be16(3);
    be32(quint32(image.height()));
    be32(quint32(image.width()));
    be16(8);
    be16(3);
    be32(0); // colour mode data
    be32(0); // image resources
    if (version == 2)
        be32(0); // the layer and mask length has 64 bits there
    be32(0);
    be16(0); // raw image data, channel by channel
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                b += char(c == 0 ? qRed(p) : (c == 1 ? qGreen(p) : qBlue(p)));
            }
    return b;
}

// An uncompressed scan-line OpenEXR file of three half channels.
inline QByteArray openExr(int w, int h)
{
    using HandMadeExr::le32;
    QByteArray b = HandMadeExr::header(w, h, 0);
    const int lineBytes = 3 * 2 * w;
    const qint64 first = b.size() + qint64(h) * 8;
    for (int y = 0; y < h; ++y)
        b += le32(quint32(first + qint64(y) * (8 + lineBytes))) + le32(0);
    for (int y = 0; y < h; ++y) {
        b += le32(quint32(y)) + le32(quint32(lineBytes));
        for (int c = 0; c < 3; ++c)
            for (int x = 0; x < w; ++x) {
                const quint16 half = quint16(0x3000 + ((x * 64 + y * 32 + c * 256) & 0x7ff)); // 0.125 .. 0.25
                b += char(half & 0xff);
                b += char(half >> 8);
            }
    }
    return b;
}

// A QuickTime VR cube movie of six JPEG tiles, one per face, of the size
// its description declares.
inline QByteArray cubeMovie(QSize face = QSize(64, 64))
{
    QtTestMovies::VrSpec spec;
    for (int i = 0; i < 6; ++i)
        spec.tiles << encoded(pattern(face.width(), face.height()).mirrored(i & 1, i & 2), "JPEG");
    spec.description = face;
    return QtTestMovies::vrMovieBytes(spec);
}

// A JPEG with an XMP segment (APP1) right after its start.
inline QByteArray withXmp(const QByteArray &jpeg, const QByteArray &packet)
{
    const QByteArray body = QByteArray("http://ns.adobe.com/xap/1.0/", 29) + packet;
    QByteArray segment("\xff\xe1", 2);
    segment += char((body.size() + 2) >> 8);
    segment += char((body.size() + 2) & 0xff);
    segment += body;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace FuzzMadeInputs
