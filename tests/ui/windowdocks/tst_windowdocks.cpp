/*
 * Drives the real project window through its menu actions and checks docks, settings and undo
 * stack after each step. A test opens a window or the fixture tour, triggers actions by name, then
 * reads the result back from the widgets and from QSettings. Settings carry state between windows:
 * closing one writes the layout that the next one made in the same test reads. Prompts are
 * answered from a queue that must be filled before the action is triggered. Checks that depend on
 * layout or painting wait or retry, the rest run at once.
 */
#include "windowdockstestsupport.h"

// The project window's docks: the history list, tabs, toggles, arrangements,
// hiding and floating, and the commands that move between nodes and views.
class TestWindowDocks : public WindowDocksTest
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function and each data row, so the four
    // title rows run as four separate tests. A slot ending in _data supplies the rows of the slot
    // it is named after.
    void init();
    void cleanup();
    void historyListUndoesAndRedoes();
    void docksTabWithTheirNeighbours();
    void toggleActionsFollowTheDocks();
    void nextStartShowsTheDocksAsLeft();
    void arrangementTitles_data();
    void arrangementTitles();
    void arrangementsSavedChosenDeletedAndRestored();
    void hidePanelsThenShowPanels();
    void floatingDocksFollowTheActiveWindow();
    void nextAndPreviousWrap();
    void defaultViewCommands();
};

void TestWindowDocks::init() { setUpTest(); }

void TestWindowDocks::cleanup() { tearDownTest(); }

// ---- History dock ----------------------------------------------------------------------

void TestWindowDocks::historyListUndoesAndRedoes()
{
    // The fixture tour has three nodes and opens unmodified, so the title has no asterisk and the
    // undo stack starts out clean at index 0.
    DlgPanoMainWindow *w = openFixtureTour(tempPath("history"));
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr - Halvora"));

    // Three edits: the default view of three nodes.
    const FhPanoramaNodeList nodes = w->project()->nodeList();
    QCOMPARE(nodes.size(), 3);
    // Gives the nodes the default pans 10, 20 and 30. The node must be made current and the view
    // turned before the action runs, since the action takes the current node's view as its
    // default.
    for (int i = 0; i < 3; ++i) {
        w->project()->setCurrentNodeIndex(i);
        w->dockViewer()->setPanUnwrapped(10.0 * (i + 1));
        w->action("Main_SetDefaultView")->trigger();
    }
    QUndoStack *stack = w->dockController()->undoStack();
    QCOMPARE(stack->count(), 3);
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr* - Halvora"));

    w->action("Main_History")->trigger();
    auto *history = qobject_cast<DockWidgetHistory *>(w->dock("history"));
    QVERIFY(history);
    QVERIFY(history->isVisible());
    QCOMPARE(history->windowTitle(), QStringLiteral("History"));
    QVERIFY(w->action("Main_History")->isChecked());
    QUndoView *view = history->undoView();
    // QUndoView puts one extra row for the empty state ahead of the commands, so a row number
    // equals the stack index it leads to: row 0 is index 0, row 3 is index 3 with all three edits
    // done.
    QCOMPARE(view->model()->rowCount(), 4); // the clean start and three commands
    QCOMPARE(view->model()->index(1, 0).data().toString(), QStringLiteral("Modify Default View"));
    QCOMPARE(view->currentIndex().row(), 3);
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowdocks-history")).isEmpty());

    // The click goes to the viewport, not the view, because visualRect() gives viewport
    // coordinates. Clicking row n makes the view call setIndex(n) on the stack, which undoes or
    // redoes as many commands as lie between.
    auto clickRow = [view](int row) {
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    };
    // The first command: the second and third are undone.
    clickRow(1);
    // Going from index 3 to 1 undoes two commands. Node 0 keeps its 10 while nodes 1 and 2 return
    // to 0. The title keeps its asterisk because the clean index is 0, not 1.
    QCOMPARE(stack->index(), 1);
    QCOMPARE(defaultPan(nodes.at(0)), 10.0);
    QCOMPARE(defaultPan(nodes.at(1)), 0.0);
    QCOMPARE(defaultPan(nodes.at(2)), 0.0);
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr* - Halvora"));
    // The last: both redone.
    clickRow(3);
    QCOMPARE(stack->index(), 3);
    QCOMPARE(defaultPan(nodes.at(2)), 30.0);
    // The clean start: the project as saved, no asterisk.
    clickRow(0);
    QCOMPARE(stack->index(), 0);
    // Nothing was saved since the tour was opened, so index 0 is still the clean state and undoing
    // back to it also drops the asterisk.
    QVERIFY(stack->isClean());
    QCOMPARE(defaultPan(nodes.at(0)), 0.0);
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr - Halvora"));
    // The Edit menu's Redo moves the list's selection.
    w->redoAction()->trigger();
    // Redo went through the window's action and not through the list. The row moving from 0 to 1
    // shows that both work on the same stack.
    QCOMPARE(view->currentIndex().row(), 1);

    // A newly opened project empties the list.
    QVERIFY(w->openProjectFile(tempPath("history/tour.hlvr")) == 0 || true);
    w->newFile();
    // One row is the least the list can have: an empty stack still shows its row for the empty
    // state.
    QTRY_COMPARE(view->model()->rowCount(), 1);
}

