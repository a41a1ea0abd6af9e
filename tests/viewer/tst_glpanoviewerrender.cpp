// Rendered views read back from the framebuffer: every painter and display
// projection draws the pattern so that markers sit where the projection puts
// them (within 2 px) and the sample points off the pattern's edges have the
// pattern's colour. Needs an OpenGL context (run through run-gl-test.sh).

#include "glpanoloadworker.h"
#include "glpanoviewer.h"
#include "glpanoviewerpainterremap.h"
#include "fhimagehelpers.h"
#include "fhtilecache.h"
#include "uitestsupport.h"
#include "viewerpatterns.h"

#include <QColorSpace>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTest>

#include <QSurfaceFormat>

using namespace ViewerPatterns;

namespace {

// HALVORA_VIEWER_GLES=1 asks for an OpenGL ES 2.0 context (EGL on X), so the
// ES shader texts and the 8-bit upload road run for real. The format has to
// be the default before the application object exists.
const bool requestES = [] {
    // An unset or non-numeric variable reads as 0, so the run stays on the platform's default
    // format unless the value is exactly 1. The result lands in requestES, which initTestCase()
    // holds against the context really obtained.
    if (qEnvironmentVariableIntValue("HALVORA_VIEWER_GLES") != 1)
        return false;
    // Qt's xcb plugin picks its GL integration as it loads, so this has to be set during static
    // initialisation, ahead of the application object that QTEST_MAIN creates.
    qputenv("QT_XCB_GL_INTEGRATION", "xcb_egl");
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGLES);
    format.setVersion(2, 0);
    QSurfaceFormat::setDefaultFormat(format);
    return true;
}();

// What makePanorama() builds. Tests fill it by position, as in Form{type, size, hfov, bytes}, so
// the order of the fields is part of its use.
struct Form
{
    int type = 1;
    // Pixel width of an equirectangular or cylinder image, but the edge length of each face for a
    // cube.
    int size = 2048;
    // Read only for cylinders; the other types ignore it.
    double hfov = 360.0;
    // The float rows of the tests pass 4 here, the wide gamut rows 1 or 2.
    int bytesPerChannel = 1;
};

HlvPanoramaSPtr makePanorama(const Form &form, const QList<Marker> &ms)
{
    HlvPanoramaSPtr p(new HlvPanorama);
    p->setPanoramaType(form.type);
    // The cube form fills the six face images the panorama already holds and returns without
    // setting a primary image; the other types share the path below, with one image each.
    if (form.type == HlvPanorama::TypeCubeFaces) {
        for (int f = 0; f < 6; ++f)
            p->faces[size_t(f)]->fromQImage(cubeFace(f, form.size, ms), form.bytesPerChannel);
        return p;
    }
    FhTiledImageSPtr image(new FhTiledImage);
    if (form.type == HlvPanorama::TypeCylindrical) {
        p->cylinderHfov = form.hfov;
        // The height shrinks with the angle covered so that pixels stay square on the cylinder:
        // 2048 px over 360 degrees gives 568 rows, 1536 px over 120 degrees gives 1280. Both reach
        // the same tilt.
        const int height = int(form.size * 100.0 / form.hfov); // about +-41 degrees of tilt
        image->fromQImage(cylinder(form.size, height, form.hfov, ms), form.bytesPerChannel);
    } else {
        image->fromQImage(equirectangular(form.size, ms), form.bytesPerChannel);
    }
    p->setPrimaryImage(image);
    return p;
}

// Paints until the uploads have settled, then reads the frame back.
QImage settle(GlPanoViewer &viewer, int frames = 30)
{
    QImage frame;
    // Each grab paints a new frame and only the last is kept. The count is fixed and nothing here
    // looks at the caches, which suits tests where some tiles are meant to stay without a texture;
    // settleUploads() is the variant that checks.
    for (int i = 0; i < frames; ++i)
        frame = viewer.grabFramebuffer();
    return frame.convertToFormat(QImage::Format_RGB32);
}

// Whether every tile the view wants has its texture.
bool everyWantedTileUploaded(GlPanoViewer &viewer)
{
    // The caches are locked one after the other, so the answer is no snapshot across all faces.
    // Entries without a tile are passed over, and an empty cache counts as uploaded, which is why
    // settleUploads() also asks for two equal frames.
    for (FaceTextureCache &cache : viewer.faceCaches) {
        QMutexLocker locker(&cache.mutex);
        for (const TileTextureEntry *e : std::as_const(cache.entries))
            if (e->wanted && e->tile && e->texture == 0)
                return false;
    }
    return true;
}

