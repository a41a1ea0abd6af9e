// The viewer's view state, limits, navigation and screen mapping, on a viewer
// that is never shown (so no GL context): the rules are plain arithmetic on
// the view record and must hold before the first frame too.

#include "fhelementinfoframe.h"
#include "fhgeometry.h"
#include "glpanoviewer.h"
#include "glpanoviewerpainterremap.h"
#include "hlvpanorama.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

namespace {

// Cube faces are square, so for that type the height is ignored and six images of width x width
// are made. Other types get one primary image. A size of 0 x 0 is allowed and gives the empty
// image that the placeholder test needs.
HlvPanoramaSPtr makePanorama(int type, int width, int height)
{
    HlvPanoramaSPtr p(new HlvPanorama);
    p->setPanoramaType(type);
    if (type == HlvPanorama::TypeCubeFaces) {
        for (int i = 0; i < 6; ++i)
            p->faces[size_t(i)]->create(width, width, 1);
    } else {
        FhTiledImageSPtr image(new FhTiledImage);
        image->create(width, height, 1);
        p->setPrimaryImage(image);
    }
    return p;
}

// A viewer whose stored field of view is measured the given way.
class ModeViewer : public GlPanoViewer
{
public:
    // 0 measures the field of view vertically, 1 horizontally and 2 diagonally. With the default
    // 1, a rectilinear fov of 90 across 800 px means a focal length of 400 px. Tests that need
    // another measure set this before they set the fov.
    int mode = 1;
    int fovMode() const override { return mode; }
};

// A viewer of the given logical size bound to the panorama.
struct Fixture
{
    // The widget gets its size before the panorama is bound, since the fov and pan limits depend
    // on the widget's shape. The default image is 2:1, the shape of a full sphere.
    Fixture(int type, int w, int h, int imageWidth = 2048, int imageHeight = 1024)
    {
        viewer.resize(w, h);
        panorama = makePanorama(type, imageWidth, imageHeight);
        viewer.setupPanorama(panorama);
    }
    ModeViewer viewer;
    HlvPanoramaSPtr panorama;
};

} // namespace

// Each test has its own viewer, so no view state passes between them. Two kinds of motion are
// tested differently: drags, keys and momentum advance only when a test calls stepNavigation(),
// one call per frame, while moves and projection changes run on timers and need the event loop
// that the QTRY macros spin.
class TestGlPanoViewer : public QObject
{
    Q_OBJECT

private slots:
    void finerTilesCoverACoarseTile_data();
    void finerTilesCoverACoarseTile();
    void normalizePanWraps_data();
    void normalizePanWraps();
    void setPanWrapsUnlessFlat_data();
    void setPanWrapsUnlessFlat();
    void fovCapsWithLimitsOff_data();
    void fovCapsWithLimitsOff();
    void flatImageZoomsOutToItsHeight();
    void tiltLimitsPullOnlyTheCurrentView();
    void fisheyeMaximumFollowsTheAspect();
    void pixelMagnificationOfZeroActsAsTiny();
    void verticalFovByFovMode_data();
    void verticalFovByFovMode();
    void blendingProjectionsSkipsLimits();
    void speedModeDragTurnsByDistance();
    void grabModeCoastsAfterRelease();
    void clipDurationText_data();
    void clipDurationText();
    void grabDragKeepsThePictureUnderThePointer_data();
    void grabDragKeepsThePictureUnderThePointer();
    void navigationBlockedKeepsEasing();
    void keysStepThePan_data();
    void keysStepThePan();
    void zoomKeysActPerFrame();
    void wheelPansAndZooms_data();
    void wheelPansAndZooms();
    void wheelIgnoredDuringProjectionChange();
    void moveToTakesTheShortWay();
    void projectionChangeShrinksThenSwitches();
    void screenToPanorama_data();
    void screenToPanorama();
    void screenToPanoramaRemapProjections_data();
    void screenToPanoramaRemapProjections();
    void emptyOrMissingImageShowsPlaceholder();
    void videoSourceOfTheBaseIsUnsupported();
};

void TestGlPanoViewer::normalizePanWraps_data()
{
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
    QTest::newRow("inside-stays") << 45.0 << 45.0;
    QTest::newRow("190-to-minus-170") << 190.0 << -170.0;
    // The range is open at -180 and closed at 180, so one direction has one number: -180 and 540
    // both give 180. For 725, two full turns of 360 come off and 5 is left.
    QTest::newRow("minus-180-to-180") << -180.0 << 180.0;
    QTest::newRow("180-stays") << 180.0 << 180.0;
    QTest::newRow("540-to-180") << 540.0 << 180.0;
    QTest::newRow("minus-190-to-170") << -190.0 << 170.0;
    QTest::newRow("full-turns-drop") << 725.0 << 5.0;
}

void TestGlPanoViewer::normalizePanWraps()
{
    QFETCH(double, in);
    QFETCH(double, out);
    QCOMPARE(normalizePan(in), out);
}

void TestGlPanoViewer::setPanWrapsUnlessFlat_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("pan");
    QTest::addColumn<double>("stored");
    QTest::newRow("equi-190") << 1 << 190.0 << -170.0;
    QTest::newRow("equi-minus-180") << 1 << -180.0 << 180.0;
    QTest::newRow("cube-370") << 2 << 370.0 << 10.0;
    // On a flat image the pan is a position and not an angle, so there is no turn to take off.
    QTest::newRow("flat-keeps-30") << 4 << 30.0 << 30.0;
    QTest::newRow("flat-keeps-minus-30") << 4 << -30.0 << -30.0;
}

