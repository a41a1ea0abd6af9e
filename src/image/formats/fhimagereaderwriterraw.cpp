/*
 * Reads and writes pixel rows that carry no header, so the size comes from the image's options and
 * the layout is worked out from the file length. Reading goes through readHeader, which checks the
 * size, allocates the image and opens the row source; read then loads one tile band after another
 * and closes the source. The row codec base does the row transfer, while rowToHost and the lambda
 * in write convert between the file's pixel layout and the image's.
 */
#include "fhimagereaderwriterraw.h"

#include "fhimage.h"

#include <QIODevice>

FhImageReaderWriterRaw::FhImageReaderWriterRaw(FhImage *image)
    : FhRawRowCodec(image, 0)
{
}

QString FhImageReaderWriterRaw::formatName() const
{
    return QStringLiteral("RAW");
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
    // Integer division drops a remainder smaller than one byte per pixel: 100 x 50 pixels in 40003
    // bytes gives 8, so four channels of two bytes.
    switch (size / (qint64(width) * qint64(height))) {
    case 3: m_channelCount = 3, bytesPerChannel = 1; break;
    case 4: m_channelCount = 4, bytesPerChannel = 1; break;
    case 6: m_channelCount = 3, bytesPerChannel = 2; break;
    case 8: m_channelCount = 4, bytesPerChannel = 2; break;
    case 12: m_channelCount = 3, bytesPerChannel = 4; break;
    case 16: m_channelCount = 4, bytesPerChannel = 4; break;
    default: bytesPerChannel = 1; break;
    }
    // Sides past the absolute limits are refused (with their text) before
    // the bytes they need are counted.
    if (!plausibleImageSize(width, height, -1))
        return allocateImage(width, height, bytesPerChannel);
    // The smallest layout takes three bytes a pixel: a shorter file cannot
    // hold the size it is read at.
    if (!fileBacksClaim(width, height, qint64(width) * height * 3, device->isSequential() ? -1 : size))
        return false;
    if (!allocateImage(width, height, bytesPerChannel))
        return false;
    if (progress)
        progress->setMaximum(height);
    return openRows(device, width, bytesPerChannel);
}

bool FhImageReaderWriterRaw::read(QIODevice *device, FhProgressSPtr progress)
{
    if (!readHeader(device, progress, false))
        return false;
    FhImage *const image = m_image;
    image->setLoadState(FhImage::LoadPixels);
    bool ok = true;
    bool canceled = false;
    // A height of 1200 with 512-row bands loads at rows 0, 512 and 1024.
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
    // Reached after success, failure and cancel alike, since the loop leaves only by break.
    closeSource();
    if (canceled)
        image->setInvalid(true);
    // A cancel seen at the last band still returns false, although its rows were loaded.
    return ok && !canceled;
}

void FhImageReaderWriterRaw::rowToHost(uchar *row, int width)
{
    if (m_channelCount == 3)
        m_image->expandRowRgba(row, width);
    else
        m_image->invertRowAlpha(row, width); // stored as transparency
}

bool FhImageReaderWriterRaw::write(QIODevice *device, FhProgressSPtr progress)
{
    FhImage *const image = m_image;
    if (!image || !device)
        return false;
    const auto &options = image->writerOptions();
    const int channels = options.value("alpha", false).toBool() ? 4 : 3;
    const bool swap = options.value("swap", false).toBool();
    if (progress)
        progress->setMaximum(image->height());
    // The lambda converts each row in place from the image's four channels to the file layout.
    return writeRows(device, progress, channels, [image, channels, swap](uchar *row, int width) {
        if (channels == 4)
            image->invertRowAlpha(row, width);
        else
            image->packRowRgb(row, width);
        // Swapping comes last because the alpha inversion needs values in host byte order.
        if (swap)
            image->swapRowBytes(row, width); // (the packed tail is not written)
    });
}
