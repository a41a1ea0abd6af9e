#pragma once
// Moves an image's metadata record to and from the blocks stored in files:
// the EXIF import and the in-place EXIF export (with its regenerated
// thumbnail), the Adobe RGB detection from EXIF values, and the XMP entry
// points. Readers and writers of every format call these; FhImage's own
// metadata operations forward here.

#include <QByteArray>
#include <QSize>

class FhImage;

namespace FhImageMetadataIO {

// Stores the block (TIFF structure, without the "Exif" prefix) and imports
// its values according to the "fhimage/exif/..." switches.
void setExifData(FhImage *image, const QByteArray &block);

// The Orientation (tag 274) of a block as setExifData takes it; -1 when the
// tag is absent or the block does not parse.
int exifOrientation(const QByteArray &block);

// Says in the stored block that the pixels stand as they are to be shown
// (Orientation 1): for a reader that has turned them as the block said.
void markUpright(FhImage *image);

// The stored block patched in place with the record's current values; empty
// without a stored block, unchanged when it does not parse.
QByteArray exifData(FhImage *image);

// The image scaled to exactly size as a JPEG of at most maxBytes (qualities
// 85, 80, ..., 5); empty when no quality fits.
QByteArray thumbnailJpeg(FhImage *image, const QSize &size, int maxBytes);

// Gives the image the built-in Adobe RGB (1998) profile when its EXIF values
// describe Adobe RGB.
void assignAdobeRgbProfile(FhImage *image);

// Stores the packet and imports it according to the "fhimage/xmp/..." switches.
void setXmpData(FhImage *image, const QByteArray &packet);

// The record's values as an XMP packet, starting from the stored packet when
// full is true, from an empty packet otherwise.
QByteArray xmpData(FhImage *image, bool full);

// The heading brought into 0 .. 360 degrees.
double reducedHeading(double heading);

// The built-in Adobe RGB (1998) profile.
QByteArray adobeRgbProfile();

} // namespace FhImageMetadataIO
