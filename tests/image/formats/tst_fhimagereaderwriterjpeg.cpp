/*
 * Drives the JPEG codec with pictures made in memory and checks both the bytes it writes and the
 * pixels, texts and failure messages it reads back. Small helpers build a source image, run the
 * codec over a byte array and splice extra segments into a finished file, so a test can alter what
 * a well-formed encoder would produce. Writing tests set options on the image, encode, and then
 * inspect segments, sampling factors or quantisation steps before or instead of decoding. Reading
 * tests often run twice, into a plain and into a tiled image, since the two take different paths
 * to the same result. A few tests lower the memory hint of the shared tile cache and put it back
 * before they check anything.
 */
#include "codectestsupport.h"
#include "fhimage.h"
#include "fhimagemetadata.h"
#include "fhimagemetadataio.h"
#include "fhimagereaderwriterjpeg.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"
#include "hostilepictures.h"
#include "jpegtestfiles.h"
#include "../metadata/exifblockbuilder.h"

#include <QBuffer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <random>

namespace {
using JpegTestFiles::Segment;

// Cancels once a given progress value is reached.
using CodecTestSupport::CancelAt;

// The first byte runs from 0 to 255 across the width and the second down the height, so misplaced
// rows or columns show up as wrong values. At width 64, x = 1 gives 255 / 63 = 4 and x = 63 gives
// 255. The qMax keeps a picture one pixel wide or high from dividing by zero.
FhImageSPtr gradient(int width, int height)
{
    FhImageSPtr image(new FhImage(width, height, 1, FhColorF(0, 0, 0, 1)));
    for (int y = 0; y < height; ++y) {
        uchar *p = image->scanLine(y);
        for (int x = 0; x < width; ++x, p += 4) {
            p[0] = uchar(x * 255 / qMax(1, width - 1));
            p[1] = uchar(y * 255 / qMax(1, height - 1));
            // The third byte wraps at 256, so larger pictures get sharp edges as well as smooth
            // ramps: x = 200, y = 100 gives 300 & 255 = 44.
            p[2] = uchar((x + y) & 255);
            p[3] = 255;
        }
    }
    return image;
}

// codecQuality is the codec's own setting and counts when the image carries no "quality" option;
// the option wins when both are there. Pass ok to learn whether the write succeeded, as the
// returned bytes alone do not say so.
QByteArray writeJpeg(FhImage *image, int codecQuality = 90, bool *ok = nullptr, FhProgressSPtr progress = {})
{
    return CodecTestSupport::writeWith<FhImageReaderWriterJpeg>(image, ok, progress, codecQuality, true);
}

bool readJpeg(FhImage *image, const QByteArray &bytes, FhProgressSPtr progress = {})
{
    return CodecTestSupport::readWith<FhImageReaderWriterJpeg>(image, bytes, progress);
}

// Runs the header probe and not the full read. Tests call it beside readJpeg to check that both
// accept and refuse the same files.
bool canReadJpeg(FhImage *image, const QByteArray &bytes)
{
    return CodecTestSupport::canReadWith<FhImageReaderWriterJpeg>(image, bytes);
}

// Inserts an application segment right after the start-of-image marker.
QByteArray withSegment(const QByteArray &jpeg, int marker, const QByteArray &data)
{
    // A segment is the byte FF, the marker, a big-endian length and the payload. Each call puts
    // its segment directly behind the start marker, so of several inserted segments the last one
    // inserted stands first in the file.
    QByteArray seg;
    seg.append(char(0xFF));
    seg.append(char(marker));
    char len[2];
    // The length field counts its own two bytes but not the marker. The payload may therefore be
    // at most 65533 bytes, which gives 65535; a longer one would wrap in the 16-bit value and
    // describe a broken segment.
    qToBigEndian<quint16>(quint16(data.size() + 2), len);
    seg.append(len, 2);
    seg.append(data);
    return jpeg.left(2) + seg + jpeg.mid(2);
}

// Samples are packed without row padding, and each component gets the same value, so a
// three-component picture made here is a neutral grey.
QByteArray solid(int width, int height, int components, uchar value)
{
    return QByteArray(width * height * components, char(value));
}
} // namespace

