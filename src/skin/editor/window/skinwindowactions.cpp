/*
 * Builds the actions, menus and shortcuts of a skin editor window from one static table of rows,
 * and carries out a few of the commands. createActions() walks the table, makes the actions, hands
 * them to a wiring callback and stores them in m_commands; createMenus() then walks the same table
 * and puts those actions into menus and submenus, so it must run second. The order of the rows
 * drives both passes and also ties tool indexes to tools. The remaining methods reach the skin
 * controller, the model or the host window through m_views and m_host.
 */
#include "skinwindowactions.h"

#include "dialogskin2.h"

#include "fhglobalshortcuts.h"
#include "fhskincontroller.h"
#include "skineditor2.h"
#include "skintree.h"
#include "skinproperties.h"

#include <QAction>
#include <QActionGroup>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QUndoStack>
#include <algorithm>
#include <iterator>

// Looks the file up first, so a path with no image behind it gives a null icon, which isNull()
// reveals, rather than an icon object that names a file it cannot load.
QIcon SkinWindowActions::resourceIcon(const QString &path)
{
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

namespace {

using R = SkinWindowCommandRow;

// Gives the first of the platform's keys for a standard command. Some platforms bind nothing to
// some of them, Deselect being one such command, so the list can be empty; the result is then an
// empty sequence, which leaves the action without a key.
QKeySequence firstStandard(QKeySequence::StandardKey key)
{
    const QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    return keys.isEmpty() ? QKeySequence() : keys.first();
}

// The submenus: where each sits and its title; it is made where its first
// row comes.
struct SubmenuRow
{
    // The key under which createMenus() finds this row when a command's place has no menu yet. It
    // must differ from row to row, since the search stops at the first match.
    R::Place place;
    // The menu this one hangs in. It has to be in the map before the submenu's first command comes
    // up; File, Edit and View are there from the start.
    R::Place parent;
    const char *title;
    // A pointer to member, so the one loop in createMenus() can store the new menu in the right
    // field of m_commands; for the Align row that is alignMenu.
    QMenu *SkinWindowCommands::*member;
    // Disabled until the selection allows it.
    bool startsDisabled;
};

} // namespace

// The rows are built on the first call and shared by later ones, so callers may keep the
// reference. Texts are held untranslated: QT_TR_NOOP only marks them for the translation tools,
// and tr() runs when an action or menu is made, so the table itself does not depend on the
// language.
const QList<SkinWindowCommandRow> &SkinWindowActions::commandTable()
{
    using W = DialogSkin2;
    using C = SkinWindowCommands;
    using Cmd = void (DialogSkin2::*)();
    using T = SkinEditorTools;
    // Order carries meaning here. Within a place the rows appear in the menu as they stand, a
    // submenu appears where the first row of its place stands, and the element tools are numbered
    // by their order. A row that goes into a menu and is neither an element tool nor NoAction
    // needs a member: createMenus() would otherwise look for its action among the tools. Several
    // rows can share one command, as the six align rows share slotAlignElements, so a command does
    // not identify its row.
    static const QList<R> rows = {
        // File.
        {.member = &C::newAct, .place = R::File, .text = QT_TR_NOOP("&New"), .shortcutId = "SkinEditor_NewFile",
         .icon = ":/images/filenew.png", .statusTip = QT_TR_NOOP("Create a new Skin."), .command = &W::newFile},
        {.member = &C::openAct, .place = R::File, .text = QT_TR_NOOP("&Open..."), .shortcutId = "SkinEditor_OpenFile",
         .icon = ":/images/fileopen.png", .statusTip = QT_TR_NOOP("Import Skin..."), .command = &W::openFile},
        // Saving answers whether it saved.
        {.member = &C::saveAct, .place = R::File, .text = QT_TR_NOOP("&Save"), .shortcutId = "SkinEditor_SaveFile",
         .icon = ":/images/filesave.png", .statusTip = QT_TR_NOOP("Save Skin"),
         .run = [](DialogSkin2 &w) { w.saveFile(); }},
        {.member = &C::saveAsAct, .place = R::File, .text = QT_TR_NOOP("Save as..."),
         .shortcutId = "SkinEditor_SaveAsFile", .icon = ":/images/filesaveas.png",
         .statusTip = QT_TR_NOOP("Export Skin as..."), .run = [](DialogSkin2 &w) { w.saveAsFile(); }},
        // The recent files fill their own submenu.
        {.place = R::RecentFiles, .separatorBefore = true, .make = R::NoAction},
        {.member = &C::newWindowAct, .place = R::File, .separatorBefore = true, .text = QT_TR_NOOP("New Window"),
         .shortcutId = "SkinEditor_NewWindow", .icon = ":/images/filenew.png",
         .statusTip = QT_TR_NOOP("Open New Skin Editor Window."), .command = &W::slotEmitNewWindow},
        {.member = &C::closeWindowAct, .place = R::File, .separatorBefore = true, .text = QT_TR_NOOP("Close Window"),
         .shortcutId = "SkinEditor_CloseWindow", .statusTip = QT_TR_NOOP("Close Skin Editor Window."),
         .command = &W::accept},

        // Edit. Undo and redo are the stack's, with every platform key.
        {.member = &C::undoAct, .place = R::Edit, .icon = ":/images/actions/undo.png", .command = &W::slotUndoRedo,
         .standardKey = QKeySequence::Undo, .allStandardKeys = true, .make = R::UndoOfStack},
        {.member = &C::redoAct, .place = R::Edit, .icon = ":/images/actions/redo.png", .command = &W::slotUndoRedo,
         .standardKey = QKeySequence::Redo, .allStandardKeys = true, .make = R::RedoOfStack},
        {.member = &C::cutAct, .place = R::Edit, .separatorBefore = true, .text = QT_TR_NOOP("Cut"),
         .icon = ":/images/cut.png", .statusTip = QT_TR_NOOP("Cut the current selection's contents to the clipboard."),
         .command = &W::cut, .standardKey = QKeySequence::Cut, .enabled = false},
        {.member = &C::copyAct, .place = R::Edit, .text = QT_TR_NOOP("Copy"), .icon = ":/images/copy.png",
         .statusTip = QT_TR_NOOP("Copy the current selection's contents to the clipboard."), .command = &W::copy,
         .standardKey = QKeySequence::Copy, .enabled = false},
        // Pasted by the skin controller.
        {.member = &C::pasteAct, .place = R::Edit, .text = QT_TR_NOOP("Paste"), .icon = ":/images/paste.png",
         .statusTip = QT_TR_NOOP("Paste the clipboard's contents into the current selection."),
         .command = &W::paste, .standardKey = QKeySequence::Paste},
        {.member = &C::findAct, .place = R::Edit, .separatorBefore = true, .text = QT_TR_NOOP("Find..."),
         .shortcutId = "SkinEditor_Find", .icon = ":/images/actions/search.png",
         .statusTip = QT_TR_NOOP("Find elements in the skin."), .command = &W::findElements},
        {.member = &C::findElementUsageAct, .place = R::Edit, .text = QT_TR_NOOP("Find Element Usage..."),
         .shortcutId = "SkinEditor_FindElementUsage", .icon = ":/images/actions/search.png",
         .statusTip = QT_TR_NOOP("Find element usage in the skin."), .command = static_cast<Cmd>(&W::findElementUsage)},
        {.member = &C::renameElementAct, .place = R::Edit, .text = QT_TR_NOOP("Rename Element..."),
         .shortcutId = "SkinEditor_RenameElement", .icon = ":/images/actions/edit.png",
         .statusTip = QT_TR_NOOP("Find element usage in the skin."), .command = &W::renameElement},
        {.member = &C::findWarningsAct, .place = R::Edit, .text = QT_TR_NOOP("Find Warnings..."),
         .shortcutId = "SkinEditor_FindWarnings", .icon = ":/images/warning.png",
         .statusTip = QT_TR_NOOP("Find warnings in the skin."), .command = &W::findWarnings},
        {.member = &C::hideAct, .place = R::Edit, .separatorBefore = true, .text = QT_TR_NOOP("Hide in Canvas"),
         .shortcutId = "SkinEditor_HideCanvas", .icon = ":/images/visible_color.png",
         .statusTip = QT_TR_NOOP("Hide/Unhide selected items in the editor."), .command = &W::hideElements},
        {.member = &C::lockAct, .place = R::Edit, .text = QT_TR_NOOP("Lock in Canvas"),
         .shortcutId = "SkinEditor_LockCanvas", .icon = ":/images/lock.png",
         .statusTip = QT_TR_NOOP("Lock/Unlock selected items in the editor."), .command = &W::lockElements},
        {.member = &C::revealCanvasAct, .place = R::Edit, .separatorBefore = true,
         .text = QT_TR_NOOP("Reveal in Canvas"), .shortcutId = "SkinEditor_RevealCanvas",
         .statusTip = QT_TR_NOOP("Reveal the active element in the canvas."), .command = &W::revealInCanvas},
        {.member = &C::revealTreeAct, .place = R::Edit, .text = QT_TR_NOOP("Reveal in Tree"),
         .shortcutId = "SkinEditor_RevealTree", .statusTip = QT_TR_NOOP("Reveal the active element in the tree view."),
         .command = &W::revealInTree},
        {.member = &C::expandAct, .place = R::Edit, .separatorBefore = true, .text = QT_TR_NOOP("Expand Element"),
         .shortcutId = "SkinEditor_ExpandElement", .icon = ":/images/expand.png",
         .statusTip = QT_TR_NOOP("Expands the active element in the canvas."), .command = &W::expandElement},
        {.member = &C::alignTopAct, .place = R::Align, .separatorBefore = true, .text = QT_TR_NOOP("Top Edges"),
         .shortcutId = "SkinEditor_AlignTop", .icon = ":/images/align_top.png", .command = &W::slotAlignElements},
        {.member = &C::alignVertCenterAct, .place = R::Align, .text = QT_TR_NOOP("Vertical Centers"),
         .shortcutId = "SkinEditor_AlignVertCenter", .icon = ":/images/align_middle.png",
         .command = &W::slotAlignElements},
        {.member = &C::alignBottomAct, .place = R::Align, .text = QT_TR_NOOP("Bottom Edges"),
         .shortcutId = "SkinEditor_AlignBottom", .icon = ":/images/align_bottom.png",
         .command = &W::slotAlignElements},
        {.member = &C::alignLeftAct, .place = R::Align, .separatorBefore = true, .text = QT_TR_NOOP("Left Edges"),
         .shortcutId = "SkinEditor_AlignLeft", .icon = ":/images/align_left.png", .command = &W::slotAlignElements},
        {.member = &C::alignHorCenterAct, .place = R::Align, .text = QT_TR_NOOP("Horizontal Centers"),
         .shortcutId = "SkinEditor_AlignHorCenter", .icon = ":/images/align_center.png",
         .command = &W::slotAlignElements},
        {.member = &C::alignRightAct, .place = R::Align, .text = QT_TR_NOOP("Right Edges"),
         .shortcutId = "SkinEditor_AlignRight", .icon = ":/images/align_right.png", .command = &W::slotAlignElements},
        {.member = &C::distTopAct, .place = R::Distribute, .text = QT_TR_NOOP("Top Edges"),
         .shortcutId = "SkinEditor_DistributeTop", .icon = ":/images/distribute_top.png",
         .command = &W::slotDistributeElements},
        {.member = &C::distVertCenterAct, .place = R::Distribute, .text = QT_TR_NOOP("Vertical Centers"),
         .shortcutId = "SkinEditor_DistributeVertCenter", .icon = ":/images/distribute_middle.png",
         .command = &W::slotDistributeElements},
        {.member = &C::distBottomAct, .place = R::Distribute, .text = QT_TR_NOOP("Bottom Edges"),
         .shortcutId = "SkinEditor_DistributeBottom", .icon = ":/images/distribute_bottom.png",
         .command = &W::slotDistributeElements},
        {.member = &C::distLeftAct, .place = R::Distribute, .separatorBefore = true, .text = QT_TR_NOOP("Left Edges"),
         .shortcutId = "SkinEditor_DistributeLeft", .icon = ":/images/distribute_left.png",
         .command = &W::slotDistributeElements},
        {.member = &C::distHorCenterAct, .place = R::Distribute, .text = QT_TR_NOOP("Horizontal Centers"),
         .shortcutId = "SkinEditor_DistributeHorCenter", .icon = ":/images/distribute_center.png",
         .command = &W::slotDistributeElements},
        {.member = &C::distRightAct, .place = R::Distribute, .text = QT_TR_NOOP("Right Edges"),
         .shortcutId = "SkinEditor_DistributeRight", .icon = ":/images/distribute_right.png",
         .command = &W::slotDistributeElements},
        {.member = &C::centerHorAct, .place = R::Center, .text = QT_TR_NOOP("Horizontal"),
         .shortcutId = "SkinEditor_CenterHorizontal", .icon = ":/images/center_hor.png",
         .command = &W::slotCenterElements},
        {.member = &C::centerVertAct, .place = R::Center, .text = QT_TR_NOOP("Vertical"),
         .shortcutId = "SkinEditor_CenterVertical", .icon = ":/images/center_vert.png",
         .command = &W::slotCenterElements},
        {.member = &C::matchWidthAct, .place = R::MatchSize, .text = QT_TR_NOOP("Width"),
         .shortcutId = "SkinEditor_MatchWidth", .icon = ":/images/resize_width.png", .command = &W::slotMatchSize},
        {.member = &C::matchHeightAct, .place = R::MatchSize, .text = QT_TR_NOOP("Height"),
         .shortcutId = "SkinEditor_MatchHeight", .icon = ":/images/resize_height.png", .command = &W::slotMatchSize},
        {.member = &C::matchBothAct, .place = R::MatchSize, .text = QT_TR_NOOP("Both"),
         .shortcutId = "SkinEditor_MatchBoth", .icon = ":/images/resize_both.png", .command = &W::slotMatchSize},
        {.member = &C::componentSkinAct, .place = R::Edit, .separatorBefore = true,
         .text = QT_TR_NOOP("Create Component from Skin"), .shortcutId = "SkinEditor_ComponentSkin",
         .command = &W::widgetFromSkin},
        {.member = &C::componentSelectionAct, .place = R::Edit, .text = QT_TR_NOOP("Create Component from Selection"),
         .shortcutId = "SkinEditor_ComponentSelection", .command = &W::widgetFromSelection, .enabled = false},
        {.member = &C::selectAllAct, .place = R::Edit, .separatorBefore = true, .text = QT_TR_NOOP("Select All"),
         .command = &W::selectAll, .standardKey = QKeySequence::SelectAll},
        {.member = &C::deselectAct, .place = R::Edit, .text = QT_TR_NOOP("Deselect"), .command = &W::deselect,
         .standardKey = QKeySequence::Deselect},

        // Elements: the element tools in palette order, then sounds.
        {.place = R::Elements, .text = QT_TR_NOOP("&Select"), .shortcutId = "SkinEditor_ElementSelect",
         .icon = ":/images/element_select.png", .elementTool = true, .tool = T::ToolSelect,
         .toolTip = QT_TR_NOOP("Selecting cursor."), .paletteGroup = QT_TR_NOOP("Select:")},
        {.place = R::Elements, .text = QT_TR_NOOP("C&ontainer"), .shortcutId = "SkinEditor_ElementContainer",
         .icon = ":/images/element_container.png", .elementTool = true, .tool = T::ToolContainer,
         .toolTip = QT_TR_NOOP("Draw container."), .paletteGroup = QT_TR_NOOP("Basic:")},
        {.place = R::Elements, .text = QT_TR_NOOP("&Rectangle"), .shortcutId = "SkinEditor_ElementRectangle",
         .icon = ":/images/element_rectangle.png", .elementTool = true, .tool = T::ToolRectangle,
         .toolTip = QT_TR_NOOP("Draw rectangle.")},
        {.place = R::Elements, .text = QT_TR_NOOP("&Text"), .shortcutId = "SkinEditor_ElementText",
         .icon = ":/images/element_text.png", .elementTool = true, .tool = T::ToolText,
         .toolTip = QT_TR_NOOP("Draw text box.")},
        {.place = R::Elements, .text = QT_TR_NOOP("&Image"), .shortcutId = "SkinEditor_ElementImage",
         .icon = ":/images/element_image.png", .elementTool = true, .tool = T::ToolImage,
         .toolTip = QT_TR_NOOP("Add image."), .paletteGroup = QT_TR_NOOP("Images:")},
        {.place = R::Elements, .text = QT_TR_NOOP("&Button"), .shortcutId = "SkinEditor_ElementButton",
         .icon = ":/images/element_button.png", .elementTool = true, .tool = T::ToolButton,
         .toolTip = QT_TR_NOOP("Add button.")},
        {.place = R::Elements, .text = QT_TR_NOOP("SV&G"), .shortcutId = "SkinEditor_ElementSvg",
         .icon = ":/images/element_svg.png", .elementTool = true, .tool = T::ToolSvg,
         .toolTip = QT_TR_NOOP("Add Scalable Vector Graphics.")},
        {.place = R::Elements, .text = QT_TR_NOOP("Lottie Animation"), .shortcutId = "SkinEditor_ElementLottie",
         .icon = ":/images/element_lottie.png", .elementTool = true, .tool = T::ToolLottie,
         .toolTip = QT_TR_NOOP("Add Lottie Animation.")},
        {.place = R::Elements, .text = QT_TR_NOOP("PDF"), .shortcutId = "SkinEditor_ElementPdf",
         .icon = ":/images/element_pdf.png", .elementTool = true, .tool = T::ToolPdf,
         .toolTip = QT_TR_NOOP("Add PDF Document.")},
        {.place = R::Elements, .text = QT_TR_NOOP("&External"), .shortcutId = "SkinEditor_ElementExternal",
         .icon = ":/images/element_external.png", .elementTool = true, .tool = T::ToolExternal,
         .toolTip = QT_TR_NOOP("Draw external image.")},
        {.place = R::Elements, .text = QT_TR_NOOP("Node Image"), .shortcutId = "SkinEditor_ElementNodeImage",
         .icon = ":/images/element_nodeimage.png", .elementTool = true, .tool = T::ToolNodeImage,
         .toolTip = QT_TR_NOOP("Add node image.")},
        {.place = R::Elements, .text = QT_TR_NOOP("Scroll &Area"), .shortcutId = "SkinEditor_ElementScrollArea",
         .icon = ":/images/element_scrollarea.png", .elementTool = true, .tool = T::ToolScrollarea,
         .toolTip = QT_TR_NOOP("Draw scroll area."), .paletteGroup = QT_TR_NOOP("Advanced:")},
        {.place = R::Elements, .text = QT_TR_NOOP("Cloner"), .shortcutId = "SkinEditor_ElementCloner",
         .icon = ":/images/element_cloner.png", .elementTool = true, .tool = T::ToolCloner,
         .toolTip = QT_TR_NOOP("Draw cloner.")},
        {.place = R::Elements, .text = QT_TR_NOOP("Timer"), .shortcutId = "SkinEditor_ElementTimer",
         .icon = ":/images/element_timer.png", .elementTool = true, .tool = T::ToolTimer,
         .toolTip = QT_TR_NOOP("Draw timer.")},
        {.place = R::Elements, .text = QT_TR_NOOP("&Hotspot Template"), .shortcutId = "SkinEditor_ElementHotspot",
         .icon = ":/images/element_hotspot.png", .elementTool = true, .tool = T::ToolHotspot,
         .toolTip = QT_TR_NOOP("Add hotspot template.")},
        {.place = R::Elements, .text = QT_TR_NOOP("&Marker"), .shortcutId = "SkinEditor_ElementMarker",
         .icon = ":/images/element_marker.png", .elementTool = true, .tool = T::ToolMarker,
         .toolTip = QT_TR_NOOP("Add node marker.")},
        {.place = R::Elements, .text = QT_TR_NOOP("Map"), .shortcutId = "SkinEditor_ElementMap",
         .icon = ":/images/element_map.png", .elementTool = true, .tool = T::ToolMap,
         .toolTip = QT_TR_NOOP("Draw map.")},
        {.place = R::Elements, .text = QT_TR_NOOP("Video"), .shortcutId = "SkinEditor_ElementVideo",
         .icon = ":/images/element_video.png", .elementTool = true, .tool = T::ToolVideo,
         .toolTip = QT_TR_NOOP("Draw video."), .paletteSeparator = true},
        {.place = R::Elements, .text = QT_TR_NOOP("Seekbar"), .shortcutId = "SkinEditor_ElementSeekbar",
         .icon = ":/images/element_seekbar.png", .elementTool = true, .tool = T::ToolSeekbar,
         .toolTip = QT_TR_NOOP("Draw seekbar.")},
        {.place = R::Elements, .text = QT_TR_NOOP("Code Element"), .shortcutId = "SkinEditor_ElementCode",
         .icon = ":/images/element_code.png", .elementTool = true, .tool = T::ToolCode,
         .toolTip = QT_TR_NOOP("Draw Code Element.")},
        // A sound is added by the controller; the window comes back to the front.
        {.member = &C::addSoundAct, .place = R::Elements, .text = QT_TR_NOOP("Add Sound..."),
         .shortcutId = "SkinEditor_Sound", .icon = ":/images/skin_sound.png", .command = &W::addSound},

        // Tools.
        {.member = &C::livePreviewAct, .place = R::Tools, .text = QT_TR_NOOP("Live Preview"),
         .shortcutId = "SkinEditor_LivePreview", .icon = ":/images/preview.png", .command = &W::slotLivePreview},
        {.member = &C::colorToolAct, .place = R::Tools, .text = QT_TR_NOOP("Color Tool"),
         .shortcutId = "SkinEditor_ColorTool", .icon = ":/images/skin_colors.png", .command = &W::slotSkinColors},
        {.member = &C::componentsAct, .place = R::Tools, .text = QT_TR_NOOP("Components Toolbox"),
         .shortcutId = "SkinEditor_Components", .icon = ":/images/skin_widgets.png",
         .command = static_cast<Cmd>(&W::slotWidgetsToolbox)},
        {.member = &C::reloadImagesAct, .place = R::Tools, .text = QT_TR_NOOP("Reload Linked Images"),
         .icon = ":/images/actions/refresh.png", .command = &W::slotRefreshLinkedAssets},
        {.member = &C::translationsAct, .place = R::Tools, .separatorBefore = true,
         .text = QT_TR_NOOP("Generate Translations Template"), .shortcutId = "SkinEditor_Translations",
         .icon = ":/images/translate.png", .command = &W::slotSkinTranslations},
        {.member = &C::generateOutputAct, .place = R::Tools, .text = QT_TR_NOOP("Generate Output"),
         .shortcutId = "SkinEditor_GenerateOutput", .icon = ":/images/actions/gears.png",
         .command = &W::slotEmitGenerateOutput},
        // The live preview button's menu and the translations button's entry.
        {.member = &C::previewAsMobileAction, .place = R::PreviewMenu, .text = QT_TR_NOOP("Preview as mobile"),
         .command = &W::slotLivePreviewToggleIsMobile, .checkable = true},
        {.member = &C::translationsFolderAction, .place = R::TranslationsButton,
         .text = QT_TR_NOOP("Open Translations Template Folder"), .command = &W::slotTranslationsFolder},

        // View.
        {.member = &C::zoomInAct, .place = R::View, .text = QT_TR_NOOP("Zoom In"), .shortcutId = "SkinEditor_ZoomIn",
         .icon = ":/images/zoomin.png", .command = &W::slotZoomIn},
        {.member = &C::zoomOutAct, .place = R::View, .text = QT_TR_NOOP("Zoom Out"),
         .shortcutId = "SkinEditor_ZoomOut", .icon = ":/images/zoomout.png", .command = &W::slotZoomOut},
        {.member = &C::zoomFitAct, .place = R::View, .text = QT_TR_NOOP("Zoom Fit"),
         .shortcutId = "SkinEditor_ZoomFit", .command = &W::slotZoomFit},
        {.member = &C::zoom100Act, .place = R::View, .text = QT_TR_NOOP("Zoom 100%"),
         .shortcutId = "SkinEditor_Zoom100", .command = &W::slotZoom100},
        {.member = &C::offCanvasAct, .place = R::View, .separatorBefore = true,
         .text = QT_TR_NOOP("Show Off-Canvas Elements"), .shortcutId = "SkinEditor_OffCanvas",
         .command = &W::slotShowOffCanvasElements, .checkable = true},
        {.member = &C::snapGridAct, .place = R::View, .separatorBefore = true, .text = QT_TR_NOOP("Snap to Grid"),
         .shortcutId = "SkinEditor_SnapGrid", .command = &W::slotSnapping, .checkable = true},
        {.member = &C::snapGuidesAct, .place = R::View, .text = QT_TR_NOOP("Snap to Guides"),
         .shortcutId = "SkinEditor_SnapGuides", .command = &W::slotSnapping, .checkable = true},
        // The tool bar's own show and hide.
        {.member = &C::toggleToolbarAct, .place = R::View, .separatorBefore = true,
         .text = QT_TR_NOOP("Toggle Toolbar"), .shortcutId = "SkinEditor_ToggleToolbar", .make = R::ToolBarToggle},
        {.member = &C::detachTreeAct, .place = R::View, .text = QT_TR_NOOP("Detach Tree View"),
         .shortcutId = "SkinEditor_DetachTree", .command = &W::slotDetachTree,
         .alternateText = QT_TR_NOOP("Reattach Tree View"),
         .alternate = [](const SkinWindowPanes &p) { return p.treeFloating; }},
        {.member = &C::detachPropertiesAct, .place = R::View, .text = QT_TR_NOOP("Detach Properties View"),
         .shortcutId = "SkinEditor_DetachProperties", .command = &W::slotDetachProperties,
         .alternateText = QT_TR_NOOP("Reattach Properties View"),
         .alternate = [](const SkinWindowPanes &p) { return p.propertiesFloating; }},
        {.member = &C::togglePropertiesAct, .place = R::View, .text = QT_TR_NOOP("Toggle Properties View"),
         .shortcutId = "SkinEditor_ToggleProperties", .command = &W::slotMaximizeCanvas},
        {.member = &C::toggleTreeAct, .place = R::View, .text = QT_TR_NOOP("Toggle Properties View && Tree View"),
         .shortcutId = "SkinEditor_ToggleTree", .command = &W::slotMaximizeCanvas},
        // The four below are wired to the tree and the property panel.
        {.member = &C::compactTreeAct, .place = R::View, .text = QT_TR_NOOP("Compact Tree View"),
         .shortcutId = "SkinEditor_CompactTree", .checkable = true},
        {.member = &C::propertiesSoloAct, .place = R::View, .text = QT_TR_NOOP("Properties Solo Mode"),
         .shortcutId = "SkinEditor_PropertiesSolo", .checkable = true},
        {.member = &C::showActionsAct, .place = R::View, .separatorBefore = true, .text = QT_TR_NOOP("Show Actions"),
         .shortcutId = "SkinEditor_ShowActions", .enabled = false},
        {.member = &C::showModifiersAct, .place = R::View, .text = QT_TR_NOOP("Show Modifiers"),
         .shortcutId = "SkinEditor_ShowModifiers", .enabled = false},
        // Read where a save decides on a live update.
        {.member = &C::liveUpdateOnSaveAct, .place = R::View, .separatorBefore = true,
         .text = QT_TR_NOOP("Live Update On Save Only"), .shortcutId = "SkinEditor_LiveUpdateOnSave",
         .checkable = true},
        {.member = &C::raiseMainWindowAct, .place = R::View, .separatorBefore = true,
         .text = QT_TR_NOOP("Bring Main Window Forward"), .shortcutId = "SkinEditor_RaiseMainWindow",
         .command = &W::slotRaiseMainWindow},
        {.member = &C::stateNormalAct, .place = R::State, .separatorBefore = true, .text = QT_TR_NOOP("Normal"),
         .shortcutId = "SkinEditor_StateNormal", .icon = ":/images/skinstate_normal.png",
         .command = &W::slotStateNormal},
        {.member = &C::stateHoverAct, .place = R::State, .text = QT_TR_NOOP("Mouse Over"),
         .shortcutId = "SkinEditor_StateHover", .icon = ":/images/skinstate_mouseover.png",
         .command = &W::slotStateMouseOver},
        {.member = &C::stateActiveAct, .place = R::State, .text = QT_TR_NOOP("Mouse Pressed"),
         .shortcutId = "SkinEditor_StateActive", .icon = ":/images/skinstate_selected.png",
         .command = &W::slotStateSelected},
        {.member = &C::bgWhiteAct, .place = R::Background, .separatorBefore = true, .text = QT_TR_NOOP("White"),
         .shortcutId = "SkinEditor_BgWhite", .command = &W::slotCanvasBgColor},
        {.member = &C::bgBlackAct, .place = R::Background, .text = QT_TR_NOOP("Black"),
         .shortcutId = "SkinEditor_BgBlack", .command = &W::slotCanvasBgColor},
        {.member = &C::bgGrayAct, .place = R::Background, .text = QT_TR_NOOP("Gray"), .shortcutId = "SkinEditor_BgGray",
         .command = &W::slotCanvasBgColor},
        {.member = &C::bgCustomAct, .place = R::Background, .text = QT_TR_NOOP("Custom"),
         .shortcutId = "SkinEditor_BgCustom", .command = &W::slotCanvasBgColor},

        // Help.
        {.member = &C::helpAct, .place = R::Help, .text = QT_TR_NOOP("Online &Help"), .shortcutId = "SkinEditor_Help",
         .icon = ":/images/help.png", .command = &W::slotOpenOnlineHelp, .standardKey = QKeySequence::HelpContents},
        {.member = &C::supportPackageAct, .place = R::Help, .text = QT_TR_NOOP("Create Support Package"),
         .shortcutId = "SkinEditor_SupportPackage", .command = &W::slotEmitSignalSupportPackage},
    };
    return rows;
}

// Turns a position in m_commands.toolActions back into its tool. createActions() appends to that
// list in table order, so counting the elementTool rows up to index lands on the row the action
// came from. An index that is negative or past the last tool falls through to ToolSelect.
SkinEditorTools::ElementTool SkinWindowActions::toolOfAction(int index)
{
    int at = 0;
    for (const R &row : commandTable()) {
        // The counter moves on tool rows alone, because && skips at++ for the others. For index 2,
        // Select compares 0, Container compares 1, and Rectangle compares 2 and has its
        // ToolRectangle returned.
        if (row.elementTool && at++ == index)
            return row.tool;
    }
    return SkinEditorTools::ToolSelect;
}

// Makes the action for one row, then applies the row's text, icon, keys, tips and state. Text,
// icon and tips left null are skipped, so an action supplied by the undo stack or the tool bar
// keeps what its maker set. The registry may be null; the action then gets no user key but can
// still get the platform's.
QAction *SkinWindowActions::makeAction(const SkinWindowCommandRow &row, const FhGlobalShortcuts *registry)
{
    QAction *action = nullptr;
    switch (row.make) {
    case R::UndoOfStack:
        // The stack connects this action to its own undo() and keeps its text and enabled state
        // current. The undo row therefore carries no text: one set here would replace the
        // description of the step to be undone until the stack next updates it.
        action = m_views.undoStack->createUndoAction(&m_host.editorWindow());
        break;
    case R::RedoOfStack:
        action = m_views.undoStack->createRedoAction(&m_host.editorWindow());
        break;
    case R::ToolBarToggle:
        // This action belongs to the tool bar, which already made it checkable and keeps it in
        // step with its own visibility. The row therefore needs neither a command nor checkable.
        action = m_views.toolBar->toggleViewAction();
        break;
    case R::NewAction:
    case R::NoAction:
        action = new QAction(&m_host.editorWindow());
        break;
    }
    // For a row with an alternate the wording is chosen now, from m_panes: with treeFloating true
    // the tree row reads Reattach Tree View, otherwise Detach Tree View. The predicate runs once,
    // so a later change of m_panes does not reach the text by itself.
    if (row.text)
        action->setText(row.alternate && row.alternate(m_panes) ? tr(row.alternateText) : tr(row.text));
    if (row.icon)
        action->setIcon(resourceIcon(QLatin1String(row.icon)));
    // This must come before the platform keys below, since that fallback looks at whether a
    // shortcut is set already. The help row has both sources: a key from the registry stays, an
    // empty one gives way to the first HelpContents key. Cut has no id, so it starts with the
    // platform's key. Undo and redo take the platform's whole list, which replaces anything set
    // before.
    if (row.shortcutId)
        action->setShortcut(registry ? registry->sequenceOf(QLatin1String(row.shortcutId)) : QKeySequence());
    // The platform's key where the registry gives none: a key the user
    // chose for the action wins.
    if (row.allStandardKeys)
        action->setShortcuts(row.standardKey);
    else if (row.standardKey != QKeySequence::UnknownKey && action->shortcut().isEmpty())
        action->setShortcut(firstStandard(row.standardKey));
    if (row.statusTip)
        action->setStatusTip(tr(row.statusTip));
    if (row.toolTip)
        action->setToolTip(tr(row.toolTip));
    // On macOS Qt may move an action into the application menu by matching its text against words
    // such as About or Preferences. NoRole turns that off, so items stay in the menu the table
    // gives them.
    action->setMenuRole(QAction::NoRole);
    // A tool must be checkable for the exclusive group in createActions() to show which one is in
    // use; its row need not say so.
    if (row.checkable || row.elementTool)
        action->setCheckable(true);
    // Only switches off. Calling setEnabled(true) for the rest would override the state that the
    // stack gives undo and redo, which are disabled while there is nothing to undo or redo.
    if (!row.enabled)
        action->setEnabled(false);
    // The select tool is the one checked at the start.
    if (row.elementTool && row.tool == SkinEditorTools::ToolSelect)
        action->setChecked(true);
    return action;
}

// Fills m_commands from the table and connects what the rows do not express. The tool bar, undo
// stack, tree and property panel in m_views must exist by now, as they are used without a check.
// It is built to run once: a second call would append the tools to toolActions again, and
// toolOfAction() answers ToolSelect for positions beyond the first set.
void SkinWindowActions::createActions(const FhGlobalShortcuts *registry, const Wire &wire)
{
    m_commands.toolActionGroup = new QActionGroup(m_views.toolBar);
    // Checking one tool unchecks the one before. The select tool arrives already checked from
    // makeAction(), so one tool is current from the start.
    m_commands.toolActionGroup->setExclusive(true);
    for (const R &row : commandTable()) {
        if (row.make == R::NoAction)
            continue;
        QAction *action = makeAction(row, registry);
        // makeAction() is finished by now, so its checking of the select tool does not reach a
        // handler connected here. The action is not in m_commands yet, so the callback has to use
        // the pointer it is given. This method connects neither command nor run itself; the
        // callback gets the whole row and can act on them.
        wire(action, row);
        // Rows without a member are the element tools at this point; they are kept in toolActions
        // instead.
        if (row.member)
            m_commands.*(row.member) = action;
        if (row.elementTool) {
            if (row.tool == SkinEditorTools::ToolSelect)
                m_commands.selectToolAct = action;
            m_commands.toolActionGroup->addAction(action);
            // List order equals the order of the tool rows, so position 3 here is the fourth of
            // them, ToolText, and toolOfAction(3) gives the same.
            m_commands.toolActions << action;
        }
    }
    m_commands.generateOutputAct->setEnabled(m_views.canGenerateOutput);
    // toggled() also fires when code calls setChecked(), so a state set by the program reaches the
    // tree just as a click does. triggered() would miss that.
    QObject::connect(m_commands.compactTreeAct, &QAction::toggled, m_views.tree, &SkinTree::setCompactMode);
    QObject::connect(m_commands.propertiesSoloAct, &QAction::toggled, m_views.properties,
                     &SkinProperties::setSoloMode);
    // Show Actions and Show Modifiers hold no state, so they listen to triggered(). Both start
    // disabled by their rows, and a disabled action does not trigger from a click or its shortcut.
    QObject::connect(m_commands.showActionsAct, &QAction::triggered, m_views.properties,
                     &SkinProperties::slotShowActions);
    QObject::connect(m_commands.showModifiersAct, &QAction::triggered, m_views.properties,
                     &SkinProperties::slotShowModifiers);
    // The row makes the action checkable but leaves it off, so the starting state is set here,
    // once the loop has stored the pointer.
    m_commands.liveUpdateOnSaveAct->setChecked(true);

    // cleanChanged() comes when the stack reaches or leaves its clean step. The window is the
    // context object, so the connection ends with it; the lambda holds the host's address and not
    // this, so the host must stay alive as long as the connection.
    QObject::connect(m_views.undoStack, &QUndoStack::cleanChanged, &m_host.editorWindow(),
                     [host = &m_host] { host->setSkinEditorTitle(); });
    // indexChanged() comes on a push as well as on undo and redo, so one connection covers steps
    // in both directions.
    QObject::connect(m_views.undoStack, &QUndoStack::indexChanged, &m_host.editorWindow(),
                     [host = &m_host] { host->slotUndoStackChanged(); });
}

// Lays the finished actions from m_commands out in menus. A submenu is made when the walk meets
// the first row of its place, which puts it between the right neighbours. At the end the actions
// are also added to the window itself, so their shortcuts do not hang on the menu bar alone. A
// menu's actions() lists direct entries and not those of its submenus, so the submenus are named
// there one by one; the recent files menu, still empty, is not among them.
void SkinWindowActions::createMenus()
{
    static const SubmenuRow submenus[] = {
        {R::RecentFiles, R::File, QT_TR_NOOP("Recent Files"), &SkinWindowCommands::recentFilesMenu, false},
        {R::Align, R::Edit, QT_TR_NOOP("Align Elements"), &SkinWindowCommands::alignMenu, true},
        {R::Distribute, R::Edit, QT_TR_NOOP("Distribute Elements"), &SkinWindowCommands::distributeMenu, true},
        {R::Center, R::Edit, QT_TR_NOOP("Center Elements in Canvas"), &SkinWindowCommands::centerMenu, true},
        {R::MatchSize, R::Edit, QT_TR_NOOP("Match Size of Elements"), &SkinWindowCommands::matchSizeMenu, true},
        {R::State, R::View, QT_TR_NOOP("State"), &SkinWindowCommands::stateMenu, false},
        {R::Background, R::View, QT_TR_NOOP("Canvas Background Color"), &SkinWindowCommands::backgroundMenu, false},
    };
    SkinWindowCommands &c = m_commands;
    c.menuBar = new QMenuBar(&m_host.editorWindow());
    c.menuBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    c.fileMenu = c.menuBar->addMenu(tr("&File"));
    c.editMenu = c.menuBar->addMenu(tr("&Edit"));
    c.elementsMenu = c.menuBar->addMenu(tr("E&lements"));
    c.toolsMenu = c.menuBar->addMenu(tr("&Tools"));
    c.viewMenu = c.menuBar->addMenu(tr("&View"));
    c.helpMenu = c.menuBar->addMenu(tr("&Help"));
    // Says where the rows of a place go. It starts with the top menus and grows as submenus are
    // made, so a place missing here means either a submenu not made yet or no menu at all.
    QMap<R::Place, QMenu *> menus{{R::File, c.fileMenu},   {R::Edit, c.editMenu}, {R::Elements, c.elementsMenu},
                                  {R::Tools, c.toolsMenu}, {R::View, c.viewMenu}, {R::Help, c.helpMenu}};

    // Number of element tools passed so far, and so the position in toolActions of the next one.
    int tool = 0;
    for (const R &row : commandTable()) {
        QMenu *menu = menus.value(row.place);
        bool separator = row.separatorBefore;
        // Top Edges of Align shows the path: its separator goes into Edit, then Align Elements is
        // added there, disabled, and remembered under its place. Vertical Centers finds the menu
        // at once, and the separator of Left Edges falls inside the submenu. The first Distribute
        // row has no separator, so its submenu follows Align directly.
        if (!menu) {
            const SubmenuRow *sub = std::find_if(std::begin(submenus), std::end(submenus),
                                                 [&row](const SubmenuRow &s) { return s.place == row.place; });
            // Preview as mobile and the translations folder entry end here. The test has to come
            // before sub is read, since the end pointer refers to no row.
            if (sub == std::end(submenus))
                continue; // not in a menu: a tool bar widget shows it
            QMenu *parent = menus.value(sub->parent);
            if (separator)
                parent->addSeparator();
            // Used up in the parent menu; without this the submenu would get a separator above its
            // first entry too.
            separator = false;
            menu = parent->addMenu(tr(sub->title));
            if (sub->startsDisabled)
                menu->setEnabled(false);
            c.*(sub->member) = menu;
            menus.insert(row.place, menu);
        }
        // Has to come after the submenu code: the recent files row has no action, but its submenu
        // must still be made, empty, below a separator in File.
        if (row.make == R::NoAction)
            continue;
        if (separator)
            menu->addSeparator();
        // A row without a member is an element tool here, so its action comes from toolActions.
        // The conditional reads at(tool) for those rows alone, which matters at Add Sound: 20
        // tools have gone by, tool is 20, and the last valid position is 19.
        menu->addAction(row.member ? c.*(row.member) : c.toolActions.at(tool));
        tool += row.elementTool;
    }

    // The window's own shortcuts work wherever the focus is inside it.
    for (QMenu *menu : {c.fileMenu, c.editMenu, c.toolsMenu, c.viewMenu, c.helpMenu, c.alignMenu, c.distributeMenu,
                        c.centerMenu, c.matchSizeMenu, c.stateMenu, c.backgroundMenu, c.elementsMenu})
        m_host.editorWindow().addActions(menu->actions());
}

// Words the two commands by what they would do next to the active element: a locked one offers
// Unlock in Canvas, a visible one Hide in Canvas. It needs the actions from createActions().
// Without a model or an active element the texts stay as they were.
void SkinWindowActions::slotUpdateActionTexts()
{
    const SkinElementSPtr active = m_views.skinModel ? m_views.skinModel->activeElement() : SkinElementSPtr();
    if (!active)
        return;
    m_commands.lockAct->setText(active->guiLock ? tr("Unlock in Canvas") : tr("Lock in Canvas"));
    m_commands.hideAct->setText(active->guiHide ? tr("Unhide in Canvas") : tr("Hide in Canvas"));
}

// Cut and copy are one call in the controller, told apart by the flag: true for cut, false for
// copy. The controller is used without a test here and in copy(), paste() and addSound(), so it
// must be set first.
void SkinWindowActions::cut()
{
    m_views.skinController->slotCutCopy(true);
}

void SkinWindowActions::copy()
{
    m_views.skinController->slotCutCopy(false);
}

void SkinWindowActions::paste()
{
    m_views.skinController->slotPaste();
}

void SkinWindowActions::addSound()
{
    m_views.skinController->slotAddSound();
    m_host.editorWindow().raise();
}

// Does not itself undo or redo, but updates the model's bounds and announces the change.
// createUndoAction() connects the action to the stack before the wiring callback sees it, and Qt
// runs slots in the order they were connected, so a handler put on triggered() there finds the
// step already done.
void SkinWindowActions::slotUndoRedo()
{
    // Comes before changed(), so that listeners read the new bounds and not those from before the
    // step.
    m_views.skinModel->updateContentBounds();
    emit m_views.skinModel->changed();
}

// Passes the change on to the host and keeps no state of its own.
void SkinWindowActions::slotUndoStackChanged()
{
    m_host.skinChanged();
}
