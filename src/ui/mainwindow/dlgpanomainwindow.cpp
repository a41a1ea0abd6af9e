// Construction, wiring and destruction of the project window, the small
// slots the wiring feeds, and the docks made through the dock factory.

#include "dlgpanomainwindow.h"
#include "fhwindowdocktable.h"

#include "fhdisconnectchildren.h"
#include "fhdockcalls.h"
#include "fhdockfactory.h"
#include "fhdockwidget.h"
#include "fhnodeimagebackend.h"
#include "fhpanodockwidget.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaprojectfilter.h"
#include "fhprogressstatusbar.h"
#include "fhsettings.h"
#include "fhvideopanocontrols.h"
#include "fhviewersettings.h"
#include "fhwindowapplication.h"
#include "fhwindownodeimages.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

DlgPanoMainWindow::DlgPanoMainWindow(int windowNumber, QWidget *parent)
    : QMainWindow(parent), m_windowNumber(windowNumber)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::South);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks | QMainWindow::GroupedDragging);
    FhNodeImageBackend::install();
    FhWindowDockTable::registerDocks();
    FhWindowNodeImages::install();

    // The controller first, so it is also released first.
    controller = QSharedPointer<FhPanoProjectController>(new FhPanoProjectController(this));

    wireProject();
    buildStatusBar();
    createActions();
    addActionsShortcuts();
    createMenus();
    createToolbar();

    // The central column: view in its frame, the settings row, the video controls.
    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    const HlvPanoramaProjectSPtr p = project();
    // Without OpenGL the view stays out of the window (its frame says it
    // cannot draw), so the window's backing store never takes the GL road.
    viewer = new FhPanoramaViewer(p, GlPanoViewer::openGLAvailable() ? this : nullptr);
    wireViewer();
    viewerFrame = new FhPanoramaViewerFrame(viewer, this);
    setWidgetBackground(viewerFrame,
                        QColor(FhSettings::value(FhSettingKeys::animation::overlaycolor)));
    layout->addWidget(viewerFrame, 10);
    viewerSettings = new FhViewerSettings(p, this);
    wireViewerSettings();
    layout->addWidget(viewerSettings, 0);
    // The view may stand outside the window (no OpenGL); its menus still
    // look up the window's actions, and offer the window's undo and redo.
    viewer->mainWindow = this;
    viewer->undoAction = undoAction;
    viewer->redoAction = redoAction;
    videoControls = new FhVideoPanoControls(controller, this, viewer);
    connect(videoControls, &FhVideoPanoControls::signalMute, this, &DlgPanoMainWindow::slotAnimationMuteVideo);
    layout->addWidget(videoControls, 0);
    videoControls->hide();

    // Every window starts with the default project and shows its node once.
    setCentralWidget(central);
    newFile();
    viewer->currentNodeChanged();

    if (!FhSettings::value(FhSettingKeys::general::welcomescreen))
        if (FhWindowApplication *app = FhWindowApplication::instance())
            app->automaticUpdateCheck();

    setWindowIcon(QApplication::windowIcon());
    updateLabels();

    openDocksAtStart();
    applyStartupSettings();

    refreshTimer = new QTimer(this);
    connect(refreshTimer, &QTimer::timeout, progress.data(), &FhProgressStatusBar::updateUI);
    connect(refreshTimer, &QTimer::timeout, this, &DlgPanoMainWindow::onTimer);
    refreshTimer->start(10);
    if (viewer)
        viewer->progress = progress;

    if (QUndoStack *stack = controller->undoStack())
        connect(stack, &QUndoStack::cleanChanged, this, &DlgPanoMainWindow::updateLabels);

    captionThresholdWidth = computeCaptionThreshold();
    raiseTimer.setSingleShot(true);
    raiseTimer.setInterval(50);
    connect(&raiseTimer, &QTimer::timeout, this, &DlgPanoMainWindow::raiseDockWidget);
}

