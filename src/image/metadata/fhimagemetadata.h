#pragma once
// The descriptive metadata every image carries: texts, dates, GPS position,
// camera pose and panorama view, plus the raw EXIF block and XMP packet as
// read. Owned by its FhImage through a shared pointer (level views and copies
// share it); readers fill it, writers patch the stored blocks from it.

#include <QByteArray>
#include <QDateTime>
#include <QPoint>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QStringList>

class FhTiffIFD;
class FhXmpMapper;

class FhImageMetadata
{
public:
    FhImageMetadata();
    ~FhImageMetadata();

    // Copies the values that travel with a picture from one image to another
    // (texts, dates, position, pose, panorama view and the raw blocks); the
    // file-specific ones (embedded description, camera, information, GPS time,
    // parsed directories, mapper) stay as they are.
    void copyValuesFrom(const FhImageMetadata &other);

    // Drops the directories parsed at import; the values and raw blocks stay.
    void clearBlocks();

    // Used by renderers of a complete panorama before they save it.
    void setPanoramaSize(bool writePanoramaTags, const QSize &size);

    QString description;
    QString embeddedDescription;
    QString camera;
    QString title;
    QString author;
    QString copyright;
    QString dateTimeText;
    QString source;
    QString information;
    QStringList tags;
    QDateTime captureDateTime;
    QDateTime gpsDateTime;
    double latitude = 0;
    double longitude = 0;
    double altitude = unknownAltitude; // below -10000 means unknown
    double heading = 0;
    double pitch = 0;
    double roll = 0;
    bool writePanoramaTags = false;
    double initialViewHeading = 0;
    double initialViewPitch = 0;
    double initialHorizontalFov = 0; // above 1: an initial view is present
    QSize fullPanoramaSize;
    QSize croppedAreaSize;
    QPoint croppedAreaOffset;
    QByteArray xmpPacket;
    QByteArray exifBlock; // TIFF structure, starting with its byte-order mark
    QSharedPointer<FhTiffIFD> exifMainDirectory;
    QSharedPointer<FhTiffIFD> exifSubDirectory;
    QSharedPointer<FhTiffIFD> gpsDirectory;
    QSharedPointer<FhXmpMapper> xmpMapper;

    static constexpr double unknownAltitude = -1000000;
    static constexpr double altitudeKnownAbove = -10000;
};

using FhImageMetadataSPtr = QSharedPointer<FhImageMetadata>;
