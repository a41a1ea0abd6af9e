#include "../support/filesizelimit.h"
#include "fhswappedrows.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"

#include <QDir>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace {

// Restores the process-wide budget and seams after each case.
struct CacheGuard
{
    int hint = FhTileCache::instance().tileMemoryHint();
    ~CacheGuard()
    {
        FhTileCache &c = FhTileCache::instance();
        c.setTileMemoryHint(hint);
        c.setAllocationFailuresForTesting(0);
        c.setSwapWriteFailuresForTesting(0);
        c.setSwapReadFailuresForTesting(0);
        c.setUnloadImages(false);
    }
};

quint8 patternValue(int x, int y, int c)
{
    return quint8((x * 7 + y * 13 + c * 61) & 0xff);
}

// A dirty 8-bit or 16-bit tile pushed out to the swap file on its own.
void writeOut(FhTiledImage &image, int x, int y)
{
    image.setPixelF(x, y, 0.5f, 0.25f, 0.125f, 1.0f);
    image.writeTile(image.tileAt(x, y));
}

qint64 fileSize(const QString &name)
{
    return QFileInfo(name).size();
}

} // namespace

class tst_FhTileCache : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString pattern() const { return m_dir.filePath(QStringLiteral("fhimage_temp.%1_XXXXXXXXX").arg(getpid())); }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        FhTileCache::instance().setRetryDelaysForTesting(0, 0);
    }

    void init() { QVERIFY(FhTileCache::instance().reopenSwapFileForTesting(pattern())); }

    void defaultBudget_data()
    {
        QTest::addColumn<quint64>("physical");
        QTest::addColumn<int>("budget");
        QTest::newRow("16-gib-gives-8192") << (quint64(16) << 30) << 8192;
        QTest::newRow("512-mib-gives-minimum-400") << (quint64(512) << 20) << 400;
        QTest::newRow("1-gib-gives-minimum-400") << (quint64(1) << 30) << 512;
        QTest::newRow("zero-gives-minimum-400") << quint64(0) << 400;
    }
    void defaultBudget()
    {
        QFETCH(quint64, physical);
        QFETCH(int, budget);
        QCOMPARE(FhTileCache::defaultTileMemoryHint(physical), budget);
        QCOMPARE(FhTileCache::tileMemoryHintFromSetting(1234), 1234);
        QCOMPARE(FhTileCache::tileMemoryHintFromSetting(300), FhTileCache::defaultTileMemoryHint());
    }

    // Tiles are allocated without being touched, so 2000 MiB of budget costs
    // only address space.
    void trimThreshold_data()
    {
        QTest::addColumn<int>("used");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("usedAfter");
        QTest::newRow("two-thirds-full-does-nothing") << 2000 << 0 << 2000;
        QTest::newRow("above-two-thirds-trims") << 2001 << 1 << 0;
    }
    void trimThreshold()
    {
        QFETCH(int, used);
        QFETCH(int, status);
        QFETCH(int, usedAfter);
        CacheGuard guard;
        FhTileCache &cache = FhTileCache::instance();
        cache.setTileMemoryHint(3000);
        FhTiledImage image;
        image.create(512 * 50, 512 * 41, 1, FhColorF());
        const int before = cache.usedMemory();
        for (int i = 0; i < used; ++i)
            QVERIFY(image.tile(i)->allocate());
        QCOMPARE(cache.usedMemory() - before, used);
        cache.evictOldTiles();
        QCOMPARE(cache.cacheStatus(), status);
        QCOMPARE(cache.usedMemory() - before, usedAfter);
        if (status)
            QCOMPARE(cache.residentMemory(), used + before);
    }

    void lockedTilesStay()
    {
        CacheGuard guard;
        FhTileCache &cache = FhTileCache::instance();
        cache.setTileMemoryHint(3);
        FhTiledImage image;
        image.create(2048, 512, 1, FhColorF());
        image.lockRowTiles(0);
        const int used = cache.usedMemory();
        QCOMPARE(used, 4);
        cache.evictOldTiles();
        QCOMPARE(cache.cacheStatus(), 2);
        QCOMPARE(cache.freeableMemory(), 0);
        QCOMPARE(cache.usedMemory(), used);
        image.releaseRowTiles(0);
        image.setPinned(true);
        cache.evictOldTiles();
        QCOMPARE(cache.usedMemory(), used);
        QVERIFY(!image.unloadTiles());
        image.setPinned(false);
        cache.evictOldTiles();
        QCOMPARE(cache.usedMemory(), 0);
    }

    // A picture made in memory (the view's placeholder) has no file to read
    // it from again: pinned, nothing drops its pixels, yet the budget still
    // holds for it. Made before a tight budget applies, its written tiles go
    // to the swap file like any others and read back the same; a whole-image
    // unload passes it by.
    void writtenTilesOfAPinnedImageGoToTheSwapFile_data()
    {
        QTest::addColumn<bool>("pinned");
        QTest::newRow("pinned") << true;
        QTest::newRow("not-pinned") << false;
    }
    void writtenTilesOfAPinnedImageGoToTheSwapFile()
    {
        QFETCH(bool, pinned);
        CacheGuard guard;
        FhTileCache &cache = FhTileCache::instance();
        const int before = cache.usedMemory();
        QImage source(2048, 1024, QImage::Format_RGB32);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                source.setPixel(x, y, qRgb(patternValue(x, y, 0), patternValue(x, y, 1), patternValue(x, y, 2)));
        cache.setTileMemoryHint(4000);
        FhTiledImage image;
        image.fromQImage(source, 1);
        image.setPinned(pinned);
        const int held = cache.usedMemory() - before;
        QVERIFY2(held >= 10, qPrintable(QString::number(held)));
        cache.setTileMemoryHint(3);
        cache.setUnloadImages(true);
        cache.trim();
        QVERIFY2(cache.usedMemory() - before <= 3,
                 qPrintable(QStringLiteral("%1 MiB held of %2").arg(cache.usedMemory() - before).arg(held)));
        QCOMPARE(image.unloadTiles(), !pinned);
        if (!pinned)
            return; // unloaded: its pixels are the file's to give again
        for (int y = 0; y < source.height(); y += 97)
            for (int x = 0; x < source.width(); x += 89)
                QCOMPARE(image.pixelArgb(x, y), source.pixel(x, y));
        QCOMPARE(image.pixelArgb(2047, 1023), source.pixel(2047, 1023));
    }

    // Buffers given back when the pool shrinks take none of the memory of
    // the tiles still in use beside them (halves of one huge page, or
    // neighbouring mappings), whatever their depths.
    void shrinkingPoolLeavesTilesInUse_data()
    {
        QTest::addColumn<QList<int>>("depths");
        QTest::newRow("8-bit-halves") << QList<int>{1, 1, 1, 1, 1, 1, 1, 1};
        QTest::newRow("16-bit") << QList<int>{2, 2, 2, 2};
        QTest::newRow("float") << QList<int>{4, 4, 4};
        QTest::newRow("mixed") << QList<int>{1, 2, 1, 4, 1, 1, 2, 1, 4, 1};
    }

    void shrinkingPoolLeavesTilesInUse()
    {
        QFETCH(QList<int>, depths);
        CacheGuard guard;
        FhTileCache &cache = FhTileCache::instance();
        const int previous = cache.reuseCapacity();
        cache.setReuseCapacity(0);
        cache.setReuseCapacity(64);
        // One-tile images made in turn, every second one let go after.
        std::vector<std::unique_ptr<FhTiledImage>> kept, freed;
        for (qsizetype i = 0; i < depths.size(); ++i) {
            auto image = std::make_unique<FhTiledImage>();
            QVERIFY(image->create(512, 512, depths[i], FhColorF()));
            image->lockRowTiles(0);
            image->setPixelF(0, 0, 0.5f, 0.25f, 0.75f, 1.0f);
            image->setPixelF(511, 511, 0.25f, 0.5f, 0.125f, 1.0f);
            if (i % 2)
                image->releaseRowTiles(0);
            (i % 2 ? freed : kept).push_back(std::move(image));
        }
        freed.clear();
        QVERIFY(cache.pooledMemory() > 0);
        cache.setReuseCapacity(0);
        QCOMPARE(cache.pooledMemory(), 0);
        // The tiles kept still hold their pixels (a page unmapped under one
        // would end the test here).
        for (const auto &image : kept) {
            QCOMPARE(image->pixelF(0, 0).g, 0.25f);
            QCOMPARE(image->pixelF(511, 511).b, 0.125f);
            image->releaseRowTiles(0);
        }
        cache.setReuseCapacity(previous);
    }

    // Buffers made ready for reuse are kept up to the reuse capacity, and the
    // next tiles take them (their pixels start from the fill colour).
    void prefilledBuffers_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("kept");
        QTest::newRow("room-for-all") << 8 << 3 << 3;
        QTest::newRow("capped-by-capacity") << 3 << 5 << 3;
        QTest::newRow("no-room") << 0 << 2 << 0;
    }

    void prefilledBuffers()
    {
        QFETCH(int, capacity);
        QFETCH(int, count);
        QFETCH(int, kept);
        FhTileCache &cache = FhTileCache::instance();
        const int previous = cache.reuseCapacity();
        // Nothing kept from earlier tests.
        cache.setReuseCapacity(0);
        cache.setReuseCapacity(capacity);
        QCOMPARE(cache.prefillReuse(1, count), kept);
        // Then filled up to the capacity, and no further.
        QCOMPARE(cache.prefillReuse(1, capacity), capacity - kept);
        QCOMPARE(cache.prefillReuse(1, 1), 0);

        FhTiledImage image;
        QVERIFY(image.create(512 * std::max(kept, 1), 512, 1, FhColorF(0, 0, 0, 0)));
        image.lockRowTiles(0);
        const uchar *p = image.pixelPointer(511, 511);
        QVERIFY(p);
        QCOMPARE(int(p[0]) + p[1] + p[2] + p[3], 0);
        // The tiles emptied the pool: there is room for as many again.
        QCOMPARE(cache.prefillReuse(1, count), kept);
        image.releaseRowTiles(0);
        cache.setReuseCapacity(previous);
    }

    // A new tile reads as zeros whichever buffer it gets: one fresh from the
    // system, one prefilled, or one a tile of written pixels gave back (the
    // only one that must be cleared again), in any mix.
    void emptyTileReadsZerosFromEveryBuffer_data()
    {
        QTest::addColumn<int>("prefilled");
        QTest::addColumn<int>("freed");
        QTest::newRow("fresh") << 0 << 0;
        QTest::newRow("prefilled") << 4 << 0;
        QTest::newRow("freed-with-pixels") << 0 << 4;
        QTest::newRow("freed-and-prefilled") << 2 << 2;
    }
    void emptyTileReadsZerosFromEveryBuffer()
    {
        QFETCH(int, prefilled);
        QFETCH(int, freed);
        FhTileCache &cache = FhTileCache::instance();
        const int previous = cache.reuseCapacity();
        cache.setReuseCapacity(0);
        cache.setReuseCapacity(8);
        if (freed > 0) {
            FhTiledImage written;
            QVERIFY(written.create(512 * freed, 512, 1, FhColorF(0, 0, 0, 0)));
            written.lockRowTiles(0);
            for (int x = 0; x < 512 * freed; x += 7)
                for (int y = 0; y < 512; y += 5)
                    std::memset(written.pixelPointer(x, y, true), 0xa5, 4);
            written.releaseRowTiles(0);
        }
        QCOMPARE(cache.prefillReuse(1, prefilled), prefilled);
        QCOMPARE(cache.pooledMemory(), prefilled + freed);
        const int tiles = 4;
        FhTiledImage image;
        QVERIFY(image.create(512 * tiles, 512, 1, FhColorF(0, 0, 0, 0)));
        image.lockRowTiles(0);
        int nonZero = 0;
        for (int t = 0; t < tiles; ++t) {
            const uchar *p = image.pixelPointer(512 * t, 0);
            QVERIFY(p);
            for (int k = 0; k < 512 * 512 * 4; ++k)
                nonZero += p[k] != 0;
        }
        image.releaseRowTiles(0);
        QCOMPARE(nonZero, 0);
        cache.setReuseCapacity(previous);
    }

    // A capacity lowered for later keeps what lies beyond it mapped: freed
    // tiles beyond it go, the next tiles take the surplus first, and the
    // surplus's release leaves exactly the capacity.
    void loweredCapacityKeepsItsSurplusUntilReleased()
    {
        FhTileCache &cache = FhTileCache::instance();
        const int previous = cache.reuseCapacity();
        cache.setReuseCapacity(0);
        cache.setReuseCapacity(8);
        QCOMPARE(cache.prefillReuse(1, 8), 8);
        cache.lowerReuseCapacityLater(2);
        QCOMPARE(cache.reuseCapacity(), 2);
        QCOMPARE(cache.pooledMemory(), 8);
        {
            FhTiledImage image;
            QVERIFY(image.create(512 * 3, 512, 1, FhColorF(0, 0, 0, 0)));
            image.lockRowTiles(0);
            QCOMPARE(cache.pooledMemory(), 5);
            image.releaseRowTiles(0);
        }
        // The three freed tiles found the pool above its capacity.
        QCOMPARE(cache.pooledMemory(), 5);
        cache.releaseReuseSurplus();
        QCOMPARE(cache.pooledMemory(), 2);
        cache.setReuseCapacity(previous);
    }

    // A tile that would take the tiles in use and the buffers kept for reuse
    // beyond the budget waits for a trim pass first; tiles locked by their
    // users are the exception and are still allocated.
    void allocationMakesRoomWithinBudget_data()
    {
        QTest::addColumn<int>("tiles");
        QTest::addColumn<bool>("keepLocked");
        QTest::addColumn<int>("reserved");
        QTest::addColumn<int>("used");
        QTest::addColumn<int>("pooled");
        // Hint 8: the ninth tile's pass evicts the eight unlocked ones into
        // the pool, which the ninth to twelfth then take.
        QTest::newRow("within-budget-nothing-evicted") << 8 << false << 0 << 8 << 0;
        QTest::newRow("beyond-budget-evicts-first") << 12 << false << 0 << 4 << 4;
        QTest::newRow("locked-tiles-still-allocated") << 12 << true << 0 << 12 << 0;
        // Memory reserved beside the tiles leaves them 4: the fifth tile's pass
        // evicts the first four, the fifth to eighth take their buffers.
        QTest::newRow("reserved-memory-leaves-less") << 8 << false << 4 << 4 << 0;
    }
    void allocationMakesRoomWithinBudget()
    {
        QFETCH(int, tiles);
        QFETCH(bool, keepLocked);
        QFETCH(int, reserved);
        QFETCH(int, used);
        QFETCH(int, pooled);
        CacheGuard guard;
        FhTileCache &cache = FhTileCache::instance();
        const int previous = cache.reuseCapacity();
        cache.setReuseCapacity(0);
        cache.setReuseCapacity(previous);
        cache.setTileMemoryHint(8);
        cache.reserveMemory(reserved);
        QCOMPARE(cache.tileBudget(), 8 - reserved);
        // Released at the end, also when a comparison fails.
        struct Release
        {
            int units;
            ~Release() { FhTileCache::instance().releaseMemory(units); }
        } release{reserved};
        FhTiledImage image;
        QVERIFY(image.create(512 * tiles, 512, 1, FhColorF(0, 0, 0, 0)));
        for (int i = 0; i < tiles; ++i) {
            image.lockTile(512 * i, 0);
            if (!keepLocked)
                image.releaseTile(512 * i, 0);
        }
        QVERIFY(!image.isOutOfMemory());
        QCOMPARE(cache.usedMemory(), used);
        QCOMPARE(cache.pooledMemory(), pooled);
        if (keepLocked)
            image.releaseRowTiles(0);
    }

    // The budget the user sets is the program's: where it is applied as
    // such, what the process holds beside the tiles (here a block of 64 MiB
    // written to, and the test program itself) is taken from the tiles'
    // share, down to an eighth of the budget; a hint set alone is all the
    // tiles'. Tiles written to beyond the share go to the swap file.
    void programMemoryTakesFromTheTiles_data()
    {
        QTest::addColumn<bool>("program");
        // The budget beside what the program holds, in MiB; 0: half of it.
        QTest::addColumn<int>("beside");
        QTest::newRow("hint-alone-is-the-tiles") << false << 24;
        QTest::newRow("program-budget-leaves-the-tiles-the-rest") << true << 24;
        QTest::newRow("program-beyond-the-budget-leaves-an-eighth") << true << 0;
    }
    void programMemoryTakesFromTheTiles()
    {
        QFETCH(bool, program);
        QFETCH(int, beside);
        CacheGuard guard;
        FhTileCache &cache = FhTileCache::instance();
        struct Off
        {
            ~Off() { FhTileCache::instance().setBudgetCoversProgram(false); }
        } off;
        std::vector<char> block(size_t(64) << 20);
        std::memset(block.data(), 1, block.size());
        cache.applyProgramBudget(100000);
        const int held = cache.programMemory();
        QVERIFY2(held >= 64, qPrintable(QString::number(held)));
        // Beside it at least an eighth of the budget, or the eighth left to
        // the tiles would be the share (a sanitizer's build holds far more).
        const int budget = beside > 0 ? held + std::max(beside, held / 7 + 1) : held / 2;
        if (program)
            cache.applyProgramBudget(budget);
        else {
            cache.setBudgetCoversProgram(false);
            cache.setTileMemoryHint(budget);
        }
        const int share = cache.tileBudget();
        if (!program)
            QCOMPARE(share, budget);
        else if (beside == 0)
            QCOMPARE(share, budget / 8);
        else
            QVERIFY2(std::abs(share - (budget - held)) <= 4, qPrintable(QStringLiteral("%1 of %2, program %3")
                                                                               .arg(share)
                                                                               .arg(budget)
                                                                               .arg(held)));
        // 64 tiles written to: no more of them stay in memory than the share.
        FhTiledImage image;
        QVERIFY(image.create(512 * 64, 512, 1, FhColorF(0, 0, 0, 0)));
        for (int i = 0; i < 64; ++i) {
            image.setPixelF(512 * i, 0, 0.5f, 0.5f, 0.5f, 1.0f);
            cache.evictOldTiles();
        }
        QVERIFY(!image.isOutOfMemory());
        QVERIFY2(cache.usedMemory() <= std::max(share, 1) + 1,
                 qPrintable(QStringLiteral("%1 tiles held, share %2").arg(cache.usedMemory()).arg(share)));
    }

    // A buffer kept for reuse is counted whole as held memory, so it is held
    // whole: the buffers of tiles that wrote a pixel each on small pages
    // (where the system has no huge pages free) do not lower the program's
    // count, which would leave the tiles that much beyond the budget once
    // the buffers are written.
    void pooledBuffersAreHeldWhole_data()
    {
        QTest::addColumn<int>("tiles");
        QTest::addColumn<bool>("written");
        QTest::newRow("a-pixel-each") << 16 << true;
        QTest::newRow("never-written") << 16 << false;
    }
    void pooledBuffersAreHeldWhole()
    {
        QFETCH(int, tiles);
        QFETCH(bool, written);
#ifdef Q_OS_LINUX
        struct SmallPages
        {
            SmallPages() { ::prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0); }
            ~SmallPages() { ::prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0); }
        } small;
