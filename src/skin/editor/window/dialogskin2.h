#pragma once
// The skin editor window: one window edits one skin document. It owns the
// document and the controller (with its undo stack), builds the canvas, the
// panes, menus and tool bar, reads and writes skin files with recent files
// and automatic backups, and stores the editor's settings when it closes.
// Skin content changes only through the controller; the selection, view
// and editor flags are set here directly. Each concern is a part of its own
// (files, actions, tool bar, view, selection, side windows, navigation,
// components, preview): it reads the window's public face and changes only
// the state object the window hands it (skinwindowseams.h), which everyone
// else reads through the read-only names below; the window keeps one-line
// forwards for its callers.
//
// Ownership: the document and the controller are shared pointers held
// here; every view gets both and keeps them weakly. The window deletes
// itself when it closes. Messages go through FhAsker, file dialogs through
// askFileName (both answered by tests). GUI thread only.

#include "fhskineditorwindow.h"
#include "skineditorhost.h"
#include "skineditortools.h"
#include "skinmodel2.h"
#include "skinsearchhost.h"
#include "skinwindowactions.h"
#include "skinwindowcomponents.h"
#include "skinwindowfiles.h"
#include "skinwindownavigation.h"
#include "skinwindowpreview.h"
#include "skinwindowseams.h"
#include "skinwindowselection.h"
#include "skinwindowsidewindows.h"
#include "skinwindowtoolbar.h"
#include "skinwindowview.h"

#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QWeakPointer>

#include <functional>

class BreadcrumbsWidget;
class DialogSkinWidgets;
class DlgSkinColors;
class DlgSkinSearch;
class EditorScrollArea;
class FhGlobalShortcuts;
class FhRecentFiles;
class FhSkinController;
class FloatingDialog;
class QAction;
class QActionGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;
class QUndoView;
class QUndoStack;
class QVBoxLayout;
class SkinEditor2;
class SkinPreview;
class SkinProperties;
class SkinTree;
class TreeScrollArea;

class DialogSkin2 : public FhSkinEditorWindow, public SkinEditorHost, public SkinSearchHost
{
    Q_OBJECT

    // Declared first, so the read-only names below refer to built objects.
    // The window's own, set only here.
    QSharedPointer<SkinModel2> m_skinModel;
    QSharedPointer<FhSkinController> m_skinController;
    QUndoStack *m_undoStack = nullptr;
    bool m_canGenerateOutput = false;
    bool m_vrSkin = false;
    EditorScrollArea *m_canvasScrollArea = nullptr;
    SkinEditor2 *m_canvas = nullptr;
    SkinTree *m_tree = nullptr;
    TreeScrollArea *m_treeScrollArea = nullptr;
    SkinProperties *m_properties = nullptr;
    BreadcrumbsWidget *m_breadcrumbs = nullptr;
    QSplitter *m_splitter = nullptr;
    QWidget *m_treePane = nullptr;
    QWidget *m_canvasPane = nullptr;
    QWidget *m_propertiesPane = nullptr;
    QTimer *m_autobackupTimer = nullptr;
    QString m_lastPath;
    DialogSkinWidgets *m_componentsToolbox = nullptr;
    QToolBar *m_mainToolBar = nullptr;
    QPushButton *m_closeButton = nullptr;
    // What the parts fill and switch, each handed only to the parts that
    // change it.
    SkinWindowCommands m_commands;
    SkinWindowToolBarWidgets m_toolBarWidgets;
    SkinWindowPanes m_panes;
    SkinWindowSideState m_side;
    SkinWindowFileState m_fileState;
    QPointer<DlgSkinSearch> m_searchDialog;
    QPointer<SkinPreview> m_livePreview;

public:
    DialogSkin2(QWidget *parent, QSharedPointer<HlvPanoramaProject> project, bool canGenerateOutput, bool vrSkin);
    ~DialogSkin2() override;

    // The registry the commands take their keys from; without one each
    // window reads the stored bindings over the default table when built.
    static void setShortcutRegistry(const FhGlobalShortcuts *registry);
    // Installs the factory that opens this window for the output skin selector.
    static void installFactory();

