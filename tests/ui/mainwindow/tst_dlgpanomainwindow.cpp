// The project window as window mode builds it: the real application object,
// a real project and controller, the GL editor view. Menus and commands are
// driven through their actions and shortcuts, file dialogs answered through
// the application services and the controller's save dialog seam, boxes
// through the asker. Settings, home and temporary folder are private to the
// test process.

#include "dialogskin2.h"
#include "dockwidgetoutput.h"
#include "dockwidgetproperties.h"
#include "projectpropertieswidget.h"
#include "propertypanels.h"
#include "propertypanelsfixture.h"
#include "skinfunctions.h"
#include "dlgpanomainwindow.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhdockfactory.h"
#include "fhdockwidget.h"
#include "fhglobalshortcuts.h"
#include "fhpanoprojectcontroller.h"
#include "fhprojectfiledialog.h"
#include "fhprogressstatusbar.h"
#include "fhvideopanocontrols.h"
#include "fhpanoramaviewer.h"
#include "fhdatafromvideo.h"
#include "fhnodeimageloader.h"
#include "fhtilecache.h"
#include "fhpanoramaelementhotspot.h"
#include "fhviewersettings.h"
#include "halvoraapplication.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvpanorama.h"
#include "queueddialoganswers.h"
#include "uitestsupport.h"

#include <QAction>
#include <QColorDialog>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <clocale>
#include <cstdlib>

namespace {

using DialogAnswers = FhTest::QueuedDialogAnswers;

DialogAnswers *g_dialogs = nullptr;
QList<FhAsker::Request> g_asked;
QList<FhAsker::Button> g_answers;

FhAsker::Button answer(const FhAsker::Request &request)
{
    g_asked << request;
    return g_answers.isEmpty() ? FhAsker::defaultAnswer(request) : g_answers.takeFirst();
}

// Input dialogs (titles, categories) are cancelled unless a case answers.
QStringList g_inputAnswers;
bool answerInput(const FhAsker::TextRequest &, QString &answer)
{
    if (g_inputAnswers.isEmpty())
        return false;
    answer = g_inputAnswers.takeFirst();
    return true;
}

QStringList g_saveAnswers;
QString answerSave(const FhProjectFileDialog::Request &)
{
    return g_saveAnswers.isEmpty() ? QString() : g_saveAnswers.takeFirst();
}

QStringList texts(const QMenu *menu)
{
    QStringList list;
    for (const QAction *a : menu->actions())
        list << (a->isSeparator() ? QStringLiteral("---") : a->text());
    return list;
}

bool writeImage(const QString &path, QColor colour)
{
    QImage image(256, 128, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "JPG");
}

QDomDocument readXml(const QString &path)
{
    QFile file(path);
    QDomDocument doc;
    if (file.open(QIODevice::ReadOnly))
        doc.setContent(&file);
    return doc;
}

QString titleShown(const QWidget &w)
{
    QString title = w.windowTitle();
    return title.replace(QStringLiteral("[*]"), w.isWindowModified() ? QStringLiteral("*") : QString());
}

} // namespace

class TestDlgPanoMainWindow : public QObject
{
    Q_OBJECT

private slots:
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
    void titleFollowsSaveAndUndo();
    void unsavedChangesQuestion_data();
    void unsavedChangesQuestion();
    void recentProjectsMenu();
    void filesByType_data();
    void filesByType();
    void dropsSkipPreviewFilesCaseSensitively();
    void skipImagesWarnsOnOpen();
    void changedInputsReloadOneNodePerTick();
    void defaultProject();
    void backupsPruneOnlyTheirOwnFiles();
    void failedBackupWriteKeepsOlderBackups();
    void closingKeepsOtherProcessesRecovery();
    void backupTimerFollowsTheInterval_data();
    void backupTimerFollowsTheInterval();
    void posterFramesOfThisProcessOnly();
    void restoredBackupCountsAsUnsaved();
    void refusedCloseKeepsTheWindow();
    void saveAsIntoAnyFolder_data();
    void saveAsIntoAnyFolder();
    void typedTextReachesEverySave_data();
    void typedTextReachesEverySave();
    void closingOneWindowLeavesTheOther();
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
    void endToEnd();

private:
    DlgPanoMainWindow *makeWindow();
    QString tempPath(const QString &name) const { return m_files.filePath(name); }

    QTemporaryDir m_files;
    QList<QPointer<DlgPanoMainWindow>> m_windows;
};

void TestDlgPanoMainWindow::init()
{
    QSettings().clear();
    g_asked.clear();
    g_answers.clear();
    g_saveAnswers.clear();
    g_inputAnswers.clear();
    g_dialogs->answers.clear();
    g_dialogs->requests.clear();
    QFile::remove(DlgPanoMainWindow::defaultProjectFile());
}

void TestDlgPanoMainWindow::cleanup()
{
    for (const QPointer<DlgPanoMainWindow> &w : std::as_const(m_windows))
        delete w.data();
    m_windows.clear();
}

DlgPanoMainWindow *TestDlgPanoMainWindow::makeWindow()
{
    auto *w = new DlgPanoMainWindow(int(m_windows.size()), nullptr);
    m_windows << w;
    return w;
}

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
    QCOMPARE(w->statusLabel->text(), QStringLiteral("-"));
    QVERIFY(!w->progress->barWidget()->isVisible());
    QVERIFY(!w->progress->labelWidget()->isVisible());
    QCOMPARE(w->progress->labelWidget()->width(), 250);
    QVERIFY(w->viewerSettings->isVisible());
    QVERIFY(!w->videoControls->isVisible());
    QVERIFY(w->action("Main_ViewerSettings")->isChecked());
    QStringList open;
    for (FhDockWidget *d : w->dockList())
        open << d->objectName();
    // Fresh settings hold no layout, so the first show applies the standard one.
    QCOMPARE(open, (QStringList{"properties", "tourbrowser", "output"}));
    // Alone in its area, so not behind another tab.
    QVERIFY(w->action("Main_TourBrowser")->isChecked());
    QVERIFY(!w->action("Main_History")->isChecked());
    QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(w->dockOptions(),
             QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks | QMainWindow::GroupedDragging);
    QVERIFY(w->controller->undoStack()->isClean());
    QCOMPARE(w->controller->undoStack()->count(), 0);
    QVERIFY(w->isUntouched());
    QCOMPARE(w->project()->currentPan(), 20.0);
    QCOMPARE(w->project()->currentFov(), 120.0);

    // A dock toggle opens a kind on first use, empty until its own panel comes.
    w->action("Main_History")->trigger();
    QVERIFY(w->dock("history"));
    QCOMPARE(w->dock("history")->windowTitle(), QStringLiteral("History"));
    QVERIFY(w->dock("history")->isVisible());
    QCOMPARE(w->dockWidgetArea(w->dock("history")), Qt::LeftDockWidgetArea);
    w->action("Main_ViewerSettings")->trigger();
    QVERIFY(!w->viewerSettings->isVisible());
}

void TestDlgPanoMainWindow::viewReportsInTheStatusBar()
{
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const FhProgressSPtr sink = w->viewer->progress;
    QVERIFY(sink);
    sink->setLabel(QStringLiteral("Loading node images"));
    sink->setMaximum(4);
    sink->start();
    sink->setValue(3);
    // The refresh tick carries what the view reports into the status bar.
    QTRY_VERIFY(w->progress->barWidget()->isVisible());
    QTRY_COMPARE(w->progress->labelWidget()->text(), QStringLiteral("Loading node images"));
    QTRY_COMPARE(w->progress->barWidget()->value(), 3);
    QCOMPARE(w->progress->barWidget()->maximum(), 4);
    FhTest::saveScreenshot(w->statusBar(), QStringLiteral("mainwindow-statusbar-view-progress"));
    sink->stop();
    QTRY_VERIFY(!w->progress->barWidget()->isVisible());
    QVERIFY(!w->progress->labelWidget()->isVisible());
}

void TestDlgPanoMainWindow::storedDockSettingsAtStart()
{
    QSettings settings;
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
    QCOMPARE(open, (QStringList{"properties", "tourbrowser", "floorplan", "overview", "output"}));
    QCOMPARE(w->dockWidgetArea(w->dock("floorplan")), Qt::LeftDockWidgetArea);
    QCOMPARE(w->dockWidgetArea(w->dock("output")), Qt::NoDockWidgetArea);
    QVERIFY(!w->viewerSettings->isVisible());
    QVERIFY(!w->action("Main_ViewerSettings")->isChecked());
    // Closing (nothing to ask about) stores where the docks are for the next window.
    QVERIFY(w->close());
    QVERIFY(g_asked.isEmpty());
    QCOMPARE(settings.value("dockwidgets/floorplan/dockarea").toString(), QStringLiteral("left"));
    QCOMPARE(settings.value("dockwidgets/tourbrowser/dockarea").toString(), QStringLiteral("bottom"));
    QCOMPARE(settings.value("dockwidgets/tourbrowser/isvisible").toBool(), true);
    QCOMPARE(settings.value("dockwidgets/viewersettings/isvisible").toBool(), false);
}