// Paints until the uploads have settled: two frames alike, both drawn once
// every tile the view wants had its texture (at most the frames settle()
// paints), then reads the last back.
QImage settleUploads(GlPanoViewer &viewer, int frames = 30)
{
    QImage last;
    bool lastUploaded = false;
    // At least two frames are painted, since lastUploaded starts false. Suppose a texture arrives
    // just after frame 5 was drawn: frame 5 counts as uploaded but lacks the tile, frame 6 shows
    // it and differs, and frame 7 equals frame 6 and ends the loop. When the frames run out the
    // last one is returned all the same, and the caller's own checks judge it.
    for (int i = 0; i < frames; ++i) {
        const QImage frame = viewer.grabFramebuffer();
        const bool uploaded = everyWantedTileUploaded(viewer);
        // Compared before last is overwritten below. The two flags come first so that the pixel by
        // pixel comparison runs only when it can decide something.
        const bool settled = lastUploaded && uploaded && frame == last;
        last = frame;
        lastUploaded = uploaded;
        if (settled)
            break;
    }
    return last.convertToFormat(QImage::Format_RGB32);
}

// Result of comparePattern(). A caller should look at samples as well as matching, because zero of
// zero would satisfy a percentage test.
struct Check
{
    int samples = 0;
    int matching = 0;
    // The first miss in scan order, top row first, not the one furthest off; empty while
    // everything matches.
    QString worst;
};

// Sample points of a 24-pixel grid away from pattern edges and markers.
Check comparePattern(const QImage &frame, const View &v, const QList<Marker> &ms, double gammaPower = 1.0)
{
    Check c;
    // Starting half a step in keeps the samples off the frame's border. A 640 x 480 frame offers
    // 27 columns by 20 rows, 540 candidates, before edges and markers take their share.
    for (int y = 12; y < frame.height(); y += 24) {
        for (int x = 12; x < frame.width(); x += 24) {
            const Vec d = pixelDirection(v, x, y);
            // Close to a sector edge, filtering mixes two colours and a sub-pixel shift picks the
            // other one, so such a point would say nothing about the drawing.
            if (equiMargin(d) < 1.5)
                continue;
            bool nearMarker = false;
            // Being near one marker is enough to drop the point: the marker covers the pattern
            // there, and the extra 1.5 keeps its blurred rim out too.
            for (const Marker &m : ms)
                nearMarker |= angleBetween(d, direction(m.pan, m.tilt)) < MarkerRadius + 1.5;
            if (nearMarker)
                continue;
            // The wanted colour follows from the direction alone, so the same check serves
            // equirectangular, cylinder and cube sources and every projection that
            // pixelDirection() knows.
            QColor want = equiColor(d);
            // The power is applied to channels scaled to 0..1 and the result is cut to an integer:
            // 128 with a power of 2 becomes 64. Skipping the step at 1.0 keeps the pattern's exact
            // values.
            if (gammaPower != 1.0)
                want = QColor(int(255 * std::pow(want.redF(), gammaPower)), int(255 * std::pow(want.greenF(), gammaPower)),
                              int(255 * std::pow(want.blueF(), gammaPower)));
            ++c.samples;
            const QColor got(frame.pixel(x, y));
            if (near(got, want, 12))
                ++c.matching;
            else if (c.worst.isEmpty())
                c.worst = QStringLiteral("(%1,%2) got %3 want %4").arg(x).arg(y).arg(got.name(), want.name());
        }
    }
    return c;
}

} // namespace

// Each test builds its own panorama and viewer and reaches into the viewer's caches, loader and
// video fields to see what a frame alone cannot show. The tile cache is one instance for the whole
// process, so a test that lowers its memory hint has to put it back for those after it.
class TestGlPanoViewerRender : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before the other slots and skips them when it fails, so a machine without a
    // usable context gives one clear failure.
    void initTestCase();
    void projectionsPutMarkersWhereTheyBelong_data();
    void projectionsPutMarkersWhereTheyBelong();
    void blendedProjectionKeepsTheCentre();
    void wideGamutPanoramaShowsSrgb_data();
    void wideGamutPanoramaShowsSrgb();
    void flatImageFollowsPanAndZoom_data();
    void flatImageFollowsPanAndZoom();
    void emptyPanoramaShowsGlInformation();
    void swappedTilesComeBackThroughTheLoader();
    void destroyingWhileLoadingEnds();
    void overlayPrimitivesDraw();
    void videoFrameReplacesTheTiles_data();
    void videoFrameReplacesTheTiles();

private:
    // The caller owns the returned viewer. Of the view only width and height are used; pan, tilt,
    // fov and projection are left for the test to set.
    GlPanoViewer *makeViewer(const View &v);
};

void TestGlPanoViewerRender::initTestCase()
{
    GlPanoViewer probe;
    probe.resize(64, 64);
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    // QOpenGLWidget sets up its context lazily, so the probe has to be shown and painted before
    // its context and GL functions are looked at.
    probe.grabFramebuffer();
    QVERIFY2(probe.context() && probe.context()->isValid() && probe.gl, "no OpenGL context");
    qInfo() << "GL:" << reinterpret_cast<const char *>(probe.gl->glGetString(GL_RENDERER))
            << reinterpret_cast<const char *>(probe.gl->glGetString(GL_VERSION));
    // Catches a platform that ignored the requested format: without it an ES run could pass on
    // desktop GL without ever touching the ES paths.
    QCOMPARE(probe.isOpenGLES(), requestES);
}

