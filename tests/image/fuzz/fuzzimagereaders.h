#pragma once
// One fuzz input through the TIFF and PSD/PSB readers: the header is probed
// first so that only small images are decoded, then the pixels are read into
// a plain image and, for TIFF, on demand into a tiled image. Shared by the
// libFuzzer target and the corpus replay test, so both exercise the same paths.

#include "fhimage.h"
#include "fhimagereaderwriterpsb.h"
#include "fhimagereaderwritertiff.h"
#include "fhtiledimage.h"

#include <QBuffer>
#include <QSharedPointer>

namespace FuzzImageReaders {

// Larger images only cost time without reaching new code.
inline constexpr qint64 maxPixels = 1 << 20;

template<typename Codec>
bool probeFits(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    FhImageMeta meta;
    Codec codec(&meta);
    if (!codec.canRead(&buffer))
        return false;
    return qint64(meta.width()) * meta.height() <= maxPixels;
}

template<typename Codec>
void readInto(FhImage *image, const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // Shared like FhImage::load does: a lazy reader hands itself to the image.
    QSharedPointer<Codec> codec(new Codec(image));
    codec->read(&buffer, FhProgressSPtr(new FhProgress));
    // A lazily read image keeps the codec as its loader; touch every tile
    // while the buffer still exists, then let the image drop the loader.
    if (auto *tiled = qobject_cast<FhTiledImage *>(image)) {
        for (int y = 0; y < image->height(); y += 512)
            for (int x = 0; x < image->width(); x += 512) {
                image->lockTile(x, y);
                image->pixelPointer(x, y, false);
                image->releaseTile(x, y);
            }
        tiled->setTileLoader(FhTileLoaderSPtr());
    }
}

inline void run(const QByteArray &bytes)
{
    if (probeFits<FhImageReaderWriterTiff>(bytes)) {
        FhImage plain;
        readInto<FhImageReaderWriterTiff>(&plain, bytes);
        FhTiledImage tiled;
        tiled.writerOptions().insert("lazyload", true);
        readInto<FhImageReaderWriterTiff>(&tiled, bytes);
    }
    if (probeFits<FhImageReaderWriterPsb>(bytes)) {
        FhImage plain;
        readInto<FhImageReaderWriterPsb>(&plain, bytes);
    }
}

} // namespace FuzzImageReaders
