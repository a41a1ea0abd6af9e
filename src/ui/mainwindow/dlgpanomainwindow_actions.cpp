// The project window's commands: one QAction per row of the action table,
// their registry keys, the menu bar, the main tool bar and its narrow-window
// folding, and the "Open Windows" menu.

#include "dlgpanomainwindow.h"

#include "fhapplicationservices.h"
#include "fhdefaultshortcuts.h"
#include "fhglobalshortcuts.h"
#include "fhpanoprojectcontroller.h"
#include "fhwindowapplication.h"
#include "mainwindowresources.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QResizeEvent>
#include <QSettings>
#include <QToolBar>
#include <QUndoStack>

namespace {

// What an action runs, typed: a missing command fails the build.
using Command = void (*)(DlgPanoMainWindow &);
#define ON(member) [](DlgPanoMainWindow &w) { w.member(); }

struct ActionRow
{
    const char *key; // registry id, or the English text for actions without one
    const char *text;
    const char *icon;
    const char *statusTip;
    Command slot; // null for none
    bool hasRegistryId;
    bool checkable;
};

// The table in menu order; the rest of each action's state is set below.
const ActionRow actionTable[] = {
    // File
    {"Main_NewProject", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "&New Project"), ":/images/filenew.png",
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Create a new project"), ON(newFile), true, false},
    {"Main_OpenProject", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "&Open Project..."), ":/images/project_open.png",
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Open project"), ON(openFile), true, false},
    {"Main_SaveProject", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "&Save"), ":/images/filesave.png",
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Save project"), ON(saveFile), true, false},
    {"Main_SaveProjectAs", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Save Project As..."), ":/images/filesaveas.png",
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Save project with a different name"), ON(saveAsFile), true, false},
    {"Main_SaveProjectAssets", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Save Project with Assets..."), nullptr,
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Save project with all assets to a folder"), ON(saveWithAssets), true,
     false},
    {"Main_AddPanorama", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Add Panorama(s)..."), nullptr,
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Add panorama(s) to the current project."), ON(addPanoramas), true,
     false},
    {"Main_AddProject", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Add Project..."), nullptr,
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Add other project to the current project."), ON(addProject), true,
     false},
    {"Main_SaveDefault", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Save as Default"), nullptr,
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Save the current settings as default."), ON(saveAsDefault), true,
     false},
    {"Main_ResetDefault", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Reset Default"), nullptr,
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Reset current default settings to the system default settings."),
     ON(deleteDefault), true, false},
    {"Main_SaveDroplet", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Save as Droplet..."), nullptr,
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Save as a Droplet."), ON(saveAsDroplet), true, false},
    {"Main_Settings", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Settings..."), ":/images/actions/tool.png", nullptr,
     ON(openSettings), true, false},
    {"Main_ExitApplication", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "E&xit"), ":/images/exit.png",
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Exit the application."), ON(close), true, false},
    // Edit (Undo and Redo come from the undo stack)
    {"Main_GoDefaultView", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Go to Default View"), nullptr, nullptr,
     ON(goToDefaultView), true, false},
    {"Main_SetDefaultView", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Set Default View"), nullptr, nullptr,
     ON(setDefaultView), true, false},
    {"Select All", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Select All"), nullptr, nullptr, ON(selectAll), false,
     false},
    {"Deselect", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Deselect"), nullptr, nullptr, ON(deselect), false, false},
    // Elements
    {"Main_ElementPanorama", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Panorama"), ":/images/Tool_Select.png", nullptr,
     ON(selectPanoramaElement), true, true},
    {"Main_ElementPatches", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Patches"), ":/images/Tool_Patches.png", nullptr,
     ON(selectPanoramaElement), true, true},
    {"Main_ElementPointHotspots", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Point Hotspots"),
     ":/images/Tool_PointHS.png", nullptr, ON(selectPanoramaElement), true, true},
    {"Main_ElementPolyHotspots", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Polygon Hotspots"),
     ":/images/Tool_PolyHS.png", nullptr, ON(selectPanoramaElement), true, true},
    {"Main_ElementSounds", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Sounds"), ":/images/Tool_Sounds.png", nullptr,
     ON(selectPanoramaElement), true, true},
    {"Main_ElementImages", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Images"), ":/images/Tool_Images.png", nullptr,
     ON(selectPanoramaElement), true, true},
    {"Main_ElementVideos", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Videos"), ":/images/Tool_Videos.png", nullptr,
     ON(selectPanoramaElement), true, true},
    {"Main_ElementWebElements", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Web Elements"),
     ":/images/Tool_WebElements.png", nullptr, ON(selectPanoramaElement), true, true},
    {"Main_ElementLensFlare", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Lens Flares"), ":/images/Tool_Lensflares.png",
     nullptr, ON(selectPanoramaElement), true, true},
    // Tools ("Generate Output" is made apart: it is never translated)
    {"Main_SkinEditor", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Skin Editor"), ":/images/Toolbar_SkinEditor.png",
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Launch the skin editor."), [](DlgPanoMainWindow &w) { w.openSkinEditor(false); }, true, false},
    {"Main_SkinEditorOutput", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Skin Editor (Current Output)"),
     ":/images/Toolbar_SkinEditor.png",
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Launch the skin editor for the current output."),
     ON(openOutputSkinEditor), true, false},
    {"Main_QuickShare", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Quick Share"), ":/images/Toolbar_QuickShare.png",
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Quick Share."), ON(openQuickShare), true, false},
    {"Main_WebServer", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Integrated Web Server"),
     ":/images/Toolbar_WebServer.png", nullptr, ON(openWebServer), true, false},
    // Tour
    {"Main_NextPano", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Next Panorama"), ":/images/actions/next.png",
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Switch to next pano"), ON(nextPano), true, false},
    {"Main_PreviousPano", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Previous Panorama"),
     ":/images/actions/previous.png", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Switch to previous pano"),
     ON(previousPano), true, false},
    {"Add Panorama", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Add Panorama"), ":/images/actions/add.png",
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Add panorama to tour"), ON(addPanoramas), false, false},
    {"Main_MasterNode", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Edit Master Node"), ":/images/copy.png", nullptr,
     ON(slotEditMasterNode), true, false},
    {"Main_LinkSequential", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Sequential"), nullptr, nullptr,
     ON(slotLinkNodesSequential), true, false},
    {"Main_LinkClosest", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Closest Nodes"), nullptr, nullptr,
     ON(slotLinkNodesSpanningTree), true, false},
    {"Main_LinkFromCurrent", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "From Current Node"), nullptr, nullptr,
     ON(slotLinkNodesFromCurrent), true, false},
    {"Main_LinkComplete", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Complete"), nullptr, nullptr,
     ON(slotLinkNodesComplete), true, false},
    {"Main_RemoveLinks", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Remove All Links"), nullptr, nullptr,
     ON(slotRemoveLinks), true, false},
    // Animation
    {"Main_AnimationPlayPause", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Play/Pause"), ":/images/playback_play.png",
     nullptr, ON(slotAnimationPlayback), true, false},
    {"Main_AnimationBegin", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Begin"), ":/images/playback_begin.png", nullptr,
     ON(slotAnimationPlayback), true, false},
    {"Main_AnimationEnd", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "End"), ":/images/playback_end.png", nullptr,
     ON(slotAnimationPlayback), true, false},
    {"Main_AnimationRepeatCurrent", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Current Clip"), nullptr, nullptr,
     nullptr, true, true},
    {"Main_AnimationRepeatAll", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "All Clips"), nullptr, nullptr, nullptr, true,
     true},
    {"Main_AnimationRepeatOff", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Off"), nullptr, nullptr, nullptr, true, true},
    {"Main_AnimationMute", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Mute"), ":/images/mute.png", nullptr,
     ON(slotAnimationMuteVideo), true, false},
    {"Main_AnimationToggleProjections", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Toggle Projections Track"), nullptr,
     nullptr, ON(toggleAnimationProjectionsTrack), true, false},
    {"Main_AnimationToggleAdditional", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Toggle Additional Tracks"), nullptr,
     nullptr, ON(toggleAnimationAdditionalTracks), true, false},
    // Cloud
    {"Main_CloudBrowser", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Cloud Browser"), ":/images/fernhollowcloud.png",
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Open the cloud browser."), ON(cloudBrowser), true, false},
    {"Main_CloudDashboard", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Cloud Dashboard"),
     ":/images/actions/openinbrowser.png",
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Open the cloud dashboard in the browser."), ON(cloudDashboard),
     true, false},
    {"Main_CloudLogin", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Log In"), nullptr, nullptr, ON(cloudLogin), true,
     false},
    {"Main_CloudLogout", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Log Out"), nullptr, nullptr, ON(cloudLogout),
     true, false},
    // Window
    {"Main_WindowStateStandard", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Standard"), nullptr, nullptr,
     ON(savedWindowStateSelected), true, false},
    {"Main_WindowStateSave", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Save"), nullptr, nullptr,
     ON(saveWindowState), true, false},
    {"Main_WindowStateDelete", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Delete"), nullptr, nullptr,
     ON(deleteWindowState), true, false},
    {"Main_HidePanels", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Hide Panels"), nullptr, nullptr,
     ON(togglePanels), true, false},
    {"Main_Animation", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Animation"), ":/images/Toolbar_Animation.png",
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Show/hide the animation window."), ON(toggleDockWidgets), true,
     true},
    {"Main_TourMap", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Tour Map"), ":/images/Toolbar_TourMap.png",
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Show/hide the tour map window."), ON(toggleDockWidgets), true,
     true},
    {"Main_StreetView", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Google Street View"),
     ":/images/Toolbar_Streetview.png", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Show/hide the street view window."),
     ON(toggleDockWidgets), true, true},
    {"Main_History", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "History"), ":/images/Toolbar_History.png",
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Show/hide the history window."), ON(toggleDockWidgets), true, true},
    {"Main_ListView", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "List View"), ":/images/Toolbar_Listview.png",
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Show/hide the list view window."), ON(toggleDockWidgets), true,
     true},
    {"Main_Output", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Output"), ":/images/Toolbar_Output.png",
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Show/hide the output window."), ON(toggleDockWidgets), true, true},
    {"Main_Overview", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Overview"), ":/images/Toolbar_Overview.png",
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Show/hide the overview window."), ON(toggleDockWidgets), true,
     true},
    {"Main_Properties", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Properties"), ":/images/Toolbar_Properties.png",
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Show/hide the properties window."), ON(toggleDockWidgets), true,
     true},
    {"Main_TourBrowser", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Tour Browser"), ":/images/Toolbar_TourBrowser.png",
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Show/hide the tour browser window."), ON(toggleDockWidgets), true,
     true},
    {"Main_ViewerSettings", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Viewer Settings"),
     ":/images/Toolbar_ViewerSettings.png",
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Show/hide the viewer settings toolbar."), ON(toggleViewerSettings),
     true, true},
    // Help ("About Halvora" and "Check for Updates" go to the application)
    {"About Halvora", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "About Halvora"), ":/images/about.png", nullptr, nullptr,
     false, false},
    {"Main_Help", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "&Help"), ":/images/help.png", nullptr,
     ON(openOnlineHelp), true, false},
    {"Main_VideoTutorials", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Video Tutorials"), nullptr, nullptr,
     ON(openOnlineTutorials), true, false},
    {"Main_Updates", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Check for Updates"), nullptr, nullptr, nullptr, true,
     false},
    {"Main_SupportPackage", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Create Support Package"), nullptr, nullptr,
     ON(createSupportPackage), true, false},
    // In no menu
    {"Main_Input", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Input"), ":/images/Toolbar_Input.png",
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Add Panoramas."), ON(addPanoramas), true, false},
    {"Main_UpdateImage", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Update Image"), nullptr, nullptr,
     ON(updateImage), true, false},
    {"Main_ReloadImage", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Reload Image"), nullptr, nullptr,
     ON(reloadImage), true, false},
    {"Main_CloseWindow", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Close Window"), nullptr,
     QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Close the current project window."), ON(closeWindow), true, false},
};

#undef ON

// The actions whose tool tip carries the status text too.
bool tipAlsoToolTip(const QString &key)
{
    return key == QLatin1String("Main_NewProject") || key == QLatin1String("Main_OpenProject") ||
           key == QLatin1String("Main_SaveProject");
}

// Ids whose registry entry needs a key of the record's kind.
QKeySequence registryKeys(const FhGlobalShortcuts &registry, const QString &id)
{
    const FhShortcut *record = registry.entry(id);
    if (!record)
        return {};
    if (record->kind == FhShortcut::KeyAction)
        return record->key ? QKeySequence(record->key) : QKeySequence();
    return record->sequence;
}

} // namespace

QAction *DlgPanoMainWindow::makeAction(const QString &key, const QString &text, const QString &icon,
                                       const QString &statusTip, Command command, const QString &registryId,
                                       bool checkable)
{
    auto *action = new QAction(text, this);
    if (!icon.isEmpty())
        action->setIcon(QIcon(icon));
    if (!statusTip.isEmpty()) {
        if (tipAlsoToolTip(key))
            action->setToolTip(statusTip);
        action->setStatusTip(statusTip);
    }
    action->setCheckable(checkable);
    action->setMenuRole(QAction::NoRole);
    action->setProperty("registryId", registryId);
    if (command)
        connect(action, &QAction::triggered, this, [this, command] { command(*this); });
    m_actions.insert(key, action);
    return action;
}

void DlgPanoMainWindow::createActions()
{
    initMainWindowResources();
    for (const ActionRow &row : actionTable) {
        const QString key = QLatin1String(row.key);
        makeAction(key, tr(row.text), QLatin1String(row.icon), row.statusTip ? tr(row.statusTip) : QString(),
                   row.slot, row.hasRegistryId ? key : QString(), row.checkable);
    }
    // The text stays English in every interface language; the tip does not.
    auto *generate = new QAction(QIcon(QStringLiteral(":/images/actions/gears.png")),
                                 QStringLiteral("Generate Output"), nullptr);
    generate->setStatusTip(tr("Generate the current output from the output panel."));
    generate->setProperty("registryId", QStringLiteral("Main_GenerateOutput"));
    connect(generate, &QAction::triggered, this, qOverload<>(&DlgPanoMainWindow::generateCurrentOutput));
    // Not a child: deleted with the window all the same.
    connect(this, &QObject::destroyed, generate, &QObject::deleteLater);
    m_actions.insert(QStringLiteral("Main_GenerateOutput"), generate);

    action(QStringLiteral("Main_Settings"))->setMenuRole(QAction::PreferencesRole);
    action(QStringLiteral("About Halvora"))->setMenuRole(QAction::AboutRole);
    action(QStringLiteral("Main_ExitApplication"))->setMenuRole(QAction::QuitRole);
    // The application object lives above this library, behind its interface.
    if (FhWindowApplication *app = FhWindowApplication::instance()) {
        connect(action(QStringLiteral("About Halvora")), &QAction::triggered, this, [app] { app->openAbout(); });
        connect(action(QStringLiteral("Main_Updates")), &QAction::triggered, this,
                [app] { app->versionCheckManual(); });
    }

    const char *toolKeys[9] = {"Main_ElementPanorama", "Main_ElementPatches", "Main_ElementPointHotspots",
                               "Main_ElementPolyHotspots", "Main_ElementSounds", "Main_ElementImages",
                               "Main_ElementVideos", "Main_ElementWebElements", "Main_ElementLensFlare"};
    for (int i = 0; i < 9; ++i)
        toolActions[i] = action(QLatin1String(toolKeys[i]));
    toolActions[ToolSelect]->setChecked(true);

    if (QUndoStack *stack = controller->undoStack()) {
        undoAction = stack->createUndoAction(this, QString());
        redoAction = stack->createRedoAction(this, QString());
        undoAction->setIcon(QIcon(QStringLiteral(":/images/actions/undo.png")));
        redoAction->setIcon(QIcon(QStringLiteral(":/images/actions/redo.png")));
        undoAction->setShortcuts(QKeySequence::Undo);
        redoAction->setShortcuts(fhRedoKeys());
        connect(stack, &QUndoStack::indexChanged, this, &DlgPanoMainWindow::undoRedo);
    }

    const int repeat = QSettings().value(QStringLiteral("animation/repeat"), 0).toInt();
    const char *loopKeys[3] = {"Main_AnimationRepeatCurrent", "Main_AnimationRepeatAll", "Main_AnimationRepeatOff"};
    for (int i = 0; i < 3; ++i)
        action(QLatin1String(loopKeys[i]))->setChecked(repeat == i);
    loopGroup = new QActionGroup(this);
    loopGroup->setExclusive(true);
    for (const char *key : loopKeys)
        loopGroup->addAction(action(QLatin1String(key)));
    connect(loopGroup, &QActionGroup::triggered, this, &DlgPanoMainWindow::slotAnimationRepeat);

    for (const char *key : {"Main_AnimationMute", "Main_AnimationToggleProjections", "Main_AnimationToggleAdditional"})
        action(QLatin1String(key))->setEnabled(false);

    action(QStringLiteral("Main_Help"))->setShortcut(QKeySequence::HelpContents);
    action(QStringLiteral("Select All"))->setShortcut(QKeySequence::SelectAll);
    action(QStringLiteral("Deselect"))->setShortcut(QKeySequence::Deselect);
    action(QStringLiteral("Main_AnimationMute"))->setShortcut(QKeySequence(tr("Ctrl+M")));
    action(QStringLiteral("Main_ElementWebElements"))->setShortcut(QKeySequence(QStringLiteral("W")));
}

void DlgPanoMainWindow::addActionsShortcuts()
{
    const FhGlobalShortcuts &registry = shortcutRegistry();
    for (QAction *a : std::as_const(m_actions)) {
        const QString id = a->property("registryId").toString();
        if (!id.isEmpty())
            a->setShortcut(registryKeys(registry, id));
    }
    // The platform keys of the fixed actions give way to the registry's
    // (Deselect is Ctrl+Shift+A on Linux, the default of "Add Panorama(s)").
    QList<QAction *> all = findChildren<QAction *>();
    for (QAction *a : std::as_const(m_actions))
        if (!all.contains(a))
            all.append(a);
    fhYieldTakenKeys(action(QStringLiteral("Select All")), QKeySequence::keyBindings(QKeySequence::SelectAll), all);
    fhYieldTakenKeys(action(QStringLiteral("Deselect")), QKeySequence::keyBindings(QKeySequence::Deselect), all);
    fhYieldTakenKeys(undoAction, QKeySequence::keyBindings(QKeySequence::Undo), all);
    fhYieldTakenKeys(redoAction, fhRedoKeys(), all);
}

void DlgPanoMainWindow::createMenus()
{
    auto a = [this](const char *key) { return action(QLatin1String(key)); };
    QMenuBar *bar = menuBar();

    fileMenu = bar->addMenu(tr("&File"));
    fileMenu->addAction(a("Main_NewProject"));
    fileMenu->addAction(a("Main_OpenProject"));
    fileMenu->addAction(a("Main_SaveProject"));
    fileMenu->addAction(a("Main_SaveProjectAs"));
    fileMenu->addAction(a("Main_SaveProjectAssets"));
    recentProjectsMenu = fileMenu->addMenu(tr("Recent Projects"));
    fileMenu->addSeparator();
    fileMenu->addAction(a("Main_AddPanorama"));
    fileMenu->addAction(a("Main_AddProject"));
    fileMenu->addSeparator();
    fileMenu->addAction(a("Main_SaveDefault"));
    fileMenu->addAction(a("Main_ResetDefault"));
    fileMenu->addAction(a("Main_SaveDroplet"));
    fileMenu->addSeparator();
    fileMenu->addAction(a("Main_Settings"));
    fileMenu->addSeparator();
    fileMenu->addAction(a("Main_ExitApplication"));

    editMenu = bar->addMenu(tr("&Edit"));
    if (undoAction)
        editMenu->addAction(undoAction);
    if (redoAction)
        editMenu->addAction(redoAction);
    editMenu->addSeparator();
    editMenu->addAction(a("Main_GoDefaultView"));
    editMenu->addAction(a("Main_SetDefaultView"));
    editMenu->addSeparator();
    editMenu->addAction(a("Select All"));
    editMenu->addAction(a("Deselect"));

    elementsMenu = bar->addMenu(tr("E&lements"));
    for (QAction *tool : toolActions)
        elementsMenu->addAction(tool);

    toolsMenu = bar->addMenu(tr("&Tools"));
    toolsMenu->addAction(a("Main_SkinEditor"));
    toolsMenu->addAction(a("Main_SkinEditorOutput"));
    toolsMenu->addAction(a("Main_QuickShare"));
    toolsMenu->addAction(a("Main_WebServer"));
    toolsMenu->addSeparator();
    toolsMenu->addAction(a("Main_GenerateOutput"));

    tourMenu = bar->addMenu(tr("T&our"));
    tourMenu->addAction(a("Main_NextPano"));
    tourMenu->addAction(a("Main_PreviousPano"));
    tourMenu->addSeparator();
    tourMenu->addAction(a("Add Panorama"));
    tourMenu->addAction(a("Main_MasterNode"));
    tourMenu->addSeparator();
    automaticLinkingMenu = tourMenu->addMenu(QIcon(QStringLiteral(":/images/link.png")), tr("Automatic Linking"));
    automaticLinkingMenu->addAction(a("Main_LinkSequential"));
    automaticLinkingMenu->addAction(a("Main_LinkClosest"));
    automaticLinkingMenu->addAction(a("Main_LinkFromCurrent"));
    automaticLinkingMenu->addAction(a("Main_LinkComplete"));
    tourMenu->addSeparator();
    tourMenu->addAction(a("Main_RemoveLinks"));

    animationMenu = bar->addMenu(tr("&Animation"));
    connect(animationMenu, &QMenu::aboutToShow, this, &DlgPanoMainWindow::initAnimationMenu);
    animationMenu->addAction(a("Main_AnimationPlayPause"));
    animationMenu->addAction(a("Main_AnimationBegin"));
    animationMenu->addAction(a("Main_AnimationEnd"));
    QMenu *loop = animationMenu->addMenu(tr("Loop"));
    loop->addAction(a("Main_AnimationRepeatCurrent"));
    loop->addAction(a("Main_AnimationRepeatAll"));
    loop->addAction(a("Main_AnimationRepeatOff"));
    animationMenu->addSeparator();
    QMenu *addTrack = addTrackMenu = animationMenu->addMenu(QIcon(QStringLiteral(":/images/actions/add.png")), tr("Add Track"));
    connect(addTrack, &QMenu::aboutToShow, this, &DlgPanoMainWindow::initAnimationAddTracksMenu);
    QMenu *removeTrack = removeTrackMenu =
        animationMenu->addMenu(QIcon(QStringLiteral(":/images/actions/remove.png")), tr("Remove Track"));
    connect(removeTrack, &QMenu::aboutToShow, this, &DlgPanoMainWindow::initAnimationRemoveTracksMenu);
    animationMenu->addSeparator();
    animationMenu->addAction(a("Main_AnimationMute"));
    animationMenu->addSeparator();
    QMenu *overlays = frameOverlaysMenu = animationMenu->addMenu(tr("Frame Overlays"));
    connect(overlays, &QMenu::aboutToShow, this, &DlgPanoMainWindow::initViewerOverlaysMap);
    QMenu *overlayColors = animationMenu->addMenu(tr("Overlay Colors"));
    overlayColors->setObjectName(QStringLiteral("overlayColors"));
    initViewerOverlayColors();
    animationMenu->addSeparator();
    animationMenu->addAction(a("Main_AnimationToggleProjections"));
    animationMenu->addAction(a("Main_AnimationToggleAdditional"));

    cloudMenu = bar->addMenu(tr("&Cloud"));
    cloudMenu->addAction(a("Main_CloudBrowser"));
    cloudMenu->addAction(a("Main_CloudDashboard"));
    cloudMenu->addAction(a("Main_CloudLogin"));
    cloudMenu->addAction(a("Main_CloudLogout"));

    windowMenu = bar->addMenu(tr("&Window"));
    windowArrangementsMenu = windowMenu->addMenu(tr("Window Arrangements"));
    windowArrangementsMenu->addAction(a("Main_WindowStateStandard"));
    QSettings settings;
    settings.beginGroup(QStringLiteral("mainwindow/savedWindowStates"));
    const QStringList saved = settings.childKeys();
    settings.endGroup();
    for (const QString &name : saved) {
        // The arrangement the window keeps for itself.
        if (name == QLatin1String("__fhsw_tmp"))
            continue;
        auto *entry = new QAction(name, this);
        connect(entry, &QAction::triggered, this, &DlgPanoMainWindow::savedWindowStateSelected);
        windowArrangementsMenu->addAction(entry);
        entry->setShortcut(QKeySequence(tr("Alt+%1").arg(windowArrangementsMenu->actions().size())));
        savedArrangementActions.append(entry);
    }
    arrangementsSeparator = windowArrangementsMenu->addSeparator();
    windowArrangementsMenu->addAction(a("Main_WindowStateSave"));
    windowArrangementsMenu->addAction(a("Main_WindowStateDelete"));
    windowMenu->addAction(a("Main_HidePanels"));
    windowMenu->addSeparator();
    for (const char *key : {"Main_Animation", "Main_StreetView", "Main_History", "Main_ListView", "Main_Output",
                            "Main_Overview", "Main_Properties", "Main_TourBrowser", "Main_TourMap",
                            "Main_ViewerSettings"})
        windowMenu->addAction(a(key));
    windowMenu->addSeparator();
    openWindowsMenu = windowMenu->addMenu(tr("Open Windows"));
    connect(openWindowsMenu, &QMenu::aboutToShow, this, &DlgPanoMainWindow::initOpenWindowsMap);

    bar->addSeparator();
    helpMenu = bar->addMenu(tr("&Help"));
    helpMenu->addAction(a("About Halvora"));
    helpMenu->addAction(a("Main_Help"));
    helpMenu->addAction(a("Main_VideoTutorials"));
    helpMenu->addAction(a("Main_Updates"));
    helpMenu->addAction(a("Main_SupportPackage"));

    updateRecentFiles();
}

void DlgPanoMainWindow::createToolbar()
{
    auto a = [this](const char *key) { return action(QLatin1String(key)); };
    mainToolBar = new QToolBar(tr("Main Tool Bar"), this);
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
    if (!mainToolBar)
        return;
    const FhApplicationServices *services = FhApplicationServices::instance();
    const int w = width();
    int icon = w < 1600 ? 32 : 50;
    if (services && services->useSmallIcons())
        icon = 24;
    mainToolBar->setIconSize(QSize(icon, icon));
    const QString texts[4] = {tr("Input:"), tr("Edit:"), tr("View:"), tr("Tools:")};
    for (int i = 0; i < 4; ++i)
        captionLabels[i]->setText(w < captionThresholdWidth ? QString() : texts[i]);
}

void DlgPanoMainWindow::initOpenWindowsMap()
{
    for (QAction *entry : openWindowsMap.keys())
        entry->deleteLater();
    openWindowsMap.clear();
    openWindowsMenu->clear();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible() || widget->windowTitle().isEmpty())
            continue;
        auto *entry = new QAction(widget->windowTitle(), openWindowsMenu);
        connect(entry, &QAction::triggered, this, &DlgPanoMainWindow::openWindowSelected);
        openWindowsMap.insert(entry, widget);
        openWindowsMenu->addAction(entry);
    }
}

void DlgPanoMainWindow::openWindowSelected()
{
    auto *entry = qobject_cast<QAction *>(sender());
    if (QWidget *target = openWindowsMap.value(entry)) {
        target->activateWindow();
        target->raise();
    }
}
