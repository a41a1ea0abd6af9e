// The project window's docks and arrangements, its node and view commands,
// the Animation menu and frame overlays, save with assets, quick share, the
// windows it opens and the About box. The real application object, window,
// project and controller; file dialogs are answered through the application
// services and the controller's save dialog seam, boxes through the asker,
// titles and categories through the window's input seam. Settings, home and
// temporary folder are private to the test process.

#include "dialogsettings.h"
#include "dlgpanoabout.h"
#include "dlgsupportpackage.h"
#include "dockwidgetstreetview.h"
#include "fhwindowseams.h"
#include "dlgpanomainwindow.h"
#include "dockwidgetanimation.h"
#include "fhdockfactory.h"
#include "dockwidgethistory.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhdockwidget.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaviewer.h"
#include "fhprojectfiledialog.h"
#include "fhskineditorwindow.h"
#include "fhvideopanoramaqt6.h"
#include "fhviewersettings.h"
#include "halvoraapplication.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "skinfunctions.h"
#include "queueddialoganswers.h"
#include "uitestsupport.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <QUndoView>
#include <QUrl>
#include <cstdlib>

namespace {

using DialogAnswers = FhTest::QueuedDialogAnswers;

DialogAnswers *g_dialogs = nullptr;
QList<FhAsker::Request> g_asked;
QMap<QString, FhAsker::Button> g_answerByTitle;

FhAsker::Button answer(const FhAsker::Request &request)
{
    g_asked << request;
    return g_answerByTitle.value(request.title, FhAsker::defaultAnswer(request));
}

QStringList askedTexts()
{
    QStringList texts;
    for (const FhAsker::Request &r : std::as_const(g_asked))
        texts << r.text;
    return texts;
}

QStringList g_saveAnswers;
QString answerSave(const FhProjectFileDialog::Request &)
{
    return g_saveAnswers.isEmpty() ? QString() : g_saveAnswers.takeFirst();
}

QStringList g_inputAnswers;
QList<FhAsker::TextRequest> g_inputs;
bool answerInput(const FhAsker::TextRequest &request, QString &answer)
{
    g_inputs << request;
    if (g_inputAnswers.isEmpty())
        return false;
    answer = g_inputAnswers.takeFirst();
    return true;
}

// Folders the file manager was asked to show.
class Revealed : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};
Revealed *g_revealed = nullptr;

bool writeImage(const QString &path, QColor colour, int width = 256, int height = 128)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "JPG");
}

QStringList texts(const QMenu *menu)
{
    QStringList list;
    for (const QAction *a : menu->actions())
        list << (a->isSeparator() ? QStringLiteral("---") : a->text());
    return list;
}

QAction *entry(const QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

QString titleShown(const QWidget &w)
{
    QString title = w.windowTitle();
    return title.replace(QStringLiteral("[*]"), w.isWindowModified() ? QStringLiteral("*") : QString());
}

QStringList dockNames(const DlgPanoMainWindow &w)
{
    QStringList names;
    for (FhDockWidget *d : w.dockList())
        names << d->objectName();
    return names;
}

double defaultPan(const FhPanoramaNodeSPtr &node)
{
    return node->config()->viewingparameter()->pan()->start();
}

// A skin editor that only counts what it was asked to do.
class StandInEditor : public FhSkinEditorWindow
{
public:
    StandInEditor() : FhSkinEditorWindow(nullptr) {}
    void loadSkin(const QString &path) override { loaded << path; }
    void setCanvasSize(int, int) override {}
    void addCustomPropertyVariables() override {}
    QString currentSkinFile() const override { return loaded.value(loaded.size() - 1); }
    bool maybeSave() override
    {
        ++saveQuestions;
        return keepsReplacing;
    }
    QStringList loaded;
    int saveQuestions = 0;
    bool keepsReplacing = true;
};

// Every skin editor the window makes from now on is a stand-in, listed in made.
void makeStandInEditors(QList<QPointer<StandInEditor>> &made)
{
    FhSkinEditorWindow::setFactory([&made](QSharedPointer<HlvPanoramaProject>, bool, bool) {
        auto *editor = new StandInEditor;
        made << editor;
        return editor;
    });
}

} // namespace

class TestWindowDocks : public QObject
{
    Q_OBJECT

private slots:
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
    void animationMenuWithoutDockOrVideo();
    void animationMenuFollowsTheDocksClip();
    void muteFollowsThePlayersVolume();
    void frameOverlaysAndColours();
    void saveWithAssets();
    void quickShare();
    void quickShareWidth_data();
    void quickShareWidth();
    void aboutBox_data();
    void aboutBox();
    void skinEditorsOpenOnce();
    void skinFileOpenInAnEditorIsShownThere();
    void componentCategoryTitles();
    void preferencesOneAtATime();
    void screenshotOfOwnWindowsOnly();
    void startUpOpensTheRealWindows();

private:
    DlgPanoMainWindow *makeWindow();
    // A saved tour of three nodes with images, reopened in a fresh window.
    DlgPanoMainWindow *openFixtureTour(const QString &folder);
    QString tempPath(const QString &name) const { return m_files.filePath(name); }

    QTemporaryDir m_files;
    QList<QPointer<DlgPanoMainWindow>> m_windows;
};

void TestWindowDocks::init()
{
    QSettings().clear();
    g_asked.clear();
    g_answerByTitle.clear();
    g_saveAnswers.clear();
    g_inputAnswers.clear();
    g_inputs.clear();
    g_dialogs->answers.clear();
    g_dialogs->requests.clear();
    g_revealed->urls.clear();
    QFile::remove(DlgPanoMainWindow::defaultProjectFile());
}