void TestGlPanoViewer::setPanWrapsUnlessFlat()
{
    QFETCH(int, type);
    QFETCH(double, pan);
    QFETCH(double, stored);
    // The flat case uses a square image, which reaches 50 units to each side of its centre.
    // Switching limit checking off does not lift the clamp at the image edge, hence the small fov
    // below: with at most about 7 units visible to each side, a pan of 30 still fits.
    Fixture f(type, 800, 600, 2048, type == 4 ? 2048 : 1024);
    f.viewer.setCheckLimitsEnabled(false);
    if (type == 4)
        f.viewer.setFov(10.0); // small enough that the pan is not clamped by the image edge
    QSignalSpy changed(&f.viewer, &GlPanoViewer::changed);
    f.viewer.setPan(pan);
    QCOMPARE(f.viewer.currentView.pan, stored);
    // setPan() writes the target together with the current view. If the target stayed behind, the
    // next navigation frames would ease the view back to it.
    QCOMPARE(f.viewer.targetView.pan, stored);
    QVERIFY(changed.count() >= 1);
}

void TestGlPanoViewer::fovCapsWithLimitsOff_data()
{
    QTest::addColumn<int>("projection");
    QTest::addColumn<double>("fov");
    QTest::addColumn<double>("stored");
    // These caps belong to the projection and hold even without limit checking: 175 for
    // rectilinear, 359 for stereographic and 3600 for fisheye. Projection 0 counts as rectilinear,
    // so it gets 175 too.
    QTest::newRow("rectilinear-200-to-175") << 4 << 200.0 << 175.0;
    QTest::newRow("zero-behaves-rectilinear") << 0 << 200.0 << 175.0;
    QTest::newRow("fisheye-200-kept") << 12 << 200.0 << 200.0;
    QTest::newRow("fisheye-4000-to-3600") << 12 << 4000.0 << 3600.0;
    QTest::newRow("stereographic-400-to-359") << 9 << 400.0 << 359.0;
}

void TestGlPanoViewer::fovCapsWithLimitsOff()
{
    QFETCH(int, projection);
    QFETCH(double, fov);
    QFETCH(double, stored);
    Fixture f(1, 800, 600);
    f.viewer.setCheckLimitsEnabled(false);
    // Set before the fov, because the cap applied in setFov() is that of the projection in force.
    // A previous projection of 0 with a blend of 1.0 means that no change is under way.
    f.viewer.setProjection(projection, 0, 1.0);
    f.viewer.setFov(fov);
    QCOMPARE(f.viewer.currentView.fov, stored);
}

void TestGlPanoViewer::flatImageZoomsOutToItsHeight()
{
    // A 2:1 image in a square widget: fov 100 shows the whole height and half
    // the width; wider is refused, also with limit checking off.
    Fixture f(4, 600, 600, 2048, 1024);
    f.viewer.setCheckLimitsEnabled(false);
    f.viewer.setFov(100.0);
    QCOMPARE(f.viewer.currentView.fov, 100.0);
    f.viewer.setFov(140.0);
    QCOMPARE(f.viewer.currentView.fov, 100.0);
    f.viewer.setFov(50.0);
    // The image is 200 wide, so its edge lies 100 from the centre, and 100 - 25 = 75 is as far as
    // the view can go.
    f.viewer.setPan(200.0);
    // Half the view (25 of height, square) stays inside the 200-wide image.
    QVERIFY(std::fabs(f.viewer.currentView.pan - 75.0) < 0.01);
}

void TestGlPanoViewer::tiltLimitsPullOnlyTheCurrentView()
{
    Fixture f(1, 800, 600);
    // Narrow enough for a tilt of 40 to be reached while limit checking is on.
    f.viewer.setFov(20.0);
    f.viewer.setTilt(40.0);
    QSignalSpy changed(&f.viewer, &GlPanoViewer::changed);
    // Tightening the limits moves the current view at once, but leaves the target at 40 and emits
    // nothing. Code that listens to changed() does not hear of this shift.
    f.viewer.setTiltLimits(-10.0, 10.0);
    QVERIFY(f.viewer.currentView.tilt <= 10.0);
    QVERIFY(f.viewer.currentView.tilt < 40.0);
    QCOMPARE(f.viewer.targetView.tilt, 40.0);
    QCOMPARE(changed.count(), 0);
}

void TestGlPanoViewer::fisheyeMaximumFollowsTheAspect()
{
    // 2:1 widget: the fisheye maximum is min(limit, 720, 180) degrees of
    // vertical fov, whatever the stored limit above it.
    Fixture f(1, 1000, 500);
    f.viewer.setProjection(12, 0, 1.0);
    // The last argument says how the minimum is given: false for degrees, true for a pixel
    // magnification. Here the 400 is an fov limit well above what the fisheye allows.
    f.viewer.setFovLimits(1.0, 400.0, false);
    // The fov is horizontal and the widget 2:1, so 300 gives 150 vertically and passes. The 400
    // further down would give 200 and is held at 180.
    f.viewer.setFov(300.0);
    QCOMPARE(f.viewer.verticalFov(), 150.0);
    f.viewer.setFov(400.0);
    QCOMPARE(f.viewer.verticalFov(), 180.0);
}

