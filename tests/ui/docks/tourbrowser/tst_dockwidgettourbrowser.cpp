/*
 * Drives the tour browser dock inside real main windows with simulated clicks, keys, wheel turns
 * and resizes, and checks it through the dock's own members, the project and the undo stack. Each
 * test gets a window from makeWindow, takes the dock with browser, and reads tiles from its
 * thumbnailView. Settings, the recorded questions, the queued answers, the list of windows and the
 * global thread pool are shared between tests, so init and cleanup reset them around each run.
 * After a resize or a scroll the layout must run before tile geometry is read, and whatever timers
 * or pool jobs deliver is waited for with settle or the QTRY macros.
 */
#include "fhnodelistedits.h"
#include "fhpropertyedits.h"
#include "tourbrowsertestsupport.h"

// The tour browser itself: its layout and settings, selecting, deleting,
// how its tiles are painted and its thumbnails made.
class TestDockWidgetTourBrowser : public TourBrowserTest
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around every data row, not just around every function. A slot
    // whose name ends in _data fills the table for the test of the same name and is not a test
    // itself.
    void init();
    void cleanup();
    void realDockInTheWindow();
    void cellHeightFollowsTheWidth_data();
    void cellHeightFollowsTheWidth();
    void sliderSizeIsStoredAndRestored();
    void orientationSetting_data();
    void orientationSetting();
    void shapeChoosesTheOrientation();
    void gridScrollsInWholeRows();
    void movesFollowTheProjectRule_data();
    void movesFollowTheProjectRule();
    void clicksSelect();
    void rubberBand();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void deleteDoesNothingOnASinglePanorama();
    void tilePainting();
    void tilesLabelNodesWithoutPicture();
    void tileFollowsACommittedTitle();
    void toolTipAndWheel();
    void toolTipNamesTheInputFile_data();
    void toolTipNamesTheInputFile();
    void thumbnailJobsAndDeletingTheDock();
    void thumbnailsKeepToTheirBound_data();
    void thumbnailsKeepToTheirBound();
    void wideGamutThumbnailShowsSrgb();
    void screenshotsInBothOrientations();
};

// Stored settings and leftover questions or answers would otherwise reach the next run: a cell
// size kept by one window would change the tile geometry that later tests compare with fixed
// numbers.
void TestDockWidgetTourBrowser::init()
{
    QSettings().clear();
    g_asked.clear();
    g_answers.clear();
}

// The windows go first, then the pool is drained, so no thumbnail job started by one test is still
// running when the next one begins.
void TestDockWidgetTourBrowser::cleanup()
{
    // The list holds QPointers because some tests delete their window themselves; such an entry
    // reads as null here, and deleting null does nothing.
    for (const QPointer<DlgPanoMainWindow> &w : std::as_const(m_windows))
        delete w.data();
    m_windows.clear();
    QThreadPool::globalInstance()->waitForDone();
}

void TestDockWidgetTourBrowser::realDockInTheWindow()
{
    DlgPanoMainWindow *w = makeWindow(5);
    DockWidgetTourBrowser *dock = browser(w);
    QVERIFY(dock);
    QVERIFY(dock->isVisible());
    QCOMPARE(dock->windowTitle(), QStringLiteral("Tour Browser"));
    // Tiles stand in project order, so comparing the two title lists checks both the number and
    // the sequence.
    QCOMPARE(tileTitles(dock->thumbnailView->allThumbnails), titles(w->project()));
    QCOMPARE(dock->thumbnailView->visibleThumbnails.size(), 5);
    // Nodes added later through the controller get their tiles.
    writeImage(tempPath(QStringLiteral("late.jpg")), Qt::white);
    // The drop goes through the window, as a user's would. The new node is expected last, titled
    // after the file name without its suffix.
    w->loadDroppedFile({tempPath(QStringLiteral("late.jpg"))});
    settle();
    QCOMPARE(dock->thumbnailView->allThumbnails.size(), 6);
    QCOMPARE(tileTitles(dock->thumbnailView->allThumbnails).last(), QStringLiteral("late"));
    // The window's refresh empties the grid.
    w->refreshTourBrowser();
    QVERIFY(dock->thumbnailView->allThumbnails.isEmpty());
}

// In these rows the height is three quarters of the width less one, and the inner height is 25
// less than that: 120 gives 90 - 1 = 89 and 89 - 25 = 64.
void TestDockWidgetTourBrowser::cellHeightFollowsTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("innerHeight");
    QTest::newRow("default 120") << 120 << 89 << 64;
    QTest::newRow("smallest 80") << 80 << 59 << 34;
    QTest::newRow("largest 300") << 300 << 224 << 199;
}

void TestDockWidgetTourBrowser::cellHeightFollowsTheWidth()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, innerHeight);
    DlgPanoMainWindow *w = makeWindow(4);
    DockWidgetTourBrowser *dock = browser(w);
    dock->cellSizeSlider->setValue(width);
    // The view's cell size changes together with the slider, while the tiles are measured only
    // after settle has let the layout apply it.
    QCOMPARE(dock->thumbnailView->cellSize, QSize(width, height));
    settle();
    PanoThumbnail *tile = dock->thumbnailView->visibleThumbnails.first();
    QCOMPARE(tile->size(), QSize(width, height));
    QCOMPARE(tile->innerHeight(), innerHeight);
}

