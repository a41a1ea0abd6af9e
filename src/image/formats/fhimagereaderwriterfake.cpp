/*
 * Builds a tiled image from a small JSON description, computing pixels instead of decoding them.
 * Both the header check and the full read go through readHeader, which sizes the image and merges
 * the metadata. The full read then walks the grid in rows of tiles, has loadTile fill each one and
 * queues it for the pyramid. Since loadTile works only from a tile's index and the image's depth,
 * it needs neither the device nor the JSON again.
 */
#include "fhimagereaderwriterfake.h"

#include "fhbuildpyramid.h"
#include "fhimage.h"
#include "fhtiledimage.h"

#include <QColor>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QtEndian>

FhImageReaderWriterFake::FhImageReaderWriterFake(FhImage *image)
    : FhImageReaderWriter(image)
{
}

QString FhImageReaderWriterFake::formatName() const
{
    return QStringLiteral("Fake Image");
}

bool FhImageReaderWriterFake::keepsSourceOpen() const
{
    return true;
}

// Nothing to let go: readHeader consumes the device in one go and keeps no reference to it.
void FhImageReaderWriterFake::closeSource()
{
}

bool FhImageReaderWriterFake::readHeader(QIODevice *device, FhProgressSPtr, bool)
{
    if (!m_image || !device)
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(device->readAll());
    if (!document.isObject())
        return false;
    const QJsonObject object = document.object();
    const qint64 width = object.value(QStringLiteral("width")).toInteger(0);
    const qint64 height = object.value(QStringLiteral("height")).toInteger(0);
    const int depth = object.value(QStringLiteral("depth")).toInt(8);
    // Depth 16 gives 2 bytes and 32 gives 4; anything else, a missing depth included, gives 1.
    const int bytesPerChannel = depth == 16 ? 2 : (depth == 32 ? 4 : 1);
    // A missing or non-numeric size became 0 above and is refused here. The upper bound must be
    // tested before the int casts below.
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX)
        return false;

    FhImageMetadataSPtr meta = m_image->metadata();
    // An image that already matches is kept with its metadata, so a read after canRead does not
    // create it again.
    if (m_image->width() != width || m_image->height() != height
        || m_image->bytesPerChannel() != bytesPerChannel) {
        if (!m_image->create(int(width), int(height), bytesPerChannel, FhColorF()))
            return false;
        meta = m_image->metadata();
        if (meta)
            meta->description = QStringLiteral("Fake Image %L1 x %L2,%3").arg(width).arg(height).arg(depth);
    }

    const QJsonObject values = object.value(QStringLiteral("metadata")).toObject();
    if (meta && !values.isEmpty()) {
        if (values.contains(QStringLiteral("tags"))) {
            for (const QJsonValue &tag : values.value(QStringLiteral("tags")).toArray())
                meta->tags.append(tag.toString());
        }
        // Tags are appended to those already there, so reading the same header twice would double
        // them without this.
        meta->tags.removeDuplicates();
        meta->tags.removeAll(QString());
        // An absent key leaves the field alone, while a present one replaces it, even the
        // description generated above.
        const auto text = [&](const char *key, QString *field) {
            const QString name = QString::fromLatin1(key);
            if (values.contains(name))
                *field = values.value(name).toString().trimmed();
        };
        text("title", &meta->title);
        text("description", &meta->description);
        text("author", &meta->author);
        text("copyright", &meta->copyright);
        text("source", &meta->source);
        text("information", &meta->information);
        const auto number = [&](const char *key, double *field) {
            const QString name = QString::fromLatin1(key);
            if (values.contains(name))
                *field = values.value(name).toDouble();
        };
        number("latitude", &meta->latitude);
        number("longitude", &meta->longitude);
        number("heading", &meta->heading);
        number("altitude", &meta->altitude);
    }
    return true;
}

bool FhImageReaderWriterFake::canRead(QIODevice *device)
{
    if (!readHeader(device, FhProgressSPtr(), true))
        return false;
    closeSource();
    // m_image can be used here because readHeader has already refused a null one.
    m_image->setLoadState(FhImage::LoadHeader);
    return true;
}