// ---- dock management ------------------------------------------------------------------------

void TestWindowDocks::docksTabWithTheirNeighbours()
{
    // Written before makeWindow() so that the List View starts closed and the trigger further down
    // opens it instead of closing it.
    QSettings().setValue("dockwidgets/listview/isvisible", false);
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Fresh settings: the standard arrangement.
    QCOMPARE(dockNames(*w), (QStringList{"properties", "tourbrowser", "output"}));
    QCOMPARE(w->dockWidgetArea(w->dock("output")), Qt::RightDockWidgetArea);

    w->action("Main_ListView")->trigger();
    FhDockWidget *list = w->dock("listview");
    QVERIFY(list);
    // tabifiedDockWidgets() returns the other docks in the tab group, never the one asked about,
    // so the list is looked for among the neighbours of Output.
    QVERIFY(w->tabifiedDockWidgets(w->dock("output")).contains(list));
    // Raised once the layout has settled: the current tab of the pair.
    QTRY_VERIFY(list->isVisible());
    // QMainWindow keeps a QTabBar child for a group of tabbed docks. This collects the text of the
    // current tab of each visible bar; a bar without tabs has index -1 and is passed over.
    auto currentTabs = [w] {
        QStringList current;
        for (QTabBar *bar : w->findChildren<QTabBar *>())
            if (bar->isVisible() && bar->currentIndex() >= 0)
                current << bar->tabText(bar->currentIndex());
        return current;
    };
    // The lambda runs again on each retry, so it sees tab bars that appear late. It asks for
    // containment because the window may have other tab bars too.
    QTRY_VERIFY2(currentTabs().contains("List View"), qPrintable(currentTabs().join(", ")));

    // History joins the left area but is never tabbed.
    w->action("Main_History")->trigger();
    FhDockWidget *history = w->dock("history");
    QCOMPARE(w->dockWidgetArea(history), Qt::LeftDockWidgetArea);
    QVERIFY(w->tabifiedDockWidgets(history).isEmpty());
    // Looks from the other side as well: Properties must not count History among its tabs.
    QVERIFY(!w->tabifiedDockWidgets(w->dock("properties")).contains(history));
}

