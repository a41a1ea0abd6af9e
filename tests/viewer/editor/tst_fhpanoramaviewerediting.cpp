/*
 * Sends mouse and key events to the editor view and checks what they leave in the node, the active
 * element and the undo history. A press picks the element or handle and sets the edit mode in
 * drag(), moves change the element, and the release ends the edit with one undo step at most. The
 * screen points come from scene.at() or screenToPanorama(), so they belong to the view direction
 * set at that moment. The corner-fitting values are tested first, directly and without a view. The
 * file dialog is replaced by m_services, which is shared by the tests and therefore cleared before
 * each one.
 */
#include "fhpanoramaviewereditingtestsupport.h"

// Editing in the editor view: dragging elements and their handles,
// making them with double clicks, drawing polygons and deleting.
class TestFhPanoramaViewerEditing : public PanoramaViewerEditingTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cornerObjective_data();
    void cornerObjective();
    void optimiserFitsADraggedCorner();
    void dragMakesOneUndoStep_data();
    void dragMakesOneUndoStep();
    void dragOfAnotherToolsKindIsRecorded();
    void patchMovedBelowZeroIsStoredPositive();
    void animatedHotspotMovesItsAnimationOnly();
    void pressOnEmptyPanoramaDeselects();
    void rightClickOnAVertex_data();
    void rightClickOnAVertex();
    void cornerDragSendsOneRequestPerMove();
    void mediaHandles_data();
    void mediaHandles();
    void escapeEndsDrawingAndTheMapTool();
    void doubleClickCreates_data();
    void doubleClickCreates();
    void doubleClickOnAnElementCreatesNothing();
    void doubleClickAfterTurnsStoresOneTurnsPan_data();
    void doubleClickAfterTurnsStoresOneTurnsPan();
    void patchAtTheNadir();
    void polygonIsDrawnAndClosedOnItsFirstVertex();
    void ghostDoubleClickLinksTheNode();
    void polygonBeingDrawnEndsWithItsNode_data();
    void polygonBeingDrawnEndsWithItsNode();
    void deleteKey_data();
    void deleteKey();
};

// Runs once. The services object is registered by address, and as a member of the test object it
// stays valid for all tests.
void TestFhPanoramaViewerEditing::initTestCase()
{
    initEnvironment(m_settings);
    FhApplicationServices::setInstance(&m_services);
}

// Runs before every data row. The captions collect the dialogs that were opened, and a test that
// expects exactly one would fail on what an earlier row left behind.
void TestFhPanoramaViewerEditing::init()
{
    reset();
    m_services.file.clear();
    m_services.captions.clear();
}

// Each Scene is a local of its test and already destroyed here. Events still in the queue are
// delivered now, so they don't run into the next test.
void TestFhPanoramaViewerEditing::cleanup()
{
    QApplication::processEvents();
}

// ---- the fitting objective --------------------------------------------------------

void TestFhPanoramaViewerEditing::cornerObjective_data()
{
    // A corner moved by a chord of 0.1 is expected to cost 0.0001, which is 0.1 to the fourth
    // power. With no movement the cost has to be 0.
    QTest::addColumn<int>("corner");
    QTest::addColumn<double>("chord");
    QTest::addColumn<double>("cost");
    QTest::newRow("exact-corners-cost-nothing") << 0 << 0.0 << 0.0;
    QTest::newRow("one-corner-off-by-a-tenth") << 2 << 0.1 << 0.0001;
}

// Checks how the cost is kept: it is -1 until the first evaluation, evaluate() returns the number
// and stores it, and copies of the values take it along.
void TestFhPanoramaViewerEditing::cornerObjective()
{
    QFETCH(int, corner);
    QFETCH(double, chord);
    QFETCH(double, cost);
    FhOptimizerMediaElement v = exactRectangle();
    QCOMPARE(v.cost, -1.0);
    // Move the target along a direction at right angles to it by the chord.
    auto &t = v.targetCorners[size_t(corner)];
    // The cross product with the vertical axis is at right angles to the target. It would be zero
    // for a target straight up or down, so the corner must not lie there.
    const QVector3D target{float(t[0]), float(t[1]), float(t[2])};
    const QVector3D side = QVector3D::crossProduct(target, QVector3D(0, 1, 0)).normalized();
    // The side vector has length 1, so this moves the target by exactly the chord, 0.1 in the
    // second row.
    t = {t[0] + side.x() * chord, t[1] + side.y() * chord, t[2] + side.z() * chord};
    // The side vector is calculated in float, which is good for about seven digits. The tolerance
    // of 2e-7 leaves room for that and is still far below the expected 0.0001.
    QVERIFY(std::fabs(v.evaluate(false) - cost) < 2e-7);
    // Evaluating again with unchanged values has to give the number that is already stored.
    QCOMPARE(v.cost, v.evaluate(false));

    // A clone carries the cost until it is evaluated itself.
    std::unique_ptr<FhOptimizerValues> copy(v.clone());
    QCOMPARE(copy->cost, v.cost);
    // Values of another kind are ignored.
    OtherValues other;
    // The other object is evaluated first, so it has a cost of its own that copyFrom() could
    // wrongly take over. Pan and cost of v must both stay as they were.
    other.evaluate(false);
    const double pan = v.pan;
    v.copyFrom(&other);
    QCOMPARE(v.pan, pan);
    QCOMPARE(v.cost, copy->cost);
}

