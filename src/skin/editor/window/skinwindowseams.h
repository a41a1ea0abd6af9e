#pragma once
// What the skin editor window's parts may read and change. The window owns
// one of each privately and hands each part, by type, only the ones it
// reads (const) and fills or switches; what a part asks of the window or of
// another part goes through SkinWindowHost. Nothing here is public on the
// window itself.

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class BreadcrumbsWidget;
class DialogSkinWidgets;
class DlgSkinColors;
class EditorScrollArea;
class FhSkinController;
class FhSkinEditorWindow;
class FloatingDialog;
class HlvPanoramaProject;
class QPushButton;
class QSplitter;
class QTimer;
class QToolBar;
class QUndoStack;
class QWidget;
class SkinEditor2;
class SkinModel2;
class SkinProperties;
class SkinTree;
class TreeScrollArea;
class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QToolButton;
class QUndoView;

// Every command of the window and its menus, made once from the command
// table (SkinWindowActions).
struct SkinWindowCommands
{
    QAction *newAct = nullptr, *openAct = nullptr, *saveAct = nullptr, *saveAsAct = nullptr;
    QAction *newWindowAct = nullptr, *closeWindowAct = nullptr;
    QAction *undoAct = nullptr, *redoAct = nullptr, *cutAct = nullptr, *copyAct = nullptr, *pasteAct = nullptr;
    QAction *findAct = nullptr, *findElementUsageAct = nullptr, *renameElementAct = nullptr,
            *findWarningsAct = nullptr;
    QAction *hideAct = nullptr, *lockAct = nullptr, *revealCanvasAct = nullptr, *revealTreeAct = nullptr;
    QAction *expandAct = nullptr, *componentSkinAct = nullptr, *componentSelectionAct = nullptr;
    QAction *selectAllAct = nullptr, *deselectAct = nullptr;
    QAction *alignTopAct = nullptr, *alignVertCenterAct = nullptr, *alignBottomAct = nullptr,
            *alignLeftAct = nullptr, *alignHorCenterAct = nullptr, *alignRightAct = nullptr;
    QAction *distTopAct = nullptr, *distVertCenterAct = nullptr, *distBottomAct = nullptr,
            *distLeftAct = nullptr, *distHorCenterAct = nullptr, *distRightAct = nullptr;
    QAction *centerHorAct = nullptr, *centerVertAct = nullptr;
    QAction *matchWidthAct = nullptr, *matchHeightAct = nullptr, *matchBothAct = nullptr;
    QAction *livePreviewAct = nullptr, *colorToolAct = nullptr, *componentsAct = nullptr,
            *reloadImagesAct = nullptr, *translationsAct = nullptr, *generateOutputAct = nullptr;
    QAction *zoomInAct = nullptr, *zoomOutAct = nullptr, *zoomFitAct = nullptr, *zoom100Act = nullptr;
    QAction *offCanvasAct = nullptr, *snapGridAct = nullptr, *snapGuidesAct = nullptr, *toggleToolbarAct = nullptr;
    QAction *detachTreeAct = nullptr, *detachPropertiesAct = nullptr, *togglePropertiesAct = nullptr,
            *toggleTreeAct = nullptr;
    QAction *compactTreeAct = nullptr, *propertiesSoloAct = nullptr, *showActionsAct = nullptr,
            *showModifiersAct = nullptr;
    QAction *liveUpdateOnSaveAct = nullptr, *raiseMainWindowAct = nullptr;
    QAction *stateNormalAct = nullptr, *stateHoverAct = nullptr, *stateActiveAct = nullptr;
    QAction *bgWhiteAct = nullptr, *bgBlackAct = nullptr, *bgGrayAct = nullptr, *bgCustomAct = nullptr;
    QAction *helpAct = nullptr, *supportPackageAct = nullptr;
    QAction *addSoundAct = nullptr, *previewAsMobileAction = nullptr, *translationsFolderAction = nullptr;
    // The twenty element tools in tool bar order, one checked at a time.
    QList<QAction *> toolActions;
    QAction *selectToolAct = nullptr;
    QActionGroup *toolActionGroup = nullptr;

