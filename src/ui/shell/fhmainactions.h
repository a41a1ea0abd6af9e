// The project window's actions, each once, in menu order: the one table the
// window makes its QActions, menus and commands from and the shortcut
// registry takes the main menu's configurable keys from. Include it after
// defining
//   FH_MAIN_ACTION(id, text, icon, statusTip, place, group, keyText, keyCode, shortcutTitle, command, checkable)
// id: the registry id (the settings key of the user's shortcut), or the
//     English text for an action the user cannot give a key;
// text, statusTip: "DlgPanoMainWindow" texts (the text of Generate Output
//     is never translated); icon: a resource path or nullptr;
// place: the menu it sits in ("Tour/Automatic Linking": a submenu), nullptr
//     for none; group: it opens a group of its menu (a separator before it);
// keyText, keyCode: the default key as "Main Menu" text, or a bare key
//     code, or nullptr and 0; shortcutTitle: its "Main Menu" title in the
//     shortcut editor, nullptr for an action without a registry id;
// command: FH_COMMAND(member), the window's member it runs, or
//     FH_NO_COMMAND; checkable: a checkable action.
// No include guard: each reader expands the list its own way.

#ifndef FH_MAIN_ACTION
#error "define FH_MAIN_ACTION before including fhmainactions.h"
#endif

// File
FH_MAIN_ACTION("Main_NewProject", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "&New Project"), ":/images/filenew.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Create a new project"),
               "File", false, QT_TRANSLATE_NOOP("Main Menu", "Ctrl+N"), 0, QT_TRANSLATE_NOOP("Main Menu", "New Project"),
               FH_COMMAND(newFile), false)
FH_MAIN_ACTION("Main_OpenProject", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "&Open Project..."), ":/images/project_open.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Open project"),
               "File", false, QT_TRANSLATE_NOOP("Main Menu", "Ctrl+O"), 0, QT_TRANSLATE_NOOP("Main Menu", "Open Project"),
               FH_COMMAND(openFile), false)
FH_MAIN_ACTION("Main_SaveProject", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "&Save"), ":/images/filesave.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Save project"),
               "File", false, QT_TRANSLATE_NOOP("Main Menu", "Ctrl+S"), 0, QT_TRANSLATE_NOOP("Main Menu", "Save Project"),
               FH_COMMAND(saveFile), false)
FH_MAIN_ACTION("Main_SaveProjectAs", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Save Project As..."), ":/images/filesaveas.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Save project with a different name"),
               "File", false, QT_TRANSLATE_NOOP("Main Menu", "Ctrl+Shift+S"), 0, QT_TRANSLATE_NOOP("Main Menu", "Save Project As"),
               FH_COMMAND(saveAsFile), false)
FH_MAIN_ACTION("Main_SaveProjectAssets", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Save Project with Assets..."), nullptr,
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Save project with all assets to a folder"),
               "File", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Save Project with Assets"),
               FH_COMMAND(saveWithAssets), false)
FH_MAIN_ACTION("Main_AddPanorama", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Add Panorama(s)..."), nullptr,
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Add panorama(s) to the current project."),
               "File", true, QT_TRANSLATE_NOOP("Main Menu", "Ctrl+Shift+A"), 0, QT_TRANSLATE_NOOP("Main Menu", "Add Panorama(s)"),
               FH_COMMAND(addPanoramas), false)
FH_MAIN_ACTION("Main_AddProject", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Add Project..."), nullptr,
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Add other project to the current project."),
               "File", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Add Project"),
               FH_COMMAND(addProject), false)
FH_MAIN_ACTION("Main_SaveDefault", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Save as Default"), nullptr,
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Save the current settings as default."),
               "File", true, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Save as Default"),
               FH_COMMAND(saveAsDefault), false)
FH_MAIN_ACTION("Main_ResetDefault", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Reset Default"), nullptr,
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Reset current default settings to the system default settings."),
               "File", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Reset Default"),
               FH_COMMAND(deleteDefault), false)
