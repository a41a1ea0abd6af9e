#include "fhimagereaderwriterraw.h"

#include "fhimage.h"
#include "fhrawrows.h"

#include <QIODevice>
#include <cstdlib>
#include <vector>

FhImageReaderWriterRaw::FhImageReaderWriterRaw(FhImage *image)
    : FhImageReaderWriter(image)
{
}

FhImageReaderWriterRaw::~FhImageReaderWriterRaw()
{
    closeSource();
}

QString FhImageReaderWriterRaw::formatName() const
{
    return QStringLiteral("RAW");
}

bool FhImageReaderWriterRaw::keepsSourceOpen() const
{
    return m_keepSource;
}

void FhImageReaderWriterRaw::closeSource()
{
    std::free(m_rowBuffer);
    m_rowBuffer = nullptr;
    m_source = nullptr;
}

bool FhImageReaderWriterRaw::readHeader(QIODevice *device, FhProgressSPtr progress, bool)
{
    m_keepSource = false;
    if (!m_image || !device)
        return false;
    const qint64 size = device->size();
    const auto &options = m_image->writerOptions();
    const int width = options.value("width", 0).toInt();
    const int height = options.value("height", 0).toInt();
    if (width <= 0 || height <= 0)
        return false;
    // The layout follows from the bytes per pixel.
    int bytesPerChannel = 1;
    switch (size / (qint64(width) * qint64(height))) {
    case 3: m_channelCount = 3, bytesPerChannel = 1; break;
    case 4: m_channelCount = 4, bytesPerChannel = 1; break;
    case 6: m_channelCount = 3, bytesPerChannel = 2; break;
    case 8: m_channelCount = 4, bytesPerChannel = 2; break;
    case 12: m_channelCount = 3, bytesPerChannel = 4; break;
    case 16: m_channelCount = 4, bytesPerChannel = 4; break;
    default: bytesPerChannel = 1; break;
    }
    if (!allocateImage(width, height, bytesPerChannel))
        return false;
    if (progress)
        progress->setMaximum(height);
    m_rowBytes = qint64(m_channelCount) * bytesPerChannel * width;
    std::free(m_rowBuffer);
    m_rowBuffer = static_cast<uchar *>(std::malloc(size_t(width) * size_t(bytesPerChannel) * 4));
    m_source = device;
    return m_rowBuffer != nullptr;
}

bool FhImageReaderWriterRaw::read(QIODevice *device, FhProgressSPtr progress)
{
    if (!readHeader(device, progress, false))
        return false;
    FhImage *const image = m_image;
    image->setLoadState(FhImage::LoadPixels);
    bool ok = true;
    bool canceled = false;
    for (int row = 0; row < image->height(); row += FhImage::TileEdge) {
        if (progress) {
            progress->setValue(row);
            canceled = progress->isCanceled();
        }
        // The band that sees the cancel is still loaded.
        image->lockRowTiles(row);
        ok = loadRows(row);
        image->releaseRowTiles(row);
        image->trimTileCache();
        if (!ok || canceled)
            break;
    }
    closeSource();
    if (canceled)
        image->setInvalid(true);
    return ok && !canceled;
}

bool FhImageReaderWriterRaw::loadRows(int firstRow)
{
    FhImage *const image = m_image;
    if (!image || !m_source || !m_rowBuffer)
        return false;
    const int last = std::min(firstRow + FhImage::TileEdge - 1, image->height() - 1);
    if (!m_source->seek(qint64(firstRow) * m_rowBytes))
        return false;
    const int width = image->width();
    for (int y = firstRow; y <= last; ++y) {
        if (!FhRawRows::readFully(m_source, m_rowBuffer, m_rowBytes))
            return false;
        if (m_channelCount == 3)
            image->expandRowRgba(m_rowBuffer, width);
        else
            image->invertRowAlpha(m_rowBuffer, width); // stored as transparency
        FhRawRows::rowToImage(image, y, m_rowBuffer);
    }
    return true;
}

bool FhImageReaderWriterRaw::write(QIODevice *device, FhProgressSPtr progress)
{
    FhImage *const image = m_image;
    if (!image || !device)
        return false;
    const int width = image->width();
    const int height = image->height();
    const int depth = image->bytesPerChannel();
    const auto &options = image->writerOptions();
    const int channels = options.value("alpha", false).toBool() ? 4 : 3;
    const bool swap = options.value("swap", false).toBool();
    const qint64 stored = qint64(channels) * depth * width;
    std::vector<uchar> buffer(size_t(std::max(width, 0)) * size_t(depth) * 4);
    if (progress)
        progress->setMaximum(height);
    bool ok = true;
    int lockedRow = -1;
    for (int y = 0; y < height; ++y) {
        bool canceled = false;
        if (progress) {
            progress->setValue(y);
            canceled = progress->isCanceled();
        }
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
        if (channels == 4)
            image->invertRowAlpha(buffer.data(), width);
        else
            image->packRowRgb(buffer.data(), width);
        if (swap)
            image->swapRowBytes(buffer.data(), width); // (the packed tail is not written)
        if (!FhRawRows::writeFully(device, buffer.data(), stored))
            ok = false;
        if (!ok || canceled) {
            ok = false;
            break;
        }
    }
    if (lockedRow >= 0) {
        image->releaseRowTiles(lockedRow);
        image->trimTileCache();
    }
    return ok;
}