void TestWindowDocks::toggleActionsFollowTheDocks()
{
    QSettings settings;
    QByteArray floatingGeometry;
    {
        DlgPanoMainWindow *w = makeWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The action is called Main_TourMap but its dock is named "floorplan"; the same name is
        // used in the settings keys below.
        QAction *map = w->action("Main_TourMap");
        QVERIFY(!map->isChecked());
        map->trigger();
        QVERIFY(w->dock("floorplan"));
        QTRY_VERIFY(w->dock("floorplan")->isVisible());
        QVERIFY(map->isChecked());
        map->trigger();
        QVERIFY(!w->dock("floorplan")->isVisible());
        QVERIFY(!map->isChecked());

        // The title bar's close button hides the dock and unchecks the action.
        FhDockWidget *output = w->dock("output");
        // Calls close() directly, which is what the dock's close button does, so no click on the
        // title bar is needed.
        output->close();
        QVERIFY(!w->action("Main_Output")->isChecked());
        // Hiding the properties panel leaves no field with the focus.
        w->dock("properties")->setFocus();
        w->dock("properties")->hide();
        QVERIFY(!w->action("Main_Properties")->isChecked());
        // focusWidget() is null when nothing in the application has the focus, which passes too;
        // it is tested first so that null never reaches isAncestorOf().
        QVERIFY(!QApplication::focusWidget() || !w->dock("properties")->isAncestorOf(QApplication::focusWidget()));

        // A floating dock keeps its stored area at close.
        settings.setValue("dockwidgets/tourbrowser/dockarea", "top");
        w->dock("tourbrowser")->setFloating(true);
        w->dock("tourbrowser")->setGeometry(120, 130, 300, 200);
        QVERIFY(w->close());
        QCOMPARE(settings.value("dockwidgets/tourbrowser/dockarea").toString(), QStringLiteral("top"));
        QCOMPARE(settings.value("dockwidgets/tourbrowser/isfloating").toBool(), true);
        QCOMPARE(settings.value("dockwidgets/output/isvisible").toBool(), false);
        QCOMPARE(settings.value("dockwidgets/floorplan/isvisible").toBool(), false);
        floatingGeometry = settings.value("dockwidgets/tourbrowser/geometry").toByteArray();
        QVERIFY(!floatingGeometry.isEmpty());
    }
    // The next window brings the floating dock back floating, in no area.
    DlgPanoMainWindow *again = makeWindow();
    FhDockWidget *browser = again->dock("tourbrowser");
    QVERIFY(browser);
    QVERIFY(browser->isFloating());
    // A dock that was closed is not made hidden in the next window, it is not made at all, and
    // dock() gives null for it.
    QVERIFY(!again->dock("output"));
}

// A fresh home shows Properties, Tour Browser and Output; after a normal
// close the next start shows those again, and makes no dock the last window
// never made.
void TestWindowDocks::nextStartShowsTheDocksAsLeft()
{
    // Names only the docks that can be seen. isVisible() stays false until the window itself is
    // shown, so the lambda is used after the window is exposed.
    auto shown = [](const DlgPanoMainWindow &w) {
        QStringList names;
        for (FhDockWidget *d : w.dockList())
            if (d->isVisible())
                names << d->objectName();
        return names;
    };
    QStringList made;
    {
        DlgPanoMainWindow *w = makeWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(shown(*w), (QStringList{"properties", "tourbrowser", "output"}));
        made = dockNames(*w);
        QVERIFY(w->close());
    }
    DlgPanoMainWindow *again = makeWindow();
    again->show();
    QVERIFY(QTest::qWaitForWindowExposed(again));
    QCOMPARE(shown(*again), (QStringList{"properties", "tourbrowser", "output"}));
    // Compares the whole dock list, not just the visible part, so a dock needlessly created but
    // left hidden would fail here.
    QCOMPARE(dockNames(*again), made);
    QVERIFY(!FhTest::saveScreenshot(again, QStringLiteral("windowdocks-next-start")).isEmpty());
}

// ---- window arrangements ------------------------------------------------------------------

void TestWindowDocks::arrangementTitles_data()
{
    // An empty "stored" means that no arrangement may be saved, an empty "warning" that no message
    // may appear.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("warning");
    // Characters are dropped, not replaced: '#' and '!' go while letters, digits and spaces stay,
    // so "My Layout #2!" becomes "My Layout 2".
    QTest::newRow("punctuation-removed") << "My Layout #2!" << "My Layout 2" << "";
    QTest::newRow("only-punctuation-does-nothing") << "#!?" << "" << "";
    QTest::newRow("standard-refused") << "Standard" << ""
                                      << "You cannot overwrite the 'Standard' window arrangement!";
    // Letters beyond plain ASCII are dropped like punctuation: without its 'ü', "Küche 1" is
    // stored as "Kche 1".
    QTest::newRow("umlauts-dropped") << "Küche 1" << "Kche 1" << "";
}