void TestDlgPanoMainWindow::actionTableKeysAndStates()
{
    DlgPanoMainWindow *w = makeWindow();
    int withRegistry = 0;
    for (QAction *a : w->actions())
        if (!a->property("registryId").toString().isEmpty())
            ++withRegistry;
    QCOMPARE(withRegistry, 71);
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
    QCOMPARE(w->undoAction->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));

    QAction *generate = w->action("Main_GenerateOutput");
    QCOMPARE(generate->text(), QStringLiteral("Generate Output"));
    QVERIFY(!generate->parent());
    QCOMPARE(generate->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+G")));

    QVERIFY(w->toolActions[ToolSelect]->isChecked());
    for (const char *key : {"Main_AnimationMute", "Main_AnimationToggleProjections", "Main_AnimationToggleAdditional"})
        QVERIFY2(!w->action(key)->isEnabled(), key);
    QCOMPARE(w->action("Main_Settings")->menuRole(), QAction::PreferencesRole);
    QCOMPARE(w->action("Main_ExitApplication")->menuRole(), QAction::QuitRole);
    // "animation/repeat" 0 by default: Current Clip.
    QVERIFY(w->action("Main_AnimationRepeatCurrent")->isChecked());

    // Close Window has its key but lives in no menu or tool bar.
    QVERIFY(w->action("Main_CloseWindow")->associatedObjects().isEmpty());
}

