// The project window's commands: one QAction per row of the action table,
// their registry keys, the menu bar, the main tool bar and its narrow-window
// folding, and the "Open Windows" menu.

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

// The shortcut title doubles as the sign of a registry record: a row whose title is null gets
// hasRegistryId false, and addActionsShortcuts then leaves its keys alone.
constexpr bool present(const char *text) { return text != nullptr; }

// One row as plain literals. The text and status tip are still untranslated here; createActions
// runs them through tr() when the window builds its actions, so the table does not depend on the
// interface language.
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
#define FH_MAIN_ACTION(id, text, icon, statusTip, place, group, keyText, keyCode, shortcutTitle, command, checkable) \
    {id, text, icon, statusTip, place, group, command, present(shortcutTitle), checkable},
#include "fhmainactions.h"
#undef FH_MAIN_ACTION
#undef FH_NO_COMMAND
#undef FH_COMMAND
};

const char generateOutputKey[] = "Main_GenerateOutput";

// The actions whose tool tip carries the status text too.
bool tipAlsoToolTip(const QString &key)
{
    return key == QLatin1String("Main_NewProject") || key == QLatin1String("Main_OpenProject") ||
           key == QLatin1String("Main_SaveProject");
}

// Ids whose registry entry needs a key of the record's kind.
QKeySequence registryKeys(const FhGlobalShortcuts &registry, const QString &id)
{
    // An id without a record gives an empty sequence, and setting that on an action removes the
    // key it had.
    const FhShortcut *record = registry.entry(id);
    if (!record)
        return {};
    // A KeyAction record holds one key code, with 0 for no key; records of other kinds carry a
    // complete sequence.
    if (record->kind == FhShortcut::KeyAction)
        return record->key ? QKeySequence(record->key) : QKeySequence();
    return record->sequence;
}

} // namespace

// Builds one action, wires its command and files it in m_actions under its key, where the menus,
// the tool bar and the shortcut code look it up. An empty registryId marks an action whose
// shortcut does not come from the registry.
QAction *DlgPanoMainWindow::makeAction(const QString &key, const QString &text, const QString &icon,
                                       const QString &statusTip, Command command, const QString &registryId,
                                       bool checkable)
{
    auto *action = new QAction(text, this);
    if (!icon.isEmpty())
        action->setIcon(QIcon(icon));
    if (!statusTip.isEmpty()) {
        // The other actions keep Qt's default tool tip, which is made from the action's text.
        if (tipAlsoToolTip(key))
            action->setToolTip(statusTip);
        action->setStatusTip(statusTip);
    }
    action->setCheckable(checkable);
    // Qt's default role guesses from the text and may move an entry into the application menu on
    // macOS. NoRole turns that off; createActions then gives real roles to the three actions that
    // need one.
    action->setMenuRole(QAction::NoRole);
    action->setProperty("registryId", registryId);
    // Rows without a command get no connection here; About and Updates, for example, may also be
    // connected in createActions. With the window as context object, the connection ends when the
    // window goes.
    if (command)
        connect(action, &QAction::triggered, this, [this, command] { command(*this); });
    m_actions.insert(key, action);
    return action;
}

