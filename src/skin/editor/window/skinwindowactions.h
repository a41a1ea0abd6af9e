#pragma once
// SkinWindowActions: every command of the skin editor window, one action
// each, made from one command table (its key from the shortcut registry by
// the row's id, or Qt's standard keys), and the menus and the element tool
// palette laid out from the same table; the clipboard and undo commands
// that follow the window's focus.

#include "skineditortools.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class DialogSkin2;
class FhGlobalShortcuts;
class QAction;
class SkinWindowHost;
struct SkinWindowCommands;
struct SkinWindowPanes;
struct SkinWindowViews;

// One command of the window. The rows are in menu order; a row's place is
// the menu, submenu or tool bar widget that shows it.
struct SkinWindowCommandRow
{
    enum Place {
        NoPlace,
        File,
        RecentFiles,
        Edit,
        Align,
        Distribute,
        Center,
        MatchSize,
        Elements,
        Tools,
        View,
        State,
        Background,
        Help,
        PreviewMenu,
        TranslationsButton,
    };
    // How the action comes to be: a new one, or one Qt already keeps; or
    // none, for a row that only places its (empty) submenu.
    enum Make { NewAction, UndoOfStack, RedoOfStack, ToolBarToggle, NoAction };

    // The field it fills; none for an element tool (one of the list).
    QAction *SkinWindowCommands::*member = nullptr;
    Place place = NoPlace;
    // A separator before it; the first row of a submenu puts it before the
    // submenu in the parent menu.
    bool separatorBefore = false;
    const char *text = nullptr;
    // The registry id its key is read from.
    const char *shortcutId = nullptr;
    const char *icon = nullptr;
    const char *statusTip = nullptr;
    // What triggering it runs: a command of the window, or else a function
    // of the window (a command that answers, or one of the controller). The
    // window connects them (SkinWindowActions only makes the actions).
    void (DialogSkin2::*command)() = nullptr;
    void (*run)(DialogSkin2 &) = nullptr;
    // The platform's key where the registry gives none; all the platform's
    // keys, always, with `allStandardKeys`.
    QKeySequence::StandardKey standardKey = QKeySequence::UnknownKey;
    bool allStandardKeys = false;
    bool checkable = false;
    bool enabled = true;
    Make make = NewAction;
    // The title while `alternate` holds (a pane already detached).
    const char *alternateText = nullptr;
    bool (*alternate)(const SkinWindowPanes &) = nullptr;
    // An element tool: checkable, one of the tool group, shown in the
    // palette with its tip; `paletteGroup` labels the group it opens,
    // `paletteSeparator` puts a separator before it.
    bool elementTool = false;
    SkinEditorTools::ElementTool tool = SkinEditorTools::ToolSelect;
    const char *toolTip = nullptr;
    const char *paletteGroup = nullptr;
    bool paletteSeparator = false;
};

class SkinWindowActions
{
    // The window's texts keep its translation context.
    Q_DECLARE_TR_FUNCTIONS(DialogSkin2)
public:
    SkinWindowActions(SkinWindowHost &host, const SkinWindowViews &views, const SkinWindowPanes &panes,
                      SkinWindowCommands &commands)
        : m_host(host)
        , m_views(views)
        , m_panes(panes)
        , m_commands(commands)
    {
    }
    // Connects one made action to what its row runs.
    using Wire = std::function<void(QAction *, const SkinWindowCommandRow &)>;

    // The command table, in menu order.
    static const QList<SkinWindowCommandRow> &commandTable();
    // The tool of the element tool action at `index` of the palette.
    static SkinEditorTools::ElementTool toolOfAction(int index);
    static QIcon resourceIcon(const QString &path);
    // Every action of the table, keys read from `registry` (none without
    // one), each handed to `wire`.
    void createActions(const FhGlobalShortcuts *registry, const Wire &wire);
    // The menu bar and its menus with the actions in the table's order.
    void createMenus();
    void slotUpdateActionTexts();
    void cut();
    void copy();
    void paste();
    // A sound added by the controller; the window comes back to the front.
    void addSound();
    void slotUndoRedo();
    void slotUndoStackChanged();

private:
    QAction *makeAction(const SkinWindowCommandRow &row, const FhGlobalShortcuts *registry);

    SkinWindowHost &m_host;
    const SkinWindowViews &m_views;
    const SkinWindowPanes &m_panes;
    SkinWindowCommands &m_commands;
};