FH_MAIN_ACTION("Main_SaveDroplet", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Save as Droplet..."), nullptr,
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Save as a Droplet."),
               "File", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Save as Droplet"),
               FH_COMMAND(saveAsDroplet), false)
FH_MAIN_ACTION("Main_ImportPanotour", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Import Panotour Pro Project..."),
               ":/images/project_open.png", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Open Panotour Pro project"),
               "File", true, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Import Panotour Pro Project"),
               FH_COMMAND(openPtpFile), false)
FH_MAIN_ACTION("Main_Settings", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Settings..."), ":/images/actions/tool.png",
               nullptr,
               "File", true, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Settings"),
               FH_COMMAND(openSettings), false)
FH_MAIN_ACTION("Main_ExitApplication", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "E&xit"), ":/images/exit.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Exit the application."),
               "File", true, QT_TRANSLATE_NOOP("Main Menu", "Ctrl+Q"), 0, QT_TRANSLATE_NOOP("Main Menu", "Exit the Application"),
               FH_COMMAND(close), false)

// Edit (Undo and Redo come from the undo stack)
FH_MAIN_ACTION("Main_GoDefaultView", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Go to Default View"), nullptr,
               nullptr,
               "Edit", true, QT_TRANSLATE_NOOP("Main Menu", "Ctrl+Shift+U"), 0, QT_TRANSLATE_NOOP("Main Menu", "Go to Default View"),
               FH_COMMAND(goToDefaultView), false)
FH_MAIN_ACTION("Main_SetDefaultView", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Set Default View"), nullptr,
               nullptr,
               "Edit", false, QT_TRANSLATE_NOOP("Main Menu", "Ctrl+U"), 0, QT_TRANSLATE_NOOP("Main Menu", "Set Default View"),
               FH_COMMAND(setDefaultView), false)
FH_MAIN_ACTION("Select All", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Select All"), nullptr,
               nullptr,
               "Edit", true, nullptr, 0, nullptr,
               FH_COMMAND(selectAll), false)
FH_MAIN_ACTION("Deselect", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Deselect"), nullptr,
               nullptr,
               "Edit", false, nullptr, 0, nullptr,
               FH_COMMAND(deselect), false)

// Elements
FH_MAIN_ACTION("Main_ElementPanorama", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Panorama"), ":/images/Tool_Select.png",
               nullptr,
               "Elements", false, nullptr, Qt::Key_X, QT_TRANSLATE_NOOP("Main Menu", "Element Panorama"),
               FH_COMMAND(selectPanoramaElement), true)
FH_MAIN_ACTION("Main_ElementPatches", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Patches"), ":/images/Tool_Patches.png",
               nullptr,
               "Elements", false, nullptr, Qt::Key_A, QT_TRANSLATE_NOOP("Main Menu", "Element Patches"),
               FH_COMMAND(selectPanoramaElement), true)
FH_MAIN_ACTION("Main_ElementPointHotspots", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Point Hotspots"), ":/images/Tool_PointHS.png",
               nullptr,
               "Elements", false, nullptr, Qt::Key_P, QT_TRANSLATE_NOOP("Main Menu", "Element Point Hotspots"),
               FH_COMMAND(selectPanoramaElement), true)
FH_MAIN_ACTION("Main_ElementPolyHotspots", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Polygon Hotspots"), ":/images/Tool_PolyHS.png",
               nullptr,
               "Elements", false, nullptr, Qt::Key_O, QT_TRANSLATE_NOOP("Main Menu", "Element Polygon Hotspots"),
               FH_COMMAND(selectPanoramaElement), true)
FH_MAIN_ACTION("Main_ElementSounds", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Sounds"), ":/images/Tool_Sounds.png",
               nullptr,
               "Elements", false, nullptr, Qt::Key_S, QT_TRANSLATE_NOOP("Main Menu", "Element Sounds"),
               FH_COMMAND(selectPanoramaElement), true)
FH_MAIN_ACTION("Main_ElementImages", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Images"), ":/images/Tool_Images.png",
               nullptr,
               "Elements", false, nullptr, Qt::Key_I, QT_TRANSLATE_NOOP("Main Menu", "Element Images"),
               FH_COMMAND(selectPanoramaElement), true)
