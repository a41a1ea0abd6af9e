/*
 * Drives a viewer widget with synthetic key, mouse and tooltip events, then checks the result in
 * the viewer's gesture state, in the project's nodes and elements, and in the undo history. Tests
 * build their own controller or scene, so an expected history list holds just the steps of that
 * test. The services object and the stored settings are shared, and init() clears the recorded
 * file and captions before each run. Gestures go press, move, release, and many checks sit between
 * these steps, because a value that is live during a drag becomes an undo entry only at the
 * release or is dropped.
 */
#include "fhnodelistedits.h"
#include "fhpanoramaviewereditingtestsupport.h"

// The editor view's other tools: levelling and north, the palette, hover
// and tool tips, blur patches, the information window and ctrl-click.
class TestFhPanoramaViewerEditingTools : public PanoramaViewerEditingTest
{
    Q_OBJECT

private slots:
    // Qt Test finds the tests through these private slots and runs them in this order, so a
    // function that is not declared here never runs. The names initTestCase, init and cleanup are
    // reserved hooks, and a slot ending in _data supplies the rows for the test with the same
    // name.
    void initTestCase();
    void init();
    void cleanup();
    void levelDragSendsOneLevelRequest();
    void levelKeyAloneChangesNothing();
    void setNorthDragMergesIntoOneStep();
    void levelKeysDoNothingOnAFlatPanorama();
    void paletteOpensAndSwitchesTools();
    void paletteToggleOnlyFlipsVisibility();
    void hoverHighlightsTheLinkedNode();
    void toolTooltipsWithoutANode();
    void shiftDoubleClickMakesABlurPatchThatMoves();
    void patchDraggedNearTheZenithSnaps();
    void releaseWithTheLeftButtonHeldChangesNothing();
    void levelKeyReleasedDuringADragRestoresTheLeveling();
    void oneKeyForLevelAndNorthLevels();
    void patchFileNames_data();
    void patchFileNames();
    void laterElementShowsItsTooltip();
    void elementInformationWindow_data();
    void elementInformationWindow();
    void masterPatchKeepsNodePlaceholders();
    void ctrlClickOpensTargetPointingOnRelease();
};

// Runs once, before the first test. The services object is a member of the test class, so the
// pointer handed over here stays valid until the last test has ended.
void TestFhPanoramaViewerEditingTools::initTestCase()
{
    initEnvironment(m_settings);
    FhApplicationServices::setInstance(&m_services);
}

// Runs before every test function and again before every data row, so a file or caption recorded
// by one row cannot satisfy a check in the next.
void TestFhPanoramaViewerEditingTools::init()
{
    reset();
    m_services.file.clear();
    m_services.captions.clear();
}

void TestFhPanoramaViewerEditingTools::cleanup()
{
    // Delivers events that are still posted, so that they do not arrive in the middle of the next
    // test.
    QApplication::processEvents();
}

