/*
 * Builds small EXIF blocks tag by tag, imports them into an image's metadata record through
 * FhImageMetadataIO, and checks both the decoded values and the block that export produces. The
 * record keeps the raw block beside the decoded values; export returns a patched copy of those
 * bytes and leaves the stored ones alone. SampleBlock supplies input, recordField lets a data row
 * name a record field as text, and Parsed reads exported bytes again so that tests judge them tag
 * by tag. The last two tests exchange real JPEG files with exiftool and are skipped without it.
 * Settings and current options are process-wide, so init resets them before a test runs.
 */
#include "exifblockbuilder.h"
#include "fhimage.h"
#include "fhimagemetadata.h"
#include "fhimageoptions.h"
#include "fhimagemetadataio.h"
#include "fhimagereaderwriterjpeg.h"
#include "fhtiffifd.h"
#include "fhtiledimage.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
using R = ExifBlockBuilder::Rational;

// A camera-like block: first directory with texts, Exif and GPS
// sub-directories and optionally a maker note pose and a thumbnail.
struct SampleBlock
{
    // The defaults give a block with capture dates and GPS data but no pose and no thumbnail;
    // tests flip single switches to force a fallback. withAltitude, withDirection and withGpsDate
    // matter only while withGps is set, because build adds their tags inside the GPS branch.
    bool withGps = true;
    bool withAltitude = true;
    bool withOriginal = true;
    bool withDigitized = true;
    bool withGpsDate = false;
    bool withPose = false;
    bool withDirection = true;
    int thumbnailBytes = 0;
    // The outer blanks are there to be trimmed: import must yield "Entrance".
    QByteArray description = "  Entrance  ";

    // Index 0 is the first directory and addDirectory returns the index for filling a further one.
    // Such a directory is reached through a pointer entry (34665 for Exif, 34853 for GPS), through
    // the maker note, or through next for the thumbnail.
    QByteArray build() const
    {
        ExifBlockBuilder b(true);
        b.ascii(0, 269, "Hall");
        b.ascii(0, 270, description);
        b.ascii(0, 271, "Fern");
        b.ascii(0, 272, "X1 ");
        // The field is 24 bytes wide, so the 13 characters of "Halvora 7.0.7" that export writes
        // here fit without being cut.
        b.asciiFixed(0, 305, "Software placeholder", 24);
        b.ascii(0, 306, "2021:07:04 10:11:12");
        b.ascii(0, 315, "Ana");
        b.ascii(0, 33432, "(c) Ana");
        const int exif = b.addDirectory();
        b.pointer(0, 34665, exif);
        if (withOriginal)
            b.ascii(exif, 36867, "2021:07:04 10:11:12");
        if (withDigitized)
            b.ascii(exif, 36868, "2020:01:02 03:04:05");
        // Width and height start as 1, which no test image has, so a size patched in by export
        // cannot be mistaken for the old value.
        b.longs(exif, 40962, {1});
        b.longs(exif, 40963, {1});
        if (withPose) {
            const int maker = b.addDirectory();
            const int pose = b.addDirectory();
            // The maker note's own directory starts behind this 6-byte prefix. The reader opens it
            // only if the prefix has its two zero bytes in a row.
            b.makerNote(exif, QByteArray("abc\0\0\0", 6), maker);
            b.pointer(maker, 16385, pose);
            b.rationals(pose, 4, {{1000, 10}});
            // Roll comes first, then pitch: 15/10 = 1.5 and -25/10 = -2.5. The last argument is
            // the TIFF type 10, a signed rational, which the negative pitch needs. The heading
            // above is 1000/10 = 100 degrees.
            b.rationals(pose, 3, {{15, 10}, {-25, 10}}, 10);
        }
        if (withGps) {
            const int gps = b.addDirectory();
            b.pointer(0, 34853, gps);
            // The fractions carry no sign; the letter does. 48/1, 30/1, 0/1 is 48 + 30/60 = 48.5
            // and S makes it -48.5, while 8/1, 15/1, 0/1 with E is 8 + 15/60 = 8.25.
            b.asciiFixed(gps, 1, "S", 2);
            b.rationals(gps, 2, {{48, 1}, {30, 1}, {0, 1}});
            b.asciiFixed(gps, 3, "E", 2);
            b.rationals(gps, 4, {{8, 1}, {15, 1}, {0, 1}});
            if (withAltitude) {
                // Reference 0 means above sea level, so the height is +1234/10 = 123.4.
                b.byteValue(gps, 5, 0);
                b.rationals(gps, 6, {{1234, 10}});
            }
            if (withDirection)
                b.rationals(gps, 17, {{2705, 10}});
            if (withGpsDate) {
                // GPS keeps the time of day and the date in separate tags, so both are added
                // together; they give 08:30:00 UTC on the day below.
                b.rationals(gps, 7, {{8, 1}, {30, 1}, {0, 1}});
                b.ascii(gps, 29, "2021:07:04");
            }
        }
        if (thumbnailBytes > 0) {
            const int thumb = b.addDirectory();
            b.next(0, thumb);
            // The filler 0x55 is no JPEG data, so a thumbnail that decodes after export must have
            // been written anew.
            b.thumbnail(thumb, QByteArray(thumbnailBytes, '\x55'));
        }
        return b.build();
    }
};