// Has to run before createMenus, createToolbar and addActionsShortcuts, since all three look up
// actions made here. The first loop builds the table's actions; the rest adds state that the table
// has no column for.
void DlgPanoMainWindow::createActions()
{
    initMainWindowResources();
    for (const ActionRow &row : actionTable) {
        const QString key = QLatin1String(row.key);
        // The text of Generate Output stays English in every interface
        // language; its tip does not.
        const bool generate = key == QLatin1String(generateOutputKey);
        QAction *made = makeAction(key, generate ? QString::fromLatin1(row.text) : tr(row.text),
                                   QLatin1String(row.icon), row.statusTip ? tr(row.statusTip) : QString(), row.slot,
                                   row.hasRegistryId ? key : QString(), row.checkable);
        if (generate) {
            // Not a child: deleted with the window all the same.
            made->setParent(nullptr);
            connect(this, &QObject::destroyed, made, &QObject::deleteLater);
        }
    }

    // These replace the NoRole set by makeAction. The lookups are used unchecked, so the keys must
    // stay equal to those in the action table.
    action(QStringLiteral("Main_Settings"))->setMenuRole(QAction::PreferencesRole);
    action(QStringLiteral("About Halvora"))->setMenuRole(QAction::AboutRole);
    action(QStringLiteral("Main_ExitApplication"))->setMenuRole(QAction::QuitRole);
    // The application object lives above this library, behind its interface.
    if (FhWindowApplication *app = FhWindowApplication::instance()) {
        connect(action(QStringLiteral("About Halvora")), &QAction::triggered, this, [app] { app->openAbout(); });
        connect(action(QStringLiteral("Main_Updates")), &QAction::triggered, this,
                [app] { app->versionCheckManual(); });
    }

    // The position in this list is the index into toolActions, and ToolSelect indexes the same
    // array. Reordering the keys without the matching constants would check the wrong tool.
    const char *toolKeys[9] = {"Main_ElementPanorama", "Main_ElementPatches", "Main_ElementPointHotspots",
                               "Main_ElementPolyHotspots", "Main_ElementSounds", "Main_ElementImages",
                               "Main_ElementVideos", "Main_ElementWebElements", "Main_ElementLensFlare"};
    for (int i = 0; i < 9; ++i)
        toolActions[i] = action(QLatin1String(toolKeys[i]));
    toolActions[ToolSelect]->setChecked(true);

    // The stack keeps the text and enabled state of both actions up to date. They are not entered
    // in m_actions, so the registry loop in addActionsShortcuts passes them by and the menus reach
    // them through the members.
    if (QUndoStack *stack = controller->undoStack()) {
        undoAction = stack->createUndoAction(this, QString());
        redoAction = stack->createRedoAction(this, QString());
        undoAction->setIcon(QIcon(QStringLiteral(":/images/actions/undo.png")));
        redoAction->setIcon(QIcon(QStringLiteral(":/images/actions/redo.png")));
        undoAction->setShortcuts(QKeySequence::Undo);
        redoAction->setShortcuts(fhRedoKeys());
        connect(stack, &QUndoStack::indexChanged, this, &DlgPanoMainWindow::undoRedo);
    }

    // The stored number is the index into loopKeys: 0 checks repeat current, 1 repeat all, 2
    // repeat off. Any other value leaves all three unchecked.
    const int repeat = FhSettings::value(FhSettingKeys::animation::repeat);
    const char *loopKeys[3] = {"Main_AnimationRepeatCurrent", "Main_AnimationRepeatAll", "Main_AnimationRepeatOff"};
    for (int i = 0; i < 3; ++i)
        action(QLatin1String(loopKeys[i]))->setChecked(repeat == i);
    loopGroup = new QActionGroup(this);
    loopGroup->setExclusive(true);
    for (const char *key : loopKeys)
        loopGroup->addAction(action(QLatin1String(key)));
    // The group's triggered signal answers to the user's choice and not to setChecked, so
    // restoring the stored mode above does not call the slot.
    connect(loopGroup, &QActionGroup::triggered, this, &DlgPanoMainWindow::slotAnimationRepeat);

    for (const char *key : {"Main_AnimationMute", "Main_AnimationToggleProjections", "Main_AnimationToggleAdditional"})
        action(QLatin1String(key))->setEnabled(false);

    // Fixed keys, set before the registry is read. Where one of these actions also has a registry
    // id, addActionsShortcuts replaces the key given here.
    action(QStringLiteral("Main_Help"))->setShortcut(QKeySequence::HelpContents);
    action(QStringLiteral("Select All"))->setShortcut(QKeySequence::SelectAll);
    action(QStringLiteral("Deselect"))->setShortcut(QKeySequence::Deselect);
    action(QStringLiteral("Main_AnimationMute"))->setShortcut(QKeySequence(tr("Ctrl+M")));
    action(QStringLiteral("Main_ElementWebElements"))->setShortcut(QKeySequence(QStringLiteral("W")));
}

