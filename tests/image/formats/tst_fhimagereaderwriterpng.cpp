/*
 * Builds small PNG files in memory, runs them through the PNG codec and compares the pixels,
 * header values, metadata or refusal text that come out. Most inputs start as a Spec that
 * PngTestFiles::write turns into bytes; some tests then patch those bytes so that the header or
 * the data lies. Other tests start from an FhImage, write it and inspect the chunks or read the
 * result back. The thin helpers at the top tie the shared test support to this codec, while two
 * tests drive a codec object directly to reach its device or its error text.
 */
#include "codectestsupport.h"
#include "fhimage.h"
#include "fhimagemetadata.h"
#include "fhimagemetadataio.h"
#include "fhimagereaderwriterpng.h"
#include "fhtiledimage.h"
#include "pngtestfiles.h"

#include <QBuffer>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <zlib.h>

namespace {
using PngTestFiles::Spec;

using CodecTestSupport::CancelAt;
using CodecTestSupport::be16;
using CodecTestSupport::samples;

bool readPng(FhImage *image, const QByteArray &bytes, FhProgressSPtr progress = {})
{
    return CodecTestSupport::readWith<FhImageReaderWriterPng>(image, bytes, progress);
}

// Takes the header step alone; the tests use it with an FhImageMeta, or on a tiled image ahead of
// the full read.
bool canReadPng(FhImage *image, const QByteArray &bytes)
{
    return CodecTestSupport::canReadWith<FhImageReaderWriterPng>(image, bytes);
}

// The round-trip tests leave ok null, so there a failed write only shows when the returned bytes
// are read back.
QByteArray writePng(FhImage *image, bool *ok = nullptr, FhProgressSPtr progress = {})
{
    return CodecTestSupport::writeWith<FhImageReaderWriterPng>(image, ok, progress);
}

// Sets only the fields in which a kind differs and leaves the rest at the Spec defaults; an
// unknown kind returns a plain default Spec. The names are the ones used in the colourTypes_data
// rows, and grey8, rgb16 and rgba8 also serve other tests, so changing their pixels affects more
// than the colour checks.
Spec specFor(const QString &kind)
{
    Spec s;
    if (kind == QLatin1String("grey1")) {
        s.width = 8;
        s.height = 1;
        s.bitDepth = 1;
        s.colorType = PNG_COLOR_TYPE_GRAY;
        // PNG keeps the leftmost pixel in the highest bit, so x = 0 is white and x = 1 is black.
        s.rows = QByteArray(1, char(0xA0)); // 1 0 1 0 0 0 0 0
    } else if (kind == QLatin1String("palette")) {
        s.width = 2;
        s.height = 1;
        s.colorType = PNG_COLOR_TYPE_PALETTE;
        // The explicit lengths matter: without them the literals would end at their first zero
        // byte, and red would shrink to one byte.
        s.palette = {QByteArray("\xff\x00\x00", 3), QByteArray("\x00\x00\xff", 3)};
        // One alpha byte for each palette index: entry 0 is opaque, entry 1 has 0x40 = 64.
        s.transparency = QByteArray("\xff\x40", 2);
        s.rows = QByteArray("\x00\x01", 2);
    } else if (kind == QLatin1String("rgb16")) {
        s.width = 2;
        s.height = 1;
        s.bitDepth = 16;
        // Three samples for each of two pixels. 258 is 0x0102, so a swapped byte order would show
        // as 513, which 65535 could not reveal.
        s.rows = be16({1, 2, 3, 65535, 32768, 258});
    } else if (kind == QLatin1String("grey8")) {
        s.width = 2;
        s.height = 1;
        s.colorType = PNG_COLOR_TYPE_GRAY;
        s.rows = QByteArray("\x10\xf0", 2);
    } else if (kind == QLatin1String("rgba8")) {
        s.width = 1;
        s.height = 1;
        s.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        s.rows = QByteArray("\x01\x02\x03\x04", 4);
    } else if (kind == QLatin1String("greyalpha")) {
        s.width = 1;
        s.height = 1;
        s.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
        s.rows = QByteArray("\x10\x20", 2);
    } else if (kind == QLatin1String("greyalpha16")) {
        s.width = 2;
        s.height = 1;
        s.bitDepth = 16;
        s.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
        // The second pixel is white with alpha 0, which shows whether the colour of a fully clear
        // pixel survives reading.
        s.rows = be16({1000, 40000, 65535, 0});
    }
    return s;
}

// Gives four bytes for each pixel, row after row, without filter bytes. Values wrap at 256 (x = 14
// gives 266, stored as 10), so large images work too, and the channels follow different formulas
// so that a swapped channel or a shifted row is noticed.
QByteArray rgbaRows(int width, int height)
{
    QByteArray rows;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rows.append(char(x * 19)).append(char(y * 31)).append(char(x ^ y)).append(char(255 - x * y));
    return rows;
}
} // namespace

