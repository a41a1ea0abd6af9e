/*
 * Checks a tiled image and its pyramid against fixed tables and against values worked out here by
 * plain arithmetic. Most cases create an image, write or lock some of its tiles, then read back
 * pixels, tile states, lock counts or the bytes the cache reports. Tiles are 512 x 512 pixels,
 * numbered row by row within a level and on through the smaller levels. The images draw on one
 * shared tile cache, so its swap file is moved to a temporary directory first, and memory is
 * compared as a difference from a figure taken beforehand. A lock goes before use of a raw pixel
 * pointer and is given back afterwards, as leftover locks would upset later counts.
 */
#include "fhintbox.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"

#include <QtTest>

// Lets the tile state travel through QVariant, which addColumn() and QFETCH need in
// writesMarkTiles().
Q_DECLARE_METATYPE(FhTileState)

namespace {
// Expected shape of one level: its size in pixels, its tile columns and rows, and the index of its
// first tile.
struct LevelRow
{
    int width, height, across, down, first;
};

// A picture whose every pixel differs from the one below it, so that a level
// padded with anything but its own last row shows in the next level.
QImage stripPattern(int width, int height)
{
    // Alpha stays 255 and the format is ARGB32, since thinPictureHoldsItsRows() compares this
    // image with toQImage() by QImage's ==, which needs equal formats as well as equal pixels.
    QImage image(width, height, QImage::Format_ARGB32);
    // One row down adds 53, 101 and 29 modulo 256 to red, green and blue. None of these is a
    // multiple of 256, so all three channels change between neighbouring rows.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba((x * 7 + y * 53) & 255, (x * 3 + y * 101 + 60) & 255, (y * 29 + 7) & 255, 255));
    return image;
}

// The next pyramid level of values at the image's depth: 2 x 2 means, a
// level's last row and column repeated where it has none.
std::vector<quint32> reduced(const std::vector<quint32> &values, int width, int height, int *nextWidth,
                             int *nextHeight)
{
    // Halving rounds up, so an odd side keeps its last pixel and a side of 1 stays 1: 37 rows give
    // 19, then 10, 5, 3, 2 and 1.
    const int w = (width + 1) / 2, h = (height + 1) / 2;
    std::vector<quint32> next(size_t(w) * size_t(h) * 4);
    // Clamping the coordinates is what repeats the border. With a width of 3, the pixel at x = 1
    // of the next level asks for columns 2 and 3, and column 3 reads column 2 again. In a picture
    // one row high both rows of the square are row 0.
    const auto at = [&](int x, int y, int c) {
        return values[(size_t(std::min(y, height - 1)) * size_t(width) + size_t(std::min(x, width - 1))) * 4 + size_t(c)];
    };
    // The sum is cut, not rounded: 1, 1, 1 and 0 give 3 >> 2 = 0. Four 16-bit values fit easily in
    // 32 bits. The new size is stored only after the loops, and width and height are copies, so a
    // caller may pass the same variables for the old and the new size.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                next[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)] =
                    (at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c))
                    >> 2;
    *nextWidth = w;
    *nextHeight = h;
    return next;
}

// Lock counts of the full-size level, row by row from the top left. tileCount() leaves the smaller
// levels out: a 1100 x 1100 image gives 9 entries, though its pyramid has further tiles that
// tile() can reach.
QList<int> lockCounts(FhTiledImage &image)
{
    QList<int> counts;
    for (int i = 0; i < image.tileCount(); ++i)
        counts.append(image.tile(i)->lockCount());
    return counts;
}
} // namespace