// Starts from values that fit their target corners, then turns them by 6 degrees and sets another
// fov while the targets stay. The optimiser works on v in place and has to bring the cost below a
// tenth of what it was.
void TestFhPanoramaViewerEditing::optimiserFitsADraggedCorner()
{
    FhOptimizerMediaElement v = exactRectangle();
    v.pan += 6;
    v.fov = 50;
    const double before = v.evaluate(false);
    FhOptimizer().optimize(&v, nullptr);
    QVERIFY(v.cost < before / 10);
    // The fit must stay within the allowed ranges, fov from 1 to 150 and stretch from 0.5 to 2,
    // even where leaving them would lower the cost.
    QVERIFY(v.fov >= 1 && v.fov <= 150);
    QVERIFY(v.stretch >= 0.5 && v.stretch <= 2);
}

// ---- drags ------------------------------------------------------------------------------

void TestFhPanoramaViewerEditing::dragMakesOneUndoStep_data()
{
    // The elements column is handed to openScene(), either as XML or as a short name beginning
    // with "@". Each row has to give a node with exactly one element, lying at pan 0 and tilt 0.
    QTest::addColumn<QString>("elements");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("undoText");
    QTest::newRow("point-hotspot")
        << QStringLiteral("<hotspots><hotspot><type>point</type><id>Point01</id><pan>0</pan><tilt>0</tilt>"
                          "</hotspot></hotspots>")
        << QStringLiteral("Point01") << QStringLiteral("Move Point Hotspot");
    QTest::newRow("pinned-image")
        << QStringLiteral("@image")
        << QStringLiteral("Element01") << QStringLiteral("Move Pinned Image");
    QTest::newRow("pinned-sound")
        << QStringLiteral("@sound")
        << QStringLiteral("Element01") << QStringLiteral("Move Pinned Sound");
    QTest::newRow("lens-flare")
        << QStringLiteral("@flare")
        << QStringLiteral("Lensflare01") << QStringLiteral("Move Pinned Lens Flare");
    // The patch row expects an empty id, so the test takes the element from the node's list
    // instead of looking it up by id.
    QTest::newRow("patch") << patchXml(0, 0) << QString() << QStringLiteral("Move Patch");
}

// Runs the same drag over each kind of element: press in the middle, three moves to the right,
// release, undo.
void TestFhPanoramaViewerEditing::dragMakesOneUndoStep()
{
    QFETCH(QString, elements);
    QFETCH(QString, id);
    QFETCH(QString, undoText);
    Scene scene;
    QVERIFY(openScene(scene, elements));
    QCOMPARE(scene.node()->elements().size(), 1);
    FhPanoramaElement *el = scene.node()->elements().first();
    QCOMPARE(el->id(), id);
    const QPoint centre(320, 240);
    // Makes sure that the middle of the view really is pan 0 and tilt 0. If it were not, the press
    // would miss the element and the later checks would fail for a reason hard to see.
    QCOMPARE(scene.at(0, 0), centre);
    // The kinds have no common base with a pan here, so each is cast in turn; image, sound and
    // lens flare all pass as pinned elements. The last cast assumes a patch, so a row with a new
    // kind needs a case of its own.
    auto panOf = [el]() {
        if (auto *p = qobject_cast<FhPanoramaElementPinned *>(el))
            return p->pan();
        if (auto *p = qobject_cast<FhPanoramaElementPointHotspot *>(el))
            return p->pan();
        return qobject_cast<FhPanoramaElementPatch *>(el)->pan();
    };
    QTest::mousePress(scene.viewer.get(), Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(scene.project()->activePanoramaElement(), el);
    QVERIFY(scene.viewer->drag().editMode != FhPanoramaViewer::None);
    // Several moves are sent so that the single undo text below proves they were joined into one
    // step.
    for (int dx : {10, 25, 40})
        moveTo(scene.viewer.get(), centre + QPoint(dx, 0));
    // The pointer went right: pan grows to the left, so it fell.
    double expected = 0, tilt = 0;
    // Asked before the release, for the point where the pointer stands after the last move: 320
    // plus 40 is 360.
    scene.viewer->screenToPanorama(360, 240, false, 2, expected, tilt);
    QTest::mouseRelease(scene.viewer.get(), Qt::LeftButton, Qt::NoModifier, centre + QPoint(40, 0));
    QCOMPARE(history(scene.controller), QStringList{undoText});
    // A patch keeps its pan from 0 up, so a small move to the right may be stored as 355. Taking
    // off 360 gives -5, which can be compared with the expected value.
    const double stored = panOf() > 180 ? panOf() - 360 : panOf();
    QVERIFY2(std::fabs(stored - expected) < 0.02, qPrintable(QString::number(panOf())));
    // Guards the test itself: the drag has to cover more than 3 degrees, or an element that hardly
    // moved could pass.
    QVERIFY(expected < -3);
    QCOMPARE(scene.viewer->drag().editMode, int(FhPanoramaViewer::None));
    scene.controller.undoStack()->undo();
    QCOMPARE(panOf(), 0.0);
}

// Which kind of change is recorded must follow from the edit that the press started, not from the
// tool set at the release.
void TestFhPanoramaViewerEditing::dragOfAnotherToolsKindIsRecorded()
{
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1"),
                                  QStringLiteral("<hotspots><hotspot><type>point</type><id>Point01</id><pan>0</pan>"
                                                 "<tilt>0</tilt></hotspot></hotspots>"))},
                       QStringLiteral("node1")));
    auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(scene.element(QStringLiteral("Point01")));
    QTest::mousePress(scene.viewer.get(), Qt::LeftButton, Qt::NoModifier, QPoint(320, 240));
    QCOMPARE(scene.viewer->drag().editMode, int(FhPanoramaViewer::MovePointHotspot));
    // The tool changes while the drag runs (the hotspot kind is shown in all tools).
    scene.viewer->setViewerTool(ToolSounds);
    // The pointer goes up by 40 pixels, so the tilt has to rise.
    moveTo(scene.viewer.get(), QPoint(320, 200));
    QTest::mouseRelease(scene.viewer.get(), Qt::LeftButton, Qt::NoModifier, QPoint(320, 200));
    QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Move Point Hotspot")});
    QVERIFY(hs->tilt() > 3);
    // The copy of the hotspot taken for the undo step must be gone once the drag has ended, so
    // that a later drag can't be compared with an old state.
    QVERIFY(!scene.viewer->drag().pointHotspotBeforeEdit);
    scene.controller.undoStack()->undo();
    QCOMPARE(hs->tilt(), 0.0);
}