// Qt Test runs the private slots as tests. Where a slot has a partner ending in _data, that
// partner fills a table first and the test then runs once for each row, so the column names and
// types there must match the QFETCH calls.
class TestFhImageReaderWriterPng : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once, before the first test function.
    void initTestCase()
    {
        CodecTestSupport::useTestSettings(QStringLiteral("tst_png"));
    }

    // A header that claims a column or a row more or fewer than the data
    // holds is refused with why on every road (in memory, tiled, handing
    // its bands on, interlaced), never read shifted, padded or with a row
    // dropped. Rows whose filter bytes no longer line up are damaged data;
    // data that ends before the frame is full, or goes on once it is full,
    // says the frame does not fit. A file cut off keeps its own refusal.
    void frameItsDataDoesNotFillIsRefused_data()
    {
        QTest::addColumn<bool>("interlaced");
        QTest::addColumn<int>("colorType");
        QTest::addColumn<int>("moreColumns");
        QTest::addColumn<int>("moreRows");
        QTest::addColumn<bool>("cut");
        for (const bool interlaced : {false, true})
            for (const int colorType : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_GRAY}) {
                // The prefix keeps the row names apart, as in "interlaced-grey-one-row-more"; the
                // loops give 2 x 2 x 6 = 24 rows.
                const QByteArray k = QByteArray(interlaced ? "interlaced-" : "")
                                     + (colorType == PNG_COLOR_TYPE_RGB ? "rgb" : "grey");
                QTest::newRow(k + "-one-column-more") << interlaced << colorType << 1 << 0 << false;
                QTest::newRow(k + "-one-column-fewer") << interlaced << colorType << -1 << 0 << false;
                QTest::newRow(k + "-one-row-more") << interlaced << colorType << 0 << 1 << false;
                QTest::newRow(k + "-one-row-fewer") << interlaced << colorType << 0 << -1 << false;
                QTest::newRow(k + "-as-written") << interlaced << colorType << 0 << 0 << false;
                QTest::newRow(k + "-cut-off") << interlaced << colorType << 0 << 0 << true;
            }
    }

    void frameItsDataDoesNotFillIsRefused()
    {
        QFETCH(bool, interlaced);
        QFETCH(int, colorType);
        QFETCH(int, moreColumns);
        QFETCH(int, moreRows);
        QFETCH(bool, cut);
        PngTestFiles::Spec spec;
        // Neither side is a multiple of 8, so the interlace passes also end in incomplete 8 x 8
        // blocks.
        spec.width = 37;
        spec.height = 21;
        spec.colorType = colorType;
        spec.interlaced = interlaced;
        // The fill pattern needs one byte for each channel: 37 x 21 gives 777 bytes for grey and
        // 2331 for RGB.
        const int channels = colorType == PNG_COLOR_TYPE_RGB ? 3 : 1;
        for (int i = 0; i < spec.width * spec.height * channels; ++i)
            spec.rows.append(char((i * 37 + i / 5) & 0xff));
        QByteArray png = PngTestFiles::write(spec);
        // The 8-byte signature and the 4-byte chunk length put the IHDR type at offset 12, the
        // width at 16, the height at 20 and the checksum at 29 to 32. The check protects the fixed
        // offsets patched below.
        QVERIFY(png.size() > 33 && png.mid(12, 4) == "IHDR");
        const int claimedWidth = spec.width + moreColumns;
        const int claimedHeight = spec.height + moreRows;
        qToBigEndian(quint32(claimedWidth), png.data() + 16);
        qToBigEndian(quint32(claimedHeight), png.data() + 20);
        // The checksum covers the chunk type and its 13 data bytes, 17 in all, and must be taken
        // after both sizes are patched. With a stale one the file would be refused for its
        // checksum and the false size would not be tested.
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(png.constData() + 12), 17));
        qToBigEndian(crc, png.data() + 29);
        // Cutting comes last, so the header stays whole and png.size() below is the length of the
        // shortened file, which the expected refusal text is built from.
        if (cut)
            png.truncate(png.size() * 2 / 3);
        // Has to outlive the loop, since the directory and the file in it are removed when this
        // object goes.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("lie.png"));
        CodecTestSupport::writeFile(file, png);
        for (const QString road : {"plain", "tiled", "bands"}) {
            QScopedPointer<FhImage> image(road == QLatin1String("plain") ? new FhImage : new FhTiledImage);
            // The cast holds because this road has just created an FhTiledImage. The observer does
            // nothing; having one set before load() is what selects this road.
            if (road == QLatin1String("bands"))
                static_cast<FhTiledImage *>(image.data())->setBandObserver([](int) {});
            const bool loaded = image->load(file);
            // Carries the road and the refusal text into the failure message, as the loop runs all
            // three roads under one row name.
            const QByteArray where = road.toLatin1() + ": " + image->readFailure().toUtf8();
            // Must be asked first: the cut rows also have zero extra columns and rows and would
            // otherwise be expected to load.
            if (cut) {
                QVERIFY2(!loaded, where);
                QCOMPARE(image->readFailure(), FhImageReaderWriter::cutOffText(png.size()));
            } else if (moreColumns == 0 && moreRows == 0) {
                QVERIFY2(loaded, where);
                QCOMPARE(image->width(), spec.width);
                QCOMPARE(image->height(), spec.height);
            } else {
                // An RGB row of 37 pixels takes 1 + 111 = 112 bytes with its filter byte. Claiming
                // 38 columns makes it 115, so the next filter byte is taken from pixel data and
                // the wording of the refusal is left open. A wrong row count keeps the rows
                // aligned: 22 rows need 2464 bytes where 2352 exist, so the misfit text can be
                // demanded exactly.
                QVERIFY2(!loaded, where);
                QVERIFY2(!image->readFailure().isEmpty(), where);
                // (Interlaced rows of another length or count shift the
                // passes too: their filter bytes no longer line up.)
                if (moreColumns == 0 && !interlaced)
                    QCOMPARE(image->readFailure(), FhImageReaderWriter::frameMisfitText(claimedWidth, claimedHeight));
            }
        }
    }

    // A PNG stored turned or mirrored is read as its eXIf orientation shows
    // it, header and pixels alike, into either kind of image, as a JPEG is.
    void exifOrientationIsApplied_data()
    {
        CodecTestSupport::OrientationGrid::addOrientationRows();
    }

    void exifOrientationIsApplied()
    {
        QFETCH(int, orientation);
        QFETCH(QString, shown);
        using namespace CodecTestSupport::OrientationGrid;
        PngTestFiles::Spec spec;
        spec.width = storedWidth;
        spec.height = storedHeight;
        spec.rows = pixels(false);
        // A little-endian TIFF structure of one Orientation entry.
        spec.exif = QByteArray::fromHex("49492a0008000000" "0100" "1201030001000000");
        // The value field is four bytes wide, so orientation 6 becomes 06 00 00 00; the last four
        // zeros are the offset of the next directory, meaning there is none.
        spec.exif.append(char(orientation)).append(3, '\0').append(4, '\0');
        const QByteArray png = PngTestFiles::write(spec);
        // Makes sure that the chunk is really in the file, so that a failure further down points
        // at the reader.
        QVERIFY(PngTestFiles::chunkTypes(png).contains(QStringLiteral("eXIf")));
        // Orientations 5 to 8 swap the axes, so width and height change places; 1 to 4 keep them.
        const QSize size = orientation >= 5 ? QSize(storedHeight, storedWidth) : QSize(storedWidth, storedHeight);
        FhImageMeta meta;
        QVERIFY(canReadPng(&meta, png));
        QCOMPARE(QSize(meta.width(), meta.height()), size);
        for (bool tiled : {false, true}) {
            QScopedPointer<FhImage> image(tiled ? new FhTiledImage : new FhImage);
            // The tiled image goes through the header step first, so the following read meets an
            // image that has already been given its header, and the size must still come out
            // turned just once.
            if (tiled)
                QVERIFY(canReadPng(image.data(), png));
            QVERIFY(readPng(image.data(), png));
            QCOMPARE(QSize(image->width(), image->height()), size);
            QCOMPARE(shownGrid(image.data(), 0, false), shown);
            // The pixels stand as shown: the EXIF block written on says so.
            QCOMPARE(image->exifOrientation(), 1);
        }
    }

    // depth counts bytes per channel, not bits, and x picks a pixel in row 0. The expected pixel
    // is red, green, blue, alpha in the range of that depth: grey is repeated in all three
    // colours, and a missing alpha becomes 255 or 65535.
    void colourTypes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("x");
        QTest::addColumn<QList<int>>("pixel");

        QTest::newRow("1-bit-grey-white-is-opaque") << "grey1" << 1 << 0 << QList<int>{255, 255, 255, 255};
        QTest::newRow("1-bit-grey-black-is-opaque") << "grey1" << 1 << 1 << QList<int>{0, 0, 0, 255};
        QTest::newRow("palette-alpha-from-transparency-chunk") << "palette" << 1 << 1 << QList<int>{0, 0, 255, 64};
        QTest::newRow("palette-opaque-entry") << "palette" << 1 << 0 << QList<int>{255, 0, 0, 255};
        QTest::newRow("16-bit-rgb-has-alpha-65535") << "rgb16" << 2 << 1 << QList<int>{65535, 32768, 258, 65535};
        QTest::newRow("8-bit-grey") << "grey8" << 1 << 1 << QList<int>{240, 240, 240, 255};
        QTest::newRow("8-bit-rgba") << "rgba8" << 1 << 0 << QList<int>{1, 2, 3, 4};
        QTest::newRow("8-bit-grey-with-alpha") << "greyalpha" << 1 << 0 << QList<int>{16, 16, 16, 32};
        QTest::newRow("16-bit-grey-with-alpha") << "greyalpha16" << 2 << 0 << QList<int>{1000, 1000, 1000, 40000};
        QTest::newRow("16-bit-grey-with-alpha-clear") << "greyalpha16" << 2 << 1 << QList<int>{65535, 65535, 65535, 0};
    }

    void colourTypes()
    {
        QFETCH(QString, kind);
        QFETCH(int, depth);
        QFETCH(int, x);
        QFETCH(QList<int>, pixel);
        const QByteArray png = PngTestFiles::write(specFor(kind));
        QVERIFY(!png.isEmpty());
        FhImage image;
        QVERIFY(readPng(&image, png));
        QCOMPARE(image.bytesPerChannel(), depth);
        QCOMPARE(samples(&image, x, 0), pixel);
        // The header step alone must agree with the full read on the width and leave the image in
        // the header state.
        FhImageMeta meta;
        QVERIFY(canReadPng(&meta, png));
        QCOMPARE(meta.width(), image.width());
        QCOMPARE(meta.loadState(), int(FhImage::LoadHeader));
    }

    // Both files hold the same pixels, since the second Spec is a copy with only the interlace
    // flag changed. The plain read is the reference, and 13 x 7 leaves incomplete blocks at the
    // right and bottom edges.
    void interlacedReadsLikeItsTwin()
    {
        Spec plain;
        plain.width = 13;
        plain.height = 7;
        plain.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        plain.rows = rgbaRows(13, 7);
        Spec interlaced = plain;
        interlaced.interlaced = true;
        FhImage a, b;
        QVERIFY(readPng(&a, PngTestFiles::write(plain)));
        QVERIFY(readPng(&b, PngTestFiles::write(interlaced)));
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                QCOMPARE(samples(&b, x, y), samples(&a, x, y));
    }

    void textChunks_data()
    {
        QTest::addColumn<bool>("international");
        QTest::addColumn<QByteArray>("keyword");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("expected");

        // The blanks around the word are part of the stored text and are expected to be trimmed.
        QTest::newRow("itxt-title-is-utf8") << true << QByteArray("Title") << QStringLiteral(" Grüße ").toUtf8()
                                            << "title" << QStringLiteral("Grüße");
        // 0xf6 is ö in Latin-1 but not valid UTF-8 on its own, so decoding with the wrong charset
        // cannot give the expected name.
        QTest::newRow("text-chunk-is-latin1") << false << QByteArray("Author") << QByteArray("J\xf6rg") << "author"
                                              << QStringLiteral("Jörg");
        QTest::newRow("creation-time") << false << QByteArray("Creation Time") << QByteArray("2021-07-04") << "date"
                                       << QStringLiteral("2021-07-04");
        // The lower-case keyword must not fill the title, hence the empty expected value.
        QTest::newRow("keywords-are-case-sensitive") << false << QByteArray("title") << QByteArray("x") << "title"
                                                     << QString();
        QTest::newRow("xmp-packet") << true << QByteArray("XML:com.adobe.xmp")
                                    << QByteArray("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://"
                                                  "www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                                                  "rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                                                  "dc:source=\"Archive\"/></rdf:RDF></x:xmpmeta>")
                                    << "source" << QStringLiteral("Archive");
    }

    void textChunks()
    {
        QFETCH(bool, international);
        QFETCH(QByteArray, keyword);
        QFETCH(QByteArray, text);
        QFETCH(QString, fieldName);
        QFETCH(QString, expected);
        Spec s = specFor(QStringLiteral("grey8"));
        s.internationalText = international;
        s.texts = {{keyword, text}};
        FhImage image;
        QVERIFY(readPng(&image, PngTestFiles::write(s)));
        const FhImageMetadata &r = *image.metadata();
        // Any name other than the three tested here falls through to source, so a new field needs
        // its own branch or it is compared with the wrong one.
        const QString value = fieldName == QLatin1String("title")    ? r.title
                              : fieldName == QLatin1String("author") ? r.author
                              : fieldName == QLatin1String("date")   ? r.dateTimeText
                                                                     : r.source;
        QCOMPARE(value, expected);
    }

    // An empty iccpName stands for "no iCCP chunk expected"; the test derives the expected
    // presence of the chunk from it.
    void colourProfileChunks_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("srgbChunk");
        QTest::addColumn<QByteArray>("iccpName");
        QTest::newRow("srgb-description-writes-srgb-chunk-and-no-iccp") << "srgb" << true << QByteArray();
        QTest::newRow("adobe-rgb-writes-named-iccp") << "adobe" << false << QByteArray("Adobe RGB (1998)");
        QTest::newRow("no-profile-writes-neither") << "none" << false << QByteArray();
    }

    void colourProfileChunks()
    {
        QFETCH(QString, profile);
        QFETCH(bool, srgbChunk);
        QFETCH(QByteArray, iccpName);
        FhImage image(4, 4, 1, FhColorF(0.2f, 0.3f, 0.4f, 1));
        if (profile == QLatin1String("srgb")) {
            QFile file(QStringLiteral(HALVORA_TEST_DATA "/image/formats/srgb-iec61966.icc"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            image.setIccProfile(file.readAll());
            // Checks the description of the sample profile first, because the sRGB row is about a
            // profile that carries exactly this description.
            QCOMPARE(image.iccProfileDescription(), QStringLiteral("sRGB IEC61966-2.1"));
        } else if (profile == QLatin1String("adobe")) {
            image.setIccProfile(FhImageMetadataIO::adobeRgbProfile());
        }
        const QByteArray png = writePng(&image);
        const QStringList types = PngTestFiles::chunkTypes(png);
        QCOMPARE(types.contains(QStringLiteral("sRGB")), srgbChunk);
        QCOMPARE(types.contains(QStringLiteral("iCCP")), !iccpName.isEmpty());
        for (const PngTestFiles::Chunk &c : PngTestFiles::chunks(png)) {
            // An iCCP chunk starts with the profile name, ended by a zero byte; the compressed
            // profile follows.
            if (c.type == "iCCP")
                QCOMPARE(c.data.left(c.data.indexOf('\0')), iccpName);
        }
        QVERIFY(!types.contains(QStringLiteral("tEXt")));
        FhImage back;
        QVERIFY(readPng(&back, png));
        // Only an iCCP chunk carries the profile bytes, so only then can they be expected back
        // unchanged; an sRGB chunk merely marks the colour space.
        if (!iccpName.isEmpty())
            QCOMPARE(back.iccProfile(), image.iccProfile());
    }

    // Alpha is coverage, not light: it used to be gamma-encoded like the
    // colours (0.5 was written as 47824).
    void floatPixelKeepsAlphaLinear()
    {
        FhImage image(2, 2, 4, FhColorF(1.0f, 0.5f, 0.0f, 0.5f));
        FhImage back;
        QVERIFY(readPng(&back, writePng(&image)));
        // Float channels are written as 16 bits, so the image comes back with two bytes per
        // channel, not four.
        QCOMPARE(back.bytesPerChannel(), 2);
        // Green is encoded: 0.5 to the power 1/2.2 is about 0.7297, times 65535 gives 47824. Alpha
        // is only scaled: 0.5 x 65535 = 32767.5, rounded to 32768.
        QCOMPARE(samples(&back, 1, 1), (QList<int>{65535, 47824, 0, 32768}));
    }

    void sixteenBitRoundTrip()
    {
        FhImage image(37, 5, 2, FhColorF(0, 0, 0, 0));
        for (int y = 0; y < 5; ++y) {
            auto *p = reinterpret_cast<quint16 *>(image.scanLine(y));
            // The samples wrap at 65536 (in row 0, i = 37 gives 65749, stored as 213) and alpha
            // varies along with the colours, so any scaling, rounding or multiplying by alpha on
            // the way would change some bytes.
            for (int i = 0; i < 37 * 4; ++i)
                p[i] = quint16((i * 1777 + y * 31337) & 0xffff);
        }
        FhImage back;
        QVERIFY(readPng(&back, writePng(&image)));
        QCOMPARE(back.bytesPerChannel(), 2);
        // Compares the 37 x 8 = 296 bytes that hold pixels, so whatever a scan line may have after
        // them does not count.
        for (int y = 0; y < 5; ++y)
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(back.scanLine(y)), 37 * 8),
                     QByteArray(reinterpret_cast<const char *>(image.scanLine(y)), 37 * 8));
    }

    // Reads the same file into a flat and a tiled image and takes the flat one as reference. The
    // points are the first and last pixel and the two sides of multiples of 512; 1030 rows leave a
    // short remainder of six after 2 x 512.
    void tiledImageReadsBandByBand()
    {
        Spec s;
        s.width = 700;
        s.height = 1030;
        s.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        s.rows = rgbaRows(700, 1030);
        const QByteArray png = PngTestFiles::write(s);
        FhImage flat;
        QVERIFY(readPng(&flat, png));
        FhTiledImage tiled;
        QVERIFY(readPng(&tiled, png));
        QVERIFY(tiled.hasPyramid());
        for (const QPoint &pt : {QPoint(0, 0), QPoint(511, 511), QPoint(512, 1023), QPoint(699, 1029)})
            QCOMPARE(tiled.pixelArgb(pt.x(), pt.y()), flat.pixelArgb(pt.x(), pt.y()));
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
        FhImage image(30, 200, 1, FhColorF(0.5f, 0.5f, 0.5f, 1));
        FhProgressSPtr progress(new CancelAt(20));
        if (reading) {
            // Written without the progress object, so the cancellation can only hit the read and
            // the input file is complete.
            const QByteArray png = writePng(&image);
            FhImage back;
            QVERIFY(!readPng(&back, png, progress));
            QVERIFY(!back.isValid());
        } else {
            // Starts as true, so the check passes only if the cancelled write really reports
            // failure.
            bool ok = true;
            writePng(&image, &ok, progress);
            QVERIFY(!ok);
        }
    }

    // The image already has the file's 2 x 1 pixels but one byte per channel where the file needs
    // two. The conflict therefore lies in the depth, and the read must fail and turn a valid image
    // invalid.
    void sizeConflictMarksInvalid()
    {
        const QByteArray png = PngTestFiles::write(specFor(QStringLiteral("rgb16")));
        FhImage image(2, 1, 1, FhColorF(0, 0, 0, 1));
        QVERIFY(!readPng(&image, png));
        QVERIFY(!image.isValid());
    }

    // A header that claims more rows than the compressed data can hold
    // (deflate packs at most 1032:1) is refused before the image is sized.
    void claimTheBytesCannotHold()
    {
        Spec spec;
        spec.width = 4;
        spec.height = 4;
        spec.bitDepth = 16;
        spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        spec.rows = QByteArray(4 * 4 * 8, '\x11');
        QByteArray png = PngTestFiles::write(spec);
        FhImage small;
        // Shows that the file is good before its header is changed, so the later refusal comes
        // from the claimed size.
        QVERIFY(readPng(&small, png));
        // 1200 x 1200 RGBA of 16 bits: 11.5 MB of rows, 11 KB deflated at best.
        qToBigEndian<quint32>(1200, png.data() + 16);
        qToBigEndian<quint32>(1200, png.data() + 20);
        // Worked out bit by bit: start with all ones, shift right and apply the polynomial
        // whenever the lowest bit was set, then invert at the end.
        quint32 crc = 0xffffffffu; // the chunk's CRC-32 over its type and data
        // Bytes 12 to 28 are the four of the chunk type and the 13 of the header data; the result
        // goes to offset 29, right behind them.
        for (int i = 12; i < 29; ++i) {
            crc ^= quint8(png[i]);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        qToBigEndian<quint32>(~crc, png.data() + 29);
        FhImage image;
        QBuffer buffer;
        buffer.setData(png);
        buffer.open(QIODevice::ReadOnly);
        // The codec is created here instead of through readPng because sizeError() has to be asked
        // of the same object after the read.
        FhImageReaderWriterPng codec(&image);
        QVERIFY(!codec.read(&buffer, FhProgressSPtr()));
        // A width of 0 shows that the refusal came before the image was given the claimed size.
        QCOMPARE(image.width(), 0);
        QVERIFY2(codec.sizeError().contains(QStringLiteral("1200 x 1200 in its header needs at least")),
                 qPrintable(codec.sizeError()));
    }

    void corruptDataFails()
    {
        QByteArray png = PngTestFiles::write(specFor(QStringLiteral("rgba8")));
        // IEND takes the last 12 bytes and the IDAT checksum the 4 before, so with IDAT as the
        // last chunk ahead of IEND this index falls on the final four bytes of the compressed
        // data. XOR with a non-zero value is certain to change the byte.
        png[png.size() - 20] = char(png[png.size() - 20] ^ 0x5a); // breaks the IDAT checksum
        FhImage image;
        QVERIFY(!readPng(&image, png));
        // Twenty bytes end inside IHDR, right after the width, so not even the header is complete.
        QVERIFY(!readPng(&image, png.left(20)));
    }

    void writeErrorFails()
    {
        FhImage image(8, 8, 1, FhColorF(0.5f, 0.5f, 0.5f, 1));
        QBuffer readOnly;
        // A QBuffer opened only for reading rejects writes, which makes the device fail while the
        // image itself is fine.
        readOnly.open(QIODevice::ReadOnly);
        FhImageReaderWriterPng codec(&image);
        QVERIFY(!codec.write(&readOnly, FhProgressSPtr()));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestFhImageReaderWriterPng)
#include "tst_fhimagereaderwriterpng.moc"
