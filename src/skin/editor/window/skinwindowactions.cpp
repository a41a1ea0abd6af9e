#include "skinwindowactions.h"

#include "dialogskin2.h"

#include "fhrecentfiles.h"

#include "fhskincontroller.h"
#include "skineditor2.h"
#include "skintree.h"
#include "skinproperties.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <iterator>

QIcon SkinWindowActions::resourceIcon(const QString &path)
{
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

QAction *SkinWindowActions::makeAction(const QString &title, const QString &shortcutId, const QString &icon,
                                 const QString &statusTip)
{
    auto *action = new QAction(title, &m_window);
    if (!icon.isEmpty())
        action->setIcon(DialogSkin2::resourceIcon(icon));
    if (!shortcutId.isEmpty())
        action->setShortcut(m_window.sequenceOf(shortcutId));
    if (!statusTip.isEmpty())
        action->setStatusTip(statusTip);
    action->setMenuRole(QAction::NoRole);
    return action;
}

namespace {

QKeySequence firstStandard(QKeySequence::StandardKey key)
{
    const QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    return keys.isEmpty() ? QKeySequence() : keys.first();
}

} // namespace

// One action of the window: its text and status tip (DialogSkin2 texts), its
// shortcut registry id, or else a standard key, its icon, the command it runs
// when triggered (null: wired by hand), whether it is checkable and enabled at
// the start.
struct SkinWindowActions::ActionRow
{
    QAction *DialogSkin2::*member;
    const char *text;
    const char *shortcutId;
    const char *icon;
    const char *statusTip;
    void (DialogSkin2::*command)();
    QKeySequence::StandardKey standardKey = QKeySequence::UnknownKey;
    bool checkable = false;
    bool enabled = true;
};

void SkinWindowActions::makeActions(const ActionRow *rows, int count)
{
    for (const ActionRow *row = rows; row != rows + count; ++row) {
        QAction *action = makeAction(tr(row->text), row->shortcutId ? QLatin1String(row->shortcutId) : QString(),
                                     row->icon ? QLatin1String(row->icon) : QString(),
                                     row->statusTip ? tr(row->statusTip) : QString());
        // The platform's key where the registry gives none: a key the user
        // chose for the action wins.
        if (row->standardKey != QKeySequence::UnknownKey && action->shortcut().isEmpty())
            action->setShortcut(firstStandard(row->standardKey));
        action->setCheckable(row->checkable);
        action->setEnabled(row->enabled);
        if (row->command)
            QObject::connect(action, &QAction::triggered, &m_window, row->command);
        m_window.*(row->member) = action;
    }
}

void SkinWindowActions::createActions()
{
    using W = DialogSkin2;
    using Cmd = void (DialogSkin2::*)();
    // File.
    static const ActionRow fileRows[] = {
        {&W::newAct, QT_TR_NOOP("&New"), "SkinEditor_NewFile", ":/images/filenew.png", QT_TR_NOOP("Create a new Skin."),
         &W::newFile},
        {&W::openAct, QT_TR_NOOP("&Open..."), "SkinEditor_OpenFile", ":/images/fileopen.png",
         QT_TR_NOOP("Import Skin..."), &W::openFile},
        // Saving answers whether it saved: wired below.
        {&W::saveAct, QT_TR_NOOP("&Save"), "SkinEditor_SaveFile", ":/images/filesave.png", QT_TR_NOOP("Save Skin"),
         nullptr},
        {&W::saveAsAct, QT_TR_NOOP("Save as..."), "SkinEditor_SaveAsFile", ":/images/filesaveas.png",
         QT_TR_NOOP("Export Skin as..."), nullptr},
        {&W::newWindowAct, QT_TR_NOOP("New Window"), "SkinEditor_NewWindow", ":/images/filenew.png",
         QT_TR_NOOP("Open New Skin Editor Window."), &W::slotEmitNewWindow},
        {&W::closeWindowAct, QT_TR_NOOP("Close Window"), "SkinEditor_CloseWindow", nullptr,
         QT_TR_NOOP("Close Skin Editor Window."), &W::accept},
    };
    makeActions(fileRows, int(std::size(fileRows)));
    QObject::connect(m_window.saveAct, &QAction::triggered, &m_window, &DialogSkin2::saveFile);
    QObject::connect(m_window.saveAsAct, &QAction::triggered, &m_window, &DialogSkin2::saveAsFile);

    // Edit.
    m_window.undoAct = m_window.undoStack->createUndoAction(&m_window);
    m_window.undoAct->setIcon(DialogSkin2::resourceIcon(QStringLiteral(":/images/actions/undo.png")));
    m_window.undoAct->setShortcuts(QKeySequence::Undo);
    m_window.undoAct->setMenuRole(QAction::NoRole);
    QObject::connect(m_window.undoAct, &QAction::triggered, &m_window, &DialogSkin2::slotUndoRedo);
    m_window.redoAct = m_window.undoStack->createRedoAction(&m_window);
    m_window.redoAct->setIcon(DialogSkin2::resourceIcon(QStringLiteral(":/images/actions/redo.png")));
    m_window.redoAct->setShortcuts(QKeySequence::Redo);
    m_window.redoAct->setMenuRole(QAction::NoRole);
    QObject::connect(m_window.redoAct, &QAction::triggered, &m_window, &DialogSkin2::slotUndoRedo);
    static const ActionRow editRows[] = {
        {&W::cutAct, QT_TR_NOOP("Cut"), nullptr, ":/images/cut.png",
         QT_TR_NOOP("Cut the current selection's contents to the clipboard."), &W::cut, QKeySequence::Cut, false,
         false},
        {&W::copyAct, QT_TR_NOOP("Copy"), nullptr, ":/images/copy.png",
         QT_TR_NOOP("Copy the current selection's contents to the clipboard."), &W::copy, QKeySequence::Copy, false,
         false},
        // Pasted by the skin controller, wired below.
        {&W::pasteAct, QT_TR_NOOP("Paste"), nullptr, ":/images/paste.png",
         QT_TR_NOOP("Paste the clipboard's contents into the current selection."), nullptr, QKeySequence::Paste},
        {&W::findAct, QT_TR_NOOP("Find..."), "SkinEditor_Find", ":/images/actions/search.png",
         QT_TR_NOOP("Find elements in the skin."), &W::findElements},
        {&W::findElementUsageAct, QT_TR_NOOP("Find Element Usage..."), "SkinEditor_FindElementUsage",
         ":/images/actions/search.png", QT_TR_NOOP("Find element usage in the skin."),
         static_cast<Cmd>(&W::findElementUsage)},
        {&W::renameElementAct, QT_TR_NOOP("Rename Element..."), "SkinEditor_RenameElement", ":/images/actions/edit.png",
         QT_TR_NOOP("Find element usage in the skin."), &W::renameElement},
        {&W::findWarningsAct, QT_TR_NOOP("Find Warnings..."), "SkinEditor_FindWarnings", ":/images/warning.png",
         QT_TR_NOOP("Find warnings in the skin."), &W::findWarnings},
        {&W::hideAct, QT_TR_NOOP("Hide in Canvas"), "SkinEditor_HideCanvas", ":/images/visible_color.png",
         QT_TR_NOOP("Hide/Unhide selected items in the editor."), &W::hideElements},
        {&W::lockAct, QT_TR_NOOP("Lock in Canvas"), "SkinEditor_LockCanvas", ":/images/lock.png",
         QT_TR_NOOP("Lock/Unlock selected items in the editor."), &W::lockElements},
        {&W::revealCanvasAct, QT_TR_NOOP("Reveal in Canvas"), "SkinEditor_RevealCanvas", nullptr,
         QT_TR_NOOP("Reveal the active element in the canvas."), &W::revealInCanvas},
        {&W::revealTreeAct, QT_TR_NOOP("Reveal in Tree"), "SkinEditor_RevealTree", nullptr,
         QT_TR_NOOP("Reveal the active element in the tree view."), &W::revealInTree},
        {&W::expandAct, QT_TR_NOOP("Expand Element"), "SkinEditor_ExpandElement", ":/images/expand.png",
         QT_TR_NOOP("Expands the active element in the canvas."), &W::expandElement},
        {&W::alignTopAct, QT_TR_NOOP("Top Edges"), "SkinEditor_AlignTop", ":/images/align_top.png", nullptr,
         &W::slotAlignElements},
        {&W::alignVertCenterAct, QT_TR_NOOP("Vertical Centers"), "SkinEditor_AlignVertCenter",
         ":/images/align_middle.png", nullptr, &W::slotAlignElements},
        {&W::alignBottomAct, QT_TR_NOOP("Bottom Edges"), "SkinEditor_AlignBottom", ":/images/align_bottom.png", nullptr,
         &W::slotAlignElements},
        {&W::alignLeftAct, QT_TR_NOOP("Left Edges"), "SkinEditor_AlignLeft", ":/images/align_left.png", nullptr,
         &W::slotAlignElements},
        {&W::alignHorCenterAct, QT_TR_NOOP("Horizontal Centers"), "SkinEditor_AlignHorCenter",
         ":/images/align_center.png", nullptr, &W::slotAlignElements},
        {&W::alignRightAct, QT_TR_NOOP("Right Edges"), "SkinEditor_AlignRight", ":/images/align_right.png", nullptr,
         &W::slotAlignElements},
        {&W::distTopAct, QT_TR_NOOP("Top Edges"), "SkinEditor_DistributeTop", ":/images/distribute_top.png", nullptr,
         &W::slotDistributeElements},
        {&W::distVertCenterAct, QT_TR_NOOP("Vertical Centers"), "SkinEditor_DistributeVertCenter",
         ":/images/distribute_middle.png", nullptr, &W::slotDistributeElements},
        {&W::distBottomAct, QT_TR_NOOP("Bottom Edges"), "SkinEditor_DistributeBottom", ":/images/distribute_bottom.png",
         nullptr, &W::slotDistributeElements},
        {&W::distLeftAct, QT_TR_NOOP("Left Edges"), "SkinEditor_DistributeLeft", ":/images/distribute_left.png",
         nullptr, &W::slotDistributeElements},
        {&W::distHorCenterAct, QT_TR_NOOP("Horizontal Centers"), "SkinEditor_DistributeHorCenter",
         ":/images/distribute_center.png", nullptr, &W::slotDistributeElements},
        {&W::distRightAct, QT_TR_NOOP("Right Edges"), "SkinEditor_DistributeRight", ":/images/distribute_right.png",
         nullptr, &W::slotDistributeElements},
        {&W::centerHorAct, QT_TR_NOOP("Horizontal"), "SkinEditor_CenterHorizontal", ":/images/center_hor.png", nullptr,
         &W::slotCenterElements},
        {&W::centerVertAct, QT_TR_NOOP("Vertical"), "SkinEditor_CenterVertical", ":/images/center_vert.png", nullptr,
         &W::slotCenterElements},
        {&W::matchWidthAct, QT_TR_NOOP("Width"), "SkinEditor_MatchWidth", ":/images/resize_width.png", nullptr,
         &W::slotMatchSize},
        {&W::matchHeightAct, QT_TR_NOOP("Height"), "SkinEditor_MatchHeight", ":/images/resize_height.png", nullptr,
         &W::slotMatchSize},
        {&W::matchBothAct, QT_TR_NOOP("Both"), "SkinEditor_MatchBoth", ":/images/resize_both.png", nullptr,
         &W::slotMatchSize},
        {&W::componentSkinAct, QT_TR_NOOP("Create Component from Skin"), "SkinEditor_ComponentSkin", nullptr, nullptr,
         &W::widgetFromSkin},
        {&W::componentSelectionAct, QT_TR_NOOP("Create Component from Selection"), "SkinEditor_ComponentSelection",
         nullptr, nullptr, &W::widgetFromSelection, QKeySequence::UnknownKey, false, false},
        {&W::selectAllAct, QT_TR_NOOP("Select All"), nullptr, nullptr, nullptr, &W::selectAll, QKeySequence::SelectAll},
        {&W::deselectAct, QT_TR_NOOP("Deselect"), nullptr, nullptr, nullptr, &W::deselect, QKeySequence::Deselect},
        // Tools.
        {&W::livePreviewAct, QT_TR_NOOP("Live Preview"), "SkinEditor_LivePreview", ":/images/preview.png", nullptr,
         &W::slotLivePreview},
        {&W::colorToolAct, QT_TR_NOOP("Color Tool"), "SkinEditor_ColorTool", ":/images/skin_colors.png", nullptr,
         &W::slotSkinColors},
        {&W::componentsAct, QT_TR_NOOP("Components Toolbox"), "SkinEditor_Components", ":/images/skin_widgets.png",
         nullptr, static_cast<Cmd>(&W::slotWidgetsToolbox)},
        {&W::reloadImagesAct, QT_TR_NOOP("Reload Linked Images"), nullptr, ":/images/actions/refresh.png", nullptr,
         &W::slotRefreshLinkedAssets},
        {&W::translationsAct, QT_TR_NOOP("Generate Translations Template"), "SkinEditor_Translations",
         ":/images/translate.png", nullptr, &W::slotSkinTranslations},
        {&W::generateOutputAct, QT_TR_NOOP("Generate Output"), "SkinEditor_GenerateOutput",
         ":/images/actions/gears.png", nullptr, &W::slotEmitGenerateOutput},
        // View.
        {&W::zoomInAct, QT_TR_NOOP("Zoom In"), "SkinEditor_ZoomIn", ":/images/zoomin.png", nullptr, &W::slotZoomIn},
        {&W::zoomOutAct, QT_TR_NOOP("Zoom Out"), "SkinEditor_ZoomOut", ":/images/zoomout.png", nullptr,
         &W::slotZoomOut},
        {&W::zoomFitAct, QT_TR_NOOP("Zoom Fit"), "SkinEditor_ZoomFit", nullptr, nullptr, &W::slotZoomFit},
        {&W::zoom100Act, QT_TR_NOOP("Zoom 100%"), "SkinEditor_Zoom100", nullptr, nullptr, &W::slotZoom100},
        {&W::offCanvasAct, QT_TR_NOOP("Show Off-Canvas Elements"), "SkinEditor_OffCanvas", nullptr, nullptr,
         &W::slotShowOffCanvasElements, QKeySequence::UnknownKey, true},
        {&W::snapGridAct, QT_TR_NOOP("Snap to Grid"), "SkinEditor_SnapGrid", nullptr, nullptr, &W::slotSnapping,
         QKeySequence::UnknownKey, true},
        {&W::snapGuidesAct, QT_TR_NOOP("Snap to Guides"), "SkinEditor_SnapGuides", nullptr, nullptr, &W::slotSnapping,
         QKeySequence::UnknownKey, true},
    };
    makeActions(editRows, int(std::size(editRows)));
    QObject::connect(m_window.pasteAct, &QAction::triggered, m_window.skinController.data(),
                     qOverload<>(&FhSkinController::slotPaste));
    m_window.generateOutputAct->setEnabled(m_window.canGenerateOutput);

    m_window.toggleToolbarAct = m_window.toolBar->toggleViewAction();
    m_window.toggleToolbarAct->setText(tr("Toggle Toolbar"));
    m_window.toggleToolbarAct->setShortcut(m_window.sequenceOf(QStringLiteral("SkinEditor_ToggleToolbar")));
    m_window.toggleToolbarAct->setMenuRole(QAction::NoRole);
    m_window.detachTreeAct = makeAction(m_window.treeFloating ? tr("Reattach Tree View") : tr("Detach Tree View"),
                               QStringLiteral("SkinEditor_DetachTree"), QString(), QString());
    QObject::connect(m_window.detachTreeAct, &QAction::triggered, &m_window, &DialogSkin2::slotDetachTree);
    m_window.detachPropertiesAct
        = makeAction(m_window.propertiesFloating ? tr("Reattach Properties View") : tr("Detach Properties View"),
                     QStringLiteral("SkinEditor_DetachProperties"), QString(), QString());
    QObject::connect(m_window.detachPropertiesAct, &QAction::triggered, &m_window, &DialogSkin2::slotDetachProperties);
    static const ActionRow viewRows[] = {
        {&W::togglePropertiesAct, QT_TR_NOOP("Toggle Properties View"), "SkinEditor_ToggleProperties", nullptr, nullptr,
         &W::slotMaximizeCanvas},
        {&W::toggleTreeAct, QT_TR_NOOP("Toggle Properties View && Tree View"), "SkinEditor_ToggleTree", nullptr,
         nullptr, &W::slotMaximizeCanvas},
        // The four below are wired to the tree and the property panel.
        {&W::compactTreeAct, QT_TR_NOOP("Compact Tree View"), "SkinEditor_CompactTree", nullptr, nullptr, nullptr,
         QKeySequence::UnknownKey, true},
        {&W::propertiesSoloAct, QT_TR_NOOP("Properties Solo Mode"), "SkinEditor_PropertiesSolo", nullptr, nullptr,
         nullptr, QKeySequence::UnknownKey, true},
        {&W::showActionsAct, QT_TR_NOOP("Show Actions"), "SkinEditor_ShowActions", nullptr, nullptr, nullptr,
         QKeySequence::UnknownKey, false, false},
        {&W::showModifiersAct, QT_TR_NOOP("Show Modifiers"), "SkinEditor_ShowModifiers", nullptr, nullptr, nullptr,
         QKeySequence::UnknownKey, false, false},
        // Read where a save decides on a live update.
        {&W::liveUpdateOnSaveAct, QT_TR_NOOP("Live Update On Save Only"), "SkinEditor_LiveUpdateOnSave", nullptr,
         nullptr, nullptr, QKeySequence::UnknownKey, true},
        {&W::raiseMainWindowAct, QT_TR_NOOP("Bring Main Window Forward"), "SkinEditor_RaiseMainWindow", nullptr,
         nullptr, &W::slotRaiseMainWindow},
        {&W::stateNormalAct, QT_TR_NOOP("Normal"), "SkinEditor_StateNormal", ":/images/skinstate_normal.png", nullptr,
         &W::slotStateNormal},
        {&W::stateHoverAct, QT_TR_NOOP("Mouse Over"), "SkinEditor_StateHover", ":/images/skinstate_mouseover.png",
         nullptr, &W::slotStateMouseOver},
        {&W::stateActiveAct, QT_TR_NOOP("Mouse Pressed"), "SkinEditor_StateActive", ":/images/skinstate_selected.png",
         nullptr, &W::slotStateSelected},
        {&W::bgWhiteAct, QT_TR_NOOP("White"), "SkinEditor_BgWhite", nullptr, nullptr, &W::slotCanvasBgColor},
        {&W::bgBlackAct, QT_TR_NOOP("Black"), "SkinEditor_BgBlack", nullptr, nullptr, &W::slotCanvasBgColor},
        {&W::bgGrayAct, QT_TR_NOOP("Gray"), "SkinEditor_BgGray", nullptr, nullptr, &W::slotCanvasBgColor},
        {&W::bgCustomAct, QT_TR_NOOP("Custom"), "SkinEditor_BgCustom", nullptr, nullptr, &W::slotCanvasBgColor},
        // Help.
        {&W::helpAct, QT_TR_NOOP("Online &Help"), "SkinEditor_Help", ":/images/help.png", nullptr, &W::slotOpenOnlineHelp,
         QKeySequence::HelpContents},
        {&W::supportPackageAct, QT_TR_NOOP("Create Support Package"), "SkinEditor_SupportPackage", nullptr, nullptr,
         &W::slotEmitSignalSupportPackage},
    };
    makeActions(viewRows, int(std::size(viewRows)));
    QObject::connect(m_window.compactTreeAct, &QAction::toggled, m_window.tree, &SkinTree::setCompactMode);
    QObject::connect(m_window.propertiesSoloAct, &QAction::toggled, m_window.properties, &SkinProperties::setSoloMode);
    QObject::connect(m_window.showActionsAct, &QAction::triggered, m_window.properties,
                     &SkinProperties::slotShowActions);
    QObject::connect(m_window.showModifiersAct, &QAction::triggered, m_window.properties,
                     &SkinProperties::slotShowModifiers);
    m_window.liveUpdateOnSaveAct->setChecked(true);

    QObject::connect(m_window.undoStack, &QUndoStack::cleanChanged, &m_window, &DialogSkin2::setSkinEditorTitle);
    QObject::connect(m_window.undoStack, &QUndoStack::indexChanged, &m_window, &DialogSkin2::slotUndoStackChanged);
}

void SkinWindowActions::createMenus()
{
    m_window.menuBar = new QMenuBar(&m_window);
    m_window.menuBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_window.m_mainLayout->setMenuBar(m_window.menuBar);

    m_window.fileMenu = m_window.menuBar->addMenu(tr("&File"));
    m_window.fileMenu->addAction(m_window.newAct);
    m_window.fileMenu->addAction(m_window.openAct);
    m_window.fileMenu->addAction(m_window.saveAct);
    m_window.fileMenu->addAction(m_window.saveAsAct);
    m_window.fileMenu->addSeparator();
    m_window.recentFilesMenu = m_window.fileMenu->addMenu(tr("Recent Files"));
    m_window.m_files.attachRecentFiles(m_window.recentFilesMenu);
    m_window.fileMenu->addSeparator();
    m_window.fileMenu->addAction(m_window.newWindowAct);
    m_window.fileMenu->addSeparator();
    m_window.fileMenu->addAction(m_window.closeWindowAct);

    m_window.editMenu = m_window.menuBar->addMenu(tr("&Edit"));
    m_window.editMenu->addAction(m_window.undoAct);
    m_window.editMenu->addAction(m_window.redoAct);
    m_window.editMenu->addSeparator();
    m_window.editMenu->addAction(m_window.cutAct);
    m_window.editMenu->addAction(m_window.copyAct);
    m_window.editMenu->addAction(m_window.pasteAct);
    m_window.editMenu->addSeparator();
    m_window.editMenu->addAction(m_window.findAct);
    m_window.editMenu->addAction(m_window.findElementUsageAct);
    m_window.editMenu->addAction(m_window.renameElementAct);
    m_window.editMenu->addAction(m_window.findWarningsAct);
    m_window.editMenu->addSeparator();
    m_window.editMenu->addAction(m_window.hideAct);
    m_window.editMenu->addAction(m_window.lockAct);
    m_window.editMenu->addSeparator();
    m_window.editMenu->addAction(m_window.revealCanvasAct);
    m_window.editMenu->addAction(m_window.revealTreeAct);
    m_window.editMenu->addSeparator();
    m_window.editMenu->addAction(m_window.expandAct);
    m_window.editMenu->addSeparator();
    m_window.alignMenu = m_window.editMenu->addMenu(tr("Align Elements"));
    m_window.alignMenu->addActions({m_window.alignTopAct, m_window.alignVertCenterAct, m_window.alignBottomAct});
    m_window.alignMenu->addSeparator();
    m_window.alignMenu->addActions({m_window.alignLeftAct, m_window.alignHorCenterAct, m_window.alignRightAct});
    m_window.distributeMenu = m_window.editMenu->addMenu(tr("Distribute Elements"));
    m_window.distributeMenu->addActions({m_window.distTopAct, m_window.distVertCenterAct, m_window.distBottomAct});
    m_window.distributeMenu->addSeparator();
    m_window.distributeMenu->addActions({m_window.distLeftAct, m_window.distHorCenterAct, m_window.distRightAct});
    m_window.centerMenu = m_window.editMenu->addMenu(tr("Center Elements in Canvas"));
    m_window.centerMenu->addActions({m_window.centerHorAct, m_window.centerVertAct});
    m_window.matchSizeMenu = m_window.editMenu->addMenu(tr("Match Size of Elements"));
    m_window.matchSizeMenu->addActions({m_window.matchWidthAct, m_window.matchHeightAct, m_window.matchBothAct});
    for (QMenu *m : {m_window.alignMenu, m_window.distributeMenu, m_window.centerMenu, m_window.matchSizeMenu})
        m->setEnabled(false);
    m_window.editMenu->addSeparator();
    m_window.editMenu->addAction(m_window.componentSkinAct);
    m_window.editMenu->addAction(m_window.componentSelectionAct);
    m_window.editMenu->addSeparator();
    m_window.editMenu->addAction(m_window.selectAllAct);
    m_window.editMenu->addAction(m_window.deselectAct);

    m_window.elementsMenu = m_window.menuBar->addMenu(tr("E&lements"));

    m_window.toolsMenu = m_window.menuBar->addMenu(tr("&Tools"));
    m_window.toolsMenu->addAction(m_window.livePreviewAct);
    m_window.toolsMenu->addAction(m_window.colorToolAct);
    m_window.toolsMenu->addAction(m_window.componentsAct);
    m_window.toolsMenu->addAction(m_window.reloadImagesAct);
    m_window.toolsMenu->addSeparator();
    m_window.toolsMenu->addAction(m_window.translationsAct);
    m_window.toolsMenu->addAction(m_window.generateOutputAct);

    m_window.viewMenu = m_window.menuBar->addMenu(tr("&View"));
    m_window.viewMenu->addActions({m_window.zoomInAct, m_window.zoomOutAct, m_window.zoomFitAct, m_window.zoom100Act});
    m_window.viewMenu->addSeparator();
    m_window.viewMenu->addAction(m_window.offCanvasAct);
    m_window.viewMenu->addSeparator();
    m_window.viewMenu->addActions({m_window.snapGridAct, m_window.snapGuidesAct});
    m_window.viewMenu->addSeparator();
    m_window.viewMenu->addActions({m_window.toggleToolbarAct, m_window.detachTreeAct, m_window.detachPropertiesAct,
                                   m_window.togglePropertiesAct, m_window.toggleTreeAct, m_window.compactTreeAct,
                                   m_window.propertiesSoloAct});
    m_window.viewMenu->addSeparator();
    m_window.viewMenu->addActions({m_window.showActionsAct, m_window.showModifiersAct});
    m_window.viewMenu->addSeparator();
    m_window.viewMenu->addAction(m_window.liveUpdateOnSaveAct);
    m_window.viewMenu->addSeparator();
    m_window.viewMenu->addAction(m_window.raiseMainWindowAct);
    m_window.viewMenu->addSeparator();
    QMenu *stateMenu = m_window.viewMenu->addMenu(tr("State"));
    stateMenu->addActions({m_window.stateNormalAct, m_window.stateHoverAct, m_window.stateActiveAct});
    m_window.viewMenu->addSeparator();
    QMenu *bgMenu = m_window.viewMenu->addMenu(tr("Canvas Background Color"));
    bgMenu->addActions({m_window.bgWhiteAct, m_window.bgBlackAct, m_window.bgGrayAct, m_window.bgCustomAct});

    m_window.helpMenu = m_window.menuBar->addMenu(tr("&Help"));
    m_window.helpMenu->addAction(m_window.helpAct);
    m_window.helpMenu->addAction(m_window.supportPackageAct);

    // The window's own shortcuts work wherever the focus is inside it.
    for (QMenu *menu :
         {m_window.fileMenu, m_window.editMenu, m_window.toolsMenu, m_window.viewMenu, m_window.helpMenu,
          m_window.alignMenu, m_window.distributeMenu, m_window.centerMenu, m_window.matchSizeMenu, stateMenu, bgMenu})
        m_window.addActions(menu->actions());
}

void SkinWindowActions::slotUpdateActionTexts()
{
    const SkinElementSPtr active = m_window.skinModel ? m_window.skinModel->activeElement() : SkinElementSPtr();
    if (!active)
        return;
    m_window.lockAct->setText(active->guiLock ? tr("Unlock in Canvas") : tr("Lock in Canvas"));
    m_window.hideAct->setText(active->guiHide ? tr("Unhide in Canvas") : tr("Hide in Canvas"));
}

void SkinWindowActions::cut()
{
    m_window.skinController->slotCutCopy(true);
}

void SkinWindowActions::copy()
{
    m_window.skinController->slotCutCopy(false);
}

void SkinWindowActions::slotUndoRedo()
{
    m_window.skinModel->updateContentBounds();
    emit m_window.skinModel->changed();
}

void SkinWindowActions::slotUndoStackChanged()
{
    m_window.skinChanged();
}
