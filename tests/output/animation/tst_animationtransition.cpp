// Transition drawing of the animation export: how much of the incoming view
// shows at a pixel for each transition type, soft edge and progress.

#include "fhanimationtransition.h"
#include "fhenumtables.h"
#include "fhimage.h"

#include <QTest>

namespace {

// The two views share no colour channel, so the red of a result measures how much of the outgoing
// view is left and the blue how much of the incoming one has arrived.
const QColor outgoingColor(255, 0, 0);
const QColor incomingColor(0, 0, 255);

QImage solid(int w, int h, const QColor &c)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the fill must come before any use.
    image.fill(c);
    return image;
}

} // namespace

// Qt Test pairs pixelAfterBlend_data() with pixelAfterBlend() by name and runs the test once for
// each row; renaming one of them alone breaks the pair.
class TstAnimationTransition : public QObject
{
    Q_OBJECT
private slots:
    void pixelAfterBlend_data();
    void pixelAfterBlend();
    void keepsTheOutgoingDepth();
};

void TstAnimationTransition::pixelAfterBlend_data()
{
    // The column types must match the streamed values exactly, which is why each row casts its
    // transition type to int.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("softEdge");
    QTest::addColumn<int>("randomWipe");
    QTest::addColumn<double>("p");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("expected");

    const QColor o = outgoingColor, i = incomingColor;
    // A quarter of the way, red is 255 * 0.75 = 191.25 and blue 255 * 0.25 = 63.75, rounded to 191
    // and 64.
    QTest::newRow("crossdissolve-quarter") << int(TransitionCrossDissolve) << 0 << 0 << 0.25 << QPoint(10, 10)
                                           << QColor(191, 0, 64);
    // The dip reaches its pure colour, black here, at half progress. At 0.25 the outgoing red is
    // therefore half gone: 127.5, written as 128.
    QTest::newRow("dip-quarter-half-colour") << int(TransitionDipToColor) << 0 << 0 << 0.25 << QPoint(10, 10)
                                             << QColor(128, 0, 0);
    QTest::newRow("dip-half-pure-colour") << int(TransitionDipToColor) << 0 << 0 << 0.5 << QPoint(10, 10)
                                          << QColor(0, 0, 0);
    QTest::newRow("dip-three-quarters-incoming-half") << int(TransitionDipToColor) << 0 << 0 << 0.75 << QPoint(10, 10)
                                                      << QColor(0, 0, 128);
    // The edge lies at 100 * 0.5 = column 50, and a pixel exactly on the edge already shows the
    // incoming view.
    QTest::newRow("wipe-left-hard-column-50-covered") << int(TransitionWipeLeftRight) << 0 << 0 << 0.5
                                                      << QPoint(50, 5) << i;
    QTest::newRow("wipe-left-hard-column-51-not") << int(TransitionWipeLeftRight) << 0 << 0 << 0.5 << QPoint(51, 5) << o;
    // At progress 0.5 a soft edge of 20 spans columns 40 to 60: nothing of the incoming view at
    // 60, half at 50, all of it at 40.
    QTest::newRow("wipe-left-soft-edge-end") << int(TransitionWipeLeftRight) << 20 << 0 << 0.5 << QPoint(60, 5) << o;
    QTest::newRow("wipe-left-soft-edge-middle") << int(TransitionWipeLeftRight) << 20 << 0 << 0.5 << QPoint(50, 5)
                                                << QColor(128, 0, 127);
    QTest::newRow("wipe-left-soft-edge-inside") << int(TransitionWipeLeftRight) << 20 << 0 << 0.5 << QPoint(40, 5) << i;
    QTest::newRow("wipe-right-hard") << int(TransitionWipeRightLeft) << 0 << 0 << 0.5 << QPoint(49, 5) << o;
    QTest::newRow("wipe-top-hard") << int(TransitionWipeTopBottom) << 0 << 0 << 0.25 << QPoint(5, 30) << o;
    // The edge has risen to row 40 - 40 * 0.25 = 30, and as in the left wipe the row on the edge
    // is covered.
    QTest::newRow("wipe-bottom-hard") << int(TransitionWipeBottomTop) << 0 << 0 << 0.25 << QPoint(5, 30) << i;
    // A soft edge must not leak into the ends of a transition: even the centre shows nothing at 0,
    // and the corners are fully covered at 1.
    QTest::newRow("iris-round-soft-at-start-shows-nothing") << int(TransitionIrisRound) << 10 << 0 << 0.0
                                                            << QPoint(50, 20) << o;
    QTest::newRow("iris-round-complete-covers-corner") << int(TransitionIrisRoundCenter) << 10 << 0 << 1.0
                                                       << QPoint(0, 0) << i;
    QTest::newRow("iris-rect-centre-first") << int(TransitionIrisRectangular) << 0 << 0 << 0.3 << QPoint(50, 20) << i;
    QTest::newRow("iris-rect-corner-later") << int(TransitionIrisRectangularCenter) << 0 << 0 << 0.3 << QPoint(0, 0)
                                            << o;
    QTest::newRow("iris-rect-complete-soft") << int(TransitionIrisRectangular) << 8 << 0 << 1.0 << QPoint(0, 39) << i;
    // With randomWipe 3 the random wipe acts as a wipe from the top: the edge is at row 40 * 0.25
    // = 10, so row 5 is covered and row 30 is not.
    QTest::newRow("wiperandom-uses-clip-direction") << int(TransitionWipeRandom) << 0 << 3 << 0.25 << QPoint(5, 5) << i;
    QTest::newRow("wiperandom-top-bottom-below-edge") << int(TransitionWipeRandom) << 0 << 3 << 0.25 << QPoint(5, 30)
                                                      << o;
    QTest::newRow("wiperandom-without-direction-draws-nothing") << int(TransitionWipeRandom) << 0 << 0 << 0.9
                                                                << QPoint(5, 5) << o;
}

