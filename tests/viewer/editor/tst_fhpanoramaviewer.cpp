// The editor view on a real project and controller wired as the project
// window wires them: settings read at construction, the node shown and its
// north-relative view, tool availability by input type, link following with
// its history, the Return keys, the ghost rebuild hold-off and the video
// controls row.

#include "controllertestfixture.h"
#include "fhlibrarysettings.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaviewer.h"
#include "fhvideopanocontrols.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QtMath>
#include <cmath>

using namespace ControllerFixture;

namespace {

// A node with an id, an input type, a north offset and a start view.
QString node(const QString &id, const QString &type, double north, const QString &extra = QString())
{
    // The first arg() call fills %1 and %2 together, then north takes %3 and extra takes %4. Extra
    // goes in last, so a percent sign in it is not taken for a place marker. The start view
    // 5/-7/80 is the same for each node made here, and the link and history cases recognise a
    // node's start view by these numbers.
    return QStringLiteral("<id>%1</id><input><type>%2</type></input>"
                          "<viewingparameter><pannorth>%3</pannorth><pan><start>5</start></pan>"
                          "<tilt><start>-7</start></tilt><fov><start>80</start></fov></viewingparameter>%4")
        .arg(id, type)
        .arg(north)
        .arg(extra);
}

// The target's id is used twice: linkTo("node2", "$fwd") gives a hotspot with the id Pointnode2
// and the url {node2}. An empty target still writes the target element, only without text, which
// followLink() covers as a case of its own.
QString linkTo(const QString &id, const QString &target)
{
    return QStringLiteral("<hotspots><hotspot><type>point</type><id>Point%1</id><url>{%1}</url>"
                          "<linktype>node</linktype><target>%2</target></hotspot></hotspots>")
        .arg(id, target);
}

// The connections the project window makes between project, view and controller.
void wire(FhPanoProjectController &controller, FhPanoramaViewer &viewer)
{
    // The controller must have its tour loaded before this is called, because the connections are
    // made on the project it holds at this moment. Changes of projection are not connected here;
    // the cases that need them add that connection themselves.
    HlvPanoramaProject *project = controller.project().data();
    QObject::connect(project, &HlvPanoramaProject::afterCurrentNodeChanged, &viewer,
                     &FhPanoramaViewer::currentNodeChanged);
    QObject::connect(project, &HlvPanoramaProject::inputTypeChanged, &viewer, &FhPanoramaViewer::inputTypeChanged);
    QObject::connect(project, &HlvPanoramaProject::currentViewChanged, &viewer, &FhPanoramaViewer::setCurrentView);
    QObject::connect(project, &HlvPanoramaProject::activePanoramaElementChanged, &viewer,
                     [&viewer](FhPanoramaElement *el, bool) { viewer.activePanoramaElementChanged(el); });
    // The direct connection runs the switch inside the viewer's emit. When followLink() or
    // goBack() returns, the project already shows the new node, so the cases can check it on the
    // next line without waiting for events.
    QObject::connect(&viewer, &FhPanoramaViewer::signalSwitchToNode, &controller,
                     &FhPanoProjectController::slotPanoSelectedId, Qt::DirectConnection);
    // The project window shows the current node once right after wiring.
    viewer.currentNodeChanged();
}

// Returns the first point hotspot in the node's element order, or null when it has none; a poly
// hotspot does not count. The node itself must exist, as the result of nodeById() is used
// unchecked.
FhPanoramaElement *hotspotOf(const HlvPanoramaProjectSPtr &project, const QString &nodeId)
{
    for (FhPanoramaElement *el : project->nodeById(nodeId)->elements())
        if (el->elementKind() == PanoramaElementPointHotspot)
            return el;
    return nullptr;
}

} // namespace

// Each case builds its own controller and view, so nothing but the settings and the recorded or
// installed answers outlives a case. The controller is declared before the viewer and the viewer
// before any video controls, which makes C++ destroy them in the reverse order, each before what
// it was built on.
class TestFhPanoramaViewer : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first case, and init() before each case and each data
    // row.
    void initTestCase();
    void init();

    // A slot whose name ends in _data only fills the table for the slot of the same name, which
    // then runs once for each row. The two names have to be changed together, or the case runs
    // without its rows.
    void settingsAtConstruction_data();
    void settingsAtConstruction();
    void paletteSizesFollowTheWidget_data();
    void paletteSizesFollowTheWidget();
    void paletteVisibilityIsStoredBack();
    void vectorAngles_data();
    void vectorAngles();
    void editingNeedsAPlainProjectionAndAProject();

    void northRelativeViewOnNodeChange();
    void inputTypeDecidesTheTools();
    void activeElementPicksItsTool();
    void curvedProjectionEndsTheEditing_data();
    void curvedProjectionEndsTheEditing();
    void toolAskingForRectilinearKeepsItself();

    void followLink_data();
    void followLink();
    void linkToAMissingNodeChangesNothing();
    void goingBackAndTheTourBrowserEmptyingHistory();

    void returnKeys_data();
    void returnKeys();
    void ghostRebuildsAreHeldOff();
    void ghostsKeepTheNearerOfCloseNodes_data();
    void ghostsKeepTheNearerOfCloseNodes();
    void ghostsLeaveOutLinkedNodesAndNeedAGeoTag();
    void distanceText_data();
    void distanceText();
    void hoveringAGhostShowsItsNode();

    void posterFrameFilesArePrivateAndSuffixFree();
    void videoControlsDisableAllButMute();
    void grabFrameWithoutFfmpegWarns();
    void videoPreviewFromFfmpeg_data();
    void videoPreviewFromFfmpeg();

private:
    // Handed to initEnvironment() and kept as a member, because the folder is deleted with the
    // QTemporaryDir and has to last for all cases.
    QTemporaryDir m_settings;
};

void TestFhPanoramaViewer::initTestCase()
{
    initEnvironment(m_settings);
}

void TestFhPanoramaViewer::init()
{
    reset();
}

void TestFhPanoramaViewer::settingsAtConstruction_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QColor>("grid");
    // The four alphas are in the order in which the case reads them: inactive polygon, active
    // polygon, sound centre, sound falloff.
    QTest::addColumn<QList<int>>("alphas");
    QTest::addColumn<bool>("resetView");
    QTest::newRow("no-settings-gray-three-lines")
        << QVariantMap() << 3 << QColor(0xa0, 0xa0, 0xa4) << QList<int>{127, 127, 204, 204} << false;
    // Only the active polygon colour is stored, with alpha 50, so just the second of the four
    // alphas leaves its default. Bit 14 of the viewer settings is the one that makes a node change
    // reset the view.
    QTest::newRow("stored-grid-and-colour-and-reset-bit")
        << QVariantMap{{QStringLiteral("viewer/gridlines"), 6},
                       {QStringLiteral("viewer/gridcolor"), QColor(10, 20, 30).rgb()},
                       {QStringLiteral("viewer/polyactivecolor"), QColor(1, 2, 3, 50)},
                       {QStringLiteral("viewer/settings"), 1 << 14}}
        << 6 << QColor(10, 20, 30) << QList<int>{127, 50, 204, 204} << true;
    // The panel stores the colour as a signed integer; read back from the
    // settings file it is text.
    QTest::newRow("grid-colour-as-read-back-from-the-file")
        << QVariantMap{{QStringLiteral("viewer/gridcolor"), QStringLiteral("-256")}} << 3 << QColor(Qt::yellow)
        << QList<int>{127, 127, 204, 204} << false;
}

