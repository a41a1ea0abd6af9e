// The panorama image of a node: its state questions, stereo format, reset
// and unload, view clamping, the shared placeholder and the fov conversion.

#include "fhenumtables.h"
#include "hlvpanorama.h"

#include <QSignalSpy>
#include <QtTest>
#include <cmath>

namespace {

// Allocates the pixels first and then sets the state, so a test can vary the load state face by
// face while size and colour stay the same.
void fillFace(const FhTiledImageSPtr &face, int size, int loadState)
{
    face->create(size, size, 1, FhColorF(0.5f, 0.5f, 0.5f, 1));
    face->setLoadState(loadState);
}

double atanDeg(double v)
{
    return std::atan(v) * 180.0 / M_PI;
}

double tanDeg(double a)
{
    return std::tan(a * M_PI / 180.0);
}

} // namespace

class TestPanorama : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test function, so the tables are ready for all
    // tests below.
    void initTestCase() { initEnumTables(); }
    void freshPanorama();
    void loadState_data();
    void loadState();
    void stereoFormat_data();
    void stereoFormat();
    void resetAndUnload();
    void fileTime();
    void clampViews_data();
    void clampViews();
    void emptyPanoramaIsShared();
    void convertFov_data();
    void convertFov();
};

void TestPanorama::freshPanorama()
{
    HlvPanorama p;
    QCOMPARE(p.panoramaType(), 0);
    QVERIFY(p.isNull());
    QCOMPARE(p.loadState(), 0);
    QCOMPARE(p.imageFormat(), 1);
    QVERIFY(!p.image());
    QVERIFY(!p.imageFileTime().isValid());
    QVERIFY(!p.isDirty());
    QVERIFY(!p.isFullyLoaded());
    QCOMPARE(p.cylinderHfov, 360.0);
    QVERIFY(p.primaryImage() && p.secondaryImage);
    // The face pointers are set even when there is no picture. The other tests rely on that when
    // they call create() through p.faces.
    for (const auto &face : p.faces)
        QVERIFY(face && face->isEmpty());
}

void TestPanorama::loadState_data()
{
    QTest::addColumn<bool>("stereo");
    QTest::addColumn<int>("lowFace");  // face loaded only to state 1
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("fullyLoaded");
    QTest::newRow("mono-cube-all-loaded") << false << -1 << 3 << true;
    QTest::newRow("mono-cube-ignores-second-eye") << false << 8 << 3 << true;
    QTest::newRow("mono-cube-sees-a-low-face") << false << 2 << 1 << false;
    // Face 8 at state 1 pulls the minimum over twelve faces down to 1, yet isFullyLoaded() looks
    // at faces 0 to 5, which are all at 3, and so stays true.
    QTest::newRow("stereo-cube-takes-the-lowest-of-12") << true << 8 << 1 << true;
    // Face 5 belongs to the first six, so it lowers the state and also makes isFullyLoaded()
    // false.
    QTest::newRow("stereo-cube-fully-loaded-checks-0-to-5") << true << 5 << 1 << false;
}

void TestPanorama::loadState()
{
    QFETCH(bool, stereo);
    QFETCH(int, lowFace);
    QFETCH(int, expected);
    QFETCH(bool, fullyLoaded);
    HlvPanorama p;
    p.setPanoramaType(2);
    p.stereo = stereo;
    // isFullyLoaded() needs this flag as well as the face states; the end of the test clears it to
    // show that loaded faces alone are not enough.
    p.complete = true;
    for (int i = 0; i < 12; ++i)
        fillFace(p.faces[size_t(i)], 16, i == lowFace ? 1 : 3);
    QCOMPARE(p.loadState(), expected);
    QCOMPARE(p.isFullyLoaded(), fullyLoaded);
    QVERIFY(!p.isNull());
    // For a cube, image() hands out face 0. The cast gives both sides the same pointer type, which
    // QCOMPARE needs.
    QCOMPARE(p.image(), FhImageSPtr(p.faces[0]));
    p.complete = false;
    QVERIFY(!p.isFullyLoaded());
}

void TestPanorama::stereoFormat_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("stereo");
    QTest::newRow("equirectangular-is-mono") << 7 << false;
    QTest::newRow("horizontal-strip-is-mono") << 10 << false;
    // An unknown id is kept and read back as 99; it just does not switch stereo on.
    QTest::newRow("unknown-id-is-mono") << 99 << false;
    QTest::newRow("22-stereo-equirectangular") << 22 << true;
    QTest::newRow("23-stereo-horizontal-strip") << 23 << true;
    QTest::newRow("24-stereo-vertical-strip") << 24 << true;
    QTest::newRow("25-stereo-strip-vr") << 25 << true;
}

