// Cube-face generation: the face orientations, the footprint and its
// widening towards the poles, where each face samples an equirectangular
// source, both rendering roads on a colour-coded panorama, stereo pairs,
// cube sources that are re-rendered from themselves, and cancellation.

#include "fhenumtables.h"
#include "fhprogress.h"
#include "fhtiledimage.h"
#include "hlvcubefaces.h"
#include "hlvpanorama.h"
#include "remapoptions.h"
#include "remapthread.h"

#include <QSettings>
#include <QtTest>
#include <cmath>

namespace {

// An equirectangular panorama whose colour tells the direction: red grows
// with longitude, green with latitude, blue marks the hemisphere in front.
QImage directionPattern(int width)
{
    const int height = width / 2;
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double lon = (x + 0.5) / width; // 0..1 from -180 to +180 degrees
            const double lat = (y + 0.5) / height; // 0 top .. 1 bottom
            image.setPixel(x, y, qRgba(int(lon * 255), int(lat * 255), std::fabs(lon - 0.5) < 0.25 ? 255 : 0, 255));
        }
    return image;
}

HlvPanoramaSPtr equirectangular(int width, bool stereo = false)
{
    HlvPanoramaSPtr p(new HlvPanorama());
    p->setPanoramaType(HlvPanorama::TypeEquirectangular);
    p->primaryImage()->fromQImage(directionPattern(width), 1);
    p->primaryImage()->setLoadState(FhImage::LoadComplete);
    if (stereo) {
        p->stereo = true;
        QImage other = directionPattern(width);
        other.invertPixels();
        p->secondaryImage->fromQImage(other, 1);
        p->secondaryImage->setLoadState(FhImage::LoadComplete);
    }
    return p;
}

// A job of one face as runCubeFaceJobs sets it up, for looking at its geometry.
struct FaceJob
{
    FhImage source;
    FhImage destination;
    RemapThread job;

    FaceJob(int sourceWidth, int faceSize, int face, float fov)
    {
        source.create(sourceWidth, sourceWidth / 2, 1, FhColorF(0, 0, 0, 1));
        destination.create(faceSize, faceSize, 1, FhColorF(0, 0, 0, 1));
        job.sourceType = RemapThread::Equirectangular;
        job.destinationFov = fov;
        job.matrix = HlvCubeFaces::faceRotation(face);
        job.setImages(&source, &destination);
    }
};

QRgb centrePixel(const FhTiledImageSPtr &face)
{
    return face->pixelArgb(face->width() / 2, face->height() / 2);
}

// Equal up to the rounding of the linear-light round trip.
bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1
           && std::abs(qBlue(a) - qBlue(b)) <= 1 && qAlpha(a) == qAlpha(b);
}

} // namespace

class TestCubeFaces : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void faceCentres_data();
    void faceCentres();
    void footprint_data();
    void footprint();
    void footprintWidensTowardsThePoles();
    void renderedFacesLookTheRightWay_data();
    void renderedFacesLookTheRightWay();
    void bothRoadsAgree();
    void stereoUsesTheSecondEye();
    void cubeSourceIsReadBeforeItIsReplaced();
    void results_data();
    void results();
};

void TestCubeFaces::initTestCase()
{
    initEnumTables();
    RemapOptions::setCurrent(RemapOptions());
}

void TestCubeFaces::cleanupTestCase()
{
    RemapOptions::setCurrent(RemapOptions());
}

void TestCubeFaces::faceCentres_data()
{
    QTest::addColumn<int>("face");
    QTest::addColumn<double>("u");
    QTest::addColumn<double>("v");
    QTest::newRow("front-looks-at-the-centre") << 0 << 0.5 << 0.5;
    QTest::newRow("right-looks-along-plus-x-and-samples-u-0.75") << 1 << 0.75 << 0.5;
    QTest::newRow("left-samples-u-0.25") << 3 << 0.25 << 0.5;
    QTest::newRow("up-samples-the-top-row") << 4 << -1.0 << 0.0;
    QTest::newRow("down-samples-the-bottom-row") << 5 << -1.0 << 1.0;
}

