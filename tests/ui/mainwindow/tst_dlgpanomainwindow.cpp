/*
 * Drives real project windows through their actions, keys and settings and checks what docks,
 * menus, tools, the view and the files on disk show afterwards. A case usually writes its settings
 * first, makes a window, shows it and waits until it is exposed, because the window takes its
 * settings at construction or at the first show. Questions and file dialogs are answered from
 * queues that have to be filled before the action that asks. Settings and queues are emptied
 * before each case, but factories, hooks, the shortcut registry and the tile cache belong to the
 * whole process, so a case that changes one puts it back itself.
 */
#include "mainwindowtestsupport.h"
#include "fhskincontroller.h"

// The project window itself: docks, actions, keys, menus, tools, the view
// and the memory budget.
class TestDlgPanoMainWindow : public MainWindowTest
{
    Q_OBJECT

private slots:
    // QTest runs init before and cleanup after each test function, and for a function with data
    // once around every row. A function named like a test with _data at its end supplies that
    // test's rows.
    void init();
    void cleanup();
    void freshWindow();
    void viewReportsInTheStatusBar();
    void storedDockSettingsAtStart();
    void actionTableKeysAndStates();
    void menusInOrder();
    void everyKeyFiresItsOwnAction();
    void skinEditorOfTheCurrentOutput_data();
    void skinEditorOfTheCurrentOutput();
    void skinEditorStaysWithItsProject_data();
    void skinEditorStaysWithItsProject();
    void windowsSkinEditorsCloseWithIt_data();
    void windowsSkinEditorsCloseWithIt();
    void savedArrangementsInTheWindowMenu();
    void toolBarIconsFollowTheWidth_data();
    void toolBarIconsFollowTheWidth();
    void flatInputDisablesFiveTools();
    void windowPlaceAcrossStarts_data();
    void windowPlaceAcrossStarts();
    void viewToolChecksOneToolAction();
    void viewerSettingsRowIsWired();
    void memoryBudget_data();
    void memoryBudget();
    void peakKeepsToTheMemoryBudget_data();
    void peakKeepsToTheMemoryBudget();
    void tourOnlyCommandsFollowTheNodeList();
    void toolPanelSizesFollowTheView_data();
    void toolPanelSizesFollowTheView();
    void viewerFrameKeepsTheRatio_data();
    void viewerFrameKeepsTheRatio();
    void customColorsReachTheColorDialog();
    void floatImageShowsTheExposureSlider();
    void fetchedTitlesFillOnlyEmptyTitles_data();
    void fetchedTitlesFillOnlyEmptyTitles();
    void welcomeScreenOffChecksForUpdates();
    void activationIsAnnounced();
};

// Settings are wiped here, so a case has to write its own after this and, where the window reads
// them at construction, before makeWindow.
void TestDlgPanoMainWindow::init() { setUpTest(); }

// Deletes the windows that are still alive. One that was closed has deleted itself and left a null
// QPointer, which is passed over.
void TestDlgPanoMainWindow::cleanup() { tearDownTest(); }

void TestDlgPanoMainWindow::freshWindow()
{
    DlgPanoMainWindow *w = makeWindow();
    QCOMPARE(w->windowTitle(), QStringLiteral("Halvora 7.0.7 - x64"));
    QVERIFY(w->windowFilePath().isEmpty());
    QVERIFY(!w->isVisible());
    // The constructor opens the docks whose visibility defaults to true.
    QStringList made;
    for (FhDockWidget *d : w->dockList())
        made << d->objectName();
    QCOMPARE(made, (QStringList{"properties", "tourbrowser", "overview", "output", "listview"}));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->statusText(), QStringLiteral("-"));
    QVERIFY(!w->progressBar().barWidget()->isVisible());
    QVERIFY(!w->progressBar().labelWidget()->isVisible());
    QCOMPARE(w->progressBar().labelWidget()->width(), 250);
    QVERIFY(w->findChild<FhViewerSettings *>()->isVisible());
    QVERIFY(!w->findChild<FhVideoPanoControls *>()->isVisible());
    QVERIFY(w->action("Main_ViewerSettings")->isChecked());
    // Read again because the first show changes the list: the constructor's five docks become
    // three, without overview and listview.
    QStringList open;
    for (FhDockWidget *d : w->dockList())
        open << d->objectName();
    // Fresh settings hold no layout, so the first show applies the standard one.
    QCOMPARE(open, (QStringList{"properties", "tourbrowser", "output"}));
    // Alone in its area, so not behind another tab.
    QVERIFY(w->action("Main_TourBrowser")->isChecked());
    QVERIFY(!w->action("Main_History")->isChecked());
    // A closed window therefore deletes itself once the event loop runs, so tests that close one
    // must not use a plain pointer to it afterwards.
    QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(w->dockOptions(),
             QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks | QMainWindow::GroupedDragging);
    // Building and showing the window must not count as an edit: the stack is clean and empty and
    // the project still passes as untouched.
    QVERIFY(w->dockController()->undoStack()->isClean());
    QCOMPARE(w->dockController()->undoStack()->count(), 0);
    QVERIFY(w->isUntouched());
    QCOMPARE(w->project()->currentPan(), 20.0);
    QCOMPARE(w->project()->currentFov(), 120.0);

    // A dock toggle opens a kind on first use, empty until its own panel comes.
    w->action("Main_History")->trigger();
    QVERIFY(w->dock("history"));
    QCOMPARE(w->dock("history")->windowTitle(), QStringLiteral("History"));
    QVERIFY(w->dock("history")->isVisible());
    QCOMPARE(w->dockWidgetArea(w->dock("history")), Qt::LeftDockWidgetArea);
    // The action was found checked above, so one trigger switches it off and the row goes.
    w->action("Main_ViewerSettings")->trigger();
    QVERIFY(!w->findChild<FhViewerSettings *>()->isVisible());
}

void TestDlgPanoMainWindow::viewReportsInTheStatusBar()
{
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The test plays the loading view: it reports through the view's own progress object, step 3
    // of 4, without any image being loaded.
    const FhProgressSPtr sink = w->dockViewer()->progress();
    QVERIFY(sink);
    sink->setLabel(QStringLiteral("Loading node images"));
    sink->setMaximum(4);
    sink->start();
    sink->setValue(3);
    // The refresh tick carries what the view reports into the status bar.
    QTRY_VERIFY(w->progressBar().barWidget()->isVisible());
    QTRY_COMPARE(w->progressBar().labelWidget()->text(), QStringLiteral("Loading node images"));
    QTRY_COMPARE(w->progressBar().barWidget()->value(), 3);
    // No waiting is needed here, since the value of 3 has already arrived in the bar and the
    // maximum was set before it.
    QCOMPARE(w->progressBar().barWidget()->maximum(), 4);
    FhTest::saveScreenshot(w->statusBar(), QStringLiteral("mainwindow-statusbar-view-progress"));
    sink->stop();
    QTRY_VERIFY(!w->progressBar().barWidget()->isVisible());
    // Checked at once after the wait for the bar, so the label has to disappear together with it
    // and not a refresh later.
    QVERIFY(!w->progressBar().labelWidget()->isVisible());
}