    // ---- files ----------------------------------------------------------
    // The file's skin in the editor; with `useDisplayPath` the editor names
    // the skin after `displayPath` (a backup restored under its original
    // name). A file that cannot be read leaves the old skin and file; the
    // loader has shown why. True when loaded.
    bool loadSkin(const QString &path, const QString &displayPath, bool useDisplayPath)
    {
        return m_files.loadSkin(path, displayPath, useDisplayPath);
    }
    bool loadRecoveredSkin(const FhRecoveryEntry &entry) override { return m_files.loadRecoveredSkin(entry); }
    void loadSkin(const QString &path) override { m_files.loadSkin(path); }
    void openSkinFile(const QString &path) override
    {
        if (m_files.loadSkin(path, QString(), false))
            m_files.addRecentFile(path);
    }
    void loadSkinAsCopy(const QString &path) override { m_files.loadSkinAsCopy(path); }
    void setCanvasSize(int width, int height) override { m_view.setCanvasSize(width, height); }
    void addCustomPropertyVariables() override { m_navigation.addCustomPropertyVariables(); }
    QString currentSkinFile() const override { return currentFile; }
    bool maybeSave() override { return m_files.maybeSave(); }
    void closeAnswered() override;
    void addRecentFile(const QString &path) { m_files.addRecentFile(path); }
    void updateRecentFilesMenu() { m_files.updateRecentFilesMenu(); }
    // The name of a backup written now, and whether a name is one.
    static QString backupFileName(const QDateTime &when, int number = 1)
    {
        return SkinWindowFiles::backupFileName(when, number);
    }
    static bool isBackupFileName(const QString &name) { return SkinWindowFiles::isBackupFileName(name); }

    // The project the skin is edited for (null without one or once gone).
    QSharedPointer<HlvPanoramaProject> project() const { return m_project.toStrongRef(); }

    // ---- SkinEditorHost / SkinSearchHost --------------------------------
    QObject *dialogOwner() override { return this; }
    QString lastFolder() const override { return lastPath; }
    QStringList chooseFiles(const QString &title, const QString &filter, const QString &folder) override;
    int displayState() const override;
    SkinEditorTools::ElementTool currentTool() const override;
    SkinPropertySelection *propertySelection() override;

    // ---- members the other views and the tests use ------------------------
    // The window's own, set while it is built and its settings are read.
    const QSharedPointer<SkinModel2> &skinModel = m_skinModel;
    const QSharedPointer<FhSkinController> &skinController = m_skinController;
    QUndoStack *const &undoStack = m_undoStack;
    const bool &canGenerateOutput = m_canGenerateOutput;
    const bool &vrSkin = m_vrSkin;
    EditorScrollArea *const &canvasScrollArea = m_canvasScrollArea;
    SkinEditor2 *const &canvas = m_canvas;
    SkinTree *const &tree = m_tree;
    TreeScrollArea *const &treeScrollArea = m_treeScrollArea;
    SkinProperties *const &properties = m_properties;
    BreadcrumbsWidget *const &breadcrumbs = m_breadcrumbs;
    QSplitter *const &splitter = m_splitter;
    QWidget *const &treePane = m_treePane;
    QWidget *const &canvasPane = m_canvasPane;
    QWidget *const &propertiesPane = m_propertiesPane;
    QTimer *const &autobackupTimer = m_autobackupTimer;
    const QString &lastPath = m_lastPath;
    DialogSkinWidgets *const &componentsToolbox = m_componentsToolbox;
    QToolBar *const &toolBar = m_mainToolBar;
    QPushButton *const &closeButton = m_closeButton;