// The directory of a block for checking written values.
struct Parsed
{
    // The order of the members matters: ifd holds a pointer to buffer and buffer one to bytes, and
    // members are initialised as declared and destroyed in reverse. The buffer has to be open
    // before readHeader can read from it.
    explicit Parsed(const QByteArray &block) : bytes(block), buffer(&bytes), ifd(&buffer)
    {
        buffer.open(QIODevice::ReadOnly);
        ok = ifd.readHeader();
    }
    QByteArray bytes;
    QBuffer buffer;
    FhTiffIFD ifd;
    bool ok = false;
};

// Looks the accessor up in a map that is built on the first call. A name missing from the map
// yields an empty std::function, and calling that throws, so a new fieldName in a data row needs
// an entry here too.
QVariant recordField(const FhImageMetadata &r, const QString &name)
{
    static const QMap<QString, std::function<QVariant(const FhImageMetadata &)>> fields = {
        {"title", [](const FhImageMetadata &m) { return QVariant(m.title); }},
        {"description", [](const FhImageMetadata &m) { return QVariant(m.description); }},
        {"embeddedDescription", [](const FhImageMetadata &m) { return QVariant(m.embeddedDescription); }},
        {"author", [](const FhImageMetadata &m) { return QVariant(m.author); }},
        {"copyright", [](const FhImageMetadata &m) { return QVariant(m.copyright); }},
        {"camera", [](const FhImageMetadata &m) { return QVariant(m.camera); }},
        {"dateTimeText", [](const FhImageMetadata &m) { return QVariant(m.dateTimeText); }},
        {"captureDateTime", [](const FhImageMetadata &m) { return QVariant(m.captureDateTime); }},
        {"latitude", [](const FhImageMetadata &m) { return QVariant(m.latitude); }},
        {"longitude", [](const FhImageMetadata &m) { return QVariant(m.longitude); }},
        {"altitude", [](const FhImageMetadata &m) { return QVariant(m.altitude); }},
        {"heading", [](const FhImageMetadata &m) { return QVariant(m.heading); }},
        {"pitch", [](const FhImageMetadata &m) { return QVariant(m.pitch); }},
        {"roll", [](const FhImageMetadata &m) { return QVariant(m.roll); }},
    };
    return fields.value(name)(r);
}
} // namespace

