#pragma once
// The skin editor window: one window edits one skin document. It owns the
// document and the controller (with its undo stack), builds the canvas, the
// panes, menus and tool bar, reads and writes skin files with recent files
// and automatic backups, and stores the editor's settings when it closes.
// Skin content changes only through the controller; the selection, view
// and editor flags are set here directly. Each concern is a part of its own
// (files, actions, tool bar, view, selection, side windows, navigation,
// components, preview): it is handed, by type, the slices of the window's
// state it reads and the ones it changes, and asks the rest of the window
// through SkinWindowHost (skinwindowseams.h); the window's state is private,
// and others read it through the read-only faces below. The window keeps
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

class DlgSkinSearch;
class FhGlobalShortcuts;
class QAction;
class QVBoxLayout;
class SkinPreview;

class DialogSkin2 : public FhSkinEditorWindow, public SkinEditorHost, public SkinSearchHost, private SkinWindowHost
{
    Q_OBJECT

    // The window's state, each handed by type only to the parts that read
    // or change it (skinwindowseams.h); only the window fills the views.
    SkinWindowViews m_views;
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
    QString currentSkinFile() const override { return m_fileState.currentFile; }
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
    QSharedPointer<HlvPanoramaProject> project() const override { return m_project.toStrongRef(); }

    // ---- SkinEditorHost / SkinSearchHost --------------------------------
    QObject *dialogOwner() override { return this; }
    QString lastFolder() const override { return m_views.lastPath; }
    QStringList chooseFiles(const QString &title, const QString &filter, const QString &folder) override;
    int displayState() const override;
    SkinEditorTools::ElementTool currentTool() const override;
    SkinPropertySelection *propertySelection() override;

    // ---- what the other windows and the tests read ------------------------
    // Read-only faces of the state the parts share; the window and its
    // parts alone change it.
    const SkinWindowViews &views() const { return m_views; }
    const SkinWindowCommands &commands() const { return m_commands; }
    const SkinWindowToolBarWidgets &toolBarWidgets() const { return m_toolBarWidgets; }
    const SkinWindowPanes &panes() const { return m_panes; }
    const SkinWindowSideState &sideState() const { return m_side; }
    const SkinWindowFileState &fileState() const { return m_fileState; }
    // The side windows while open.
    const QPointer<SkinPreview> &livePreview() const { return m_livePreview; }
    const QPointer<DlgSkinSearch> &searchDialog() const { return m_searchDialog; }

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
    void skinChanged() override { m_files.skinChanged(); }