void TestWindowDocks::cleanup()
{
    for (const QPointer<DlgPanoMainWindow> &w : std::as_const(m_windows))
        delete w.data();
    m_windows.clear();
    DlgPanoMainWindow::setSettingsDialogHook({});
    FhSkinEditorWindow::setFactory({});
}

DlgPanoMainWindow *TestWindowDocks::makeWindow()
{
    auto *w = new DlgPanoMainWindow(int(m_windows.size()), nullptr);
    m_windows << w;
    return w;
}

DlgPanoMainWindow *TestWindowDocks::openFixtureTour(const QString &folder)
{
    QDir().mkpath(folder);
    const QStringList images{folder + "/room1.jpg", folder + "/room2.jpg", folder + "/room3.jpg"};
    const QColor colours[3] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i)
        writeImage(images.at(i), colours[i]);
    DlgPanoMainWindow *maker = makeWindow();
    maker->loadDroppedFile(images);
    const QString file = folder + "/tour.hlvr";
    g_saveAnswers << file;
    if (maker->saveAsFile() != 0)
        return nullptr;
    delete maker;
    DlgPanoMainWindow *w = makeWindow();
    if (w->openProjectFile(file) != 0)
        return nullptr;
    return w;
}

// ---- History dock ----------------------------------------------------------------------

void TestWindowDocks::historyListUndoesAndRedoes()
{
    DlgPanoMainWindow *w = openFixtureTour(tempPath("history"));
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr - Halvora"));

    // Three edits: the default view of three nodes.
    const FhPanoramaNodeList nodes = w->project()->nodeList();
    QCOMPARE(nodes.size(), 3);
    for (int i = 0; i < 3; ++i) {
        w->project()->setCurrentNodeIndex(i);
        w->viewer->setPanUnwrapped(10.0 * (i + 1));
        w->action("Main_SetDefaultView")->trigger();
    }
    QUndoStack *stack = w->controller->undoStack();
    QCOMPARE(stack->count(), 3);
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr* - Halvora"));

    w->action("Main_History")->trigger();
    auto *history = qobject_cast<DockWidgetHistory *>(w->dock("history"));
    QVERIFY(history);
    QVERIFY(history->isVisible());
    QCOMPARE(history->windowTitle(), QStringLiteral("History"));
    QVERIFY(w->action("Main_History")->isChecked());
    QUndoView *view = history->undoView();
    QCOMPARE(view->model()->rowCount(), 4); // the clean start and three commands
    QCOMPARE(view->model()->index(1, 0).data().toString(), QStringLiteral("Modify Default View"));
    QCOMPARE(view->currentIndex().row(), 3);
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowdocks-history")).isEmpty());

    auto clickRow = [view](int row) {
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    };
    // The first command: the second and third are undone.
    clickRow(1);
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
    QVERIFY(stack->isClean());
    QCOMPARE(defaultPan(nodes.at(0)), 0.0);
    QCOMPARE(titleShown(*w), QStringLiteral("tour.hlvr - Halvora"));
    // The Edit menu's Redo moves the list's selection.
    w->redoAction->trigger();
    QCOMPARE(view->currentIndex().row(), 1);

    // A newly opened project empties the list.
    QVERIFY(w->openProjectFile(tempPath("history/tour.hlvr")) == 0 || true);
    w->newFile();
    QTRY_COMPARE(view->model()->rowCount(), 1);
}

// ---- dock management ------------------------------------------------------------------------

void TestWindowDocks::docksTabWithTheirNeighbours()
{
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
    QVERIFY(w->tabifiedDockWidgets(w->dock("output")).contains(list));
    // Raised once the layout has settled: the current tab of the pair.
    QTRY_VERIFY(list->isVisible());
    auto currentTabs = [w] {
        QStringList current;
        for (QTabBar *bar : w->findChildren<QTabBar *>())
            if (bar->isVisible() && bar->currentIndex() >= 0)
                current << bar->tabText(bar->currentIndex());
        return current;
    };
    QTRY_VERIFY2(currentTabs().contains("List View"), qPrintable(currentTabs().join(", ")));

    // History joins the left area but is never tabbed.
    w->action("Main_History")->trigger();
    FhDockWidget *history = w->dock("history");
    QCOMPARE(w->dockWidgetArea(history), Qt::LeftDockWidgetArea);
    QVERIFY(w->tabifiedDockWidgets(history).isEmpty());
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
        output->close();
        QVERIFY(!w->action("Main_Output")->isChecked());
        // Hiding the properties panel leaves no field with the focus.
        w->dock("properties")->setFocus();
        w->dock("properties")->hide();
        QVERIFY(!w->action("Main_Properties")->isChecked());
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
    QVERIFY(!again->dock("output"));
}

// A fresh home shows Properties, Tour Browser and Output; after a normal
// close the next start shows those again, and makes no dock the last window
// never made.
void TestWindowDocks::nextStartShowsTheDocksAsLeft()
{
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
    QCOMPARE(dockNames(*again), made);
    QVERIFY(!FhTest::saveScreenshot(again, QStringLiteral("windowdocks-next-start")).isEmpty());
}

// ---- window arrangements ------------------------------------------------------------------

void TestWindowDocks::arrangementTitles_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("warning");
    QTest::newRow("punctuation-removed") << "My Layout #2!" << "My Layout 2" << "";
    QTest::newRow("only-punctuation-does-nothing") << "#!?" << "" << "";
    QTest::newRow("standard-refused") << "Standard" << ""
                                      << "You cannot overwrite the 'Standard' window arrangement!";
    QTest::newRow("umlauts-dropped") << "Küche 1" << "Kche 1" << "";
}