void TestFhPanoramaViewer::settingsAtConstruction()
{
    QFETCH(QVariantMap, stored);
    QFETCH(int, lines);
    QFETCH(QColor, grid);
    QFETCH(QList<int>, alphas);
    QFETCH(bool, resetView);
    // The values are stored before the view is made; written later they would not be seen by the
    // checks below, which look at a view that was just constructed.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        QSettings().setValue(it.key(), it.value());
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));
    FhPanoramaViewer viewer(controller.project(), nullptr);
    QCOMPARE(viewer.gridLines(), lines);
    // The row with the text "-256" passes through here as well: as a signed 32-bit number it is
    // 0xffffff00, which is red 255, green 255 and blue 0, the yellow that the row expects.
    QCOMPARE(viewer.gridColor(), grid);
    QCOMPARE(viewer.gridColor().alpha(), 255);
    QCOMPARE((QList<int>{viewer.inactivePolyHsColor().alpha(), viewer.activePolyHsColor().alpha(),
                         viewer.soundCenterColor().alpha(), viewer.soundFalloffColor().alpha()}),
             alphas);
    QCOMPARE(viewer.resetViewOnNodeChange(), resetView);
    QCOMPARE(viewer.currentTool(), ToolSelect);
    // A palette entry's index is the number of its tool, so entry 0 belongs to Select and is the
    // marked one at the start.
    QVERIFY(viewer.paletteEntry(0)->isCurrent);
    QCOMPARE(viewer.paletteEntries().size(), 9);
    QVERIFY(viewer.nodeTooltipFrame()->isHidden());
    QVERIFY(viewer.toolTooltipFrame()->isHidden());
    QCOMPARE(viewer.autoPlaceImage().size(), QSize(140, 100));
}

// The rows sit on both sides of two limits. The large margin of 100 needs a width above 800 and a
// height above 600: 801 x 601 has it, while 800 x 700 and 1200 x 600 stay at 64. The icon size
// depends on the margin too, so it is larger at a height of 600 (59) than at 601 (55).
void TestFhPanoramaViewer::paletteSizesFollowTheWidget_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("toggle");
    QTest::newRow("800-wide-is-small") << QSize(800, 700) << 64 << 64 << 26;
    QTest::newRow("wide-and-high-is-large") << QSize(801, 601) << 100 << 55 << 26;
    QTest::newRow("wide-but-low-is-small") << QSize(1200, 600) << 64 << 59 << 26;
    QTest::newRow("low-keeps-icons-at-24") << QSize(500, 300) << 64 << 24 << 14;
}

void TestFhPanoramaViewer::paletteSizesFollowTheWidget()
{
    QFETCH(QSize, size);
    QFETCH(int, margin);
    QFETCH(int, icon);
    QFETCH(int, toggle);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));
    FhPanoramaViewer viewer(controller.project(), nullptr);
    // Constructed at the default size of a top-level widget (not wider than 800).
    QCOMPARE(viewer.paletteMargin(), 64);
    viewer.resize(size);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    // Guards the numbers that follow: if the window system gave the view another size, the row
    // fails here and not with a puzzling margin or icon size.
    QCOMPARE(viewer.size(), size);
    QCOMPARE(viewer.paletteMargin(), margin);
    QCOMPARE(viewer.paletteIconSize(), icon);
    QCOMPARE(viewer.paletteToggleSize(), toggle);
    // The resize has to reach the project as well, not just the view. For 800 x 700 the ratio is
    // about 1.143, worked out in double and then narrowed to the float that the project reports.
    QCOMPARE(controller.project()->currentAspectRatio(), float(double(size.width()) / size.height()));
}

void TestFhPanoramaViewer::paletteVisibilityIsStoredBack()
{
    // Entry n of the palette is stored as bit n + 1. The value 1020 has bits 2 to 9 set; clearing
    // bits 3 and 9 hides entries 2 and 8 and leaves 500.
    QSettings().setValue(QStringLiteral("viewer/tools"), 1020 & ~(1 << 3) & ~(1 << 9));
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));
    {
        FhPanoramaViewer viewer(controller.project(), nullptr);
        QVERIFY(!viewer.paletteEntry(2)->showInAllTools);
        QVERIFY(!viewer.paletteEntry(8)->showInAllTools);
        QVERIFY(viewer.paletteEntry(5)->showInAllTools);
        // The inner block ends the viewer's life before the setting is read again, so the check
        // covers what remains stored once the view is gone.
        viewer.setShownInAllTools(5, false);
    }
    // Hiding entry 5 clears bit 6 as well, so 500 becomes 436. The bits of the other entries must
    // come back as they were read.
    QCOMPARE(QSettings().value(QStringLiteral("viewer/tools")).toInt(), 1020 & ~(1 << 3) & ~(1 << 9) & ~(1 << 6));
}

void TestFhPanoramaViewer::vectorAngles_data()
{
    // Each vector is x, y, z. Ahead is -z and up is +y, while +x lies to the left, which is why it
    // gives pan -90. Straight up has no pan of its own and is fixed at 180, and the zero vector
    // gives 0 for both angles.
    QTest::addColumn<QList<double>>("v");
    QTest::addColumn<double>("pan");
    QTest::addColumn<double>("tilt");
    QTest::newRow("ahead") << QList<double>{0, 0, -1} << 0.0 << 0.0;
    QTest::newRow("straight-up") << QList<double>{0, 1, 0} << 180.0 << 90.0;
    QTest::newRow("zero-vector") << QList<double>{0, 0, 0} << 0.0 << 0.0;
    QTest::newRow("left-is-minus-90") << QList<double>{1, 0, 0} << -90.0 << 0.0;
    QTest::newRow("behind-is-180") << QList<double>{0, 0, 1} << 180.0 << 0.0;
}

void TestFhPanoramaViewer::vectorAngles()
{
    QFETCH(QList<double>, v);
    QFETCH(double, pan);
    QFETCH(double, tilt);
    QVERIFY(qAbs(FhPanoramaViewer::vectorPan(v[0], v[1], v[2]) - pan) < 1e-9);
    QVERIFY(qAbs(FhPanoramaViewer::vectorTilt(v[0], v[1], v[2]) - tilt) < 1e-9);
    // The inverse of panTiltToVector for directions off the poles.
    if (qAbs(tilt) < 89 && (v[0] != 0 || v[2] != 0)) {
        // The way back is tried only where it is unique: at a pole every pan gives the same
        // vector, and the zero vector has no direction. The remaining rows are unit vectors, so
        // with 1.0 as the last argument each component can be compared directly.
        double out[3];
        panTiltToVector(out, pan, tilt, 1.0);
        QVERIFY(qAbs(out[0] - v[0]) < 1e-9 && qAbs(out[1] - v[1]) < 1e-9 && qAbs(out[2] - v[2]) < 1e-9);
    }
}

