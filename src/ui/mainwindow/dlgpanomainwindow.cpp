// Construction, wiring and destruction of the project window, the small
// slots the wiring feeds, and the docks made through the dock factory.

#include "dlgpanomainwindow.h"
#include "fhwindowdocktable.h"

#include "fhdisconnectchildren.h"
#include "fhasker.h"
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
#include "fhwindowimagecommands.h"
#include "fhwindownodeimages.h"
#include "fhwindowstatus.h"
#include "fhwindowactions.h"
#include "fhwindowdocks.h"
#include "fhwindowarrangements.h"
#include "fhwindowdialogs.h"
#include "fhwindowskineditors.h"
#include "fhwindowbackups.h"
#include "fhwindowsaving.h"
#include "fhwindowopening.h"
#include "fhwindowframeoverlays.h"
#include "fhwindowanimationmenu.h"
#include "fhwindownavigation.h"
#include "fhwindowassets.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

// The parts are made before the body runs, each with the window and the state structs it works
// with; m_statusState, for one, goes to the status, image, navigation, opening and saving parts.
// Members are initialised in the order the class declares them, not the order written here, so the
// state structs must be declared ahead of the parts that receive them. A part's constructor meets
// a window whose body has not run: no controller, no view and no actions made yet.
DlgPanoMainWindow::DlgPanoMainWindow(int windowNumber, QWidget *parent)
    : QMainWindow(parent), m_windowNumber(windowNumber),
      m_status(std::make_unique<FhWindowStatus>(*this, m_statusState, m_openingState)),
      m_imageCommands(std::make_unique<FhWindowImageCommands>(*this, m_statusState)),
      m_assets(std::make_unique<FhWindowAssets>(*this, seam())),
      m_navigation(std::make_unique<FhWindowNavigation>(*this, m_statusState)),
      m_animationMenu(std::make_unique<FhWindowAnimationMenu>(*this, m_commands, m_views)),
      m_frameOverlays(std::make_unique<FhWindowFrameOverlays>(*this, m_commands, m_views)),
      m_opening(std::make_unique<FhWindowOpening>(*this, m_openingState, m_statusState, m_commands)),
      m_saving(std::make_unique<FhWindowSaving>(*this, m_closingState, m_statusState, m_views, m_skinEditorList)),
      m_backups(std::make_unique<FhWindowBackups>(*this, seam())),
      m_skinEditors(std::make_unique<FhWindowSkinEditors>(*this, m_skinEditorList)),
      m_dialogs(std::make_unique<FhWindowDialogs>(*this, seam())),
      m_arrangements(std::make_unique<FhWindowArrangements>(*this, m_arrangementState, seam(), m_commands, m_views)),
      m_dockParts(std::make_unique<FhWindowDocks>(*this, m_dockState, seam(), m_views)),
      m_actionParts(std::make_unique<FhWindowActions>(*this, m_commands, seam()))
{
    // An accepted close deletes the window, so it has to be created with new, and no pointer to it
    // may be used after that close.
    setAttribute(Qt::WA_DeleteOnClose);
    setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::South);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks | QMainWindow::GroupedDragging);
    // These three run for each window that is built, so a second window calls them again. They
    // stand before the controller, the default project and the docks, which are all set up further
    // down.
    FhNodeImageBackend::install();
    FhWindowDockTable::registerDocks();
    FhWindowNodeImages::install();

    // The controller first, so it is also released first.
    m_controller = QSharedPointer<FhPanoProjectController>(new FhPanoProjectController(this));

    // The order matters. wireProject() needs the controller just made. The actions come before the
    // central column, because wireViewerSettings() looks up its toggle action once and leaves the
    // check mark unconnected if there is none, and attachWindow() is handed the undo and redo
    // actions as they are at that moment.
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
    m_viewer = new FhPanoramaViewer(p, GlPanoViewer::openGLAvailable() ? this : nullptr);
    // Connected before newFile() further down, so what the project signals while the default
    // project is being set up already reaches the view.
    wireViewer();
    m_views.viewerFrame = new FhPanoramaViewerFrame(m_viewer, this);
    setWidgetBackground(m_views.viewerFrame, QColor(FhSettings::value(FhSettingKeys::animation::overlaycolor)));
    // With stretch 10 against 0 for the two rows below, the frame takes the extra height when the
    // window grows; the rows keep the height they ask for.
    layout->addWidget(m_views.viewerFrame, 10);
    m_views.viewerSettings = new FhViewerSettings(p, this);
    wireViewerSettings();
    layout->addWidget(m_views.viewerSettings, 0);
    // The view may stand outside the window (no OpenGL); its menu is handed
    // the window's actions by registry id, and the window's undo and redo.
    m_viewer->attachWindow({[this](const QString &id) { return action(id); }, m_commands.undoAction,
                            m_commands.redoAction});
    m_views.videoControls = new FhVideoPanoControls(m_controller, this, m_viewer);
    connect(m_views.videoControls, &FhVideoPanoControls::signalMute, this, &DlgPanoMainWindow::slotAnimationMuteVideo);
    layout->addWidget(m_views.videoControls, 0);
    // An explicit hide() keeps the row hidden when the window is shown; without it Qt would show
    // it together with its parent.
    m_views.videoControls->hide();

    // Every window starts with the default project and shows its node once.
    setCentralWidget(central);
    newFile();
    m_viewer->currentNodeChanged();

    // With the welcome screen switched on, the update check is not started from here. The
    // application object may also be missing, and then the window simply does without.
    if (!FhSettings::value(FhSettingKeys::general::welcomescreen))
        if (FhWindowApplication *app = FhWindowApplication::instance())
            app->automaticUpdateCheck();

    setWindowIcon(QApplication::windowIcon());
    updateLabels();

    openDocksAtStart();
    applyStartupSettings();

    // The timer asks for a tick every 10 ms, about 100 a second, on the interface thread, so
    // whatever hangs on it has to be quick. Slots run in the order they were connected: the
    // progress bar's updateUI first, then onTimer(). The progress bar must exist by now, as its
    // plain pointer is taken for the connection.
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setObjectName(QStringLiteral("refresh"));
    connect(m_refreshTimer, &QTimer::timeout, m_statusState.progress.data(), &FhProgressStatusBar::updateUI);
    connect(m_refreshTimer, &QTimer::timeout, this, &DlgPanoMainWindow::onTimer);
    m_refreshTimer->start(10);
    if (m_viewer)
        m_viewer->setProgress(m_statusState.progress);

    // updateLabels() is connected first, so the labels are refreshed before the lambda below
    // decides about the backup.
    if (QUndoStack *stack = m_controller->undoStack()) {
        connect(stack, &QUndoStack::cleanChanged, this, &DlgPanoMainWindow::updateLabels);
        // Undone back to the saved state: the backup holds work that is gone.
        connect(stack, &QUndoStack::cleanChanged, this, [this](bool clean) {
            // A clean undo stack alone is not enough, since projectIsUnsaved() may still report
            // work to save. The record goes when both agree; a stack that turns unclean, or a
            // project still unsaved, keeps it.
            if (clean && !projectIsUnsaved())
                m_backups->dropRecord();
        });
    }

    // Measured once, after createToolbar(), because without a toolbar the result is 0.
    m_captionThresholdWidth = computeCaptionThreshold();
    // Starting a running timer begins its 50 ms anew, so a burst of requests ends in one
    // raiseDockWidget(). Starts at 0, 30 and 60 ms, for example, give a single call at about 110
    // ms.
    m_dockState.raiseTimer.setSingleShot(true);
    m_dockState.raiseTimer.setInterval(50);
    connect(&m_dockState.raiseTimer, &QTimer::timeout, this, &DlgPanoMainWindow::raiseDockWidget);
}