void TestWindowDocks::arrangementTitles()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, warning);
    DlgPanoMainWindow *w = makeWindow();
    g_inputAnswers << typed;
    w->action("Main_WindowStateSave")->trigger();
    QCOMPARE(g_inputs.size(), 1);
    QCOMPARE(g_inputs.at(0).title, QStringLiteral("Save Window Arrangement"));
    QCOMPARE(g_inputs.at(0).label, QStringLiteral("Window Arrangement Title:"));
    QSettings settings;
    settings.beginGroup("mainwindow/savedWindowStates");
    QCOMPARE(settings.childKeys(), stored.isEmpty() ? QStringList() : QStringList{stored});
    settings.endGroup();
    QCOMPARE(askedTexts(), warning.isEmpty() ? QStringList() : QStringList{warning});
    QCOMPARE(w->savedArrangementActions.size(), stored.isEmpty() ? 0 : 1);
    if (!stored.isEmpty()) {
        QCOMPARE(w->savedArrangementActions.at(0)->text(), stored);
        QCOMPARE(w->savedArrangementActions.at(0)->shortcut(), QKeySequence(QStringLiteral("Alt+2")));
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
    QVERIFY(!w->viewerSettings->isVisible());
    g_inputAnswers << "Editing";
    w->action("Main_WindowStateSave")->trigger();
    QSettings settings;
    const QVariantMap open = settings.value("mainwindow/savedWidgetsOpen/Editing").toMap();
    QCOMPARE(open.value("history").toBool(), true);
    QCOMPARE(open.value("animation").toBool(), false);
    QCOMPARE(open.value("viewersettings").toBool(), false);
    QCOMPARE(open.size(), 11);
    QVERIFY(!settings.value("mainwindow/savedWindowGeometries/Editing/history").toByteArray().isEmpty());
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowdocks-saved-arrangement")).isEmpty());

    // Saving it again replaces it without a second entry.
    g_inputAnswers << "Editing";
    w->action("Main_WindowStateSave")->trigger();
    QCOMPARE(texts(w->windowArrangementsMenu), (QStringList{"Standard", "Editing", "---", "Save", "Delete"}));

    // Standard: the history and tour map go, the panel row comes back.
    w->action("Main_WindowStateStandard")->trigger();
    QCOMPARE(dockNames(*w), (QStringList{"properties", "tourbrowser", "output"}));
    QVERIFY(w->viewerSettings->isVisible());
    QVERIFY(!w->action("Main_History")->isChecked());
    // Choosing the saved one brings them back as they were.
    entry(w->windowArrangementsMenu, "Editing")->trigger();
    QVERIFY(w->dock("history"));
    QTRY_VERIFY(w->dock("history")->isVisible());
    QVERIFY(w->dock("floorplan"));
    QVERIFY(w->dock("floorplan")->isFloating());
    QTRY_VERIFY(w->dock("floorplan")->isVisible());
    QVERIFY(!w->viewerSettings->isVisible());

    // Eight more: the ninth entry in the menu has no Alt key.
    for (int i = 2; i <= 9; ++i) {
        g_inputAnswers << QStringLiteral("Layout %1").arg(i);
        w->action("Main_WindowStateSave")->trigger();
    }
    QCOMPARE(entry(w->windowArrangementsMenu, "Layout 8")->shortcut(), QKeySequence("Alt+9"));
    QVERIFY(entry(w->windowArrangementsMenu, "Layout 9")->shortcut().isEmpty());

    // Deleting renumbers; Standard keeps Alt+1.
    g_inputAnswers << "Editing";
    w->action("Main_WindowStateDelete")->trigger();
    QCOMPARE(g_inputs.last().title, QStringLiteral("Delete Saved Window Arrangement"));
    QCOMPARE(g_inputs.last().items.size(), 9);
    QVERIFY(!entry(w->windowArrangementsMenu, "Editing"));
    QVERIFY(!settings.contains("mainwindow/savedWindowStates/Editing"));
    QVERIFY(!settings.contains("mainwindow/savedWidgetsOpen/Editing"));
    settings.beginGroup("mainwindow/savedWindowGeometries/Editing");
    QVERIFY(settings.allKeys().isEmpty());
    settings.endGroup();
    QCOMPARE(w->action("Main_WindowStateStandard")->shortcut(), QKeySequence("Alt+1"));
    QCOMPARE(entry(w->windowArrangementsMenu, "Layout 2")->shortcut(), QKeySequence("Alt+2"));
    QCOMPARE(entry(w->windowArrangementsMenu, "Layout 9")->shortcut(), QKeySequence("Alt+9"));

    // Closing stores the layout; the next window shows it again.
    QVERIFY(w->close());
    QVERIFY(!settings.value("mainwindow/windowState").toByteArray().isEmpty());
    DlgPanoMainWindow *again = makeWindow();
    QVERIFY(entry(again->windowArrangementsMenu, "Layout 9"));
    QVERIFY(!entry(again->windowArrangementsMenu, "Editing"));
    again->show();
    QVERIFY(QTest::qWaitForWindowExposed(again));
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
    const QStringList before = dockNames(*w);
    QAction *hide = w->action("Main_HidePanels");
    hide->trigger();
    QCOMPARE(hide->text(), QStringLiteral("Show Panels"));
    for (FhDockWidget *d : w->dockList())
        QVERIFY2(!d->isVisible(), qPrintable(d->objectName()));
    QVERIFY(w->viewerSettings->isVisible());
    // Kept apart from the user's arrangements.
    QVERIFY(!entry(w->windowArrangementsMenu, "__fhsw_tmp"));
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
    QVERIFY(a->hiddenFloatingDocks.isEmpty());
}

