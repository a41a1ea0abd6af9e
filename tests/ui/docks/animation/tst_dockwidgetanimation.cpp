/*
 * Drives the Animation dock as a user would: a test composes a project from XML snippets, opens it
 * through the fixture, sends mouse, wheel, key or menu events, and compares the outcome. Results
 * are read where they have to agree: the dock with its track area, the viewer, and the clip stored
 * in the project, while the undo stack tells which edits were recorded. Clip times are tenths of a
 * second, so a clip of length 80 runs for 8 s. Rows and painters are fetched from area() after
 * open(), and playback settings are written before it.
 */
#include "dockwidgetanimationtestsupport.h"
#include "fhanimationedits.h"

// The Animation dock's timeline and playback: painting, zooming, scrolling,
// dragging keys, playing clips and videos, and clipping.
class TstDockWidgetAnimation : public DockWidgetAnimationTest
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once before the first test, and init and cleanup around every
    // test function and every data row, so a row starts from what setUpTest() prepares and not
    // from the state the row before it left.
    void initTestCase() { setUpSuite(); }

    void init() { setUpTest(); }

    void cleanup() { tearDownTest(); }

    // The expected x values follow from a painter 1024 px wide with 12 px kept free at both sides,
    // which leaves 1000 px for time. Unzoomed, time 50 of 100 lies at 12 + 0.5 * 1000 = 512. At
    // scale 50 and position 25 the window shows times 25 to 75, so time 50 is again in its middle,
    // at 512.
    void painterMapsTimeToX_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<float>("position");
        QTest::addColumn<int>("time");
        QTest::addColumn<double>("x");
        QTest::newRow("whole clip") << 100.0f << 0.0f << 50 << 512.0;
        QTest::newRow("zoomed and scrolled") << 50.0f << 25.0f << 50 << 512.0;
        QTest::newRow("clip start") << 100.0f << 0.0f << 0 << 12.0;
    }

    void painterMapsTimeToX()
    {
        QFETCH(float, scale);
        QFETCH(float, position);
        QFETCH(int, time);
        QFETCH(double, x);
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90))));
        FhAnimateGraphPainter2 *p = panPainter();
        p->resize(1024, 100);
        // Zoom and scroll are written straight to the painter's fields, so the mapping is tested
        // without a scroll bar that could clamp or round them first.
        p->horizontalScale = scale;
        p->horizontalPosition = position;
        QCOMPARE(p->timeToX(time), x);
        // The way back gives a fractional time, so it is rounded before it is compared with the
        // whole unit the row started from.
        QCOMPARE(qRound(p->xToTime(x)), time);
    }

    // A projection keyframe is painted as a box as wide as its transition. With 1000 px for 100
    // units, the key at 20 starts at 12 + 200 = 212, and its transition of 10 units makes the box
    // 100 px wide, up to 312.
    void projectionBoxSpansItsTransition()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100,
                          panTilFov(0, 0, 0, 90) + kf("projection", 20, 9, "linear",
                                                      QStringLiteral("<transitiontime>10</transitiontime>")))));
        FhAnimateProjectionPainter2 *p = area()->projectionRow()->projectionPainter();
        p->resize(1024, 40);
        FhKeyframe *k = p->paintedTrack()->values().value(0);
        QVERIFY(k);
        QCOMPARE(p->timeToContentX(k->time), 212.0);
        QCOMPARE(p->timeToContentX(k->time) + p->boxWidth(k), 312.0);
        // Three hits around the box: 250 lies inside and finds the key, 314 is 2 px past the right
        // edge and still takes hold of the transition's end, and 320 is far enough out to find no
        // key.
        QCOMPARE(p->keyframeAt(250, 10), k);
        QCOMPARE(p->transitionEdgeAt(314), k);
        QCOMPARE(p->keyframeAt(320, 10), nullptr);
    }

    // The tracks are declared out of order on purpose, b before a and tilt before pan, so a pass
    // shows that the area sorts them. The part of an id before the bar groups hotspot tracks: h1
    // gets a heading row of its own, with the id h1, followed by its pan and tilt rows.
    void rowsComeInTrackOrder()
    {
        const QString titles = QStringLiteral(
            "<additionaltracktitles><value id=\"b\">b</value><value id=\"a\">a</value>"
            "<value id=\"h1|tilt\">HotspotTilt</value><value id=\"h1|pan\">HotspotPan</value></additionaltracktitles>"
            "<additionaltracktypes><value id=\"b\">0</value><value id=\"a\">1</value>"
            "<value id=\"h1|tilt\">3</value><value id=\"h1|pan\">3</value></additionaltracktypes>");
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90), titles)));
        QStringList rows;
        // Title and track id are joined because titles alone are ambiguous: "Pan:" occurs twice,
        // once with an empty id for the clip's own row and once for h1|pan.
        for (FhAnimateProperty2 *row : area()->rows())
            rows << row->title() + QLatin1Char('=') + row->trackId;
        QCOMPARE(rows, QStringList({QStringLiteral("Pan:="), QStringLiteral("Tilt:="), QStringLiteral("FoV:="),
                                    QStringLiteral("Projection:="), QStringLiteral("a:=a"), QStringLiteral("b:=b"),
                                    QStringLiteral("h1:=h1"), QStringLiteral("Pan:=h1|pan"),
                                    QStringLiteral("Tilt:=h1|tilt")}));
        // The wait runs the event loop, so that the new size is laid out and painted before the
        // picture is taken.
        dock->resize(1400, 700);
        QTest::qWait(50);
        QVERIFY(!FhTest::saveScreenshot(area(), QStringLiteral("animation_track_area")).isEmpty());
    }

    // The project window's Animation menu reads the shown clip through the
    // dock's typed calls: the project's clip of the current clip, none without.
    void windowSeesTheCurrentClip()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90))
                     + clip(QStringLiteral("Clip02"), 100, panTilFov(0, 0, 0, 90))));
        // The base class pointer matters here: the project window knows the dock through this
        // interface, so the call has to work through it and not just on the dock's own type.
        FhAnimationDockCalls *calls = dock;
        dock->setCurrentClip(QStringLiteral("Clip02"));
        QCOMPARE(calls->currentClipView(), stored(QStringLiteral("Clip02")));
        dock->setCurrentClip(QStringLiteral("Clip01"));
        QCOMPARE(calls->currentClipView(), stored(QStringLiteral("Clip01")));
        // Opening a project without clips has to leave a null view. The pointer is taken from dock
        // again afterwards, so the check does not depend on the earlier one still being the right
        // object.
        QVERIFY(open(QString()));
        QCOMPARE(static_cast<FhAnimationDockCalls *>(dock)->currentClipView(), nullptr);
    }

    // With pan keys at 0 and 90 the fitted range is -10 to 100: a grid step of 10 with one free
    // step below the lowest and above the highest key.
    void fitGraphPicksTheGridStep()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90) + kf("pan", 50, 90))));
        FhAnimatePropertyGraph2 *row = area()->panRow();
        // The height is pinned from both sides and also set at once, so fitGraph() works with 224
        // px and not with whatever height the dock's layout had given the row.
        row->setMinimumHeight(224);
        row->setMaximumHeight(224);
        row->resize(row->width(), 224);
        row->fitGraph(true);
        QCOMPARE(row->graphPainter()->rangeMin, -10);
        QCOMPARE(row->graphPainter()->rangeMax, 100);
    }

    // Fit depends on the keys, reset does not. Pan keys at 0 and 90 fit into -10 to 100 and tilt
    // keys at 0 and 40 into -5 to 45, while reset goes back to the track's full default range, 360
    // either way for pan and 90 for tilt.
    void zoomBarMenuResetsOrFits_data()
    {
        QTest::addColumn<QString>("track");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("rangeMin");
        QTest::addColumn<int>("rangeMax");
        QTest::newRow("pan fit") << "pan" << "Fit Graph" << -10 << 100;
        QTest::newRow("pan reset") << "pan" << "Reset Scrollbar" << -360 << 360;
        QTest::newRow("tilt fit") << "tilt" << "Fit Graph" << -5 << 45;
        QTest::newRow("tilt reset") << "tilt" << "Reset Scrollbar" << -90 << 90;
    }

    // Brings the graph into a state both menu entries have to undo, with a widened range, a zoom
    // and a scroll position, then picks an entry from the zoom bar's context menu and checks the
    // range, the bar and the painter.
    void zoomBarMenuResetsOrFits()
    {
        QFETCH(QString, track);
        QFETCH(QString, entry);
        QFETCH(int, rangeMin);
        QFETCH(int, rangeMax);
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100,
                          panTilFov(0, 0, 0, 90) + kf("pan", 50, 90) + kf("tilt", 50, 40))));
        FhAnimatePropertyGraph2 *row = graphRow(track);
        row->setFixedHeight(224);
        QTest::qWait(20);
        FhScaleScrollbar2 *bar = row->scrollBar();
        QVERIFY(bar->isVisible());
        FhAnimateGraphPainter2 *p = row->graphPainter();
        // A range a drag past the edge has widened, zoomed in and scrolled.
        p->rangeMin = -180;
        p->rangeMax = 540;
        zoomBarTo(bar, 50);
        QVERIFY(qAbs(p->verticalScale - 50) < 2);
        // Position comes after zoom, since a bar at scale 100 has nothing to scroll. The painter
        // is checked next to make sure the bar really passes its position on, otherwise the zero
        // at the end would prove nothing.
        bar->setPosition(30);
        QCOMPARE(p->verticalPosition, 30.0f);

        QStringList entries;
        // The watcher has to be in place before the context menu event is sent: the menu is modal,
        // so sendEvent() comes back after the handler has closed it again. The entries are
        // collected in outer variables and compared once the menu is gone.
        auto watch = FhTest::onNextModal([&](QWidget *w) {
            auto *menu = qobject_cast<QMenu *>(w);
            QVERIFY(menu);
            for (QAction *a : menu->actions()) {
                entries << a->text();
                if (a->text() == entry)
                    menu->setActiveAction(a);
            }
            // Return triggers the entry made active in the loop and closes the menu, just as a
            // user picking it from the keyboard would.
            QTest::keyClick(menu, Qt::Key_Return);
        });
        const QPoint at(bar->width() / 2, bar->height() / 2);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
        QApplication::sendEvent(bar, &menuEvent);
        // A handler that never ran would leave its inner checks unexecuted, so the test asks for
        // it explicitly.
        QVERIFY(watch.fired());
        QCOMPARE(entries, QStringList({QStringLiteral("Reset Scrollbar"), QStringLiteral("Fit Graph")}));
        QCOMPARE(p->rangeMin, rangeMin);
        QCOMPARE(p->rangeMax, rangeMax);
        QCOMPARE(bar->scale(), 100.0f);
        QCOMPARE(p->verticalScale, 100.0f);
        QCOMPARE(p->verticalPosition, 0.0f);
        // Range, zoom and scroll position are a matter of the view and not of the clip, so neither
        // entry may leave an undo step.
        QVERIFY(undoTexts().isEmpty());
    }

    // The rows fit one unit of position for 40 of wheel delta, with the fraction dropped: a notch
    // of 120 moves by 3, from 10 to 13 or back to 7, and 39 moves by nothing. At scale 100 the
    // whole axis is visible, so the position stays 0.
    void wheelScrollsTheValueAxis_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("delta");
        QTest::addColumn<float>("position");
        QTest::newRow("one notch down the axis") << 50.0f << 120 << 13.0f;
        QTest::newRow("one notch back") << 50.0f << -120 << 7.0f;
        QTest::newRow("too small a turn") << 50.0f << 39 << 10.0f;
        QTest::newRow("nothing to scroll unzoomed") << 100.0f << 120 << 0.0f;
    }

    void wheelScrollsTheValueAxis()
    {
        QFETCH(float, scale);
        QFETCH(int, delta);
        QFETCH(float, position);
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90) + kf("pan", 50, 90))));
        FhAnimatePropertyGraph2 *row = area()->panRow();
        row->setFixedHeight(224);
        QTest::qWait(20);
        FhScaleScrollbar2 *bar = row->scrollBar();
        // Scale has to be set before position. Unzoomed, the bar has no room to move and would not
        // keep the 10, as the last data row shows with its expected 0.
        bar->setScale(scale);
        bar->setPosition(10);
        FhAnimateGraphPainter2 *p = row->graphPainter();
        const QPointF at(p->width() / 2, p->height() / 2);
        QWheelEvent wheel(at, p->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(p, &wheel);
        // Painter and bar are both compared, because the wheel event goes to the painter and the
        // bar has to follow it.
        QCOMPARE(p->verticalPosition, position);
        QCOMPARE(bar->position(), position);
    }

    // At scale 50 the position runs from 0 to 50. A step is 2, so the first move takes 20 to 18 or
    // 44 to 46, and the steps that follow go on until the end of the axis is reached.
    void draggingPastTheEdgeScrollsTheAxis_data()
    {
        QTest::addColumn<bool>("up");
        QTest::addColumn<float>("start");
        QTest::addColumn<float>("first");
        QTest::addColumn<float>("last");
        QTest::newRow("above the top scrolls up to 0") << true << 20.0f << 18.0f << 0.0f;
        QTest::newRow("below the bottom scrolls down to the end") << false << 44.0f << 46.0f << 50.0f;
    }

    // Holds a dragged key 3 px outside the painter and lets the scroll timer work. The first step
    // comes with the mouse move, the later ones from the timer, and the range itself has to stay
    // as it was because a zoomed axis still has room to scroll.
    void draggingPastTheEdgeScrollsTheAxis()
    {
        QFETCH(bool, up);
        QFETCH(float, start);
        QFETCH(float, first);
        QFETCH(float, last);
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100,
                          panTilFov(0, 0, 0, 90) + kf("pan", 50, 0) + kf("pan", 100, 0))));
        FhAnimatePropertyGraph2 *row = area()->panRow();
        row->setFixedHeight(224);
        QTest::qWait(20);
        FhScaleScrollbar2 *bar = row->scrollBar();
        bar->setScale(50);
        bar->setPosition(start);
        FhAnimateGraphPainter2 *p = row->graphPainter();
        const QPoint from = p->timeValueToPoint(50, 0).toPoint();
        // Value 0 has to be in view at both start positions, otherwise the press would miss the
        // key and no drag would begin.
        QVERIFY(p->rect().contains(from));
        const int rangeMax = p->rangeMax;
        const int rangeMin = p->rangeMin;
        QTest::mousePress(p, Qt::LeftButton, {}, from);
        const QPoint outside(from.x(), up ? -3 : p->height() + 3);
        moveTo(p, outside);
        // Compared straight after the move for the first step. The next line runs the event loop,
        // where the timer carries the position on to the end without another mouse event.
        QCOMPARE(p->verticalPosition, first);
        QTRY_COMPARE_WITH_TIMEOUT(p->verticalPosition, last, 5000);
        QCOMPARE(bar->position(), last);
        // Scrolling is not widening: the range stays.
        QCOMPARE(p->rangeMax, rangeMax);
        QCOMPARE(p->rangeMin, rangeMin);
        QTest::mouseRelease(p, Qt::LeftButton, {}, outside);
        // The release has to stop the timer and clear both direction flags, or the axis would go
        // on scrolling with no button held.
        QVERIFY(!p->verticalScrollTimer->isActive());
        QVERIFY(!p->scrollingUp && !p->scrollingDown);
        QCOMPARE(undoTexts(), QStringList(QStringLiteral("Move Keyframe")));
    }

    // Unzoomed, there is nothing to scroll, so leaving the painter at the top widens the range
    // instead. Pan has room above its default range, tilt has already reached its highest value.
    void draggingPastTheTopWidensTheRange_data()
    {
        QTest::addColumn<QString>("track");
        QTest::addColumn<bool>("widens");
        QTest::newRow("pan widens by a grid step") << "pan" << true;
        QTest::newRow("tilt stops at its limit") << "tilt" << false;
    }

    void draggingPastTheTopWidensTheRange()
    {
        QFETCH(QString, track);
        QFETCH(bool, widens);
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100,
                          panTilFov(0, 0, 0, 90) + kf("pan", 50, 0) + kf("tilt", 50, 0) + kf("pan", 100, 0))));
        FhAnimatePropertyGraph2 *row = graphRow(track);
        row->setFixedHeight(224);
        QTest::qWait(20);
        FhAnimateGraphPainter2 *p = row->graphPainter();
        const QPoint from = p->timeValueToPoint(50, 0).toPoint();
        const int step = p->rangeStep;
        const int before = p->rangeMax;
        // The expected range after one exit is a grid step more, capped at the track's highest
        // value. The check below makes sure a widening row really has room to grow, since the
        // comparisons would otherwise hold with no widening at all.
        const int once = widens ? qMin(before + step, p->highestValue) : before;
        QVERIFY(!widens || once > before);
        QTest::mousePress(p, Qt::LeftButton, {}, from);
        moveTo(p, QPoint(from.x(), -3));
        QCOMPARE(p->rangeMax, once);
        // Staying outside widens no further; each new exit widens once more.
        moveTo(p, QPoint(from.x(), -20));
        QCOMPARE(p->rangeMax, once);
        // Coming back inside ends the exit: the timer is off, and the next move past the top
        // counts as a new one and widens by another step.
        moveTo(p, QPoint(from.x(), p->height() / 2));
        QVERIFY(!p->verticalScrollTimer->isActive());
        moveTo(p, QPoint(from.x(), -3));
        QCOMPARE(p->rangeMax, widens ? qMin(once + step, p->highestValue) : before);
        QTest::mouseRelease(p, Qt::LeftButton, {}, QPoint(from.x(), -3));
        QVERIFY(!p->verticalScrollTimer->isActive());
    }

    // Clicks the collapse button twice and follows the zoom bar along. The projection row has no
    // value axis to zoom, so its bar is hidden from the start.
    void collapsedRowHidesItsZoomBar()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90))));
        FhAnimatePropertyGraph2 *row = area()->tiltRow();
        QVERIFY(row->scrollBar()->isVisible());
        // isHidden() looks at the widget itself, while isVisible() is also false when a parent is
        // not shown. A hidden bar therefore proves that the row hid it.
        QVERIFY(area()->projectionRow()->scrollBar()->isHidden());
        QTest::mouseClick(row->collapseButton(), Qt::LeftButton);
        QVERIFY(row->collapsed);
        QVERIFY(row->scrollBar()->isHidden());
        QTest::mouseClick(row->collapseButton(), Qt::LeftButton);
        QVERIFY(!row->collapsed);
        QVERIFY(row->scrollBar()->isVisible());
    }

    // Moves a key from time 50 to 60 at the same value and follows it through the stored clip, the
    // view in between keys, and one undo that brings it back.
    void draggingAKeyframeMovesItInOneUndoStep()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100,
                          panTilFov(0, 0, 0, 90) + kf("pan", 50, 40) + kf("pan", 100, 0))));
        FhAnimateGraphPainter2 *p = panPainter();
        const QPoint from = p->timeValueToPoint(50, 40).toPoint();
        const QPoint to = p->timeValueToPoint(60, 40).toPoint();
        QTest::mousePress(p, Qt::LeftButton, {}, from);
        // The move event is built by hand so that it carries the left button as held, which a drag
        // needs. The changed button is NoButton, since a move presses nothing.
        QMouseEvent move(QEvent::MouseMove, to, p->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(p, &move);
        QTest::mouseRelease(p, Qt::LeftButton, {}, to);
        QCOMPARE(undoTexts(), QStringList(QStringLiteral("Move Keyframe")));
        // The first argument is the property by number: 0 is pan, 1 tilt, 2 field of view, 3
        // projection and 4 an additional track. Checking 50 as well as 60 shows that the key was
        // moved and not copied.
        QCOMPARE(storedKeyframes(0, 60), 1);
        QCOMPARE(storedKeyframes(0, 50), 0);

        area()->setCurrentTime(55);
        // Time 55 lies between the keys at 0 and the moved one at 60, so the value depends on the
        // new place. It is computed from the dock's track with the same interpolation, so the test
        // need not know the shape of the curve.
        const double expected = keyframeValueAtTime(dock->currentClip()->track(KeyframePropertyPan), 55, 0, 100, false);
        QCOMPARE(dock->viewPan(), expected);
        QCOMPARE(viewer->pan(), expected);

        controller->undoStack()->undo();
        QCOMPARE(storedKeyframes(0, 50), 1);
        QCOMPARE(storedKeyframes(0, 60), 0);
    }

    // A key shows its handles once it is selected, so the test clicks the key first and then drags
    // the outgoing handle 20 px up.
    void draggingAHandleRecordsIt()
    {
        const QString handles = TimelineFixture::handles(40, 40, 60, 40);
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100,
                          panTilFov(0, 0, 0, 90) + kf("pan", 50, 40, "bezier", handles) + kf("pan", 100, 0))));
        FhAnimateGraphPainter2 *p = panPainter();
        QTest::mouseClick(p, Qt::LeftButton, {}, p->timeValueToPoint(50, 40).toPoint());
        FhKeyframe *k = dock->currentClip()->keyframeAt(KeyframePropertyPan, 50);
        QVERIFY(k && k->isSelected);
        const QPoint from = p->timeValueToPoint(k->outTime, k->outValue).toPoint();
        const QPoint to = from + QPoint(0, -20);
        QTest::mousePress(p, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, p->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(p, &move);
        QTest::mouseRelease(p, Qt::LeftButton, {}, to);
        // value(0) gives an empty string for an empty list, so a drag that recorded nothing fails
        // here and does not crash.
        QCOMPARE(undoTexts().value(0), QStringLiteral("Move Bezier Handle"));
        HlvConfigPanoramaAnimationKeyframe *view = stored()->keyframeAt(50, 0, QString());
        QVERIFY(view && view->valueOut());
        // The handle starts at the key's value of 40 and pixels count downwards, so -20 px has to
        // raise it. The bound of 40.5 asks for a real change without fixing the value per pixel.
        QVERIFY(view->valueOut()->value() > 40.5);
    }

    // Removing the current clip makes the remaining one current. Removing that one too leaves a
    // null clip, and the buttons that would need a clip are switched off.
    void removingAllClipsLeavesNoCurrentClip()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90))
                     + clip(QStringLiteral("Clip02"), 100, panTilFov(0, 0, 0, 90))));
        dock->setCurrentClip(QStringLiteral("Clip02"));
        controller->animationEdits().slotAnimationRemoveClip(kNode, QStringLiteral("Clip02"));
        QCOMPARE(dock->currentClip()->title, QStringLiteral("Clip01"));
        controller->animationEdits().slotAnimationRemoveClip(kNode, QStringLiteral("Clip01"));
        QVERIFY(!dock->currentClip());
        QVERIFY(!dock->playPauseButton()->isEnabled());
        QVERIFY(!dock->backwardButton()->isEnabled());
    }

    void playbackWithRepeatOffStopsAtTheEnd()
    {
        // The repeat setting 2 stops playback at the clip's end, 0 plays the current clip again.
        // It is written before open(), so that it holds however early the dock reads it.
        QSettings().setValue(QStringLiteral("animation/repeat"), 2);
        QVERIFY(open(clip(QStringLiteral("Clip01"), 10, panTilFov(0, 0, 0, 90) + kf("pan", 10, 30))));
        QTest::mouseClick(dock->playPauseButton(), Qt::LeftButton);
        QVERIFY(dock->isPlaying());
        QVERIFY(viewer->animationPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(!dock->isPlaying(), 10000);
        // A length of 10 is one second of playback. The play head has to end exactly on the last
        // unit, with dock and viewer at the value of the key there, 30.
        QCOMPARE(area()->currentTime(), 10);
        QVERIFY(!viewer->animationPlaying());
        QCOMPARE(dock->viewPan(), 30.0);
        QVERIFY(qAbs(viewer->pan() - 30.0) < 1e-6);
    }

    // Looks at the picture and not just at the numbers: the view's colour at the clip's end is
    // recorded first, then the clip is played and the colour compared.
    void playbackTurnsTheViewToTheClipsEnd()
    {
        QSettings().setValue(QStringLiteral("animation/repeat"), 2);
        TypedPanoramas panoramas(HlvPanorama::TypeEquirectangular);
        panoramas.image = quarterTurns();
        FhPanoramaImageBackend *before = FhPanoramaImageBackend::instance();
        FhPanoramaImageBackend::setInstance(&panoramas);
        // The backend is a local object, so the project has to be closed and the old backend put
        // back before it is destroyed. The guard is declared after it and thus runs first, also
        // when a failed check leaves the test early.
        const auto restore = qScopeGuard([&] {
            close();
            FhPanoramaImageBackend::setInstance(before);
        });
        QVERIFY(open(clip(QStringLiteral("Clip01"), 10, panTilFov(0, 0, 0, 60) + kf("pan", 10, 180))));
        // What the view shows looking at either end of the move.
        viewer->setCurrentView(180, 0, 60);
        const QColor atEnd = viewColour(viewer);
        // Moving the play head away and back turns the view to the clip's start again.
        area()->setCurrentTime(5);
        area()->setCurrentTime(0);
        QCOMPARE(viewer->pan(), 0.0);
        const QColor atStart = viewColour(viewer);
        // The two ends have to differ in colour, otherwise the comparison after playback would
        // pass even if the view had never turned.
        QVERIFY2(atStart != atEnd, qPrintable(atStart.name()));

        QTest::mouseClick(dock->playPauseButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dock->isPlaying(), 10000);
        QCOMPARE(area()->currentTime(), 10);
        QCOMPARE(viewColour(viewer), atEnd);
        QVERIFY(!FhTest::saveScreenshot(viewer, QStringLiteral("animation_view_after_playback")).isEmpty());
    }

    // With repeat on the current clip, playback goes back to the start and carries on until it is
    // paused.
    void playbackWithRepeatCurrentClipWraps()
    {
        QSettings().setValue(QStringLiteral("animation/repeat"), 0);
        QVERIFY(open(clip(QStringLiteral("Clip01"), 10, panTilFov(0, 0, 0, 90) + kf("pan", 10, 30))));
        dock->playPausePlayback();
        double highest = 0;
        bool wrapped = false;
        // The expression is evaluated again and again while the event loop runs. It keeps the
        // highest play head time seen, and a fall of more than 2 units below it counts as a wrap,
        // for instance from 9.6 to 0.3; smaller steps back are not taken for one.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     const double t = area()->playheadTime();
                                     if (t + 2 < highest)
                                         wrapped = true;
                                     highest = qMax(highest, t);
                                     return wrapped;
                                 }()),
                                 10000);
        QVERIFY(dock->isPlaying());
        dock->playPausePlayback();
        QVERIFY(area()->currentTime() >= 0 && area()->currentTime() <= 10);
    }

    // While playing, the play head holds fractions; once paused, the current time is a whole unit.
    // The rows sit on both sides of the rounding limit.
    void pausingSnapsToAWholeUnit_data()
    {
        QTest::addColumn<float>("playhead");
        QTest::addColumn<int>("time");
        QTest::newRow("half rounds up") << 4.5f << 5;
        QTest::newRow("below half rounds down") << 4.4f << 4;
    }

    void pausingSnapsToAWholeUnit()
    {
        QFETCH(float, playhead);
        QFETCH(int, time);
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90))));
        dock->playPausePlayback();
        // The play head is set and playback paused without a wait in between, so that no time
        // passes in which playback could move it on.
        area()->setDragTime(playhead);
        dock->playPausePlayback();
        QVERIFY(!dock->isPlaying());
        QCOMPARE(area()->currentTime(), time);
    }

    // A 10 s video under a 40 s clip repeats four times. Time 250 is 25 s: two whole loops of 20 s
    // lie before it, so the video starts at 5 s. When the video then reports 6 s, the play head
    // goes to (20 + 6) * 10 = 260.
    void videoTimeLoopsAlongTheClip()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 400, panTilFov(0, 0, 0, 90))));
        auto video = std::make_unique<FakeVideo>();
        // Ownership moves to the dock with setVideo(), and the raw pointer stays behind for
        // reading what the dock asked of the video. It may be used as long as the dock keeps that
        // video.
        FakeVideo *v = video.get();
        dock->setVideo(std::move(video));
        emit viewer->signalVideoPanoDurationAvailable();
        QCOMPARE(dock->videoDuration(), 10.0);
        area()->setCurrentTime(250);
        // The seek before this may have set times on the video already. Clearing them makes
        // value(0) the time with which playback starts.
        v->times.clear();
        dock->playPausePlayback();
        QCOMPARE(v->times.value(0), 5.0);
        QCOMPARE(dock->videoLoopOffset(), 20.0);
        QCOMPARE(v->plays, 1);
        emit viewer->videoPanoTimeChanged(6.0);
        QCOMPARE(qRound(area()->playheadTime()), 260);
        dock->playPausePlayback();
    }

    // Runs the loop arithmetic against a real player and a movie made on the spot, through start,
    // pause, a loop's end and a change to a node without video. Player states arrive
    // asynchronously, so they are waited for.
    void videoPanoramaPlaysFromItsLoop()
    {
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (ffmpeg.isEmpty())
            QSKIP("FFmpeg is not installed");
        QTemporaryDir dir;
        const QString movie = dir.filePath(QStringLiteral("loop.mp4"));
        QProcess make;
        // FFmpeg draws its own test picture, 2 s long at 25 frames a second, so no movie file has
        // to be shipped with the tests.
        make.start(ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                            QStringLiteral("-i"), QStringLiteral("testsrc=size=256x128:rate=25:duration=2"),
                            QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"), QStringLiteral("2"),
                            QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), movie});
        QVERIFY(make.waitForFinished(60000));
        QCOMPARE(make.exitCode(), 0);
        // An 8 s clip over a 2 s video: the video plays four times.
        const QString input =
            QStringLiteral("<input><type>equirectangular</type><videofile>%1</videofile></input>").arg(movie);
        // The last argument gives the project a second node without a video file, which the end of
        // the test switches to.
        QVERIFY(open(clip(QStringLiteral("Video"), 80, QString(), QStringLiteral("<videopano>1</videopano>")), input,
                     QString(), QStringLiteral("<input><type>equirectangular</type></input>")));
        FhVideoPanoramaQt6 *media = viewer->video();
        QVERIFY(media && viewer->hasVideoPanorama());
        // The duration is known once the player has read the file. It may differ a little from 2
        // s, so later checks use the measured duration and not the number 2.
        QTRY_VERIFY_WITH_TIMEOUT(dock->videoDuration() > 0, 15000);
        QVERIFY2(qAbs(dock->videoDuration() - 2.0) < 0.1, qPrintable(QString::number(dock->videoDuration())));
        QVERIFY(media->isPaused());

        // Play from 3 s: one whole loop lies before it, the video starts 1 s in.
        area()->setCurrentTime(30);
        QTest::mouseClick(dock->playPauseButton(), Qt::LeftButton);
        QVERIFY(dock->isPlaying());
        QCOMPARE(dock->videoLoopOffset(), dock->videoDuration());
        QVERIFY(!media->isPaused());
        QTRY_COMPARE_WITH_TIMEOUT(media->player()->playbackState(), QMediaPlayer::PlayingState, 5000);
        // The video's clock drives the play head: its time plus the loop before it.
        QTRY_VERIFY_WITH_TIMEOUT(area()->playheadTime() > 32 && media->position() > 1100, 10000);
        // (A busy machine may look only once the next loop has begun: the
        // play head then counts that loop too.)
        const double playingAt = (media->position() / 1000.0 + dock->videoLoopOffset()) * 10;
        QVERIFY2(qAbs(area()->playheadTime() - playingAt) <= 3,
                 qPrintable(QStringLiteral("%1 %2").arg(area()->playheadTime()).arg(playingAt)));

        QTest::mouseClick(dock->playPauseButton(), Qt::LeftButton);
        QVERIFY(!dock->isPlaying());
        QVERIFY(media->isPaused());
        QTRY_VERIFY_WITH_TIMEOUT(media->player()->playbackState() != QMediaPlayer::PlayingState, 5000);
        const double videoAt = (media->position() / 1000.0 + dock->videoLoopOffset()) * 10;
        QVERIFY2(qAbs(area()->currentTime() - videoAt) <= 3,
                 qPrintable(QStringLiteral("%1 %2").arg(area()->currentTime()).arg(videoAt)));

        // Playing on, the video reaches its end, starts again, and the loop counts.
        QTest::mouseClick(dock->playPauseButton(), Qt::LeftButton);
        // The offset is taken after playback has started again, because starting works it out anew
        // from the current time.
        const double offset = dock->videoLoopOffset();
        QTRY_VERIFY_WITH_TIMEOUT(dock->videoLoopOffset() > offset, 10000);
        QCOMPARE(dock->videoLoopOffset(), offset + dock->videoDuration());
        // The position has to lie well inside the new loop, past its first 200 ms and short of the
        // end, before the play head is compared with the loop's start.
        QTRY_VERIFY_WITH_TIMEOUT(media->position() > 200 && media->position() < 1500, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(area()->playheadTime() > (dock->videoLoopOffset() + 0.2) * 10, 5000);
        QVERIFY(dock->isPlaying());

        // Going to a node without video while playing closes the video; that is no loop.
        const double looped = dock->videoLoopOffset();
        controller->project()->setCurrentNodeById(QStringLiteral("node2"));
        viewer->currentNodeChanged();
        dock->currentNodeChanged();
        QVERIFY(!viewer->hasVideoPanorama());
        // Leaves time for a late event from the closing video, which must not be counted as
        // another loop.
        QTest::qWait(300);
        QCOMPARE(dock->videoLoopOffset(), looped);
        // Without a clip on that node the button is off; the window's play/pause pauses.
        dock->playPausePlayback();
        QVERIFY(!dock->isPlaying());
        QVERIFY2(FhAsker::recorded().isEmpty(), qPrintable(warnings().join(QLatin1Char(','))));
    }

    // Return in the dock makes keys for pan, tilt and field of view from the current view. They
    // land at 130, 30 units past the clip's old end, and the clip and the play head are extended
    // to that time.
    void returnAddsMagicKeyframes()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90) + panTilFov(100, 0, 0, 90))));
        viewer->setCurrentView(30, 0, 90);
        QCOMPARE(viewer->pan(), 30.0);
        QCOMPARE(viewer->fov(), 90.0);
        dock->setFocus();
        QTest::keyClick(dock, Qt::Key_Return);
        QCOMPARE(undoTexts(), QStringList(QStringLiteral("Create Automatic Keyframes")));
        QCOMPARE(storedKeyframes(0, 130), 1);
        QCOMPARE(storedKeyframes(1, 130), 1);
        QCOMPARE(storedKeyframes(2, 130), 1);
        QCOMPARE(stored()->length(), 130);
        QCOMPARE(area()->currentTime(), 130);
    }

    // The same call toggles: where the play head's time has no keys it creates them, and a second
    // call at that time removes them again, each as one undo step.
    void keyframeButtonSetsThenClears()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 10, 5, 80))));
        area()->setCurrentTime(50);
        dock->createKeyframesAll();
        QCOMPARE(storedKeyframes(0, 50), 1);
        QCOMPARE(storedKeyframes(2, 50), 1);
        dock->createKeyframesAll();
        QCOMPARE(storedKeyframes(0, 50), 0);
        QCOMPARE(storedKeyframes(1, 50), 0);
        QCOMPARE(undoTexts(), QStringList({QStringLiteral("Create Keyframes"), QStringLiteral("Delete Keyframes")}));
        // The first keyframes of a clip are never cleared.
        area()->setCurrentTime(0);
        dock->createKeyframesAll();
        QCOMPARE(storedKeyframes(0, 0), 1);
    }

    // Limits tilt to 45 either way and puts a tilt key of 80 at time 20. Time 20 has to be marked
    // on the tilt track, while time 0 and the whole pan track stay unmarked.
    void clippingMarksTimesOutsideTheLimits()
    {
        const QString limits =
            QStringLiteral("<viewingparameter><tilt><min>-45</min><max>45</max></tilt></viewingparameter>");
        QVERIFY(open(clip(QStringLiteral("Clip01"), 40,
                          panTilFov(0, 0, 0, 60) + kf("tilt", 20, 80) + kf("tilt", 40, 0)),
                     limits));
        dock->calculateClipping();
        // The pass works through the event loop, so the test waits until none is due and none is
        // running. Results read earlier could be incomplete.
        QTRY_VERIFY(!dock->isClippingDirty() && !dock->isClippingRunning());
        QVERIFY(!dock->isClippedAt(1, 0));
        QVERIFY(dock->isClippedAt(1, 20));
        QVERIFY(dock->isTrackClipped(1));
        QVERIFY(!dock->isTrackClipped(0));
    }

    // The pass lets events through while it runs, so the clip can disappear underneath it. It then
    // has to stop, keep no marks and not touch the removed clip.
    void clippingPassEndsWhenTheClipGoesAway()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 6000, panTilFov(0, 0, 0, 90) + kf("pan", 6000, 300))));
        bool removed = false;
        // A timer of 0 ms fires as soon as events are processed, which happens inside the call
        // below. The 6000 units of the clip give the pass enough to do for that, and the check of
        // removed shows that it happened before the call returned.
        QTimer::singleShot(0, controller.data(), [&] {
            controller->animationEdits().slotAnimationRemoveClip(kNode, QStringLiteral("Clip01"));
            removed = true;
        });
        dock->clippingCalculationAsync();
        QVERIFY(removed);
        QVERIFY(!dock->currentClip());
        QVERIFY(!dock->isClippingRunning());
        QVERIFY(!dock->isTrackClipped(0));
    }

    // The rows fit a change of dx / 20 units per tick. 40 px add 2 in one tick; 10 px add 0.5,
    // which sums up to 1.5 over three ticks and gives 101, so fractions are kept between ticks.
    // Far to the left the length stops at 1.
    void durationDragAsksForLengths_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("expected");
        QTest::newRow("40 px right, one tick") << 100 << 40 << 1 << 102;
        QTest::newRow("10 px right, three ticks") << 100 << 10 << 3 << 101;
        QTest::newRow("far left never below 1") << 2 << -100 << 60 << 1;
    }

    void durationDragAsksForLengths()
    {
        QFETCH(int, length);
        QFETCH(int, dx);
        QFETCH(int, ticks);
        QFETCH(int, expected);
        QVERIFY(open(clip(QStringLiteral("Clip01"), length, panTilFov(0, 0, 0, 90))));
        FhAnimateProperties2 *a = area();
        // The press is aimed 6 px from the area's right edge and below the header, where the end
        // of the clip is taken hold of.
        const QPoint press(a->width() - 6, a->header()->height() + 30);
        QTest::mousePress(a, Qt::LeftButton, {}, press);
        const QPoint to = press + QPoint(dx, 0);
        QMouseEvent move(QEvent::MouseMove, to, a->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(a, &move);
        // The drag past the edge starts the duration timer; each of its own
        // ticks lengthens or shortens the clip once. The mouse is let go
        // after the row's ticks, the last of which stops the timer: a tick
        // may come in any event loop, the clipping pass's as well.
        QTimer *timer = a->durationTimer();
        QVERIFY(timer->isActive());
        // A tick every 10 ms, not the dock's 100: the row reads how many came, not when.
        timer->setInterval(10);
        int seen = 0;
        // Direct connections are called in the order they were made, so this counter runs after
        // slots already connected to the timer. Stopping in the last counted tick keeps a further
        // one from changing the length.
        const QMetaObject::Connection counting = connect(timer, &QTimer::timeout, this, [&seen, ticks, timer] {
            if (++seen == ticks)
                timer->stop();
        });
        QTRY_COMPARE_WITH_TIMEOUT(seen, ticks, 10000);
        // The lambda refers to the local counter, so the connection must not outlive this
        // function.
        disconnect(counting);
        QTest::mouseRelease(a, Qt::LeftButton, {}, to);
        QCOMPARE(stored()->length(), expected);
        QCOMPARE(a->animLength(), expected);
    }

    // A burst of requests costs two repaints: the first is done at once, and the others are
    // gathered into a single one a little later.
    void repaintsAreThrottled()
    {
        QVERIFY(open(clip(QStringLiteral("Clip01"), 100, panTilFov(0, 0, 0, 90))));
        // Repaints still due from opening the project have to be over before counting starts.
        QTest::qWait(30);
        const int before = dock->viewRefreshCount();
        // Three pans in a row from the track area, each asking for a repaint.
        for (int i = 0; i < 3; ++i)
            emit area()->panChanged(0.0);
        QCOMPARE(dock->viewRefreshCount(), before + 1);
        QTRY_COMPARE(dock->viewRefreshCount(), before + 2);
        // The extra wait shows that the third request does not bring a repaint of its own.
        QTest::qWait(60);
        QCOMPARE(dock->viewRefreshCount(), before + 2);
    }
};

// Defines main() with an application object, so this source builds a test program of its own. The
// moc output is included because the class with Q_OBJECT is declared in this source and not in a
// header.
QTEST_MAIN(TstDockWidgetAnimation)
#include "tst_dockwidgetanimation.moc"