// Takes things down in a fixed order: the controller, the entry with the application, the timer
// and lists, then a view without a parent. The children go later, in Qt's own base destructors,
// when the parts held by this class are already destroyed. A signal from a child reaching a slot
// here at that stage would be forwarded to a part that is gone, which is why the children are
// disconnected as the last step.
DlgPanoMainWindow::~DlgPanoMainWindow()
{
    // The controller goes while the widgets still exist, so docks holding
    // weak references see them expire instead of a half-destroyed window.
    QSharedPointer<FhPanoProjectController> last;
    // The swap empties m_controller before the controller's destructor can run, so anything that
    // asks the window for project() meanwhile gets a null pointer instead of an object being
    // destroyed. The reset() then gives up this window's reference; the controller dies here if no
    // one else holds a strong one.
    last.swap(m_controller);
    last.reset();
    if (FhWindowApplication *app = FhWindowApplication::instance())
        app->removeWindow(this);
    m_dockState.raiseTimer.stop();
    m_dockState.dockList.clear();
    m_commands.openWindowsMap.clear();
    m_arrangementState.savedArrangementActions.clear();
    m_statusState.progress.reset();
    // Qt deletes children alone, so a view built without a parent, as happens without OpenGL, has
    // to be deleted by hand. Asking parent() now, rather than openGLAvailable() again, also covers
    // a view that was given a parent after it was built; deleting that one is left to Qt.
    if (m_viewer && !m_viewer->parent()) {
        delete m_viewer;
        m_viewer = nullptr;
    }
    // The docks report themselves hidden while Qt takes the window down.
    disconnectChildrenFrom(this);
}

// Gives an empty string as long as there is no status label.
QString DlgPanoMainWindow::statusText() const
{
    return m_statusState.statusLabel ? m_statusState.statusLabel->text() : QString();
}

// Null once the destructor has given the controller up, so callers that can run late have to test
// the result, as nodelistChanged() does.
HlvPanoramaProjectSPtr DlgPanoMainWindow::project() const
{
    return m_controller ? m_controller->project() : HlvPanoramaProjectSPtr();
}

// The connections hang on the project object the controller holds at this moment, not on the
// controller's idea of the current project. Opening a document therefore has to refill this same
// object; a new object in its place would have none of these connections. The same goes for
// wireViewer() and wireViewerSettings(). Controller and project must both exist when this is
// called.
void DlgPanoMainWindow::wireProject()
{
    HlvPanoramaProject *p = m_controller->project().data();
    FhPanoProjectController *c = m_controller.data();
    connect(c, &FhPanoProjectController::signalShowErrorMessage, this, &DlgPanoMainWindow::slotShowProjectErrorMessage);
    connect(p, &HlvPanoramaProject::afterCurrentNodeChanged, this, &DlgPanoMainWindow::nodeChanged);
    connect(p, &HlvPanoramaProject::nodelistChanged, this, &DlgPanoMainWindow::nodelistChanged);
    // Slots run in the order they were connected, so of those wired in this class the undo stack
    // is cleared first when a project is initialised. Then the backup record is dropped, and after
    // that the view and the settings row, wired later, take up the new project.
    connect(p, &HlvPanoramaProject::panoramaProjectInitialized, c, &FhPanoProjectController::clearUndoStack);
    // Work saved, or another document in its place: no backup of the old
    // state is left to offer over it.
    connect(p, &HlvPanoramaProject::panoramaProjectSaved, this, [this] { m_backups->dropRecord(); });
    connect(p, &HlvPanoramaProject::panoramaProjectInitialized, this, [this] { m_backups->dropRecord(); });
    connect(p, &HlvPanoramaProject::inputTypeChanged, this, &DlgPanoMainWindow::inputTypeChanged);
    // Skin editor windows and support packages open from windows of later
    // libraries; their slots join the wiring once the window has them.
    connect(p, &HlvPanoramaProject::newSkinEditorWindow, this, qOverload<bool>(&DlgPanoMainWindow::openSkinEditor));
    connect(p, &HlvPanoramaProject::supportPackage, this, &DlgPanoMainWindow::slotSupportPackage);
    connect(c, &FhPanoProjectController::signalOpenProperties, this, &DlgPanoMainWindow::openProperties);
    connect(c, &FhPanoProjectController::signalRecentFilesChanged, this, &DlgPanoMainWindow::updateRecentFiles);
}