bool FhImageReaderWriterFake::read(QIODevice *device, FhProgressSPtr progress)
{
    if (!m_image || !m_image->isTiled())
        return false;
    if (!readHeader(device, progress, false))
        return false;
    auto *image = static_cast<FhTiledImage *>(m_image);
    startPyramid();
    image->setLoadState(FhImage::LoadEmpty);
    const int width = image->width();
    const int height = image->height();
    if (progress)
        progress->setMaximum(height);
    bool canceled = false;
    for (int y = 0; y < height; y += FhImage::TileEdge) {
        if (!image->isValid())
            break;
        if (progress) {
            progress->setValue(y);
            if (progress->isCanceled()) {
                canceled = true;
                // The current row of tiles is still filled; the validity test at the top of the
                // next pass ends the loop.
                image->setInvalid(true);
            }
        }
        for (int x = 0; x < width; x += FhImage::TileEdge) {
            FhImageTile *tile = image->tileAt(x, y);
            tile->lock();
            tile->setState(FhTileState::Computing);
            loadTile(tile);
            // Replaces the Loaded state set by loadTile, before the pyramid queue hears of the
            // tile and while it is still locked.
            tile->setState(FhTileState::Dirty);
            if (m_pyramidQueue)
                m_pyramidQueue->pixelDone(x, y);
            tile->release();
        }
        image->trimTileCache();
    }
    finishPyramid(progress);
    // A cancelled read is a failed read; so is one that ran out of memory.
    return !canceled && image->isValid();
}

// Equal column and row parity adds blue, an odd level adds green, and saturation is divided by
// level + 1. At level 0, tile (0, 0) is 128, 0, 128 and tile (1, 0) is 128, 0, 0. At level 1, tile
// (1, 0) starts as 128, 128, 0 and its saturation drops from 255 to 127, lifting blue to about 64.
void FhImageReaderWriterFake::tileColour(int column, int row, int level, int rgba[4])
{
    int r = 128, g = 0, b = 0;
    if ((column & 1) == (row & 1))
        b = 128;
    if (level & 1)
        g = 128;
    const QColor hsv = QColor(r, g, b).toHsv();
    const QColor paler = QColor::fromHsv(hsv.hsvHue(), hsv.hsvSaturation() / (level + 1), hsv.value());
    rgba[0] = paler.red();
    rgba[1] = paler.green();
    rgba[2] = paler.blue();
    rgba[3] = 255;
}

bool FhImageReaderWriterFake::loadTile(FhImageTile *tile)
{
    if (!m_image || !m_image->isTiled() || !tile)
        return false;
    auto *image = static_cast<FhTiledImage *>(m_image);
    int column = 0, row = 0, level = 0;
    if (!image->tileLevelAndPosition(tile->index(), &column, &row, &level))
        return false;
    if (!tile->hasMemory() && !image->allocateTileMemory(tile))
        return false;
    int c[4];
    tileColour(column, row, level, c);
    uchar *memory = tile->memory();
    switch (image->bytesPerChannel()) {
    case 1: {
        // Red goes in the lowest byte, and the little-endian store keeps the order R, G, B, A in
        // memory on any host. For 128, 0, 128, 255 the word is 0xFF800080.
        const quint32 word = quint32(c[0]) | quint32(c[1]) << 8 | quint32(c[2]) << 16 | quint32(c[3]) << 24;
        std::fill_n(reinterpret_cast<quint32 *>(memory), FhImageTile::PixelCount, qToLittleEndian(word));
        break;
    }
    case 2: {
        quint16 *p = reinterpret_cast<quint16 *>(memory);
        for (int i = 0; i < FhImageTile::PixelCount; ++i, p += 4)
            for (int k = 0; k < 4; ++k)
                p[k] = quint16(c[k] * 256);
        break;
    }
    default: {
        float *p = reinterpret_cast<float *>(memory);
        for (int i = 0; i < FhImageTile::PixelCount; ++i, p += 4)
            for (int k = 0; k < 4; ++k)
                p[k] = float(c[k]) / 255.0f;
        break;
    }
    }
    tile->setState(FhTileState::Loaded);
    return true;
}
