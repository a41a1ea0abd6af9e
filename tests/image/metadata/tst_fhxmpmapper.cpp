/*
 * Runs the XMP mapper in both directions, from packet text into an image record and from a record
 * back into a packet, together with the number and coordinate helpers. Small packets are put
 * together as strings, imported, and one field of the record is looked up by name; exports are
 * parsed again with FhXmpDocument and one property is compared. The mapper is reached through the
 * record it fills or reads, so a test creates an FhImageMetadata first. The current FhImageOptions
 * are shared state that decides what an import may read, and they are reset before each data row.
 */
#include "fhimagemetadata.h"
#include "fhimageoptions.h"
#include "fhxmpdocument.h"
#include "fhxmpmapper.h"

#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

namespace {
namespace Ns = FhXmpNamespace;

// The attributes land inside the rdf:Description start tag and the elements between its tags, so
// simple properties go in the first argument and arrays or language alternatives in the second.
// The prefixes dc, xmp, exif, photoshop and GPano are declared here; a row that uses another
// prefix needs its declaration added, or the packet is not well-formed for a namespace-aware
// parser.
QByteArray packet(const QByteArray &attributes, const QByteArray &elements = QByteArray())
{
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           "<rdf:Description rdf:about=\"\""
           " xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\""
           " xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\""
           " xmlns:GPano=\"http://ns.google.com/photos/1.0/panorama/\" "
           + attributes + ">" + elements + "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

// The name carries its prefix, as in bag("dc:subject", {"a"}), which gives a dc:subject element
// around an rdf:Bag with one rdf:li. Items are inserted without escaping, so they must not contain
// markup characters such as & or <.
QByteArray bag(const char *name, const QStringList &items)
{
    QByteArray out = QByteArray("<") + name + "><rdf:Bag>";
    for (const QString &item : items)
        out += "<rdf:li>" + item.toUtf8() + "</rdf:li>";
    return out + "</rdf:Bag></" + name + ">";
}

// Lets a data row name the field it checks, since a table cannot hold a member access. A new field
// name in importXmp_data needs a branch here: the fallback is an invalid QVariant, which reads as
// 0.0 when converted to a double.
QVariant field(const FhImageMetadata &r, const QString &name)
{
    if (name == QLatin1String("latitude"))
        return r.latitude;
    if (name == QLatin1String("longitude"))
        return r.longitude;
    if (name == QLatin1String("altitude"))
        return r.altitude;
    if (name == QLatin1String("heading"))
        return r.heading;
    if (name == QLatin1String("pitch"))
        return r.pitch;
    if (name == QLatin1String("roll"))
        return r.roll;
    if (name == QLatin1String("title"))
        return r.title;
    if (name == QLatin1String("source"))
        return r.source;
    if (name == QLatin1String("tags"))
        return r.tags;
    if (name == QLatin1String("fullPanoramaSize"))
        return r.fullPanoramaSize;
    if (name == QLatin1String("captureDateTime"))
        return r.captureDateTime;
    return QVariant();
}

// Parses the exported bytes afresh, so the check depends on what was written and not on how the
// text is laid out. The marker for a missing property keeps it apart from one that is present but
// empty, and rows expecting a deletion compare against it.
QString propertyOf(const QByteArray &xmp, const char *ns, const QString &name)
{
    FhXmpDocument doc(xmp);
    QString value;
    if (!doc.property(ns, name, &value))
        return QStringLiteral("<absent>");
    return value;
}
} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table its namesake
// reads with QFETCH. The column names and types must match those fetches exactly.
class TestFhXmpMapper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The names must be set before the first QSettings object, because a default-constructed
        // QSettings takes its storage location from them.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("HalvoraTests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_fhxmpmapper"));
    }
    void init()
    {
        // Qt Test calls init() before every data row, not just once per function. Without the
        // reset, a row of importXmp that switches a setting off would leave it off for the rows
        // that follow.
        QSettings().clear();
        FhImageOptions::setCurrent(FhImageOptions());
    }

    void parseRational_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("ok");
        QTest::newRow("fraction") << QStringLiteral("1234/10") << 123.4 << true;
        // A zero denominator counts as readable and yields 0, so no division by zero reaches the
        // caller. A lone digit such as 7 is refused for its length although it is a number.
        QTest::newRow("zero-denominator-gives-0") << QStringLiteral("5/0") << 0.0 << true;
        QTest::newRow("decimal-number") << QStringLiteral("12.5") << 12.5 << true;
        QTest::newRow("shorter-than-two-characters") << QStringLiteral("7") << 0.0 << false;
        QTest::newRow("not-a-number") << QStringLiteral("a/b") << 0.0 << false;
    }

    void parseRational()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(bool, ok);
        // Starts as the opposite of the expected flag, so a parser that forgets to set it fails
        // the row either way.
        bool readOk = !ok;
        const double v = FhXmpMapper::parseRational(text, &readOk);
        QCOMPARE(readOk, ok);
        if (ok)
            QCOMPARE(v, value);
    }

    void parseCoordinate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("ok");
        // Minutes are divided by 60 and seconds by 3600: 51 + 30.5/60 = 51.508333, and 51 + 30/60
        // + 36/3600 = 51.51. The letters S and W turn the result negative. Pieces may be separated
        // by commas or spaces and may themselves be rationals, but at least two are needed.
        QTest::newRow("degrees-and-minutes-51,30.5N") << QStringLiteral("51,30.5N") << 51.508333 << true;
        QTest::newRow("southern-letter-negates") << QStringLiteral("51,30.5S") << -51.508333 << true;
        QTest::newRow("degrees-minutes-seconds") << QStringLiteral("51,30,36W") << -51.51 << true;
        QTest::newRow("rationals-51/1-30/1-0/1-N") << QStringLiteral("51/1 30/1 0/1N") << 51.5 << true;
        QTest::newRow("single-piece-is-not-a-coordinate") << QStringLiteral("51") << 0.0 << false;
        QTest::newRow("too-short") << QStringLiteral("N") << 0.0 << false;
        QTest::newRow("unreadable-minutes") << QStringLiteral("51,xxN") << 0.0 << false;
    }

    void parseCoordinate()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(bool, ok);
        bool readOk = !ok;
        const double v = FhXmpMapper::parseCoordinate(text, &readOk);
        QCOMPARE(readOk, ok);
        // The table holds values rounded to six decimals, so 51.508333 is about 3.3e-7 away from
        // the true quotient. The tolerance of 1e-6 covers that rounding. A refused text has no
        // value worth checking.
        if (ok)
            QVERIFY2(qAbs(v - value) < 1e-6, qPrintable(QString::number(v, 'f', 8)));
    }

    void formatCoordinate_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<bool>("latitude");
        QTest::addColumn<QString>("text");
        // The sign moves into the letter and the number stays positive: -8.25 as a longitude is 8
        // degrees and 0.25 * 60 = 15 minutes, followed by W. The flag chooses between N/S and E/W.
        // Minutes keep six decimals and are not padded to two digits, as 13,0.000000E shows.
        QTest::newRow("48.5-latitude") << 48.5 << true << QStringLiteral("48,30.000000N");
        QTest::newRow("southern-latitude") << -48.5 << true << QStringLiteral("48,30.000000S");
        QTest::newRow("western-longitude") << -8.25 << false << QStringLiteral("8,15.000000W");
        QTest::newRow("eastern-longitude") << 13.0 << false << QStringLiteral("13,0.000000E");
    }

    void formatCoordinate()
    {
        QFETCH(double, degrees);
        QFETCH(bool, latitude);
        QFETCH(QString, text);
        QCOMPARE(FhXmpMapper::formatCoordinate(degrees, latitude), text);
    }

    void headingTenths_data()
    {
        QTest::addColumn<double>("heading");
        QTest::addColumn<int>("tenths");
        // Headings are brought into one turn before scaling: -90 + 360 = 270 gives 2700, and 360.1
        // - 360 = 0.1 gives 1. Two whole turns end at 3600 and not at 0. The last row fixes that
        // 123.45 becomes 1234, not 1235.
        QTest::newRow("minus-90-is-2700") << -90.0 << 2700;
        QTest::newRow("minus-a-tenth-is-3599") << -0.1 << 3599;
        QTest::newRow("360.1-is-1") << 360.1 << 1;
        QTest::newRow("720-is-3600") << 720.0 << 3600;
        QTest::newRow("plain") << 123.45 << 1234;
    }

    void headingTenths()
    {
        QFETCH(double, heading);
        QFETCH(int, tenths);
        QCOMPARE(FhXmpMapper::headingTenths(heading), tenths);
    }

    void importXmp_data()
    {
        QTest::addColumn<QByteArray>("xmp");
        // An empty setting reads everything; otherwise it is the key of the one thing the import
        // must skip. The expected value's type also selects how importXmp() compares it.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("latitude-51,30.5N") << packet("exif:GPSLatitude=\"51,30.5N\"") << QString()
                                           << QStringLiteral("latitude") << QVariant(51.508333);
        // The separate reference wins over the letter inside the value: the text ends in N, yet
        // SOUTH makes the latitude negative.
        QTest::newRow("latitude-ref-south-in-any-case")
            << packet("exif:GPSLatitude=\"51,30.5N\" exif:GPSLatitudeRef=\"SOUTH\"") << QString()
            << QStringLiteral("latitude") << QVariant(-51.508333);
        QTest::newRow("longitude-rationals-west")
            << packet("exif:GPSLongitude=\"8/1 15/1 0/1W\"") << QString() << QStringLiteral("longitude")
            << QVariant(-8.25);
        // 1234/10 is 123.4, and a reference of 1 turns it into a depth below sea level, -123.4.
        QTest::newRow("altitude-1234/10-ref-1-is-below-sea-level")
            << packet("exif:GPSAltitude=\"1234/10\" exif:GPSAltitudeRef=\"1\"") << QString()
            << QStringLiteral("altitude") << QVariant(-123.4);
        QTest::newRow("gps-switch-off-keeps-latitude")
            << packet("exif:GPSLatitude=\"51,30.5N\"") << QStringLiteral("fhimage/xmp/readgps")
            << QStringLiteral("latitude") << QVariant(0.0);
        // The blanks around the word are part of the test: the title must arrive trimmed.
        QTest::newRow("title-from-dc-title")
            << packet("", "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\"> Hall </rdf:li></rdf:Alt></dc:title>")
            << QString() << QStringLiteral("title") << QVariant(QStringLiteral("Hall"));
        QTest::newRow("title-switch-off")
            << packet("", "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Hall</rdf:li></rdf:Alt></dc:title>")
            << QStringLiteral("fhimage/xmp/readtitle") << QStringLiteral("title") << QVariant(QString());
        QTest::newRow("source-falls-back-to-photoshop-source")
            << packet("photoshop:Source=\"Archive\"") << QString() << QStringLiteral("source")
            << QVariant(QStringLiteral("Archive"));
        // The record already holds the tag a for this row, so the bag b, a, b meets a duplicate of
        // an existing tag as well as one within itself. Exactly a and b must remain.
        QTest::newRow("keywords-without-duplicates")
            << packet("", bag("dc:subject", {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")}))
            << QString() << QStringLiteral("tags") << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")});
        QTest::newRow("gpano-pitch-12.5")
            << packet("GPano:ProjectionType=\"equirectangular\" GPano:PosePitchDegrees=\"12.5\"") << QString()
            << QStringLiteral("pitch") << QVariant(12.5);
        // An out-of-range angle is dropped, not clamped or wrapped, so the pitch keeps the 0 the
        // record started with.
        QTest::newRow("gpano-pitch-400-is-ignored")
            << packet("GPano:ProjectionType=\"equirectangular\" GPano:PosePitchDegrees=\"400\"") << QString()
            << QStringLiteral("pitch") << QVariant(0.0);
        // The heading of 45 is valid by itself; the projection type alone must stop it from being
        // taken over.
        QTest::newRow("cylindrical-projection-imports-no-gpano")
            << packet("GPano:ProjectionType=\"cylindrical\" GPano:PoseHeadingDegrees=\"45\"") << QString()
            << QStringLiteral("heading") << QVariant(0.0);
        QTest::newRow("gpano-full-panorama-size")
            << packet("GPano:ProjectionType=\"equirectangular\" GPano:FullPanoWidthPixels=\"8000\""
                      " GPano:FullPanoHeightPixels=\"4000\"")
            << QString() << QStringLiteral("fullPanoramaSize") << QVariant(QSize(8000, 4000));
        QTest::newRow("create-date")
            << packet("xmp:CreateDate=\"2021-07-04T10:11:12\"") << QString() << QStringLiteral("captureDateTime")
            << QVariant(QDateTime(QDate(2021, 7, 4), QTime(10, 11, 12)));
    }

    void importXmp()
    {
        QFETCH(QByteArray, xmp);
        QFETCH(QString, setting);
        QFETCH(QString, fieldName);
        QFETCH(QVariant, expected);
        if (!setting.isEmpty()) {
            FhImageOptions options;
            // The options are changed on a copy and then made current, because the mapper is given
            // no options by the caller. This has to happen before importXmp() is called.
            options.metadataNotRead.insert(setting);
            FhImageOptions::setCurrent(options);
        }
        FhImageMetadata record;
        // Only rows about tags keep the preset tag, which shows that an import adds to the
        // existing list.
        record.tags << QStringLiteral("a");
        if (fieldName != QLatin1String("tags"))
            record.tags.clear();
        // Success means the packet could be read, not that a field was filled: rows with a switch
        // turned off expect true as well.
        QVERIFY(record.xmpMapper->importXmp(xmp, record));
        const QVariant value = field(record, fieldName);
        if (expected.typeId() == QMetaType::Double)
            QVERIFY2(qAbs(value.toDouble() - expected.toDouble()) < 1e-6, qPrintable(value.toString()));
        else
            QCOMPARE(value, expected);
    }

    void importOfBrokenPacketFails()
    {
        FhImageMetadata record;
        // Text that is not XML must give false, and the record must not end up with a title.
        QVERIFY(!record.xmpMapper->importXmp(QByteArray("<x:xmpmeta <<<"), record));
        QCOMPARE(record.title, QString());
    }

    void exportXmp_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("panorama");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("altitude");
        QTest::addColumn<QString>("ns");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");

        // The stored packet is what the image carried before the export. Its values, latitude 1
        // and altitude 5, differ from those of the record, so the result tells whether a property
        // was kept, replaced or deleted.
        const QByteArray storedGps = packet("exif:GPSLatitude=\"1,0.000000N\" exif:GPSAltitude=\"5/1\"");
        const QByteArray storedGpano = packet("GPano:ProjectionType=\"equirectangular\" GPano:PoseHeadingDegrees=\"5\"");
        QTest::newRow("heading-minus-90-is-2700/10") << QByteArray() << false << 48.5 << 100.0 << "exif"
                                                     << "GPSImgDirection" << "2700/10";
        QTest::newRow("latitude-text") << QByteArray() << false << 48.5 << 100.0 << "exif" << "GPSLatitude"
                                       << "48,30.000000N";
        // The altitude is written without its sign, in rounded hundredths: 12.345 * 100 = 1234.5
        // becomes 1235.
        QTest::newRow("altitude-in-hundredths") << QByteArray() << false << 48.5 << -12.345 << "exif"
                                                << "GPSAltitude" << "1235/100";
        // The latitude of 48.5 makes this an export that does write a position, so the stored 5/1
        // must go instead of surviving beside the new coordinates.
        QTest::newRow("altitude-below-minus-1000-deleted") << storedGps << false << 48.5 << -5000.0 << "exif"
                                                           << "GPSAltitude" << "<absent>";
        // Latitude and longitude both 0 stand for no position. The export then leaves stored GPS
        // data alone, and the next row shows that it adds none of its own.
        QTest::newRow("zero-position-keeps-stored-gps") << storedGps << false << 0.0 << 100.0 << "exif"
                                                        << "GPSLatitude" << "1,0.000000N";
        QTest::newRow("zero-position-writes-no-gps") << QByteArray() << false << 0.0 << 100.0 << "exif"
                                                     << "GPSMapDatum" << "<absent>";
        QTest::newRow("panorama-projection-type") << QByteArray() << true << 0.0 << 0.0 << "GPano"
                                                  << "ProjectionType" << "equirectangular";
        QTest::newRow("panorama-viewer-flag") << QByteArray() << true << 0.0 << 0.0 << "GPano"
                                              << "UsePanoramaViewer" << "true";
        QTest::newRow("panorama-pose-one-decimal") << QByteArray() << true << 0.0 << 0.0 << "GPano"
                                                   << "PosePitchDegrees" << "2.5";
        QTest::newRow("panorama-full-width") << QByteArray() << true << 0.0 << 0.0 << "GPano"
                                             << "FullPanoWidthPixels" << "8000";
        // Without the panorama flag, GPano data from the stored packet is removed, in contrast to
        // GPS data, which a missing position leaves in place.
        QTest::newRow("no-panorama-flag-removes-stored-gpano") << storedGpano << false << 0.0 << 0.0 << "GPano"
                                                               << "PoseHeadingDegrees" << "<absent>";
        QTest::newRow("creator-tool") << QByteArray() << false << 0.0 << 0.0 << "xmp" << "CreatorTool"
                                      << "Halvora 7.0.7";
        QTest::newRow("source") << QByteArray() << false << 0.0 << 0.0 << "dc" << "source" << "Archive";
    }

    void exportXmp()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, panorama);
        QFETCH(double, latitude);
        QFETCH(double, altitude);
        QFETCH(QString, ns);
        QFETCH(QString, name);
        QFETCH(QString, expected);

        FhImageMetadata record;
        record.latitude = latitude;
        // Longitude follows latitude to 0, so a row with latitude 0 has no position at all, not a
        // point on the equator.
        record.longitude = latitude != 0 ? 8.0 : 0.0;
        record.altitude = altitude;
        // These fixed values feed several rows: the heading of -90 is expected as 2700/10, the
        // pitch of 2.46 as 2.5 after rounding to one decimal.
        record.heading = -90;
        record.pitch = 2.46;
        record.source = QStringLiteral("Archive");
        record.writePanoramaTags = panorama;
        record.fullPanoramaSize = QSize(8000, 4000);
        record.croppedAreaSize = QSize(8000, 2000);
        const QByteArray xmp = record.xmpMapper->exportXmp(stored, record);
        QVERIFY(!xmp.isEmpty());
        // Any prefix not listed ends up as dc, so a row for a further namespace needs its own
        // branch before the last one.
        const char *uri = ns == QLatin1String("exif") ? Ns::exif
                          : ns == QLatin1String("GPano") ? Ns::gpano
                          : ns == QLatin1String("xmp")   ? Ns::xmp
                                                         : Ns::dc;
        QCOMPARE(propertyOf(xmp, uri, name), expected);
    }

    void exportWritesTagsAsOneBagInListOrder()
    {
        FhImageMetadata record;
        // The names are deliberately not in alphabetical order, so sorting on export would show.
        // The stored tag old must vanish: two items are expected, not three.
        record.tags = QStringList{QStringLiteral("zebra"), QStringLiteral("alpha")};
        const QByteArray stored = packet("", bag("dc:subject", {QStringLiteral("old")}));
        const QByteArray xmp = record.xmpMapper->exportXmp(stored, record);
        FhXmpDocument doc(xmp);
        QCOMPARE(doc.countArrayItems(Ns::dc, QStringLiteral("subject")), 2);
        QString first, second;
        // Array items are counted from 1, so indices 1 and 2 are the first and the last tag.
        QVERIFY(doc.arrayItem(Ns::dc, QStringLiteral("subject"), 1, &first));
        QVERIFY(doc.arrayItem(Ns::dc, QStringLiteral("subject"), 2, &second));
        QCOMPARE(first, QStringLiteral("zebra"));
        QCOMPARE(second, QStringLiteral("alpha"));
        QVERIFY(xmp.contains("rdf:Bag"));
    }

    void exportAndImportAgree()
    {
        FhImageMetadata out;
        // Letters outside ASCII show a wrong text encoding on either side. The southern latitude
        // makes the sign travel through the S letter, while the eastern longitude stays positive.
        out.title = QStringLiteral("Grüße aus Köln");
        out.author = QStringLiteral("Ana");
        out.latitude = -33.8567;
        out.longitude = 151.2153;
        out.altitude = 58;
        const QByteArray xmp = out.xmpMapper->exportXmp(QByteArray(), out);
        FhImageMetadata in;
        QVERIFY(in.xmpMapper->importXmp(xmp, in));
        QCOMPARE(in.title, out.title);
        QCOMPARE(in.author, out.author);
        // Coordinates pass through text with six decimals of a minute, so they return close but
        // not bit for bit. The altitude survives exactly, since 58 is 5800/100 in hundredths.
        QVERIFY(qAbs(in.latitude - out.latitude) < 1e-6);
        QVERIFY(qAbs(in.longitude - out.longitude) < 1e-6);
        QCOMPARE(in.altitude, 58.0);
    }
};

// The guiless main creates only a QCoreApplication, so no display is needed. The moc include after
// it is required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestFhXmpMapper)
#include "tst_fhxmpmapper.moc"
