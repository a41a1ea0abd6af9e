/*
 * Holds the pixels of an image in memory as four interleaved channels of 8 or 16 bit integers or
 * floats, with conversions between stored values, plain fractions and linear light. Pixels live in
 * a reference-counted block that copies of an image share, and create() gives the image a new
 * block and picks the linear table for its depth. Nearly all access goes through pixelPointer(),
 * and the loops lock a row of tiles before using it and release it after, so the same loops serve
 * a subclass that keeps its pixels in tiles; here those calls do nothing. The preview is kept
 * apart under its own mutex, raw or packed as PNG in the preview store. The row helpers at the end
 * rework a caller's buffer at this image's depth.
 */
#include "fhimage.h"

#include <QBuffer>

#include "fhintbox.h"
#include "fhimagemetadataio.h"
#include "fhimagetile.h"
#include "fhlinearencoder.h"
#include "fhpixelformat.h"
#include "fhpreviewstore.h"
#include "fhquarterturn.h"

#include <QFileInfo>
#include <utility>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

// ---------------------------------------------------------------------------
// construction

void FhImage::initDefaults()
{
    // Every constructor needs these first. The empty PixelBlock lets the code that reads
    // m_pixels->data find null instead of following a null m_pixels.
    m_metadata = FhImageMetadataSPtr::create();
    resamplingFilter(currentResamplingFilter(), &m_filterFunction, &m_filterSupport);
    m_pixels = new PixelBlock;
}

FhImage::FhImage()
{
    initDefaults();
}

FhImage::FhImage(int width, int height, int bytesPerChannel, const FhColorF &fill)
{
    initDefaults();
    // Not through the virtual slot: a derived class is not built yet.
    FhImage::create(width, height, bytesPerChannel, fill);
}

FhImage::FhImage(const QImage &image)
{
    initDefaults();
    FhImage::fromQImage(image, 1);
}

// Shares the pixel block instead of copying it, so a write through either image shows in both
// until one of them is given a new block by create(). Metadata starts out empty, and the ICC
// profile and preview are not taken over. The linear table is picked last because it depends on
// the depth copied above.
FhImage::FhImage(const FhImage &other)
    : QObject(nullptr)
{
    m_metadata = FhImageMetadataSPtr::create();
    resamplingFilter(currentResamplingFilter(), &m_filterFunction, &m_filterSupport);
    m_pixels = other.m_pixels;
    if (m_pixels)
        ++m_pixels->refCount;
    else
        m_pixels = new PixelBlock;
    m_width = other.m_width;
    m_height = other.m_height;
    m_bytesPerChannel = other.m_bytesPerChannel;
    m_formatSuffix = other.m_formatSuffix;
    m_sourcePath = other.m_sourcePath;
    buildLinearTable();
}

FhImage::~FhImage()
{
    setInvalid(true);
    m_iccProfile.clear();
    releaseBlock();
    freeLinearTable();
    m_metadata.reset();
    // The store keeps the packed bytes under this key, so they would outlive the image if they
    // were not removed here.
    if (m_packedPreview != 0)
        FhPreviewStore::instance().remove(m_packedPreview);
}

// Gives up this image's share; the last holder frees the pixels, with free() because create()
// takes them with malloc(). m_pixels is null afterwards, so a new block has to be set before
// pixelPointer() is used again.
void FhImage::releaseBlock()
{
    if (!m_pixels)
        return;
    if (--m_pixels->refCount <= 0) {
        std::free(m_pixels->data);
        delete m_pixels;
    }
    m_pixels = nullptr;
}

// Drops the pointer and frees nothing: the tables are statics shared by all images of a depth.
void FhImage::freeLinearTable()
{
    m_linearTable = nullptr;
}

// Maps a stored colour value to linear light with a 2.2 power, for pixelLinear(). At 8 bits, 128
// becomes (128/255)^2.2, about 0.22, and 255 becomes 1. Floats get no table, as they are read as
// linear already. It must be called again whenever the depth changes, since a 16 bit value would
// index far past the 256 entries of the small table.
void FhImage::buildLinearTable()
{
    // Built once, on the first use of each depth (thread-safe statics).
    if (m_bytesPerChannel == 1) {
        static const std::vector<float> table8 = [] {
            std::vector<float> table(256);
            for (int i = 0; i < 256; ++i)
                table[size_t(i)] = float(std::pow(double(i) * 0.00392156862745098, 2.2));
            return table;
        }();
        m_linearTable = table8.data();
    } else if (m_bytesPerChannel == 2) {
        static const std::vector<float> table16 = [] {
            std::vector<float> table(65536);
            for (int i = 0; i < 65536; ++i)
                table[size_t(i)] = float(std::pow(double(i) / 65535.0, 2.2));
            return table;
        }();
        m_linearTable = table16.data();
    } else {
        m_linearTable = nullptr;
    }
}