FH_MAIN_ACTION("Main_ElementVideos", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Videos"), ":/images/Tool_Videos.png",
               nullptr,
               "Elements", false, nullptr, Qt::Key_V, QT_TRANSLATE_NOOP("Main Menu", "Element Videos"),
               FH_COMMAND(selectPanoramaElement), true)
FH_MAIN_ACTION("Main_ElementWebElements", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Web Elements"), ":/images/Tool_WebElements.png",
               nullptr,
               "Elements", false, nullptr, Qt::Key_W, QT_TRANSLATE_NOOP("Main Menu", "Element Web Elements"),
               FH_COMMAND(selectPanoramaElement), true)
FH_MAIN_ACTION("Main_ElementLensFlare", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Lens Flares"), ":/images/Tool_Lensflares.png",
               nullptr,
               "Elements", false, nullptr, Qt::Key_F, QT_TRANSLATE_NOOP("Main Menu", "Element Lens Flare"),
               FH_COMMAND(selectPanoramaElement), true)

// Tools
FH_MAIN_ACTION("Main_SkinEditor", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Skin Editor"), ":/images/Toolbar_SkinEditor.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Launch the skin editor."),
               "Tools", false, QT_TRANSLATE_NOOP("Main Menu", "Ctrl+K"), 0, QT_TRANSLATE_NOOP("Main Menu", "Skin Editor"),
               FH_COMMAND(openSkinEditor), false)
FH_MAIN_ACTION("Main_SkinEditorOutput", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Skin Editor (Current Output)"), ":/images/Toolbar_SkinEditor.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Launch the skin editor for the current output."),
               "Tools", false, QT_TRANSLATE_NOOP("Main Menu", "Ctrl+Alt+K"), 0, QT_TRANSLATE_NOOP("Main Menu", "Skin Editor (Current Output)"),
               FH_COMMAND(openOutputSkinEditor), false)
FH_MAIN_ACTION("Main_QuickShare", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Quick Share"), ":/images/Toolbar_QuickShare.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Quick Share."),
               "Tools", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Quick Share"),
               FH_COMMAND(openQuickShare), false)
FH_MAIN_ACTION("Main_WebServer", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Integrated Web Server"), ":/images/Toolbar_WebServer.png",
               nullptr,
               "Tools", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Web Server"),
               FH_COMMAND(openWebServer), false)
FH_MAIN_ACTION("Main_GenerateOutput", "Generate Output", ":/images/actions/gears.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Generate the current output from the output panel."),
               "Tools", true, QT_TRANSLATE_NOOP("Main Menu", "Ctrl+Alt+G"), 0, QT_TRANSLATE_NOOP("Main Menu", "Generate Output"),
               FH_COMMAND(generateCurrentOutput), false)

// Tour
FH_MAIN_ACTION("Main_NextPano", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Next Panorama"), ":/images/actions/next.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Switch to next pano"),
               "Tour", false, QT_TRANSLATE_NOOP("Main Menu", "Ctrl+]"), 0, QT_TRANSLATE_NOOP("Main Menu", "Next Panorama"),
               FH_COMMAND(nextPano), false)
FH_MAIN_ACTION("Main_PreviousPano", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Previous Panorama"), ":/images/actions/previous.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Switch to previous pano"),
               "Tour", false, QT_TRANSLATE_NOOP("Main Menu", "Ctrl+["), 0, QT_TRANSLATE_NOOP("Main Menu", "Previous Panorama"),
               FH_COMMAND(previousPano), false)
FH_MAIN_ACTION("Add Panorama", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Add Panorama"), ":/images/actions/add.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Add panorama to tour"),
               "Tour", true, nullptr, 0, nullptr,
               FH_COMMAND(addPanoramas), false)
FH_MAIN_ACTION("Main_MasterNode", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Edit Master Node"), ":/images/copy.png",
               nullptr,
               "Tour", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Edit Master Node"),
               FH_COMMAND(slotEditMasterNode), false)