void TestGlPanoViewer::pixelMagnificationOfZeroActsAsTiny()
{
    Fixture f(1, 800, 600, 4096, 2048);
    // A magnification of 0 would divide by zero, so it is taken as 0.01. The minimum fov that
    // follows runs into the millions and is cut to the maximum of 170.
    f.viewer.setFovLimits(0.0, 170.0, true);
    // d = 0.01: m = 600 / 0.01 * 180 / 2048, far above the maximum.
    QCOMPARE(f.viewer.minimumFov(), 170.0);
    f.viewer.setFovLimits(2.0, 170.0, true);
    // 300 image rows at two screen pixels each fill the 600 px height. With 2048 rows for 180
    // degrees that is an fov of about 26.37.
    QCOMPARE(f.viewer.minimumFov(), 600.0 / 2.0 * 180.0 / 2048.0);
}

void TestGlPanoViewer::verticalFovByFovMode_data()
{
    QTest::addColumn<int>("projection");
    QTest::addColumn<double>("fov");
    QTest::addColumn<double>("vertical");
    // The viewer stores horizontal fovs; a 2:1 widget halves the extent.
    QTest::newRow("rectilinear") << 4 << 90.0 << 2.0 * std::atan(0.5) * 180.0 / M_PI;
    // The halving happens on the projected extent, not on the angle. Stereographic scales with
    // tan(fov / 4): tan 45 = 1 becomes 0.5, and 4 atan 0.5 is about 106.26 degrees. Rectilinear
    // uses tan(fov / 2) and ends at about 53.13; only the fisheye is linear and simply halves 180
    // to 90.
    QTest::newRow("stereographic") << 9 << 180.0 << 4.0 * std::atan(0.5) * 180.0 / M_PI;
    QTest::newRow("fisheye-linear") << 12 << 180.0 << 90.0;
}

void TestGlPanoViewer::verticalFovByFovMode()
{
    QFETCH(int, projection);
    QFETCH(double, fov);
    QFETCH(double, vertical);
    Fixture f(1, 1000, 500);
    f.viewer.setCheckLimitsEnabled(false);
    f.viewer.setProjection(projection, 0, 1.0);
    f.viewer.setFov(fov);
    QVERIFY(std::fabs(f.viewer.verticalFov() - vertical) < 1e-9);
}

void TestGlPanoViewer::blendingProjectionsSkipsLimits()
{
    Fixture f(1, 800, 600);
    f.viewer.setTiltLimits(-10.0, 10.0);
    // Halfway from projection 4 to 12. While two projections are blended the tilt limits are left
    // out, so 60 is stored although the limit is 10.
    f.viewer.setProjection(12, 4, 0.5);
    f.viewer.setTilt(60.0);
    QCOMPARE(f.viewer.currentView.tilt, 60.0);
    // The change is over, and the next setTilt() is held to the limits again.
    f.viewer.setProjection(12, 0, 1.0);
    f.viewer.setTilt(59.0);
    QVERIFY(f.viewer.currentView.tilt <= 10.0);
}

void TestGlPanoViewer::speedModeDragTurnsByDistance()
{
    // 100 px right of the press in a 1000 px widget at vertical fov 60: the
    // target pan goes down by 100 * 60 / 10000 = 0.6 per frame.
    Fixture f(1, 1000, 500);
    f.viewer.setCheckLimitsEnabled(false);
    f.viewer.setProjection(12, 0, 1.0); // fisheye: vertical fov is fov * h / w
    f.viewer.setFov(120.0);
    QCOMPARE(f.viewer.verticalFov(), 60.0);
    // Selects speed mode, where the distance from the press position sets a turning speed. The
    // button and pointer state is written directly instead of through mouse events, so the frames
    // below see exactly these positions.
    f.viewer.dragMode = false;
    f.viewer.leftButtonDown = true;
    f.viewer.pressPos = QPoint(500, 250);
    f.viewer.mousePos = QPoint(600, 250);
    // Removes any gap between target and view, so the movement measured below comes from the drag
    // alone.
    f.viewer.targetView = f.viewer.currentView;
    const double start = f.viewer.targetView.pan;
    QVERIFY(f.viewer.stepNavigation());
    QVERIFY(std::fabs(f.viewer.targetView.pan - (start - 0.6)) < 1e-12);
    // The pointer has not moved, but the distance to the press is still 100 px, so the target
    // turns by another 0.6.
    f.viewer.stepNavigation();
    QVERIFY(std::fabs(f.viewer.targetView.pan - (start - 1.2)) < 1e-12);
    // Still 99 after two frames: each frame with the button down starts the countdown at 100 again
    // and uses up one. It only runs out once the button is released.
    QCOMPARE(f.viewer.momentumFrames, 99);
    // The view eases a tenth of the way per frame.
    QVERIFY(f.viewer.currentView.pan < start);
}

