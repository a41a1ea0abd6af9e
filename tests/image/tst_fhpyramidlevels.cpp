/*
 * Pins the rule by which a full size is halved into pyramid levels until both sides fit the tile
 * edge. The sizes table gives exact lists for both roundings, including thin, empty and edge-zero
 * input. The other two tests hold the rule against independent results: a count made by doubling
 * the edge, and the levels a real FhTiledImage reports.
 */
#include "fhpyramidlevels.h"
#include "fhtiledimage.h"

#include <QtTest>

// The one level rule in both roundings: the sizes every pyramid of the
// program is cut to, and the count the simple floor plans' script makes by
// doubling its edge.
class TestFhPyramidLevels : public QObject
{
    Q_OBJECT
private slots:
    void sizes_data();
    void sizes();
    void roundingUpCountsLikeDoubling_data();
    void roundingUpCountsLikeDoubling();
    void tiledImageLevels_data();
    void tiledImageLevels();
};

using Rounding = FhPyramidLevels::Rounding;
// Lets the enum travel through QTest's columns, which store their values by meta type.
Q_DECLARE_METATYPE(FhPyramidLevels::Rounding)

void TestFhPyramidLevels::sizes_data()
{
    QTest::addColumn<QSize>("full");
    QTest::addColumn<int>("edge");
    QTest::addColumn<Rounding>("rounding");
    QTest::addColumn<QList<QSize>>("levels");
    QTest::newRow("fits-one-tile") << QSize(510, 300) << 510 << Rounding::Down << QList<QSize>{QSize(510, 300)};
    QTest::newRow("halved-dropping-the-odd-pixel")
        << QSize(1001, 501) << 256 << Rounding::Down << QList<QSize>{QSize(1001, 501), QSize(500, 250), QSize(250, 125)};
    // Rounding up gives 513, still over 512, so a third level follows; rounding down would stop at
    // 512 x 256.
    QTest::newRow("halved-keeping-the-odd-pixel")
        << QSize(1025, 513) << 512 << Rounding::Up << QList<QSize>{QSize(1025, 513), QSize(513, 257), QSize(257, 129)};
    // A side would reach 0 on the next halving: the list ends first.
    QTest::newRow("thin-stops-before-an-empty-side")
        << QSize(600, 2) << 256 << Rounding::Down << QList<QSize>{QSize(600, 2), QSize(300, 1)};
    // Still far wider than the edge, but the next height would be 0, so the full size stands
    // alone.
    QTest::newRow("one-pixel-high") << QSize(10000, 1) << 256 << Rounding::Down << QList<QSize>{QSize(10000, 1)};
    QTest::newRow("thin-kept-pixel-goes-on")
        << QSize(2000, 1) << 512 << Rounding::Up << QList<QSize>{QSize(2000, 1), QSize(1000, 1), QSize(500, 1)};
    // No size fits an edge of 0, and 1 x 1 rounded up halves to itself, so the list has to end
    // there.
    QTest::newRow("edge-below-one-ends") << QSize(4, 4) << 0 << Rounding::Up
                                         << QList<QSize>{QSize(4, 4), QSize(2, 2), QSize(1, 1)};
    // An empty image still has one level, its own size.
    QTest::newRow("empty") << QSize(0, 0) << 256 << Rounding::Down << QList<QSize>{QSize(0, 0)};
}

void TestFhPyramidLevels::sizes()
{
    QFETCH(QSize, full);
    QFETCH(int, edge);
    QFETCH(Rounding, rounding);
    QFETCH(QList<QSize>, levels);
    QCOMPARE(FhPyramidLevels(full, edge, rounding).sizes(), levels);
    QCOMPARE(FhPyramidLevels(full, edge, rounding).count(), int(levels.size()));
}

void TestFhPyramidLevels::roundingUpCountsLikeDoubling_data()
{
    QTest::addColumn<QSize>("full");
    // 2001 tells the roundings apart: up gives 2001, 1001, 501, three levels like the edges 1000,
    // 2000, 4000; down would reach 1000 after two.
    for (const QSize &size : {QSize(1000, 1000), QSize(1001, 10), QSize(2000, 2000), QSize(2001, 900), QSize(10, 2001),
                              QSize(4001, 4001), QSize(8000, 3000), QSize(1, 1)})
        QTest::addRow("%dx%d", size.width(), size.height()) << size;
}

void TestFhPyramidLevels::roundingUpCountsLikeDoubling()
{
    QFETCH(QSize, full);
    int doubled = 1;
    for (int edge = 1000; edge < full.width() || edge < full.height(); edge *= 2)
        ++doubled;
    QCOMPARE(FhPyramidLevels(full, 1000, Rounding::Up).count(), doubled);
}

void TestFhPyramidLevels::tiledImageLevels_data()
{
    QTest::addColumn<QSize>("full");
    QTest::newRow("one-tile") << QSize(512, 512);
    QTest::newRow("odd") << QSize(2049, 1025);
    QTest::newRow("thin") << QSize(3000, 1);
}

void TestFhPyramidLevels::tiledImageLevels()
{
    QFETCH(QSize, full);
    FhTiledImage image;
    QVERIFY(image.create(full.width(), full.height(), 1));
    // Ties the image to TileEdge and rounding up; changing either in one place only fails here.
    QCOMPARE(image.levelSizes(), FhPyramidLevels(full, FhImage::TileEdge, Rounding::Up).sizes());
}

QTEST_GUILESS_MAIN(TestFhPyramidLevels)
#include "tst_fhpyramidlevels.moc"