// Every action of the window, those that are no child of it too.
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
    QVERIFY(writeImage(image, Qt::green));
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QVERIFY2(sharedKeyTexts(w).isEmpty(), qPrintable(sharedKeyTexts(w).join(", ")));
    FhTest::saveScreenshot(w, QStringLiteral("mainwindow-default-keys"));

    // Ctrl+Shift+A is Add Panorama(s)'s, not also Deselect's: its dialog opens.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(g_dialogs->requests.size(), 1);
    QCOMPARE(g_dialogs->requests.first().caption, QStringLiteral("Add Panoramas"));

    // Redo answers Ctrl+Y as well as Ctrl+Shift+Z.
    w->loadDroppedFile({image});
    QUndoStack *stack = w->controller->undoStack();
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
    DlgPanoMainWindow::setSettingsDialogHook([&registry](DlgPanoMainWindow &) {
        registry.setSequence(QStringLiteral("Main_NewProject"), QKeySequence(QStringLiteral("Ctrl+Y")));
        registry.saveSettings();
        return true;
    });
    w->action("Main_Settings")->trigger();
    DlgPanoMainWindow::setSettingsDialogHook({});
    QCOMPARE(w->action("Main_NewProject")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Y")));
    QVERIFY(!w->redoAction->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Y"))));
    QVERIFY(w->redoAction->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Shift+Z"))));
    QVERIFY2(sharedKeyTexts(w).isEmpty(), qPrintable(sharedKeyTexts(w).join(", ")));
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
    if (!builtIn)
        QVERIFY(QFile::copy(builtInCopy, folder.filePath("own.fhsk")));
    const QString reference = builtIn ? QStringLiteral("venis.fhsk") : QStringLiteral("$d/own.fhsk");
    const QString file = folder.filePath("tour.hlvr");
    {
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
    QPointer<DialogSkin2> opened;
    const auto restore = qScopeGuard([&opened] {
        FhDockFactory::registerDock(FhDockFactory::kind(QStringLiteral("output")), {});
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
    QTRY_VERIFY((editor = [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *e = qobject_cast<DialogSkin2 *>(top); e && e->isVisible())
                return e;
        return static_cast<DialogSkin2 *>(nullptr);
    }()));
    opened = editor;
    QVERIFY(editor->skinModel->root && !editor->skinModel->root->children.isEmpty());
    FhTest::saveScreenshot(editor, builtIn ? QStringLiteral("skineditor-output-builtin-skin")
                                           : QStringLiteral("skineditor-output-project-skin"));
    if (builtIn) {
        QVERIFY2(editor->currentSkinFile().isEmpty(), qPrintable(editor->currentSkinFile()));
    } else {
        QCOMPARE(QFileInfo(editor->currentSkinFile()).canonicalFilePath(),
                 QFileInfo(folder.filePath("own.fhsk")).canonicalFilePath());
    }
    const QString saveAs = folder.filePath("mine.fhsk");
    g_dialogs->requests.clear();
    g_dialogs->answers << saveAs;
    QVERIFY(editor->saveFile());
    QCOMPARE(g_dialogs->requests.size(), builtIn ? 1 : 0);
    editor->accept();
    // The built-in skin's copy is the output's skin now, relative to the project.
    QVERIFY(w->saveFile());
    const QDomDocument doc = readXml(file);
    const QString stored = doc.documentElement().firstChildElement("panorama").firstChildElement("output")
                               .firstChildElement("htmlcss").firstChildElement("skinfile").text();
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
    QPointer<DialogSkin2> opened;
    const auto restore = qScopeGuard([&opened] {
        FhDockFactory::registerDock(FhDockFactory::kind(QStringLiteral("output")), {});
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
    const auto storedSkin = [](const QString &file) {
        return readXml(file).documentElement().firstChildElement("panorama").firstChildElement("output")
            .firstChildElement("htmlcss").firstChildElement("skinfile").text();
    };
    const auto outputSkin = [w] {
        auto *web = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(
            w->project()->masterNode()->config()->output()->items().value(0));
        return web ? web->skinFile() : QStringLiteral("<no web output>");
    };

    if (otherProject) {
        QCOMPARE(w->openProjectFile(files.at(1)), 0);
        // The untouched editor of the first project is closed without a question.
        QVERIFY(!opened || !opened->isVisible());
        if (opened && opened->isVisible())
            opened->accept();
        QCOMPARE(outputSkin(), QStringLiteral("$d/own.fhsk"));
        QCOMPARE(w->controller->undoStack()->count(), 0);
        QVERIFY(w->saveFile());
        QCOMPARE(storedSkin(files.at(1)), QStringLiteral("$d/own.fhsk"));
        return;
    }
    // Saved under another name in the same folder: the editor stays, and a
    // skin saved in it under a new name becomes the output's.
    const QString renamed = QFileInfo(files.at(0)).absolutePath() + "/renamed.hlvr";
    g_saveAnswers << renamed;
    QCOMPARE(w->saveAsFile(), 0);
    QVERIFY(opened && opened->isVisible());
    g_dialogs->answers << QFileInfo(files.at(0)).absolutePath() + "/mine.fhsk";
    QCOMPARE(opened->saveAsFile(), 0);
    opened->accept();
    QCOMPARE(outputSkin(), QStringLiteral("$d/mine.fhsk"));
}

void TestDlgPanoMainWindow::menusInOrder()
{
    DlgPanoMainWindow *w = makeWindow();
    QStringList titles;
    for (QAction *a : w->menuBar()->actions())
        titles << (a->isSeparator() ? QStringLiteral("---") : a->text());
    QCOMPARE(titles, (QStringList{"&File", "&Edit", "E&lements", "&Tools", "T&our", "&Animation", "&Cloud",
                                  "&Window", "---", "&Help"}));
    QCOMPARE(texts(w->fileMenu),
             (QStringList{"&New Project", "&Open Project...", "&Save", "Save Project As...",
                          "Save Project with Assets...", "Recent Projects", "---", "Add Panorama(s)...",
                          "Add Project...", "---", "Save as Default", "Reset Default", "Save as Droplet...", "---",
                          "Settings...", "---", "E&xit"}));
    QCOMPARE(texts(w->elementsMenu), (QStringList{"Panorama", "Patches", "Point Hotspots", "Polygon Hotspots",
                                                  "Sounds", "Images", "Videos", "Web Elements", "Lens Flares"}));
    QStringList window = texts(w->windowMenu);
    QCOMPARE(window.mid(3, 11), (QStringList{"Animation", "Batch Processing", "Google Street View", "History",
                                             "List View", "Output", "Overview", "Properties", "Tour Browser",
                                             "Tour Map", "Viewer Settings"}));
    QCOMPARE(texts(w->automaticLinkingMenu),
             (QStringList{"Sequential", "Closest Nodes", "From Current Node", "Complete"}));
    // The menus the action table places its entries in, with their groups and submenus.
    QCOMPARE(texts(w->editMenu).mid(2), (QStringList{"---", "Go to Default View", "Set Default View", "---",
                                                     "Select All", "Deselect"}));
    QCOMPARE(texts(w->toolsMenu), (QStringList{"Skin Editor", "Skin Editor (Current Output)", "Quick Share",
                                               "Integrated Web Server", "---", "Generate Output"}));
    QCOMPARE(texts(w->tourMenu), (QStringList{"Next Panorama", "Previous Panorama", "---", "Add Panorama",
                                              "Edit Master Node", "---", "Automatic Linking", "---",
                                              "Remove All Links"}));
    QCOMPARE(texts(w->animationMenu),
             (QStringList{"Play/Pause", "Begin", "End", "Loop", "---", "Add Track", "Remove Track", "---", "Mute",
                          "---", "Frame Overlays", "Overlay Colors", "---", "Toggle Projections Track",
                          "Toggle Additional Tracks"}));
    QCOMPARE(texts(w->cloudMenu), (QStringList{"Cloud Browser", "Cloud Dashboard", "Log In", "Log Out"}));
    QCOMPARE(window.first(3), (QStringList{"Window Arrangements", "Hide Panels", "---"}));
    QCOMPARE(window.mid(14), (QStringList{"---", "Open Windows"}));
    QCOMPARE(texts(w->helpMenu), (QStringList{"About Halvora", "&Help", "Video Tutorials", "Check for Updates",
                                              "Create Support Package"}));
    // A fresh store has no recent projects.
    QVERIFY(!w->recentProjectsMenu->isEnabled());
    QVERIFY(w->recentProjectsMenu->actions().isEmpty());

    // Open Windows lists visible titled windows, the window itself too.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    emit w->openWindowsMenu->aboutToShow();
    QVERIFY(texts(w->openWindowsMenu).contains(w->windowTitle()));
}

void TestDlgPanoMainWindow::savedArrangementsInTheWindowMenu()
{
    QSettings settings;
    settings.setValue("mainwindow/savedWindowStates/a", QByteArray("x"));
    settings.setValue("mainwindow/savedWindowStates/__fhsw_tmp", QByteArray("x"));
    settings.setValue("mainwindow/savedWindowStates/b", QByteArray("x"));
    DlgPanoMainWindow *w = makeWindow();
    QCOMPARE(texts(w->windowArrangementsMenu), (QStringList{"Standard", "a", "b", "---", "Save", "Delete"}));
    QCOMPARE(w->savedArrangementActions.size(), 2);
    QCOMPARE(w->savedArrangementActions.at(0)->shortcut(), QKeySequence(QStringLiteral("Alt+2")));
    QCOMPARE(w->savedArrangementActions.at(1)->shortcut(), QKeySequence(QStringLiteral("Alt+3")));
    QCOMPARE(w->action("Main_WindowStateStandard")->shortcut(), QKeySequence(QStringLiteral("Alt+1")));
}

void TestDlgPanoMainWindow::toolBarIconsFollowTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("small");
    QTest::addColumn<int>("icon");
    QTest::newRow("1599-gives-32") << 1599 << false << 32;
    QTest::newRow("1600-gives-50") << 1600 << false << 50;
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
    QCOMPARE(w->mainToolBar->iconSize(), QSize(50, 50));
    QCOMPARE(w->mainToolBar->objectName(), QStringLiteral("maintoolbar"));
    w->resize(width, 900);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTRY_COMPARE(w->width(), width);
    QCOMPARE(w->mainToolBar->iconSize(), QSize(icon, icon));
    QVERIFY(w->captionThresholdWidth > 0);
    QCOMPARE(w->captionLabels[1]->text(), width < w->captionThresholdWidth ? QString() : QStringLiteral("Edit:"));
}

// Each start opens the window where the last one was closed, with its title
// bar on the screen however it was left or stored by an earlier version.
void TestDlgPanoMainWindow::windowPlaceAcrossStarts_data()
{
    QTest::addColumn<QPoint>("closedAt");
    QTest::addColumn<bool>("legacyKeysOnly");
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
    QTest::keyRelease(&keys, Qt::Key_Shift);
    QCOMPARE(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier, Qt::NoModifier);
    const QSize size(500, 360);
    if (legacyKeysOnly) {
        QSettings().setValue("mainwindow/posv6", avail.topLeft() + closedAt);
        QSettings().setValue("mainwindow/sizev6", size);
    } else {
        DlgPanoMainWindow *first = makeWindow();
        first->show();
        QVERIFY(QTest::qWaitForWindowExposed(first));
        first->resize(size);
        first->move(avail.topLeft() + closedAt);
        QTRY_COMPARE(first->frameGeometry().topLeft(), avail.topLeft() + closedAt);
        QVERIFY(first->close());
    }
    QPoint placed;
    for (int start = 0; start < 3; ++start) {
        DlgPanoMainWindow *w = makeWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QPoint at = w->frameGeometry().topLeft();
        QVERIFY2(at.y() >= avail.top(), qPrintable(QStringLiteral("title bar at y %1").arg(at.y())));
        if (closedAt.y() >= 0)
            QCOMPARE(at, avail.topLeft() + closedAt);
        // No creeping: once placed on the screen the window stays there.
        if (start == 1)
            placed = at;
        else if (start > 1)
            QCOMPARE(at, placed);
        QVERIFY(w->close());
    }
}

void TestDlgPanoMainWindow::flatInputDisablesFiveTools()
{
    DlgPanoMainWindow *w = makeWindow();
    emit w->project()->inputTypeChanged(InputTypeFlat);
    QStringList disabled;
    for (QAction *tool : w->toolActions)
        if (!tool->isEnabled())
            disabled << tool->text();
    QCOMPARE(disabled, (QStringList{"Patches", "Sounds", "Images", "Videos", "Lens Flares"}));
    emit w->project()->inputTypeChanged(InputTypeCylindrical);
    for (QAction *tool : w->toolActions)
        QVERIFY(tool->isEnabled());
}

void TestDlgPanoMainWindow::viewToolChecksOneToolAction()
{
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->viewer->setViewerTool(ToolPointHotspots);
    QStringList checked;
    for (QAction *tool : w->toolActions)
        if (tool->isChecked())
            checked << tool->text();
    QCOMPARE(checked, QStringList{"Point Hotspots"});
    // And the other way: the Elements menu sets the view's tool.
    w->toolActions[ToolWebElements]->trigger();
    QCOMPARE(int(w->viewer->currentTool), int(ToolWebElements));
    QVERIFY(!w->toolActions[ToolPointHotspots]->isChecked());
    // Its key, pressed in the window.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_X);
    QTRY_COMPARE(int(w->viewer->currentTool), int(ToolSelect));
    QVERIFY(w->toolActions[ToolSelect]->isChecked());
}

void TestDlgPanoMainWindow::viewerSettingsRowIsWired()
{
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTest::mouseClick(w->viewerSettings->gridButton, Qt::LeftButton);
    QVERIFY(w->viewer->showGrid);
    QCOMPARE(QSettings().value("viewer/settings").toInt(), 2048);
    w->viewerSettings->gridColorActions.at(2)->trigger();
    QCOMPARE(w->viewer->gridColor, QColor(Qt::yellow));
    QTest::mouseClick(w->viewerSettings->ghostHotspotsButton, Qt::LeftButton);
    QVERIFY(w->viewer->hideGhostHotspots);
    // The editor view grabs the picture exactly while the row's drag mode is on.
    QVERIFY(!w->viewerSettings->dragModeButton->isChecked());
    QVERIFY(!w->viewer->dragMode);
    QTest::mouseClick(w->viewerSettings->dragModeButton, Qt::LeftButton);
    QVERIFY(w->viewerSettings->dragModeButton->isChecked());
    QVERIFY(w->viewer->dragMode);
    QTest::mouseClick(w->viewerSettings->dragModeButton, Qt::LeftButton);
    QVERIFY(!w->viewer->dragMode);
    // Hiding the row unchecks its action.
    w->viewerSettings->hide();
    QVERIFY(!w->action("Main_ViewerSettings")->isChecked());
}

void TestDlgPanoMainWindow::memoryBudget_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<qulonglong>("megabytes");
    QTest::addColumn<int>("budget");
    QTest::newRow("auto-16384-gives-8192") << 300 << 16384ull << 8192;
    QTest::newRow("auto-512-gives-400") << 300 << 512ull << 400;
    QTest::newRow("explicit-2000") << 2000 << 512ull << 2000;
    QTest::newRow("unparsable-is-0") << 0 << 16384ull << 0;
}

void TestDlgPanoMainWindow::memoryBudget()
{
    QFETCH(int, stored);
    QFETCH(qulonglong, megabytes);
    QFETCH(int, budget);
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
    const int hint = cache.tileMemoryHint();
    const bool covers = cache.budgetCoversProgram();
    const auto restore = qScopeGuard([&] {
        DlgPanoMainWindow::setSettingsDialogHook({});
        FhTileCache::instance().setTileMemoryHint(hint);
        FhTileCache::instance().setBudgetCoversProgram(covers);
    });
    // 4096 x 2048: 32 MiB decoded, more than the share the budget leaves.
    const QString image = tempPath("budget.jpg");
    if (!QFileInfo::exists(image)) {
        QImage picture(4096, 2048, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                row[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
        }
        QVERIFY(picture.save(image, "JPG", 80));
    }
    cache.applyProgramBudget(100000);
    cache.countProgramMemory();
    const int budget = cache.programMemory() + 16;
    if (!fromSettingsDialog)
        QSettings().setValue(QStringLiteral("general/memory"), budget);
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
    QCOMPARE(cache.tileMemoryHint(), budget);
    QVERIFY(cache.budgetCoversProgram());
    w->loadDroppedFile({image});
    const FhPanoramaNodeSPtr node = w->project()->currentNode();
    QVERIFY(node);
    QTRY_VERIFY_WITH_TIMEOUT(FhNodeImageLoader::isLoaded(*node), 300000);
    FhTest::saveScreenshot(w, QStringLiteral("mainwindow-picture-beyond-the-budget"));
    // The picture and its pyramid (about 43 MiB) take more than the budget
    // left beside the program: the tiles keep to their share, the eighth of
    // the budget they always keep, and the rest goes to the swap file.
    const int share = qMax(budget / 8, 16);
    QTRY_VERIFY2_WITH_TIMEOUT(cache.usedMemory() <= share + 2,
                              qPrintable(QStringLiteral("%1 MiB of tiles held under a budget of %2 MiB, share %3")
                                             .arg(cache.usedMemory())
                                             .arg(budget)
                                             .arg(share)),
                              20000);
    QCOMPARE(node->panorama()->image()->width(), 4096);
}

void TestDlgPanoMainWindow::titleFollowsSaveAndUndo()
{
    const QString image = tempPath("title-a.jpg");
    QVERIFY(writeImage(image, Qt::red));
    DlgPanoMainWindow *w = makeWindow();
    w->loadDroppedFile({image});
    // Never saved: no asterisk even after an edit.
    QCOMPARE(titleShown(*w), QStringLiteral("Halvora 7.0.7 - x64"));
    const QString file = tempPath("tour.hlvr");
    g_saveAnswers << file;
    w->action("Main_SaveProjectAs")->trigger();
    QCOMPARE(w->windowFilePath(), file);
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr - Halvora"));
    w->loadDroppedFile({image});
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr* - Halvora"));
    w->undoAction->trigger();
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr - Halvora"));
    w->redoAction->trigger();
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr* - Halvora"));
    QVERIFY(w->saveFile());
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr - Halvora"));
}

// Text typed into a field and not yet left is part of every save: by the
// save command, by the close question and by the automatic backup.
void TestDlgPanoMainWindow::saveAsIntoAnyFolder_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8");
    QTest::newRow("C") << QByteArray("C");
}

// A project in a folder of any letters, saved through the File menu's Save
// As into another such folder: the new file names the same photos and the
// window works on it, under either locale.
void TestDlgPanoMainWindow::saveAsIntoAnyFolder()
{
    QFETCH(QByteArray, locale);
    std::setlocale(LC_ALL, locale.constData());
    const auto restore = qScopeGuard([] { std::setlocale(LC_ALL, "C"); });
    QTemporaryDir root;
    const QString from = root.filePath(QStringLiteral("Büro Tour 日本/proj 2"));
    const QString to = root.filePath(QStringLiteral("Ziel 目的 🎯 #2 50% & 'z'/neu 3"));
    QVERIFY(QDir().mkpath(from));
    QVERIFY(QDir().mkpath(to));
    const QStringList photos{QStringLiteral("Küche 台所 🏠 #1 50% & 'k'.jpg"), QStringLiteral("Garten 🌳.jpg")};
    QVERIFY(writeImage(from + QLatin1Char('/') + photos.at(0), Qt::red));
    QVERIFY(writeImage(from + QLatin1Char('/') + photos.at(1), Qt::blue));
    const QString file = from + QStringLiteral("/tour 1.hlvr");
    {
        QString nodes;
        for (int i = 0; i < photos.size(); ++i)
            nodes += QStringLiteral("<panorama><id>node%1</id><input><type>equirectangular</type><filename>%2"
                                    "</filename></input><viewingparameter/><userdata><title>Raum %1 部屋</title>"
                                    "</userdata></panorama>")
                         .arg(i + 1)
                         .arg(QString(photos.at(i)).replace(QLatin1Char('&'), QStringLiteral("&amp;")));
        QFile project(file);
        QVERIFY(project.open(QIODevice::WriteOnly));
        project.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" "
                                     "rev=\"20014\"><tour>%1</tour><panorama><id>master</id></panorama>"
                                     "</halvoraconfig>\n")
                          .arg(nodes)
                          .toUtf8());
    }
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->openProjectFile(file), 0);
    QCOMPARE(w->project()->nodeCount(), 2);

    QMenu *fileMenu = nullptr;
    for (QAction *a : w->menuBar()->actions())
        if (a->text() == QStringLiteral("&File"))
            fileMenu = a->menu();
    QVERIFY(fileMenu);
    QAction *saveAs = w->action("Main_SaveProjectAs");
    QVERIFY(fileMenu->actions().contains(saveAs));
    const QString written = to + QStringLiteral("/Tour #3 50% & 'neu' 新.hlvr");
    g_saveAnswers << written;
    saveAs->trigger();
    QVERIFY2(g_asked.isEmpty(), qPrintable(g_asked.value(0).text));
    QCOMPARE(w->project()->fileName(), written);
    QVERIFY(w->controller->undoStack()->isClean());
    QVERIFY(titleShown(*w).contains(QStringLiteral("Tour #3 50% & 'neu' 新")));

    // The new file holds both nodes, each naming its photo from its own folder.
    const QDomDocument doc = readXml(written);
    const QDomNodeList panoramas = doc.documentElement().firstChildElement("tour").elementsByTagName("panorama");
    QCOMPARE(panoramas.size(), 2);
    for (int i = 0; i < panoramas.size(); ++i) {
        const QDomElement node = panoramas.at(i).toElement();
        QCOMPARE(node.firstChildElement("userdata").firstChildElement("title").text(),
                 QStringLiteral("Raum %1 部屋").arg(i + 1));
        const QString stored = node.firstChildElement("input").firstChildElement("filename").text();
        QFile photo(QFileInfo(QDir(to), stored).absoluteFilePath());
        QVERIFY2(photo.open(QIODevice::ReadOnly), qPrintable(stored));
        QFile original(from + QLatin1Char('/') + photos.at(i));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(photo.readAll(), original.readAll());
    }
    // The old file is as it was.
    QVERIFY(readXml(file).documentElement().firstChildElement("tour").elementsByTagName("panorama").size() == 2);
    FhTest::saveScreenshot(w, QStringLiteral("mainwindow-save-as-any-folder-%1").arg(QTest::currentDataTag()));
}

void TestDlgPanoMainWindow::typedTextReachesEverySave_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("save") << "save";
    QTest::newRow("save-as") << "save-as";
    QTest::newRow("close-question") << "close";
    QTest::newRow("backup") << "backup";
}