void TestPanorama::stereoFormat()
{
    QFETCH(int, format);
    QFETCH(bool, stereo);
    HlvPanorama p;
    p.stereo = !stereo; // the setter overrides whatever was there
    p.setStereoFormat(format);
    QCOMPARE(p.stereoFormat(), format);
    QCOMPARE(p.stereo, stereo);
}

void TestPanorama::resetAndUnload()
{
    HlvPanorama p;
    p.setPanoramaType(2);
    p.setStereoFormat(23);
    p.complete = true;
    p.extraFlag = true;
    for (int i = 0; i < 12; ++i) {
        fillFace(p.faces[size_t(i)], 16, 3);
        p.faceData[size_t(i)] = "bytes";
        p.faceCompanions[size_t(i)] = FhImageSPtr(new FhImage());
    }
    // This second owner keeps the face alive after reset() drops it, so its state can still be
    // examined below.
    const FhTiledImageSPtr oldFace = p.faces[3];

    // unload keeps type and objects, frees pixels and marks faces invalid.
    p.unload();
    QCOMPARE(p.panoramaType(), 2);
    QVERIFY(p.stereo);
    QVERIFY(!p.complete && !p.extraFlag);
    // Compares pointers: unload() empties the same object instead of replacing it, so a holder of
    // the face sees it become empty and invalid.
    QCOMPARE(p.faces[3], oldFace);
    QVERIFY(oldFace->isEmpty());
    QVERIFY(!oldFace->isValid());
    QVERIFY(p.faceData[3].isEmpty() && !p.faceCompanions[3]);

    // reset returns to type 0 with new empty images and announces it.
    fillFace(p.faces[3], 16, 3);
    // The spy has to exist before reset() runs, because it records only signals emitted after its
    // construction.
    QSignalSpy invalid(&p, &HlvPanorama::imageInvalid);
    p.faceData[0] = "bytes";
    p.reset();
    QCOMPARE(invalid.count(), 1);
    QCOMPARE(p.panoramaType(), 0);
    QCOMPARE(p.stereoFormat(), 0);
    QVERIFY(!p.stereo);
    // Unlike unload(), reset() puts a new object in the slot. The old one must still end up
    // invalid, since other holders may have kept it.
    QVERIFY(p.faces[3] != oldFace);
    QVERIFY(!oldFace->isValid());
    QVERIFY(p.faces[3]->isEmpty() && p.faceData[0].isEmpty());

    // newCubeFaceImages replaces faces 0-5 only.
    const FhTiledImageSPtr seventh = p.faces[7];
    const FhTiledImageSPtr second = p.faces[1];
    p.newCubeFaceImages();
    QVERIFY(p.faces[1] != second);
    QCOMPARE(p.faces[7], seventh);
}

void TestPanorama::fileTime()
{
    HlvPanorama p;
    p.setPanoramaType(2);
    const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1000000);
    for (int i = 0; i < 12; ++i) {
        fillFace(p.faces[size_t(i)], 8, 3);
        // Face 4 is 50 s newer and face 9 is 500 s newer than the rest. The latest time counts, so
        // mono gives t0 + 50 from faces 0 to 5 and stereo gives t0 + 500 from all twelve.
        p.faces[size_t(i)]->setFileTime(t0.addSecs(i == 4 ? 50 : (i == 9 ? 500 : 0)));
    }
    QCOMPARE(p.imageFileTime(), t0.addSecs(50));
    p.stereo = true;
    QCOMPARE(p.imageFileTime(), t0.addSecs(500));
    // From here the time must come from the primary image, not from the later times set on the
    // faces.
    p.setPanoramaType(1);
    p.primaryImage()->create(8, 4, 1, FhColorF(0, 0, 0, 1));
    p.primaryImage()->setFileTime(t0);
    QCOMPARE(p.imageFileTime(), t0);
}

