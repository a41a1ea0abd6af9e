/*
 * Moves uncompressed pixel rows between a QIODevice and the tiled image through a single row
 * buffer. openRows has to come first: it sets the row size, the buffer and the source that
 * loadRows needs for each band. Reading seeks to the band, then per row reads, converts with the
 * subclass's rowToHost and copies into the image. Writing runs the other way, with its own buffer
 * and the caller's toFile.
 */
#include "fhrawrowcodec.h"

#include "fhimage.h"
#include "fhrawrows.h"

#include <QIODevice>
#include <cstdlib>
#include <vector>

FhRawRowCodec::FhRawRowCodec(FhImage *image, qint64 dataStart)
    : FhImageReaderWriter(image)
    , m_dataStart(dataStart)
{
}

FhRawRowCodec::~FhRawRowCodec()
{
    closeSource();
}

bool FhRawRowCodec::keepsSourceOpen() const
{
    return m_keepSource;
}

void FhRawRowCodec::closeSource()
{
    std::free(m_rowBuffer);
    m_rowBuffer = nullptr;
    m_source = nullptr;
}

bool FhRawRowCodec::openRows(QIODevice *device, int width, int bytesPerChannel)
{
    // Uses m_channelCount, so that must be set before the call. Three 8-bit channels at width 100
    // give 300 stored bytes per row in a 400-byte buffer.
    m_rowBytes = qint64(bytesPerChannel) * m_channelCount * width;
    std::free(m_rowBuffer);
    // Four channels wide: three-channel rows are expanded in place.
    m_rowBuffer = static_cast<uchar *>(std::malloc(size_t(width) * size_t(bytesPerChannel) * 4));
    m_source = device;
    return m_rowBuffer != nullptr;
}

bool FhRawRowCodec::loadRows(int firstRow)
{
    FhImage *const image = m_image;
    if (!image || !m_source || !m_rowBuffer)
        return false;
    // The last band may be short: with height 600, firstRow 512 ends at row 599.
    const int last = std::min(firstRow + FhImage::TileEdge - 1, image->height() - 1);
    if (!m_source->seek(m_dataStart + qint64(firstRow) * m_rowBytes))
        return false;
    const int width = image->width();
    for (int y = firstRow; y <= last; ++y) {
        if (!FhRawRows::readFully(m_source, m_rowBuffer, m_rowBytes))
            return false;
        // The conversion must come before the copy, since rowToImage takes the image's own bytes
        // per pixel from the buffer.
        rowToHost(m_rowBuffer, width);
        FhRawRows::rowToImage(image, y, m_rowBuffer);
    }
    return true;
}

bool FhRawRowCodec::writeRows(QIODevice *device, FhProgressSPtr progress, int channels,
                              const std::function<void(uchar *row, int width)> &toFile)
{
    FhImage *const image = m_image;
    const int width = std::max(image->width(), 0);
    const int height = image->height();
    const int depth = image->bytesPerChannel();
    const qint64 stored = qint64(channels) * depth * width;
    std::vector<uchar> buffer(size_t(width) * size_t(depth) * 4);
    bool ok = true;
    int lockedRow = -1;
    for (int y = 0; y < height; ++y) {
        bool canceled = false;
        if (progress) {
            progress->setValue(y);
            canceled = progress->isCanceled();
        }
        // Tiles are locked on a band's first row (0, 512, ...) and released on its last (511,
        // 1023, ...), when the buffer already holds that row.
        if ((y & FhImage::TileMask) == 0) {
            image->lockRowTiles(y);
            lockedRow = y;
        }
        FhRawRows::rowFromImage(image, y, buffer.data());
        if ((y & FhImage::TileMask) == FhImage::TileMask) {
            image->releaseRowTiles(y);
            image->trimTileCache();
            lockedRow = -1;
        }
        toFile(buffer.data(), width);
        if (!FhRawRows::writeFully(device, buffer.data(), stored) || canceled) {
            ok = false;
            break;
        }
    }
    // Reached with a lock still held when the height is no multiple of 512 or the loop broke off
    // inside a band.
    if (lockedRow >= 0) {
        image->releaseRowTiles(lockedRow);
        image->trimTileCache();
    }
    return ok;
}