    void newFile() { m_files.newFile(); }
    void openFile() { m_files.openFile(); }
    bool saveFile() override { return m_files.saveFile(); }
    int saveAsFile() { return m_files.saveAsFile(); }
    void loadDroppedFile(QString fn) { m_files.loadDroppedFile(fn); }
    void autobackup() { m_files.autobackup(); }
    void setSkinEditorTitle() override { m_files.setSkinEditorTitle(); }
    void accept() override;
    void reject() override;
    void cut() { m_actions.cut(); }
    void copy() { m_actions.copy(); }
    void paste() { m_actions.paste(); }
    void addSound() { m_actions.addSound(); }
    void openSearchDialog() { m_navigation.openSearchDialog(); }
    void findElements() { m_navigation.findElements(); }
    void findWarnings() override { m_navigation.findWarnings(); }
    void lockElements() { m_selection.lockElements(); }
    void hideElements() { m_selection.hideElements(); }
    void expandElement() { m_selection.expandElement(); }
    void widgetFromSkin() { m_components.widgetFromSkin(); }
    void widgetFromSelection() { m_components.widgetFromSelection(); }
    void selectAll() { m_selection.selectAll(); }
    void deselect() override { m_selection.deselect(); }
    void slotUndoRedo() { m_actions.slotUndoRedo(); }
    void slotUndoStackChanged() override { m_actions.slotUndoStackChanged(); }
    void slotZoomIn() { m_view.slotZoomIn(); }
    void slotZoomOut() { m_view.slotZoomOut(); }
    void slotZoomFit() { m_view.slotZoomFit(); }
    void slotZoom100() { m_view.slotZoom100(); }
    void slotStateNormal() { m_view.slotStateNormal(); }
    void slotStateMouseOver() { m_view.slotStateMouseOver(); }
    void slotStateSelected() { m_view.slotStateSelected(); }
    void slotCanvasBgColor() { m_view.slotCanvasBgColor(sender()); }
    void slotRaiseMainWindow() { m_sideWindows.slotRaiseMainWindow(); }
    void slotToolSelected() override { m_toolBar.slotToolSelected(); }
    void slotLivePreview() override { m_preview.slotLivePreview(); }
    void slotLivePreviewToggleIsMobile() { m_preview.slotLivePreviewToggleIsMobile(); }
    void slotPreviewSizeSelected(QAction *action) override { m_preview.slotPreviewSizeSelected(action); }
    void slotSkinColors() { m_sideWindows.slotSkinColors(); }
    void slotSkinTranslations() override { m_sideWindows.slotSkinTranslations(); }
    void slotTranslationsFolder() { m_sideWindows.slotTranslationsFolder(); }
    void slotWidgetsToolbox(bool screenshots) { m_sideWindows.slotWidgetsToolbox(screenshots); }
    void slotWidgetsToolbox() { m_sideWindows.slotWidgetsToolbox(); }
    void initWidgets() override { m_sideWindows.initWidgets(); }
    void slotRefreshLinkedAssets() { m_sideWindows.slotRefreshLinkedAssets(); }
    void slotOpenOnlineHelp() { m_sideWindows.slotOpenOnlineHelp(); }
    void slotSnapping() { m_view.slotSnapping(); }
    void slotShowOffCanvasElements() { m_view.slotShowOffCanvasElements(); }
    void slotDetachTree() override { m_view.slotDetachTree(); }
    void slotDetachProperties() override { m_view.slotDetachProperties(); }
    void slotMaximizeCanvas() { m_view.slotMaximizeCanvas(sender()); }
    void slotZoomChanged(int index) override { m_view.slotZoomChanged(index); }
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
    void slotOpenRecentFile(const QString &path) override { m_files.slotOpenRecentFile(path); }
    void slotResetTool() { m_toolBar.slotResetTool(); }
    void slotSelectionChanged() override { m_selection.slotSelectionChanged(); }
    void slotUpdateActionTexts() override { m_actions.slotUpdateActionTexts(); }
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

    FhSkinEditorWindow &editorWindow() override { return *this; }
    // Connects a made command to what its table row runs.
    void wireCommand(QAction *action, const SkinWindowCommandRow &row);

    // The window's parts, each owning one concern. A part is handed, by
    // type, the state it reads (const) and changes, and the window as its
    // host for the rest.
    QWeakPointer<HlvPanoramaProject> m_project;
    QVBoxLayout *m_mainLayout = nullptr;
    SkinWindowHost &host() { return *this; }
    SkinWindowFiles m_files{host(), m_views, m_commands, m_livePreview, m_fileState};
    SkinWindowActions m_actions{host(), m_views, m_panes, m_commands};
    SkinWindowToolBar m_toolBar{host(), m_views, m_commands, m_toolBarWidgets};
    SkinWindowView m_view{host(), m_views, m_commands, m_toolBarWidgets, m_panes};
    SkinWindowSelection m_selection{host(), m_views, m_commands};
    SkinWindowSideWindows m_sideWindows{host(), m_views, m_side};
    SkinWindowNavigation m_navigation{host(), m_views, m_searchDialog};
    SkinWindowComponents m_components{host(), m_views};
    SkinWindowPreview m_preview{host(), m_views, m_commands, m_fileState, m_livePreview};
};
