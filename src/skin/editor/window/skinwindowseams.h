#pragma once
// What the skin editor window's parts may change. The window owns one of
// each privately, hands each part only the ones it fills or switches, and
// shows the fields to everyone else read-only under their old names.

#include <QList>
#include <QString>
#include <QStringList>

class DlgSkinColors;
class FloatingDialog;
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