// Drags a patch from pan 10 to pan -30. It has to be stored as 360 - 30 = 330.
void TestFhPanoramaViewerEditing::patchMovedBelowZeroIsStoredPositive()
{
    Scene scene;
    QVERIFY(openScene(scene, patchXml(10, 0)));
    // Turns the view to the patch, so that it lies under the middle of the view, where the press
    // goes.
    scene.look(10, 0, 70);
    auto *patch = qobject_cast<FhPanoramaElementPatch *>(scene.node()->elements().first());
    QTest::mousePress(scene.viewer.get(), Qt::LeftButton, Qt::NoModifier, QPoint(320, 240));
    QCOMPARE(scene.viewer->drag().editMode, int(FhPanoramaViewer::MovePatch));
    // Has to be worked out after look(), since the screen point of pan -30 depends on where the
    // view points.
    const QPoint target = scene.at(-30, 0);
    moveTo(scene.viewer.get(), target);
    QTest::mouseRelease(scene.viewer.get(), Qt::LeftButton, Qt::NoModifier, target);
    QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Move Patch")});
    QVERIFY2(std::fabs(patch->pan() - 330) < 0.05, qPrintable(QString::number(patch->pan())));
}

// The clip has a track with the key "Point01|pan", so the pan of this hotspot belongs to the
// animation. A drag then has to report the new position by signal and leave the hotspot and the
// undo history alone.
void TestFhPanoramaViewerEditing::animatedHotspotMovesItsAnimationOnly()
{
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1"),
                                  QStringLiteral("<hotspots><hotspot><type>point</type><id>Point01</id><pan>0</pan>"
                                                 "<tilt>0</tilt></hotspot></hotspots>"
                                                 "<clip><title>Walk</title><additionaltracktitles>"
                                                 "<value id=\"Point01|pan\">Pan</value></additionaltracktitles>"
                                                 "<additionaltracktypes><value id=\"Point01|pan\">3</value>"
                                                 "</additionaltracktypes></clip>"))},
                       QStringLiteral("node1")));
    auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(scene.element(QStringLiteral("Point01")));
    QSignalSpy animated(scene.project().data(), &HlvPanoramaProject::pointHotspotNewAnimPos);
    QTest::mousePress(scene.viewer.get(), Qt::LeftButton, Qt::NoModifier, QPoint(320, 240));
    moveTo(scene.viewer.get(), QPoint(300, 240));
    QCOMPARE(animated.count(), 1);
    QCOMPARE(animated.first().at(0).toString(), QStringLiteral("Point01"));
    // The pointer went 20 pixels to the left, and pan grows in that direction, so the reported
    // value is positive.
    QVERIFY(animated.first().at(1).toDouble() > 1);
    QTest::mouseRelease(scene.viewer.get(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 240));
    QVERIFY(history(scene.controller).isEmpty());
    // Checked after the release as well, because that is where an ordinary drag would have been
    // recorded.
    QCOMPARE(hs->pan(), 0.0);
}

void TestFhPanoramaViewerEditing::pressOnEmptyPanoramaDeselects()
{
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1"),
                                  QStringLiteral("<hotspots><hotspot><type>point</type><id>Point01</id><pan>0</pan>"
                                                 "<tilt>0</tilt></hotspot></hotspots>"))},
                       QStringLiteral("node1")));
    // Something has to be selected first, or the check for no active element would pass without
    // the click doing anything.
    scene.project()->setActivePanoramaElement(scene.element(QStringLiteral("Point01")), true);
    QSignalSpy clicked(scene.viewer.get(), &FhPanoramaViewer::panoramaClicked);
    QTest::mouseClick(scene.viewer.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!scene.project()->activePanoramaElement());
    QVERIFY(history(scene.controller).isEmpty());
}

// The column "left" is the number of vertices expected afterwards. The value -1 stands for a
// polygon that is gone altogether.
void TestFhPanoramaViewerEditing::rightClickOnAVertex_data()
{
    QTest::addColumn<int>("corners");
    QTest::addColumn<QString>("undoText");
    QTest::addColumn<int>("left");
    QTest::newRow("triangle-is-deleted") << 3 << QStringLiteral("Delete Polygon Hotspot") << -1;
    QTest::newRow("quadrilateral-loses-the-vertex") << 4 << QStringLiteral("Modify Polygon Hotspot") << 3;
}