void TestDlgPanoMainWindow::storedDockSettingsAtStart()
{
    QSettings settings;
    // Each key differs from what a fresh window does: floorplan is switched on, listview and the
    // viewer settings row are switched off, and output gets an area name that does not exist.
    settings.setValue("dockwidgets/floorplan/isvisible", true);
    settings.setValue("dockwidgets/floorplan/dockarea", "left");
    settings.setValue("dockwidgets/listview/isvisible", false);
    settings.setValue("dockwidgets/output/dockarea", "nowhere");
    settings.setValue("dockwidgets/viewersettings/isvisible", false);
    // A stored layout that names none of the docks, so the first show
    // keeps them where the stored places put them.
    settings.setValue("mainwindow/windowState", QMainWindow().saveState());
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QStringList open;
    for (FhDockWidget *d : w->dockList())
        open << d->objectName();
    // The default docks with the stored changes applied: floorplan comes in after tourbrowser and
    // listview is left out. The comparison covers the order as well.
    QCOMPARE(open, (QStringList{"properties", "tourbrowser", "floorplan", "overview", "output"}));
    QCOMPARE(w->dockWidgetArea(w->dock("floorplan")), Qt::LeftDockWidgetArea);
    // An unknown area name does not lose the dock. It is made and listed, but placed in no area of
    // the window.
    QCOMPARE(w->dockWidgetArea(w->dock("output")), Qt::NoDockWidgetArea);
    QVERIFY(!w->findChild<FhViewerSettings *>()->isVisible());
    QVERIFY(!w->action("Main_ViewerSettings")->isChecked());
    // Closing (nothing to ask about) stores where the docks are for the next window.
    QVERIFY(w->close());
    QVERIFY(g_asked.isEmpty());
    // QSettings objects for the same store share their data within a process, so the object made
    // at the top sees what the closing window wrote.
    QCOMPARE(settings.value("dockwidgets/floorplan/dockarea").toString(), QStringLiteral("left"));
    // The test stored nothing for tourbrowser, so both of its values can only come from the close.
    QCOMPARE(settings.value("dockwidgets/tourbrowser/dockarea").toString(), QStringLiteral("bottom"));
    QCOMPARE(settings.value("dockwidgets/tourbrowser/isvisible").toBool(), true);
    QCOMPARE(settings.value("dockwidgets/viewersettings/isvisible").toBool(), false);
}