void TestGlPanoViewer::grabModeCoastsAfterRelease()
{
    Fixture f(1, 800, 600);
    f.viewer.setCheckLimitsEnabled(false);
    f.viewer.setFov(90.0);
    // Real mouse events are used here, unlike in the speed mode test, so press, move and release
    // set the drag state themselves.
    QTest::mousePress(&f.viewer, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
    QTest::mouseMove(&f.viewer, QPoint(500, 300));
    f.viewer.stepNavigation();
    const double afterOne = f.viewer.currentView.pan;
    QVERIFY(afterOne > 0.0); // the image follows the pointer right: the view turns left, pan grows
    QTest::mouseRelease(&f.viewer, Qt::LeftButton, Qt::NoModifier, QPoint(500, 300));
    int frames = 0;
    double last = afterOne;
    // Terminates because no button is down any more and each call takes one off the counter. With
    // 99 left after the drag frame, the coasting takes 99 calls.
    while (f.viewer.momentumFrames > 0) {
        f.viewer.stepNavigation();
        QVERIFY(f.viewer.currentView.pan >= last); // coasting never turns back
        last = f.viewer.currentView.pan;
        ++frames;
    }
    QCOMPARE(frames, 99);
    // One drag frame set the momentum to the grab angle u; every frame then
    // travels half of it while it decays by 10 %: 5 u (1 - 0.9^100) in all.
    // The stored 90 degrees are horizontal: the focal length is 800 / (2 tan 45).
    const double u = std::atan(100.0 / 400.0) * 180.0 / M_PI;
    QVERIFY(std::fabs(afterOne - 0.5 * u) < 1e-9);
    QVERIFY(std::fabs(last - 5.0 * u * (1.0 - std::pow(0.9, 100))) < 1e-6);
}

void TestGlPanoViewer::clipDurationText_data()
{
    QTest::addColumn<int>("tenths");
    QTest::addColumn<QString>("text");
    QTest::newRow("ten-seconds") << 100 << "00:10";
    // 605 tenths are 60.5 seconds. The tenth is appended only when it is not zero, as the rows
    // with whole seconds show.
    QTest::newRow("a-minute-and-a-half-tenth") << 605 << "01:00.5";
    QTest::newRow("ten-minutes") << 6000 << "10:00";
    QTest::newRow("nothing") << 0 << "00:00";
}

// The information window's clip length.
void TestGlPanoViewer::clipDurationText()
{
    QFETCH(int, tenths);
    QFETCH(QString, text);
    QCOMPARE(FhElementInfoFrame::durationText(tenths), text);
}

void TestGlPanoViewer::grabDragKeepsThePictureUnderThePointer_data()
{
    QTest::addColumn<int>("fovMode");
    QTest::addColumn<QSize>("size");
    // The rows mix ways of measuring the fov with wide and tall widgets, because the pixels per
    // degree depend on both. A drag that took the wrong side of the widget would pass for one
    // shape and fail for another.
    QTest::newRow("vertical-wide") << 0 << QSize(800, 400);
    QTest::newRow("horizontal-wide") << 1 << QSize(800, 400);
    QTest::newRow("horizontal-tall") << 1 << QSize(400, 700);
    QTest::newRow("diagonal") << 2 << QSize(900, 500);
}

void TestGlPanoViewer::grabDragKeepsThePictureUnderThePointer()
{
    QFETCH(int, fovMode);
    QFETCH(QSize, size);
    Fixture f(1, size.width(), size.height());
    f.viewer.mode = fovMode;
    f.viewer.setCheckLimitsEnabled(false);
    f.viewer.setFov(90.0);
    // Both points lie on the middle row, 30 px left and 120 px right of the centre. With the tilt
    // staying at 0 the drag changes only the pan, and even the 400 px wide widget contains both.
    const QPoint press(size.width() / 2 - 30, size.height() / 2);
    const QPoint to = press + QPoint(150, 0);
    double pan = 0, tilt = 0;
    // Notes which pan is under the pointer before the drag begins; afterwards the view has moved
    // and the spot could not be looked up.
    f.viewer.screenToPanorama(press.x(), press.y(), false, 6, pan, tilt);
    QTest::mousePress(&f.viewer, Qt::LeftButton, Qt::NoModifier, press);
    QTest::mouseMove(&f.viewer, to);
    // Held still, the view settles where the grabbed spot sits under the pointer.
    for (int i = 0; i < 200; ++i)
        f.viewer.stepNavigation();
    // The same mapping at the new pointer position must find the noted pan. Comparing through
    // screenToPanorama() ties the drag and the mapping together: both must use the same focal
    // length.
    double panNow = 0, tiltNow = 0;
    f.viewer.screenToPanorama(to.x(), to.y(), false, 6, panNow, tiltNow);
    QVERIFY2(std::fabs(panNow - pan) < 0.01, qPrintable(QStringLiteral("%1 against %2").arg(panNow).arg(pan)));
    QTest::mouseRelease(&f.viewer, Qt::LeftButton, Qt::NoModifier, to);
}

void TestGlPanoViewer::navigationBlockedKeepsEasing()
{
    Fixture f(1, 800, 600);
    f.viewer.setCheckLimitsEnabled(false);
    // Blocking stops new input from changing the target, but the frames still left in the counter
    // go on easing towards it.
    f.viewer.navigationBlocked = true;
    f.viewer.targetView.pan = 10.0;
    // Five frames are left. The first covers a tenth of the 10 degrees, giving 1.0; after four the
    // view is at about 3.44, and the fifth sets it to the target exactly, so no remainder is left.
    f.viewer.momentumFrames = 5;
    f.viewer.leftButtonDown = true;
    f.viewer.pressPos = QPoint(0, 0);
    f.viewer.mousePos = QPoint(400, 0);
    f.viewer.stepNavigation();
    QCOMPARE(f.viewer.currentView.pan, 1.0);
    QCOMPARE(f.viewer.targetView.pan, 10.0); // no drag while blocked
    for (int i = 0; i < 4; ++i)
        f.viewer.stepNavigation();
    QCOMPARE(f.viewer.currentView.pan, 10.0); // the last frame jumps to the target
}

void TestGlPanoViewer::keysStepThePan_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<double>("pan");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("left-one") << int(Qt::Key_Left) << 0 << 176.0 << 0.0 << true;
    // Shift makes a step ten degrees instead of one, and right lowers the pan: 175 - 10 = 165.
    QTest::newRow("right-shift-ten-unwrapped") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << 165.0 << 0.0
                                               << true;
    QTest::newRow("up-one") << int(Qt::Key_Up) << 0 << 175.0 << 1.0 << true;
    QTest::newRow("down-shift-ten") << int(Qt::Key_Down) << int(Qt::ShiftModifier) << 175.0 << -10.0 << true;
    // A modifier pressed alone is accepted but moves nothing. A key the viewer has no use for, as
    // in the last row, is left unaccepted so that a parent widget can have it.
    QTest::newRow("shift-alone-nothing") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << 175.0 << 0.0 << true;
    QTest::newRow("ctrl-alone-nothing") << int(Qt::Key_Control) << int(Qt::ControlModifier) << 175.0 << 0.0 << true;
    QTest::newRow("other-key-ignored") << int(Qt::Key_A) << 0 << 175.0 << 0.0 << false;
}