void TestFhPanoramaViewerEditingTools::levelDragSendsOneLevelRequest()
{
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1"))}, QStringLiteral("node1")));
    FhPanoramaViewer *v = scene.viewer.get();
    QTest::keyPress(v, Qt::Key_L);
    // While L is held the left drag has to level the image instead of turning the view, so
    // ordinary navigation must be off before the mouse goes down.
    QVERIFY(v->navigationBlocked);
    // Grab a point of the horizon off centre and lift it.
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, QPoint(480, 240));
    // The offsets count from the start point, not from the previous step: y goes 235, 230, 220.
    // The release below is at 220 too, so it adds no movement of its own.
    for (int dy : {5, 10, 20})
        moveTo(v, QPoint(480, 240 - dy));
    QVERIFY(v->levelPitch != 0.0 || v->levelRoll != 0.0);
    // Copied before the release, so the checks below compare what the project stored with what the
    // drag last showed.
    const double pitch = v->levelPitch, roll = v->levelRoll;
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, QPoint(480, 220));
    // Three moves and one release leave a single entry, so one undo takes back the whole drag.
    QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Level input image")});
    HlvConfigPanoramaInput *input = scene.node()->config()->input();
    // The project file keeps four decimals.
    QVERIFY(std::fabs(input->levelPitch() - pitch) < 1e-3);
    QVERIFY(std::fabs(input->levelRoll() - roll) < 1e-3);
    // A click without a drag sends nothing more.
    QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(480, 240));
    QCOMPARE(history(scene.controller).size(), 1);
    QTest::keyRelease(v, Qt::Key_L);
    QVERIFY(!v->navigationBlocked);
    // Letting go of the key after a finished drag keeps the new leveling. Letting go in mid-drag
    // discards it, as levelKeyReleasedDuringADragRestoresTheLeveling() checks.
    QVERIFY(std::fabs(v->levelPitch - pitch) < 1e-3);
    QVERIFY(std::fabs(v->levelRoll - roll) < 1e-3);
    scene.controller.undoStack()->undo();
    // QCOMPARE on doubles is a relative comparison, so against 0.0 it accepts nothing but zero.
    // Undo has to bring back the untouched value, not one close to it.
    QCOMPARE(input->levelPitch(), 0.0);
}

void TestFhPanoramaViewerEditingTools::levelKeyAloneChangesNothing()
{
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1"))}, QStringLiteral("node1")));
    FhPanoramaViewer *v = scene.viewer.get();
    scene.look(30, 20, 70);
    QTest::keyPress(v, Qt::Key_L);
    // An automatic repeat of the release does not end the mode.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_L, Qt::NoModifier, QString(), true);
    // The event is built by hand because its last argument, true, marks it as an auto-repeat.
    // sendEvent() delivers it at once and does not take ownership, so it can live on the stack.
    QApplication::sendEvent(v, &repeat);
    QVERIFY(v->navigationBlocked);
    QTest::keyRelease(v, Qt::Key_L);
    QVERIFY(!v->navigationBlocked);
    QCOMPARE(v->levelPitch, 0.0);
    QCOMPARE(v->levelRoll, 0.0);
    // The view was set to a tilt of 20 above and reads 0 here: the key straightens the view
    // although it leaves the leveling and the history alone.
    QCOMPARE(v->tilt(), 0.0);
    QVERIFY(history(scene.controller).isEmpty());
    // The turn-around key looks the other way.
    QTest::keyClick(v, Qt::Key_Z);
    // Half a turn from pan 30 is 30 - 180 = -150; the pan is expected in its signed form, not as
    // 210.
    QCOMPARE(v->pan(), -150.0);
}

void TestFhPanoramaViewerEditingTools::setNorthDragMergesIntoOneStep()
{
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1"))}, QStringLiteral("node1")));
    FhPanoramaViewer *v = scene.viewer.get();
    // Counts the raw requests, so the test can tell several requests merged into one undo step
    // from a drag that sent just one request.
    QSignalSpy requests(v, &FhPanoramaViewer::signalModifyViewingParameters);
    QTest::keyPress(v, Qt::Key_N);
    QVERIFY(v->gestures().setNorthKeyDown);
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, QPoint(320, 240));
    for (int dx : {10, 20, 30})
        moveTo(v, QPoint(320 + dx, 240));
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, QPoint(350, 240));
    QTest::keyRelease(v, Qt::Key_N);
    // One request for each of the three moves. The release at x = 350 repeats the last position
    // and must not send a fourth.
    QCOMPARE(requests.count(), 3);
    QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Set North")});
    double yaw = 0, pitch = 0;
    v->screenToViewAngles(350, 240, yaw, pitch);
    // Guards the comparison below: with a yaw near zero, a north that had never been set would
    // pass as well.
    QVERIFY(yaw > 1);
    const double north = HlvConfigPanoramaViewingparameter::panNorthOf(scene.node()->config()->viewingparameter());
    // North is stored with the opposite sign of the yaw under the cursor. If the cursor ends at a
    // yaw of 5, the stored value has to be -5.
    QVERIFY2(std::fabs(north + yaw) < 1e-3, qPrintable(QString::number(north)));
    QVERIFY(v->ghostHotspotsDirty());
    QVERIFY(!v->gestures().setNorthDragging);
}

