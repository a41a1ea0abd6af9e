#pragma once
// The skin editor window: one window edits one skin document. It owns the
// document and the controller (with its undo stack), builds the canvas, the
// panes, menus and tool bar, reads and writes skin files with recent files
// and automatic backups, and stores the editor's settings when it closes.
// Skin content changes only through the controller; the selection, view
// and editor flags are set here directly. Each concern is a part of its own
// (files, actions, tool bar, view, selection, side windows, navigation,
// components, preview) that works on the members below; the window keeps
// one-line forwards for its callers.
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
    // An automatic backup of `skinFile`, marked modified until saved.
    bool loadRecoveredSkin(const QString &backup, const QString &skinFile)
    {
        return m_files.loadRecoveredSkin(backup, skinFile);
    }
    void loadSkin(const QString &path) override { m_files.loadSkin(path); }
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

    // ---- SkinEditorHost / SkinSearchHost --------------------------------
    QObject *dialogOwner() override { return this; }
    QString lastFolder() const override { return lastPath; }
    QStringList chooseFiles(const QString &title, const QString &filter, const QString &folder) override;
    int displayState() const override;
    SkinEditorTools::ElementTool currentTool() const override;
    SkinPropertySelection *propertySelection() override;

    // ---- members the other views and the tests use ------------------------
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
    QPointer<SkinPreview> livePreview;
    QSplitter *splitter = nullptr;
    QWidget *treePane = nullptr;
    QWidget *canvasPane = nullptr;
    QWidget *propertiesPane = nullptr;
    bool treeFloating = false;
    bool propertiesFloating = false;
    FloatingDialog *treeWindow = nullptr;
    FloatingDialog *propertiesWindow = nullptr;
    QTimer *autobackupTimer = nullptr;
    QString lastPath;
    // The list in the settings, as the menu shows it.
    QStringList recentFiles;
    QString currentFile;
    DialogSkinWidgets *componentsToolbox = nullptr;
    bool toolboxFirstUse = true;
    QPointer<DlgSkinSearch> searchDialog;
    DlgSkinColors *skinColorsDialog = nullptr;
    int fullToolbarWidth = 0;
    int groupLabelsWidth = 0;

    // Tool bar.
    QToolBar *toolBar = nullptr;
    QMenuBar *menuBar = nullptr;
    QActionGroup *toolActionGroup = nullptr;
    QList<QLabel *> groupLabels;
    QList<QLabel *> spacerLabels;
    QLabel *zoomLabel = nullptr;
    QComboBox *zoomCombo = nullptr;
    QToolButton *undoButton = nullptr;
    QUndoView *undoView = nullptr;
    QToolButton *livePreviewButton = nullptr;
    QAction *previewAsMobileAction = nullptr;
    QMenu *previewMenu = nullptr;
    QToolButton *translationsButton = nullptr;
    QAction *translationsFolderAction = nullptr;
    QPushButton *closeButton = nullptr;

    // Commands (one member each).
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
    QAction *addSoundAct = nullptr;
    // The twenty tools in tool bar order, and the select tool.
    QList<QAction *> toolActions;
    QAction *selectToolAct = nullptr;
    QMenu *fileMenu = nullptr, *editMenu = nullptr, *elementsMenu = nullptr, *toolsMenu = nullptr,
          *viewMenu = nullptr, *helpMenu = nullptr;
    QMenu *recentFilesMenu = nullptr, *alignMenu = nullptr, *distributeMenu = nullptr, *centerMenu = nullptr,
          *matchSizeMenu = nullptr;

    // The picture of a command; none while the resources lack it.
    static QIcon resourceIcon(const QString &path) { return SkinWindowActions::resourceIcon(path); }
    // The tool of a tool action (by its place in `toolActions`).
    static SkinEditorTools::ElementTool toolOfAction(int index) { return SkinWindowToolBar::toolOfAction(index); }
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
    void slotCanvasBgColor() { m_view.slotCanvasBgColor(); }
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
    void slotMaximizeCanvas() { m_view.slotMaximizeCanvas(); }
    void slotZoomChanged(int index) { m_view.slotZoomChanged(index); }
    void slotAlignElements() { m_selection.slotAlignElements(); }
    void slotDistributeElements() { m_selection.slotDistributeElements(); }
    // The coordinate of e's edge or centre line that an align or distribute
    // action names; 0 for any other action.
    int getAlignAndDistributeValueForAction(QAction *action, SkinElementSPtr e)
    {
        return m_selection.getAlignAndDistributeValueForAction(action, e);
    }
    void slotCenterElements() { m_selection.slotCenterElements(); }
    void slotMatchSize() { m_selection.slotMatchSize(); }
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
    // A command id's key from the registry (none without one).
    QKeySequence sequenceOf(const QString &id) const;

    // The window's parts, each owning one concern; the public members above
    // stay the window's, for the views and the tests.
    friend class SkinWindowActions;
    friend class SkinWindowComponents;
    friend class SkinWindowFiles;
    friend class SkinWindowNavigation;
    friend class SkinWindowPreview;
    friend class SkinWindowSelection;
    friend class SkinWindowSideWindows;
    friend class SkinWindowToolBar;
    friend class SkinWindowView;

    QWeakPointer<HlvPanoramaProject> m_project;
    QVBoxLayout *m_mainLayout = nullptr;
    const FhGlobalShortcuts *m_shortcuts = nullptr;
    SkinWindowFiles m_files{*this};
    SkinWindowActions m_actions{*this};
    SkinWindowToolBar m_toolBar{*this};
    SkinWindowView m_view{*this};
    SkinWindowSelection m_selection{*this};
    SkinWindowSideWindows m_sideWindows{*this};
    SkinWindowNavigation m_navigation{*this};
    SkinWindowComponents m_components{*this};
    SkinWindowPreview m_preview{*this};
};
