#pragma once
// Photoshop image resource blocks ("8BIM" lists): the thumbnail, ICC
// profile, EXIF data and XMP packet that PSD/PSB files keep in their image
// resource section and TIFF files in tag 34377. Reading applies a list to an
// image; building makes one from an image. Both leave ownership where it was.

#include <QByteArray>
#include <QtGlobal>

class FhImage;

namespace FhPsdImageResources {

// Resource ids the codecs handle.
enum : int { Thumbnail = 1036, IccProfile = 1039, ExifData = 1058, XmpPacket = 1060 };

inline constexpr int thumbnailHeaderSize = 28;
inline constexpr int thumbnailJpegQuality = 50;

// Applies a resource list to the image: the thumbnail becomes its preview,
// the profile its ICC profile, EXIF and XMP go to its metadata record. A list
// that does not begin with "8BIM" is ignored; a damaged block ends the walk,
// the blocks before it stay applied.
void readImageResources(FhImage *image, const QByteArray &list);

// A list built from the image: unless thumbnailOnly, the profile (when there
// is one) and the XMP packet (always, possibly empty); then the preview as a
// JPEG thumbnail when the image has one. Empty when nothing applied.
QByteArray imageResources(FhImage *image, bool thumbnailOnly);

// One block with an empty name, padded to an even data size.
QByteArray imageResourceBlock(int id, const QByteArray &data);

// The 28-byte header of a JPEG thumbnail of the given size and data length.
QByteArray thumbnailHeader(int width, int height, int jpegSize);

// Most significant byte first.
QByteArray bigEndian16(int value);
QByteArray bigEndian32(int value);
QByteArray bigEndian64(qint64 value);

} // namespace FhPsdImageResources
