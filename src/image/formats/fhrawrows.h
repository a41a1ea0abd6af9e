#pragma once
// Row transfers shared by the uncompressed pixel codecs: one RGBA row of an
// image to or from a buffer, 512 pixels at a time (a tile's width), and the
// checked read and write of a stored row.

#include "fhimage.h"

#include <QIODevice>
#include <cstring>

namespace FhRawRows {

inline void rowToImage(FhImage *image, int y, const uchar *buffer)
{
    const int width = image->width();
    const size_t bpp = size_t(image->bytesPerPixel());
    for (int x = 0; x < width;) {
        const int run = std::min(width - x, FhImage::TileEdge - (x & FhImage::TileMask));
        std::memcpy(image->pixelPointer(x, y, true), buffer + size_t(x) * bpp, size_t(run) * bpp);
        x += run;
    }
}

inline void rowFromImage(FhImage *image, int y, uchar *buffer)
{
    const int width = image->width();
    const size_t bpp = size_t(image->bytesPerPixel());
    for (int x = 0; x < width;) {
        const int run = std::min(width - x, FhImage::TileEdge - (x & FhImage::TileMask));
        std::memcpy(buffer + size_t(x) * bpp, image->pixelPointer(x, y), size_t(run) * bpp);
        x += run;
    }
}

// Exactly n bytes, or false.
inline bool readFully(QIODevice *device, uchar *buffer, qint64 n)
{
    qint64 done = 0;
    while (done < n) {
        const qint64 got = device->read(reinterpret_cast<char *>(buffer) + done, n - done);
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

inline bool writeFully(QIODevice *device, const uchar *buffer, qint64 n)
{
    qint64 done = 0;
    while (done < n) {
        const qint64 put = device->write(reinterpret_cast<const char *>(buffer) + done, n - done);
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}

} // namespace FhRawRows
