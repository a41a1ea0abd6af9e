/*
 * Checks distances and bearings between positions, the mapping between floor plan pixels and
 * coordinates, the reading of typed coordinates, and small helpers for angles, units and pixel
 * distances. Nearly all tests are tables: a _data method fills the rows, and QTest runs the method
 * of the same name once for each. Where two functions undo each other, the result of one is fed to
 * the other and must lead back to the start. Positions computed without a height carry the
 * altitude -1000000, which counts as unknown.
 */
#include "fhgeometry.h"
#include "fhgeoposition.h"

#include <QRegularExpressionValidator>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {
// A floor plan 1000 x 500 pixels, 100 m wide, centred on (0, 0).
FhFloorplanGeoReference plan(double north = 0.0, double scale = 100.0)
{
    // By default 1000 pixels cover 100 m, so one pixel is 0.1 m. The expected metres in the
    // mapping tests rest on this.
    FhFloorplanGeoReference p;
    p.width = 1000;
    p.height = 500;
    // The reference is held as text, which lets a test tell a missing coordinate from a real zero.
    p.latitude = QStringLiteral("0");
    p.longitude = QStringLiteral("0");
    p.scale = scale;
    p.north = north;
    return p;
}

// The tolerance is absolute and inclusive, and a NaN never passes. Angles are not wrapped, so -180
// and 180 count as different; the rows for south and down depend on that.
bool near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

// Runs the current row of a coordinate table: the parser gives the value and
// says whether the text is valid, and the validator agrees with it.
void checkCoordinate(double (*parse)(const QString &, bool *), QRegularExpressionValidator *(*makeValidator)(QObject *))
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // Starts as the opposite of the expected flag, so a parser that leaves it untouched fails.
    bool parsed = !ok;
    const double result = parse(text, &parsed);
    QCOMPARE(parsed, ok);
    // Checked for rejected texts too: their rows expect the value 0.
    QVERIFY2(near(result, value, 1e-9), qPrintable(QString::number(result, 'f', 9)));
    // Without a parent the validator belongs to the caller, and the unique_ptr deletes it.
    std::unique_ptr<QRegularExpressionValidator> validator(makeValidator(nullptr));
    int pos = 0;
    // validate() takes the text and the position by non-const reference, so it gets a copy.
    QString copy = text;
    // An Intermediate state counts as not valid, just like Invalid.
    QCOMPARE(validator->validate(copy, pos) == QValidator::Acceptable, ok);
}

} // namespace

// Several slots have the name of the free function they test and hide it inside the class, so
// those calls need the leading "::".
class tst_FhGeometry : public QObject
{
    Q_OBJECT
private slots:
    void distance_data()
    {
        QTest::addColumn<double>("lat1");
        QTest::addColumn<double>("lon1");
        QTest::addColumn<double>("alt1");
        QTest::addColumn<double>("lat2");
        QTest::addColumn<double>("lon2");
        QTest::addColumn<double>("alt2");
        QTest::addColumn<double>("surfaceKm");
        QTest::addColumn<double>("spatialKm");
        // One degree on a sphere of radius 6371 km is 6371 * pi / 180 = 111.19 km. The height
        // difference of 1 km lengthens this only to 111.20.
        QTest::newRow("one-degree-on-equator") << 0.0 << 0.0 << 0.0 << 0.0 << 1.0 << 1000.0 << 111.19 << 111.20;
        // One unknown altitude is enough to leave height out. Taken literally, -10000 would mean a
        // difference of 11 km and a result near 111.74.
        QTest::newRow("unknown-altitude-falls-back-to-surface")
            << 0.0 << 0.0 << -10000.0 << 0.0 << 1.0 << 1000.0 << 111.19 << 111.19;
        // With no distance on the surface, the height difference alone makes up the result.
        QTest::newRow("same-place-one-km-higher") << 48.0 << 11.0 << 500.0 << 48.0 << 11.0 << 1500.0 << 0.0 << 1.0;
        // Half the circumference, pi * 6371 km. Opposite points are the extreme case for the
        // distance formula.
        QTest::newRow("half-way-round") << 0.0 << 0.0 << -1000000.0 << 0.0 << 180.0 << -1000000.0 << 20015.09
                                        << 20015.09;
    }
    void distance()
    {
        QFETCH(double, lat1);
        QFETCH(double, lon1);
        QFETCH(double, alt1);
        QFETCH(double, lat2);
        QFETCH(double, lon2);
        QFETCH(double, alt2);
        QFETCH(double, surfaceKm);
        QFETCH(double, spatialKm);
        const FhGeoPosition a(lat1, lon1, alt1);
        const FhGeoPosition b(lat2, lon2, alt2);
        // The table is rounded to two decimals of a kilometre, so up to 5 m of difference is
        // accepted.
        QVERIFY2(near(a.distanceTo(b), surfaceKm, 0.005), qPrintable(QString::number(a.distanceTo(b), 'f', 4)));
        QVERIFY(near(b.distanceTo(a), surfaceKm, 0.005));
        QVERIFY2(near(a.distance3dTo(b), spatialKm, 0.005), qPrintable(QString::number(a.distance3dTo(b), 'f', 4)));
    }

