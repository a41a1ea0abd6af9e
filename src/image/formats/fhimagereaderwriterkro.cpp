/*
 * Reads and writes a raw image format: a short big-endian header followed by uncompressed rows of
 * three or four channels. Both canRead and read go through readHeader, which checks the header,
 * sizes the image and opens the row source; read then loads the rows band by band, while canRead
 * stops there. The writer builds the same header and passes its rows through the opposite
 * conversion.
 */
#include "fhimagereaderwriterkro.h"

#include "fhimage.h"
#include "fhrawrows.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QtEndian>
#include <cstring>

FhImageReaderWriterKro::FhImageReaderWriterKro(FhImage *image)
    : FhRawRowCodec(image, headerSize)
{
}

QString FhImageReaderWriterKro::formatName() const
{
    return QStringLiteral("Zavoz Raw");
}

bool FhImageReaderWriterKro::readHeader(QIODevice *device, FhProgressSPtr progress, bool)
{
    m_keepSource = false;
    // Cleared on each attempt so that the reason for an earlier refusal is not reported for this
    // file. Failures that return without the fail lambda leave it empty.
    m_failure.clear();
    if (!m_image || !device || !device->seek(0))
        return false;
    const auto fail = [&](const QString &why) {
        m_failure = why;
        return false;
    };
    uchar header[headerSize];
    if (device->read(reinterpret_cast<char *>(header), headerSize) != headerSize) {
        noteReadPastEnd(device);
        return false;
    }
    if (QByteArray(reinterpret_cast<const char *>(header), 4) != magic())
        return fail(QCoreApplication::translate("FhImageReader", "it does not start like a KRO file"));
    const quint32 width = qFromBigEndian<quint32>(header + 4);
    const quint32 height = qFromBigEndian<quint32>(header + 8);
    const int channels = header[19];
    // Zero sides are refused, and so are sides above INT_MAX, because both are cast to int further
    // down.
    if (width == 0 || height == 0 || width > quint32(INT_MAX) || height > quint32(INT_MAX))
        return fail(QCoreApplication::translate("FhImageReader", "the KRO header gives no usable image size"));
    // One or two channels would be read as four: refused.
    if (channels < 3 || channels > 4)
        return fail(QCoreApplication::translate("FhImageReader", "the KRO file has neither three nor four channels"));
    if (progress)
        progress->setMaximum(int(height));
    // Must be set before any row is loaded, since rowToHost uses it to decide whether a row needs
    // expanding to RGBA.
    m_channelCount = channels;
    // Only 16 and 32 select wider samples; any other depth value is read as one byte per channel.
    const int bytesPerChannel = header[15] == 16 ? 2 : (header[15] == 32 ? 4 : 1);
    // Sides past the absolute limits are refused (with their text) before
    // the bytes they need are counted.
    if (!plausibleImageSize(width, height, -1))
        return allocateImage(int(width), int(height), bytesPerChannel);
    // The rows are stored whole: a file shorter than they are is refused
    // before the image is sized by its header.
    const qint64 rowsBytes = qint64(width) * height * channels * bytesPerChannel;
    // A sequential device cannot tell its full length, so -1 is passed for its size. For 4000 x
    // 3000 pixels, three channels and two bytes each, the rows alone claim 72,000,000 bytes.
    if (!fileBacksClaim(width, height, headerSize + rowsBytes, device->isSequential() ? -1 : device->size()))
        return false;
    if (!allocateImage(int(width), int(height), bytesPerChannel))
        return false;
    return openRows(device, int(width), bytesPerChannel);
}

QString FhImageReaderWriterKro::codecFailureText() const
{
    return m_failure;
}

// Not a passive test: on success the image has been allocated to the header's size and marked as
// header-loaded. The row source opened by readHeader is closed again here.
bool FhImageReaderWriterKro::canRead(QIODevice *device)
{
    if (!readHeader(device, FhProgressSPtr(), false))
        return false;
    m_image->setLoadState(FhImage::LoadHeader);
    closeSource();
    return true;
}

bool FhImageReaderWriterKro::read(QIODevice *device, FhProgressSPtr progress)
{
    if (!readHeader(device, progress, false))
        return false;
    FhImage *const image = m_image;
    startPyramid();
    image->setLoadState(FhImage::LoadPixels);
    bool ok = true;
    bool canceled = false;
    // Each step covers one band of TileEdge rows, and row is the first row of that band, which is
    // also the progress value.
    for (int row = 0; row < image->height(); row += FhImage::TileEdge) {
        if (progress) {
            progress->setValue(row);
            canceled = progress->isCanceled();
        }
        // The band that sees the cancel is still loaded.
        beginBand(row);
        ok = loadRows(row);
        endBand(row);
        if (!ok || canceled)
            break;
    }
    // A failed or cancelled load leaves only some bands filled, so the image is marked invalid.
    // The pyramid and the source are still finished and closed below.
    if (!ok || canceled)
        image->setInvalid(true);
    finishPyramid(progress);
    closeSource();
    return ok && !canceled;
}

void FhImageReaderWriterKro::rowToHost(uchar *row, int width)
{
    // Big-endian values to host order; with three channels the unread
    // tail of the buffer is swapped too, and then overwritten.
    m_image->swapRowBytes(row, width);
    if (m_channelCount == 3)
        m_image->expandRowRgba(row, width);
}

bool FhImageReaderWriterKro::write(QIODevice *device, FhProgressSPtr progress)
{
    FhImage *const image = m_image;
    if (!image || !device)
        return false;
    // Negative sides become 0 here, as the cast to quint32 would otherwise turn them into huge
    // values.
    const int width = std::max(image->width(), 0);
    const int height = std::max(image->height(), 0);
    const int depth = image->bytesPerChannel();
    // Without an "alpha" writer option the file gets three channels, and alpha is dropped.
    const int channels = image->writerOptions().value("alpha", false).toBool() ? 4 : 3;
    if (progress)
        progress->setMaximum(height);

    uchar header[headerSize] = {};
    std::memcpy(header, magic().constData(), 4);
    qToBigEndian<quint32>(quint32(width), header + 4);
    qToBigEndian<quint32>(quint32(height), header + 8);
    // Depth is stored in bits, so two bytes per channel give 16, which readHeader maps back to 2.
    // The header bytes not set here stay zero.
    header[15] = uchar(depth * 8);
    header[19] = uchar(channels);
    if (!FhRawRows::writeFully(device, header, headerSize))
        return false;

    return writeRows(device, progress, channels, [image, channels](uchar *row, int rowWidth) {
        image->swapRowBytes(row, rowWidth); // the file is big-endian
        if (channels == 3)
            image->packRowRgb(row, rowWidth);
    });
}