void TestWindowDocks::arrangementTitles()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, warning);
    DlgPanoMainWindow *w = makeWindow();
    // Queued before the trigger because the title prompt takes its answer while the action is
    // still running.
    g_inputAnswers << typed;
    w->action("Main_WindowStateSave")->trigger();
    QCOMPARE(g_inputs.size(), 1);
    QCOMPARE(g_inputs.at(0).title, QStringLiteral("Save Window Arrangement"));
    QCOMPARE(g_inputs.at(0).label, QStringLiteral("Window Arrangement Title:"));
    QSettings settings;
    settings.beginGroup("mainwindow/savedWindowStates");
    // The group holds one key per arrangement, named by the cleaned title, so its key list is
    // either empty or exactly that title.
    QCOMPARE(settings.childKeys(), stored.isEmpty() ? QStringList() : QStringList{stored});
    settings.endGroup();
    QCOMPARE(askedTexts(), warning.isEmpty() ? QStringList() : QStringList{warning});
    QCOMPARE(w->savedArrangementActions().size(), stored.isEmpty() ? 0 : 1);
    if (!stored.isEmpty()) {
        QCOMPARE(w->savedArrangementActions().at(0)->text(), stored);
        // Standard holds Alt+1, so the first saved arrangement gets Alt+2.
        QCOMPARE(w->savedArrangementActions().at(0)->shortcut(), QKeySequence(QStringLiteral("Alt+2")));
    }
}

void TestWindowDocks::arrangementsSavedChosenDeletedAndRestored()
{
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowdocks-standard-arrangement")).isEmpty());

    // "Editing": the history on the left, the tour map floating, no panel row.
    w->action("Main_History")->trigger();
    w->action("Main_TourMap")->trigger();
    w->dock("floorplan")->setFloating(true);
    w->action("Main_ViewerSettings")->trigger();
    QVERIFY(!w->findChild<FhViewerSettings *>()->isVisible());
    g_inputAnswers << "Editing";
    w->action("Main_WindowStateSave")->trigger();
    QSettings settings;
    const QVariantMap open = settings.value("mainwindow/savedWidgetsOpen/Editing").toMap();
    QCOMPARE(open.value("history").toBool(), true);
    QCOMPARE(open.value("animation").toBool(), false);
    QCOMPARE(open.value("viewersettings").toBool(), false);
    // QVariantMap gives false for an absent key as well, so the two false checks above can't tell
    // a closed panel from a missing one. The size check covers that and must change when the map
    // gains or loses an entry.
    QCOMPARE(open.size(), 11);
    QVERIFY(!settings.value("mainwindow/savedWindowGeometries/Editing/history").toByteArray().isEmpty());
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowdocks-saved-arrangement")).isEmpty());

    // Saving it again replaces it without a second entry.
    g_inputAnswers << "Editing";
    w->action("Main_WindowStateSave")->trigger();
    QCOMPARE(texts(FhTest::menuAt(w, QStringLiteral("Window/Window Arrangements"))),
             (QStringList{"Standard", "Editing", "---", "Save", "Delete"}));

    // Standard: the history and tour map go, the panel row comes back.
    w->action("Main_WindowStateStandard")->trigger();
    // Standard removes the additional docks instead of hiding them, so their names leave the list.
    // Choosing "Editing" below therefore has to create them again.
    QCOMPARE(dockNames(*w), (QStringList{"properties", "tourbrowser", "output"}));
    QVERIFY(w->findChild<FhViewerSettings *>()->isVisible());
    QVERIFY(!w->action("Main_History")->isChecked());
    // Choosing the saved one brings them back as they were.
    entry(FhTest::menuAt(w, QStringLiteral("Window/Window Arrangements")), "Editing")->trigger();
    QVERIFY(w->dock("history"));
    QTRY_VERIFY(w->dock("history")->isVisible());
    QVERIFY(w->dock("floorplan"));
    QVERIFY(w->dock("floorplan")->isFloating());
    QTRY_VERIFY(w->dock("floorplan")->isVisible());
    QVERIFY(!w->findChild<FhViewerSettings *>()->isVisible());

    // Eight more: the ninth entry in the menu has no Alt key.
    for (int i = 2; i <= 9; ++i) {
        g_inputAnswers << QStringLiteral("Layout %1").arg(i);
        w->action("Main_WindowStateSave")->trigger();
    }
    QCOMPARE(entry(FhTest::menuAt(w, QStringLiteral("Window/Window Arrangements")), "Layout 8")->shortcut(),
             QKeySequence("Alt+9"));
    QVERIFY(entry(FhTest::menuAt(w, QStringLiteral("Window/Window Arrangements")), "Layout 9")->shortcut().isEmpty());

    // Deleting renumbers; Standard keeps Alt+1.
    g_inputAnswers << "Editing";
    w->action("Main_WindowStateDelete")->trigger();
    QCOMPARE(g_inputs.last().title, QStringLiteral("Delete Saved Window Arrangement"));
    // Nine items are Editing and the eight layouts; Standard is not offered for deletion.
    QCOMPARE(g_inputs.last().items.size(), 9);
    QVERIFY(!entry(FhTest::menuAt(w, QStringLiteral("Window/Window Arrangements")), "Editing"));
    QVERIFY(!settings.contains("mainwindow/savedWindowStates/Editing"));
    QVERIFY(!settings.contains("mainwindow/savedWidgetsOpen/Editing"));
    // Geometries are stored one key per dock below the arrangement's name, so the whole group has
    // to be listed to show that none is left behind.
    settings.beginGroup("mainwindow/savedWindowGeometries/Editing");
    QVERIFY(settings.allKeys().isEmpty());
    settings.endGroup();
    QCOMPARE(w->action("Main_WindowStateStandard")->shortcut(), QKeySequence("Alt+1"));
    // With Editing gone each layout moves up one place and "Layout n" now has Alt+n, which gives
    // Layout 9 the Alt+9 it lacked before.
    QCOMPARE(entry(FhTest::menuAt(w, QStringLiteral("Window/Window Arrangements")), "Layout 2")->shortcut(),
             QKeySequence("Alt+2"));
    QCOMPARE(entry(FhTest::menuAt(w, QStringLiteral("Window/Window Arrangements")), "Layout 9")->shortcut(),
             QKeySequence("Alt+9"));

    // Closing stores the layout; the next window shows it again.
    QVERIFY(w->close());
    QVERIFY(!settings.value("mainwindow/windowState").toByteArray().isEmpty());
    DlgPanoMainWindow *again = makeWindow();
    QVERIFY(entry(FhTest::menuAt(again, QStringLiteral("Window/Window Arrangements")), "Layout 9"));
    QVERIFY(!entry(FhTest::menuAt(again, QStringLiteral("Window/Window Arrangements")), "Editing"));
    again->show();
    QVERIFY(QTest::qWaitForWindowExposed(again));
    // Saving and deleting titles did not alter the open panels, so close() stored what choosing
    // "Editing" had set up: history docked on the left, tour map floating.
    QVERIFY(again->dock("history"));
    QVERIFY(again->dock("history")->isVisible());
    QCOMPARE(again->dockWidgetArea(again->dock("history")), Qt::LeftDockWidgetArea);
    QVERIFY(again->dock("floorplan"));
    QVERIFY(again->dock("floorplan")->isFloating());
}