void TestFhPanoramaViewer::editingNeedsAPlainProjectionAndAProject()
{
    // Held by a pointer so that the controller can be destroyed further down while the view lives
    // on.
    auto controller = std::make_unique<FhPanoProjectController>();
    QVERIFY(loadTour(*controller, plainNodes(1)));
    FhPanoramaViewer viewer(controller->project(), nullptr);
    // The three fields are set directly, which puts the view into a given state without running a
    // transition. Here 4 is the rectilinear projection, 9 and 12 are curved ones, and 0 counts as
    // rectilinear.
    viewer.projection = 4;
    viewer.previousProjection = 0;
    viewer.targetProjection = 0;
    QVERIFY(viewer.isEditingPossible());
    for (int other : {9, 12}) {
        viewer.targetProjection = other;
        QVERIFY2(!viewer.isEditingPossible(), "a transition to a curved projection runs");
        viewer.targetProjection = 0;
    }
    // A tool other than Select asks for the rectilinear projection when editing is not possible.
    viewer.projection = 9;
    QSignalSpy projectionSpy(controller->project().data(), &HlvPanoramaProject::currentProjectionChanged);
    viewer.setViewerTool(ToolPointHotspots);
    QCOMPARE(projectionSpy.size(), 1);
    // The view asks the project for projection 4, and the second argument, true, asks for an eased
    // change. This view is not wired to the project, so the request does not come back to it.
    QCOMPARE(int(projectionSpy.at(0).at(0).value<Projection>()), 4);
    QCOMPARE(projectionSpy.at(0).at(1).toBool(), true);
    // The plain projection is put back first, so that the controller's absence is the only reason
    // left for refusing to edit.
    viewer.projection = 4;
    controller.reset();
    QVERIFY(!viewer.isEditingPossible());
    QSignalSpy toolSpy(&viewer, &FhPanoramaViewer::viewerToolChanged);
    viewer.setViewerTool(ToolImages);
    // Without a project the request for a tool is dropped altogether, and no signal tells the
    // window of a tool that was never chosen.
    QCOMPARE(toolSpy.size(), 0);
}

void TestFhPanoramaViewer::northRelativeViewOnNodeChange()
{
    FhPanoProjectController controller;
    // The two nodes differ only in their north offset, so any shift of the pan on the switch comes
    // from that offset.
    QVERIFY(loadTour(controller, {node(QStringLiteral("node1"), QStringLiteral("equirectangular"), 10),
                                  node(QStringLiteral("node2"), QStringLiteral("equirectangular"), 40)}));
    FhPanoramaViewer viewer(controller.project(), nullptr);
    wire(controller, viewer);
    viewer.resize(640, 480);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    controller.slotPanoSelectedId(QStringLiteral("node1"));
    QCOMPARE(viewer.panNorth(), 10.0f);
    controller.project()->setCurrentView(100, 12, 60);
    QCOMPARE(viewer.pan(), 100.0);
    controller.slotPanoSelectedId(QStringLiteral("node2"));
    QCOMPARE(viewer.currentNode()->nodeId(), QStringLiteral("node2"));
    QCOMPARE(viewer.panNorth(), 40.0f);
    // The compass direction is kept across the switch: pan 100 with north at 10 points 90 degrees
    // from north, and with north at 40 that is pan 130. Tilt and field of view carry over
    // unchanged.
    QCOMPARE(controller.project()->currentPan(), 130.0);
    QCOMPARE(viewer.pan(), 130.0);
    QCOMPARE(viewer.tilt(), 12.0);
    QCOMPARE(viewer.fov(), 60.0);
    // Re-announcing the node shown never moves the view.
    viewer.currentNodeChanged();
    QCOMPARE(viewer.pan(), 130.0);
}

void TestFhPanoramaViewer::inputTypeDecidesTheTools()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, {node(QStringLiteral("node1"), QStringLiteral("equirectangular"), 0),
                                  node(QStringLiteral("node2"), QStringLiteral("flat"), 0),
                                  node(QStringLiteral("node3"), QStringLiteral("flat"), 0)}));
    FhPanoramaViewer viewer(controller.project(), nullptr);
    wire(controller, viewer);
    controller.slotPanoSelectedId(QStringLiteral("node1"));
    // The image tool is chosen first because a flat input does not offer it; the switch to node2
    // must then fall back to Select and not leave a tool that cannot be used.
    viewer.setViewerTool(ToolImages);
    QSignalSpy typeSpy(controller.project().data(), &HlvPanoramaProject::inputTypeChanged);
    controller.slotPanoSelectedId(QStringLiteral("node2"));
    QCOMPARE(typeSpy.size(), 1);
    QCOMPARE(viewer.currentTool(), ToolSelect);
    QList<bool> available;
    // Walks the palette by tool number. For a flat input just the entries 0, 2 and 3 remain
    // available.
    for (int tool = 0; tool < 9; ++tool)
        available << viewer.paletteEntry(tool)->available;
    QCOMPARE(available, (QList<bool>{true, false, true, true, false, false, false, false, false}));
    controller.slotPanoSelectedId(QStringLiteral("node3"));
    // Going from one flat node to another changes the node but not the input type, so no second
    // signal is sent. The return to the equirectangular node sends it and makes the other tools
    // available again.
    QCOMPARE(typeSpy.size(), 1);
    controller.slotPanoSelectedId(QStringLiteral("node1"));
    QCOMPARE(typeSpy.size(), 2);
    QVERIFY(viewer.paletteEntry(ToolLensflares)->available);
}

void TestFhPanoramaViewer::activeElementPicksItsTool()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, {node(QStringLiteral("node1"), QStringLiteral("equirectangular"), 0,
                                       linkTo(QStringLiteral("node2"), QString())),
                                  node(QStringLiteral("node2"), QStringLiteral("equirectangular"), 0)}));
    FhPanoramaViewer viewer(controller.project(), nullptr);
    wire(controller, viewer);
    controller.slotPanoSelectedId(QStringLiteral("node1"));
    FhPanoramaElement *hotspot = hotspotOf(controller.project(), QStringLiteral("node1"));
    QVERIFY(hotspot);
    QSignalSpy toolSpy(&viewer, &FhPanoramaViewer::viewerToolChanged);
    controller.project()->setActivePanoramaElement(hotspot, true);
    QCOMPARE(viewer.currentTool(), ToolPointHotspots);
    QCOMPARE(toolSpy.size(), 1);
    controller.project()->setActivePanoramaElement(nullptr, true);
    // Clearing the active element does not go back to Select. The user keeps the tool the last
    // element picked and can go on working with it.
    QCOMPARE(viewer.currentTool(), ToolPointHotspots);
}

void TestFhPanoramaViewer::curvedProjectionEndsTheEditing_data()
{
    // The easeIn column decides where the new projection first shows in the view, as a target or
    // at once. The editing column is true for 4 and also for 0, which the view treats as
    // rectilinear.
    QTest::addColumn<int>("projection");
    QTest::addColumn<bool>("easeIn");
    QTest::addColumn<bool>("editing");
    QTest::newRow("stereographic-eased") << 9 << true << false;
    QTest::newRow("fisheye-at-once") << 12 << false << false;
    QTest::newRow("stereographic-at-once") << 9 << false << false;
    QTest::newRow("rectilinear-again") << 4 << true << true;
    QTest::newRow("zero-is-rectilinear") << 0 << false << true;
}

