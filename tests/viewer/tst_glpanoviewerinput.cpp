// Navigation on a shown viewer driven by QTest input on real timer ticks: a
// grab drag keeps the grabbed point under the pointer, the wheel and keys
// move the view, and a timed move arrives. Needs an OpenGL context (run
// through run-gl-test.sh), since frames drive the navigation step.

#include "glpanoviewer.h"
#include "viewerpatterns.h"

#include <QTest>
#include <cmath>

namespace {

// The editor view stores vertical fovs; grab drags are exact in that mode.
class VerticalViewer : public GlPanoViewer
{
public:
    int fovMode() const override { return 0; }
};

HlvPanoramaSPtr pattern()
{
    HlvPanoramaSPtr p(new HlvPanorama);
    p->setPanoramaType(HlvPanorama::TypeEquirectangular);
    FhTiledImageSPtr image(new FhTiledImage);
    image->fromQImage(ViewerPatterns::equirectangular(1024, {}), 1);
    p->setPrimaryImage(image);
    return p;
}

} // namespace

class TestGlPanoViewerInput : public QObject
{
    Q_OBJECT

private slots:
    void grabDragKeepsThePointUnderThePointer_data();
    void grabDragKeepsThePointUnderThePointer();
    void wheelAndKeysOnRealTicks();
};

void TestGlPanoViewerInput::grabDragKeepsThePointUnderThePointer_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<double>("fov");
    // The drag turns pan by the pointer's yaw and tilt by its pitch, which is
    // exact along the centre row and column and close for short drags.
    QTest::newRow("along-the-centre-row") << QPoint(120, 240) << QPoint(560, 240) << 70.0;
    QTest::newRow("along-the-centre-column") << QPoint(320, 60) << QPoint(320, 400) << 90.0;
    QTest::newRow("short-diagonal-narrow-view") << QPoint(100, 100) << QPoint(160, 140) << 30.0;
}

void TestGlPanoViewerInput::grabDragKeepsThePointUnderThePointer()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(double, fov);
    VerticalViewer viewer;
    viewer.setFixedSize(640, 480);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    HlvPanoramaSPtr p = pattern();
    viewer.setupPanorama(p);
    viewer.setFov(fov);
    viewer.setPan(15.0);
    double pan0 = 0, tilt0 = 0;
    viewer.screenToPanorama(from.x(), from.y(), false, -1, pan0, tilt0);
    QTest::mousePress(&viewer, Qt::LeftButton, Qt::NoModifier, from);
    // Moves in a few steps, as a hand would.
    for (int i = 1; i <= 4; ++i) {
        QTest::mouseMove(&viewer, from + (to - from) * i / 4);
        QTest::qWait(40);
    }
    // Each frame halves the distance: after a second of ticks it has converged.
    QTest::qWait(1200);
    double pan1 = 0, tilt1 = 0;
    viewer.screenToPanorama(to.x(), to.y(), false, -1, pan1, tilt1);
    const double pixel = std::atan(1.0 / (240.0 / std::tan(fov * M_PI / 360.0))) * 180.0 / M_PI;
    const double dp = std::remainder(pan1 - pan0, 360.0);
    QVERIFY2(std::fabs(dp) <= pixel && std::fabs(tilt1 - tilt0) <= pixel,
             qPrintable(QStringLiteral("grabbed (%1, %2), under the pointer (%3, %4), one pixel %5")
                            .arg(pan0)
                            .arg(tilt0)
                            .arg(pan1)
                            .arg(tilt1)
                            .arg(pixel)));
    QTest::mouseRelease(&viewer, Qt::LeftButton, Qt::NoModifier, to);
}

void TestGlPanoViewerInput::wheelAndKeysOnRealTicks()
{
    GlPanoViewer viewer;
    viewer.setFixedSize(640, 480);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.setupPanorama(pattern());
    viewer.setFov(80.0);
    // A held zoom key narrows the view frame by frame until it is released.
    // Under ThreadSanitizer frames come several times slower: the key is
    // held longer for the same narrowing.
#if defined(__SANITIZE_THREAD__)
    constexpr int holdMs = 3000;
#else
    constexpr int holdMs = 300;
#endif
    QTest::keyPress(&viewer, Qt::Key_Plus);
    QTest::qWait(holdMs);
    QTest::keyRelease(&viewer, Qt::Key_Plus);
    const double zoomed = viewer.currentView.fov;
    QVERIFY(zoomed < 80.0 * 0.97);
    QTest::qWait(100);
    QCOMPARE(viewer.currentView.fov, zoomed);
    // The wheel away from the user widens it.
    QWheelEvent wheel(QPointF(320, 240), viewer.mapToGlobal(QPointF(320, 240)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&viewer, &wheel);
    QVERIFY(viewer.currentView.fov > zoomed);
    // A timed move arrives after 170 ms of ticks.
    viewer.startMoveTo(-170.0, 10.0, 60.0);
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.moveActive, 10 * holdMs / 3);
    QCOMPARE(viewer.pan(), -170.0);
    QCOMPARE(viewer.currentView.tilt, 10.0);
}

QTEST_MAIN(TestGlPanoViewerInput)
#include "tst_glpanoviewerinput.moc"