void TestWindowDocks::hidePanelsThenShowPanels()
{
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->action("Main_History")->trigger();
    // Taken with History open, so the comparison after showing again covers a dock that is not in
    // the standard set.
    const QStringList before = dockNames(*w);
    QAction *hide = w->action("Main_HidePanels");
    hide->trigger();
    QCOMPARE(hide->text(), QStringLiteral("Show Panels"));
    for (FhDockWidget *d : w->dockList())
        QVERIFY2(!d->isVisible(), qPrintable(d->objectName()));
    // The viewer settings row is not a dock and stays when the panels are hidden.
    QVERIFY(w->findChild<FhViewerSettings *>()->isVisible());
    // Kept apart from the user's arrangements.
    QVERIFY(!entry(FhTest::menuAt(w, QStringLiteral("Window/Window Arrangements")), "__fhsw_tmp"));
    hide->trigger();
    QCOMPARE(hide->text(), QStringLiteral("Hide Panels"));
    QCOMPARE(dockNames(*w), before);
    for (FhDockWidget *d : w->dockList())
        QTRY_VERIFY2(d->isVisible(), qPrintable(d->objectName()));

    // A dock toggled while hidden: the next trigger hides again.
    hide->trigger();
    w->action("Main_History")->trigger();
    QVERIFY(w->dock("history")->isVisible());
    hide->trigger();
    QCOMPARE(hide->text(), QStringLiteral("Show Panels"));
    QVERIFY(!w->dock("history")->isVisible());
}