GlPanoViewer *TestGlPanoViewerRender::makeViewer(const View &v)
{
    auto *viewer = new GlPanoViewer;
    // The fixed size makes the grabbed frame match the pixel coordinates the tests compute, given
    // a device pixel ratio of 1.
    viewer->setFixedSize(v.width, v.height);
    viewer->show();
    // QVERIFY leaves its function with a plain return and so cannot stand in one that returns a
    // pointer; a window that is not exposed is only logged here, and the caller's checks on the
    // frame decide.
    if (!QTest::qWaitForWindowExposed(viewer))
        qWarning() << "window not exposed";
    return viewer;
}

void TestGlPanoViewerRender::projectionsPutMarkersWhereTheyBelong_data()
{
    // The first four columns fill a Form, the rest the view. By the row names, type 1 is
    // equirectangular, 2 cube and 3 cylinder, and projection 4 is rectilinear, 9 stereographic and
    // 12 fisheye. QFETCH needs the same C++ types as declared here, hence 360.0 rather than 360 in
    // the rows.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("hfov");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("projection");
    QTest::addColumn<double>("fov");
    QTest::addColumn<double>("pan");
    QTest::addColumn<double>("tilt");
    QTest::newRow("equirectangular-rectilinear") << 1 << 2048 << 360.0 << 1 << 4 << 90.0 << 20.0 << 10.0;
    QTest::newRow("equirectangular-fisheye") << 1 << 2048 << 360.0 << 1 << 12 << 150.0 << -30.0 << 20.0;
    QTest::newRow("equirectangular-stereographic") << 1 << 2048 << 360.0 << 1 << 9 << 140.0 << 100.0 << -5.0;
    QTest::newRow("equirectangular-seam-behind") << 1 << 2048 << 360.0 << 1 << 4 << 80.0 << 180.0 << 0.0;
    QTest::newRow("equirectangular-float") << 1 << 1024 << 360.0 << 4 << 4 << 90.0 << -60.0 << 5.0;
    QTest::newRow("equirectangular-float-fisheye") << 1 << 1024 << 360.0 << 4 << 12 << 120.0 << 45.0 << 0.0;
    QTest::newRow("cylinder-360-rectilinear") << 3 << 2048 << 360.0 << 1 << 4 << 70.0 << 40.0 << 0.0;
    // The views of the partial cylinder are narrower than the image: 60 degrees at pan 10 spans
    // pans -20 to 40 along the centre row, and the next row's 70 degrees at pan -10 spans -45 to
    // 25. A wider view would look past the picture, where there is no pattern to compare.
    QTest::newRow("cylinder-120-rectilinear") << 3 << 1536 << 120.0 << 1 << 4 << 60.0 << 10.0 << 0.0;
    QTest::newRow("cylinder-120-fisheye") << 3 << 1536 << 120.0 << 1 << 12 << 70.0 << -10.0 << 0.0;
    QTest::newRow("cube-rectilinear") << 2 << 1024 << 360.0 << 1 << 4 << 90.0 << 30.0 << 20.0;
    QTest::newRow("cube-fisheye") << 2 << 1024 << 360.0 << 1 << 12 << 160.0 << -120.0 << 40.0;
    QTest::newRow("cube-stereographic") << 2 << 1024 << 360.0 << 1 << 9 << 150.0 << 75.0 << -50.0;
}

