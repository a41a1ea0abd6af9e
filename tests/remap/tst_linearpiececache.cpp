// The cache of converted source pieces a remap worker reads its windows
// from: what it keeps, what it drops, and the pool that hands caches from
// one worker to the next.

#include "fhtilecache.h"
#include "xfmlinearpiececache.h"

#include <QtTest>
#include <vector>

namespace {

using Cache = XfmLinearPieceCache;

// Marks a piece's first and last float, so a piece found again can be told
// from one filled under another key.
void mark(float *piece, float value)
{
    piece[0] = value;
    piece[XfmLinearPieceCache::PieceFloats - 1] = value;
}

bool marked(const float *piece, float value)
{
    return piece && piece[0] == value && piece[XfmLinearPieceCache::PieceFloats - 1] == value;
}

} // namespace

class TestLinearPieceCache : public QObject
{
    Q_OBJECT

private slots:
    // A piece stays while fewer keys than a set has ways come after it,
    // whichever sets those keys fall into.
    void pieceKeptWhileFewerKeysFollow_data()
    {
        QTest::addColumn<QList<quint32>>("after");
        QTest::newRow("none") << QList<quint32>{};
        QTest::newRow("neighbours") << QList<quint32>{Cache::key(0, 1, 0), Cache::key(0, 0, 1), Cache::key(0, 1, 1)};
        QTest::newRow("other-faces") << QList<quint32>{Cache::key(1, 0, 0), Cache::key(2, 0, 0), Cache::key(5, 0, 0)};
        QTest::newRow("far-pieces")
            << QList<quint32>{Cache::key(0, 1000, 0), Cache::key(0, 0, 1000), Cache::key(3, 1000, 1000)};
        QTest::newRow("the-same-key-again") << QList<quint32>{Cache::key(0, 7, 9), Cache::key(0, 7, 9), Cache::key(0, 7, 9)};
    }
    void pieceKeptWhileFewerKeysFollow()
    {
        QFETCH(QList<quint32>, after);
        XfmLinearPieceCache cache;
        const quint32 first = Cache::key(0, 0, 0);
        QCOMPARE(cache.find(first), nullptr);
        QVERIFY(after.size() < XfmLinearPieceCache::Ways);
        float *piece = cache.insert(first);
        mark(piece, 1.5f);
        // As a worker asks: a key held is found, only a missing one filled.
        float value = 2.0f;
        for (quint32 key : after)
            if (!cache.find(key))
                mark(cache.insert(key), value++);
        QCOMPARE(cache.find(first), piece);
        QVERIFY(marked(cache.find(first), 1.5f));
    }

    // However many keys come in, the cache holds at most its slots, and the
    // last key in is always held.
    void holdsAtMostItsSlots()
    {
        XfmLinearPieceCache cache;
        const int capacity = XfmLinearPieceCache::Sets * XfmLinearPieceCache::Ways;
        QList<quint32> keys;
        for (int i = 0; i < 3 * capacity; ++i) {
            const quint32 key = Cache::key(i % 6, i, i / 7);
            keys << key;
            mark(cache.insert(key), float(i));
            QVERIFY(marked(cache.find(key), float(i)));
        }
        int held = 0;
        for (int i = 0; i < keys.size(); ++i)
            if (const float *piece = cache.find(keys.at(i))) {
                ++held;
                QVERIFY(marked(piece, float(i)));
            }
        QVERIFY2(held <= capacity, qPrintable(QString::number(held)));
        QVERIFY(held > 0);
    }

    void forgetDropsOneKeyAndClearDropsAll()
    {
        XfmLinearPieceCache cache;
        const quint32 a = Cache::key(0, 2, 3), b = Cache::key(1, 2, 3);
        mark(cache.insert(a), 1.0f);
        mark(cache.insert(b), 2.0f);
        cache.forget(a);
        QCOMPARE(cache.find(a), nullptr);
        QVERIFY(marked(cache.find(b), 2.0f));
        cache.clear();
        QCOMPARE(cache.find(b), nullptr);
    }

    // A cache given back is the next one taken, and comes back empty.
    void poolHandsBackAnEmptiedCache()
    {
        XfmLinearPieceCache::releaseKept();
        std::unique_ptr<XfmLinearPieceCache> cache = XfmLinearPieceCache::take();
        QVERIFY(cache);
        const quint32 key = Cache::key(0, 4, 4);
        mark(cache->insert(key), 3.0f);
        XfmLinearPieceCache *given = cache.get();
        XfmLinearPieceCache::give(std::move(cache));
        std::unique_ptr<XfmLinearPieceCache> again = XfmLinearPieceCache::take();
        QCOMPARE(again.get(), given);
        QCOMPARE(again->find(key), nullptr);
        XfmLinearPieceCache::give(std::move(again));
        XfmLinearPieceCache::releaseKept();
    }

    // Each cache takes its memory from the tiles' share while it lives, kept
    // in the pool too: a road's threads take theirs at once as they start,
    // and the tiles must not fill the memory meanwhile (the share is what
    // the budget leaves beside them).
    void takesItsMemoryFromTheTiles_data()
    {
        QTest::addColumn<int>("caches");
        QTest::addColumn<bool>("pooled");
        QTest::newRow("one") << 1 << false;
        QTest::newRow("a-road-of-eleven-threads") << 11 << false;
        QTest::newRow("kept-in-the-pool") << 3 << true;
    }
    void takesItsMemoryFromTheTiles()
    {
        QFETCH(int, caches);
        QFETCH(bool, pooled);
        XfmLinearPieceCache::releaseKept();
        FhTileCache &tiles = FhTileCache::instance();
        const int hint = tiles.tileMemoryHint();
        tiles.setTileMemoryHint(1000);
        const int before = tiles.tileBudget();
        const qint64 bytes = qint64(sizeof(float)) * Cache::Sets * Cache::Ways * Cache::PieceFloats;
        const int each = int((bytes + (qint64(1) << 20) - 1) >> 20);
        {
            std::vector<std::unique_ptr<XfmLinearPieceCache>> held;
            for (int i = 0; i < caches; ++i)
                held.push_back(XfmLinearPieceCache::take());
            QCOMPARE(tiles.tileBudget(), before - caches * each);
            if (pooled)
                for (std::unique_ptr<XfmLinearPieceCache> &cache : held)
                    XfmLinearPieceCache::give(std::move(cache));
        }
        QCOMPARE(tiles.tileBudget(), before - (pooled ? caches * each : 0));
        XfmLinearPieceCache::releaseKept();
        QCOMPARE(tiles.tileBudget(), before);
        tiles.setTileMemoryHint(hint);
    }
};

QTEST_GUILESS_MAIN(TestLinearPieceCache)
#include "tst_linearpiececache.moc"