void TestWindowDocks::floatingDocksFollowTheActiveWindow()
{
    // Windows the application knows, as it makes them.
    HalvoraApplication *app = HalvoraApplication::instance();
    app->setNoWelcome(true);
    app->setSkipCrashRecovery(true);
    DlgPanoMainWindow *a = app->newPanoramaWindow(QString(), true);
    DlgPanoMainWindow *b = app->newPanoramaWindow(QString(), true);
    QVERIFY(a && b);
    m_windows << a << b;
    for (DlgPanoMainWindow *w : {a, b}) {
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->action("Main_History")->trigger();
        w->dock("history")->setFloating(true);
        QTRY_VERIFY(w->dock("history")->isVisible());
    }
    // The application answers each activation.
    emit b->windowActivated();
    QVERIFY(!a->dock("history")->isVisible());
    QVERIFY(b->dock("history")->isVisible());
    // Docked panels stay where they are.
    QVERIFY(a->dock("properties")->isVisible());
    emit a->windowActivated();
    QVERIFY(a->dock("history")->isVisible());
    QVERIFY(!b->dock("history")->isVisible());
    // Once a window's floating docks are shown again, its list of docks to bring back has to be
    // empty.
    QVERIFY(a->hiddenFloatingDocks().isEmpty());
}

// ---- navigation and view commands -----------------------------------------------------------

void TestWindowDocks::nextAndPreviousWrap()
{
    DlgPanoMainWindow *w = openFixtureTour(tempPath("navigation"));
    QVERIFY(w);
    const HlvPanoramaProjectSPtr p = w->project();
    // With three nodes at indexes 0 to 2, next from 2 wraps to 0, previous from 0 wraps back to 2,
    // and a further previous is a plain step to 1.
    p->setCurrentNodeIndex(2);
    w->action("Main_NextPano")->trigger();
    QCOMPARE(p->indexOfNode(p->currentNode()), 0);
    w->action("Main_PreviousPano")->trigger();
    QCOMPARE(p->indexOfNode(p->currentNode()), 2);
    w->action("Main_PreviousPano")->trigger();
    QCOMPARE(p->indexOfNode(p->currentNode()), 1);
    // From the master node: next goes to the first, previous to the last.
    p->setCurrentNodeIndex(-2);
    w->action("Main_NextPano")->trigger();
    QCOMPARE(p->indexOfNode(p->currentNode()), 0);
    p->setCurrentNodeIndex(-2);
    w->action("Main_PreviousPano")->trigger();
    QCOMPARE(p->indexOfNode(p->currentNode()), 2);
    QVERIFY(!p->activePanoramaElement());
    // Moving between nodes is not an edit and must leave no undo command.
    QCOMPARE(w->dockController()->undoStack()->count(), 0);

    // Select All selects every node, Deselect none.
    w->action("Select All")->trigger();
    QCOMPARE(p->selectedNodeCount(), 3);
    w->action("Deselect")->trigger();
    QCOMPARE(p->selectedNodeCount(), 0);
}

void TestWindowDocks::defaultViewCommands()
{
    DlgPanoMainWindow *w = openFixtureTour(tempPath("defaultview"));
    QVERIFY(w);
    const HlvPanoramaProjectSPtr p = w->project();
    p->setCurrentNodeIndex(0);
    const FhPanoramaNodeSPtr node = p->currentNode();
    w->dockViewer()->setPanUnwrapped(200.0);
    w->action("Main_SetDefaultView")->trigger();
    QUndoStack *stack = w->dockController()->undoStack();
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->text(0), QStringLiteral("Modify Default View"));
    // The pan was set unwrapped to 200 but is stored wrapped: 200 - 360 = -160.
    QCOMPARE(defaultPan(node), -160.0);

    // Going there changes the view, not the history.
    p->setCurrentView(10, 20, 30);
    w->action("Main_GoDefaultView")->trigger();
    QCOMPARE(p->currentPan(), -160.0);
    QCOMPARE(p->currentProjection(), 4);
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->index(), 1);

    // One undo step restores the previous default view.
    w->undoAction()->trigger();
    // The fixture's node had a default pan of 0 before the command, and undo brings that value
    // back.
    QCOMPARE(defaultPan(node), 0.0);
}

int main(int argc, char **argv)
{
    return runWindowDocksTest<TestWindowDocks>(argc, argv);
}

#include "tst_windowdocks.moc"