void TestFhPanoramaViewerEditingTools::levelKeysDoNothingOnAFlatPanorama()
{
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1"))}, QStringLiteral("node1")));
    FhPanoramaViewer *v = scene.viewer.get();
    // A fisheye view is no place for leveling either.
    scene.project()->setCurrentProjection(12, false);
    QTest::keyPress(v, Qt::Key_L);
    QTest::keyPress(v, Qt::Key_N);
    // Both keys are still down here. Neither may arm its mode, or the next left drag would level
    // the image or set north instead of navigating.
    QVERIFY(!v->navigationBlocked);
    QVERIFY(!v->gestures().setNorthKeyDown);
}

// ---- palette and hover ------------------------------------------------------------------

void TestFhPanoramaViewerEditingTools::paletteOpensAndSwitchesTools()
{
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1"))}, QStringLiteral("node1")));
    FhPanoramaViewer *v = scene.viewer.get();
    // NoButton makes this a plain hover. Coming close to the top left corner is what opens the
    // palette.
    moveTo(v, QPoint(10, 10), Qt::NoButton);
    QVERIFY(v->gestures().paletteOpen);
    QVERIFY(v->gestures().paletteOpening);
    // Opening is animated, so the flag is polled while the event loop runs. Entry positions are
    // read only after that, when the entries have reached their final places.
    QTRY_VERIFY(!v->gestures().paletteOpening);
    QVERIFY(v->gestures().paletteOpen);
    const ToolPaletteEntry *images = v->paletteEntry(ToolImages);
    // The centre of the icon: the column starts at x = 20, and half the icon size is added in both
    // directions. With an icon size of 32 and y = 100 this gives (36, 116).
    const QPoint icon(20 + v->paletteIconSize() / 2, images->y + v->paletteIconSize() / 2);
    moveTo(v, icon, Qt::NoButton);
    QCOMPARE(images->iconOpacity, 1.0f);
    QHelpEvent tip(QEvent::ToolTip, icon, v->mapToGlobal(icon));
    QApplication::sendEvent(v, &tip);
    QCOMPARE(v->toolTooltipLabel()->text(), QStringLiteral("Images (I)"));
    QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, icon);
    QCOMPARE(v->currentTool(), ToolImages);
    // Choosing a tool closes the palette in the same click, without waiting for the mouse to
    // leave.
    QVERIFY(!v->gestures().paletteOpen);
    FhTest::saveScreenshot(v, QStringLiteral("editor-view-palette-after-click"));
}

void TestFhPanoramaViewerEditingTools::paletteToggleOnlyFlipsVisibility()
{
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1"))}, QStringLiteral("node1")));
    FhPanoramaViewer *v = scene.viewer.get();
    moveTo(v, QPoint(10, 10), Qt::NoButton);
    QTRY_VERIFY(!v->gestures().paletteOpening);
    const ToolPaletteEntry *sounds = v->paletteEntry(ToolSounds);
    // The starting value is read rather than assumed, so the check holds whichever way the entry
    // is set at first.
    const bool shown = sounds->showInAllTools;
    const int s = v->paletteIconSize(), g = v->paletteToggleSize();
    // The toggle lies right of the icon and is centred on its height. With s = 32 and g = 16, x is
    // 32 + 25 + 8 = 65 and y is 8 + 8 = 16 below the top of the entry.
    const QPoint toggle(s + 25 + g / 2, (s - g) / 2 + sounds->y + g / 2);
    QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, toggle);
    QCOMPARE(sounds->showInAllTools, !shown);
    // The toggle and the icon share a row, so a click on the toggle must not also switch to that
    // tool.
    QCOMPARE(v->currentTool(), ToolSelect);
    // Moving away from it closes it.
    moveTo(v, QPoint(400, 300), Qt::NoButton);
    QVERIFY(!v->gestures().paletteOpen);
    // The palette counts as closed as soon as the mouse leaves, while the closing animation is
    // still running.
    QVERIFY(v->gestures().paletteClosing);
}

