// Letting go of tiled images' pixels on a thread of their own: the tiles'
// memory goes back to the cache, the images themselves end on the thread
// that released them, and a second release waits for the first.

#include "fhpixelrelease.h"
#include "fhtilecache.h"

#include <QtTest>

namespace {

FhTiledImageSPtr filledImage(int w, int h)
{
    FhTiledImageSPtr image(new FhTiledImage);
    image->create(w, h, 1, FhColorF(0.5f, 0.5f, 0.5f, 1.0f));
    // A pixel in every tile, so that each holds memory.
    for (int y = 0; y < h; y += FhImage::TileEdge)
        for (int x = 0; x < w; x += FhImage::TileEdge)
            image->setPixelF(x, y, 0.25f, 0.5f, 0.75f, 1.0f);
    return image;
}

} // namespace

class tst_FhPixelRelease : public QObject
{
    Q_OBJECT
private slots:
    void release_data()
    {
        QTest::addColumn<int>("batches");
        QTest::newRow("one-batch") << 1;
        QTest::newRow("a-batch-while-one-is-going") << 3;
    }
    void release()
    {
        QFETCH(int, batches);
        FhTileCache &cache = FhTileCache::instance();
        const int before = cache.usedMemory();
        QThread *const caller = QThread::currentThread();
        int ended = 0;
        bool endedElsewhere = false;
        {
            FhPixelRelease release;
            for (int b = 0; b < batches; ++b) {
                std::vector<FhTiledImageSPtr> images{filledImage(1500, 1100), filledImage(700, 600)};
                for (const FhTiledImageSPtr &image : images)
                    connect(image.data(), &QObject::destroyed, this, [&] {
                        ++ended;
                        endedElsewhere = endedElsewhere || QThread::currentThread() != caller;
                    }, Qt::DirectConnection);
                QVERIFY(cache.usedMemory() > before);
                release.release(std::move(images));
            }
            release.wait();
            QCOMPARE(ended, 2 * batches);
            QCOMPARE(cache.usedMemory(), before);
        }
        QVERIFY(!endedElsewhere);
    }
};

QTEST_GUILESS_MAIN(tst_FhPixelRelease)
#include "tst_fhpixelrelease.moc"
