/*
 * Checks how TIFF files serve a tiled image that fetches its tiles when they are needed. One group
 * decides whether a file's directories form a usable pyramid, first from bare size lists and then
 * from written files; the other loads files with the "lazyload" option and looks at tile states,
 * the tile loader and pixels. The loader that a lazily loaded image keeps is the TIFF codec
 * itself, which the tests reach through the image. Files go into one temporary directory, most of
 * them named after the data row.
 */
#include "codectestsupport.h"
#include "fhimage.h"
#include "fhimagereaderwritertiff.h"
#include "fhtiledimage.h"
#include "tifftestfiles.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
using TiffTestFiles::Spec;

// Directory sizes halving from the first, each marked as a reduced image.
QList<QSize> halvings(QSize size, int count)
{
    // QSize rounds to the nearest whole number when divided, so odd sides go up: 625 x 313 is
    // followed by 313 x 157. The count includes the first size, and a count of 1 returns it alone.
    QList<QSize> sizes{size};
    for (int i = 1; i < count; ++i)
        sizes << sizes.last() / 2.0;
    return sizes;
}

using CodecTestSupport::pixelOf;
} // namespace

class TestTiffOnDemand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void filePyramidRule_data()
    {
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::addColumn<QList<bool>>("reduced");
        QTest::addColumn<bool>("pyramid");
        const QList<QSize> full = {{10000, 5000}, {5000, 2500}, {2500, 1250}, {1250, 625}, {625, 313}, {313, 157}};
        const QList<bool> allReduced = {false, true, true, true, true, true};
        // Checks the helper against sizes written out by hand, since the test with real files
        // builds its directories from it.
        QCOMPARE(halvings(QSize(10000, 5000), 6), full);
        QTest::newRow("10000x5000-down-to-313x157") << full << allReduced << true;
        // Without its last entry the list still halves correctly, but ends at 625 x 313. A pyramid
        // must go down to a small level: 313 x 157 and 400 x 200 are small enough here, 625 x 313
        // is not.
        QTest::newRow("ending-at-625x313-is-too-large") << full.mid(0, 5) << allReduced.mid(0, 5) << false;
        QList<QSize> off = full;
        off[2] = QSize(1252, 625);
        QTest::newRow("third-directory-1252x625") << off << allReduced << false;
        QList<QSize> near = full;
        // The exact half is 2500 x 1250; one pixel either way is accepted because writers round
        // halves differently.
        near[2] = QSize(2501, 1249);
        QTest::newRow("one-pixel-off-still-matches") << near << allReduced << true;
        QList<bool> unmarked = allReduced;
        unmarked[1] = false;
        QTest::newRow("second-directory-not-marked-reduced") << full << unmarked << false;
        QTest::newRow("single-small-directory") << QList<QSize>{{400, 200}} << QList<bool>{false} << true;
        QTest::newRow("single-large-directory") << QList<QSize>{{4000, 2000}} << QList<bool>{false} << false;
    }
    void filePyramidRule()
    {
        QFETCH(QList<QSize>, sizes);
        QFETCH(QList<bool>, reduced);
        QFETCH(bool, pyramid);
        QCOMPARE(FhImageReaderWriterTiff::isFilePyramid(sizes, reduced), pyramid);
    }

    // The same rule read from real directories.
    void headerFindsFilePyramid_data()
    {
        QTest::addColumn<bool>("markReduced");
        QTest::addColumn<int>("thirdWidth");
        QTest::addColumn<bool>("pyramid");
        QTest::newRow("matching-reduced-directories") << true << 512 << true;
        QTest::newRow("unmarked-directories") << false << 512 << false;
        QTest::newRow("third-directory-off-by-four") << true << 516 << false;
    }
    void headerFindsFilePyramid()
    {
        QFETCH(bool, markReduced);
        QFETCH(int, thirdWidth);
        QFETCH(bool, pyramid);
        QList<Spec> directories;
        for (const QSize &size : halvings(QSize(2048, 1024), 3)) {
            Spec s;
            // Two directories are already in the list when the third is made, so the given width
            // replaces the third one's: 512 matches the halving of 2048, 516 is four off. The
            // pixels below are sized from the replaced width.
            s.width = directories.size() == 2 ? thirdWidth : size.width();
            s.height = size.height();
            s.compression = COMPRESSION_ADOBE_DEFLATE;
            s.tileWidth = s.tileLength = 512;
            // The first directory is the full picture and so is never marked as reduced.
            s.subfileType = directories.isEmpty() || !markReduced ? 0 : FILETYPE_REDUCEDIMAGE;
            s.pixels = QByteArray(qsizetype(s.width) * s.height * 3, '\x40');
            directories << s;
        }
        const QString file = path(QStringLiteral("pyramid-%1.tif").arg(QTest::currentDataTag()));
        QVERIFY(TiffTestFiles::write(file, directories));
        FhImageMeta meta;
        FhImageReaderWriterTiff codec(&meta);
        QVERIFY(codec.canRead(file));
        QVERIFY(codec.readsTiles());
        // The three directories are listed as levels in all rows, even where they are not accepted
        // as a pyramid.
        QCOMPARE(codec.levelSizes().size(), 3);
        QCOMPARE(codec.pyramidInFile(), pyramid);
    }

    // Re-opening a tiled pyramid file costs the header and the smallest
    // level at most: no tile of a larger level is read.
    void reopeningReadsNoLargeLevel()
    {
        FhTiledImage image;
        QVERIFY(image.create(3000, 1500, 1, FhColorF(0.2f, 0.4f, 0.6f, 1)));
        QVERIFY(image.buildPyramid());
        image.writerOptions()["compress"] = QStringLiteral("deflate");
        const QString file = path(QStringLiteral("reopen.tif"));
        QVERIFY(image.save(file));

        FhTiledImage back;
        back.writerOptions()["lazyload"] = true;
        QVERIFY(back.load(file));
        QVERIFY(back.hasPyramid());
        QCOMPARE(back.levelCount(), 4);
        // The loop stops short of the smallest level, which opening the file may load; a tile of a
        // larger level that is no longer lazy means that pixels were read too early.
        for (int L = 0; L + 1 < back.levelCount(); ++L) {
            const FhTileLevel *l = back.level(L);
            for (int i = l->firstTile; i < l->firstTile + l->tileCount(); ++i)
                QVERIFY2(back.tile(i)->state() == FhTileState::Lazy, qPrintable(QStringLiteral("level %1").arg(L)));
        }
        // The first read of a pixel loads its tile from the file.
        QCOMPARE(pixelOf(&back, 2999, 1499), pixelOf(&image, 2999, 1499));
        // Level 0 is 6 x 3 tiles of 512 pixels, and (2999, 1499) lies in the last of them. Reading
        // that one pixel must load this tile and leave the first still lazy.
        const FhTileLevel *top = back.level(0);
        QCOMPARE(back.tile(top->firstTile + top->tileCount() - 1)->state(), FhTileState::Loaded);
        QCOMPARE(back.tile(top->firstTile)->state(), FhTileState::Lazy);
    }

    void tileSizes_data()
    {
        QTest::addColumn<int>("tileWidth");
        QTest::addColumn<int>("tileLength");
        QTest::addColumn<bool>("delivered");
        QTest::newRow("384x384-is-refused") << 384 << 384 << false;
        QTest::newRow("256x128-fills-from-2x4-file-tiles") << 256 << 128 << true;
        QTest::newRow("512x512-raw-path") << 512 << 512 << true;
    }
    void tileSizes()
    {
        QFETCH(int, tileWidth);
        QFETCH(int, tileLength);
        QFETCH(bool, delivered);
        Spec s;
        s.width = 700;
        s.height = 600;
        s.compression = COMPRESSION_LZW;
        s.predictor = PREDICTOR_HORIZONTAL;
        s.tileWidth = tileWidth;
        s.tileLength = tileLength;
        s.pixels = TiffTestFiles::pattern(s.width, s.height, 3, 8);
        const QString file = path(QStringLiteral("tiles-%1.tif").arg(QTest::currentDataTag()));
        QVERIFY(TiffTestFiles::write(file, s));

        FhTiledImage image;
        image.writerOptions()["lazyload"] = true;
        QVERIFY(image.load(file));
        auto *codec = dynamic_cast<FhImageReaderWriterTiff *>(image.tileLoader().data());
        QVERIFY(codec);
        // 700 x 600 pixels make 2 x 2 tiles; the last starts at (512, 512) and is filled for 188
        // columns and 88 rows.
        FhImageTile *last = image.tile(image.level(0)->tileCount() - 1);
        // The codec fills a 512-pixel tile from whole file tiles: 256 x 128 fits 2 x 4 times,
        // while 384 does not divide 512 and is turned down.
        QCOMPARE(codec->loadTile(last), delivered);
        if (delivered) {
            // The right border tile repeats the last column past the width.
            const uchar *p = last->memory();
            // 699 % 512 = 187 is the last filled column. Row 50 of this tile is row 562 of the
            // image, and a pixel takes four bytes.
            const int lastColumn = (700 - 1) % 512;
            for (int c = 0; c < 3; ++c) {
                QCOMPARE(int(p[(50 * 512 + lastColumn) * 4 + c]), int(TiffTestFiles::sampleValue(699, 512 + 50, c, 8)));
                QCOMPARE(p[(50 * 512 + 511) * 4 + c], p[(50 * 512 + lastColumn) * 4 + c]);
            }
        }
        // The pixels are compared for the refused tile size too: such a file must still show
        // correctly although loadTile does not deliver its tiles. The columns lie on both sides of
        // the file tile borders at 256 and 384.
        for (int y : {0, 300, 599})
            for (int x : {0, 255, 256, 383, 384, 699}) {
                const QList<double> expected = {double(TiffTestFiles::sampleValue(x, y, 0, 8)),
                                                double(TiffTestFiles::sampleValue(x, y, 1, 8)),
                                                double(TiffTestFiles::sampleValue(x, y, 2, 8)), 255};
                QCOMPARE(pixelOf(&image, x, y), expected);
            }
    }

    // Tiles are loaded from the file as stored: a file whose Orientation
    // turns it is read whole, turned, and keeps no tile loader.
    void turnedFileIsReadWhole()
    {
        Spec s;
        s.width = 700;
        s.height = 600;
        s.compression = COMPRESSION_ADOBE_DEFLATE;
        s.tileWidth = s.tileLength = 512;
        s.orientation = ORIENTATION_RIGHTTOP;
        s.pixels = TiffTestFiles::pattern(s.width, s.height, 3, 8);
        const QString file = path(QStringLiteral("turned.tif"));
        QVERIFY(TiffTestFiles::write(file, s));

        FhTiledImage image;
        // The option asks for loading on demand, yet the turned file must end up without a loader:
        // its stored tiles do not line up with the tiles of the turned image.
        image.writerOptions()["lazyload"] = true;
        QVERIFY(image.load(file));
        QVERIFY(image.tileLoader().isNull());
        QCOMPARE(image.width(), 600);
        QCOMPARE(image.height(), 700);
        // Turned a quarter clockwise: the stored left column is the top row,
        // read from the bottom up.
        for (int y : {0, 511, 512, 699})
            for (int x : {0, 88, 599}) {
                // The pixel shown at (x, y) is stored at (y, 599 - x): the top left one comes from
                // the stored bottom left, (0, 599), and the top right one, x = 599, from (0, 0).
                const int sx = y, sy = 599 - x;
                const QList<double> expected = {double(TiffTestFiles::sampleValue(sx, sy, 0, 8)),
                                                double(TiffTestFiles::sampleValue(sx, sy, 1, 8)),
                                                double(TiffTestFiles::sampleValue(sx, sy, 2, 8)), 255};
                QCOMPARE(pixelOf(&image, x, y), expected);
            }
    }
};

QTEST_GUILESS_MAIN(TestTiffOnDemand)
#include "tst_tiffondemand.moc"
