#pragma once
// Application segments of the JPEG codec: their fixed headers and how data
// longer than one segment is cut into several. The library adds marker and
// length field; these helpers give the segment contents after the length.

#include <QByteArray>
#include <QList>
#include <QPair>

class QIODevice;

namespace FhJpegSegments {

// "Exif" and two zero bytes.
QByteArray exifHeader();
// The XMP namespace identifier of the XMP basic schema and a zero byte.
QByteArray xmpHeader();
// The program's own image-properties segment: "FHImage" and a zero byte.
QByteArray propertiesHeader();

inline constexpr int iccHeaderSize = 14;
inline constexpr int maxSegmentData = 65519;

// (marker, contents) pairs: the data in pieces of at most 65519 bytes, each
// behind the whole header. Empty data gives no segment.
QList<QPair<int, QByteArray>> split(int marker, const QByteArray &header, const QByteArray &data);

// APP2 segments of an ICC profile: "ICC_PROFILE", a zero byte, chunk number
// (from 1) and chunk count, then up to 65519 bytes of the profile.
QList<QPair<int, QByteArray>> iccSegments(const QByteArray &profile);

// The EXIF block (after its header) of the first EXIF segment among the
// leading bytes of a file, found by walking its segments up to the first
// scan; empty when there is none within them.
QByteArray exifBlockIn(const QByteArray &head);
// The same, read from the device's current position to the first scan
// however many segments come before it (one of another program's previews
// may be megabytes), the position kept; a sequential device is peeked.
QByteArray exifBlockIn(QIODevice *device);

} // namespace FhJpegSegments