void FhImage::setFilter(ResamplingKernel kernel, float support)
{
    m_filterFunction = kernel;
    m_filterSupport = support;
}

// ---------------------------------------------------------------------------
// lifecycle

void FhImage::clear()
{
    // Leaves the image without a block or table but with its old width and height; reset() or
    // create() makes it usable again.
    releaseBlock();
    if (m_metadata)
        m_metadata->clearBlocks();
    freeLinearTable();
}

void FhImage::reset()
{
    create(0, 0, 1, FhColorF());
}

// Replaces the pixels, and drops the ICC profile and the metadata blocks with them, so callers
// that want to keep those set them afterwards. An image sharing the old block keeps it. Returns
// whether there is pixel memory, which makes it false for an empty size as well as for a failed
// allocation.
bool FhImage::create(int width, int height, int bytesPerChannel, const FhColorF &fill)
{
    m_width = width;
    m_height = height;
    m_bytesPerChannel = bytesPerChannel;
    if (width == 0)
        setLoadState(LoadEmpty);
    m_iccProfile.clear();
    clear();
    m_pixels = new PixelBlock;
    const qint64 pixels = qint64(width) * qint64(height);
    // Both sides are tested besides the product, because two negative sizes multiply to a positive
    // count.
    if (pixels >= 1 && width > 0 && height > 0) {
        // A size that does not fit the address space fails like any allocation.
        const quint64 perPixel = 4u * quint64(std::max(bytesPerChannel, 1));
        // Dividing the limit avoids an overflow in the multiplication itself. With a 32 bit
        // size_t, 40000 x 30000 pixels at 4 bytes need 4.8 billion bytes, more than 4294967295, so
        // nothing is allocated.
        const bool fits = quint64(pixels) <= std::numeric_limits<size_t>::max() / perPixel;
        const size_t bytes = fits ? size_t(quint64(pixels) * perPixel) : 0;
        m_pixels->data = fits ? static_cast<uchar *>(std::malloc(bytes)) : nullptr;
        if (!m_pixels->data) {
            // A zero size keeps the loops over rows and columns from running on an image without
            // memory.
            m_width = 0;
            m_height = 0;
        } else if (fill.a >= 0.0f) {
            // A fill with negative alpha skips this step and leaves the memory uninitialised, for
            // callers that write every pixel themselves. The parameter hides the method of the
            // same name, hence this->.
            this->fill(fill);
        }
    }
    buildLinearTable();
    return m_pixels->data != nullptr;
}

bool FhImage::isValid() const
{
    return !m_invalid.load(std::memory_order_relaxed);
}

int FhImage::width() const
{
    return m_width;
}

int FhImage::height() const
{
    return m_height;
}

// Does no range check, so x and y must lie inside the image and the block must hold data. The last
// argument, passed as true by the writers, has no effect here.
uchar *FhImage::pixelPointer(int x, int y, bool)
{
    return m_pixels->data + pixelOffset(x, y, m_width, m_bytesPerChannel);
}

QDateTime FhImage::fileTime() const
{
    return m_fileTime;
}

QDateTime FhImage::userTime() const
{
    return m_userTime;
}

void FhImage::setUserTime(const QDateTime &time)
{
    m_userTime = time;
}

bool FhImage::isFileNewer() const
{
    if (m_sourcePath.isEmpty())
        return false;
    // Asks the file system on each call, so the answer can change while the image stays the same.
    return m_fileTime < QFileInfo(m_sourcePath).lastModified();
}

bool FhImage::isPartialPanorama() const
{
    if (!m_metadata)
        return false;
    const QSize full = m_metadata->fullPanoramaSize;
    const QSize crop = m_metadata->croppedAreaSize;
    if (full.isEmpty() || crop.isEmpty() || crop == full || crop.width() < 1)
        return false;
    if (QSize(width(), height()) == crop)
        return true;
    // Also accepts an image scaled down from the cropped area, by comparing the aspect ratios
    // crosswise in 64 bits without rounding. For a 4000 x 1000 crop, a 2000 x 500 image gives 2000
    // * 1000 == 500 * 4000.
    return qint64(width()) * crop.height() == qint64(height()) * crop.width();
}

QImage FhImage::previewImage() const
{
    quint64 packed = 0;
    QColorSpace space;
    QImage::Format format = QImage::Format_Invalid;
    {
        // The lock covers just the copying of the members; the PNG is decoded after it is let go,
        // so other threads using the preview do not wait for that.
        QMutexLocker locker(&m_previewMutex);
        if (!m_preview.isNull() || m_packedPreview == 0)
            return m_preview;
        packed = m_packedPreview;
        space = m_packedColorSpace;
        format = m_packedFormat;
    }
    // Decoding may yield another pixel format than the one packed, so the remembered format and
    // colour space are put back.
    QImage unpacked = QImage::fromData(FhPreviewStore::instance().get(packed)).convertToFormat(format);
    unpacked.setColorSpace(space);
    return unpacked;
}

