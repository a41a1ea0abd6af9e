#pragma once
// DlgPanoMainWindow: the window of one open project. It makes the project
// controller first (held in a shared pointer so docks can keep weak ones;
// the controller owns the project and its undo stack), the editor view with
// its frame, the viewer settings row and the video controls below it, and
// wires them both ways. Every command is one QAction made once from the
// action table; menus and the main tool bar hold those same actions. Docks
// are made on first use through the dock factory. Everything else it owns
// hangs off it as QObject children; the controller is released first.
// Its commands are the work of its parts (FhWindowActions, FhWindowDocks,
// FhWindowArrangements, FhWindowOpening, FhWindowSaving, FhWindowBackups,
// FhWindowNavigation, FhWindowAnimationMenu, FhWindowFrameOverlays,
// FhWindowDialogs, FhWindowSkinEditors, FhWindowAssets, FhWindowStatus,
// FhWindowImageCommands); the window's slots forward to them, so callers and
// connections keep naming the window. A part is handed the window's public
// face, the state object (and seam) it changes and, read-only, the state it
// reads (fhmainwindowseams.h); nothing outside the window reaches its menus
// or its state.

#include "fhdockcontext.h"
#include "fhdockwidget.h"
#include "fhenumtables.h"
#include "fhpanoramaviewer.h"
#include "fhmainwindowseams.h"
#include "hlvconfigpanoramainput.h"
#include "hlvpanoramaproject.h"

#include <QDir>
#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

class FhGlobalShortcuts;
class FhPanoProjectController;
class FhPanoramaViewerFrame;
class FhProgressStatusBar;
class FhVideoPanoControls;
class FhViewerSettings;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QToolBar;
class QUndoView;
class FhSkinEditorWindow;
struct FhRecoveryEntry;
class FhWindowImageCommands;
class FhWindowStatus;
class FhWindowAssets;
class FhWindowNavigation;
class FhWindowAnimationMenu;
class FhWindowFrameOverlays;
class FhWindowOpening;
class FhWindowSaving;
class FhWindowBackups;
class FhWindowSkinEditors;
class FhWindowDialogs;
class FhWindowArrangements;
class FhWindowDocks;
class FhWindowActions;

class DlgPanoMainWindow : public QMainWindow, public FhDockContext, private FhWindowSeam
{
    Q_OBJECT
    // The window's state comes first, so that it is there when the parts
    // are made. Each state object is handed to the part that changes it, and
    // read-only to the parts that read it; no part reaches any other.
    int m_windowNumber = 0;
    QSharedPointer<FhPanoProjectController> m_controller;
    FhPanoramaViewer *m_viewer = nullptr;
    FhWindowViews m_views;
    QTimer *m_refreshTimer = nullptr;
    int m_captionThresholdWidth = 0;
    FhWindowCommandSet m_commands;
    FhWindowArrangementState m_arrangementState;
    FhWindowDockState m_dockState;
    FhWindowOpeningState m_openingState;
    FhWindowStatusState m_statusState;
    FhWindowClosingState m_closingState;
    QList<QPointer<FhSkinEditorWindow>> m_skinEditorList;

public:
    DlgPanoMainWindow(int windowNumber, QWidget *parent = nullptr);
    ~DlgPanoMainWindow() override;

    HlvPanoramaProjectSPtr project() const override;

    // The dock context.
    QMainWindow *dockWindow() override { return this; }
    QSharedPointer<FhPanoProjectController> dockController() const override { return m_controller; }
    FhPanoramaViewer *dockViewer() const override { return m_viewer; }
    int windowNumber() const { return m_windowNumber; }

    // The registry the window takes its keys from (the docks' one).
    static void setShortcutRegistry(FhGlobalShortcuts *registry) { FhDockContext::setShortcutRegistry(registry); }
    static FhGlobalShortcuts &shortcutRegistry() { return FhDockContext::shortcutRegistry(); }
    // Runs after a project was opened, to let the user locate missing files
    // (the relocation dialog lives above this library).
    using OpenedProjectHook = std::function<void(DlgPanoMainWindow &)>;
    static void setOpenedProjectHook(OpenedProjectHook hook);