void TestDlgPanoMainWindow::typedTextReachesEverySave()
{
    QFETCH(QString, road);
    const QString image = tempPath("typed.jpg");
    QVERIFY(writeImage(image, Qt::green));
    const QString file = tempPath("typed.hlvr");
    QFile::remove(file);
    const QString backups = tempPath("typed-backups");
    QDir(backups).removeRecursively();
    QSettings().setValue("general/autobackupfolder", backups);
    registerPropertyPanels(&DockWidgetProperties::registerPanel);
    const auto forget = qScopeGuard([] { DockFixture::forgetPropertyPanels(); });
    DlgPanoMainWindow *w = makeWindow();
    w->loadDroppedFile({image});
    g_saveAnswers << file;
    w->action("Main_SaveProjectAs")->trigger();
    QVERIFY(QFileInfo::exists(file));
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto *properties = qobject_cast<DockWidgetProperties *>(w->dock(QStringLiteral("properties")));
    QVERIFY(properties);
    properties->setActivePanel(PropertiesPanelProject);
    auto *panel = qobject_cast<ProjectPropertiesWidget *>(properties->panel(PropertiesPanelProject));
    QVERIFY(panel);
    QLineEdit *author = panel->authorEdit();
    author->setFocus();
    QTRY_VERIFY(author->hasFocus());
    author->selectAll();
    QTest::keyClicks(author, QStringLiteral("Typed Author"));

    QString written = file;
    if (road == "save") {
        w->action("Main_SaveProject")->trigger();
    } else if (road == "save-as") {
        written = tempPath("typed-as.hlvr");
        QFile::remove(written);
        g_saveAnswers << written;
        w->action("Main_SaveProjectAs")->trigger();
    } else if (road == "close") {
        g_answers << FhAsker::Save;
        QVERIFY(w->close());
        QCOMPARE(g_asked.size(), 1);
        QCOMPARE(g_asked.constFirst().text, QStringLiteral("Save changes?"));
    } else {
        w->autobackup();
        const QFileInfoList made = QDir(backups).entryInfoList({"*.hlvr"}, QDir::Files);
        QCOMPARE(made.size(), 1);
        written = made.constFirst().absoluteFilePath();
    }
    QFile saved(written);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY2(saved.readAll().contains("Typed Author"), qPrintable(road));
}