// Qt Test finds the private slots by name. A slot ending in _data runs first and fills a table,
// and the slot of the same name without the suffix then runs once per row, fetching the columns by
// the names given there. A column renamed in one of the two must be renamed in the other.
class TestFhImageReaderWriterJpeg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt Test calls initTestCase once before the other slots, so the test settings are in
        // place before the first codec is created.
        CodecTestSupport::useTestSettings(QStringLiteral("tst_jpeg"));
    }

    void qualityAndSampling_data()
    {
        QTest::addColumn<int>("codecQuality");
        // The two option columns are QVariants so that an invalid one can stand for "option not
        // set", which is a different case from false or 0.
        QTest::addColumn<QVariant>("quality");
        QTest::addColumn<QVariant>("subsampling");
        QTest::addColumn<int>("sampling");
        QTest::addColumn<int>("dcStep");

        // Luminance DC step of libjpeg's scaled standard table: 3 at 90, 6 at
        // 80, 8 at 75, 1 at 100.
        QTest::newRow("default-quality-is-90-without-subsampling") << 90 << QVariant() << QVariant() << 1 << 3;
        // High quality overrides the request for subsampling here, while the row at 80 honours it.
        // The step of 2 comes from the standard table's first entry, 16: quality 95 scales by 200
        // - 2 * 95 = 10 percent, and (16 * 10 + 50) / 100 is 2 in whole numbers.
        QTest::newRow("quality-95-with-subsampling-requested-gives-1x1") << 90 << QVariant(95) << QVariant(true) << 1
                                                                         << 2;
        QTest::newRow("quality-80-with-subsampling-gives-2x2") << 90 << QVariant(80) << QVariant(true) << 2 << 6;
        QTest::newRow("quality-80-without-subsampling-gives-1x1") << 90 << QVariant(80) << QVariant(false) << 1 << 6;
        // A negative quality is not clamped to the lowest one but stands for 75 with subsampling.
        // The scale is then 50 percent, and (16 * 50 + 50) / 100 gives the step 8.
        QTest::newRow("option-quality-minus-5-writes-75-with-subsampling") << 90 << QVariant(-5) << QVariant(true)
                                                                           << 2 << 8;
        // The same rule holds when the negative value comes from the codec setting and the image
        // has no options. Subsampling is switched on although nothing asked for it, unlike in the
        // first row, where it stays off.
        QTest::newRow("codec-quality-minus-5-writes-75-with-subsampling") << -5 << QVariant() << QVariant() << 2 << 8;
        // Values above 100 are written as 100. The scale is then zero percent, but a quantisation
        // step cannot be 0, so the table holds 1.
        QTest::newRow("quality-120-writes-100-without-subsampling") << 90 << QVariant(120) << QVariant(true) << 1 << 1;
    }

    void qualityAndSampling()
    {
        QFETCH(int, codecQuality);
        QFETCH(QVariant, quality);
        QFETCH(QVariant, subsampling);
        QFETCH(int, sampling);
        QFETCH(int, dcStep);
        FhImageSPtr image = gradient(64, 48);
        // Options are inserted for valid variants alone; inserting an invalid one would test a
        // present but empty option in place of a missing one.
        if (quality.isValid())
            image->writerOptions().insert("quality", quality);
        if (subsampling.isValid())
            image->writerOptions().insert("subsampling", subsampling);
        const QByteArray jpeg = writeJpeg(image.data(), codecQuality);
        // Both factors are compared, so a file subsampled in the horizontal direction alone (2x1)
        // fails too.
        QCOMPARE(JpegTestFiles::lumaSampling(jpeg), qMakePair(sampling, sampling));
        QCOMPARE(JpegTestFiles::lumaDcStep(jpeg), dcStep);
    }

    void densityAndProgression_data()
    {
        QTest::addColumn<QVariant>("dpi");
        QTest::addColumn<bool>("progressive");
        // The density column is what the file must state, so the first row pins 96 as the value
        // written when no "dpi" option is set.
        QTest::addColumn<int>("density");
        QTest::newRow("default-dpi-96") << QVariant() << false << 96;
        QTest::newRow("dpi-option") << QVariant(300) << false << 300;
        QTest::newRow("progressive-option") << QVariant() << true << 96;
    }

    void densityAndProgression()
    {
        QFETCH(QVariant, dpi);
        QFETCH(bool, progressive);
        QFETCH(int, density);
        FhImageSPtr image = gradient(32, 32);
        if (dpi.isValid())
            image->writerOptions().insert("dpi", dpi);
        if (progressive)
            image->writerOptions().insert("progressive", true);
        const QByteArray jpeg = writeJpeg(image.data());
        const QList<Segment> app0 = JpegTestFiles::segmentsOf(jpeg, 0xE0);
        QCOMPARE(app0.size(), 1);
        // After the five-byte identifier come two version bytes, the unit at offset 7, and the
        // horizontal and vertical densities as big-endian 16-bit numbers at offsets 8 and 10.
        const QByteArray jfif = app0.first().data;
        // The length is given because the identifier ends in a NUL. Built from the bare literal,
        // the array would stop before it and the check would accept a longer name.
        QVERIFY(jfif.startsWith(QByteArray("JFIF\0", 5)));
        QCOMPARE(int(jfif[7]), 1); // dots per inch
        QCOMPARE(int(qFromBigEndian<quint16>(jfif.constData() + 8)), density);
        QCOMPARE(int(qFromBigEndian<quint16>(jfif.constData() + 10)), density);
        // C2 marks a progressive frame header, so the count tells whether the option reached the
        // encoder. A baseline file has none.
        QCOMPARE(JpegTestFiles::segmentsOf(jpeg, 0xC2).size(), progressive ? 1 : 0);
        FhImage back;
        QVERIFY(readJpeg(&back, jpeg));
        QCOMPARE(back.width(), 32);
    }

    void iccProfileInChunks_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("chunks");
        QTest::newRow("small-profile-one-segment") << 3000 << 1;
        // A segment holds at most 65535 bytes after its marker. Taking off 2 for the length and 14
        // for the profile header (12 for the name, one each for number and count) leaves 65519 for
        // the profile. This row checks that a profile filling one segment exactly does not bring
        // an empty second one.
        QTest::newRow("exactly-one-chunk") << 65519 << 1;
        // 70000 bytes split into 65519 and 4481.
        QTest::newRow("70000-bytes-two-segments") << 70000 << 2;
    }

    void iccProfileInChunks()
    {
        QFETCH(int, size);
        QFETCH(int, chunks);
        QByteArray profile(size, '\0');
        // The i / 255 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte
        // 256 is (1792 + 1) & 255 = 1. Chunks joined at a wrong offset or in a wrong order
        // therefore do not compare equal.
        for (int i = 0; i < size; ++i)
            profile[i] = char((i * 7 + i / 255) & 255);
        FhImageSPtr image = gradient(16, 16);
        image->setIccProfile(profile);
        const QByteArray jpeg = writeJpeg(image.data());
        const QList<Segment> app2 = JpegTestFiles::segmentsOf(jpeg, 0xE2);
        QCOMPARE(app2.size(), chunks);
        for (int k = 0; k < chunks; ++k) {
            QVERIFY(app2[k].data.startsWith(QByteArray("ICC_PROFILE\0", 12)));
            // Chunk numbers start at 1, and every chunk repeats the total, which lets a reader
            // sort the chunks and notice a missing one.
            QCOMPARE(int(app2[k].data[12]), k + 1);
            QCOMPARE(int(app2[k].data[13]), chunks);
        }
        FhImage back;
        QVERIFY(readJpeg(&back, jpeg));
        QCOMPARE(back.iccProfile(), profile);
    }

    void iccChunksJoinInSequenceOrder()
    {
        // The picture itself does not matter here; it is a small valid file to carry the two
        // hand-made profile segments.
        const QByteArray base = JpegTestFiles::encode(8, 8, 3, solid(8, 8, 3, 100));
        // Chunk 2 comes first in the file.
        QByteArray jpeg = withSegment(base, 0xE2, QByteArray("ICC_PROFILE\0\x01\x02", 14) + "first-");
        // This insertion pushes the first chunk back. A reader that joined chunks in file order
        // would return "secondfirst-", so the result shows that the chunk numbers are used.
        jpeg = withSegment(jpeg, 0xE2, QByteArray("ICC_PROFILE\0\x02\x02", 14) + "second");
        FhImage back;
        QVERIFY(readJpeg(&back, jpeg));
        QCOMPARE(back.iccProfile(), QByteArray("first-second"));
    }

    void textEntries_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QStringList>("expected");
        // Commas part the entries and the first equals sign parts key from value, so "a=x=y" is
        // the key "a" with the value "x=y".
        QTest::newRow("value-may-contain-equals") << QByteArray("a=x=y,b=2")
                                                  << QStringList{QStringLiteral("a"), QStringLiteral("x=y"),
                                                                 QStringLiteral("b"), QStringLiteral("2")};
        // "noequals" has no key to part off and "=x" has an empty one. Both are skipped without
        // failing the read, and the entries around them survive.
        QTest::newRow("parts-without-equals-or-starting-with-it-are-dropped")
            << QByteArray("a=1,noequals,=x,b=2")
            << QStringList{QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("b"), QStringLiteral("2")};
        QTest::newRow("utf8-text") << QStringLiteral("ort=Köln 東京").toUtf8()
                                   << QStringList{QStringLiteral("ort"), QStringLiteral("Köln 東京")};
    }

    void textEntries()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QStringList, expected);
        // The segment is put in by hand because the writer would not produce the malformed entries
        // these rows need.
        const QByteArray jpeg = withSegment(JpegTestFiles::encode(8, 8, 3, solid(8, 8, 3, 50)), 0xEA,
                                            QByteArray("FHImage\0", 8) + stored);
        FhImage back;
        // An entry set before the read must be gone afterwards: the read replaces the texts and
        // does not merge into them. If it merged, "stale" and "gone" would turn up in the
        // flattened list.
        back.textEntries().insert(QStringLiteral("stale"), QStringLiteral("gone"));
        QVERIFY(readJpeg(&back, jpeg));
        QStringList flat;
        // Keys and values are flattened into one list in the container's order, so the expected
        // lists must name their entries in that order.
        for (auto it = back.textEntries().cbegin(); it != back.textEntries().cend(); ++it)
            flat << it.key() << it.value();
        QCOMPARE(flat, expected);
    }

    // Texts used to be written as Latin-1 and read as UTF-8, which corrupted
    // every non-ASCII character.
    void textEntriesRoundTrip_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("ascii-with-equals") << QStringLiteral("a") << QStringLiteral("x=y");
        QTest::newRow("umlauts") << QStringLiteral("pt") << QStringLiteral("Grüße aus Köln");
        QTest::newRow("outside-latin-1") << QStringLiteral("q") << QStringLiteral("東京 — Ελλάδα");
    }

    void textEntriesRoundTrip()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        FhImageSPtr image = gradient(8, 8);
        image->textEntries().insert(key, value);
        // The second entry makes sure that the tested value is followed by a separator, so a value
        // running on into the next entry would be noticed.
        image->textEntries().insert(QStringLiteral("b"), QStringLiteral("2"));
        const QByteArray jpeg = writeJpeg(image.data());
        const QList<Segment> app10 = JpegTestFiles::segmentsOf(jpeg, 0xEA);
        QCOMPARE(app10.size(), 1);
        QVERIFY(app10.first().data.startsWith(QByteArray("FHImage\0", 8)));
        // The stored bytes are checked as well as the round trip. A writer and reader that shared
        // the same wrong encoding would pass the comparison further down but fail here.
        QVERIFY(app10.first().data.contains((key + QLatin1Char('=') + value).toUtf8()));
        FhImage back;
        QVERIFY(readJpeg(&back, jpeg));
        QCOMPARE(back.textEntries(), image->textEntries());
    }

    void exactPropertyText()
    {
        // "b" goes in first, yet "a" is expected first in the file, so the written order does not
        // depend on the order of insertion.
        FhImageSPtr image = gradient(8, 8);
        image->textEntries().insert(QStringLiteral("b"), QStringLiteral("2"));
        image->textEntries().insert(QStringLiteral("a"), QStringLiteral("x=y"));
        const QByteArray jpeg = writeJpeg(image.data());
        // The whole payload is pinned: 8 bytes of identifier and 9 of text make 17, with no comma
        // and no NUL after the last entry.
        QCOMPARE(JpegTestFiles::segmentsOf(jpeg, 0xEA).first().data, QByteArray("FHImage\0a=x=y,b=2", 17));
    }

    void exifBlockSizeLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("written");
        // The limit is on the block alone and is exclusive. The six identifier bytes are not
        // counted, so the largest segment payload written is 63999 + 6 = 64005 bytes.
        QTest::newRow("63999-bytes-are-written") << 63999 << true;
        QTest::newRow("exactly-64000-bytes-are-not-written") << 64000 << false;
    }

    void exifBlockSizeLimit()
    {
        QFETCH(int, size);
        QFETCH(bool, written);
        FhImageSPtr image = gradient(8, 8);
        // The filler is not a readable EXIF block. That the smaller size is still written shows
        // that the writer does not drop a block for its contents in this case.
        image->metadata()->exifBlock = QByteArray(size, 'x');
        const QByteArray jpeg = writeJpeg(image.data());
        bool found = false;
        for (const Segment &s : JpegTestFiles::segmentsOf(jpeg, 0xE1)) {
            // EXIF and XMP share the marker E1 and are told apart by their identifier. Counting
            // segments alone could mistake an XMP packet for the block.
            if (s.data.startsWith(QByteArray("Exif\0\0", 6))) {
                found = true;
                QCOMPARE(s.data.size(), size + 6);
            }
        }
        QCOMPARE(found, written);
    }

    void oversizedXmpFallsBackToTheFreshPacket()
    {
        FhImageSPtr image = gradient(8, 8);
        FhImageMetadata &record = *image->metadata();
        // The title lives in the record and not in the packet below, so it can reach the file only
        // if a new packet is made from the record.
        record.title = QStringLiteral("Kept");
        // 70000 characters exceed what one segment can hold, so the stored packet cannot be
        // written as it is.
        const QString huge(70000, QLatin1Char('z'));
        record.xmpPacket = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/"
                           "22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/"
                           "elements/1.1/\" dc:source=\""
                           + huge.toLatin1() + "\"/></rdf:RDF></x:xmpmeta>";
        const QByteArray jpeg = writeJpeg(image.data());
        QByteArray xmp;
        for (const Segment &s : JpegTestFiles::segmentsOf(jpeg, 0xE1)) {
            // The identifier is 28 characters and a closing NUL, so the packet starts at offset
            // 29.
            if (s.data.startsWith("http://ns.adobe.com/xap/1.0/"))
                xmp = s.data.mid(29);
        }
        // Two failures are ruled out one after the other: writing no packet at all, and writing
        // one that still carries the oversized value.
        QVERIFY(!xmp.isEmpty());
        QVERIFY(!xmp.contains("zzzz"));
        FhImage back;
        QVERIFY(readJpeg(&back, jpeg));
        QCOMPARE(back.metadata()->title, QStringLiteral("Kept"));
    }

    void noMetadataOption_data()
    {
        QTest::addColumn<bool>("noMetadata");
        QTest::newRow("metadata-written") << false;
        QTest::newRow("nometadata-writes-neither-exif-nor-xmp") << true;
    }

    // Output tiles are written with "nometadata"; profile and texts stay.
    void noMetadataOption()
    {
        QFETCH(bool, noMetadata);
        FhImageSPtr image = gradient(16, 16);
        // This is the smallest well-formed big-endian EXIF block: byte order, the number 42, the
        // offset 8 of the first directory, a count of zero entries and a zero offset for the next
        // directory. That makes 2 + 2 + 4 + 2 + 4 = 14 bytes.
        image->metadata()->exifBlock = QByteArray("MM\0\x2a\0\0\0\x08\0\0\0\0\0\0", 14);
        image->metadata()->title = QStringLiteral("Tile");
        image->setIccProfile(QByteArray(200, 'p'));
        image->textEntries().insert(QStringLiteral("q"), QStringLiteral("1"));
        if (noMetadata)
            image->writerOptions().insert("nometadata", true);
        const QByteArray jpeg = writeJpeg(image.data());
        // The two segments are the EXIF block and the XMP packet that carries the title. The
        // checks below must hold in both rows, as the option does not touch the profile or the
        // texts.
        QCOMPARE(JpegTestFiles::segmentsOf(jpeg, 0xE1).size(), noMetadata ? 0 : 2);
        QCOMPARE(JpegTestFiles::segmentsOf(jpeg, 0xE2).size(), 1);
        QCOMPARE(JpegTestFiles::segmentsOf(jpeg, 0xEA).size(), 1);
    }

    void componentLayouts_data()
    {
        QTest::addColumn<int>("components");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("greyscale-reads-as-opaque-grey") << 1 << true;
        QTest::newRow("rgb") << 3 << true;
        QTest::newRow("cmyk-is-refused") << 4 << false;
    }

    void componentLayouts()
    {
        QFETCH(int, components);
        QFETCH(bool, accepted);
        const QByteArray jpeg = JpegTestFiles::encode(24, 16, components, solid(24, 16, components, 160));
        FhImage image;
        QCOMPARE(readJpeg(&image, jpeg), accepted);
        FhImageMeta meta;
        // The probe must give the same answer as the read. If it accepted four components, a
        // caller would learn of the refusal only after planning for the image.
        QCOMPARE(canReadJpeg(&meta, jpeg), accepted);
        if (!accepted)
            return;
        QCOMPARE(meta.width(), 24);
        // The probe fills in size and state without decoding, and the load state says so.
        QCOMPARE(meta.loadState(), int(FhImage::LoadHeader));
        QCOMPARE(image.bytesPerChannel(), 1);
        const uchar *p = image.pixelPointer(5, 7);
        // Lossy coding may move a value by one. The three channels must still agree exactly with
        // one another, since a colour cast on a grey picture would be an error of conversion and
        // not of rounding.
        QVERIFY(qAbs(int(p[0]) - 160) <= 1);
        QCOMPARE(p[0], p[1]);
        QCOMPARE(p[1], p[2]);
        QCOMPARE(int(p[3]), 255);
    }

    // A photo stored turned or mirrored is read as its EXIF orientation
    // shows it, header and pixels alike, into either kind of image.
    void exifOrientationIsApplied_data()
    {
        CodecTestSupport::OrientationGrid::addOrientationRows();
    }

    void exifOrientationIsApplied()
    {
        QFETCH(int, orientation);
        QFETCH(QString, shown);
        using namespace CodecTestSupport::OrientationGrid;
        const QByteArray jpeg = JpegTestFiles::withExifOrientation(
            JpegTestFiles::encodeFinest(storedWidth, storedHeight, pixels(false)), orientation);
        // Orientations 5 to 8 include a quarter turn, so width and height change places; 1 to 4
        // mirror or turn by half and keep them.
        const QSize size = orientation >= 5 ? QSize(storedHeight, storedWidth) : QSize(storedWidth, storedHeight);
        FhImageMeta meta;
        QVERIFY(canReadJpeg(&meta, jpeg));
        // The probe must already report the turned size, because a tiled image takes its size from
        // it before the pixels arrive.
        QCOMPARE(QSize(meta.width(), meta.height()), size);
        for (bool tiled : {false, true}) {
            QScopedPointer<FhImage> image(tiled ? new FhTiledImage : new FhImage);
            // The tiled one is sized by its header first, as node images are.
            if (tiled)
                QVERIFY(canReadJpeg(image.data(), jpeg));
            QVERIFY(readJpeg(image.data(), jpeg));
            QCOMPARE(QSize(image->width(), image->height()), size);
            // The grid is read back as letters, row by row with a slash between rows, which makes
            // a wrong turn or mirroring readable in the failure text.
            QCOMPARE(shownGrid(image.data(), 4, false), shown);
            // The pixels stand as shown: the EXIF block written on says so.
            QCOMPARE(image->exifOrientation(), 1);
        }
    }

    // The EXIF block is found however far into the file it lies: other
    // programs' segments (a preview, a profile) may come first, megabytes
    // of them.
    void exifOrientationAfterLargeSegments_data()
    {
        QTest::addColumn<int>("segments"); // of 64 KiB before the EXIF block
        QTest::newRow("right-after-the-start") << 0;
        // Each inserted segment takes 65537 bytes with its marker, so 17 of them come to 1,114,129
        // bytes and 49 to 3,211,313, just past one and three mebibytes.
        QTest::newRow("after-one-mebibyte") << 17;
        QTest::newRow("after-three-mebibytes") << 49;
    }

    void exifOrientationAfterLargeSegments()
    {
        QFETCH(int, segments);
        using namespace CodecTestSupport::OrientationGrid;
        QByteArray jpeg = JpegTestFiles::withExifOrientation(
            JpegTestFiles::encodeFinest(storedWidth, storedHeight, pixels(false)), 3);
        // The EXIF segment is already in the file, and each new segment goes in front of it, so
        // the loop moves it further from the start. FE marks a comment, which a reader has to step
        // over. 65533 bytes is the largest payload withSegment can describe.
        for (int i = 0; i < segments; ++i)
            jpeg = withSegment(jpeg, 0xFE, QByteArray(65533, char('a' + i % 26)));
        QVERIFY(jpeg.size() > segments * 65535);
        for (bool tiled : {false, true}) {
            QScopedPointer<FhImage> image(tiled ? new FhTiledImage : new FhImage);
            if (tiled)
                QVERIFY(canReadJpeg(image.data(), jpeg));
            QVERIFY(readJpeg(image.data(), jpeg));
            // Orientation 3 is a half turn: the stored rows ABC and DEF come out as FED above CBA.
            QCOMPARE(shownGrid(image.data(), 4, false), QStringLiteral("FED/CBA"));
        }
    }

    // The EXIF thumbnail, stored as the photo is, is shown turned with it;
    // a preview the block did not bring is left as it was.
    void exifThumbnailIsTurnedToo()
    {
        using namespace CodecTestSupport::OrientationGrid;
        // The same encoded picture serves as photo and as thumbnail, so both need the same turn.
        const QByteArray stored = JpegTestFiles::encodeFinest(storedWidth, storedHeight, pixels(false));
        ExifBlockBuilder block(true);
        // Tag 274 is the EXIF orientation. The value 6 asks for a quarter turn clockwise, which
        // takes ABC/DEF to DA/EB/FC.
        block.shorts(0, 274, {6});
        const int thumbnail = block.addDirectory();
        // Readers find a thumbnail through the second directory, which is reached by the link at
        // the end of the first. Without this link the block would hold a thumbnail that nothing
        // points to.
        block.next(0, thumbnail);
        block.thumbnail(thumbnail, stored);
        const QByteArray jpeg = withSegment(stored, 0xE1, QByteArray("Exif\0\0", 6) + block.build());
        FhImageMeta meta;
        QVERIFY(canReadJpeg(&meta, jpeg));
        FhImage preview(meta.previewImage());
        QCOMPARE(shownGrid(&preview, 4, false), QStringLiteral("DA/EB/FC"));

        // The pixels are left unset on purpose to the test's needs: what counts is the identity of
        // the image and not its contents.
        const QImage kept(8, 8, QImage::Format_ARGB32);
        FhImageMeta without;
        without.setPreviewImage(kept);
        QVERIFY(canReadJpeg(&without, JpegTestFiles::withExifOrientation(stored, 6)));
        // Equal cache keys mean that the preview still is the very same image data. Comparing
        // pixels would not notice a preview that had been rebuilt.
        QCOMPARE(without.previewImage().cacheKey(), kept.cacheKey());
    }

    // A turned file cut off in its data fails with the reason any cut-off
    // file gives, and the image is left invalid.
    // A header that claims a column or a row more than the data was
    // encoded with, across a block edge, shifts every row: such a file is
    // refused as the other formats refuse it. One that claims fewer keeps
    // the damaged data's warning (it ends as overwritten data ends); one
    // damaged within (a stray marker) its own warning; one cut off its refusal.
    void frameItsDataDoesNotFillIsRefused_data()
    {
        QTest::addColumn<int>("components");
        QTest::addColumn<int>("sampling"); // luma factor: 1 (4:4:4) or 2 (4:2:0)
        QTest::addColumn<int>("width");    // as encoded
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("moreColumns"); // claimed by the header beyond the data
        QTest::addColumn<int>("moreRows");
        QTest::addColumn<QString>("damage"); // "", "stray-marker" or "cut"
        const struct {
            const char *name;
            int components, sampling;
        } kinds[] = {{"colour-420", 3, 2}, {"colour-444", 3, 1}, {"grey", 1, 1}};
        for (const auto &kind : kinds) {
            // The side of the smallest coded unit in pixels: 16 for 4:2:0, where one unit covers
            // two luma blocks each way, and 8 otherwise.
            const int block = 8 * kind.sampling;
            const QByteArray k(kind.name);
            // The encoded size is a whole number of units, so one more column needs another unit
            // in each row. In 4:2:0, 64 columns take 4 units and 65 take 5, and the decoder runs
            // out of data.
            QTest::newRow(k + "-one-column-more") << kind.components << kind.sampling << 4 * block << 2 * block << 1 << 0 << "";
            // Here the encoded size sits one past the edge. 65 columns were coded as 5 units, and
            // a header claiming 64 asks for 4, which leaves data over.
            QTest::newRow(k + "-one-column-fewer") << kind.components << kind.sampling << 4 * block + 1 << 2 * block << -1 << 0 << "";
            QTest::newRow(k + "-one-row-more") << kind.components << kind.sampling << 4 * block << 2 * block << 0 << 1 << "";
            QTest::newRow(k + "-one-row-fewer") << kind.components << kind.sampling << 4 * block << 2 * block + 1 << 0 << -1 << "";
            QTest::newRow(k + "-as-encoded") << kind.components << kind.sampling << 4 * block << 2 * block << 0 << 0 << "";
        }
        // Files of 4 MB and more are read in bands on a tiled image.
        QTest::newRow("large-one-column-more") << 3 << 1 << 2048 << 1536 << 1 << 0 << "";
        // The same step across a block edge at a larger size: 2049 columns take 257 blocks of 8
        // and 2048 take 256.
        QTest::newRow("large-one-column-fewer") << 3 << 1 << 2049 << 1536 << -1 << 0 << "";
        QTest::newRow("large-one-row-more") << 3 << 1 << 2048 << 1536 << 0 << 1 << "";
        QTest::newRow("large-one-row-fewer") << 3 << 1 << 2048 << 1537 << 0 << -1 << "";
        QTest::newRow("stray-marker-keeps-its-warning") << 3 << 2 << 64 << 32 << 0 << 0 << "stray-marker";
        QTest::newRow("cut-off-keeps-its-refusal") << 3 << 2 << 64 << 32 << 0 << 0 << "cut";
    }

    void frameItsDataDoesNotFillIsRefused()
    {
        QFETCH(int, components);
        QFETCH(int, sampling);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, moreColumns);
        QFETCH(int, moreRows);
        QFETCH(QString, damage);
        QByteArray pixels(width * height * components, Qt::Uninitialized);
        // The seed depends on the size alone, so a row produces the same file on each run. Noise
        // hardly compresses, which the large rows need to reach their minimum file size.
        std::mt19937 noise(uint32_t(width * 131 + height));
        for (char &c : pixels)
            c = char(noise() & 0xff);
        // With the chroma factors left at 1, a luma factor of 2 both ways gives 4:2:0 and a factor
        // of 1 gives 4:4:4.
        QByteArray jpeg = JpegTestFiles::encodeWith(width, height, components, pixels, [sampling](jpeg_compress_struct &c) {
            jpeg_set_quality(&c, 90, TRUE);
            c.comp_info[0].h_samp_factor = sampling;
            c.comp_info[0].v_samp_factor = sampling;
        });
        const qsizetype frame = jpeg.indexOf(QByteArray("\xff\xc0", 2));
        QVERIFY(frame > 0);
        // Only the header changes; the coded data stays as the encoder left it. The size follows
        // the marker (2 bytes), the length (2) and the precision (1), height first and both
        // big-endian. A claim of 65 x 32 is stored as 00 20 00 41.
        const int claimedWidth = width + moreColumns;
        const int claimedHeight = height + moreRows;
        jpeg[frame + 5] = char(claimedHeight >> 8);
        jpeg[frame + 6] = char(claimedHeight & 0xff);
        jpeg[frame + 7] = char(claimedWidth >> 8);
        jpeg[frame + 8] = char(claimedWidth & 0xff);
        if (damage == QLatin1String("stray-marker")) {
            // The marker goes into the middle of the scan, away from the header and the end
            // marker, so the file looks whole from both ends. FF D3 is a restart marker.
            const qsizetype scan = jpeg.indexOf(QByteArray("\xff\xda", 2));
            const qsizetype middle = scan + (jpeg.size() - scan) / 2;
            jpeg[middle] = char(0xff);
            jpeg[middle + 1] = char(0xd3);
        } else if (damage == QLatin1String("cut")) {
            jpeg.truncate(jpeg.size() * 2 / 3);
        }
        // Guards the purpose of the large rows. If a change of quality or size made the file
        // smaller than 4 MiB, they would still pass but no longer go through the path for large
        // files.
        if (QByteArray(QTest::currentDataTag()).startsWith("large"))
            QVERIFY2(jpeg.size() >= (qint64(4) << 20), QByteArray::number(jpeg.size()).constData());
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("lie.jpg"));
        CodecTestSupport::writeFile(file, jpeg);
        for (const bool tiled : {false, true}) {
            FhImage plain;
            FhTiledImage tiles;
            // Both branches yield an FhImage reference, so no copy is made and the load below
            // works on the tiled object itself.
            FhImage &image = tiled ? static_cast<FhImage &>(tiles) : plain;
            const bool loaded = image.load(file);
            // The cut case comes first because its claimed size is the true one; in the last
            // branch it would be expected to load.
            if (damage == QLatin1String("cut")) {
                QVERIFY(!loaded);
                // The message names the size of the shortened file, as jpeg was truncated before
                // it was written out.
                QCOMPARE(image.readFailure(), FhImageReaderWriter::cutOffText(jpeg.size()));
            } else if (moreColumns > 0 || moreRows > 0) {
                QVERIFY(!loaded);
                QCOMPARE(image.readFailure(), FhImageReaderWriterJpeg::frameMisfitText(claimedWidth, claimedHeight));
            } else if (moreColumns < 0 || moreRows < 0) {
                // Data to spare ends as bytes overwritten inside the data
                // end: read, with the damaged data's warning.
                QVERIFY2(loaded, qPrintable(image.readFailure()));
                QVERIFY(!image.readWarning().isEmpty());
            } else {
                QVERIFY2(loaded, qPrintable(image.readFailure()));
                QCOMPARE(image.width(), width);
                // With a truthful header a warning must appear exactly when damage was done. An
                // undamaged file that warned would fail here as well.
                QCOMPARE(image.readWarning().isEmpty(), damage.isEmpty());
            }
        }
    }

    void cutTurnedFileSaysWhy_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::newRow("as-stored") << 1;
        QTest::newRow("turned") << 6;
    }

    void cutTurnedFileSaysWhy()
    {
        QFETCH(int, orientation);
        FhImageSPtr source = gradient(256, 128);
        // Orientation 1 goes through the same helper as 6, so the two files differ in the stored
        // value and not in how they were built.
        const QByteArray jpeg = JpegTestFiles::withExifOrientation(writeJpeg(source.data()), orientation);
        const QByteArray cut = jpeg.left(jpeg.size() * 2 / 3);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("cut.jpg"));
        CodecTestSupport::writeFile(file, cut);
        FhImage image;
        QVERIFY(!image.load(file));
        // Both rows expect the same text. The turned file must not report some follow-up error of
        // the turning in its place.
        QCOMPARE(image.readFailure(), FhImageReaderWriter::cutOffText(cut.size()));
    }

    // Data after the image (a file that holds more than the JPEG) is left
    // where it was: the device stands right after the end marker, however
    // far the decoder read ahead.
    void deviceStandsAfterTheImage_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("trailing");
        QTest::newRow("small-image-alone") << 24 << 0;
        QTest::newRow("small-image-then-a-little") << 24 << 1000;
        QTest::newRow("large-image-then-a-little") << 512 << 1000;
        QTest::newRow("large-image-then-more-than-a-read") << 512 << 200000;
    }

    void deviceStandsAfterTheImage()
    {
        QFETCH(int, width);
        QFETCH(int, trailing);
        // Noise, so the large image's entropy data spans many reads.
        QByteArray pixels(width * width * 3, Qt::Uninitialized);
        // A fixed seed and a simple generator make the same noise each time. The top byte is used
        // because the low bits of such a generator repeat after a short while.
        quint32 seed = 12345;
        for (char &c : pixels) {
            seed = seed * 1103515245u + 12345u;
            c = char(seed >> 24);
        }
        const QByteArray jpeg = JpegTestFiles::encode(width, width, 3, pixels);
        QByteArray tail(trailing, Qt::Uninitialized);
        // Each byte depends on its position (3, 10, 17 and so on), so a tail that starts too early
        // or too late does not compare equal.
        for (int i = 0; i < trailing; ++i)
            tail[i] = char(i * 7 + 3);
        QBuffer buffer;
        buffer.setData(jpeg + tail);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        FhImage image;
        // The codec is used directly, and not through readJpeg, because the test needs the buffer
        // afterwards to ask for its position.
        FhImageReaderWriterJpeg codec(&image);
        QVERIFY(codec.read(&buffer, {}));
        QCOMPARE(image.width(), width);
        // Decoders read in blocks and so usually take in bytes beyond the end marker. Those must
        // be handed back, or whatever follows the picture in the same device would be lost to the
        // next reader.
        QCOMPARE(buffer.pos(), qint64(jpeg.size()));
        QCOMPARE(buffer.readAll(), tail);
    }

    void sizedImageMustMatch_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("ok");
        // The file is 24 x 16 with one byte per channel. An image that has a size before the read
        // is filled only if width and depth agree; it is not resized to fit.
        QTest::newRow("same-size-and-depth") << 24 << 1 << true;
        QTest::newRow("other-width-is-refused") << 25 << 1 << false;
        QTest::newRow("other-depth-is-refused") << 24 << 2 << false;
    }

    void sizedImageMustMatch()
    {
        QFETCH(int, width);
        QFETCH(int, depth);
        QFETCH(bool, ok);
        const QByteArray jpeg = JpegTestFiles::encode(24, 16, 3, solid(24, 16, 3, 10));
        FhImage image(width, 16, depth, FhColorF(1, 1, 1, 1));
        QCOMPARE(readJpeg(&image, jpeg), ok);
        // A refused read must leave the image at the size it had.
        QCOMPARE(image.width(), width);
    }

    void truncatedFileDoesNotStall()
    {
        FhImageSPtr source = gradient(256, 256);
        const QByteArray jpeg = writeJpeg(source.data());
        const QByteArray cut = jpeg.left(jpeg.size() / 2);
        // The reader must come back (a stall would hang here); whether the
        // missing data is an error is the library's call.
        FhImage image;
        const bool ok = readJpeg(&image, cut);
        if (ok) {
            QCOMPARE(image.width(), 256);
            QCOMPARE(image.height(), 256);
        }
        // Garbage after the header is a fatal error, reported as failure.
        QByteArray broken = jpeg;
        const int sos = broken.indexOf("\xff\xda");
        // Cutting at the scan marker keeps the frame header and drops all coded data. With the end
        // marker set straight behind, the file ends in good order but holds no picture.
        broken.truncate(sos);
        broken.append("\xff\xd9");
        FhImage other;
        QVERIFY(!readJpeg(&other, broken));
        QVERIFY(!other.isValid());
    }

    // A baseline file whose frame header claims more blocks than its bytes
    // can code (two bits each at the least) is refused before the decoder
    // starts or the image is sized, by the probe and the read alike.
    void claimTheBytesCannotHold()
    {
        FhImageSPtr source = gradient(16, 16);
        QByteArray jpeg = writeJpeg(source.data(), 50);
        const qsizetype sof = jpeg.indexOf("\xff\xc0");
        QVERIFY(sof > 0);
        qToBigEndian<quint16>(4, jpeg.data() + sof + 5); // height
        // 48132 columns make 6017 blocks, so even one row of luma blocks would need 12034 bits, or
        // 1505 bytes. The file was encoded from a 16 x 16 picture and holds far less.
        qToBigEndian<quint16>(48132, jpeg.data() + sof + 7); // width
        FhImage image;
        QBuffer buffer;
        buffer.setData(jpeg);
        buffer.open(QIODevice::ReadOnly);
        FhImageReaderWriterJpeg codec(&image);
        QVERIFY(!codec.read(&buffer, FhProgressSPtr()));
        // A width of 0 shows that the refusal came before the image was given its claimed size.
        QCOMPARE(image.width(), 0);
        QVERIFY2(codec.sizeError().contains(QStringLiteral("48132 x 4")), qPrintable(codec.sizeError()));
        FhImageMeta meta;
        QVERIFY(!canReadJpeg(&meta, jpeg));
        // The file itself, at its own size, still reads.
        FhImage plain;
        // The same bytes without the altered header must read, or the refusal above would prove
        // nothing about the claim.
        QVERIFY(readJpeg(&plain, writeJpeg(source.data(), 50)));
    }

    // Whatever its coding, a file whose header claims a frame its data
    // cannot code is refused before the decoder starts: before a file of
    // several scans makes its coefficient store, before the image is
    // sized, by the probe and the read alike. Each is padded past its end
    // so that its length alone would pass the plain size rule. Huffman data
    // takes two bits a block sequential and one progressive; arithmetic
    // data is asked the bit a block too.
    void everyCodingOfAClaimItsDataCannotHoldIsRefused_data()
    {
        QTest::addColumn<int>("coding");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("tiled");
        using HostilePictures::JpegCoding;
        for (const JpegCoding coding : {JpegCoding::Baseline, JpegCoding::Progressive, JpegCoding::Arithmetic,
                                        JpegCoding::ArithmeticProgressive}) {
            for (const bool tiled : {false, true}) {
                const QByteArray name = QByteArray(HostilePictures::codingName(coding)) + (tiled ? "-tiled" : "-plain");
                QTest::newRow(name + "-65500-square-in-600-kilobytes") << int(coding) << 65500 << 65500 << (600 << 10) << tiled;
                // Luma alone is 2048 x 1024 = 2,097,152 blocks. At one bit each that is 262,144
                // bytes, against the 20,480 the file has.
                QTest::newRow(name + "-16384x8192-in-20-kilobytes") << int(coding) << 16384 << 8192 << (20 << 10) << tiled;
            }
        }
    }
    void everyCodingOfAClaimItsDataCannotHoldIsRefused()
    {
        QFETCH(int, coding);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, bytes);
        QFETCH(bool, tiled);
        const QByteArray jpeg = HostilePictures::jpegClaiming(HostilePictures::JpegCoding(coding), width, height, bytes);
        // States what the test rests on: the rule that compares size and file length lets this
        // file through. If it did not, the refusal below would say nothing about the check by
        // coding.
        QVERIFY(FhImageReaderWriter::plausibleImageSize(width, height, jpeg.size()));
        const QString size = QStringLiteral("%1 x %2").arg(width).arg(height);
        FhImageMeta meta;
        QVERIFY(!canReadJpeg(&meta, jpeg));
        FhTileCache &cache = FhTileCache::instance();
        // The end of the swap file serves as a witness. It would move if tiles or coefficients had
        // been stored there before the refusal, so it is compared again at the end.
        const qint64 swapBefore = cache.swapEnd();
        std::unique_ptr<FhImage> image(tiled ? new FhTiledImage : new FhImage);
        QBuffer buffer;
        buffer.setData(jpeg);
        buffer.open(QIODevice::ReadOnly);
        FhImageReaderWriterJpeg codec(image.get());
        QVERIFY(!codec.read(&buffer, FhProgressSPtr()));
        QCOMPARE(image->width(), 0);
        // Only the start of the message is pinned, since the amount of data asked for depends on
        // the coding.
        QVERIFY2(codec.sizeError().startsWith(QStringLiteral("The image size %1 in its header needs at least").arg(size)),
                 qPrintable(codec.sizeError()));
        QCOMPARE(cache.swapEnd(), swapBefore);
        if (tiled)
            QCOMPARE(static_cast<FhTiledImage *>(image.get())->wholeReadBytes(), qint64(0));
    }

    // Files of every coding at their own size read, to the same pixels: the
    // codings differ in how they pack the same coefficients only.
    void everyCodingReadsToTheSamePixels_data()
    {
        QTest::addColumn<int>("coding");
        QTest::addColumn<bool>("tiled");
        using HostilePictures::JpegCoding;
        // Baseline has no row of its own, as it is the reference the others are compared with.
        for (const JpegCoding coding : {JpegCoding::Progressive, JpegCoding::Arithmetic, JpegCoding::ArithmeticProgressive})
            for (const bool tiled : {false, true})
                QTest::newRow(QByteArray(HostilePictures::codingName(coding)) + (tiled ? "-tiled" : "-plain"))
                    << int(coding) << tiled;
    }
    void everyCodingReadsToTheSamePixels()
    {
        QFETCH(int, coding);
        QFETCH(bool, tiled);
        using HostilePictures::JpegCoding;
        FhImage baseline;
        // The reference is read into a plain image, so the tiled rows compare the storage as well
        // as the coding.
        QVERIFY(readJpeg(&baseline, HostilePictures::jpeg(JpegCoding::Baseline, 1100, 700)));
        std::unique_ptr<FhImage> image(tiled ? new FhTiledImage : new FhImage);
        QVERIFY(readJpeg(image.get(), HostilePictures::jpeg(JpegCoding(coding), 1100, 700)));
        QCOMPARE(image->toQImage(), baseline.toQImage());
    }

    // A progressive file's coefficients are held up to a quarter of the
    // tile budget and go to the swap file beyond it for a plain picture as
    // for a tiled one, to the same pixels.
    void progressiveCoefficientsOfAPlainPictureKeepToTheBudget()
    {
        const QByteArray jpeg = HostilePictures::jpeg(HostilePictures::JpegCoding::Progressive, 3000, 2100);
        // The reference is read before the memory hint is lowered, so that it comes from the
        // ordinary budget.
        FhImage roomy;
        QVERIFY(readJpeg(&roomy, jpeg));
        FhTileCache &cache = FhTileCache::instance();
        const int oldHint = cache.tileMemoryHint();
        cache.setTileMemoryHint(12);
        const qint64 swapBefore = cache.swapEnd();
        FhImage plain;
        const bool ok = readJpeg(&plain, jpeg);
        const qint64 swapped = cache.swapEnd() - swapBefore;
        // The old hint goes back before the first check. QVERIFY returns from the function when it
        // fails, and the cache is shared, so later tests would otherwise run with the small
        // budget.
        cache.setTileMemoryHint(oldHint);
        QVERIFY(ok);
        // 3000 x 2100 in 4:2:0: 147,000 blocks of 128 bytes, 3 MiB of them held.
        QVERIFY2(swapped >= (qint64(147000) * 128 - (qint64(3) << 20)) / 2, qPrintable(QString::number(swapped)));
        QCOMPARE(plain.toQImage(), roomy.toQImage());
    }

    void floatPixelIsComposedAndGammaEncoded()
    {
        FhImage image(16, 16, 4, FhColorF(1.0f, 0.5f, 0.0f, 1.0f));
        // Quality 100 keeps the quantisation steps at their smallest, so the tolerance of 1 below
        // covers rounding and little else.
        image.writerOptions().insert("quality", 100);
        const QByteArray jpeg = writeJpeg(&image);
        FhImage back;
        QVERIFY(readJpeg(&back, jpeg));
        const uchar *p = back.pixelPointer(8, 8);
        // The middle value shows the gamma step: 0.5 to the power 1 / 2.2 is about 0.73, and 255
        // times that is 186. Without the encoding it would be about 128. The ends 0 and 1 are the
        // same either way.
        QVERIFY2(qAbs(int(p[0]) - 255) <= 1 && qAbs(int(p[1]) - 186) <= 1 && int(p[2]) <= 1,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(p[0]).arg(p[1]).arg(p[2])));
    }

    void alphaIsComposedOverBlack()
    {
        FhImage image(16, 16, 1, FhColorF(1.0f, 1.0f, 1.0f, 0.5f));
        image.writerOptions().insert("quality", 100);
        FhImage back;
        QVERIFY(readJpeg(&back, writeJpeg(&image)));
        // White at half opacity over black gives 255 * 0.5, about 128. Unlike the float picture, a
        // one-byte picture gets no gamma encoding on top.
        QVERIFY(qAbs(int(back.pixelPointer(3, 3)[0]) - 128) <= 1);
        // JPEG stores no alpha, so the picture comes back opaque whatever it was written from.
        QCOMPARE(int(back.pixelPointer(3, 3)[3]), 255);
    }

    void cancelling_data()
    {
        QTest::addColumn<bool>("reading");
        QTest::newRow("cancelled-read-fails") << true;
        QTest::newRow("cancelled-write-fails") << false;
    }

    void cancelling()
    {
        QFETCH(bool, reading);
        FhImageSPtr source = gradient(64, 200);
        // This file is written without a progress object, so the read case starts from a complete
        // file.
        const QByteArray jpeg = writeJpeg(source.data());
        FhProgressSPtr progress(new CancelAt(50));
        if (reading) {
            FhImage image;
            QVERIFY(!readJpeg(&image, jpeg, progress));
            // A cancelled read must not leave a half-filled image that looks usable.
            QVERIFY(!image.isValid());
        } else {
            // ok starts as true, so the check fails if the writer returns without ever setting it.
            bool ok = true;
            writeJpeg(source.data(), 90, &ok, progress);
            QVERIFY(!ok);
        }
    }

    void writeErrorFails()
    {
        FhImageSPtr source = gradient(64, 64);
        QBuffer buffer;
        buffer.open(QIODevice::ReadOnly); // writes fail
        FhImageReaderWriterJpeg codec(source.data());
        QVERIFY(!codec.write(&buffer, FhProgressSPtr()));
        // The second half swaps the conditions: the device is writable, but the image has no size,
        // so the failure must come from the empty image.
        FhImage empty;
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        FhImageReaderWriterJpeg emptyCodec(&empty);
        QVERIFY(!emptyCodec.write(&out, FhProgressSPtr()));
    }

    void tiledImageReadsBandByBand()
    {
        FhImageSPtr source = gradient(1100, 1300);
        source->writerOptions().insert("quality", 95);
        const QByteArray jpeg = writeJpeg(source.data());
        FhImage flat;
        QVERIFY(readJpeg(&flat, jpeg));
        FhTiledImage tiled;
        QVERIFY(readJpeg(&tiled, jpeg));
        QCOMPARE(tiled.width(), 1100);
        QCOMPARE(tiled.height(), 1300);
        // Pyramid and preview must be there as soon as the read returns, without a further call.
        QVERIFY(tiled.hasPyramid());
        QVERIFY(!tiled.previewImage().isNull());
        // The points sit where bands and tiles meet: 511 and 512 lie on both sides of the first
        // edge, (700, 1030) is in the third band, and (1099, 1299) is the last pixel of the short
        // band and the short column.
        for (const QPoint &pt : {QPoint(0, 0), QPoint(511, 511), QPoint(512, 512), QPoint(1099, 1299),
                                 QPoint(700, 1030)}) {
            QCOMPARE(tiled.pixelArgb(pt.x(), pt.y()), flat.pixelArgb(pt.x(), pt.y()));
        }
    }

    // A file large enough to be decoded side by side, of fewer bands than
    // decoders: its bands are cut into runs of rows, the last band short
    // (1400 rows: two bands and 376 rows). Every pixel is a plain decode's.
    void wholeReadOfFewBandsIsAPlainDecode()
    {
        constexpr int width = 2400;
        constexpr int height = 1400;
        QByteArray rgb(width * height * 3, Qt::Uninitialized);
        // A fixed seed keeps the picture, and so the file size checked below, the same from run to
        // run.
        std::mt19937 noise(7);
        for (char &c : rgb)
            c = char(noise() & 255);
        const QByteArray jpeg = JpegTestFiles::encodeWith(width, height, 3, rgb, [](jpeg_compress_struct &cinfo) {
            jpeg_set_quality(&cinfo, 100, TRUE);
        });
        // Smaller files are decoded in one piece.
        QVERIFY2(jpeg.size() >= (4 << 20), qPrintable(QString::number(jpeg.size())));
        FhImage flat;
        QVERIFY(readJpeg(&flat, jpeg));
        FhTiledImage tiled;
        QVERIFY(readJpeg(&tiled, jpeg));
        // The whole picture is compared and not a few points, because a fault at a seam between
        // two runs of rows could touch a single row.
        QCOMPARE(tiled.toQImage(), flat.toQImage());
    }

    // Tiles of finished bands go to the swap file while the rest is read.
    void tiledReadUnderASmallTileBudget()
    {
        FhImageSPtr source = gradient(3000, 2100);
        const QByteArray jpeg = writeJpeg(source.data());
        FhImage flat;
        QVERIFY(readJpeg(&flat, jpeg));
        FhTileCache &cache = FhTileCache::instance();
        const int oldHint = cache.tileMemoryHint();
        cache.setTileMemoryHint(12);
        FhTiledImage tiled;
        const bool ok = readJpeg(&tiled, jpeg);
        // As the cache is shared by all tests, the hint is restored before any check can leave the
        // function.
        cache.setTileMemoryHint(oldHint);
        QVERIFY(ok);
        QVERIFY(tiled.hasPyramid());
        // 2100 rows make four bands of 512 and one of 52. The points touch the first, fourth and
        // fifth band, so tiles that may have gone to the swap file are read back along with fresh
        // ones.
        for (const QPoint &pt : {QPoint(0, 0), QPoint(1500, 3), QPoint(2999, 2099), QPoint(10, 2000)})
            QCOMPARE(tiled.pixelArgb(pt.x(), pt.y()), flat.pixelArgb(pt.x(), pt.y()));
    }

    void libraryVersionText()
    {
        // Pins the major version of the library the test is built with; a build against another
        // one fails here and not in some harder to read comparison.
        QVERIFY(jpegLibraryVersion().startsWith(QStringLiteral("JPEG-Turbo version: 2.")));
    }
};

// The guiless main creates a core application, which is enough for QImage and needs no display.
// The moc file is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_GUILESS_MAIN(TestFhImageReaderWriterJpeg)
#include "tst_fhimagereaderwriterjpeg.moc"
