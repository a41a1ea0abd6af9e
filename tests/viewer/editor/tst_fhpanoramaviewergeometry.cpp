// Screen geometry, hit tests, timers, limits, the context menu and the
// poster frames of the editor view, on a real project and controller: the
// mappings against hand-computed values, clicks that pick polygons, the
// ghost rebuild holdoff, the tool menu animation, the stored tool
// visibility, the field-of-view limits, copy and paste through the menu
// checked on the undo stack, and FFmpeg run on a short video made here.

#include "editorviewfixture.h"
#include "fhasker.h"
#include "fhlibrarysettings.h"
#include "fhoptimizer.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhvideopanocontrols.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "uitestsupport.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>

using namespace EditorFixture;

namespace {

// Builds the XML of one node. The three-argument form of arg() fills all places in one pass, so a
// percent sign followed by a digit inside "extra" is not taken for a further place. Nothing is
// escaped: "extra" must already be well-formed XML, such as a <hotspots> or <viewingparameter>
// block.
QString node(const QString &id, const QString &extra = QString(), const QString &type = QStringLiteral("equirectangular"))
{
    return QStringLiteral("<id>%1</id><input><type>%2</type></input>%3").arg(id, type, extra);
}

// Each QPointF holds pan in x and tilt in y, in degrees. The vertices keep the order given, which
// decides the shape: the bow tie further down has the corners of a rectangle, only listed
// crosswise.
QString polygon(const QString &id, const QList<QPointF> &vertices)
{
    QString body;
    for (const QPointF &v : vertices)
        body += QStringLiteral("<vertex><pan>%1</pan><tilt>%2</tilt></vertex>").arg(v.x()).arg(v.y());
    return QStringLiteral("<hotspot><type>poly</type><id>%1</id><polygon>%2</polygon></hotspot>").arg(id, body);
}

// Writes a separator as "|", so that one list comparison checks the entries, their order and their
// grouping together. Submenus are not entered; one appears only as the text of its own action.
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return texts;
}

} // namespace

// Qt Test calls initTestCase() once and init() before each test function and again before each
// data row, so no row may count on what an earlier one left behind. m_settings is a member because
// the directory has to outlive all tests; QTemporaryDir deletes it with the object. A slot named
// like a test plus "_data" supplies that test's rows.
class TestFhPanoramaViewerGeometry : public QObject
{
    Q_OBJECT
    QTemporaryDir m_settings;

private slots:
    void initTestCase() { initEnvironment(m_settings); }
    void init() { reset(); }

    void projectToScreen_data();
    void projectToScreen();
    void projectionAgreesWithTheView();
    void flatOneDegree();
    void quadCorner_data();
    void quadCorner();
    void rotations();
    void hitTests_data();
    void hitTests();
    void polygonHitOrderAndClipping_data();
    void polygonHitOrderAndClipping();
    void ghostRebuildHoldoff();
    void toolVisibilitySetting_data();
    void toolVisibilitySetting();
    void toolMenuOpens();
    void fovLimits_data();
    void fovLimits();
    void pasteEntry_data();
    void pasteEntry();
    void contextMenuEntries();
    void copyAndPasteThroughMenu();
    void windowActionsInTheMenu();
    void mutationsStayInRange();
    void mutationRules_data();
    void mutationRules();
    void optimiserUndoText_data();
    void optimiserUndoText();
    void videoTimeText_data();
    void videoTimeText();
    void posterArguments();
    void posterCacheIsPrivate();
    void posterFrameThroughFfmpeg();
    void activationLoadsOrClearsThePoster();
};

// The rows give the tangent only, because the focal length is not known until a view is open;
// projectToScreen() scales them and adds the centre. Points without a screen position carry zeros
// for x and y that are never read.
void TestFhPanoramaViewerGeometry::projectToScreen_data()
{
    QTest::addColumn<double>("pan");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // 640 x 480: x = 320 - f tan(pan), y = 240 + f tan(tilt), in units of the focal length f.
    QTest::newRow("centre") << 0.0 << 0.0 << true << 0.0 << 0.0;
    // Positive pan turns to the left, hence the minus sign: tan(20) is 0.364, so the point lies
    // 0.364 focal lengths left of the centre.
    QTest::newRow("left 20") << 20.0 << 0.0 << true << -std::tan(20.0 * M_PI / 180.0) << 0.0;
    QTest::newRow("up 10") << 0.0 << 10.0 << true << 0.0 << std::tan(10.0 * M_PI / 180.0);
    // At pan 90 the point lies in the plane through the eye, where the perspective division would
    // divide by zero. The row wants a plain false there, just as for a point behind the view.
    QTest::newRow("depth 0") << 90.0 << 0.0 << false << 0.0 << 0.0;
    QTest::newRow("behind") << 180.0 << 0.0 << false << 0.0 << 0.0;
}

// Opens a node without viewing parameters; the expected values hold only if that view looks at pan
// 0, tilt 0. The result for a hidden point is the return value alone, so the test stops before it
// looks at the coordinates.
void TestFhPanoramaViewerGeometry::projectToScreen()
{
    QFETCH(double, pan);
    QFETCH(double, tilt);
    QFETCH(bool, visible);
    Scene scene;
    QVERIFY(scene.open({node(QStringLiteral("node1"))}, QStringLiteral("node1")));
    double sx = 0, sy = 0;
    QCOMPARE(scene.viewer->projectToScreen(pan, tilt, sx, sy), visible);
    if (!visible)
        return;
    QFETCH(double, x);
    QFETCH(double, y);
    const double f = scene.viewer->focalLengthPixels();
    // Half the height of 480 pixels over the tangent of half the vertical angle: with 90 degrees
    // that would be 240 / tan(45) = 240. Checking f on its own keeps an error in it from
    // cancelling out in the comparison below.
    QVERIFY(std::abs(f - 240.0 / std::tan(scene.viewer->verticalFov() / 2 * M_PI / 180.0)) < 1e-9);
    x = 320 + f * x;
    // The y of projectToScreen() grows upwards, so a positive tilt is added. With f = 240, tilt 10
    // would give 240 + 240 * 0.176 = 282.3.
    y = 240 + f * y;
    const double gx = sx, gy = sy;
    QVERIFY2(std::abs(gx - x) < 0.01 && std::abs(gy - y) < 0.01, qPrintable(QStringLiteral("%1 %2").arg(gx).arg(gy)));
}

