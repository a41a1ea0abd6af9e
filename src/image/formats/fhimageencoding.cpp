/*
 * Turns an image in memory into JPEG or PNG bytes by running the matching codec against a QBuffer
 * instead of a file. The QImage versions wrap the picture in an FhImage and join the same path, so
 * the codec calls and the handling of a failed write are shared.
 */
#include "fhimageencoding.h"

#include "fhimagereaderwriterjpeg.h"
#include "fhimagereaderwriterpng.h"

#include <QBuffer>

namespace {

QByteArray encode(FhImageReaderWriter &writer)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A half-written stream is of no use to anyone.
    if (!writer.writeInto(&buffer, FhProgressSPtr()))
        return QByteArray();
    return bytes;
}

} // namespace

QByteArray imageToJpegData(FhImageSPtr image, int quality)
{
    if (!image || !image->isValid())
        return QByteArray();
    FhImageReaderWriterJpeg writer(image.data(), quality, true);
    return encode(writer);
}

QByteArray qimageToJpegData(const QImage &image, int quality)
{
    // A null QImage has width 0 as well, so it is answered before an FhImage is built from it.
    if (image.width() == 0)
        return QByteArray();
    return imageToJpegData(FhImageSPtr(new FhImage(image)), quality);
}

QByteArray imageToPngData(FhImageSPtr image)
{
    if (!image || !image->isValid())
        return QByteArray();
    FhImageReaderWriterPng writer(image.data());
    return encode(writer);
}

QByteArray qimageToPngData(const QImage &image)
{
    return imageToPngData(FhImageSPtr(new FhImage(image)));
}
