// The projection steps: image position to direction and back on a grid of
// points for every step, the documented sample points, resolution factors
// and field-of-view handling. The batch form must agree with the scalar one.

#include "xfmremapaction.h"
#include "xfmremapactioncubemap.h"
#include "xfmremapactionfisheye.h"
#include "xfmremapactionrectilinear.h"
#include "xfmremapactionstereographic.h"

#include <QtTest>
#include <cmath>

namespace {

// Region of destination coordinates that roundTrip() samples. A positive maxRadius does not drop
// points: those outside the circle are pulled back onto it, so every grid row still holds the same
// number of points, as the batch needs.
struct Domain
{
    double xMin, xMax, yMin, yMax;
    double maxRadius; // 0: no limit
};

// Leaves state at its default. The tests rely on that default being the destination state, because
// the first apply() must turn the point into a direction.
XfmPixelState destination(double x, double y, int face = 0)
{
    XfmPixelState p;
    p.dstX = x;
    p.dstY = y;
    p.dstFace = face;
    return p;
}

// The vector need not have unit length; sample rows pass values such as (1, 0, -1) directly. state
// has to be set here, since it decides which half of the step apply() runs.
XfmPixelState direction(float x, float y, float z)
{
    XfmPixelState p;
    p.state = XfmStateDirection;
    p.direction[0] = x;
    p.direction[1] = y;
    p.direction[2] = z;
    return p;
}

} // namespace

// Lets a Domain travel through the QVariant-based test table, for both addColumn and QFETCH. The
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Domain)

class TestProjections : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs slots by name: the slot ending in _data fills a table, then the slot without
    // the suffix runs once per row.
    void roundTrip_data();
    void roundTrip();
    void samplePoints_data();
    void samplePoints();
    void resolutionScale_data();
    void resolutionScale();
    void fovConversion_data();
    void fovConversion();
};

void TestProjections::roundTrip_data()
{
    // Each row below must stream its values in this column order and with exactly these types.
    // That is why the literals carry an f suffix: a plain 360.0 is a double and does not match a
    // float column.
    QTest::addColumn<int>("code");
    QTest::addColumn<float>("fov");
    QTest::addColumn<float>("parameter");
    QTest::addColumn<int>("face");
    QTest::addColumn<Domain>("domain");
    // Grid points stay off the places where a projection is not one-to-one
    // (the seam, the poles, face edges, beyond the disk).
    QTest::newRow("equirectangular-360") << 1 << 360.0f << 1.0f << 0 << Domain{-0.99, 0.99, -0.49, 0.49, 0};
    QTest::newRow("cylindrical-360") << 8 << 360.0f << 1.0f << 0 << Domain{-0.99, 0.99, -1.5, 1.5, 0};
    QTest::newRow("cylindrical-120") << 8 << 120.0f << 1.0f << 0 << Domain{-1, 1, -1, 1, 0};
    QTest::newRow("mercator") << 10 << 360.0f << 1.0f << 0 << Domain{-0.99, 0.99, -0.9, 0.9, 0};
    QTest::newRow("rectilinear-90") << 0 << 90.0f << 1.0f << 0 << Domain{-1, 1, -1, 1, 0};
    QTest::newRow("rectilinear-150") << 4 << 150.0f << 1.0f << 0 << Domain{-1, 1, -0.6, 0.6, 0};
    QTest::newRow("stereographic-90") << 9 << 90.0f << 1.0f << 0 << Domain{-1, 1, -1, 1, 0};
    QTest::newRow("stereographic-300") << 9 << 300.0f << 1.0f << 0 << Domain{-1, 1, -1, 1, 0};
    QTest::newRow("fisheye-180") << 12 << 180.0f << 1.0f << 0 << Domain{-1, 1, -1, 1, 0};
    // At 360 degrees the rim of the disk is 180 degrees off axis, so the whole circle of radius 1
    // meets in the single direction straight behind and cannot be mapped back. Stopping at 0.9
    // keeps the largest angle at 162 degrees.
    QTest::newRow("fisheye-360") << 12 << 360.0f << 1.0f << 0 << Domain{-1, 1, -1, 1, 0.9};
    // Outside the unit disk this projection yields a zero direction (see samplePoints_data), which
    // has no way back. The limit of 0.98 keeps the square grid's corners inside; the ball and
    // angular map rows use the same limit.
    QTest::newRow("sphere") << 6 << 0.0f << 1.0f << 0 << Domain{-1, 1, -1, 1, 0.98};
    QTest::newRow("mirror-ball") << 5 << 0.0f << 1.0f << 0 << Domain{-1, 1, -1, 1, 0.98};
    QTest::newRow("mirror-ball-half") << 5 << 0.0f << 0.5f << 0 << Domain{-1, 1, -1, 1, 0.98};
    QTest::newRow("angular-map") << 7 << 0.0f << 1.0f << 0 << Domain{-1, 1, -1, 1, 0.98};
    for (int f = 0; f < 6; ++f)
        QTest::newRow(qPrintable(QStringLiteral("cube-map-face-%1").arg(f)))
            << 2 << 0.0f << 1.0f << f << Domain{-0.99, 0.99, -0.99, 0.99, 0};
    // The six faces are stacked along y, 2 units each, so y runs from -6 to 6. roundTrip()
    // replaces the evenly spaced y values for this code with its own.
    QTest::newRow("cube-strip") << 3 << 0.0f << 1.0f << 0 << Domain{-0.99, 0.99, -6, 6, 0};
}