class TestFhImageMetadata : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, ahead of the first init. QSettings() finds its store by organisation and
    // application name, so both must be set before init clears it, or the clearing would hit
    // another store.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("HalvoraTests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_fhimagemetadata"));
    }
    // Qt Test calls this before every test function and every data row. Without the reset, a
    // switch turned off by one exifImport row would still be off in the next.
    void init()
    {
        QSettings().clear();
        FhImageOptions::setCurrent(FhImageOptions());
    }

    // switchedOff names the one option key to put into metadataNotRead; a row without a key reads
    // everything. fieldName has to be a key known to recordField.
    void exifImport_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QString>("switchedOff");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QVariant>("expected");

        const QByteArray sample = SampleBlock().build();
        // The three date variants peel off one source at a time. The plain sample has both Exif
        // dates and must give the original one (2021), without it the digitized one (2020) counts,
        // and without either the GPS date does.
        SampleBlock digitized;
        digitized.withOriginal = false;
        SampleBlock gpsDate;
        gpsDate.withOriginal = false;
        gpsDate.withDigitized = false;
        gpsDate.withGpsDate = true;
        SampleBlock noAltitude;
        noAltitude.withAltitude = false;
        // The direction is switched off here because a GPS direction wins over the pose heading:
        // this block gives 100 from the pose, while the next one, with both, gives 270.5.
        SampleBlock pose;
        pose.withPose = true;
        pose.withDirection = false;
        SampleBlock poseAndDirection;
        poseAndDirection.withPose = true;

        QTest::newRow("title-from-document-name") << sample << QString() << "title" << QVariant("Hall");
        QTest::newRow("description-trimmed") << sample << QString() << "description" << QVariant("Entrance");
        QTest::newRow("embedded-description-trimmed") << sample << QString() << "embeddedDescription"
                                                      << QVariant("Entrance");
        // This switch governs only the description field. The embedded description is filled from
        // the same tag regardless, hence the pair of rows.
        QTest::newRow("description-switch-off-keeps-description-empty")
            << sample << "fhimage/exif/readdescription" << "description" << QVariant(QString());
        QTest::newRow("description-switch-off-still-fills-embedded-description")
            << sample << "fhimage/exif/readdescription" << "embeddedDescription" << QVariant("Entrance");
        QTest::newRow("title-switch-off") << sample << "fhimage/exif/readtitle" << "title" << QVariant(QString());
        QTest::newRow("author-from-artist") << sample << QString() << "author" << QVariant("Ana");
        QTest::newRow("copyright") << sample << QString() << "copyright" << QVariant("(c) Ana");
        QTest::newRow("camera-is-make-and-model") << sample << QString() << "camera" << QVariant("Fern X1");
        QTest::newRow("date-time-text-unparsed") << sample << QString() << "dateTimeText"
                                                 << QVariant("2021:07:04 10:11:12");
        QTest::newRow("capture-from-date-time-original")
            << sample << QString() << "captureDateTime"
            << QVariant(QDateTime(QDate(2021, 7, 4), QTime(10, 11, 12), Qt::LocalTime));
        QTest::newRow("capture-from-date-time-digitized")
            << digitized.build() << QString() << "captureDateTime"
            << QVariant(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::LocalTime));
        // The Exif date texts name no zone and are expected as local time, whereas the GPS stamp
        // is expected in UTC.
        QTest::newRow("capture-from-gps-date-in-utc")
            << gpsDate.build() << QString() << "captureDateTime"
            << QVariant(QDateTime(QDate(2021, 7, 4), QTime(8, 30), Qt::UTC));
        QTest::newRow("date-switch-off") << sample << "fhimage/exif/readdatetime" << "captureDateTime"
                                         << QVariant(QDateTime());
        QTest::newRow("latitude-48/1-30/1-0/1-south-is-minus-48.5") << sample << QString() << "latitude"
                                                                    << QVariant(-48.5);
        QTest::newRow("longitude-east") << sample << QString() << "longitude" << QVariant(8.25);
        QTest::newRow("gps-switch-off") << sample << "fhimage/exif/readgps" << "latitude" << QVariant(0.0);
        QTest::newRow("altitude") << sample << QString() << "altitude" << QVariant(123.4);
        // Zero is a real altitude, so a missing one is marked by -1000000 instead. Latitude has no
        // such marker in these rows: with GPS reading off it is simply 0.
        QTest::newRow("altitude-absent-stays-unknown") << noAltitude.build() << QString() << "altitude"
                                                       << QVariant(-1000000.0);
        QTest::newRow("heading-from-gps-direction") << sample << QString() << "heading" << QVariant(270.5);
        QTest::newRow("heading-from-maker-note-pose") << pose.build() << QString() << "heading" << QVariant(100.0);
        QTest::newRow("gps-direction-overrides-pose-heading") << poseAndDirection.build() << QString() << "heading"
                                                              << QVariant(270.5);
        QTest::newRow("roll-from-pose") << pose.build() << QString() << "roll" << QVariant(1.5);
        QTest::newRow("pitch-from-pose") << pose.build() << QString() << "pitch" << QVariant(-2.5);
        // The byte after II is '+', which is 43, while a TIFF header needs 42 there. The explicit
        // length 11 keeps the bytes behind the embedded NUL, where a plain C string would end.
        QTest::newRow("not-a-block-imports-nothing") << QByteArray("II+\0garbage", 11) << QString() << "title"
                                                     << QVariant(QString());
    }

    void exifImport()
    {
        QFETCH(QByteArray, block);
        QFETCH(QString, switchedOff);
        QFETCH(QString, fieldName);
        QFETCH(QVariant, expected);
        if (!switchedOff.isEmpty()) {
            // The options must be current before setExifData runs, since the import decides at
            // that moment what to skip.
            FhImageOptions options;
            options.metadataNotRead.insert(switchedOff);
            FhImageOptions::setCurrent(options);
        }
        FhImage image;
        FhImageMetadataIO::setExifData(&image, block);
        // The raw block is kept byte for byte whatever is switched off, and even when it cannot be
        // parsed.
        QCOMPARE(image.metadata()->exifBlock, block);
        const QVariant value = recordField(*image.metadata(), fieldName);
        // Numbers come from divided fractions, so they get an absolute tolerance, which also works
        // where 0 is expected. Other types are compared as variants and must match in type;
        // QVariant("Hall") already holds a QString, as the text fields do.
        if (expected.typeId() == QMetaType::Double)
            QVERIFY2(qAbs(value.toDouble() - expected.toDouble()) < 1e-9, qPrintable(value.toString()));
        else
            QCOMPARE(value, expected);
    }

    // Export overwrites fields that exist in the block instead of laying the block out again. The
    // pose is switched on so that heading, roll and pitch have fields to be written into.
    void exifExportPatchesInPlace()
    {
        SampleBlock sample;
        sample.withPose = true;
        FhImage image(640, 320, 1, FhColorF(0.5f, 0.5f, 0.5f, 1));
        // The import comes first because it stores the block and fills the record; the assignments
        // below then make the two differ, which gives export something to patch.
        FhImageMetadataIO::setExifData(&image, sample.build());
        FhImageMetadata &record = *image.metadata();
        record.title = QStringLiteral("A much longer title than before");
        record.author = QStringLiteral("Al");
        record.latitude = 12.5;
        record.longitude = -3.25;
        record.heading = -90;
        record.roll = 0.5;
        record.pitch = -1.2;
        record.captureDateTime = QDateTime(QDate(2022, 2, 3), QTime(4, 5, 6));
        const QByteArray out = FhImageMetadataIO::exifData(&image);
        // An equal size shows that no field was moved or enlarged, so offsets stored elsewhere in
        // the block still hold.
        QCOMPARE(out.size(), record.exifBlock.size());

        Parsed p(out);
        QVERIFY(p.ok);
        // Texts never grow: "Hall" has room for 4 characters and its NUL.
        QCOMPARE(p.ifd.entry(269)->data, QByteArray("A mu\0", 5));
        // "Ana" with its NUL took four bytes. The shorter "Al" is filled up with zeros, so nothing
        // of the old name remains.
        QCOMPARE(p.ifd.entry(315)->data, QByteArray("Al\0\0", 4));
        QCOMPARE(p.ifd.text(305), QStringLiteral("Halvora 7.0.7"));
        QSharedPointer<FhTiffIFD> exif = p.ifd.exifDirectory();
        QCOMPARE(exif->entry(40962)->integer(), 640u);
        QCOMPARE(exif->entry(40963)->integer(), 320u);
        QCOMPARE(exif->dateTimeOriginal(), record.captureDateTime);
        QSharedPointer<FhTiffIFD> gps = p.ifd.gpsDirectory();
        // The sample lies south and east, the new position north and west. Getting 12.5 and -3.25
        // back therefore requires new reference letters as well as new fractions.
        QCOMPARE(gps->gpsLatitude(), 12.5);
        QCOMPARE(gps->gpsLongitude(), -3.25);
        // The record's -90 is stored as the equivalent -90 + 360 = 270, here and in the pose
        // directory.
        QCOMPARE(gps->gpsImgDirection(), 270.0);
        bool complete = false;
        QSharedPointer<FhTiffIFD> pose = exif->makerNoteDirectory()->poseDirectory(&complete);
        QVERIFY(complete);
        QCOMPARE(pose->poseHeading(), 270.0);
        // Index 0 is roll and index 1 is pitch, the order in which SampleBlock wrote them.
        QCOMPARE(rationalToDouble(pose->poseAngles().at(0)), 0.5);
        QCOMPARE(rationalToDouble(pose->poseAngles().at(1)), -1.2);
        // The stored block itself is untouched.
        QCOMPARE(record.exifBlock, sample.build());
    }

    // Setting the altitude to unknown must not destroy its place in the block, because an in-place
    // export could not add the tags again later.
    void unknownAltitudeIsHiddenAndRestored()
    {
        FhImage image(4, 4, 1, FhColorF(0, 0, 0, 1));
        FhImageMetadataIO::setExifData(&image, SampleBlock().build());
        image.metadata()->altitude = FhImageMetadata::unknownAltitude;
        const QByteArray hidden = FhImageMetadataIO::exifData(&image);
        {
            Parsed p(hidden);
            QSharedPointer<FhTiffIFD> gps = p.ifd.gpsDirectory();
            QVERIFY(!gps->hasEntry(6));
            // Hiding renumbers the tags by adding 4096: 6 becomes 4102 and its reference 5 becomes
            // 4101. The entries stay where they are, but a reader looking for 6 finds none.
            QVERIFY(gps->hasEntry(4102));
            QVERIFY(gps->hasEntry(4101));
        }
        // The hidden block is assigned directly, not imported, so the record's other values stay
        // as they were and only the altitude below changes.
        image.metadata()->exifBlock = hidden;
        image.metadata()->altitude = 250;
        const QByteArray restored = FhImageMetadataIO::exifData(&image);
        Parsed p(restored);
        QSharedPointer<FhTiffIFD> gps = p.ifd.gpsDirectory();
        QVERIFY(gps->hasEntry(6));
        QVERIFY(gps->hasEntry(5));
        QCOMPARE(gps->gpsAltitude(), 250.0);
    }

    // Export hands back bytes it cannot parse as they came, and an empty block stays empty.
    void exportOfUnparsableBlockIsUnchanged()
    {
        FhImage image;
        // Big-endian counterpart of the wrong magic number: 0x002b is 43. The blank after \x2b
        // also ends the hex escape, and the length 9 preserves the NUL.
        const QByteArray junk("MM\0\x2b junk", 9);
        image.metadata()->exifBlock = junk;
        QCOMPARE(FhImageMetadataIO::exifData(&image), junk);
        image.metadata()->exifBlock.clear();
        QVERIFY(FhImageMetadataIO::exifData(&image).isEmpty());
    }

    void thumbnailIsRegenerated()
    {
        SampleBlock sample;
        sample.thumbnailBytes = 5000;
        FhTiledImage image;
        // The 8000 x 4000 image is 2:1, so at a thumbnail width of 160 the height is 4000 * 160 /
        // 8000 = 80.
        QVERIFY(image.create(8000, 4000, 1, FhColorF(0.2f, 0.4f, 0.6f, 1)));
        FhImageMetadataIO::setExifData(&image, sample.build());
        const QByteArray out = FhImageMetadataIO::exifData(&image);
        Parsed p(out);
        QSharedPointer<FhTiffIFD> next = p.ifd.nextDirectory();
        QVERIFY(next);
        const QByteArray thumb = next->thumbnail();
        // The thumbnail keeps its old length of 5000 bytes, whatever the new JPEG needs, so its
        // entry and the block around it can stay in place.
        QCOMPARE(thumb.size(), 5000);
        // ff d8 is the marker that opens a JPEG stream.
        QVERIFY(thumb.startsWith("\xff\xd8"));
        FhImage decoded;
        QVERIFY(decoded.loadFromData(thumb));
        QCOMPARE(decoded.width(), 160);
        QCOMPARE(decoded.height(), 80);
        // Padded with zeros behind the new JPEG.
        QCOMPARE(thumb.at(4999), '\0');
    }

    // The last argument is the limit in bytes. If the picture cannot be encoded within it, the
    // result is empty, not cut off or too large; 100 bytes are too few here and 5000 are enough.
    void thumbnailJpegRespectsTheSizeLimit()
    {
        FhImage image(300, 200, 1, FhColorF(0.9f, 0.1f, 0.3f, 1));
        const QByteArray small = FhImageMetadataIO::thumbnailJpeg(&image, QSize(160, 106), 100);
        QVERIFY(small.isEmpty());
        const QByteArray fits = FhImageMetadataIO::thumbnailJpeg(&image, QSize(160, 106), 5000);
        QVERIFY(!fits.isEmpty());
        QVERIFY(fits.size() <= 5000);
    }

    void adobeRgbDetection_data()
    {
        QTest::addColumn<int>("colorSpace");
        QTest::addColumn<bool>("withExifDirectory");
        QTest::addColumn<quint32>("firstPrimaryDenominator");
        QTest::addColumn<bool>("assigned");
        // The rows vary one condition at a time. The second writes 640/1000 in place of 64/100 and
        // must still match, so fractions are compared by value; the last two keep the matching
        // numbers but lack the uncalibrated colour space or the directory holding it.
        QTest::newRow("uncalibrated-with-adobe-values") << 65535 << true << 100u << true;
        QTest::newRow("unreduced-fractions-compare-equal") << 65535 << true << 1000u << true;
        QTest::newRow("srgb-colour-space") << 1 << true << 100u << false;
        QTest::newRow("without-exif-directory-never") << 65535 << false << 100u << false;
    }

    void adobeRgbDetection()
    {
        QFETCH(int, colorSpace);
        QFETCH(bool, withExifDirectory);
        QFETCH(quint32, firstPrimaryDenominator);
        QFETCH(bool, assigned);
        ExifBlockBuilder b(false);
        b.rationals(0, 318, {{313, 1000}, {329, 1000}});
        // Keeps the first primary at 0.64 for both denominators: 640/1000 or 64/100.
        const quint32 numerator = firstPrimaryDenominator == 1000 ? 640 : 64;
        b.rationals(0, 319, {{numerator, firstPrimaryDenominator}, {33, 100}, {21, 100}, {71, 100}, {15, 100}, {6, 100}});
        b.rationals(0, 529, {{299, 1000}, {587, 1000}, {114, 1000}});
        if (withExifDirectory) {
            const int exif = b.addDirectory();
            b.pointer(0, 34665, exif);
            b.shorts(exif, 40961, {quint16(colorSpace)});
        }
        FhImage image;
        FhImageMetadataIO::setExifData(&image, b.build());
        // Runs after the import because it judges the image by the EXIF data attached there.
        FhImageMetadataIO::assignAdobeRgbProfile(&image);
        // Rows that expect no assignment need the profile to stay empty, so a false match fails as
        // well.
        QCOMPARE(!image.iccProfile().isEmpty(), assigned);
        if (assigned) {
            QCOMPARE(image.iccProfile(), FhImageMetadataIO::adobeRgbProfile());
            QCOMPARE(image.iccProfileDescription(), QStringLiteral("Adobe RGB (1998)"));
        }
    }

    // A copy takes over the values and the raw block, but not what was merely derived from the
    // source file: camera, information, embedded description, GPS time and the parsed directory.
    void copyRuleOfTheRecord()
    {
        FhImageMetadata source;
        source.title = QStringLiteral("t");
        source.embeddedDescription = QStringLiteral("embedded");
        source.camera = QStringLiteral("cam");
        source.information = QStringLiteral("info");
        source.latitude = 1.5;
        source.gpsDateTime = QDateTime::currentDateTimeUtc();
        source.exifBlock = "block";
        source.croppedAreaOffset = QPoint(3, 4);
        // The directory has no device and is never read; it only has to be non-null so that its
        // absence from the copy means something.
        source.exifMainDirectory.reset(new FhTiffIFD(nullptr));
        FhImageMetadata target;
        target.copyValuesFrom(source);
        QCOMPARE(target.title, source.title);
        QCOMPARE(target.latitude, 1.5);
        QCOMPARE(target.exifBlock, source.exifBlock);
        QCOMPARE(target.croppedAreaOffset, QPoint(3, 4));
        QVERIFY(target.embeddedDescription.isEmpty());
        QVERIFY(target.camera.isEmpty());
        QVERIFY(target.information.isEmpty());
        QVERIFY(!target.gpsDateTime.isValid());
        QVERIFY(!target.exifMainDirectory);
        // Despite the plural name, the raw exifBlock survives; what goes is the parsed directory.
        source.clearBlocks();
        QVERIFY(!source.exifMainDirectory);
        QCOMPARE(source.exifBlock, QByteArray("block"));
    }

    // The written file as another program sees it.
    void writtenJpegReadByExiftool()
    {
        const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
        if (exiftool.isEmpty())
            QSKIP("exiftool is not installed");
        QTemporaryDir dir;
        FhImage image(64, 32, 1, FhColorF(0.3f, 0.6f, 0.9f, 1));
        FhImageMetadataIO::setExifData(&image, SampleBlock().build());
        FhImageMetadata &record = *image.metadata();
        record.latitude = 12.5;
        record.longitude = -3.25;
        record.heading = -90;
        record.title = QStringLiteral("Grüße");
        // Supplies the panorama data that the GPano checks below look for in the XMP packet.
        record.setPanoramaSize(true, QSize(64, 32));
        const QString path = dir.filePath(QStringLiteral("pano.jpg"));
        QVERIFY(image.save(path));

        QProcess process;
        // -j prints JSON, -n prints plain numbers instead of formatted text, and -G1 prefixes tags
        // with their exact group, which tells the EXIF direction from the XMP one.
        process.start(exiftool, {QStringLiteral("-j"), QStringLiteral("-n"), QStringLiteral("-G1"), path});
        QVERIFY(process.waitForFinished(30000));
        // exiftool prints an array with one object per file. A tag it did not find converts to 0
        // or an empty string, so the comparisons below fail for it.
        const QJsonObject tags = QJsonDocument::fromJson(process.readAllStandardOutput()).array().at(0).toObject();
        QCOMPARE(tags.value("GPS:GPSLatitude").toDouble(), 12.5);
        QCOMPARE(tags.value("GPS:GPSLatitudeRef").toString(), QStringLiteral("N"));
        QCOMPARE(tags.value("GPS:GPSLongitudeRef").toString(), QStringLiteral("W"));
        QCOMPARE(tags.value("GPS:GPSImgDirection").toDouble(), 270.0);
        QCOMPARE(tags.value("XMP-exif:GPSImgDirection").toDouble(), 270.0);
        QCOMPARE(tags.value("XMP-GPano:ProjectionType").toString(), QStringLiteral("equirectangular"));
        // Going through QVariant accepts both a JSON boolean and a string, as each converts to
        // "true".
        QCOMPARE(tags.value("XMP-GPano:UsePanoramaViewer").toVariant().toString(), QStringLiteral("true"));
        QCOMPARE(tags.value("XMP-GPano:FullPanoWidthPixels").toInt(), 64);
        // The full title is checked in XMP only, since the EXIF title field has room for just four
        // characters.
        QCOMPARE(tags.value("XMP-dc:Title").toString(), QStringLiteral("Grüße"));
        QCOMPARE(tags.value("IFD0:Software").toString(), QStringLiteral("Halvora 7.0.7"));
        QCOMPARE(tags.value("ExifIFD:ExifImageWidth").toInt(), 64);
    }

    // A file tagged by another program reads back through both blocks.
    void jpegTaggedByExiftoolIsRead()
    {
        const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
        if (exiftool.isEmpty())
            QSKIP("exiftool is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tagged.jpg"));
        FhImage plain(48, 24, 1, FhColorF(0.5f, 0.5f, 0.5f, 1));
        // Must be set before saving: the file then starts without metadata of its own, and what is
        // read later comes from exiftool.
        plain.writerOptions().insert("nometadata", true);
        QVERIFY(plain.save(path));
        QProcess process;
        // The title and position are given only as EXIF and the pitch and subjects only as XMP, so
        // the record is complete only if both blocks are read and merged.
        process.start(exiftool, {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                                 QStringLiteral("-EXIF:DocumentName=Hall"), QStringLiteral("-EXIF:GPSLatitude=48.5"),
                                 QStringLiteral("-EXIF:GPSLatitudeRef=S"), QStringLiteral("-EXIF:GPSAltitude=321.5"),
                                 QStringLiteral("-EXIF:GPSAltitudeRef=0"),
                                 QStringLiteral("-XMP-GPano:ProjectionType=equirectangular"),
                                 QStringLiteral("-XMP-GPano:PosePitchDegrees=12.5"),
                                 QStringLiteral("-XMP-dc:Subject=hall"), QStringLiteral("-XMP-dc:Subject=door"), path});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        FhImage image;
        QVERIFY(image.load(path));
        const FhImageMetadata &record = *image.metadata();
        QCOMPARE(record.title, QStringLiteral("Hall"));
        // 48.5 with reference S, combined into one signed number.
        QCOMPARE(record.latitude, -48.5);
        QCOMPARE(record.altitude, 321.5);
        QCOMPARE(record.pitch, 12.5);
        // Repeated subjects become a list in the order they were given.
        QCOMPARE(record.tags, (QStringList{QStringLiteral("hall"), QStringLiteral("door")}));
        QVERIFY(!record.exifBlock.isEmpty());
        QVERIFY(!record.xmpPacket.isEmpty());
    }
};

// Starts the tests on a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestFhImageMetadata)
#include "tst_fhimagemetadata.moc"
