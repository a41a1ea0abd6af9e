// The remap loops' branch-free atan2, asin and acos: within a few units in
// the last place of the library's functions in every octant, at the edges
// between their ranges and at the signs and zeros where atan2 turns.

#include "xfmfastmath.h"

#include <QtTest>
#include <cmath>
#include <tuple>

namespace {

// Radians: a few units in the last place of a float near pi.
constexpr double Tolerance = 8.0e-7;

} // namespace

class TestFastMath : public QObject
{
    Q_OBJECT

private slots:
    void atan2AsTheLibrary_data();
    void atan2AsTheLibrary();
    void atan2AroundTheCircle();
    void asinAndAcosAsTheLibrary();
};

void TestFastMath::atan2AsTheLibrary_data()
{
    QTest::addColumn<float>("y");
    QTest::addColumn<float>("x");
    const float t = float(std::tan(M_PI / 8.0));
    // Each octant, on both sides of the edge where the reduction changes
    // (|y| / |x| = tan(pi/8)) and at its ends.
    for (const auto &[name, sy, sx] : {std::tuple{"q1", 1.0f, 1.0f}, std::tuple{"q2", 1.0f, -1.0f},
                                       std::tuple{"q3", -1.0f, -1.0f}, std::tuple{"q4", -1.0f, 1.0f}}) {
        const QByteArray q(name);
        QTest::newRow(q + "-below-tan-pi/8") << sy * std::nextafter(t, 0.0f) << sx * 1.0f;
        QTest::newRow(q + "-at-tan-pi/8") << sy * t << sx * 1.0f;
        QTest::newRow(q + "-above-tan-pi/8") << sy * std::nextafter(t, 1.0f) << sx * 1.0f;
        QTest::newRow(q + "-diagonal") << sy * 3.0f << sx * 3.0f;
        QTest::newRow(q + "-steep-above-tan-3pi/8") << sy * 1.0f << sx * std::nextafter(t, 0.0f);
        QTest::newRow(q + "-steep-below-tan-3pi/8") << sy * 1.0f << sx * std::nextafter(t, 1.0f);
        QTest::newRow(q + "-unnormalised") << sy * 2.5e3f << sx * 7.0e2f;
        QTest::newRow(q + "-tiny") << sy * 3.0e-30f << sx * 5.0e-30f;
    }
    // Where atan2 turns: the axes, with both zeros.
    QTest::newRow("positive-x-axis") << 0.0f << 2.0f;
    QTest::newRow("negative-x-axis") << 0.0f << -2.0f;
    QTest::newRow("negative-x-axis-minus-zero") << -0.0f << -2.0f;
    QTest::newRow("positive-y-axis") << 2.0f << 0.0f;
    QTest::newRow("negative-y-axis") << -2.0f << 0.0f;
    QTest::newRow("origin") << 0.0f << 0.0f;
}

void TestFastMath::atan2AsTheLibrary()
{
    QFETCH(float, y);
    QFETCH(float, x);
    const double expected = std::atan2(double(y), double(x));
    const double got = XfmFastMath::atan2(y, x);
    QVERIFY2(std::abs(got - expected) <= Tolerance,
             qPrintable(QString("atan2(%1, %2) = %3, expected %4").arg(y).arg(x).arg(got, 0, 'g', 9).arg(expected, 0, 'g', 9)));
}

void TestFastMath::atan2AroundTheCircle()
{
    // Directions at every 1/65536 of a turn, at two radii.
    double worst = 0.0;
    for (int k = 0; k < 65536; ++k) {
        const double a = (k + 0.5) / 65536.0 * 2.0 * M_PI - M_PI;
        for (const double r : {1.0, 4096.0}) {
            const float y = float(r * std::sin(a));
            const float x = float(r * std::cos(a));
            worst = std::max(worst, std::abs(double(XfmFastMath::atan2(y, x)) - std::atan2(double(y), double(x))));
        }
    }
    QVERIFY2(worst <= Tolerance, qPrintable(QString("worst error %1 rad").arg(worst, 0, 'g', 3)));
}

void TestFastMath::asinAndAcosAsTheLibrary()
{
    double worst = 0.0;
    for (int k = -4096; k <= 4096; ++k) {
        const float v = float(k) / 4096.0f;
        worst = std::max(worst, std::abs(double(XfmFastMath::asin(v)) - std::asin(double(v))));
        worst = std::max(worst, std::abs(double(XfmFastMath::acos(v)) - std::acos(double(v))));
    }
    // Outside [-1, 1] the value is clamped, as a direction's rounding asks.
    QCOMPARE(XfmFastMath::asin(1.0000001f), XfmFastMath::asin(1.0f));
    QCOMPARE(XfmFastMath::acos(-1.5f), XfmFastMath::acos(-1.0f));
    QVERIFY2(worst <= Tolerance, qPrintable(QString("worst error %1 rad").arg(worst, 0, 'g', 3)));
}

QTEST_GUILESS_MAIN(TestFastMath)
#include "tst_fastmath.moc"
