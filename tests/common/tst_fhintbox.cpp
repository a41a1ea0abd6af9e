/*
 * Checks an integer box whose bounds are inclusive on both sides and whose default value is empty,
 * with -1 in all four bounds. Membership is settled first, then the two ways a box grows: by a
 * point and by another box. Boxes travel through data rows and are compared whole, so the type
 * needs both a metatype and equality.
 */
#include "fhintbox.h"

#include <QtTest>

Q_DECLARE_METATYPE(FhIntBox)

namespace {
FhIntBox box(int minX, int minY, int maxX, int maxY)
{
    return FhIntBox(minX, minY, maxX, maxY);
}
} // namespace

class tst_FhIntBox : public QObject
{
    Q_OBJECT
private slots:
    void constructorTakesMinimaFirst()
    {
        const FhIntBox b(1, 2, 3, 4);
        QCOMPARE(b.x1, 1);
        QCOMPARE(b.y1, 2);
        QCOMPARE(b.x2, 3);
        QCOMPARE(b.y2, 4);
        QVERIFY(FhIntBox().isEmpty());
        QCOMPARE(FhIntBox(), box(-1, -1, -1, -1));
    }

    void contains_data()
    {
        QTest::addColumn<FhIntBox>("b");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("inside");
        const FhIntBox square = box(0, 0, 9, 9);
        QTest::newRow("corner-min-inclusive") << square << QPoint(0, 0) << true;
        QTest::newRow("corner-max-inclusive") << square << QPoint(9, 9) << true;
        QTest::newRow("past-max-x") << square << QPoint(10, 5) << false;
        QTest::newRow("before-min-y") << square << QPoint(5, -1) << false;
        // The point equals the default box's own bounds, so comparing bounds alone would call it
        // inside; emptiness has to decide first.
        QTest::newRow("empty-box-holds-nothing") << FhIntBox() << QPoint(-1, -1) << false;
        QTest::newRow("one-bound-minus-one-is-empty") << box(-1, 0, 9, 9) << QPoint(0, 0) << false;
    }
    void contains()
    {
        QFETCH(FhIntBox, b);
        QFETCH(QPoint, point);
        QFETCH(bool, inside);
        QCOMPARE(b.contains(point.x(), point.y()), inside);
    }

    void addGrowsFromAPoint()
    {
        FhIntBox b(-1, -1, -1, -1);
        b.add(3, 4);
        QVERIFY(b.contains(3, 4));
        // These neighbours show that the first point made a box of one cell. Had the -1 bounds
        // stayed as minima, (2, 4) would be inside.
        for (const QPoint &n : {QPoint(2, 4), QPoint(4, 4), QPoint(3, 3), QPoint(3, 5)})
            QVERIFY(!b.contains(n.x(), n.y()));
        b.add(5, 2);
        QCOMPARE(b, box(3, 2, 5, 4));
        b.add(4, 3); // inside: nothing changes
        QCOMPARE(b, box(3, 2, 5, 4));
    }

    void unite_data()
    {
        QTest::addColumn<FhIntBox>("a");
        QTest::addColumn<FhIntBox>("b");
        QTest::addColumn<FhIntBox>("expected");
        QTest::newRow("empty-takes-other") << FhIntBox() << box(0, 0, 9, 9) << box(0, 0, 9, 9);
        QTest::newRow("disjoint-boxes-span-both") << box(0, 0, 2, 2) << box(5, 6, 7, 8) << box(0, 0, 7, 8);
        QTest::newRow("contained-box-changes-nothing") << box(0, 0, 9, 9) << box(2, 2, 3, 3) << box(0, 0, 9, 9);
        // The -1 bounds must not be taken as coordinates: minima of 0 and -1 would widen the box
        // to (-1, -1).
        QTest::newRow("empty-other-keeps-box") << box(0, 0, 9, 9) << FhIntBox() << box(0, 0, 9, 9);
        QTest::newRow("both-empty") << FhIntBox() << FhIntBox() << FhIntBox();
    }
    void unite()
    {
        QFETCH(FhIntBox, a);
        QFETCH(FhIntBox, b);
        QFETCH(FhIntBox, expected);
        a.unite(b);
        QCOMPARE(a, expected);
    }
};

QTEST_MAIN(tst_FhIntBox)
#include "tst_fhintbox.moc"
