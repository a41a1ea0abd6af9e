// Canvas gestures as a user makes them, offscreen on the real window and a
// real skin file: selecting, moving with Shift, grid and guide snapping,
// drawing with the tools, resizing by handles, keys and panning, and the
// context menu. Every gesture is checked as one undo step, undone and
// redone. Screenshots of the canvas with guides are kept.

#include "canvastestsupport.h"

#include "fhvalueeditors.h"
#include "skinpropertiesposition.h"
#include "skinelementscrollarea.h"

#include <QDialog>
#include <QLabel>
#include <QTimer>

using namespace CanvasTest;

// Nearly all tests build their own Window and load a skin from disk, so selection, undo stack and
// tool start fresh for each data row. What they share is the temporary directory and the skin
// written once at the start. Tests that need other content write it under another name in the same
// directory, and the one test that saves from the window uses its own file, so the shared skin
// stays as written.
class TestCanvasGestures : public WindowTestCase
{
    Q_OBJECT

private:
    // QTemporaryDir deletes the directory with its content when the test object is destroyed, so
    // the skins written here need no clean-up.
    QTemporaryDir dir;
    // Path of the shared skin. Tests change the loaded elements in memory and must not save to
    // this path, because later tests count on the original positions.
    QString file;

    // One undo entry with the text; undo gives `before`, redo `after`.
    void checkOneStep(DialogSkin2 *w, const QString &text, const SkinElementSPtr &e, const QRect &before,
                      const QRect &after)
    {
        // count() includes undone entries too, so this demands that the whole session so far
        // pushed exactly one step. A failing QCOMPARE returns from this helper but not from the
        // calling test, which then runs on. On success the step is left redone, so a caller that
        // wants the old geometry back has to undo once more.
        QCOMPARE(w->views().undoStack->count(), 1);
        QCOMPARE(w->views().undoStack->undoText(), text);
        QCOMPARE(geometry(e), after);
        // The gesture has already applied its result when the entry is checked, so undo comes
        // first. The redo after it shows that the stored step can rebuild the result without the
        // mouse.
        w->views().undoStack->undo();
        QCOMPARE(geometry(e), before);
        w->views().undoStack->redo();
        QCOMPARE(geometry(e), after);
    }

private slots:
    void initTestCase()
    {
        // This slot hides the base class's slot of the same name, so the base set-up does not run
        // unless it is called here, and it has to come before the test's own preparation.
        WindowTestCase::initTestCase();
        file = dir.filePath("gestures.fhsk");
        writeGestureSkin(file);
    }

    void shiftMovesAlongOneAxis_data()
    {
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QPoint>("moved");
        // The longer axis wins and the other part of the movement is dropped: 30 against 29 keeps
        // x and gives (30, 0).
        QTest::newRow("mostly right: horizontal") << QPoint(30, -29) << QPoint(30, 0);
        QTest::newRow("mostly up: vertical") << QPoint(29, -30) << QPoint(0, -30);
        // Equal distances go to the vertical axis, so horizontal needs a strictly larger movement.
        QTest::newRow("diagonal: vertical") << QPoint(30, -30) << QPoint(0, -30);
    }
    void shiftMovesAlongOneAxis()
    {
        QFETCH(QPoint, delta);
        QFETCH(QPoint, moved);
        Window w;
        w.show();
        openAt100(w.w, file, false, false);
        const SkinElementSPtr red = element(w.w, "red");
        const QRect before = geometry(red);
        // The point is 20 pixels in from red's corner at 40,60. That is well inside the element,
        // so the press takes hold of the body and not of a resize handle.
        const QPoint from(60, 80);
        // Nothing is selected before this press, so one gesture has to both select red and move
        // it.
        drag(w->views().canvas, from, from + delta, Qt::ShiftModifier);
        QCOMPARE(selectedIds(w.w), QStringList{"red"});
        QCOMPARE(w->views().skinModel->activeElement(), red);
        checkOneStep(w.w, QStringLiteral("Move Element \"red\""), red, before, before.translated(moved));
    }

    void moveWithoutShiftAndClickSelects()
    {
        Window w;
        w.show();
        openAt100(w.w, file, false, false);
        const SkinElementSPtr red = element(w.w, "red");
        const SkinElementSPtr blue = element(w.w, "blue");
        // Blue starts at 300,300, so this hits it 10 pixels in from its corner.
        click(w->views().canvas, QPoint(310, 310));
        QCOMPARE(selectedIds(w.w), QStringList{"blue"});
        QCOMPARE(w->views().undoStack->count(), 0); // selecting is no undo step
        // Ctrl adds red to the selection, but the element selected first stays the active one,
        // which the next checks rely on.
        click(w->views().canvas, QPoint(50, 70), Qt::ControlModifier);
        QCOMPARE(selectedIds(w.w), (QStringList{"blue", "red"}));
        QCOMPARE(w->views().skinModel->activeElement(), blue);
        // Both move together, one macro.
        drag(w->views().canvas, QPoint(310, 310), QPoint(333, 297));
        // The drag covers 23 to the right and 13 up. Red goes from 40,60 to 63,47 and blue from
        // 300,300 to 323,287, both under a single undo entry.
        QCOMPARE(w->views().undoStack->count(), 1);
        QCOMPARE(w->views().undoStack->undoText(), QStringLiteral("Move Elements"));
        QCOMPARE(geometry(red), QRect(63, 47, 100, 50));
        QCOMPARE(geometry(blue), QRect(323, 287, 80, 40));
        // Undoing also puts blue back under 310,310, where the Ctrl-click below expects it.
        w->views().undoStack->undo();
        QCOMPARE(geometry(red), QRect(40, 60, 100, 50));
        QCOMPARE(geometry(blue), QRect(300, 300, 80, 40));
        // Ctrl-click on a selected element that the press did not select
        // takes it out and hands "active" to the first remaining one.
        click(w->views().canvas, QPoint(310, 310), Qt::ControlModifier);
        QCOMPARE(selectedIds(w.w), QStringList{"red"});
        QCOMPARE(w->views().skinModel->activeElement(), red);
        // A click on empty canvas clears everything.
        click(w->views().canvas, QPoint(250, 450));
        QVERIFY(w->views().skinModel->selectedElements.isEmpty());
        QVERIFY(!w->views().skinModel->activeElement());
        // Still 1: the undone move stays on the stack as a redo entry, and the selection changes
        // since then neither added an entry nor discarded that one.
        QCOMPARE(w->views().undoStack->count(), 1);
    }