// With the view turned and tilted the simple tangent formula no longer holds, so two independent
// calls are compared with each other instead of with fixed numbers.
void TestFhPanoramaViewerGeometry::projectionAgreesWithTheView()
{
    Scene scene;
    QVERIFY(scene.open({node(QStringLiteral("node1"))}, QStringLiteral("node1")));
    // The first point of the loop is the new centre of view; the others lie to both sides of it,
    // above and below.
    scene.look(30, 15, 60);
    for (const QPointF &pt : {QPointF(30, 15), QPointF(45, 0), QPointF(10, 30), QPointF(50, -5)}) {
        double x = 0, y = 0;
        QVERIFY(scene.viewer->projectToScreen(pt.x(), pt.y(), x, y));
        QPointF s;
        QVERIFY(scene.viewer->panoramaToScreen(pt.x(), pt.y(), false, false, s));
        // panoramaToScreen() counts y from the top and projectToScreen() from the bottom, so one
        // of them is flipped at the height of 480. Half a pixel of difference is allowed.
        QVERIFY2(std::abs(s.x() - x) < 0.5 && std::abs(s.y() - (480 - y)) < 0.5,
                 qPrintable(QStringLiteral("%1,%2 vs %3,%4").arg(x).arg(y).arg(s.x()).arg(s.y())));
    }
}

// The height of 500 is chosen for round numbers: a view value of 10 spread over 500 pixels gives
// 50 pixels for one degree.
void TestFhPanoramaViewerGeometry::flatOneDegree()
{
    Scene scene;
    QVERIFY(scene.open({node(QStringLiteral("node1"))}, QStringLiteral("node1")));
    scene.viewer->resize(640, 500);
    // A resize may reach the widget only after events have been handled, so the height is awaited
    // before anything is computed from it.
    QTRY_COMPARE(scene.viewer->height(), 500);
    scene.viewer->currentView = GlViewRecord{0.0, 0.0, 10.0, 0.0};
    const QPoint o = scene.viewer->flatToScreen(0, 0);
    QCOMPARE(o, QPoint(320, 250));
    // Minus one in the first coordinate goes right, 320 + 50 = 370, which matches positive pan
    // being on the left. The next line adds one in the second coordinate and moves down, 250 + 50
    // = 300.
    QCOMPARE(scene.viewer->flatToScreen(-1, 0), QPoint(370, 250));
    QCOMPARE(scene.viewer->flatToScreen(0, 1), QPoint(320, 300));
}

// The axes follow from the first three rows: ahead is -z, pan 90 is -x and tilt 90 is +y. A width
// of 2 with an angle of 90 puts the quad at distance (2 / 2) / tan(45) = 1, which is why the
// results are whole numbers.
void TestFhPanoramaViewerGeometry::quadCorner_data()
{
    QTest::addColumn<QList<double>>("in");  // x y pan tilt rx ry rz fov width stretch
    QTest::addColumn<QList<double>>("out"); // x y z
    QTest::newRow("centre ahead") << QList<double>{0, 0, 0, 0, 0, 0, 0, 90, 2, 100} << QList<double>{0, 0, -1};
    QTest::newRow("pan 90 is -x") << QList<double>{0, 0, 90, 0, 0, 0, 0, 90, 2, 100} << QList<double>{-1, 0, 0};
    QTest::newRow("tilt 90 is up") << QList<double>{0, 0, 0, 90, 0, 0, 0, 90, 2, 100} << QList<double>{0, 1, 0};
    // Stretch is a percentage that acts on y alone: 0.5 * 200 / 100 = 1, while x stays 1.
    QTest::newRow("stretch doubles y") << QList<double>{1, 0.5, 0, 0, 0, 0, 0, 90, 2, 200} << QList<double>{1, 1, -1};
    QTest::newRow("roll 90") << QList<double>{1, 0, 0, 0, 0, 0, 90, 90, 2, 100} << QList<double>{0, -1, -1};
    // This row fixes the order of the steps. The corner (0, 1, 0) is first turned about the quad's
    // own centre to (0, 0, -1) and only then pushed out by the distance 1, giving z = -2. Turning
    // after the push would give another point.
    QTest::newRow("rotation x 90") << QList<double>{0, 1, 0, 0, 90, 0, 0, 90, 2, 100} << QList<double>{0, 0, -2};
}

// The first two values are the corner within the quad, the rest go to quadCorner() in the order of
// its parameters. The quad's height is fixed at 1, since the rows vary only the width.
void TestFhPanoramaViewerGeometry::quadCorner()
{
    QFETCH(QList<double>, in);
    QFETCH(QList<double>, out);
    Scene scene;
    QVERIFY(scene.open({node(QStringLiteral("node1"))}, QStringLiteral("node1")));
    const FhCorner c = scene.viewer->quadCorner(FhCorner{in[0], in[1], 0}, in[2], in[3], in[4], in[5], in[6], in[7],
                                                QSizeF(in[8], 1), in[9], false);
    QVERIFY2(std::abs(c.x - out[0]) < 1e-9 && std::abs(c.y - out[1]) < 1e-9 && std::abs(c.z - out[2]) < 1e-9,
             qPrintable(QStringLiteral("%1 %2 %3").arg(c.x).arg(c.y).arg(c.z)));
}