FH_MAIN_ACTION("Main_LinkSequential", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Sequential"), nullptr,
               nullptr,
               "Tour/Automatic Linking", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Link Sequential"),
               FH_COMMAND(slotLinkNodesSequential), false)
FH_MAIN_ACTION("Main_LinkClosest", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Closest Nodes"), nullptr,
               nullptr,
               "Tour/Automatic Linking", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Link Closest"),
               FH_COMMAND(slotLinkNodesSpanningTree), false)
FH_MAIN_ACTION("Main_LinkFromCurrent", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "From Current Node"), nullptr,
               nullptr,
               "Tour/Automatic Linking", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Link From Current Node"),
               FH_COMMAND(slotLinkNodesFromCurrent), false)
FH_MAIN_ACTION("Main_LinkComplete", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Complete"), nullptr,
               nullptr,
               "Tour/Automatic Linking", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Link Complete"),
               FH_COMMAND(slotLinkNodesComplete), false)
FH_MAIN_ACTION("Main_RemoveLinks", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Remove All Links"), nullptr,
               nullptr,
               "Tour", true, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Remove All Links"),
               FH_COMMAND(slotRemoveLinks), false)

// Animation
FH_MAIN_ACTION("Main_AnimationPlayPause", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Play/Pause"), ":/images/playback_play.png",
               nullptr,
               "Animation", false, nullptr, Qt::Key_Space, QT_TRANSLATE_NOOP("Main Menu", "Play/Pause Animation"),
               FH_COMMAND(slotAnimationPlayback), false)
FH_MAIN_ACTION("Main_AnimationBegin", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Begin"), ":/images/playback_begin.png",
               nullptr,
               "Animation", false, nullptr, Qt::Key_PageUp, QT_TRANSLATE_NOOP("Main Menu", "Begin Animation"),
               FH_COMMAND(slotAnimationPlayback), false)
FH_MAIN_ACTION("Main_AnimationEnd", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "End"), ":/images/playback_end.png",
               nullptr,
               "Animation", false, nullptr, Qt::Key_PageDown, QT_TRANSLATE_NOOP("Main Menu", "End Animation"),
               FH_COMMAND(slotAnimationPlayback), false)
FH_MAIN_ACTION("Main_AnimationRepeatCurrent", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Current Clip"), nullptr,
               nullptr,
               "Animation/Loop", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Animation Repeat Current Clip"),
               FH_NO_COMMAND, true)
FH_MAIN_ACTION("Main_AnimationRepeatAll", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "All Clips"), nullptr,
               nullptr,
               "Animation/Loop", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Animation Repeat All Clips"),
               FH_NO_COMMAND, true)
FH_MAIN_ACTION("Main_AnimationRepeatOff", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Off"), nullptr,
               nullptr,
               "Animation/Loop", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Animation Repeat Off"),
               FH_NO_COMMAND, true)
FH_MAIN_ACTION("Main_AnimationMute", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Mute"), ":/images/mute.png",
               nullptr,
               "Animation", true, QT_TRANSLATE_NOOP("Main Menu", "Ctrl+M"), 0, QT_TRANSLATE_NOOP("Main Menu", "Animation Mute"),
               FH_COMMAND(slotAnimationMuteVideo), false)
FH_MAIN_ACTION("Main_AnimationToggleProjections", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Toggle Projections Track"), nullptr,
               nullptr,
               "Animation", true, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Animation Toggle Projections Track"),
               FH_COMMAND(toggleAnimationProjectionsTrack), false)
FH_MAIN_ACTION("Main_AnimationToggleAdditional", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Toggle Additional Tracks"), nullptr,
               nullptr,
               "Animation", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Animation Toggle Additional Tracks"),
               FH_COMMAND(toggleAnimationAdditionalTracks), false)

// Cloud
FH_MAIN_ACTION("Main_CloudBrowser", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Cloud Browser"), ":/images/fernhollowcloud.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Open the cloud browser."),
               "Cloud", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Cloud Browser"),
               FH_COMMAND(cloudBrowser), false)
