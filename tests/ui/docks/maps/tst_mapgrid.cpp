// The map grid's geometry: snapping within the tolerance (to the near line
// or the next one outward, on both sides of the origin), a spacing too small
// to divide by, the lines of an unrotated grid, and line clipping.

#include "mapgrid.h"

#include <QtTest>

// Snapping and clipping run from tables, while the other slots check one constructed case each.
// MapGrid is used through static calls that take origin, spacing and angle as arguments, so no
// test leaves grid state behind for the next.
class tst_MapGrid : public QObject
{
    Q_OBJECT
private slots:
    void snapping_data()
    {
        QTest::addColumn<double>("spacing");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("snapped");
        // Origin (0, 0), tolerance 10 pixels; an unrotated grid has vertical
        // lines at x = k * A and horizontal ones at y = -k * A.
        QTest::newRow("9-px-from-a-line-snaps") << 100.0 << 0.0 << QPointF(209, 150) << QPointF(200, 150);
        QTest::newRow("10-px-from-a-line-stays") << 100.0 << 0.0 << QPointF(210, 150) << QPointF(210, 150);
        // 292 is 92 pixels past the line at 200 but 8 short of the one at 300, so looking only at
        // the line towards the origin would miss it.
        QTest::newRow("just-before-the-next-line-outward") << 100.0 << 0.0 << QPointF(292, 150) << QPointF(300, 150);
        QTest::newRow("negative-side-snaps-outward") << 100.0 << 0.0 << QPointF(-295, 150) << QPointF(-300, 150);
        QTest::newRow("negative-side-near-line") << 100.0 << 0.0 << QPointF(-203, 150) << QPointF(-200, 150);
        // Each family is snapped separately: x moves 5 pixels to 100 and y moves 4 pixels to 200.
        QTest::newRow("both-families-corner") << 100.0 << 0.0 << QPointF(105, 196) << QPointF(100, 200);
        QTest::newRow("spacing-below-one-pixel-leaves-the-point") << 0.5 << 0.0 << QPointF(3.3, 4.4) << QPointF(3.3, 4.4);
        // After the quarter turn the first family is horizontal and the second vertical. x = 150
        // is again halfway between two lines and stays, while y = 205 moves to 200.
        QTest::newRow("rotated-90-degrees-swaps-the-families") << 100.0 << 90.0 << QPointF(150, 205) << QPointF(150, 200);
    }
    void snapping()
    {
        QFETCH(double, spacing);
        QFETCH(double, angle);
        QFETCH(QPointF, point);
        QFETCH(QPointF, snapped);
        double x = point.x(), y = point.y();
        // The point is changed in place through x and y, so both are copied from the row first.
        MapGrid::snap(QPointF(0, 0), spacing, angle, 10.0, x, y);
        QVERIFY2(std::abs(x - snapped.x()) < 1e-6 && std::abs(y - snapped.y()) < 1e-6,
                 qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
    }

    void rotatedSnapLandsOnACrossing()
    {
        // At 30 degrees a point a few pixels off a crossing of the two
        // families ends on the crossing.
        const QPointF origin(10, 20);
        // The crossing is two spacings along the first family's normal and one along the second's.
        // The origin away from (0, 0) checks that snapping works relative to it.
        const QPointF crossing = origin + 2 * 50.0 * MapGrid::lineNormal(1, 30.0) + 1 * 50.0 * MapGrid::lineNormal(2, 30.0);
        // The offset (3, -4) is 5 pixels long, so both lines through the crossing are at most 5
        // pixels away, inside the tolerance of 10.
        double x = crossing.x() + 3, y = crossing.y() - 4;
        MapGrid::snap(origin, 50.0, 30.0, 10.0, x, y);
        QVERIFY2(std::abs(x - crossing.x()) < 1e-6 && std::abs(y - crossing.y()) < 1e-6,
                 qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
    }

    void linesOfAnUnrotatedGrid()
    {
        const QList<QLineF> lines = MapGrid::lines(QRectF(0, 0, 250, 150), QPointF(20, 30), 100.0, 0.0);
        QList<double> xs, ys;
        for (const QLineF &l : lines) {
            if (std::abs(l.x1() - l.x2()) < 1e-9)
                xs << l.x1();
            else if (std::abs(l.y1() - l.y2()) < 1e-9)
                ys << l.y1();
        }
        // Sorting keeps the order in which the lines are produced out of the comparison.
        std::sort(xs.begin(), xs.end());
        std::sort(ys.begin(), ys.end());
        // From the origin x = 20 the neighbours at -80 and 320 fall outside the 250-pixel width;
        // likewise y = -70 and 230 miss the height of 150.
        QCOMPARE(xs, (QList<double>{20, 120, 220}));
        QCOMPARE(ys, (QList<double>{30, 130}));
        // A slanted line would enter neither list, so the total is what would reveal it.
        QCOMPARE(lines.size(), 5);
    }

    void clipping_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<QPointF>("q");
        QTest::addColumn<bool>("crosses");
        QTest::addColumn<QLineF>("segment");
        // The two points define an endless line, here y = x + 10, not a segment. It meets y = 100
        // at x = 90 and x = 0 at y = 10. The ends come in the order of the edges as the corners
        // are passed: top, right, bottom, left.
        QTest::newRow("diagonal-crosses-bottom-then-left")
            << QPointF(0, 10) << QPointF(10, 20) << true << QLineF(90, 100, 0, 10);
        QTest::newRow("horizontal-line") << QPointF(-50, 40) << QPointF(10, 40) << true << QLineF(100, 40, 0, 40);
        QTest::newRow("outside-misses") << QPointF(0, 200) << QPointF(10, 200) << false << QLineF();
    }
    void clipping()
    {
        QFETCH(QPointF, p);
        QFETCH(QPointF, q);
        QFETCH(bool, crosses);
        QFETCH(QLineF, segment);
        QPointF a, b;
        QCOMPARE(MapGrid::clipLineToRect(p, q, {0, 0}, {100, 0}, {100, 100}, {0, 100}, &a, &b), crosses);
        // On a miss the row's segment is a mere filler and the end points are not looked at.
        if (crosses) {
            QCOMPARE(a, segment.p1());
            QCOMPARE(b, segment.p2());
        }
    }

    void signedDistanceSides()
    {
        // For a line running towards larger y, points with larger x count as positive.
        QCOMPARE(MapGrid::signedDistanceToLine({0, 0}, {0, 100}, {5, 50}), 5.0);
        QCOMPARE(MapGrid::signedDistanceToLine({0, 0}, {0, 100}, {-5, 50}), -5.0);
    }
};

QTEST_MAIN(tst_MapGrid)
#include "tst_mapgrid.moc"