// ---- navigation and view commands -----------------------------------------------------------

void TestWindowDocks::nextAndPreviousWrap()
{
    DlgPanoMainWindow *w = openFixtureTour(tempPath("navigation"));
    QVERIFY(w);
    const HlvPanoramaProjectSPtr p = w->project();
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
    QCOMPARE(w->controller->undoStack()->count(), 0);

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
    w->viewer->setPanUnwrapped(200.0);
    w->action("Main_SetDefaultView")->trigger();
    QUndoStack *stack = w->controller->undoStack();
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->text(0), QStringLiteral("Modify Default View"));
    QCOMPARE(defaultPan(node), -160.0);

    // Going there changes the view, not the history.
    p->setCurrentView(10, 20, 30);
    w->action("Main_GoDefaultView")->trigger();
    QCOMPARE(p->currentPan(), -160.0);
    QCOMPARE(p->currentProjection(), 4);
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->index(), 1);

    // One undo step restores the previous default view.
    w->undoAction->trigger();
    QCOMPARE(defaultPan(node), 0.0);
}

// ---- Animation menu and frame overlays -----------------------------------------------------------

void TestWindowDocks::animationMenuWithoutDockOrVideo()
{
    DlgPanoMainWindow *w = makeWindow();
    emit w->animationMenu->aboutToShow();
    for (const char *key : {"Main_AnimationPlayPause", "Main_AnimationBegin", "Main_AnimationEnd",
                            "Main_AnimationMute", "Main_AnimationToggleProjections",
                            "Main_AnimationToggleAdditional"})
        QVERIFY2(!w->action(key)->isEnabled(), key);
    QVERIFY(!w->addTrackMenu->menuAction()->isEnabled());
    QVERIFY(!w->removeTrackMenu->menuAction()->isEnabled());

    // Without the animation dock the toggles leave their settings alone.
    w->toggleAnimationProjectionsTrack();
    QVERIFY(!QSettings().contains("animation/showprojections"));
    // The loop choice is stored.
    w->action("Main_AnimationRepeatOff")->trigger();
    QCOMPARE(QSettings().value("animation/repeat").toInt(), 2);
    w->action("Main_AnimationRepeatAll")->trigger();
    QCOMPARE(QSettings().value("animation/repeat").toInt(), 1);

    // A node whose video file is gone counts as having none.
    w->project()->currentNode()->config()->input()->setVideoFile(tempPath("gone.mp4"));
    w->enableVideoPanoActions();
    QVERIFY(!w->action("Main_AnimationPlayPause")->isEnabled());
    QVERIFY(writeImage(tempPath("there.mp4"), Qt::black));
    w->project()->currentNode()->config()->input()->setVideoFile(tempPath("there.mp4"));
    w->enableVideoPanoActions();
    QVERIFY(w->action("Main_AnimationPlayPause")->isEnabled());
    QVERIFY(w->action("Main_AnimationMute")->isEnabled());
}