// The value makes a full round trip: slider, settings, then the slider and the cell size of a
// second window.
void TestDockWidgetTourBrowser::sliderSizeIsStoredAndRestored()
{
    DlgPanoMainWindow *w = makeWindow(4);
    browser(w)->cellSizeSlider->setValue(200);
    // The setting is read only once the window is gone, so a size written no later than the dock's
    // destruction is found.
    delete w;
    QCOMPARE(QSettings().value(QStringLiteral("tourbrowser/cellsize")).toInt(), 200);
    DlgPanoMainWindow *again = makeWindow(4);
    QCOMPARE(browser(again)->cellSizeSlider->value(), 200);
    // By the same ratio as in the table above, 200 gives 150 - 1 = 149.
    QCOMPARE(browser(again)->thumbnailView->cellSize, QSize(200, 149));
}

// The stored word is matched with its case. The other three rows, the unset key among them, all
// end in the vertical arrangement.
void TestDockWidgetTourBrowser::orientationSetting_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("orientation");
    QTest::newRow("horizontal") << QVariant(QStringLiteral("horizontal")) << int(Qt::Horizontal);
    QTest::newRow("capital H is not the word") << QVariant(QStringLiteral("Horizontal")) << int(Qt::Vertical);
    QTest::newRow("vertical") << QVariant(QStringLiteral("vertical")) << int(Qt::Vertical);
    // An invalid QVariant tells the test to leave the key unset, which is a different case from
    // storing an empty value.
    QTest::newRow("missing") << QVariant() << int(Qt::Vertical);
}

void TestDockWidgetTourBrowser::orientationSetting()
{
    QFETCH(QVariant, stored);
    QFETCH(int, orientation);
    if (stored.isValid())
        QSettings().setValue(QStringLiteral("tourbrowser/orientation"), stored);
    // The window is made after the setting is stored, since the orientation is expected to hold as
    // soon as the dock exists.
    DlgPanoMainWindow *w = makeWindow(4, false);
    DockWidgetTourBrowser *dock = browser(w);
    QCOMPARE(int(dock->thumbnailView->orientation), orientation);
    // The controls sit in the title bar only in the horizontal arrangement.
    QCOMPARE(dock->controlsWidget->parentWidget() != dock->thumbnailView->parentWidget(),
             orientation == int(Qt::Horizontal));
}

// A tall dock turns vertical and a wide one horizontal, and the controls change their parent along
// with it. The shape is given by resizing, with no setting stored beforehand.
void TestDockWidgetTourBrowser::shapeChoosesTheOrientation()
{
    DlgPanoMainWindow *w = makeWindow(6);
    DockWidgetTourBrowser *dock = browser(w);
    PanoThumbnailView *view = dock->thumbnailView;
    // Floating frees the dock from the main window's layout, which would otherwise decide its size
    // and override the resize calls.
    dock->setFloating(true);
    dock->resize(300, 1400);
    // The turn may need further passes of the event loop, so it is polled. The message gives the
    // sizes reached, because a window manager may not grant the size asked for.
    QTRY_VERIFY2(view->orientation == Qt::Vertical,
                 qPrintable(QStringLiteral("dock %1x%2 view %3x%4").arg(dock->width()).arg(dock->height())
                                .arg(view->width()).arg(view->height())));
    // The controls moved out of the title bar above the tiles.
    QCOMPARE(dock->controlsWidget->parentWidget(), view->parentWidget());
    dock->resize(1100, 300);
    QTRY_VERIFY2(view->orientation == Qt::Horizontal,
                 qPrintable(QStringLiteral("dock %1x%2 view %3x%4").arg(dock->width()).arg(dock->height())
                                .arg(view->width()).arg(view->height())));
    QVERIFY(dock->controlsWidget->parentWidget() != view->parentWidget());
    // Deleting the window leaves the last orientation in the settings. The dock was vertical in
    // between, so the stored word has to come from the second resize.
    delete w;
    QCOMPARE(QSettings().value(QStringLiteral("tourbrowser/orientation")).toString(), QStringLiteral("horizontal"));
}

// The scroll bar counts rows, not pixels. Ten tiles in three columns make four rows; two fit
// whole, so the range ends at 4 - 2 = 2.
void TestDockWidgetTourBrowser::gridScrollsInWholeRows()
{
    DlgPanoMainWindow *w = makeWindow(10);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    view->setOrientation(Qt::Vertical);
    // The bar's width is added to the view's, so that three columns of 120 still fit beside it on
    // any style.
    const int bar = view->verticalScrollBar()->sizeHint().width();
    // Three columns and two rows.
    view->resize(3 * 120 + bar + 10, 2 * 89 + 20);
    // Called directly so that the geometry and the scroll range below belong to the new size at
    // once.
    view->doLayout();
    QVERIFY(!view->stripMode());
    QCOMPARE(view->verticalScrollBar()->maximum(), 2);
    QCOMPARE(view->verticalScrollBar()->pageStep(), 2);
    // Index 3 is the first tile of the second row: column 0, and one cell height of 89 down.
    QCOMPARE(view->visibleThumbnails.at(3)->geometry(), QRect(0, 89, 120, 89));
    QVERIFY(view->visibleThumbnails.at(8)->isVisible()); // the partly shown third row
    // visibleThumbnails holds the tiles that pass the filter, not those on screen: tile 9 is in
    // the list, but its row starts at 3 * 89 = 267, below the view, so its widget is hidden.
    QVERIFY(!view->visibleThumbnails.at(9)->isVisible());
    // Scrolling to the last node moves by whole rows.
    view->ensureNodeVisible(w->project()->nodeAt(9));
    QCOMPARE(view->verticalScrollBar()->value(), 2);
    view->doLayout();
    // With two rows scrolled away, tile 2 * 3 = 6 moves to the top-left corner.
    QCOMPARE(view->visibleThumbnails.at(6)->geometry().topLeft(), QPoint(0, 0));
    // A filter that leaves fewer tiles than the scroll value scrolls back.
    setUserTags(w->project()->nodeAt(3), {QStringLiteral("only")});
    w->project()->filter()->setTags({QStringLiteral("only")});
    view->applyFilter();
    QCOMPARE(view->visibleThumbnails.size(), 1);
    view->doLayout();
    // The scroll value was 2, but a single tile needs no scrolling. The first layout must bring
    // the value back to 0; if it stayed, the one remaining tile would lie above the view. Its
    // position is then checked after another layout.
    QCOMPARE(view->verticalScrollBar()->value(), 0);
    view->doLayout();
    QCOMPARE(view->visibleThumbnails.at(0)->geometry().topLeft(), QPoint(0, 0));
    QVERIFY(view->visibleThumbnails.at(0)->isVisible());
}