void TestDlgPanoMainWindow::unsavedChangesQuestion_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("saveAs");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("cancel-keeps-the-project") << int(FhAsker::Cancel) << "" << false;
    QTest::newRow("discard-replaces-it") << int(FhAsker::Discard) << "" << true;
    QTest::newRow("save-with-cancelled-dialog-keeps-it") << int(FhAsker::Save) << "" << false;
    QTest::newRow("save-writes-then-replaces") << int(FhAsker::Save) << "asked.hlvr" << true;
}

void TestDlgPanoMainWindow::unsavedChangesQuestion()
{
    QFETCH(int, button);
    QFETCH(QString, saveAs);
    QFETCH(bool, replaced);
    if (!saveAs.isEmpty()) {
        QFile::remove(tempPath(saveAs));
        g_saveAnswers << tempPath(saveAs);
    }
    const QString image = tempPath("question.jpg");
    QVERIFY(writeImage(image, Qt::blue));
    DlgPanoMainWindow *w = makeWindow();
    // Clean: no question.
    w->action("Main_NewProject")->trigger();
    QVERIFY(g_asked.isEmpty());
    w->loadDroppedFile({image, image});
    const int nodes = w->project()->nodeCount();
    QVERIFY(nodes >= 2);
    g_answers << FhAsker::Button(button);
    w->action("Main_NewProject")->trigger();
    QCOMPARE(g_asked.size(), 1);
    QCOMPARE(g_asked.at(0).title, QStringLiteral("Unsaved changes"));
    QCOMPARE(g_asked.at(0).text, QStringLiteral("Save changes?"));
    QCOMPARE(g_asked.at(0).buttons, FhAsker::Buttons(FhAsker::Save) | FhAsker::Discard | FhAsker::Cancel);
    QCOMPARE(w->project()->nodeCount() != nodes, replaced);
    if (replaced) {
        QVERIFY(w->controller->undoStack()->isClean());
        QCOMPARE(w->controller->undoStack()->count(), 0);
    }
    if (!saveAs.isEmpty()) {
        const QDomDocument written = readXml(tempPath(saveAs));
        QCOMPARE(written.documentElement().firstChildElement("tour").elementsByTagName("panorama").size(), nodes);
        QVERIFY(w->project()->fileName().isEmpty());
    }
}

void TestDlgPanoMainWindow::recentProjectsMenu()
{
    const QString a = tempPath("recent-a.hlvr");
    const QString b = tempPath("recent-b.hlvr");
    const QString gone = tempPath("recent-gone.hlvr");
    for (const QString &f : {a, b})
        QVERIFY(QFile::copy(HlvPanoramaProject::newProjectTemplatePath(), f) || QFileInfo::exists(f));
    QStringList stored;
    for (int i = 0; i < 25; ++i)
        stored << tempPath(QStringLiteral("old%1.hlvr").arg(i));
    QSettings().setValue("general/recentfiles", QStringList{gone} + stored.mid(0, 19));
    DlgPanoMainWindow *w = makeWindow();
    w->openProjectFile(a);
    w->openProjectFile(b);
    w->openProjectFile(HlvPanoramaProject::newProjectTemplatePath());
    const QStringList recent = QSettings().value("general/recentfiles").toStringList();
    QCOMPARE(recent.size(), 20);
    QCOMPARE(recent.mid(0, 3), (QStringList{b, a, gone}));
    for (const QString &entry : recent)
        QVERIFY(!entry.startsWith(":/"));
    QCOMPARE(QSettings().value("general/lastpath").toString(), QFileInfo(a).absolutePath());
    // Files no longer there stay, marked missing, then "Clear Menu"; every
    // entry has its whole path as its tool tip.
    QStringList shown = texts(w->recentProjectsMenu);
    QCOMPARE(shown.size(), 22);
    QCOMPARE(shown.mid(0, 3), (QStringList{"recent-b.hlvr", "recent-a.hlvr", "recent-gone.hlvr (missing)"}));
    QCOMPARE(shown.mid(20), (QStringList{"---", "Clear Menu"}));
    QCOMPARE(w->recentProjectsMenu->actions().at(0)->statusTip(), QDir::toNativeSeparators(b));
    QCOMPARE(w->recentProjectsMenu->actions().at(0)->toolTip(), QDir::toNativeSeparators(b));
    QCOMPARE(w->recentProjectsMenu->actions().at(2)->toolTip(), QDir::toNativeSeparators(gone));
    // A missing file's Remove takes it off the list.
    QMenu *missing = w->recentProjectsMenu->actions().at(2)->menu();
    QVERIFY(missing);
    QCOMPARE(texts(missing), (QStringList{"Locate...", "Remove"}));
    missing->actions().at(1)->trigger();
    QVERIFY(!QSettings().value("general/recentfiles").toStringList().contains(gone));
    QCOMPARE(texts(w->recentProjectsMenu).at(2), QStringLiteral("old0.hlvr (missing)"));
    // Choosing an entry opens it.
    w->recentProjectsMenu->actions().at(1)->trigger();
    QCOMPARE(w->project()->fileName(), a);
    w->recentProjectsMenu->actions().last()->trigger();
    QVERIFY(QSettings().value("general/recentfiles").toStringList().isEmpty());
    QVERIFY(!w->recentProjectsMenu->isEnabled());

    // Two projects of the same name show their folders.
    QStringList tours;
    for (const char *folder : {"north", "south"}) {
        QVERIFY(QDir().mkpath(tempPath(QLatin1String(folder))));
        tours << tempPath(QStringLiteral("%1/tour.hlvr").arg(QLatin1String(folder)));
        QVERIFY(QFile::copy(HlvPanoramaProject::newProjectTemplatePath(), tours.last()));
        w->openProjectFile(tours.last());
    }
    QCOMPARE(texts(w->recentProjectsMenu),
             (QStringList{"tour.hlvr - south", "tour.hlvr - north", "---", "Clear Menu"}));
    QCOMPARE(w->recentProjectsMenu->actions().at(1)->toolTip(), QDir::toNativeSeparators(tours.first()));
    FhTest::saveScreenshot(w, QStringLiteral("mainwindow-recent-projects"));
}

void TestDlgPanoMainWindow::filesByType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown-suffix") << "notes.xyz" << false << "unknown extention 'xyz'";
    QTest::newRow("old-generation-project") << "old.xkd" << false << "";
    QTest::newRow("skin-component") << "part.fhskc" << false << "";
    QTest::newRow("image-added") << "pano.jpg" << true << "";
}

void TestDlgPanoMainWindow::filesByType()
{
    QFETCH(QString, name);
    QFETCH(bool, result);
    QFETCH(QString, message);
    const QString path = tempPath(name);
    if (name.endsWith(".jpg"))
        QVERIFY(writeImage(path, Qt::green));
    DlgPanoMainWindow *w = makeWindow();
    // Diagnostic lines are debug output, which the test environment mutes;
    // the category is switched on directly, as rules from the environment
    // would win over rules set here.
    QLoggingCategory *category = QLoggingCategory::defaultCategory();
    category->setEnabled(QtDebugMsg, true);
    if (!message.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(message));
    const bool opened = w->openFileByType(path);
    category->setEnabled(QtDebugMsg, false);
    QCOMPARE(opened, result);
    if (name.endsWith(".jpg")) {
        // The only node had no image: it takes this one.
        QCOMPARE(w->project()->nodeCount(), 1);
        QVERIFY(w->project()->currentNode());
        QCOMPARE(QFileInfo(w->project()->currentNode()->config()->input()->getString("filename", QString()))
                     .fileName(),
                 name);
    }
}