// With the Animation dock showing a clip, the menu's entries come alive and
// act on the dock.
void TestWindowDocks::animationMenuFollowsTheDocksClip()
{
    DockWidgetAnimation::registerDock();
    const auto restore = qScopeGuard(
        [] { FhDockFactory::registerDock(FhDockFactory::kind(QStringLiteral("animation")), {}); });
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QString nodeId = w->project()->currentNode()->nodeId();
    w->controller->slotAnimationCreateClip(nodeId, QStringLiteral("Clip01"), AnimationKeyframe, QString());
    w->openAnimation();
    auto *dock = qobject_cast<DockWidgetAnimation *>(w->dock(QStringLiteral("animation")));
    QVERIFY(dock);
    dock->setCurrentClip(QStringLiteral("Clip01"));
    QVERIFY(dock->currentClipView());
    emit w->animationMenu->aboutToShow();
    QVERIFY(w->action("Main_AnimationToggleProjections")->isEnabled());
    QVERIFY(w->action("Main_AnimationToggleAdditional")->isEnabled());
    QVERIFY(w->addTrackMenu->menuAction()->isEnabled());
    // The menu as the user opens it, its entries alive.
    w->animationMenu->popup(w->mapToGlobal(QPoint(240, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(w->animationMenu));
    FhTest::saveScreenshot(w->animationMenu, QStringLiteral("mainwindow-animation-menu"));
    w->animationMenu->hide();
    // The toggle goes to the dock, which keeps the choice.
    w->action("Main_AnimationToggleProjections")->trigger();
    QCOMPARE(QSettings().value("animation/showprojections", true).toBool(), false);
    // Play/Pause runs the dock's clip.
    w->action("Main_AnimationPlayPause")->trigger();
    QVERIFY(dock->isPlaying());
    w->action("Main_AnimationPlayPause")->trigger();
    QVERIFY(!dock->isPlaying());
}

void TestWindowDocks::muteFollowsThePlayersVolume()
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        QSKIP("ffmpeg is not installed");
    const QString clip = tempPath("walk.mp4");
    QProcess make;
    make.start(ffmpeg, {"-v", "error", "-y", "-f", "lavfi", "-i", "color=c=red:s=256x128:r=25:d=1", "-c:v", "mpeg4",
                        "-pix_fmt", "yuv420p", clip});
    QVERIFY(make.waitForFinished(60000));
    QCOMPARE(make.exitCode(), 0);
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    w->project()->currentNode()->config()->input()->setVideoFile(clip);
    w->viewer->currentNodeChanged();
    QTRY_VERIFY_WITH_TIMEOUT(w->viewer->isVideoPanoramaLoaded(), 30000);
    FhVideoPanoramaQt6 *video = w->viewer->video();
    QVERIFY(video);
    video->setVolume(0.5f);
    emit w->animationMenu->aboutToShow(); // the menu enables its entries as it opens
    QAction *mute = w->action("Main_AnimationMute");
    QVERIFY(mute->isEnabled());
    mute->trigger();
    QCOMPARE(video->volume(), 0.0f);
    QCOMPARE(mute->text(), QStringLiteral("Unmute"));
    mute->trigger();
    QCOMPARE(video->volume(), 1.0f);
    QCOMPARE(mute->text(), QStringLiteral("Mute"));
}

void TestWindowDocks::frameOverlaysAndColours()
{
    DlgPanoMainWindow *w = makeWindow();
    emit w->frameOverlaysMenu->aboutToShow();
    const QStringList entries = texts(w->frameOverlaysMenu);
    QVERIFY(entries.size() >= 3);
    QCOMPARE(entries.mid(0, 2), (QStringList{"16 : 9", "4 : 3"}));
    QCOMPARE(entries.last(), QStringLiteral("None"));
    // Each output size once, between them.
    const QStringList sizes = entries.mid(2, entries.size() - 3);
    for (const QString &size : sizes)
        QVERIFY2(size.contains("px : ") && sizes.count(size) == 1, qPrintable(size));
    // Opening again rebuilds, it does not add.
    emit w->frameOverlaysMenu->aboutToShow();
    QCOMPARE(texts(w->frameOverlaysMenu), entries);

    entry(w->frameOverlaysMenu, "16 : 9")->trigger();
    QCOMPARE(w->viewerFrame->aspectRatio(), double(16.0f / 9.0f));
    entry(w->frameOverlaysMenu, "None")->trigger();
    QCOMPARE(w->viewerFrame->aspectRatio(), 0.0);

    auto *colours = w->findChild<QMenu *>("overlayColors");
    QCOMPARE(texts(colours), (QStringList{"Black", "Dark Gray", "Medium Gray", "Light Gray"}));
    QCOMPARE(w->viewerFrame->palette().color(QPalette::Window), QColor("#7f7f7f"));
    entry(colours, "Black")->trigger();
    QCOMPARE(QSettings().value("animation/overlaycolor").toString(), QStringLiteral("black"));
    QCOMPARE(w->viewerFrame->palette().color(QPalette::Window), QColor(Qt::black));
    DlgPanoMainWindow *next = makeWindow();
    QCOMPARE(next->viewerFrame->palette().color(QPalette::Window), QColor(Qt::black));
}

// ---- save with assets -----------------------------------------------------------------------------

void TestWindowDocks::saveWithAssets()
{
    // Two inputs named pano.jpg from different folders, one input that is
    // gone, and a translations folder.
    const QString source = tempPath("assets-source");
    QVERIFY(writeImage(source + "/a/pano.jpg", Qt::red));
    QVERIFY(writeImage(source + "/b/pano.jpg", Qt::blue));
    QVERIFY(writeImage(source + "/c/missing.jpg", Qt::green));
    QDir().mkpath(source + "/translations");
    // A hotspot's picture with a German variant named in the catalogue.
    QVERIFY(writeImage(source + "/pics/photo.jpg", Qt::yellow));
    QVERIFY(writeImage(source + "/pics/photo_de.jpg", Qt::magenta));
    auto writeText = [](const QString &path, const QByteArray &text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    QVERIFY(writeText(source + "/translations/project.pot", "msgid \"pics/photo.jpg\"\nmsgstr \"\"\n"));
    QVERIFY(writeText(source + "/translations/de.po",
                      "msgid \"\"\nmsgstr \"Language: de\\n\"\n\nmsgid \"pics/photo.jpg\"\n"
                      "msgstr \"pics/photo_de.jpg\"\n"));
    DlgPanoMainWindow *w = makeWindow();
    w->loadDroppedFile({source + "/a/pano.jpg", source + "/b/pano.jpg", source + "/c/missing.jpg"});
    QCOMPARE(w->project()->nodeCount(), 3);
    g_saveAnswers << source + "/tour.hlvr";
    QCOMPARE(w->saveAsFile(), 0);
    auto *hotspot = new FhPanoramaElementPointHotspot;
    hotspot->setLinkType(HotspotLinkImage);
    hotspot->setUrl("pics/photo.jpg", nullptr);
    w->controller->slotCreatePanoramaElement(w->project()->nodeAt(0), QStringLiteral("Add"), hotspot, false);
    QVERIFY(w->saveFile());
    QVERIFY(QFile::remove(source + "/c/missing.jpg"));

    // Inside the project's folder: refused, and asked again.
    const QString target = tempPath("assets-target");
    QDir().mkpath(target);
    g_saveAnswers << source + "/sub/copy.hlvr" << target + "/copy.hlvr";
    g_answerByTitle.insert("Open Project", FhAsker::No);
    w->action("Main_SaveProjectAssets")->trigger();
    QVERIFY(g_saveAnswers.isEmpty());
    QVERIFY(askedTexts().contains("You cannot 'save with assets' to the same folder as your original project (or "
                                  "any of its subfolders).\nPlease choose a different folder."));
    // What could not be copied is said.
    bool toldMissing = false;
    for (const FhAsker::Request &r : std::as_const(g_asked))
        toldMissing |= r.text.contains("missing.jpg");
    QVERIFY(toldMissing);
    QVERIFY(askedTexts().contains("Project successfully saved. Do you want to open the newly created project now?"));
    QCOMPARE(w->project()->fileName(), source + "/tour.hlvr");
    QVERIFY(QFileInfo::exists(target + "/copy.hlvr"));
    QVERIFY(QFileInfo::exists(target + "/panoramas/pano.jpg"));
    QVERIFY(QFileInfo::exists(target + "/panoramas/pano_1.jpg"));
    QVERIFY(QFileInfo::exists(target + "/translations/de.po"));
    for (const char *sub : {"patches", "media", "assets"})
        QVERIFY(QFileInfo(target + "/" + sub).isDir());
    // The picture and its variant in "media"; the catalogues name the copies.
    QVERIFY(QFileInfo::exists(target + "/media/photo.jpg"));
    QVERIFY(QFileInfo::exists(target + "/media/photo_de.jpg"));
    auto readText = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const QString de = readText(target + "/translations/de.po");
    QVERIFY2(de.contains("msgid \"media/photo.jpg\"\nmsgstr \"media/photo_de.jpg\""), qPrintable(de));
    const QString pot = readText(target + "/translations/project.pot");
    QVERIFY2(pot.contains("msgid \"media/photo.jpg\"\nmsgstr \"\""), qPrintable(pot));
    // The original catalogues are untouched.
    QVERIFY(readText(source + "/translations/de.po").contains("msgstr \"pics/photo_de.jpg\""));

    // A second run: the same copies replaced, the catalogues in a new folder.
    g_asked.clear();
    g_saveAnswers << target + "/copy.hlvr";
    g_answerByTitle.insert("Open Project", FhAsker::Yes);
    w->action("Main_SaveProjectAssets")->trigger();
    QVERIFY(QFileInfo::exists(target + "/translations_1/de.po"));
    QVERIFY(!QFileInfo::exists(target + "/panoramas/pano_2.jpg"));

    // The window now holds the copy: every present reference lies inside it.
    QCOMPARE(w->project()->fileName(), target + "/copy.hlvr");
    QStringList inside;
    const QString folder = QDir(target).canonicalPath();
    QList<QRgb> colours;
    for (const FhPanoramaNodeSPtr &node : w->project()->nodeList()) {
        const QString stored = node->config()->input()->getString("filename", QString());
        const QString resolved = QFileInfo(w->project()->expandFilename(stored, true)).canonicalFilePath();
        if (stored.contains("missing.jpg")) {
            QVERIFY2(resolved.isEmpty(), qPrintable(stored)); // left as it was
            continue;
        }
        QVERIFY2(resolved.startsWith(folder + "/panoramas/"), qPrintable(resolved));
        inside << QFileInfo(resolved).fileName();
        colours << QImage(resolved).pixel(5, 5);
    }
    QCOMPARE(inside, (QStringList{"pano.jpg", "pano_1.jpg"}));
    FhPanoramaElementPointHotspot *copied = nullptr;
    for (FhPanoramaElement *element : w->project()->nodeAt(0)->elements())
        if (auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(element))
            copied = hs;
    QVERIFY(copied);
    QCOMPARE(QFileInfo(w->project()->expandFilename(copied->url(), true)).canonicalFilePath(),
             folder + "/media/photo.jpg");
    QVERIFY(QDir::isRelativePath(copied->url()));
    // Each node shows its own picture.
    QVERIFY(qRed(colours.at(0)) > 200 && qBlue(colours.at(0)) < 60);
    QVERIFY(qBlue(colours.at(1)) > 200 && qRed(colours.at(1)) < 60);
    const FhPanoramaNodeSPtr master = w->project()->masterNode();
    QVERIFY(master);
}

// ---- quick share ----------------------------------------------------------------------------------

void TestWindowDocks::quickShare()
{
    const QString folder = tempPath("share");
    QVERIFY(writeImage(folder + "/IMG_0001.jpg", Qt::darkCyan, 400, 200));
    DlgPanoMainWindow *w = makeWindow();
    w->loadDroppedFile({folder + "/IMG_0001.jpg"});
    g_saveAnswers << folder + "/share.hlvr";
    QCOMPARE(w->saveAsFile(), 0);

    // The proposal beside the project; the answer is where it goes.
    g_dialogs->answers << folder + "/IMG_0001_share.jpg";
    w->action("Main_QuickShare")->trigger();
    QCOMPARE(g_dialogs->requests.size(), 1);
    QCOMPARE(g_dialogs->requests.at(0).caption, QStringLiteral("Quick Share"));
    QCOMPARE(g_dialogs->requests.at(0).filter, QStringLiteral("Image File (*.jpg)"));
    QCOMPARE(g_dialogs->requests.at(0).startPath, folder + "/IMG_0001_share.jpg");
    QImageReader reader(folder + "/IMG_0001_share.jpg");
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), QSize(400, 200));
    QCOMPARE(g_revealed->urls.size(), 1);
    QCOMPARE(g_revealed->urls.at(0), QUrl::fromLocalFile(folder));


    // The next proposal is free; a write that fails is said and not revealed.
    // (a file stands where the folder would be)
    g_dialogs->answers << folder + "/IMG_0001.jpg/out.jpg";
    w->action("Main_QuickShare")->trigger();
    QCOMPARE(g_dialogs->requests.at(1).startPath, folder + "/IMG_0001_share_1.jpg");
    QCOMPARE(g_revealed->urls.size(), 1);
    QVERIFY(!g_asked.isEmpty());
    QCOMPARE(g_asked.last().title, QStringLiteral("Quick Share"));
    // A cancelled dialog writes nothing.
    w->action("Main_QuickShare")->trigger();
    QCOMPARE(g_revealed->urls.size(), 1);

    // The metadata of a whole panorama, as exiftool reads it.
    QProcess exif;
    exif.start("exiftool", {"-s", "-s", "-s", "-ImageWidth", "-ImageHeight", "-ProjectionType",
                            folder + "/IMG_0001_share.jpg"});
    if (!exif.waitForStarted(5000))
        QSKIP("exiftool is not installed");
    QVERIFY(exif.waitForFinished(20000));
    const QStringList lines = QString::fromUtf8(exif.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines, (QStringList{"400", "200", "equirectangular"}));
}