void TestFhPanoramaViewerEditingTools::hoverHighlightsTheLinkedNode()
{
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1"),
                                  QStringLiteral("<hotspots><hotspot><type>point</type><id>Point01</id><pan>0</pan>"
                                                 "<tilt>0</tilt><url>{node2}</url><linktype>node</linktype>"
                                                 "</hotspot></hotspots>")),
                        plainNode(QStringLiteral("node2"))},
                       QStringLiteral("node1")));
    FhPanoramaViewer *v = scene.viewer.get();
    // A few pixels beside the hotspot, which sits at (320, 240) for pan 0 and tilt 0: hovering has
    // to work without hitting the exact point.
    moveTo(v, QPoint(325, 238), Qt::NoButton);
    QVERIFY(scene.element(QStringLiteral("Point01"))->isHovered());
    QCOMPARE(scene.project()->highlightNode(), scene.project()->nodeById(QStringLiteral("node2")));
    moveTo(v, QPoint(500, 400), Qt::NoButton);
    QVERIFY(!scene.element(QStringLiteral("Point01"))->isHovered());
    // The highlight belongs to the project, not to the viewer, so leaving the hotspot has to clear
    // it there as well.
    QVERIFY(!scene.project()->highlightNode());
}

void TestFhPanoramaViewerEditingTools::toolTooltipsWithoutANode()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, {}));
    // The viewer uses the controller's project. Being declared after the controller, it is
    // destroyed first and never outlives it.
    FhPanoramaViewer viewer(controller.project(), nullptr);
    viewer.resize(640, 480);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    // Lay the palette out as opening does, then point at two entries.
    moveTo(&viewer, QPoint(10, 10), Qt::NoButton);
    const ToolPaletteEntry *flares = viewer.paletteEntry(ToolLensflares);
    const QPoint icon(30, flares->y + 10);
    QHelpEvent tip(QEvent::ToolTip, icon, viewer.mapToGlobal(icon));
    QApplication::sendEvent(&viewer, &tip);
    QCOMPARE(viewer.toolTooltipLabel()->text(), QStringLiteral("Lens Flares (F)"));
    QVERIFY(viewer.toolTooltipFrame()->isVisible());
    // Without this the frame would still be showing the first tip, and the check for a hidden
    // frame at the end would fail.
    viewer.hideTooltip();
    // The current tool has no tooltip.
    const QPoint current(30, viewer.paletteEntry(ToolSelect)->y + 10);
    QHelpEvent none(QEvent::ToolTip, current, viewer.mapToGlobal(current));
    QApplication::sendEvent(&viewer, &none);
    QVERIFY(viewer.toolTooltipFrame()->isHidden());
}