void FhImage::setPreviewImage(const QImage &image)
{
    QMutexLocker locker(&m_previewMutex);
    m_preview = image;
    // A packed copy belongs to the preview just replaced. The exchange zeroes the key as it is
    // removed, so the destructor does not remove it a second time.
    if (m_packedPreview != 0)
        FhPreviewStore::instance().remove(std::exchange(m_packedPreview, 0));
}

qint64 FhImage::heldPreviewBytes() const
{
    QMutexLocker locker(&m_previewMutex);
    // Counts the raw preview alone, so it is 0 once packPreview() has moved it to the store.
    return m_preview.sizeInBytes();
}

void FhImage::packPreview()
{
    QImage preview;
    {
        QMutexLocker locker(&m_previewMutex);
        // Takes a shallow copy under the lock, so that the slow PNG encoding below runs without
        // it.
        preview = m_preview;
    }
    if (preview.isNull())
        return;
    // Losslessly: the thumbnail drawn of it is the same.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // When the PNG is no smaller than the raw preview, packing would save nothing and the raw one
    // stays.
    if (!buffer.open(QIODevice::WriteOnly) || !preview.save(&buffer, "PNG") || bytes.size() >= preview.sizeInBytes())
        return;
    QMutexLocker locker(&m_previewMutex);
    // (Unless another preview came meanwhile.)
    if (m_preview.cacheKey() != preview.cacheKey())
        return;
    m_packedColorSpace = preview.colorSpace();
    m_packedFormat = preview.format();
    // (The buffer grew by doubling: its spare room would be held too.)
    bytes.squeeze();
    if (m_packedPreview != 0)
        FhPreviewStore::instance().remove(m_packedPreview);
    m_packedPreview = FhPreviewStore::instance().put(bytes);
    // Clearing the raw preview is what makes previewImage() turn to the packed one; key, format
    // and colour space are set before it under the same lock.
    m_preview = QImage();
}

// Counts into 1024 ints, 256 for each channel in stored order: value v of channel c is in bins[c *
// 256 + v], so a green of 10 counts in bin 266.
void FhImage::histogram(int *bins)
{
    std::memset(bins, 0, sizeof(int) * 1024);
    const int w = width();
    const int h = height();
    for (int y = 0; y < h; ++y) {
        if ((y & TileMask) == 0)
            lockRowTiles(y);
        for (int x = 0; x < w;) {
            // A pointer may be stepped only to the edge of its tile, as the next tile of a tiled
            // image need not follow it in memory. Each run therefore stops at the tile edge or the
            // row's end, and the pointer is fetched anew.
            const int run = std::min(w - x, TileEdge - (x & TileMask));
            const uchar *p = pixelPointer(x, y);
            for (int i = 0; i < run; ++i) {
                for (int c = 0; c < 4; ++c) {
                    int v;
                    if (m_bytesPerChannel == 1) {
                        v = p[c];
                    } else if (m_bytesPerChannel == 2) {
                        v = reinterpret_cast<const quint16 *>(p)[c] >> 8;
                    } else {
                        const float f = reinterpret_cast<const float *>(p)[c];
                        const float s = std::floor(std::pow(f, FhPixel::EncodeGamma) * 255.0f + 0.5f);
                        // Values above the range count in bin 255 and those below in bin 0. A NaN,
                        // which pow() gives for a negative base here, fails both comparisons and
                        // also lands in bin 0.
                        v = s >= 255.0f ? 255 : (s > 0.0f ? int(s) : 0);
                    }
                    ++bins[c * 256 + v];
                }
                p += bytesPerPixel();
            }
            x += run;
        }
        // Pairs with the lock taken at the first row of the tiles; the second condition releases a
        // bottom row of tiles that the image fills only in part.
        if ((y & TileMask) == TileMask || y == h - 1)
            releaseRowTiles(y);
    }
}