// Fixes the sign convention and the order of angles for the rotation helpers. The comparisons use
// a small tolerance because the cosine of 90 degrees comes out of floating point as a tiny number
// and not as exactly zero.
void TestFhPanoramaViewerGeometry::rotations()
{
    const FhRotationMatrix3 z = FhPanoramaViewer::rotationAboutZ(90);
    const double expected[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            QVERIFY(std::abs(z.m[i][j] - expected[i][j]) < 1e-12);
    const FhRotationMatrix3 y = FhPanoramaViewer::rotationAboutY(30);
    // Shows which axis the first angle belongs to: in rotationFromAngles() it turns about Y, in
    // rotationFromAnglesReversed() about X. With the other two angles zero, each must equal the
    // single-axis matrix.
    const FhRotationMatrix3 a = FhPanoramaViewer::rotationFromAngles(30, 0, 0);
    const FhRotationMatrix3 x = FhPanoramaViewer::rotationAboutX(30);
    const FhRotationMatrix3 b = FhPanoramaViewer::rotationFromAnglesReversed(30, 0, 0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            QVERIFY(std::abs(y.m[i][j] - a.m[i][j]) < 1e-12);
            QVERIFY(std::abs(x.m[i][j] - b.m[i][j]) < 1e-12);
        }
    // The pairs above would still agree if both sides had the opposite sign, so the sign is pinned
    // here by one element each: +1 for X at [1][2] and -1 for Y at [0][2].
    QVERIFY(std::abs(FhPanoramaViewer::rotationAboutX(90).m[1][2] - 1.0) < 1e-12);
    QVERIFY(std::abs(FhPanoramaViewer::rotationAboutY(90).m[0][2] + 1.0) < 1e-12);
}

// The offsets are in pixels from the centre of a 640 x 480 view, with positive dy pointing down.
// They are picked to fall just inside or just outside the shapes that hitTests() uses.
void TestFhPanoramaViewerGeometry::hitTests_data()
{
    QTest::addColumn<double>("pan");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("circle");
    QTest::addColumn<bool>("rect");
    QTest::newRow("on the point") << 0.0 << 0 << 0 << true << true;
    QTest::newRow("20 px right") << 0.0 << 20 << 0 << true << false;
    QTest::newRow("22 px right") << 0.0 << 22 << 0 << false << false;
    // For the circle the distance counts and not each axis: sqrt(15 * 15 + 15 * 15) = 21.2, just
    // beyond the radius of 21. For the rectangle dx = 15 lies exactly on its edge, and an edge
    // counts as a miss.
    QTest::newRow("15 px up, 15 right") << 0.0 << 15 << -15 << false << false;
    // A point in the plane of the eye has no place on the screen, so neither test may report a
    // hit, even with the mouse at the centre.
    QTest::newRow("depth 0") << 90.0 << 0 << 0 << false << false;
}

void TestFhPanoramaViewerGeometry::hitTests()
{
    QFETCH(double, pan);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(bool, circle);
    QFETCH(bool, rect);
    Scene scene;
    QVERIFY(scene.open({node(QStringLiteral("node1"))}, QStringLiteral("node1")));
    // The radius 21 lies between the 20 and 22 pixel rows, so a change of a single pixel or so in
    // the radius shows up.
    QCOMPARE(scene.viewer->hitTestCircle(pan, 0, 320 + dx, 240 + dy, 21, false, false), circle);
    // A 30 x 40 rectangle: halves 15 and 20.
    QCOMPARE(scene.viewer->hitTestRect(pan, 0, 30, 40, 320 + dx, 240 + dy, false), rect);
}

// Vertices are pan and tilt in degrees. A covers -10 to 10 both ways, B covers pan -5 to 20 and
// tilt -20 to 5, so they overlap around the centre and B has a part of its own at the lower left.
void TestFhPanoramaViewerGeometry::polygonHitOrderAndClipping_data()
{
    QTest::addColumn<QString>("hotspots");
    QTest::addColumn<double>("pan");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<QString>("hit");
    const QString a = polygon(QStringLiteral("A"), {{10, 10}, {-10, 10}, {-10, -10}, {10, -10}});
    const QString b = polygon(QStringLiteral("B"), {{20, 5}, {-5, 5}, {-5, -20}, {20, -20}});
    // The crosswise order makes the two long edges intersect at the centre and leaves one wing on
    // each side. At pan 0, tilt 8 the point is in the open gap above the crossing. At pan 15 the
    // edges run near tilt 7.5 and -7.5, so tilt 0 is between them and inside.
    const QString bow = polygon(QStringLiteral("Bow"), {{20, 10}, {-20, -10}, {-20, 10}, {20, -10}});
    // The last vertex, at pan 100, is more than 90 degrees from the centre of view. Its tangent is
    // -5.67, so a plain projection would throw it to the right of the screen although it belongs
    // on the left. The polygon has to be cut off before it is projected.
    const QString around = polygon(QStringLiteral("Around"), {{20, 10}, {-20, 10}, {-20, -10}, {100, 0}});
    QTest::newRow("earlier wins the overlap") << a + b << 2.0 << 0.0 << QStringLiteral("A");
    QTest::newRow("later alone") << a + b << 15.0 << -15.0 << QStringLiteral("B");
    QTest::newRow("outside both") << a + b << -30.0 << 0.0 << QString();
    QTest::newRow("bow tie, a wing") << bow << 0.0 << 8.0 << QString();
    QTest::newRow("bow tie, side wing") << bow << 15.0 << 0.0 << QStringLiteral("Bow");
    QTest::newRow("partly behind, visible part") << around << 0.0 << 5.0 << QStringLiteral("Around");
}

void TestFhPanoramaViewerGeometry::polygonHitOrderAndClipping()
{
    QFETCH(QString, hotspots);
    QFETCH(double, pan);
    QFETCH(double, tilt);
    QFETCH(QString, hit);
    Scene scene;
    QVERIFY(scene.open({node(QStringLiteral("node1"), QStringLiteral("<hotspots>%1</hotspots>").arg(hotspots))},
                       QStringLiteral("node1")));
    const QPoint at = scene.at(pan, tilt);
    // Asks the hit test directly first, so that a wrong polygon can be told apart from a click
    // that is handled wrongly. No hit is a null pointer, turned into an empty id for the
    // comparison.
    FhPanoramaElementPolyHotspot *poly = scene.viewer->polygonHotspotAt(at.x(), at.y());
    QCOMPARE(poly ? poly->id() : QString(), hit);
    if (!hit.isEmpty()) {
        // The same point again as a real mouse click: the polygon found by the hit test must also
        // become the project's active element.
        QTest::mouseClick(scene.viewer.get(), Qt::LeftButton, {}, at);
        QVERIFY(scene.project()->activePanoramaElement());
        QCOMPARE(scene.project()->activePanoramaElement()->id(), hit);
    }
}

// Requests for new ghosts are gathered: several in a row lead to one rebuild, and after a rebuild
// the next one has to wait. The counter shows how many really ran.
void TestFhPanoramaViewerGeometry::ghostRebuildHoldoff()
{
    Scene scene;
    QVERIFY(scene.open({node(QStringLiteral("node1"))}, QStringLiteral("node1")));
    // Opening the node may itself have set off a rebuild. The count is taken only after the
    // holdoff has run out, so that this one is not added to those of the test.
    QTRY_VERIFY(scene.viewer->ghostRebuildHoldoff() == 0);
    const int before = scene.viewer->ghostRebuildCount();
    // Three requests with no event loop in between must raise the count by one, not by three.
    for (int i = 0; i < 3; ++i)
        scene.viewer->updateGhostHS();
    QTRY_COMPARE_WITH_TIMEOUT(scene.viewer->ghostRebuildCount(), before + 1, 1000);
    // A request right after the rebuild waits for the holdoff to run out.
    scene.viewer->updateGhostHS();
    // These two checks must come before any events are handled. They show that the request is held
    // back; the wait after them shows that it is delayed and not lost.
    QVERIFY(scene.viewer->ghostRebuildHoldoff() > 0);
    QCOMPARE(scene.viewer->ghostRebuildCount(), before + 1);
    QTRY_COMPARE_WITH_TIMEOUT(scene.viewer->ghostRebuildCount(), before + 2, 2000);
}

// Each tool owns one bit, two to the power of tool + 1. Tool 1 is 4 and tool 8 is 512, together
// 516; all eight from 4 to 512 add up to 1020. Settings on disk depend on these numbers, so a tool
// must keep its bit.
void TestFhPanoramaViewerGeometry::toolVisibilitySetting_data()
{
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<int>("stored");
    QTest::newRow("all") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << 1020;
    QTest::newRow("patches and lens flares") << QList<int>{1, 8} << 516;
    QTest::newRow("none") << QList<int>{} << 0;
}

void TestFhPanoramaViewerGeometry::toolVisibilitySetting()
{
    QFETCH(QList<int>, shown);
    QFETCH(int, stored);
    {
        // The inner block destroys the first view before the setting is read, so the value checked
        // is the one that remains after a view has gone.
        Scene scene;
        QVERIFY(scene.open({node(QStringLiteral("node1"))}, QStringLiteral("node1")));
        for (int tool = 1; tool < 9; ++tool)
            scene.viewer->setShownInAllTools(tool, shown.contains(tool));
    }
    QCOMPARE(QSettings().value(QStringLiteral("viewer/tools")).toInt(), stored);
    // A new view reads it back.
    Scene again;
    // Nothing is set on this view, so flags that match the row can only come from the stored
    // value.
    QVERIFY(again.open({node(QStringLiteral("node1"))}, QStringLiteral("node1")));
    for (int tool = 1; tool < 9; ++tool)
        QCOMPARE(again.viewer->paletteEntry(tool)->showInAllTools, shown.contains(tool));
}

// Drives the menu with mouse moves alone and waits for the animation to end before it checks the
// final values, as those in between depend on timing.
void TestFhPanoramaViewerGeometry::toolMenuOpens()
{
    Scene scene;
    QVERIFY(scene.open({node(QStringLiteral("node1"))}, QStringLiteral("node1")));
    moveTo(scene.viewer.get(), QPoint(10, 10), Qt::NoButton);
    // Right after the move the menu is only on its way: paletteOpening is set at once, while
    // paletteOpen is checked after the animation.
    QVERIFY(scene.viewer->gestures().paletteOpening);
    QTRY_VERIFY_WITH_TIMEOUT(!scene.viewer->paletteAnimating(), 2000);
    QVERIFY(scene.viewer->gestures().paletteOpen);
    QCOMPARE(scene.viewer->paletteBackdropOpacity(), 0.6f);
    // The tools are numbered 1 to 8, and each entry must have reached the same end position and
    // opacity.
    for (int tool = 1; tool < 9; ++tool) {
        const ToolPaletteEntry *entry = scene.viewer->paletteEntry(tool);
        QCOMPARE(entry->xOffset, 20.0);
        QCOMPARE(entry->iconOpacity, 0.85f);
    }
    // Leaving it closes it again.
    moveTo(scene.viewer.get(), QPoint(500, 300), Qt::NoButton);
    QTRY_VERIFY_WITH_TIMEOUT(!scene.viewer->paletteAnimating(), 2000);
    QCOMPARE(scene.viewer->paletteBackdropOpacity(), 0.0f);
    QVERIFY(!scene.viewer->gestures().paletteOpen);
}

// A projection below 100 is used as it is. A unit other than degrees makes the minimum a number of
// pixels, as do rows that give no unit; those expect the default of 2 pixels.
void TestFhPanoramaViewerGeometry::fovLimits_data()
{
    QTest::addColumn<QString>("fov");
    QTest::addColumn<int>("projection");
    QTest::addColumn<double>("min");
    QTest::addColumn<bool>("pixels");
    QTest::addColumn<double>("max");
    QTest::newRow("degrees") << QStringLiteral("<fov><min>10</min><max>120</max><minunit>degrees</minunit></fov>") << 4
                             << 10.0 << false << 120.0;
    // The unit is not recognised, so the minimum is read from <minpixels>, giving 3, and the 10 in
    // <min> plays no part.
    QTest::newRow("unknown unit is pixels")
        << QStringLiteral("<fov><min>10</min><max>120</max><minunit>parsecs</minunit><minpixels>3</minpixels></fov>")
        << 4 << 3.0 << true << 120.0;
    // The fisheye projection has its own maximum: 300 applies here and the general 120 does not.
    QTest::newRow("fisheye maximum")
        << QStringLiteral("<fov><max>120</max><maxfovfisheye>300</maxfovfisheye></fov>") << 12 << 2.0 << true << 300.0;
    // 100 + projection: halfway through a blend from rectilinear.
    QTest::newRow("blend to stereographic") << QStringLiteral("<fov><max>120</max></fov>") << 109 << 2.0 << true << 330.0;
    // In both blend rows the larger of the two maxima is expected, whichever way the blend runs.
    // Here 200 of the stereographic side wins over 120; in the row above it is the 330 that holds
    // for stereographic when the file gives no value.
    QTest::newRow("blend to rectilinear") << QStringLiteral("<fov><max>120</max><maxfovstereographic>200</maxfovstereographic></fov>")
                                          << 104 << 2.0 << true << 200.0;
}

void TestFhPanoramaViewerGeometry::fovLimits()
{
    QFETCH(QString, fov);
    QFETCH(int, projection);
    QFETCH(double, min);
    QFETCH(bool, pixels);
    QFETCH(double, max);
    Scene scene;
    QVERIFY(scene.open({node(QStringLiteral("node1"), QStringLiteral("<viewingparameter>%1</viewingparameter>").arg(fov))},
                       QStringLiteral("node1")));
    scene.viewer->projection = projection % 100;
    if (projection > 100) {
        // The other end of the blend: 104 goes to rectilinear (4) and so comes from stereographic
        // (9), while 109 goes the other way.
        scene.viewer->previousProjection = projection % 100 == 4 ? 9 : 4;
        scene.viewer->projectionBlend = 0.5;
    }
    // The fields above were set directly, without setProjection(), so the limits have to be worked
    // out by hand here.
    scene.viewer->updateFovLimits();
    QCOMPARE(scene.viewer->limitMax.fov, max);
    QCOMPARE(scene.viewer->limitMin.fov, min);
    QCOMPARE(scene.viewer->minFovInPixels, pixels);
    // Switching the projection applies the limits of the new one at once.
    if (projection < 100) {
        // Going to projection 4 first makes the second call a real change for the fisheye row.
        // updateFovLimits() is not called here: setProjection() must bring the limits along
        // itself.
        scene.viewer->setProjection(4, 0, 1.0);
        scene.viewer->setProjection(projection, 0, 1.0);
        QCOMPARE(scene.viewer->limitMax.fov, max);
    }
}

// A paste entry is offered for exactly one element of a known kind under the root
// <pinnedelements>. Polygons, two elements, another root and text that is not XML all give an
// empty text, which means no entry.
void TestFhPanoramaViewerGeometry::pasteEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("entry");
    QTest::newRow("patch") << QStringLiteral("<pinnedelements><patch/></pinnedelements>") << QStringLiteral("Paste Patch");
    QTest::newRow("point hotspot") << QStringLiteral("<pinnedelements><poinths/></pinnedelements>")
                                   << QStringLiteral("Paste Point Hotspot");
    QTest::newRow("media") << QStringLiteral("<pinnedelements><media/></pinnedelements>")
                           << QStringLiteral("Paste Media Element");
    QTest::newRow("lens flare") << QStringLiteral("<pinnedelements><lensflare/></pinnedelements>")
                                << QStringLiteral("Paste Lensflare");
    QTest::newRow("polygon") << QStringLiteral("<pinnedelements><polyhs/></pinnedelements>") << QString();
    QTest::newRow("two") << QStringLiteral("<pinnedelements><patch/><patch/></pinnedelements>") << QString();
    QTest::newRow("other root") << QStringLiteral("<elements><patch/></elements>") << QString();
    QTest::newRow("no xml") << QStringLiteral("patch") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestFhPanoramaViewerGeometry::pasteEntry()
{
    QFETCH(QString, text);
    QFETCH(QString, entry);
    // The function works on the text alone, so neither a view nor the clipboard is needed. A null
    // and an empty QString compare equal, so either will do for "no entry".
    QCOMPARE(FhPanoramaViewer::pasteEntryText(text), entry);
}

// Builds the menu without showing it. buildContextMenu() hands back the copy and paste actions
// through its two reference arguments and leaves them null when there is no such entry. The caller
// owns the menu, hence the unique_ptr.
void TestFhPanoramaViewerGeometry::contextMenuEntries()
{
    Scene scene;
    QVERIFY(scene.open({node(QStringLiteral("node1"), QStringLiteral("<hotspots>%1</hotspots>")
                                                      .arg(polygon(QStringLiteral("P"), {{10, 10}, {-10, 10}, {0, -10}}))),
                        node(QStringLiteral("flat"), QString(), QStringLiteral("flat"))},
                       QStringLiteral("node1")));
    // The clipboard holds a copied polygon throughout, so paste must stay null even when the copy
    // entry appears.
    QGuiApplication::clipboard()->setText(QStringLiteral("<pinnedelements><polyhs/></pinnedelements>"));
    QAction *copy = nullptr, *paste = nullptr;
    std::unique_ptr<QMenu> menu(scene.viewer->buildContextMenu(copy, paste));
    QVERIFY(!copy && !paste);
    QStringList texts = menuTexts(menu.get());
    // Without a project window only the separators stand around the view's own entries.
    QVERIFY(!texts.contains(QStringLiteral("Copy Active Polygon Hotspot")));
    QVERIFY(texts.contains(QStringLiteral("Change Projection")));
    // An active polygon can be copied, the copied polygon is no paste entry.
    scene.project()->setActivePanoramaElement(scene.element(QStringLiteral("P")), true);
    // The new menu is built before reset() deletes the old one, and copy is set anew by that call.
    // An action from an earlier menu must not be used after this line.
    menu.reset(scene.viewer->buildContextMenu(copy, paste));
    QVERIFY(copy && !paste);
    QCOMPARE(copy->text(), QStringLiteral("Copy Active Polygon Hotspot"));
    // A flat node has no projection menu.
    scene.controller.slotPanoSelectedId(QStringLiteral("flat"));
    // The controller changes the node and the view follows; the menu depends on the view's node,
    // so the test waits until both agree.
    QTRY_COMPARE(scene.viewer->currentNode(), scene.node());
    menu.reset(scene.viewer->buildContextMenu(copy, paste));
    QVERIFY(!menuTexts(menu.get()).contains(QStringLiteral("Change Projection")));
}

void TestFhPanoramaViewerGeometry::copyAndPasteThroughMenu()
{
    Scene scene;
    QVERIFY(scene.open({node(QStringLiteral("node1"))}, QStringLiteral("node1")));
    // The menu entries act by sending signals, so without these two connections choosing one would
    // change nothing. slotPasteElements() is overloaded, and qOverload picks the form that also
    // takes a position.
    QObject::connect(scene.viewer.get(), &FhPanoramaViewer::signalCopyPanoramaElements, &scene.controller,
                     &FhPanoProjectController::slotCopyElements);
    QObject::connect(scene.viewer.get(), &FhPanoramaViewer::signalPastePanoramaElements, &scene.controller,
                     qOverload<FhPanoramaNodeList, bool, double, double>(&FhPanoProjectController::slotPasteElements));
    auto *patch = new FhPanoramaElementPatch;
    patch->setPan(0);
    patch->setFov(20);
    scene.controller.slotCreatePanoramaElement(scene.node(), QStringLiteral("Add"), patch, false);
    // The element is fetched back from the node, so the test does not depend on whether the node
    // holds the same object that was passed in.
    scene.project()->setActivePanoramaElement(scene.node()->elements().last(), true);
    scene.controller.clearUndoStack();
    // With an empty clipboard, the patch found there later can only come from the copy entry.
    QGuiApplication::clipboard()->clear();
    // The menu blocks the test while it is open, so the choice has to be arranged beforehand. The
    // text is captured by value because the inner function runs after choose() has returned.
    // Widgets other than a menu are left alone.
    auto choose = [](const QString &text) {
        return FhTest::onNextModal([text](QWidget *w) {
            auto *menu = qobject_cast<QMenu *>(w);
            if (!menu)
                return;
            for (QAction *a : menu->actions())
                if (a->text() == text) {
                    // Making the action current and pressing Return chooses it as a user would,
                    // which also closes the menu and lets the blocked emit return.
                    menu->setActiveAction(a);
                    QTest::keyClick(menu, Qt::Key_Return);
                }
        });
    };
    {
        auto watch = choose(QStringLiteral("Copy Active Patch"));
        // This returns only once the menu has closed, so the watch can be checked right after it.
        // The block around it limits the watch to this one menu.
        emit scene.viewer->customContextMenuRequested(QPoint(320, 240));
        QVERIFY(watch.fired());
    }
    QCOMPARE(FhPanoramaViewer::pasteEntryText(QGuiApplication::clipboard()->text()), QStringLiteral("Paste Patch"));
    // Copying changes nothing in the project and must not leave an undo step.
    QVERIFY(history(scene.controller).isEmpty());
    const int before = scene.node()->elements().size();
    {
        auto watch = choose(QStringLiteral("Paste Patch"));
        // The menu is opened over pan 30, tilt 10, and the pasted patch must land there and not at
        // pan 0, where the original was.
        emit scene.viewer->customContextMenuRequested(scene.at(30, 10));
        QVERIFY(watch.fired());
    }
    QCOMPARE(scene.node()->elements().size(), before + 1);
    QCOMPARE(history(scene.controller).size(), 1);
    auto *pasted = qobject_cast<FhPanoramaElementPatch *>(scene.node()->elements().last());
    QVERIFY(pasted);
    // remainder() brings the difference into -180 to 180, so a pan stored as -330 counts as 30
    // too. Half a degree is allowed because the click was rounded to whole pixels.
    QVERIFY2(std::abs(std::remainder(pasted->pan() - 30, 360.0)) < 0.5 && std::abs(pasted->tilt() - 10) < 0.5,
             qPrintable(QStringLiteral("%1 %2").arg(pasted->pan()).arg(pasted->tilt())));
    scene.controller.undoStack()->undo();
    QCOMPARE(scene.node()->elements().size(), before);
    // A right click that finished editing opens no menu.
    scene.viewer->suppressNextContextMenu();
    emit scene.viewer->customContextMenuRequested(QPoint(320, 240));
    // The request uses the flag up: it holds back one menu, and the next right click opens one
    // again. No choice is arranged for the emit above, since no menu may appear.
    QVERIFY(!scene.viewer->suppressContextMenu());
}

// Checks the whole menu in order when a window supplies its actions, and that the menu only
// borrows them.
void TestFhPanoramaViewerGeometry::windowActionsInTheMenu()
{
    Scene scene;
    // A link followed from node0 leaves a way back.
    QVERIFY(scene.open({node(QStringLiteral("node0"),
                             QStringLiteral("<hotspots><hotspot><type>point</type><id>Point1</id><url>{node1}</url>"
                                            "<linktype>node</linktype></hotspot></hotspots>")),
                        node(QStringLiteral("node1"))},
                       QStringLiteral("node0")));
    scene.project()->setActivePanoramaElement(scene.node()->elements().first(), true);
    scene.viewer->followLink(QStringLiteral("node1"));
    QCOMPARE(scene.node()->nodeId(), QStringLiteral("node1"));
    // A stand-in window with the actions the project window makes.
    QWidget window;
    // The window is the parent of the undo and redo actions and of those in the map below, so it
    // deletes them at the end of the test and the menu must not.
    QAction *undo = scene.controller.undoStack()->createUndoAction(&window, QString());
    undo->setShortcuts(QKeySequence::Undo);
    QAction *redo = scene.controller.undoStack()->createRedoAction(&window, QString());
    redo->setShortcuts(QKeySequence::Redo);
    QMap<QString, QAction *> byId;
    for (const auto &[key, text] : {std::pair{"Main_GoDefaultView", "Go to Default View"},
                                    std::pair{"Main_SetDefaultView", "Set Default View"},
                                    std::pair{"Main_UpdateImage", "Update Image"},
                                    std::pair{"Main_ReloadImage", "Reload Image"}})
        byId.insert(QString::fromLatin1(key), new QAction(QString::fromLatin1(text), &window));
    // The function looks an action up by its id and gives null for one that is not in the map. It
    // holds byId by reference, so it may only be used as long as byId exists.
    scene.viewer->attachWindow({[&byId](const QString &id) { return byId.value(id); }, undo, redo});
    // With nothing on the clipboard and no element active in node1, neither a paste nor a copy
    // entry disturbs the list expected below.
    QGuiApplication::clipboard()->clear();
    QAction *copy = nullptr, *paste = nullptr;
    std::unique_ptr<QMenu> menu(scene.viewer->buildContextMenu(copy, paste));
    const QStringList texts = menuTexts(menu.get());
    // Undo and redo are compared with the actions' own texts, because QUndoStack makes those texts
    // itself.
    QCOMPARE(texts.first(), undo->text());
    QCOMPARE(texts.at(1), redo->text());
    QCOMPARE(texts.mid(2), (QStringList{"|", "Go to Default View", "Set Default View", "|", "Update Image", "Reload Image",
                                        "|", "Change Projection", "|", "Go Back"}));
    QCOMPARE(menu->actions().last()->statusTip(), QStringLiteral("Go back to previous node."));
    // Deletes the menu while the window is still there. The undo action is used again on the next
    // line and must have survived with its owner unchanged.
    menu.reset();
    QVERIFY(!undo->parent() || undo->parent() == &window);
    // Locals are destroyed in reverse order, so the map and the window go before the scene and its
    // view. Detaching here keeps the view from holding a function and actions that no longer
    // exist.
    scene.viewer->attachWindow({});
}

// Starts close to the upper limits and lets each random change build on the last one, so the
// limits are met again and again within the 2000 rounds.
void TestFhPanoramaViewerGeometry::mutationsStayInRange()
{
    FhOptimizerMediaElement values;
    values.pan = 179;
    values.fov = 149;
    values.stretch = 1.9;
    for (int i = 0; i < 2000; ++i) {
        values.mutate(1.0);
        QVERIFY(values.fov >= 1 && values.fov <= 150);
        QVERIFY(values.stretch >= 0.5 && values.stretch <= 2);
        // Pan has one form only for the point behind: 180 is allowed and -180 is not.
        QVERIFY(values.pan > -180 && values.pan <= 180);
    }
}

// "choice" picks the value to change, in the order of the expected list. Angles move by a fixed
// span times r * step: 36 for pan, 18 for tilt and 90 for the rotations. Pan: 179 + 36 * 3 / 36 =
// 182, which wraps to -178. Rotation x: 170 + 90 * 0.5 = 215, which wraps to -145.
void TestFhPanoramaViewerGeometry::mutationRules_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("step");
    QTest::addColumn<QList<double>>("expected"); // pan, tilt, fov, stretch, rotX, rotY, rotZ
    QTest::newRow("pan-179-plus-3-wraps-to-minus-178")
        << 0 << 1.0 << 3.0 / 36.0 << QList<double>{-178, 10, 100, 0.8, 170, 0, -170};
    QTest::newRow("tilt-moves-by-18-per-step") << 1 << -0.5 << 1.0 << QList<double>{179, 1, 100, 0.8, 170, 0, -170};
    // The field of view is scaled: 100 * (1 + 0.51) = 151 is above the limit of 150. It is then
    // set back to 70 and not held at the limit. In the next row 100 * (1 + 0.2 * 0.5) = 110 is
    // within range and stays.
    QTest::newRow("fov-151-becomes-70") << 2 << 0.51 << 1.0 << QList<double>{179, 10, 70, 0.8, 170, 0, -170};
    QTest::newRow("fov-within-range-scales") << 2 << 0.2 << 0.5 << QList<double>{179, 10, 110, 0.8, 170, 0, -170};
    // Stretch is scaled as well: 0.8 * (1 - 0.5) = 0.4 falls below 0.5 and starts again from 1.
    QTest::newRow("stretch-0.4-becomes-1") << 3 << -0.5 << 1.0 << QList<double>{179, 10, 100, 1, 170, 0, -170};
    QTest::newRow("rotation-x-wraps") << 4 << 1.0 << 0.5 << QList<double>{179, 10, 100, 0.8, -145, 0, -170};
    QTest::newRow("rotation-y") << 5 << -1.0 << 0.1 << QList<double>{179, 10, 100, 0.8, 170, -9, -170};
    QTest::newRow("rotation-z-wraps-downwards") << 6 << -1.0 << 0.5 << QList<double>{179, 10, 100, 0.8, 170, 0, 145};
}