// The index names the target tile by its place before the move, and after tells on which side of
// it the node lands. A from of -1 selects the swap instead of a move.
void TestDockWidgetTourBrowser::movesFollowTheProjectRule_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("after");
    QTest::addColumn<QStringList>("order");
    // Index 2 is n2 while n0 still stands in front. Dropped behind it, n0 ends up third, since
    // taking it out shifts n1 and n2 forward by one.
    QTest::newRow("first after the third") << 0 << 2 << true << QStringList{"n1", "n2", "n0", "n3"};
    QTest::newRow("fourth before the second") << 3 << 1 << false << QStringList{"n0", "n3", "n1", "n2"};
    // Swapping a node with itself must leave the order alone and neither lose nor double the tile.
    QTest::newRow("swap with itself") << -1 << 0 << false << QStringList{"n0", "n1", "n2", "n3"};
}

void TestDockWidgetTourBrowser::movesFollowTheProjectRule()
{
    QFETCH(int, from);
    QFETCH(int, index);
    QFETCH(bool, after);
    QFETCH(QStringList, order);
    DlgPanoMainWindow *w = makeWindow(4);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    if (from < 0)
        view->swapThumbnails(p->nodeAt(0), p->nodeAt(0));
    else
        view->moveThumbnail(p->nodeAt(from), index, after);
    // The order is read from the tiles, not from the project, so a move that failed to reach the
    // view would show here.
    QCOMPARE(tileTitles(view->allThumbnails), order);
}

void TestDockWidgetTourBrowser::clicksSelect()
{
    DlgPanoMainWindow *w = makeWindow(6);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    // The tile is looked up anew on each call, so no pointer is kept across a click. Without a
    // filter, the index equals the node's place in the project.
    auto tile = [&](int i) { return view->visibleThumbnails.at(i); };
    QTest::mouseClick(tile(1), Qt::LeftButton, {}, previewCentre(tile(1)));
    QCOMPARE(p->currentNode()->nodeTitle(), QStringLiteral("n1"));
    // Ctrl adds and removes single nodes, never the current one.
    QTest::mouseClick(tile(3), Qt::LeftButton, Qt::ControlModifier, previewCentre(tile(3)));
    QTest::mouseClick(tile(4), Qt::LeftButton, Qt::ControlModifier, previewCentre(tile(4)));
    QCOMPARE(selectedTitles(p), (QStringList{"n1", "n3", "n4"}));
    QTest::mouseClick(tile(3), Qt::LeftButton, Qt::ControlModifier, previewCentre(tile(3)));
    QCOMPARE(selectedTitles(p), (QStringList{"n1", "n4"}));
    // The current node has to stay part of the selection, so Ctrl on it cannot switch it off as it
    // did for n3.
    QTest::mouseClick(tile(1), Qt::LeftButton, Qt::ControlModifier, previewCentre(tile(1)));
    QCOMPARE(p->currentNode()->nodeTitle(), QStringLiteral("n1"));
    // Shift selects the visible range from the current node.
    QTest::mouseClick(tile(4), Qt::LeftButton, Qt::ShiftModifier, previewCentre(tile(4)));
    // The range runs from the current node n1 to the clicked n4. It takes in n2 and n3, which were
    // not selected just before.
    QCOMPARE(selectedTitles(p), (QStringList{"n1", "n2", "n3", "n4"}));
    // A right click keeps a multiple selection for the menu.
    QTest::mouseClick(tile(5), Qt::RightButton, {}, previewCentre(tile(5)));
    // Tile 5 is outside the selection, so a plain left click there would have made n5 current; the
    // right button must leave n1 in place.
    QCOMPARE(p->currentNode()->nodeTitle(), QStringLiteral("n1"));
    // A click on the title strip selects nothing.
    QTest::mouseClick(tile(5), Qt::LeftButton, {}, QPoint(tile(5)->width() / 2, tile(5)->height() - 5));
    // Five pixels above the tile's lower edge lies below the picture area, whose height is 25 less
    // than the tile's.
    QCOMPARE(p->currentNode()->nodeTitle(), QStringLiteral("n1"));
    // Selection is view state: nothing on the undo stack.
    QCOMPARE(w->dockController()->undoStack()->count(), 0);
}