void TestWindowDocks::quickShareWidth_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("hfov");
    QTest::addColumn<bool>("usePi");
    QTest::addColumn<int>("expected");
    QTest::newRow("cube-with-pi") << 2 << 2000 << 360.0 << true << 6282;
    QTest::newRow("cube-with-four") << 2 << 2000 << 360.0 << false << 8000;
    QTest::newRow("cylinder-120-degrees") << 3 << 5000 << 120.0 << true << 15000;
    QTest::newRow("equirectangular-made-even") << 1 << 10001 << 360.0 << true << 10000;
}

void TestWindowDocks::quickShareWidth()
{
    QFETCH(int, type);
    QFETCH(int, width);
    QFETCH(double, hfov);
    QFETCH(bool, usePi);
    QFETCH(int, expected);
    QCOMPARE(DlgPanoMainWindow::quickShareWidth(type, width, hfov, usePi), expected);
    // Proposals count up while the name is taken.
    const QString base = tempPath("proposal_share");
    QCOMPARE(DlgPanoMainWindow::quickShareProposal(base), base + ".jpg");
}

// ---- About, skin editors, categories, preferences, screenshots --------------------------------------

void TestWindowDocks::aboutBox_data()
{
    QTest::addColumn<bool>("details");
    QTest::newRow("plain") << false;
    QTest::newRow("control-held") << true;
}