// All rows start from the same seven values, and all seven are compared afterwards, so a change to
// any value other than the chosen one is noticed too.
void TestFhPanoramaViewerGeometry::mutationRules()
{
    QFETCH(int, choice);
    QFETCH(double, r);
    QFETCH(double, step);
    QFETCH(QList<double>, expected);
    FhOptimizerMediaElement v;
    v.pan = 179;
    v.tilt = 10;
    v.fov = 100;
    v.stretch = 0.8;
    v.rotX = 170;
    v.rotY = 0;
    v.rotZ = -170;
    v.applyMutation(choice, r, step);
    const QList<double> got{v.pan, v.tilt, v.fov, v.stretch, v.rotX, v.rotY, v.rotZ};
    for (int i = 0; i < got.size(); ++i)
        QVERIFY2(std::abs(got.at(i) - expected.at(i)) < 1e-9,
                 qPrintable(QStringLiteral("value %1 is %2, expected %3").arg(i).arg(got.at(i)).arg(expected.at(i))));
    // Covers the random factor that applyMutation() is given as r: above -1 and up to 1, with 1
    // itself allowed.
    for (int i = 0; i < 1000; ++i) {
        const double s = randomSigned();
        QVERIFY(s > -1.0 && s <= 1.0);
    }
}

// The undo text names the kind of media. A sound has no text of its own, but the test still
// expects its signal and its undo step.
void TestFhPanoramaViewerGeometry::optimiserUndoText_data()
{
    QTest::addColumn<int>("mediaKind");
    QTest::addColumn<QString>("text");
    QTest::newRow("image") << 2 << QStringLiteral("Adjust Pinned Image Corner");
    QTest::newRow("video") << 1 << QStringLiteral("Adjust Pinned Video Corner");
    QTest::newRow("web element") << 3 << QStringLiteral("Adjust Pinned Web Element Corner");
    QTest::newRow("sound") << 0 << QString();
}