// Taking a vertex from a quadrilateral leaves a triangle. A triangle would be left with two
// vertices, which enclose nothing, so the whole hotspot has to go.
void TestFhPanoramaViewerEditing::rightClickOnAVertex()
{
    QFETCH(int, corners);
    QFETCH(QString, undoText);
    QFETCH(int, left);
    // Each entry is pan and tilt, split at the slash. The clicked corner 10/10 is the second one,
    // so it is part of the polygon with three corners as well as with four.
    const QStringList points = {QStringLiteral("-10/10"), QStringLiteral("10/10"), QStringLiteral("10/-10"),
                                QStringLiteral("-10/-10")};
    QString polygon;
    for (int i = 0; i < corners; ++i)
        polygon += QStringLiteral("<vertex><pan>%1</pan><tilt>%2</tilt></vertex>")
                       .arg(points.at(i).section(QLatin1Char('/'), 0, 0), points.at(i).section(QLatin1Char('/'), 1, 1));
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1"),
                                  QStringLiteral("<hotspots><hotspot><type>poly</type><id>Poly01</id>"
                                                 "<polygon>%1</polygon></hotspot></hotspots>")
                                      .arg(polygon))},
                       QStringLiteral("node1")));
    auto *poly = qobject_cast<FhPanoramaElementPolyHotspot *>(scene.element(QStringLiteral("Poly01")));
    QVERIFY(poly);
    QCOMPARE(poly->vertices().size(), corners);
    scene.project()->setActivePanoramaElement(poly, true);
    QTest::mouseClick(scene.viewer.get(), Qt::RightButton, Qt::NoModifier, scene.at(10, 10));
    QCOMPARE(history(scene.controller), QStringList{undoText});
    // The right click has done its work on the vertex, so the context menu must not open on top of
    // it.
    QVERIFY(scene.viewer->suppressContextMenu());
    // In the first row the hotspot has been deleted, so it is looked up by id again instead of
    // using the old pointer.
    if (left < 0)
        QVERIFY(!scene.element(QStringLiteral("Poly01")));
    else
        QCOMPARE(poly->vertices().size(), left);
}

// Dragging a corner sends a request with every move, so that the fit follows the pointer, yet the
// undo history has to end up with one step.
void TestFhPanoramaViewerEditing::cornerDragSendsOneRequestPerMove()
{
    Scene scene;
    QVERIFY(openScene(scene, QStringLiteral("@image")));
    auto *image = qobject_cast<FhPanoramaElementPinnedMedia *>(scene.element(QStringLiteral("Element01")));
    QVERIFY(image);
    // Set directly on the element and not through a request, so these changes leave no undo step.
    image->setFov(30);
    image->setSize(QSize(200, 100));
    scene.project()->setActivePanoramaElement(image, true);
    // The stored corners don't follow the setters by themselves here. They have to be worked out
    // again before the position of corner 0 is read from them.
    scene.viewer->updateMediaCorners(image);
    const QPoint corner = scene.at(image->corners().at(0)->pan, image->corners().at(0)->tilt);
    QSignalSpy requests(scene.viewer.get(), &FhPanoramaViewer::signalModifyPanoramaElement);
    QTest::mousePress(scene.viewer.get(), Qt::LeftButton, Qt::NoModifier, corner);
    QCOMPARE(scene.viewer->drag().editMode, int(FhPanoramaViewer::MoveMediaCorner));
    QCOMPARE(scene.viewer->drag().dragCornerIndex, 0);
    // The moves go to -4/-3, -8/-6 and -12/-9 from the corner. The release comes at the last of
    // these points, so it has nothing new to send and the count stays at 3.
    for (int step = 1; step <= 3; ++step)
        moveTo(scene.viewer.get(), corner + QPoint(-4 * step, -3 * step));
    QCOMPARE(requests.count(), 3);
    QTest::mouseRelease(scene.viewer.get(), Qt::LeftButton, Qt::NoModifier, corner + QPoint(-12, -9));
    QCOMPARE(requests.count(), 3);
    for (const QList<QVariant> &r : requests) {
        QCOMPARE(r.at(1).toString(), QStringLiteral("Adjust Pinned Image Corner"));
        QCOMPARE(int(r.at(4).value<PanoramaElementProperty>()), 61);
    }
    QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Adjust Pinned Image Corner")});
    // The copy taken at the press has to be cleared at the end of the drag.
    QVERIFY(!scene.viewer->drag().mediaBeforeEdit);
    scene.controller.undoStack()->undo();
    // Fitting one corner may change several values at once, so the undo is checked on the pan as
    // well as on the fov.
    QCOMPARE(image->pan(), 0.0);
    QCOMPARE(image->fov(), 30.0);
}

// All rows drag 20 pixels upwards. A rotation takes one degree per pixel, 20 in all, and Ctrl
// divides that by ten to 2. The resize row counts 640 / 180, about 3.56 pixels, as one degree, so
// 20 pixels give 5.625.
void TestFhPanoramaViewerEditing::mediaHandles_data()
{
    QTest::addColumn<QString>("handle");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("undoText");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("change");
    QTest::newRow("top-edge-rotates-about-x") << QStringLiteral("top") << int(Qt::NoModifier)
                                              << QStringLiteral("Rotate Pinned Image") << 58 << 20.0;
    QTest::newRow("left-edge-with-ctrl-ten-times-slower") << QStringLiteral("left") << int(Qt::ControlModifier)
                                                          << QStringLiteral("Rotate Pinned Image") << 59 << 2.0;
    QTest::newRow("ring-rotates-about-z") << QStringLiteral("ring") << int(Qt::NoModifier)
                                          << QStringLiteral("Rotate Pinned Image") << 60 << 20.0;
    QTest::newRow("alt-corner-resizes") << QStringLiteral("corner") << int(Qt::AltModifier)
                                        << QStringLiteral("Resize Pinned Image") << 67 << 20.0 / (640.0 / 180.0);
}