// Each case is a private slot run by Qt Test, and a slot ending in _data fills the table for the
// slot of the same name, which then runs once per row. Images are local to a case; the cache and
// the temporary directory are what the cases share.
class tst_FhTiledImage : public QObject
{
    Q_OBJECT
private:
    // Holds the swap file and the JPEG files of the band test. QTemporaryDir deletes the directory
    // with its contents when the test object goes.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Comes ahead of the first use of the cache, so that any standard path looked up from here
        // on is a test location and not the user's own.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        // The X's are the part of the name that a temporary file template replaces. The directory
        // must be valid first, or the path would lead nowhere.
        QVERIFY(FhTileCache::instance().reopenSwapFileForTesting(m_dir.filePath("fhimage_temp.XXXXXX")));
    }

    // A load without its pyramid tells every stored band's last row, and a
    // band let go frees its unlocked tiles only, which then read as empty.
    void bandsLoadedAndDiscarded_data()
    {
        // A band is one row of tiles, so its last row is 511, 1023 and so on, and the final one is
        // cut at the picture's height: 1100 rows end at 1099, and 300 rows make a single band
        // ending at 299.
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<int>>("lastRows");
        QTest::newRow("two-bands-and-a-part") << 1100 << QList<int>{511, 1023, 1099};
        QTest::newRow("one-part-band") << 300 << QList<int>{299};
    }
    void bandsLoadedAndDiscarded()
    {
        QFETCH(int, height);
        QFETCH(QList<int>, lastRows);
        const QString path = m_dir.filePath(QStringLiteral("bands%1.jpg").arg(height));
        {
            // One colour throughout, so that pixels of different bands can be compared exactly
            // even after JPEG has altered the values a little. The block ends before the load, so
            // the plain image is gone by then.
            FhImage plain(1030, height, 1, FhColorF(0.8f, 0.4f, 0.2f, 1.0f));
            QVERIFY(plain.save(path));
        }
        FhTiledImage image;
        // Both this switch and the observer have to be set before load(), which reports the bands
        // while it runs.
        image.setBuildsPyramidOnLoad(false);
        QList<int> told;
        image.setBandObserver([&told](int lastRow) { told << lastRow; });
        QVERIFY(image.load(path));
        QCOMPARE(told, lastRows);
        QVERIFY(!image.hasPyramid());
        QVERIFY(image.levelCount() > 1);
        const quint32 colour = image.pixelArgb(5, 5);
        // Red was saved as 0.8, about 204. JPEG is lossy, so only a rough lower bound is checked.
        QVERIFY(qRed(colour) > 150);

        // A width of 1030 gives three tiles in the row. With the middle one locked,
        // discardRowTiles() can free the two outer ones and returns 2, and the locked tile keeps
        // its memory.
        image.lockTile(512, 0);
        QCOMPARE(image.discardRowTiles(0), 2);
        QVERIFY(image.tileAt(512, 0)->hasMemory());
        QCOMPARE(image.tileAt(0, 0)->state(), FhTileState::Empty);
        image.releaseTile(512, 0);
        QCOMPARE(image.pixelArgb(5, 5), 0u);
        // Row 600 lies in the second band, which must survive the discarding of the first. The
        // 300-row picture has no such row.
        if (height > 512)
            QCOMPARE(image.pixelArgb(5, 600), colour);
    }

    void levels_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<QList<int>>>("levels");
        QTest::addColumn<int>("allTiles");
        // Each level halves the one before, rounding up, until a level fits in one tile. 1025 x
        // 513 needs 3 x 2 tiles, 513 x 257 needs 2 x 1 starting at index 6, and 257 x 129 fits in
        // tile 8, which makes nine in all.
        QTest::newRow("1025x513-nine-tiles")
            << 1025 << 513 << QList<QList<int>>{{1025, 513, 3, 2, 0}, {513, 257, 2, 1, 6}, {257, 129, 1, 1, 8}} << 9;
        QTest::newRow("512x512-one-level") << 512 << 512 << QList<QList<int>>{{512, 512, 1, 1, 0}} << 1;
        QTest::newRow("513x1-two-levels") << 513 << 1 << QList<QList<int>>{{513, 1, 2, 1, 0}, {257, 1, 1, 1, 2}} << 3;
        // An empty picture is accepted by create() and simply has no levels and no tiles.
        QTest::newRow("empty-no-levels") << 0 << 0 << QList<QList<int>>{} << 0;
    }
    void levels()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QList<QList<int>>, levels);
        QFETCH(int, allTiles);
        FhTiledImage image;
        QVERIFY(image.create(width, height, 1, FhColorF()));
        QCOMPARE(image.levelCount(), levels.size());
        for (int i = 0; i < levels.size(); ++i) {
            const FhTileLevel *l = image.level(i);
            // The extra parentheses keep the commas inside the braces from being read as
            // separators of macro arguments.
            QCOMPARE((QList<int>{l->width, l->height, l->tilesAcross, l->tilesDown, l->firstTile}), levels[i]);
        }
        QVERIFY(!image.level(levels.size()));
        // For the empty picture this asks for tile -1, which has to give null just like the index
        // one past the end.
        QCOMPARE(image.tile(allTiles - 1) != nullptr, allTiles > 0);
        QVERIFY(!image.tile(allTiles));
        if (allTiles) {
            int c = -1, r = -1, lv = -1;
            const FhTileLevel *last = image.tileLevelAndPosition(allTiles - 1, &c, &r, &lv);
            QVERIFY(last);
            QCOMPARE(lv, levels.size() - 1);
            QVERIFY(!image.tileLevelAndPosition(allTiles, &c, &r, &lv));
        }
    }

    void fillColours_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<FhColorF>("fill");
        QTest::addColumn<int>("channel");
        QTest::newRow("8-bit-one-gives-255") << 1 << FhColorF(1, 1, 1, 1) << 255;
        // 32896 is 0x8080, the 8-bit value 128 in both bytes. A fill therefore differs from
        // setPixelF(), which stores 32768 for the same 0.5, as levelViewSharesTiles() shows.
        QTest::newRow("16-bit-half-gives-32896") << 2 << FhColorF(0.5f, 0.5f, 0.5f, 1) << 32896;
        // 0.003 is just under 1/256, about 0.0039. Below that limit the colour is dropped as well,
        // so the channel reads 0 although red is 1.
        QTest::newRow("alpha-below-1-256-gives-zeros") << 1 << FhColorF(1, 1, 1, 0.003f) << 0;
        QTest::newRow("transparent-fill-gives-zeros") << 2 << FhColorF(1, 1, 1, 0) << 0;
    }
    void fillColours()
    {
        QFETCH(int, depth);
        QFETCH(FhColorF, fill);
        QFETCH(int, channel);
        FhTiledImage image;
        image.create(700, 600, depth, fill);
        // The pointer may be used only while the tile is locked, so the value is copied out before
        // the release and compared after it.
        image.lockTile(650, 550);
        const uchar *p = image.pixelPointer(650, 550);
        const int v = depth == 1 ? p[0] : reinterpret_cast<const quint16 *>(p)[0];
        image.releaseTile(650, 550);
        QCOMPARE(v, channel);
        // Reading an untouched tile does not make it hold data.
        QCOMPARE(image.tileAt(650, 550)->state(), FhTileState::Empty);
        QVERIFY(image.rect().isEmpty());
    }

    void lockRectAcrossSeam()
    {
        FhTiledImage image;
        image.create(1100, 1100, 1, FhColorF());
        // The arguments are two corners, not a corner and a size. Going from x = 1000 to x = 100
        // runs through column 1 and column 2, over the right edge and on into column 0, so all
        // three columns are locked. Rows 0 to 600 touch tile rows 0 and 1.
        image.lockRectTiles(1000, 0, 100, 600);
        QCOMPARE(lockCounts(image), (QList<int>{1, 1, 1, 1, 1, 1, 0, 0, 0}));
        image.releaseRectTiles(1000, 0, 100, 600);
        QCOMPARE(lockCounts(image), QList<int>(9, 0));
    }

    void moveLockedRect_data()
    {
        QTest::addColumn<QList<int>>("from");
        QTest::addColumn<QList<int>>("to");
        QTest::addColumn<QList<int>>("locked");
        // Boxes as x1, x2, y1, y2 in pixels; image 3 x 3 tiles.
        QTest::newRow("releases-column-0-locks-column-2")
            << QList<int>{0, 600, 0, 600} << QList<int>{512, 1100, 0, 600} << QList<int>{0, 1, 1, 0, 1, 1, 0, 0, 0};
        QTest::newRow("empty-box-releases-everything")
            << QList<int>{0, 600, 0, 600} << QList<int>{-1, -1, -1, -1} << QList<int>(9, 0);
        // Pixels 10 to 1000 and 100 to 520 still fall in tile columns 0 and 1 and rows 0 and 1, so
        // no lock is taken or given back.
        QTest::newRow("same-tile-box-changes-nothing")
            << QList<int>{0, 600, 0, 600} << QList<int>{10, 1000, 100, 520} << QList<int>{1, 1, 0, 1, 1, 0, 0, 0, 0};
        QTest::newRow("wrapping-box-locks-all-columns")
            << QList<int>{0, 100, 0, 100} << QList<int>{1000, 100, 0, 100} << QList<int>{1, 1, 1, 0, 0, 0, 0, 0, 0};
    }
    void moveLockedRect()
    {
        QFETCH(QList<int>, from);
        QFETCH(QList<int>, to);
        QFETCH(QList<int>, locked);
        FhTiledImage image;
        image.create(1500, 1500, 1, FhColorF());
        // The table lists x1, x2, y1, y2 while the box takes x1, y1, x2, y2, hence the crossed
        // indices.
        const FhIntBox a(from[0], from[2], from[1], from[3]);
        const FhIntBox b(to[0], to[2], to[1], to[3]);
        // Moving from an empty box only locks, and moving to an empty box only releases. Each move
        // must be given the box of the move before, or counts would be left over; the last
        // comparison with nine zeros checks that they balance.
        image.moveLockedRect(FhIntBox(), a);
        image.moveLockedRect(a, b);
        QCOMPARE(lockCounts(image), locked);
        image.moveLockedRect(b, FhIntBox());
        QCOMPARE(lockCounts(image), QList<int>(9, 0));
    }

    void writesMarkTiles_data()
    {
        QTest::addColumn<FhTileState>("before");
        QTest::addColumn<FhTileState>("after");
        QTest::newRow("empty-becomes-dirty") << FhTileState::Empty << FhTileState::Dirty;
        QTest::newRow("swap-copy-becomes-dirty") << FhTileState::SwapCopy << FhTileState::Dirty;
        QTest::newRow("computing-stays-computing") << FhTileState::Computing << FhTileState::Computing;
    }
    void writesMarkTiles()
    {
        QFETCH(FhTileState, before);
        QFETCH(FhTileState, after);
        FhTiledImage image;
        image.create(600, 600, 1, FhColorF());
        image.lockTile(520, 10);
        FhImageTile *t = image.tileAt(520, 10);
        // Set after the lock, so that only the write through pixelPointer() can account for the
        // state found next. The third argument, true, announces a write.
        t->setState(before);
        image.pixelPointer(520, 10, true)[0] = 7;
        QCOMPARE(t->state(), after);
        QVERIFY(t->isModified());
        image.releaseTile(520, 10);
    }

    void rectOfWrittenTiles_data()
    {
        QTest::addColumn<QList<QPoint>>("written");
        QTest::addColumn<QRect>("rect");
        // Whole tiles count, not single pixels. Pixel 1050, 600 lies in the tile that starts at
        // 1024, 512, and the picture's edges cut that tile to 1100 - 1024 = 76 by 700 - 512 = 188.
        QTest::newRow("column-2-row-1-clipped") << QList<QPoint>{{1050, 600}} << QRect(1024, 512, 76, 188);
        QTest::newRow("first-and-last") << QList<QPoint>{{0, 0}, {1099, 699}} << QRect(0, 0, 1100, 700);
        QTest::newRow("nothing-written") << QList<QPoint>{} << QRect();
    }
    void rectOfWrittenTiles()
    {
        QFETCH(QList<QPoint>, written);
        QFETCH(QRect, rect);
        FhTiledImage image;
        image.create(1100, 700, 1, FhColorF());
        for (const QPoint &p : written)
            image.setPixelF(p.x(), p.y(), 1, 1, 1, 1);
        QCOMPARE(image.rect(), rect);
    }

    void edgeExtension()
    {
        FhTiledImage image;
        image.create(600, 600, 1, FhColorF());
        image.setPixelF(599, 100, 0.5f, 0.5f, 0.5f, 1);
        image.setPixelF(100, 599, 0.25f, 0.25f, 0.25f, 1);
        FhImageTile *t = image.tileAt(599, 100);
        image.readTile(t, true, false);
        // The edge is given in image coordinates, while pixel() takes positions within the tile.
        // Image column 599 is column 599 - 512 = 87 here, and its value is repeated up to column
        // 511, row by row: row 100 carries 128 across and row 99 stays 0.
        t->extendRight(599);
        QCOMPARE(int(t->pixel(511, 100)[0]), 128);
        QCOMPARE(int(t->pixel(511, 99)[0]), 0);
        t->release();
        FhImageTile *left = image.tileAt(100, 599);
        image.readTile(left, true, false);
        // The same downwards: row 599 is row 87 of this tile, and 0.25 x 255, rounded to 64,
        // reaches row 511.
        left->extendDown(599);
        QCOMPARE(int(left->pixel(100, 511)[0]), 64);
        left->release();
        QCOMPARE(left->state(), FhTileState::Dirty);
    }

    void levelViewSharesTiles()
    {
        // The view is built on the shared pointer, and the cast pointer serves only to reach the
        // calls for single levels.
        FhImageSPtr parent(new FhTiledImage);
        parent->create(1025, 513, 2, FhColorF());
        parent->setIccProfile("icc");
        auto *tiled = static_cast<FhTiledImage *>(parent.data());
        FhTiledLevelImage view(parent, 1);
        QCOMPARE(view.width(), 513);
        QCOMPARE(view.height(), 257);
        QCOMPARE(view.tilesAcross(), 2);
        QCOMPARE(view.tileCount(), 2);
        QCOMPARE(view.bytesPerChannel(), 2);
        QCOMPARE(view.iccProfile(), QByteArray("icc"));
        // A view has no tiles of its own, so it refuses to be created anew.
        QVERIFY(!view.create(10, 10, 1));
        // The full-size level takes tiles 0 to 5, so level 1 starts at tile 6, and x = 512 falls
        // in its second tile, number 7.
        QCOMPARE(view.tileAt(512, 0), tiled->tile(7));
        QCOMPARE(view.tile(1), tiled->tile(7));
        // Written through the view and read through the parent, which proves that both use the
        // same memory. 0.5 x 65535 is 32767.5, stored as 32768.
        view.setPixelF(512, 256, 0.5f, 0, 0, 1);
        tiled->lockLevelRowTiles(1, 256);
        QCOMPARE(int(reinterpret_cast<quint16 *>(tiled->levelPixelPointer(512, 256, 1, false))[0]), 32768);
        tiled->releaseLevelRowTiles(1, 256);
    }

    void pixelWritesThreadSafe()
    {
        // Rows written by several threads through row locks, read back whole.
        FhTiledImage image;
        image.create(1500, 1600, 1, FhColorF());
        QThreadPool pool;
        pool.setMaxThreadCount(4);
        // Bands of 400 rows do not match tiles of 512, so threads meet in the same tile: rows 400
        // to 511 belong to the second band but to the first row of tiles. They take locks on
        // shared tiles but write separate bytes.
        for (int band = 0; band < 4; ++band) {
            pool.start([&image, band] {
                for (int y = band * 400; y < band * 400 + 400; ++y) {
                    image.lockRowTiles(y);
                    for (int x = 0; x < 1500; ++x)
                        image.pixelPointer(x, y, true)[1] = uchar(y & 0xff);
                    image.releaseRowTiles(y);
                }
            });
        }
        // Must come before the reads, and before the image captured by reference goes out of
        // scope.
        pool.waitForDone();
        for (int y = 0; y < 1600; y += 37)
            QCOMPARE(qGreen(image.pixelArgb(y % 1500, y)), y & 0xff);
    }

    void previewImage_data()
    {
        QTest::addColumn<QSize>("preview");
        QTest::addColumn<bool>("used");
        // Width decides whether a preview is used for the pyramid's top level: 9 and 2049 are
        // turned down, 300 and 512 are taken. An ignored preview is still kept and returned by
        // previewImage() at its own size.
        QTest::newRow("9x100-ignored") << QSize(9, 100) << false;
        QTest::newRow("300x100-scaled-to-top-level") << QSize(300, 100) << true;
        QTest::newRow("512x100-scaled-to-top-level") << QSize(512, 100) << true;
        QTest::newRow("2049-wide-ignored") << QSize(2049, 100) << false;
    }
    void previewImage()
    {
        QFETCH(QSize, preview);
        QFETCH(bool, used);
        FhTiledImage image;
        image.create(1024, 512, 1, FhColorF()); // top level 512 x 256
        QImage q(preview, QImage::Format_ARGB32);
        q.fill(QColor(200, 100, 50));
        image.setPreviewImage(q);
        QCOMPARE(image.previewImage().size(), preview);
        const FhTileLevel *top = image.level(image.levelCount() - 1);
        QCOMPARE(QSize(top->width, top->height), QSize(512, 256));
        const QImage level = image.levelToQImage(image.levelCount() - 1);
        QCOMPARE(level.size(), QSize(512, 256));
        // Nothing was drawn, so the top level can show colour only if it came from the preview;
        // otherwise its pixels read as 0.
        QCOMPARE(level.pixel(511, 255), used ? qRgb(200, 100, 50) : 0u);
        QVERIFY(image.levelToQImage(image.levelCount()).isNull());
    }

    void renderings_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<FhColorF>("pixel");
        QTest::addColumn<uint>("argb");
        // Float values are gamma-encoded on the way to 8 bits, so 0.5 becomes 0xba, where the
        // integer depths below give 0x80.
        QTest::newRow("float-gamma-encoded-truncated") << 4 << FhColorF(1.0f, 0.5f, 0.0f, 1.0f) << 0xffffba00u;
        // 0.5 is stored as 0x8000 and 0.25 as 0x4000, and the upper bytes 0x80 and 0x40 are what
        // is shown.
        QTest::newRow("16-bit-high-byte") << 2 << FhColorF(0.5f, 0.25f, 1.0f, 1.0f) << 0xff8040ffu;
        QTest::newRow("8-bit-as-stored") << 1 << FhColorF(0.5f, 0.25f, 1.0f, 0.5f) << 0x808040ffu;
    }
    void renderings()
    {
        QFETCH(int, depth);
        QFETCH(FhColorF, pixel);
        QFETCH(uint, argb);
        FhTiledImage image;
        image.create(600, 3, depth, FhColorF());
        image.setPixelF(599, 2, pixel.r, pixel.g, pixel.b, pixel.a);
        QCOMPARE(image.toQImage().pixel(599, 2), argb);
        FhImageTile *t = image.tileAt(599, 2);
        // Room for a full tile of four bytes per pixel, though the picture has three rows. Column
        // 599 is column 87 of the second tile, and the bytes lie in the order red, green, blue,
        // alpha.
        QByteArray bytes(512 * 512 * 4, 0);
        image.copyTilePixels(t, reinterpret_cast<uchar *>(bytes.data()));
        const uchar *b = reinterpret_cast<const uchar *>(bytes.constData()) + (2 * 512 + 87) * 4;
        QCOMPARE(qRgba(b[0], b[1], b[2], b[3]), argb);
        {
            // The returned image keeps the tile locked for as long as it lives, which is why it
            // sits in its own block: the count is 1 inside and 0 after it.
            const QImage wrapped = image.tileAsQImage(t);
            QCOMPARE(wrapped.size(), QSize(512, 512));
            QCOMPARE(t->lockCount(), 1);
        }
        QCOMPARE(t->lockCount(), 0);
    }

    void fromQImageRebuilds()
    {
        FhTiledImage image;
        QImage q(1000, 600, QImage::Format_RGB32);
        q.fill(QColor(10, 20, 30));
        image.fromQImage(q, 2);
        QVERIFY(image.hasPyramid());
        QCOMPARE(image.loadState(), 3);
        FhImageTile *first = image.tile(0);
        // A second picture of the same size goes into the existing tiles, so the smaller level
        // checked below must be rebuilt too, or it would still show the first colour.
        q.fill(QColor(40, 50, 60));
        image.fromQImage(q, 2);
        QCOMPARE(image.tile(0), first); // same size and depth: not re-created
        QCOMPARE(image.pixelArgb(999, 599), qRgb(40, 50, 60));
        QCOMPARE(image.levelToQImage(1).pixel(10, 10), qRgb(40, 50, 60));
        QCOMPARE(image.previewImage().size(), QSize(500, 300));
    }

    // A picture far lower than a tile (a strip, a line) holds only its rows
    // and one of padding in each tile of such a level, and the cache counts
    // those bytes, not whole tiles; its pixels, pyramid levels and trips
    // through the swap file are those of whole tiles. Every level is the 2 x 2
    // means of the one below, its last row and column repeated at its border.
    void thinPictureHoldsItsRows_data()
    {
        // wholeTileMiB is the size of the full tiles at one byte per channel, where a tile of 512
        // x 512 x 4 bytes is 1 MiB; the test multiplies it by the depth. shortTileBytes is the
        // exact total for the levels kept in short tiles.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("bytesPerChannel");
        QTest::addColumn<int>("wholeTileMiB");
        QTest::addColumn<qint64>("shortTileBytes");
        // 255 tiles over 8 levels, each two rows of 2 KiB.
        QTest::newRow("line-65536x1") << 65536 << 1 << 1 << 0 << qint64(255 * 2 * 2048);
        // Level 0: 128 tiles of 3 rows; seven levels of one row: 127 tiles of 2.
        QTest::newRow("strip-65536x2-16-bit") << 65536 << 2 << 2 << 0 << qint64((128 * 3 + 127 * 2) * 4096);
        // 40 tiles of 38 rows, 20 of 20, 10 of 11, 5 of 6, 3 of 4, 2 of 3, 1 of 2.
        QTest::newRow("strip-20480x37")
            << 20480 << 37 << 1 << 0 << qint64((40 * 38 + 20 * 20 + 10 * 11 + 5 * 6 + 3 * 4 + 2 * 3 + 1 * 2) * 2048);
        // 300 and 150 rows take whole tiles (8 and 4); 75 and 38 rows do not.
        QTest::newRow("wide-4000x300") << 4000 << 300 << 1 << 12 << qint64((2 * 76 + 1 * 39) * 2048);
        // 128 rows take whole tiles (4); the levels of 64 and 32 rows do not.
        QTest::newRow("one-row-of-tiles-128-high") << 2048 << 128 << 1 << 4 << qint64((2 * 65 + 1 * 33) * 2048);
        QTest::newRow("panorama-2048x1024") << 2048 << 1024 << 1 << 11 << qint64(0);
        // Levels of an odd height or width in whole tiles.
        QTest::newRow("photo-2048x1022") << 2048 << 1022 << 1 << 11 << qint64(0);
        QTest::newRow("photo-2046x1024-16-bit") << 2046 << 1024 << 2 << 11 << qint64(0);
    }
    void thinPictureHoldsItsRows()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, bytesPerChannel);
        QFETCH(int, wholeTileMiB);
        QFETCH(qint64, shortTileBytes);
        FhTileCache &cache = FhTileCache::instance();
        const int hint = cache.tileMemoryHint();
        // Set high so that the cache need not push tiles out to the swap file while their memory
        // is being counted. The old value is put back at the end, as the cache is shared with the
        // other cases.
        cache.setTileMemoryHint(4000);
        const int usedBefore = cache.usedMemory();
        const qint64 shortBefore = cache.shortTileBytes();
        const QImage source = stripPattern(width, height);
        {
            FhTiledImage image;
            image.fromQImage(source, bytesPerChannel);
            QVERIFY(image.isValid());
            QCOMPARE(cache.shortTileBytes() - shortBefore, shortTileBytes);
            // The cache reports whole MiB, and short tiles are rounded up together: the line's
            // 1044480 bytes count as 1. For 4000 x 300 the twelve full tiles and 391168 short
            // bytes make 13.
            QCOMPARE(cache.usedMemory() - usedBefore,
                     wholeTileMiB * bytesPerChannel + int((shortTileBytes + (1 << 20) - 1) >> 20));

            for (int pass = 0; pass < 2; ++pass) {
                QCOMPARE(image.toQImage(), source);
                std::vector<quint32> values(size_t(width) * size_t(height) * 4);
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        const QRgb v = source.pixel(x, y);
                        // 16-bit pictures are averaged at full depth and cut to 8 bits only for
                        // the comparison, so fractions carry on to the next level. Means of 0.75,
                        // 0.75, 0.75 and 1.75 are 192, 192, 192 and 448 here and average to 256,
                        // shown as 1; cut to bytes at each level they would give 0.
                        const quint32 scale = bytesPerChannel == 2 ? 256 : 1;
                        quint32 *p = &values[(size_t(y) * size_t(width) + size_t(x)) * 4];
                        p[0] = quint32(qRed(v)) * scale;
                        p[1] = quint32(qGreen(v)) * scale;
                        p[2] = quint32(qBlue(v)) * scale;
                        p[3] = quint32(qAlpha(v)) * scale;
                    }
                int w = width, h = height;
                for (int level = 1; level < image.levelCount(); ++level) {
                    values = reduced(values, w, h, &w, &h);
                    const QImage rendered = image.levelToQImage(level);
                    QCOMPARE(rendered.size(), QSize(w, h));
                    const int shift = bytesPerChannel == 2 ? 8 : 0;
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) {
                            const quint32 *p = &values[(size_t(y) * size_t(w) + size_t(x)) * 4];
                            const QRgb expected = qRgba(int(p[0] >> shift), int(p[1] >> shift), int(p[2] >> shift),
                                                        int(p[3] >> shift));
                            // Compared by hand so that a failure names the level and the pixel.
                            if (rendered.pixel(x, y) != expected)
                                QFAIL(qPrintable(QStringLiteral("level %1 pixel %2,%3: %4 instead of %5")
                                                     .arg(level)
                                                     .arg(x)
                                                     .arg(y)
                                                     .arg(rendered.pixel(x, y), 8, 16)
                                                     .arg(expected, 8, 16)));
                        }
                }
                // The second pass reads every tile back from the swap file.
                for (int i = 0; i < image.level(image.levelCount() - 1)->firstTile + 1; ++i)
                    image.writeTile(image.tile(i));
                QCOMPARE(cache.shortTileBytes(), shortBefore);
            }
        }
        // The image has been destroyed at this point, so both figures must be back where they
        // started.
        QCOMPARE(cache.shortTileBytes(), shortBefore);
        QCOMPARE(cache.usedMemory(), usedBefore);
        cache.setTileMemoryHint(hint);
    }

    void histogramCountsPixels()
    {
        FhTiledImage image;
        image.create(600, 2, 1, FhColorF(1, 0, 0, 1));
        image.setPixelF(599, 1, 0, 0, 0.5f, 1);
        // Four runs of 256 bins, for red, green, blue and alpha. The array starts without values,
        // so the exact counts also rely on histogram() setting the bins itself.
        int bins[1024];
        image.histogram(bins);
        // 600 x 2 pixels are 1200, one of them without red. The left tile was never written, so
        // its fill colour has to be counted too, while padding beyond column 599 must not be.
        QCOMPARE(bins[255], 1199);
        QCOMPARE(bins[2 * 256 + 128], 1);
        QCOMPARE(bins[3 * 256 + 255], 1200);
    }
};

// Runs without a GUI application, which QImage does not need. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_FhTiledImage)
#include "tst_fhtiledimage.moc"