void TestDlgPanoMainWindow::actionTableKeysAndStates()
{
    DlgPanoMainWindow *w = makeWindow();
    int withRegistry = 0;
    // Counts only actions that carry a registryId; others that were added to the window do not
    // matter here.
    for (QAction *a : w->actions())
        if (!a->property("registryId").toString().isEmpty())
            ++withRegistry;
    // The number has to be changed together with the action table whenever an entry with a
    // registryId comes or goes.
    QCOMPARE(withRegistry, 72);
    QCOMPARE(w->action("Main_NewProject")->text(), QStringLiteral("&New Project"));
    QCOMPARE(w->action("Main_NewProject")->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    QCOMPARE(w->action("Main_NewProject")->toolTip(), QStringLiteral("Create a new project"));
    QCOMPARE(w->action("Main_NewProject")->statusTip(), QStringLiteral("Create a new project"));
    QCOMPARE(w->action("Main_SaveProjectAs")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    QCOMPARE(w->action("Main_ElementPatches")->shortcut(), QKeySequence(Qt::Key_A));
    QCOMPARE(w->action("Main_ElementWebElements")->shortcut(), QKeySequence(Qt::Key_W));
    QCOMPARE(w->action("Main_CloseWindow")->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
    // The registry replaces the built-in keys, also with none.
    QVERIFY(w->action("Main_Help")->shortcut().isEmpty());
    QCOMPARE(w->action("Main_AnimationMute")->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
    QCOMPARE(w->action("Select All")->shortcut(), QKeySequence(QKeySequence::SelectAll));
    // Undo takes the platform's whole list of keys, not just the first, so the lists are compared.
    QCOMPARE(w->undoAction()->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));

    QAction *generate = w->action("Main_GenerateOutput");
    QCOMPARE(generate->text(), QStringLiteral("Generate Output"));
    // Without a parent this action is not found by a search through the window's children, which
    // is why allActions adds it by name.
    QVERIFY(!generate->parent());
    QCOMPARE(generate->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+G")));

    QVERIFY(w->toolAction(ToolSelect)->isChecked());
    // QVERIFY2 prints the key, so a failure in the loop tells which of the actions was enabled.
    for (const char *key : {"Main_AnimationMute", "Main_AnimationToggleProjections", "Main_AnimationToggleAdditional"})
        QVERIFY2(!w->action(key)->isEnabled(), key);
    // On macOS the roles decide which entries move into the application menu, whatever their texts
    // say.
    QCOMPARE(w->action("Main_Settings")->menuRole(), QAction::PreferencesRole);
    QCOMPARE(w->action("Main_ExitApplication")->menuRole(), QAction::QuitRole);
    // "animation/repeat" 0 by default: Current Clip.
    QVERIFY(w->action("Main_AnimationRepeatCurrent")->isChecked());

    // Close Window has its key but lives in no menu or tool bar.
    QVERIFY(w->action("Main_CloseWindow")->associatedObjects().isEmpty());
}

// Every action of the window, those that are no child of it too.
// The nine tool actions, by tool number.
QList<QAction *> toolActions(DlgPanoMainWindow *w)
{
    QList<QAction *> tools;
    // The position in the list equals the tool number. The bound has to grow with a new tool, or
    // the tests that walk this list pass it by.
    for (int tool = 0; tool < 9; ++tool)
        tools << w->toolAction(tool);
    return tools;
}

// Gathers the actions in three steps: children at any depth, those merely added to the window, and
// the parentless Generate Output. Each step checks for what is already there, since an action
// listed twice could look like two actions with one key.
QList<QAction *> allActions(DlgPanoMainWindow *w)
{
    QList<QAction *> all = w->findChildren<QAction *>();
    for (QAction *a : w->actions())
        if (!all.contains(a))
            all << a;
    if (!all.contains(w->action("Main_GenerateOutput")))
        all << w->action("Main_GenerateOutput");
    return all;
}

// Gives the keys that more than one action claims, as text. The portable form reads the same on
// every platform, which keeps failure messages comparable; an empty list is the good result.
QStringList sharedKeyTexts(DlgPanoMainWindow *w)
{
    QStringList texts;
    for (const QKeySequence &key : fhSharedKeys(allActions(w)))
        texts << key.toString(QKeySequence::PortableText);
    return texts;
}

void TestDlgPanoMainWindow::everyKeyFiresItsOwnAction()
{
    const QString image = tempPath("keys.jpg");
    // The picture is needed further down, where dropping it gives the undo stack a command to take
    // back.
    QVERIFY(writeImage(image, Qt::green));
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->activateWindow();
    // Window shortcuts fire only in the active window, so being exposed is not enough for the key
    // clicks that follow.
    QVERIFY(QTest::qWaitForWindowActive(w));
    QVERIFY2(sharedKeyTexts(w).isEmpty(), qPrintable(sharedKeyTexts(w).join(", ")));
    FhTest::saveScreenshot(w, QStringLiteral("mainwindow-default-keys"));

    // Ctrl+Shift+A is Add Panorama(s)'s, not also Deselect's: its dialog opens.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    // Qt triggers neither action when two share a key, so exactly one request shows that the chord
    // belongs to one action alone.
    QCOMPARE(g_dialogs->requests.size(), 1);
    QCOMPARE(g_dialogs->requests.first().caption, QStringLiteral("Add Panoramas"));

    // Redo answers Ctrl+Y as well as Ctrl+Shift+Z.
    w->loadDroppedFile({image});
    QUndoStack *stack = w->dockController()->undoStack();
    // The index counts the applied commands: if it is 1 after the drop, undo makes it 0 and redo
    // makes it 1 again. Each redo key is tried after an undo of its own.
    const int done = stack->index();
    QVERIFY(stack->canUndo());
    QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(stack->index(), done - 1);
    QTest::keyClick(w, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(stack->index(), done);
    QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(stack->index(), done);

    // A table the user edited and saved: the window's own key gives way.
    FhGlobalShortcuts &registry = DlgPanoMainWindow::shortcutRegistry();
    // The hook stands in for the dialog: it edits and saves the table as a user would and returns
    // true for accepted. New Project deliberately takes a key that redo holds as well.
    DlgPanoMainWindow::setSettingsDialogHook([&registry](DlgPanoMainWindow &) {
        registry.setSequence(QStringLiteral("Main_NewProject"), QKeySequence(QStringLiteral("Ctrl+Y")));
        registry.saveSettings();
        return true;
    });
    w->action("Main_Settings")->trigger();
    // The hook is set for the class and not for this window, so it would otherwise still run when
    // a later case opens the Settings.
    DlgPanoMainWindow::setSettingsDialogHook({});
    QCOMPARE(w->action("Main_NewProject")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Y")));
    // Only the contested key leaves redo; Ctrl+Shift+Z has to stay, so the command can still be
    // reached from the keyboard.
    QVERIFY(!w->redoAction()->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Y"))));
    QVERIFY(w->redoAction()->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Shift+Z"))));
    QVERIFY2(sharedKeyTexts(w).isEmpty(), qPrintable(sharedKeyTexts(w).join(", ")));
    // The registry belongs to the application and outlives the window. Clearing the settings
    // before the next case would not take this key out of its memory, so it is put back and saved
    // here.
    registry.restoreDefault(QStringLiteral("Main_NewProject"));
    registry.saveSettings();
}

void TestDlgPanoMainWindow::skinEditorOfTheCurrentOutput_data()
{
    QTest::addColumn<bool>("builtIn");
    QTest::newRow("built-in-skin-opens-as-a-copy") << true;
    QTest::newRow("project-skin-opens-itself") << false;
}

// Tools > Skin Editor (Current Output) on a saved project: the editor shows
// the output's skin; saving keeps the output's reference as it was written
// (relative to the project), and a built-in skin is saved under a new name.
void TestDlgPanoMainWindow::skinEditorOfTheCurrentOutput()
{
    QFETCH(bool, builtIn);
    QTemporaryDir folder;
    const QString image = folder.filePath("pano.jpg");
    QVERIFY(writeImage(image, Qt::darkGreen));
    const QString builtInCopy = skinDir(false).absoluteFilePath("venis.fhsk");
    QVERIFY2(QFileInfo::exists(builtInCopy), qPrintable(builtInCopy));
    // Only the project row has a skin beside the project. The other row has to find the skin by
    // its bare name in the program's skin folder.
    if (!builtIn)
        QVERIFY(QFile::copy(builtInCopy, folder.filePath("own.fhsk")));
    // $d stands for the project's folder. In the project row this same text is expected in the
    // file after saving, so a reference rewritten as an absolute path would fail.
    const QString reference = builtIn ? QStringLiteral("venis.fhsk") : QStringLiteral("$d/own.fhsk");
    const QString file = folder.filePath("tour.hlvr");
    {
        // The inner block ends the life of the file object, which writes out its buffer and closes
        // it before the window opens the project.
        QFile project(file);
        QVERIFY(project.open(QIODevice::WriteOnly));
        project.write(QStringLiteral(
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" rev=\"20014\">"
                          "<panorama><id>node1</id><input><type>equirectangular</type><filename>pano.jpg</filename>"
                          "</input><viewingparameter/><output><htmlcss><filename>web/pano.xml</filename>"
                          "<skinfile>%1</skinfile><html><filename>web/index.html</filename></html></htmlcss>"
                          "</output></panorama></halvoraconfig>\n")
                          .arg(reference)
                          .toUtf8());
    }
    // The output dock and skin editor as window mode registers them.
    DialogSkin2::installFactory();
    DockWidgetOutput::registerDock({});
    // Declared before the guard that refers to it, since locals are destroyed in reverse order and
    // the guard still needs the pointer. If the editor is already gone the pointer is null and the
    // delete does nothing.
    QPointer<DialogSkin2> opened;
    // Both registrations last for the whole process, so they are taken back on every way out, also
    // when a failed check returns early.
    const auto restore = qScopeGuard([&opened] {
        FhDockFactory::registerDock(QStringLiteral("output"), {});
        FhSkinEditorWindow::setFactory({});
        delete opened.data();
    });
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->openProjectFile(file), 0);
    QVERIFY(w->dock("output"));
    w->action("Main_SkinEditorOutput")->trigger();
    DialogSkin2 *editor = nullptr;
    // The editor is a window of its own, so it is looked for among the top-level widgets. The
    // search is repeated until a visible one turns up and yields null until then.
    QTRY_VERIFY((editor = [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *e = qobject_cast<DialogSkin2 *>(top); e && e->isVisible())
                return e;
        // The cast is needed because both returns of the lambda must have the same type for it to
        // be deduced.
        return static_cast<DialogSkin2 *>(nullptr);
    }()));
    // Handed to the guard from here on, so a failing check below does not leave the editor open
    // for the next case.
    opened = editor;
    // A root with children shows that the skin's content was loaded, not merely that an empty
    // editor came up.
    QVERIFY(editor->views().skinModel->root && !editor->views().skinModel->root->children.isEmpty());
    FhTest::saveScreenshot(editor, builtIn ? QStringLiteral("skineditor-output-builtin-skin")
                                           : QStringLiteral("skineditor-output-project-skin"));
    if (builtIn) {
        // Without a file name the editor has nowhere to save to, which is what makes it ask for a
        // new name below.
        QVERIFY2(editor->currentSkinFile().isEmpty(), qPrintable(editor->currentSkinFile()));
    } else {
        // Canonical paths are compared so that a temporary folder reached through a link still
        // counts as the same place.
        QCOMPARE(QFileInfo(editor->currentSkinFile()).canonicalFilePath(),
                 QFileInfo(folder.filePath("own.fhsk")).canonicalFilePath());
    }
    const QString saveAs = folder.filePath("mine.fhsk");
    // Forgets earlier requests so that the count below concerns this save alone.
    g_dialogs->requests.clear();
    g_dialogs->answers << saveAs;
    QVERIFY(editor->saveFile());
    // The answer is queued in both rows but used only for the built-in skin. The project's skin
    // has its file and is saved without asking; the answer left over is cleared before the next
    // case.
    QCOMPARE(g_dialogs->requests.size(), builtIn ? 1 : 0);
    editor->accept();
    // The built-in skin's copy is the output's skin now, relative to the project.
    QVERIFY(w->saveFile());
    // Read back from disk and not from the window, as the point is how the reference is written.
    const QDomDocument doc = readXml(file);
    const QString stored = doc.documentElement().firstChildElement("panorama").firstChildElement("output")
                               .firstChildElement("htmlcss").firstChildElement("skinfile").text();
    // The built-in row goes from venis.fhsk to $d/mine.fhsk, the project row keeps $d/own.fhsk.
    QCOMPARE(stored, builtIn ? QStringLiteral("$d/mine.fhsk") : reference);
    QVERIFY(QFileInfo::exists(builtInCopy));
}

void TestDlgPanoMainWindow::skinEditorStaysWithItsProject_data()
{
    QTest::addColumn<bool>("otherProject"); // else the same project saved under another name
    QTest::newRow("another-project-opened-closes-the-editor") << true;
    QTest::newRow("project-saved-as-keeps-the-editor") << false;
}

// An output skin editor stays bound to the project and output it was
// opened for: opening another project closes an untouched editor and leaves
// that project's skin as it was; a Save As of its own project keeps it, and
// its saved skin still goes to the output.
void TestDlgPanoMainWindow::skinEditorStaysWithItsProject()
{
    QFETCH(bool, otherProject);
    QTemporaryDir folder;
    const auto projectText = [](const QString &skin) {
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" rev=\"20014\">"
                              "<panorama><id>node1</id><input><type>equirectangular</type><filename>pano.jpg</filename>"
                              "</input><viewingparameter/><output><htmlcss><filename>web/pano.xml</filename>"
                              "<skinfile>%1</skinfile><html><filename>web/index.html</filename></html></htmlcss>"
                              "</output></panorama></halvoraconfig>\n")
            .arg(skin)
            .toUtf8();
    };
    const QString builtInCopy = skinDir(false).absoluteFilePath("venis.fhsk");
    QStringList files;
    // Both folders hold the same file names and the same project text, so the skin reference reads
    // alike in the two projects while it means different files.
    for (const char *name : {"first", "second"}) {
        const QString sub = folder.filePath(QLatin1String(name));
        QVERIFY(QDir().mkpath(sub));
        QVERIFY(writeImage(sub + "/pano.jpg", Qt::darkGreen));
        QVERIFY(QFile::copy(builtInCopy, sub + "/own.fhsk"));
        QFile project(sub + "/tour.hlvr");
        QVERIFY(project.open(QIODevice::WriteOnly));
        project.write(projectText(QStringLiteral("$d/own.fhsk")));
        files << project.fileName();
    }
    DialogSkin2::installFactory();
    DockWidgetOutput::registerDock({});
    // A QPointer, because opening the other project may delete the editor and the checks below
    // then have to see null.
    QPointer<DialogSkin2> opened;
    const auto restore = qScopeGuard([&opened] {
        FhDockFactory::registerDock(QStringLiteral("output"), {});
        FhSkinEditorWindow::setFactory({});
        delete opened.data();
    });
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->openProjectFile(files.at(0)), 0);
    w->action("Main_SkinEditorOutput")->trigger();
    QTRY_VERIFY((opened = [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *e = qobject_cast<DialogSkin2 *>(top); e && e->isVisible())
                return e;
        return static_cast<DialogSkin2 *>(nullptr);
    }()));
    FhTest::saveScreenshot(opened, QStringLiteral("skineditor-bound-to-its-project"));
    // Reads the skin from the project file, whereas outputSkin below asks the project in memory.
    // The two agree only after a save.
    const auto storedSkin = [](const QString &file) {
        return readXml(file).documentElement().firstChildElement("panorama").firstChildElement("output")
            .firstChildElement("htmlcss").firstChildElement("skinfile").text();
    };
    const auto outputSkin = [w] {
        auto *web = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(
            w->project()->masterNode()->config()->output()->items().value(0));
        // A project whose first output is no web output gives this text, so the comparison fails
        // with a readable message and no null pointer is used.
        return web ? web->skinFile() : QStringLiteral("<no web output>");
    };

    if (otherProject) {
        QCOMPARE(w->openProjectFile(files.at(1)), 0);
        // The untouched editor of the first project is closed without a question.
        QVERIFY(!opened || !opened->isVisible());
        if (opened && opened->isVisible())
            opened->accept();
        QCOMPARE(outputSkin(), QStringLiteral("$d/own.fhsk"));
        // Closing the editor must not leave an edit in the project that has just been opened.
        QCOMPARE(w->dockController()->undoStack()->count(), 0);
        QVERIFY(w->saveFile());
        // Saving brings the state in memory to disk, so a skin carried over from the first project
        // would show up here.
        QCOMPARE(storedSkin(files.at(1)), QStringLiteral("$d/own.fhsk"));
        return;
    }
    // Saved under another name in the same folder: the editor stays, and a
    // skin saved in it under a new name becomes the output's.
    const QString renamed = QFileInfo(files.at(0)).absolutePath() + "/renamed.hlvr";
    // Two queues are in play: this one answers the project's own save dialog, while the editor's
    // dialog takes its answer from g_dialogs.
    g_saveAnswers << renamed;
    QCOMPARE(w->saveAsFile(), 0);
    QVERIFY(opened && opened->isVisible());
    g_dialogs->answers << QFileInfo(files.at(0)).absolutePath() + "/mine.fhsk";
    QCOMPARE(opened->saveAsFile(), 0);
    opened->accept();
    // The reference stays relative because the skin was saved in the folder of the renamed
    // project, which is also that of the first one.
    QCOMPARE(outputSkin(), QStringLiteral("$d/mine.fhsk"));
}

void TestDlgPanoMainWindow::windowsSkinEditorsCloseWithIt_data()
{
    // The button travels as an int and is turned back into one where it is queued.
    QTest::addColumn<int>("answer"); // to the editor's unsaved-changes question
    QTest::newRow("discard-closes-both") << int(FhAsker::Discard);
    QTest::newRow("cancel-keeps-both") << int(FhAsker::Cancel);
}

// The skin editors the window opened (the Tools menu's, a recovered one)
// close with it by File > Exit, each asked about its unsaved work first; a
// Cancel there keeps the window and the editor. They used to stay open, and
// with them the program, after the window had gone.
void TestDlgPanoMainWindow::windowsSkinEditorsCloseWithIt()
{
    QFETCH(int, answer);
    DialogSkin2::installFactory();
    // No output dock is registered in this case, so the skin editor factory is all there is to
    // take back.
    const auto restore = qScopeGuard([] { FhSkinEditorWindow::setFactory({}); });
    // A QPointer, since in the discard row the window deletes itself in the middle of the test.
    QPointer<DlgPanoMainWindow> w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->openSkinEditor(true);
    QCOMPARE(w->skinEditors().size(), 1);
    QPointer<DialogSkin2> editor = qobject_cast<DialogSkin2 *>(w->skinEditors().first().data());
    QVERIFY(editor && editor->isVisible());
    // Removes the editor that the cancel row leaves open; after a discard that deleted it, this
    // does nothing.
    const auto gone = qScopeGuard([&editor] { delete editor.data(); });
    // Gives the editor unsaved work. Without an edit there would be nothing to ask about and the
    // queued answer would not be used.
    editor->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 5, 5, 20, 20);
    FhTest::saveScreenshot(editor, QStringLiteral("skineditor-of-the-window-before-exit"));
    // Queued before the trigger, because the question is asked and answered while the action still
    // runs.
    g_answers << FhAsker::Button(answer);
    w->action("Main_ExitApplication")->trigger();
    QCOMPARE(g_asked.size(), 1); // the project has nothing unsaved
    QCOMPARE(g_asked.first().title, QStringLiteral("Skin Editor: Unsaved changes"));
    if (answer == FhAsker::Discard) {
        // Waits, because a window that deletes itself on close is destroyed only when the event
        // loop comes round.
        QTRY_VERIFY(!w);
        QVERIFY(!editor || !editor->isVisible());
        return;
    }
    QVERIFY(w && w->isVisible());
    QVERIFY(editor && editor->isVisible());
    QVERIFY(editor->isWindowModified());
    // After the cancel the rectangle is still unsaved. A clean stack lets the editor go at the end
    // without unsaved work.
    editor->views().undoStack->setClean();
}

void TestDlgPanoMainWindow::menusInOrder()
{
    DlgPanoMainWindow *w = makeWindow();
    QStringList titles;
    for (QAction *a : w->menuBar()->actions())
        titles << (a->isSeparator() ? QStringLiteral("---") : a->text());
    // Titles and order both count, and the separator in front of Help appears as three dashes.
    QCOMPARE(titles, (QStringList{"&File", "&Edit", "E&lements", "&Tools", "T&our", "&Animation", "&Cloud",
                                  "&Window", "---", "&Help"}));
    QCOMPARE(texts(FhTest::menuAt(w, QStringLiteral("File"))),
             (QStringList{"&New Project", "&Open Project...", "&Save", "Save Project As...",
                          "Save Project with Assets...", "Recent Projects", "---", "Add Panorama(s)...",
                          "Add Project...", "---", "Save as Default", "Reset Default", "Save as Droplet...", "---",
                          "Import Panotour Pro Project...", "---", "Settings...", "---", "E&xit"}));
    QCOMPARE(texts(FhTest::menuAt(w, QStringLiteral("Elements"))),
             (QStringList{"Panorama", "Patches", "Point Hotspots", "Polygon Hotspots", "Sounds", "Images", "Videos",
                          "Web Elements", "Lens Flares"}));
    QStringList window = texts(FhTest::menuAt(w, QStringLiteral("Window")));
    // The Window menu is checked in three pieces: entries 0 to 2 are the arrangement commands, 3
    // to 13 the eleven dock toggles, and from 14 on the list of open windows. A new toggle moves
    // the last piece, so the 11 and the 14 change together.
    QCOMPARE(window.mid(3, 11), (QStringList{"Animation", "Batch Processing", "Google Street View", "History",
                                             "List View", "Output", "Overview", "Properties", "Tour Browser",
                                             "Tour Map", "Viewer Settings"}));
    QCOMPARE(texts(FhTest::menuAt(w, QStringLiteral("Tour/Automatic Linking"))),
             (QStringList{"Sequential", "Closest Nodes", "From Current Node", "Complete"}));
    // The menus the action table places its entries in, with their groups and submenus.
    QCOMPARE(texts(FhTest::menuAt(w, QStringLiteral("Edit"))).mid(2),
             (QStringList{"---", "Go to Default View", "Set Default View", "---", "Select All", "Deselect"}));
    QCOMPARE(texts(FhTest::menuAt(w, QStringLiteral("Tools"))),
             (QStringList{"Skin Editor", "Skin Editor (Current Output)", "Quick Share", "Integrated Web Server", "---",
                          "Generate Output"}));
    QCOMPARE(texts(FhTest::menuAt(w, QStringLiteral("Tour"))),
             (QStringList{"Next Panorama", "Previous Panorama", "---", "Add Panorama", "Edit Master Node", "---",
                          "Automatic Linking", "---", "Remove All Links"}));
    QCOMPARE(texts(FhTest::menuAt(w, QStringLiteral("Animation"))),
             (QStringList{"Play/Pause", "Begin", "End", "Loop", "---", "Add Track", "Remove Track", "---", "Mute",
                          "---", "Frame Overlays", "Overlay Colors", "---", "Toggle Projections Track",
                          "Toggle Additional Tracks"}));
    QCOMPARE(texts(FhTest::menuAt(w, QStringLiteral("Cloud"))),
             (QStringList{"Cloud Browser", "Cloud Dashboard", "Log In", "Log Out"}));
    QCOMPARE(window.first(3), (QStringList{"Window Arrangements", "Hide Panels", "---"}));
    QCOMPARE(window.mid(14), (QStringList{"---", "Open Windows"}));
    QCOMPARE(texts(FhTest::menuAt(w, QStringLiteral("Help"))),
             (QStringList{"About Halvora", "&Help", "Video Tutorials", "Check for Updates", "Create Support Package"}));
    // A fresh store has no recent projects.
    QVERIFY(!FhTest::menuAt(w, QStringLiteral("File/Recent Projects"))->isEnabled());
    QVERIFY(FhTest::menuAt(w, QStringLiteral("File/Recent Projects"))->actions().isEmpty());

    // Open Windows lists visible titled windows, the window itself too.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Sending the signal by hand brings the menu up to date without popping it up.
    emit FhTest::menuAt(w, QStringLiteral("Window/Open Windows"))->aboutToShow();
    QVERIFY(texts(FhTest::menuAt(w, QStringLiteral("Window/Open Windows"))).contains(w->windowTitle()));
}

void TestDlgPanoMainWindow::savedArrangementsInTheWindowMenu()
{
    QSettings settings;
    // Three entries are stored, but the one named __fhsw_tmp must not be offered in the menu. The
    // value x is no usable layout; the menu needs only the names.
    settings.setValue("mainwindow/savedWindowStates/a", QByteArray("x"));
    settings.setValue("mainwindow/savedWindowStates/__fhsw_tmp", QByteArray("x"));
    settings.setValue("mainwindow/savedWindowStates/b", QByteArray("x"));
    DlgPanoMainWindow *w = makeWindow();
    QCOMPARE(texts(FhTest::menuAt(w, QStringLiteral("Window/Window Arrangements"))),
             (QStringList{"Standard", "a", "b", "---", "Save", "Delete"}));
    QCOMPARE(w->savedArrangementActions().size(), 2);
    // Standard has Alt+1, so the saved arrangements count on from 2: the one at position 0 gets
    // Alt+2, the one at position 1 gets Alt+3.
    QCOMPARE(w->savedArrangementActions().at(0)->shortcut(), QKeySequence(QStringLiteral("Alt+2")));
    QCOMPARE(w->savedArrangementActions().at(1)->shortcut(), QKeySequence(QStringLiteral("Alt+3")));
    QCOMPARE(w->action("Main_WindowStateStandard")->shortcut(), QKeySequence(QStringLiteral("Alt+1")));
}

void TestDlgPanoMainWindow::toolBarIconsFollowTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("small");
    QTest::addColumn<int>("icon");
    // The first two rows sit on either side of the limit: 1599 still gives 32 and 1600 already
    // gives 50.
    QTest::newRow("1599-gives-32") << 1599 << false << 32;
    QTest::newRow("1600-gives-50") << 1600 << false << 50;
    // At 1700 the width alone would give 50, so this row shows that the small icons setting wins
    // over it.
    QTest::newRow("small-icons-24") << 1700 << true << 24;
}

void TestDlgPanoMainWindow::toolBarIconsFollowTheWidth()
{
    QFETCH(int, width);
    QFETCH(bool, small);
    QFETCH(int, icon);
    QSettings().setValue("toolbar/smallicons", small);
    // The first show takes the stored size.
    QSettings().setValue("mainwindow/sizev6", QSize(width, 900));
    DlgPanoMainWindow *w = makeWindow();
    // Before the show every row has 50, whatever is stored; the size that fits the width comes
    // with showing and resizing.
    QCOMPARE(w->findChild<QToolBar *>(QStringLiteral("maintoolbar"))->iconSize(), QSize(50, 50));
    QCOMPARE(w->findChild<QToolBar *>(QStringLiteral("maintoolbar"))->objectName(), QStringLiteral("maintoolbar"));
    w->resize(width, 900);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The window system may apply a size later than it is asked for, and the icon check makes
    // sense only at the final width.
    QTRY_COMPARE(w->width(), width);
    QCOMPARE(w->findChild<QToolBar *>(QStringLiteral("maintoolbar"))->iconSize(), QSize(icon, icon));
    QVERIFY(w->captionThresholdWidth() > 0);
    // Looks at the tool bar's second direct label, leaving out labels inside its other widgets.
    // The caption is expected blank below the threshold and as Edit: from the threshold on,
    // whichever side the row's width falls.
    QCOMPARE(w->findChild<QToolBar *>(QStringLiteral("maintoolbar"))
                 ->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)
                 .at(1)
                 ->text(),
             width < w->captionThresholdWidth() ? QString() : QStringLiteral("Edit:"));
}