// Runs the fit on corners that already match the element, so the right answer is known: pan 0,
// tilt 0 and an angle of 20.
void TestFhPanoramaViewerGeometry::optimiserUndoText()
{
    QFETCH(int, mediaKind);
    QFETCH(QString, text);
    Scene scene;
    QVERIFY(scene.open({node(QStringLiteral("node1"))}, QStringLiteral("node1")));
    auto *media = new FhPanoramaElementPinnedMedia;
    media->setId(QStringLiteral("Element01"));
    media->setMediaKind(mediaKind);
    media->setFov(20);
    media->setSize(QSize(200, 100));
    scene.controller.slotCreatePanoramaElement(scene.node(), QStringLiteral("Add"), media, false);
    auto *added = qobject_cast<FhPanoramaElementPinnedMedia *>(scene.node()->elements().last());
    QVERIFY(added);
    // Corners of the element's own pose: the fit keeps it where it is.
    scene.viewer->updateMediaCorners(added);
    QCOMPARE(added->corners().size(), 4);
    scene.controller.clearUndoStack();
    QSignalSpy modified(scene.viewer.get(), &FhPanoramaViewer::signalModifyPanoramaElement);
    scene.viewer->runMediaOptimizer(added);
    QCOMPARE(modified.count(), 1);
    // The undo text is the second argument of the signal, hence index 1.
    QCOMPARE(modified.at(0).at(1).toString(), text);
    // The fit only comes close to the pose, so half a degree in position and one degree in the
    // angle are allowed.
    QVERIFY(std::abs(added->pan()) < 0.5 && std::abs(added->tilt()) < 0.5);
    QVERIFY(std::abs(added->fov() - 20) < 1.0);
    QCOMPARE(history(scene.controller).size(), 1);
}