void TestGlPanoViewer::keysStepThePan()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(double, pan);
    QFETCH(double, tilt);
    QFETCH(bool, accepted);
    Fixture f(1, 800, 600);
    f.viewer.setCheckLimitsEnabled(false);
    f.viewer.setPan(175.0);
    // Built by hand and sent directly, because the accepted flag has to be read from the event
    // afterwards.
    QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    QCoreApplication::sendEvent(&f.viewer, &event);
    QCOMPARE(event.isAccepted(), accepted);
    QCOMPARE(f.viewer.currentView.pan, pan);
    QCOMPARE(f.viewer.currentView.tilt, tilt);
    if (key == Qt::Key_Left) {
        // Passing 180 is not wrapped by the keys.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(&f.viewer, Qt::Key_Left);
        // One step from the event above and ten from the loop: 175 + 11 = 186, left as it is,
        // whereas setPan() would store -174.
        QCOMPARE(f.viewer.currentView.pan, 186.0);
    }
}

void TestGlPanoViewer::zoomKeysActPerFrame()
{
    Fixture f(1, 800, 600);
    f.viewer.setFov(60.0);
    // Press without release, so the key counts as held. The handler only notes it; the zoom is
    // applied by stepNavigation(), which keeps its speed tied to frames and not to the keyboard's
    // repeat rate.
    QTest::keyPress(&f.viewer, Qt::Key_Plus);
    QCOMPARE(f.viewer.currentView.fov, 60.0); // not in the handler
    QVERIFY(f.viewer.stepNavigation());
    // One step of -1: the exponent is -cos(30) / 90, about -0.0096, so the fov goes from 60 to
    // about 59.43. The cosine of half the fov makes steps smaller as the view gets wider.
    const double expected = 60.0 * std::exp(std::cos(60.0 * M_PI / 360.0) * -1.0 / 90.0);
    QVERIFY(std::fabs(f.viewer.currentView.fov - expected) < 1e-9);
    QTest::keyRelease(&f.viewer, Qt::Key_Plus);
    // With the key up there is nothing left to do, and the return value says that this frame
    // changed nothing.
    QVERIFY(!f.viewer.stepNavigation());
    QTest::keyPress(&f.viewer, Qt::Key_Minus);
    f.viewer.stepNavigation();
    QVERIFY(f.viewer.currentView.fov > expected);
}

void TestGlPanoViewer::wheelPansAndZooms_data()
{
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<double>("pan");
    QTest::addColumn<double>("steps");
    QTest::newRow("horizontal-notch-one-degree") << QPoint(120, 0) << false << 1.0 << 0.0;
    // One notch counts as ten zoom steps, and positive steps widen the view: 90 becomes about
    // 97.36. A horizontal notch pans one degree and leaves the fov alone.
    QTest::newRow("vertical-notch-zooms-ten") << QPoint(0, 120) << false << 0.0 << 10.0;
    QTest::newRow("inverted-zooms-back") << QPoint(0, 120) << true << 0.0 << -10.0;
    // qRound(60 / 8) = 8 eighths of a degree: 8 / 15 of a notch.
    QTest::newRow("part-notch-passes") << QPoint(0, 60) << false << 0.0 << 80.0 / 15.0;
}