DlgPanoMainWindow::~DlgPanoMainWindow()
{
    // The controller goes while the widgets still exist, so docks holding
    // weak references see them expire instead of a half-destroyed window.
    QSharedPointer<FhPanoProjectController> last;
    last.swap(controller);
    last.reset();
    if (FhWindowApplication *app = FhWindowApplication::instance())
        app->removeWindow(this);
    raiseTimer.stop();
    m_dockList.clear();
    openWindowsMap.clear();
    savedArrangementActions.clear();
    progress.reset();
    if (viewer && !viewer->parent()) {
        delete viewer;
        viewer = nullptr;
    }
    // The docks report themselves hidden while Qt takes the window down.
    disconnectChildrenFrom(this);
}

HlvPanoramaProjectSPtr DlgPanoMainWindow::project() const
{
    return controller ? controller->project() : HlvPanoramaProjectSPtr();
}

void DlgPanoMainWindow::wireProject()
{
    HlvPanoramaProject *p = controller->project().data();
    FhPanoProjectController *c = controller.data();
    connect(c, &FhPanoProjectController::signalShowErrorMessage, this, &DlgPanoMainWindow::slotShowProjectErrorMessage);
    connect(p, &HlvPanoramaProject::afterCurrentNodeChanged, this, &DlgPanoMainWindow::nodeChanged);
    connect(p, &HlvPanoramaProject::nodelistChanged, this, &DlgPanoMainWindow::nodelistChanged);
    connect(p, &HlvPanoramaProject::panoramaProjectInitialized, c, &FhPanoProjectController::clearUndoStack);
    connect(p, &HlvPanoramaProject::inputTypeChanged, this, &DlgPanoMainWindow::inputTypeChanged);
    // Skin editor windows and support packages open from windows of later
    // libraries; their slots join the wiring once the window has them.
    connect(p, &HlvPanoramaProject::newSkinEditorWindow, this, qOverload<bool>(&DlgPanoMainWindow::openSkinEditor));
    connect(p, &HlvPanoramaProject::supportPackage, this, &DlgPanoMainWindow::slotSupportPackage);
    connect(c, &FhPanoProjectController::signalOpenProperties, this, &DlgPanoMainWindow::openProperties);
    connect(c, &FhPanoProjectController::signalRecentFilesChanged, this, &DlgPanoMainWindow::updateRecentFiles);
}