void TestGlPanoViewerRender::projectionsPutMarkersWhereTheyBelong()
{
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(double, hfov);
    QFETCH(int, bytes);
    QFETCH(int, projection);
    QFETCH(double, fov);
    QFETCH(double, pan);
    QFETCH(double, tilt);
    View v{pan, tilt, fov, projection, 640, 480};
    // The markers are placed relative to the view's own direction, so each row finds them in its
    // frame whatever its pan and tilt.
    const QList<Marker> ms = markers(pan, tilt);
    HlvPanoramaSPtr p = makePanorama(Form{type, size, hfov, bytes}, ms);
    std::unique_ptr<GlPanoViewer> viewer(makeViewer(v));
    // Expected positions are computed from v, so the viewer has to take these values as given; the
    // limit checks go off before the first of them is set.
    viewer->setCheckLimitsEnabled(false);
    viewer->setupPanorama(p);
    viewer->setGammaExposure(1.0, 0.0);
    viewer->setProjection(projection, 0, 1.0);
    viewer->setFov(fov);
    viewer->setPan(pan);
    viewer->setTilt(tilt);
    const QImage frame = settleUploads(*viewer);
    FhTest::saveScreenshot(viewer.get(), QStringLiteral("viewer-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    for (const Marker &m : ms) {
        const auto expected = windowPosition(v, direction(m.pan, m.tilt));
        // The position is optional and is dereferenced below, so a marker with no place in the
        // window has to end the test here.
        QVERIFY(expected);
        int count = 0;
        const QPointF got = centroidOf(frame, m.colour, 16, &count);
        // The pixel count comes before the position: the centroid of no pixels, or of a few stray
        // ones, would mean nothing.
        QVERIFY2(count > 10, qPrintable(QStringLiteral("marker %1 not seen").arg(m.colour.name())));
        const QPointF miss = got - *expected;
        QVERIFY2(std::fabs(miss.x()) <= 2.0 && std::fabs(miss.y()) <= 2.0,
                 qPrintable(QStringLiteral("marker %1 at (%2, %3), expected (%4, %5)")
                                .arg(m.colour.name())
                                .arg(got.x())
                                .arg(got.y())
                                .arg(expected->x())
                                .arg(expected->y())));
    }
    // Markers prove the geometry at a few points; the pattern covers the rest of the frame, such
    // as a missing or misplaced tile between them.
    const Check c = comparePattern(frame, v, ms);
    QVERIFY(c.samples > 100);
    // Integer arithmetic: with 540 samples 534 must match, so six may miss. The check above on the
    // number of samples keeps an almost empty comparison from passing.
    QVERIFY2(c.matching >= c.samples * 99 / 100,
             qPrintable(QStringLiteral("%1 of %2 match; first miss %3").arg(c.matching).arg(c.samples).arg(c.worst)));
}

void TestGlPanoViewerRender::blendedProjectionKeepsTheCentre()
{
    // Halfway between rectilinear and fisheye: the footprints are widened,
    // every pixel is covered and the view's centre still shows its direction.
    View v{10.0, 0.0, 100.0, 12, 640, 480};
    // One marker, exactly at the view's centre. Both projections map that direction to the middle
    // of the window, so a blend of them must leave it at (320, 240), while a marker elsewhere
    // would move with the blend factor.
    const QList<Marker> ms{{10.0, 0.0, QColor(0, 255, 0)}};
    HlvPanoramaSPtr p = makePanorama(Form{1, 2048, 360.0, 1}, ms);
    std::unique_ptr<GlPanoViewer> viewer(makeViewer(v));
    viewer->setCheckLimitsEnabled(false);
    viewer->setupPanorama(p);
    viewer->setFov(100.0);
    viewer->setPan(10.0);
    // Projections 12 and 4 mixed half and half; the other tests pass 0 and 1.0 here to get a
    // single projection.
    viewer->setProjection(12, 4, 0.5);
    const QImage frame = settleUploads(*viewer);
    FhTest::saveScreenshot(viewer.get(), QStringLiteral("viewer-blend-rectilinear-fisheye"));
    int count = 0;
    const QPointF centre = centroidOf(frame, QColor(0, 255, 0), 16, &count);
    QVERIFY(count > 10);
    QVERIFY(std::fabs(centre.x() - 320.0) <= 2.0 && std::fabs(centre.y() - 240.0) <= 2.0);
    // Gaps between footprints would show as black pixels. Every eighth pixel each way gives 4800
    // probes, and none may be darker than 8, which works only while the pattern itself has no
    // colour that dark.
    int black = 0;
    for (int y = 0; y < frame.height(); y += 8)
        for (int x = 0; x < frame.width(); x += 8)
            black += qGray(frame.pixel(x, y)) < 8 ? 1 : 0;
    QCOMPARE(black, 0);
}

// A panorama in Adobe RGB or ProPhoto shows the sRGB colours its tour shows,
// at 8 and 16 bits a channel.
void TestGlPanoViewerRender::wideGamutPanoramaShowsSrgb_data()
{
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("bytesPerChannel");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("projection");
    // The enum values travel as int, matching the column type, and are cast back to a named colour
    // space in the test.
    QTest::newRow("adobe-rgb-8-bit") << int(QColorSpace::AdobeRgb) << 1 << int(HlvPanorama::TypeEquirectangular) << 4;
    QTest::newRow("adobe-rgb-16-bit") << int(QColorSpace::AdobeRgb) << 2 << int(HlvPanorama::TypeEquirectangular) << 4;
    QTest::newRow("prophoto-8-bit") << int(QColorSpace::ProPhotoRgb) << 1 << int(HlvPanorama::TypeEquirectangular) << 4;
    // A fisheye view of cube faces is drawn from a remapped cube texture.
    QTest::newRow("cube-faces-fisheye") << int(QColorSpace::AdobeRgb) << 1 << int(HlvPanorama::TypeCubeFaces) << 12;
}
void TestGlPanoViewerRender::wideGamutPanoramaShowsSrgb()
{
    QFETCH(int, space);
    QFETCH(int, bytesPerChannel);
    QFETCH(int, type);
    QFETCH(int, projection);
    // A uniform colour takes geometry and filtering out of the test, so one pixel at the centre is
    // enough. The colour is strong enough for the conversion to show: read as Adobe RGB its red of
    // 120 becomes roughly 50 in sRGB, far outside the tolerance of 10.
    const QColor raw(120, 200, 60);
    const QColorSpace wide{QColorSpace::NamedColorSpace(space)};
    const QColor expected = wide.transformationToColorSpace(QColorSpace(QColorSpace::SRgb)).map(raw);
    HlvPanoramaSPtr p(new HlvPanorama);
    p->setPanoramaType(type);
    if (type == HlvPanorama::TypeCubeFaces) {
        QImage face(512, 512, QImage::Format_RGB32);
        face.fill(raw);
        for (int f = 0; f < 6; ++f) {
            p->faces[size_t(f)]->fromQImage(face, bytesPerChannel);
            // The fill writes plain numbers and the profile alone says which space they are in.
            // Each face is an image of its own and so needs its own profile.
            p->faces[size_t(f)]->setIccProfile(wide.iccProfile());
        }
    } else {
        QImage pixels(1024, 512, QImage::Format_RGB32);
        pixels.fill(raw);
        FhTiledImageSPtr image(new FhTiledImage);
        image->fromQImage(pixels, bytesPerChannel);
        image->setIccProfile(wide.iccProfile());
        p->setPrimaryImage(image);
    }
    View v{0.0, 0.0, 90.0, projection, 320, 240};
    std::unique_ptr<GlPanoViewer> viewer(makeViewer(v));
    viewer->setCheckLimitsEnabled(false);
    viewer->setupPanorama(p);
    viewer->setProjection(projection, 0, 1.0);
    viewer->setFov(90.0);
    const QImage frame = settleUploads(*viewer);
    FhTest::saveScreenshot(viewer.get(), QStringLiteral("viewer-wide-gamut-%1").arg(QTest::currentDataTag()));
    const QColor seen = frame.pixelColor(160, 120);
    QVERIFY2(near(seen, expected, 10), qPrintable(QStringLiteral("shown %1, sRGB %2").arg(seen.name(), expected.name())));
}

void TestGlPanoViewerRender::flatImageFollowsPanAndZoom_data()
{
    QTest::addColumn<double>("fov");
    QTest::addColumn<double>("pan");
    QTest::addColumn<double>("tilt");
    // For a flat image the fov is a zoom: 100 shows the full height, 40 shows four tenths of it
    // and 12 about an eighth.
    QTest::newRow("whole-height") << 100.0 << 0.0 << 0.0;
    QTest::newRow("zoomed-panned") << 40.0 << 30.0 << -10.0;
    QTest::newRow("deep-zoom-fine-level") << 12.0 << -60.0 << 20.0;
}

void TestGlPanoViewerRender::flatImageFollowsPanAndZoom()
{
    QFETCH(double, fov);
    QFETCH(double, pan);
    QFETCH(double, tilt);
    // A 3000 x 1500 image of 100-pixel bands with markers at known pixels.
    const int W = 3000, H = 1500;
    QImage image(W, H, QImage::Format_ARGB32);
    // Blocks of 100 x 100 pixels. The colour index goes up by 1 to the right and by 3 downwards,
    // modulo 8, so blocks sharing a side never have the same index: pixel (1500, 750) gives 15 +
    // 21 = 36, index 4.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            image.setPixel(x, y, sectorColours()[((x / 100) + 3 * (y / 100)) % 8].rgba());
    const QList<QPair<QPoint, QColor>> marks{{QPoint(1500, 750), QColor(0, 255, 0)},
                                             {QPoint(1000, 500), QColor(0, 0, 255)},
                                             {QPoint(2000, 1000), QColor(128, 0, 0)},
                                             {QPoint(500, 1100), QColor(255, 255, 255)},
                                             {QPoint(1100, 900), QColor(255, 0, 255)},
                                             {QPoint(2400, 450), QColor(0, 255, 255)}};
    // Each mark is a 13 x 13 square centred on its pixel, so its centroid is that pixel. The marks
    // lie well over 6 pixels inside the image, which keeps the writes in range.
    for (const auto &mk : marks)
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx)
                image.setPixel(mk.first + QPoint(dx, dy), mk.second.rgba());
    HlvPanoramaSPtr p(new HlvPanorama);
    p->setPanoramaType(HlvPanorama::TypeFlat);
    FhTiledImageSPtr tiled(new FhTiledImage);
    tiled->fromQImage(image, 1);
    p->setPrimaryImage(tiled);
    const int vw = 640, vh = 480;
    std::unique_ptr<GlPanoViewer> viewer(makeViewer(View{0, 0, 0, 4, vw, vh}));
    viewer->setupPanorama(p);
    viewer->setCheckLimitsEnabled(false);
    viewer->setFov(fov);
    viewer->setPanUnwrapped(pan);
    viewer->setTilt(tilt);
    // The positions below are computed from the requested values, so a clamped fov or a wrapped
    // pan should fail here and not as a puzzling marker offset.
    QCOMPARE(viewer->currentView.fov, fov);
    QCOMPARE(viewer->currentView.pan, pan);
    const QImage frame = settleUploads(*viewer);
    FhTest::saveScreenshot(viewer.get(), QStringLiteral("viewer-flat-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    int seen = 0;
    for (const auto &mk : marks) {
        // Image units: x = (2X - W) / H, y = -(2Y - H) / H; the view is an
        // orthographic window of half height fov / 100, moved by pan / 50.
        const double o = fov / 100.0, a = double(vw) / vh;
        // Traced for fov 40, pan 30, tilt -10 and the mark at (1100, 900): ux = -800 / 1500 + 0.6
        // = 0.067 and uy = -0.2 + 0.2 = 0. With o = 0.4 and a = 4/3 that is 0.125 of the half
        // width to the right, so (360, 240).
        const double ux = (2.0 * mk.first.x() - W) / H + pan / 50.0;
        const double uy = -(2.0 * mk.first.y() - H) / H - tilt / 50.0;
        const QPointF expected(vw / 2.0 + ux / (a * o) * vw / 2.0, vh / 2.0 - uy / o * vh / 2.0);
        // Marks outside the window or close to its border are skipped, since a mark cut by the
        // border would pull its centroid inwards.
        if (expected.x() < 10 || expected.y() < 10 || expected.x() > vw - 10 || expected.y() > vh - 10)
            continue;
        int count = 0;
        const QPointF got = centroidOf(frame, mk.second, 16, &count);
        // The bound is lower than for the sphere markers: at full height 1500 rows shrink to 480,
        // so a mark covers only about 4 x 4 pixels and its rim is blended with the band behind.
        QVERIFY2(count > 4, qPrintable(mk.second.name()));
        QVERIFY2(std::fabs(got.x() - expected.x()) <= 2.0 && std::fabs(got.y() - expected.y()) <= 2.0,
                 qPrintable(QStringLiteral("marker at (%1, %2), expected (%3, %4)")
                                .arg(got.x())
                                .arg(got.y())
                                .arg(expected.x())
                                .arg(expected.y())));
        ++seen;
    }
    // Zoomed views leave most marks outside; this makes sure that the loop compared at least one.
    QVERIFY(seen >= 1);
    // Screen to panorama agrees with the drawing: 100 px right is pan - fov/480*100.
    double sp = 0, st = 0;
    // Pan moves the image and not a camera, hence the minus sign: with fov 40 and pan 30, 100
    // pixels to the right is 30 - 8.33 = 21.67.
    viewer->screenToPanorama(vw / 2 + 100, vh / 2, false, -1, sp, st);
    QVERIFY(std::fabs(sp - (pan - fov / vh * 100.0)) < 1e-3);
}

void TestGlPanoViewerRender::emptyPanoramaShowsGlInformation()
{
    std::unique_ptr<GlPanoViewer> viewer(makeViewer(View{}));
    HlvPanoramaSPtr broken(new HlvPanorama);
    broken->setPanoramaType(HlvPanorama::TypeEquirectangular);
    // A primary image is set but holds no pixels, so the panorama is there without being drawable.
    // The viewer is expected to bind the shared empty panorama in its place.
    broken->setPrimaryImage(FhTiledImageSPtr(new FhTiledImage));
    viewer->setupPanorama(broken);
    QCOMPARE(viewer->boundPanorama(), HlvPanorama::emptyPanorama());
    const QImage frame = settle(*viewer);
    FhTest::saveScreenshot(viewer.get(), QStringLiteral("viewer-empty-panorama"));
    // The placeholder faces cover the whole view (the cube map at first).
    int black = 0;
    for (int y = 0; y < frame.height(); y += 10)
        for (int x = 0; x < frame.width(); x += 10)
            black += qGray(frame.pixel(x, y)) < 4 ? 1 : 0;
    QCOMPARE(black, 0);
    QVERIFY(viewer->remapCubeTexture != 0);
    // Face 2 now carries the information text: it differs from a fresh placeholder.
    const QImage face2 = HlvPanorama::emptyPanorama()->faces[2]->toQImage().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = placeholderCubeFace(2).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(face2.size(), fresh.size());
    bool differs = false;
    // Only the bottom 14 rows and the first 200 columns are searched, and one differing pixel is
    // enough; what the text says is not checked.
    for (int y = face2.height() - 14; y < face2.height() && !differs; ++y)
        for (int x = 0; x < 200 && !differs; ++x)
            differs = face2.pixel(x, y) != fresh.pixel(x, y);
    QVERIFY(differs);
}

void TestGlPanoViewerRender::swappedTilesComeBackThroughTheLoader()
{
    // A small cache budget swaps the tiles out before the view asks for them;
    // with the loader stopped the GUI thread uploads none of them, once it
    // runs again they all arrive and the view is complete.
    FhTileCache &cache = FhTileCache::instance();
    // Remembered so that the process-wide cache gets its own budget back before the panorama is
    // shown.
    const int budget = cache.tileMemoryHint();
    View v{0.0, 0.0, 90.0, 4, 640, 480};
    const QList<Marker> ms = markers(0.0, 0.0);
    HlvPanoramaSPtr p = makePanorama(Form{1, 4096, 360.0, 1}, ms);
    std::unique_ptr<GlPanoViewer> viewer(makeViewer(v));
    // The first paint brings the viewer to the point where its load worker exists, which the next
    // check relies on.
    viewer->grabFramebuffer();
    QVERIFY(viewer->loadWorker);
    // The worker is halted before the tiles are swapped out, so it cannot bring any back in
    // between. The bounded wait turns a worker that does not end into a failure rather than a
    // hang.
    viewer->loadWorker->stop = true;
    QVERIFY(viewer->loadWorker->wait(2000));
    // The tiny hint counts only while trim() runs and pushes tiles out. The old budget returns at
    // once, otherwise tiles loaded later could be evicted again before they are drawn.
    cache.setTileMemoryHint(4);
    cache.trim();
    cache.setTileMemoryHint(budget);
    FhTiledImage *image = p->primaryImage().data();
    int swapped = 0;
    for (int i = 0; i < image->tileCount(); ++i)
        if (image->tile(i) && image->tile(i)->state() == FhTileState::Swapped)
            ++swapped;
    // Guards the premise: had trim() left the tiles in memory, the rest would pass without using
    // the loader.
    QVERIFY2(swapped > 10, qPrintable(QString::number(swapped)));
    viewer->setCheckLimitsEnabled(false);
    viewer->setupPanorama(p);
    viewer->setFov(90.0);
    // settle() and not settleUploads(), because with the worker halted the wanted tiles cannot all
    // get a texture.
    settle(*viewer, 20);
    int waiting = 0;
    {
        // The inner scope releases the mutex before the worker starts again and needs the cache.
        QMutexLocker locker(&viewer->faceCaches[0].mutex);
        for (TileTextureEntry *e : std::as_const(viewer->faceCaches[0].entries)) {
            if (e->tile->state() == FhTileState::Swapped) {
                QCOMPARE(e->texture, 0u); // never uploaded by the GUI thread
                ++waiting;
            }
        }
    }
    QVERIFY(waiting > 0);
    // The flag is still true from halting the worker, so it has to be cleared before the thread
    // starts anew.
    viewer->loadWorker->stop = false;
    viewer->loadWorker->start();
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            // The macro calls the lambda again until it returns true or 10 seconds pass. Every
            // attempt paints a frame first, which keeps the uploads moving, and takes the lock
            // only afterwards for the short look at the entries.
            viewer->grabFramebuffer();
            QMutexLocker locker(&viewer->faceCaches[0].mutex);
            for (TileTextureEntry *e : std::as_const(viewer->faceCaches[0].entries))
                if (e->wanted && e->texture == 0)
                    return false;
            return true;
        }(),
        10000);
    const QImage frame = settle(*viewer, 5);
    const Check c = comparePattern(frame, v, ms);
    QVERIFY(c.matching >= c.samples * 99 / 100);
}