void TestGlPanoViewer::wheelPansAndZooms()
{
    QFETCH(QPoint, delta);
    QFETCH(bool, invert);
    QFETCH(double, pan);
    QFETCH(double, steps);
    Fixture f(1, 800, 600);
    f.viewer.setCheckLimitsEnabled(false);
    f.viewer.setFov(90.0);
    f.viewer.invertWheel = invert;
    // The pixel delta is left null, so the viewer has to work from the angle delta, where 120 is
    // one notch.
    QWheelEvent event(QPointF(400, 300), QPointF(400, 300), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&f.viewer, &event);
    QCOMPARE(f.viewer.currentView.pan, pan);
    const double expected = 90.0 * std::exp(std::cos(90.0 * M_PI / 360.0) * steps / 90.0);
    QVERIFY(std::fabs(f.viewer.currentView.fov - expected) < 1e-9);
}

void TestGlPanoViewer::wheelIgnoredDuringProjectionChange()
{
    Fixture f(1, 800, 600);
    f.viewer.animateToProjection(12);
    // A target projection other than 0 marks a change under way; the wheel is refused for as long
    // as it is set.
    QCOMPARE(f.viewer.targetProjection, 12);
    const double fov = f.viewer.currentView.fov;
    // Turns both axes at once, so a pan or a zoom that got through would show. sendEvent()
    // delivers without running the event loop, so no animation tick can change the fov between
    // reading and comparing it.
    QWheelEvent event(QPointF(400, 300), QPointF(400, 300), QPoint(), QPoint(120, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&f.viewer, &event);
    QCOMPARE(f.viewer.currentView.fov, fov);
    QCOMPARE(f.viewer.currentView.pan, 0.0);
}

void TestGlPanoViewer::moveToTakesTheShortWay()
{
    Fixture f(1, 800, 600);
    f.viewer.setCheckLimitsEnabled(false);
    f.viewer.setPan(170.0);
    f.viewer.setFov(60.0);
    f.viewer.startMoveTo(-170.0, 10.0, 40.0);
    // From 170 to -170 is 20 degrees upwards across 180 and 340 the other way. The step is taken
    // from the shorter one, 20 / 8.5, about 2.35.
    QCOMPARE(f.viewer.moveStep.pan, 20.0 / 8.5);
    // Real timer ticks end the move after 170 ms exactly at the target.
    QTRY_VERIFY_WITH_TIMEOUT(!f.viewer.moveActive, 2000);
    // The move climbs towards 190, and the end position is stored in its wrapped form, -170.
    QCOMPARE(f.viewer.currentView.pan, -170.0);
    QCOMPARE(f.viewer.currentView.tilt, 10.0);
    QCOMPARE(f.viewer.currentView.fov, 40.0);
    // During the move the pan went up past 180, not down through 0.
    f.viewer.setPan(170.0);
    f.viewer.startMoveTo(-170.0, 0.0, 40.0);
    // Only the way up passes 175. Going down from 170 to -170 the pan would never get there and
    // the wait would time out.
    QTRY_VERIFY_WITH_TIMEOUT(f.viewer.currentView.pan > 175.0, 1000);
}

void TestGlPanoViewer::projectionChangeShrinksThenSwitches()
{
    // Rectilinear at fov 100 to fisheye in a 16:9 widget (horizontal fov
    // mode): shrink by 2 % per tick to at most 95.6, then switch and blend.
    Fixture f(1, 1600, 900);
    f.viewer.setCheckLimitsEnabled(false);
    f.viewer.setFov(100.0);
    f.viewer.animateToProjection(12);
    // Both shapes of the widget count: 170 * 16 / 9 is about 302.2 and 170 * 9 / 16 is 95.625, so
    // the smaller one decides.
    const double limit = std::min(170.0 * 16 / 9, 170.0 * 9 / 16);
    QTRY_VERIFY_WITH_TIMEOUT(f.viewer.projection == 12, 3000);
    QVERIFY(f.viewer.currentView.fov <= limit);
    // Shrinking must stop at the first tick below the limit: 100, 98, 96.04, 94.12. The last value
    // is under 95.625 but still above 98 % of it, about 93.71; one tick more would fail here.
    QVERIFY(f.viewer.currentView.fov > limit * 0.98);
    QCOMPARE(f.viewer.previousProjection, 4);
    // The end of the blend is the resting state: no target, no previous projection and a blend of
    // 1.0. The wheel and the limits depend on getting back to it.
    QTRY_VERIFY_WITH_TIMEOUT(f.viewer.targetProjection == 0, 3000);
    QCOMPARE(f.viewer.projectionBlend, 1.0);
    QCOMPARE(f.viewer.previousProjection, 0);
}

void TestGlPanoViewer::screenToPanorama_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("viewPan");
    QTest::addColumn<double>("viewTilt");
    QTest::addColumn<double>("fov");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("pan");
    QTest::addColumn<double>("tilt");
    // 800 x 800 widget, horizontal fov mode.
    QTest::newRow("centre-pan-minus-20") << 1 << -20.0 << 0.0 << 90.0 << QPoint(400, 400) << -1 << -20.0 << 0.0;
    // Spherical pans are reported at or below zero in these rows, so 20 comes back as -340, the
    // same direction. The flat rows are not turned round like this: a pan of 10 stays 10.
    QTest::newRow("centre-pan-20-is-minus-340") << 1 << 20.0 << 0.0 << 90.0 << QPoint(400, 400) << -1 << -340.0
                                                 << 0.0;
    // 90 degrees across 800 px: the right edge is 45 degrees right (pan -45).
    QTest::newRow("right-edge-45") << 1 << 0.0 << 0.0 << 90.0 << QPoint(800, 400) << 4 << -45.0 << 0.0;
    QTest::newRow("top-edge-45-up") << 1 << 0.0 << 0.0 << 90.0 << QPoint(400, 0) << 4 << 0.0 << 45.0;
    QTest::newRow("tilted-centre") << 1 << 0.0 << 30.0 << 90.0 << QPoint(400, 400) << 2 << 0.0 << 30.0;
    // An fov of 40 over 800 px is 0.05 units per pixel. 100 px to the right are 5 units and 200 px
    // down are 10, both counted as negative.
    QTest::newRow("flat-100-right-is-minus-5") << 4 << 0.0 << 0.0 << 40.0 << QPoint(500, 400) << -1 << -5.0 << 0.0;
    QTest::newRow("flat-down-is-minus") << 4 << 10.0 << 0.0 << 40.0 << QPoint(400, 600) << -1 << 10.0 << -10.0;
}