    void hiddenAndLockedPassThePress_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::newRow("hidden") << "hide";
        QTest::newRow("locked") << "lock";
    }
    void hiddenAndLockedPassThePress()
    {
        QFETCH(QString, flag);
        Window w;
        w.show();
        openAt100(w.w, file, false, false);
        // "blue" moved over "red" in the file's stacking order: it lies on top.
        const SkinElementSPtr red = element(w.w, "red");
        const SkinElementSPtr blue = element(w.w, "blue");
        // The position is set on the element directly, not through an undo command, so the stack
        // is still empty when the drag begins and checkOneStep can expect a count of 1.
        blue->setCanvasX(60);
        blue->setCanvasY(70);
        // The flags are set on the element itself after loading, so the test covers how the canvas
        // treats them and not the menu actions.
        if (flag == "hide")
            blue->guiHide = true;
        else
            blue->guiLock = true;
        // At 80,80 both elements lie under the pointer: red spans 40,60 to 140,110 and blue now
        // starts at 60,70. The press has to skip blue and take red, which moves by 10,10.
        drag(w->views().canvas, QPoint(80, 80), QPoint(90, 90));
        QCOMPARE(selectedIds(w.w), QStringList{"red"});
        checkOneStep(w.w, QStringLiteral("Move Element \"red\""), red, QRect(40, 60, 100, 50),
                     QRect(50, 70, 100, 50));
    }

    void childOfLockedContainerStartsBand()
    {
        Window w;
        w.show();
        openAt100(w.w, file, false, false);
        // The lock is set on the container alone. Its child carries no flag of its own, so the
        // canvas has to take the parent into account when it looks for an element to grab.
        element(w.w, "box")->guiLock = true;
        const SkinElementSPtr label = element(w.w, "label");
        const QRect before = geometry(label);
        // The press is over the label. Were the label still grabbable, this would move it by 40,20
        // and push an undo entry.
        drag(w->views().canvas, QPoint(430, 70), QPoint(470, 90));
        QCOMPARE(w->views().undoStack->count(), 0);
        QCOMPARE(geometry(label), before);
        // The band over the locked container's child selects nothing.
        QVERIFY(w->views().skinModel->selectedElements.isEmpty());
    }

    void bandSelects_data()
    {
        QTest::addColumn<bool>("scrollarea");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QStringList>("selected");
        // Expected ids are in alphabetical order, because the test sorts the selection before
        // comparing.
        QTest::newRow("plain container: child and container") << false << false << QStringList{"box", "label"};
        QTest::newRow("closed scroll area: nothing inside") << true << false << QStringList{"area"};
        QTest::newRow("opened scroll area: its child") << true << true << QStringList{"inner"};
    }
    void bandSelects()
    {
        QFETCH(bool, scrollarea);
        QFETCH(bool, opened);
        QFETCH(QStringList, selected);
        // The two fixtures have different names, so a row never loads the skin that another kind
        // of row left in the directory.
        const QString path = dir.filePath(scrollarea ? "area.fhsk" : "band.fhsk");
        if (scrollarea) {
            SkinModel2SPtr doc = SkinDocTest::newDocument();
            doc->grid = 10;
            auto area = SkinDocTest::add<SkinElementScrollarea>(doc->root, SkinKind::Scrollarea,
                                                                QStringLiteral("area"), 100, 100, 200, 150);
            SkinDocTest::add<SkinElementRectangle>(area, SkinKind::Rectangle, QStringLiteral("inner"), 20, 20, 50,
                                                   40);
            // save() reports success with 0. Checking it here keeps a failed write from showing up
            // later as a puzzling selection error.
            QCOMPARE(doc->save(path, true), 0);
        } else {
            writeGestureSkin(path);
        }
        Window w;
        w.show();
        openAt100(w.w, path, false, false);
        if (opened) {
            // The container is opened through the model instead of by a double click, so this test
            // depends on the band alone. The gesture that opens it is tested elsewhere in this
            // class.
            w->views().skinModel->setOpenedContainer(element(w.w, "area"));
            QVERIFY(w->views().skinModel->containerOpened);
        }
        // The band's corners are written in skin coordinates and the offset is added to both ends
        // to reach canvas widget coordinates. It is read after the container is opened, so it
        // belongs to the state in which the drag happens.
        const QPoint o = w->views().canvas->canvasOffset();
        // The inner rectangle lies 20,20 inside an area at 100,100, so a band from 125,125 to
        // 145,145 starts on top of it and stays within it. Touching an element is therefore enough
        // to select it.
        const QPoint from = scrollarea ? QPoint(125, 125) : QPoint(425, 65);
        // The press lands on an element, and with Ctrl held it still draws a band where a plain
        // press would begin a move.
        drag(w->views().canvas, from + o, from + QPoint(20, 20) + o, Qt::ControlModifier);
        QStringList ids = selectedIds(w.w);
        // Sorting takes the order in which the band picks up elements out of the comparison.
        ids.sort();
        QCOMPARE(ids, selected);
        QCOMPARE(w->views().undoStack->count(), 0);
    }

    void gridSnapping_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("snapped");
        QTest::addColumn<QPoint>("dragged"); // red's corner after a drag by (value, value)
        // The point 14,14 goes to 10,10. In the drag it is red's corner that snaps: 40 + 14 = 54
        // goes to 50 and 60 + 14 = 74 goes to 70.
        QTest::newRow("14") << 14 << 10 << QPoint(50, 70);
        // Halves go down for the corner as well: 55 becomes 50 and 75 becomes 70.
        QTest::newRow("15 (half goes down)") << 15 << 10 << QPoint(50, 70);
        // One pixel past the half goes up: 56 becomes 60 and 76 becomes 80.
        QTest::newRow("16") << 16 << 20 << QPoint(60, 80);
        // The nearest grid line to -7 would be -10, but the expected point is 0. The dragged
        // corner stays positive, 33 and 53, and so goes to 30 and 50 in the ordinary way.
        QTest::newRow("-7 toward zero") << -7 << 0 << QPoint(30, 50);
    }
    void gridSnapping()
    {
        QFETCH(int, value);
        QFETCH(int, snapped);
        QFETCH(QPoint, dragged);
        Window w;
        w.show();
        // The last two arguments of openAt100 are the grid and the guide switch, in that order.
        // Only the grid is on here, so no guide can disturb the numbers.
        openAt100(w.w, file, true, false);
        QCOMPARE(w->views().canvas->snapPointToGrid(QPoint(value, value), false), QPoint(snapped, snapped));
        // With true as second argument the point comes back unchanged although the grid is on.
        QCOMPARE(w->views().canvas->snapPointToGrid(QPoint(value, value), true), QPoint(value, value));
        // A drag lands the element's corner on the grid, Ctrl leaves it free.
        const SkinElementSPtr red = element(w.w, "red");
        // The press is 10,10 inside red, and the same 10,10 stays between pointer and corner.
        // Snapping the pointer instead of the corner would give the same result on this grid only
        // because that distance is a full grid step.
        drag(w->views().canvas, QPoint(50, 70), QPoint(50 + value, 70 + value));
        checkOneStep(w.w, QStringLiteral("Move Element \"red\""), red, QRect(40, 60, 100, 50),
                     QRect(dragged, QSize(100, 50)));
        // checkOneStep leaves the move redone. This puts red back at 40,60 for the next drag and
        // turns the entry into a redo entry.
        w->views().undoStack->undo();
        // Ctrl inverts both switches: with guides on as well, it frees the drag.
        w->commands().snapGuidesAct->trigger();
        // The guides have to be on before Ctrl is used. Were they off, Ctrl would switch the grid
        // off but the guides on, and a nearby line could pull red away from the expected position.
        QVERIFY(w->views().canvas->snapToGuides);
        dragThenHold(w->views().canvas, QPoint(50, 70), QPoint(50 + value, 70 + value), Qt::ControlModifier);
        QCOMPARE(geometry(red), QRect(40 + value, 60 + value, 100, 50));
        // Pushing a command drops the undone ones above it, so the count stays at 1 instead of
        // growing to 2.
        QCOMPARE(w->views().undoStack->count(), 1); // the redo entry was replaced
    }

    void gridSizeZeroNeverSnaps()
    {
        Window w;
        w.show();
        openAt100(w.w, file, true, false);
        // The grid switch stays on and the size alone is 0. There is then no step to round to, and
        // the point has to come back as it was, negative parts included.
        w->views().canvas->gridSize = 0;
        QCOMPARE(w->views().canvas->snapPointToGrid(QPoint(14, -7), false), QPoint(14, -7));
        QCOMPARE(w->views().canvas->snapPointToGrid(QPoint(14, -7), true), QPoint(14, -7));
    }

    void guideSnapping_data()
    {
        QTest::addColumn<int>("distance");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("pulled");
        // Three distances cover two separate limits: one within which a guide is displayed and a
        // smaller one within which it also pulls the element.
        QTest::newRow("8 px: pulls and shows") << 8 << true << true;
        QTest::newRow("15 px: shows only") << 15 << true << false;
        QTest::newRow("20 px: nothing") << 20 << false << false;
    }
    void guideSnapping()
    {
        QFETCH(int, distance);
        QFETCH(bool, shown);
        QFETCH(bool, pulled);
        Window w;
        w.show();
        openAt100(w.w, file, false, true);
        const SkinElementSPtr red = element(w.w, "red");
        const SkinElementSPtr blue = element(w.w, "blue");
        // Drag "red" so its left edge comes `distance` px left of blue's
        // (x 300), its top far from every horizontal line.
        const int targetX = 300 - distance;
        const QPoint from(60, 80);
        // The vertical part moves red's top from 60 to 420, which is why 420 appears in the
        // expected rectangle below.
        const QPoint to(from.x() + targetX - 40, 80 + 420 - 60);
        // The button stays down here. Guide hits exist only during the drag, so they have to be
        // read before the release clears them.
        dragHeld(w->views().canvas, from, to);
        QCOMPARE(w->views().canvas->guideHits.contains(blue), shown);
        QVERIFY(!w->views().canvas->guideHits.contains(red)); // never its own guide
        // Looking up an absent key would give a default value of 0 as well, so the value says
        // something only in the rows where blue is known to be listed.
        if (shown)
            QCOMPARE(w->views().canvas->guideHits.value(blue), 0);
        // The element already follows the pointer during the drag, with the pull applied: 292
        // becomes 300, while 285 and 280 stay as dragged.
        QCOMPARE(int(red->pixelX()), pulled ? 300 : targetX);
        if (distance == 8)
            FhTest::saveScreenshot(w->views().canvas, "canvas-guide-snap");
        // The release has to come at the point where the drag was held, otherwise it would carry
        // the element further.
        release(w->views().canvas, to);
        QVERIFY(w->views().canvas->guideHits.isEmpty());
        checkOneStep(w.w, QStringLiteral("Move Element \"red\""), red, QRect(40, 60, 100, 50),
                     QRect(pulled ? 300 : targetX, 420, 100, 50));
        // Ctrl turns the guides off for the drag (and the grid, turned on
        // here, with them).
        w->views().undoStack->undo();
        // With grid and guides both on, Ctrl turns both off. At a distance of 8 each failure has
        // its own result: an active guide would give 300 and an active grid 290, while the free
        // drag ends at 292.
        w->commands().snapGridAct->trigger();
        QVERIFY(w->views().canvas->snapToGrid);
        dragThenHold(w->views().canvas, from, to, Qt::ControlModifier);
        QCOMPARE(int(red->pixelX()), targetX);
    }

    void canvasCentreGuide()
    {
        Window w;
        w.show();
        openAt100(w.w, file, false, true);
        const SkinElementSPtr red = element(w.w, "red");
        // The skin is 640 wide: its middle is x 320.
        dragHeld(w->views().canvas, QPoint(50, 70), QPoint(50 + 314 - 40, 70 + 360));
        // The drag brings red's left edge to 40 + 274 = 314, 6 pixels short of the middle, and the
        // guide pulls it to 320. So an element's edge can catch the centre line, not just its own
        // middle.
        QVERIFY(w->views().canvas->vCentreGuide);
        QCOMPARE(int(red->pixelX()), 320);
        FhTest::saveScreenshot(w->views().canvas, "canvas-centre-guide");
        release(w->views().canvas, QPoint(50 + 314 - 40, 70 + 360));
        QVERIFY(!w->views().canvas->vCentreGuide);
        // The release must keep the pulled position and not fall back to the 314 the pointer alone
        // would give.
        QCOMPARE(int(red->pixelX()), 320);
    }

    void drawWithTool_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("asked");
        using T = SkinEditorTools;
        // A press and release at one point draws no rectangle, so the element gets a default size
        // for its kind, here 100 x 20.
        QTest::newRow("rectangle click") << int(T::ToolRectangle) << false << QPoint(40, 30) << QPoint(40, 30)
                                         << QRect(40, 30, 100, 20);
        // Both end pixels belong to the drawn rectangle: 10 to 110 is 101 wide and 10 to 60 is 51
        // high.
        QTest::newRow("rectangle drag") << int(T::ToolRectangle) << false << QPoint(10, 10) << QPoint(110, 60)
                                        << QRect(10, 10, 101, 51);
        // The position is snapped also for a plain click: 43 goes to 40 and 27 to 30.
        QTest::newRow("video click on grid 10") << int(T::ToolVideo) << true << QPoint(43, 27) << QPoint(43, 27)
                                                << QRect(40, 30, 161, 91);
        QTest::newRow("seekbar click") << int(T::ToolSeekbar) << false << QPoint(20, 20) << QPoint(20, 20)
                                       << QRect(20, 20, 250, 15);
        // Asked for 4 x 31 as drawn; a width of 5 or less is not applied, so
        // the text keeps its default width.
        QTest::newRow("text 3 x 30 kept as drawn") << int(T::ToolText) << false << QPoint(20, 20) << QPoint(23, 50)
                                                   << QRect(20, 20, 100, 31);
        // This corner of the skin holds no elements, so the container tools below have nothing to
        // wrap and keep the rectangle as drawn: 60 - 10 + 1 = 51 by 440 - 400 + 1 = 41.
        QTest::newRow("container") << int(T::ToolContainer) << false << QPoint(10, 400) << QPoint(60, 440)
                                   << QRect(10, 400, 51, 41);
        QTest::newRow("scroll area") << int(T::ToolScrollarea) << false << QPoint(10, 400) << QPoint(60, 440)
                                     << QRect(10, 400, 51, 41);
        QTest::newRow("timer") << int(T::ToolTimer) << false << QPoint(10, 400) << QPoint(60, 440)
                               << QRect(10, 400, 51, 41);
        QTest::newRow("cloner") << int(T::ToolCloner) << false << QPoint(10, 400) << QPoint(60, 440)
                                << QRect(10, 400, 51, 41);
        QTest::newRow("external") << int(T::ToolExternal) << false << QPoint(10, 400) << QPoint(60, 440)
                                  << QRect(10, 400, 51, 41);
        QTest::newRow("map") << int(T::ToolMap) << false << QPoint(10, 400) << QPoint(60, 440)
                             << QRect(10, 400, 51, 41);
        QTest::newRow("pdf") << int(T::ToolPdf) << false << QPoint(10, 400) << QPoint(60, 440)
                             << QRect(10, 400, 51, 41);
        QTest::newRow("code") << int(T::ToolCode) << false << QPoint(10, 400) << QPoint(60, 440)
                              << QRect(10, 400, 51, 41);
        // A size of 0 x 0 in the expected rectangle tells the test to compare the position alone.
        // Here 15 and 25 are halves and go down to 10 and 20.
        QTest::newRow("marker placed on grid 10") << int(T::ToolMarker) << true << QPoint(15, 25) << QPoint(15, 25)
                                                  << QRect(10, 20, 0, 0);
        // Its position is an offset from each hotspot's point, so it starts at none.
        QTest::newRow("hotspot placed at its point") << int(T::ToolHotspot) << false << QPoint(33, 44)
                                                     << QPoint(33, 44) << QRect(0, 0, 0, 0);
        QTest::newRow("node image placed") << int(T::ToolNodeImage) << false << QPoint(33, 44) << QPoint(33, 44)
                                           << QRect(33, 44, 0, 0);
    }
    void drawWithTool()
    {
        QFETCH(int, tool);
        QFETCH(bool, grid);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, asked);
        Window w;
        w.show();
        openAt100(w.w, file, grid, false);
        chooseTool(w.w, SkinEditorTools::ElementTool(tool));
        // The spy is created after the tool is chosen, so it counts only what the drawing itself
        // emits.
        QSignalSpy reset(w->views().canvas, &SkinEditor2::signalResetTool);
        const int before = int(w->views().skinModel->root->children.size());
        drag(w->views().canvas, from, to);
        // Finishing an element gives the tool back exactly once, so the next press selects instead
        // of drawing a second one.
        QCOMPARE(reset.count(), 1);
        QCOMPARE(w->views().canvas->currentTool, SkinEditorTools::ToolSelect);
        QCOMPARE(w->views().undoStack->count(), 1);
        // The new element has to be the sole selection, because first() below is how the test gets
        // hold of it.
        QCOMPARE(w->views().skinModel->selectedElements.size(), 1);
        const SkinElementSPtr created = w->views().skinModel->selectedElements.first();
        QCOMPARE(created->parentElement(), w->views().skinModel->root);
        QCOMPARE(int(created->pixelX()), asked.x());
        QCOMPARE(int(created->pixelY()), asked.y());
        if (asked.width() > 0) {
            QCOMPARE(int(created->pixelWidth()), asked.width());
            QCOMPARE(int(created->pixelHeight()), asked.height());
        }
        // The child count is compared before, after undo and after redo, which shows that the
        // entry really removes the element from the root and puts it back.
        QCOMPARE(int(w->views().skinModel->root->children.size()), before + 1);
        w->views().undoStack->undo();
        QCOMPARE(int(w->views().skinModel->root->children.size()), before);
        w->views().undoStack->redo();
        QCOMPARE(int(w->views().skinModel->root->children.size()), before + 1);
    }

    // A hotspot template clicked at 535,184 kept that position, and the
    // player drew every hotspot of the tour that far from its point.
    void hotspotTemplateStartsAtItsPoint()
    {
        Window w;
        // The window has to be shown for this test: isVisible() on a child widget is false as long
        // as a parent is hidden, and the note's visibility is checked below.
        w.show();
        openAt100(w.w, file, false, false);
        chooseTool(w.w, SkinEditorTools::ToolHotspot);
        click(w->views().canvas, QPoint(535, 184));
        QCOMPARE(w->views().undoStack->count(), 1);
        QCOMPARE(w->views().skinModel->selectedElements.size(), 1);
        const SkinElementSPtr hotspot = w->views().skinModel->selectedElements.first();
        QCOMPARE(hotspot->kind(), int(SkinKind::Hotspot));
        // The stored x and y are compared, not the pixel position, because the stored offset is
        // what must be zero. Zero must hold even though the click was at 535,184.
        QCOMPARE(hotspot->x, 0.0);
        QCOMPARE(hotspot->y, 0.0);
        // The panel is checked next to the model, since it could still show the place of the
        // click.
        QCOMPARE(w->views().properties->section<SkinPropertiesPosition>()->posX->value(), 0.0);
        QCOMPARE(w->views().properties->section<SkinPropertiesPosition>()->posY->value(), 0.0);
        // The properties say what the position means.
        QVERIFY(w->views().properties->section<SkinPropertiesPosition>()->hotspotPositionNote->isVisible());
        QVERIFY(w->views().properties->section<SkinPropertiesPosition>()->hotspotPositionNote->text().contains(QLatin1String("offset from the hotspot's point")));
        FhTest::saveScreenshot(w.w.data(), QStringLiteral("skineditor-hotspot-template-at-its-point"));
        // Other kinds do not carry the note.
        click(w->views().canvas, QPoint(60, 80));
        // A plain click selects here because drawing the hotspot has already returned the tool to
        // selecting.
        QCOMPARE(selectedIds(w.w), QStringList{"red"});
        QVERIFY(!w->views().properties->section<SkinPropertiesPosition>()->hotspotPositionNote->isVisible());
    }

    // Drawing a scroll area or a cloner swallowed the selected element the
    // band only touched, and clipped it out of sight.
    void wrappingToolsTakeOnlyWhatTheyHold_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("wrapped");
        // False in every row: none of the bands encloses blue, and the last one merely touches it.
        QTest::addColumn<bool>("blueWrapped");
        using T = SkinEditorTools;
        // "red" covers 40,60 to 140,110, "blue" 300,300 to 380,340.
        QTest::newRow("scroll-area-far-away") << int(T::ToolScrollarea) << QPoint(200, 200) << QPoint(260, 250) << false
                                              << false;
        // The band from 100,100 to 200,200 covers red's lower right corner, which ends at 140,110,
        // but does not enclose the element, so red stays with the root.
        QTest::newRow("scroll-area-overlapping") << int(T::ToolScrollarea) << QPoint(100, 100) << QPoint(200, 200)
                                                 << false << false;
        QTest::newRow("cloner-overlapping") << int(T::ToolCloner) << QPoint(100, 100) << QPoint(200, 200) << false
                                            << false;
        // From 30,50 to 150,120 the band leaves 10 pixels around red on all sides and so holds it
        // completely.
        QTest::newRow("scroll-area-around") << int(T::ToolScrollarea) << QPoint(30, 50) << QPoint(150, 120) << true
                                            << false;
        QTest::newRow("cloner-around") << int(T::ToolCloner) << QPoint(30, 50) << QPoint(150, 120) << true << false;
        // The band ends at 320,320, past blue's corner at 300,300 but short of its end at 380,340.
        // Red is enclosed and wrapped, blue is only touched and has to stay outside.
        QTest::newRow("scroll-area-around-one-touching-other") << int(T::ToolScrollarea) << QPoint(30, 50)
                                                               << QPoint(320, 320) << true << false;
    }
    void wrappingToolsTakeOnlyWhatTheyHold()
    {
        QFETCH(int, tool);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(bool, wrapped);
        QFETCH(bool, blueWrapped);
        Window w;
        w.show();
        openAt100(w.w, file, false, false);
        const SkinElementSPtr red = element(w.w, "red");
        const QRect before = geometry(red);
        // The band of these tools selects what it touches as it is drawn.
        chooseTool(w.w, SkinEditorTools::ElementTool(tool));
        drag(w->views().canvas, from, to);
        // Whatever the band selected on the way, after the release the new element alone is
        // selected.
        QCOMPARE(w->views().skinModel->selectedElements.size(), 1);
        const SkinElementSPtr created = w->views().skinModel->selectedElements.first();
        QVERIFY(created != red);
        QCOMPARE(created->parentElement(), w->views().skinModel->root);
        // The new element keeps the corner where the band began, even when it wraps something. The
        // plain container tool differs: it is fitted around its content.
        QCOMPARE(QRect(int(created->pixelX()), int(created->pixelY()), 0, 0).topLeft(), from);
        // Comparing the parent pointers shows ownership directly, which the unchanged position of
        // red could not reveal.
        QCOMPARE(red->parentElement(), wrapped ? created : w->views().skinModel->root);
        QCOMPARE(element(w.w, "blue")->parentElement(), blueWrapped ? created : w->views().skinModel->root);
        // Geometry is measured on the canvas, so taking red into a parent at 30,50 must leave it
        // at 40,60. A parent change without adjusted coordinates would make it jump.
        QCOMPARE(geometry(red), before);
        w->views().undoStack->undo();
        QCOMPARE(red->parentElement(), w->views().skinModel->root);
        // The shared pointer in the test keeps the removed element alive after the undo, so it can
        // still be looked up among the root's children.
        QVERIFY(!w->views().skinModel->root->children.contains(created));
    }

    void rightClickCreatesNothing()
    {
        Window w;
        w.show();
        openAt100(w.w, file, false, false);
        chooseTool(w.w, SkinEditorTools::ToolRectangle);
        // The tool has to remain chosen as well as idle, so that the next left press still draws.
        click(w->views().canvas, QPoint(40, 30), Qt::NoModifier, Qt::RightButton);
        QCOMPARE(w->views().undoStack->count(), 0);
        QCOMPARE(w->views().canvas->currentTool, SkinEditorTools::ToolRectangle);
    }

    void drawInsideOpenedScrollArea()
    {
        const QString path = dir.filePath("open.fhsk");
        {
            // The inner scope releases the document before the window opens the file, so the
            // window works from the saved skin alone.
            SkinModel2SPtr doc = SkinDocTest::newDocument();
            doc->grid = 10;
            // The border is set to 0 so that it cannot shift the inside of the area against its
            // corner at 100,100.
            SkinDocTest::add<SkinElementScrollarea>(doc->root, SkinKind::Scrollarea, QStringLiteral("area"), 100, 100,
                                                    200, 150)
                ->borderWidth = 0;
            QCOMPARE(doc->save(path, true), 0);
        }
        Window w;
        w.show();
        openAt100(w.w, path, false, false);
        // A double click opens the scroll area for editing.
        doubleClick(w->views().canvas, QPoint(150, 150));
        // Opening also clears the selection, so the element found in the selection below can only
        // be the one drawn afterwards.
        QCOMPARE(w->views().skinModel->openedContainer(), element(w.w, "area"));
        QVERIFY(w->views().skinModel->selectedElements.isEmpty());
        chooseTool(w.w, SkinEditorTools::ToolRectangle);
        const QPoint o = w->views().canvas->canvasOffset();
        click(w->views().canvas, QPoint(120, 120) + o);
        QCOMPARE(w->views().undoStack->count(), 1);
        const SkinElementSPtr created = w->views().skinModel->selectedElements.first();
        // The tool adds to the opened container instead of the root. The position read back is
        // still the canvas position 120,120, which is 20,20 from the area's corner.
        QCOMPARE(created->parentElement(), element(w.w, "area"));
        QCOMPARE(QPoint(int(created->pixelX()), int(created->pixelY())), QPoint(120, 120));
    }

    void resizeByHandle_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("delta");
        // Modifiers travel through the table as plain integers and are turned back into flags when
        // the drag is made.
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QRect>("after");
        // "red": 100 x 50 at (40, 60); corners at x 40 / 140, y 60 / 110.
        QTest::newRow("Alt top-right +40") << QPoint(140, 60) << QPoint(40, 0) << int(Qt::AltModifier)
                                           << QRect(40, -30, 140, 140);
        // Alt makes the element square around the fixed corner. The width grows from 100 to 250,
        // the height follows, and as the bottom edge stays at 110 the top goes to 110 - 250 =
        // -140.
        QTest::newRow("Alt top-right +150") << QPoint(140, 60) << QPoint(150, 0) << int(Qt::AltModifier)
                                            << QRect(40, -140, 250, 250);
        // A width of 100 - 200 would be negative, so the size stops at the minimum of 10. The
        // fixed bottom at 110 puts the top at 100.
        QTest::newRow("Alt top-right -200") << QPoint(140, 60) << QPoint(-200, 0) << int(Qt::AltModifier)
                                            << QRect(40, 100, 10, 10);
        // The left edge would go to 240, beyond the right edge at 140, and stops at 130. The
        // height is handled separately: the top moves by 10 and leaves 40.
        QTest::newRow("top-left stops 10 before the right edge") << QPoint(40, 60) << QPoint(200, 10)
                                                                 << int(Qt::NoModifier) << QRect(130, 70, 10, 40);
        // The edges move by the distance dragged and do not jump to the pointer: 40 - 10 = 30,
        // although the pointer ends at 21.
        QTest::newRow("9 px outside the corner resizes") << QPoint(31, 51) << QPoint(-10, -10) << int(Qt::NoModifier)
                                                         << QRect(30, 50, 110, 60);
        QTest::newRow("right edge line") << QPoint(140, 80) << QPoint(30, 0) << int(Qt::NoModifier)
                                         << QRect(40, 60, 130, 50);
        // A side handle uses one direction only. The 7 pixels of vertical movement are ignored,
        // and the same goes for the 5 horizontal ones in the top and bottom rows.
        QTest::newRow("left edge") << QPoint(40, 80) << QPoint(-20, 7) << int(Qt::NoModifier)
                                   << QRect(20, 60, 120, 50);
        QTest::newRow("top edge") << QPoint(90, 60) << QPoint(5, -20) << int(Qt::NoModifier)
                                  << QRect(40, 40, 100, 70);
        QTest::newRow("bottom edge") << QPoint(90, 110) << QPoint(5, 20) << int(Qt::NoModifier)
                                     << QRect(40, 60, 100, 70);
        QTest::newRow("bottom-left") << QPoint(40, 110) << QPoint(-10, 10) << int(Qt::NoModifier)
                                     << QRect(30, 60, 110, 60);
        // With Shift the width leads: 100 + 20 = 120, and the 2 to 1 ratio gives a height of 60.
        // The 80 pixels upwards have no effect.
        QTest::newRow("Shift bottom-right keeps ratio") << QPoint(140, 110) << QPoint(20, -80)
                                                        << int(Qt::ShiftModifier) << QRect(40, 60, 120, 60);
    }
    void resizeByHandle()
    {
        QFETCH(QPoint, press);
        QFETCH(QPoint, delta);
        QFETCH(int, modifiers);
        QFETCH(QRect, after);
        Window w;
        w.show();
        openAt100(w.w, file, false, false);
        const SkinElementSPtr red = element(w.w, "red");
        // Handles belong to the active element, so red has to be selected before one of them can
        // be grabbed. The click adds no undo entry, which keeps the count of 1 for the resize.
        click(w->views().canvas, QPoint(60, 80));
        QCOMPARE(w->views().skinModel->activeElement(), red);
        drag(w->views().canvas, press, press + delta, Qt::KeyboardModifiers(modifiers));
        checkOneStep(w.w, QStringLiteral("Resize Element \"red\""), red, QRect(40, 60, 100, 50), after);
    }

    void pressTenPixelsOutsideDoesNotResize()
    {
        Window w;
        w.show();
        openAt100(w.w, file, false, false);
        click(w->views().canvas, QPoint(60, 80));
        // Handle 0 is the top-left corner and -1 means none. At 31,51 the point is 9 pixels out
        // and still counts; one pixel further it does not.
        QCOMPARE(w->views().canvas->handleAt(QPoint(31, 51)), 0);
        QCOMPARE(w->views().canvas->handleAt(QPoint(30, 50)), -1);
        // The right edge is at x 140. Handles reach outwards from the edge, so that presses inside
        // a small element are left free for moving it.
        QCOMPARE(w->views().canvas->handleAt(QPoint(139, 80)), -1); // one pixel inside
        // This is the press that just misses the corner. A resize from it would give 30,50 and 110
        // x 60, as in the row for 9 pixels.
        drag(w->views().canvas, QPoint(30, 50), QPoint(20, 40));
        QCOMPARE(geometry(element(w.w, "red")), QRect(40, 60, 100, 50));
        QCOMPARE(w->views().undoStack->count(), 0);
        // A resize press without movement sends nothing.
        click(w->views().canvas, QPoint(140, 80));
        QCOMPARE(w->views().undoStack->count(), 0);
    }

    void hoverCursorShowsTheHandle_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("shape");
        // The corners use the two diagonal cursors according to the direction in which they
        // stretch. These points lie slightly outside red, on the side where the handles react.
        QTest::newRow("top-left") << QPoint(38, 58) << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom-left") << QPoint(40, 115) << int(Qt::SizeBDiagCursor);
        QTest::newRow("right") << QPoint(142, 80) << int(Qt::SizeHorCursor);
        QTest::newRow("top") << QPoint(90, 55) << int(Qt::SizeVerCursor);
        QTest::newRow("inside") << QPoint(90, 80) << int(Qt::ArrowCursor);
    }
    void hoverCursorShowsTheHandle()
    {
        QFETCH(QPoint, at);
        QFETCH(int, shape);
        Window w;
        w.show();
        openAt100(w.w, file, false, false);
        click(w->views().canvas, QPoint(60, 80));
        // No button is set in the event, so the canvas sees a hover and not a drag.
        sendMouse(w->views().canvas, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier,
                  w->views().canvas->mapToGlobal(at));
        QCOMPARE(int(w->views().canvas->cursor().shape()), shape);
    }

    void threeSelectedWidenTogether()
    {
        Window w;
        w.show();
        openAt100(w.w, file, false, false);
        w->commands().selectAllAct->trigger();
        // The four are red, blue, box and the label inside the box.
        QCOMPARE(w->views().skinModel->selectedElements.size(), 4);
        // Only the three top-level elements: leave the text out.
        w->views().skinModel->removeFromSelection(element(w.w, "label"));
        // The press below is on red's right edge, and that counts as a handle only if red is the
        // active one of the selection.
        w->views().skinModel->setActiveElement(element(w.w, "red"));
        // All three grow by the same 30 pixels and not in proportion: 100 to 130, 80 to 110 and
        // 200 to 230.
        drag(w->views().canvas, QPoint(140, 80), QPoint(170, 80));
        QCOMPARE(w->views().undoStack->count(), 1);
        QCOMPARE(w->views().undoStack->undoText(), QStringLiteral("Resize Elements"));
        QCOMPARE(geometry(element(w.w, "red")).width(), 130);
        QCOMPARE(geometry(element(w.w, "blue")).width(), 110);
        QCOMPARE(geometry(element(w.w, "box")).width(), 230);
        // A single undo has to bring back all widths, since the resize was pushed as one entry.
        w->views().undoStack->undo();
        QCOMPARE(geometry(element(w.w, "blue")).width(), 80);
        QCOMPARE(geometry(element(w.w, "box")).width(), 200);
    }

    void arrowKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QPoint>("moved");
        // An arrow key moves by 1 pixel, with Shift by 10.
        QTest::newRow("Shift+Right") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << QPoint(10, 0);
        QTest::newRow("Left") << int(Qt::Key_Left) << int(Qt::NoModifier) << QPoint(-1, 0);
        QTest::newRow("Shift+Up") << int(Qt::Key_Up) << int(Qt::ShiftModifier) << QPoint(0, -10);
        QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier) << QPoint(0, 1);
    }
    void arrowKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QPoint, moved);
        // The skin is made larger than the view so that scroll bars exist. Only then can the test
        // tell a key that moves the element from one that also scrolls.
        const QString big = dir.filePath("big.fhsk");
        writeGestureSkin(big, 2000, 1500);
        Window w;
        w.show();
        openAt100(w.w, big, false, false);
        QScrollBar *h = w->views().canvasScrollArea->horizontalScrollBar();
        QScrollBar *v = w->views().canvasScrollArea->verticalScrollBar();
        // The scroll bars appear once the layout has settled, which may take some turns of the
        // event loop, so the test waits for them.
        QTRY_VERIFY(h->isVisible());
        h->setValue(0);
        v->setValue(0);
        click(w->views().canvas, QPoint(60, 80));
        w->views().canvas->setFocus();
        QTest::keyClick(w->views().canvas, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        checkOneStep(w.w, QStringLiteral("Move Element \"red\""), element(w.w, "red"), QRect(40, 60, 100, 50),
                     QRect(40, 60, 100, 50).translated(moved));
        // The key must be used up by the move; passed on to the scroll area it would shift these
        // values.
        QCOMPARE(h->value(), 0);
        QCOMPARE(v->value(), 0);
    }

    void keysWithNothingSelectedScroll()
    {
        const QString big = dir.filePath("big.fhsk");
        writeGestureSkin(big, 2000, 1500);
        Window w;
        w.show();
        openAt100(w.w, big, false, false);
        QScrollBar *h = w->views().canvasScrollArea->horizontalScrollBar();
        QTRY_VERIFY(h->isVisible());
        // Starting from 0 leaves room to the right, so any scrolling shows up as a value above 0.
        h->setValue(0);
        w->views().canvas->setFocus();
        QTest::keyClick(w->views().canvas, Qt::Key_Right);
        QVERIFY(h->value() > 0);
        QCOMPARE(w->views().undoStack->count(), 0);
        // Delete with a selection is one step.
        click(w->views().canvas, QPoint(60, 80));
        QTest::keyClick(w->views().canvas, Qt::Key_Delete);
        QCOMPARE(w->views().undoStack->count(), 1);
        // The lookup by id gives a null pointer once the element is gone, and after the undo it
        // has to find it again.
        QVERIFY(!element(w.w, "red"));
        w->views().undoStack->undo();
        QVERIFY(element(w.w, "red"));
    }

    void spaceDragPans()
    {
        const QString big = dir.filePath("big.fhsk");
        writeGestureSkin(big, 2000, 1500);
        Window w;
        w.show();
        openAt100(w.w, big, false, false);
        QScrollBar *h = w->views().canvasScrollArea->horizontalScrollBar();
        QTRY_VERIFY(h->isVisible());
        // A start value of 200 leaves room to scroll back; at 0 a drag to the right would have no
        // effect.
        h->setValue(200);
        w->views().canvas->setFocus();
        QTest::keyPress(w->views().canvas, Qt::Key_Space);
        QCOMPARE(w->views().canvas->cursor().shape(), Qt::OpenHandCursor);
        // The pointer stays over the same global points while the canvas
        // scrolls beneath it, as a real hand drag does.
        const QPoint g = w->views().canvas->mapToGlobal(QPoint(260, 80));
        sendMouse(w->views().canvas, QEvent::MouseButtonPress, QPoint(260, 80), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier, g);
        QCOMPARE(w->views().canvas->cursor().shape(), Qt::ClosedHandCursor);
        // Five moves of 10 pixels add up to 50. The canvas follows the hand to the right, so the
        // scroll value falls from 200 to 150.
        for (int i = 1; i <= 5; ++i)
            sendMouse(w->views().canvas, QEvent::MouseMove, QPoint(260 + 10 * i, 80), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier, g + QPoint(10 * i, 0));
        QCOMPARE(h->value(), 150);
        sendMouse(w->views().canvas, QEvent::MouseButtonRelease, QPoint(310, 80), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier, g + QPoint(50, 0));
        // Space is still held after the button is released, so the open hand returns and another
        // pan could start. The arrow comes back with the key's release.
        QCOMPARE(w->views().canvas->cursor().shape(), Qt::OpenHandCursor);
        QTest::keyRelease(w->views().canvas, Qt::Key_Space);
        QCOMPARE(w->views().canvas->cursor().shape(), Qt::ArrowCursor);
        // With Space held, the same press and movement must neither select an element nor draw a
        // selection band.
        QVERIFY(w->views().skinModel->selectedElements.isEmpty());
        QCOMPARE(w->views().undoStack->count(), 0);
    }

    void clickBesideCanvasDeselects()
    {
        const QString small = dir.filePath("small.fhsk");
        // The skin is small enough to leave free space beside it in the scroll area, which is
        // where the click has to go.
        writeGestureSkin(small, 160, 120);
        Window w;
        w.show();
        openAt100(w.w, small, false, false);
        click(w->views().canvas, QPoint(60, 80));
        QVERIFY(!w->views().skinModel->selectedElements.isEmpty());
        QWidget *viewport = w->views().canvasScrollArea->viewport();
        // The click lands 3 pixels from the viewport's far corner. This check makes sure that this
        // point really lies beyond the 160 x 120 canvas.
        QVERIFY(viewport->width() > 170 && viewport->height() > 130);
        // The event goes to the viewport and not to the canvas widget, so clearing the selection
        // has to work from outside the canvas too.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier,
                          QPoint(viewport->width() - 3, viewport->height() - 3));
        QVERIFY(w->views().skinModel->selectedElements.isEmpty());
        QVERIFY(!w->views().skinModel->activeElement());
    }

    void contextMenu_data()
    {
        QTest::addColumn<QStringList>("select");
        QTest::addColumn<QString>("centreTitle");
        QTest::addColumn<bool>("align");
        QTest::addColumn<bool>("distribute");
        // The three rows mark the limits: aligning and matching sizes need two elements,
        // distributing needs three, and centring works with one.
        QTest::newRow("one") << QStringList{"red"} << "Center Element in Canvas" << false << false;
        QTest::newRow("two") << QStringList{"red", "blue"} << "Center Elements in Canvas" << true << false;
        QTest::newRow("three") << QStringList{"red", "blue", "box"} << "Center Elements in Canvas" << true << true;
    }
    void contextMenu()
    {
        QFETCH(QStringList, select);
        QFETCH(QString, centreTitle);
        QFETCH(bool, align);
        QFETCH(bool, distribute);
        Window w;
        w.show();
        openAt100(w.w, file, false, false);
        QVERIFY(!w->views().canvas->buildContextMenu()); // nothing selected, no menu
        // Ctrl-clicks add one element after the other, so the selection has the order of the list
        // and can be compared without sorting.
        for (const QString &id : select)
            click(w->views().canvas, geometry(element(w.w, id)).topLeft() + QPoint(5, 5), Qt::ControlModifier);
        QCOMPARE(selectedIds(w.w), select);
        // The caller owns the returned menu, and the scoped pointer deletes it on every way out of
        // the test, failed checks included.
        QScopedPointer<QMenu> menu(w->views().canvas->buildContextMenu());
        QVERIFY(menu);
        QStringList texts;
        // Separators become "-" so that the grouping of the entries is compared along with their
        // order.
        for (QAction *a : menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(texts, (QStringList{"Cut", "Copy", "-", "Lock in Canvas", "Hide in Canvas", "-", "Reveal in Tree",
                                     "Reveal in Canvas", "-", "Align Elements", "Distribute Elements", centreTitle,
                                     "Match Size of Elements", "-", "Create Component from Selection"}));
        auto sub = [&](const QString &title) {
            return actionByText(menu.data(), title)->menu();
        };
        QCOMPARE(sub("Align Elements")->isEnabled(), align);
        QCOMPARE(sub("Match Size of Elements")->isEnabled(), align);
        QCOMPARE(sub("Distribute Elements")->isEnabled(), distribute);
        QStringList alignTexts;
        for (QAction *a : sub("Align Elements")->actions())
            alignTexts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(alignTexts, (QStringList{"Top Edges", "Vertical Centers", "Bottom Edges", "-", "Left Edges",
                                          "Horizontal Centers", "Right Edges"}));
        // Centring works from the menu whatever the count.
        actionByText(sub(centreTitle), "Horizontal")->trigger();
        // Centring is recorded under the same text as aligning, and as one entry even when several
        // elements move.
        QCOMPARE(w->views().undoStack->count(), 1);
        QCOMPARE(w->views().undoStack->undoText(), QStringLiteral("Align Elements"));
        w->views().undoStack->undo();
        QCOMPARE(geometry(element(w.w, "red")), QRect(40, 60, 100, 50));
    }

    void alignValueOfEachLine_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("value");
        // "odd" is 25 x 15 at (10, 7): centres are truncated.
        QTest::newRow("left") << "Align Elements" << "Left Edges" << 10;
        // 10 + 25 / 2 is 22.5 and becomes 22. The vertical centre is 7 + 15 / 2 = 14.5 and becomes
        // 14.
        QTest::newRow("horizontal centre truncated") << "Align Elements" << "Horizontal Centers" << 22;
        // The right line is x plus width, 10 + 25 = 35, one more than the last pixel covered. In
        // the same way the bottom is 7 + 15 = 22.
        QTest::newRow("right") << "Align Elements" << "Right Edges" << 35;
        QTest::newRow("top") << "Align Elements" << "Top Edges" << 7;
        QTest::newRow("vertical centre truncated") << "Align Elements" << "Vertical Centers" << 14;
        QTest::newRow("bottom") << "Align Elements" << "Bottom Edges" << 22;
        // This caption occurs in both submenus, so the action has to be fetched from the named
        // one.
        QTest::newRow("distribute names the same line") << "Distribute Elements" << "Horizontal Centers" << 22;
        // An empty menu name means an entry of the context menu itself. An action that stands for
        // no line gives 0.
        QTest::newRow("any other action") << "" << "Cut" << 0;
    }
    void alignValueOfEachLine()
    {
        QFETCH(QString, menu);
        QFETCH(QString, line);
        QFETCH(int, value);
        const QString path = dir.filePath("odd.fhsk");
        {
            SkinModel2SPtr doc = SkinDocTest::newDocument();
            doc->setSize(640, 480);
            doc->grid = 10;
            SkinDocTest::add<SkinElementRectangle>(doc->root, SkinKind::Rectangle, QStringLiteral("odd"), 10, 7, 25, 15)
                ->borderWidth = 0;
            SkinDocTest::add<SkinElementRectangle>(doc->root, SkinKind::Rectangle, QStringLiteral("other"), 300, 300,
                                                   20, 20);
            QCOMPARE(doc->save(path, true), 0);
        }
        Window w;
        w.show();
        openAt100(w.w, path, false, false);
        click(w->views().canvas, QPoint(15, 12));
        click(w->views().canvas, QPoint(305, 305), Qt::ControlModifier);
        // The action is looked up in a freshly built menu and must stay alive for the query below,
        // which is why the menu is held in this scope.
        QScopedPointer<QMenu> context(w->views().canvas->buildContextMenu());
        QVERIFY(context);
        QAction *action = menu.isEmpty() ? actionByText(context.data(), line)
                                         : actionByText(actionByText(context.data(), menu)->menu(), line);
        QVERIFY(action);
        // The action is passed as a question and never triggered, so the value comes without
        // aligning anything.
        const int result = w.w->getAlignAndDistributeValueForAction(action, element(w.w, "odd"));
        QCOMPARE(result, value);
        // Only asks: nothing was changed.
        QCOMPARE(w->views().undoStack->count(), 0);
    }

    void rightClickShowsTheMenu()
    {
        Window w;
        w.show();
        openAt100(w.w, file, false, false);
        click(w->views().canvas, QPoint(60, 80));
        QStringList seen;
        // The menu runs modally: read and close it from inside its loop.
        QTimer watcher;
        watcher.setInterval(10);
        // The timer fires inside the menu's own event loop. Without it the call that opens the
        // menu would not return and the test would hang.
        connect(&watcher, &QTimer::timeout, [&seen, &watcher] {
            auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            // The first ticks may come before the menu is up; the timer then keeps running and
            // tries again.
            if (!popup)
                return;
            for (QAction *a : popup->actions())
                seen << a->text();
            // The timer is stopped before the menu is closed, so the entries are collected once.
            watcher.stop();
            popup->close();
        });
        watcher.start();
        // A right press, then the context-menu request the system sends.
        click(w->views().canvas, QPoint(60, 80), Qt::NoModifier, Qt::RightButton);
        // A synthetic right click does not produce this event by itself, so it is sent separately,
        // with the local and the matching global position.
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(60, 80), w->views().canvas->mapToGlobal(QPoint(60, 80)));
        QApplication::sendEvent(w->views().canvas, &request);
        QTRY_VERIFY(!seen.isEmpty());
        QCOMPARE(seen.first(), QStringLiteral("Cut"));
        QCOMPARE(w->views().undoStack->count(), 0);
        // Opening and dismissing the menu must leave selection and undo stack alone, even though a
        // right press came first.
        QCOMPARE(selectedIds(w.w), QStringList{"red"});
    }

    void ctrlAtReleaseKeepsThePressedElement()
    {
        Window w;
        w.show();
        openAt100(w.w, file, false, false);
        const QPoint at(60, 80);
        const QPoint g = w->views().canvas->mapToGlobal(at);
        // Press and release are sent separately because their modifiers differ: the press selects
        // red without Ctrl, and Ctrl is down only at the release.
        sendMouse(w->views().canvas, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, g);
        sendMouse(w->views().canvas, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier, g);
        // A release with Ctrl deselects an element only if it was selected before the press. Here
        // the press itself selected it, so it stays.
        QCOMPARE(selectedIds(w.w), QStringList{"red"});
        // A later Ctrl-click takes it out again.
        click(w->views().canvas, at, Qt::ControlModifier);
        QVERIFY(w->views().skinModel->selectedElements.isEmpty());
        QVERIFY(!w->views().skinModel->activeElement());
    }

    void moveSnappingBackStillSendsAMove()
    {
        Window w;
        w.show();
        openAt100(w.w, file, true, false);
        const SkinElementSPtr red = element(w.w, "red");
        // The corner goes to 43,63 and snaps back to 40,60, so the drag ends where it began.
        drag(w->views().canvas, QPoint(60, 80), QPoint(63, 83));
        QCOMPARE(geometry(red), QRect(40, 60, 100, 50));
        // The pointer's movement decides whether a step is recorded, not the resulting position,
        // so an entry exists although the geometry is the same.
        QCOMPARE(w->views().undoStack->count(), 1);
        QCOMPARE(w->views().undoStack->undoText(), QStringLiteral("Move Element \"red\""));
    }

    void permeableContainer_data()
    {
        QTest::addColumn<bool>("containerActive");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QString>("moved");
        QTest::newRow("over the child: the child") << false << QPoint(430, 70) << "label";
        // Where no child lies under the pointer, a permeable container can still be grabbed like
        // any other element.
        QTest::newRow("beside the child: the container") << false << QPoint(580, 170) << "box";
        // An active container takes the press even above its child, so it can be moved once it has
        // been selected.
        QTest::newRow("active container over its child: the container") << true << QPoint(430, 70) << "box";
    }
    void permeableContainer()
    {
        QFETCH(bool, containerActive);
        QFETCH(QPoint, press);
        QFETCH(QString, moved);
        Window w;
        w.show();
        openAt100(w.w, file, false, false);
        const SkinElementSPtr box = element(w.w, "box");
        box->permeable = true;
        // The click is beside the label, since a click above it would select the label instead of
        // the container.
        if (containerActive)
            click(w->views().canvas, QPoint(580, 170));
        QCOMPARE(w->views().skinModel->activeElement() == box, containerActive);
        const SkinElementSPtr e = element(w.w, moved);
        const QRect before = geometry(e);
        drag(w->views().canvas, press, press + QPoint(7, 9));
        QCOMPARE(selectedIds(w.w), QStringList{moved});
        // The 7,9 offset is no multiple of 10, so an unwanted snap to the grid would show in the
        // result.
        checkOneStep(w.w, QStringLiteral("Move Element \"%1\"").arg(moved), e, before, before.translated(7, 9));
    }

    void doubleClicks()
    {
        const QString path = dir.filePath("double.fhsk");
        {
            SkinModel2SPtr doc = SkinDocTest::newDocument();
            doc->grid = 10;
            SkinDocTest::add<SkinElementText>(doc->root, SkinKind::Text, QStringLiteral("title"), 20, 20, 100, 30);
            SkinDocTest::add(doc->root, SkinKind::Container, QStringLiteral("plain"), 20, 100, 100, 80);
            SkinDocTest::add(doc->root, SkinKind::Cloner, QStringLiteral("copies"), 200, 100, 150, 100);
            QCOMPARE(doc->save(path, true), 0);
        }
        Window w;
        w.show();
        openAt100(w.w, path, false, false);
        // The signal is counted in addition to watching the dialog, which shows that one double
        // click asks for the editor once.
        QSignalSpy textEdit(w->views().canvas, &SkinEditor2::signalEditSkinElementText);
        // The text's editor opens modally: note it and cancel it from inside.
        QString opened;
        QTimer closer;
        // The timer keeps ticking while the modal dialog runs its own loop. Rejecting the dialog
        // from there is what lets the double click return.
        closer.setInterval(10);
        closer.callOnTimeout([&] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                // The name is stored before the dialog is rejected and compared after the call,
                // outside the modal loop.
                opened = dialog->objectName();
                dialog->reject();
            }
        });
        closer.start();
        doubleClick(w->views().canvas, QPoint(30, 30));
        closer.stop();
        QCOMPARE(textEdit.count(), 1);
        QCOMPARE(opened, QStringLiteral("textEditDialog"));
        QCOMPARE(selectedIds(w.w), QStringList{"title"});
        // A plain container: its release is ignored, nothing opens.
        doubleClick(w->views().canvas, QPoint(30, 150));
        QVERIFY(!w->views().skinModel->containerOpened);
        QCOMPARE(selectedIds(w.w), QStringList{"plain"});
        doubleClick(w->views().canvas, QPoint(250, 150));
        // A cloner opens for editing like a scroll area, and the selection is cleared with it,
        // unlike the plain container above, which stays selected.
        QCOMPARE(w->views().skinModel->openedContainer(), element(w.w, "copies"));
        QVERIFY(w->views().skinModel->selectedElements.isEmpty());
        // None of the double clicks is an edit: the text dialog was cancelled, and opening a
        // container changes only what is being edited.
        QCOMPARE(w->views().undoStack->count(), 0);
    }

    void drawingAContainerSelectsWhatItCovers()
    {
        Window w;
        w.show();
        openAt100(w.w, file, false, false);
        chooseTool(w.w, SkinEditorTools::ToolContainer);
        // The drag is held so that the selection can be read while the band is still being drawn,
        // before the release turns it into a container.
        dragHeld(w->views().canvas, QPoint(30, 50), QPoint(390, 350));
        QCOMPARE(selectedIds(w.w), (QStringList{"red", "blue"}));
        FhTest::saveScreenshot(w->views().canvas, "canvas-drawing-container");
        release(w->views().canvas, QPoint(390, 350));
        QCOMPARE(w->views().undoStack->count(), 1);
        const SkinElementSPtr created = w->views().skinModel->selectedElements.first();
        // The controller fits the new container around what it holds.
        QCOMPARE(geometry(created), QRect(40, 60, 340, 280));
        QCOMPARE(element(w.w, "red")->parentElement(), created);
        QCOMPARE(element(w.w, "blue")->parentElement(), created);
        // Still where they were on the canvas.
        QCOMPARE(geometry(element(w.w, "red")), QRect(40, 60, 100, 50));
        w->views().undoStack->undo();
        // Undo has to return the children to the root as well as remove the container.
        QCOMPARE(element(w.w, "red")->parentElement(), w->views().skinModel->root);
    }

    // Drawing, snapping and resizing in one session, saved and reloaded.
    void drawSnapResizeSaveReload()
    {
        const QString path = dir.filePath("session.fhsk");
        writeGestureSkin(path);
        // Declared outside the inner scope, because the value has to outlive the first window for
        // the comparison after reloading.
        QByteArray saved;
        {
            Window w;
            w.show();
            openAt100(w.w, path, true, true);
            chooseTool(w.w, SkinEditorTools::ToolRectangle);
            // With the grid on both ends are snapped: 12,208 to 10,210 and 71,251 to 70,250.
            // Counting both end pixels gives 61 x 41.
            drag(w->views().canvas, QPoint(12, 208), QPoint(71, 251));
            const SkinElementSPtr drawn = w->views().skinModel->selectedElements.first();
            QCOMPARE(geometry(drawn), QRect(10, 210, 61, 41));
            // Onto blue's left edge by the guide.
            drag(w->views().canvas, QPoint(20, 220), QPoint(20 + 284, 220 + 150));
            // The left edge is dragged to 10 + 284 = 294. The grid alone would put it at 290, so
            // 300 shows that the guide wins over the grid. The top goes from 210 to 360.
            QCOMPARE(geometry(drawn), QRect(300, 360, 61, 41));
            // Wider by its right handle (outside its 1-pixel borders), onto
            // the container's left edge.
            drag(w->views().canvas, QPoint(364, 380), QPoint(400, 380));
            // The right edge is at 361 and the press at 364 still counts as its handle. Moving by
            // 36 takes the edge to 397, and snapping puts it at 400, which makes the width 100.
            QCOMPARE(geometry(drawn), QRect(300, 360, 100, 41));
            // Drawing, moving and resizing are one entry each.
            QCOMPARE(w->views().undoStack->count(), 3);
            FhTest::saveScreenshot(w->views().canvas, "canvas-after-session");
            QVERIFY(w->saveFile());
            // Taken from the model after saving, so the second window's model can be compared with
            // the state that was written.
            saved = skinValue(w->views().skinModel);
        }
        Window again;
        again.show();
        // A separate window loads the file after the first one is gone, so nothing but the file
        // can carry the result over.
        QVERIFY(again->loadSkin(path, QString(), false));
        QCOMPARE(skinValue(again->views().skinModel), saved);
        QCOMPARE(elementIds(again->views().skinModel).size(), 5);
        // Drawn elements are appended to the root's children, so the rectangle comes last after
        // the skin's own elements, and saving must keep that order.
        const SkinElementSPtr last = again->views().skinModel->root->children.last();
        QCOMPARE(geometry(last), QRect(300, 360, 100, 41));
    }
};

// The macro supplies main() with the application object that widgets need. As the class with
// Q_OBJECT is declared in this source file, its moc output has to be included below it.
QTEST_MAIN(TestCanvasGestures)
#include "tst_canvasgestures.moc"