// Wires two directions. The project's signals drive the view, while what the user does in the view
// goes out as signals: edits, node switches and undo macros to the controller, dropped files, tool
// changes and the end of a map tool to the window. No connection here leads from the view straight
// into the project. It needs the view, the controller and the project to exist.
void DlgPanoMainWindow::wireViewer()
{
    HlvPanoramaProject *p = m_controller->project().data();
    FhPanoProjectController *c = m_controller.data();
    FhPanoramaViewer *v = m_viewer;
    connect(p, &HlvPanoramaProject::panoramaProjectInitialized, v, &FhPanoramaViewer::projectChanged);
    connect(p, &HlvPanoramaProject::afterCurrentNodeChanged, v, &FhPanoramaViewer::currentNodeChanged);
    connect(p, &HlvPanoramaProject::highlightNodeChanged, v, &FhPanoramaViewer::highlightNodeChanged);
    connect(p, &HlvPanoramaProject::activePanoramaElementChanged, v,
            [v](FhPanoramaElement *element, bool) { v->activePanoramaElementChanged(element); });
    // Several different changes share updateViewer(): an edited element, changed viewing
    // parameters and changed levelling.
    connect(p, &HlvPanoramaProject::activePanoramaElementEdited, v, &FhPanoramaViewer::updateViewer);
    connect(p, &HlvPanoramaProject::currentViewChanged, v, &FhPanoramaViewer::setCurrentView);
    connect(p, &HlvPanoramaProject::currentViewMoved, v, &FhPanoramaViewer::moveCurrentView);
    connect(p, &HlvPanoramaProject::currentProjectionChanged, v, &FhPanoramaViewer::setCurrentProjection);
    // The view is connected before the window, so it has heard of the replaced input by the time
    // slotNodeInputReplaced() passes the node to the image commands.
    connect(p, &HlvPanoramaProject::nodeInputReplaced, v, &FhPanoramaViewer::nodeInputReplaced);
    connect(p, &HlvPanoramaProject::nodeInputReplaced, this, &DlgPanoMainWindow::slotNodeInputReplaced);
    connect(p, &HlvPanoramaProject::inputTypeChanged, v, &FhPanoramaViewer::inputTypeChanged);
    connect(p, &HlvPanoramaProject::viewingParametersChanged, v, &FhPanoramaViewer::updateViewer);
    connect(p, &HlvPanoramaProject::levelingChanged, v, &FhPanoramaViewer::updateViewer);
    // Elements, user data, the altitude setting and the node list all feed the same update, so a
    // new kind of change that affects it needs its own connection here.
    connect(p, &HlvPanoramaProject::panoramaElementAdded, v, &FhPanoramaViewer::updateGhostHS);
    connect(p, &HlvPanoramaProject::panoramaElementRemoved, v, &FhPanoramaViewer::updateGhostHS);
    connect(p, &HlvPanoramaProject::userdataUpdated, v, &FhPanoramaViewer::updateGhostHS);
    connect(p, &HlvPanoramaProject::useAltitudeChanged, v, &FhPanoramaViewer::updateGhostHS);
    connect(p, &HlvPanoramaProject::nodelistChanged, v, &FhPanoramaViewer::updateGhostHS);
    connect(p, &HlvPanoramaProject::outputSkinsChanged, this, &DlgPanoMainWindow::outputSkinsChanged);
    // The filter is looked up this once. A project without one leaves the view unconnected to any
    // filter, and one added later would not be picked up.
    if (p->filter())
        connect(p->filter(), &FhPanoramaProjectFilter::filterChanged, v, &FhPanoramaViewer::setTourFilter);

    connect(v, &FhPanoramaViewer::signalCreatePanoramaElement, c,
            qOverload<FhPanoramaNodeSPtr, QString, FhPanoramaElement *, bool>(
                &FhPanoProjectController::slotCreatePanoramaElement));
    // Modify and delete need no overload named, unlike create above and paste below, where
    // qOverload picks one by its parameter list. A change to those parameters has to be made in
    // the connection as well.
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
    // Begin and end travel as two separate signals and nothing here pairs them. The view has to
    // send an end for each begin, or the edits that follow land in a macro that is still open.
    connect(v, &FhPanoramaViewer::signalBeginUndoMacro, c, &FhPanoProjectController::slotBeginUndoMacro);
    connect(v, &FhPanoramaViewer::signalEndUndoMacro, c, &FhPanoProjectController::slotEndUndoMacro);
    // Closes the circle with selectPanoramaElement(): whichever side changes the tool, the check
    // marks are set from the view's report.
    connect(v, &FhPanoramaViewer::viewerToolChanged, this, &DlgPanoMainWindow::panoramaElementSelected);
    connect(v, &FhPanoramaViewer::signalCancelMapTool, this, &DlgPanoMainWindow::cancelMapTool);
}