// Finds the screen position of one handle, drags it and compares the request, the undo text and
// the changed value with the row.
void TestFhPanoramaViewerEditing::mediaHandles()
{
    QFETCH(QString, handle);
    QFETCH(int, modifiers);
    QFETCH(QString, undoText);
    QFETCH(int, code);
    QFETCH(double, change);
    Scene scene;
    QVERIFY(openScene(scene, QStringLiteral("@image")));
    auto *image = qobject_cast<FhPanoramaElementPinnedMedia *>(scene.element(QStringLiteral("Element01")));
    image->setFov(30);
    image->setSize(QSize(200, 100));
    scene.project()->setActivePanoramaElement(image, true);
    FhPanoramaViewer *v = scene.viewer.get();
    // Takes a point on the plane of the image, measured from its centre with y upwards, and
    // returns where it shows on screen. For the size of 200 by 100 the corners lie at 100 and 50
    // to each side.
    auto screenOf = [&](double x, double y) {
        const QVector3D d = v->planePointDirection(x, y, 0, 0, 0, 0, 0, 0, 30, QSizeF(200, 100), 100, false);
        return scene.at(FhPanoramaViewer::vectorPan(d.x(), d.y(), d.z()), FhPanoramaViewer::vectorTilt(d.x(), d.y(), d.z()));
    };
    QPoint at;
    // The edges are gripped in the middle between two corners. The ring is gripped 20 pixels right
    // of and below the centre, about 28 pixels away from it, and the resize uses the corner at the
    // lower right.
    if (handle == QLatin1String("top"))
        at = (screenOf(-100, 50) + screenOf(100, 50)) / 2;
    else if (handle == QLatin1String("left"))
        at = (screenOf(-100, 50) + screenOf(-100, -50)) / 2;
    else if (handle == QLatin1String("ring"))
        at = QPoint(320, 240) + QPoint(20, 20);
    else
        at = screenOf(100, -50);
    const auto mods = Qt::KeyboardModifiers(modifiers);
    QSignalSpy requests(v, &FhPanoramaViewer::signalModifyPanoramaElement);
    QTest::mousePress(v, Qt::LeftButton, mods, at);
    // The press has to save the state before the edit, which the undo step needs later.
    QVERIFY(v->drag().mediaBeforeEdit);
    moveTo(v, at + QPoint(0, -10), Qt::LeftButton, mods);
    moveTo(v, at + QPoint(0, -20), Qt::LeftButton, mods);
    QTest::mouseRelease(v, Qt::LeftButton, mods, at + QPoint(0, -20));
    // Two moves and a release give one request in total, unlike a plain corner drag, where each
    // move sends its own.
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.first().at(1).toString(), undoText);
    QCOMPARE(int(requests.first().at(4).value<PanoramaElementProperty>()), code);
    QCOMPARE(history(scene.controller), QStringList{undoText});
    // The code of the row tells which value to read: 58, 59 and 60 are the three rotations. For
    // the resize it is the growth of the fov over the 30 set above.
    const double value = code == 58 ? image->rotX() : code == 59 ? image->rotY() : code == 60 ? image->rotZ()
                                                                                              : image->fov() - 30;
    QVERIFY2(std::fabs(value - change) < 1e-6, qPrintable(QString::number(value)));
    QVERIFY(!v->drag().mediaBeforeEdit);
}

// Escape has two meanings, tested in turn: it finishes a polygon being drawn, and in map tool mode
// it asks for the tool to be cancelled.
void TestFhPanoramaViewerEditing::escapeEndsDrawingAndTheMapTool()
{
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1"))}, QStringLiteral("node1")));
    FhPanoramaViewer *v = scene.viewer.get();
    v->setViewerTool(ToolPolygonHotspots);
    // The double-click sets the first vertex and the two clicks add the others. With three
    // vertices the polygon is complete enough for Escape to keep it.
    doubleClick(v, QPoint(250, 200));
    QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(380, 210));
    QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(330, 320));
    QTest::keyClick(v, Qt::Key_Escape);
    QCOMPARE(v->drag().editMode, int(FhPanoramaViewer::None));
    QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Create Polygon Hotspot")});
    QSignalSpy cancelled(v, &FhPanoramaViewer::signalCancelMapTool);
    v->toggleMapToolMode(true, QStringLiteral("Pick a place"));
    QTest::keyClick(v, Qt::Key_Escape);
    // Escape only sends the signal. The mode is not switched off by the test, and the next check
    // relies on it still being on.
    QCOMPARE(cancelled.count(), 1);
    // In map tool mode a press only deselects.
    QSignalSpy clicked(v, &FhPanoramaViewer::panoramaClicked);
    QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(320, 240));
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!scene.project()->activePanoramaElement());
}

// ---- double-click -------------------------------------------------------------------------

void TestFhPanoramaViewerEditing::doubleClickCreates_data()
{
    // An empty undoText marks a row in which nothing is created; its id and kind are not used. An
    // empty dialogFile in a sound row stands for a cancelled dialog.
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("dialogFile");
    QTest::addColumn<QString>("undoText");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("kind");
    QTest::newRow("point-hotspot") << int(ToolPointHotspots) << QString() << QStringLiteral("Create Point Hotspot")
                                   << QStringLiteral("Point01") << int(PanoramaElementPointHotspot);
    QTest::newRow("web-element") << int(ToolWebElements) << QString() << QStringLiteral("Create Web Element")
                                 << QStringLiteral("Element01") << int(PanoramaElementWebElement);
    QTest::newRow("lens-flare") << int(ToolLensflares) << QString() << QStringLiteral("Create Lens Flare")
                                << QStringLiteral("Lensflare01") << int(PanoramaElementLensflare);
    QTest::newRow("sound-from-the-dialog") << int(ToolSounds) << QStringLiteral("rain.mp3")
                                           << QStringLiteral("Create Sound") << QStringLiteral("Element01")
                                           << int(PanoramaElementSound);
    QTest::newRow("cancelled-sound-dialog") << int(ToolSounds) << QString() << QString() << QString() << 0;
}

