// Rows a reader holds whole, beyond their window in the swap file: what is
// written reads back as written whatever the window and the order of the
// accesses, rows never written read as zeros, and a window that holds all
// rows never touches the swap file.

#include "fhswappedrows.h"
#include "fhtilecache.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

// The byte a pass writes at a place of a row.
uchar patternByte(qint64 row, qint64 at, int pass)
{
    return uchar((row * 31 + at * 7 + pass * 101) & 255);
}

} // namespace

class TestFhSwappedRows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(FhTileCache::instance().reopenSwapFileForTesting(m_dir.filePath("fhimage_temp.XXXXXX")));
    }

    void rowsReadBackAsWritten_data()
    {
        QTest::addColumn<qint64>("rowBytes");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<qint64>("window");
        QTest::addColumn<int>("access"); // rows brought at a time
        QTest::addColumn<bool>("swaps");
        QTest::newRow("all-in-memory") << qint64(1000) << qint64(300) << qint64(300) << 3 << false;
        QTest::newRow("window-of-a-tenth") << qint64(1000) << qint64(300) << qint64(30) << 3 << true;
        QTest::newRow("window-of-one-access") << qint64(1000) << qint64(300) << qint64(1) << 1 << true;
        // Rows of more than one swap slot (4 MiB) each, pieces of a slot at a time.
        QTest::newRow("rows-over-slot-edges") << qint64(3 << 20) << qint64(12) << qint64(2) << 2 << true;
        // A window raised to the accesses it must hold.
        QTest::newRow("window-raised-to-the-access") << qint64(500) << qint64(100) << qint64(1) << 5 << true;
    }

    void rowsReadBackAsWritten()
    {
        QFETCH(qint64, rowBytes);
        QFETCH(qint64, rows);
        QFETCH(qint64, window);
        QFETCH(int, access);
        QFETCH(bool, swaps);
        const qint64 swapBefore = FhTileCache::instance().swapEnd();
        FhSwappedRows store(rowBytes, rows, window, access);
        QVERIFY(store.isValid());
        QCOMPARE(store.swaps(), swaps);
        QVERIFY(store.rowsInMemory() >= access);
        // Three passes down the rows, each adding to what the one before
        // wrote (as an interlaced file's passes do); the last rows are left
        // for the end, never written.
        const qint64 written = rows - access;
        for (int pass = 0; pass < 3; ++pass) {
            for (qint64 first = 0; first + access <= written; first += access) {
                const qint64 at = store.bring(first, access, true);
                QVERIFY(at >= 0);
                for (int k = 0; k < access; ++k) {
                    uchar *row = store.windowRow(at + k);
                    for (qint64 i = 0; i < rowBytes; i += 997) {
                        const uchar before = pass == 0 ? uchar(0) : patternByte(first + k, i, pass - 1);
                        if (row[i] != before)
                            QFAIL(qPrintable(QStringLiteral("pass %1 row %2 found %3").arg(pass).arg(first + k).arg(row[i])));
                        row[i] = patternByte(first + k, i, pass);
                    }
                }
            }
        }
        // Read back from the end up, a window behind the other (as the
        // smoothing of a progressive file looks back).
        for (qint64 first = rows - access; first >= 0; first -= access) {
            const qint64 at = store.bring(first, access, false);
            QVERIFY(at >= 0);
            for (int k = 0; k < access; ++k) {
                const uchar *row = store.windowRow(at + k);
                for (qint64 i = 0; i < rowBytes; i += 997) {
                    const uchar expected = first + k < (written / access) * access ? patternByte(first + k, i, 2) : uchar(0);
                    if (row[i] != expected)
                        QFAIL(qPrintable(QStringLiteral("row %1 reads %2").arg(first + k).arg(row[i])));
                }
            }
        }
        if (!swaps)
            QCOMPARE(FhTileCache::instance().swapEnd(), swapBefore);
        // More rows than the window holds, or past the last, are refused.
        QCOMPARE(store.bring(0, store.rowsInMemory() + 1, false), qint64(-1));
        QCOMPARE(store.bring(rows, 1, false), qint64(-1));
    }

    void windowOfAnAllowance_data()
    {
        QTest::addColumn<qint64>("rowBytes");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<qint64>("allowance");
        QTest::addColumn<qint64>("window");
        QTest::newRow("all-fit") << qint64(100) << qint64(50) << qint64(5000) << qint64(50);
        QTest::newRow("a-fifth-fits") << qint64(100) << qint64(50) << qint64(1000) << qint64(10);
        QTest::newRow("not-one-row-fits") << qint64(100) << qint64(50) << qint64(10) << qint64(1);
    }

    void windowOfAnAllowance()
    {
        QFETCH(qint64, rowBytes);
        QFETCH(qint64, rows);
        QFETCH(qint64, allowance);
        QFETCH(qint64, window);
        QCOMPARE(FhSwappedRows::windowRows(rowBytes, rows, allowance), window);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestFhSwappedRows)
#include "tst_fhswappedrows.moc"