FH_MAIN_ACTION("Main_CloudDashboard", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Cloud Dashboard"), ":/images/actions/openinbrowser.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Open the cloud dashboard in the browser."),
               "Cloud", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Cloud Dashboard"),
               FH_COMMAND(cloudDashboard), false)
FH_MAIN_ACTION("Main_CloudLogin", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Log In"), nullptr,
               nullptr,
               "Cloud", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Cloud Login"),
               FH_COMMAND(cloudLogin), false)
FH_MAIN_ACTION("Main_CloudLogout", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Log Out"), nullptr,
               nullptr,
               "Cloud", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Cloud Logout"),
               FH_COMMAND(cloudLogout), false)

// Window
FH_MAIN_ACTION("Main_WindowStateStandard", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Standard"), nullptr,
               nullptr,
               "Window/Window Arrangements", false, QT_TRANSLATE_NOOP("Main Menu", "Alt+1"), 0, QT_TRANSLATE_NOOP("Main Menu", "Window State Standard"),
               FH_COMMAND(savedWindowStateSelected), false)
FH_MAIN_ACTION("Main_WindowStateSave", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Save"), nullptr,
               nullptr,
               "Window/Window Arrangements", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Window State Save"),
               FH_COMMAND(saveWindowState), false)
FH_MAIN_ACTION("Main_WindowStateDelete", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Delete"), nullptr,
               nullptr,
               "Window/Window Arrangements", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Window State Delete"),
               FH_COMMAND(deleteWindowState), false)
FH_MAIN_ACTION("Main_HidePanels", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Hide Panels"), nullptr,
               nullptr,
               "Window", false, QT_TRANSLATE_NOOP("Main Menu", "Ctrl+Tab"), 0, QT_TRANSLATE_NOOP("Main Menu", "Hide Panels"),
               FH_COMMAND(togglePanels), false)
FH_MAIN_ACTION("Main_Animation", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Animation"), ":/images/Toolbar_Animation.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Show/hide the animation window."),
               "Window", true, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Animation"),
               FH_COMMAND(toggleDockWidgets), true)
// The batch dock's one way in; no configurable key, as the registry's list stays as it was.
FH_MAIN_ACTION("Batch Processing", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Batch Processing"), nullptr,
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Show/hide the batch processing window."),
               "Window", false, nullptr, 0, nullptr,
               FH_COMMAND(toggleDockWidgets), true)
FH_MAIN_ACTION("Main_StreetView", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Google Street View"), ":/images/Toolbar_Streetview.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Show/hide the street view window."),
               "Window", false, QT_TRANSLATE_NOOP("Main Menu", "Shift+Alt+G"), 0, QT_TRANSLATE_NOOP("Main Menu", "Google Street View"),
               FH_COMMAND(toggleDockWidgets), true)
FH_MAIN_ACTION("Main_History", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "History"), ":/images/Toolbar_History.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Show/hide the history window."),
               "Window", false, QT_TRANSLATE_NOOP("Main Menu", "Shift+Alt+H"), 0, QT_TRANSLATE_NOOP("Main Menu", "History"),
               FH_COMMAND(toggleDockWidgets), true)
FH_MAIN_ACTION("Main_ListView", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "List View"), ":/images/Toolbar_Listview.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Show/hide the list view window."),
               "Window", false, QT_TRANSLATE_NOOP("Main Menu", "Shift+Alt+L"), 0, QT_TRANSLATE_NOOP("Main Menu", "List View"),
               FH_COMMAND(toggleDockWidgets), true)
FH_MAIN_ACTION("Main_Output", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Output"), ":/images/Toolbar_Output.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Show/hide the output window."),
               "Window", false, QT_TRANSLATE_NOOP("Main Menu", "Shift+Alt+O"), 0, QT_TRANSLATE_NOOP("Main Menu", "Output"),
               FH_COMMAND(toggleDockWidgets), true)
FH_MAIN_ACTION("Main_Overview", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Overview"), ":/images/Toolbar_Overview.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Show/hide the overview window."),
               "Window", false, QT_TRANSLATE_NOOP("Main Menu", "Shift+Alt+V"), 0, QT_TRANSLATE_NOOP("Main Menu", "Overview"),
               FH_COMMAND(toggleDockWidgets), true)