void TestProjections::roundTrip()
{
    QFETCH(int, code);
    QFETCH(float, fov);
    QFETCH(float, parameter);
    QFETCH(int, face);
    QFETCH(Domain, domain);
    XfmRemapActionUPtr step = createRemapAction(code, fov, parameter);
    QVERIFY(step);
    // An odd count puts a sample on the middle of each axis: for a domain from -1 to 1, i = 10
    // gives -1 + 2 * 10 / 20 = 0. So the optical axis is tested too.
    const int n = 21;
    XfmPixelBatch batch;
    batch.begin(n, face);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            double x = domain.xMin + (domain.xMax - domain.xMin) * i / (n - 1);
            double y = domain.yMin + (domain.yMax - domain.yMin) * j / (n - 1);
            // Rows are 12 / 21 apart and borders 2 apart, so a border would need j + 0.37 to be a
            // multiple of 3.5. Those multiples end in .0 or .5, so no row can hit one. The first
            // row is at about -5.79, the last at about 5.64.
            if (code == 3) // strip cells: stay off the face borders
                y = -6.0 + (j + 0.37) * 12.0 / n;
            // Scales the point along its ray to the centre. With a limit of 0.98, the corner (1,
            // 1) has radius 1.414, so k is 0.693 and the point becomes (0.693, 0.693). The centre
            // never gets here, so there is no division by zero.
            if (domain.maxRadius > 0 && std::hypot(x, y) > domain.maxRadius) {
                const double k = domain.maxRadius / std::hypot(x, y);
                x *= k;
                y *= k;
            }
            const QString where = QStringLiteral("at (%1, %2)").arg(x).arg(y);

            // image -> direction -> image
            XfmPixelState p = destination(x, y, face);
            // apply() works in place and advances the state: this call goes from image to
            // direction, and the next call on the same object goes from direction to image.
            QVERIFY(step->apply(p));
            QCOMPARE(p.state, int(XfmStateDirection));
            const float len = std::sqrt(p.direction[0] * p.direction[0] + p.direction[1] * p.direction[1]
                                        + p.direction[2] * p.direction[2]);
            QVERIFY2(std::fabs(len - 1.0f) < 1e-6f, qPrintable(where));
            // Keeps the direction from before the second apply(), as the reference for the reverse
            // check below.
            XfmPixelState d = p;
            QVERIFY2(step->apply(p), qPrintable(where));
            QCOMPARE(p.state, int(XfmStateSource));
            QVERIFY2(std::fabs(p.srcX - x) < 1e-6 && std::fabs(p.srcY - y) < 1e-6,
                     qPrintable(where + QStringLiteral(" back at (%1, %2)").arg(p.srcX, 0, 'g', 9).arg(p.srcY, 0, 'g', 9)));
            // Only the cube map reports its face separately. In the strip the face is already part
            // of y.
            if (code == 2)
                QCOMPARE(p.srcFace, face);

            // direction -> image -> direction
            XfmPixelState q = destination(p.srcX, p.srcY, code == 2 ? p.srcFace : face);
            QVERIFY(step->apply(q));
            for (int k = 0; k < 3; ++k)
                QVERIFY2(std::fabs(q.direction[k] - d.direction[k]) < 1e-6f, qPrintable(where));

            // The batch form gives the same directions and positions.
            batch.dstX[i] = float(x);
            batch.dstY[i] = float(y);
            (void)d;
        }
        // Works on a copy so that batch keeps the input positions for the comparisons. The
        // comparisons also depend on begin() leaving the positions already stored in the copy
        // untouched.
        XfmPixelBatch forward = batch;
        forward.begin(n, face);
        step->applyBatch(forward);
        QCOMPARE(forward.state, int(XfmStateDirection));
        for (int i = 0; i < n; ++i) {
            // The scalar reference starts from the stored float positions, not from the double x
            // and y, so both forms get the same input and a difference cannot come from rounding
            // the input.
            XfmPixelState p = destination(batch.dstX[i], batch.dstY[i], face);
            step->apply(p);
            QVERIFY(std::fabs(forward.dirX[i] - p.direction[0]) < 1e-6f);
            QVERIFY(std::fabs(forward.dirY[i] - p.direction[1]) < 1e-6f);
            QVERIFY(std::fabs(forward.dirZ[i] - p.direction[2]) < 1e-6f);
        }
        // Continues from the directions the batch has just computed, so this checks the full round
        // trip of the batch form.
        step->applyBatch(forward);
        QCOMPARE(forward.state, int(XfmStateSource));
        for (int i = 0; i < n; ++i) {
            QVERIFY(forward.valid[i]);
            QVERIFY2(std::fabs(forward.srcX[i] - batch.dstX[i]) < 1e-6f
                         && std::fabs(forward.srcY[i] - batch.dstY[i]) < 1e-6f,
                     qPrintable(QStringLiteral("batch at (%1, %2) back at (%3, %4)")
                                    .arg(batch.dstX[i]).arg(batch.dstY[i])
                                    .arg(forward.srcX[i], 0, 'g', 9).arg(forward.srcY[i], 0, 'g', 9)));
            if (code == 2)
                QCOMPARE(forward.srcFace[i], face);
        }
    }
}

