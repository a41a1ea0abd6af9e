/*
 * Reads and writes lists of Photoshop image resource blocks. Reading walks the list block by
 * block, checks the signature and bounds, and passes the data of known ids to the image or its
 * metadata. Writing goes the other way: imageResources collects the profile, XMP packet and
 * preview, and imageResourceBlock frames each with the big-endian helpers. Both sides must agree
 * on the padding, since a block's start is found only from the sizes before it.
 */
#include "fhpsdimageresources.h"

#include "fhimage.h"
#include "fhimagemetadataio.h"

#include <QBuffer>
#include <QDebug>
#include <QImage>
#include <QtEndian>
#include <cstring>

namespace FhPsdImageResources {

namespace {
// The array also holds a terminating zero, so its users pass a length of 4.
const char signature[] = "8BIM";

// Thumbnails are decoded only when they hold a JPEG stream: other bytes could
// name a format whose reader reads resource lists again.
bool isJpeg(const QByteArray &bytes)
{
    return bytes.size() > 2 && uchar(bytes.at(0)) == 0xFF && uchar(bytes.at(1)) == 0xD8;
}
} // namespace

void readImageResources(FhImage *image, const QByteArray &list)
{
    if (!image)
        return;
    const qint64 size = list.size();
    const char *bytes = list.constData();
    qint64 position = 0;
    while (position < size) {
        // Seven bytes reach through the signature, the id and the name's length byte, all read
        // before the next bounds check.
        if (position + 7 > size || std::memcmp(bytes + position, signature, 4) != 0)
            break;
        const int id = qFromBigEndian<quint16>(bytes + position + 4);
        const int nameLength = uchar(bytes[position + 6]);
        // The name with its length byte is padded to an even size. An empty name puts the size
        // field 8 bytes into the block, a name of 3 bytes puts it at 10, one of 4 at 12.
        const qint64 sizeField = position + ((7 + nameLength + 1) & ~1);
        if (sizeField + 4 > size)
            break;
        // Read as unsigned into 64 bits, so a size of 2 GB or more stays positive and the sums
        // below do not overflow.
        const qint64 dataSize = qFromBigEndian<quint32>(bytes + sizeField);
        const qint64 dataStart = sizeField + 4;
        // Data that runs past the end of the list is clipped and still applied; the step to the
        // next block then lands beyond the list and ends the loop.
        const QByteArray data = list.mid(dataStart, qMin(dataSize, size - dataStart));

        switch (id) {
        case Thumbnail: {
            const QByteArray jpeg = data.mid(thumbnailHeaderSize);
            if (isJpeg(jpeg)) {
                FhImage thumbnail;
                thumbnail.loadFromData(jpeg);
                if (thumbnail.width() > 0 && thumbnail.height() > 0)
                    image->setPreviewImage(thumbnail.toQImage());
            }
            break;
        }
        case IccProfile:
            image->setIccProfile(data);
            break;
        case ExifData:
            FhImageMetadataIO::setExifData(image, data);
            break;
        case XmpPacket:
            FhImageMetadataIO::setXmpData(image, data);
            break;
        default:
            break;
        }
        // Odd data is followed by a pad byte its size leaves out: 5 bytes of data advance by 6.
        position = dataStart + dataSize + (dataSize & 1);
    }
}

QByteArray imageResources(FhImage *image, bool thumbnailOnly)
{
    QByteArray list;
    if (!image)
        return list;
    if (!thumbnailOnly) {
        const QByteArray profile = image->iccProfile();
        if (!profile.isEmpty())
            list += imageResourceBlock(IccProfile, profile);
        list += imageResourceBlock(XmpPacket, FhImageMetadataIO::xmpData(image, true));
    }
    const QImage preview = image->previewImage();
    if (!preview.isNull()) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        // The JPEG is encoded first because the thumbnail header records its length. If encoding
        // fails, the block is left out and the rest of the list stands.
        if (preview.save(&buffer, "JPG", thumbnailJpegQuality))
            list += imageResourceBlock(Thumbnail,
                                       thumbnailHeader(preview.width(), preview.height(), int(jpeg.size())) + jpeg);
    }
    return list;
}

QByteArray imageResourceBlock(int id, const QByteArray &data)
{
    QByteArray block(signature, 4);
    block += bigEndian16(id);
    // An empty name: a zero length byte and the pad byte that makes the field even.
    block += QByteArray(2, '\0');
    // The size is that of the data alone; the pad byte added below is not counted, as the reader
    // expects.
    block += bigEndian32(int(data.size()));
    block += data;
    if (data.size() & 1)
        block += '\0';
    return block;
}

QByteArray thumbnailHeader(int width, int height, int jpegSize)
{
    // Rows of 24-bit pixels rounded up to whole 4-byte units: a width of 5 needs 15 bytes and
    // gives 16.
    const int bytesPerRow = ((width * 24 + 31) / 32) * 4;
    QByteArray header;
    header += bigEndian32(1); // JPEG, RGB
    header += bigEndian32(width);
    header += bigEndian32(height);
    header += bigEndian32(bytesPerRow);
    header += bigEndian32(bytesPerRow * height);
    header += bigEndian32(jpegSize);
    header += bigEndian16(24);
    header += bigEndian16(1);
    return header;
}

QByteArray bigEndian16(int value)
{
    QByteArray out(2, '\0');
    qToBigEndian<quint16>(quint16(value), out.data());
    return out;
}

QByteArray bigEndian32(int value)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(value), out.data());
    return out;
}

QByteArray bigEndian64(qint64 value)
{
    QByteArray out(8, '\0');
    qToBigEndian<quint64>(quint64(value), out.data());
    return out;
}

} // namespace FhPsdImageResources