void TestDockWidgetTourBrowser::rubberBand()
{
    DlgPanoMainWindow *w = makeWindow(4);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    // Two columns over three cell heights leave free viewport to the right of and below the four
    // tiles. A press there lands on the viewport and not on a tile, which is what starts a band.
    view->setOrientation(Qt::Vertical);
    view->resize(2 * 120 + view->verticalScrollBar()->sizeHint().width() + 20, 3 * 89);
    view->doLayout();
    // Tiles 0 1 / 2 3; the band starts right of the grid and reaches into tiles 1 and 3.
    const QPoint start(2 * 120 + 5, 5);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, start);
    // The band now spans x from 200 to 245 and y from 5 to 120. Tile 1 covers x 120 to 239 and y 0
    // to 88, tile 3 the same columns from y 89, so both are touched, while tiles 0 and 2 end at x
    // 119.
    QTest::mouseMove(view->viewport(), QPoint(200, 120));
    QVERIFY(view->selectionOverlay->bandActive);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(200, 120));
    QVERIFY(!view->selectionOverlay->bandActive);
    // The first node in the band becomes the current one.
    QCOMPARE(p->currentNode()->nodeTitle(), QStringLiteral("n1"));
    QCOMPARE(selectedTitles(p), (QStringList{"n1", "n3"}));
    // With Ctrl the earlier selection stays and the current node remains.
    QTest::mouseClick(view->visibleThumbnails.at(0), Qt::LeftButton, Qt::ControlModifier,
                      previewCentre(view->visibleThumbnails.at(0)));
    // Pressed and released at one empty spot, the band holds no tile. Ctrl has to keep the three
    // selected nodes all the same.
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(2 * 120 + 5, 3 * 89 - 5));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(2 * 120 + 5, 3 * 89 - 5));
    QCOMPARE(p->currentNode()->nodeTitle(), QStringLiteral("n1"));
    QCOMPARE(selectedTitles(p), (QStringList{"n0", "n1", "n3"}));
    QCOMPARE(w->dockController()->undoStack()->count(), 0);
}

// The text depends on the selection: a single node is named by its title, several are only called
// selected nodes. The column left lists the titles that must remain.
void TestDockWidgetTourBrowser::deleteAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("twoSelected");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("text");
    QTest::newRow("yes, one node") << int(FhAsker::Yes) << false << QStringList{"n0", "n1", "n3"}
                                   << QStringLiteral("Remove 'n2' from the tour.\nAre you sure?");
    QTest::newRow("no keeps the tour") << int(FhAsker::No) << false << QStringList{"n0", "n1", "n2", "n3"}
                                       << QStringLiteral("Remove 'n2' from the tour.\nAre you sure?");
    QTest::newRow("yes, selection") << int(FhAsker::Yes) << true << QStringList{"n0", "n1"}
                                    << QStringLiteral("Remove selected nodes from the tour.\nAre you sure?");
}

void TestDockWidgetTourBrowser::deleteAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, twoSelected);
    QFETCH(QStringList, left);
    QFETCH(QString, text);
    DlgPanoMainWindow *w = makeWindow(4);
    DockWidgetTourBrowser *dock = browser(w);
    PanoThumbnailView *view = dock->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    // This click makes n2 current, so the Delete key has one definite node to remove, or n2 and n3
    // after the Ctrl click.
    QTest::mouseClick(view->visibleThumbnails.at(2), Qt::LeftButton, {}, previewCentre(view->visibleThumbnails.at(2)));
    if (twoSelected)
        QTest::mouseClick(view->visibleThumbnails.at(3), Qt::LeftButton, Qt::ControlModifier,
                          previewCentre(view->visibleThumbnails.at(3)));
    // The answer must be queued before the key press, because the question is asked and answered
    // while the key event is handled.
    g_answers << FhAsker::Button(answer);
    dock->setFocus();
    QTest::keyClick(dock, Qt::Key_Delete);
    QCOMPARE(g_asked.size(), 1);
    QCOMPARE(g_asked.at(0).title, QStringLiteral("Remove Panorama"));
    QCOMPARE(g_asked.at(0).text, text);
    QCOMPARE(titles(p), left);
    // The project has changed by now, as checked just above; the tiles are compared only after
    // settle.
    settle();
    QCOMPARE(tileTitles(view->visibleThumbnails), left);
    if (answer == FhAsker::Yes) {
        // One entry even when two nodes go, so that a single undo brings the whole selection back,
        // in its old places.
        QCOMPARE(w->dockController()->undoStack()->count(), 1);
        // The nearest unselected node before the removed one becomes current.
        QCOMPARE(p->currentNode()->nodeTitle(), QStringLiteral("n1"));
        w->dockController()->undoStack()->undo();
        QCOMPARE(titles(p), (QStringList{"n0", "n1", "n2", "n3"}));
    } else {
        QCOMPARE(w->dockController()->undoStack()->count(), 0);
    }
}

// Delete and Backspace must neither ask nor remove when the project is not a tour, since that
// would take away its only panorama.
void TestDockWidgetTourBrowser::deleteDoesNothingOnASinglePanorama()
{
    DlgPanoMainWindow *w = makeWindow(1);
    DockWidgetTourBrowser *dock = browser(w);
    const HlvPanoramaProjectSPtr p = w->project();
    // What is tested here applies only to a project that is no tour, so the test is skipped
    // instead of failing when the dropped image already makes one.
    if (p->isTour())
        QSKIP("a single dropped image already makes a tour here");
    QTest::keyClick(dock, Qt::Key_Delete);
    QTest::keyClick(dock, Qt::Key_Backspace);
    QVERIFY(g_asked.isEmpty());
    QCOMPARE(p->nodeCount(), 1);
}