void TestFhPanoramaViewerEditingTools::shiftDoubleClickMakesABlurPatchThatMoves()
{
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1"))}, QStringLiteral("node1")));
    FhPanoramaViewer *v = scene.viewer.get();
    // The patch tool has to be current before the double-click, since the tool decides what kind
    // of element is created.
    v->setViewerTool(ToolPatches);
    doubleClick(v, QPoint(320, 240), Qt::ShiftModifier);
    auto *patch = qobject_cast<FhPanoramaElementPatch *>(scene.project()->activePanoramaElement());
    QVERIFY(patch);
    QCOMPARE(patch->patchKind(), 5);
    QVERIFY(!patch->locked());
    // The double-click's press took the new patch as a move, not a lock toggle.
    QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Create Patch")});
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, QPoint(320, 240));
    moveTo(v, QPoint(300, 240));
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, QPoint(300, 240));
    QCOMPARE(history(scene.controller), (QStringList{QStringLiteral("Create Patch"), QStringLiteral("Move Patch")}));
    // The drag went 20 pixels to the left and the pan grew, so pan counts positive towards the
    // left, opposite to the yaw in setNorthDragMergesIntoOneStep().
    QVERIFY(patch->pan() > 1);
    // Shift on an existing patch toggles its lock instead.
    QTest::mouseClick(v, Qt::LeftButton, Qt::ShiftModifier, scene.at(patch->pan(), patch->tilt()));
    QVERIFY(patch->locked());
    QCOMPARE(history(scene.controller).last(), QStringLiteral("Modify Patch"));
}

void TestFhPanoramaViewerEditingTools::patchDraggedNearTheZenithSnaps()
{
    Scene scene;
    QVERIFY(openScene(scene, patchXml(20, 0)));
    auto *patch = qobject_cast<FhPanoramaElementPatch *>(scene.node()->elements().first());
    // Set directly on the element, without going through the controller, so it leaves no undo
    // entry and the history below holds just the move. The view then turns to the same direction,
    // which puts the patch under (320, 240).
    patch->setTilt(65);
    scene.look(20, 65, 70);
    QTest::mousePress(scene.viewer.get(), Qt::LeftButton, Qt::NoModifier, QPoint(320, 240));
    QCOMPARE(scene.viewer->drag().editMode, int(FhPanoramaViewer::MovePatch));
    // Three pixels below the top edge, with the view already tilted to 65, brings the patch close
    // to the zenith.
    moveTo(scene.viewer.get(), QPoint(320, 3));
    QTest::mouseRelease(scene.viewer.get(), Qt::LeftButton, Qt::NoModifier, QPoint(320, 3));
    // At the zenith every pan means the same point, so snapping also resets the pan from 20 to 0
    // instead of keeping a leftover value.
    QCOMPARE(patch->pan(), 0.0);
    QCOMPARE(patch->tilt(), 90.0);
    QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Move Patch")});
}

void TestFhPanoramaViewerEditingTools::releaseWithTheLeftButtonHeldChangesNothing()
{
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1"),
                                  QStringLiteral("<hotspots><hotspot><type>point</type><id>Point01</id><pan>0</pan>"
                                                 "<tilt>0</tilt></hotspot></hotspots>"))},
                       QStringLiteral("node1")));
    FhPanoramaViewer *v = scene.viewer.get();
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, QPoint(320, 240));
    moveTo(v, QPoint(340, 240));
    // Built by hand because the button that changed and the buttons still held have to differ: the
    // right one goes up while the left one stays down.
    QMouseEvent right(QEvent::MouseButtonRelease, QPointF(340, 240), QPointF(v->mapToGlobal(QPoint(340, 240))),
                      Qt::RightButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v, &right);
    QVERIFY(history(scene.controller).isEmpty());
    // The drag must still be running after the stray release, so that the real left release can
    // finish it as one undo step.
    QCOMPARE(v->drag().editMode, int(FhPanoramaViewer::MovePointHotspot));
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, QPoint(340, 240));
    QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Move Point Hotspot")});
}

void TestFhPanoramaViewerEditingTools::levelKeyReleasedDuringADragRestoresTheLeveling()
{
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1"))}, QStringLiteral("node1")));
    FhPanoramaViewer *v = scene.viewer.get();
    QTest::keyPress(v, Qt::Key_L);
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, QPoint(480, 240));
    moveTo(v, QPoint(480, 200));
    QVERIFY(v->levelPitch != 0.0 || v->levelRoll != 0.0);
    QTest::keyRelease(v, Qt::Key_L);
    // The key comes up before the mouse button, so the preview is thrown away and the values from
    // before the drag return, here exactly zero.
    QCOMPARE(v->levelPitch, 0.0);
    QCOMPARE(v->levelRoll, 0.0);
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, QPoint(480, 200));
    // The late mouse release must not commit the discarded leveling.
    QVERIFY(history(scene.controller).isEmpty());
}

