// Whole-image conversions, renderings and previews of a tiled image. Each
// walks one tile row at a time, so images far larger than memory convert.

#include "fhpixelformat.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"

#include <cstring>

// The existing tiles are reused when size and depth already match; otherwise create lays out new
// ones. A 700 x 600 source is stored as two bands: y0 = 0 with 512 rows, then y0 = 512 with 88.
void FhTiledImage::fromQImage(const QImage &source, int bytesPerChannel)
{
    const int w = source.width();
    const int h = source.height();
    if (w != width() || h != height() || bytesPerChannel != m_bytesPerChannel)
        create(w, h, bytesPerChannel, FhColorF());
    const int bpc = m_bytesPerChannel;
    // Opaque 32-bit pixels are ARGB32's bytes (0xffRRGGBB); another format is
    // converted a band at a time, never as a second copy of the whole picture.
    const bool direct = source.format() == QImage::Format_ARGB32 || source.format() == QImage::Format_RGB32;
    for (int y0 = 0; y0 < h; y0 += TileEdge) {
        const int rows = std::min(TileEdge, h - y0);
        const QImage band = direct ? QImage() : source.copy(0, y0, w, rows).convertToFormat(QImage::Format_ARGB32);
        lockRowTiles(y0);
        for (int y = y0; y < y0 + rows; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(direct ? source.constScanLine(y)
                                                                     : band.constScanLine(y - y0));
            for (int x = 0; x < w;) {
                // Pixels are contiguous only inside one tile, so a run stops at the tile's right
                // edge. With w = 700 the runs are 512 pixels at x = 0 and 188 at x = 512.
                const int run = std::min(w - x, TileEdge - (x & TileMask));
                FhPixel::fromArgb32(line + x, run, bpc, pixelPointer(x, y, true));
                x += run;
            }
        }
        // Must come before the trim, because locked tiles are never evicted and the band would
        // stay in memory.
        releaseRowTiles(y0);
        // The bands written go to the swap file where the budget asks.
        trimTileCache();
    }
    // The smaller levels derive from level 0, so this waits until the last band is stored.
    buildPyramid();
    setLoadState(LoadComplete);
}

QImage FhTiledImage::toQImage()
{
    return levelToQImage(0);
}

// Returns a null QImage for a level that does not exist or when the result cannot be allocated;
// both exits come before any tile is locked.
QImage FhTiledImage::levelToQImage(int levelIndex)
{
    const FhTileLevel *l = level(levelIndex);
    if (!l)
        return QImage();
    QImage image(l->width, l->height, QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    const int bpc = m_bytesPerChannel;
    for (int y = 0; y < l->height; ++y) {
        if ((y & TileMask) == 0)
            lockLevelRowTiles(levelIndex, y);
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < l->width;) {
            const int run = std::min(l->width - x, TileEdge - (x & TileMask));
            FhPixel::toArgb32(levelPixelPointer(x, y, levelIndex, false), run, bpc, line + x,
                              FhPixel::FloatTo8::Floor);
            x += run;
        }
        // Pairs with the lock taken at each tile row's first line. The second test covers a last
        // row of tiles that is only partly used: at height 600, locks fall on rows 0 and 512,
        // releases on 511 and 599.
        if ((y & TileMask) == TileMask || y == l->height - 1)
            releaseLevelRowTiles(levelIndex, y);
    }
    trimTileCache();
    return image;
}

namespace {
void releaseTileOfImage(void *info)
{
    static_cast<FhImageTile *>(info)->release();
}
} // namespace

QImage FhTiledImage::tileAsQImage(FhImageTile *tile)
{
    if (!tile)
        return QImage();
    // The lock is given back on failure too, as in the other readTile callers here.
    if (!readTile(tile, true, false)) {
        tile->release();
        return QImage();
    }
    QImage::Format format = QImage::Format_RGBA8888;
    if (m_bytesPerChannel == 2)
        format = QImage::Format_RGBA64;
    else if (m_bytesPerChannel == 4)
        format = QImage::Format_RGBA32FPx4;
    // The QImage borrows the tile's memory, so the lock passes to it and releaseTileOfImage drops
    // it with the last copy. A row is 512 pixels of four channels: 2048 bytes at one byte per
    // channel, 8192 for floats.
    return QImage(tile->memory(), 512, 512, 2048 * m_bytesPerChannel, format, releaseTileOfImage, tile);
}