// Reads single pixels of grabbed tiles to tell the plain background, the highlighted one and the
// tag chips apart.
void TestDockWidgetTourBrowser::tilePainting()
{
    DlgPanoMainWindow *w = makeWindow(4);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    QTest::mouseClick(view->visibleThumbnails.at(0), Qt::LeftButton, {}, previewCentre(view->visibleThumbnails.at(0)));
    p->setHighlightNode(p->nodeAt(2));
    // Tag colours belong to the tour and are read from the master node's userdata, while the tags
    // themselves sit on each node.
    HlvConfigPanoramaUserdata *master = p->masterNode()->config()->userdata();
    master->setTagColors(QVariantMap{{QStringLiteral("x"), QStringLiteral("orange")},
                                     {QStringLiteral("y"), QStringLiteral("orange")},
                                     {QStringLiteral("z"), QStringLiteral("orange")}});
    setUserTags(p->nodeAt(3), {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    settle();
    auto pixel = [&](int i, QPoint at) {
        // grab renders the tile in device pixels, so the logical point is scaled by the device
        // pixel ratio; without that, the wrong spot would be read on a high-density screen.
        PanoThumbnail *tile = view->visibleThumbnails.at(i);
        return tile->grab().toImage().pixelColor(at * tile->devicePixelRatioF());
    };
    // Background just inside the top-left corner, above the picture.
    QCOMPARE(pixel(0, QPoint(2, 2)), QColor(Qt::lightGray));
    QCOMPARE(pixel(2, QPoint(2, 2)), QColor(QStringLiteral("#E8BF54")));
    const int H = view->cellSize.height();
    const int m = view->cellMargin;
    // One chip for three tags of one colour: orange at the first place after
    // the warning mark, none at the second.
    QVERIFY(view->visibleThumbnails.at(3)->showWarning);
    // The first chip place starts 20 pixels past the margin and the next one 14 further, at 34.
    // Adding 6 puts both samples inside a chip, so a second orange chip for tag y would be caught
    // by the next check.
    QCOMPARE(pixel(3, QPoint(m + 20 + 6, H - m - 22)), QColor(QStringLiteral("#ffc427")));
    QVERIFY(pixel(3, QPoint(m + 34 + 6, H - m - 22)) != QColor(QStringLiteral("#ffc427")));
    FhTest::saveScreenshot(view, QStringLiteral("tourbrowser-tiles"));
}

// A node whose picture is missing keeps its title under its tile, as the
// author needs it to tell which picture to find.
void TestDockWidgetTourBrowser::tilesLabelNodesWithoutPicture()
{
    const QString folder = tempPath(QStringLiteral("missing-picture"));
    QVERIFY(QDir().mkpath(folder));
    // Only the first of the two pictures named in the project file is written; cellar.jpg stays
    // absent on purpose.
    QVERIFY(writeImage(folder + QStringLiteral("/attic.jpg"), Qt::darkRed));
    const QString file = folder + QStringLiteral("/tour.hlvr");
    {
        // The enclosing block closes the file at its end, which flushes the text to disk before
        // the window opens it.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>"
                  "<panorama><id>node1</id><userdata><title>Attic Room</title></userdata>"
                  "<input><filename>attic.jpg</filename></input></panorama>"
                  "<panorama><id>node2</id><userdata><title>Cellar Vault</title></userdata>"
                  "<input><filename>cellar.jpg</filename></input></panorama>"
                  "</tour><panorama><id>master</id></panorama></halvoraconfig>");
    }
    DlgPanoMainWindow *w = makeWindow(0);
    QCOMPARE(w->openProjectFile(file), 0);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    QTRY_COMPARE(tileTitles(view->visibleThumbnails), (QStringList{"Attic Room", "Cellar Vault"}));
    // The first picture is awaited before the second is checked, so an empty image on node 1 means
    // a missing file and not a loader that has yet to start.
    QTRY_VERIFY(!w->project()->nodeAt(0)->isImageNull());
    settle();
    QVERIFY(w->project()->nodeAt(1)->isImageNull());
    // The tile with a picture is measured first. It shows that titleInk finds a title at all,
    // which gives the check on the other tile its meaning.
    const int withPicture = titleInk(view->visibleThumbnails.at(0));
    QVERIFY(withPicture > 0);
    QVERIFY2(titleInk(view->visibleThumbnails.at(1)) > 0, "the tile of the missing picture shows no title");
    QVERIFY(!FhTest::saveScreenshot(view, QStringLiteral("tourbrowser-missing-picture")).isEmpty());
}

// A title committed to a node, by its fields or by an undo, is drawn under
// the node's tile at once instead of at some later repaint.
void TestDockWidgetTourBrowser::tileFollowsACommittedTitle()
{
    DlgPanoMainWindow *w = makeWindow(3);
    const HlvPanoramaProjectSPtr p = w->project();
    PanoThumbnailView *view = browser(w)->thumbnailView;
    PanoThumbnail *tile = view->visibleThumbnails.at(1);
    // The tile pointer is used through the whole test, so it is first tied to node 1.
    QCOMPARE(tile->node.toStrongRef(), p->nodeAt(1));
    // Both readings of the strip must agree before anything is changed; otherwise a paint still
    // due could later pass for the effect of the new title.
    QTRY_COMPARE(titleStrip(tile, true), titleStrip(tile, false));
    const QImage before = titleStrip(tile, true);

    // The record is built from the node's present userdata and only its title is replaced, so the
    // other fields go through the edit as they were.
    auto *record = new FhUserdata(p->nodeAt(1)->config()->userdata());
    record->title = QStringLiteral("Cellar Vault");
    w->dockController()->propertyEdits().slotModifyUserdata(p->nodeAt(1), record);
    QCOMPARE(p->nodeAt(1)->nodeTitle(), QStringLiteral("Cellar Vault"));
    // Read with false, the strip must differ straight after the commit. Read with true, it is
    // given time to catch up, and the test itself asks for no repaint.
    QVERIFY(titleStrip(tile, false) != before);
    QTRY_COMPARE(titleStrip(tile, true), titleStrip(tile, false));
    QVERIFY(!FhTest::saveScreenshot(view, QStringLiteral("tourbrowser-committed-title")).isEmpty());

    w->dockController()->undoStack()->undo();
    QCOMPARE(p->nodeAt(1)->nodeTitle(), QStringLiteral("n1"));
    // After the undo the strip must match the first image pixel for pixel, not merely differ from
    // the edited one.
    QTRY_COMPARE(titleStrip(tile, true), before);
}

// The file row names the node's input as the project stores it: the
// picture, or the front face of a cube-face input (whose single name the
// switch to faces cleared).
void TestDockWidgetTourBrowser::toolTipNamesTheInputFile_data()
{
    QTest::addColumn<bool>("cubeFaces");
    QTest::addColumn<QString>("shown");
    QTest::newRow("panorama-file") << false << "n0.jpg";
    QTest::newRow("cube-faces-front") << true << "faces/front_f.jpg";
}

void TestDockWidgetTourBrowser::toolTipNamesTheInputFile()
{
    QFETCH(bool, cubeFaces);
    QFETCH(QString, shown);
    DlgPanoMainWindow *w = makeWindow(1);
    const FhPanoramaNodeSPtr node = w->project()->nodeAt(0);
    // The picture has to be loaded before the input is altered, since the names set below point to
    // files that this test does not create.
    QTRY_VERIFY(!node->isImageNull());
    HlvConfigPanoramaInput *input = node->config()->input();
    // A plain relative name replaces the path the drop left behind, so the expected row does not
    // depend on the temporary folder.
    input->setFilename(QStringLiteral("n0.jpg"));
    if (cubeFaces) {
        // The stored input as a switch to faces leaves it; the picture
        // already shown stays, so the tile still rebuilds its tool tip.
        input->setInputType(InputTypeCubeFaces);
        const QStringList faces{"front_f", "right_r", "back_b", "left_l", "up_u", "down_d"};
        // Face 0 is the front, and its name is the one expected in the tool tip. The six differ,
        // so showing another face would fail.
        for (int face = 0; face < 6; ++face)
            input->setCubeFaceFileName(face, QStringLiteral("faces/%1.jpg").arg(faces.at(face)));
        input->setFilename(QString());
    }
    PanoThumbnail *tile = browser(w)->thumbnailView->visibleThumbnails.at(0);
    // Sending the help event directly makes the tile build its tool tip without a real pointer or
    // the hover delay.
    QHelpEvent help(QEvent::ToolTip, previewCentre(tile), tile->mapToGlobal(previewCentre(tile)));
    QCoreApplication::sendEvent(tile, &help);
    const QString tip = tile->toolTip();
    QVERIFY2(tip.contains(QStringLiteral("Filename:&nbsp;</td><td style='white-space:pre'>%1</td>").arg(shown)), qPrintable(tip));
}

void TestDockWidgetTourBrowser::toolTipAndWheel()
{
    // Stored before the window is made, so that the dock starts with the node ID row switched on.
    QSettings().setValue(QStringLiteral("tourbrowser/shownodeid"), true);
    DlgPanoMainWindow *w = makeWindow(10);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    // The umlaut checks that tag text reaches the tool tip undamaged.
    setUserTags(p->nodeAt(0), {QStringLiteral("Küche")});
    w->dockController()->nodeListEdits().slotSetStartPano(p->nodeAt(0));
    view->layoutThumbnails();
    settle();
    PanoThumbnail *tile = view->visibleThumbnails.at(0);
    QHelpEvent help(QEvent::ToolTip, previewCentre(tile), tile->mapToGlobal(previewCentre(tile)));
    QCoreApplication::sendEvent(tile, &help);
    const QString tip = tile->toolTip();
    QVERIFY2(tip.startsWith(QLatin1String("<table>")) && tip.endsWith(QLatin1String("</table>")), qPrintable(tip));
    QVERIFY(tip.contains(QLatin1String("Name:&nbsp;</td><td style='white-space:pre'>n0</td>")));
    QVERIFY(tip.contains(QLatin1String("Node ID:&nbsp;</td><td style='white-space:pre'>") + p->nodeAt(0)->nodeId()));
    QVERIFY(tip.contains(QStringLiteral("Tags:&nbsp;</td><td style='white-space:pre'>Küche</td>")));
    QVERIFY(tip.contains(QLatin1String("This node is the start panorama.")));
    // None of the nodes was given a hotspot, so this notice must appear beside the one for the
    // start panorama.
    QVERIFY(tip.contains(QLatin1String("<b>This node has no incoming or outgoing hotspots!</b>")));

    // The wheel scrolls whole rows of the grid.
    view->setOrientation(Qt::Vertical);
    view->resize(3 * 120 + view->verticalScrollBar()->sizeHint().width() + 10, 2 * 89 + 20);
    view->doLayout();
    QCOMPARE(view->verticalScrollBar()->value(), 0);
    // An angle delta of 120 is one notch of an ordinary wheel, and a negative one turns towards
    // the user. One notch must move one row, from 0 to 1.
    QWheelEvent down(QPointF(20, 20), view->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->viewport(), &down);
    QCOMPARE(view->verticalScrollBar()->value(), 1);
    // A delta of 3, as fine-grained devices send, is far below a notch. It points upwards, so
    // rounding it up to a whole row would bring the value back to 0.
    QWheelEvent tiny(QPointF(20, 20), view->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 3), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->viewport(), &tiny);
    QCOMPARE(view->verticalScrollBar()->value(), 1);
}

