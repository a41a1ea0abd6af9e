/*
 * Checks which pyramid level FhImagePainter draws, what it shows while tiles are missing and which
 * loads it requests. Most tests give each level a solid colour, so a single pixel read back from
 * the target tells which level was drawn. A painting test builds an image, paints it through a
 * short-lived QPainter onto a canvas of known colour, then reads pixels or pendingLoads(). The
 * load test also occupies the global thread pool, so that requests can be counted before they
 * finish. The tile cache is one shared instance, so initTestCase() moves its swap file into a
 * temporary directory before the tests run.
 */
#include "fhimagepainter.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"

#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>
#include <atomic>
#include <functional>

namespace {
// Indexed by pyramid level: red is level 0, green level 1, blue level 2.
const QList<QRgb> levelColours = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};

// Fills a tile with a function of its local pixel and marks it ready.
void fillTile(FhTiledImage *image, int index, const std::function<QRgb(int x, int y)> &colour)
{
    FhImageTile *tile = image->tile(index);
    QVERIFY(image->readTile(tile, true, false));
    uchar *p = tile->memory();
    // The buffer is 512 rows of 512 four-byte pixels without padding, so p simply runs on. A
    // border tile has the same layout, and its columns beyond the picture are filled too.
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x, p += 4) {
            const QRgb c = colour(x, y);
            p[0] = uchar(qRed(c));
            p[1] = uchar(qGreen(c));
            p[2] = uchar(qBlue(c));
            p[3] = 255;
        }
    tile->setState(FhTileState::Dirty);
    tile->release();
}

// Every tile of a level in that level's colour.
QSharedPointer<FhTiledImage> colouredLevels(int width, int height)
{
    QSharedPointer<FhTiledImage> image(new FhTiledImage);
    image->create(width, height, 1, FhColorF());
    for (int level = 0; level < image->levelCount(); ++level) {
        const FhTileLevel *l = image->level(level);
        const QRgb c = levelColours[level % levelColours.size()];
        for (int i = 0; i < l->tileCount(); ++i)
            fillTile(image.data(), l->firstTile + i, [c](int, int) { return c; });
    }
    // The coarser levels were filled by hand and are not reductions of level 0; this declares them
    // usable as they are.
    image->setHasPyramid(true);
    return image;
}

QImage canvas(int width, int height)
{
    QImage target(width, height, QImage::Format_ARGB32);
    // None of the level colours equals this one, so a pixel that was never painted can be told
    // from a painted one.
    target.fill(qRgb(1, 2, 3));
    return target;
}

// Holds every thread of the global pool until released.
class PoolBlocker
{
public:
    PoolBlocker()
    {
        // One blocking task per thread leaves no thread free for anything queued later.
        m_count = QThreadPool::globalInstance()->maxThreadCount();
        for (int i = 0; i < m_count; ++i)
            QThreadPool::globalInstance()->start([this] {
                m_started.release();
                m_gate.acquire();
            });
        // Waits until every task is running. Without this, a task still in the queue would leave
        // its thread open to other work.
        m_started.acquire(m_count);
    }
    ~PoolBlocker() { release(); }
    void release()
    {
        // A second call does nothing, so the destructor may follow an explicit release().
        if (m_count == 0)
            return;
        m_gate.release(m_count);
        m_count = 0;
        // The blocked tasks still touch the semaphores on their way out of
        // acquire(); they must be gone before this object is.
        QThreadPool::globalInstance()->waitForDone();
    }

private:
    // Number of tasks still held; zero once they have been let go.
    int m_count = 0;
    QSemaphore m_started;
    QSemaphore m_gate;
};
} // namespace