void TestCubeFaces::faceCentres()
{
    QFETCH(int, face);
    QFETCH(double, u);
    QFETCH(double, v);
    // An odd face size puts a pixel centre exactly on the view axis.
    FaceJob f(2048, 513, face, 90.0f);
    double su = 0, sv = 0, sx = 1;
    int sourceFace = -1;
    QVERIFY(f.job.sourcePosition(256, 256, su, sv, sourceFace, sx));
    if (u >= 0)
        QVERIFY2(std::fabs(su - u) < 1e-6, qPrintable(QString::number(su)));
    QVERIFY2(std::fabs(sv - v) < 1e-6, qPrintable(QString::number(sv)));
}

void TestCubeFaces::footprint_data()
{
    QTest::addColumn<bool>("antialiasing");
    QTest::addColumn<double>("sx");
    QTest::newRow("2048-source-512-faces-fov-90-give-1.273") << true << 2048.0 / (M_PI * 512.0);
    QTest::newRow("without-antialiasing-the-footprint-is-1") << false << 1.0;
}

void TestCubeFaces::footprint()
{
    QFETCH(bool, antialiasing);
    QFETCH(double, sx);
    RemapOptions options;
    options.antialiasing = antialiasing;
    RemapOptions::setCurrent(options);
    FaceJob f(2048, 512, 0, 90.0f);
    RemapOptions::setCurrent(RemapOptions());
    QCOMPARE(f.job.antialiasing, antialiasing);
    double fx = 0, fy = 0;
    f.job.footprint(fx, fy);
    QVERIFY2(std::fabs(fx - sx) < 1e-9, qPrintable(QString::number(fx)));
    QCOMPARE(fy, fx);
    if (antialiasing)
        QVERIFY(std::fabs(fx - 1.273) < 5e-4);
}

void TestCubeFaces::footprintWidensTowardsThePoles()
{
    // 512-pixel faces of a 2048-pixel source tilted up by 45 degrees look at
    // v = 0.25 (up to half a pixel), where the footprint grows to
    // 1.273 / sin(pi / 4) = 1.800.
    FaceJob f(2048, 512, 0, 90.0f);
    f.job.matrix = RemapMatrix3::rotationX(-45.0);
    double fx = 0, fy = 0;
    f.job.footprint(fx, fy);
    double u = 0, v = 0, sx = fx;
    int face = -1;
    QVERIFY(f.job.sourcePosition(256, 256, u, v, face, sx));
    QVERIFY2(std::fabs(v - 0.25) < 1e-3, qPrintable(QString::number(v)));
    QVERIFY2(std::fabs(sx - fx / std::sin(v * M_PI)) < 1e-6, qPrintable(QString::number(sx)));
    QVERIFY2(std::fabs(sx - 1.800) < 5e-3, qPrintable(QString::number(sx)));
    QVERIFY(std::fabs(fx / std::sin(0.25 * M_PI) - 1.800) < 1e-3);
}

void TestCubeFaces::renderedFacesLookTheRightWay_data()
{
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("red");   // longitude, -1 when any
    QTest::addColumn<int>("green"); // latitude
    QTest::newRow("front") << 0 << 127 << 127;
    QTest::newRow("right") << 1 << 191 << 127;
    QTest::newRow("back") << 2 << -1 << 127;
    QTest::newRow("left") << 3 << 63 << 127;
    QTest::newRow("up") << 4 << -1 << 0;
    QTest::newRow("down") << 5 << -1 << 254;
}

void TestCubeFaces::renderedFacesLookTheRightWay()
{
    QFETCH(int, face);
    QFETCH(int, red);
    QFETCH(int, green);
    HlvPanoramaSPtr p = equirectangular(512);
    QCOMPARE(HlvCubeFaces::createCubeFaces(*p, FhProgressSPtr(), 65, 90.0f), 0);
    QVERIFY(p->imageTime.isValid());
    const FhTiledImageSPtr f = p->faces[size_t(face)];
    QCOMPARE(f->width(), 65);
    const QRgb c = centrePixel(f);
    if (red >= 0)
        QVERIFY2(std::abs(qRed(c) - red) <= 3, qPrintable(QString::number(qRed(c))));
    QVERIFY2(std::abs(qGreen(c) - green) <= 4, qPrintable(QString::number(qGreen(c))));
    QCOMPARE(qAlpha(c), 255);
}

