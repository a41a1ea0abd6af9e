/*
 * Fills the shortcut registry with the program's actions, their default keys, translated titles,
 * categories and scopes. The data sits in static tables holding untranslated texts;
 * registerDefaultShortcuts walks them in the order main menu, viewer, skin editor. The main menu
 * and skin editor tables share one template function, which works out the key from a text or a
 * code, while the viewer's rows carry a plain key and are added directly. Texts are translated
 * during the call, so a translator has to be installed before it for its language to appear in the
 * registry.
 */
#include "fhdefaultshortcuts.h"

#include "fhglobalshortcuts.h"

#include <QCoreApplication>

namespace {

// A sequence action: its default is a key text (translated in the title's
// context, so a translation may change it), a bare key code, or none.
struct SequenceRow
{
    // Names the action in the registry. It is passed on untranslated, so it stays the same in
    // every interface language, unlike the title. It has to be Latin-1 text.
    const char *id;
    // Wins over keyCode when both are given. Null means that there is no key text, and the code is
    // looked at next.
    const char *keyText;
    // Read only when keyText is null, and 0 then means no default key. The skin editor's rows
    // leave it at 0 throughout and use key texts or nothing.
    int keyCode;
    // Null takes the whole row out of the registration, whatever its other fields hold. It is
    // stored untranslated and looked up in the same context as keyText.
    const char *title;
};

// An action whose default is a fixed key that translations cannot change. Unlike SequenceRow it
// has no form for "no key" or "left out": registration adds each row as it stands.
struct KeyRow
{
    const char *id;
    // A Qt key code, handed to the registry as a number without building a QKeySequence first.
    int key;
    // Looked up in the "Viewer" context, which must match the one in the table's QT_TRANSLATE_NOOP
    // marks. It must not be null, since no check precedes its use.
    const char *title;
};

// This text has two uses: it is translated as the category's name, and it is itself the
// translation context of the main menu's key texts and titles. Changing the wording here therefore
// also changes where those are looked up, and a text not found there comes out untranslated.
const char mainCategory[] = QT_TRANSLATE_NOOP("Shortcut Category", "Main Menu");
// Used for the category's name alone; the titles of the viewer's rows name their context
// separately at the call.
const char viewerCategory[] = QT_TRANSLATE_NOOP("Shortcut Category", "Viewer");
// Has to stay equal to the context written in the marks of skinRows, because it is passed on as
// the context for their key texts and titles. With a different text here the marked translations
// would not be found.
const char skinCategory[] = QT_TRANSLATE_NOOP("Shortcut Category", "Skin Editor");

// The main menu's rows come from the window's action table: an action
// without a shortcut title has no registry id and is left out.
const SequenceRow mainRows[] = {
#define FH_MAIN_ACTION(id, text, icon, statusTip, place, group, keyText, keyCode, shortcutTitle, command, checkable) \
    {id, keyText, keyCode, shortcutTitle},
#include "fhmainactions.h"
#undef FH_MAIN_ACTION
};

// These are single keys without a modifier. They are registered in the same scope as the main
// menu's rows, so a new key here should not repeat one used there.
const KeyRow viewerRows[] = {
    {"Viewer_SetNorth", Qt::Key_N, QT_TRANSLATE_NOOP("Viewer", "Set North")},
    {"Viewer_Level", Qt::Key_L, QT_TRANSLATE_NOOP("Viewer", "Level")},
    {"Viewer_TurnAround", Qt::Key_Z, QT_TRANSLATE_NOOP("Viewer", "Turn Around")},
};

// "SkinEditor_ElementScrollArea" has no default: sharing "Ctrl+R" with
// "SkinEditor_ElementRectangle" in one window made the key ambiguous, so
// neither action fired.
const SequenceRow skinRows[] = {
    {"SkinEditor_NewFile", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+N"), 0, QT_TRANSLATE_NOOP("Skin Editor", "New File")},
    {"SkinEditor_OpenFile", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+O"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Open File")},
    {"SkinEditor_SaveFile", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+S"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Save File")},
    {"SkinEditor_SaveAsFile", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+S"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Save As File")},
    {"SkinEditor_CloseWindow", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+W"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Close Window")},
    {"SkinEditor_NewWindow", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+N"), 0, QT_TRANSLATE_NOOP("Skin Editor", "New Window")},
    {"SkinEditor_Find", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+F"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Find")},
    {"SkinEditor_FindWarnings", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Alt+F"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Find Warnings")},
    {"SkinEditor_FindElementUsage", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Find Element Usage")},
    {"SkinEditor_RenameElement", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Rename Element")},
    {"SkinEditor_HideCanvas", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+H"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Hide In Canvas")},
    {"SkinEditor_LockCanvas", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+L"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Lock In Canvas")},
    {"SkinEditor_RevealCanvas", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Reveal In Canvas")},
    {"SkinEditor_RevealTree", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Reveal In Tree")},
    {"SkinEditor_ExpandElement", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+E"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Expand Element")},
    {"SkinEditor_AlignTop", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Align Top Edges")},
    {"SkinEditor_AlignVertCenter", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Align Vertical Center")},
    {"SkinEditor_AlignBottom", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Align Bottom Edges")},
    {"SkinEditor_AlignLeft", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Align Left Edges")},
    {"SkinEditor_AlignHorCenter", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Align Horizontal Center")},
    {"SkinEditor_AlignRight", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Align Right Edges")},
    {"SkinEditor_DistributeTop", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Distribute Top Edges")},
    {"SkinEditor_DistributeVertCenter", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Distribute Vertical Center")},
    {"SkinEditor_DistributeBottom", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Distribute Bottom Edges")},
    {"SkinEditor_DistributeLeft", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Distribute Left Edges")},
    {"SkinEditor_DistributeHorCenter", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Distribute Horizontal Center")},
    {"SkinEditor_DistributeRight", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Distribute Right Edges")},
    {"SkinEditor_CenterHorizontal", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Center Horizontal")},
    {"SkinEditor_CenterVertical", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Center Vertical")},
    {"SkinEditor_MatchWidth", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Match Width")},
    {"SkinEditor_MatchHeight", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Match Height")},
    {"SkinEditor_MatchBoth", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Match Both")},
    {"SkinEditor_ComponentSkin", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Component From Skin")},
    {"SkinEditor_ComponentSelection", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Component From Selection")},
    {"SkinEditor_ZoomIn", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl++"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Zoom In")},
    {"SkinEditor_ZoomOut", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+-"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Zoom Out")},
    {"SkinEditor_ZoomFit", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+0"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Zoom Fit")},
    {"SkinEditor_Zoom100", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+1"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Zoom 100%")},
    {"SkinEditor_OffCanvas", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+O"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Show Off-Canvas Elements")},
    {"SkinEditor_SnapGrid", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+G"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Snap To Grid")},
    {"SkinEditor_SnapGuides", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+U"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Snap To Guides")},
    {"SkinEditor_ToggleToolbar", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Toggle Toolbar")},
    {"SkinEditor_DetachTree", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Alt+T"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Detach Tree View")},
    {"SkinEditor_DetachProperties", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Alt+P"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Detach Properties View")},
    {"SkinEditor_ToggleProperties", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Tab"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Toggle Properties View")},
    {"SkinEditor_ToggleTree", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+Tab"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Toggle Tree View")},
    {"SkinEditor_CompactTree", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+T"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Compact Tree View")},
    {"SkinEditor_PropertiesSolo", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+P"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Properties Solo Mode")},
    {"SkinEditor_ShowActions", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+A"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Show Actions")},
    {"SkinEditor_ShowModifiers", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+M"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Show Modifiers")},
    {"SkinEditor_StateNormal", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "State Normal")},
    {"SkinEditor_StateHover", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "State Mouse Over")},
    {"SkinEditor_StateActive", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "State Selected")},
    {"SkinEditor_LiveUpdateOnSave", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Live Update On Save Only")},
    {"SkinEditor_RaiseMainWindow", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Alt+K"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Bring Main Window Forward")},
    {"SkinEditor_BgWhite", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Background White")},
    {"SkinEditor_BgBlack", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Background Black")},
    {"SkinEditor_BgGray", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Background Gray")},
    {"SkinEditor_BgCustom", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Background Custom")},
    {"SkinEditor_LivePreview", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+L"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Live Preview")},
    {"SkinEditor_Help", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Help")},
    {"SkinEditor_SupportPackage", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Support Package")},
    {"SkinEditor_ColorTool", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+C"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Color Tool")},
    {"SkinEditor_Translations", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Generate Translations Template")},
    {"SkinEditor_Components", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Shift+X"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Components Toolbox")},
    {"SkinEditor_GenerateOutput", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Alt+G"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Generate Output")},
    {"SkinEditor_ElementSelect", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+Q"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Element Select")},
    {"SkinEditor_ElementContainer", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+K"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Element Container")},
    {"SkinEditor_ElementRectangle", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+R"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Element Rectangle")},
    {"SkinEditor_ElementText", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+T"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Element Text")},
    {"SkinEditor_ElementImage", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+I"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Element Image")},
    {"SkinEditor_ElementButton", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+B"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Element Button")},
    {"SkinEditor_ElementSvg", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+G"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Element SVG")},
    {"SkinEditor_ElementLottie", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Element Lottie Animation")},
    {"SkinEditor_ElementPdf", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Element PDF")},
    {"SkinEditor_ElementExternal", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+E"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Element External")},
    {"SkinEditor_ElementNodeImage", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Element Node Image")},
    {"SkinEditor_ElementScrollArea", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Element Scroll Area")},
    {"SkinEditor_ElementCloner", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Element Cloner")},
    {"SkinEditor_ElementTimer", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Element Timer")},
    {"SkinEditor_ElementHotspot", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+P"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Element Hotspot")},
    {"SkinEditor_ElementMarker", QT_TRANSLATE_NOOP("Skin Editor", "Ctrl+M"), 0, QT_TRANSLATE_NOOP("Skin Editor", "Element Marker")},
    {"SkinEditor_ElementMap", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Element Map")},
    {"SkinEditor_ElementVideo", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Element Video")},
    {"SkinEditor_ElementSeekbar", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Element Seekbar")},
    {"SkinEditor_ElementCode", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Element Code")},
    {"SkinEditor_Sound", nullptr, 0, QT_TRANSLATE_NOOP("Skin Editor", "Sound")},
};

// Taking the table by reference lets the compiler work out N, so a row can be added without
// keeping a count or an end mark. The context argument serves twice, as the category's source text
// and as the context of the rows' own texts. The scope is the same for the whole table.
template <size_t N>
void registerSequenceRows(FhGlobalShortcuts &registry, const SequenceRow (&rows)[N], const char *context,
                          const QString &scope)
{
    // QT_TRANSLATE_NOOP only marks a text for the translation tools and leaves it as it is; the
    // lookup happens here. The category has a context of its own, "Shortcut Category", so "Skin
    // Editor" as a category can be translated apart from the texts inside the "Skin Editor"
    // context.
    const QString category = QCoreApplication::translate("Shortcut Category", context);
    for (const SequenceRow &row : rows) {
        // Must come before the id is used: a row without a title has no id either, and would
        // otherwise be registered under an empty one.
        if (!row.title)
            continue;
        // Stays empty when the row has neither a key text nor a code. Such an action is still
        // registered, just without a default: "SkinEditor_RenameElement", with null and 0, arrives
        // with its title, category and scope and an empty sequence.
        QKeySequence sequence;
        // The text is translated first and parsed second. NativeText makes Qt accept modifier
        // names in the interface language, so a translation may write them its own way. Without a
        // translation the source text comes back: "Ctrl+N" gives Ctrl with N, and "Ctrl++" gives
        // Ctrl with the plus key.
        if (row.keyText)
            sequence = QKeySequence(QCoreApplication::translate(context, row.keyText), QKeySequence::NativeText);
        else if (row.keyCode)
            sequence = QKeySequence(row.keyCode);
        // For "SkinEditor_NewFile" this passes the id as it stands, the sequence from "Ctrl+N",
        // "New File" translated in "Skin Editor", and the category translated in "Shortcut
        // Category". The registry receives finished strings, so a language change after this call
        // does not reach them from here.
        registry.addShortcut(QString::fromLatin1(row.id), sequence, QCoreApplication::translate(context, row.title),
                             category, scope);
    }
}

} // namespace

// Adds to the registry it is given and keeps no reference to it. The tables are constant, so a
// further call would pass the same ids again, with texts in the language active at that time.
void registerDefaultShortcuts(FhGlobalShortcuts &registry)
{
    registerSequenceRows(registry, mainRows, mainCategory, FhShortcutScopes::mainViewer);
    // Translated once ahead of the loop, since the viewer's rows share the category.
    const QString viewer = QCoreApplication::translate("Shortcut Category", viewerCategory);
    // These rows bypass the template function because it expects SequenceRow; the category and
    // scope it would supply are passed by hand.
    for (const KeyRow &row : viewerRows)
        registry.addShortcut(QString::fromLatin1(row.id), row.key, QCoreApplication::translate("Viewer", row.title),
                             viewer, FhShortcutScopes::mainViewer);
    // The skin editor has a scope of its own, kept apart from the one shared by the main menu and
    // the viewer. Within skinRows a default key has to stay unique, as two actions on one key in
    // the same window block each other.
    registerSequenceRows(registry, skinRows, skinCategory, FhShortcutScopes::skinEditor);
}