// The row's settings go to the view, and the project's projection, node and input type go to the
// row. It has to run after the view, the row and the actions are made.
void DlgPanoMainWindow::wireViewerSettings()
{
    HlvPanoramaProject *p = m_controller->project().data();
    FhViewerSettings *s = m_views.viewerSettings;
    connect(s, &FhViewerSettings::viewerSettingsChanged, m_viewer, &FhPanoramaViewer::viewerSettingsChanged);
    connect(s, &FhViewerSettings::tonemappingSettingsChanged, m_viewer, &FhPanoramaViewer::setGammaExposure);
    connect(s, &FhViewerSettings::viewerColorsChanged, m_viewer, &FhPanoramaViewer::setViewerColors);
    // The check mark follows the row here, while toggleViewerSettings() makes the row follow the
    // mark. The circle ends by itself, because setChecked() with the state the action already has
    // does nothing.
    if (QAction *toggle = action(QStringLiteral("Main_ViewerSettings")))
        connect(s, &FhViewerSettings::visibilityChanged, toggle, &QAction::setChecked);
    // The lambda drops the signal's second argument. With the row as context object the connection
    // ends when the row is deleted, so the captured pointer is not used after that.
    connect(p, &HlvPanoramaProject::currentProjectionChanged, s,
            [s](Projection projection, bool) { s->setCurrentProjection(projection); });
    // Both a newly initialised project and a change of node run currentNodeChanged(), so the row
    // is refreshed even when a project arrives without a separate node signal.
    connect(p, &HlvPanoramaProject::panoramaProjectInitialized, s, &FhViewerSettings::currentNodeChanged);
    connect(p, &HlvPanoramaProject::afterCurrentNodeChanged, s, &FhViewerSettings::currentNodeChanged);
    connect(p, &HlvPanoramaProject::inputTypeChanged, s, &FhViewerSettings::inputTypeChanged);
}

// Reads the wanted state from the action's check mark instead of flipping the row's own
// visibility, so repeated calls with the same mark change nothing. The action must be registered
// by the time the row exists.
void DlgPanoMainWindow::toggleViewerSettings()
{
    if (m_views.viewerSettings)
        m_views.viewerSettings->setVisible(action(QStringLiteral("Main_ViewerSettings"))->isChecked());
}

// ---- slots fed by the wiring ---------------------------------------------------

void DlgPanoMainWindow::nodeChanged()
{
    updateLabels();
    enableVideoPanoActions();
}

// No project counts as no tour, so the master node and the automatic linking menu are switched off
// in that case too. Either of them may still be missing when the signal comes.
void DlgPanoMainWindow::nodelistChanged()
{
    const HlvPanoramaProjectSPtr p = project();
    const bool tour = p && p->isTour();
    if (QAction *master = action(QStringLiteral("Main_MasterNode")))
        master->setEnabled(tour);
    if (m_commands.automaticLinkingMenu)
        m_commands.automaticLinkingMenu->setEnabled(tour);
}

// A flat input switches off the five tools listed and any other type switches them on; the
// remaining tools are left as they are. Tools without an action are passed over.
void DlgPanoMainWindow::inputTypeChanged(HlvConfigPanoramaInput::InputType inputType)
{
    const bool enabled = inputType != InputTypeFlat;
    for (int tool : {ToolPatches, ToolSounds, ToolImages, ToolVideos, ToolLensflares})
        if (m_commands.toolActions[tool])
            m_commands.toolActions[tool]->setEnabled(enabled);
}

// Tells the two docks that deal with output skins. A dock that dockCalls() does not find is
// skipped.
void DlgPanoMainWindow::outputSkinsChanged()
{
    if (auto *d = dockCalls<FhPropertiesDockCalls>(QStringLiteral("properties")))
        d->outputSkinsChanged();
    if (FhOutputDockCalls *output = dockCalls<FhOutputDockCalls>(QStringLiteral("output")))
        output->outputSkinsChanged();
}

// Keeps the tool marks exclusive by hand: each of the nine positions is set, on for the given tool
// and off for the rest. Tool 3, for example, checks position 3 and clears 0 to 2 and 4 to 8; a
// value outside 0 to 8 clears them all.
void DlgPanoMainWindow::panoramaElementSelected(PanoViewerTool tool)
{
    for (int i = 0; i < 9; ++i)
        if (m_commands.toolActions[i])
            m_commands.toolActions[i]->setChecked(i == int(tool));
}

// The tool number is the position of the sending action in toolActions, so that array has to keep
// the order of PanoViewerTool. Because it relies on sender(), it has to be reached through an
// action's signal, not by a direct call.
void DlgPanoMainWindow::selectPanoramaElement()
{
    auto *sent = qobject_cast<QAction *>(sender());
    for (int i = 0; i < 9; ++i) {
        if (m_commands.toolActions[i] != sent)
            continue;
        // The view is asked for its tool afterwards instead of taking i for granted, so the marks
        // show the tool it really has. Without a view, i itself is marked.
        if (m_viewer)
            m_viewer->setViewerTool(i);
        // The view reports back only with a project; keep the marks in step.
        panoramaElementSelected(m_viewer ? m_viewer->currentTool() : PanoViewerTool(i));
        return;
    }
}

// The map dock goes by the name "floorplan"; when it is not there, nothing has to be unchecked.
void DlgPanoMainWindow::cancelMapTool()
{
    if (FhMapDockCalls *map = dockCalls<FhMapDockCalls>(QStringLiteral("floorplan")))
        map->uncheckMapTool();
}

// Qt sends ActivationChange both when the window gains and when it loses the focus; the
// isActiveWindow() test lets windowActivated out for the gain alone. The event still goes to the
// base class in every case.
bool DlgPanoMainWindow::event(QEvent *e)
{
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        emit windowActivated();
    return QMainWindow::event(e);
}