// Times are in milliseconds and cut down to whole seconds: 61500 is 61 seconds, shown as 01:01.
// Minutes are not turned into hours: 6300000 is 6300 seconds, shown as 105:00.
void TestFhPanoramaViewerGeometry::videoTimeText_data()
{
    QTest::addColumn<qint64>("position");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<QString>("text");
    QTest::newRow("minute and a half") << qint64(61500) << qint64(125000) << QStringLiteral("01:01/02:05");
    QTest::newRow("over 99 minutes") << qint64(6300000) << qint64(6300000) << QStringLiteral("105:00/105:00");
    QTest::newRow("start") << qint64(0) << qint64(2000) << QStringLiteral("00:00/00:02");
}

void TestFhPanoramaViewerGeometry::videoTimeText()
{
    QFETCH(qint64, position);
    QFETCH(qint64, duration);
    QFETCH(QString, text);
    QCOMPARE(FhVideoPanoControls::timeText(position, duration), text);
}

// The order matters to FFmpeg: options after -i and its file apply to the output, whose name comes
// last. The time of one second selects the frame.
void TestFhPanoramaViewerGeometry::posterArguments()
{
    const QStringList sized = FhPanoramaViewer::posterFrameArguments(QStringLiteral("/v/clip.mp4"), QSize(320, 240),
                                                                     QStringLiteral("/t/halvoratemp_x.jpg"));
    QCOMPARE(sized, (QStringList{"-i", "/v/clip.mp4", "-s", "320x240", "-r", "1", "-vframes", "1", "-ss", "00:00:01.00",
                                 "-f", "image2", "/t/halvoratemp_x.jpg"}));
    // A default QSize is invalid, so "-s" and its value are left out together: 13 arguments become
    // 11.
    const QStringList unsized = FhPanoramaViewer::posterFrameArguments(QStringLiteral("/v/clip.mp4"), QSize(),
                                                                       QStringLiteral("/t/halvoratemp_x.jpg"));
    QVERIFY(!unsized.contains(QStringLiteral("-s")));
    QCOMPARE(unsized.size(), 11);
}