void TestProjections::samplePoints_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<float>("fov");
    QTest::addColumn<int>("state");
    QTest::addColumn<QList<double>>("input");  // x, y (state 1) or dx, dy, dz (state 2)
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QList<double>>("output"); // direction, or x, y and for cubes the face
    const double s = std::sqrt(1.0 / 3.0);
    // The first three rows fix the axes: ahead is -z, right is +x and up is +y, while image y
    // grows downwards. An x of 0.5 is a quarter turn to the right, and a y of -0.5 is the top of
    // the image.
    QTest::newRow("equirectangular-centre-looks-ahead") << 1 << 360.0f << 1 << QList<double>{0, 0} << true
                                                        << QList<double>{0, 0, -1};
    QTest::newRow("equirectangular-quarter-looks-right") << 1 << 360.0f << 1 << QList<double>{0.5, 0} << true
                                                         << QList<double>{1, 0, 0};
    QTest::newRow("equirectangular-top-looks-up") << 1 << 360.0f << 1 << QList<double>{0, -0.5} << true
                                                  << QList<double>{0, 1, 0};
    // The direction is 45 degrees off axis, half of the 90 degree field of view, so it lands
    // exactly on the image edge.
    QTest::newRow("rectilinear-90-edge-direction") << 0 << 90.0f << 2 << QList<double>{1, 0, -1} << true
                                                   << QList<double>{1, 0};
    QTest::newRow("rectilinear-rejects-behind") << 0 << 90.0f << 2 << QList<double>{0, 0, 1} << false
                                                << QList<double>{};
    // At 90 degrees off axis z is 0, and a flat image plane has no finite position for the
    // direction. The step must refuse it just like one that points behind.
    QTest::newRow("rectilinear-rejects-sideways") << 0 << 90.0f << 2 << QList<double>{1, 0, 0} << false
                                                  << QList<double>{};
    // Ties between faces have a fixed winner. Here x and -z are equally large, and the point
    // belongs to face 1 at its left edge, not to the face ahead.
    QTest::newRow("cube-edge-goes-to-right-face") << 2 << 0.0f << 2 << QList<double>{1, 0, -1} << true
                                                  << QList<double>{-1, 0, 1};
    // Three faces tie at this corner, and face 5 must win.
    QTest::newRow("cube-corner-goes-to-down-face") << 2 << 0.0f << 2 << QList<double>{1, -1, 1} << true
                                                   << QList<double>{1, 1, 5};
    QTest::newRow("cube-strip-top-is-face-0") << 3 << 0.0f << 1 << QList<double>{0, -6 + 1e-6} << true
                                              << QList<double>{0, std::sqrt(0.5), -std::sqrt(0.5)};
    // The strip's end is exclusive: y = 6 lies past the last face. The step still accepts the
    // point but gives a zero direction, so acceptance alone does not mean there is a usable
    // direction.
    QTest::newRow("cube-strip-bottom-end-is-zero") << 3 << 0.0f << 1 << QList<double>{0.3, 6} << true
                                                   << QList<double>{0, 0, 0};
    // Floats near 6 are about 4.8e-7 apart, so the offset of 1e-7 vanishes when the batch input is
    // converted to float. The batch form therefore sees exactly -6, which must still belong to the
    // first face.
    QTest::newRow("cube-strip-corner") << 3 << 0.0f << 1 << QList<double>{1, -6 + 1e-7} << true
                                       << QList<double>{s, s, -s};
    QTest::newRow("fisheye-180-edge-is-sideways") << 12 << 180.0f << 1 << QList<double>{1, 0} << true
                                                  << QList<double>{1, 0, 0};
    QTest::newRow("fisheye-axis-is-centre") << 12 << 180.0f << 2 << QList<double>{0, 0, -1} << true
                                            << QList<double>{0, 0};
    // The radius is about 1.27, outside the disk. As with the end of the strip, this is an
    // accepted point with a zero direction, not a rejection.
    QTest::newRow("mirror-ball-outside-is-zero-direction") << 5 << 0.0f << 1 << QList<double>{0.9, 0.9} << true
                                                           << QList<double>{0, 0, 0};
    QTest::newRow("sphere-outside-is-zero-direction") << 6 << 0.0f << 1 << QList<double>{-1, 0.5} << true
                                                      << QList<double>{0, 0, 0};
    QTest::newRow("stereographic-rejects-straight-behind") << 9 << 90.0f << 2 << QList<double>{0, 0, 1} << false
                                                           << QList<double>{};
    QTest::newRow("sphere-rejects-back-hemisphere") << 6 << 0.0f << 2 << QList<double>{0.6, 0, 0.8} << false
                                                    << QList<double>{};
    // The tiny negative z keeps the longitude defined as straight ahead, hence the expected x of
    // 0, while the latitude is at the pole, where Mercator's y runs to infinity.
    QTest::newRow("mercator-pole-is-outside-every-image") << 10 << 360.0f << 2 << QList<double>{0, 1, -1e-12} << true
                                                          << QList<double>{0, -qInf()};
}