void TestGlPanoViewerRender::destroyingWhileLoadingEnds()
{
    FhTileCache &cache = FhTileCache::instance();
    const int budget = cache.tileMemoryHint();
    HlvPanoramaSPtr p = makePanorama(Form{1, 4096, 360.0, 1}, {});
    cache.setTileMemoryHint(4);
    cache.trim();
    cache.setTileMemoryHint(budget);
    // A raw pointer, so that the delete below can be timed by itself. The panorama is held by p
    // and outlives the viewer.
    auto *viewer = makeViewer(View{});
    viewer->setupPanorama(p);
    viewer->grabFramebuffer(); // the loader now has swapped tiles to bring in
    viewer->grabFramebuffer();
    QElapsedTimer t;
    t.start();
    delete viewer;
    // The destructor has to end the loader with tiles still pending; waiting for the whole queue
    // instead would show up as a long delete.
    QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
}

void TestGlPanoViewerRender::overlayPrimitivesDraw()
{
    // A grid, a centre cross, a sphere disc and a rectangle over a flat
    // colour: each leaves its colour where its geometry says.
    class OverlayViewer : public GlPanoViewer
    {
    protected:
        void paintGL() override
        {
            // The panorama goes first; painted after the overlays it would cover them. Each group
            // of primitives sits between its own begin and end call.
            GlPanoViewer::paintGL();
            beginColor2D();
            // Counted from the bottom the rectangle covers rows 10 to 40, which are rows 440 to
            // 470 of the grabbed image. The check reads its centre, x = 30 and y = 480 - 25.
            fillRect2D(QRectF(10, 10, 40, 30), QColor(0, 255, 0), 1.0f); // bottom-left origin
            endColor2D();
            beginColor3D();
            drawSphereDisc(QColor(0, 0, 255, 255), 0.0, 0.0, 5.0f, 8, 1.0f, -1.0f);
            endColor3D();
            drawGrid(3, QColor(255, 255, 0));
        }
    } viewer;
    viewer.setFixedSize(640, 480);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    const QList<Marker> none;
    viewer.setupPanorama(makePanorama(Form{1, 1024, 360.0, 1}, none));
    viewer.setFov(90.0);
    const QImage frame = settle(viewer, 10);
    FhTest::saveScreenshot(&viewer, QStringLiteral("viewer-overlay-primitives"));
    // The rectangle: pixel rows counted from the bottom.
    QCOMPARE(QColor(frame.pixel(30, 480 - 25)), QColor(0, 255, 0));
    // The disc of 5 degrees round the centre (which also holds the red centre lines).
    QCOMPARE(QColor(frame.pixel(320 + 10, 240 + 10)), QColor(0, 0, 255));
    // Grid: red centre lines, yellow lines max(640, 480) / 4 = 160 px apart
    // (a line at x = 480 lights pixel column 479 or 480, whichever the
    // rasteriser picks).
    auto lineAt = [&frame](int x, int y, bool vertical, const QColor &c) {
        // Accepts the line on either of the two pixels that meet at the coordinate, but with its
        // exact colour, so a blended line does not count.
        const QColor a(frame.pixel(x, y));
        const QColor b(vertical ? frame.pixel(x - 1, y) : frame.pixel(x, y - 1));
        return a == c || b == c;
    };
    // Row 100 and column 100 are chosen off the crossing lines, so a match cannot come from a line
    // of the other direction. Horizontal lines lie at 240 - 160 = 80, and x = 400, halfway between
    // two vertical lines, proves that the spacing is not finer.
    QVERIFY(lineAt(320, 100, true, QColor(255, 0, 0)));
    QVERIFY(lineAt(480, 100, true, QColor(255, 255, 0)));
    QVERIFY(lineAt(160, 100, true, QColor(255, 255, 0)));
    QVERIFY(lineAt(100, 80, false, QColor(255, 255, 0)));
    QVERIFY(!lineAt(400, 100, true, QColor(255, 255, 0)));
}

