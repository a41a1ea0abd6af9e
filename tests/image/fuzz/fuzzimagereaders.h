#pragma once
// One fuzz input through the TIFF and PSD/PSB readers: the header is probed
// first so that only small images are decoded, then the pixels are read into
// a plain image and, for TIFF, into a tiled image from memory and on demand
// from a scratch file (which reaches the tile reader). Shared by the
// libFuzzer target and the corpus replay test, so both exercise the same paths.

#include "../../support/fuzzcost.h"

#include "fhimage.h"
#include "fhimagereaderwriterpsb.h"
#include "fhimagereaderwritertiff.h"
#include "fhtiledimage.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QSharedPointer>
#include <algorithm>

namespace FuzzImageReaders {

// Larger images only cost time without reaching new code.
inline constexpr qint64 maxPixels = 1 << 20;

// Every tile of a lazily read image, then the image lets its loader go.
inline void touchTiles(FhImage *image)
{
    auto *tiled = qobject_cast<FhTiledImage *>(image);
    if (!tiled)
        return;
    for (int y = 0; y < image->height(); y += 512)
        for (int x = 0; x < image->width(); x += 512) {
            image->lockTile(x, y);
            image->pixelPointer(x, y, false);
            image->releaseTile(x, y);
        }
    tiled->setTileLoader(FhTileLoaderSPtr());
}

// Tiles are whole however little of them an image covers: a thin image of
// few pixels (65536 x 1) spans as many tiles, and costs as much memory and
// time, as a large one.
inline constexpr qint64 tileSide = 512;
inline qint64 tilesSpanned(qint64 width, qint64 height)
{
    return ((width + tileSide - 1) / tileSide) * ((height + tileSide - 1) / tileSide);
}

// The cost oracle of every reader: the size its header probe took is within
// `pixelsPerByte` pixels for each byte of the input at 8 bits a channel (a
// share fewer for deeper pixels), with the plain rule's slack. The plain
// rule's own 8192 by default; a coding with a least of its own states it.
// maxTiles: the most tiles the image may span.
template<typename Codec>
bool probeFits(const QByteArray &bytes, qint64 limit = maxPixels, qint64 maxTiles = qint64(1) << 40,
               qint64 pixelsPerByte = FhImageReaderWriter::maxPixelsPerByte)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    FhImageMeta meta;
    Codec codec(&meta);
    if (!codec.canRead(&buffer))
        return false;
    FuzzCost::checkPixels(qPrintable(codec.formatName()), meta.width(), meta.height(), bytes.size(),
                          {pixelsPerByte / std::max(1, meta.bytesPerChannel()), FhImageReaderWriter::pixelSlack});
    return qint64(meta.width()) * meta.height() <= limit && tilesSpanned(meta.width(), meta.height()) <= maxTiles;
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
    touchTiles(image);
}

// On-demand tile loading needs a file the codec opens and keeps: the bytes
// go to one scratch file, loaded into a tiled image that asks for its tiles.
inline void loadTiffFromFile(const QByteArray &bytes)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.tif"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return;
    }
    FhTiledImage tiled;
    tiled.writerOptions().insert("lazyload", true);
    QSharedPointer<FhImageReaderWriterTiff> codec(new FhImageReaderWriterTiff(&tiled));
    codec->load(path, FhProgressSPtr(new FhProgress));
    touchTiles(&tiled);
}

inline void run(const QByteArray &bytes)
{
    if (probeFits<FhImageReaderWriterTiff>(bytes)) {
        FhImage plain;
        readInto<FhImageReaderWriterTiff>(&plain, bytes);
        FhTiledImage tiled;
        tiled.writerOptions().insert("lazyload", true);
        readInto<FhImageReaderWriterTiff>(&tiled, bytes);
        loadTiffFromFile(bytes);
    }
    if (probeFits<FhImageReaderWriterPsb>(bytes)) {
        FhImage plain;
        readInto<FhImageReaderWriterPsb>(&plain, bytes);
    }
}

} // namespace FuzzImageReaders
