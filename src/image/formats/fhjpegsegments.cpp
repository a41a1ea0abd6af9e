/*
 * Builds the contents of JPEG application segments and finds the EXIF block of an existing file.
 * For writing, a long payload is cut into pieces that each get a header, with ICC pieces also
 * numbered. For reading, the two exifBlockIn overloads step from marker to marker by the length
 * fields; the device one hands sequential input to the byte array one and seeks through the rest.
 */
#include "fhjpegsegments.h"

#include <QIODevice>

namespace FhJpegSegments {

QByteArray exifHeader()
{
    // The length is passed because the text holds zero bytes; without it the array would stop
    // before the first.
    return QByteArray("Exif\0\0", 6);
}

QByteArray xmpHeader()
{
    return QByteArray("http://ns.adobe.com/xap/1.0/\0", 29);
}

QByteArray propertiesHeader()
{
    return QByteArray("FHImage\0", 8);
}

QList<QPair<int, QByteArray>> split(int marker, const QByteArray &header, const QByteArray &data)
{
    QList<QPair<int, QByteArray>> segments;
    for (qsizetype pos = 0; pos < data.size(); pos += maxSegmentData)
        segments.append({marker, header + data.mid(pos, maxSegmentData)});
    return segments;
}

QList<QPair<int, QByteArray>> iccSegments(const QByteArray &profile)
{
    QList<QPair<int, QByteArray>> segments;
    if (profile.isEmpty())
        return segments;
    // Rounds up: 65519 bytes make one segment, 65520 make two. A full one has 14 header bytes and,
    // with the two of the length field, comes to 65535, the most that field can hold.
    const int count = int((profile.size() + maxSegmentData - 1) / maxSegmentData);
    for (int k = 0; k < count; ++k) {
        QByteArray segment("ICC_PROFILE\0", 12);
        segment.append(char(k + 1));
        segment.append(char(count));
        segment.append(profile.mid(qsizetype(k) * maxSegmentData, maxSegmentData));
        segments.append({0xE2, segment});
    }
    return segments;
}

QByteArray exifBlockIn(const QByteArray &head)
{
    const auto *d = reinterpret_cast<const uchar *>(head.constData());
    const qsizetype size = head.size();
    if (size < 4 || d[0] != 0xFF || d[1] != 0xD8)
        return QByteArray();
    qsizetype pos = 2;
    while (pos + 4 <= size) {
        if (d[pos] != 0xFF)
            return QByteArray();
        const uchar marker = d[pos + 1];
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            return QByteArray();
        const qsizetype length = (qsizetype(d[pos + 2]) << 8) | d[pos + 3];
        // The length counts its own two bytes, so a smaller value is malformed and would make
        // length - 2 negative below.
        if (length < 2)
            return QByteArray();
        // An EXIF segment cut off by the end of the head is passed over, which also ends the walk.
        if (marker == 0xE1 && pos + 2 + length <= size) {
            const QByteArray data = head.mid(pos + 4, length - 2);
            if (data.startsWith(exifHeader()))
                return data.mid(exifHeader().size());
        }
        pos += 2 + length;
    }
    return QByteArray();
}

QByteArray exifBlockIn(QIODevice *device)
{
    if (!device)
        return QByteArray();
    if (device->isSequential())
        return exifBlockIn(device->peek(1 << 20));
    const qint64 start = device->pos();
    // A failed seek gives an empty array, which the size checks on the results treat like the end
    // of the data.
    const auto readAt = [&](qint64 at, qint64 count) { return device->seek(at) ? device->read(count) : QByteArray(); };
    QByteArray block;
    const QByteArray soi = readAt(start, 2);
    if (soi.size() == 2 && uchar(soi[0]) == 0xFF && uchar(soi[1]) == 0xD8) {
        qint64 pos = start + 2;
        while (true) {
            const QByteArray head = readAt(pos, 4);
            if (head.size() < 4 || uchar(head[0]) != 0xFF)
                break;
            const uchar marker = uchar(head[1]);
            if (marker == 0xFF) { // fill byte
                ++pos;
                continue;
            }
            if (marker == 0xDA || marker == 0xD9)
                break;
            const qint64 length = (qint64(uchar(head[2])) << 8) | uchar(head[3]);
            if (length < 2)
                break;
            if (marker == 0xE1) {
                const QByteArray data = readAt(pos + 4, length - 2);
                if (data.startsWith(exifHeader())) {
                    block = data.mid(exifHeader().size());
                    break;
                }
            }
            pos += 2 + length;
        }
    }
    // Reached from each break above, so the position is restored whether or not a block was found.
    device->seek(start);
    return block;
}

} // namespace FhJpegSegments