// Each start opens the window where the last one was closed, with its title
// bar on the screen however it was left or stored by an earlier version.
void TestDlgPanoMainWindow::windowPlaceAcrossStarts_data()
{
    QTest::addColumn<QPoint>("closedAt");
    QTest::addColumn<bool>("legacyKeysOnly");
    // The positions are relative to the available screen area. At y 80 the window has to come back
    // to the very same point; at y -95 the title bar would lie above the area and must be brought
    // in.
    QTest::newRow("on-screen-stays-put") << QPoint(120, 80) << false;
    QTest::newRow("title-bar-above-the-screen") << QPoint(40, -95) << false;
    QTest::newRow("stored-position-above-the-screen") << QPoint(40, -95) << true;
}

void TestDlgPanoMainWindow::windowPlaceAcrossStarts()
{
    QFETCH(QPoint, closedAt);
    QFETCH(bool, legacyKeysOnly);
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    // Shift held at the start skips the restore; earlier cases' chords may
    // have left it as the last state the application saw.
    QWidget keys;
    // The release is sent to a throwaway widget, since it only has to update the modifier state
    // the application keeps.
    QTest::keyRelease(&keys, Qt::Key_Shift);
    QCOMPARE(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier, Qt::NoModifier);
    const QSize size(500, 360);
    // This row opens no first window. It writes the position and size keys directly, so the start
    // has nothing else to go by.
    if (legacyKeysOnly) {
        QSettings().setValue("mainwindow/posv6", avail.topLeft() + closedAt);
        QSettings().setValue("mainwindow/sizev6", size);
    } else {
        DlgPanoMainWindow *first = makeWindow();
        first->show();
        QVERIFY(QTest::qWaitForWindowExposed(first));
        first->resize(size);
        first->move(avail.topLeft() + closedAt);
        // move places the frame, title bar included, so the frame's corner is compared. The wait
        // gives the window system time to carry it out before the close stores the place.
        QTRY_COMPARE(first->frameGeometry().topLeft(), avail.topLeft() + closedAt);
        QVERIFY(first->close());
    }
    QPoint placed;
    // The first start may correct the position, the second is remembered and the third has to
    // match it. An offset added at each start, such as the height of a title bar, would show
    // there.
    for (int start = 0; start < 3; ++start) {
        DlgPanoMainWindow *w = makeWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QPoint at = w->frameGeometry().topLeft();
        QVERIFY2(at.y() >= avail.top(), qPrintable(QStringLiteral("title bar at y %1").arg(at.y())));
        // Only a point on the screen has to be met exactly; for the rows above it, any place with
        // a visible title bar will do.
        if (closedAt.y() >= 0)
            QCOMPARE(at, avail.topLeft() + closedAt);
        // No creeping: once placed on the screen the window stays there.
        if (start == 1)
            placed = at;
        else if (start > 1)
            QCOMPARE(at, placed);
        // The close stores the place that the next pass starts from.
        QVERIFY(w->close());
    }
}

