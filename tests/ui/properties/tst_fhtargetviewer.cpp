// The target viewer on a real OpenGL context (Mesa's software renderer on a
// virtual X display): the frame read back holds the grey centre cross over
// the panorama after every repaint, also while the view turns, and painting
// before the context exists draws nothing and does not fail.

#include "fhtargetviewer.h"
#include "fhtiledimage.h"
#include "hlvpanorama.h"
#include "uitestsupport.h"

#include <QImage>
#include <QOpenGLContext>
#include <QTest>

namespace {

class ProbeViewer : public FhTargetViewer
{
public:
    using FhTargetViewer::FhTargetViewer;
    void paintNow() { paintGL(); }
};

QSharedPointer<HlvPanorama> plainPanorama(QColor colour)
{
    QSharedPointer<HlvPanorama> p(new HlvPanorama);
    p->setPanoramaType(HlvPanorama::TypeEquirectangular);
    QImage image(512, 256, QImage::Format_RGB32);
    image.fill(colour);
    FhTiledImageSPtr tiled(new FhTiledImage);
    tiled->fromQImage(image, 1);
    p->setPrimaryImage(tiled);
    return p;
}

bool isCrossGrey(QRgb c)
{
    return qAbs(qRed(c) - 127) <= 3 && qAbs(qGreen(c) - 127) <= 3 && qAbs(qBlue(c) - 127) <= 3;
}

// Grey pixels on the vertical line through the centre and on the horizontal
// one (the cross is dashed, so only part of each line is grey).
QPair<int, int> crossPixels(const QImage &frame)
{
    int vertical = 0;
    int horizontal = 0;
    const int cx = frame.width() / 2;
    const int cy = frame.height() / 2;
    for (int y = 0; y < frame.height(); ++y)
        for (int dx = -1; dx <= 1; ++dx)
            vertical += isCrossGrey(frame.pixel(cx + dx, y)) ? 1 : 0;
    for (int x = frame.width() / 4; x < 3 * frame.width() / 4; ++x)
        for (int dy = -1; dy <= 1; ++dy)
            horizontal += isCrossGrey(frame.pixel(x, cy + dy)) ? 1 : 0;
    return {vertical, horizontal};
}

QImage frameOf(GlPanoViewer &viewer)
{
    QImage frame;
    for (int i = 0; i < 30; ++i)
        frame = viewer.grabFramebuffer();
    return frame.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TstFhTargetViewer : public QObject
{
    Q_OBJECT
private slots:
    void nothingBeforeTheContext();
    void crossAfterEveryRepaint();
};

void TstFhTargetViewer::nothingBeforeTheContext()
{
    ProbeViewer viewer;
    viewer.resize(160, 120);
    viewer.paintNow();
    QVERIFY(!viewer.gl);
}

void TstFhTargetViewer::crossAfterEveryRepaint()
{
    const QColor blue(20, 40, 200);
    // The view holds its panorama weakly.
    const QSharedPointer<HlvPanorama> panorama = plainPanorama(blue);
    FhTargetViewer viewer;
    viewer.setFixedSize(320, 240);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.setupPanorama(panorama);
    viewer.setGammaExposure(1.0, 0.0);
    QImage frame = frameOf(viewer);
    QVERIFY2(viewer.gl, "no OpenGL context");
    FhTest::saveScreenshot(&viewer, QStringLiteral("fhtargetviewer"));
    QPair<int, int> cross = crossPixels(frame);
    QVERIFY2(cross.first > 60 && cross.second > 40,
             qPrintable(QStringLiteral("%1 / %2").arg(cross.first).arg(cross.second)));
    // Away from the cross the panorama shows.
    QVERIFY(qAbs(qBlue(frame.pixel(40, 40)) - blue.blue()) <= 12);
    QVERIFY(!isCrossGrey(frame.pixel(40, 40)));

    for (double pan : {30.0, 95.0, -140.0}) {
        viewer.setPan(pan);
        cross = crossPixels(frameOf(viewer));
        QVERIFY2(cross.first > 60 && cross.second > 40, qPrintable(QString::number(pan)));
    }

    // The plain view draws no cross: it comes from the target viewer.
    GlPanoViewer plain;
    plain.setFixedSize(320, 240);
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    plain.setupPanorama(panorama);
    const QPair<int, int> none = crossPixels(frameOf(plain));
    QCOMPARE(none.first + none.second, 0);
}

QTEST_MAIN(TstFhTargetViewer)
#include "tst_fhtargetviewer.moc"