// Double-clicks an empty place with a different tool in each row and checks the element that
// appears there.
void TestFhPanoramaViewerEditing::doubleClickCreates()
{
    QFETCH(int, tool);
    QFETCH(QString, dialogFile);
    QFETCH(QString, undoText);
    QFETCH(QString, id);
    QFETCH(int, kind);
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1"))}, QStringLiteral("node1")));
    QTemporaryDir dir;
    // The file need not exist, since only its name is compared afterwards. An empty string makes
    // the replaced dialog answer as if it had been cancelled.
    m_services.file = dialogFile.isEmpty() ? QString() : dir.filePath(dialogFile);
    scene.viewer->setViewerTool(tool);
    const QPoint where(300, 200);
    double pan = 0, tilt = 0;
    // Asked before the double-click, so that the expected direction comes from the view as it was
    // when the click was made.
    scene.viewer->screenToPanorama(where.x(), where.y(), false, 2, pan, tilt);
    doubleClick(scene.viewer.get(), where);
    if (undoText.isEmpty()) {
        // The dialog must have been opened exactly once, which shows that the tool did react.
        // Cancelling it then has to leave no element and no undo step.
        QCOMPARE(m_services.captions, QStringList{QStringLiteral("Select Sound File")});
        QVERIFY(history(scene.controller).isEmpty());
        QVERIFY(scene.node()->elements().isEmpty());
        return;
    }
    QCOMPARE(history(scene.controller), QStringList{undoText});
    FhPanoramaElement *el = scene.element(id);
    QVERIFY(el);
    QCOMPARE(el->elementKind(), kind);
    QCOMPARE(scene.project()->activePanoramaElement(), el);
    // Covers the web element, the lens flare and the sound. A point hotspot is not a pinned
    // element and is checked by itself further down.
    if (auto *pinned = qobject_cast<FhPanoramaElementPinned *>(el)) {
        QCOMPARE(pinned->pan(), normalizePan(pan));
        QCOMPARE(pinned->tilt(), tilt);
    }
    if (kind == PanoramaElementWebElement) {
        auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(el);
        // A web element begins with a fixed size and no file, because there is no picture to take
        // a size from.
        QCOMPARE(media->size(), QSize(1000, 1000));
        QVERIFY(media->filename().isEmpty());
    }
    if (kind == PanoramaElementSound) {
        auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(el);
        QCOMPARE(media->mode(), 3);
        QVERIFY(media->filename().endsWith(QStringLiteral("rain.mp3")));
    }
    if (kind == PanoramaElementPointHotspot) {
        auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(el);
        // Stored within one turn, whatever the view's pan ran up to.
        QCOMPARE(hs->pan(), normalizePan(pan));
        QCOMPARE(hs->tilt(), tilt);
    }
}

void TestFhPanoramaViewerEditing::doubleClickAfterTurnsStoresOneTurnsPan_data()
{
    // For the plain hotspots viewPan is the pan of the view itself: -283 is the same direction as
    // 77, and 700 the same as -20. In the link rows it is added to the pan of the ghost, which
    // shifts the view by one whole turn.
    QTest::addColumn<double>("viewPan");
    QTest::addColumn<bool>("ghost");
    QTest::newRow("hotspot-after-a-left-turn") << -283.0 << false;
    QTest::newRow("hotspot-after-two-right-turns") << 700.0 << false;
    QTest::newRow("link-after-a-left-turn") << -360.0 << true;
    QTest::newRow("link-after-a-right-turn") << 360.0 << true;
}

// The view's pan runs on past a whole turn; what is stored is (-180, 180],
// as everywhere else in the project.
void TestFhPanoramaViewerEditing::doubleClickAfterTurnsStoresOneTurnsPan()
{
    QFETCH(double, viewPan);
    QFETCH(bool, ghost);
    Scene scene;
    // The two nodes have positions and no link between them, so the view shows one ghost hotspot
    // for the other node.
    QVERIFY(scene.open({plainNode(QStringLiteral("here"),
                                  QStringLiteral("<userdata><latitude>0</latitude><longitude>0</longitude></userdata>")),
                        plainNode(QStringLiteral("there"), QStringLiteral("<userdata><latitude>0.001</latitude>"
                                                                          "<longitude>-0.001</longitude></userdata>"))},
                       QStringLiteral("here")));
    QCOMPARE(scene.viewer->ghostHotspots().size(), 1);
    const double ghostPan = scene.viewer->ghostHotspots().first()->pan;
    scene.look(ghost ? ghostPan + viewPan : viewPan, 0, 70);
    scene.viewer->setViewerTool(ToolPointHotspots);
    // For the link the click goes close to the middle of the view, where look() has put the ghost.
    // The other point lies away from the middle, so it doesn't hit the ghost.
    const QPoint where = ghost ? QPoint(322, 241) : QPoint(100, 300);
    double pan = 0, tilt = 0;
    scene.viewer->screenToPanorama(where.x(), where.y(), false, 6, pan, tilt);
    doubleClick(scene.viewer.get(), where);
    QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Create Point Hotspot")});
    auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(scene.element(QStringLiteral("Point01")));
    QVERIFY(hs);
    // A link made from the ghost has a target and a plain hotspot has none, which shows which of
    // the two paths the double-click took.
    QCOMPARE(hs->url().isEmpty(), !ghost);
    QVERIFY2(hs->pan() > -180.0 && hs->pan() <= 180.0, qPrintable(QString::number(hs->pan())));
    // The pan of a ghost is rounded to float before it is stored, so the expected value is rounded
    // in the same way.
    const double expected = ghost ? double(float(ghostPan)) : pan;
    // Stored and expected pan may differ by a whole turn. For -283 against 77 the difference is
    // 360, which normalizePan() brings to 0.
    QVERIFY2(std::fabs(normalizePan(hs->pan() - expected)) < 0.01,
             qPrintable(QStringLiteral("%1 against %2").arg(hs->pan()).arg(expected)));
}

