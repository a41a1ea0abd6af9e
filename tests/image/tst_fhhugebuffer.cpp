// The free huge pages read from the system's lists of free blocks, which
// decide whether fresh buffers are marked for huge pages.

#include "fhhugebuffer.h"

#include <QtTest>

class tst_FhHugeBuffer : public QObject
{
    Q_OBJECT
private slots:
    void freeHugePageBytes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("pageBytes");
        QTest::addColumn<qint64>("expected");
        const qint64 mib = qint64(1) << 20;
        // Orders 0..10 of 4 KiB pages: order 9 is one 2 MiB page, order 10 two.
        QTest::newRow("memory-full-of-cached-files")
            << QByteArray("Node 0, zone      DMA      0      0      0      0      0      0      0      0      1      1      3 \n"
                          "Node 0, zone    DMA32    107    108    442    253    956    741    374    342    128     0      0 \n"
                          "Node 0, zone   Normal   1293    477   2599   2029    967    342    104     19     12      0      0 \n")
            << qint64(4096) << qint64(0);
        QTest::newRow("free-blocks-in-two-zones-dma-left-out")
            << QByteArray("Node 0, zone      DMA      0      0      0      0      0      0      0      0      1      1      3 \n"
                          "Node 0, zone    DMA32    107    108    442    253    956    741    374    342    128     25     66 \n"
                          "Node 0, zone   Normal   1293    477   2599   2029    967    342    104     19     12      3      1 \n")
            << qint64(4096) << (25 + 66 * 2 + 3 + 1 * 2) * 2 * mib;
        QTest::newRow("two-nodes")
            << QByteArray("Node 0, zone   Normal      1      1      1      1      1      1      1      1      1      4      0\n"
                          "Node 1, zone   Normal      1      1      1      1      1      1      1      1      1      0      5")
            << qint64(4096) << (4 + 5 * 2) * 2 * mib;
        // 64 KiB pages: a 2 MiB page is order 5.
        QTest::newRow("larger-pages")
            << QByteArray("Node 0, zone   Normal      9      9      9      9      9      2      1")
            << qint64(65536) << (2 + 1 * 2) * 2 * mib;
        QTest::newRow("no-zones") << QByteArray("nothing here\n") << qint64(4096) << qint64(-1);
        QTest::newRow("empty") << QByteArray() << qint64(4096) << qint64(-1);
        QTest::newRow("page-size-unknown")
            << QByteArray("Node 0, zone   Normal      1      1      1      1      1      1      1      1      1      4")
            << qint64(0) << qint64(-1);
    }
    void freeHugePageBytes()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, pageBytes);
        QFETCH(qint64, expected);
        QCOMPARE(fhFreeHugePageBytes(text.constData(), size_t(text.size()), size_t(pageBytes)), expected);
    }

    // A buffer is whole huge pages of memory that can be written, whether or
    // not the system had huge pages free for it.
    void bufferIsWritable()
    {
        FhHugeBuffer buffer;
        QVERIFY(buffer.allocate(3 * FhHugePageBytes + 5));
        QCOMPARE(buffer.bytes, 4 * FhHugePageBytes);
        QCOMPARE(reinterpret_cast<quintptr>(buffer.data) % FhHugePageBytes, quintptr(0));
        std::memset(buffer.data, 0x5a, buffer.bytes);
        QCOMPARE(int(buffer.data[buffer.bytes - 1]), 0x5a);
    }
};

QTEST_GUILESS_MAIN(tst_FhHugeBuffer)
#include "tst_fhhugebuffer.moc"
