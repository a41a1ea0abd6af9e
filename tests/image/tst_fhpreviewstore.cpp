// The preview store: what it holds in memory stays within its budget however
// many previews it keeps, the rest goes to its file and comes back as it was
// put, and an entry removed is gone.

#include "fhpreviewstore.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Bytes that differ from entry to entry and within one.
QByteArray entryBytes(int index, int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 seed = quint32(index) * 2654435761u + 1;
    for (char &c : bytes) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    return bytes;
}

} // namespace

class TestFhPreviewStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
    }

    void heldWithinTheBudget_data()
    {
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("size");
        const qint64 mib = qint64(1) << 20;
        QTest::newRow("all-in-memory") << mib << 10 << 40000;
        // A tour's thumbnails (190 x 125, packed): thousands, many times the budget.
        QTest::newRow("thousands-beyond-the-budget") << mib << 2000 << 45000;
        QTest::newRow("no-memory-at-all") << qint64(0) << 50 << 1000;
    }

    void heldWithinTheBudget()
    {
        QFETCH(qint64, budget);
        QFETCH(int, entries);
        QFETCH(int, size);
        const struct
        {
            qint64 budget;
            int entries;
            int size;
        } c{budget, entries, size};
        FhPreviewStore &store = FhPreviewStore::instance();
        const qint64 before = store.budget();
        store.setBudget(c.budget);
        const qint64 heldBefore = store.heldBytes();
        QList<quint64> keys;
        qint64 mostHeld = 0;
        for (int i = 0; i < c.entries; ++i) {
            keys << store.put(entryBytes(i, c.size));
            mostHeld = std::max(mostHeld, store.heldBytes() - heldBefore);
        }
        QVERIFY2(mostHeld <= c.budget, qPrintable(QString::number(mostHeld)));
        const bool spills = qint64(c.entries) * c.size > c.budget;
        QCOMPARE(store.spilledCount() > 0, spills);
        // Every entry reads back as it was put, from memory or the file,
        // in any order.
        for (int i = c.entries - 1; i >= 0; i -= 3)
            QCOMPARE(store.get(keys.at(i)), entryBytes(i, c.size));
        for (int i = 0; i < c.entries; i += 7)
            QCOMPARE(store.get(keys.at(i)), entryBytes(i, c.size));
        for (const quint64 key : std::as_const(keys))
            store.remove(key);
        QCOMPARE(store.heldBytes(), heldBefore);
        QCOMPARE(store.get(keys.value(0)), QByteArray());
        store.setBudget(before);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestFhPreviewStore)
#include "tst_fhpreviewstore.moc"