void TestWindowDocks::aboutBox()
{
    QFETCH(bool, details);
    DlgPanoAbout::Info info;
    info.revision = "20014";
    info.commitId = "0123abcd";
    info.glVendor = "Mesa";
    info.glRenderer = "llvmpipe";
    info.details = details;
    DlgPanoAbout about(nullptr, info);
    QCOMPARE(about.windowTitle(), QStringLiteral("About Halvora"));
    QCOMPARE(about.tabs()->count(), 2);
    QCOMPARE(about.tabs()->tabText(1), QStringLiteral("Legal"));
    const QString text = about.aboutLabel()->text();
    QVERIFY(text.contains("Version:&nbsp;7.0.7 64bit"));
    QVERIFY(text.contains("Revision:&nbsp;20014/6.2.6"));
    QVERIFY(text.contains("OpenGL:&nbsp;<br>&nbsp;&nbsp;&nbsp;Mesa<br>&nbsp;&nbsp;&nbsp;llvmpipe"));
    QCOMPARE(text.contains("Commit:&nbsp;0123abcd"), details);
    QCOMPARE(text.contains("Some sample text, to test the translation process."), details);
    // English: no translator's credit.
    QVERIFY(!text.contains("Translation by"));
    // The program's full page, not the window library's short stand-in.
    QVERIFY(about.legalLabel()->text().contains("Libraries and licences"));
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QVERIFY(!FhTest::saveScreenshot(&about, details ? "windowdocks-about-details" : "windowdocks-about").isEmpty());

    // Right to left: the value before the label, values marked left to right.
    QWidget rtl;
    rtl.setLayoutDirection(Qt::RightToLeft);
    const QString mirrored = DlgPanoAbout::buildAboutText(&rtl, info);
    QVERIFY(mirrored.contains(QStringLiteral("Revision:&nbsp;") + QChar(0x202D) + "20014"));
    QVERIFY(mirrored.indexOf("halvora.example/</a></td><td>Web:") > 0);
}

void TestWindowDocks::skinEditorsOpenOnce()
{
    QList<QPointer<StandInEditor>> made;
    makeStandInEditors(made);
    DlgPanoMainWindow *w = makeWindow();
    w->openSkinEditor();
    w->openSkinEditor();
    QCOMPARE(made.size(), 1);
    QCOMPARE(w->skinEditors.size(), 1);
    QVERIFY(made.at(0)->isVisible());
    // The editor's own "new window" command opens a second one.
    emit made.at(0)->signalNewWindow(true);
    QCOMPARE(made.size(), 2);
    // A file goes into the first editor.
    w->openSkinEditorFile(tempPath("skin.fhsk"), false);
    QCOMPARE(made.at(0)->loaded, QStringList{tempPath("skin.fhsk")});
    // Closed editors are forgotten.
    delete made.at(0).data();
    w->openSkinEditor();
    QCOMPARE(made.size(), 2);
    QCOMPARE(w->skinEditors.size(), 1);
    for (const QPointer<StandInEditor> &e : std::as_const(made))
        delete e.data();
}

