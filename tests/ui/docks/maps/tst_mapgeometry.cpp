// The map canvas's arithmetic: Web Mercator world pixels, the floor plan
// zoom range and fit, clamping of scroll and centre, fitting a box of
// positions and a geo-referenced floor plan.

#include "mapgeometry.h"

#include <QtTest>

// The table-driven tests come in pairs: the slot ending in _data fills the rows, and the slot with
// the plain name runs once per row, fetching the columns by name and comparing one or two static
// MapGeometry results with them. webCentre and visibleWidth need no table. A column renamed in one
// slot has to be renamed in the other, since QFETCH looks it up by its string.
class tst_MapGeometry : public QObject
{
    Q_OBJECT
private slots:
    void mercator_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        // The world is 256 * 2^zoom pixels on each side, so zoom 2 gives 1024 and the centre lies
        // at (512, 512).
        QTest::newRow("origin-at-zoom-2-is-the-world-centre") << 0.0 << 0.0 << 2 << 512.0 << 512.0;
        QTest::newRow("west-edge") << 0.0 << -180.0 << 2 << 0.0 << 512.0;
        QTest::newRow("east-edge") << 0.0 << 180.0 << 2 << 1024.0 << 512.0;
        // This latitude is where Web Mercator's world becomes a square, so it lands exactly on y =
        // 0. World y grows southwards, which is why the same latitude with a minus sign gives
        // 1024.
        QTest::newRow("top-edge") << 85.0511287798 << 0.0 << 2 << 512.0 << 0.0;
        QTest::newRow("bottom-edge") << -85.0511287798 << 0.0 << 2 << 512.0 << 1024.0;
        // At zoom 10 the world is 262144 pixels wide: (11.575 + 180) / 360 * 262144 is about
        // 139500.66.
        QTest::newRow("munich-zoom-10") << 48.137 << 11.575 << 10 << 139500.658 << 90975.745;
    }
    void mercator()
    {
        QFETCH(double, lat);
        QFETCH(double, lng);
        QFETCH(int, zoom);
        QFETCH(double, x);
        QFETCH(double, y);
        const QPointF world = MapGeometry::latLngToWorld(lat, lng, zoom);
        QVERIFY2(std::abs(world.x() - x) < 0.1, qPrintable(QString::number(world.x(), 'f', 3)));
        QVERIFY2(std::abs(world.y() - y) < 0.1, qPrintable(QString::number(world.y(), 'f', 3)));
        // The inverse returns a latitude in x() and a longitude in y(), although world x comes
        // from the longitude. Feeding it the unrounded world position keeps the round trip within
        // a millionth of a degree.
        const QPointF back = MapGeometry::worldToLatLng(world.x(), world.y(), zoom);
        QVERIFY(std::abs(back.x() - lat) < 1e-6);
        QVERIFY(std::abs(back.y() - lng) < 1e-6);
        // The 64-bit operand matters for deep zooms: as a 32-bit int, 256 << 23 would already
        // overflow.
        QCOMPARE(MapGeometry::worldSize(zoom), qint64(256) << zoom);
    }

    void floorplanZoomRange_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<double>("baseScale");
        QTest::addColumn<int>("maxLevel");
        QTest::addColumn<QSize>("widget");
        QTest::addColumn<int>("fitLevel");
        // Level 0 shows the image at baseScale and each level doubles it. At level 1 the scale is
        // 1/8 and 4000x3000 becomes 500x375, which fits 800x600; level 2 would need 1000x750. In
        // every row the top level comes to a scale of 2, here 1/16 * 2^5.
        QTest::newRow("4000x3000-sixteenth-five-levels-fits-level-1")
            << QSize(4000, 3000) << 1.0 / 16 << 5 << QSize(800, 600) << 1;
        QTest::newRow("100x80-doubled-one-level") << QSize(100, 80) << 2.0 << 0 << QSize(800, 600) << 0;
        QTest::newRow("256-square-level-0-and-1") << QSize(256, 256) << 1.0 << 1 << QSize(800, 600) << 1;
        // At level 1 the height is 4000 / 8 = 500, within 600. Level 2 would need 1000, though its
        // width of 250 would still fit.
        QTest::newRow("tall-image-constrained-by-height")
            << QSize(1000, 4000) << 1.0 / 16 << 5 << QSize(800, 600) << 1;
        // Even at the top scale of 2 the image is 600 pixels wide in a 5000-pixel widget, so the
        // level stops at maxLevel.
        QTest::newRow("fit-never-above-the-top-level") << QSize(300, 300) << 0.5 << 2 << QSize(5000, 5000) << 2;
    }
    void floorplanZoomRange()
    {
        QFETCH(QSize, image);
        QFETCH(double, baseScale);
        QFETCH(int, maxLevel);
        QFETCH(QSize, widget);
        QFETCH(int, fitLevel);
        MapGeometry::FloorplanZoomRange range;
        QVERIFY(MapGeometry::floorplanZoomRange(image.width(), image.height(), &range));
        QCOMPARE(range.baseScale, baseScale);
        QCOMPARE(range.maxLevel, maxLevel);
        QCOMPARE(MapGeometry::fitFloorplanLevel(widget, image, range), fitLevel);
        // An image without width has no usable scale and is reported by the return value.
        QVERIFY(!MapGeometry::floorplanZoomRange(0, 10, &range));
    }

    void clamping_data()
    {
        QTest::addColumn<int>("scroll");
        QTest::addColumn<int>("imageSide");
        QTest::addColumn<int>("widgetSide");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("expected");
        QTest::newRow("inside-stays") << 100 << 4000 << 800 << 0.5 << 100;
        // The scroll counts image pixels, not screen pixels: at zoom 0.5 an 800-pixel widget shows
        // 1600 of them, so the last allowed start is 4000 - 1600 = 2400.
        QTest::newRow("beyond-the-end-pulled-back") << 3900 << 4000 << 800 << 0.5 << 2400;
        QTest::newRow("narrow-image-starts-at-0") << 50 << 200 << 800 << 1.0 << 0;
        QTest::newRow("below-one-becomes-0") << -5 << 4000 << 800 << 1.0 << 0;
    }
    void clamping()
    {
        QFETCH(int, scroll);
        QFETCH(int, imageSide);
        QFETCH(int, widgetSide);
        QFETCH(double, zoom);
        QFETCH(int, expected);
        QCOMPARE(MapGeometry::clampFloorplanScroll(scroll, imageSide, widgetSide, zoom), expected);
    }

    void webCentre()
    {
        // A world narrower than the widget stays at its centre and starts at the left edge.
        QCOMPARE(MapGeometry::clampWebCenter(100, 900, 2, QSize(1400, 600)), QPoint(512, 724));
        // The origin is the centre less half the widget, held at 0: 512 - 700 is negative and
        // gives 0, while 724 - 300 gives 424.
        QCOMPARE(MapGeometry::webOrigin(512, 724, QSize(1400, 600)), QPoint(0, 424));
        QCOMPARE(MapGeometry::clampWebCenter(5000, 5000, 10, QSize(800, 600)), QPoint(5000, 5000));
        // Near the corner the centre is kept half a widget away from both edges, so nothing
        // outside the world comes into view.
        QCOMPARE(MapGeometry::clampWebCenter(10, 10, 10, QSize(800, 600)), QPoint(400, 300));
    }

    void fitting_data()
    {
        QTest::addColumn<double>("minLat");
        QTest::addColumn<double>("minLng");
        QTest::addColumn<double>("maxLat");
        QTest::addColumn<double>("maxLng");
        QTest::addColumn<QSize>("widget");
        QTest::addColumn<int>("zoom");
        // A single position gives a box without extent, which any zoom would fit; the result is
        // the upper limit, 19.
        QTest::newRow("one-node-zoom-19") << 48.1 << 11.5 << 48.1 << 11.5 << QSize(800, 600) << 19;
        // The box spans 340 degrees, about 967 pixels at zoom 2, far more than the 400 available.
        // The zoom still does not go below 2.
        QTest::newRow("opposite-sides-of-the-world-zoom-2") << -60.0 << -170.0 << 60.0 << 170.0 << QSize(400, 300) << 2;
        // At zoom 11 the 0.3 degrees of longitude take about 437 pixels; at zoom 12 they would
        // take about 874, more than 800.
        QTest::newRow("a-city") << 48.0 << 11.4 << 48.2 << 11.7 << QSize(800, 600) << 11;
    }
    void fitting()
    {
        QFETCH(double, minLat);
        QFETCH(double, minLng);
        QFETCH(double, maxLat);
        QFETCH(double, maxLng);
        QFETCH(QSize, widget);
        QFETCH(int, zoom);
        QCOMPARE(MapGeometry::fitZoomForBox(minLat, minLng, maxLat, maxLng, widget), zoom);
    }

    void geolocateZoom_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("zoom");
        // The earth's circumference divided by 100 metres is about 400750, whose base-2 logarithm
        // is near 18.6. Rounding down would give 18 and fail this row.
        QTest::newRow("100-metres-zoom-19") << 100.0 << 19;
        QTest::newRow("tiny-plan-capped-at-22") << 0.001 << 22;
        QTest::newRow("the-world") << 40075000.0 << 0;
    }
    void geolocateZoom()
    {
        QFETCH(double, scale);
        QFETCH(int, zoom);
        QCOMPARE(MapGeometry::geolocateZoom(scale), zoom);
    }

    void visibleWidth()
    {
        // At the equator a 1024-pixel world at zoom 2 spans the whole circumference.
        const double half = MapGeometry::visibleWidthMeters(QPoint(0, 0), QSize(512, 1024), 2);
        // With the view starting at (0, 0) and 1024 pixels high, its middle is y = 512, the
        // equator. The margin of 1000 metres pins the earth radius to about 6371000: with 6378137
        // the result would be some 22 km off.
        QVERIFY(std::abs(half - 6371000.0 * 3.141592653589793) < 1000.0);
    }
};

QTEST_MAIN(tst_MapGeometry)
#include "tst_mapgeometry.moc"