void TestGlPanoViewerRender::videoFrameReplacesTheTiles_data()
{
    QTest::addColumn<int>("projection");
    QTest::addColumn<double>("fov");
    QTest::newRow("sphere-painter") << 4 << 90.0;
    QTest::newRow("remap-painter") << 12 << 140.0;
}

void TestGlPanoViewerRender::videoFrameReplacesTheTiles()
{
    // The frame is uploaded top row first, as the video source does, so it is
    // flipped; the panorama's own tiles show a different pattern (one grey).
    QFETCH(int, projection);
    QFETCH(double, fov);
    View v{-25.0, 10.0, fov, projection, 640, 480};
    const QList<Marker> ms = markers(v.pan, v.tilt);
    HlvPanoramaSPtr p(new HlvPanorama);
    p->setPanoramaType(HlvPanorama::TypeEquirectangular);
    FhTiledImageSPtr grey(new FhTiledImage);
    // Plain grey holds none of the marker colours, so any marker found later must come from the
    // video texture.
    QImage plain(1024, 512, QImage::Format_ARGB32);
    plain.fill(QColor(128, 128, 128));
    grey->fromQImage(plain, 1);
    p->setPrimaryImage(grey);
    std::unique_ptr<GlPanoViewer> viewer(makeViewer(v));
    viewer->setCheckLimitsEnabled(false);
    viewer->setupPanorama(p);
    viewer->setProjection(projection, 0, 1.0);
    viewer->setFov(fov);
    viewer->setPan(v.pan);
    viewer->setTilt(v.tilt);
    settle(*viewer, 5);
    // Taken once the tiles are in the cache, as the baseline for what the painters do to it during
    // video.
    const int entries = int(viewer->faceCaches[0].entries.size());
    QVERIFY(entries > 0);
    // RGBA8888 fixes the byte order in memory to that of GL_RGBA with GL_UNSIGNED_BYTE. At four
    // bytes a pixel the rows also meet GL's default unpack alignment.
    const QImage frameImage = equirectangular(2048, ms).convertToFormat(QImage::Format_RGBA8888);
    // Outside paintGL() no context can be assumed current, so raw GL calls need it made current
    // first.
    viewer->makeCurrent();
    GLuint texture = 0;
    viewer->gl->glGenTextures(1, &texture);
    viewer->gl->glBindTexture(GL_TEXTURE_2D, texture);
    viewer->gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, frameImage.width(), frameImage.height(), 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, frameImage.constBits());
    viewer->doneCurrent();
    // The viewer only borrows the texture; the test created it and deletes it at the end.
    viewer->videoTexture = texture;
    viewer->videoFrameFlipped = true;
    const QImage frame = settle(*viewer, 3);
    FhTest::saveScreenshot(viewer.get(), QStringLiteral("viewer-video-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    // The sphere painter leaves the cache alone while a video frame is shown;
    // the remap painter keeps pruning it, so only its pinned tiles stay.
    if (projection == 4) {
        QCOMPARE(int(viewer->faceCaches[0].entries.size()), entries);
    } else {
        for (TileTextureEntry *e : std::as_const(viewer->faceCaches[0].entries))
            QVERIFY(e->pinned);
    }
    for (const Marker &m : ms) {
        const auto expected = windowPosition(v, direction(m.pan, m.tilt));
        int count = 0;
        const QPointF got = centroidOf(frame, m.colour, 16, &count);
        QVERIFY2(count > 10, qPrintable(m.colour.name()));
        QVERIFY2(std::fabs(got.x() - expected->x()) <= 2.0 && std::fabs(got.y() - expected->y()) <= 2.0,
                 qPrintable(QStringLiteral("marker at (%1, %2), expected (%3, %4)")
                                .arg(got.x())
                                .arg(got.y())
                                .arg(expected->x())
                                .arg(expected->y())));
    }
    // The texture is deleted with its context current, and the viewer's field is cleared along
    // with it so that no later paint uses a name that is gone.
    viewer->makeCurrent();
    viewer->gl->glDeleteTextures(1, &texture);
    viewer->videoTexture = 0;
    viewer->doneCurrent();
}

// Creates the application object, after the initialiser of requestES has run, and then calls the
// slots. The moc output is included below because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TestGlPanoViewerRender)
#include "tst_glpanoviewerrender.moc"
