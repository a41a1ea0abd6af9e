// The project window's commands: one QAction per row of the action table,
// their registry keys, the menu bar, the main tool bar and its narrow-window
// folding, and the "Open Windows" menu.

#include "fhwindowactions.h"

#include "dlgpanomainwindow.h"

#include "fhapplicationservices.h"
#include "fhdefaultshortcuts.h"
#include "fhglobalshortcuts.h"
#include "fhpanoprojectcontroller.h"
#include "fhsettings.h"
#include "fhwindowapplication.h"
#include "mainwindowresources.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QResizeEvent>
#include <QToolBar>
#include <QUndoStack>

namespace {

// What an action runs, typed: a missing command fails the build.
using Command = void (*)(DlgPanoMainWindow &);

// Turns the table's shortcut title column into ActionRow::hasRegistryId: a row with a title has a
// registry entry under its key, a row with a null title has none.
constexpr bool present(const char *text) { return text != nullptr; }

// One row of the action table. The fields are filled by position from FH_MAIN_ACTION below, so a
// field added or moved here needs the same change in that macro. The macro drops the key text and
// key code columns; shortcuts come from the registry or from createActions().
struct ActionRow
{
    const char *key; // registry id, or the English text for actions without one
    const char *text;
    const char *icon;
    const char *statusTip;
    const char *place; // the menu it sits in; null for none
    bool group;        // a separator before it in its menu
    Command slot;      // null for none
    bool hasRegistryId;
    bool checkable;
};

// The one action table (fhmainactions.h), in menu order; the rest of each
// action's state is set below.
const ActionRow actionTable[] = {
#define FH_COMMAND(member) [](DlgPanoMainWindow &w) { w.member(); }
#define FH_NO_COMMAND nullptr
#define FH_MAIN_ACTION(id, text, icon, statusTip, place, group, keyText, keyCode, shortcutTitle, command, checkable)   \
    {id, text, icon, statusTip, place, group, command, present(shortcutTitle), checkable},
#include "fhmainactions.h"
#undef FH_MAIN_ACTION
#undef FH_NO_COMMAND
#undef FH_COMMAND
};

// The key of the one row that createActions() treats apart, both for its text and for its parent.
const char generateOutputKey[] = "Main_GenerateOutput";

// The actions whose tool tip carries the status text too.
bool tipAlsoToolTip(const QString &key)
{
    return key == QLatin1String("Main_NewProject") || key == QLatin1String("Main_OpenProject") ||
           key == QLatin1String("Main_ImportPanotour") || key == QLatin1String("Main_SaveProject");
}

// Ids whose registry entry needs a key of the record's kind.
QKeySequence registryKeys(const FhGlobalShortcuts &registry, const QString &id)
{
    // An id the registry does not know yields an empty sequence, and setting that on an action
    // leaves it without a key.
    const FhShortcut *record = registry.entry(id);
    if (!record)
        return {};
    // Records of this kind hold a single key code, where 0 means no key; the other kinds hold a
    // whole sequence.
    if (record->kind == FhShortcut::KeyAction)
        return record->key ? QKeySequence(record->key) : QKeySequence();
    return record->sequence;
}

} // namespace

// Builds one action as a child of the window and files it in the shared command set under its key.
// Keys must be unique: a second action under the same key would replace the first in the map,
// while the first lived on as a child of the window.
QAction *FhWindowActions::makeAction(const QString &key, const QString &text, const QString &icon,
                                     const QString &statusTip, Command command, const QString &registryId,
                                     bool checkable)
{
    auto *action = new QAction(text, &m_window);
    if (!icon.isEmpty())
        action->setIcon(QIcon(icon));
    if (!statusTip.isEmpty()) {
        // The other actions keep Qt's default tool tip, which is made from the action's text.
        if (tipAlsoToolTip(key))
            action->setToolTip(statusTip);
        action->setStatusTip(statusTip);
    }
    action->setCheckable(checkable);
    // Qt's default role guesses from the text and may move an entry into the macOS application
    // menu. Switching that off for every action leaves the choice to createActions(), which gives
    // three of them a role.
    action->setMenuRole(QAction::NoRole);
    // addActionsShortcuts() reads this property back. It is empty for actions without a registry
    // entry, which marks them as keeping their fixed keys.
    action->setProperty("registryId", registryId);
    // The window is the context object, so the connection ends with it. The lambda also uses this
    // object, which therefore has to exist for as long as actions can be triggered.
    if (command)
        QObject::connect(action, &QAction::triggered, &m_window, [this, command] { command(m_window); });
    m_commands.actions.insert(key, action);
    return action;
}