void TestGlPanoViewer::screenToPanorama()
{
    QFETCH(int, type);
    QFETCH(double, viewPan);
    QFETCH(double, viewTilt);
    QFETCH(double, fov);
    QFETCH(QPoint, point);
    QFETCH(int, decimals);
    QFETCH(double, pan);
    QFETCH(double, tilt);
    Fixture f(type, 800, 800, 4096, type == 4 ? 4096 : 2048);
    f.viewer.setCheckLimitsEnabled(false);
    // The fov goes first because the pan of a flat image is clamped by it: at 40 the square image
    // allows up to 50 - 20 = 30, while with the whole height in view it would allow none.
    f.viewer.setFov(fov);
    f.viewer.setPan(viewPan);
    f.viewer.setTilt(viewTilt);
    double p = 0, t = 0;
    f.viewer.screenToPanorama(point.x(), point.y(), false, decimals, p, t);
    QVERIFY2(std::fabs(p - pan) < 1e-3, qPrintable(QString::number(p)));
    QVERIFY2(std::fabs(t - tilt) < 1e-3, qPrintable(QString::number(t)));
}

void TestGlPanoViewer::screenToPanoramaRemapProjections_data()
{
    QTest::addColumn<int>("projection");
    QTest::addColumn<double>("fov");
    QTest::addColumn<double>("edgeAngle");
    // Right edge of an 800 px widget: half the width-wise fov for the
    // fisheye, the same for stereographic (tan(h/4) scale) and rectilinear.
    QTest::newRow("fisheye-180") << 12 << 180.0 << 90.0;
    // The fisheye is linear, so the edge is at half of 120. The stereographic row arrives at half
    // its fov as well, though through the tangent of a quarter of it.
    QTest::newRow("fisheye-120") << 12 << 120.0 << 60.0;
    QTest::newRow("stereographic-180") << 9 << 180.0 << 90.0;
}

void TestGlPanoViewer::screenToPanoramaRemapProjections()
{
    QFETCH(int, projection);
    QFETCH(double, fov);
    QFETCH(double, edgeAngle);
    Fixture f(1, 800, 600);
    f.viewer.setCheckLimitsEnabled(false);
    f.viewer.setProjection(projection, 0, 1.0);
    f.viewer.setFov(fov);
    // The destination step takes its fov at paint time; without frames, set it as a paint would.
    f.viewer.remapPainter->updateViewUniforms(f.panorama.data(), 0);
    double yaw = 0, pitch = 0;
    // The middle of the right edge, so the pitch is 0. View angles grow to the right, opposite to
    // the pan, which falls in that direction.
    f.viewer.screenToViewAngles(800, 300, yaw, pitch);
    QVERIFY2(std::fabs(yaw - edgeAngle) < 0.01, qPrintable(QString::number(yaw)));
    QVERIFY(std::fabs(pitch) < 0.01);
    f.viewer.screenToViewAngles(400, 300 + 100, yaw, pitch);
    QVERIFY(pitch > 0.0); // below the centre is positive
}

void TestGlPanoViewer::emptyOrMissingImageShowsPlaceholder()
{
    GlPanoViewer viewer;
    // A panorama object that exists but whose image has no pixels. It must be treated like the
    // null pointer tried further down: both end at the shared placeholder.
    HlvPanoramaSPtr empty = makePanorama(1, 0, 0);
    viewer.setupPanorama(empty);
    QCOMPARE(viewer.boundPanorama(), HlvPanorama::emptyPanorama());
    QCOMPARE(viewer.boundPanorama()->panoramaType(), int(HlvPanorama::TypeCubeFaces));
    // The per-face caches must point at the placeholder's own images. Were only the panorama
    // swapped, they would still refer to the image of the old one.
    for (int f = 0; f < 6; ++f)
        QCOMPARE(viewer.faceCaches[size_t(f)].image, HlvPanorama::emptyPanorama()->faces[size_t(f)].data());
    viewer.setupPanorama(HlvPanoramaSPtr());
    QCOMPARE(viewer.boundPanorama(), HlvPanorama::emptyPanorama());
    // An image that turns invalid falls back at once.
    HlvPanoramaSPtr real = makePanorama(1, 1024, 512);
    viewer.setupPanorama(real);
    QCOMPARE(viewer.boundPanorama(), real);
    // No event loop runs before the next line, so the viewer has to let go of the image inside the
    // signal itself and not at a later repaint.
    emit real->imageInvalid();
    QCOMPARE(viewer.boundPanorama(), HlvPanorama::emptyPanorama());
}