namespace {

// Pixels [from, to) of a row-major block of pixels set to c as stored at the depth.
void fillPixels(uchar *data, int bytesPerChannel, size_t from, size_t to, const FhColorF &c)
{
    // from and to count pixels, not bytes, and an empty range writes nothing. At the integer
    // depths the colour is converted once and stored as one word per pixel.
    if (bytesPerChannel == 1) {
        const quint8 v[4] = {FhPixel::floorTo8(c.r), FhPixel::floorTo8(c.g), FhPixel::floorTo8(c.b),
                             FhPixel::floorTo8(c.a)};
        quint32 word;
        std::memcpy(&word, v, 4);
        quint32 *p = reinterpret_cast<quint32 *>(data);
        std::fill(p + from, p + to, word);
    } else if (bytesPerChannel == 2) {
        const quint16 v[4] = {FhPixel::floorTo16(c.r), FhPixel::floorTo16(c.g), FhPixel::floorTo16(c.b),
                              FhPixel::floorTo16(c.a)};
        quint64 word;
        std::memcpy(&word, v, 8);
        quint64 *p = reinterpret_cast<quint64 *>(data);
        std::fill(p + from, p + to, word);
    } else {
        float *p = reinterpret_cast<float *>(data) + from * 4;
        for (size_t i = from; i < to; ++i, p += 4) {
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
}

} // namespace

void FhImage::fill(const FhColorF &c)
{
    if (!m_pixels || !m_pixels->data)
        return;
    fillPixels(m_pixels->data, m_bytesPerChannel, 0, size_t(qint64(m_width) * qint64(m_height)), c);
}

// Fills all but the rectangle, whose pixels keep what they held. A tiled image is filled whole
// instead.
void FhImage::fillOutside(int x, int y, int w, int h, const FhColorF &c)
{
    if (isTiled() || !m_pixels || !m_pixels->data) {
        fill(c);
        return;
    }
    // Clamping to the image, with each end no less than its start, keeps every range below valid.
    // In an image 100 wide, x = -10 and w = 50 give columns 0 to 40, so 40 to 99 are filled; an
    // empty rectangle leaves the whole image filled.
    const int x0 = std::clamp(x, 0, m_width), x1 = std::clamp(x + std::max(w, 0), x0, m_width);
    const int y0 = std::clamp(y, 0, m_height), y1 = std::clamp(y + std::max(h, 0), y0, m_height);
    const size_t width = size_t(m_width);
    uchar *data = m_pixels->data;
    // The rows above, the sides of the rows beside, the rows below.
    fillPixels(data, m_bytesPerChannel, 0, size_t(y0) * width, c);
    for (int row = y0; row < y1; ++row) {
        const size_t start = size_t(row) * width;
        fillPixels(data, m_bytesPerChannel, start, start + size_t(x0), c);
        fillPixels(data, m_bytesPerChannel, start + size_t(x1), start + width, c);
    }
    fillPixels(data, m_bytesPerChannel, size_t(y1) * width, size_t(m_height) * width, c);
}

qint64 FhImage::pixelRowStride() const
{
    // Rows follow each other without padding: 100 pixels at 8 bits are 400 bytes.
    return qint64(m_width) * bytesPerPixel();
}

uchar *FhImage::scanLine(int y)
{
    return pixelPointer(0, y, false);
}

// ---------------------------------------------------------------------------
// single pixels

quint32 FhImage::pixelArgb(int x, int y)
{
    const uchar *p = pixelPointer(x, y);
    quint32 r, g, b, a;
    if (m_bytesPerChannel == 1) {
        r = p[0], g = p[1], b = p[2], a = p[3];
    } else if (m_bytesPerChannel == 2) {
        const quint16 *q = reinterpret_cast<const quint16 *>(p);
        r = q[0] >> 8, g = q[1] >> 8, b = q[2] >> 8, a = q[3] >> 8;
    } else {
        const float *q = reinterpret_cast<const float *>(p);
        r = FhPixel::floorTo8(q[0]), g = FhPixel::floorTo8(q[1]), b = FhPixel::floorTo8(q[2]),
        a = FhPixel::floorTo8(q[3]);
    }
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Scales by 256 and 65536, not by the largest value: a byte of 128 reads as exactly 0.5 and 255 as
// 0.996, so the integer depths do not reach 1.
FhColorF FhImage::plainPixelF(int x, int y)
{
    const uchar *p = pixelPointer(x, y);
    if (m_bytesPerChannel == 1)
        return FhColorF(p[0] / 256.0f, p[1] / 256.0f, p[2] / 256.0f, p[3] / 256.0f);
    if (m_bytesPerChannel == 2) {
        const quint16 *q = reinterpret_cast<const quint16 *>(p);
        return FhColorF(q[0] / 65536.0f, q[1] / 65536.0f, q[2] / 65536.0f, q[3] / 65536.0f);
    }
    const float *q = reinterpret_cast<const float *>(p);
    return FhColorF(q[0], q[1], q[2], q[3]);
}

FhColorF FhImage::pixelF(int x, int y)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return FhColorF();
    return plainPixelF(x, y);
}

// The caller keeps x and y inside the image. Floats lose negative values but keep those above 1.
void FhImage::storePixelF(int x, int y, float r, float g, float b, float a)
{
    uchar *p = pixelPointer(x, y, true);
    if (m_bytesPerChannel == 1) {
        p[0] = FhPixel::store8(r);
        p[1] = FhPixel::store8(g);
        p[2] = FhPixel::store8(b);
        p[3] = FhPixel::store8(a);
    } else if (m_bytesPerChannel == 2) {
        quint16 *q = reinterpret_cast<quint16 *>(p);
        q[0] = FhPixel::store16(r);
        q[1] = FhPixel::store16(g);
        q[2] = FhPixel::store16(b);
        q[3] = FhPixel::store16(a);
    } else {
        float *q = reinterpret_cast<float *>(p);
        q[0] = std::max(r, 0.0f);
        q[1] = std::max(g, 0.0f);
        q[2] = std::max(b, 0.0f);
        q[3] = std::max(a, 0.0f);
    }
}

void FhImage::setPixelF(int x, int y, float r, float g, float b, float a)
{
    storePixelF(x, y, r, g, b, a);
}

void FhImage::setPixelLinear(int x, int y, float r, float g, float b, float a)
{
    FhLinearEncoder::flat().store(pixelPointer(x, y, true), m_bytesPerChannel, r, g, b, a);
}

FhColorF FhImage::pixelLinear(int x, int y)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return FhColorF();
    const uchar *p = pixelPointer(x, y);
    // Colours go through the table while alpha is a plain fraction, so a full byte reads as 1 in a
    // colour but as 0.996 in alpha. Floats are returned as stored.
    if (m_bytesPerChannel == 1)
        return FhColorF(m_linearTable[p[0]], m_linearTable[p[1]], m_linearTable[p[2]], p[3] / 256.0f);
    if (m_bytesPerChannel == 2) {
        const quint16 *q = reinterpret_cast<const quint16 *>(p);
        return FhColorF(m_linearTable[q[0]], m_linearTable[q[1]], m_linearTable[q[2]], q[3] / 65536.0f);
    }
    const float *q = reinterpret_cast<const float *>(p);
    return FhColorF(q[0], q[1], q[2], q[3]);
}

// Mixes the colour in with weight t and keeps the old alpha: with t = 0.25, an old 0.4 and a new
// 0.8 give 0.5. The point must be inside the image, as the bounds check of pixelF() covers the
// read and not the write.
void FhImage::blendPixel(int x, int y, float r, float g, float b, float t)
{
    const FhColorF old = pixelF(x, y);
    setPixelF(x, y, old.r * (1.0f - t) + r * t, old.g * (1.0f - t) + g * t, old.b * (1.0f - t) + b * t,
              old.a);
}

// Gives the same mix, but names FhImage::pixelF and writes with storePixelF, so overrides of
// pixelF and setPixelF are passed by.
void FhImage::blendPixelDirect(int x, int y, float r, float g, float b, float t)
{
    const FhColorF old = FhImage::pixelF(x, y);
    storePixelF(x, y, old.r * (1.0f - t) + r * t, old.g * (1.0f - t) + g * t, old.b * (1.0f - t) + b * t,
                old.a);
}

// ---------------------------------------------------------------------------
// tile operations: nothing for an in-memory image

void FhImage::lockRowTiles(int) {}
void FhImage::releaseRowTiles(int) {}
void FhImage::lockColumnTiles(int) {}
void FhImage::releaseColumnTiles(int) {}
void FhImage::lockTile(int, int) {}
void FhImage::releaseTile(int, int) {}
void FhImage::lockRectTiles(int, int, int, int) {}
void FhImage::releaseRectTiles(int, int, int, int) {}
void FhImage::moveLockedRect(const FhIntBox &, const FhIntBox &) {}
void FhImage::touchRowTiles(int) {}
void FhImage::touchLevelRowTiles(int, int) {}
void FhImage::setAllTilesState(FhTileState) {}
void FhImage::setRowTilesState(int, FhTileState) {}
void FhImage::logTileStatistics() {}
void FhImage::trimTileCache() {}

int FhImage::tilesAcross() const
{
    // Rounds up, so a partly filled last tile counts and a width of 0 gives no tiles.
    return (width() + TileMask) / TileEdge;
}

int FhImage::tilesDown() const
{
    return (height() + TileMask) / TileEdge;
}

int FhImage::tileCount() const
{
    return tilesAcross() * tilesDown();
}

QRect FhImage::rect()
{
    return QRect(0, 0, width(), height());
}

bool FhImage::buildPyramid(FhProgressSPtr progress)
{
    // Releases this call's hold on the progress at once, as there is no work to report on.
    progress.reset();
    return false;
}

bool FhImage::hasPyramid() const
{
    return false;
}

int FhImage::exifOrientation() const
{
    if (!m_metadata || m_metadata->exifBlock.isEmpty())
        return 0;
    QByteArray block = m_metadata->exifBlock;
    // The prefix holds zero bytes, so its length is given explicitly. It is cut from a local copy;
    // the metadata keeps its block as it was.
    if (block.startsWith(QByteArray("Exif\0\0", 6)))
        block.remove(0, 6);
    // The one reader of the tag, as every codec asks it.
    return FhImageMetadataIO::exifOrientation(block);
}

// ---------------------------------------------------------------------------
// copies

void FhImage::paste(int x, int y, FhImageSPtr source, bool flipRows, bool mirrorFlag)
{
    if (!source)
        return;
    const int sw = source->width();
    const int sh = source->height();
    // Clips the source columns to this image. With x = -3, a source 10 wide and a target 5 wide,
    // firstCol is 3 and lastCol is 7, which land on columns 0 to 4. The source must have this
    // image's depth, as bytes are copied unconverted.
    const int firstCol = std::max(0, -x);
    const int lastCol = std::min(sw, width() - x) - 1;
    const int rowsCopied = std::min(sh, height() - y);
    if (lastCol < firstCol || rowsCopied <= 0)
        return;
    const int bpp = bytesPerPixel();
    for (int i = 0; i < rowsCopied; ++i) {
        const int ty = flipRows ? y + (rowsCopied - 1 - i) : y + i;
        // Rows above the image are skipped before any lock is taken, so locks and releases stay
        // paired.
        if (ty < 0)
            continue;
        lockRowTiles(ty);
        source->lockRowTiles(i);
        // The columns keep their order when both flags agree. So flipRows alone turns the block by
        // 180 degrees, mirrorFlag alone mirrors it left to right, and both together turn it upside
        // down.
        if (flipRows == mirrorFlag) {
            for (int sx = firstCol; sx <= lastCol;) {
                const int tx = x + sx;
                int run = lastCol - sx + 1;
                run = std::min(run, TileEdge - (tx & TileMask));
                run = std::min(run, TileEdge - (sx & TileMask));
                std::memcpy(pixelPointer(tx, ty, true), source->pixelPointer(sx, i), size_t(run) * bpp);
                sx += run;
            }
        } else {
            // Mirrored: the block keeps the target columns of the unmirrored copy.
            for (int sx = firstCol; sx <= lastCol; ++sx) {
                const int tx = x + (lastCol - (sx - firstCol));
                std::memcpy(pixelPointer(tx, ty, true), source->pixelPointer(sx, i), bpp);
            }
        }
        releaseRowTiles(ty);
        source->releaseRowTiles(i);
        // Trims once per row of tiles rather than for each pixel row, and after the locks of this
        // row are released.
        if ((ty & TileMask) == 0) {
            trimTileCache();
            source->trimTileCache();
        }
    }
}

void FhImage::copyFrom(FhImageSPtr source, int x, int y, int w, int h, bool flipRows, bool mirrorFlag)
{
    if (!source)
        return;
    // A width or height of -1 means the source's full one, whatever x and y are, so it goes with
    // an offset of 0. Unlike paste(), nothing is clipped: the rectangle must lie inside the
    // source.
    if (w == -1)
        w = source->width();
    if (h == -1)
        h = source->height();
    const int depth = source->bytesPerChannel();
    if (width() != w || height() != h || m_bytesPerChannel != depth)
        create(w, h, depth, FhColorF());
    // Read after create(), which may have changed the depth.
    const int bpp = bytesPerPixel();
    for (int i = 0; i < h; ++i) {
        // The two flags combine as in paste(). Mirrored columns are read from the right end of the
        // rectangle: with x = 2 and w = 4, target columns 0 to 3 take source columns 5 to 2.
        const int sy = flipRows ? y + h - 1 - i : y + i;
        lockRowTiles(i);
        source->lockRowTiles(sy);
        if (flipRows == mirrorFlag) {
            for (int j = 0; j < w;) {
                const int sx = x + j;
                int run = w - j;
                run = std::min(run, TileEdge - (j & TileMask));
                run = std::min(run, TileEdge - (sx & TileMask));
                std::memcpy(pixelPointer(j, i, true), source->pixelPointer(sx, sy), size_t(run) * bpp);
                j += run;
            }
        } else {
            for (int j = 0; j < w; ++j)
                std::memcpy(pixelPointer(j, i, true), source->pixelPointer(x + w - 1 - j, sy), bpp);
        }
        releaseRowTiles(i);
        source->releaseRowTiles(sy);
        if ((sy & TileMask) == 0) {
            trimTileCache();
            source->trimTileCache();
        }
    }
    // Set after the copy because create() above clears the profile.
    m_iccProfile = source->iccProfile();
    setLoadState(LoadComplete);
}

// Copies into the existing pixels without resizing or clipping, so both rectangles must fit their
// images and the depths must match. The source's profile replaces the one of the whole target.
void FhImage::copyRegionFrom(FhImageSPtr source, int x, int y, int w, int h, int targetX, int targetY)
{
    if (!source)
        return;
    if (w == -1)
        w = source->width();
    if (h == -1)
        h = source->height();
    const int bpp = bytesPerPixel();
    for (int i = 0; i < h; ++i) {
        const int sy = y + i;
        const int ty = targetY + i;
        lockRowTiles(ty);
        source->lockRowTiles(sy);
        for (int j = 0; j < w;) {
            const int sx = x + j;
            const int tx = targetX + j;
            int run = w - j;
            run = std::min(run, TileEdge - (tx & TileMask));
            run = std::min(run, TileEdge - (sx & TileMask));
            std::memcpy(pixelPointer(tx, ty, true), source->pixelPointer(sx, sy), size_t(run) * bpp);
            j += run;
        }
        releaseRowTiles(ty);
        source->releaseRowTiles(sy);
        if ((sy & TileMask) == 0) {
            trimTileCache();
            source->trimTileCache();
        }
    }
    m_iccProfile = source->iccProfile();
}

// Reverses rows and columns both, which is a half turn: the top-left pixel ends at the bottom
// right. The result carries no ICC profile.
FhImageSPtr FhImage::flipped()
{
    FhImageSPtr result = FhImageSPtr::create(width(), height(), m_bytesPerChannel, FhColorF());
    const int w = width();
    const int h = height();
    const int bpp = bytesPerPixel();
    for (int y = 0; y < h; ++y) {
        lockRowTiles(y);
        const int ty = h - 1 - y;
        for (int x = 0; x < w; ++x)
            std::memcpy(result->pixelPointer(w - 1 - x, ty, true), pixelPointer(x, y), bpp);
        releaseRowTiles(y);
    }
    return result;
}

FhImageSPtr FhImage::rotated(int quarterTurns)
{
    const int w = width();
    const int h = height();
    const bool swap = quarterTurns == 1 || quarterTurns == 3;
    FhImageSPtr result = FhImageSPtr::create(swap ? h : w, swap ? w : h, m_bytesPerChannel, FhColorF());
    result->setIccProfile(m_iccProfile);
    // Turns are not reduced modulo 4: -1 or 4 yields an image of the unturned size with the
    // profile but no pixels copied.
    if (quarterTurns < 0 || quarterTurns > 3 || !result->m_pixels->data)
        return result;
    const int bpp = bytesPerPixel();
    for (int y = 0; y < h; ++y) {
        lockRowTiles(y);
        for (int x = 0; x < w; ++x) {
            int tx, ty;
            FhQuarterTurn::target(quarterTurns, w, h, x, y, &tx, &ty);
            std::memcpy(result->pixelPointer(tx, ty, true), pixelPointer(x, y), bpp);
        }
        releaseRowTiles(y);
    }
    return result;
}

void FhImage::copyProfileFrom(FhImageSPtr source)
{
    if (source)
        m_iccProfile = source->iccProfile();
}

// Keeps its own metadata values when the source has none, but takes the source's file time in
// either case.
void FhImage::copyMetadataFrom(FhImageSPtr source)
{
    if (!source)
        return;
    if (!m_metadata)
        m_metadata = FhImageMetadataSPtr::create();
    if (source->metadata())
        m_metadata->copyValuesFrom(*source->metadata());
    m_fileTime = source->fileTime();
}

// ---------------------------------------------------------------------------
// row conversions

void FhImage::swapRowBytes(void *buffer, int n) const
{
    // Each pixel has four values. 16 bit values swap as 0x1234 to 0x3412, floats are swapped as 32
    // bit integers so no swapped pattern is handled as a float, and single bytes need nothing.
    const qint64 values = qint64(n) * 4;
    if (m_bytesPerChannel == 2) {
        quint16 *p = static_cast<quint16 *>(buffer);
        for (qint64 i = 0; i < values; ++i)
            p[i] = quint16((p[i] >> 8) | (p[i] << 8));
    } else if (m_bytesPerChannel == 4) {
        quint32 *p = static_cast<quint32 *>(buffer);
        for (qint64 i = 0; i < values; ++i)
            p[i] = __builtin_bswap32(p[i]);
    }
}

void FhImage::invertRowAlpha(void *buffer, int n) const
{
    // For integers the complement equals the largest value minus alpha: a byte of 200 becomes 55.
    if (m_bytesPerChannel == 1) {
        quint8 *p = static_cast<quint8 *>(buffer);
        for (int i = 0; i < n; ++i)
            p[4 * i + 3] = quint8(~p[4 * i + 3]);
    } else if (m_bytesPerChannel == 2) {
        quint16 *p = static_cast<quint16 *>(buffer);
        for (int i = 0; i < n; ++i)
            p[4 * i + 3] = quint16(~p[4 * i + 3]);
    } else {
        float *p = static_cast<float *>(buffer);
        for (int i = 0; i < n; ++i)
            p[4 * i + 3] = 1.0f - p[4 * i + 3];
    }
}

namespace {
// Divides colour by alpha in place, rounding down: 64 at alpha 128 gives 64 * 255 / 128 = 127.
// Transparent pixels become black, which also avoids dividing by zero. Integer colours must not
// exceed their alpha, or the result would wrap in the cast. The largest 16 bit product, 65535 *
// 65535, still fits quint32.
template<typename T>
void unpremultiplyT(T *p, int n, T max)
{
    for (int i = 0; i < n; ++i, p += 4) {
        const T a = p[3];
        if (a == max)
            continue;
        if (a == 0) {
            p[0] = p[1] = p[2] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            if constexpr (std::is_floating_point_v<T>)
                p[c] = p[c] / a;
            else
                p[c] = T(quint32(p[c]) * quint32(max) / quint32(a));
        }
    }
}

// Multiplies colour by alpha and writes three or four channels. A pixel is read whole into v
// before any of it is written, and the output never moves ahead of the input, so source and target
// may be the same buffer. Rounding down loses a little: 127 at alpha 128 is stored as 63, which
// unpremultiplies to 125.
template<typename T>
void premultiplyT(const T *s, int n, T *t, T max, int outChannels)
{
    for (int i = 0; i < n; ++i, s += 4, t += outChannels) {
        const T a = s[3];
        T v[4];
        if (a == max) {
            v[0] = s[0], v[1] = s[1], v[2] = s[2];
        } else {
            for (int c = 0; c < 3; ++c) {
                if constexpr (std::is_floating_point_v<T>)
                    v[c] = s[c] * a;
                else
                    v[c] = T(quint32(s[c]) * quint32(a) / quint32(max));
            }
        }
        v[3] = a;
        for (int c = 0; c < outChannels; ++c)
            t[c] = v[c];
    }
}

// In place when target is null.
void premultiplyAtDepth(int bytesPerChannel, const void *source, int n, void *target, int outChannels)
{
    // With no target the const source is written to, so the caller must pass memory that is
    // writable.
    void *t = target ? target : const_cast<void *>(source);
    if (bytesPerChannel == 1)
        premultiplyT(static_cast<const quint8 *>(source), n, static_cast<quint8 *>(t), quint8(255), outChannels);
    else if (bytesPerChannel == 2)
        premultiplyT(static_cast<const quint16 *>(source), n, static_cast<quint16 *>(t), quint16(65535), outChannels);
    else
        premultiplyT(static_cast<const float *>(source), n, static_cast<float *>(t), 1.0f, outChannels);
}
} // namespace

void FhImage::unpremultiplyRow(void *buffer, int n) const
{
    if (m_bytesPerChannel == 1)
        unpremultiplyT(static_cast<quint8 *>(buffer), n, quint8(255));
    else if (m_bytesPerChannel == 2)
        unpremultiplyT(static_cast<quint16 *>(buffer), n, quint16(65535));
    else
        unpremultiplyT(static_cast<float *>(buffer), n, 1.0f);
}

void FhImage::packRowRgb(void *buffer, int n) const
{
    const int c = m_bytesPerChannel;
    uchar *p = static_cast<uchar *>(buffer);
    // Closes the gaps left by alpha from the front. Pixel i moves from 4i to 3i channels, behind
    // what is still to be read; the two places can overlap, hence memmove. The last n channels of
    // the buffer keep stale values.
    for (int i = 0; i < n; ++i)
        std::memmove(p + size_t(i) * 3 * c, p + size_t(i) * 4 * c, size_t(3 * c));
}

void FhImage::premultiplyRow(const void *source, int n, void *target) const
{
    premultiplyAtDepth(m_bytesPerChannel, source, n, target, 4);
}

void FhImage::premultiplyRowToRgb(const void *source, int n, void *target) const
{
    premultiplyAtDepth(m_bytesPerChannel, source, n, target, 3);
}

void FhImage::expandRowRgba(void *buffer, int n) const
{
    const int c = m_bytesPerChannel;
    uchar *p = static_cast<uchar *>(buffer);
    // Runs from the last pixel backwards, since spreading out from the front would overwrite
    // pixels not yet moved: pixel 1 goes to channels 4 to 7, while pixel 2 is still at 6 to 8. The
    // buffer needs room for 4 * n channels. The added alpha is opaque.
    for (int i = n - 1; i >= 0; --i) {
        std::memmove(p + size_t(i) * 4 * c, p + size_t(i) * 3 * c, size_t(3 * c));
        uchar *a = p + size_t(i) * 4 * c + 3 * c;
        if (c == 1)
            *a = 255;
        else if (c == 2) {
            const quint16 v = 65535;
            std::memcpy(a, &v, 2);
        } else {
            const float v = 1.0f;
            std::memcpy(a, &v, 4);
        }
    }
}