void DlgPanoMainWindow::wireViewer()
{
    HlvPanoramaProject *p = controller->project().data();
    FhPanoProjectController *c = controller.data();
    FhPanoramaViewer *v = viewer;
    connect(p, &HlvPanoramaProject::panoramaProjectInitialized, v, &FhPanoramaViewer::projectChanged);
    connect(p, &HlvPanoramaProject::afterCurrentNodeChanged, v, &FhPanoramaViewer::currentNodeChanged);
    connect(p, &HlvPanoramaProject::highlightNodeChanged, v, &FhPanoramaViewer::highlightNodeChanged);
    connect(p, &HlvPanoramaProject::activePanoramaElementChanged, v,
            [v](FhPanoramaElement *element, bool) { v->activePanoramaElementChanged(element); });
    connect(p, &HlvPanoramaProject::activePanoramaElementEdited, v, &FhPanoramaViewer::updateViewer);
    connect(p, &HlvPanoramaProject::currentViewChanged, v, &FhPanoramaViewer::setCurrentView);
    connect(p, &HlvPanoramaProject::currentViewMoved, v, &FhPanoramaViewer::moveCurrentView);
    connect(p, &HlvPanoramaProject::currentProjectionChanged, v, &FhPanoramaViewer::setCurrentProjection);
    connect(p, &HlvPanoramaProject::nodeInputReplaced, v, &FhPanoramaViewer::nodeInputReplaced);
    connect(p, &HlvPanoramaProject::nodeInputReplaced, this, &DlgPanoMainWindow::slotNodeInputReplaced);
    connect(p, &HlvPanoramaProject::inputTypeChanged, v, &FhPanoramaViewer::inputTypeChanged);
    connect(p, &HlvPanoramaProject::viewingParametersChanged, v, &FhPanoramaViewer::updateViewer);
    connect(p, &HlvPanoramaProject::levelingChanged, v, &FhPanoramaViewer::updateViewer);
    connect(p, &HlvPanoramaProject::panoramaElementAdded, v, &FhPanoramaViewer::updateGhostHS);
    connect(p, &HlvPanoramaProject::panoramaElementRemoved, v, &FhPanoramaViewer::updateGhostHS);
    connect(p, &HlvPanoramaProject::userdataUpdated, v, &FhPanoramaViewer::updateGhostHS);
    connect(p, &HlvPanoramaProject::useAltitudeChanged, v, &FhPanoramaViewer::updateGhostHS);
    connect(p, &HlvPanoramaProject::nodelistChanged, v, &FhPanoramaViewer::updateGhostHS);
    connect(p, &HlvPanoramaProject::outputSkinsChanged, this, &DlgPanoMainWindow::outputSkinsChanged);
    if (p->filter())
        connect(p->filter(), &FhPanoramaProjectFilter::filterChanged, v, &FhPanoramaViewer::setTourFilter);

    connect(v, &FhPanoramaViewer::signalCreatePanoramaElement, c,
            qOverload<FhPanoramaNodeSPtr, QString, FhPanoramaElement *, bool>(
                &FhPanoProjectController::slotCreatePanoramaElement));
    connect(v, &FhPanoramaViewer::signalModifyPanoramaElement, c, &FhPanoProjectController::slotModifyPanoramaElement);
    connect(v, &FhPanoramaViewer::signalDeletePanoramaElement, c, &FhPanoProjectController::slotDeletePanoramaElement);
    connect(v, &FhPanoramaViewer::signalCopyPanoramaElements, c, &FhPanoProjectController::slotCopyElements);
    connect(v, &FhPanoramaViewer::signalPastePanoramaElements, c,
            qOverload<FhPanoramaNodeList, bool, double, double>(&FhPanoProjectController::slotPasteElements));
    connect(v, &FhPanoramaViewer::signalModifyInput, c, &FhPanoProjectController::slotModifyInput);
    connect(v, &FhPanoramaViewer::signalModifyViewingParameters, c,
            &FhPanoProjectController::slotModifyViewingParameters);
    connect(v, &FhPanoramaViewer::signalSwitchToNode, c, &FhPanoProjectController::slotPanoSelectedId);
    connect(v, &FhPanoramaViewer::signalDroppedFile, this, &DlgPanoMainWindow::loadDroppedFile);
    connect(v, &FhPanoramaViewer::signalOpenHlvrFile, this, &DlgPanoMainWindow::openHlvrFile);
    connect(v, &FhPanoramaViewer::signalBeginUndoMacro, c, &FhPanoProjectController::slotBeginUndoMacro);
    connect(v, &FhPanoramaViewer::signalEndUndoMacro, c, &FhPanoProjectController::slotEndUndoMacro);
    connect(v, &FhPanoramaViewer::viewerToolChanged, this, &DlgPanoMainWindow::panoramaElementSelected);
    connect(v, &FhPanoramaViewer::signalCancelMapTool, this, &DlgPanoMainWindow::cancelMapTool);
}

void DlgPanoMainWindow::wireViewerSettings()
{
    HlvPanoramaProject *p = controller->project().data();
    FhViewerSettings *s = viewerSettings;
    connect(s, &FhViewerSettings::viewerSettingsChanged, viewer, &FhPanoramaViewer::viewerSettingsChanged);
    connect(s, &FhViewerSettings::tonemappingSettingsChanged, viewer, &FhPanoramaViewer::setGammaExposure);
    connect(s, &FhViewerSettings::viewerColorsChanged, viewer, &FhPanoramaViewer::setViewerColors);
    if (QAction *toggle = action(QStringLiteral("Main_ViewerSettings")))
        connect(s, &FhViewerSettings::visibilityChanged, toggle, &QAction::setChecked);
    connect(p, &HlvPanoramaProject::currentProjectionChanged, s,
            [s](Projection projection, bool) { s->setCurrentProjection(projection); });
    connect(p, &HlvPanoramaProject::panoramaProjectInitialized, s, &FhViewerSettings::currentNodeChanged);
    connect(p, &HlvPanoramaProject::afterCurrentNodeChanged, s, &FhViewerSettings::currentNodeChanged);
    connect(p, &HlvPanoramaProject::inputTypeChanged, s, &FhViewerSettings::inputTypeChanged);
}