    // Text and item questions (arrangement titles, component categories),
    // asked through the asker: without its text handler every question
    // counts as cancelled.
    struct InputRequest
    {
        QString title;
        QString label;
        QStringList items; // empty: a text question
    };
    static bool askInput(QWidget *parent, const InputRequest &request, QString &answer);

    // Windows that live in libraries above this one open through these; the
    // window start-up fills them. Without one, the command does nothing.
    // The preferences dialog: true when it was accepted.
    using SettingsDialogHook = std::function<bool(DlgPanoMainWindow &)>;
    static void setSettingsDialogHook(SettingsDialogHook hook);
    using SupportPackageHook = std::function<void(QWidget *parent, HlvPanoramaProjectSPtr project)>;
    static void setSupportPackageHook(SupportPackageHook hook);
    // The droplet dialog lives above this library; window start-up fills it.
    using DropletDialogHook = std::function<void(QWidget *parent, HlvPanoramaProjectSPtr project)>;
    static void setDropletDialogHook(DropletDialogHook hook);
    // Makes (or finds) the application's web server window and registers
    // the folder with it.
    using WebServerHook = std::function<void(DlgPanoMainWindow &, const QString &folder)>;
    static void setWebServerHook(WebServerHook hook);
    // Registers an output package (absolute path) with the application's web
    // server window and gives the package's address on it; empty when the
    // server took no package.
    using PackageServerHook = std::function<QUrl(const QString &packagePath)>;
    static void setPackageServerHook(PackageServerHook hook);
    using CloudBrowserHook = std::function<QWidget *(DlgPanoMainWindow &)>;
    static void setCloudBrowserHook(CloudBrowserHook hook);

    // The file quick share proposes for a base path ("…/IMG_0001_share").
    static QString quickShareProposal(const QString &base);
    // Output width of quick share for a panorama type and its sizes.
    static int quickShareWidth(int panoramaType, int imageWidth, double hfov, bool usePi);
    // Saves the program's own visible windows into one picture; false when
    // there was none or it could not be written.
    static bool grabWidgetToFile(QWidget *widget, const QString &fileName);

    // "new_pano_project.hlvr" in the user's application-data folder.
    static QString defaultProjectFile();
    // The tile memory budget in MB for a stored "memory" value.
    static int memoryBudget(int stored, quint64 physicalMemoryBytes);
    // "project-yyyy-MM-dd(hh-mm-ss).hlvr" for that local time.
    static QString backupFileName(const QDateTime &time);
    // True for names the automatic backup writes, and only those.
    static bool isBackupFileName(const QString &fileName);

    bool isUntouched() const;
    bool openFileByType(QString path, QString originalFilename = QString()) override;
    // A crash's backup under its project's name ("*": never saved), unsaved,
    // its save asking before it overwrites a file saved after the work's read.
    bool openRecoveredProject(const FhRecoveryEntry &entry);
    // A crash's skin backup in an editor of its own: the output's editor
    // again when the window shows the project it was of.
    void openRecoveredSkinEditor(const FhRecoveryEntry &entry);
    // The project counts as unsaved (undo stack, extra flag, new-name flag).
    bool projectIsUnsaved() const;
    void refreshTourBrowser() override;
    FhDockWidget *dock(const QString &name) const override { return m_dockState.docks.value(name); }
    QList<FhDockWidget *> dockList() const { return m_dockState.dockList; }
    // Opens the dock of that kind, making it on first use.
    FhDockWidget *openDock(const QString &name);
    void stackDockWidget(FhDockWidget *dockWidget, QString dockarea, bool floating, QByteArray dwGeometry);

    // Actions by registry id ("Main_NewProject") or, for those without one,
    // by their English text; the nine tool actions by tool number; undo and
    // redo of the project's stack. Menus and tool bars hold these same actions.
    QAction *action(const QString &key) const { return m_commands.actions.value(key); }
    QMap<QString, QAction *> actions() const { return m_commands.actions; }
    QAction *toolAction(int tool) const { return m_commands.toolActions[tool]; }
    QAction *undoAction() const { return m_commands.undoAction; }
    QAction *redoAction() const { return m_commands.redoAction; }
    QAction *hidePanelsAction() const { return action(QStringLiteral("Main_HidePanels")); }