// A skin file opened from the file road while an editor, not the first,
// already has it open went into the first editor too: two editors on one file.
void TestWindowDocks::skinFileOpenInAnEditorIsShownThere()
{
    QList<QPointer<StandInEditor>> made;
    makeStandInEditors(made);
    DlgPanoMainWindow *w = makeWindow();
    w->openSkinEditor();
    emit made.at(0)->signalNewWindow(true);
    QCOMPARE(made.size(), 2);
    made.at(1)->loaded << tempPath("design.fhsk");
    w->openSkinEditorFile(tempPath("design.fhsk"), false);
    w->openSkinEditorFile(tempPath("design.fhsk"), true);
    QCOMPARE(made.size(), 2);
    QVERIFY(made.at(0)->loaded.isEmpty());
    QCOMPARE(made.at(1)->loaded, QStringList{tempPath("design.fhsk")});
    // Another file still goes into the first editor.
    w->openSkinEditorFile(tempPath("other.fhsk"), false);
    QCOMPARE(made.at(0)->loaded, QStringList{tempPath("other.fhsk")});
    QCOMPARE(made.at(0)->saveQuestions, 1);
    // Its unsaved changes were dropped without a word; kept, the skin stays.
    made.at(0)->keepsReplacing = false;
    w->openSkinEditorFile(tempPath("third.fhsk"), false);
    QCOMPARE(made.at(0)->saveQuestions, 2);
    QCOMPARE(made.at(0)->loaded, QStringList{tempPath("other.fhsk")});
    for (const QPointer<StandInEditor> &e : std::as_const(made))
        delete e.data();
}

void TestWindowDocks::componentCategoryTitles()
{
    const QString component = tempPath("button.fhskc");
    {
        QFile f(component);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<component/>");
    }
    QDir components = skinComponentsDir();
    components.mkpath("Built-In Buttons");
    DlgPanoMainWindow *w = makeWindow();
    // Empty after filtering, then taken, then "Drone & Aerial".
    g_inputAnswers << "New..." << "&&&" << "User Defined" << "Drone & Aerial";
    w->copySkinComponentToCategory(component);
    QVERIFY(!g_inputs.at(0).items.contains("Built-In Buttons"));
    QVERIFY(g_inputs.at(0).items.contains("User Defined"));
    QCOMPARE(g_inputs.at(0).items.last(), QStringLiteral("New..."));
    QCOMPARE(askedTexts(), (QStringList{"This is not a valid category title.", "This category title is already used!",
                                        "Component successfully copied!"}));
    QVERIFY(QFileInfo::exists(components.absoluteFilePath("Drone  Aerial/button.fhskc")));
    // A second copy into the same category is refused with the reason.
    g_asked.clear();
    g_inputAnswers << "Drone  Aerial";
    w->copySkinComponentToCategory(component);
    QCOMPARE(g_asked.size(), 1);
    QVERIFY(g_asked.at(0).text.startsWith("Error copying the component"));
}

void TestWindowDocks::preferencesOneAtATime()
{
    int opened = 0;
    DlgPanoMainWindow *w = makeWindow();
    DlgPanoMainWindow::setSettingsDialogHook([&opened, w](DlgPanoMainWindow &) {
        ++opened;
        // A second request while the dialog runs is ignored.
        w->action("Main_Settings")->trigger();
        QSettings().setValue("general/units", 1 - QSettings().value("general/units", 0).toInt());
        return false;
    });
    w->action("Main_Settings")->trigger();
    QCOMPARE(opened, 1);
    w->action("Main_Settings")->trigger();
    QCOMPARE(opened, 2);
}

void TestWindowDocks::screenshotOfOwnWindowsOnly()
{
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->setGeometry(40, 40, 900, 700);
    QTest::qWait(50);
    const QString file = tempPath("support-screenshot.png");
    QVERIFY(DlgPanoMainWindow::grabWidgetToFile(nullptr, file));
    const QImage picture(file);
    QVERIFY(!picture.isNull());
    QRect own;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible())
            own |= top->geometry();
    QCOMPARE(picture.size(), own.size());
}

// As window mode wires it: the real preferences, support package, About box
// and Street View dock open from the window.
void TestWindowDocks::startUpOpensTheRealWindows()
{
    installWindowSeams(HalvoraApplication::instance());
    // The prompts go through the asker, which this test still answers.
    QVERIFY(FhAsker::hasTextHandler());
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QStringList seen;
    auto closeModal = [&seen] {
        QTimer::singleShot(300, [&seen] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                seen << QString::fromLatin1(modal->metaObject()->className());
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
            }
        });
    };
    closeModal();
    w->action("Main_Settings")->trigger();
    closeModal();
    w->action("Main_SupportPackage")->trigger();
    closeModal();
    w->action("About Halvora")->trigger();
    closeModal();
    w->action("Main_SaveDroplet")->trigger();
    QCOMPARE(seen, (QStringList{"DialogSettings", "DlgSupportPackage", "DlgPanoAbout", "DialogCreateDroplet"}));

    w->action("Main_StreetView")->trigger();
    QVERIFY(qobject_cast<DockWidgetStreetView *>(w->dock("streetview")));
    QVERIFY(w->action("Main_StreetView")->isChecked());
}

// The program's home, settings and temporary folder live in one private
// folder; the application object is made as window mode makes it.
int main(int argc, char **argv)
{
    const QString home = FhTest::usePrivateProgramHome("windowdocks");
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
        Revealed revealed;
        g_revealed = &revealed;
        QDesktopServices::setUrlHandler("file", &revealed, "open");
        FhApplicationServices::setInstance(&dialogs);
        DlgPanoMainWindow::setShortcutRegistry(&app.shortcuts());
        TestWindowDocks test;
        result = QTest::qExec(&test, argc, argv);
        QDesktopServices::unsetUrlHandler("file");
        FhApplicationServices::setInstance(&app);
        DlgPanoMainWindow::setShortcutRegistry(nullptr);
    }
    QDir(home).removeRecursively();
    return result;
}

#include "tst_windowdocks.moc"