void DlgPanoMainWindow::openDocksAtStart()
{
    QMap<QString, bool> visible;
    for (const QString &name : {QStringLiteral("properties"), QStringLiteral("tourbrowser"),
                                QStringLiteral("floorplan"), QStringLiteral("viewersettings"),
                                QStringLiteral("history"), QStringLiteral("overview"), QStringLiteral("output"),
                                QStringLiteral("streetview"), QStringLiteral("listview"),
                                QStringLiteral("animation")}) {
        const bool fallback =
            name == QLatin1String("viewersettings") ? true : FhDockFactory::kind(name).visibleByDefault;
        visible.insert(name, FhSettings::valueOr(FhSettingKeys::dockwidgets::isvisible(name), fallback));
    }
    restoringDocks = true;
    for (const QString &name : FhDockFactory::startOrder())
        if (visible.value(name))
            openDock(name);
    viewerSettings->setVisible(visible.value(QStringLiteral("viewersettings")));
    if (FhSettings::value(FhSettingKeys::webserver::startonload))
        if (FhWindowApplication *app = FhWindowApplication::instance())
            app->ensureHelpServer();
    restoringDocks = false;
}

FhDockWidget *DlgPanoMainWindow::openDock(const QString &name)
{
    // Docks whose current selection follows the project (the focused ones)
    // refresh it on every open.
    if (FhDockWidget *existing = m_docks.value(name)) {
        existing->show();
        existing->raise();
        existing->activateWindow();
        if (FhFocusedDock *focused = dockCalls<FhFocusedDock>(name))
            focused->slotFocusIn();
        return existing;
    }
    FhDockWidget *dock = FhDockFactory::create(name, *this);
    if (!dock)
        return nullptr;
    m_docks.insert(name, dock);
    m_dockList.append(dock);
    connectDock(name, dock);
    const FhDockKind kind = FhDockFactory::kind(name);
    const bool floating = FhSettings::value(FhSettingKeys::dockwidgets::isfloating(name));
    const QString area = FhSettings::valueOr(FhSettingKeys::dockwidgets::dockarea(name), FhDockFactory::areaName(kind.area));
    const QByteArray geometry = FhSettings::value(FhSettingKeys::dockwidgets::geometry(name));
    stackDockWidget(dock, area, floating, geometry);
    dock->show();
    if (FhFocusedDock *focused = dockCalls<FhFocusedDock>(name))
        focused->slotFocusIn();
    return dock;
}

void DlgPanoMainWindow::stackDockWidget(FhDockWidget *dockWidget, QString dockarea, bool floating,
                                        QByteArray dwGeometry)
{
    if (!dockWidget)
        return;
    if (floating) {
        dockWidget->setFloating(true);
        dockWidget->show();
        if (!dwGeometry.isEmpty())
            dockWidget->restoreGeometry(dwGeometry);
        return;
    }
    const Qt::DockWidgetArea area = FhDockFactory::areaFromName(dockarea);
    if (area != Qt::NoDockWidgetArea)
        addDockWidget(area, dockWidget);
    dockWidget->setFloating(false);
    FhDockWidget *history = m_docks.value(QStringLiteral("history"));
    if (dockWidget == history || area == Qt::NoDockWidgetArea)
        return;
    for (FhDockWidget *partner : std::as_const(m_dockList)) {
        if (partner == dockWidget || partner == history)
            continue;
        if (dockWidgetArea(partner) == area) {
            tabifyDockWidget(partner, dockWidget);
            if (!restoringDocks) {
                dockToRaise = dockWidget;
                raiseTimer.start();
            }
            break;
        }
    }
}

void DlgPanoMainWindow::raiseDockWidget()
{
    if (dockToRaise && m_dockList.contains(dockToRaise))
        dockToRaise->raiseAndFlash();
    dockToRaise = nullptr;
}

