#include "fhjpegsegments.h"

namespace FhJpegSegments {

QByteArray exifHeader()
{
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

} // namespace FhJpegSegments