void TestFhPanoramaViewer::curvedProjectionEndsTheEditing()
{
    QFETCH(int, projection);
    QFETCH(bool, easeIn);
    QFETCH(bool, editing);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, {node(QStringLiteral("node1"), QStringLiteral("equirectangular"), 0,
                                       linkTo(QStringLiteral("node2"), QString())),
                                  node(QStringLiteral("node2"), QStringLiteral("equirectangular"), 0)}));
    FhPanoramaViewer viewer(controller.project(), nullptr);
    wire(controller, viewer);
    // wire() leaves this signal out. Without the connection the view would never learn of the
    // project's new projection, and the tool and the active element would stay as they are.
    QObject::connect(controller.project().data(), &HlvPanoramaProject::currentProjectionChanged, &viewer,
                     &FhPanoramaViewer::setCurrentProjection);
    controller.slotPanoSelectedId(QStringLiteral("node1"));
    FhPanoramaElement *hotspot = hotspotOf(controller.project(), QStringLiteral("node1"));
    QVERIFY(hotspot);
    controller.project()->setActivePanoramaElement(hotspot, true);
    QCOMPARE(viewer.currentTool(), ToolPointHotspots);

    // The spies start only after the hotspot has picked its tool, so they count nothing but what
    // the change of projection causes.
    QSignalSpy toolSpy(&viewer, &FhPanoramaViewer::viewerToolChanged);
    QSignalSpy elementSpy(controller.project().data(), &HlvPanoramaProject::activePanoramaElementChanged);
    controller.project()->setCurrentProjection(Projection(projection), easeIn);
    if (editing) {
        QCOMPARE(viewer.currentTool(), ToolPointHotspots);
        QCOMPARE(controller.project()->activePanoramaElement(), hotspot);
        // A rectilinear projection must not disturb the work: the tool and the active hotspot
        // stay, and neither signal is sent, not even with the old value.
        QCOMPARE(toolSpy.size(), 0);
        QCOMPARE(elementSpy.size(), 0);
    } else {
        // A curved target is enough to end the editing. In the eased row the transition has only
        // begun at this point, and the tool and the hotspot are already given up.
        QVERIFY(!viewer.isEditingPossible());
        QCOMPARE(viewer.currentTool(), ToolSelect);
        QCOMPARE(controller.project()->activePanoramaElement(), nullptr);
        // The window's tool marks learn the change once.
        QCOMPARE(toolSpy.size(), 1);
        QCOMPARE(toolSpy.at(0).at(0).value<PanoViewerTool>(), ToolSelect);
        QCOMPARE(elementSpy.size(), 1);
        // An eased change is first held in targetProjection, while a change made at once goes
        // straight into projection.
        QCOMPARE(easeIn ? viewer.targetProjection : viewer.projection, projection);
    }
}

void TestFhPanoramaViewer::toolAskingForRectilinearKeepsItself()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));
    FhPanoramaViewer viewer(controller.project(), nullptr);
    wire(controller, viewer);
    QObject::connect(controller.project().data(), &HlvPanoramaProject::currentProjectionChanged, &viewer,
                     &FhPanoramaViewer::setCurrentProjection);
    // The change is made at once, so the view is fully in the curved projection and not in a
    // transition when the tool asks for the way back.
    controller.project()->setCurrentProjection(ProjectionStereo, false);
    QCOMPARE(viewer.currentTool(), ToolSelect);
    // The view eases back towards rectilinear; the tool that asked stays.
    viewer.setViewerTool(ToolPatches);
    QCOMPARE(viewer.targetProjection, 4);
    // The request alone does not make editing possible again. Elsewhere that state drops the tool
    // to Select; here the tool is what caused the transition, so it has to survive it.
    QVERIFY(!viewer.isEditingPossible());
    QCOMPARE(viewer.currentTool(), ToolPatches);
}

void TestFhPanoramaViewer::followLink_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QList<double>>("view");
    // The link keeps the compass direction: pan 10 with north at 30 becomes 10 - 30 + 100 = 80 in
    // a node with north at 100. Tilt 12 and field of view 60 are taken along.
    QTest::newRow("fwd-keeps-the-compass-direction") << QStringLiteral("$fwd") << QList<double>{80, 12, 60};
    QTest::newRow("fwd-in-brackets") << QStringLiteral("$(fwd)") << QList<double>{80, 12, 60};
    // Backward is the forward result turned by half a circle, 80 - 180 = -100.
    QTest::newRow("bwd-turns-round") << QStringLiteral("$bwd") << QList<double>{-100, 12, 60};
    QTest::newRow("explicit-view") << QStringLiteral("10/-5/70") << QList<double>{10, -5, 70};
    // A target needs all three of pan, tilt and field of view. With two numbers none of them is
    // used, and the view is the node's start view 5/-7/80, the same as without a target.
    QTest::newRow("two-numbers-take-the-start-view") << QStringLiteral("10/-5") << QList<double>{5, -7, 80};
    QTest::newRow("no-target-takes-the-start-view") << QString() << QList<double>{5, -7, 80};
}

void TestFhPanoramaViewer::followLink()
{
    QFETCH(QString, target);
    QFETCH(QList<double>, view);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, {node(QStringLiteral("node1"), QStringLiteral("equirectangular"), 30,
                                       linkTo(QStringLiteral("node2"), target)),
                                  node(QStringLiteral("node2"), QStringLiteral("equirectangular"), 100)}));
    FhPanoramaViewer viewer(controller.project(), nullptr);
    wire(controller, viewer);
    controller.slotPanoSelectedId(QStringLiteral("node1"));
    controller.project()->setCurrentView(10, 12, 60);
    // followLink() is given only the id of the node to go to. The target view comes from the
    // active hotspot, so the hotspot has to be made active first.
    controller.project()->setActivePanoramaElement(hotspotOf(controller.project(), QStringLiteral("node1")), true);
    viewer.followLink(QStringLiteral("node2"));
    QCOMPARE(controller.project()->currentNodeId(), QStringLiteral("node2"));
    QCOMPARE(viewer.currentNode()->nodeId(), QStringLiteral("node2"));
    QCOMPARE((QList<double>{controller.project()->currentPan(), controller.project()->currentTilt(),
                            controller.project()->currentFov()}),
             view);
    QVERIFY(viewer.canGoBack());
    // The history holds the node that was left, not the one that was reached.
    QCOMPARE(viewer.nodeHistory(), QList<QString>{QStringLiteral("node1")});
    QVERIFY(!controller.project()->activePanoramaElement());
    // Following a link is navigation and no edit, so it must leave nothing to undo.
    QCOMPARE(controller.undoStack()->count(), 0);
}

void TestFhPanoramaViewer::linkToAMissingNodeChangesNothing()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, {node(QStringLiteral("node1"), QStringLiteral("equirectangular"), 30,
                                       linkTo(QStringLiteral("node9"), QStringLiteral("10/-5/70"))),
                                  node(QStringLiteral("node2"), QStringLiteral("equirectangular"), 100)}));
    FhPanoramaViewer viewer(controller.project(), nullptr);
    wire(controller, viewer);
    controller.slotPanoSelectedId(QStringLiteral("node1"));
    controller.project()->setCurrentView(10, 12, 60);
    FhPanoramaElement *hotspot = hotspotOf(controller.project(), QStringLiteral("node1"));
    controller.project()->setActivePanoramaElement(hotspot, true);
    // Watches the request itself and not just its outcome: for a missing node the view must stop
    // before it asks the controller to switch.
    QSignalSpy switchSpy(&viewer, &FhPanoramaViewer::signalSwitchToNode);
    viewer.followLink(QStringLiteral("node9"));
    QCOMPARE(switchSpy.size(), 0);
    QVERIFY(!viewer.canGoBack());
    QCOMPARE(controller.project()->currentNodeId(), QStringLiteral("node1"));
    QCOMPARE(controller.project()->currentPan(), 10.0);
    // The hotspot stays active as well, whereas a link that succeeds clears it. A failed link
    // therefore leaves the user with the element still selected.
    QCOMPARE(controller.project()->activePanoramaElement(), hotspot);
    // Without an active hotspot nothing is followed either.
    controller.project()->setActivePanoramaElement(nullptr, true);
    viewer.followLink(QStringLiteral("node2"));
    QCOMPARE(controller.project()->currentNodeId(), QStringLiteral("node1"));
}