#endif
        CacheGuard guard;
        FhTileCache &cache = FhTileCache::instance();
        struct Off
        {
            int capacity = FhTileCache::instance().reuseCapacity();
            ~Off()
            {
                FhTileCache::instance().setBudgetCoversProgram(false);
                FhTileCache::instance().setReuseCapacity(capacity);
            }
        } off;
        cache.setReuseCapacity(0);
        cache.setReuseCapacity(tiles);
        cache.applyProgramBudget(100000);
        const int before = cache.programMemory();
        {
            FhTiledImage image;
            QVERIFY(image.create(512 * tiles, 512, 1, FhColorF(0, 0, 0, 0)));
            for (int i = 0; i < tiles; ++i) {
                image.lockTile(512 * i, 0);
                if (written)
                    image.setPixelF(512 * i, 0, 0.5f, 0.5f, 0.5f, 1.0f);
                image.releaseTile(512 * i, 0);
            }
        }
        QCOMPARE(cache.pooledMemory(), tiles);
        cache.countProgramMemory();
        // (Within a quarter of them: the system may take back a few pages of
        // the program's code between the counts.)
        QVERIFY2(cache.programMemory() >= before - tiles / 4,
                 qPrintable(QStringLiteral("%1 MiB counted, %2 before").arg(cache.programMemory()).arg(before)));
    }

    // While a road that planned its memory runs, the program is counted at
    // no less than its plan counted for it (its code and arenas fault in as
    // the road goes, faster than the counts see them), also beside memory
    // reserved; a count above the figure stands, and once the road ends the
    // count alone is taken again.
    void plannedRoadCountsTheProgramAtItsFigure_data()
    {
        QTest::addColumn<int>("roads");
        QTest::addColumn<int>("reserved");
        // Beside what the program holds, in MiB (0: what it holds alone).
        QTest::addColumn<int>("block");
        QTest::newRow("no-road-the-count") << 0 << 0 << 0;
        QTest::newRow("a-road-its-figure") << 1 << 0 << 0;
        QTest::newRow("a-road-beside-reserved-memory") << 1 << 20 << 0;
        QTest::newRow("two-roads-the-figure-once") << 2 << 0 << 0;
        QTest::newRow("a-road-a-count-above-the-figure") << 1 << 0 << FhTileCache::PlannedProgramMiB + 16;
    }
    void plannedRoadCountsTheProgramAtItsFigure()
    {
        QFETCH(int, roads);
        QFETCH(int, reserved);
        QFETCH(int, block);
        CacheGuard guard;
        FhTileCache &cache = FhTileCache::instance();
        struct Off
        {
            int reserved;
            ~Off()
            {
                FhTileCache::instance().releaseMemory(reserved);
                FhTileCache::instance().setBudgetCoversProgram(false);
            }
        } off{reserved};
        std::vector<char> written(size_t(block) << 20);
        std::memset(written.data(), 1, written.size());
        cache.reserveMemory(reserved);
        const int budget = 1000;
        cache.applyProgramBudget(budget);
        const int held = cache.programMemory();
        QVERIFY2(held >= block, qPrintable(QString::number(held)));
        // (A sanitizer's build holds more than a road counts for the program.)
        if (block == 0 && held >= FhTileCache::PlannedProgramMiB)
            QSKIP("the program holds more than a road counts for it");
        const int counted = budget - reserved - held;
        {
            std::vector<std::unique_ptr<FhTileCache::PlannedRoad>> running;
            for (int i = 0; i < roads; ++i)
                running.push_back(std::make_unique<FhTileCache::PlannedRoad>());
            QCOMPARE(cache.tileBudget(),
                     roads > 0 ? budget - reserved - std::max(held, FhTileCache::PlannedProgramMiB) : counted);
        }
        QCOMPARE(cache.tileBudget(), counted);
    }

    // Freed buffers are kept for reuse only within the budget beside the
    // tiles in use, not up to the reuse capacity on top of it.
    void freedBuffersKeptWithinBudget()
    {
        CacheGuard guard;
        FhTileCache &cache = FhTileCache::instance();
        const int previous = cache.reuseCapacity();
        cache.setReuseCapacity(0);
        cache.setReuseCapacity(32);
        cache.setTileMemoryHint(8);
        {
            FhTiledImage image;
            QVERIFY(image.create(512 * 8, 512, 1, FhColorF()));
            image.lockRowTiles(0);
            image.releaseRowTiles(0);
            QCOMPARE(cache.usedMemory(), 8);
            cache.setTileMemoryHint(5);
        }
        QCOMPARE(cache.usedMemory(), 0);
        QCOMPARE(cache.pooledMemory(), 5);
        cache.setReuseCapacity(previous);
    }

    // The budget halves on every failed retry; the operation then fails with
    // an out-of-memory error while the process (and other work) survives.
    void allocationFailureFailsTheOperation_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<bool>("outOfMemory");
        QTest::addColumn<int>("budgetAfter");
        QTest::newRow("four-retries-halve-4000-to-250-then-fail") << 1000 << true << 250;
        QTest::newRow("recovers-on-third-attempt-keeps-budget") << 2 << false << 4000;
        QTest::newRow("recovers-after-one-halving") << 3 << false << 2000;
    }
    void allocationFailureFailsTheOperation()
    {
        QFETCH(int, failures);
        QFETCH(bool, outOfMemory);
        QFETCH(int, budgetAfter);
        CacheGuard guard;
        FhTileCache &cache = FhTileCache::instance();
        cache.setTileMemoryHint(4000);
        FhTiledImage image;
        image.create(1024, 1024, 1, FhColorF(1, 1, 1, 1));
        cache.setAllocationFailuresForTesting(failures);
        image.lockTile(600, 600);
        QCOMPARE(image.isOutOfMemory(), outOfMemory);
        QCOMPARE(image.isValid(), !outOfMemory);
        QCOMPARE(cache.tileMemoryHint(), budgetAfter);
        // No crash on pixel access; a failed tile reads as nothing was there.
        image.pixelPointer(600, 600, true)[0] = 1;
        image.releaseTile(600, 600);
        cache.setAllocationFailuresForTesting(0);
        if (!outOfMemory)
            QCOMPARE(image.pixelArgb(700, 700), 0xffffffffu);
        // Other images still work.
        FhTiledImage other;
        other.create(100, 100, 1, FhColorF());
        other.setPixelF(5, 5, 1, 0, 0, 1);
        QCOMPARE(other.pixelArgb(5, 5), 0xffff0000u);
    }

    void loadReportsOutOfMemory()
    {
        CacheGuard guard;
        const QString file = m_dir.filePath("small.png");
        QImage q(600, 40, QImage::Format_ARGB32);
        q.fill(Qt::red);
        QVERIFY(q.save(file));
        FhTiledImage image;
        FhProgressSPtr progress(new FhProgress);
        FhTileCache::instance().setAllocationFailuresForTesting(1000);
        QVERIFY(!image.load(file, progress));
        QVERIFY(image.isOutOfMemory());
        QCOMPARE(progress->error(), FhTileCache::outOfMemoryText());
        FhTileCache::instance().setAllocationFailuresForTesting(0);
        FhTiledImage again;
        QVERIFY(again.load(file));
        QCOMPARE(again.pixelArgb(599, 39), 0xffff0000u);
    }

    void plainCreateFailureIsReported()
    {
        FhImage image;
        QVERIFY(!image.create(1 << 30, 1 << 30, 4, FhColorF()));
        QCOMPARE(image.width(), 0);
        QVERIFY(image.isEmpty());
    }

    void swapSlots()
    {
        FhTileCache &cache = FhTileCache::instance();
        const QString name = cache.swapFileName();
        QVERIFY(QRegularExpression(QStringLiteral("/fhimage_temp\\.%1_\\w{9}$").arg(getpid())).match(name).hasMatch());
        auto first8 = std::make_unique<FhTiledImage>();
        first8->create(600, 600, 1, FhColorF());
        writeOut(*first8, 0, 0);
        QCOMPARE(first8->tileAt(0, 0)->swapOffset(), qint64(0));
        QCOMPARE(first8->tileAt(0, 0)->state(), FhTileState::Swapped);
        QCOMPARE(fileSize(name), qint64(1048576));
        FhTiledImage sixteen;
        sixteen.create(600, 600, 2, FhColorF());
        writeOut(sixteen, 0, 0);
        QCOMPARE(sixteen.tileAt(0, 0)->swapOffset(), qint64(1048576));
        QCOMPARE(fileSize(name), qint64(3145728));

        // The destroyed tile's slot goes to the next 8-bit tile, not to a 16-bit one.
        first8.reset();
        FhTiledImage second8;
        second8.create(600, 600, 1, FhColorF());
        writeOut(second8, 0, 0);
        QCOMPARE(second8.tileAt(0, 0)->swapOffset(), qint64(0));
        writeOut(sixteen, 599, 0);
        QCOMPARE(sixteen.tileAt(599, 0)->swapOffset(), qint64(3145728));

        // Read back, changed and evicted again: the same slot.
        QCOMPARE(second8.pixelArgb(0, 0), 0xff804020u);
        FhImageTile *t = second8.tileAt(0, 0);
        QCOMPARE(t->state(), FhTileState::SwapCopy);
        QCOMPARE(t->loadCount(), 1);
        writeOut(second8, 1, 0);
        QCOMPARE(t->swapOffset(), qint64(0));
        QCOMPARE(second8.pixelArgb(1, 0), 0xff804020u);

        // A SwapCopy tile leaves without touching the file.
        cache.setSwapWriteFailuresForTesting(1);
        second8.writeTile(t);
        QCOMPARE(t->state(), FhTileState::Swapped);
        QVERIFY(!cache.swapWriteFailed());
        cache.setSwapWriteFailuresForTesting(0);
    }

    // A failed swap write keeps the pixels in memory instead of dropping them.
    void failedSwapWriteKeepsTile()
    {
        FhTileCache &cache = FhTileCache::instance();
        FhTiledImage image;
        image.create(600, 600, 1, FhColorF());
        image.setPixelF(3, 3, 1, 0, 1, 1);
        cache.setSwapWriteFailuresForTesting(1);
        image.writeTile(image.tileAt(3, 3));
        QVERIFY(cache.swapWriteFailed());
        QCOMPARE(image.tileAt(3, 3)->state(), FhTileState::Dirty);
        QVERIFY(image.tileAt(3, 3)->hasMemory());
        image.writeTile(image.tileAt(3, 3));
        QCOMPARE(image.tileAt(3, 3)->state(), FhTileState::Swapped);
        QCOMPARE(image.pixelArgb(3, 3), 0xffff00ffu);
    }

    // Every road into the swap file checks its write or read: a failure is
    // counted and said with the file and the system's reason, so that the run
    // it happened in fails. A tile that could not be written stays in memory
    // whole; pixels that could not be read back make the image invalid and
    // read as zeros instead of passing for what the memory held.
    void swapFailureIsCountedAndSaid_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("fault"); // "seam-write", "seam-read" or "size-limit"
        QTest::addColumn<QString>("said");
        const QString written = QStringLiteral("cannot be written (%1)");
        const QString read = QStringLiteral("cannot be read (%1)");
        const QString full = QString::fromLocal8Bit(std::strerror(ENOSPC));
        const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
        const QString damaged = QString::fromLocal8Bit(std::strerror(EIO));
        QTest::newRow("tile-page-out-on-a-full-disk") << "tile" << "seam-write" << written.arg(full);
        QTest::newRow("tile-page-out-past-the-file-size-limit") << "tile" << "size-limit" << written.arg(tooLarge);
        QTest::newRow("tile-page-in") << "tile" << "seam-read" << read.arg(damaged);
        QTest::newRow("row-store-window-out-on-a-full-disk") << "rows" << "seam-write" << written.arg(full);
        QTest::newRow("row-store-window-out-past-the-file-size-limit") << "rows" << "size-limit" << written.arg(tooLarge);
        QTest::newRow("row-store-window-in") << "rows" << "seam-read" << read.arg(damaged);
    }
    void swapFailureIsCountedAndSaid()
    {
        QFETCH(QString, road);
        QFETCH(QString, fault);
        QFETCH(QString, said);
        CacheGuard guard;
        FhTileCache &cache = FhTileCache::instance();
        const quint64 before = cache.swapFailures();
        QVERIFY(cache.swapFailure().isEmpty());
        // The file already holds one slot, so that a size limit at its end
        // stops the next one.
        const qint64 first = cache.assignSwapSlot(1);
        cache.returnSwapSlot(1, first);
        const auto failNext = [&](bool writing) {
            if (fault == QLatin1String("seam-write") && writing)
                cache.setSwapWriteFailuresForTesting(1);
            if (fault == QLatin1String("seam-read") && !writing)
                cache.setSwapReadFailuresForTesting(1);
        };
        const bool limited = fault == QLatin1String("size-limit");
        if (road == QLatin1String("tile")) {
            FhTiledImage image;
            image.create(1024, 512, 1, FhColorF());
            image.setPixelF(3, 3, 1, 0, 1, 1);
            image.setPixelF(600, 3, 0, 1, 0, 1);
            image.writeTile(image.tileAt(3, 3)); // takes the slot already there
            QCOMPARE(image.tileAt(3, 3)->state(), FhTileState::Swapped);
            {
                const FhTest::FileSizeLimit limit(limited ? rlim_t(cache.swapEnd()) : 0);
                failNext(true);
                image.writeTile(image.tileAt(600, 3));
            }
            failNext(false);
            const quint32 back = image.pixelArgb(3, 3);
            if (fault == QLatin1String("seam-read")) {
                // Zeros, not what the tile's memory held before.
                QVERIFY(!image.isValid());
                QCOMPARE(back, 0u);
            } else {
                QVERIFY(image.isValid());
                QCOMPARE(back, 0xffff00ffu);
                // The tile that did not reach the file is still whole.
                QCOMPARE(image.tileAt(600, 3)->state(), FhTileState::Dirty);
                QCOMPARE(image.pixelArgb(600, 3), 0xff00ff00u);
            }
        } else {
            // Two windows' worth of 4 MiB rows: moving down writes the first.
            const qint64 rowBytes = qint64(4) << 20;
            FhSwappedRows rows(rowBytes, 2, 1);
            QVERIFY(rows.isValid() && rows.swaps());
            qint64 at = rows.bring(0, 1, true);
            QCOMPARE(at, qint64(0));
            std::memset(rows.windowRow(at), 7, size_t(rowBytes));
            {
                const FhTest::FileSizeLimit limit(limited ? rlim_t(cache.swapEnd()) : 0);
                failNext(true);
                at = rows.bring(1, 1, true);
            }
            if (fault != QLatin1String("seam-read")) {
                QCOMPARE(at, qint64(-1));
            } else {
                QCOMPARE(at, qint64(0));
                failNext(false);
                QCOMPARE(rows.bring(0, 1, false), qint64(-1));
            }
        }
        QCOMPARE(cache.swapFailures(), before + 1);
        const QString text = cache.swapFailure();
        QVERIFY2(text.contains(QDir::toNativeSeparators(cache.swapFileName())), qPrintable(text));
        QVERIFY2(text.contains(said), qPrintable(text));
        QCOMPARE(cache.swapWriteFailed(), fault != QLatin1String("seam-read"));
    }

    // While the swap file takes no tiles the tiles stop at twice the budget:
    // the image runs out of memory instead of the process growing until the
    // system ends it. Once a write goes through again, tiles are had as before.
    void swapThatTakesNothingBoundsTheTiles_data()
    {
        QTest::addColumn<bool>("recovers");
        QTest::newRow("disk-stays-full") << false;
        QTest::newRow("disk-freed-after-the-first-failure") << true;
    }
    void swapThatTakesNothingBoundsTheTiles()
    {
        QFETCH(bool, recovers);
        CacheGuard guard;
        FhTileCache &cache = FhTileCache::instance();
        const int budget = 4;
        cache.setTileMemoryHint(budget);
        cache.setSwapWriteFailuresForTesting(recovers ? 1 : 1 << 30);
        FhTiledImage image;
        image.create(512 * 16, 512, 1, FhColorF()); // a row of 16 tiles, four times the budget
        const int before = cache.usedMemory();
        int peak = 0;
        for (int x = 0; x < image.width(); x += 512) {
            image.setPixelF(x, 5, 1, 0, 0, 1);
            peak = std::max(peak, cache.usedMemory() - before);
        }
        QVERIFY(cache.swapFailures() > 0);
        QCOMPARE(image.isOutOfMemory(), !recovers);
        if (!recovers) {
            QVERIFY2(peak <= 2 * budget, qPrintable(QString::number(peak)));
            return;
        }
        for (int x = 0; x < image.width(); x += 512)
            QCOMPARE(image.pixelArgb(x, 5), 0xffff0000u);
    }

    // Every pixel of an image several times the budget survives eviction and
    // the swap file, with memory held near the budget.
    void roundTripThroughSwap_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("unloadImages");
        QTest::newRow("8-bit") << 1 << false;
        QTest::newRow("16-bit") << 2 << false;
        QTest::newRow("float") << 4 << false;
        QTest::newRow("8-bit-image-unload-pass-on") << 1 << true;
    }
    void roundTripThroughSwap()
    {
        QFETCH(int, depth);
        QFETCH(bool, unloadImages);
        CacheGuard guard;
        FhTileCache &cache = FhTileCache::instance();
        const int budget = 6 * depth;
        cache.setTileMemoryHint(budget);
        cache.setUnloadImages(unloadImages);
        FhTiledImage image;
        const int w = 2600, h = 1900; // 6 x 4 tiles, four times the budget
        image.create(w, h, depth, FhColorF());
        int peak = 0;
        for (int y = 0; y < h; ++y) {
            if ((y & 511) == 0)
                image.lockRowTiles(y);
            for (int x = 0; x < w; ++x) {
                uchar *p = image.pixelPointer(x, y, true);
                for (int c = 0; c < 4; ++c) {
                    const quint8 v = patternValue(x, y, c);
                    if (depth == 1)
                        p[c] = v;
                    else if (depth == 2)
                        reinterpret_cast<quint16 *>(p)[c] = quint16(v * 257);
                    else
                        reinterpret_cast<float *>(p)[c] = v / 255.0f;
                }
            }
            if ((y & 511) == 511 || y == h - 1) {
                image.releaseRowTiles(y);
                image.trimTileCache();
                peak = std::max(peak, cache.usedMemory());
            }
        }
        QVERIFY(cache.swapEnd() > 0);
        int mismatches = 0;
        for (int y = 0; y < h; ++y) {
            if ((y & 511) == 0)
                image.lockRowTiles(y);
            for (int x = 0; x < w; ++x) {
                const uchar *p = image.pixelPointer(x, y);
                for (int c = 0; c < 4; ++c) {
                    const quint8 v = patternValue(x, y, c);
                    bool same;
                    if (depth == 1)
                        same = p[c] == v;
                    else if (depth == 2)
                        same = reinterpret_cast<const quint16 *>(p)[c] == v * 257;
                    else
                        same = reinterpret_cast<const float *>(p)[c] == v / 255.0f;
                    mismatches += same ? 0 : 1;
                }
            }
            if ((y & 511) == 511 || y == h - 1) {
                image.releaseRowTiles(y);
                image.trimTileCache();
                peak = std::max(peak, cache.usedMemory());
            }
        }
        QCOMPARE(mismatches, 0);
        QVERIFY(!cache.swapWriteFailed());
        // One locked tile row (6 tiles) on top of a trimmed cache.
        QVERIFY2(peak <= budget + 6 * depth, qPrintable(QString::number(peak)));
    }

    void unloadTilesDropsResidentTiles()
    {
        FhTiledImage image;
        image.create(1024, 512, 1, FhColorF());
        image.setPixelF(0, 0, 1, 1, 1, 1);
        image.writeTile(image.tile(0));
        image.setPixelF(600, 0, 1, 1, 1, 1);
        image.setLoadState(3);
        int count = 0;
        image.lockTile(0, 0);
        QVERIFY(!image.unloadTiles(&count));
        image.releaseTile(0, 0);
        QVERIFY(image.unloadTiles(&count));
        QCOMPARE(count, 2);
        QCOMPARE(image.tile(0)->state(), FhTileState::Empty);
        QCOMPARE(image.tile(1)->state(), FhTileState::Empty);
        QCOMPARE(image.loadState(), 1);
        // Tiles without memory keep their state.
        FhTiledImage swapped;
        swapped.create(600, 10, 1, FhColorF());
        writeOut(swapped, 0, 0);
        QVERIFY(swapped.unloadTiles(&count));
        QCOMPARE(swapped.tile(0)->state(), FhTileState::Swapped);
    }

    void unloadOldImagesStopsAtHalfBudget()
    {
        CacheGuard guard;
        FhTileCache &cache = FhTileCache::instance();
        cache.setUnloadImages(true);
        FhTiledImage a, b, locked;
        for (FhTiledImage *i : {&a, &b, &locked}) {
            i->create(2048, 512, 1, FhColorF());
            i->lockRowTiles(0);
            i->releaseRowTiles(0);
            i->setLoadState(3);
        }
        locked.lockTile(0, 0);
        QCOMPARE(cache.usedMemory(), 12);
        // Lowered afterwards: a tile allocated beyond the budget would have made room first.
        cache.setTileMemoryHint(10);
        cache.unloadOldImages();
        // a is the oldest and goes; with 8 units left 2 x 8 is still above 10, so b goes
        // too; the image with a locked tile stays.
        QCOMPARE(a.loadState(), 1);
        QCOMPARE(b.loadState(), 1);
        QCOMPARE(locked.loadState(), 3);
        QCOMPARE(cache.usedMemory(), 4);
        locked.releaseTile(0, 0);
    }

    void templateName()
    {
        FhTileCache::setTempFilePattern(QString());
        QCOMPARE(FhTileCache::tempFilePattern(),
                 QDir::tempPath() + QStringLiteral("/fhimage_temp.%1_XXXXXXXXX").arg(getpid()));
        FhTileCache::setTempFilePattern(m_dir.filePath("mine.XXXXXX"));
        QCOMPARE(FhTileCache::tempFilePattern(), m_dir.filePath("mine.XXXXXX"));
        FhTileCache::setTempFilePattern(QString());
    }

    // A second instance must not delete the swap file of a running one (on
    // this system an open file can be removed).
    void cleanOldTempFiles()
    {
        QTemporaryDir dir;
        const QString pat = dir.filePath(QStringLiteral("fhimage_temp.%1_XXXXXXXXX").arg(getpid()));
        auto touch = [&](const QString &name) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("tile");
        };

        // A finished process: its pid is free.
        QProcess done;
        done.start(QStringLiteral("true"));
        QVERIFY(done.waitForFinished());
        const qint64 deadPid = done.processId() > 0 ? done.processId() : 999999;
        touch(QStringLiteral("fhimage_temp.%1_deadowner").arg(deadPid));

        // A running instance holding its file open.
        QProcess other;
        other.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("read f; exec 3<\"$f\"; echo ready; sleep 30")});
        QVERIFY(other.waitForStarted());
        const QString held = QStringLiteral("fhimage_temp.%1_heldopen1").arg(other.processId());
        touch(held);
        other.write((dir.filePath(held) + QLatin1Char('\n')).toLocal8Bit());
        QVERIFY(other.waitForReadyRead(5000));

        // Our own open swap file, a closed file of a live pid, an unrelated file.
        const QString mine = QStringLiteral("fhimage_temp.%1_ownswap12").arg(getpid());
        touch(mine);
        QFile ownOpen(dir.filePath(mine));
        QVERIFY(ownOpen.open(QIODevice::ReadWrite));
        touch(QStringLiteral("fhimage_temp.%1_notheld12").arg(getpid()));
        touch(QStringLiteral("fhimage_temp"));
        touch(QStringLiteral("other.%1_x").arg(deadPid));

        QCOMPARE(FhTileCache::cleanOldTempFiles(pat), 2);
        QStringList left = QDir(dir.path()).entryList(QDir::Files);
        left.sort();
        QStringList expected{held, mine, QStringLiteral("fhimage_temp"), QStringLiteral("other.%1_x").arg(deadPid)};
        expected.sort();
        QCOMPARE(left, expected);

        // Once the other instance is gone its file is a left-over.
        other.kill();
        QVERIFY(other.waitForFinished());
        QCOMPARE(FhTileCache::cleanOldTempFiles(pat), 1);
        QVERIFY(!QFile::exists(dir.filePath(held)));
        QVERIFY(QFile::exists(dir.filePath(mine)));
    }
};

QTEST_GUILESS_MAIN(tst_FhTileCache)
#include "tst_fhtilecache.moc"
