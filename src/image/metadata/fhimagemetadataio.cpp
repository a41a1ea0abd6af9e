/*
 * Carries values between an image's metadata record and its EXIF block and XMP packet. On import
 * the block is stored and parsed and its values go into the record, several of them only when a
 * switch allows it; the parsed directories stay there for the later Adobe RGB test. On export a
 * copy of the stored block is opened for reading and writing, and entries it already has are
 * overwritten, so its length and offsets hold. XMP goes through the record's mapper, which is made
 * when missing.
 */
#include "fhimagemetadataio.h"

#include "fhbuildinfo.h"
#include "fhimage.h"
#include "fhimagemetadata.h"
#include "fhimagemetadatarecord.h"
#include "fhimageoptions.h"
#include "fhimagereaderwriterjpeg.h"
#include "fhsettingkeys.h"
#include "fhtiffifd.h"
#include "fhtiledimage.h"
#include "fhxmpmapper.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <cmath>
#include <numeric>

// Q_INIT_RESOURCE must be expanded outside any namespace, hence this global function; without the
// call, resources linked from a static library may not be registered.
static void initMetadataResources()
{
    Q_INIT_RESOURCE(fhmetadata);
}

namespace {
const char adobeRgbResource[] = ":/resources/AdobeRGB1998.icc";
const char exifDateTimeFormat[] = "yyyy:MM:dd HH:mm:ss";

bool setting(const FhSettingKey<bool> &key)
{
    return FhImageOptions::current().readsMetadata(key);
}

using FhImageMetadataRecord::recordOf;

QSharedPointer<FhXmpMapper> mapperOf(FhImageMetadata &record)
{
    if (!record.xmpMapper)
        record.xmpMapper = QSharedPointer<FhXmpMapper>::create();
    return record.xmpMapper;
}

// Fractions compared after reduction, so 640/1000 equals 64/100.
bool sameRational(const FhTiffRational &a, qint32 numerator, qint32 denominator)
{
    auto reduce = [](qint64 n, qint64 d) {
        const qint64 g = std::gcd(n, d);
        // std::gcd is never negative, so signs stay where they are, and it is 0 only for 0/0,
        // which is kept undivided. 3290/10000 becomes 329/1000.
        return g == 0 ? QPair<qint64, qint64>(n, d) : QPair<qint64, qint64>(n / g, d / g);
    };
    return reduce(a.numerator, a.denominator) == reduce(numerator, denominator);
}

bool matches(const QList<FhTiffRational> &values, const QList<QPair<qint32, qint32>> &expected)
{
    if (values.size() != expected.size())
        return false;
    for (int i = 0; i < values.size(); ++i) {
        if (!sameRational(values[i], expected[i].first, expected[i].second))
            return false;
    }
    return true;
}

// The pose directory of the maker note, when the maker note has one and it
// was read completely; null otherwise.
QSharedPointer<FhTiffIFD> poseDirectoryOf(FhTiffIFD *exifDirectory)
{
    QSharedPointer<FhTiffIFD> makerNote = exifDirectory->makerNoteDirectory();
    if (!makerNote)
        return {};
    // A directory cut short still holds the entries read before the break; the flag keeps such a
    // partial pose from being imported or patched.
    bool complete = false;
    QSharedPointer<FhTiffIFD> pose = makerNote->poseDirectory(&complete);
    if (!pose || !complete)
        return {};
    return pose;
}

void importPose(FhImageMetadata &record, FhTiffIFD *exifDirectory)
{
    const QSharedPointer<FhTiffIFD> pose = poseDirectoryOf(exifDirectory);
    if (!pose)
        return;
    // A pose directory without a heading sets it to 0 rather than keeping an earlier value; an
    // undefined fraction (denominator 0) leaves the old one.
    if (FhTiffIFDEntry *heading = pose->entry(FhTiffTag::PoseHeading)) {
        const FhTiffRational r = heading->rational();
        if (r.denominator != 0)
            record.heading = rationalToDouble(r);
    } else {
        record.heading = 0;
    }
    // The first angle is the roll, the second the pitch; exportPose writes them in the same order.
    // Each is taken on its own, so one bad fraction does not cost the other.
    const QList<FhTiffRational> angles = pose->poseAngles();
    if (angles.size() >= 2) {
        auto usable = [](const FhTiffRational &r) {
            if (r.denominator == 0)
                return false;
            const double v = rationalToDouble(r);
            return v > -360 && v < 360;
        };
        if (usable(angles[0]))
            record.roll = rationalToDouble(angles[0]);
        if (usable(angles[1]))
            record.pitch = rationalToDouble(angles[1]);
    }
}

void exportPose(const FhImageMetadata &record, FhTiffIFD *exifDirectory)
{
    const QSharedPointer<FhTiffIFD> pose = poseDirectoryOf(exifDirectory);
    if (!pose)
        return;
    const double heading = FhImageMetadataIO::reducedHeading(record.heading);
    if (FhTiffIFDEntry *e = pose->entry(FhTiffTag::PoseHeading)) {
        const FhTiffRational old = e->rational();
        // The stored denominator is kept and sets the precision: heading 123.45 over 100 becomes
        // 12345/100, over 1 it becomes 123/1.
        e->setRational(qint32(std::lround(heading * old.denominator)), old.denominator);
        e->write();
    }
    if (FhTiffIFDEntry *e = pose->entry(FhTiffTag::PoseAngles)) {
        QList<FhTiffRational> angles = e->rationals();
        if (angles.size() >= 2) {
            angles[0].numerator = qint32(std::lround(angles[0].denominator * record.roll));
            angles[1].numerator = qint32(std::lround(angles[1].denominator * record.pitch));
            e->setRationals(angles);
            e->write();
        }
    }
}
} // namespace