void DlgPanoMainWindow::toggleDockWidgets()
{
    panelsHidden = false;
    auto *toggle = qobject_cast<QAction *>(sender());
    if (!toggle)
        return;
    for (const FhDockKind &kind : FhDockFactory::kinds()) {
        if (kind.toggleKey.isEmpty() || action(kind.toggleKey) != toggle)
            continue;
        // The state the user asked for: a dock made now and tabbed behind
        // another reports itself hidden, which unchecks the action meanwhile.
        const bool wanted = toggle->isChecked();
        if (wanted)
            openDock(kind.name);
        if (FhDockWidget *dock = m_docks.value(kind.name))
            dock->setVisible(wanted);
        toggle->setChecked(wanted);
        return;
    }
}

void DlgPanoMainWindow::toggleViewerSettings()
{
    if (viewerSettings)
        viewerSettings->setVisible(action(QStringLiteral("Main_ViewerSettings"))->isChecked());
}

// ---- slots fed by the wiring ---------------------------------------------------

void DlgPanoMainWindow::nodeChanged()
{
    updateLabels();
    enableVideoPanoActions();
}

void DlgPanoMainWindow::nodelistChanged()
{
    const HlvPanoramaProjectSPtr p = project();
    const bool tour = p && p->isTour();
    if (QAction *master = action(QStringLiteral("Main_MasterNode")))
        master->setEnabled(tour);
    if (automaticLinkingMenu)
        automaticLinkingMenu->setEnabled(tour);
}

void DlgPanoMainWindow::inputTypeChanged(HlvConfigPanoramaInput::InputType inputType)
{
    const bool enabled = inputType != InputTypeFlat;
    for (int tool : {ToolPatches, ToolSounds, ToolImages, ToolVideos, ToolLensflares})
        if (toolActions[tool])
            toolActions[tool]->setEnabled(enabled);
}

void DlgPanoMainWindow::outputSkinsChanged()
{
    if (auto *d = dockCalls<FhPropertiesDockCalls>(QStringLiteral("properties")))
        d->outputSkinsChanged();
    if (FhOutputDockCalls *output = dockCalls<FhOutputDockCalls>(QStringLiteral("output")))
        output->outputSkinsChanged();
}

void DlgPanoMainWindow::panoramaElementSelected(PanoViewerTool tool)
{
    for (int i = 0; i < 9; ++i)
        if (toolActions[i])
            toolActions[i]->setChecked(i == int(tool));
}

void DlgPanoMainWindow::selectPanoramaElement()
{
    auto *sent = qobject_cast<QAction *>(sender());
    for (int i = 0; i < 9; ++i) {
        if (toolActions[i] != sent)
            continue;
        if (viewer)
            viewer->setViewerTool(i);
        // The view reports back only with a project; keep the marks in step.
        panoramaElementSelected(viewer ? viewer->currentTool : PanoViewerTool(i));
        return;
    }
}

void DlgPanoMainWindow::cancelMapTool()
{
    if (FhMapDockCalls *map = dockCalls<FhMapDockCalls>(QStringLiteral("floorplan")))
        map->uncheckMapTool();
}

bool DlgPanoMainWindow::event(QEvent *e)
{
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        emit windowActivated();
    return QMainWindow::event(e);
}

int DlgPanoMainWindow::computeCaptionThreshold() const
{
    if (!mainToolBar)
        return 0;
    QFont font;
    font.setPointSize(10);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int s = mainToolBar->layout() ? mainToolBar->layout()->spacing() : 0;
    const QMargins margins = mainToolBar->contentsMargins();
    const int m = margins.left() + margins.right();
    auto w = [&](const QString &text) { return metrics.horizontalAdvance(text); };
    return m + (w(tr("Input:")) + 5 + s) + (s + 40) + (w(tr("Edit:")) + 30 + s) + 4 * (s + 40) +
           (w(tr("View:")) + 30 + s) + (4 * s + 160) + (w(tr("Tools:")) + 30 + s) + (2 * s + 230);
}