    QMenuBar *menuBar = nullptr;
    QMenu *fileMenu = nullptr, *editMenu = nullptr, *elementsMenu = nullptr, *toolsMenu = nullptr,
          *viewMenu = nullptr, *helpMenu = nullptr;
    QMenu *recentFilesMenu = nullptr, *alignMenu = nullptr, *distributeMenu = nullptr, *centerMenu = nullptr,
          *matchSizeMenu = nullptr, *stateMenu = nullptr, *backgroundMenu = nullptr;
};

// The tool bar's own widgets beside the commands, and the widths at which
// it drops its labels and then shrinks its icons (SkinWindowToolBar).
struct SkinWindowToolBarWidgets
{
    QList<QLabel *> groupLabels;
    QList<QLabel *> spacerLabels;
    QLabel *zoomLabel = nullptr;
    QComboBox *zoomCombo = nullptr;
    QToolButton *undoButton = nullptr;
    QUndoView *undoView = nullptr;
    QToolButton *livePreviewButton = nullptr;
    QMenu *previewMenu = nullptr;
    QToolButton *translationsButton = nullptr;
    int fullToolbarWidth = 0;
    int groupLabelsWidth = 0;
};

// Where the tree and the properties are: docked in the splitter or in a
// window of their own (SkinWindowView detaches and reattaches them).
struct SkinWindowPanes
{
    bool treeFloating = false;
    bool propertiesFloating = false;
    FloatingDialog *treeWindow = nullptr;
    FloatingDialog *propertiesWindow = nullptr;
};

// The colour tool while it is open, and whether the components library
// still has to be read (SkinWindowSideWindows). The search window and the
// live preview are one pointer each, handed to their parts alone.
struct SkinWindowSideState
{
    DlgSkinColors *skinColorsDialog = nullptr;
    bool toolboxFirstUse = true;
};

// The skin file in the editor and the recent files (SkinWindowFiles).
struct SkinWindowFileState
{
    QString currentFile;
    // The list in the settings, as the menu shows it.
    QStringList recentFiles;
};

// The document, its controller and history, and the views and panes the
// window makes while it is built (and the settings it reads then). Only the
// window fills it; every part reads it const.
struct SkinWindowViews
{
    QSharedPointer<SkinModel2> skinModel;
    QSharedPointer<FhSkinController> skinController;
    QUndoStack *undoStack = nullptr;
    bool canGenerateOutput = false;
    bool vrSkin = false;
    EditorScrollArea *canvasScrollArea = nullptr;
    SkinEditor2 *canvas = nullptr;
    SkinTree *tree = nullptr;
    TreeScrollArea *treeScrollArea = nullptr;
    SkinProperties *properties = nullptr;
    BreadcrumbsWidget *breadcrumbs = nullptr;
    QSplitter *splitter = nullptr;
    QWidget *treePane = nullptr;
    QWidget *canvasPane = nullptr;
    QWidget *propertiesPane = nullptr;
    QTimer *autobackupTimer = nullptr;
    // The folder file dialogs start in.
    QString lastPath;
    DialogSkinWidgets *componentsToolbox = nullptr;
    QToolBar *toolBar = nullptr;
    QPushButton *closeButton = nullptr;
};

// What a part asks of the window: the window's own face (the parent of its
// dialogs, its signals and title) and the commands other parts own, which
// the window forwards. The window implements it privately, so only its
// parts hold one.
class SkinWindowHost
{
public:
    virtual FhSkinEditorWindow &editorWindow() = 0;
    virtual QSharedPointer<HlvPanoramaProject> project() const = 0;
    // Files.
    virtual void skinChanged() = 0;
    virtual void setSkinEditorTitle() = 0;
    virtual bool saveFile() = 0;
    virtual void slotOpenRecentFile(const QString &path) = 0;
    // Commands, selection and tools.
    virtual void slotUndoStackChanged() = 0;
    virtual void slotUpdateActionTexts() = 0;
    virtual void slotSelectionChanged() = 0;
    virtual void deselect() = 0;
    virtual void slotToolSelected() = 0;
    // View, preview, side windows and search.
    virtual void slotZoomChanged(int index) = 0;
    virtual void slotDetachTree() = 0;
    virtual void slotDetachProperties() = 0;
    virtual void slotLivePreview() = 0;
    virtual void slotPreviewSizeSelected(QAction *action) = 0;
    virtual void slotSkinTranslations() = 0;
    virtual void initWidgets() = 0;
    virtual void findWarnings() = 0;

protected:
    ~SkinWindowHost() = default;
};