void TestDlgPanoMainWindow::dropsSkipPreviewFilesCaseSensitively()
{
    const QString skipped = tempPath("room.preview.jpg");
    const QString kept = tempPath("room.Preview.jpg");
    const QString plain = tempPath("room.jpg");
    for (const QString &f : {skipped, kept, plain})
        QVERIFY(writeImage(f, Qt::gray));
    DlgPanoMainWindow *w = makeWindow();
    QSignalSpy macro(w->controller->undoStack(), &QUndoStack::indexChanged);
    w->loadDroppedFile({skipped, kept, plain, tempPath("readme.txt")});
    QCOMPARE(w->project()->nodeCount(), 2);
    // One undo step for the whole drop.
    QCOMPARE(w->controller->undoStack()->count(), 1);
    QCOMPARE(w->controller->undoStack()->text(0), QStringLiteral("Adding Nodes"));
    // The first drop left the placeholder view.
    QCOMPARE(w->project()->currentPan(), 0.0);
    QCOMPARE(w->project()->currentFov(), 100.0);
    // An empty drop changes nothing.
    w->loadDroppedFile({});
    QCOMPARE(w->controller->undoStack()->count(), 1);
}

void TestDlgPanoMainWindow::skipImagesWarnsOnOpen()
{
    const QString file = tempPath("skip.hlvr");
    QVERIFY(QFile::copy(HlvPanoramaProject::newProjectTemplatePath(), file) || QFileInfo::exists(file));
    DlgPanoMainWindow *w = makeWindow();
    g_dialogs->answers << file;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Through the window system, so the application's modifier state follows.
    QTest::keyPress(w->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    w->action("Main_OpenProject")->trigger();
    QTest::keyRelease(w->windowHandle(), Qt::Key_Alt);
    QCOMPARE(g_dialogs->requests.size(), 1);
    QCOMPARE(g_dialogs->requests.at(0).caption, QStringLiteral("Open File"));
    QCOMPARE(g_dialogs->requests.at(0).filter,
             QStringLiteral("Halvora project file (*.hlvr);;Fernhollow Package (*.fhpkg)"));
    QCOMPARE(w->project()->fileName(), file);
    if (!w->project()->isImageLoadingSuspended())
        QSKIP("the platform reports no Alt key state");
    QCOMPARE(g_asked.size(), 1);
    QCOMPARE(g_asked.at(0).title, QStringLiteral("Node images"));
    QCOMPARE(g_asked.at(0).text, QStringLiteral("Loading node images is disabled!"));
}

void TestDlgPanoMainWindow::changedInputsReloadOneNodePerTick()
{
    QStringList images;
    for (int i = 0; i < 3; ++i) {
        images << tempPath(QStringLiteral("tick%1.jpg").arg(i));
        QVERIFY(writeImage(images.last(), QColor(40 * i, 0, 0)));
    }
    DlgPanoMainWindow *w = makeWindow();
    w->refreshTimer->stop();
    w->loadDroppedFile(images);
    const HlvPanoramaProjectSPtr p = w->project();
    QCOMPARE(p->nodeCount(), 3);
    p->clearChangedInputNodeIds();
    for (const FhPanoramaNodeSPtr &node : p->nodeList())
        p->addChangedInputNodeId(node->nodeId());
    p->addChangedInputNodeId(QStringLiteral("gone"));
    for (int tick = 0; tick < 3; ++tick) {
        w->onTimer();
        QCOMPARE(p->changedInputNodeIds().size(), 3 - tick);
    }
    w->onTimer();
    QVERIFY(p->changedInputNodeIds().isEmpty());
    QVERIFY(!w->progress->barWidget()->isVisible());
}

void TestDlgPanoMainWindow::defaultProject()
{
    const QString image = tempPath("default.jpg");
    QVERIFY(writeImage(image, Qt::cyan));
    DlgPanoMainWindow *w = makeWindow();
    // A tour is refused.
    w->loadDroppedFile({image, image});
    QVERIFY(w->project()->isTour());
    w->action("Main_SaveDefault")->trigger();
    QCOMPARE(g_asked.size(), 1);
    QCOMPARE(g_asked.at(0).icon, FhAsker::Critical);
    QCOMPARE(g_asked.at(0).text,
             QStringLiteral("A tour cannot be saved as a default. Please create a single-node project."));
    QVERIFY(!QFileInfo::exists(DlgPanoMainWindow::defaultProjectFile()));

    // A single node is written without its input image, and new windows start from it.
    g_answers << FhAsker::Discard;
    w->action("Main_NewProject")->trigger();
    w->openFileByType(image);
    const QString input = w->project()->masterNode()->config()->input()->getString("filename", QString());
    QVERIFY(!input.isEmpty());
    w->action("Main_SaveDefault")->trigger();
    QVERIFY(QFileInfo::exists(DlgPanoMainWindow::defaultProjectFile()));
    QCOMPARE(w->project()->masterNode()->config()->input()->getString("filename", QString()), input);
    const QDomDocument stored = readXml(DlgPanoMainWindow::defaultProjectFile());
    QVERIFY(stored.documentElement().firstChildElement("panorama").firstChildElement("input")
                .firstChildElement("filename").text().isEmpty());

    g_answers << FhAsker::Yes;
    w->action("Main_ResetDefault")->trigger();
    QCOMPARE(g_asked.last().title, QStringLiteral("Reset Default Settings"));
    QVERIFY(!QFileInfo::exists(DlgPanoMainWindow::defaultProjectFile()));
}

void TestDlgPanoMainWindow::backupsPruneOnlyTheirOwnFiles()
{
    QTemporaryDir folder;
    QSettings().setValue("general/autobackupfolder", folder.path());
    const QDateTime start = QDateTime::currentDateTime().addDays(-3);
    for (int i = 0; i < 10; ++i) {
        const QString name = folder.filePath(DlgPanoMainWindow::backupFileName(start.addSecs(i * 60)));
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<halvoraconfig/>");
        f.flush();
        QVERIFY(f.setFileTime(start.addSecs(i * 60), QFileDevice::FileModificationTime));
    }
    // A file of the user's that only looks like a backup.
    QFile user(folder.filePath("project-notes.hlvr"));
    QVERIFY(user.open(QIODevice::WriteOnly));
    QVERIFY(user.setFileTime(start.addDays(-1), QFileDevice::FileModificationTime));
    user.close();

    DlgPanoMainWindow *w = makeWindow();
    w->autobackup();
    QStringList backups;
    for (const QString &name : QDir(folder.path()).entryList({"project*.hlvr"}, QDir::Files))
        if (DlgPanoMainWindow::isBackupFileName(name))
            backups << name;
    QCOMPARE(backups.size(), 10);
    QVERIFY(QFileInfo::exists(folder.filePath("project-notes.hlvr")));
    QVERIFY(!backups.contains(DlgPanoMainWindow::backupFileName(start))); // the oldest went
    const QVariantMap record = QSettings().value("general/autobackupprojects").toMap();
    const QStringList entry = record.value(QString::number(QCoreApplication::applicationPid())).toStringList();
    QCOMPARE(entry.size(), 2);
    QVERIFY(entry.at(0).isEmpty());
    QVERIFY(DlgPanoMainWindow::isBackupFileName(QFileInfo(entry.at(1)).fileName()));
    QVERIFY(readXml(entry.at(1)).documentElement().tagName() == QLatin1String("halvoraconfig"));
    // The project itself is untouched by the backup.
    QVERIFY(w->project()->fileName().isEmpty());
    QVERIFY(w->controller->undoStack()->isClean());
}

void TestDlgPanoMainWindow::failedBackupWriteKeepsOlderBackups()
{
    QTemporaryDir folder;
    QSettings().setValue("general/autobackupfolder", folder.path());
    const QDateTime start = QDateTime::currentDateTime().addDays(-3);
    for (int i = 0; i < 10; ++i) {
        QFile f(folder.filePath(DlgPanoMainWindow::backupFileName(start.addSecs(i * 60))));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<halvoraconfig/>");
    }
    // Folders where the next backups would go: their write fails.
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = 0; s < 5; ++s)
        QVERIFY(QDir(folder.path()).mkpath(DlgPanoMainWindow::backupFileName(now.addSecs(s))));
    DlgPanoMainWindow *w = makeWindow();
    w->autobackup();
    int backups = 0;
    for (const QFileInfo &info : QDir(folder.path()).entryInfoList({"project*.hlvr"}, QDir::Files))
        backups += DlgPanoMainWindow::isBackupFileName(info.fileName()) ? 1 : 0;
    QCOMPARE(backups, 10);
    QVERIFY(QFileInfo::exists(folder.filePath(DlgPanoMainWindow::backupFileName(start))));
    QVERIFY(!QSettings().contains("general/autobackupprojects"));
    // The project's own error reached the user.
    QCOMPARE(g_asked.size(), 1);
    QVERIFY(g_asked.at(0).text.startsWith("Error creating file '"));
    QCOMPARE(g_asked.at(0).title, QStringLiteral("Halvora"));
}