// Adds up the toolbar's width with its captions shown: margins, four translated caption texts, 15
// spacings and 685 pixels of fixed widths. With no margins, a spacing of 4 and captions of 165
// pixels together, that is 165 + 60 + 685 = 910. The texts are measured in bold at 10 points, so
// the result changes with language and font. A control added to or taken from the toolbar has to
// be reflected in this sum.
int DlgPanoMainWindow::computeCaptionThreshold() const
{
    if (!m_commands.mainToolBar)
        return 0;
    QFont font;
    font.setPointSize(10);
    font.setBold(true);
    const QFontMetrics metrics(font);
    // A toolbar without a layout counts as having no spacing.
    const int s = m_commands.mainToolBar->layout() ? m_commands.mainToolBar->layout()->spacing() : 0;
    const QMargins margins = m_commands.mainToolBar->contentsMargins();
    const int m = margins.left() + margins.right();
    auto w = [&](const QString &text) { return metrics.horizontalAdvance(text); };
    return m + (w(tr("Input:")) + 5 + s) + (s + 40) + (w(tr("Edit:")) + 30 + s) + 4 * (s + 40) +
           (w(tr("View:")) + 30 + s) + (4 * s + 160) + (w(tr("Tools:")) + 30 + s) + (2 * s + 230);
}

void DlgPanoMainWindow::skinEditorClosed(QObject *) {}

// The widget passed in is not used. Title, label and items are repacked for FhAsker, and its
// result is returned unchanged, so answer is filled by that call alone.
bool DlgPanoMainWindow::askInput(QWidget *, const InputRequest &request, QString &answer)
{
    return FhAsker::askText({request.title, request.label, QString(), request.items, 0}, answer);
}

// ---- the window's parts -------------------------------------------------------------
// Callers elsewhere and the tests keep calling the window; each command is
// the part's own.

void DlgPanoMainWindow::buildStatusBar() { m_status->buildStatusBar(); }
void DlgPanoMainWindow::updateLabels() { m_status->updateLabels(); }
void DlgPanoMainWindow::undoRedo() { m_status->undoRedo(); }
// Reached from the refresh timer, right after the progress bar has updated itself.
void DlgPanoMainWindow::onTimer() { m_status->onTimer(); }
void DlgPanoMainWindow::slotShowProjectErrorMessage(QString msg, bool critical)
{
    m_status->slotShowProjectErrorMessage(msg, critical);
}
// The part's function is static, so the result comes from the two arguments and shared settings at
// most, never from this window's m_status. The same holds for the other calls below that name a
// part's class instead of a member.
int DlgPanoMainWindow::memoryBudget(int stored, quint64 physicalMemoryBytes)
{
    return FhWindowStatus::memoryBudget(stored, physicalMemoryBytes);
}
void DlgPanoMainWindow::applyMemoryHint() { m_status->applyMemoryHint(); }
void DlgPanoMainWindow::applyStartupSettings() { m_status->applyStartupSettings(); }
void DlgPanoMainWindow::magicDelay() { m_status->magicDelay(); }

int DlgPanoMainWindow::loadProjectImages(bool loadQtvrInfo) { return m_imageCommands->loadProjectImages(loadQtvrInfo); }
void DlgPanoMainWindow::loadCurrentNodeImage(bool flag) { m_imageCommands->loadCurrentNodeImage(flag); }
void DlgPanoMainWindow::reloadImage() { m_imageCommands->reloadImage(); }
void DlgPanoMainWindow::updateImage() { m_imageCommands->updateImage(); }
void DlgPanoMainWindow::slotInputImageChanged() { m_imageCommands->slotInputImageChanged(); }
// Fed by the project's nodeInputReplaced, which the view receives first.
void DlgPanoMainWindow::slotNodeInputReplaced(FhPanoramaNodeSPtr node) { m_imageCommands->slotNodeInputReplaced(node); }
void DlgPanoMainWindow::reloadStep() { m_imageCommands->reloadStep(); }

void DlgPanoMainWindow::saveWithAssets() { m_assets->saveWithAssets(); }
QString DlgPanoMainWindow::quickShareProposal(const QString &base) { return FhWindowAssets::quickShareProposal(base); }
int DlgPanoMainWindow::quickShareWidth(int panoramaType, int imageWidth, double hfov, bool usePi)
{
    return FhWindowAssets::quickShareWidth(panoramaType, imageWidth, hfov, usePi);
}
void DlgPanoMainWindow::openQuickShare() { m_assets->openQuickShare(); }

bool DlgPanoMainWindow::dockHasFocus(const QString &name) const { return m_navigation->dockHasFocus(name); }
void DlgPanoMainWindow::nextPano() { m_navigation->nextPano(); }
void DlgPanoMainWindow::previousPano() { m_navigation->previousPano(); }
void DlgPanoMainWindow::goToDefaultView() { m_navigation->goToDefaultView(); }
void DlgPanoMainWindow::setDefaultView() { m_navigation->setDefaultView(); }
void DlgPanoMainWindow::setFlyInView() { m_navigation->setFlyInView(); }
void DlgPanoMainWindow::selectAll() { m_navigation->selectAll(); }
void DlgPanoMainWindow::deselect() { m_navigation->deselect(); }
void DlgPanoMainWindow::slotEditMasterNode() { m_navigation->slotEditMasterNode(); }
void DlgPanoMainWindow::slotLinkNodesSequential() { m_navigation->slotLinkNodesSequential(); }
void DlgPanoMainWindow::slotLinkNodesSpanningTree() { m_navigation->slotLinkNodesSpanningTree(); }
void DlgPanoMainWindow::slotLinkNodesFromCurrent() { m_navigation->slotLinkNodesFromCurrent(); }
void DlgPanoMainWindow::slotLinkNodesComplete() { m_navigation->slotLinkNodesComplete(); }
void DlgPanoMainWindow::slotRemoveLinks() { m_navigation->slotRemoveLinks(); }
void DlgPanoMainWindow::slotMapMeasureMode() { m_navigation->slotMapMeasureMode(); }
void DlgPanoMainWindow::slotMapGeolocateMode() { m_navigation->slotMapGeolocateMode(); }
void DlgPanoMainWindow::slotMapLimitsMode() { m_navigation->slotMapLimitsMode(); }
void DlgPanoMainWindow::slotMapPickPlaceMode() { m_navigation->slotMapPickPlaceMode(); }
void DlgPanoMainWindow::slotFlashStreetviewPanel() { m_navigation->slotFlashStreetviewPanel(); }
void DlgPanoMainWindow::transferStreetviewShareLinks() { m_navigation->transferStreetviewShareLinks(); }