void TestDlgPanoMainWindow::flatInputDisablesFiveTools()
{
    DlgPanoMainWindow *w = makeWindow();
    // The signal is sent by hand and the project itself keeps its input type, so just the window's
    // reaction is tested.
    emit w->project()->inputTypeChanged(InputTypeFlat);
    QStringList disabled;
    for (QAction *tool : toolActions(w))
        if (!tool->isEnabled())
            disabled << tool->text();
    // The other four of the nine tools stay usable with a flat image.
    QCOMPARE(disabled, (QStringList{"Patches", "Sounds", "Images", "Videos", "Lens Flares"}));
    emit w->project()->inputTypeChanged(InputTypeCylindrical);
    for (QAction *tool : toolActions(w))
        QVERIFY(tool->isEnabled());
}

void TestDlgPanoMainWindow::viewToolChecksOneToolAction()
{
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Set on the view and not through an action, to see that the window follows the view.
    w->dockViewer()->setViewerTool(ToolPointHotspots);
    QStringList checked;
    for (QAction *tool : toolActions(w))
        if (tool->isChecked())
            checked << tool->text();
    // Comparing the whole list also proves that the tool checked before has been let go.
    QCOMPARE(checked, QStringList{"Point Hotspots"});
    // And the other way: the Elements menu sets the view's tool.
    w->toolAction(ToolWebElements)->trigger();
    QCOMPARE(int(w->dockViewer()->currentTool()), int(ToolWebElements));
    QVERIFY(!w->toolAction(ToolPointHotspots)->isChecked());
    // Its key, pressed in the window.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Goes through the shortcut and not the action, so the key, the action and the view's tool are
    // tested in one chain.
    QTest::keyClick(w, Qt::Key_X);
    QTRY_COMPARE(int(w->dockViewer()->currentTool()), int(ToolSelect));
    QVERIFY(w->toolAction(ToolSelect)->isChecked());
}