void TestDlgPanoMainWindow::closingKeepsOtherProcessesRecovery()
{
    QTemporaryDir folder;
    QSettings().setValue("general/autobackupfolder", folder.path());
    QSettings().setValue("general/autobackupprojects",
                         QVariantMap{{"999999", QStringList{"/elsewhere/a.hlvr", "/backups/b.hlvr"}}});
    QPointer<DlgPanoMainWindow> w = makeWindow();
    w->show();
    w->autobackup();
    QCOMPARE(QSettings().value("general/autobackupprojects").toMap().size(), 2);
    QVERIFY(w->close());
    QTRY_VERIFY(!w);
    const QVariantMap record = QSettings().value("general/autobackupprojects").toMap();
    QCOMPARE(record.keys(), QStringList{"999999"});
}

void TestDlgPanoMainWindow::backupTimerFollowsTheInterval_data()
{
    QTest::addColumn<int>("minutes");
    QTest::newRow("never") << 0;
    QTest::newRow("two-minutes") << 2;
    QTest::newRow("default-five") << -1;
}

void TestDlgPanoMainWindow::backupTimerFollowsTheInterval()
{
    QFETCH(int, minutes);
    if (minutes >= 0)
        QSettings().setValue("general/autobackupinterval", minutes);
    DlgPanoMainWindow *w = makeWindow();
    if (minutes == 0) {
        QVERIFY(!w->autobackupTimer);
        return;
    }
    QVERIFY(w->autobackupTimer);
    QCOMPARE(w->autobackupTimer->interval(), (minutes < 0 ? 5 : minutes) * 60000);
    QVERIFY(!w->autobackupTimer->isSingleShot());
}

void TestDlgPanoMainWindow::posterFramesOfThisProcessOnly()
{
    const QString own = QDir(privateTempFolder()).filePath("halvoratemp_abc.jpg");
    const QString shared = QDir(QDir::tempPath()).filePath("halvoratemp_other.jpg");
    for (const QString &f : {own, shared}) {
        QFile file(f);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    DlgPanoMainWindow *w = makeWindow();
    Q_UNUSED(w);
    // The new project the window starts with drops the cached frames.
    QVERIFY(!QFileInfo::exists(own));
    QVERIFY(QFileInfo::exists(shared));
    QFile::remove(shared);
}

void TestDlgPanoMainWindow::restoredBackupCountsAsUnsaved()
{
    const QString backup = tempPath("project-2026-01-02(03-04-05).hlvr");
    QVERIFY(QFile::copy(HlvPanoramaProject::newProjectTemplatePath(), backup) || QFileInfo::exists(backup));
    const QString original = tempPath("original.hlvr");
    DlgPanoMainWindow *w = makeWindow();
    QVERIFY(w->openFileByType(backup, original));
    QVERIFY(g_asked.isEmpty()); // a project file by type asks nothing
    QCOMPARE(w->project()->fileName(), original);
    QCOMPARE(QSettings().value("general/recentfiles").toStringList().value(0), original);
    QCOMPARE(titleShown(*w), QStringLiteral("original.hlvr* - Halvora"));
    // Opened under "*" it has no name at all.
    g_answers << FhAsker::Discard;
    w->openHlvrFile(backup);
    QCOMPARE(g_asked.size(), 1);
    QCOMPARE(g_asked.at(0).title, QStringLiteral("Unsaved changes"));
    QCOMPARE(w->project()->fileName(), backup);
    QVERIFY(w->controller->isSaved());
    QVERIFY(w->openFileByType(backup, QStringLiteral("*")));
    QVERIFY(w->project()->fileName().isEmpty());
}

void TestDlgPanoMainWindow::refusedCloseKeepsTheWindow()
{
    const QString image = tempPath("refused.jpg");
    QVERIFY(writeImage(image, Qt::magenta));
    QPointer<DlgPanoMainWindow> w = makeWindow();
    w->show();
    w->loadDroppedFile({image});
    g_answers << FhAsker::Cancel;
    QVERIFY(!w->close());
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(!w->closing);
    QCOMPARE(w->project()->nodeCount(), 1);
    // A second attempt, from "E&xit", is handled normally and closes this window.
    g_answers << FhAsker::Discard;
    w->action("Main_ExitApplication")->trigger();
    QTRY_VERIFY(!w);
    QCOMPARE(g_asked.size(), 2);
}

void TestDlgPanoMainWindow::closingOneWindowLeavesTheOther()
{
    const QString image = tempPath("two-windows.jpg");
    QVERIFY(writeImage(image, Qt::darkBlue));
    QPointer<DlgPanoMainWindow> first = makeWindow();
    QPointer<DlgPanoMainWindow> second = makeWindow();
    first->show();
    second->show();
    second->loadDroppedFile({image, image});
    const int nodes = second->project()->nodeCount();
    // Each window's commands act on its own project.
    first->action("Add Panorama")->trigger(); // the dialog is cancelled
    first->undoAction->trigger();
    QCOMPARE(second->project()->nodeCount(), nodes);
    QCOMPARE(second->controller->undoStack()->count(), 1);
    const qsizetype docks = second->dockList().size();
    QVERIFY(first->close());
    QTRY_VERIFY(!first);
    QVERIFY(g_asked.isEmpty());
    QVERIFY(second);
    QCOMPARE(second->project()->nodeCount(), nodes);
    QCOMPARE(second->controller->undoStack()->count(), 1);
    QCOMPARE(second->dockList().size(), docks);
    second->undoAction->trigger();
    QVERIFY(second->project()->nodeCount() < nodes);
}

void TestDlgPanoMainWindow::tourOnlyCommandsFollowTheNodeList()
{
    const QString image = tempPath("tour-only.jpg");
    QVERIFY(writeImage(image, Qt::darkGreen));
    DlgPanoMainWindow *w = makeWindow();
    emit w->project()->nodelistChanged();
    QVERIFY(!w->action("Main_MasterNode")->isEnabled());
    QVERIFY(!w->automaticLinkingMenu->isEnabled());
    w->loadDroppedFile({image, image});
    QVERIFY(w->project()->isTour());
    QVERIFY(w->action("Main_MasterNode")->isEnabled());
    QVERIFY(w->automaticLinkingMenu->isEnabled());
}

void TestDlgPanoMainWindow::toolPanelSizesFollowTheView_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("toggle");
    QTest::newRow("640x480") << QSize(640, 480) << 64 << 44 << 26;
    QTest::newRow("1000x300-menu-at-least-24") << QSize(1000, 300) << 64 << 24 << 14;
    QTest::newRow("1200x900-large") << QSize(1200, 900) << 100 << 64 << 26;
}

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
    QCOMPARE(view.size(), size);
    QCOMPARE(view.paletteMargin, current);
    QCOMPARE(view.paletteIconSize, menu);
    QCOMPARE(view.paletteToggleSize, toggle);
    // The view's aspect ratio reaches the project.
    QCOMPARE(w->project()->currentAspectRatio(), double(float(double(size.width()) / size.height())));
}

