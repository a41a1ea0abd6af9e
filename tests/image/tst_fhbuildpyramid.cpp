/*
 * Checks that the different ways to build an image pyramid, where a pixel is the truncated mean of
 * a 2x2 block one level below, all end in the same bytes. A patterned image is built with
 * buildPyramid() as the reference, then again by worker threads fed row by row, by callers that
 * take ready jobs themselves, or on the calling thread, and the levels above 0 are compared. Tiles
 * are 512 pixels on a side and numbered through all levels, level 0 first. Pixel pointers are used
 * only while their tile is locked. The tile cache is shared by all tests.
 */
#include "fhbuildpyramid.h"
#include "fhrowreduction.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"

#include <QtTest>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The list must have four values that fit the channel type. Each corner locks its own tile, since
// a block at a tile edge may spread over up to four of them.
void writeBlock(FhTiledImage &image, int x, int y, const QList<double> &values)
{
    // values: top-left, top-right, bottom-left, bottom-right, written to every channel.
    const int depth = image.bytesPerChannel();
    const QPoint at[4] = {{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
    for (int i = 0; i < 4; ++i) {
        image.lockTile(at[i].x(), at[i].y());
        uchar *p = image.pixelPointer(at[i].x(), at[i].y(), true);
        for (int c = 0; c < 4; ++c) {
            if (depth == 1)
                p[c] = quint8(values[i]);
            else if (depth == 2)
                reinterpret_cast<quint16 *>(p)[c] = quint16(values[i]);
            else
                reinterpret_cast<float *>(p)[c] = float(values[i]);
        }
        image.releaseTile(at[i].x(), at[i].y());
    }
}

// Reads only the first channel, which is enough because writeBlock() gives all four the same
// value. The sample is copied before the tile is released, as the pointer must not be used
// afterwards.
double levelValue(FhTiledImage &image, int level, int x, int y)
{
    FhTiledLevelImage view(&image, level);
    view.lockTile(x, y);
    const uchar *p = view.pixelPointer(x, y);
    double v;
    if (image.bytesPerChannel() == 1)
        v = p[0];
    else if (image.bytesPerChannel() == 2)
        v = reinterpret_cast<const quint16 *>(p)[0];
    else
        v = reinterpret_cast<const float *>(p)[0];
    view.releaseTile(x, y);
    return v;
}

// Fills rows y0 up to but not including y1. Channel values wrap at 256, so x = 100, y = 0 gives
// 300 - 256 = 44 in the first channel, and neighbouring tiles get differing content.
void fillPattern(FhTiledImage &image, int y0, int y1)
{
    for (int y = y0; y < y1; ++y) {
        // Tile rows are locked at their first line, or at y0 if the range starts inside one. The
        // release below mirrors this with the last line or y1 - 1, so locks and releases stay
        // paired for any range.
        if ((y & 511) == 0 || y == y0)
            image.lockRowTiles(y);
        for (int x = 0; x < image.width(); ++x) {
            uchar *p = image.pixelPointer(x, y, true);
            p[0] = uchar(x * 3 + y);
            p[1] = uchar(x ^ y);
            p[2] = uchar(y * 5);
            p[3] = 255;
        }
        if ((y & 511) == 511 || y == y1 - 1)
            image.releaseRowTiles(y);
    }
}

// A new image of the size, its level 0 all pattern.
void createPatterned(FhTiledImage &image, int width, int height)
{
    image.create(width, height, 1, FhColorF());
    fillPattern(image, 0, height);
}

// Joins the pixels of the levels from 1 upwards. Level 0 is left out because it is the input. For
// an image with a single level the result is empty, so comparing two of those would prove nothing.
QByteArray levelBytes(FhTiledImage &image)
{
    QByteArray all;
    for (int L = 1; L < image.levelCount(); ++L) {
        const QImage q = image.levelToQImage(L);
        all.append(reinterpret_cast<const char *>(q.constBits()), q.sizeInBytes());
    }
    return all;
}

} // namespace

class tst_FhBuildPyramid : public QObject
{
    Q_OBJECT
private:
    // Holds the swap file of the tile cache. As a member it outlasts every test function, so the
    // directory is there as long as tiles may be swapped out.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(FhTileCache::instance().reopenSwapFileForTesting(m_dir.filePath("fhimage_temp.XXXXXX")));
    }

    void reducesTwoByTwo_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<QList<double>>("block");
        QTest::addColumn<double>("reduced");
        // The sum is 255 * 3 + 254 = 1019, and 1019 / 4 = 254.75 is cut to 254, not rounded up.
        // The 16-bit row does the same near its upper limit, where the sum no longer fits 16 bits.
        // Floats keep the plain quarter of the sum: 4.0 / 4 = 1.0.
        QTest::newRow("8-bit-truncates-to-254") << 1 << QList<double>{255, 255, 255, 254} << 254.0;
        QTest::newRow("16-bit-truncates-to-65534") << 2 << QList<double>{65535, 65535, 65535, 65534} << 65534.0;
        QTest::newRow("8-bit-average") << 1 << QList<double>{0, 100, 200, 40} << 85.0;
        QTest::newRow("float-quarter-sum") << 4 << QList<double>{1.0, 0.5, 0.25, 2.25} << 1.0;
    }
    void reducesTwoByTwo()
    {
        QFETCH(int, depth);
        QFETCH(QList<double>, block);
        QFETCH(double, reduced);
        FhTiledImage image;
        // Four tiles reduce to a single one on level 1. The second block lies in the tile at the
        // lower right, so its result at (500, 500) also shows that each child goes to its own
        // quadrant.
        image.create(1024, 1024, depth, FhColorF());
        writeBlock(image, 0, 0, block);
        writeBlock(image, 1000, 1000, block); // inside the fourth child
        QVERIFY(image.buildPyramid());
        QVERIFY(image.hasPyramid());
        QCOMPARE(levelValue(image, 1, 0, 0), reduced);
        QCOMPARE(levelValue(image, 1, 500, 500), reduced);
        QVERIFY(!image.previewImage().isNull());
    }

    // The 8-bit reduction both pyramid builds run gives the values of the
    // pixel-by-pixel one, over whole lane groups and the pixels after them,
    // from rows at any byte offset, up to the largest sums.
    void rowReductionMatchesOneByOne_data()
    {
        QTest::addColumn<int>("outPixels");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("one-pixel-alone") << 1 << 0 << "noise";
        QTest::newRow("one-lane-group") << 4 << 0 << "noise";
        QTest::newRow("lane-group-and-tail") << 7 << 3 << "noise";
        QTest::newRow("quadrant-row") << 256 << 0 << "noise";
        QTest::newRow("band-row-unaligned") << 1021 << 5 << "noise";
        QTest::newRow("white-sums-1020") << 37 << 1 << "white";
        QTest::newRow("white-and-254-truncate") << 37 << 2 << "white-254";
    }
    void rowReductionMatchesOneByOne()
    {
        QFETCH(int, outPixels);
        QFETCH(int, offset);
        QFETCH(QString, pattern);
        // One output pixel takes two input pixels of four bytes from each row, hence eight bytes:
        // 7 output pixels read 56 bytes a row.
        const size_t rowBytes = size_t(outPixels) * 8;
        std::vector<quint8> rows(2 * rowBytes + size_t(offset) + 16);
        quint32 seed = quint32(outPixels) * 2654435761u + quint32(offset);
        for (size_t i = 0; i < rows.size(); ++i) {
            // The unsigned arithmetic wraps by design and gives the same noise on every run. The
            // top bits are used below because the low bits of such a generator repeat after a
            // short period.
            seed = seed * 1664525u + 1013904223u;
            if (pattern == "noise")
                rows[i] = quint8(seed >> 24);
            else if (pattern == "white")
                rows[i] = 255;
            else
                rows[i] = (seed >> 31) ? 255 : 254;
        }
        const quint8 *s0 = rows.data() + offset;
        const quint8 *s1 = s0 + rowBytes;
        // Eight bytes of 0xab follow the output in both buffers, and the comparison runs over them
        // too, so a vector store past the last pixel is noticed.
        std::vector<quint8> expected(size_t(outPixels) * 4 + 8, 0xab), mine(expected);
        FhRowReduction::reduceOneByOne<quint8>(s0, s1, expected.data(), outPixels);
        FhRowReduction::reduce<quint8>(s0, s1, mine.data(), outPixels);
        for (size_t i = 0; i < mine.size(); ++i)
            if (mine[i] != expected[i])
                QFAIL(qPrintable(QStringLiteral("byte %1: %2 instead of %3").arg(i).arg(mine[i]).arg(expected[i])));
        // Four times 255 is 1020, which must not overflow a lane: the mean has to come back as
        // 255.
        if (pattern == "white")
            QCOMPARE(int(mine[0]), 255);
    }

    void missingChildrenReplicate()
    {
        FhTiledImage image;
        // 1025 x 513 needs 3 x 2 tiles, numbers 0 to 5. Level 1 has two tiles, 6 and 7, and the
        // top is tile 8. The counters tell how many children must be finished before a tile can be
        // reduced.
        image.create(1025, 513, 1, FhColorF());
        FhBuildPyramidTaskQueue queue(&image);
        // Level 1 tile (1, 0) has only the children (2, 0) and (2, 1).
        QCOMPARE(queue.childCounter(6 + 1), 2);
        QCOMPARE(queue.childCounter(6), 4);
        QCOMPARE(queue.childCounter(8), 2);
        // Column 1024 is the only column of the third tile across, and row 512 the only row of the
        // second tile row. The values written here are thus all the image content those edge tiles
        // hold at the places checked below.
        image.setPixelF(1024, 100, 0.5f, 0.5f, 0.5f, 1);
        image.setPixelF(1024, 101, 0.5f, 0.5f, 0.5f, 1);
        image.setPixelF(1024, 512, 0.25f, 0.25f, 0.25f, 1);
        QVERIFY(image.buildPyramid());
        FhTiledLevelImage level1(&image, 1);
        FhImageTile *t = level1.tileAt(512, 0);
        // The tile is held from here to release(), and its pixels are read only in between.
        QVERIFY(image.readTile(t, true, false));
        // The right half repeats column 255 of the left half, row by row.
        for (int row : {25, 50, 255, 300})
            QCOMPARE(t->pixel(300, row)[0], t->pixel(255, row)[0]);
        QVERIFY(t->pixel(0, 50)[0] > 0);
        t->release();
        // The padded source border: column 1024 was repeated before reducing.
        QCOMPARE(levelValue(image, 1, 512, 50), 128.0);
    }

    void streamingThreads_data()
    {
        QTest::addColumn<int>("ideal");
        QTest::addColumn<int>("threads");
        // Even a count of 0 yields one thread, so a queue started with the result has someone to
        // do its work.
        QTest::newRow("8-threads-use-4") << 8 << 4;
        QTest::newRow("1-thread-uses-1") << 1 << 1;
        QTest::newRow("7-threads-use-4") << 7 << 4;
        QTest::newRow("0-counts-as-1") << 0 << 1;
    }
    void streamingThreads()
    {
        QFETCH(int, ideal);
        QFETCH(int, threads);
        QCOMPARE(FhBuildPyramidTask::streamingThreadCount(ideal), threads);
    }

    // Tiles reported band by band give the same pyramid as a build afterwards.
    void streamingMatchesSynchronous_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("budget");
        QTest::newRow("three-levels") << 2100 << 1300 << 4000;
        QTest::newRow("under-a-small-budget") << 2100 << 1300 << 6;
    }
    void streamingMatchesSynchronous()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, budget);
        FhTileCache &cache = FhTileCache::instance();
        // The cache is a single instance for the whole program, so the old hint is put back after
        // the builds and does not carry over into later tests.
        const int hint = cache.tileMemoryHint();
        cache.setTileMemoryHint(budget);
        FhTiledImage sync;
        createPatterned(sync, width, height);
        QVERIFY(sync.buildPyramid());

        FhTiledImage streamed;
        streamed.create(width, height, 1, FhColorF());
        {
            // The block ends the queue's life before the levels are compared, so nothing of it is
            // still at work on the image.
            FhBuildPyramidTaskQueue queue(&streamed);
            queue.startThreads(FhBuildPyramidTask::streamingThreadCount(4));
            for (int y = 0; y < height; y += 512) {
                const int end = std::min(height, y + 512);
                // A band must be completely written and its tiles released before rowDone()
                // reports it, because the workers may start to reduce it at once. The last band is
                // shorter: rows 1024 to 1299.
                fillPattern(streamed, y, end);
                streamed.trimTileCache();
                queue.rowDone(y);
            }
            FhProgressSPtr progress(new FhProgress);
            queue.waitFinished(progress);
            QCOMPARE(progress->label(), QStringLiteral("Calculating image pyramid"));
            QCOMPARE(progress->maximum(), queue.total());
        }
        // buildPyramid() was not run on this image, so the test itself sets the flag once the
        // queue has finished.
        streamed.setHasPyramid(true);
        cache.setTileMemoryHint(hint);
        QCOMPARE(levelBytes(streamed), levelBytes(sync));
    }

    // Callers that take the ready tiles themselves, as the tiles of level 0
    // become final in any order, build the same pyramid; nothing is ready
    // before a tile's children are, and every tile is handed out once.
    void readyJobsTakenByCallers_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("odd-three-levels") << 2100 << 1300;
        QTest::newRow("square-face") << 2048 << 2048;
    }
    void readyJobsTakenByCallers()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        FhTiledImage whole;
        createPatterned(whole, width, height);
        QVERIFY(whole.buildPyramid());

        FhTiledImage byTile;
        createPatterned(byTile, width, height);
        FhBuildPyramidTaskQueue queue(&byTile);
        // The thread object is never started; it only lends its processJob(), which both draining
        // threads call at the same time.
        FhBuildPyramidThread reducer(&byTile, &queue);
        int level = 0, x = 0, y = 0;
        QVERIFY(!queue.takeReadyJob(&level, &x, &y));
        // Level 0 reported from its last tile back, the ready work drained
        // by two threads after each report.
        int taken = 0;
        int belowLevelOne = 0;
        std::mutex countMutex;
        // Going backwards reports the padded edge tiles first and shows that the order of reports
        // does not matter.
        for (int t = byTile.tileCount() - 1; t >= 0; --t) {
            queue.tileDone(t);
            auto drain = [&] {
                int l = 0, tx = 0, ty = 0;
                // The loop itself reports only level 0 tiles to the queue. For higher levels to
                // become ready, processJob() has to announce each finished tile. A drain may stop
                // early while the other thread is still at work, which then picks up whatever its
                // own job made ready.
                while (queue.takeReadyJob(&l, &tx, &ty)) {
                    reducer.processJob(l, tx, ty);
                    // Both threads write the two counters, so they are guarded. The job is
                    // processed outside the lock, which lets the reductions overlap.
                    std::lock_guard<std::mutex> lock(countMutex);
                    ++taken;
                    belowLevelOne += l < 1;
                }
            };
            std::thread other(drain);
            drain();
            other.join();
        }
        // For 2048 x 2048, level 0 has 16 tiles, and the levels above have 4 + 1 = 5. More than
        // the total would mean a tile handed out twice, fewer a tile never made ready.
        QCOMPARE(taken, queue.total());
        QCOMPARE(belowLevelOne, 0);
        QVERIFY(!queue.takeReadyJob(&level, &x, &y));
        byTile.setHasPyramid(true);
        QCOMPARE(levelBytes(byTile), levelBytes(whole));
    }

    // A pyramid built on the calling thread is the threaded build's, to the byte: odd
    // sizes whose last tiles are padded, one tile, several levels.
    void onThisThreadMatchesThreaded_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("odd-three-levels") << 2100 << 1300;
        QTest::newRow("square-face") << 1024 << 1024;
        // 200 x 900 is one tile across and two down, so the children to the right are missing for
        // the level 1 tile.
        QTest::newRow("one-tile-wide") << 200 << 900;
    }
    void onThisThreadMatchesThreaded()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        FhTiledImage threaded;
        createPatterned(threaded, width, height);
        QVERIFY(threaded.buildPyramid());
        FhTiledImage here;
        createPatterned(here, width, height);
        QVERIFY(here.buildPyramidOnThisThread());
        QVERIFY(here.hasPyramid());
        QCOMPARE(levelBytes(here), levelBytes(threaded));
        QCOMPARE(here.previewImage(), threaded.previewImage());
    }

    void neverWrittenTilesStayEmpty()
    {
        FhTiledImage image;
        // The image has tiles 0 to 3 on level 0, 4 and 5 on level 1, and 6 at the top.
        image.create(2048, 512, 1, FhColorF());
        fillPattern(image, 0, 512);
        // Drop what was written into the last two tiles: they count as never written.
        for (int i : {2, 3}) {
            image.tile(i)->setState(FhTileState::Empty);
            image.tile(i)->setModified(false);
        }
        FhBuildPyramidTaskQueue queue(&image);
        queue.startThreads(2);
        queue.rowDone(0);
        queue.waitFinished(FhProgressSPtr());
        // Tile 5 has only the children 2 and 3, both empty, so it stays empty too. Tile 6 has one
        // computed child in tile 4, and that is enough for it to be computed.
        QCOMPARE(image.tile(5)->state(), FhTileState::Empty); // level 1, tile 1
        QCOMPARE(image.tile(4)->state(), FhTileState::Dirty);
        QCOMPARE(image.tile(6)->state(), FhTileState::Dirty); // the top still computed
    }

    void oneLevelImage()
    {
        FhTiledImage image;
        // The image fits one tile, so there is nothing to reduce: the queue's total is 0, and the
        // preview has the size and colour of the image itself.
        image.create(300, 200, 1, FhColorF(0, 1, 0, 1));
        QVERIFY(image.buildPyramid());
        QVERIFY(image.hasPyramid());
        QCOMPARE(image.previewImage().size(), QSize(300, 200));
        QCOMPARE(image.previewImage().pixel(10, 10), qRgb(0, 255, 0));
        FhBuildPyramidTaskQueue queue(&image);
        QCOMPARE(queue.total(), 0);
        QVERIFY(!queue.tileDoneChecked(0));
    }

    void cancelledBuild_data()
    {
        QTest::addColumn<bool>("streaming");
        QTest::newRow("synchronous-returns-false") << false;
        QTest::newRow("streaming-marks-image-invalid") << true;
    }
    void cancelledBuild()
    {
        QFETCH(bool, streaming);
        FhTiledImage image;
        image.create(2048, 2048, 1, FhColorF());
        fillPattern(image, 0, 2048);
        FhProgressSPtr progress(new FhProgress);
        // Cancelling before the build begins makes the outcome independent of timing.
        progress->setCanceled(true);
        if (!streaming) {
            QVERIFY(!image.buildPyramid(progress));
            QVERIFY(!image.hasPyramid());
            QVERIFY(image.previewImage().isNull());
        } else {
            FhBuildPyramidTaskQueue queue(&image);
            queue.startThreads(2);
            // No row was reported to this queue, so the wait must end through the cancelled
            // progress and not because the work is complete. The result is read from the image,
            // which is no longer valid.
            queue.waitFinished(progress);
            QVERIFY(!image.isValid());
        }
    }

    void usesEveryThread()
    {
        FhTiledImage image;
        image.create(4096, 2048, 1, FhColorF());
        fillPattern(image, 0, 2048);
        FhBuildPyramidTask task(&image);
        task.createThreads(3);
        QCOMPARE(task.threads().size(), 3);
        task.setLevel(1);
        task.startAll();
        // Polls until the threads have ended; only then are the progress value and the tile states
        // final.
        while (task.anyThreadRunning()) {
        }
        // Level 0 has 8 x 4 tiles, so level 1 has 4 x 2 = 8. The eight jobs do not divide evenly
        // among three threads, and the progress must still count each tile once.
        QCOMPARE(task.progressValue(), 8);
        QCOMPARE(image.level(1)->tileCount(), 8);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(image.tile(image.level(1)->firstTile + i)->state(), FhTileState::Dirty);
    }
};

QTEST_GUILESS_MAIN(tst_FhBuildPyramid)
#include "tst_fhbuildpyramid.moc"