// The cache name is worked out from the path of the video; the files named here need not exist. A
// slash in the name would make it point into another folder.
void TestFhPanoramaViewerGeometry::posterCacheIsPrivate()
{
    const QFileInfo cache = posterFrameCacheFile(QStringLiteral("/videos/clip.mp4"));
    QVERIFY(cache.fileName().startsWith(QStringLiteral("halvoratemp_")));
    QVERIFY(cache.fileName().endsWith(QStringLiteral(".jpg")));
    QVERIFY(!cache.fileName().contains(QLatin1Char('/')) && !cache.fileName().contains(QLatin1Char('=')));
    const QFileInfo folder(cache.absolutePath());
    // The folder must exist once the name has been asked for, so that FFmpeg can write into it
    // straight away.
    QVERIFY(folder.isDir());
    QVERIFY(cache.absolutePath() != QFileInfo(QDir::tempPath()).absoluteFilePath());
    // Masks out the owner's rights and demands that nothing is left: neither the group nor others
    // may read, write or enter the folder.
    QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                     QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
    // The same video must give the same file each time, or a cached frame would never be found
    // again. Another video must give another file, or it would show the wrong picture.
    QCOMPARE(posterFrameCacheFile(QStringLiteral("/videos/clip.mp4")).absoluteFilePath(), cache.absoluteFilePath());
    QVERIFY(posterFrameCacheFile(QStringLiteral("/videos/other.mp4")).absoluteFilePath() != cache.absoluteFilePath());
}