    // What the status bar shows: its text and the progress of the work running.
    QString statusText() const;
    const FhProgressStatusBar &progressBar() const { return *m_statusState.progress; }
    // The window width below which the tool bar shows no captions.
    int captionThresholdWidth() const { return m_captionThresholdWidth; }
    // The entries of the saved window arrangements, in menu order.
    QList<QAction *> savedArrangementActions() const { return m_arrangementState.savedArrangementActions; }
    // The floating docks hidden while another window is active.
    QList<QPointer<FhDockWidget>> hiddenFloatingDocks() const { return m_arrangementState.hiddenFloatingDocks; }
    // The window is being closed (its unsaved-changes question is open).
    bool isClosing() const { return m_closingState.closing; }
    // The skin editors this window opened that are still open.
    QList<QPointer<FhSkinEditorWindow>> skinEditors() const { return m_skinEditorList; }

    // The dock of that kind as the typed calls it takes, when it is open and
    // implements them (a stand-in dock implements none).
    template <class Calls>
    Calls *dockCalls(const QString &name) const
    {
        return dynamic_cast<Calls *>(m_dockState.docks.value(name).data());
    }

signals:
    void windowActivated();

public slots:
    // Title, status and periodic work.
    void updateLabels();
    void undoRedo();
    void onTimer();
    void slotShowProjectErrorMessage(QString msg, bool critical);
    void applyMemoryHint();
    void magicDelay();

    // Node images.
    int loadProjectImages(bool loadQtvrInfo);
    int loadProjectImages() { return loadProjectImages(false); }
    void loadCurrentNodeImage(bool flag);
    void reloadImage();
    void updateImage();
    void slotInputImageChanged() override;
    void slotNodeInputReplaced(FhPanoramaNodeSPtr node);
    // One node of the changed-input list per call.
    void reloadStep();

    // Opening.
    void newFile();
    void openFile();
    void openHlvrFile(QString filename);
    void openPackageInBrowser(QString path);
    int openProjectFile(QString fn, bool addRecent = true, QString originalFilename = QString());
    // What a Generate that was killed left half written in the opened
    // project's output folders is put back, and a sentence says so.
    void recoverInterruptedOutputs();
    void loadDroppedFile(QStringList fileList, bool fromViewer = false) override;
    void addPanoramas() override;
    void addProject() override;
    void openRecentFile(const QString &path);
    void updateRecentFiles();
    // The import of the outside tour tool's projects: asks about unsaved
    // changes, then for the file; a file that cannot be imported leaves the
    // project and its History as they were.
    void openPtpFile();
    int loadPtPFile(QString fn);
    void addDebugMessage(QString msg);

    // Saving and closing.
    bool checkModifiedSave();
    bool saveFile();
    int saveAsFile();
    void closeWindow();
    void saveAsDefault();
    void deleteDefault();
    void saveAsDroplet();
    void autobackup();

    // Wiring targets.
    void nodeChanged();
    void nodelistChanged();
    void inputTypeChanged(HlvConfigPanoramaInput::InputType inputType);
    void outputSkinsChanged();
    void panoramaElementSelected(PanoViewerTool tool);
    void cancelMapTool();
    void selectPanoramaElement();
    void toggleDockWidgets();
    void toggleViewerSettings();
    void raiseDockWidget();

    // Docks.
    void openProperties() override;
    void openTourBrowser();
    void openFloorplan();
    void openHistory();
    void openOverview();
    void openBatchProcessing();
    void openOutput();
    void openListView();
    void openStreetView();
    void openAnimation();
    void propertiesVisibilityChanged(bool visible);
    void closeDockWidget(QDockWidget *dw);

    // Window arrangements.
    void saveWindowState();
    void savedWindowStateSelected();
    void deleteWindowState();
    void updateWindowStateDelete();
    void standardWindowState();
    void togglePanels();
    void hideFloatingWindows();
    void showFloatingWindows();

    // Node navigation and view commands.
    void nextPano();
    void previousPano();
    void goToDefaultView();
    void setDefaultView();
    void setFlyInView() override;
    void selectAll();
    void deselect();
    void slotEditMasterNode();
    void slotLinkNodesSequential();
    void slotLinkNodesSpanningTree();
    void slotLinkNodesFromCurrent();
    void slotLinkNodesComplete();
    void slotRemoveLinks();
    void slotMapMeasureMode() override;
    void slotMapGeolocateMode() override;
    void slotMapLimitsMode() override;
    void slotMapPickPlaceMode() override;
    void slotFlashStreetviewPanel();
    void transferStreetviewShareLinks() override;