void TestGlPanoViewer::videoSourceOfTheBaseIsUnsupported()
{
    GlPanoViewer viewer;
    // The base viewer does own a video object that points back to it, so callers can use it
    // without a null check; the two queries below are what tell that no video is there.
    QVERIFY(viewer.videoPanorama());
    QCOMPARE(viewer.videoPanorama()->viewer(), &viewer);
    QVERIFY(!viewer.hasVideoPanorama());
    QVERIFY(!viewer.isVideoPanoramaLoaded());
    QSignalSpy spy(&viewer, &GlPanoViewer::videoPanoTimeChanged);
    viewer.emitVideoPanoTimeChanged(2.5);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toDouble(), 2.5);
}

using Walks = QList<QList<int>>;

// A tile at column c and row r covers columns 2c and 2c + 1 and rows 2r and 2r + 1 one level
// finer, as far as these exist. The single level 2 tile thus has just two children, since level 1
// has one row.
void TestGlPanoViewer::finerTilesCoverACoarseTile_data()
{
    // A 2048 x 1024 image: level 0 has 4 x 2 tiles, level 1 2 x 1, level 2 one.
    // Each walk: level, column, row, what the painter did with the tile.
    QTest::addColumn<Walks>("walks");
    QTest::addColumn<int>("levelIndex");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("covered");
    const int off = GlPanoViewerPainter::WalkOffScreen, drawn = GlPanoViewerPainter::WalkDrawn,
              shown = GlPanoViewerPainter::WalkShown;
    QTest::newRow("all-children-drawn") << Walks{{0, 0, 0, drawn}, {0, 1, 0, drawn}, {0, 0, 1, drawn}, {0, 1, 1, drawn}}
                                        << 1 << 0 << true;
    QTest::newRow("child-off-screen-needs-nothing")
        << Walks{{0, 0, 0, drawn}, {0, 1, 0, off}, {0, 0, 1, drawn}, {0, 1, 1, off}} << 1 << 0 << true;
    // A child that is on the screen but was not drawn leaves a hole, so the coarse tile has to
    // stay. One off the screen leaves none and does not count.
    QTest::newRow("child-without-texture-keeps-the-parent")
        << Walks{{0, 0, 0, drawn}, {0, 1, 0, shown}, {0, 0, 1, drawn}, {0, 1, 1, drawn}} << 1 << 0 << false;
    // Column 1, row 0 has no entry. A tile nobody noted is taken as not covering, which at worst
    // draws the coarse tile once too often.
    QTest::newRow("child-not-walked-keeps-the-parent")
        << Walks{{0, 0, 0, drawn}, {0, 0, 1, drawn}, {0, 1, 1, drawn}} << 1 << 0 << false;
    // The left level 1 tile was not drawn itself, but its four children at level 0 were, so the
    // question is passed down and answered there. The next row leaves out one of the four and the
    // answer turns.
    QTest::newRow("grandchildren-cover-an-undrawn-child")
        << Walks{{1, 0, 0, shown}, {1, 1, 0, drawn}, {0, 0, 0, drawn}, {0, 1, 0, drawn}, {0, 0, 1, drawn},
                 {0, 1, 1, drawn}}
        << 2 << 0 << true;
    QTest::newRow("a-missing-grandchild-keeps-the-top")
        << Walks{{1, 0, 0, shown}, {1, 1, 0, drawn}, {0, 0, 0, drawn}, {0, 1, 0, drawn}, {0, 0, 1, drawn}} << 2 << 0
        << false;
    // Level 0 has nothing finer that could replace it, so the empty set of children must not be
    // read as full cover.
    QTest::newRow("finest-level-has-no-children") << Walks{} << 0 << 0 << false;
}

void TestGlPanoViewer::finerTilesCoverACoarseTile()
{
    QFETCH(Walks, walks);
    QFETCH(int, levelIndex);
    QFETCH(int, column);
    QFETCH(bool, covered);
    FhTiledImage image;
    image.create(2048, 1024, 1);
    // The rows above are written for exactly this layout; with another number of levels their
    // indices would mean other tiles.
    QCOMPARE(image.levelCount(), 3);
    GlPanoViewer viewer;
    GlPanoViewerPainter painter(&viewer);
    // The notes hold for one frame, so the record is emptied before the walks of a row go in.
    painter.clearQueue();
    for (const QList<int> &w : std::as_const(walks))
        painter.noteTile(0, w[0], w[1], w[2], GlPanoViewerPainter::TileWalk(w[3]));
    QCOMPARE(painter.childrenCover(&image, 0, levelIndex, column, 0), covered);
    // Another face's walks say nothing about this one.
    if (covered) {
        // The same walks are noted for face 1 while the question stays about face 0. Only covered
        // rows are worth repeating, since the others give false anyway.
        painter.clearQueue();
        for (const QList<int> &w : std::as_const(walks))
            painter.noteTile(1, w[0], w[1], w[2], GlPanoViewerPainter::TileWalk(w[3]));
        QVERIFY(!painter.childrenCover(&image, 0, levelIndex, column, 0));
    }
}

// The viewer is a widget even when it is never shown, so the generated main() has to set up a
// QApplication.
QTEST_MAIN(TestGlPanoViewer)
#include "tst_glpanoviewer.moc"
