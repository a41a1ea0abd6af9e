/*
 * Copies and resets an image's metadata record. The stored blocks travel with the values, while
 * the directories parsed from them do not.
 */
#include "fhimagemetadata.h"

#include "fhtiffifd.h"
#include "fhxmpmapper.h"

// FhXmpMapper is only forward-declared in the header, so the record is built where the type is
// complete.
FhImageMetadata::FhImageMetadata()
    : xmpMapper(new FhXmpMapper)
{
}

FhImageMetadata::~FhImageMetadata() = default;

void FhImageMetadata::copyValuesFrom(const FhImageMetadata &other)
{
    if (&other == this)
        return;
    description = other.description;
    title = other.title;
    author = other.author;
    copyright = other.copyright;
    dateTimeText = other.dateTimeText;
    source = other.source;
    tags = other.tags;
    captureDateTime = other.captureDateTime;
    latitude = other.latitude;
    longitude = other.longitude;
    altitude = other.altitude;
    heading = other.heading;
    pitch = other.pitch;
    roll = other.roll;
    writePanoramaTags = other.writePanoramaTags;
    xmpPacket = other.xmpPacket;
    // The directories this record has parsed still belong to its earlier block;
    // FhImageMetadataIO::setExifData is what parses a new one.
    exifBlock = other.exifBlock;
    initialViewHeading = other.initialViewHeading;
    initialViewPitch = other.initialViewPitch;
    initialHorizontalFov = other.initialHorizontalFov;
    fullPanoramaSize = other.fullPanoramaSize;
    croppedAreaSize = other.croppedAreaSize;
    croppedAreaOffset = other.croppedAreaOffset;
}

void FhImageMetadata::clearBlocks()
{
    exifMainDirectory.reset();
    exifSubDirectory.reset();
    gpsDirectory.reset();
}

void FhImageMetadata::setPanoramaSize(bool writeTags, const QSize &size)
{
    // Equal full and cropped sizes with offset 0, 0 say that the picture covers the whole
    // panorama.
    writePanoramaTags = writeTags;
    fullPanoramaSize = size;
    croppedAreaSize = size;
    croppedAreaOffset = QPoint(0, 0);
}