class tst_FhImagePainter : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // A check that fails in initTestCase() keeps QtTest from running any of the test
        // functions.
        QVERIFY(m_dir.isValid());
        QVERIFY(FhTileCache::instance().reopenSwapFileForTesting(m_dir.filePath("fhimage_temp.XXXXXX")));
    }

    void levelChoice_data()
    {
        // The ratio of source to target width is halved once per level until it is no larger than
        // the threshold. For 4096 to 1024 it is 4, so threshold 1 takes two halvings and threshold
        // 2 takes one. For 4096 to 256 it is 16, which would need level 4, but with three levels
        // the last is 2.
        QTest::addColumn<int>("sourceWidth");
        QTest::addColumn<int>("targetWidth");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<int>("levels");
        QTest::addColumn<int>("level");
        QTest::newRow("4096-to-1024-threshold-1-level-2") << 4096 << 1024 << 1.0 << 4 << 2;
        QTest::newRow("4096-to-1024-threshold-2-level-1") << 4096 << 1024 << 2.0 << 4 << 1;
        QTest::newRow("limited-by-the-levels") << 4096 << 256 << 1.0 << 3 << 2;
        QTest::newRow("one-level-always-level-0") << 4096 << 64 << 1.0 << 1 << 0;
        QTest::newRow("enlarging-level-0") << 512 << 2048 << 1.0 << 3 << 0;
    }
    void levelChoice()
    {
        QFETCH(int, sourceWidth);
        QFETCH(int, targetWidth);
        QFETCH(double, threshold);
        QFETCH(int, levels);
        QFETCH(int, level);
        QCOMPARE(FhImagePainter::levelFor(sourceWidth, targetWidth, threshold, levels), level);
    }

    void drawsTheChosenLevel_data()
    {
        // The test shrinks 2048 to 512, a ratio of 4, so threshold 4 already accepts level 0 at
        // full size.
        QTest::addColumn<double>("threshold");
        QTest::addColumn<int>("level");
        QTest::newRow("threshold-1-quarter-size-level-2") << 1.0 << 2;
        QTest::newRow("threshold-2-level-1") << 2.0 << 1;
        QTest::newRow("threshold-4-level-0") << 4.0 << 0;
    }
    void drawsTheChosenLevel()
    {
        QFETCH(double, threshold);
        QFETCH(int, level);
        auto image = colouredLevels(2048, 2048);
        QCOMPARE(image->levelCount(), 3);
        QImage target = canvas(512, 512);
        FhImagePainter painter;
        {
            // The inner scope ends the QPainter before the target is read.
            QPainter p(&target);
            painter.paint(&p, image, QRect(0, 0, 2048, 2048), QRect(0, 0, 512, 512), threshold);
        }
        QCOMPARE(target.pixel(256, 256), levelColours[level]);
        // A point close to the bottom left corner shows that the level covers the target out to
        // its edges.
        QCOMPARE(target.pixel(1, 510), levelColours[level]);
        QCOMPARE(painter.pendingLoads(), 0);
    }

    void coarserLevelsFillMissingTiles()
    {
        auto image = colouredLevels(2048, 2048);
        // One level-0 tile is not in memory: level 0 is incomplete, level 1
        // is complete and shows through where the tile is missing.
        image->tile(0)->setState(FhTileState::Empty);
        QImage target = canvas(512, 512);
        FhImagePainter painter;
        {
            QPainter p(&target);
            painter.paint(&p, image, QRect(0, 0, 2048, 2048), QRect(0, 0, 512, 512), 4.0);
        }
        // At a quarter of the size, the missing 512 pixel tile covers target pixels 0 to 127 both
        // ways. So (50, 50) lies inside it, while (300, 300) is source position (1200, 1200) in a
        // tile that is present.
        QCOMPARE(target.pixel(50, 50), levelColours[1]);
        QCOMPARE(target.pixel(300, 300), levelColours[0]);
        QTRY_COMPARE(painter.pendingLoads(), 0);
    }

    void untiledAndSingleLevelImages_data()
    {
        QTest::addColumn<bool>("tiled");
        QTest::newRow("in-memory-image-drawn-whole") << false;
        QTest::newRow("one-level-tiled-image-level-0") << true;
    }
    void untiledAndSingleLevelImages()
    {
        QFETCH(bool, tiled);
        // Both variants are red, so one expected colour serves for both. Shrinking 400 to 100 at
        // threshold 1 would call for level 2, yet the tiled image has only level 0 to offer.
        FhImageSPtr image;
        if (tiled)
            image = colouredLevels(400, 300);
        else
            image = FhImageSPtr(new FhImage(400, 300, 1, FhColorF(1, 0, 0, 1)));
        QImage target = canvas(100, 75);
        FhImagePainter painter;
        {
            QPainter p(&target);
            painter.paint(&p, image, QRect(0, 0, 400, 300), QRect(0, 0, 100, 75), 1.0);
        }
        QCOMPARE(target.pixel(50, 40), levelColours[0]);
    }

    void borderTileUsesItsPart()
    {
        QSharedPointer<FhTiledImage> image(new FhTiledImage);
        image->create(1000, 300, 1, FhColorF());
        QCOMPARE(image->levelCount(), 2);
        // A gradient across the second tile column (488 pixels of picture).
        fillTile(image.data(), 0, [](int, int) { return qRgb(0, 0, 0); });
        // Halving x keeps the gradient within a byte: column 511 gives 255.
        fillTile(image.data(), 1, [](int x, int) { return qRgb(x / 2, 0, 0); });
        QImage target = canvas(1000, 300);
        FhImagePainter painter;
        {
            QPainter p(&target);
            painter.paint(&p, image, QRect(0, 0, 1000, 300), QRect(0, 0, 1000, 300), 1.0);
        }
        // Target x shows column x - 512 of the second tile, so x = 999 expects 487 / 2 = 243.
        // Squeezing all 512 columns into the 488 visible pixels would give about 255 there.
        for (int x : {520, 700, 900, 999})
            QVERIFY2(std::abs(qRed(target.pixel(x, 10)) - (x - 512) / 2) <= 1,
                     qPrintable(QString("x %1: %2").arg(x).arg(qRed(target.pixel(x, 10)))));
    }

    void nothingReadyRequestsCoarsestFirstAtMostTen()
    {
        QSharedPointer<FhTiledImage> image(new FhTiledImage);
        image->create(2048, 2048, 1, FhColorF());
        QImage target = canvas(512, 512);
        FhImagePainter painter;
        std::atomic<int> updates{0};
        // With a direct connection the lambda runs in whichever thread emits the signal, hence the
        // atomic counter.
        connect(&painter, &FhImagePainter::update, this, [&updates] { ++updates; }, Qt::DirectConnection);
        {
            // With every pool thread held, no load can complete between paint() and the count
            // below. Leaving the scope lets the loads run.
            PoolBlocker blocker;
            {
                QPainter p(&target);
                painter.paint(&p, image, QRect(0, 0, 2048, 2048), QRect(0, 0, 512, 512), 4.0);
            }
            QCOMPARE(painter.pendingLoads(), FhImagePainter::maxPendingLoads);
        }
        QTRY_COMPARE(painter.pendingLoads(), 0);
        QTRY_COMPARE(updates.load(), 10);
        QCOMPARE(target.pixel(10, 10), qRgb(1, 2, 3)); // nothing was drawn
        // Coarsest first: the level-2 tile, the four of level 1, then five of level 0.
        QList<int> loadedPerLevel;
        for (int level = 0; level < 3; ++level) {
            const FhTileLevel *l = image->level(level);
            int loaded = 0;
            // Memory serves as the trace of a load: no tile was filled here, so a tile that has it
            // was requested by the painter.
            for (int i = 0; i < l->tileCount(); ++i)
                loaded += image->tile(l->firstTile + i)->hasMemory() ? 1 : 0;
            loadedPerLevel << loaded;
        }
        QCOMPARE(loadedPerLevel, (QList<int>{5, 4, 1}));
    }
};

QTEST_MAIN(tst_FhImagePainter)
#include "tst_fhimagepainter.moc"