void TestFhPanoramaViewer::goingBackAndTheTourBrowserEmptyingHistory()
{
    QStringList bodies;
    // Builds a chain in which node1 links to node2, node2 to node3 and node3 to node4. The last
    // node has no hotspot, because there is nothing after it.
    for (int i = 1; i <= 4; ++i)
        bodies << node(QStringLiteral("node%1").arg(i), QStringLiteral("equirectangular"), 0,
                       i < 4 ? linkTo(QStringLiteral("node%1").arg(i + 1), QStringLiteral("$fwd")) : QString());
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, bodies));
    FhPanoramaViewer viewer(controller.project(), nullptr);
    wire(controller, viewer);
    controller.slotPanoSelectedId(QStringLiteral("node1"));
    for (int i = 1; i <= 3; ++i) {
        const QString id = QStringLiteral("node%1").arg(i);
        controller.project()->setActivePanoramaElement(hotspotOf(controller.project(), id), true);
        viewer.followLink(QStringLiteral("node%1").arg(i + 1));
    }
    // The oldest node stands first, and goBack() takes from the other end.
    QCOMPARE(viewer.nodeHistory(), (QList<QString>{QStringLiteral("node1"), QStringLiteral("node2"),
                                                 QStringLiteral("node3")}));
    for (const char *expected : {"node3", "node2", "node1"}) {
        // Moves the view away from 5/-7 before each step back. Without this, a goBack() that left
        // the view alone could pass, as the loop would still see the values of the step before.
        controller.project()->setCurrentView(33, 3, 50);
        viewer.goBack();
        QCOMPARE(controller.project()->currentNodeId(), QString::fromLatin1(expected));
        // Going back shows the start view of the node, not the view the user had when leaving it.
        QCOMPARE(controller.project()->currentPan(), 5.0);
        QCOMPARE(controller.project()->currentTilt(), -7.0);
    }
    QVERIFY(!viewer.canGoBack());
    controller.project()->setActivePanoramaElement(hotspotOf(controller.project(), QStringLiteral("node1")), true);
    viewer.followLink(QStringLiteral("node2"));
    QVERIFY(viewer.canGoBack());
    // The tour browser switches through the controller without a link.
    controller.slotPanoSelectedId(QStringLiteral("node4"));
    // The history describes a path of links. A switch that did not come from a link breaks that
    // path, so stepping back afterwards would lead somewhere unexpected.
    QVERIFY(!viewer.canGoBack());
}

void TestFhPanoramaViewer::returnKeys_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("mapTool");
    // The counts are in the order plain, Shift, Alt, so a row also states which of the other
    // signals must stay silent.
    QTest::addColumn<QList<int>>("counts");
    QTest::newRow("plain") << int(Qt::NoModifier) << false << QList<int>{1, 0, 0};
    QTest::newRow("shift") << int(Qt::ShiftModifier) << false << QList<int>{0, 1, 0};
    QTest::newRow("alt") << int(Qt::AltModifier) << false << QList<int>{0, 0, 1};
    // With both modifiers held Shift wins, and the press must not be reported twice.
    QTest::newRow("shift-alt-is-shift-only") << int(Qt::ShiftModifier | Qt::AltModifier) << false
                                             << QList<int>{0, 1, 0};
    QTest::newRow("map-tool-swallows-nothing-emits") << int(Qt::NoModifier) << true << QList<int>{0, 0, 0};
}

void TestFhPanoramaViewer::returnKeys()
{
    QFETCH(int, modifiers);
    QFETCH(bool, mapTool);
    QFETCH(QList<int>, counts);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));
    FhPanoramaViewer viewer(controller.project(), nullptr);
    viewer.resize(320, 240);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    // The map tool is switched before the spies are made, so they see only the key presses. While
    // it is on, its text is the view's tooltip and Return sends none of the three signals.
    viewer.toggleMapToolMode(mapTool, QStringLiteral("Click the map"));
    QSignalSpy plain(&viewer, &FhPanoramaViewer::returnPressed);
    QSignalSpy shift(&viewer, &FhPanoramaViewer::shiftReturnPressed);
    QSignalSpy alt(&viewer, &FhPanoramaViewer::altReturnPressed);
    QTest::keyClick(&viewer, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
    // The keypad's Enter is not Return.
    QTest::keyClick(&viewer, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE((QList<int>{int(plain.size()), int(shift.size()), int(alt.size())}), counts);
    QCOMPARE(viewer.toolTip(), mapTool ? QStringLiteral("Click the map") : QString());
}

void TestFhPanoramaViewer::ghostRebuildsAreHeldOff()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    FhPanoramaViewer viewer(controller.project(), nullptr);
    wire(controller, viewer);
    // A rebuild just ran: further requests wait out the hold-off and merge.
    viewer.updateGhostHS();
    QTRY_VERIFY(!viewer.ghostHotspotsDirty());
    // Taken only once the view is no longer dirty, so that a rebuild still due from the wiring is
    // not counted with those that follow.
    const int before = viewer.ghostRebuildCount();
    for (int i = 0; i < 10; ++i)
        viewer.updateGhostHS();
    // The hold-off must last longer than these 200 ms: the ten requests are pending, and none of
    // them has caused a rebuild yet.
    QTest::qWait(200);
    QCOMPARE(viewer.ghostRebuildCount(), before);
    QTRY_COMPARE_WITH_TIMEOUT(viewer.ghostRebuildCount(), before + 1, 2000);
    // A further wait after the one expected rebuild shows that the ten requests were merged and
    // not merely queued one behind the other.
    QTest::qWait(300);
    QCOMPARE(viewer.ghostRebuildCount(), before + 1);
    QVERIFY(!viewer.ghostHotspotsDirty());
}

namespace {

// A geo-tagged node at a small distance (degrees of arc) in a direction
// (degrees) from the origin.
QString geoNode(const QString &id, double direction, double distance, double north = 0,
                const QString &extra = QString())
{
    // Direction 0 is north and 90 is east. Near latitude 0 a degree of longitude is about as long
    // as one of latitude, so plain sine and cosine will do: direction 40 at distance 0.01 gives
    // latitude 0.00766 and longitude 0.00643. Keep the distances small and the origin at 0/0, or
    // the directions will be off.
    const double lat = distance * std::cos(qDegreesToRadians(direction));
    const double lng = distance * std::sin(qDegreesToRadians(direction));
    // Nine fixed decimals keep such small values exact enough for their direction and out of
    // exponent notation.
    return node(id, QStringLiteral("equirectangular"), north,
                QStringLiteral("<userdata><latitude>%1</latitude><longitude>%2</longitude></userdata>%3")
                    .arg(lat, 0, 'f', 9)
                    .arg(lng, 0, 'f', 9)
                    .arg(extra));
}

// Gives the ids in the order of the view's list, so that comparing them checks the order too. A
// ghost holds its node weakly; if the node is gone, an empty id takes its place and the length
// still matches.
QStringList ghostIds(const FhPanoramaViewer &viewer)
{
    QStringList ids;
    for (const FhGhostHotspot *g : viewer.ghostHotspots())
        ids << (g->node.toStrongRef() ? g->node.toStrongRef()->nodeId() : QString());
    return ids;
}

} // namespace