    void bearingTo_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("bearing");
        QTest::newRow("north-is-0") << 1.0 << 0.0 << 0.0;
        QTest::newRow("east-is-90") << 0.0 << 1.0 << 90.0;
        QTest::newRow("west-is-minus-90") << 0.0 << -1.0 << -90.0;
        // Bearings are degrees clockwise from north, negative towards the west. Due south could
        // come out with either sign and must be positive.
        QTest::newRow("south-is-180-not-minus-180") << -1.0 << 0.0 << 180.0;
        // Slightly under 45, because a degree of longitude is already a little shorter at latitude
        // 1 than on the equator.
        QTest::newRow("north-east") << 1.0 << 1.0 << 44.9956;
    }
    void bearingTo()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, bearing);
        const double b = FhGeoPosition(0, 0, 0).bearingTo(FhGeoPosition(lat, lon, 0));
        QVERIFY2(near(b, bearing, 1e-4), qPrintable(QString::number(b, 'f', 6)));
    }

    void destination_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("metres");
        QTest::addColumn<double>("bearing");
        QTest::newRow("one-degree-east-on-equator") << 0.0 << 0.0 << 111195.0 << 90.0;
        QTest::newRow("munich-north-east") << 48.137 << 11.575 << 5000.0 << 30.0;
        // A negative bearing is valid input; -120 points to the south-west. It can be compared
        // directly with bearingTo, which uses the same range.
        QTest::newRow("southern-west") << -33.9 << 18.4 << 250.0 << -120.0;
    }
    void destination()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, metres);
        QFETCH(double, bearing);
        const FhGeoPosition from(lat, lon, 250.0);
        const FhGeoPosition to = from.destination(metres, bearing);
        // The start has an altitude of 250, but the destination does not inherit it.
        QCOMPARE(to.altitude(), -1000000.0);
        QVERIFY(!to.hasAltitude());
        // Going there and measuring back agree.
        QVERIFY(near(from.distanceTo(to) * 1000.0, metres, 1e-3));
        QVERIFY(near(from.bearingTo(to), bearing, 1e-6));
        // Going there and back would also agree if both functions shared an error, so one row is
        // held against known coordinates: 111195 m along the equator is one degree.
        if (QByteArray(QTest::currentDataTag()) == "one-degree-east-on-equator") {
            QVERIFY(near(to.latitude(), 0.0, 1e-9));
            QVERIFY(near(to.longitude(), 1.0, 1e-4));
        }
    }

    void texts_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QString>("text");
        // Trailing zeros are kept, so the text has eight decimals even for a short value.
        QTest::newRow("eight-decimals") << 48.5 << "48.50000000";
        QTest::newRow("rounded-to-eight") << -0.123456789 << "-0.12345679";
    }
    void texts()
    {
        QFETCH(double, degrees);
        QFETCH(QString, text);
        const FhGeoPosition p(degrees, degrees, 0);
        QCOMPARE(p.latitudeText(), text);
        QCOMPARE(p.longitudeText(), text);
    }

    void altitudeKnown_data()
    {
        QTest::addColumn<double>("altitude");
        QTest::addColumn<bool>("known");
        // The limit itself still means unknown; an altitude must lie above -10000 to be known.
        QTest::newRow("minus-10000-is-unknown") << -10000.0 << false;
        QTest::newRow("just-above-is-known") << -9999.5 << true;
        QTest::newRow("sea-level") << 0.0 << true;
    }
    void altitudeKnown()
    {
        QFETCH(double, altitude);
        QFETCH(bool, known);
        QCOMPARE(FhGeoPosition(0, 0, altitude).hasAltitude(), known);
    }

    void pointAngle_data()
    {
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<double>("angle");
        // Pixel y grows downwards, so (10, 0) lies above the start (10, 10). Angles grow
        // anticlockwise from up: left is 90 and right is -90.
        QTest::newRow("up-is-0") << QPoint(10, 0) << 0.0;
        QTest::newRow("right-is-minus-90") << QPoint(20, 10) << -90.0;
        QTest::newRow("left-is-90") << QPoint(0, 10) << 90.0;
        // Straight down is -180 here, whereas bearingTo gives +180 for south.
        QTest::newRow("down-is-minus-180") << QPoint(10, 20) << -180.0;
        // Two equal points have no direction, yet the result is fixed and equals the one for down.
        QTest::newRow("same-point-is-minus-180") << QPoint(10, 10) << -180.0;
        QTest::newRow("up-right") << QPoint(20, 0) << -45.0;
        QTest::newRow("up-left") << QPoint(0, 0) << 45.0;
        QTest::newRow("down-left") << QPoint(0, 20) << 135.0;
        QTest::newRow("down-right") << QPoint(20, 20) << -135.0;
    }
    void pointAngle()
    {
        QFETCH(QPoint, to);
        QFETCH(double, angle);
        QVERIFY(near(::pointAngle(QPoint(10, 10), to), angle, 1e-9));
    }

    void wrapping_data()
    {
        QTest::addColumn<double>("raw");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("wrapped");
        // 170 + 30 = 200, and one turn less is -160.
        QTest::newRow("raw-170-offset-30") << 170.0 << 30.0 << -160.0;
        QTest::newRow("below-minus-180") << -170.0 << -30.0 << 160.0;
        // Both ends of the range stay as they are, so 180 and -180 are not folded into one value.
        QTest::newRow("180-stays") << 180.0 << 0.0 << 180.0;
        QTest::newRow("minus-180-stays") << -180.0 << 0.0 << -180.0;
        // 90 + 720 = 810 needs two turns taken off, so a single correction by 360 would not do.
        QTest::newRow("several-turns") << 90.0 << 720.0 << 90.0;
    }
    void wrapping()
    {
        QFETCH(double, raw);
        QFETCH(double, offset);
        QFETCH(double, wrapped);
        QCOMPARE(wrapAngle(raw + offset), wrapped);
    }

    void angleBetweenPoints_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("angle");
        QTest::newRow("no-offset") << 0.0 << 90.0;
        // 90 + 110 = 200 wraps to -160; in the next row 90 - 300 = -210 wraps to 150.
        QTest::newRow("sum-past-180-wraps") << 110.0 << -160.0;
        QTest::newRow("negative-offset-wraps") << -300.0 << 150.0;
    }
    void angleBetweenPoints()
    {
        QFETCH(double, offset);
        QFETCH(double, angle);
        // Straight to the left: 90 before the offset.
        QCOMPARE(::angleBetweenPoints(QPoint(10, 10), QPoint(0, 10), offset), angle);
    }

    void floorplanMapping_data()
    {
        QTest::addColumn<QPointF>("pixel");
        QTest::addColumn<double>("north");
        QTest::addColumn<double>("metresNorth");
        QTest::addColumn<double>("metresEast");
        QTest::newRow("centre-pixel-is-centre") << QPointF(500, 250) << 0.0 << 0.0 << 0.0;
        // Up means a smaller y: 100 pixels at 0.1 m each are 10 m.
        QTest::newRow("hundred-pixels-up-is-10-m-north") << QPointF(500, 150) << 0.0 << 10.0 << 0.0;
        QTest::newRow("right-is-east") << QPointF(600, 250) << 0.0 << 0.0 << 10.0;
        // With north turned by 90 the same pixel lies west of the centre, so the 10 m move from
        // the north value to a negative east value.
        QTest::newRow("north-rotated-90-up-is-west") << QPointF(500, 150) << 90.0 << 0.0 << -10.0;
        // The corner is 250 pixels above and 500 pixels left of the centre, thus 25 m north and 50
        // m west.
        QTest::newRow("corner") << QPointF(0, 0) << 0.0 << 25.0 << -50.0;
    }
    void floorplanMapping()
    {
        QFETCH(QPointF, pixel);
        QFETCH(double, north);
        QFETCH(double, metresNorth);
        QFETCH(double, metresEast);
        const FhFloorplanGeoReference p = plan(north);
        const FhGeoPosition geo = floorplanToGeo(pixel.x(), pixel.y(), p);
        QCOMPARE(geo.altitude(), -1000000.0);
        // Metres per degree of latitude. It serves for longitude as well only because the plan is
        // centred on the equator, where both degrees are equally long.
        const double perDegree = 6371000.0 * M_PI / 180.0;
        QVERIFY2(near(geo.latitude() * perDegree, metresNorth, 1e-3), qPrintable(QString::number(geo.latitude() * perDegree)));
        QVERIFY2(near(geo.longitude() * perDegree, metresEast, 1e-3), qPrintable(QString::number(geo.longitude() * perDegree)));
        // The inverse mapping must return to the starting pixel, with the rotation undone as well.
        const QPointF back = geoToFloorplan(geo.latitude(), geo.longitude(), p);
        QVERIFY2(near(back.x(), pixel.x(), 1e-3) && near(back.y(), pixel.y(), 1e-3),
                 qPrintable(QStringLiteral("%1,%2").arg(back.x()).arg(back.y())));
    }

    void floorplanScaleZeroMeansHundred()
    {
        const FhGeoPosition withZero = floorplanToGeo(500, 150, plan(0.0, 0.0));
        const FhGeoPosition withHundred = floorplanToGeo(500, 150, plan(0.0, 100.0));
        QCOMPARE(withZero, withHundred);
        const FhGeoPosition wider = floorplanToGeo(500, 150, plan(0.0, 200.0));
        // At 200 m across, a pixel is 0.2 m, so the 100 pixels above the centre make 20 m. This
        // shows that a scale other than zero is really used.
        QVERIFY(near(FhGeoPosition(0, 0, 0).distanceTo(wider) * 1000.0, 20.0, 1e-6));
    }

    void floorplanWithoutSizeOrReference_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        // Only the width is varied; the height stays at 500, so an unusable width alone has to be
        // enough.
        QTest::newRow("unknown-size") << 0 << "0" << "0";
        QTest::newRow("negative-size") << -1 << "0" << "0";
        QTest::newRow("no-latitude") << 1000 << "" << "0";
        QTest::newRow("no-longitude") << 1000 << "0" << "";
    }
    void floorplanWithoutSizeOrReference()
    {
        QFETCH(int, width);
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        FhFloorplanGeoReference p = plan();
        p.width = width;
        p.latitude = latitude;
        p.longitude = longitude;
        QCOMPARE(floorplanToGeo(10, 10, p), FhGeoPosition(0, 0, -1000000));
        // With a usable plan this point, about 11 m north and east, would fall near pixel (611,
        // 139). The result (-1, -1) therefore comes from the missing size or reference and not
        // from the position.
        QCOMPARE(geoToFloorplan(0.0001, 0.0001, p), QPointF(-1, -1));
    }

    void parseLatitude_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("dms-with-spaces-north") << "48 30 0 N" << true << 48.5;
        QTest::newRow("degree-minute-signs-south") << QString::fromUtf8("48°30'S") << true << -48.5;
        QTest::newRow("decimal") << "8.5" << true << 8.5;
        // 48 + 30/60 + 36/3600 = 48.51. The next two rows write the same value with other
        // separators.
        QTest::newRow("letters-d-m-s") << "48d30m36s" << true << 48.51;
        QTest::newRow("colons") << "48:30:36" << true << 48.51;
        QTest::newRow("seconds-sign") << QString::fromUtf8("48°30'36\"") << true << 48.51;
        // A final "s" after a space means south here, while in "48d30m36s" it marks the seconds.
        QTest::newRow("lower-case-south") << "48 30 s" << true << -48.5;
        QTest::newRow("negative-decimal") << "-48.5" << true << -48.5;
        // The sign covers the minutes too: -(48 + 30/60) = -48.5, not -48 + 0.5 = -47.5.
        QTest::newRow("leading-minus-negates-whole-value") << "-48 30" << true << -48.5;
        // The number 0 cannot carry the sign into the sum, so the minus has to be remembered from
        // the text.
        QTest::newRow("leading-minus-on-zero-degrees") << "-0 30" << true << -0.5;
        QTest::newRow("empty-is-zero") << "" << true << 0.0;
        QTest::newRow("letters-rejected") << "abc" << false << 0.0;
        // Each axis accepts only its own letters; the longitude table has the matching row with
        // "N".
        QTest::newRow("east-letter-is-not-latitude") << "48 E" << false << 0.0;
    }
    void parseLatitude()
    {
        checkCoordinate(&::parseLatitude, &::latitudeValidator);
    }

    void parseLongitude_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("dms-east") << "11 30 0 E" << true << 11.5;
        QTest::newRow("degree-minute-signs-west") << QString::fromUtf8("11°30'W") << true << -11.5;
        QTest::newRow("decimal") << "11.575" << true << 11.575;
        QTest::newRow("leading-minus-negates-whole-value") << "-11 30" << true << -11.5;
        QTest::newRow("lower-case-west") << "11 w" << true << -11.0;
        QTest::newRow("letters-rejected") << "abc" << false << 0.0;
        QTest::newRow("north-letter-is-not-longitude") << "11 N" << false << 0.0;
    }
    void parseLongitude()
    {
        // Passing the parser and validator of one axis together makes both answer for the same
        // text.
        checkCoordinate(&::parseLongitude, &::longitudeValidator);
    }

    void units_data()
    {
        QTest::addColumn<double>("metres");
        QTest::addColumn<double>("feet");
        QTest::newRow("one-metre") << 1.0 << 3.28084;
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("hundred-metres") << 100.0 << 328.084;
    }
    void units()
    {
        QFETCH(double, metres);
        QFETCH(double, feet);
        QCOMPARE(metersToFeet(metres), feet);
        // The way back must give the starting metres again, so the two conversions have to use
        // matching factors.
        QCOMPARE(feetToMeters(feet), metres);
    }

    void squaredDistance_data()
    {
        QTest::addColumn<QPoint>("a");
        QTest::addColumn<QPoint>("b");
        QTest::addColumn<int>("expected");
        // The result stays squared, 3 * 3 + 4 * 4 = 25, so it is a whole number and no root is
        // taken.
        QTest::newRow("three-four-five") << QPoint(0, 0) << QPoint(3, 4) << 25;
        // The differences are -3 and -4; squaring removes the sign, so the order of the points
        // does not matter.
        QTest::newRow("negative-deltas") << QPoint(5, 5) << QPoint(2, 1) << 25;
        QTest::newRow("same-point") << QPoint(7, 7) << QPoint(7, 7) << 0;
    }
    void squaredDistance()
    {
        QFETCH(QPoint, a);
        QFETCH(QPoint, b);
        QFETCH(int, expected);
        QCOMPARE(::squaredDistance(a, b), expected);
    }
};

QTEST_MAIN(tst_FhGeometry)
#include "tst_fhgeometry.moc"
