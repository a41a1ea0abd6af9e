// Keyframe track evaluation as the animation export plays clips: values
// between keyframes, holds, loops, and projection blends.

#include "fhanimationkeyframecurve.h"

#include <QTest>

namespace {

// Keyframes given as (time, value, type, transition time); the track owns
// nothing, the list holds them for the test.
struct Track
{
    QList<FhAnimationClipKeyframe> keys;
    FhAnimationTrack map() 
    {
        FhAnimationTrack t;
        for (FhAnimationClipKeyframe &k : keys)
            t.insert(k.time, &k);
        return t;
    }
};

FhAnimationClipKeyframe key(int time, double value, int type = 0, double transitionTime = 0.0)
{
    FhAnimationClipKeyframe k;
    k.time = time;
    k.value = value;
    k.type = type;
    k.transitionTime = transitionTime;
    return k;
}

} // namespace

Q_DECLARE_METATYPE(QList<FhAnimationClipKeyframe>)

class TstAnimationKeyframeCurve : public QObject
{
    Q_OBJECT
private slots:
    void valueAtTime_data();
    void valueAtTime();
    void bezierAfterLinearStartsFlat();
    void projection_data();
    void projection();
};

void TstAnimationKeyframeCurve::valueAtTime_data()
{
    QTest::addColumn<QList<FhAnimationClipKeyframe>>("keys");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<double>("time");
    QTest::addColumn<double>("expected");

    const QList<FhAnimationClipKeyframe> linear{key(0, 0), key(100, 10)};
    QTest::newRow("empty-track") << QList<FhAnimationClipKeyframe>{} << false << 5.0 << 0.0;
    QTest::newRow("linear-quarter") << linear << false << 25.0 << 2.5;
    QTest::newRow("before-start-takes-time-0") << linear << false << -5.0 << 0.0;
    QTest::newRow("exactly-on-a-keyframe") << QList<FhAnimationClipKeyframe>{key(0, 4, 1), key(50, 7, 1)} << false
                                           << 50.0 << 7.0;
    QTest::newRow("hold-keeps-value") << QList<FhAnimationClipKeyframe>{key(0, 3, 3), key(100, 9)} << false << 99.0
                                      << 3.0;
    QTest::newRow("after-last-without-loop") << linear << false << 150.0 << 10.0;
    QTest::newRow("track-starting-late-is-0-before") << QList<FhAnimationClipKeyframe>{key(40, 5)} << false << 20.0
                                                     << 0.0;
    // Loop: (0, 0) and (150, 90) on a clip of 200 run back to 0 at 200.
    const QList<FhAnimationClipKeyframe> looped{key(0, 0), key(150, 90)};
    QTest::newRow("loop-reaches-first-value-at-length") << looped << true << 200.0 << 0.0;
    QTest::newRow("loop-beyond-length-same-as-length") << looped << true << 260.0 << 0.0;
    QTest::newRow("loop-segment-between") << looped << true << 175.0 << 45.0;
}

void TstAnimationKeyframeCurve::valueAtTime()
{
    QFETCH(QList<FhAnimationClipKeyframe>, keys);
    QFETCH(bool, loop);
    QFETCH(double, time);
    QFETCH(double, expected);
    Track track{keys};
    QVERIFY(std::abs(keyframeValueAtTime(track.map(), time, 0, 200, loop) - expected) < 1.0);
}

void TstAnimationKeyframeCurve::bezierAfterLinearStartsFlat()
{
    // Linear (0, 0) then Bezier (100, 100) with its in-handle at (70, 100):
    // the start handle lies at 30 % on the start value, so the curve at 10
    // is well below the straight line's 10.
    FhAnimationClipKeyframe b = key(100, 100, 1);
    b.inTime = 70;
    b.inValue = 100;
    Track track{{key(0, 0), b}};
    const double v = keyframeValueAtTime(track.map(), 10.0, 1, 200, false);
    QVERIFY2(v > 0.0 && v < 5.0, qPrintable(QString::number(v)));
    QCOMPARE(keyframeValueAtTime(track.map(), 100.0, 1, 200, false), 100.0);
}

void TstAnimationKeyframeCurve::projection_data()
{
    QTest::addColumn<double>("time");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<double>("blend");
    // Rectilinear (4) until 50, then stereographic (9) blended in over 20.
    QTest::newRow("negative-time-first-value") << -1.0 << 4 << 4 << 0.0;
    QTest::newRow("before-change") << 30.0 << 4 << 4 << 0.0;
    QTest::newRow("change-starts-all-previous") << 50.0 << 4 << 9 << 1.0;
    QTest::newRow("change-halfway") << 60.0 << 4 << 9 << 0.5;
    QTest::newRow("change-done") << 70.0 << 9 << 9 << 0.0;
    QTest::newRow("far-after-last") << 100000.0 << 0 << 0 << 0.25;
}

void TstAnimationKeyframeCurve::projection()
{
    QFETCH(double, time);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(double, blend);
    Track track{{key(0, 4), key(50, 9, 0, 20.0)}};
    int gotA = -1, gotB = -1;
    double gotBlend = 0.25; // kept where no keyframe covers the time
    projectionAtTime(track.map(), time, gotA, gotB, gotBlend);
    QCOMPARE(gotA, a);
    QCOMPARE(gotB, b);
    QCOMPARE(gotBlend, blend);
}

QTEST_GUILESS_MAIN(TstAnimationKeyframeCurve)
#include "tst_animationkeyframecurve.moc"