void TestFhPanoramaViewer::ghostsKeepTheNearerOfCloseNodes_data()
{
    QTest::addColumn<double>("apart");
    QTest::addColumn<bool>("acrossTheSeam");
    QTest::addColumn<QStringList>("ghosts");
    QTest::newRow("two-degrees-apart-only-the-nearer")
        << 2.0 << false << QStringList{QStringLiteral("near")};
    QTest::newRow("six-degrees-apart-both-nearest-first")
        << 6.0 << false << QStringList{QStringLiteral("near"), QStringLiteral("far")};
    // With the nearer node at pan 179.5 the farther one is at 182.5, which is -177.5 after the
    // wrap. Subtracted plainly the two are 357 degrees apart; the view has to see the 3 degrees.
    QTest::newRow("three-degrees-across-the-seam-counts-as-close")
        << 3.0 << true << QStringList{QStringLiteral("near")};
}

void TestFhPanoramaViewer::ghostsKeepTheNearerOfCloseNodes()
{
    QFETCH(double, apart);
    QFETCH(bool, acrossTheSeam);
    QFETCH(QStringList, ghosts);
    const QString origin = geoNode(QStringLiteral("here"), 0, 0);
    // A first tour is loaded only to measure the bearing from "here" to "near" with north at 0.
    // The second tour needs that figure in its north offset, which is part of the node's text and
    // so must be known before loading.
    FhPanoProjectController probe;
    QVERIFY(loadTour(probe, {origin, geoNode(QStringLiteral("near"), 40, 0.01)}));
    // The north offset that puts the nearer node at pan 179.5, so the farther one lies past the seam.
    const double north = acrossTheSeam ? 179.5 - nodeBearing(probe.project()->nodeById(QStringLiteral("here")),
                                                             probe.project()->nodeById(QStringLiteral("near")))
                                       : 0.0;
    FhPanoProjectController controller;
    // The farther node stands first in the tour, so the order nearest first can only come from the
    // view and not from the order of the nodes.
    QVERIFY(loadTour(controller, {geoNode(QStringLiteral("here"), 0, 0, north),
                                  geoNode(QStringLiteral("far"), 40 + apart, 0.02),
                                  geoNode(QStringLiteral("near"), 40, 0.01)}));
    FhPanoramaViewer viewer(controller.project(), nullptr);
    wire(controller, viewer);
    controller.slotPanoSelectedId(QStringLiteral("here"));
    QCOMPARE(ghostIds(viewer), ghosts);
    if (acrossTheSeam)
        QVERIFY(qAbs(viewer.ghostHotspots().first()->pan - 179.5f) < 1e-3f);
    // An arc of 0.01 degrees on the earth is about 1.11 km, so the bounds confirm both the unit
    // and that the first ghost is the nearer node.
    QVERIFY(viewer.ghostHotspots().first()->distance > 1.0 && viewer.ghostHotspots().first()->distance < 1.2);
    QCOMPARE(viewer.ghostHotspots().first()->tilt, 0.0f);
}

void TestFhPanoramaViewer::ghostsLeaveOutLinkedNodesAndNeedAGeoTag()
{
    const QString polyLink = QStringLiteral("<hotspots><hotspot><type>poly</type><id>Poly1</id><url>{linked}</url>"
                                            "<linktype>node</linktype></hotspot></hotspots>");
    FhPanoProjectController controller;
    // The two tagged neighbours lie in opposite directions, so neither can be dropped for being
    // close to the other. Only the link can account for the missing one, and it is a polygon's
    // link, which must count like that of a point hotspot.
    QVERIFY(loadTour(controller, {geoNode(QStringLiteral("here"), 0, 0, 0, polyLink),
                                  geoNode(QStringLiteral("linked"), 0, 0.01),
                                  geoNode(QStringLiteral("open"), 180, 0.01),
                                  node(QStringLiteral("untagged"), QStringLiteral("equirectangular"), 0)}));
    FhPanoramaViewer viewer(controller.project(), nullptr);
    wire(controller, viewer);
    controller.slotPanoSelectedId(QStringLiteral("here"));
    QCOMPARE(ghostIds(viewer), QStringList{QStringLiteral("open")});
    controller.slotPanoSelectedId(QStringLiteral("untagged"));
    // A node without a position gets no ghosts, just as it did not appear as a ghost of "here".
    QVERIFY(viewer.ghostHotspots().isEmpty());
    // Hiding ghosts by the viewer settings empties the list at the next rebuild.
    controller.slotPanoSelectedId(QStringLiteral("here"));
    // Bit 12 hides the ghosts. It is added to the current settings so that no other option changes
    // along with it.
    viewer.viewerSettingsChanged(short(viewer.viewerSettings() | (1 << 12)));
    QVERIFY(viewer.hideGhostHotspots());
    QTRY_VERIFY_WITH_TIMEOUT(viewer.ghostHotspots().isEmpty(), 2000);
}

void TestFhPanoramaViewer::distanceText_data()
{
    QTest::addColumn<double>("km");
    QTest::addColumn<bool>("imperial");
    QTest::addColumn<QString>("text");
    QTest::newRow("metric-two-decimals") << 12.5 << false << QStringLiteral("12.50 km");
    // A mile is 1.609344 km, so 12.5 km are 7.767 miles, rounded to 7.77.
    QTest::newRow("imperial-miles") << 12.5 << true << QStringLiteral("7.77 mi");
    QTest::newRow("rounds-metres") << 0.0456 << false << QStringLiteral("0.05 km");
}

void TestFhPanoramaViewer::distanceText()
{
    QFETCH(double, km);
    QFETCH(bool, imperial);
    QFETCH(QString, text);
    QCOMPARE(FhPanoramaViewer::distanceText(km, imperial), text);
}

