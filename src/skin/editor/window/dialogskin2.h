#pragma once
// The skin editor window: one window edits one skin document. It owns the
// document and the controller (with its undo stack), builds the canvas, the
// panes, menus and tool bar, reads and writes skin files with recent files
// and automatic backups, and stores the editor's settings when it closes.
// Skin content changes only through the controller; the selection, view
// and editor flags are set here directly.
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
    bool loadSkin(const QString &path, const QString &displayPath, bool useDisplayPath);
    void loadSkin(const QString &path) override;
    void loadSkinAsCopy(const QString &path) override;
    void setCanvasSize(int width, int height) override;
    void addCustomPropertyVariables() override;
    QString currentSkinFile() const override { return currentFile; }
    bool maybeSave() override;
    void addRecentFile(const QString &path);
    void updateRecentFilesMenu();
    // The name of a backup written now, and whether a name is one.
    static QString backupFileName(const QDateTime &when);
    static bool isBackupFileName(const QString &name);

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
    static QIcon resourceIcon(const QString &path);
    // The tool of a tool action (by its place in `toolActions`).
    static SkinEditorTools::ElementTool toolOfAction(int index);
    // Width and height of a preview size entry ("750x920 - iPad ..."); false
    // when the text holds none.
    static bool parsePreviewSize(const QString &text, int &width, int &height);
    // The component documents made from the selection (with the variables
    // of these names) and from the whole skin, as the library stores them.
    static QByteArray componentXmlFromSelection(SkinModel2 &model, const QStringList &variableNames);
    static QByteArray componentXmlFromSkin(SkinModel2 &model);
    static QString newerComponentText();

public slots:
    void revealInCanvas() override;
    void revealInTree() override;
    void findElementUsage(bool rename);
    void findElementUsage();
    void renameElement();
    void findVariableUsage(QString varName, bool rename) override;
    void findVariableUsage(QString varName);
    void widgetsToolboxPickGraphic(int type) override;
    void skinChanged();

    void newFile();
    void openFile();
    bool saveFile();
    int saveAsFile();
    void loadDroppedFile(QString fn);
    void autobackup();
    void setSkinEditorTitle();
    void accept() override;
    void reject() override;
    void cut();
    void copy();
    void openSearchDialog();
    void findElements();
    void findWarnings();
    void lockElements();
    void hideElements();
    void expandElement();
    void widgetFromSkin();
    void widgetFromSelection();
    void selectAll();
    void deselect();
    void slotUndoRedo();
    void slotUndoStackChanged();
    void slotZoomIn();
    void slotZoomOut();
    void slotZoomFit();
    void slotZoom100();
    void slotStateNormal();
    void slotStateMouseOver();
    void slotStateSelected();
    void slotCanvasBgColor();
    void slotRaiseMainWindow();
    void slotToolSelected();
    void slotLivePreview();
    void slotLivePreviewToggleIsMobile();
    void slotPreviewSizeSelected(QAction *action);
    void slotSkinColors();
    void slotSkinTranslations();
    void slotTranslationsFolder();
    void slotWidgetsToolbox(bool screenshots);
    void slotWidgetsToolbox();
    void initWidgets();
    void slotRefreshLinkedAssets();
    void slotOpenOnlineHelp();
    void slotSnapping();
    void slotShowOffCanvasElements();
    void slotDetachTree();
    void slotDetachProperties();
    void slotMaximizeCanvas();
    void slotZoomChanged(int index);
    void slotAlignElements();
    void slotDistributeElements();
    // The coordinate of e's edge or centre line that an align or distribute
    // action names; 0 for any other action.
    int getAlignAndDistributeValueForAction(QAction *action, SkinElementSPtr e);
    void slotCenterElements();
    void slotMatchSize();
    void slotOpenRecentFile(const QString &path);
    void slotResetTool();
    void slotSelectionChanged();
    void slotUpdateActionTexts();
    void slotToggleSoloMode(bool v);
    void slotAddDragDropMarker(SkinElementSPtr parent, QString node, int x, int y);
    void slotAddDragDropWidget(SkinElementSPtr parent, QString file, int x, int y);
    void slotAddDragDropIcon(SkinElementSPtr parent, QString file, int x, int y);
    void slotAddDragDropLottie(SkinElementSPtr parent, QString file, int x, int y);
    void slotEmitSignalSupportPackage();
    void slotEmitNewWindow();
    void slotEmitGenerateOutput();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createActions();
    void createMenus();
    void buildToolBar();
    void computeToolbarWidths();
    void readSettings();
    void writeSettings();
    // The actions of a table's rows (dialogskin2actions.cpp), each in its member.
    struct ActionRow;
    void makeActions(const ActionRow *rows, int count);
    QAction *makeAction(const QString &title, const QString &shortcutId, const QString &icon,
                        const QString &statusTip);
    QKeySequence sequenceOf(const QString &id) const;
    // Writes the skin; false (with the message shown) when it failed.
    bool writeSkin(const QString &path);
    // False when the file was changed on disk since this editor read or
    // wrote it and the user keeps that version.
    bool overwriteChangedFile();
    // Another editor that has the file open is brought forward instead.
    bool showInOtherEditor(const QString &path);
    QString askSkinFile(bool save, const QString &start);
    void makeSearchDialog();
    // The Tab order of the canvas, the tree and the properties.
    void applyTabOrder();
    void showSearchDialog();
    // Hands a new component to the components library.
    void offerComponent(const QByteArray &xml, const QImage &preview);

    QWeakPointer<HlvPanoramaProject> m_project;
    QVBoxLayout *m_mainLayout = nullptr;
    const FhGlobalShortcuts *m_shortcuts = nullptr;
    // The content of the skin file as this editor last read or wrote it;
    // empty for a skin that has no file of its own.
    QByteArray m_fileDigest;
    FhRecentFiles *m_recent = nullptr;
};