namespace FhImageMetadataIO {

double reducedHeading(double heading)
{
    // Infinity would keep the loops below running for ever, and NaN would pass through them into
    // the exported fractions.
    if (!std::isfinite(heading))
        return 0;
    while (heading < 0)
        heading += 360;
    // 360 itself stays: -30 gives 330, 725 gives 5, 360 gives 360.
    while (heading > 360)
        heading -= 360;
    return heading;
}

QByteArray adobeRgbProfile()
{
    initMetadataResources();
    QFile file(QString::fromLatin1(adobeRgbResource));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void setExifData(FhImage *image, const QByteArray &block)
{
    FhImageMetadataSPtr recordPtr = recordOf(image);
    if (!recordPtr)
        return;
    FhImageMetadata &record = *recordPtr;
    record.exifBlock = block;
    QByteArray copy = block;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    record.exifMainDirectory.reset(new FhTiffIFD(&buffer));
    FhTiffIFD *main = record.exifMainDirectory.data();
    if (!main->readHeader()) {
        // Only the parsed form is dropped: the block itself stays stored, and the record's values
        // are left as they were.
        record.exifMainDirectory.reset();
        return;
    }

    // Kept whatever the switches say, unlike description below, which is replaced only by a
    // non-empty text.
    record.embeddedDescription = main->imageDescription();
    if (setting(FhMetadataSettings::exifReadTitle) && !main->documentName().isEmpty())
        record.title = main->documentName();
    if (setting(FhMetadataSettings::exifReadDescription) && !main->imageDescription().isEmpty())
        record.description = main->imageDescription();
    if (setting(FhMetadataSettings::exifReadArtist) && !main->artist().isEmpty())
        record.author = main->artist();
    if (setting(FhMetadataSettings::exifReadCopyright) && !main->copyright().isEmpty())
        record.copyright = main->copyright();
    const bool readDateTime = setting(FhMetadataSettings::exifReadDateTime);
    if (readDateTime && !main->dateTime().isEmpty())
        record.dateTimeText = main->dateTime();
    if (!main->make().isEmpty())
        record.camera = (main->make() + QLatin1Char(' ') + main->model()).trimmed();

    record.exifSubDirectory = main->exifDirectory();
    record.gpsDirectory = main->gpsDirectory();

    if (FhTiffIFD *exif = record.exifSubDirectory.data()) {
        if (readDateTime) {
            // The time the picture was taken counts first and the time it was digitized is the
            // substitute; the GPS time further down steps in when the record still has none.
            QDateTime taken = exif->dateTimeOriginal();
            if (!taken.isValid())
                taken = exif->dateTimeDigitized();
            if (taken.isValid())
                record.captureDateTime = taken;
        }
        importPose(record, exif);
    }

    // Runs after importPose, so a usable GPS direction replaces the heading of the pose directory.
    // Latitude and longitude become 0 when their entries are absent.
    if (setting(FhMetadataSettings::exifReadGps) && record.gpsDirectory) {
        FhTiffIFD *gps = record.gpsDirectory.data();
        record.latitude = gps->gpsLatitude();
        record.longitude = gps->gpsLongitude();
        if (FhTiffIFDEntry *direction = gps->entry(FhTiffTag::GpsImgDirection)) {
            const FhTiffRational r = direction->rational();
            if (r.denominator != 0)
                record.heading = rationalToDouble(r);
        }
        const double altitude = gps->gpsAltitude();
        // gpsAltitude() gives -1000000 without the entry and NaN for a zero denominator; both fail
        // this comparison, so the record's altitude stays.
        if (altitude > FhImageMetadata::altitudeKnownAbove)
            record.altitude = altitude;
        const QDateTime gpsTime = gps->gpsDateTime();
        if (gpsTime.isValid()) {
            record.gpsDateTime = gpsTime;
            if (!record.captureDateTime.isValid())
                record.captureDateTime = gpsTime;
        }
    }

    // EXIF keeps the thumbnail in the directory after the main one; a null array means that its
    // entries are missing.
    if (QSharedPointer<FhTiffIFD> next = main->nextDirectory()) {
        const QByteArray thumb = next->thumbnail();
        if (!thumb.isNull()) {
            FhImage preview;
            preview.loadFromData(thumb);
            image->setPreviewImage(preview.toQImage());
        }
    }
}

int exifOrientation(const QByteArray &block)
{
    QByteArray copy = block;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    FhTiffIFD main(&buffer);
    return main.readHeader() ? main.orientation() : -1;
}

void markUpright(FhImage *image)
{
    FhImageMetadataSPtr record = recordOf(image);
    if (!record || record->exifBlock.isEmpty())
        return;
    {
        // The buffer works directly on the stored array, so write() changes the record's own
        // bytes; the entry must exist, as none is added.
        QBuffer buffer(&record->exifBlock);
        buffer.open(QIODevice::ReadWrite);
        FhTiffIFD main(&buffer);
        if (main.readHeader()) {
            if (FhTiffIFDEntry *e = main.entry(FhTiffTag::Orientation)) {
                e->setInteger(1);
                e->write();
            }
        }
    }
    // The parsed directory holds its own copy of the value, which would otherwise still give the
    // old orientation to later look-ups.
    if (record->exifMainDirectory) {
        if (FhTiffIFDEntry *e = record->exifMainDirectory->entry(FhTiffTag::Orientation))
            e->setInteger(1);
    }
}

QByteArray exifData(FhImage *image)
{
    FhImageMetadataSPtr recordPtr = recordOf(image);
    if (!recordPtr)
        return QByteArray();
    const FhImageMetadata &record = *recordPtr;
    // Patches go into a copy: the record's block keeps the bytes it was read with, so each export
    // starts from them again.
    QByteArray copy = record.exifBlock;
    if (copy.isEmpty())
        return copy;
    {
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadWrite);
        FhTiffIFD main(&buffer);
        if (!main.readHeader())
            return record.exifBlock;

        // setText fills entries that exist and cuts to their stored length. An empty record text
        // blanks its entry, so old texts do not survive in the output.
        main.setText(FhTiffTag::DocumentName, record.title);
        main.setText(FhTiffTag::Copyright, record.copyright);
        main.setText(FhTiffTag::ImageDescription, record.description);
        main.setText(FhTiffTag::Artist, record.author);
        main.setText(FhTiffTag::DateTime, record.dateTimeText);
        main.setText(FhTiffTag::Software, QStringLiteral("%1 %2").arg(QLatin1String(FhBuildInfo::applicationName),
                                                                      QLatin1String(FhBuildInfo::version)));

        if (QSharedPointer<FhTiffIFD> exif = main.exifDirectory()) {
            exif->setPixelSize(quint32(qMax(0, image->width())), quint32(qMax(0, image->height())));
            if (record.captureDateTime.isValid()) {
                exif->setDateTimeEntry(FhTiffTag::DateTimeOriginal, record.captureDateTime);
                exif->setDateTimeEntry(FhTiffTag::DateTimeDigitized, record.captureDateTime);
            }
            exportPose(record, exif.data());
        }

        if (QSharedPointer<FhTiffIFD> gps = main.gpsDirectory()) {
            gps->setGpsCoordinate(FhTiffTag::GpsLatitude, record.latitude);
            gps->setGpsCoordinate(FhTiffTag::GpsLongitude, record.longitude);
            // An unknown altitude has its entry renumbered, not zeroed, as 0 would read as sea
            // level.
            if (record.altitude > FhImageMetadata::altitudeKnownAbove)
                gps->setGpsAltitude(record.altitude);
            else
                gps->hideGpsAltitude();
            if (FhTiffIFDEntry *direction = gps->entry(FhTiffTag::GpsImgDirection)) {
                // Hundredths of a degree: 123.456 becomes 12346/100. Reducing first keeps the
                // product within qint32, at most 36000.
                direction->setRational(qint32(std::lround(reducedHeading(record.heading) * 100)), 100);
                direction->write();
            }
        }

        if (QSharedPointer<FhTiffIFD> next = main.nextDirectory()) {
            // The old length caps the new thumbnail, since the block cannot grow.
            FhTiffIFDEntry *length = next->entry(FhTiffTag::JpegInterchangeFormatLength);
            if (length && next->hasEntry(FhTiffTag::JpegInterchangeFormat)) {
                const int w = image->width();
                const int h = image->height();
                QSize size;
                // The longer side gets 160 pixels: 4000 x 2000 gives 160 x 80. A 10000 x 50 strip
                // gives height 0, an empty size, and thus no thumbnail.
                if (w > 0 && h > 0)
                    size = w > h ? QSize(160, int(qint64(h) * 160 / w)) : QSize(int(qint64(w) * 160 / h), 160);
                const QByteArray thumb = size.isEmpty() ? QByteArray()
                                                        : thumbnailJpeg(image, size, int(length->integer()));
                // Empty bytes are written too: they overwrite the old thumbnail with zeros, so it
                // cannot show a picture that has since changed.
                next->writeThumbnail(thumb);
            }
        }
        buffer.close();
    }
    return copy;
}

QByteArray thumbnailJpeg(FhImage *image, const QSize &size, int maxBytes)
{
    if (!image || size.isEmpty())
        return QByteArray();
    QImage picture;
    if (image->isTiled()) {
        auto *tiled = static_cast<FhTiledImage *>(image);
        picture = tiled->levelCount() > 0 ? tiled->levelToQImage(tiled->levelCount() - 1) : tiled->toQImage();
    } else {
        picture = image->toQImage();
    }
    if (picture.isNull())
        return QByteArray();
    FhImage thumb(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    thumb.writerOptions().insert("nometadata", true);
    QByteArray bytes;
    // Highest quality first, so the first result that fits is the best of the 17 tried.
    for (int quality = 85; quality >= 5; quality -= 5) {
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        FhImageReaderWriterJpeg codec(&thumb, quality, true);
        thumb.writerOptions().insert("quality", quality);
        codec.write(&buffer, FhProgressSPtr());
        buffer.close();
        if (bytes.size() <= maxBytes)
            return bytes;
    }
    return QByteArray();
}

void assignAdobeRgbProfile(FhImage *image)
{
    FhImageMetadataSPtr record = recordOf(image);
    if (!record || !record->exifMainDirectory || !record->exifSubDirectory)
        return;
    // colorSpace() gives 0 for an absent tag, so a block that says nothing about its colours ends
    // here. 65535 is EXIF's value for uncalibrated.
    if (record->exifSubDirectory->colorSpace() != 65535)
        return;
    FhTiffIFD *main = record->exifMainDirectory.data();
    // The colour space alone names no profile: white point, primaries and coefficients must all
    // match in number and order, and an absent tag gives an empty list, which fails.
    if (!matches(main->whitePoint(), {{313, 1000}, {329, 1000}}))
        return;
    if (!matches(main->primaryChromaticities(),
                 {{64, 100}, {33, 100}, {21, 100}, {71, 100}, {15, 100}, {6, 100}}))
        return;
    if (!matches(main->yCbCrCoefficients(), {{299, 1000}, {587, 1000}, {114, 1000}}))
        return;
    qDebug() << "Assigning Adobe RGB profile";
    const QByteArray profile = adobeRgbProfile();
    if (!profile.isEmpty())
        image->setIccProfile(profile);
}

void setXmpData(FhImage *image, const QByteArray &packet)
{
    FhImageMetadataSPtr record = recordOf(image);
    if (!record)
        return;
    // Stored as well as imported, so that xmpData can later start from the packet as it was read.
    record->xmpPacket = packet;
    mapperOf(*record)->importXmp(packet, *record);
}

QByteArray xmpData(FhImage *image, bool full)
{
    FhImageMetadataSPtr record = recordOf(image);
    if (!record)
        return QByteArray();
    return mapperOf(*record)->exportXmp(full ? record->xmpPacket : QByteArray(), *record);
}

} // namespace FhImageMetadataIO
