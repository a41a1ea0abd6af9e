// Every command of the window: one action each, created once, with its key
// from the shortcut registry or Qt's standard keys, and the menus.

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

QIcon DialogSkin2::resourceIcon(const QString &path)
{
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

QAction *DialogSkin2::makeAction(const QString &title, const QString &shortcutId, const QString &icon,
                                 const QString &statusTip)
{
    auto *action = new QAction(title, this);
    if (!icon.isEmpty())
        action->setIcon(resourceIcon(icon));
    if (!shortcutId.isEmpty())
        action->setShortcut(sequenceOf(shortcutId));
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

void DialogSkin2::createActions()
{
    // File.
    newAct = makeAction(tr("&New"), QStringLiteral("SkinEditor_NewFile"), QStringLiteral(":/images/filenew.png"),
                        tr("Create a new Skin."));
    connect(newAct, &QAction::triggered, this, &DialogSkin2::newFile);
    openAct = makeAction(tr("&Open..."), QStringLiteral("SkinEditor_OpenFile"),
                         QStringLiteral(":/images/fileopen.png"), tr("Import Skin..."));
    connect(openAct, &QAction::triggered, this, &DialogSkin2::openFile);
    saveAct = makeAction(tr("&Save"), QStringLiteral("SkinEditor_SaveFile"), QStringLiteral(":/images/filesave.png"),
                         tr("Save Skin"));
    connect(saveAct, &QAction::triggered, this, &DialogSkin2::saveFile);
    saveAsAct = makeAction(tr("Save as..."), QStringLiteral("SkinEditor_SaveAsFile"),
                           QStringLiteral(":/images/filesaveas.png"), tr("Export Skin as..."));
    connect(saveAsAct, &QAction::triggered, this, &DialogSkin2::saveAsFile);
    newWindowAct = makeAction(tr("New Window"), QStringLiteral("SkinEditor_NewWindow"),
                              QStringLiteral(":/images/filenew.png"), tr("Open New Skin Editor Window."));
    connect(newWindowAct, &QAction::triggered, this, &DialogSkin2::slotEmitNewWindow);
    closeWindowAct = makeAction(tr("Close Window"), QStringLiteral("SkinEditor_CloseWindow"), QString(),
                                tr("Close Skin Editor Window."));
    connect(closeWindowAct, &QAction::triggered, this, &DialogSkin2::accept);

    // Edit.
    undoAct = undoStack->createUndoAction(this);
    undoAct->setIcon(resourceIcon(QStringLiteral(":/images/actions/undo.png")));
    undoAct->setShortcuts(QKeySequence::Undo);
    undoAct->setMenuRole(QAction::NoRole);
    connect(undoAct, &QAction::triggered, this, &DialogSkin2::slotUndoRedo);
    redoAct = undoStack->createRedoAction(this);
    redoAct->setIcon(resourceIcon(QStringLiteral(":/images/actions/redo.png")));
    redoAct->setShortcuts(QKeySequence::Redo);
    redoAct->setMenuRole(QAction::NoRole);
    connect(redoAct, &QAction::triggered, this, &DialogSkin2::slotUndoRedo);
    cutAct = makeAction(tr("Cut"), QString(), QStringLiteral(":/images/cut.png"),
                        tr("Cut the current selection's contents to the clipboard."));
    cutAct->setShortcut(firstStandard(QKeySequence::Cut));
    cutAct->setEnabled(false);
    connect(cutAct, &QAction::triggered, this, &DialogSkin2::cut);
    copyAct = makeAction(tr("Copy"), QString(), QStringLiteral(":/images/copy.png"),
                         tr("Copy the current selection's contents to the clipboard."));
    copyAct->setShortcut(firstStandard(QKeySequence::Copy));
    copyAct->setEnabled(false);
    connect(copyAct, &QAction::triggered, this, &DialogSkin2::copy);
    pasteAct = makeAction(tr("Paste"), QString(), QStringLiteral(":/images/paste.png"),
                          tr("Paste the clipboard's contents into the current selection."));
    pasteAct->setShortcut(firstStandard(QKeySequence::Paste));
    connect(pasteAct, &QAction::triggered, skinController.data(), qOverload<>(&FhSkinController::slotPaste));
    findAct = makeAction(tr("Find..."), QStringLiteral("SkinEditor_Find"), QStringLiteral(":/images/actions/search.png"),
                         tr("Find elements in the skin."));
    connect(findAct, &QAction::triggered, this, &DialogSkin2::findElements);
    findElementUsageAct = makeAction(tr("Find Element Usage..."), QStringLiteral("SkinEditor_FindElementUsage"),
                                     QStringLiteral(":/images/actions/search.png"),
                                     tr("Find element usage in the skin."));
    connect(findElementUsageAct, &QAction::triggered, this, qOverload<>(&DialogSkin2::findElementUsage));
    renameElementAct = makeAction(tr("Rename Element..."), QStringLiteral("SkinEditor_RenameElement"),
                                  QStringLiteral(":/images/actions/edit.png"), tr("Find element usage in the skin."));
    connect(renameElementAct, &QAction::triggered, this, &DialogSkin2::renameElement);
    findWarningsAct = makeAction(tr("Find Warnings..."), QStringLiteral("SkinEditor_FindWarnings"),
                                 QStringLiteral(":/images/warning.png"), tr("Find warnings in the skin."));
    connect(findWarningsAct, &QAction::triggered, this, &DialogSkin2::findWarnings);
    hideAct = makeAction(tr("Hide in Canvas"), QStringLiteral("SkinEditor_HideCanvas"),
                         QStringLiteral(":/images/visible_color.png"), tr("Hide/Unhide selected items in the editor."));
    connect(hideAct, &QAction::triggered, this, &DialogSkin2::hideElements);
    lockAct = makeAction(tr("Lock in Canvas"), QStringLiteral("SkinEditor_LockCanvas"), QStringLiteral(":/images/lock.png"),
                         tr("Lock/Unlock selected items in the editor."));
    connect(lockAct, &QAction::triggered, this, &DialogSkin2::lockElements);
    revealCanvasAct = makeAction(tr("Reveal in Canvas"), QStringLiteral("SkinEditor_RevealCanvas"), QString(),
                                 tr("Reveal the active element in the canvas."));
    connect(revealCanvasAct, &QAction::triggered, this, &DialogSkin2::revealInCanvas);
    revealTreeAct = makeAction(tr("Reveal in Tree"), QStringLiteral("SkinEditor_RevealTree"), QString(),
                               tr("Reveal the active element in the tree view."));
    connect(revealTreeAct, &QAction::triggered, this, &DialogSkin2::revealInTree);
    expandAct = makeAction(tr("Expand Element"), QStringLiteral("SkinEditor_ExpandElement"),
                           QStringLiteral(":/images/expand.png"), tr("Expands the active element in the canvas."));
    connect(expandAct, &QAction::triggered, this, &DialogSkin2::expandElement);

    auto arrange = [this](QAction *&member, const QString &title, const char *id, const char *icon,
                          void (DialogSkin2::*slot)()) {
        member = makeAction(title, QLatin1String(id), QLatin1String(icon), QString());
        connect(member, &QAction::triggered, this, slot);
    };
    arrange(alignTopAct, tr("Top Edges"), "SkinEditor_AlignTop", ":/images/align_top.png",
            &DialogSkin2::slotAlignElements);
    arrange(alignVertCenterAct, tr("Vertical Centers"), "SkinEditor_AlignVertCenter", ":/images/align_middle.png",
            &DialogSkin2::slotAlignElements);
    arrange(alignBottomAct, tr("Bottom Edges"), "SkinEditor_AlignBottom", ":/images/align_bottom.png",
            &DialogSkin2::slotAlignElements);
    arrange(alignLeftAct, tr("Left Edges"), "SkinEditor_AlignLeft", ":/images/align_left.png",
            &DialogSkin2::slotAlignElements);
    arrange(alignHorCenterAct, tr("Horizontal Centers"), "SkinEditor_AlignHorCenter", ":/images/align_center.png",
            &DialogSkin2::slotAlignElements);
    arrange(alignRightAct, tr("Right Edges"), "SkinEditor_AlignRight", ":/images/align_right.png",
            &DialogSkin2::slotAlignElements);
    arrange(distTopAct, tr("Top Edges"), "SkinEditor_DistributeTop", ":/images/distribute_top.png",
            &DialogSkin2::slotDistributeElements);
    arrange(distVertCenterAct, tr("Vertical Centers"), "SkinEditor_DistributeVertCenter",
            ":/images/distribute_middle.png", &DialogSkin2::slotDistributeElements);
    arrange(distBottomAct, tr("Bottom Edges"), "SkinEditor_DistributeBottom", ":/images/distribute_bottom.png",
            &DialogSkin2::slotDistributeElements);
    arrange(distLeftAct, tr("Left Edges"), "SkinEditor_DistributeLeft", ":/images/distribute_left.png",
            &DialogSkin2::slotDistributeElements);
    arrange(distHorCenterAct, tr("Horizontal Centers"), "SkinEditor_DistributeHorCenter",
            ":/images/distribute_center.png", &DialogSkin2::slotDistributeElements);
    arrange(distRightAct, tr("Right Edges"), "SkinEditor_DistributeRight", ":/images/distribute_right.png",
            &DialogSkin2::slotDistributeElements);
    arrange(centerHorAct, tr("Horizontal"), "SkinEditor_CenterHorizontal", ":/images/center_hor.png",
            &DialogSkin2::slotCenterElements);
    arrange(centerVertAct, tr("Vertical"), "SkinEditor_CenterVertical", ":/images/center_vert.png",
            &DialogSkin2::slotCenterElements);
    arrange(matchWidthAct, tr("Width"), "SkinEditor_MatchWidth", ":/images/resize_width.png",
            &DialogSkin2::slotMatchSize);
    arrange(matchHeightAct, tr("Height"), "SkinEditor_MatchHeight", ":/images/resize_height.png",
            &DialogSkin2::slotMatchSize);
    arrange(matchBothAct, tr("Both"), "SkinEditor_MatchBoth", ":/images/resize_both.png", &DialogSkin2::slotMatchSize);

    componentSkinAct = makeAction(tr("Create Component from Skin"), QStringLiteral("SkinEditor_ComponentSkin"),
                                  QString(), QString());
    connect(componentSkinAct, &QAction::triggered, this, &DialogSkin2::widgetFromSkin);
    componentSelectionAct = makeAction(tr("Create Component from Selection"),
                                       QStringLiteral("SkinEditor_ComponentSelection"), QString(), QString());
    componentSelectionAct->setEnabled(false);
    connect(componentSelectionAct, &QAction::triggered, this, &DialogSkin2::widgetFromSelection);
    selectAllAct = makeAction(tr("Select All"), QString(), QString(), QString());
    selectAllAct->setShortcut(firstStandard(QKeySequence::SelectAll));
    connect(selectAllAct, &QAction::triggered, this, &DialogSkin2::selectAll);
    deselectAct = makeAction(tr("Deselect"), QString(), QString(), QString());
    deselectAct->setShortcut(firstStandard(QKeySequence::Deselect));
    connect(deselectAct, &QAction::triggered, this, &DialogSkin2::deselect);

    // Tools.
    livePreviewAct = makeAction(tr("Live Preview"), QStringLiteral("SkinEditor_LivePreview"),
                                QStringLiteral(":/images/preview.png"), QString());
    connect(livePreviewAct, &QAction::triggered, this, &DialogSkin2::slotLivePreview);
    colorToolAct = makeAction(tr("Color Tool"), QStringLiteral("SkinEditor_ColorTool"),
                              QStringLiteral(":/images/skin_colors.png"), QString());
    connect(colorToolAct, &QAction::triggered, this, &DialogSkin2::slotSkinColors);
    componentsAct = makeAction(tr("Components Toolbox"), QStringLiteral("SkinEditor_Components"),
                               QStringLiteral(":/images/skin_widgets.png"), QString());
    connect(componentsAct, &QAction::triggered, this, qOverload<>(&DialogSkin2::slotWidgetsToolbox));
    reloadImagesAct = makeAction(tr("Reload Linked Images"), QString(), QStringLiteral(":/images/actions/refresh.png"),
                                 QString());
    connect(reloadImagesAct, &QAction::triggered, this, &DialogSkin2::slotRefreshLinkedAssets);
    translationsAct = makeAction(tr("Generate Translations Template"), QStringLiteral("SkinEditor_Translations"),
                                 QStringLiteral(":/images/translate.png"), QString());
    connect(translationsAct, &QAction::triggered, this, &DialogSkin2::slotSkinTranslations);
    generateOutputAct = makeAction(tr("Generate Output"), QStringLiteral("SkinEditor_GenerateOutput"),
                                   QStringLiteral(":/images/actions/gears.png"), QString());
    generateOutputAct->setEnabled(canGenerateOutput);
    connect(generateOutputAct, &QAction::triggered, this, &DialogSkin2::slotEmitGenerateOutput);

    // View.
    zoomInAct = makeAction(tr("Zoom In"), QStringLiteral("SkinEditor_ZoomIn"), QStringLiteral(":/images/zoomin.png"),
                           QString());
    connect(zoomInAct, &QAction::triggered, this, &DialogSkin2::slotZoomIn);
    zoomOutAct = makeAction(tr("Zoom Out"), QStringLiteral("SkinEditor_ZoomOut"),
                            QStringLiteral(":/images/zoomout.png"), QString());
    connect(zoomOutAct, &QAction::triggered, this, &DialogSkin2::slotZoomOut);
    zoomFitAct = makeAction(tr("Zoom Fit"), QStringLiteral("SkinEditor_ZoomFit"), QString(), QString());
    connect(zoomFitAct, &QAction::triggered, this, &DialogSkin2::slotZoomFit);
    zoom100Act = makeAction(tr("Zoom 100%"), QStringLiteral("SkinEditor_Zoom100"), QString(), QString());
    connect(zoom100Act, &QAction::triggered, this, &DialogSkin2::slotZoom100);
    offCanvasAct = makeAction(tr("Show Off-Canvas Elements"), QStringLiteral("SkinEditor_OffCanvas"), QString(),
                              QString());
    offCanvasAct->setCheckable(true);
    connect(offCanvasAct, &QAction::triggered, this, &DialogSkin2::slotShowOffCanvasElements);
    snapGridAct = makeAction(tr("Snap to Grid"), QStringLiteral("SkinEditor_SnapGrid"), QString(), QString());
    snapGridAct->setCheckable(true);
    connect(snapGridAct, &QAction::triggered, this, &DialogSkin2::slotSnapping);
    snapGuidesAct = makeAction(tr("Snap to Guides"), QStringLiteral("SkinEditor_SnapGuides"), QString(), QString());
    snapGuidesAct->setCheckable(true);
    connect(snapGuidesAct, &QAction::triggered, this, &DialogSkin2::slotSnapping);
    toggleToolbarAct = toolBar->toggleViewAction();
    toggleToolbarAct->setText(tr("Toggle Toolbar"));
    toggleToolbarAct->setShortcut(sequenceOf(QStringLiteral("SkinEditor_ToggleToolbar")));
    toggleToolbarAct->setMenuRole(QAction::NoRole);
    detachTreeAct = makeAction(treeFloating ? tr("Reattach Tree View") : tr("Detach Tree View"),
                               QStringLiteral("SkinEditor_DetachTree"), QString(), QString());
    connect(detachTreeAct, &QAction::triggered, this, &DialogSkin2::slotDetachTree);
    detachPropertiesAct = makeAction(propertiesFloating ? tr("Reattach Properties View") : tr("Detach Properties View"),
                                     QStringLiteral("SkinEditor_DetachProperties"), QString(), QString());
    connect(detachPropertiesAct, &QAction::triggered, this, &DialogSkin2::slotDetachProperties);
    togglePropertiesAct = makeAction(tr("Toggle Properties View"), QStringLiteral("SkinEditor_ToggleProperties"),
                                     QString(), QString());
    connect(togglePropertiesAct, &QAction::triggered, this, &DialogSkin2::slotMaximizeCanvas);
    toggleTreeAct = makeAction(tr("Toggle Properties View && Tree View"), QStringLiteral("SkinEditor_ToggleTree"),
                               QString(), QString());
    connect(toggleTreeAct, &QAction::triggered, this, &DialogSkin2::slotMaximizeCanvas);
    compactTreeAct = makeAction(tr("Compact Tree View"), QStringLiteral("SkinEditor_CompactTree"), QString(), QString());
    compactTreeAct->setCheckable(true);
    connect(compactTreeAct, &QAction::toggled, tree, &SkinTree::setCompactMode);
    propertiesSoloAct = makeAction(tr("Properties Solo Mode"), QStringLiteral("SkinEditor_PropertiesSolo"), QString(),
                                   QString());
    propertiesSoloAct->setCheckable(true);
    connect(propertiesSoloAct, &QAction::toggled, properties, &SkinProperties::setSoloMode);
    showActionsAct = makeAction(tr("Show Actions"), QStringLiteral("SkinEditor_ShowActions"), QString(), QString());
    showActionsAct->setEnabled(false);
    connect(showActionsAct, &QAction::triggered, properties, &SkinProperties::slotShowActions);
    showModifiersAct = makeAction(tr("Show Modifiers"), QStringLiteral("SkinEditor_ShowModifiers"), QString(), QString());
    showModifiersAct->setEnabled(false);
    connect(showModifiersAct, &QAction::triggered, properties, &SkinProperties::slotShowModifiers);
    liveUpdateOnSaveAct = makeAction(tr("Live Update On Save Only"), QStringLiteral("SkinEditor_LiveUpdateOnSave"),
                                     QString(), QString());
    liveUpdateOnSaveAct->setCheckable(true);
    liveUpdateOnSaveAct->setChecked(true);
    raiseMainWindowAct = makeAction(tr("Bring Main Window Forward"), QStringLiteral("SkinEditor_RaiseMainWindow"),
                                    QString(), QString());
    connect(raiseMainWindowAct, &QAction::triggered, this, &DialogSkin2::slotRaiseMainWindow);
    stateNormalAct = makeAction(tr("Normal"), QStringLiteral("SkinEditor_StateNormal"),
                                QStringLiteral(":/images/skinstate_normal.png"), QString());
    connect(stateNormalAct, &QAction::triggered, this, &DialogSkin2::slotStateNormal);
    stateHoverAct = makeAction(tr("Mouse Over"), QStringLiteral("SkinEditor_StateHover"),
                               QStringLiteral(":/images/skinstate_mouseover.png"), QString());
    connect(stateHoverAct, &QAction::triggered, this, &DialogSkin2::slotStateMouseOver);
    stateActiveAct = makeAction(tr("Mouse Pressed"), QStringLiteral("SkinEditor_StateActive"),
                                QStringLiteral(":/images/skinstate_selected.png"), QString());
    connect(stateActiveAct, &QAction::triggered, this, &DialogSkin2::slotStateSelected);
    bgWhiteAct = makeAction(tr("White"), QStringLiteral("SkinEditor_BgWhite"), QString(), QString());
    bgBlackAct = makeAction(tr("Black"), QStringLiteral("SkinEditor_BgBlack"), QString(), QString());
    bgGrayAct = makeAction(tr("Gray"), QStringLiteral("SkinEditor_BgGray"), QString(), QString());
    bgCustomAct = makeAction(tr("Custom"), QStringLiteral("SkinEditor_BgCustom"), QString(), QString());
    for (QAction *a : {bgWhiteAct, bgBlackAct, bgGrayAct, bgCustomAct})
        connect(a, &QAction::triggered, this, &DialogSkin2::slotCanvasBgColor);

    // Help.
    helpAct = makeAction(tr("Online &Help"), QString(), QStringLiteral(":/images/help.png"), QString());
    helpAct->setShortcut(firstStandard(QKeySequence::HelpContents));
    connect(helpAct, &QAction::triggered, this, &DialogSkin2::slotOpenOnlineHelp);
    supportPackageAct = makeAction(tr("Create Support Package"), QStringLiteral("SkinEditor_SupportPackage"), QString(),
                                   QString());
    connect(supportPackageAct, &QAction::triggered, this, &DialogSkin2::slotEmitSignalSupportPackage);

    connect(undoStack, &QUndoStack::cleanChanged, this, &DialogSkin2::setSkinEditorTitle);
    connect(undoStack, &QUndoStack::indexChanged, this, &DialogSkin2::slotUndoStackChanged);
}

void DialogSkin2::createMenus()
{
    menuBar = new QMenuBar(this);
    menuBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_mainLayout->setMenuBar(menuBar);

    fileMenu = menuBar->addMenu(tr("&File"));
    fileMenu->addAction(newAct);
    fileMenu->addAction(openAct);
    fileMenu->addAction(saveAct);
    fileMenu->addAction(saveAsAct);
    fileMenu->addSeparator();
    recentFilesMenu = fileMenu->addMenu(tr("Recent Files"));
    m_recent = new FhRecentFiles(FhSettingKeys::skineditor::recentfiles, 10, this);
    m_recent->setLocateFilter(tr("Fernhollow Skin (*.fhsk)"));
    m_recent->setMenu(recentFilesMenu);
    recentFiles = m_recent->files();
    connect(m_recent, &FhRecentFiles::changed, this, [this] { recentFiles = m_recent->files(); });
    connect(m_recent, &FhRecentFiles::openRequested, this, &DialogSkin2::slotOpenRecentFile);
    fileMenu->addSeparator();
    fileMenu->addAction(newWindowAct);
    fileMenu->addSeparator();
    fileMenu->addAction(closeWindowAct);

    editMenu = menuBar->addMenu(tr("&Edit"));
    editMenu->addAction(undoAct);
    editMenu->addAction(redoAct);
    editMenu->addSeparator();
    editMenu->addAction(cutAct);
    editMenu->addAction(copyAct);
    editMenu->addAction(pasteAct);
    editMenu->addSeparator();
    editMenu->addAction(findAct);
    editMenu->addAction(findElementUsageAct);
    editMenu->addAction(renameElementAct);
    editMenu->addAction(findWarningsAct);
    editMenu->addSeparator();
    editMenu->addAction(hideAct);
    editMenu->addAction(lockAct);
    editMenu->addSeparator();
    editMenu->addAction(revealCanvasAct);
    editMenu->addAction(revealTreeAct);
    editMenu->addSeparator();
    editMenu->addAction(expandAct);
    editMenu->addSeparator();
    alignMenu = editMenu->addMenu(tr("Align Elements"));
    alignMenu->addActions({alignTopAct, alignVertCenterAct, alignBottomAct});
    alignMenu->addSeparator();
    alignMenu->addActions({alignLeftAct, alignHorCenterAct, alignRightAct});
    distributeMenu = editMenu->addMenu(tr("Distribute Elements"));
    distributeMenu->addActions({distTopAct, distVertCenterAct, distBottomAct});
    distributeMenu->addSeparator();
    distributeMenu->addActions({distLeftAct, distHorCenterAct, distRightAct});
    centerMenu = editMenu->addMenu(tr("Center Elements in Canvas"));
    centerMenu->addActions({centerHorAct, centerVertAct});
    matchSizeMenu = editMenu->addMenu(tr("Match Size of Elements"));
    matchSizeMenu->addActions({matchWidthAct, matchHeightAct, matchBothAct});
    for (QMenu *m : {alignMenu, distributeMenu, centerMenu, matchSizeMenu})
        m->setEnabled(false);
    editMenu->addSeparator();
    editMenu->addAction(componentSkinAct);
    editMenu->addAction(componentSelectionAct);
    editMenu->addSeparator();
    editMenu->addAction(selectAllAct);
    editMenu->addAction(deselectAct);

    elementsMenu = menuBar->addMenu(tr("E&lements"));

    toolsMenu = menuBar->addMenu(tr("&Tools"));
    toolsMenu->addAction(livePreviewAct);
    toolsMenu->addAction(colorToolAct);
    toolsMenu->addAction(componentsAct);
    toolsMenu->addAction(reloadImagesAct);
    toolsMenu->addSeparator();
    toolsMenu->addAction(translationsAct);
    toolsMenu->addAction(generateOutputAct);

    viewMenu = menuBar->addMenu(tr("&View"));
    viewMenu->addActions({zoomInAct, zoomOutAct, zoomFitAct, zoom100Act});
    viewMenu->addSeparator();
    viewMenu->addAction(offCanvasAct);
    viewMenu->addSeparator();
    viewMenu->addActions({snapGridAct, snapGuidesAct});
    viewMenu->addSeparator();
    viewMenu->addActions({toggleToolbarAct, detachTreeAct, detachPropertiesAct, togglePropertiesAct, toggleTreeAct,
                          compactTreeAct, propertiesSoloAct});
    viewMenu->addSeparator();
    viewMenu->addActions({showActionsAct, showModifiersAct});
    viewMenu->addSeparator();
    viewMenu->addAction(liveUpdateOnSaveAct);
    viewMenu->addSeparator();
    viewMenu->addAction(raiseMainWindowAct);
    viewMenu->addSeparator();
    QMenu *stateMenu = viewMenu->addMenu(tr("State"));
    stateMenu->addActions({stateNormalAct, stateHoverAct, stateActiveAct});
    viewMenu->addSeparator();
    QMenu *bgMenu = viewMenu->addMenu(tr("Canvas Background Color"));
    bgMenu->addActions({bgWhiteAct, bgBlackAct, bgGrayAct, bgCustomAct});

    helpMenu = menuBar->addMenu(tr("&Help"));
    helpMenu->addAction(helpAct);
    helpMenu->addAction(supportPackageAct);

    // The window's own shortcuts work wherever the focus is inside it.
    for (QMenu *menu : {fileMenu, editMenu, toolsMenu, viewMenu, helpMenu, alignMenu, distributeMenu, centerMenu,
                        matchSizeMenu, stateMenu, bgMenu})
        addActions(menu->actions());
}

void DialogSkin2::slotUpdateActionTexts()
{
    const SkinElementSPtr active = skinModel ? skinModel->activeElement() : SkinElementSPtr();
    if (!active)
        return;
    lockAct->setText(active->guiLock ? tr("Unlock in Canvas") : tr("Lock in Canvas"));
    hideAct->setText(active->guiHide ? tr("Unhide in Canvas") : tr("Hide in Canvas"));
}

void DialogSkin2::cut()
{
    skinController->slotCutCopy(true);
}

void DialogSkin2::copy()
{
    skinController->slotCutCopy(false);
}

void DialogSkin2::slotUndoRedo()
{
    skinModel->updateContentBounds();
    emit skinModel->changed();
}

void DialogSkin2::slotUndoStackChanged()
{
    skinChanged();
}
