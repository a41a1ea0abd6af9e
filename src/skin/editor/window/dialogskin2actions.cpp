// Every command of the window: one action each, created once from the action
// tables below, with its key from the shortcut registry (the row's id) or
// Qt's standard keys, and the menus.

#include "dialogskin2.h"

#include "fhrecentfiles.h"

#include "fhskincontroller.h"
#include "hlvpanoramaprojectfile.h"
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

// The path is looked up before the icon is built, so a missing picture gives a null icon instead
// of an icon that names a file nobody can load. Resource paths such as ":/images/cut.png" pass
// through QFile::exists like paths on disk.
QIcon DialogSkin2::resourceIcon(const QString &path)
{
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

// Builds one action for the tables and for the few actions made by hand. An empty id, icon or tip
// means that property is left unset, so callers pass QString() for what they lack. Nothing is
// connected here: the caller must wire the returned action.
QAction *DialogSkin2::makeAction(const QString &title, const QString &shortcutId, const QString &icon,
                                 const QString &statusTip)
{
    // The window is the parent, so Qt deletes the action together with it and no caller has to
    // free it.
    auto *action = new QAction(title, this);
    if (!icon.isEmpty())
        action->setIcon(resourceIcon(icon));
    if (!shortcutId.isEmpty())
        action->setShortcut(sequenceOf(shortcutId));
    if (!statusTip.isEmpty())
        action->setStatusTip(statusTip);
    // Without NoRole, Qt on macOS guesses from an action's text whether it belongs in the
    // application menu and may move it there, out of the menu createMenus puts it in.
    action->setMenuRole(QAction::NoRole);
    return action;
}

namespace {

// Qt can list several bindings for a standard key, depending on the platform, and the first is the
// preferred one. Some keys have no binding everywhere: Deselect, for example, has none on Windows,
// and the action then gets an empty shortcut.
QKeySequence firstStandard(QKeySequence::StandardKey key)
{
    const QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    // first() on an empty list is undefined behaviour, so the empty case has to be answered before
    // it.
    return keys.isEmpty() ? QKeySequence() : keys.first();
}

} // namespace

// One action of the window: its text and status tip (DialogSkin2 texts), its
// shortcut registry id, or else a standard key, its icon, the command it runs
// when triggered (null: wired by hand), whether it is checkable and enabled at
// the start.
struct DialogSkin2::ActionRow
{
    // A pointer to member, not to an action: the row says which field of a window receives the
    // action. This is what lets the tables be static and shared, while each window fills its own
    // fields from them.
    QAction *DialogSkin2::*member;
    // The untranslated source text. QT_TR_NOOP marks it for the translation tools, and makeActions
    // translates it when the action is made, so the language is not fixed at the moment the static
    // table is built.
    const char *text;
    // Null for actions that take a standard key or have no key, as with "Reload Linked Images".
    const char *shortcutId;
    const char *icon;
    const char *statusTip;
    // The type takes no arguments and returns nothing, which limits what a row can name. An
    // overloaded method needs a cast to choose the version without parameters, as findElementUsage
    // does; a method that returns a value, or one of another object, is left null here and
    // connected after the table has been run.
    void (DialogSkin2::*command)();
    // The last three fields have defaults, so a plain row can end at its command. A row that needs
    // a later field must spell out those before it: "UnknownKey, true" makes an action checkable,
    // and "UnknownKey, false, false" makes it plain but disabled.
    QKeySequence::StandardKey standardKey = QKeySequence::UnknownKey;
    bool checkable = false;
    // False for commands that have to be enabled later by other code, such as Cut, Copy and Create
    // Component from Selection.
    bool enabled = true;
};

// Turns each row into a connected action stored in this window. The rows must be contiguous and
// count must match the array, which is why the callers use std::size. After the call the fields
// named in the rows are valid; before it they must not be used.
void DialogSkin2::makeActions(const ActionRow *rows, int count)
{
    for (const ActionRow *row = rows; row != rows + count; ++row) {
        // Null pointers in a row become empty strings here, the form in which makeAction takes
        // "not given". The id and the icon path are passed on untranslated, since they are keys;
        // the title and the tip go through tr.
        QAction *action = makeAction(tr(row->text), row->shortcutId ? QLatin1String(row->shortcutId) : QString(),
                                     row->icon ? QLatin1String(row->icon) : QString(),
                                     row->statusTip ? tr(row->statusTip) : QString());
        // Runs after makeAction, so a standard key replaces a key taken from the registry. A row
        // should therefore give one or the other; with both, the registry key would be lost.
        if (row->standardKey != QKeySequence::UnknownKey)
            action->setShortcut(firstStandard(row->standardKey));
        action->setCheckable(row->checkable);
        action->setEnabled(row->enabled);
        // triggered carries a checked flag that the commands do not take; Qt drops the surplus
        // argument. Rows without a command stay unconnected until the code after the table wires
        // them.
        if (row->command)
            connect(action, &QAction::triggered, this, row->command);
        // From here on the action can be reached by its field name, which the hand-made
        // connections and createMenus depend on.
        this->*(row->member) = action;
    }
}

// Makes the actions in three batches, with the hand-made ones between them. The undo stack, tool
// bar, controller, tree and property panel must already exist, because actions are taken from them
// or connected to them, and the floating flags must already hold their values. It has to run
// before createMenus, which adds the finished actions.
void DialogSkin2::createActions()
{
    using W = DialogSkin2;
    using Cmd = void (DialogSkin2::*)();
    // File.
    static const ActionRow fileRows[] = {
        {&W::newAct, QT_TR_NOOP("&New"), "SkinEditor_NewFile", ":/images/filenew.png", QT_TR_NOOP("Create a new Skin."),
         &W::newFile},
        {&W::openAct, QT_TR_NOOP("&Open..."), "SkinEditor_OpenFile", ":/images/fileopen.png", QT_TR_NOOP("Import Skin..."),
         &W::openFile},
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
    // Must come before the two connections below, as it is what sets saveAct and saveAsAct.
    makeActions(fileRows, int(std::size(fileRows)));
    // saveFile returns a bool and saveAsFile an int, so neither fits the command field of a row. A
    // direct connection accepts them and ignores the result.
    connect(saveAct, &QAction::triggered, this, &DialogSkin2::saveFile);
    connect(saveAsAct, &QAction::triggered, this, &DialogSkin2::saveAsFile);

    // Edit.
    undoAct = undoStack->createUndoAction(this);
    // The undo stack made this action and keeps its text and enabled state in step with the next
    // command to undo, so it gets just a picture, keys and a role here, and no fixed text.
    undoAct->setIcon(resourceIcon(QStringLiteral(":/images/actions/undo.png")));
    // setShortcuts takes over every binding the platform has for Undo, unlike the table rows,
    // which keep the first one.
    undoAct->setShortcuts(QKeySequence::Undo);
    undoAct->setMenuRole(QAction::NoRole);
    // The stack connected the action to its own undo() when it created it, and Qt runs slots in
    // the order of connection. The skin is thus already changed back when slotUndoRedo measures
    // it.
    connect(undoAct, &QAction::triggered, this, &DialogSkin2::slotUndoRedo);
    redoAct = undoStack->createRedoAction(this);
    redoAct->setIcon(resourceIcon(QStringLiteral(":/images/actions/redo.png")));
    redoAct->setShortcuts(QKeySequence::Redo);
    redoAct->setMenuRole(QAction::NoRole);
    connect(redoAct, &QAction::triggered, this, &DialogSkin2::slotUndoRedo);
    // The align, distribute, center and match rows share one slot per group. Those slots learn
    // which action was meant from sender(), so they depend on being run by the action's signal; a
    // plain call from other code would not tell them which edge or size to use.
    static const ActionRow editRows[] = {
        {&W::cutAct, QT_TR_NOOP("Cut"), nullptr, ":/images/cut.png",
         QT_TR_NOOP("Cut the current selection's contents to the clipboard."), &W::cut, QKeySequence::Cut, false, false},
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
        {&W::distLeftAct, QT_TR_NOOP("Left Edges"), "SkinEditor_DistributeLeft", ":/images/distribute_left.png", nullptr,
         &W::slotDistributeElements},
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
        {&W::generateOutputAct, QT_TR_NOOP("Generate Output"), "SkinEditor_GenerateOutput", ":/images/actions/gears.png",
         nullptr, &W::slotEmitGenerateOutput},
        // View.
        {&W::zoomInAct, QT_TR_NOOP("Zoom In"), "SkinEditor_ZoomIn", ":/images/zoomin.png", nullptr, &W::slotZoomIn},
        {&W::zoomOutAct, QT_TR_NOOP("Zoom Out"), "SkinEditor_ZoomOut", ":/images/zoomout.png", nullptr, &W::slotZoomOut},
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
    // Paste belongs to the controller, which a row cannot name because its command is a method of
    // the window. qOverload<>() picks the slotPaste without parameters.
    connect(pasteAct, &QAction::triggered, skinController.data(), qOverload<>(&FhSkinController::slotPaste));
    // The table is shared by all windows and cannot hold a value that differs between them, so the
    // row leaves the action enabled and this line corrects it for this window. It must follow
    // makeActions, which sets the enabled state itself.
    generateOutputAct->setEnabled(canGenerateOutput);

    // The tool bar owns this action and keeps its check mark equal to its own visibility, so no
    // slot is needed. QToolBar also sets the text from its window title when that title changes,
    // so a title set later would replace the text given below.
    toggleToolbarAct = toolBar->toggleViewAction();
    toggleToolbarAct->setText(tr("Toggle Toolbar"));
    toggleToolbarAct->setShortcut(sequenceOf(QStringLiteral("SkinEditor_ToggleToolbar")));
    toggleToolbarAct->setMenuRole(QAction::NoRole);
    // The text names what the next trigger will do, so it depends on the current state and cannot
    // stand in a table: with treeFloating true it reads "Reattach Tree View". The flag must have
    // its stored value by now, or the first text would be the wrong one of the two.
    detachTreeAct = makeAction(treeFloating ? tr("Reattach Tree View") : tr("Detach Tree View"),
                               QStringLiteral("SkinEditor_DetachTree"), QString(), QString());
    connect(detachTreeAct, &QAction::triggered, this, &DialogSkin2::slotDetachTree);
    detachPropertiesAct = makeAction(propertiesFloating ? tr("Reattach Properties View") : tr("Detach Properties View"),
                                     QStringLiteral("SkinEditor_DetachProperties"), QString(), QString());
    connect(detachPropertiesAct, &QAction::triggered, this, &DialogSkin2::slotDetachProperties);
    // The double ampersand in "Toggle Properties View && Tree View" shows as a single one; a lone
    // ampersand would mark a shortcut letter. The two toggles share slotMaximizeCanvas and the
    // four colors share slotCanvasBgColor, and both slots tell their actions apart by sender().
    static const ActionRow viewRows[] = {
        {&W::togglePropertiesAct, QT_TR_NOOP("Toggle Properties View"), "SkinEditor_ToggleProperties", nullptr, nullptr,
         &W::slotMaximizeCanvas},
        {&W::toggleTreeAct, QT_TR_NOOP("Toggle Properties View && Tree View"), "SkinEditor_ToggleTree", nullptr, nullptr,
         &W::slotMaximizeCanvas},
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
        {&W::helpAct, QT_TR_NOOP("Online &Help"), nullptr, ":/images/help.png", nullptr, &W::slotOpenOnlineHelp,
         QKeySequence::HelpContents},
        {&W::supportPackageAct, QT_TR_NOOP("Create Support Package"), "SkinEditor_SupportPackage", nullptr, nullptr,
         &W::slotEmitSignalSupportPackage},
    };
    makeActions(viewRows, int(std::size(viewRows)));
    // toggled is used for the two checkable actions because it also fires when code calls
    // setChecked with a new value, so the tree and the panel follow a state set by the program.
    // triggered would report just the user's choice.
    connect(compactTreeAct, &QAction::toggled, tree, &SkinTree::setCompactMode);
    connect(propertiesSoloAct, &QAction::toggled, properties, &SkinProperties::setSoloMode);
    // These two are not checkable, so they never emit toggled; each trigger simply asks the panel
    // to act.
    connect(showActionsAct, &QAction::triggered, properties, &SkinProperties::slotShowActions);
    connect(showModifiersAct, &QAction::triggered, properties, &SkinProperties::slotShowModifiers);
    // A row can say that an action is checkable but not that it starts checked, so the default is
    // set here. A stored setting applied later can still override it.
    liveUpdateOnSaveAct->setChecked(true);

    // cleanChanged fires when the stack reaches or leaves its saved state, which is when the title
    // has to be built again.
    connect(undoStack, &QUndoStack::cleanChanged, this, &DialogSkin2::setSkinEditorTitle);
    // indexChanged fires on a push, an undo and a redo alike, so one connection covers them. For
    // an undo by menu or key it is emitted inside undo(), which means slotUndoStackChanged runs
    // before slotUndoRedo.
    connect(undoStack, &QUndoStack::indexChanged, this, &DialogSkin2::slotUndoStackChanged);
}

// Places the finished actions, so createActions must have run and the main layout must exist. The
// order of the calls is the order on screen. The loop at the end hands each menu's actions to the
// window; actions() lists direct entries and does not go down into submenus, so each submenu is
// named there too, and a new one has to be added to that list for its keys to work in the same
// way.
void DialogSkin2::createMenus()
{
    menuBar = new QMenuBar(this);
    menuBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The layout keeps the menu bar above its contents and outside the normal layout items, so it
    // takes no index among the widgets.
    m_mainLayout->setMenuBar(menuBar);

    fileMenu = menuBar->addMenu(tr("&File"));
    fileMenu->addAction(newAct);
    fileMenu->addAction(openAct);
    fileMenu->addAction(saveAct);
    fileMenu->addAction(saveAsAct);
    fileMenu->addSeparator();
    recentFilesMenu = fileMenu->addMenu(tr("Recent Files"));
    m_recent = new FhRecentFiles(FhSettingKeys::skineditor::recentfiles, 10, this);
    // The suffix is filled in after translation, so translators see a %1 and the filter always
    // uses the suffix the project code defines.
    m_recent->setLocateFilter(tr("Fernhollow Skin (*.%1)").arg(QLatin1String(HlvProjectFile::skinSuffix)));
    m_recent->setMenu(recentFilesMenu);
    // Copies the list once by hand, because the changed signal connected next reports later
    // changes and not the state at the start.
    recentFiles = m_recent->files();
    // Keeps the window's copy equal to the list in m_recent. The window is given as context, so Qt
    // drops the connection if the window is destroyed first.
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
    // Greys out the four submenus until other code enables them. This acts on the submenu entries;
    // the actions inside keep their own enabled state, which their rows leave on.
    for (QMenu *m : {alignMenu, distributeMenu, centerMenu, matchSizeMenu})
        m->setEnabled(false);
    editMenu->addSeparator();
    editMenu->addAction(componentSkinAct);
    editMenu->addAction(componentSelectionAct);
    editMenu->addSeparator();
    editMenu->addAction(selectAllAct);
    editMenu->addAction(deselectAct);

    // Added empty, here, to hold its place between Edit and Tools. It has no actions yet, so it is
    // not among the menus the closing loop goes through.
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
    // This submenu and the color one are kept in local variables because they are needed again
    // just for the closing loop; viewMenu owns them.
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

// Makes the lock and hide texts name what the next trigger does to the active element. It has to
// be called again when the active element or one of its two flags changes, since nothing here
// watches them.
void DialogSkin2::slotUpdateActionTexts()
{
    // A missing model and a model without an active element both end as a null pointer. The method
    // then returns and the previous texts stay.
    const SkinElementSPtr active = skinModel ? skinModel->activeElement() : SkinElementSPtr();
    if (!active)
        return;
    // With guiLock set the text becomes "Unlock in Canvas"; otherwise it is "Lock in Canvas", the
    // same text the table gives at the start.
    lockAct->setText(active->guiLock ? tr("Unlock in Canvas") : tr("Lock in Canvas"));
    hideAct->setText(active->guiHide ? tr("Unhide in Canvas") : tr("Hide in Canvas"));
}

// Cut and copy are one controller method; the flag is what separates them, true for cut. The
// window does not touch the skin itself, so the change stays with the controller.
void DialogSkin2::cut()
{
    skinController->slotCutCopy(true);
}

void DialogSkin2::copy()
{
    skinController->slotCutCopy(false);
}

// Runs after the stack has undone or redone a command. The bounds are brought up to date before
// changed is emitted, so that whoever listens to the signal reads the new bounds and not those
// from before the step.
void DialogSkin2::slotUndoRedo()
{
    skinModel->updateContentBounds();
    emit skinModel->changed();
}

// Receives indexChanged without its index, as just the fact of a change matters, and treats every
// move of the stack as a change of the skin, including an undo that leads back to the saved state.
void DialogSkin2::slotUndoStackChanged()
{
    skinChanged();
}