FH_MAIN_ACTION("Main_Properties", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Properties"), ":/images/Toolbar_Properties.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Show/hide the properties window."),
               "Window", false, QT_TRANSLATE_NOOP("Main Menu", "Shift+Alt+P"), 0, QT_TRANSLATE_NOOP("Main Menu", "Properties"),
               FH_COMMAND(toggleDockWidgets), true)
FH_MAIN_ACTION("Main_TourBrowser", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Tour Browser"), ":/images/Toolbar_TourBrowser.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Show/hide the tour browser window."),
               "Window", false, QT_TRANSLATE_NOOP("Main Menu", "Shift+Alt+T"), 0, QT_TRANSLATE_NOOP("Main Menu", "Tour Browser"),
               FH_COMMAND(toggleDockWidgets), true)
FH_MAIN_ACTION("Main_TourMap", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Tour Map"), ":/images/Toolbar_TourMap.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Show/hide the tour map window."),
               "Window", false, QT_TRANSLATE_NOOP("Main Menu", "Shift+Alt+M"), 0, QT_TRANSLATE_NOOP("Main Menu", "Tour Map"),
               FH_COMMAND(toggleDockWidgets), true)
FH_MAIN_ACTION("Main_ViewerSettings", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Viewer Settings"), ":/images/Toolbar_ViewerSettings.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Show/hide the viewer settings toolbar."),
               "Window", false, QT_TRANSLATE_NOOP("Main Menu", "Shift+Alt+S"), 0, QT_TRANSLATE_NOOP("Main Menu", "Viewer Settings"),
               FH_COMMAND(toggleViewerSettings), true)

// Help ("About Halvora" and "Check for Updates" go to the application)
FH_MAIN_ACTION("About Halvora", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "About Halvora"), ":/images/about.png",
               nullptr,
               "Help", false, nullptr, 0, nullptr,
               FH_NO_COMMAND, false)
FH_MAIN_ACTION("Main_Help", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "&Help"), ":/images/help.png",
               nullptr,
               "Help", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Help"),
               FH_COMMAND(openOnlineHelp), false)
FH_MAIN_ACTION("Main_VideoTutorials", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Video Tutorials"), nullptr,
               nullptr,
               "Help", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Video Tutorials"),
               FH_COMMAND(openOnlineTutorials), false)
FH_MAIN_ACTION("Main_Updates", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Check for Updates"), nullptr,
               nullptr,
               "Help", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Check for Updates"),
               FH_NO_COMMAND, false)
FH_MAIN_ACTION("Main_SupportPackage", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Create Support Package"), nullptr,
               nullptr,
               "Help", false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Create Support Package"),
               FH_COMMAND(createSupportPackage), false)

// In no menu
FH_MAIN_ACTION("Main_Input", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Input"), ":/images/Toolbar_Input.png",
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Add Panoramas."),
               nullptr, false, QT_TRANSLATE_NOOP("Main Menu", "Shift+Alt+I"), 0, QT_TRANSLATE_NOOP("Main Menu", "Input"),
               FH_COMMAND(addPanoramas), false)
FH_MAIN_ACTION("Main_UpdateImage", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Update Image"), nullptr,
               nullptr,
               nullptr, false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Update Image"),
               FH_COMMAND(updateImage), false)
FH_MAIN_ACTION("Main_ReloadImage", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Reload Image"), nullptr,
               nullptr,
               nullptr, false, nullptr, 0, QT_TRANSLATE_NOOP("Main Menu", "Reload Image"),
               FH_COMMAND(reloadImage), false)
FH_MAIN_ACTION("Main_CloseWindow", QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Close Window"), nullptr,
               QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Close the current project window."),
               nullptr, false, QT_TRANSLATE_NOOP("Main Menu", "Ctrl+W"), 0, QT_TRANSLATE_NOOP("Main Menu", "Close Window"),
               FH_COMMAND(closeWindow), false)