void TstAnimationTransition::pixelAfterBlend()
{
    QFETCH(int, type);
    QFETCH(int, softEdge);
    QFETCH(int, randomWipe);
    QFETCH(double, p);
    QFETCH(QPoint, pixel);
    QFETCH(QColor, expected);

    FhAnimationTransition::Settings settings;
    settings.type = type;
    settings.softEdge = softEdge;
    settings.randomWipe = randomWipe;
    // blend() works in place: the frame goes in as the outgoing view and comes out as the result.
    QImage frame = solid(100, 40, outgoingColor);
    FhAnimationTransition::blend(settings, solid(100, 40, incomingColor), frame, p);
    const QColor got = frame.pixelColor(pixel);
    // One step of tolerance per channel absorbs rounding, such as 127 or 128 for an exact half.
    QVERIFY2(std::abs(got.red() - expected.red()) <= 1 && std::abs(got.green() - expected.green()) <= 1
                 && std::abs(got.blue() - expected.blue()) <= 1,
             qPrintable(QStringLiteral("got %1,%2,%3").arg(got.red()).arg(got.green()).arg(got.blue())));
}

// The inputs differ in depth, two bytes per channel against one, and the result must take the
// depth of the outgoing image.
void TstAnimationTransition::keepsTheOutgoingDepth()
{
    FhImageSPtr outgoing(new FhImage(40, 20, 2, FhColorF(1.0f, 0.0f, 0.0f, 1.0f)));
    FhImageSPtr incoming(new FhImage(40, 20, 1, FhColorF(0.0f, 0.0f, 1.0f, 1.0f)));
    // The frame starts without a size; blendTransition() gives it the width and depth checked
    // below.
    FhImageSPtr frame(new FhImage());
    FhAnimationTransition::Settings settings;
    settings.type = TransitionWipeLeftRight;
    FhAnimationTransition::blendTransition(settings, incoming, outgoing, 0.5, frame);
    QCOMPARE(frame->bytesPerChannel(), 2);
    QCOMPARE(frame->width(), 40);
    // The edge is at 40 * 0.5 = column 20, so both probes stand 15 columns away from it, one on
    // each side.
    QVERIFY(frame->pixelF(5, 5).b > 0.99f);
    QVERIFY(frame->pixelF(35, 5).r > 0.99f);
}

// QImage needs no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TstAnimationTransition)
#include "tst_animationtransition.moc"