// Gives the registered actions their keys from the registry, then lets the actions with platform
// keys give up those that are taken. Needs the actions and the undo pair from createActions.
void DlgPanoMainWindow::addActionsShortcuts()
{
    const FhGlobalShortcuts &registry = shortcutRegistry();
    for (QAction *a : std::as_const(m_actions)) {
        const QString id = a->property("registryId").toString();
        // Without this test an action that has no registry id would be given an empty sequence and
        // lose the fixed key set in createActions.
        if (!id.isEmpty())
            a->setShortcut(registryKeys(registry, id));
    }
    // The platform keys of the fixed actions give way to the registry's
    // (Deselect is Ctrl+Shift+A on Linux, the default of "Add Panorama(s)").
    QList<QAction *> all = findChildren<QAction *>();
    // The search above finds children of the window, among them undo, redo and the saved
    // arrangements. Generate Output has no parent, so it gets into the list through m_actions.
    for (QAction *a : std::as_const(m_actions))
        if (!all.contains(a))
            all.append(a);
    // These calls come after the registry loop because the list must already carry the registry's
    // keys when they are compared.
    fhYieldTakenKeys(action(QStringLiteral("Select All")), QKeySequence::keyBindings(QKeySequence::SelectAll), all);
    fhYieldTakenKeys(action(QStringLiteral("Deselect")), QKeySequence::keyBindings(QKeySequence::Deselect), all);
    fhYieldTakenKeys(undoAction, QKeySequence::keyBindings(QKeySequence::Undo), all);
    fhYieldTakenKeys(redoAction, fhRedoKeys(), all);
}

// Adds the rows of one place to the menu in table order. The map names actions that need something
// extra behind them: its function runs right after that action is added, which is how submenus get
// between rows.
void DlgPanoMainWindow::fillMenu(QMenu *menu, const char *place, const QMap<QString, std::function<void()>> &after)
{
    for (const ActionRow &row : actionTable) {
        // The whole place must match, so filling "Tour" does not pull in the rows of
        // "Tour/Automatic Linking".
        if (!row.place || qstrcmp(row.place, place) != 0)
            continue;
        // A group that would open the menu gets no separator. In the Edit menu undo and redo are
        // already there, so a first row with the group mark does get one.
        if (row.group && !menu->isEmpty())
            menu->addSeparator();
        const QString key = QLatin1String(row.key);
        menu->addAction(action(key));
        // A key that is not in the map yields an empty function, which tests false.
        if (const auto extra = after.value(key))
            extra();
    }
}