void TestProjections::samplePoints()
{
    QFETCH(int, code);
    QFETCH(float, fov);
    QFETCH(int, state);
    QFETCH(QList<double>, input);
    QFETCH(bool, accepted);
    QFETCH(QList<double>, output);
    XfmRemapActionUPtr step = createRemapAction(code, fov, 1.0f);
    QVERIFY(step);
    // The table's state numbers also go unchanged into the batch below, so 1 and 2 must stay equal
    // to the destination and direction values of the state enum.
    XfmPixelState p = state == 1 ? destination(input[0], input[1])
                                 : direction(float(input[0]), float(input[1]), float(input[2]));
    QCOMPARE(step->apply(p), accepted);
    XfmPixelBatch b;
    b.begin(1, 0);
    // Set after begin() so that the row's own state decides where applyBatch() starts; with 2 it
    // reads the dir arrays instead of the dst arrays.
    b.state = state;
    if (state == 1) {
        b.dstX[0] = float(input[0]);
        b.dstY[0] = float(input[1]);
    } else {
        b.dirX[0] = float(input[0]);
        b.dirY[0] = float(input[1]);
        b.dirZ[0] = float(input[2]);
    }
    step->applyBatch(b);
    QCOMPARE(bool(b.valid[0]), accepted);
    // Rejected rows have an empty output list, so the indexing below must not be reached.
    if (!accepted)
        return;
    if (state == 1) {
        for (int k = 0; k < 3; ++k) {
            QVERIFY2(std::fabs(p.direction[k] - output[k]) < 1e-6,
                     qPrintable(QStringLiteral("component %1 is %2").arg(k).arg(p.direction[k])));
            QVERIFY(std::fabs((k == 0 ? b.dirX : k == 1 ? b.dirY : b.dirZ)[0] - output[k]) < 1e-6);
        }
        return;
    }
    for (int k = 0; k < 2; ++k) {
        const double got = k == 0 ? p.srcX : p.srcY;
        const double batchGot = k == 0 ? b.srcX[0] : b.srcY[0];
        // Infinity minus infinity is NaN, which fails any tolerance check, so the scalar result is
        // compared by kind and sign. The batch result may also be finite, as long as its magnitude
        // is above 1e6 and so far outside any image.
        if (std::isinf(output[k])) {
            QVERIFY(std::isinf(got) && (got > 0) == (output[k] > 0));
            QVERIFY(!std::isfinite(batchGot) || std::fabs(batchGot) > 1e6);
            continue;
        }
        QVERIFY2(std::fabs(got - output[k]) < 1e-6, qPrintable(QString::number(got)));
        QVERIFY(std::fabs(batchGot - output[k]) < 1e-6);
    }
    // Only the cube rows that start from a direction list a third value, the expected face.
    if (output.size() > 2) {
        QCOMPARE(p.srcFace, int(output[2]));
        QCOMPARE(b.srcFace[0], int(output[2]));
    }
}

