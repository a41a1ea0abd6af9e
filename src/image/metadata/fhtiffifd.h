#pragma once
// One image file directory of a TIFF-structured block (the layout EXIF uses):
// typed access to its entries, the sub-directories the program cares about
// (Exif, GPS, thumbnail, maker-note pose) and in-place patching of values.
// It never adds, removes or moves entries and never changes a length.
// The device is not owned; sub-directories share it with their parent.

#include "fhtiffifdentry.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

class QIODevice;
class FhTiffIFD;

struct FhTiffRational
{
    qint32 numerator = 0;
    qint32 denominator = 1;
};

// numerator / denominator, not-a-number for a zero denominator.
double rationalToDouble(const FhTiffRational &rational);

namespace FhTiffTag {
enum : quint16 {
    GpsLatitudeRef = 1,
    GpsLatitude = 2,
    GpsLongitudeRef = 3,
    GpsLongitude = 4,
    GpsAltitudeRef = 5,
    GpsAltitude = 6,
    GpsTimeStamp = 7,
    GpsImgDirection = 17,
    GpsDateStamp = 29,
    PoseAngles = 3,
    PoseHeading = 4,
    DocumentName = 269,
    ImageDescription = 270,
    Make = 271,
    Model = 272,
    Orientation = 274,
    Software = 305,
    DateTime = 306,
    Artist = 315,
    WhitePoint = 318,
    PrimaryChromaticities = 319,
    JpegInterchangeFormat = 513,
    JpegInterchangeFormatLength = 514,
    YCbCrCoefficients = 529,
    HiddenGpsAltitudeRef = 4101,
    HiddenGpsAltitude = 4102,
    PoseDirectory = 16385,
    Copyright = 33432,
    ExifIfd = 34665,
    GpsIfd = 34853,
    DateTimeOriginal = 36867,
    DateTimeDigitized = 36868,
    MakerNote = 37500,
    ColorSpace = 40961,
    PixelXDimension = 40962,
    PixelYDimension = 40963,
};
}

class FhTiffIFD
{
public:
    explicit FhTiffIFD(QIODevice *device);
    virtual ~FhTiffIFD();

    FhTiffIFD(const FhTiffIFD &) = delete;
    FhTiffIFD &operator=(const FhTiffIFD &) = delete;

    bool readHeader();
    bool readDirectory();

    quint16 readUInt16();
    quint32 readUInt32();

    QSharedPointer<FhTiffIFD> exifDirectory();
    QSharedPointer<FhTiffIFD> gpsDirectory();
    QSharedPointer<FhTiffIFD> nextDirectory();
    QSharedPointer<FhTiffIFD> makerNoteDirectory();
    // complete (optional) tells whether the directory was read completely;
    // callers use the directory only then.
    QSharedPointer<FhTiffIFD> poseDirectory(bool *complete = nullptr);
    QByteArray thumbnail();

    // Typed reads; absent entries give the documented defaults.
    FhTiffIFDEntry *entry(quint16 tag) const;
    bool hasEntry(quint16 tag) const { return entries.contains(tag); }
    QString text(quint16 tag) const;
    QString documentName() const { return text(FhTiffTag::DocumentName).trimmed(); }
    QString imageDescription() const { return text(FhTiffTag::ImageDescription).trimmed(); }
    QString make() const { return text(FhTiffTag::Make).trimmed(); }
    QString model() const { return text(FhTiffTag::Model).trimmed(); }
    QString dateTime() const { return text(FhTiffTag::DateTime).trimmed(); }
    QString artist() const { return text(FhTiffTag::Artist).trimmed(); }
    QString copyright() const { return text(FhTiffTag::Copyright).trimmed(); }
    QDateTime dateTimeOriginal() const;
    QDateTime dateTimeDigitized() const;
    int orientation() const;
    int colorSpace() const;
    QList<FhTiffRational> whitePoint() const;
    QList<FhTiffRational> primaryChromaticities() const;
    QList<FhTiffRational> yCbCrCoefficients() const;
    double gpsLatitude() const;
    double gpsLongitude() const;
    double gpsAltitude() const;
    double gpsImgDirection() const;
    bool hasGpsImgDirection() const { return hasEntry(FhTiffTag::GpsImgDirection); }
    QDateTime gpsDateTime() const;
    double poseHeading() const;
    QList<FhTiffRational> poseAngles() const;

    double gpsCoordinate(const FhTiffIFDEntry *entry) const;
    int gpsTimeOfDay(const FhTiffIFDEntry *entry) const;

    // In-place writes; they need a writable device and keep its position.
    void setText(quint16 tag, const QString &text);
    void setDateTimeEntry(quint16 tag, const QDateTime &dateTime);
    void setPixelSize(quint32 width, quint32 height);
    void setGpsCoordinate(quint16 tag, double degrees);
    void setGpsAltitude(double metres);
    void hideGpsAltitude();
    void writeThumbnail(const QByteArray &bytes);

    // Byte-order helpers shared with the entries.
    quint16 toUInt16(const char *bytes) const;
    quint32 toUInt32(const char *bytes) const;
    void putUInt16(char *bytes, quint16 value) const;
    void putUInt32(char *bytes, quint32 value) const;
    // Writes bytes at a position, restoring the device position afterwards.
    bool writeAt(qint64 position, const QByteArray &bytes);
    // Seeks only inside the device, so a bad offset can never grow a buffer.
    bool seekInside(qint64 position);
    bool isWritable() const;

    QPointer<QIODevice> device;
    QMap<quint16, FhTiffIFDEntry *> entries;
    bool littleEndian = false;
    quint32 nextDirectoryOffset = 0;

    static constexpr int maxEntries = 1000;
    static constexpr quint32 maxValues = 99999;
    static constexpr qint64 maxValueBytes = 9999999;

private:
    QSharedPointer<FhTiffIFD> subDirectoryAt(qint64 offset, bool *complete = nullptr);
    void moveEntry(quint16 from, quint16 to);
};