void TestDlgPanoMainWindow::viewerSettingsRowIsWired()
{
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTest::mouseClick(w->findChild<FhViewerSettings *>()->gridButton, Qt::LeftButton);
    QVERIFY(w->dockViewer()->showGrid());
    // Read straight after the click: the row stores its state at once and does not wait for the
    // window to close.
    QCOMPARE(QSettings().value("viewer/settings").toInt(), 2048);
    // The colour actions are reached by position, so the third has to stay yellow if the list is
    // rearranged.
    w->findChild<FhViewerSettings *>()->gridColorActions.at(2)->trigger();
    QCOMPARE(w->dockViewer()->gridColor(), QColor(Qt::yellow));
    QTest::mouseClick(w->findChild<FhViewerSettings *>()->ghostHotspotsButton, Qt::LeftButton);
    QVERIFY(w->dockViewer()->hideGhostHotspots());
    // The editor view grabs the picture exactly while the row's drag mode is on.
    QVERIFY(!w->findChild<FhViewerSettings *>()->dragModeButton->isChecked());
    QVERIFY(!w->dockViewer()->dragMode);
    QTest::mouseClick(w->findChild<FhViewerSettings *>()->dragModeButton, Qt::LeftButton);
    QVERIFY(w->findChild<FhViewerSettings *>()->dragModeButton->isChecked());
    QVERIFY(w->dockViewer()->dragMode);
    // A second click takes the mode back, which shows that the view follows the button both ways.
    QTest::mouseClick(w->findChild<FhViewerSettings *>()->dragModeButton, Qt::LeftButton);
    QVERIFY(!w->dockViewer()->dragMode);
    // Hiding the row unchecks its action.
    w->findChild<FhViewerSettings *>()->hide();
    QVERIFY(!w->action("Main_ViewerSettings")->isChecked());
}

void TestDlgPanoMainWindow::memoryBudget_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<qulonglong>("megabytes");
    QTest::addColumn<int>("budget");
    // A stored 300 means automatic, which is half the machine's memory but no less than 400. So
    // 16384 gives 8192, while 512 would give 256 and is raised to 400.
    QTest::newRow("auto-16384-gives-8192") << 300 << 16384ull << 8192;
    QTest::newRow("auto-512-gives-400") << 300 << 512ull << 400;
    // An explicit value is taken as it is, even though 2000 is more than this machine's 512.
    QTest::newRow("explicit-2000") << 2000 << 512ull << 2000;
    // A stored 0 is not taken for automatic; it passes through as 0 on a machine with plenty of
    // memory.
    QTest::newRow("unparsable-is-0") << 0 << 16384ull << 0;
}

void TestDlgPanoMainWindow::memoryBudget()
{
    QFETCH(int, stored);
    QFETCH(qulonglong, megabytes);
    QFETCH(int, budget);
    // The machine's memory is passed in bytes, so the row's megabytes are shifted by 20 bits;
    // stored value and result are in megabytes.
    QCOMPARE(DlgPanoMainWindow::memoryBudget(stored, megabytes << 20), budget);
}