void TestPanorama::clampViews_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("imageSize");
    QTest::addColumn<double>("hfov");
    QTest::addColumn<double>("aspect");
    QTest::addColumn<bool>("fitWidth");
    QTest::addColumn<QList<double>>("view");    // pan, tilt, fov
    QTest::addColumn<QList<double>>("limits");  // min pan, max pan, min tilt, max tilt, max fov
    QTest::addColumn<QList<double>>("expected"); // pan, tilt, fov (nan: only bounded, see below)
    // A nan in expected makes clampViews() skip that comparison.
    const double nan = qQNaN();
    const QList<double> full{-180, 180, -90, 90, 170};
    // The view reaches from 125 to 215 degrees and so crosses the seam at 180. A full turn has no
    // edge to stop at, so pan 170 is kept.
    QTest::newRow("full-sphere-never-clamps-pan") << 1 << QSize(4000, 2000) << 360.0 << 1.5 << false
                                                  << QList<double>{170, 0, 90} << full
                                                  << QList<double>{170, 0, 90};
    QTest::newRow("full-sphere-reaches-the-zenith") << 1 << QSize(4000, 2000) << 360.0 << 1.5 << false
                                                    << QList<double>{0, 90, 60} << full
                                                    << QList<double>{0, 90, 60};
    QTest::newRow("full-sphere-limits-fov") << 1 << QSize(4000, 2000) << 360.0 << 1.5 << false
                                            << QList<double>{0, 0, 175} << full << QList<double>{0, 0, 170};
    // Flat images are measured in units where the image height is 100 and fov is the visible
    // height. The width is then 199.998 units, which fits a 16:9 view at a fov of 112.4989. A
    // plain 1000 would give 112.5 and miss the 1e-3 tolerance. The view is now taller than the
    // image, so tilt 30 falls back to 0.
    QTest::newRow("flat-fit-width-grows-beyond-100") << 4 << QSize(2000, 1000) << 360.0 << 16.0 / 9.0 << true
                                                     << QList<double>{0, 30, 130} << QList<double>{-180, 180, -90, 90, 1e6}
                                                     << QList<double>{0, 0, 100 * (2000 / 1000.01) / (16.0 / 9.0)};
    // Without fitWidth the limit is the smaller of 100 and the width fit, here min(100, 112.5).
    QTest::newRow("flat-without-fit-stops-at-100") << 4 << QSize(2000, 1000) << 360.0 << 16.0 / 9.0 << false
                                                   << QList<double>{0, 0, 130} << QList<double>{-180, 180, -90, 90, 1e6}
                                                   << QList<double>{0, 0, 100};
    // The other side of that minimum: at aspect 4 the width already fits at 49.9995, so 70 is cut
    // to that.
    QTest::newRow("flat-without-fit-stops-at-fit") << 4 << QSize(2000, 1000) << 360.0 << 4.0 << false
                                                   << QList<double>{0, 0, 70} << QList<double>{-180, 180, -90, 90, 1e6}
                                                   << QList<double>{0, 0, 100 * (2000 / 1000.01) / 4.0};
    // A fov of 60 at aspect 4 would be 240 units wide against about 200 of image. That leaves no
    // room to pan, so pan goes to 0.
    QTest::newRow("flat-wide-view-centres-pan") << 4 << QSize(2000, 1000) << 360.0 << 4.0 << false
                                                << QList<double>{20, 0, 60} << QList<double>{-180, 180, -90, 90, 1e6}
                                                << QList<double>{0, nan, nan};
    // The centre plus half the view must stay inside the image: pan stops at 99.999 - 10 = 89.999
    // and tilt at 50 - 10 = 40.
    QTest::newRow("flat-pan-stops-at-the-edge") << 4 << QSize(2000, 1000) << 360.0 << 1.0 << false
                                                << QList<double>{95, 48, 20} << QList<double>{-180, 180, -90, 90, 1e6}
                                                << QList<double>{50 * (2000 / 1000.01) - 10, 40, 20};
    // Pan is bounded by the type 3 check in clampViews() instead of an exact value: with a half
    // range of 60 and a fov of 10 it may not pass 55.
    QTest::newRow("cylinder-120-limits-pan-right") << 3 << QSize(1200, 3000) << 120.0 << 1.0 << false
                                                   << QList<double>{100, 0, 10} << full << QList<double>{nan, 0, 10};
    QTest::newRow("cylinder-120-limits-pan-left") << 3 << QSize(1200, 3000) << 120.0 << 1.0 << false
                                                  << QList<double>{-100, 0, 10} << full << QList<double>{nan, 0, 10};
    // The 120 degrees limit the horizontal angle, while fov is vertical. At aspect 2 the limit is
    // 2 * atan(tan(60) / 2) = 81.79, so 160 is cut to that.
    QTest::newRow("cylinder-120-limits-fov-by-aspect") << 3 << QSize(1200, 3000) << 120.0 << 2.0 << false
                                                       << QList<double>{0, 0, 160} << full
                                                       << QList<double>{0, 0, 2 * atanDeg(tanDeg(60) / 2)};
}