void TestProjections::resolutionScale_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<float>("fov");
    QTest::addColumn<float>("parameter");
    QTest::addColumn<double>("destination");
    QTest::addColumn<double>("source");
    // In each row the two factors are reciprocals, so going to a direction and back leaves the
    // resolution unchanged. For rectilinear-60 they are about 1.732 and 0.577. A new row should
    // keep the product at 1.
    const double pi = M_PI;
    QTest::newRow("equirectangular") << 1 << 360.0f << 1.0f << 2.0 / pi << pi / 2.0;
    QTest::newRow("cylindrical-180") << 8 << 180.0f << 1.0f << 4.0 / pi << pi / 4.0;
    QTest::newRow("mercator") << 10 << 0.0f << 1.0f << 2.0 / pi << pi / 2.0;
    QTest::newRow("rectilinear-90") << 0 << 90.0f << 1.0f << 1.0 << 1.0;
    QTest::newRow("rectilinear-60") << 0 << 60.0f << 1.0f << 1.0 / std::tan(pi / 6) << std::tan(pi / 6);
    QTest::newRow("stereographic-180") << 9 << 180.0f << 1.0f << 0.5 << 2.0;
    QTest::newRow("fisheye-180") << 12 << 180.0f << 1.0f << 2.0 / pi << pi / 2.0;
    QTest::newRow("mirror-ball-2") << 5 << 0.0f << 2.0f << 1.0 << 1.0;
    QTest::newRow("sphere") << 6 << 0.0f << 1.0f << 0.25 << 4.0;
    QTest::newRow("angular-map") << 7 << 0.0f << 1.0f << 0.5 << 2.0;
    QTest::newRow("cube-map") << 2 << 0.0f << 1.0f << 1.0 << 1.0;
    QTest::newRow("cube-strip") << 3 << 0.0f << 1.0f << 1.0 / 6.0 << 6.0;
}