// The budget the Settings window stores is the program's, however it
// reaches the window (at its start, or when the Settings are accepted): what
// the program holds beside the tiles is taken from the tiles' share, so a
// photo opened under it keeps its tiles beyond the share in the swap file and
// is still there whole. The peak itself is the window benchmark's to report.
void TestDlgPanoMainWindow::peakKeepsToTheMemoryBudget_data()
{
    QTest::addColumn<bool>("fromSettingsDialog");
    QTest::newRow("stored-before-the-window-opens") << false;
    QTest::newRow("stored-by-the-settings-dialog") << true;
}

void TestDlgPanoMainWindow::peakKeepsToTheMemoryBudget()
{
    QFETCH(bool, fromSettingsDialog);
    FhTileCache &cache = FhTileCache::instance();
    // The tile cache is one object for the whole process, so its hint and its mode are kept here
    // and put back by the guard, which also removes the dialog hook.
    const int hint = cache.tileMemoryHint();
    const bool covers = cache.budgetCoversProgram();
    const auto restore = qScopeGuard([&] {
        DlgPanoMainWindow::setSettingsDialogHook({});
        FhTileCache::instance().setTileMemoryHint(hint);
        FhTileCache::instance().setBudgetCoversProgram(covers);
    });
    // 4096 x 2048: 32 MiB decoded, more than the share the budget leaves.
    const QString image = tempPath("budget.jpg");
    // The temporary folder lasts as long as the test object, so the second row finds the picture
    // of the first and saves the encoding.
    if (!QFileInfo::exists(image)) {
        QImage picture(4096, 2048, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
            // The pattern runs each channel through 0 to 255, for example full red and blue at x
            // 255, y 0. The search for bright pixels further down relies on such values.
            for (int x = 0; x < picture.width(); ++x)
                row[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
        }
        QVERIFY(picture.save(image, "JPG", 80));
    }
    cache.applyProgramBudget(100000);
    // Counted just before it is read, since the budget is built on it: a program that holds 500
    // MiB gets a budget of 516.
    cache.countProgramMemory();
    // Never the stored value that means "automatic" (half the machine's memory).
    int budget = cache.programMemory() + 16;
    // Without this step a count that happened to lead to the automatic value would be read as half
    // the machine's memory, and the picture would no longer exceed its share.
    if (budget == FhTileCacheKeys::automaticMemory)
        ++budget;
    // In this row the setting has to be there before the window is made; in the other the window
    // starts without it and learns of it when the hook reports the Settings as accepted.
    if (!fromSettingsDialog)
        QSettings().setValue(QStringLiteral("general/memory"), budget);
    const DockFixture::WindowModePanels panels;
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    if (fromSettingsDialog) {
        DlgPanoMainWindow::setSettingsDialogHook([budget](DlgPanoMainWindow &) {
            QSettings().setValue(QStringLiteral("general/memory"), budget);
            return true;
        });
        w->action("Main_Settings")->trigger();
    }
    // Both ways have to end in the same cache state, so the checks from here on are common to the
    // two rows.
    QCOMPARE(cache.tileMemoryHint(), budget);
    QVERIFY(cache.budgetCoversProgram());
    w->loadDroppedFile({image});
    const FhPanoramaNodeSPtr node = w->project()->currentNode();
    QVERIFY(node);
    // The long limit leaves room for decoding the picture and moving tiles to the swap file on a
    // slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(FhNodeImageLoader::isLoaded(*node), 300000);
    // The Properties dock shows the panel its title names.
    auto *properties = qobject_cast<DockWidgetProperties *>(w->dock(QStringLiteral("properties")));
    QVERIFY(properties);
    QCOMPARE(properties->effectivePanel(), PropertiesPanelProject);
    QTRY_VERIFY(DockFixture::showsItsPanel(properties));
    // Where the view can draw, the user waits for the picture in it: its
    // full colours (the placeholder's are dim) on screen.
    if (w->dockViewer()->context()) {
        // Looks at every fourth pixel of every fourth row and stops at the first with a channel of
        // 240 or more. The conversion to RGB32 is what allows the rows to be read as QRgb.
        const auto showsThePicture = [w] {
            const QImage frame = w->dockViewer()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < frame.height(); y += 4) {
                const auto *row = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
                for (int x = 0; x < frame.width(); x += 4)
                    if (qMax(qRed(row[x]), qMax(qGreen(row[x]), qBlue(row[x]))) >= 240)
                        return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(showsThePicture(), 60000);
    }
    FhTest::saveScreenshot(w, QStringLiteral("mainwindow-picture-beyond-the-budget"));
    // The picture and its pyramid (about 43 MiB) take more than the budget
    // left beside the program: the tiles keep to their share, the eighth of
    // the budget they always keep, and the rest goes to the swap file.
    const int share = qMax(budget / 8, 16);
    // With a budget of 516 the share is 64, so up to 66 MiB pass; under 128 the floor of 16
    // applies. Tiles leave memory bit by bit, hence the wait, and the message gives the figures.
    QTRY_VERIFY2_WITH_TIMEOUT(cache.usedMemory() <= share + 2,
                              qPrintable(QStringLiteral("%1 MiB of tiles held under a budget of %2 MiB, share %3")
                                             .arg(cache.usedMemory())
                                             .arg(budget)
                                             .arg(share)),
                              20000);
    // Keeping to the share must not cost picture content: the image still reports its full width.
    QCOMPARE(node->panorama()->image()->width(), 4096);
}

void TestDlgPanoMainWindow::tourOnlyCommandsFollowTheNodeList()
{
    const QString image = tempPath("tour-only.jpg");
    QVERIFY(writeImage(image, Qt::darkGreen));
    DlgPanoMainWindow *w = makeWindow();
    // The signal makes the window work out its commands anew while the project is not yet a tour.
    emit w->project()->nodelistChanged();
    QVERIFY(!w->action("Main_MasterNode")->isEnabled());
    QVERIFY(!FhTest::menuAt(w, QStringLiteral("Tour/Automatic Linking"))->isEnabled());
    // The same file dropped twice counts as two panoramas, which is enough to make the project a
    // tour.
    w->loadDroppedFile({image, image});
    QVERIFY(w->project()->isTour());
    QVERIFY(w->action("Main_MasterNode")->isEnabled());
    QVERIFY(FhTest::menuAt(w, QStringLiteral("Tour/Automatic Linking"))->isEnabled());
}

void TestDlgPanoMainWindow::toolPanelSizesFollowTheView_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("toggle");
    QTest::newRow("640x480") << QSize(640, 480) << 64 << 44 << 26;
    // A very flat view would make the icons too small, so they stop at 24.
    QTest::newRow("1000x300-menu-at-least-24") << QSize(1000, 300) << 64 << 24 << 14;
    QTest::newRow("1200x900-large") << QSize(1200, 900) << 100 << 64 << 26;
}

// Measures the palette on a view of its own, whose size the docks do not influence. The last check
// rounds the expected ratio to float first: 640/480 as a float differs from the double by more
// than QCOMPARE lets pass.
void TestDlgPanoMainWindow::toolPanelSizesFollowTheView()
{
    QFETCH(QSize, size);
    QFETCH(int, current);
    QFETCH(int, menu);
    QFETCH(int, toggle);
    DlgPanoMainWindow *w = makeWindow();
    FhPanoramaViewer view(w->project(), nullptr);
    view.resize(size);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // All expected numbers depend on the size, so it is made certain first that the window system
    // granted it.
    QCOMPARE(view.size(), size);
    QCOMPARE(view.paletteMargin(), current);
    QCOMPARE(view.paletteIconSize(), menu);
    QCOMPARE(view.paletteToggleSize(), toggle);
    // The view's aspect ratio reaches the project.
    QCOMPARE(w->project()->currentAspectRatio(), double(float(double(size.width()) / size.height())));
}

void TestDlgPanoMainWindow::viewerFrameKeepsTheRatio_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("expected");
    // With a ratio of 2 the smaller limit decides. In 1000x400 the height does, 400 times 2 being
    // 800; in 600x400 the width does, 600 halved being 300.
    QTest::newRow("wide-frame-1000x400") << QSize(1000, 400) << QSize(800, 400);
    QTest::newRow("narrow-frame-600x400") << QSize(600, 400) << QSize(600, 300);
}