void TestCubeFaces::bothRoadsAgree()
{
    HlvPanoramaSPtr a = equirectangular(1024);
    HlvPanoramaSPtr b = equirectangular(1024);
    QCOMPARE(HlvCubeFaces::createCubeFaces(*a, FhProgressSPtr(), 96, 90.0f), 0);
    QCOMPARE(HlvCubeFaces::renderCubeFaces(*b, FhProgressSPtr(), 96, 0.0f, 0.0f), 0);
    for (int face = 0; face < 6; ++face) {
        QVERIFY(b->faces[size_t(face)]->hasPyramid());
        double difference = 0;
        int count = 0;
        // Away from the seam and the poles, where both filters see smooth colour.
        for (int y = 16; y < 80; y += 4)
            for (int x = 16; x < 80; x += 4) {
                const QRgb p = a->faces[size_t(face)]->pixelArgb(x, y);
                const QRgb q = b->faces[size_t(face)]->pixelArgb(x, y);
                difference += std::abs(qGreen(p) - qGreen(q));
                if (face < 2 || face == 3) // longitude is smooth on the side faces
                    difference += std::abs(qRed(p) - qRed(q));
                ++count;
            }
        QVERIFY2(difference / count < 3.0, qPrintable(QString("face %1: %2").arg(face).arg(difference / count)));
    }
}

void TestCubeFaces::stereoUsesTheSecondEye()
{
    HlvPanoramaSPtr p = equirectangular(512, true);
    QCOMPARE(HlvCubeFaces::createCubeFaces(*p, FhProgressSPtr(), 33, 90.0f), 0);
    for (int face = 0; face < 6; ++face) {
        const QRgb left = centrePixel(p->faces[size_t(face)]);
        const QRgb right = centrePixel(p->faces[size_t(face + 6)]);
        QCOMPARE(p->faces[size_t(face + 6)]->width(), 33);
        // The second eye is the inverted pattern.
        QVERIFY2(std::abs(qGreen(right) - (255 - qGreen(left))) <= 3, qPrintable(QString::number(face)));
    }
}

void TestCubeFaces::cubeSourceIsReadBeforeItIsReplaced()
{
    // Faces wider than 90 degrees reach into the neighbouring faces: those
    // must still be the source faces, not faces already re-rendered.
    static const QRgb colours[6] = {qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200),
                                    qRgb(200, 200, 0), qRgb(0, 200, 200), qRgb(200, 0, 200)};
    HlvPanorama p;
    p.setPanoramaType(HlvPanorama::TypeCubeFaces);
    for (int i = 0; i < 6; ++i) {
        QImage face(64, 64, QImage::Format_ARGB32);
        face.fill(colours[i]);
        p.faces[size_t(i)]->fromQImage(face, 1);
    }
    QCOMPARE(HlvCubeFaces::createCubeFaces(p, FhProgressSPtr(), 64, 120.0f), 0);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(p.faces[size_t(i)]->width(), 64);
        QVERIFY(near(centrePixel(p.faces[size_t(i)]), colours[i]));
    }
    // The right face's left edge looks into the front face.
    QVERIFY(near(p.faces[1]->pixelArgb(0, 32), colours[0]));
    // The front face's top edge looks into the up face, its right edge into the right face.
    QVERIFY(near(p.faces[0]->pixelArgb(32, 0), colours[4]));
    QVERIFY(near(p.faces[0]->pixelArgb(63, 32), colours[1]));
}

void TestCubeFaces::results_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("createResult");
    QTest::newRow("no-panorama-type-gives-99") << 0 << false << 99;
    QTest::newRow("a-cancelled-sink-gives-minus-1") << 1 << true << -1;
    QTest::newRow("done-gives-0") << 1 << false << 0;
}

void TestCubeFaces::results()
{
    QFETCH(int, type);
    QFETCH(bool, cancel);
    QFETCH(int, createResult);
    HlvPanoramaSPtr p = equirectangular(256);
    p->setPanoramaType(type);
    FhProgressSPtr progress(new FhProgress());
    progress->setCanceled(cancel);
    QCOMPARE(HlvCubeFaces::createCubeFaces(*p, progress, 600, 90.0f), createResult);
    if (createResult == 0) {
        QCOMPARE(progress->maximum(), 6);
        QCOMPARE(progress->value(), 6);
    }
}

QTEST_GUILESS_MAIN(TestCubeFaces)
#include "tst_cubefaces.moc"