// Jobs in the thread pool can outlast the view that asked for them. The test deletes the dock in
// the middle of such a load and then lets the results arrive.
void TestDockWidgetTourBrowser::thumbnailJobsAndDeletingTheDock()
{
    DlgPanoMainWindow *w = makeWindow(12);
    DockWidgetTourBrowser *dock = browser(w);
    PanoThumbnailView *view = dock->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    // Pictures arrive from the pool; a node without image shows the plain stand-by.
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(view->allThumbnails.cbegin(), view->allThumbnails.cend(),
                                         [](PanoThumbnail *t) { return !t->image.isNull(); }),
                             10000);
    // All thumbnails have one fixed size, whatever the cell size of the view.
    for (PanoThumbnail *t : view->allThumbnails)
        QCOMPARE(t->image.size(), QSize(190, 125));
    // Many jobs at once, then the dock goes while they run.
    for (int round = 0; round < 5; ++round)
        for (const FhPanoramaNodeSPtr &node : p->nodeList())
            node->emitPreviewUpdated();
    QPointer<DockWidgetTourBrowser> guard(dock);
    delete dock;
    QVERIFY(guard.isNull());
    // Once the pool is idle, any results posted to the main thread are still queued; the event
    // loop is run twice to deliver them with the dock already gone.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The dock only shows the project, so deleting it must leave every node in place.
    QCOMPARE(p->nodeCount(), 12);
}