void TestDlgPanoMainWindow::viewerFrameKeepsTheRatio()
{
    QFETCH(QSize, frame);
    QFETCH(QSize, expected);
    DlgPanoMainWindow *w = makeWindow();
    // A frame of its own around a second view of the window's project, so the
    // window's view keeps its context.
    auto *view = new FhPanoramaViewer(w->project(), nullptr);
    FhPanoramaViewerFrame f(view, nullptr);
    // Lifts the minimum size so that the frame can really take the small sizes of the rows.
    f.setMinimumSize(0, 0);
    f.resize(frame);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.setAspectRatio(2.0);
    QTRY_COMPARE(view->size(), expected);
    // A ratio of 0 means no ratio: the view's maximum goes back to Qt's value for unlimited.
    f.setAspectRatio(0.0);
    QCOMPARE(view->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void TestDlgPanoMainWindow::floatImageShowsTheExposureSlider()
{
    const QString exr = tempPath("float.exr");
    // QFile::copy does not overwrite, so a copy that is already there is accepted as well.
    QVERIFY(QFile::copy(QStringLiteral(HALVORA_TEST_DATA "/image/exr/offset-window.exr"), exr) ||
            QFileInfo::exists(exr));
    const QString jpg = tempPath("plain.jpg");
    QVERIFY(writeImage(jpg, Qt::yellow));
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(!w->findChild<FhViewerSettings *>()->exposureSlider->isVisible());
    QVERIFY(w->openFileByType(exr));
    const FhPanoramaNodeSPtr node = w->project()->currentNode();
    // The image is loaded in the background, so the node may have no panorama, or a null one, for
    // a while.
    QTRY_VERIFY_WITH_TIMEOUT(node->panorama() && !node->panorama()->isNull(), 10000);
    QCOMPARE(node->panorama()->imageFormat(), 4);
    QTRY_VERIFY(w->findChild<FhViewerSettings *>()->exposureSlider->isVisible());
    // A plain image hides it again.
    QVERIFY(w->openFileByType(jpg));
    const FhPanoramaNodeSPtr second = w->project()->currentNode();
    // Opening the second file makes another node current, so the slider has to follow the current
    // node and not merely the last kind of image loaded.
    QVERIFY(second != node);
    QTRY_VERIFY_WITH_TIMEOUT(second->panorama() && !second->panorama()->isNull(), 10000);
    QTRY_VERIFY(!w->findChild<FhViewerSettings *>()->exposureSlider->isVisible());
}

void TestDlgPanoMainWindow::customColorsReachTheColorDialog()
{
    const QStringList colours{"#102030", "#405060", "#708090", "#a0b0c0", "#d0e0f0"};
    QSettings().setValue("general/customcolors", colours);
    // The window is not even shown; constructing it is enough to pass the stored colours on.
    makeWindow();
    for (int i = 0; i < colours.size(); ++i)
        QCOMPARE(QColorDialog::customColor(i), QColor(colours.at(i)));
}

void TestDlgPanoMainWindow::fetchedTitlesFillOnlyEmptyTitles_data()
{
    QTest::addColumn<QString>("linkType");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("video");
    QTest::addColumn<QString>("expected");
    // The rows differ in link type, in the title present and in where the title comes from. A
    // title is taken only when the field is empty and its source suits the link type.
    QTest::newRow("page-title-fills-empty") << "url" << "" << false << "Fetched";
    QTest::newRow("typed-title-is-kept") << "url" << "Mine" << false << "Mine";
    QTest::newRow("video-title-fills-empty") << "video" << "" << true << "Fetched";
    // Even an empty title stays empty when a web page's title arrives for a video link.
    QTest::newRow("page-title-not-for-video-links") << "video" << "" << false << "";
}

void TestDlgPanoMainWindow::fetchedTitlesFillOnlyEmptyTitles()
{
    QFETCH(QString, linkType);
    QFETCH(QString, title);
    QFETCH(bool, video);
    QFETCH(QString, expected);
    // All rows use the same name in a folder that lasts through them, so the file of the row
    // before is removed first.
    const QString file = tempPath("titles.hlvr");
    QFile::remove(file);
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><panorama><id>node1</id><input/>"
                             "<hotspots><hotspot><type>point</type><id>Point01</id><url>https://a.example/x</url>"
                             "<linktype>%1</linktype><title>%2</title></hotspot></hotspots></panorama>"
                             "</halvoraconfig>")
                  .arg(linkType, title)
                  .toUtf8());
    // Closed by hand because the object lives on to the end of the test, and the buffered text has
    // to be on disk before the window reads it.
    out.close();
    DlgPanoMainWindow *w = makeWindow();
    QCOMPARE(w->openProjectFile(file), 0);
    const HlvPanoramaProjectSPtr p = w->project();
    QVERIFY(p->currentNode());
    QVERIFY(!p->currentNode()->elements().isEmpty());
    // The fetched title is meant for the active element, so the hotspot is made active before the
    // title comes in.
    p->setActivePanoramaElement(p->currentNode()->elements().first(), false);
    // Connected after the hotspot was made active, so the count below concerns the fetched title
    // alone.
    QSignalSpy edited(p.data(), &HlvPanoramaProject::activePanoramaElementEdited);
    if (video)
        w->dockViewer()->receiveDataFromVideo(QStringLiteral("https://a.example/x"), VideoDataTitle,
                                              QStringLiteral("Fetched"));
    else
        w->dockViewer()->receiveTitleFromWebpage(QStringLiteral("Fetched"),
                                                 QUrl(QStringLiteral("https://a.example/x")));
    // The cast rests on the project written above, whose only element is a hotspot.
    auto *hotspot = static_cast<FhPanoramaElementHotspot *>(p->currentNode()->elements().first());
    QCOMPARE(hotspot->title(), expected);
    // A title that is turned down must not be announced as an edit either, so those rows expect no
    // signal.
    QCOMPARE(edited.size(), expected == QLatin1String("Fetched") ? 1 : 0);
}

void TestDlgPanoMainWindow::welcomeScreenOffChecksForUpdates()
{
    auto *app = HalvoraApplication::instance();
    // Set up before the first window, because the check would be requested while a window is being
    // constructed.
    QSignalSpy checks(app, &HalvoraApplication::versionCheckRequested);
    makeWindow();
    QCOMPARE(checks.size(), 0); // the welcome screen's default is on
    QSettings().setValue("general/welcomescreen", false);
    // The setting takes effect for windows made after it, so a second one is needed; the first has
    // already decided.
    makeWindow();
    QCOMPARE(checks.size(), 1);
    QCOMPARE(checks.at(0).at(0).toBool(), true);
}

void TestDlgPanoMainWindow::activationIsAnnounced()
{
    DlgPanoMainWindow *w = makeWindow();
    // Listens before the show, since showing the window can already activate it.
    QSignalSpy activated(w, &DlgPanoMainWindow::windowActivated);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // At least one, as the window system may activate a window more than once.
    QTRY_VERIFY(activated.size() >= 1);
}

int main(int argc, char **argv)
{
    // Returns 2 when no private home can be set up, otherwise QTest's own result, which is 0 if
    // every case passed.
    return runMainWindowTest<TestDlgPanoMainWindow>(argc, argv);
}

#include "tst_dlgpanomainwindow.moc"