void DlgPanoMainWindow::enableVideoPanoActions() { m_animationMenu->enableVideoPanoActions(); }
void DlgPanoMainWindow::initAnimationMenu() { m_animationMenu->initAnimationMenu(); }
void DlgPanoMainWindow::initAnimationAddTracksMenu() { m_animationMenu->initAnimationAddTracksMenu(); }
void DlgPanoMainWindow::initAnimationRemoveTracksMenu() { m_animationMenu->initAnimationRemoveTracksMenu(); }
// sender() belongs to the object whose slot is running and is valid only during that call, so the
// window reads it here and hands the object on; inside the part it could not be asked for. The
// other forwards that pass sender() work the same way: connect the action to the window's slot,
// since a direct call passes null.
void DlgPanoMainWindow::slotAnimationAddTrack() { m_animationMenu->slotAnimationAddTrack(sender()); }
void DlgPanoMainWindow::slotAnimationRemoveTrack() { m_animationMenu->slotAnimationRemoveTrack(sender()); }
void DlgPanoMainWindow::slotAnimationPlayback() { m_animationMenu->slotAnimationPlayback(sender()); }
// Here the signal itself brings the chosen action, so sender() is not needed.
void DlgPanoMainWindow::slotAnimationRepeat(QAction *chosen) { m_animationMenu->slotAnimationRepeat(chosen); }
// The mute signal of the video controls ends here too, so muting from the controls takes the same
// road as any other caller of this slot.
void DlgPanoMainWindow::slotAnimationMuteVideo() { m_animationMenu->slotAnimationMuteVideo(); }
void DlgPanoMainWindow::toggleAnimationProjectionsTrack() { m_animationMenu->toggleAnimationProjectionsTrack(); }
void DlgPanoMainWindow::toggleAnimationAdditionalTracks() { m_animationMenu->toggleAnimationAdditionalTracks(); }
void DlgPanoMainWindow::slotToggleHotspotAnimTracks(QString hotspotId)
{
    m_animationMenu->slotToggleHotspotAnimTracks(hotspotId);
}

void DlgPanoMainWindow::initViewerOverlaysMap() { m_frameOverlays->initViewerOverlaysMap(); }
void DlgPanoMainWindow::viewerOverlaySelected() { m_frameOverlays->viewerOverlaySelected(sender()); }
void DlgPanoMainWindow::initViewerOverlayColors() { m_frameOverlays->initViewerOverlayColors(); }
void DlgPanoMainWindow::viewerOverlayColorSelected() { m_frameOverlays->viewerOverlayColorSelected(sender()); }

// The hook is stored through a static function, so it is not kept per window: setting it once
// serves the windows already open as well as later ones. It is taken by value and moved on.
void DlgPanoMainWindow::setOpenedProjectHook(OpenedProjectHook hook)
{
    FhWindowOpening::setOpenedProjectHook(std::move(hook));
}
QString DlgPanoMainWindow::defaultProjectFile() { return FhWindowOpening::defaultProjectFile(); }
QString DlgPanoMainWindow::fileDialogStart() const { return m_opening->fileDialogStart(); }
// The constructor calls this as well, once the wiring is done and the central widget is in place,
// so it has to cope with a window that has no docks opened yet.
void DlgPanoMainWindow::newFile() { m_opening->newFile(); }
void DlgPanoMainWindow::openFile() { m_opening->openFile(); }
void DlgPanoMainWindow::openHlvrFile(QString filename) { m_opening->openHlvrFile(filename); }
int DlgPanoMainWindow::openProjectFile(QString fn, bool addRecent, QString originalFilename)
{
    return m_opening->openProjectFile(fn, addRecent, originalFilename);
}
void DlgPanoMainWindow::recoverInterruptedOutputs() { m_opening->recoverInterruptedOutputs(); }
// Loads the backup while passing the original document as its name. If the load fails, it returns
// false and the base is not touched.
bool DlgPanoMainWindow::openRecoveredProject(const FhRecoveryEntry &entry)
{
    if (!m_opening->openFileByType(entry.backup, entry.document))
        return false;
    // Comes after the load, because it acts on the project that load has just filled. An entry
    // whose document is "*" is opened all the same, but takes over no base and still returns true.
    if (entry.document != QLatin1String("*"))
        project()->takeRecoveredBase(entry.document, entry.readDigest);
    return true;
}

bool DlgPanoMainWindow::openFileByType(QString path, QString originalFilename)
{
    return m_opening->openFileByType(path, originalFilename);
}
void DlgPanoMainWindow::loadDroppedFile(QStringList fileList, bool fromViewer)
{
    m_opening->loadDroppedFile(fileList, fromViewer);
}
void DlgPanoMainWindow::addPanoramas() { m_opening->addPanoramas(); }
void DlgPanoMainWindow::addProject() { m_opening->addProject(); }
void DlgPanoMainWindow::openRecentFile(const QString &path) { m_opening->openRecentFile(path); }
void DlgPanoMainWindow::updateRecentFiles() { m_opening->updateRecentFiles(); }
void DlgPanoMainWindow::openPtpFile() { m_opening->openPtpFile(); }
int DlgPanoMainWindow::loadPtPFile(QString fn) { return m_opening->loadPtPFile(fn); }
void DlgPanoMainWindow::addDebugMessage(QString msg) { m_opening->addDebugMessage(msg); }
bool DlgPanoMainWindow::isUntouched() const { return m_opening->isUntouched(); }
void DlgPanoMainWindow::refreshTourBrowser() { m_opening->refreshTourBrowser(); }