// Scrolled through a tour longer than the screen, the grid and the strip
// hold thumbnails only for the cells seen last, within the view's bound, and
// every cell on screen shows its picture, again after it was let go.
void TestDockWidgetTourBrowser::thumbnailsKeepToTheirBound_data()
{
    QTest::addColumn<int>("orientation");
    QTest::newRow("grid") << int(Qt::Vertical);
    QTest::newRow("strip") << int(Qt::Horizontal);
}

void TestDockWidgetTourBrowser::thumbnailsKeepToTheirBound()
{
    QFETCH(int, orientation);
    DlgPanoMainWindow *w = makeWindow(20);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    // The bound is lowered to 8 for 20 nodes, so scrolling through has to let thumbnails go.
    view->keptThumbnails = 8;
    view->setOrientation(Qt::Orientation(orientation));
    // The scroll bar and the fixed size depend on the orientation; everything after them is the
    // same for grid and strip.
    const bool grid = orientation == Qt::Vertical;
    QScrollBar *bar = grid ? view->verticalScrollBar() : view->horizontalScrollBar();
    // Fixed, so that the dock's layout keeps it this small.
    if (grid)
        view->setFixedSize(2 * 120 + bar->sizeHint().width() + 10, 2 * 89 + 20);
    else
        view->setFixedSize(3 * 120 + 10, 89 + bar->sizeHint().height() + 5);
    // Asks whether the widget is hidden, not whether the filter passes it, as only cells on screen
    // must have their picture.
    const auto shown = [view]() {
        QList<PanoThumbnail *> list;
        for (PanoThumbnail *t : view->allThumbnails)
            if (!t->isHidden())
                list << t;
        return list;
    };
    // The picture of the node, not the stand-by of one without picture.
    const auto pictured = [view](const QList<PanoThumbnail *> &tiles) {
        // The last condition compares addresses, not pixels: QImage copies share their data, so a
        // tile given the stand-by points to the same bits as emptyThumbnail.
        return std::all_of(tiles.cbegin(), tiles.cend(), [view](PanoThumbnail *t) {
            const FhPanoramaNodeSPtr node = t->node.toStrongRef();
            return node && !t->image.isNull() && !node->isImageNull() && t->image.size() == QSize(190, 125)
                   && t->image.constBits() != std::as_const(view->emptyThumbnail).constBits();
        });
    };
    // Counts over all tiles, hidden ones included, since those are where thumbnails could pile up.
    const auto held = [view]() {
        return std::count_if(view->allThumbnails.cbegin(), view->allThumbnails.cend(),
                             [](PanoThumbnail *t) { return !t->image.isNull(); });
    };
    view->doLayout();
    // Without a range to scroll through, the loop below would visit one position and prove nothing
    // about letting go.
    QVERIFY(bar->maximum() >= 3);
    for (int value = 0; value <= bar->maximum(); ++value) {
        bar->setValue(value);
        view->doLayout();
        QVERIFY(!shown().isEmpty());
        // The cells on screen must number fewer than the bound, or the two demands would clash: a
        // picture in each shown cell, yet no more than 8 held. Two columns over two whole rows and
        // a partial third make 6.
        QVERIFY(shown().size() < view->keptThumbnails);
        QTRY_VERIFY_WITH_TIMEOUT(pictured(shown()), 10000);
        // Checked at every stop and not just at the end, so a passing overshoot fails too and is
        // reported with its position.
        QVERIFY2(held() <= view->keptThumbnails, qPrintable(QStringLiteral("%1 held at %2").arg(held()).arg(value)));
    }
    // Back at the start, the first cells were let go and are made again.
    bar->setValue(0);
    view->doLayout();
    QTRY_VERIFY_WITH_TIMEOUT(pictured(shown()), 10000);
    QVERIFY(held() <= view->keptThumbnails);
}