    // Animation menu.
    void initAnimationMenu();
    void enableVideoPanoActions();
    void initAnimationAddTracksMenu();
    void initAnimationRemoveTracksMenu();
    void slotAnimationAddTrack();
    void slotAnimationRemoveTrack();
    void slotAnimationPlayback();
    void slotAnimationRepeat(QAction *action);
    void slotAnimationMuteVideo();
    void toggleAnimationProjectionsTrack();
    void toggleAnimationAdditionalTracks();
    void slotToggleHotspotAnimTracks(QString hotspotId) override;

    // Frame overlays.
    void initViewerOverlaysMap();
    void viewerOverlaySelected();
    void initViewerOverlayColors();
    void viewerOverlayColorSelected();

    // Save with assets, quick share.
    void saveWithAssets();
    void openQuickShare();

    // Windows and dialogs.
    void openSettings();
    void openWebServer();
    void openSkinEditor() { openSkinEditor(false); }
    void openSkinEditor(bool newWindow);
    void openSkinEditorFile(const QString &fileName, bool newWindow);
    void openSkinEditorWindow(const QString &fileName, const QString &displayName);
    void openOutputSkinEditor();
    void skinEditorClosed(QObject *o);
    void openHelp(QString topic);
    void openOnlineHelp();
    void openOnlineTutorials();
    void cloudBrowser();
    void cloudDashboard();
    void cloudLogin();
    void cloudLogout();
    void createSupportPackage();
    void slotSupportPackage(QWidget *parent, HlvPanoramaProjectSPtr project);
    void showDropletDialog();
    void generateCurrentOutput();
    void copySkinComponentToCategory(QString componentFile);
    // The Open Windows menu: filled as it opens, an entry brings its window up.
    void initOpenWindowsMap();
    void openWindowSelected();

protected slots:
    void createActions();
    void addActionsShortcuts();
    void createMenus();
    void createToolbar();

protected:
    bool event(QEvent *e) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Moves the window so that its title bar is on an available screen.
    void keepTitleBarOnScreen();
    FhWindowSeam &seam() { return *this; }
    // The seam: what the parts may ask beyond the public face.
    // Makes the field being typed in (in this window or one of its docks)
    // commit its text, as leaving it would, and keeps the focus in it.
    void commitOpenEdit() override;
    void reloadShortcuts() override;
    void deleteDock(const QString &name) override;
    void addSavedArrangements() override;
    void panelsShownByHand() override;
    void dockClosed(FhDockWidget *dock) override;
    void buildStatusBar();
    void applyStartupSettings();
    void wireProject();
    void wireViewer();
    void wireViewerSettings();
    void openDocksAtStart();
    void saveCloseState();
    // The dock holds the keyboard focus (itself or a widget inside it).
    bool dockHasFocus(const QString &name) const;
    void connectDock(const QString &name, FhDockWidget *dock);
    QVariantMap dockMap() const;
    int computeCaptionThreshold() const;
    QString fileDialogStart() const;

    std::unique_ptr<FhWindowStatus> m_status;
    std::unique_ptr<FhWindowImageCommands> m_imageCommands;
    std::unique_ptr<FhWindowAssets> m_assets;
    std::unique_ptr<FhWindowNavigation> m_navigation;
    std::unique_ptr<FhWindowAnimationMenu> m_animationMenu;
    std::unique_ptr<FhWindowFrameOverlays> m_frameOverlays;
    std::unique_ptr<FhWindowOpening> m_opening;
    std::unique_ptr<FhWindowSaving> m_saving;
    std::unique_ptr<FhWindowBackups> m_backups;
    std::unique_ptr<FhWindowSkinEditors> m_skinEditors;
    std::unique_ptr<FhWindowDialogs> m_dialogs;
    std::unique_ptr<FhWindowArrangements> m_arrangements;
    std::unique_ptr<FhWindowDocks> m_dockParts;
    std::unique_ptr<FhWindowActions> m_actionParts;
};