    // Read-only here: each is changed by the one part handed its state.
    // The side windows while open (navigation, preview, side windows).
    const QPointer<SkinPreview> &livePreview = m_livePreview;
    const QPointer<DlgSkinSearch> &searchDialog = m_searchDialog;
    DlgSkinColors *const &skinColorsDialog = m_side.skinColorsDialog;
    const bool &toolboxFirstUse = m_side.toolboxFirstUse;
    // The panes (view).
    const bool &treeFloating = m_panes.treeFloating;
    const bool &propertiesFloating = m_panes.propertiesFloating;
    FloatingDialog *const &treeWindow = m_panes.treeWindow;
    FloatingDialog *const &propertiesWindow = m_panes.propertiesWindow;
    // The file (files).
    const QString &currentFile = m_fileState.currentFile;
    const QStringList &recentFiles = m_fileState.recentFiles;
    // The tool bar's widgets (tool bar).
    const QList<QLabel *> &groupLabels = m_toolBarWidgets.groupLabels;
    const QList<QLabel *> &spacerLabels = m_toolBarWidgets.spacerLabels;
    QLabel *const &zoomLabel = m_toolBarWidgets.zoomLabel;
    QComboBox *const &zoomCombo = m_toolBarWidgets.zoomCombo;
    QToolButton *const &undoButton = m_toolBarWidgets.undoButton;
    QUndoView *const &undoView = m_toolBarWidgets.undoView;
    QToolButton *const &livePreviewButton = m_toolBarWidgets.livePreviewButton;
    QMenu *const &previewMenu = m_toolBarWidgets.previewMenu;
    QToolButton *const &translationsButton = m_toolBarWidgets.translationsButton;
    const int &fullToolbarWidth = m_toolBarWidgets.fullToolbarWidth;
    const int &groupLabelsWidth = m_toolBarWidgets.groupLabelsWidth;
    // The commands and menus (actions), one field each.
    QAction *const &newAct = m_commands.newAct;
    QAction *const &openAct = m_commands.openAct;
    QAction *const &saveAct = m_commands.saveAct;
    QAction *const &saveAsAct = m_commands.saveAsAct;
    QAction *const &newWindowAct = m_commands.newWindowAct;
    QAction *const &closeWindowAct = m_commands.closeWindowAct;
    QAction *const &undoAct = m_commands.undoAct;
    QAction *const &redoAct = m_commands.redoAct;
    QAction *const &cutAct = m_commands.cutAct;
    QAction *const &copyAct = m_commands.copyAct;
    QAction *const &pasteAct = m_commands.pasteAct;
    QAction *const &findAct = m_commands.findAct;
    QAction *const &findElementUsageAct = m_commands.findElementUsageAct;
    QAction *const &renameElementAct = m_commands.renameElementAct;
    QAction *const &findWarningsAct = m_commands.findWarningsAct;
    QAction *const &hideAct = m_commands.hideAct;
    QAction *const &lockAct = m_commands.lockAct;
    QAction *const &revealCanvasAct = m_commands.revealCanvasAct;
    QAction *const &revealTreeAct = m_commands.revealTreeAct;
    QAction *const &expandAct = m_commands.expandAct;
    QAction *const &componentSkinAct = m_commands.componentSkinAct;
    QAction *const &componentSelectionAct = m_commands.componentSelectionAct;
    QAction *const &selectAllAct = m_commands.selectAllAct;
    QAction *const &deselectAct = m_commands.deselectAct;
    QAction *const &alignTopAct = m_commands.alignTopAct;
    QAction *const &alignVertCenterAct = m_commands.alignVertCenterAct;
    QAction *const &alignBottomAct = m_commands.alignBottomAct;
    QAction *const &alignLeftAct = m_commands.alignLeftAct;
    QAction *const &alignHorCenterAct = m_commands.alignHorCenterAct;
    QAction *const &alignRightAct = m_commands.alignRightAct;
    QAction *const &distTopAct = m_commands.distTopAct;
    QAction *const &distVertCenterAct = m_commands.distVertCenterAct;
    QAction *const &distBottomAct = m_commands.distBottomAct;
    QAction *const &distLeftAct = m_commands.distLeftAct;
    QAction *const &distHorCenterAct = m_commands.distHorCenterAct;
    QAction *const &distRightAct = m_commands.distRightAct;
    QAction *const &centerHorAct = m_commands.centerHorAct;
    QAction *const &centerVertAct = m_commands.centerVertAct;
    QAction *const &matchWidthAct = m_commands.matchWidthAct;
    QAction *const &matchHeightAct = m_commands.matchHeightAct;
    QAction *const &matchBothAct = m_commands.matchBothAct;
    QAction *const &livePreviewAct = m_commands.livePreviewAct;
    QAction *const &colorToolAct = m_commands.colorToolAct;
    QAction *const &componentsAct = m_commands.componentsAct;
    QAction *const &reloadImagesAct = m_commands.reloadImagesAct;
    QAction *const &translationsAct = m_commands.translationsAct;
    QAction *const &generateOutputAct = m_commands.generateOutputAct;
    QAction *const &zoomInAct = m_commands.zoomInAct;
    QAction *const &zoomOutAct = m_commands.zoomOutAct;
    QAction *const &zoomFitAct = m_commands.zoomFitAct;
    QAction *const &zoom100Act = m_commands.zoom100Act;
    QAction *const &offCanvasAct = m_commands.offCanvasAct;
    QAction *const &snapGridAct = m_commands.snapGridAct;
    QAction *const &snapGuidesAct = m_commands.snapGuidesAct;
    QAction *const &toggleToolbarAct = m_commands.toggleToolbarAct;
    QAction *const &detachTreeAct = m_commands.detachTreeAct;
    QAction *const &detachPropertiesAct = m_commands.detachPropertiesAct;
    QAction *const &togglePropertiesAct = m_commands.togglePropertiesAct;
    QAction *const &toggleTreeAct = m_commands.toggleTreeAct;
    QAction *const &compactTreeAct = m_commands.compactTreeAct;
    QAction *const &propertiesSoloAct = m_commands.propertiesSoloAct;
    QAction *const &showActionsAct = m_commands.showActionsAct;
    QAction *const &showModifiersAct = m_commands.showModifiersAct;
    QAction *const &liveUpdateOnSaveAct = m_commands.liveUpdateOnSaveAct;
    QAction *const &raiseMainWindowAct = m_commands.raiseMainWindowAct;
    QAction *const &stateNormalAct = m_commands.stateNormalAct;
    QAction *const &stateHoverAct = m_commands.stateHoverAct;
    QAction *const &stateActiveAct = m_commands.stateActiveAct;
    QAction *const &bgWhiteAct = m_commands.bgWhiteAct;
    QAction *const &bgBlackAct = m_commands.bgBlackAct;
    QAction *const &bgGrayAct = m_commands.bgGrayAct;
    QAction *const &bgCustomAct = m_commands.bgCustomAct;
    QAction *const &helpAct = m_commands.helpAct;
    QAction *const &supportPackageAct = m_commands.supportPackageAct;
    QAction *const &addSoundAct = m_commands.addSoundAct;
    QAction *const &previewAsMobileAction = m_commands.previewAsMobileAction;
    QAction *const &translationsFolderAction = m_commands.translationsFolderAction;
    QAction *const &selectToolAct = m_commands.selectToolAct;
    QActionGroup *const &toolActionGroup = m_commands.toolActionGroup;
    QMenuBar *const &menuBar = m_commands.menuBar;
    QMenu *const &fileMenu = m_commands.fileMenu;
    QMenu *const &editMenu = m_commands.editMenu;
    QMenu *const &elementsMenu = m_commands.elementsMenu;
    QMenu *const &toolsMenu = m_commands.toolsMenu;
    QMenu *const &viewMenu = m_commands.viewMenu;
    QMenu *const &helpMenu = m_commands.helpMenu;
    QMenu *const &recentFilesMenu = m_commands.recentFilesMenu;
    QMenu *const &alignMenu = m_commands.alignMenu;
    QMenu *const &distributeMenu = m_commands.distributeMenu;
    QMenu *const &centerMenu = m_commands.centerMenu;
    QMenu *const &matchSizeMenu = m_commands.matchSizeMenu;
    QMenu *const &stateMenu = m_commands.stateMenu;
    QMenu *const &backgroundMenu = m_commands.backgroundMenu;
    // The twenty tools in tool bar order, and the select tool.
    const QList<QAction *> &toolActions = m_commands.toolActions;