// Builds the menu bar from left to right. The functions handed to fillMenu run during that call,
// so the submenu members they set are ready when it returns.
void DlgPanoMainWindow::createMenus()
{
    QMenuBar *bar = menuBar();

    fileMenu = bar->addMenu(tr("&File"));
    fillMenu(fileMenu, "File",
             {{QStringLiteral("Main_SaveProjectAssets"),
               [this] { recentProjectsMenu = fileMenu->addMenu(tr("Recent Projects")); }}});

    editMenu = bar->addMenu(tr("&Edit"));
    // Both pointers are tested because createActions makes the pair only when the controller has
    // an undo stack.
    if (undoAction)
        editMenu->addAction(undoAction);
    if (redoAction)
        editMenu->addAction(redoAction);
    fillMenu(editMenu, "Edit");

    elementsMenu = bar->addMenu(tr("E&lements"));
    fillMenu(elementsMenu, "Elements");

    toolsMenu = bar->addMenu(tr("&Tools"));
    fillMenu(toolsMenu, "Tools");

    tourMenu = bar->addMenu(tr("T&our"));
    fillMenu(tourMenu, "Tour", {{QStringLiteral("Main_MasterNode"), [this] {
                                     tourMenu->addSeparator();
                                     automaticLinkingMenu = tourMenu->addMenu(
                                         QIcon(QStringLiteral(":/images/link.png")), tr("Automatic Linking"));
                                     fillMenu(automaticLinkingMenu, "Tour/Automatic Linking");
                                 }}});

    animationMenu = bar->addMenu(tr("&Animation"));
    connect(animationMenu, &QMenu::aboutToShow, this, &DlgPanoMainWindow::initAnimationMenu);
    // Runs behind Main_AnimationEnd. The Loop entries come from the table, while the two track
    // menus are filled by their slots each time they are about to open.
    const auto loopAndTracks = [this] {
        fillMenu(animationMenu->addMenu(tr("Loop")), "Animation/Loop");
        animationMenu->addSeparator();
        addTrackMenu = animationMenu->addMenu(QIcon(QStringLiteral(":/images/actions/add.png")), tr("Add Track"));
        connect(addTrackMenu, &QMenu::aboutToShow, this, &DlgPanoMainWindow::initAnimationAddTracksMenu);
        removeTrackMenu =
            animationMenu->addMenu(QIcon(QStringLiteral(":/images/actions/remove.png")), tr("Remove Track"));
        connect(removeTrackMenu, &QMenu::aboutToShow, this, &DlgPanoMainWindow::initAnimationRemoveTracksMenu);
    };
    const auto overlays = [this] {
        animationMenu->addSeparator();
        frameOverlaysMenu = animationMenu->addMenu(tr("Frame Overlays"));
        connect(frameOverlaysMenu, &QMenu::aboutToShow, this, &DlgPanoMainWindow::initViewerOverlaysMap);
        QMenu *overlayColors = animationMenu->addMenu(tr("Overlay Colors"));
        // No member keeps this menu, so the object name is what identifies it, and it is set
        // before initViewerOverlayColors runs.
        overlayColors->setObjectName(QStringLiteral("overlayColors"));
        initViewerOverlayColors();
    };
    fillMenu(animationMenu, "Animation",
             {{QStringLiteral("Main_AnimationEnd"), loopAndTracks}, {QStringLiteral("Main_AnimationMute"), overlays}});

    cloudMenu = bar->addMenu(tr("&Cloud"));
    fillMenu(cloudMenu, "Cloud");
    // Log Out offers itself only while someone is signed in.
    connect(cloudMenu, &QMenu::aboutToShow, this, [this] {
        // Asked anew at each opening; without an application object the entry is disabled too.
        FhWindowApplication *app = FhWindowApplication::instance();
        if (QAction *logOut = action(QStringLiteral("Main_CloudLogout")))
            logOut->setEnabled(app && app->cloudSignedIn());
    });

    windowMenu = bar->addMenu(tr("&Window"));
    windowArrangementsMenu = windowMenu->addMenu(tr("Window Arrangements"));
    const auto savedArrangements = [this] {
        const QStringList saved = FhSettings::items(FhSettingKeys::mainwindow::savedWindowStates);
        for (const QString &name : saved) {
            // The arrangement the window keeps for itself.
            if (name == QLatin1String("__fhsw_tmp"))
                continue;
            auto *entry = new QAction(name, this);
            connect(entry, &QAction::triggered, this, &DlgPanoMainWindow::savedWindowStateSelected);
            windowArrangementsMenu->addAction(entry);
            // The number is the count of actions once the entry is in, separators included. With
            // one action ahead of it, the first saved arrangement gets Alt+2 and the next Alt+3.
            entry->setShortcut(QKeySequence(tr("Alt+%1").arg(windowArrangementsMenu->actions().size())));
            savedArrangementActions.append(entry);
        }
        // Rows that follow Main_WindowStateStandard in the table land below this separator, apart
        // from the saved arrangements.
        arrangementsSeparator = windowArrangementsMenu->addSeparator();
    };
    fillMenu(windowArrangementsMenu, "Window/Window Arrangements",
             {{QStringLiteral("Main_WindowStateStandard"), savedArrangements}});
    updateWindowStateDelete();
    connect(windowArrangementsMenu, &QMenu::aboutToShow, this, &DlgPanoMainWindow::updateWindowStateDelete);
    fillMenu(windowMenu, "Window", {{QStringLiteral("Main_ViewerSettings"), [this] {
                                         windowMenu->addSeparator();
                                         openWindowsMenu = windowMenu->addMenu(tr("Open Windows"));
                                         connect(openWindowsMenu, &QMenu::aboutToShow, this,
                                                 &DlgPanoMainWindow::initOpenWindowsMap);
                                     }}});

    bar->addSeparator();
    helpMenu = bar->addMenu(tr("&Help"));
    fillMenu(helpMenu, "Help");

    // Comes last because the Recent Projects submenu first exists once the File menu is filled.
    updateRecentFiles();
}