// The press of the double-click lands on the existing lens flare, so its properties open and the
// tool must not create a second one there.
void TestFhPanoramaViewerEditing::doubleClickOnAnElementCreatesNothing()
{
    Scene scene;
    QVERIFY(openScene(scene, QStringLiteral("@flare")));
    scene.viewer->setViewerTool(ToolLensflares);
    QSignalSpy properties(scene.viewer.get(), &FhPanoramaViewer::signalOpenProperties);
    doubleClick(scene.viewer.get(), QPoint(320, 240));
    QVERIFY(properties.count() >= 1);
    QCOMPARE(scene.node()->elements().size(), 1);
    QVERIFY(history(scene.controller).isEmpty());
}

// Near the nadir a new patch is not placed under the pointer but set exactly on the pole, and it
// takes its roll from the view.
void TestFhPanoramaViewerEditing::patchAtTheNadir()
{
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1"))}, QStringLiteral("node1")));
    // The view has to look steeply down, so that the nadir comes within reach in the lower half of
    // the picture.
    scene.look(35, -75, 70);
    scene.viewer->setViewerTool(ToolPatches);
    // The first point straight down that lies within a tenth of the fov of the nadir.
    int nadirY = -1;
    // Searches downwards from the middle of the view and stops at the first line that fits. With a
    // vertical fov of 50, for example, the limit would be 50 / 10 - 90 = -85 degrees.
    for (int y = 240; y < 480 && nadirY < 0; ++y) {
        double pan = 0, tilt = 0;
        scene.viewer->screenToPanorama(320, y, true, 2, pan, tilt);
        if (tilt < scene.viewer->verticalFov() / 10 - 90)
            nadirY = y;
    }
    QVERIFY2(nadirY > 0, qPrintable(QStringLiteral("view tilt %1 fov %2").arg(scene.viewer->tilt()).arg(scene.viewer->verticalFov())));
    // Two pixels further down than the limit, so that rounding can't put the click just outside
    // the zone.
    doubleClick(scene.viewer.get(), QPoint(320, nadirY + 2));
    QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Create Patch")});
    auto *patch = qobject_cast<FhPanoramaElementPatch *>(scene.node()->elements().last());
    QVERIFY(patch);
    QCOMPARE(patch->pan(), 0.0);
    QCOMPARE(patch->tilt(), -90.0);
    // On the pole pan has no direction of its own and is set to 0, so the roll takes over the pan
    // of the view, and the patch lies straight as seen from there. Its fov is half of the view's.
    QCOMPARE(patch->roll(), scene.viewer->pan());
    QCOMPARE(patch->fov(), scene.viewer->verticalFov() * 0.5);
    QVERIFY(patch->filename().contains(QStringLiteral("patches")));
    QVERIFY(patch->filename().endsWith(QStringLiteral(".psd")));
    // The press of the double-click took the new patch and starts moving it.
    QCOMPARE(scene.project()->activePanoramaElement(), patch);
}

// Follows a polygon from the double-click to the closing click. The new hotspot is already the
// active element while it is being drawn, but it enters the undo history only when it is closed.
void TestFhPanoramaViewerEditing::polygonIsDrawnAndClosedOnItsFirstVertex()
{
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1"))}, QStringLiteral("node1")));
    scene.viewer->setViewerTool(ToolPolygonHotspots);
    doubleClick(scene.viewer.get(), QPoint(250, 200));
    QCOMPARE(scene.viewer->drag().editMode, int(FhPanoramaViewer::DrawPolygon));
    auto *poly = qobject_cast<FhPanoramaElementPolyHotspot *>(scene.project()->activePanoramaElement());
    QVERIFY(poly);
    QCOMPARE(poly->id(), QStringLiteral("Poly01"));
    // Moved without a button held, since between two clicks the loose line has to follow the bare
    // pointer. The point is to the right of the middle, so its pan is negative.
    moveTo(scene.viewer.get(), QPoint(380, 210), Qt::NoButton);
    QVERIFY(scene.viewer->drag().polygonRubberPan < 0);
    QTest::mouseClick(scene.viewer.get(), Qt::LeftButton, Qt::NoModifier, QPoint(380, 210));
    QTest::mouseClick(scene.viewer.get(), Qt::LeftButton, Qt::NoModifier, QPoint(330, 320));
    QCOMPARE(poly->vertices().size(), 3);
    // Still nothing to undo at this stage, although the polygon already has its three vertices.
    QVERIFY(history(scene.controller).isEmpty());
    // Within 5 pixels of the first vertex closes it.
    QTest::mouseClick(scene.viewer.get(), Qt::LeftButton, Qt::NoModifier, QPoint(252, 202));
    // The click at 252, 202 is about 2.8 pixels from the first vertex at 250, 200. It ends the
    // drawing and adds no vertex, so the count stays at 3.
    QCOMPARE(scene.viewer->drag().editMode, int(FhPanoramaViewer::None));
    QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Create Polygon Hotspot")});
    QCOMPARE(poly->vertices().size(), 3);
    // The polygon was in use before the undo step was made. Recording it must not put it into the
    // node a second time.
    QCOMPARE(scene.node()->elements().count(poly), 1);
    scene.controller.undoStack()->undo();
    QVERIFY(scene.node()->elements().isEmpty());
}