void TestFhPanoramaViewerEditingTools::oneKeyForLevelAndNorthLevels()
{
    // Gives the north command the key that leveling already uses. It is written before the scene
    // opens, so the viewer meets the conflict from the start.
    QSettings().setValue(QStringLiteral("general/shortcuts"),
                         QVariantMap{{QStringLiteral("Viewer_SetNorth"), int(Qt::Key_L)}});
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1"))}, QStringLiteral("node1")));
    QTest::keyPress(scene.viewer.get(), Qt::Key_L);
    QVERIFY(scene.viewer->navigationBlocked);
    // With both commands on L, leveling wins and the north mode stays off. Arming both would leave
    // one drag with two meanings.
    QVERIFY(!scene.viewer->gestures().setNorthKeyDown);
    QTest::keyRelease(scene.viewer.get(), Qt::Key_L);
    // N no longer sets north.
    QTest::keyPress(scene.viewer.get(), Qt::Key_N);
    QVERIFY(!scene.viewer->gestures().setNorthKeyDown);
}

void TestFhPanoramaViewerEditingTools::patchFileNames_data()
{
    QTest::addColumn<bool>("positionName");
    QTest::addColumn<bool>("counted");
    // The two columns are opposites: a counter is expected exactly when the names are not built
    // from the position.
    QTest::newRow("second-patch-gets-a-counter") << false << true;
    QTest::newRow("position-names-need-no-counter") << true << false;
}

void TestFhPanoramaViewerEditingTools::patchFileNames()
{
    QFETCH(bool, positionName);
    QFETCH(bool, counted);
    // Set before the patches are created, because the file name is chosen at creation.
    QSettings().setValue(QStringLiteral("patch/positionfilename"), positionName);
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1"))}, QStringLiteral("node1")));
    FhPanoramaViewer *v = scene.viewer.get();
    v->setViewerTool(ToolPatches);
    // The two points are 240 pixels apart, so the second double-click lands on free ground and
    // creates another patch rather than hitting the first.
    doubleClick(v, QPoint(200, 240));
    doubleClick(v, QPoint(440, 240));
    // Ensures that both indices below exist before they are used.
    QCOMPARE(scene.node()->elements().size(), 2);
    const QString first = qobject_cast<FhPanoramaElementPatch *>(scene.node()->elements().at(0))->filename();
    const QString second = qobject_cast<FhPanoramaElementPatch *>(scene.node()->elements().at(1))->filename();
    QVERIFY(first.endsWith(QStringLiteral(".psd")));
    QVERIFY(QDir::fromNativeSeparators(first).contains(QStringLiteral("patches/")));
    if (counted) {
        // Cuts the four characters of ".psd" and puts the counter before the extension: "a.psd" is
        // followed by "a_1.psd".
        QCOMPARE(second, first.left(first.size() - 4) + QStringLiteral("_1.psd"));
    } else {
        QVERIFY(!second.contains(QStringLiteral("_1.")));
        QVERIFY(first.contains(QStringLiteral("_patch")));
    }
}