// Makes every action and sets the state the table does not carry. It has to run before
// addActionsShortcuts(), createMenus() and createToolbar(), which all work on actions that exist
// already.
void FhWindowActions::createActions()
{
    initMainWindowResources();
    for (const ActionRow &row : actionTable) {
        const QString key = QLatin1String(row.key);
        // The text of Generate Output stays English in every interface
        // language; its tip does not.
        const bool generate = key == QLatin1String(generateOutputKey);
        QAction *made =
            makeAction(key, generate ? QString::fromLatin1(row.text) : DlgPanoMainWindow::tr(row.text),
                       QLatin1String(row.icon), row.statusTip ? DlgPanoMainWindow::tr(row.statusTip) : QString(),
                       row.slot, row.hasRegistryId ? key : QString(), row.checkable);
        // Once it has no parent, this action is not found by findChildren() on the window;
        // addActionsShortcuts() adds it from the map for that reason.
        if (generate) {
            // Not a child: deleted with the window all the same.
            made->setParent(nullptr);
            QObject::connect(&m_window, &QObject::destroyed, made, &QObject::deleteLater);
        }
    }

    // The roles come after the loop because makeAction() sets NoRole on each action, and before
    // createMenus() because macOS takes a role into account only if it is set before the action
    // enters the menu bar.
    m_window.action(QStringLiteral("Main_Settings"))->setMenuRole(QAction::PreferencesRole);
    m_window.action(QStringLiteral("About Halvora"))->setMenuRole(QAction::AboutRole);
    m_window.action(QStringLiteral("Main_ExitApplication"))->setMenuRole(QAction::QuitRole);
    // The application object lives above this library, behind its interface.
    if (FhWindowApplication *app = FhWindowApplication::instance()) {
        QObject::connect(m_window.action(QStringLiteral("About Halvora")), &QAction::triggered, &m_window,
                         [app] { app->openAbout(); });
        QObject::connect(m_window.action(QStringLiteral("Main_Updates")), &QAction::triggered, &m_window,
                         [app] { app->versionCheckManual(); });
    }

    // The position in this list is the tool's index in toolActions, and ToolSelect indexes the
    // same array. Reordering the keys would therefore tie the tool numbers to other actions.
    const char *toolKeys[9] = {"Main_ElementPanorama",     "Main_ElementPatches",     "Main_ElementPointHotspots",
                               "Main_ElementPolyHotspots", "Main_ElementSounds",      "Main_ElementImages",
                               "Main_ElementVideos",       "Main_ElementWebElements", "Main_ElementLensFlare"};
    for (int i = 0; i < 9; ++i)
        m_commands.toolActions[i] = m_window.action(QLatin1String(toolKeys[i]));
    m_commands.toolActions[ToolSelect]->setChecked(true);

    // Without a stack undoAction and redoAction stay null, and createMenus() leaves them out of
    // the Edit menu. With one, Qt keeps their text and enabled state in step with the stack.
    if (QUndoStack *stack = m_window.dockController()->undoStack()) {
        m_commands.undoAction = stack->createUndoAction(&m_window, QString());
        m_commands.redoAction = stack->createRedoAction(&m_window, QString());
        m_commands.undoAction->setIcon(QIcon(QStringLiteral(":/images/actions/undo.png")));
        m_commands.redoAction->setIcon(QIcon(QStringLiteral(":/images/actions/redo.png")));
        m_commands.undoAction->setShortcuts(QKeySequence::Undo);
        m_commands.redoAction->setShortcuts(fhRedoKeys());
        QObject::connect(stack, &QUndoStack::indexChanged, &m_window, &DlgPanoMainWindow::undoRedo);
    }

    // The stored number is the index into loopKeys: 0 repeats the current one, 1 all, 2 is off. A
    // stored 2 thus checks only Main_AnimationRepeatOff.
    // FhWindowAnimationMenu::slotAnimationRepeat() writes the same numbers, so both places must
    // change together.
    const int repeat = FhSettings::value(FhSettingKeys::animation::repeat);
    const char *loopKeys[3] = {"Main_AnimationRepeatCurrent", "Main_AnimationRepeatAll", "Main_AnimationRepeatOff"};
    for (int i = 0; i < 3; ++i)
        m_window.action(QLatin1String(loopKeys[i]))->setChecked(repeat == i);
    m_commands.loopGroup = new QActionGroup(&m_window);
    m_commands.loopGroup->setExclusive(true);
    for (const char *key : loopKeys)
        m_commands.loopGroup->addAction(m_window.action(QLatin1String(key)));
    // The group's triggered signal comes from a user's choice and not from setChecked(), so
    // restoring the stored mode above does not write the setting again.
    QObject::connect(m_commands.loopGroup, &QActionGroup::triggered, &m_window,
                     &DlgPanoMainWindow::slotAnimationRepeat);

    // These start disabled. FhWindowAnimationMenu works out their state later: mute in
    // enableVideoPanoActions(), the two toggles in initAnimationMenu().
    for (const char *key : {"Main_AnimationMute", "Main_AnimationToggleProjections", "Main_AnimationToggleAdditional"})
        m_window.action(QLatin1String(key))->setEnabled(false);

    // Fixed keys for the start. addActionsShortcuts() must run after this, as it replaces the key
    // of each action that has a registry id; in the opposite order these lines would overwrite the
    // user's keys.
    m_window.action(QStringLiteral("Main_Help"))->setShortcut(QKeySequence::HelpContents);
    m_window.action(QStringLiteral("Select All"))->setShortcut(QKeySequence::SelectAll);
    m_window.action(QStringLiteral("Deselect"))->setShortcut(QKeySequence::Deselect);
    m_window.action(QStringLiteral("Main_AnimationMute"))->setShortcut(QKeySequence(DlgPanoMainWindow::tr("Ctrl+M")));
    m_window.action(QStringLiteral("Main_ElementWebElements"))->setShortcut(QKeySequence(QStringLiteral("W")));
}