void TestFhPanoramaViewerEditing::polygonBeingDrawnEndsWithItsNode_data()
{
    // The double-click sets one vertex and each click adds another, so one click makes two
    // vertices and two clicks make three, the fewest that form a polygon.
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QStringList>("undoTexts");
    QTest::newRow("two-vertices-are-dropped") << 1 << QStringList();
    QTest::newRow("three-vertices-are-kept") << 2 << QStringList{QStringLiteral("Create Polygon Hotspot")};
}

void TestFhPanoramaViewerEditing::polygonBeingDrawnEndsWithItsNode()
{
    QFETCH(int, clicks);
    QFETCH(QStringList, undoTexts);
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1")), plainNode(QStringLiteral("node2"))},
                       QStringLiteral("node1")));
    // Keeps hold of the first node, because scene.node() returns the second one after the change.
    const FhPanoramaNodeSPtr first = scene.node();
    scene.viewer->setViewerTool(ToolPolygonHotspots);
    doubleClick(scene.viewer.get(), QPoint(250, 200));
    for (int i = 0; i < clicks; ++i)
        QTest::mouseClick(scene.viewer.get(), Qt::LeftButton, Qt::NoModifier, QPoint(380, 210 + 100 * i));
    // Selecting another node has to end the drawing by itself; the polygon must not go on into the
    // new node.
    scene.controller.slotPanoSelectedId(QStringLiteral("node2"));
    QCOMPARE(scene.node()->nodeId(), QStringLiteral("node2"));
    QCOMPARE(scene.viewer->drag().editMode, int(FhPanoramaViewer::None));
    QCOMPARE(history(scene.controller), undoTexts);
    // A kept polygon leaves one undo text and one element, a dropped one leaves neither, so the
    // length of the list serves as the expected count.
    QCOMPARE(first->elements().size(), undoTexts.size());
    QVERIFY(scene.node()->elements().isEmpty());
}

// A ghost shows a node that is not linked yet. The double-click makes a real hotspot of it, with
// target, title and placing filled in.
void TestFhPanoramaViewerEditing::ghostDoubleClickLinksTheNode()
{
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("here"),
                                  QStringLiteral("<userdata><latitude>0</latitude><longitude>0</longitude></userdata>")),
                        plainNode(QStringLiteral("there"), QStringLiteral("<userdata><latitude>0.001</latitude>"
                                                                          "<longitude>0.001</longitude></userdata>"))},
                       QStringLiteral("here")));
    QCOMPARE(scene.viewer->ghostHotspots().size(), 1);
    // Read before the double-click, because the ghost is gone once the link exists.
    const double ghostPan = scene.viewer->ghostHotspots().first()->pan;
    scene.look(ghostPan, 0, 70);
    scene.viewer->setViewerTool(ToolPointHotspots);
    doubleClick(scene.viewer.get(), QPoint(322, 241));
    QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Create Point Hotspot")});
    // With the link made there is no unlinked node left, so the list of ghosts has to be empty.
    QVERIFY(scene.viewer->ghostHotspots().isEmpty());
    auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(scene.element(QStringLiteral("Point01")));
    QVERIFY(hs);
    QCOMPARE(hs->url(), QStringLiteral("{there}"));
    QCOMPARE(hs->linkType(), 2);
    QCOMPARE(hs->target(), QStringLiteral("$fwd"));
    QCOMPARE(hs->title(), QStringLiteral("$(ut)"));
    QVERIFY(hs->autoPlace());
    // The click was 2 pixels to the right of the middle and 1 below it, but the hotspot takes the
    // direction of the ghost and not that of the pointer. The pan passes through float on the way,
    // so the expected value does too.
    QCOMPARE(hs->pan(), double(float(ghostPan)));
    QCOMPARE(hs->tilt(), 0.0);
}

// ---- keys ----------------------------------------------------------------------------------

void TestFhPanoramaViewerEditing::deleteKey_data()
{
    // The texts are compared word for word. A sound is called "Pinned Audio" when it is deleted,
    // but "Pinned Sound" when it is moved.
    QTest::addColumn<QString>("elements");
    QTest::addColumn<QString>("undoText");
    QTest::newRow("patch") << patchXml(0, 0) << QStringLiteral("Delete Patch");
    QTest::newRow("pinned-sound")
        << QStringLiteral("@sound")
        << QStringLiteral("Delete Pinned Audio");
    QTest::newRow("lens-flare")
        << QStringLiteral("@flare")
        << QStringLiteral("Delete Pinned Lens Flare");
    QTest::newRow("point-hotspot")
        << QStringLiteral("<hotspots><hotspot><type>point</type><id>Point01</id></hotspot></hotspots>")
        << QStringLiteral("Delete Point Hotspot");
}

// The element is made active by code, not by a click, so the key alone is being tested. Afterwards
// the active element has to be cleared too, or the project would go on pointing to one that is no
// longer in the node.
void TestFhPanoramaViewerEditing::deleteKey()
{
    QFETCH(QString, elements);
    QFETCH(QString, undoText);
    Scene scene;
    QVERIFY(openScene(scene, elements));
    scene.project()->setActivePanoramaElement(scene.node()->elements().first(), true);
    QTest::keyClick(scene.viewer.get(), Qt::Key_Delete);
    QCOMPARE(history(scene.controller), QStringList{undoText});
    QVERIFY(scene.node()->elements().isEmpty());
    QVERIFY(!scene.project()->activePanoramaElement());
    // Nothing active: nothing deleted.
    QTest::keyClick(scene.viewer.get(), Qt::Key_Backspace);
    QCOMPARE(history(scene.controller).size(), 1);
}

// Supplies main() with an application object, which the widgets need. The moc output included
// below belongs to the class in this source file and has to carry the same base name.
QTEST_MAIN(TestFhPanoramaViewerEditing)

#include "tst_fhpanoramaviewerediting.moc"