void TestFhPanoramaViewerEditingTools::laterElementShowsItsTooltip()
{
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1"))}, QStringLiteral("node1")));
    // Neither hotspot is given a position, so the two overlap and both are candidates for the
    // tooltip below.
    for (const char *id : {"Point01", "Point02"}) {
        auto *hs = new TippedHotspot;
        hs->setId(QString::fromLatin1(id));
        scene.controller.slotCreatePanoramaElement(scene.node(), QStringLiteral("Add"), hs, false);
    }
    FhPanoramaViewer *v = scene.viewer.get();
    const QPoint at(322, 241);
    QHelpEvent tip(QEvent::ToolTip, at, v->mapToGlobal(at));
    QApplication::sendEvent(v, &tip);
    QVERIFY(v->gestures().elementTooltip);
    // Of the two hotspots under the cursor, the one added later has to supply the tooltip. The
    // object name tells which one did.
    QCOMPARE(v->gestures().elementTooltip->objectName(), QStringLiteral("Point02"));
    // The tooltip is a window of its own, so its position is in screen coordinates, 20 pixels
    // right of and below the cursor.
    QCOMPARE(v->gestures().elementTooltip->pos(), v->mapToGlobal(at) + QPoint(20, 20));
    QVERIFY(v->gestures().tooltipVisible);
    // Hidden when the point hotspots are shown only in their own tool.
    v->hideTooltip();
    v->setShownInAllTools(ToolPointHotspots, false);
    v->setViewerTool(ToolSounds);
    QApplication::sendEvent(v, &tip);
    QVERIFY(!v->gestures().elementTooltip);
}

void TestFhPanoramaViewerEditingTools::elementInformationWindow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("values");
    // Captions and values are paired by index. The URL row is expected to show the title of the
    // linked node, "Harbour", and not its id "there".
    QTest::newRow("link-to-a-node") << "link"
                                    << QStringList{"Title:", "Type:", "ID:", "URL:", "Target:"}
                                    << QStringList{"To the harbour", "Tour Node", "Point01", "Harbour", "$fwd"};
    // No title is set for this kind, and the link type reads "URL" instead of "Tour Node".
    QTest::newRow("web-link") << "url" << QStringList{"Type:", "URL:"}
                              << QStringList{"URL", "https://example.invalid/page"};
    QTest::newRow("lens-flare") << "flare" << QStringList{"ID:"} << QStringList{"Lensflare01"};
}

// Hovering an element in the editor view shows its information window:
// a tool-tip frame of caption and value rows.
void TestFhPanoramaViewerEditingTools::elementInformationWindow()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, values);
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("here")),
                        plainNode(QStringLiteral("there"),
                                  QStringLiteral("<userdata><title>Harbour</title></userdata>"))},
                       QStringLiteral("here")));
    FhPanoramaElement *element = nullptr;
    if (kind == QLatin1String("flare")) {
        auto *flare = new FhPanoramaElementPinnedLensflare;
        flare->setId(QStringLiteral("Lensflare01"));
        element = flare;
    } else {
        auto *hs = new FhPanoramaElementPointHotspot;
        hs->setId(QStringLiteral("Point01"));
        if (kind == QLatin1String("link")) {
            hs->setTitle(QStringLiteral("To the harbour"));
            hs->setLinkType(2);
            // The project is passed along with the braced node id, which means something only
            // among the nodes of that project.
            hs->setUrl(QStringLiteral("{there}"), scene.project().data());
            hs->setTarget(QStringLiteral("$fwd"));
        } else {
            hs->setLinkType(1);
            hs->setUrl(QStringLiteral("https://example.invalid/page"), scene.project().data());
        }
        element = hs;
    }
    scene.controller.slotCreatePanoramaElement(scene.node(), QStringLiteral("Add"), element, false);
    FhPanoramaViewer *v = scene.viewer.get();
    // The tool is matched to the kind of element, so the element is shown and can be found under
    // the cursor.
    v->setViewerTool(kind == QLatin1String("flare") ? ToolLensflares : ToolPointHotspots);
    const QPoint at = scene.at(0, 0);
    QHelpEvent tip(QEvent::ToolTip, at, v->mapToGlobal(at));
    QApplication::sendEvent(v, &tip);
    auto *frame = qobject_cast<FhElementInfoFrame *>(v->gestures().elementTooltip);
    // The cast gives null both when no tooltip was opened and when it is of another class, so this
    // check has to come before the frame is used.
    QVERIFY(frame);
    QVERIFY(frame->isVisible());
    QVERIFY(frame->windowFlags() & Qt::ToolTip);
    // Checks just the captions listed in the row. A window with further rows still passes.
    for (int i = 0; i < captions.size(); ++i)
        QCOMPARE(frame->value(captions.at(i)), values.at(i));
    const QStringList texts = FhTest::labelTexts(frame);
    // Comparing two booleans tests both directions: the hint must be there for a link to a node
    // and absent for a web link or a lens flare.
    QCOMPARE(texts.contains(QStringLiteral("<b>Alt-click to switch to the target panorama!</b>")),
             kind == QLatin1String("link"));
    // The data tag is part of the name, so the three rows do not overwrite each other's picture.
    FhTest::saveScreenshot(frame, QStringLiteral("element-information-") + QString::fromLatin1(QTest::currentDataTag()));
    v->hideTooltip();
}