// Also asked by the undo stack's cleanChanged handler in the constructor, which keeps the backup
// record while this is true.
bool DlgPanoMainWindow::projectIsUnsaved() const { return m_saving->projectIsUnsaved(); }
void DlgPanoMainWindow::commitOpenEdit() { m_saving->commitOpenEdit(); }
// Runs the same step as the constructor, so addActionsShortcuts() has to work on actions that
// already carry shortcuts.
void DlgPanoMainWindow::reloadShortcuts() { addActionsShortcuts(); }
bool DlgPanoMainWindow::checkModifiedSave() { return m_saving->checkModifiedSave(); }
bool DlgPanoMainWindow::saveFile() { return m_saving->saveFile(); }
int DlgPanoMainWindow::saveAsFile() { return m_saving->saveAsFile(); }
void DlgPanoMainWindow::closeWindow() { m_saving->closeWindow(); }
// The saving part decides. A close event starts out accepted, so the part has to ignore it to keep
// the window open. The backup record is dropped after the decision and for an accepted close
// alone; a refused close leaves both window and backup in place.
void DlgPanoMainWindow::closeEvent(QCloseEvent *event)
{
    m_saving->closeEvent(event);
    if (event->isAccepted())
        m_backups->dropRecord();
}
void DlgPanoMainWindow::saveCloseState() { m_saving->saveCloseState(); }
void DlgPanoMainWindow::saveAsDefault() { m_saving->saveAsDefault(); }
void DlgPanoMainWindow::deleteDefault() { m_saving->deleteDefault(); }
void DlgPanoMainWindow::saveAsDroplet() { m_saving->saveAsDroplet(); }

QString DlgPanoMainWindow::backupFileName(const QDateTime &time) { return FhWindowBackups::backupFileName(time); }
bool DlgPanoMainWindow::isBackupFileName(const QString &fileName)
{
    return FhWindowBackups::isBackupFileName(fileName);
}
void DlgPanoMainWindow::autobackup() { m_backups->autobackup(); }

// wireProject() picks this overload by its bool parameter, so a change of the parameter has to be
// made there too.
void DlgPanoMainWindow::openSkinEditor(bool newWindow) { m_skinEditors->openSkinEditor(newWindow); }
void DlgPanoMainWindow::openSkinEditorFile(const QString &fileName, bool newWindow)
{
    m_skinEditors->openSkinEditorFile(fileName, newWindow);
}
void DlgPanoMainWindow::openRecoveredSkinEditor(const FhRecoveryEntry &entry)
{
    m_skinEditors->openRecoveredSkinEditor(entry);
}

void DlgPanoMainWindow::openSkinEditorWindow(const QString &fileName, const QString &displayName)
{
    m_skinEditors->openSkinEditorWindow(fileName, displayName);
}
void DlgPanoMainWindow::openOutputSkinEditor() { m_skinEditors->openOutputSkinEditor(); }
void DlgPanoMainWindow::copySkinComponentToCategory(QString componentFile)
{
    m_skinEditors->copySkinComponentToCategory(componentFile);
}

// Like the opened-project hook, this one and the five after it go into static functions of the
// part and so are shared by all windows.
void DlgPanoMainWindow::setSettingsDialogHook(SettingsDialogHook hook)
{
    FhWindowDialogs::setSettingsDialogHook(std::move(hook));
}
void DlgPanoMainWindow::setSupportPackageHook(SupportPackageHook hook)
{
    FhWindowDialogs::setSupportPackageHook(std::move(hook));
}
void DlgPanoMainWindow::setDropletDialogHook(DropletDialogHook hook)
{
    FhWindowDialogs::setDropletDialogHook(std::move(hook));
}
void DlgPanoMainWindow::setWebServerHook(WebServerHook hook) { FhWindowDialogs::setWebServerHook(std::move(hook)); }
void DlgPanoMainWindow::setPackageServerHook(PackageServerHook hook)
{
    FhWindowDialogs::setPackageServerHook(std::move(hook));
}
void DlgPanoMainWindow::setCloudBrowserHook(CloudBrowserHook hook)
{
    FhWindowDialogs::setCloudBrowserHook(std::move(hook));
}
void DlgPanoMainWindow::openSettings() { m_dialogs->openSettings(); }
void DlgPanoMainWindow::openWebServer() { m_dialogs->openWebServer(); }
void DlgPanoMainWindow::openPackageInBrowser(QString path) { m_dialogs->openPackageInBrowser(path); }
void DlgPanoMainWindow::openHelp(QString topic) { m_dialogs->openHelp(topic); }
void DlgPanoMainWindow::openOnlineHelp() { m_dialogs->openOnlineHelp(); }
void DlgPanoMainWindow::openOnlineTutorials() { m_dialogs->openOnlineTutorials(); }
void DlgPanoMainWindow::cloudBrowser() { m_dialogs->cloudBrowser(); }
void DlgPanoMainWindow::cloudDashboard() { m_dialogs->cloudDashboard(); }
void DlgPanoMainWindow::cloudLogin() { m_dialogs->cloudLogin(); }
void DlgPanoMainWindow::cloudLogout() { m_dialogs->cloudLogout(); }
void DlgPanoMainWindow::createSupportPackage() { m_dialogs->createSupportPackage(); }
// Connected to the project's supportPackage signal, which supplies both the parent for the dialogs
// and the project concerned.
void DlgPanoMainWindow::slotSupportPackage(QWidget *parent, HlvPanoramaProjectSPtr project)
{
    m_dialogs->slotSupportPackage(parent, project);
}
void DlgPanoMainWindow::showDropletDialog() { m_dialogs->showDropletDialog(); }
bool DlgPanoMainWindow::grabWidgetToFile(QWidget *widget, const QString &fileName)
{
    return FhWindowDialogs::grabWidgetToFile(widget, fileName);
}
void DlgPanoMainWindow::generateCurrentOutput() { m_dialogs->generateCurrentOutput(); }