void TestDlgPanoMainWindow::viewerFrameKeepsTheRatio_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("expected");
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
    f.setMinimumSize(0, 0);
    f.resize(frame);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.setAspectRatio(2.0);
    QTRY_COMPARE(view->size(), expected);
    f.setAspectRatio(0.0);
    QCOMPARE(view->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void TestDlgPanoMainWindow::floatImageShowsTheExposureSlider()
{
    const QString exr = tempPath("float.exr");
    QVERIFY(QFile::copy(QStringLiteral(HALVORA_TEST_DATA "/image/exr/offset-window.exr"), exr) ||
            QFileInfo::exists(exr));
    const QString jpg = tempPath("plain.jpg");
    QVERIFY(writeImage(jpg, Qt::yellow));
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(!w->viewerSettings->exposureSlider->isVisible());
    QVERIFY(w->openFileByType(exr));
    const FhPanoramaNodeSPtr node = w->project()->currentNode();
    QTRY_VERIFY_WITH_TIMEOUT(node->panorama() && !node->panorama()->isNull(), 10000);
    QCOMPARE(node->panorama()->imageFormat(), 4);
    QTRY_VERIFY(w->viewerSettings->exposureSlider->isVisible());
    // A plain image hides it again.
    QVERIFY(w->openFileByType(jpg));
    const FhPanoramaNodeSPtr second = w->project()->currentNode();
    QVERIFY(second != node);
    QTRY_VERIFY_WITH_TIMEOUT(second->panorama() && !second->panorama()->isNull(), 10000);
    QTRY_VERIFY(!w->viewerSettings->exposureSlider->isVisible());
}

void TestDlgPanoMainWindow::customColorsReachTheColorDialog()
{
    const QStringList colours{"#102030", "#405060", "#708090", "#a0b0c0", "#d0e0f0"};
    QSettings().setValue("general/customcolors", colours);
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
    QTest::newRow("page-title-fills-empty") << "url" << "" << false << "Fetched";
    QTest::newRow("typed-title-is-kept") << "url" << "Mine" << false << "Mine";
    QTest::newRow("video-title-fills-empty") << "video" << "" << true << "Fetched";
    QTest::newRow("page-title-not-for-video-links") << "video" << "" << false << "";
}

void TestDlgPanoMainWindow::fetchedTitlesFillOnlyEmptyTitles()
{
    QFETCH(QString, linkType);
    QFETCH(QString, title);
    QFETCH(bool, video);
    QFETCH(QString, expected);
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
    out.close();
    DlgPanoMainWindow *w = makeWindow();
    QCOMPARE(w->openProjectFile(file), 0);
    const HlvPanoramaProjectSPtr p = w->project();
    QVERIFY(p->currentNode());
    QVERIFY(!p->currentNode()->elements().isEmpty());
    p->setActivePanoramaElement(p->currentNode()->elements().first(), false);
    QSignalSpy edited(p.data(), &HlvPanoramaProject::activePanoramaElementEdited);
    if (video)
        QMetaObject::invokeMethod(w->viewer, "receiveDataFromVideo", Q_ARG(QString, "https://a.example/x"),
                                  Q_ARG(VideoDataItem, VideoDataTitle), Q_ARG(QString, "Fetched"));
    else
        QMetaObject::invokeMethod(w->viewer, "receiveTitleFromWebpage", Q_ARG(QString, "Fetched"),
                                  Q_ARG(QUrl, QUrl("https://a.example/x")));
    auto *hotspot = static_cast<FhPanoramaElementHotspot *>(p->currentNode()->elements().first());
    QCOMPARE(hotspot->title(), expected);
    QCOMPARE(edited.size(), expected == QLatin1String("Fetched") ? 1 : 0);
}

void TestDlgPanoMainWindow::welcomeScreenOffChecksForUpdates()
{
    auto *app = HalvoraApplication::instance();
    QSignalSpy checks(app, &HalvoraApplication::versionCheckRequested);
    makeWindow();
    QCOMPARE(checks.size(), 0); // the welcome screen's default is on
    QSettings().setValue("general/welcomescreen", false);
    makeWindow();
    QCOMPARE(checks.size(), 1);
    QCOMPARE(checks.at(0).at(0).toBool(), true);
}

void TestDlgPanoMainWindow::activationIsAnnounced()
{
    DlgPanoMainWindow *w = makeWindow();
    QSignalSpy activated(w, &DlgPanoMainWindow::windowActivated);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTRY_VERIFY(activated.size() >= 1);
}

void TestDlgPanoMainWindow::endToEnd()
{
    QTemporaryDir folder;
    QSettings().setValue("general/autobackupfolder", folder.path() + "/backups");
    QStringList images;
    const QColor colours[3] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        images << folder.filePath(QStringLiteral("room%1.jpg").arg(i + 1));
        QVERIFY(writeImage(images.last(), colours[i]));
    }
    QPointer<DlgPanoMainWindow> w = makeWindow();
    w->resize(1280, 800);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->activateWindow();

    // New, by its key.
    QTest::keyClick(w, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(w->windowTitle(), QStringLiteral("Halvora 7.0.7 - x64"));

    // "Add Panorama(s)..." from the File menu with three images.
    g_dialogs->answers << images.join('\n');
    w->action("Main_AddPanorama")->trigger();
    QCOMPARE(g_dialogs->requests.last().caption, QStringLiteral("Add Panoramas"));
    QVERIFY(g_dialogs->requests.last().filter.startsWith("All ("));
    QCOMPARE(w->project()->nodeCount(), 3);
    QCOMPARE(w->controller->undoStack()->count(), 1);

    // Save As into the test folder.
    const QString file = folder.filePath("tour.hlvr");
    g_saveAnswers << file;
    w->action("Main_SaveProjectAs")->trigger();
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr - Halvora"));
    QVERIFY(QFileInfo::exists(file));

    // An edit, then Undo and Redo from the Edit menu.
    w->loadDroppedFile({images.at(0)});
    QCOMPARE(w->project()->nodeCount(), 4);
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr* - Halvora"));
    QAction *undo = w->editMenu->actions().at(0);
    QAction *redo = w->editMenu->actions().at(1);
    QCOMPARE(undo, w->undoAction);
    undo->trigger();
    QCOMPARE(w->project()->nodeCount(), 3);
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr - Halvora"));
    redo->trigger();
    QCOMPARE(w->project()->nodeCount(), 4);
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr* - Halvora"));

    // The current node's image arrives through the load queue; then the view
    // shows it and the status bar has nothing running.
    QTRY_VERIFY_WITH_TIMEOUT(!w->project()->currentNode()->isImageNull(), 20000);
    QTRY_VERIFY(w->viewer->currentNode == w->project()->currentNode());
    QTRY_VERIFY(!w->progress->barWidget()->isVisible());
    QTest::qWait(200);
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("project-window")).isEmpty());

    // Close, discarding the edit.
    g_answers << FhAsker::Discard;
    QVERIFY(w->close());
    QCOMPARE(g_asked.last().text, QStringLiteral("Save changes?"));
    QTRY_VERIFY(!w);

    // The written project: three nodes with their images.
    const QDomDocument doc = readXml(file);
    QCOMPARE(doc.documentElement().tagName(), QStringLiteral("halvoraconfig"));
    const QDomNodeList panoramas = doc.documentElement().firstChildElement("tour").elementsByTagName("panorama");
    QCOMPARE(panoramas.size(), 3);
    QStringList names;
    for (int i = 0; i < panoramas.size(); ++i)
        names << QFileInfo(panoramas.at(i).firstChildElement("input").firstChildElement("filename").text())
                     .fileName();
    QCOMPARE(names, (QStringList{"room1.jpg", "room2.jpg", "room3.jpg"}));

    // Reopen from Recent Projects in a new window.
    QPointer<DlgPanoMainWindow> again = makeWindow();
    QCOMPARE(again->recentProjectsMenu->actions().first()->text(), QStringLiteral("tour.hlvr"));
    again->recentProjectsMenu->actions().first()->trigger();
    QCOMPARE(again->project()->fileName(), file);
    QCOMPARE(again->project()->nodeCount(), 3);
    QCOMPARE(titleShown(*again), QStringLiteral("tour.hlvr - Halvora"));
    QVERIFY(again->controller->undoStack()->isClean());

    // One backup tick.
    QVERIFY(again->autobackupTimer);
    QMetaObject::invokeMethod(again->autobackupTimer, "timeout");
    const QStringList backups = QDir(folder.path() + "/backups").entryList({"project*.hlvr"}, QDir::Files);
    QCOMPARE(backups.size(), 1);
    QVERIFY(DlgPanoMainWindow::isBackupFileName(backups.at(0)));
    const QStringList entry = QSettings()
                                  .value("general/autobackupprojects")
                                  .toMap()
                                  .value(QString::number(QCoreApplication::applicationPid()))
                                  .toStringList();
    QCOMPARE(entry.value(0), file);
    QCOMPARE(QFileInfo(again->project()->fileName()).fileName(), QStringLiteral("tour.hlvr"));
}

// The program's home, settings and temporary folder live in one private
// folder; the application object is made as window mode makes it.
int main(int argc, char **argv)
{
    const QString home = FhTest::usePrivateProgramHome("mainwindow");
    if (home.isEmpty())
        return 2;
    FhAsker::setHandler(&answer);
    FhProjectFileDialog::setHandler(&answerSave);
    FhAsker::setTextHandler(&answerInput);
    int result = 0;
    {
        HalvoraApplication app(argc, argv);
        app.setQuitOnLastWindowClosed(false);
        DialogAnswers dialogs(&app);
        g_dialogs = &dialogs;
        FhApplicationServices::setInstance(&dialogs);
        DlgPanoMainWindow::setShortcutRegistry(&app.shortcuts());
        TestDlgPanoMainWindow test;
        result = QTest::qExec(&test, argc, argv);
        FhApplicationServices::setInstance(&app);
        DlgPanoMainWindow::setShortcutRegistry(nullptr);
    }
    QDir(home).removeRecursively();
    return result;
}

#include "tst_dlgpanomainwindow.moc"