// An Adobe RGB picture's thumbnail shows the colours its tour shows (sRGB),
// not its raw values.
void TestDockWidgetTourBrowser::wideGamutThumbnailShowsSrgb()
{
    DlgPanoMainWindow *w = makeWindow(0);
    const QColor raw(144, 255, 60);
    QImage pixels(256, 128, QImage::Format_RGB32);
    pixels.fill(raw);
    pixels.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    QVERIFY(pixels.save(tempPath(QStringLiteral("wide.jpg")), "JPG", 95));
    // Qt's own colour transform supplies the expected value, so no converted colour is written
    // down by hand.
    const QColor expected = pixels.colorSpace().transformationToColorSpace(QColorSpace(QColorSpace::SRgb)).map(raw);
    w->loadDroppedFile({tempPath(QStringLiteral("wide.jpg"))});
    PanoThumbnailView *view = browser(w)->thumbnailView;
    // Point (95, 62) is the centre of a 190 by 125 thumbnail. Waiting until it is no longer black
    // keeps an unfilled image from being measured.
    QTRY_VERIFY_WITH_TIMEOUT(view->allThumbnails.size() == 1 && !view->allThumbnails.first()->image.isNull()
                                 && view->allThumbnails.first()->image.pixelColor(95, 62) != QColor(Qt::black),
                             10000);
    // The image is fetched again after this pause, so a thumbnail remade in the meantime is the
    // one measured.
    QTest::qWait(300 * slowdown);
    const QImage shown = view->allThumbnails.first()->image;
    const QColor seen = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    // The distance is the largest difference in any one channel, so an error in a single channel
    // cannot be averaged away.
    const auto off = [](const QColor &a, const QColor &b) {
        return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
    };
    // Makes sure the test can tell the two apart. Raw and expected lie at least 40 apart and the
    // shown colour may be 12 off, so a raw thumbnail would miss by 28 or more. The allowance
    // covers JPEG loss and scaling.
    QVERIFY(off(raw, expected) >= 40);
    QVERIFY2(off(seen, expected) <= 12, qPrintable(QStringLiteral("shown %1, sRGB %2").arg(seen.name(), expected.name())));
    QVERIFY(!FhTest::saveScreenshot(browser(w), QStringLiteral("tourbrowser-wide-gamut")).isEmpty());
}

// Besides saving the pictures, this checks that a tag filter survives the turn from horizontal to
// vertical: the same three tiles must be left in both.
void TestDockWidgetTourBrowser::screenshotsInBothOrientations()
{
    DlgPanoMainWindow *w = makeWindow(8);
    DockWidgetTourBrowser *dock = browser(w);
    const HlvPanoramaProjectSPtr p = w->project();
    for (int i : {1, 2, 5})
        setUserTags(p->nodeAt(i), {QStringLiteral("garden")});
    // The tags were set directly on the nodes, so the dock is told that its tag list is out of
    // date before the filter is used.
    dock->tagsDirty = true;
    settle();
    // Chosen in the filter as the user picks it, so its chip shows.
    dock->tagsFilterWidget->tagAdded(QStringLiteral("garden"));
    // Adding the tag in the widget must reach the project's filter, and not just show a chip.
    QCOMPARE(p->filter()->tags(), QStringList{"garden"});
    QCOMPARE(dock->tagsFilterWidget->chips().size(), 1);
    dock->setFloating(true);
    dock->resize(1000, 260);
    QTRY_COMPARE(dock->thumbnailView->orientation, Qt::Horizontal);
    // (The filter's refresh runs on a timer, which a busy machine fires late.)
    QTRY_COMPARE(tileTitles(dock->thumbnailView->visibleThumbnails), (QStringList{"n1", "n2", "n5"}));
    settle();
    QVERIFY(!FhTest::saveScreenshot(dock, QStringLiteral("tourbrowser-horizontal-filtered")).isEmpty());
    dock->resize(320, 800);
    // The orientation is awaited before the tiles, so the second picture cannot be taken in the
    // old arrangement.
    QTRY_COMPARE(dock->thumbnailView->orientation, Qt::Vertical);
    QTRY_COMPARE(tileTitles(dock->thumbnailView->visibleThumbnails), (QStringList{"n1", "n2", "n5"}));
    settle();
    QVERIFY(!FhTest::saveScreenshot(dock, QStringLiteral("tourbrowser-vertical-filtered")).isEmpty());
}

// The test class is declared in a .cpp file, so its moc output has to be included below, after the
// class definition, or the Q_OBJECT members would be left undefined at link time.
int main(int argc, char **argv)
{
    return runTourBrowserTest<TestDockWidgetTourBrowser>(argc, argv);
}

#include "tst_dockwidgettourbrowser.moc"