// The caller's buffer must hold 1048576 bytes. A tile that cannot be read yields all zeros,
// transparent black; a null tile leaves the buffer untouched.
void FhTiledImage::copyTilePixels(FhImageTile *tile, uchar *out)
{
    if (!tile)
        return;
    if (!readTile(tile, true, false)) {
        std::memset(out, 0, size_t(FhImageTile::PixelCount) * 4);
        tile->release();
        return;
    }
    const uchar *m = tile->memory();
    const int n = FhImageTile::PixelCount;
    if (m_bytesPerChannel == 1) {
        std::memcpy(out, m, size_t(n) * 4);
    } else if (m_bytesPerChannel == 2) {
        const quint16 *q = reinterpret_cast<const quint16 *>(m);
        // Keeps the high byte without rounding: 0x80FF becomes 0x80.
        for (int i = 0; i < n * 4; ++i)
            out[i] = uchar(q[i] >> 8);
    } else {
        const float *q = reinterpret_cast<const float *>(m);
        for (int i = 0; i < n; ++i, q += 4, out += 4) {
            out[0] = FhPixel::encode8Floor(q[0]);
            out[1] = FhPixel::encode8Floor(q[1]);
            out[2] = FhPixel::encode8Floor(q[2]);
            out[3] = FhPixel::alpha8Floor(q[3]);
        }
    }
    tile->release();
}

void FhTiledImage::setPreviewImage(const QImage &image)
{
    FhImage::setPreviewImage(image);
    // Once real pixels or a pyramid exist, the preview must not overwrite the smallest level. This
    // also keeps updatePreviewFromPyramid from writing its own picture back into the tiles.
    if (!image.isNull() && loadState() != LoadComplete && !hasPyramid())
        setTilePreviewImage(image);
}

void FhTiledImage::setTilePreviewImage(const QImage &source)
{
    if (source.isNull() || source.width() < 10 || source.height() < 10 || source.width() > 2048
        || source.height() > 2048 || m_levels.empty())
        return;
    const int last = levelCount() - 1;
    const FhTileLevel &l = m_levels[size_t(last)];
    QImage image =
        source.format() == QImage::Format_ARGB32 ? source : source.convertToFormat(QImage::Format_ARGB32);
    if (image.size() != QSize(l.width, l.height))
        image = image.scaled(l.width, l.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The last level fits one tile, so a single lock covers it and rows need no splitting into
    // runs.
    FhImageTile *t = m_tiles[size_t(l.firstTile)];
    if (!readTile(t, true, false)) {
        t->release();
        return;
    }
    const int bpc = m_bytesPerChannel;
    for (int y = 0; y < l.height; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uchar *p = levelPixelPointer(0, y, last, true);
        for (int x = 0; x < l.width; ++x) {
            const QRgb v = line[x];
            if (bpc == 1) {
                p[0] = uchar(qRed(v));
                p[1] = uchar(qGreen(v));
                p[2] = uchar(qBlue(v));
                p[3] = uchar(qAlpha(v));
                p += 4;
            } else if (bpc == 2) {
                quint16 *q = reinterpret_cast<quint16 *>(p);
                // Scaling by 256 puts the value in the high byte, so copyTilePixels gets it back
                // exactly: 255 is stored as 65280 and reads as 255.
                q[0] = quint16(qRed(v) * 256);
                q[1] = quint16(qGreen(v) * 256);
                q[2] = quint16(qBlue(v) * 256);
                q[3] = quint16(qAlpha(v) * 256);
                p += 8;
            } else {
                float *q = reinterpret_cast<float *>(p);
                // Float tiles hold linear colour, so 128 becomes about 0.22; alpha is only scaled
                // to 0..1.
                q[0] = std::pow(qRed(v) / 255.0f, 2.2f);
                q[1] = std::pow(qGreen(v) / 255.0f, 2.2f);
                q[2] = std::pow(qBlue(v) / 255.0f, 2.2f);
                q[3] = qAlpha(v) / 255.0f;
                p += 16;
            }
        }
    }
    t->extendRight(l.width - 1);
    t->extendDown(l.height - 1);
    t->setModified(true);
    // Set while the lock is still held; Dirty is what makes writeTile save these pixels to the
    // swap file.
    t->setState(FhTileState::Dirty);
    t->stamp();
    t->release();
}

void FhTiledImage::updatePreviewFromPyramid()
{
    if (isValid() && hasPyramid() && levelCount() > 0)
        setPreviewImage(levelToQImage(levelCount() - 1));
}

void FhTiledImage::histogram(int *bins)
{
    FhImage::histogram(bins);
}