    // The picture of a command; none while the resources lack it.
    static QIcon resourceIcon(const QString &path) { return SkinWindowActions::resourceIcon(path); }
    // The tool of a tool action (by its place in `toolActions`).
    static SkinEditorTools::ElementTool toolOfAction(int index) { return SkinWindowActions::toolOfAction(index); }
    // Width and height of a preview size entry ("750x920 - iPad ..."); false
    // when the text holds none.
    static bool parsePreviewSize(const QString &text, int &width, int &height)
    {
        return SkinWindowPreview::parsePreviewSize(text, width, height);
    }
    // The component documents made from the selection (with the variables
    // of these names) and from the whole skin, as the library stores them.
    static QByteArray componentXmlFromSelection(SkinModel2 &model, const QStringList &variableNames)
    {
        return SkinWindowComponents::componentXmlFromSelection(model, variableNames);
    }
    static QByteArray componentXmlFromSkin(SkinModel2 &model)
    {
        return SkinWindowComponents::componentXmlFromSkin(model);
    }
    static QString newerComponentText() { return SkinWindowComponents::newerComponentText(); }

public slots:
    void revealInCanvas() override { m_navigation.revealInCanvas(); }
    void revealInTree() override { m_navigation.revealInTree(); }
    void findElementUsage(bool rename) { m_navigation.findElementUsage(rename); }
    void findElementUsage() { m_navigation.findElementUsage(); }
    void renameElement() { m_navigation.renameElement(); }
    void findVariableUsage(QString varName, bool rename) override { m_navigation.findVariableUsage(varName, rename); }
    void findVariableUsage(QString varName) { m_navigation.findVariableUsage(varName); }
    void widgetsToolboxPickGraphic(int type) override { m_sideWindows.widgetsToolboxPickGraphic(type); }
    void skinChanged() { m_files.skinChanged(); }