void DlgPanoMainWindow::createToolbar()
{
    auto a = [this](const char *key) { return action(QLatin1String(key)); };
    mainToolBar = new QToolBar(tr("Main Tool Bar"), this);
    // QMainWindow identifies tool bars by object name when it saves and restores its state, so a
    // new name would lose the stored layout.
    mainToolBar->setObjectName(QStringLiteral("maintoolbar"));
    mainToolBar->setAllowedAreas(Qt::TopToolBarArea);
    mainToolBar->setMovable(false);
    mainToolBar->setIconSize(QSize(50, 50));
    addToolBar(Qt::TopToolBarArea, mainToolBar);

    QFont font;
    font.setPointSize(10);
    font.setWeight(QFont::Bold);
    const QString color = palette().color(QPalette::Link).name();
    const QString first = QStringLiteral("QLabel{ margin-right: 5px; color:%1}").arg(color);
    const QString others = QStringLiteral("QLabel{ margin-left: 25px; margin-right: 5px; color:%1}").arg(color);
    const QString texts[4] = {tr("Input:"), tr("Edit:"), tr("View:"), tr("Tools:")};
    for (int i = 0; i < 4; ++i) {
        captionLabels[i] = new QLabel(texts[i], mainToolBar);
        captionLabels[i]->setFont(font);
        captionLabels[i]->setStyleSheet(i == 0 ? first : others);
        captionLabels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    mainToolBar->addWidget(captionLabels[0]);
    mainToolBar->addAction(a("Main_Input"));
    mainToolBar->addSeparator();
    mainToolBar->addWidget(captionLabels[1]);
    for (const char *key :
         {"Main_Properties", "Main_TourBrowser", "Main_TourMap", "Main_Output", "Main_StreetView", "Main_Animation"})
        mainToolBar->addAction(a(key));
    mainToolBar->addSeparator();
    mainToolBar->addWidget(captionLabels[2]);
    for (const char *key : {"Main_Overview", "Main_ListView", "Main_History", "Main_ViewerSettings"})
        mainToolBar->addAction(a(key));
    // The expanding empty widget takes up the free width and pushes the Tools group to the right
    // edge.
    auto *spacer = new QWidget(mainToolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    mainToolBar->addWidget(spacer);
    mainToolBar->addWidget(captionLabels[3]);
    for (const char *key : {"Main_SkinEditor", "Main_CloudBrowser", "Main_QuickShare"})
        mainToolBar->addAction(a(key));
}

void DlgPanoMainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The window can be resized before createToolbar has run; the caption labels are made there
    // too, so this one test covers both.
    if (!mainToolBar)
        return;
    const FhApplicationServices *services = FhApplicationServices::instance();
    const int w = width();
    // A width of 1599 gives 32 pixel icons and 1600 gives 50; the small icon setting overrules
    // both with 24.
    int icon = w < 1600 ? 32 : 50;
    if (services && services->useSmallIcons())
        icon = 24;
    mainToolBar->setIconSize(QSize(icon, icon));
    const QString texts[4] = {tr("Input:"), tr("Edit:"), tr("View:"), tr("Tools:")};
    // Narrow windows blank the captions instead of hiding the labels, so the full text can be put
    // back on the next resize.
    for (int i = 0; i < 4; ++i)
        captionLabels[i]->setText(w < captionThresholdWidth ? QString() : texts[i]);
}

void DlgPanoMainWindow::initOpenWindowsMap()
{
    // Must come before the menu is cleared: the menu owns these entries and deletes them in
    // clear(), after which the map's keys could not be used.
    for (QAction *entry : openWindowsMap.keys())
        entry->deleteLater();
    openWindowsMap.clear();
    openWindowsMenu->clear();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // Hidden windows and those without a title, which popups and tool tips usually are, get no
        // entry.
        if (!widget->isVisible() || widget->windowTitle().isEmpty())
            continue;
        // The title as the title bar shows it: the "[*]" placeholder filled.
        QString title = widget->windowTitle();
        // A title "Garden[*]" becomes "Garden*" while the window has unsaved changes and "Garden"
        // otherwise.
        title.replace(QStringLiteral("[*]"), widget->isWindowModified() ? QStringLiteral("*") : QString());
        auto *entry = new QAction(title, openWindowsMenu);
        connect(entry, &QAction::triggered, this, &DlgPanoMainWindow::openWindowSelected);
        openWindowsMap.insert(entry, widget);
        openWindowsMenu->addAction(entry);
    }
}

void DlgPanoMainWindow::openWindowSelected()
{
    // Relies on being called through an entry's signal. Without such a sender the lookup finds no
    // window and nothing happens.
    auto *entry = qobject_cast<QAction *>(sender());
    if (QWidget *target = openWindowsMap.value(entry)) {
        target->activateWindow();
        target->raise();
    }
}