void TestFhPanoramaViewerGeometry::posterFrameThroughFfmpeg()
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        QSKIP("FFmpeg is not installed");
    QTemporaryDir dir;
    const QString video = dir.filePath(QStringLiteral("clip.mp4"));
    // The clip lasts two seconds because the poster is taken one second in; a clip shorter than
    // that would yield no frame.
    QProcess make;
    // On one encoder thread (the same frames): on two cores its pool spins over these few small frames.
    make.start(ffmpeg, {"-v", "error", "-f", "lavfi", "-i", "testsrc=duration=2:size=160x120:rate=10", "-pix_fmt",
                        "yuv420p", "-threads", "1", video});
    QVERIFY(make.waitForFinished(60000));
    QVERIFY(QFileInfo::exists(video));
    // A frame left in the cache would be used as it is, and FFmpeg would not start at all.
    QFile::remove(posterFrameCacheFile(video).absoluteFilePath());
    // The path has to be stored and applied before the view is asked for a poster.
    QSettings().setValue(QStringLiteral("ffmpeg/executable"), ffmpeg);
    FhLibrarySettings::apply();

    Scene scene;
    QVERIFY(scene.open({node(QStringLiteral("node1"))}, QStringLiteral("node1")));
    // Listens before the video is activated, so that no start is missed.
    QSignalSpy started(scene.viewer->ffmpegProcess(), &QProcess::started);
    auto *media = new FhPanoramaElementPinnedMedia;
    media->setId(QStringLiteral("Video01"));
    media->setMediaKind(1);
    media->setFilename(video, scene.project().data());
    scene.controller.slotCreatePanoramaElement(scene.node(), QStringLiteral("Add"), media, false);
    auto *added = qobject_cast<FhPanoramaElementPinnedMedia *>(scene.node()->elements().last());
    // Answers any question with No, so that no dialog can hold up the test. The handler is shared
    // by the whole program and is taken out again at the end.
    FhAsker::setHandler([](const FhAsker::Request &) { return FhAsker::No; });
    // Activating the video extracts its frame once; a request while FFmpeg
    // runs is dropped.
    scene.project()->setActivePanoramaElement(added, true);
    QCOMPARE(scene.viewer->currentTool(), ToolVideos);
    // Both conditions are needed: before the start the process is not running either, so its state
    // alone would be satisfied too early.
    QTRY_VERIFY_WITH_TIMEOUT(started.count() >= 1 && scene.viewer->ffmpegProcess()->state() == QProcess::NotRunning,
                             30000);
    QCOMPARE(started.count(), 1);
    QVERIFY(QFileInfo::exists(posterFrameCacheFile(video).absoluteFilePath()));
    // The clip was made at 160 x 120, so this size shows that the poster really comes from it.
    QCOMPARE(scene.viewer->posterImage().size(), QSize(160, 120));
    // Deselected, the poster goes; the second activation finds the cached
    // frame and starts nothing.
    scene.project()->setActivePanoramaElement(nullptr, true);
    QVERIFY(scene.viewer->posterImage().isNull());
    scene.project()->setActivePanoramaElement(added, true);
    // Checked without waiting: the cached frame has to be there as soon as the video is active.
    QCOMPARE(started.count(), 1);
    QCOMPARE(scene.viewer->posterImage().size(), QSize(160, 120));
    FhAsker::setHandler(nullptr);
}

// Switches between an image, a point hotspot and a sound to see that the poster belongs to the
// active element and that nothing stays behind from the one before.
void TestFhPanoramaViewerGeometry::activationLoadsOrClearsThePoster()
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("sign.png"));
    QImage still(40, 30, QImage::Format_RGB32);
    still.fill(Qt::darkYellow);
    QVERIFY(still.save(picture));
    Scene scene;
    QVERIFY(scene.open({node(QStringLiteral("node1"),
                             QStringLiteral("<hotspots><hotspot><type>point</type><id>Point01</id></hotspot></hotspots>"))},
                       QStringLiteral("node1")));
    auto *image = new FhPanoramaElementPinnedMedia;
    image->setId(QStringLiteral("Image01"));
    image->setMediaKind(2);
    image->setFilename(picture, scene.project().data());
    scene.controller.slotCreatePanoramaElement(scene.node(), QStringLiteral("Add"), image, false);
    auto *sound = new FhPanoramaElementPinnedMedia;
    sound->setId(QStringLiteral("Sound01"));
    sound->setMediaKind(0);
    // The sound is given the same readable picture on purpose. An empty poster then follows from
    // the kind of media and not from a file that could not be loaded.
    sound->setFilename(picture, scene.project().data());
    scene.controller.slotCreatePanoramaElement(scene.node(), QStringLiteral("Add"), sound, false);
    const auto activate = [&scene](const QString &id) {
        scene.project()->setActivePanoramaElement(scene.element(id), true);
    };
    activate(QStringLiteral("Image01"));
    // Activating an element also switches to the tool for its kind.
    QCOMPARE(scene.viewer->currentTool(), ToolImages);
    QCOMPARE(scene.viewer->posterImage().size(), QSize(40, 30));
    QCOMPARE(scene.viewer->posterSize(), QSize(40, 30));
    activate(QStringLiteral("Point01"));
    QVERIFY(scene.viewer->posterImage().isNull());
    // Coming back after the poster was cleared must load the picture again.
    activate(QStringLiteral("Image01"));
    QCOMPARE(scene.viewer->posterImage().size(), QSize(40, 30));
    // A sound has no picture, whatever its file.
    activate(QStringLiteral("Sound01"));
    QCOMPARE(scene.viewer->currentTool(), ToolSounds);
    QVERIFY(scene.viewer->posterImage().isNull());
}

// Creates the application object and runs the slots of the class. The include after it is needed
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestFhPanoramaViewerGeometry)
#include "tst_fhpanoramaviewergeometry.moc"