// Works in two passes: first every action with a registry id takes its registry key, then the
// fixed platform keys are checked against the result. setShortcut() replaces what an action had
// before, so the method can run again after the registry has changed.
void FhWindowActions::addActionsShortcuts()
{
    const FhGlobalShortcuts &registry = m_window.shortcutRegistry();
    for (QAction *a : std::as_const(m_commands.actions)) {
        // Actions without an id are skipped, since setting an empty sequence would wipe the keys
        // given in createActions().
        const QString id = a->property("registryId").toString();
        if (!id.isEmpty())
            a->setShortcut(registryKeys(registry, id));
    }
    // The platform keys of the fixed actions give way to the registry's
    // (Deselect is Ctrl+Shift+A on Linux, the default of "Add Panorama(s)").
    QList<QAction *> all = m_window.findChildren<QAction *>();
    // Adds the actions that are not children of the window, such as Generate Output. The test
    // keeps those already found from being listed twice.
    for (QAction *a : std::as_const(m_commands.actions))
        if (!all.contains(a))
            all.append(a);
    // Each call passes the full platform list for its command, not the keys the action holds at
    // that moment, which an earlier run may have shortened.
    fhYieldTakenKeys(m_window.action(QStringLiteral("Select All")), QKeySequence::keyBindings(QKeySequence::SelectAll),
                     all);
    fhYieldTakenKeys(m_window.action(QStringLiteral("Deselect")), QKeySequence::keyBindings(QKeySequence::Deselect),
                     all);
    fhYieldTakenKeys(m_commands.undoAction, QKeySequence::keyBindings(QKeySequence::Undo), all);
    fhYieldTakenKeys(m_commands.redoAction, fhRedoKeys(), all);
}

// Picks the rows whose place equals the given one exactly. A call for "Animation" therefore does
// not take the rows of "Animation/Loop"; each submenu needs a call of its own. Rows with a null
// place end up in no menu.
void FhWindowActions::fillMenu(QMenu *menu, const char *place, const QMap<QString, std::function<void()>> &after)
{
    for (const ActionRow &row : actionTable) {
        if (!row.place || qstrcmp(row.place, place) != 0)
            continue;
        // A group row that comes first in an empty menu gets no separator. In the Edit menu, undo
        // and redo may already be there, so the first group row is set off from them.
        if (row.group && !menu->isEmpty())
            menu->addSeparator();
        const QString key = QLatin1String(row.key);
        menu->addAction(m_window.action(key));
        // Runs straight after the row's entry, so whatever it adds lands between this row and the
        // next. A key missing from the map gives an empty function, which tests false.
        if (const auto extra = after.value(key))
            extra();
    }
}