    void newFile() { m_files.newFile(); }
    void openFile() { m_files.openFile(); }
    bool saveFile() { return m_files.saveFile(); }
    int saveAsFile() { return m_files.saveAsFile(); }
    void loadDroppedFile(QString fn) { m_files.loadDroppedFile(fn); }
    void autobackup() { m_files.autobackup(); }
    void setSkinEditorTitle() { m_files.setSkinEditorTitle(); }
    void accept() override;
    void reject() override;
    void cut() { m_actions.cut(); }
    void copy() { m_actions.copy(); }
    void openSearchDialog() { m_navigation.openSearchDialog(); }
    void findElements() { m_navigation.findElements(); }
    void findWarnings() { m_navigation.findWarnings(); }
    void lockElements() { m_selection.lockElements(); }
    void hideElements() { m_selection.hideElements(); }
    void expandElement() { m_selection.expandElement(); }
    void widgetFromSkin() { m_components.widgetFromSkin(); }
    void widgetFromSelection() { m_components.widgetFromSelection(); }
    void selectAll() { m_selection.selectAll(); }
    void deselect() { m_selection.deselect(); }
    void slotUndoRedo() { m_actions.slotUndoRedo(); }
    void slotUndoStackChanged() { m_actions.slotUndoStackChanged(); }
    void slotZoomIn() { m_view.slotZoomIn(); }
    void slotZoomOut() { m_view.slotZoomOut(); }
    void slotZoomFit() { m_view.slotZoomFit(); }
    void slotZoom100() { m_view.slotZoom100(); }
    void slotStateNormal() { m_view.slotStateNormal(); }
    void slotStateMouseOver() { m_view.slotStateMouseOver(); }
    void slotStateSelected() { m_view.slotStateSelected(); }
    void slotCanvasBgColor() { m_view.slotCanvasBgColor(sender()); }
    void slotRaiseMainWindow() { m_sideWindows.slotRaiseMainWindow(); }
    void slotToolSelected() { m_toolBar.slotToolSelected(); }
    void slotLivePreview() { m_preview.slotLivePreview(); }
    void slotLivePreviewToggleIsMobile() { m_preview.slotLivePreviewToggleIsMobile(); }
    void slotPreviewSizeSelected(QAction *action) { m_preview.slotPreviewSizeSelected(action); }
    void slotSkinColors() { m_sideWindows.slotSkinColors(); }
    void slotSkinTranslations() { m_sideWindows.slotSkinTranslations(); }
    void slotTranslationsFolder() { m_sideWindows.slotTranslationsFolder(); }
    void slotWidgetsToolbox(bool screenshots) { m_sideWindows.slotWidgetsToolbox(screenshots); }
    void slotWidgetsToolbox() { m_sideWindows.slotWidgetsToolbox(); }
    void initWidgets() { m_sideWindows.initWidgets(); }
    void slotRefreshLinkedAssets() { m_sideWindows.slotRefreshLinkedAssets(); }
    void slotOpenOnlineHelp() { m_sideWindows.slotOpenOnlineHelp(); }
    void slotSnapping() { m_view.slotSnapping(); }
    void slotShowOffCanvasElements() { m_view.slotShowOffCanvasElements(); }
    void slotDetachTree() { m_view.slotDetachTree(); }
    void slotDetachProperties() { m_view.slotDetachProperties(); }
    void slotMaximizeCanvas() { m_view.slotMaximizeCanvas(sender()); }
    void slotZoomChanged(int index) { m_view.slotZoomChanged(index); }
    void slotAlignElements() { m_selection.slotAlignElements(sender()); }
    void slotDistributeElements() { m_selection.slotDistributeElements(sender()); }
    // The coordinate of e's edge or centre line that an align or distribute
    // action names; 0 for any other action.
    int getAlignAndDistributeValueForAction(QAction *action, SkinElementSPtr e)
    {
        return m_selection.getAlignAndDistributeValueForAction(action, e);
    }
    void slotCenterElements() { m_selection.slotCenterElements(sender()); }
    void slotMatchSize() { m_selection.slotMatchSize(sender()); }
    void slotOpenRecentFile(const QString &path) { m_files.slotOpenRecentFile(path); }
    void slotResetTool() { m_toolBar.slotResetTool(); }
    void slotSelectionChanged() { m_selection.slotSelectionChanged(); }
    void slotUpdateActionTexts() { m_actions.slotUpdateActionTexts(); }
    void slotToggleSoloMode(bool v) { m_view.slotToggleSoloMode(v); }
    void slotAddDragDropMarker(SkinElementSPtr parent, QString node, int x, int y)
    {
        m_components.slotAddDragDropMarker(parent, node, x, y);
    }
    void slotAddDragDropWidget(SkinElementSPtr parent, QString file, int x, int y)
    {
        m_components.slotAddDragDropWidget(parent, file, x, y);
    }
    void slotAddDragDropIcon(SkinElementSPtr parent, QString file, int x, int y)
    {
        m_components.slotAddDragDropIcon(parent, file, x, y);
    }
    void slotAddDragDropLottie(SkinElementSPtr parent, QString file, int x, int y)
    {
        m_components.slotAddDragDropLottie(parent, file, x, y);
    }
    void slotEmitSignalSupportPackage() { m_sideWindows.slotEmitSignalSupportPackage(); }
    void slotEmitNewWindow() { m_sideWindows.slotEmitNewWindow(); }
    void slotEmitGenerateOutput() { m_sideWindows.slotEmitGenerateOutput(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void readSettings();
    void writeSettings();

    // The window's parts, each owning one concern. A part reads the
    // window's public face and changes only the state it is handed.
    QWeakPointer<HlvPanoramaProject> m_project;
    QVBoxLayout *m_mainLayout = nullptr;
    SkinWindowFiles m_files{*this, m_fileState};
    SkinWindowActions m_actions{*this, m_commands};
    SkinWindowToolBar m_toolBar{*this, m_toolBarWidgets};
    SkinWindowView m_view{*this, m_panes};
    SkinWindowSelection m_selection{*this};
    SkinWindowSideWindows m_sideWindows{*this, m_side};
    SkinWindowNavigation m_navigation{*this, m_searchDialog};
    SkinWindowComponents m_components{*this};
    SkinWindowPreview m_preview{*this, m_livePreview};
};