void TestPanorama::clampViews()
{
    QFETCH(int, type);
    QFETCH(QSize, imageSize);
    QFETCH(double, hfov);
    QFETCH(double, aspect);
    QFETCH(bool, fitWidth);
    QFETCH(QList<double>, view);
    QFETCH(QList<double>, limits);
    QFETCH(QList<double>, expected);
    HlvPanorama p;
    p.setPanoramaType(type);
    p.cylinderHfov = hfov;
    p.primaryImage()->create(imageSize.width(), imageSize.height(), 1, FhColorF(0, 0, 0, 1));
    // The fourth value is a marker that clampViews() must leave at 7; it is checked after the
    // call.
    HlvPanoramaView v{view[0], view[1], view[2], 7.0};
    // The limits are listed in pairs, min then max, while the view runs pan, tilt, fov; hence the
    // indices 0 and 2 here and 1, 3 and 4 for the maximum.
    const HlvPanoramaView minView{limits[0], limits[2], 0.0, 0.0};
    const HlvPanoramaView maxView{limits[1], limits[3], limits[4], 0.0};
    p.clampViews(v, minView, maxView, aspect, fitWidth);
    const QString got = QStringLiteral("pan %1 tilt %2 fov %3").arg(v.pan).arg(v.tilt).arg(v.fov);
    if (!std::isnan(expected[0]))
        QVERIFY2(std::fabs(v.pan - expected[0]) < 1e-3, qPrintable(got));
    if (!std::isnan(expected[1]))
        QVERIFY2(std::fabs(v.tilt - expected[1]) < 1e-3, qPrintable(got));
    if (!std::isnan(expected[2]))
        QVERIFY2(std::fabs(v.fov - expected[2]) < 1e-3, qPrintable(got));
    QCOMPARE(v.extra, 7.0);
    if (type == 3) // the whole view stays within the cylinder's -60 .. +60
        QVERIFY2(v.pan + v.fov / 2 <= 60.0 + 1e-6 && v.pan - v.fov / 2 >= -60.0 - 1e-6, qPrintable(got));
    // A range worked out by hand, independent of the formula in the data row: 200 / 1.7778 is
    // about 112.5.
    if (QByteArray(QTest::currentDataTag()) == "flat-fit-width-grows-beyond-100")
        QVERIFY(v.fov > 112.0 && v.fov < 113.0);
}

void TestPanorama::emptyPanoramaIsShared()
{
    const HlvPanoramaSPtr a = HlvPanorama::emptyPanorama();
    // Both calls must return the same object, so a change made through one pointer would show for
    // the other holder too.
    const HlvPanoramaSPtr b = HlvPanorama::emptyPanorama();
    QVERIFY(a);
    QCOMPARE(a.data(), b.data());
    QCOMPARE(a->panoramaType(), 2);
    // A set drops duplicates, so six entries at the end mean that no two faces share a colour at
    // the sampled pixel.
    QSet<quint32> colours;
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(a->faces[size_t(i)]->width(), 1024);
        QCOMPARE(a->faces[size_t(i)]->height(), 1024);
        QCOMPARE(a->faces[size_t(i)]->bytesPerChannel(), 1);
        QVERIFY(a->faces[size_t(i)]->isPinned());
        colours.insert(a->faces[size_t(i)]->pixelArgb(3, 3));
    }
    QCOMPARE(colours.size(), 6); // one colour per face
}

void TestPanorama::convertFov_data()
{
    QTest::addColumn<int>("projection");
    QTest::addColumn<double>("fov");
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("expected");
    // 2 * atan(2 * tan(30)) = 2 * atan(1.1547) = 98.2132: the factor scales the tangent of the
    // half angle, not the angle.
    QTest::newRow("rectilinear") << 0 << 60.0 << 2.0 << 98.2132;
    QTest::newRow("rectilinear-4") << 4 << 90.0 << 1.0 << 90.0;
    // Here the quarter angle is scaled: tan(30) * 0.5 = 0.2887, whose arctangent is 16.10 degrees,
    // and four times that is about 64.41.
    QTest::newRow("stereographic") << 9 << 120.0 << 0.5 << 4 * atanDeg(tanDeg(30) * 0.5);
    QTest::newRow("other-scales") << 12 << 100.0 << 0.75 << 75.0;
}

void TestPanorama::convertFov()
{
    QFETCH(int, projection);
    QFETCH(double, fov);
    QFETCH(double, factor);
    QFETCH(double, expected);
    // The leading :: is required, because inside the class the test function of the same name
    // hides the free function.
    QVERIFY(std::fabs(::convertFov(fov, projection, factor) - expected) < 1e-4);
}

QTEST_GUILESS_MAIN(TestPanorama)
#include "tst_panorama.moc"