// Builds the menu bar from left to right. Submenus are not table rows, so they are hung in by
// callbacks keyed to the row they follow; such a row has to exist in that menu's place, or its
// submenu is never made.
void FhWindowActions::createMenus()
{
    QMenuBar *bar = m_window.menuBar();

    m_commands.fileMenu = bar->addMenu(DlgPanoMainWindow::tr("&File"));
    // The callback runs while fillMenu() is working, when fileMenu is already set. This puts
    // Recent Projects directly below the entry for saving the project's assets.
    fillMenu(m_commands.fileMenu, "File", {{QStringLiteral("Main_SaveProjectAssets"), [this] {
                                                m_commands.recentProjectsMenu = m_commands.fileMenu->addMenu(
                                                    DlgPanoMainWindow::tr("Recent Projects"));
                                            }}});

    m_commands.editMenu = bar->addMenu(DlgPanoMainWindow::tr("&Edit"));
    if (m_commands.undoAction)
        m_commands.editMenu->addAction(m_commands.undoAction);
    if (m_commands.redoAction)
        m_commands.editMenu->addAction(m_commands.redoAction);
    fillMenu(m_commands.editMenu, "Edit");

    m_commands.elementsMenu = bar->addMenu(DlgPanoMainWindow::tr("E&lements"));
    fillMenu(m_commands.elementsMenu, "Elements");

    m_commands.toolsMenu = bar->addMenu(DlgPanoMainWindow::tr("&Tools"));
    fillMenu(m_commands.toolsMenu, "Tools");

    m_commands.tourMenu = bar->addMenu(DlgPanoMainWindow::tr("T&our"));
    // The submenu has no row and so no group flag, which is why the callback adds the separator
    // itself. It then calls fillMenu() again for the submenu's own place, inside the outer pass
    // over the table.
    fillMenu(m_commands.tourMenu, "Tour", {{QStringLiteral("Main_MasterNode"), [this] {
                                                m_commands.tourMenu->addSeparator();
                                                m_commands.automaticLinkingMenu = m_commands.tourMenu->addMenu(
                                                    QIcon(QStringLiteral(":/images/link.png")),
                                                    DlgPanoMainWindow::tr("Automatic Linking"));
                                                fillMenu(m_commands.automaticLinkingMenu, "Tour/Automatic Linking");
                                            }}});

    m_commands.animationMenu = bar->addMenu(DlgPanoMainWindow::tr("&Animation"));
    // Which entries are usable depends on the open dock and its clip, so their state is worked out
    // again each time the menu opens.
    QObject::connect(m_commands.animationMenu, &QMenu::aboutToShow, &m_window, &DlgPanoMainWindow::initAnimationMenu);
    // The Loop submenu is filled once and not kept. The Add Track and Remove Track submenus are
    // kept in the command set, because they start empty and are filled anew at each opening.
    const auto loopAndTracks = [this] {
        fillMenu(m_commands.animationMenu->addMenu(DlgPanoMainWindow::tr("Loop")), "Animation/Loop");
        m_commands.animationMenu->addSeparator();
        m_commands.addTrackMenu = m_commands.animationMenu->addMenu(QIcon(QStringLiteral(":/images/actions/add.png")),
                                                                    DlgPanoMainWindow::tr("Add Track"));
        QObject::connect(m_commands.addTrackMenu, &QMenu::aboutToShow, &m_window,
                         &DlgPanoMainWindow::initAnimationAddTracksMenu);
        m_commands.removeTrackMenu = m_commands.animationMenu->addMenu(
            QIcon(QStringLiteral(":/images/actions/remove.png")), DlgPanoMainWindow::tr("Remove Track"));
        QObject::connect(m_commands.removeTrackMenu, &QMenu::aboutToShow, &m_window,
                         &DlgPanoMainWindow::initAnimationRemoveTracksMenu);
    };
    const auto overlays = [this] {
        m_commands.animationMenu->addSeparator();
        m_commands.frameOverlaysMenu = m_commands.animationMenu->addMenu(DlgPanoMainWindow::tr("Frame Overlays"));
        QObject::connect(m_commands.frameOverlaysMenu, &QMenu::aboutToShow, &m_window,
                         &DlgPanoMainWindow::initViewerOverlaysMap);
        QMenu *overlayColors = m_commands.animationMenu->addMenu(DlgPanoMainWindow::tr("Overlay Colors"));
        // This submenu has no field in the command set, so the name is what tells it apart; it is
        // set before the window fills in the colours.
        overlayColors->setObjectName(QStringLiteral("overlayColors"));
        m_window.initViewerOverlayColors();
    };
    // Both callbacks run within this call: loop and tracks after the End entry, overlays after the
    // Mute entry, with the table rows in between keeping their order.
    fillMenu(m_commands.animationMenu, "Animation",
             {{QStringLiteral("Main_AnimationEnd"), loopAndTracks}, {QStringLiteral("Main_AnimationMute"), overlays}});

    m_commands.cloudMenu = bar->addMenu(DlgPanoMainWindow::tr("&Cloud"));
    fillMenu(m_commands.cloudMenu, "Cloud");
    // Log Out offers itself only while someone is signed in.
    QObject::connect(m_commands.cloudMenu, &QMenu::aboutToShow, &m_window, [this] {
        // Asked at each opening, as the sign-in can change while the window is open. Without an
        // application object the entry is disabled.
        FhWindowApplication *app = FhWindowApplication::instance();
        if (QAction *logOut = m_window.action(QStringLiteral("Main_CloudLogout")))
            logOut->setEnabled(app && app->cloudSignedIn());
    });

    m_commands.windowMenu = bar->addMenu(DlgPanoMainWindow::tr("&Window"));
    m_commands.windowArrangementsMenu = m_commands.windowMenu->addMenu(DlgPanoMainWindow::tr("Window Arrangements"));
    // The saved entries belong to the arrangements part, so they are requested through the seam.
    // windowArrangementsMenu is set before this runs, and the entries follow the Standard one.
    const auto savedArrangements = [this] { m_seam.addSavedArrangements(); };
    fillMenu(m_commands.windowArrangementsMenu, "Window/Window Arrangements",
             {{QStringLiteral("Main_WindowStateStandard"), savedArrangements}});
    m_window.updateWindowStateDelete();
    QObject::connect(m_commands.windowArrangementsMenu, &QMenu::aboutToShow, &m_window,
                     &DlgPanoMainWindow::updateWindowStateDelete);
    fillMenu(m_commands.windowMenu, "Window",
             {{QStringLiteral("Main_ViewerSettings"), [this] {
                   m_commands.windowMenu->addSeparator();
                   m_commands.openWindowsMenu = m_commands.windowMenu->addMenu(DlgPanoMainWindow::tr("Open Windows"));
                   QObject::connect(m_commands.openWindowsMenu, &QMenu::aboutToShow, &m_window,
                                    &DlgPanoMainWindow::initOpenWindowsMap);
               }}});

    bar->addSeparator();
    m_commands.helpMenu = bar->addMenu(DlgPanoMainWindow::tr("&Help"));
    fillMenu(m_commands.helpMenu, "Help");

    // Comes after the File menu has been filled, because that step creates recentProjectsMenu.
    m_window.updateRecentFiles();
}