void TestFhPanoramaViewer::hoveringAGhostShowsItsNode()
{
    FhPanoProjectController controller;
    // 0.1124 degrees of arc on the earth are 12.5 km.
    QVERIFY(loadTour(controller, {geoNode(QStringLiteral("here"), 0, 0),
                                  geoNode(QStringLiteral("there"), 60, 0.112406)
                                      .replace(QStringLiteral("<userdata>"),
                                               QStringLiteral("<userdata><title>Harbour</title>"))}));
    FhPanoramaViewer viewer(controller.project(), nullptr);
    wire(controller, viewer);
    viewer.resize(640, 480);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    controller.slotPanoSelectedId(QStringLiteral("here"));
    QCOMPARE(viewer.ghostHotspots().size(), 1);
    const FhGhostHotspot *ghost = viewer.ghostHotspots().first();
    // Compared as text with two decimals, because the arc was picked to round to 12.50 and is not
    // exactly that.
    QCOMPARE(QString::number(ghost->distance, 'f', 2), QStringLiteral("12.50"));
    // Look straight at the ghost, then point next to it and at it.
    controller.project()->setCurrentView(ghost->pan, 0, 70);
    // The middle of the 640 x 480 view. With the ghost's pan and tilt 0 as the view direction, the
    // ghost is drawn at this point.
    const QPoint centre(320, 240);
    // The help event is sent straight to the view, so there is no tooltip delay to wait for. A
    // pointer 40 pixels to the side misses the ghost, while one 10 to the right and 5 down, about
    // 11 pixels away, still hits it.
    QHelpEvent beside(QEvent::ToolTip, centre + QPoint(40, 0), viewer.mapToGlobal(centre + QPoint(40, 0)));
    QApplication::sendEvent(&viewer, &beside);
    QVERIFY(viewer.nodeTooltipFrame()->isHidden());
    QHelpEvent over(QEvent::ToolTip, centre + QPoint(10, 5), viewer.mapToGlobal(centre + QPoint(10, 5)));
    QApplication::sendEvent(&viewer, &over);
    QVERIFY(viewer.nodeTooltipFrame()->isVisible());
    QCOMPARE(viewer.nodeTitleLabel()->text(), QStringLiteral("Harbour"));
    QCOMPARE(viewer.distanceLabel()->text(), QStringLiteral("12.50 km"));
    QCOMPARE(viewer.linkHintLabel()->text(), QStringLiteral("<b>Double-click to link to this panorama!</b>"));
    // The frame opens 20 pixels right of and below the pointer: the pointer is at 330/245 in the
    // view, so the frame's corner is at 350/265, converted to screen coordinates.
    QCOMPARE(viewer.nodeTooltipFrame()->pos(), viewer.mapToGlobal(centre + QPoint(10, 5)) + QPoint(20, 20));
    // A node change hides it again.
    controller.slotPanoSelectedId(QStringLiteral("there"));
    QVERIFY(viewer.nodeTooltipFrame()->isHidden());
}

void TestFhPanoramaViewer::posterFrameFilesArePrivateAndSuffixFree()
{
    const QFileInfo a = posterFrameCacheFile(QStringLiteral("/videos/walk.mp4"));
    const QFileInfo b = posterFrameCacheFile(QStringLiteral("/videos/walk.mov"));
    const QFileInfo c = posterFrameCacheFile(QStringLiteral("/videos/run.mp4"));
    // The suffix is left out of the name, so walk.mp4 and walk.mov in one folder share a file,
    // while another base name gets a file of its own.
    QCOMPARE(a.absoluteFilePath(), b.absoluteFilePath());
    QVERIFY(a.absoluteFilePath() != c.absoluteFilePath());
    QVERIFY(a.fileName().startsWith(QStringLiteral("halvoratemp_")));
    QVERIFY(!a.fileName().contains(QLatin1Char('=')));
    // Not in the shared temporary folder itself, but in a folder only this process made.
    QVERIFY(QDir(a.absolutePath()) != QDir(QDir::tempPath()));
    // The folder must exist as soon as the function returns, since the caller is given just a path
    // to write to.
    QVERIFY(QFileInfo(a.absolutePath()).isDir());
    // The mask keeps only the rights of other users, and none of them may be set.
    QCOMPARE(QFile::permissions(a.absolutePath()) & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
}

void TestFhPanoramaViewer::videoControlsDisableAllButMute()
{
    QSettings().setValue(QStringLiteral("general/darktheme"), false);
    // The controls take the controller as a shared pointer, so it cannot live on the stack here as
    // in the cases without them.
    auto controller = QSharedPointer<FhPanoProjectController>::create();
    QVERIFY(loadTour(*controller, plainNodes(1)));
    FhPanoramaViewer viewer(controller->project(), nullptr);
    FhVideoPanoControls controls(controller, nullptr, &viewer);
    QCOMPARE(viewer.videoControls(), &controls);
    QVERIFY(controls.palette().color(QPalette::Window).lightness() >=
            QWidget().palette().color(QPalette::Window).lightness());
    controls.show();
    QVERIFY(QTest::qWaitForWindowExposed(&controls));
    // Disabling must hold for clicks on the buttons and for the scrubber, which reports itself as
    // disabled. The mute button is the one exception and still sends its signal.
    controls.setControlsDisabled(true);
    QSignalSpy muteSpy(&controls, &FhVideoPanoControls::signalMute);
    for (QPushButton *b : {controls.startButton, controls.playPauseButton, controls.endButton,
                           controls.grabFrameButton})
        QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(!viewer.videoPlaying());
    QVERIFY(!controls.timeScrubber->isEnabled());
    QTest::mouseClick(controls.muteButton, Qt::LeftButton);
    QCOMPARE(muteSpy.size(), 1);
    // The button that grabs a frame was among those clicked, so an empty record also shows that
    // its click never got as far as a message box.
    QVERIFY(FhAsker::recorded().isEmpty());
    controls.setControlsDisabled(false);
    // A video never opened is not paused: the first press pauses, the second plays.
    QTest::mouseClick(controls.playPauseButton, Qt::LeftButton);
    QVERIFY(!viewer.videoPlaying());
    QTest::mouseClick(controls.playPauseButton, Qt::LeftButton);
    QVERIFY(viewer.videoPlaying());
    QTest::mouseClick(controls.playPauseButton, Qt::LeftButton);
    // Time label: minutes and seconds of position and duration.
    controls.durationMs = 125000;
    // No video is open, so duration and range are set by hand, both in milliseconds, while the
    // signal carries seconds. 61.5 seconds move the scrubber to 61500 and show as 01:01, the half
    // second being cut off; 125000 ms show as 02:05.
    controls.timeScrubber->setRange(0, 125000);
    emit viewer.videoPanoTimeChanged(61.5);
    QCOMPARE(controls.timeLabel->text(), QStringLiteral("01:01/02:05"));
    QCOMPARE(controls.timeScrubber->value(), 61500);
    QCOMPARE(controls.timeScrubber->maximum(), 125000);
}

void TestFhPanoramaViewer::grabFrameWithoutFfmpegWarns()
{
    auto controller = QSharedPointer<FhPanoProjectController>::create();
    QVERIFY(loadTour(*controller, plainNodes(1)));
    FhPanoramaViewer viewer(controller->project(), nullptr);
    FhVideoPanoControls controls(controller, nullptr, &viewer);
    QSettings().setValue(QStringLiteral("ffmpeg/executable"), QStringLiteral("/no/such/ffmpeg"));
    // Storing the path is not enough; the library settings have to be applied again before the
    // click for the new value to count.
    FhLibrarySettings::apply();
    controls.show();
    QVERIFY(QTest::qWaitForWindowExposed(&controls));
    QTest::mouseClick(controls.grabFrameButton, Qt::LeftButton);
    const QList<FhAsker::Request> asked = FhAsker::recorded();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().icon, FhAsker::Warning);
    QCOMPARE(asked.first().title, QStringLiteral("Warning"));
    QCOMPARE(asked.first().text, QStringLiteral("FFmpeg must be installed and its executable specified in Halvora's "
                                                "settings in order to extract frames from a video."));
    // The warning ends the attempt, so no edit may reach the undo stack.
    QCOMPARE(controller->undoStack()->count(), 0);
}

