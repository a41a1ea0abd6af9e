// The band-wise readers as a reader of the bands sees them (the streamed cube
// faces): with a band observer on a tiled image without its pyramid, every
// file layout that reads in bands tells each band once, top to bottom, while
// it holds no more than the few bands it decodes ahead (each band is let go
// when told, as the faces let theirs go); a file whose bands are final only
// once it is read whole says why, and counts what it holds meanwhile in the
// tile budget. The pixels equal a plain load's.

#include "fhimagereaderwritertiff.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"
#include "jpegtestfiles.h"
#include "pngtestfiles.h"
#include "tifftestfiles.h"

#include <ImfRgbaFile.h>
#include <ImfTiledRgbaFile.h>
#include <QtEndian>
#include <random>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int Width = 1000;
constexpr int Height = 5000;

// RGB rows of a pattern that differs from row to row (8 bits).
QByteArray rgbRows()
{
    QByteArray rows(Width * Height * 3, Qt::Uninitialized);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            char *p = rows.data() + (qsizetype(y) * Width + x) * 3;
            p[0] = char((x * 7 + y * 13) & 255);
            p[1] = char((x + y * 3) & 255);
            p[2] = char((y * 29 + 7) & 255);
        }
    return rows;
}

// An OpenEXR file of the pattern, in scan lines of 16 rows or in 64 x 64 tiles.
bool writeExr(const QString &path, bool tiled)
{
    const QByteArray rows = rgbRows();
    std::vector<Imf::Rgba> pixels(size_t(Width) * Height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = Imf::Rgba(uchar(rows[qsizetype(3 * i)]) / 255.0f, uchar(rows[qsizetype(3 * i + 1)]) / 255.0f,
                              uchar(rows[qsizetype(3 * i + 2)]) / 255.0f, 1.0f);
    try {
        if (tiled) {
            Imf::TiledRgbaOutputFile out(path.toLocal8Bit().constData(), Width, Height, 64, 64, Imf::ONE_LEVEL,
                                         Imf::ROUND_DOWN, Imf::WRITE_RGBA);
            out.setFrameBuffer(pixels.data(), 1, Width);
            out.writeTiles(0, out.numXTiles() - 1, 0, out.numYTiles() - 1);
        } else {
            Imf::RgbaOutputFile out(path.toLocal8Bit().constData(), Width, Height, Imf::WRITE_RGBA);
            out.setFrameBuffer(pixels.data(), 1, Width);
            out.writePixels(Height);
        }
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

// A Photoshop large document of the pattern's RGB planes, raw or in
// run-length rows (each row as literal runs of 128 bytes at most).
QByteArray psbBytes(bool rle)
{
    const QByteArray rows = rgbRows();
    QByteArray out("8BPS", 4);
    const auto be = [&out](quint64 v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i)
            out.append(char((v >> (8 * i)) & 0xff));
    };
    be(2, 2), be(0, 6), be(3, 2), be(Height, 4), be(Width, 4), be(8, 2), be(3, 2);
    be(0, 4), be(0, 4), be(0, 8), be(rle ? 1 : 0, 2);
    QByteArray planes;
    QList<quint32> counts;
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < Height; ++y) {
            QByteArray row(Width, Qt::Uninitialized);
            for (int x = 0; x < Width; ++x)
                row[x] = rows[(qsizetype(y) * Width + x) * 3 + c];
            if (!rle) {
                planes += row;
                continue;
            }
            QByteArray packed;
            for (int x = 0; x < Width; x += 128) {
                const int n = std::min(128, Width - x);
                packed.append(char(n - 1)).append(row.mid(x, n));
            }
            counts << quint32(packed.size());
            planes += packed;
        }
    for (const quint32 count : std::as_const(counts))
        be(count, 4);
    return out + planes;
}

bool makeFile(const QString &path, const QString &kind);

// The file of the named layout: made once a program (the patterns cost more
// to make than most rows take to read them), then copied for every later
// row that reads one of its layout.
bool writeFile(const QString &path, const QString &kind)
{
    static QHash<QString, QString> made;
    if (const auto it = made.constFind(kind); it != made.cend() && QFileInfo::exists(*it))
        return *it == path || ((!QFileInfo::exists(path) || QFile::remove(path)) && QFile::copy(*it, path));
    if (!makeFile(path, kind))
        return false;
    made.insert(kind, path);
    return true;
}

bool makeFile(const QString &path, const QString &kind)
{
    if (kind.startsWith(QLatin1String("exr")))
        return writeExr(path, kind.contains(QLatin1String("tiles")));
    if (kind.startsWith(QLatin1String("tif"))) {
        TiffTestFiles::Spec spec;
        spec.width = Width;
        spec.height = Height;
        spec.bits = kind.contains(QLatin1String("16")) ? 16 : 8;
        // Grey, CMYK and Lab files go through the library's strip reads and
        // the codec's colour conversion.
        if (kind.contains(QLatin1String("grey"))) {
            spec.samples = 1;
            spec.photometric = PHOTOMETRIC_MINISBLACK;
        } else if (kind.contains(QLatin1String("cmyk"))) {
            spec.samples = 4;
            spec.photometric = PHOTOMETRIC_SEPARATED;
        } else if (kind.contains(QLatin1String("lab"))) {
            spec.photometric = PHOTOMETRIC_CIELAB;
        }
        spec.pixels = TiffTestFiles::pattern(Width, Height, spec.samples, spec.bits);
        spec.compression = COMPRESSION_LZW;
        if (kind.contains(QLatin1String("tiles"))) {
            spec.tileWidth = 256;
            spec.tileLength = 256;
        } else if (kind.contains(QLatin1String("one-strip"))) {
            spec.compression = COMPRESSION_ADOBE_DEFLATE;
            spec.rowsPerStrip = 0;
        } else {
            spec.rowsPerStrip = kind.contains(QLatin1String("short")) ? 40 : 512;
        }
        return TiffTestFiles::write(path, spec);
    }
    QByteArray bytes;
    if (kind.startsWith(QLatin1String("psb"))) {
        bytes = psbBytes(kind.contains(QLatin1String("rle")));
    } else if (kind.startsWith(QLatin1String("png"))) {
        PngTestFiles::Spec spec;
        spec.width = Width;
        spec.height = Height;
        spec.rows = rgbRows();
        spec.interlaced = kind.contains(QLatin1String("interlaced"));
        bytes = PngTestFiles::write(spec);
    } else {
        const bool progressive = kind.contains(QLatin1String("progressive"));
        // Noise at full quality: a file large enough to decode in bands side by side.
        const bool noise = kind.contains(QLatin1String("noise"));
        QByteArray rows = rgbRows();
        if (noise) {
            std::mt19937 random(11);
            for (char &c : rows)
                c = char(random() & 255);
        }
        bytes = JpegTestFiles::encodeWith(Width, Height, 3, rows, [progressive, noise](jpeg_compress_struct &cinfo) {
            jpeg_set_quality(&cinfo, noise ? 100 : 90, TRUE);
            if (progressive)
                jpeg_simple_progression(&cinfo);
        });
        // Stored upside down: its last rows are shown first.
        if (kind.contains(QLatin1String("turned")))
            bytes = JpegTestFiles::withExifOrientation(bytes, 3);
    }
    QFile f(path);
    return !bytes.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Bands of level 0 with a tile in memory.
int bandsHeld(FhTiledImage &image)
{
    int held = 0;
    for (int y = 0; y < image.height(); y += FhImage::TileEdge)
        for (int x = 0; x < image.width(); x += FhImage::TileEdge)
            if (image.tileAt(x, y)->hasMemory()) {
                ++held;
                break;
            }
    return held;
}

} // namespace

class TestBandReaders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        QVERIFY(FhTileCache::instance().reopenSwapFileForTesting(m_dir.filePath("fhimage_temp.XXXXXX")));
    }

    void bandsHandedOnInOrder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("suffix");
        // Why the file is read whole first; empty: its bands come as read.
        QTest::addColumn<QString>("wholeRead");
        // Whether it holds memory beside the tiles meanwhile.
        QTest::addColumn<bool>("held");
        // Strips of a band, decoded a few bands ahead on several threads.
        QTest::newRow("tiff-strips") << "tif-strips" << "tif" << QString() << false;
        // Strips much shorter than a band: a band takes many.
        QTest::newRow("tiff-short-strips") << "tif-short" << "tif" << QString() << false;
        // One strip of the whole picture: its rows through the scanlines.
        QTest::newRow("tiff-one-strip") << "tif-one-strip" << "tif" << QString() << false;
        // Rows of tiles shorter than a band.
        QTest::newRow("tiff-tiles") << "tif-tiles" << "tif" << QString() << false;
        QTest::newRow("tiff-16-bit") << "tif-16" << "tif" << QString() << false;
        QTest::newRow("tiff-grey") << "tif-grey" << "tif" << QString() << false;
        QTest::newRow("tiff-cmyk") << "tif-cmyk" << "tif" << QString() << false;
        QTest::newRow("tiff-lab-16-bit") << "tif-lab-16" << "tif" << QString() << false;
        QTest::newRow("png") << "png" << "png" << QString() << false;
        QTest::newRow("jpeg-baseline") << "jpg" << "jpg" << QString() << false;
        // OpenEXR by scan lines and by tiles; Photoshop's raw and run-length rows.
        QTest::newRow("exr-scan-lines") << "exr" << "exr" << QString() << false;
        QTest::newRow("exr-tiles") << "exr-tiles" << "exr" << QString() << false;
        QTest::newRow("psb-raw") << "psb" << "psb" << QString() << false;
        QTest::newRow("psb-run-lengths") << "psb-rle" << "psb" << QString() << false;
        QTest::newRow("png-interlaced") << "png-interlaced" << "png" << QStringLiteral("an interlaced PNG") << true;
        QTest::newRow("jpeg-progressive") << "jpg-progressive" << "jpg" << QStringLiteral("a progressive JPEG")
                                          << true;
        // Read whole in its stored layout, into tiles, then turned band by band.
        QTest::newRow("jpeg-turned") << "jpg-turned" << "jpg" << QStringLiteral("a file stored turned or mirrored")
                                     << false;
    }

    void bandsHandedOnInOrder()
    {
        QFETCH(QString, kind);
        QFETCH(QString, suffix);
        QFETCH(QString, wholeRead);
        QFETCH(bool, held);
        const QString path = m_dir.filePath(QStringLiteral("bands-%1.%2").arg(kind, suffix));
        QVERIFY(writeFile(path, kind));

        FhTiledImage header;
        QVERIFY(header.loadMetadata(path));
        QCOMPARE(header.wholeReadReason(), wholeRead);
        QCOMPARE(header.wholeReadBytes() > 0, held);

        FhTiledImage plain;
        QVERIFY(plain.load(path));

        FhTiledImage image;
        image.setBuildsPyramidOnLoad(false);
        QList<int> told;
        int mostHeld = 0;
        int leastReserved = -1;
        bool samePixels = true;
        const int reservedBefore = FhTileCache::instance().reservedMemory();
        image.setBandObserver([&](int lastRow) {
            told << lastRow;
            mostHeld = std::max(mostHeld, bandsHeld(image));
            const int reserved = FhTileCache::instance().reservedMemory() - reservedBefore;
            leastReserved = leastReserved < 0 ? reserved : std::min(leastReserved, reserved);
            // The band told is whole: a row of it reads as the plain load's.
            for (int y : {lastRow & ~FhImage::TileMask, lastRow})
                for (int x : {0, Width / 2, Width - 1})
                    samePixels = samePixels && image.pixelArgb(x, y) == plain.pixelArgb(x, y);
            image.discardRowTiles(lastRow);
        });
        QVERIFY(image.load(path));
        image.setBandObserver(nullptr);
        QList<int> bands;
        for (int y = FhImage::TileMask; y < Height + FhImage::TileMask; y += FhImage::TileEdge)
            bands << std::min(y, Height - 1);
        QCOMPARE(told, bands);
        QVERIFY(samePixels);
        // The band told and the few decoded ahead of it (at most four).
        QVERIFY2(mostHeld <= 5, qPrintable(QString::number(mostHeld)));
        // What a file read whole holds beside the tiles is taken from their
        // budget until its bands are handed on, and given back at the end.
        if (held)
            QVERIFY2(leastReserved >= int(image.wholeReadBytes() >> 20), qPrintable(QString::number(leastReserved)));
        QCOMPARE(FhTileCache::instance().reservedMemory(), reservedBefore);
    }

    // The bands decoded side by side are as many as the band observer
    // allows (it has counted their memory), whatever the threads their
    // pieces decode on, and no more are held.
    void bandsAheadAsAllowed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("ahead");
        QTest::addColumn<int>("decoders");
        QTest::newRow("tiff-strips-one") << "tif-strips" << 1 << 1;
        QTest::newRow("tiff-strips-three") << "tif-strips" << 3 << 3;
        // The look-ahead a road keeps below its floor when its memory fits it.
        QTest::newRow("tiff-strips-two-on-two-threads") << "tif-strips" << 2 << 2;
        QTest::newRow("tiff-short-strips-one-on-four-threads") << "tif-short" << 1 << 4;
        QTest::newRow("tiff-tiles-one") << "tif-tiles" << 1 << 1;
        QTest::newRow("tiff-tiles-one-on-four-threads") << "tif-tiles" << 1 << 4;
        QTest::newRow("tiff-tiles-three") << "tif-tiles" << 3 << 3;
        // A JPEG's bands come in pieces of rows: more threads than bands
        // ahead decode them, and hold no more bands.
        QTest::newRow("jpeg-one-on-four-threads") << "jpg-noise" << 1 << 4;
        QTest::newRow("jpeg-two-on-eight-threads") << "jpg-noise" << 2 << 8;
        // Photoshop's rows come in chunks of 64: one band on four threads, three on three.
        QTest::newRow("psb-one-on-four-threads") << "psb-rle" << 1 << 4;
        QTest::newRow("psb-three") << "psb" << 3 << 3;
    }

    void bandsAheadAsAllowed()
    {
        QFETCH(QString, kind);
        QFETCH(int, ahead);
        QFETCH(int, decoders);
        const QString path = m_dir.filePath(QStringLiteral("ahead-%1-%2.%3")
                                                .arg(kind)
                                                .arg(decoders)
                                                .arg(kind.startsWith(QLatin1String("jpg"))   ? "jpg"
                                                     : kind.startsWith(QLatin1String("psb")) ? "psb"
                                                                                             : "tif"));
        QVERIFY(writeFile(path, kind));
        FhTiledImage header;
        QVERIFY(header.loadMetadata(path));
        // What each decoding thread holds beside the tiles is known before the decode.
        QVERIFY(header.bandDecoderBytes() > 0);
        FhTiledImage image;
        image.setBuildsPyramidOnLoad(false);
        int mostHeld = 0;
        QSet<int> told;
        image.setBandObserver(
            [&](int lastRow) {
                told << image.bandsDecodedAhead();
                mostHeld = std::max(mostHeld, bandsHeld(image));
                image.discardRowTiles(lastRow);
            },
            ahead, decoders);
        QVERIFY(image.load(path));
        image.setBandObserver(nullptr);
        QCOMPARE(told, QSet<int>{ahead});
        // The band told and those decoding beside it.
        QVERIFY2(mostHeld <= ahead + 1, qPrintable(QString::number(mostHeld)));
    }

    // A file read whole before its first band keeps to the budget all the
    // same: what it holds at once (a progressive JPEG's coefficients, an
    // interlaced PNG's rows) stays within a quarter of the tile budget,
    // the rest going to the swap file, and the pixels are those of a read
    // with room enough for all of it.
    void readWholeWithinTheBudget_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("budget"); // MiB of the tile budget
        QTest::newRow("jpeg-progressive-beyond-the-budget") << "jpg-progressive" << "jpg" << 8;
        QTest::newRow("jpeg-progressive-within-the-budget") << "jpg-progressive" << "jpg" << 400;
        QTest::newRow("png-interlaced-beyond-the-budget") << "png-interlaced" << "png" << 8;
        QTest::newRow("png-interlaced-within-the-budget") << "png-interlaced" << "png" << 400;
    }

    void readWholeWithinTheBudget()
    {
        QFETCH(QString, kind);
        QFETCH(QString, suffix);
        QFETCH(int, budget);
        const QString path = m_dir.filePath(QStringLiteral("whole-%1.%2").arg(kind, suffix));
        QVERIFY(writeFile(path, kind));
        FhTileCache &cache = FhTileCache::instance();
        const int hintBefore = cache.tileMemoryHint();
        FhTiledImage plain;
        QVERIFY(plain.load(path));
        struct Restore
        {
            FhTileCache &cache;
            int hint;
            ~Restore() { cache.setTileMemoryHint(hint); }
        } restore{cache, hintBefore};
        cache.setTileMemoryHint(budget);

        FhTiledImage header;
        QVERIFY(header.loadMetadata(path));
        QVERIFY(header.wholeReadBytes() > 0);
        QVERIFY2(header.wholeReadBytes() <= cache.quarterBudgetBytes(),
                 qPrintable(QStringLiteral("%1 held").arg(header.wholeReadBytes())));

        FhTiledImage image;
        image.setBuildsPyramidOnLoad(false);
        const int reservedBefore = cache.reservedMemory();
        int mostReserved = 0;
        image.setBandObserver([&](int) { mostReserved = std::max(mostReserved, cache.reservedMemory() - reservedBefore); });
        QVERIFY(image.load(path));
        image.setBandObserver(nullptr);
        // Counted in whole MiB.
        QVERIFY2(qint64(mostReserved) << 20 <= cache.quarterBudgetBytes() + (qint64(1) << 20),
                 qPrintable(QString::number(mostReserved)));
        QCOMPARE(cache.reservedMemory(), reservedBefore);
        bool same = true;
        for (int y = 0; y < Height && same; y += 7)
            for (int x = y % 3; x < Width && same; x += 3)
                same = image.pixelArgb(x, y) == plain.pixelArgb(x, y);
        QVERIFY(same);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestBandReaders)
#include "tst_bandreaders.moc"