// Lays out the bar in four captioned groups, in the order of the calls below. createActions() must
// have run, since each button is one of its actions.
void FhWindowActions::createToolbar()
{
    auto a = [this](const char *key) { return m_window.action(QLatin1String(key)); };
    m_commands.mainToolBar = new QToolBar(DlgPanoMainWindow::tr("Main Tool Bar"), &m_window);
    // QMainWindow's saveState() and restoreState() recognise a tool bar by its object name, so
    // changing it would cut the bar off from layouts saved earlier.
    m_commands.mainToolBar->setObjectName(QStringLiteral("maintoolbar"));
    m_commands.mainToolBar->setAllowedAreas(Qt::TopToolBarArea);
    m_commands.mainToolBar->setMovable(false);
    // A starting size only; windowResized() sets the size that suits the window's width.
    m_commands.mainToolBar->setIconSize(QSize(50, 50));
    m_window.addToolBar(Qt::TopToolBarArea, m_commands.mainToolBar);

    QFont font;
    font.setPointSize(10);
    font.setWeight(QFont::Bold);
    const QString color = m_window.palette().color(QPalette::Link).name();
    const QString first = QStringLiteral("QLabel{ margin-right: 5px; color:%1}").arg(color);
    const QString others = QStringLiteral("QLabel{ margin-left: 25px; margin-right: 5px; color:%1}").arg(color);
    const QString texts[4] = {DlgPanoMainWindow::tr("Input:"), DlgPanoMainWindow::tr("Edit:"),
                              DlgPanoMainWindow::tr("View:"), DlgPanoMainWindow::tr("Tools:")};
    for (int i = 0; i < 4; ++i) {
        m_commands.captionLabels[i] = new QLabel(texts[i], m_commands.mainToolBar);
        m_commands.captionLabels[i]->setFont(font);
        // The first caption stands at the left edge and needs no left margin; the other three get
        // 25 pixels to part them from the group before.
        m_commands.captionLabels[i]->setStyleSheet(i == 0 ? first : others);
        m_commands.captionLabels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_commands.mainToolBar->addWidget(m_commands.captionLabels[0]);
    m_commands.mainToolBar->addAction(a("Main_Input"));
    m_commands.mainToolBar->addSeparator();
    m_commands.mainToolBar->addWidget(m_commands.captionLabels[1]);
    for (const char *key :
         {"Main_Properties", "Main_TourBrowser", "Main_TourMap", "Main_Output", "Main_StreetView", "Main_Animation"})
        m_commands.mainToolBar->addAction(a(key));
    m_commands.mainToolBar->addSeparator();
    m_commands.mainToolBar->addWidget(m_commands.captionLabels[2]);
    for (const char *key : {"Main_Overview", "Main_ListView", "Main_History", "Main_ViewerSettings"})
        m_commands.mainToolBar->addAction(a(key));
    // An empty widget that takes up all spare width and so pushes the Tools group to the right end
    // of the bar.
    auto *spacer = new QWidget(m_commands.mainToolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_commands.mainToolBar->addWidget(spacer);
    m_commands.mainToolBar->addWidget(m_commands.captionLabels[3]);
    for (const char *key : {"Main_SkinEditor", "Main_CloudBrowser", "Main_QuickShare"})
        m_commands.mainToolBar->addAction(a(key));
}

void FhWindowActions::windowResized()
{
    // A resize can arrive before createToolbar() has run; there is nothing to adjust then.
    if (!m_commands.mainToolBar)
        return;
    const FhApplicationServices *services = FhApplicationServices::instance();
    const int w = m_window.width();
    // A width of 1599 gives 32 pixel icons and 1600 gives 50. The small icons setting overrides
    // both with 24 at any width.
    int icon = w < 1600 ? 32 : 50;
    if (services && services->useSmallIcons())
        icon = 24;
    m_commands.mainToolBar->setIconSize(QSize(icon, icon));
    const QString texts[4] = {DlgPanoMainWindow::tr("Input:"), DlgPanoMainWindow::tr("Edit:"),
                              DlgPanoMainWindow::tr("View:"), DlgPanoMainWindow::tr("Tools:")};
    // Captions are emptied rather than removed, so the widgets keep their places and get their
    // text back once the window is wide enough. At exactly the threshold width they are shown. The
    // order must match that in createToolbar().
    for (int i = 0; i < 4; ++i)
        m_commands.captionLabels[i]->setText(w < m_window.captionThresholdWidth() ? QString() : texts[i]);
}

void FhWindowActions::initOpenWindowsMap()
{
    // Has to happen before the menu is cleared: QMenu::clear() deletes the actions the menu owns,
    // which would leave the map's keys pointing at deleted objects.
    for (QAction *entry : m_commands.openWindowsMap.keys())
        entry->deleteLater();
    m_commands.openWindowsMap.clear();
    m_commands.openWindowsMenu->clear();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // Hidden windows are left out, and so are those without a title, whose entry would be
        // blank.
        if (!widget->isVisible() || widget->windowTitle().isEmpty())
            continue;
        // The title as the title bar shows it: the "[*]" placeholder filled.
        QString title = widget->windowTitle();
        // A title "Tour[*]" becomes "Tour*" with unsaved changes and "Tour" without.
        title.replace(QStringLiteral("[*]"), widget->isWindowModified() ? QStringLiteral("*") : QString());
        auto *entry = new QAction(title, m_commands.openWindowsMenu);
        QObject::connect(entry, &QAction::triggered, &m_window, &DlgPanoMainWindow::openWindowSelected);
        // The map holds a guarded pointer, which turns null if the window is deleted while its
        // entry still stands in the menu.
        m_commands.openWindowsMap.insert(entry, widget);
        m_commands.openWindowsMenu->addAction(entry);
    }
}

void FhWindowActions::openWindowSelected(QObject *sender)
{
    auto *entry = qobject_cast<QAction *>(sender);
    // A sender that is not an action, an unknown entry and a window deleted since all give null
    // here, and nothing happens.
    if (QWidget *target = m_commands.openWindowsMap.value(entry)) {
        target->activateWindow();
        target->raise();
    }
}