void TestFhPanoramaViewer::videoPreviewFromFfmpeg_data()
{
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("targetExists");
    // An empty undo text means that the row must store nothing, neither an undo step nor a preview
    // name.
    QTest::addColumn<QString>("undoText");
    QTest::addColumn<int>("warnings");
    QTest::newRow("confirmed-existing-file-is-replaced")
        << true << QStringLiteral("walk_preview.jpg") << true << QStringLiteral("Modify Media Element") << 0;
    QTest::newRow("new-file-is-written")
        << true << QStringLiteral("walk_preview.jpg") << false << QStringLiteral("Modify Media Element") << 0;
    // The folder in the chosen path is never created, so writing there fails. That has to show as
    // one warning and leave the element without a preview.
    QTest::newRow("failed-copy-is-reported-and-stores-nothing")
        << true << QStringLiteral("missing-folder/walk_preview.jpg") << false << QString() << 1;
    QTest::newRow("no-keeps-only-the-size") << false << QStringLiteral("walk_preview.jpg") << false << QString() << 0;
}

void TestFhPanoramaViewer::videoPreviewFromFfmpeg()
{
    QFETCH(bool, answerYes);
    QFETCH(QString, target);
    QFETCH(bool, targetExists);
    QFETCH(QString, undoText);
    QFETCH(int, warnings);
    QTemporaryDir work;
    const QString video = work.filePath(QStringLiteral("walk.mp4"));
    const QString chosen = work.filePath(target);
    // A stand-in for FFmpeg writes a still of 48 x 32 where it is told to.
    const QString stillFile = work.filePath(QStringLiteral("still.jpg"));
    QImage still(48, 32, QImage::Format_RGB32);
    still.fill(Qt::darkCyan);
    QVERIFY(still.save(stillFile, "JPG"));
    const QString standIn = work.filePath(QStringLiteral("ffmpeg"));
    {
        // The block closes the script before it is used. That flushes its text, and some systems
        // refuse to run a file that is still open for writing.
        QFile script(standIn);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The empty loop leaves the last argument in the variable, and FFmpeg takes its output
        // file as the last argument. The script therefore ignores the other options and copies the
        // prepared still to wherever the view wants its frame.
        script.write(QStringLiteral("#!/bin/sh\nfor last; do :; done\ncp '%1' \"$last\"\n").arg(stillFile).toUtf8());
        QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
    }
    // Starts without a still stored for this video, so that the picture checked below comes from
    // this run.
    QFile::remove(posterFrameCacheFile(video).absoluteFilePath());
    const QVariant ffmpegBefore = QSettings().value(QStringLiteral("ffmpeg/executable"));
    // The guard runs on each way out, including the early return of a failed check. A key that was
    // not there before is removed and not written back as an empty value, and the settings are
    // applied again so that later cases do not call a script that has been deleted.
    const auto restore = qScopeGuard([&ffmpegBefore] {
        if (ffmpegBefore.isValid())
            QSettings().setValue(QStringLiteral("ffmpeg/executable"), ffmpegBefore);
        else
            QSettings().remove(QStringLiteral("ffmpeg/executable"));
        FhLibrarySettings::apply();
    });
    QSettings().setValue(QStringLiteral("ffmpeg/executable"), standIn);
    FhLibrarySettings::apply();
    if (targetExists) {
        QFile old(chosen);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old content is no image at all, so the last check can pass only if the file was
        // really replaced.
        old.write("stale");
    }
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, {node(QStringLiteral("node1"), QStringLiteral("equirectangular"), 0)}));
    FhPanoramaViewer viewer(controller.project(), nullptr);
    wire(controller, viewer);
    // wire() does not connect edits. Without this line the confirmed preview would never reach the
    // controller, and the undo stack would stay empty.
    QObject::connect(&viewer, &FhPanoramaViewer::signalModifyPanoramaElement, &controller,
                     &FhPanoProjectController::slotModifyPanoramaElement);
    auto *media = new FhPanoramaElementPinnedMedia;
    media->setMediaKind(SoundItemVideo);
    media->setFilename(video, nullptr);
    // Differs from the still's 48 x 32, so the later check of the size proves that it was changed.
    media->setSize(QSize(100, 100));
    const FhPanoramaNodeSPtr n = controller.project()->nodeById(QStringLiteral("node1"));
    media->setParent(n.data());
    media->setNodeId(n->nodeId());
    // The element is put into the node's list directly and not through the controller, so the undo
    // stack is still empty and a step found later can only come from the preview.
    n->elements().append(media);
    // Activating the video starts FFmpeg; its result is taken when it ends.
    QSignalSpy finished(viewer.ffmpegProcess(), &QProcess::finished);
    controller.project()->setActivePanoramaElement(media, true);
    QCOMPARE(viewer.currentTool(), ToolVideos);
    QList<FhAsker::Request> asked;
    // Both handlers are in place before wait() lets events run, and so before the end of the
    // process can lead to a question. Questions get the row's answer, any other box gets Ok.
    FhAsker::setHandler([&](const FhAsker::Request &r) {
        asked << r;
        return r.icon == FhAsker::Question ? (answerYes ? FhAsker::Yes : FhAsker::No) : FhAsker::Ok;
    });
    QString proposed;
    FhProjectFileDialog::setHandler([&](const FhProjectFileDialog::Request &r) {
        // Records what the view suggests, but returns the row's own path, so the suggestion and
        // the chosen file are checked separately.
        proposed = r.startPath;
        return chosen;
    });
    QVERIFY(finished.wait(5000));
    QCOMPARE(viewer.posterImage().size(), QSize(48, 32));
    // The element takes the size of the still in each row, also when the user says No, and this
    // change makes no undo step of its own.
    QCOMPARE(media->size(), QSize(48, 32));
    QVERIFY(!asked.isEmpty());
    QVERIFY(asked.first().text.startsWith(QStringLiteral("Would you like Halvora to create a preview file for you?")));
    QCOMPARE(asked.first().defaultButton, FhAsker::Yes);
    int warned = 0;
    // The comparison counts as 0 or 1, so the sum is the number of warning boxes among all that
    // were shown.
    for (const FhAsker::Request &r : asked)
        warned += r.icon == FhAsker::Warning;
    QCOMPARE(warned, warnings);
    // The suggestion lies beside the video and is built from its base name: walk.mp4 becomes
    // walk_preview.jpg. It is checked only for Yes, since No needs no file name.
    if (answerYes)
        QCOMPARE(proposed, work.filePath(QStringLiteral("walk_preview.jpg")));
    QCOMPARE(controller.undoStack()->count(), undoText.isEmpty() ? 0 : 1);
    // These are the rows with the answer No and with the failed copy. Both must leave the element
    // without a preview name and the chosen path without a file.
    if (undoText.isEmpty()) {
        QVERIFY(media->previewFilename().isEmpty());
        if (!targetExists)
            QVERIFY(!QFileInfo::exists(chosen));
        return;
    }
    QCOMPARE(controller.undoStack()->text(0), undoText);
    QVERIFY(!media->previewFilename().isEmpty());
    QFile written(chosen);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Reading the file as an image shows that a complete picture was written.
    QVERIFY(!QImage::fromData(written.readAll()).isNull());
}

// Supplies main() with an application object for the widgets. The class is declared in this source
// file, so its moc output has to be included below it.
QTEST_MAIN(TestFhPanoramaViewer)
#include "tst_fhpanoramaviewer.moc"