void TestProjections::resolutionScale()
{
    QFETCH(int, code);
    QFETCH(float, fov);
    QFETCH(float, parameter);
    QFETCH(double, destination);
    QFETCH(double, source);
    XfmRemapActionUPtr step = createRemapAction(code, fov, parameter);
    int state = XfmStateDestination;
    // resolutionScale() takes the state by reference and advances it as apply() does, so the order
    // of the two calls selects the destination factor first and the source factor second.
    QVERIFY(std::fabs(step->resolutionScale(state) - destination) < 1e-6);
    QCOMPARE(state, int(XfmStateDirection));
    QVERIFY(std::fabs(step->resolutionScale(state) - source) < 1e-6);
    QCOMPARE(state, int(XfmStateSource));
}

void TestProjections::fovConversion_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<float>("fov");
    QTest::addColumn<float>("k");
    QTest::addColumn<double>("converted");
    QTest::addColumn<double>("maximum");
    // Degrees per radian: dividing by d gives radians, multiplying gives degrees.
    const double d = 180.0 / M_PI;
    // The factor k scales the tangent of half the angle: tan 30 is 0.577, doubled 1.155, whose
    // arctangent is 49.1 degrees, giving about 98.2. The maximum stays below 180, where that
    // tangent has no finite value.
    QTest::newRow("rectilinear") << 0 << 60.0f << 2.0f << 2.0 * std::atan(std::tan(30 / d) * 2) * d << 179.0;
    // Stereographic scales the tangent of a quarter of the angle: 0.577 halved is 0.289, or 16.1
    // degrees, giving about 64.4. Its tangent only diverges at 360, hence the maximum of 359.
    QTest::newRow("stereographic") << 9 << 120.0f << 0.5f << 4.0 * std::atan(std::tan(30 / d) * 0.5) * d << 359.0;
    // The fisheye angle grows linearly with the radius, so k multiplies it directly.
    QTest::newRow("fisheye") << 12 << 100.0f << 1.5f << 150.0 << 360.0;
    QTest::newRow("equirectangular-unchanged") << 1 << 100.0f << 1.5f << 100.0 << 360.0;
    QTest::newRow("cylindrical-unchanged") << 8 << 100.0f << 1.5f << 100.0 << 360.0;
    QTest::newRow("mirror-ball-unchanged") << 5 << 100.0f << 1.5f << 100.0 << 360.0;
}

void TestProjections::fovConversion()
{
    QFETCH(int, code);
    QFETCH(float, fov);
    QFETCH(float, k);
    QFETCH(double, converted);
    QFETCH(double, maximum);
    XfmRemapActionUPtr step = createRemapAction(code, fov, 1.0f);
    QVERIFY(std::fabs(step->convertFov(fov, k) - converted) < 1e-4);
    QCOMPARE(double(step->maximumFov()), maximum);

    // setFovScaled is setFov of the converted fov.
    XfmRemapActionUPtr scaled = createRemapAction(code, fov, 1.0f);
    XfmRemapActionUPtr direct = createRemapAction(code, fov, 1.0f);
    scaled->setFovScaled(fov, k);
    direct->setFov(direct->convertFov(fov, k));
    // Each call advances the state it is given, so the two steps need separate variables.
    int s1 = XfmStateDestination, s2 = XfmStateDestination;
    // Compares the effect of the two setters through the common interface, which also covers steps
    // whose fov is not read back below.
    QVERIFY(std::fabs(scaled->resolutionScale(s1) - direct->resolutionScale(s2)) < 1e-5);
    // fov() is read through the concrete class. For other steps the cast gives null and the check
    // is skipped.
    if (auto *f = dynamic_cast<XfmRemapActionFisheye *>(scaled.get()))
        QVERIFY(std::fabs(f->fov() - converted) < 1e-4);
    if (auto *st = dynamic_cast<XfmRemapActionStereographic *>(scaled.get()))
        QVERIFY(std::fabs(st->fov() - converted) < 1e-3);
}

// Runs the tests without creating an application object. The moc include that follows is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TestProjections)
#include "tst_projections.moc"