QVariantMap DlgPanoMainWindow::dockMap() const { return m_arrangements->dockMap(); }
void DlgPanoMainWindow::saveWindowState() { m_arrangements->saveWindowState(sender()); }
void DlgPanoMainWindow::savedWindowStateSelected() { m_arrangements->savedWindowStateSelected(sender()); }
void DlgPanoMainWindow::updateWindowStateDelete() { m_arrangements->updateWindowStateDelete(); }
void DlgPanoMainWindow::deleteWindowState() { m_arrangements->deleteWindowState(); }
void DlgPanoMainWindow::standardWindowState() { m_arrangements->standardWindowState(); }
void DlgPanoMainWindow::togglePanels() { m_arrangements->togglePanels(); }
void DlgPanoMainWindow::hideFloatingWindows() { m_arrangements->hideFloatingWindows(); }
void DlgPanoMainWindow::showFloatingWindows() { m_arrangements->showFloatingWindows(); }
void DlgPanoMainWindow::keepTitleBarOnScreen() { m_arrangements->keepTitleBarOnScreen(); }
void DlgPanoMainWindow::addSavedArrangements() { m_arrangements->addSavedArrangements(); }
// Changes the arrangement state directly, without going through the part: panels brought back by
// hand no longer count as hidden.
void DlgPanoMainWindow::panelsShownByHand() { m_arrangementState.panelsHidden = false; }
// Takes a closed dock out of the list of hidden floating docks, so the list does not go on naming
// it. A dock that is not in the list changes nothing.
void DlgPanoMainWindow::dockClosed(FhDockWidget *dock) { m_arrangementState.hiddenFloatingDocks.removeAll(dock); }
// The base class goes first. Show events come again each time the window is shown, also when it
// returns from being minimised, so windowShown() must bear repeated calls.
void DlgPanoMainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    m_arrangements->windowShown();
}

void DlgPanoMainWindow::connectDock(const QString &name, FhDockWidget *dock) { m_dockParts->connectDock(name, dock); }
void DlgPanoMainWindow::openProperties() { m_dockParts->openProperties(); }
void DlgPanoMainWindow::openTourBrowser() { m_dockParts->openTourBrowser(); }
void DlgPanoMainWindow::openFloorplan() { m_dockParts->openFloorplan(); }
void DlgPanoMainWindow::openHistory() { m_dockParts->openHistory(); }
void DlgPanoMainWindow::openOverview() { m_dockParts->openOverview(); }
void DlgPanoMainWindow::openBatchProcessing() { m_dockParts->openBatchProcessing(); }
void DlgPanoMainWindow::openOutput() { m_dockParts->openOutput(); }
void DlgPanoMainWindow::openListView() { m_dockParts->openListView(); }
void DlgPanoMainWindow::openStreetView() { m_dockParts->openStreetView(); }
void DlgPanoMainWindow::openAnimation() { m_dockParts->openAnimation(); }
void DlgPanoMainWindow::propertiesVisibilityChanged(bool visible) { m_dockParts->propertiesVisibilityChanged(visible); }
void DlgPanoMainWindow::closeDockWidget(QDockWidget *dw) { m_dockParts->closeDockWidget(dw); }
void DlgPanoMainWindow::deleteDock(const QString &name) { m_dockParts->deleteDock(name); }
// Called by the constructor after newFile(), so the docks open on a window whose default project
// is already set up.
void DlgPanoMainWindow::openDocksAtStart() { m_dockParts->openDocksAtStart(); }
FhDockWidget *DlgPanoMainWindow::openDock(const QString &name) { return m_dockParts->openDock(name); }
void DlgPanoMainWindow::stackDockWidget(FhDockWidget *dockWidget, QString dockarea, bool floating,
                                        QByteArray dwGeometry)
{
    m_dockParts->stackDockWidget(dockWidget, dockarea, floating, dwGeometry);
}
// The target of the 50 ms single-shot timer; it runs once the requests have paused for that long.
void DlgPanoMainWindow::raiseDockWidget() { m_dockParts->raiseDockWidget(); }
void DlgPanoMainWindow::toggleDockWidgets() { m_dockParts->toggleDockWidgets(sender()); }

void DlgPanoMainWindow::createActions() { m_actionParts->createActions(); }
void DlgPanoMainWindow::addActionsShortcuts() { m_actionParts->addActionsShortcuts(); }
void DlgPanoMainWindow::createMenus() { m_actionParts->createMenus(); }
void DlgPanoMainWindow::createToolbar() { m_actionParts->createToolbar(); }
// The base class handles the new size before the part reacts to it. m_actionParts is made in the
// initialiser list, so it is there for any resize that happens during the constructor's body.
void DlgPanoMainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    m_actionParts->windowResized();
}
void DlgPanoMainWindow::initOpenWindowsMap() { m_actionParts->initOpenWindowsMap(); }
// Needs the menu action as sender; initOpenWindowsMap() above belongs to the same part, which
// looks after both.
void DlgPanoMainWindow::openWindowSelected() { m_actionParts->openWindowSelected(sender()); }