void TestFhPanoramaViewerEditingTools::masterPatchKeepsNodePlaceholders()
{
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1"))}, QStringLiteral("node1")));
    scene.controller.nodeListEdits().slotEditMasterNode();
    // From here on the scene's current node is the master node, so the patch below is created on
    // it and not on node1.
    QVERIFY(scene.node()->isMaster());
    QVERIFY(scene.project()->isTour());
    scene.viewer->setViewerTool(ToolPatches);
    doubleClick(scene.viewer.get(), QPoint(320, 240));
    auto *patch = qobject_cast<FhPanoramaElementPatch *>(scene.project()->activePanoramaElement());
    QVERIFY(patch);
    // The placeholder $n has to stay in the stored name as it is, because a name with one node's
    // id filled in would no longer fit the other nodes.
    QVERIFY2(patch->filename().contains(QStringLiteral("master_$n")), qPrintable(patch->filename()));
}

void TestFhPanoramaViewerEditingTools::ctrlClickOpensTargetPointingOnRelease()
{
    Scene scene;
    QVERIFY(scene.open({plainNode(QStringLiteral("node1"),
                                  QStringLiteral("<hotspots><hotspot><type>point</type><id>Point01</id><pan>0</pan>"
                                                 "<tilt>0</tilt><url>{node2}</url><linktype>node</linktype>"
                                                 "</hotspot></hotspots>")),
                        plainNode(QStringLiteral("node2"))},
                       QStringLiteral("node1")));
    FhPanoramaViewer *v = scene.viewer.get();
    QSignalSpy properties(v, &FhPanoramaViewer::signalOpenProperties);
    QTest::mousePress(v, Qt::LeftButton, Qt::ControlModifier, QPoint(320, 240));
    // Nothing may open while the button is still down. The press only notes the request, and the
    // release carries it out.
    QCOMPARE(properties.count(), 0);
    // Ctrl also keeps the press from grabbing the hotspot, which a plain press at this point would
    // start to move.
    QCOMPARE(scene.viewer->drag().editMode, int(FhPanoramaViewer::None));
    QTest::mouseRelease(v, Qt::LeftButton, Qt::ControlModifier, QPoint(320, 240));
    QCOMPARE(properties.count(), 1);
    // The signal's first argument has to be true here, so counting the signal alone would not be
    // enough.
    QVERIFY(properties.first().at(0).toBool());
    // The note left by the press is used up, so a later plain release cannot open the properties
    // again.
    QVERIFY(!v->drag().openTargetPointingOnRelease);
    // The hotspot links to node2, but a ctrl-click must neither follow the link nor add an undo
    // step.
    QCOMPARE(scene.node()->nodeId(), QStringLiteral("node1"));
    QVERIFY(history(scene.controller).isEmpty());
}

// Supplies main(), which creates the application object and runs the slots. The moc file is
// included below because a class with Q_OBJECT in a .cpp file needs its generated code in the same
// file, after the class definition.
QTEST_MAIN(TestFhPanoramaViewerEditingTools)

#include "tst_fhpanoramaviewereditingtools.moc"
