// Vocabulary of element actions, modifiers and skin variables, and the
// browser key codes of keyboard-triggered actions.

#include "skinvocabularydata.h"

#include <QtCore/qcoreapplication.h>
#include <algorithm>
#include <iterator>

namespace SkinVocabularyData {

namespace {

// The misspelled keywords of 13, 18, 27 and 43 follow the correct ones: they are
// what skins are written with, and readers accept both.
const Entry actionTypes[] = {
    {0, "none", QT_TRANSLATE_NOOP("Action Type", "None")},
    {1, "panleft", QT_TRANSLATE_NOOP("Action Type", "Pan Left")},
    {2, "panright", QT_TRANSLATE_NOOP("Action Type", "Pan Right")},
    {3, "tiltup", QT_TRANSLATE_NOOP("Action Type", "Tilt Up")},
    {4, "tiltdown", QT_TRANSLATE_NOOP("Action Type", "Tilt Down")},
    {5, "zoomin", QT_TRANSLATE_NOOP("Action Type", "Zoom In")},
    {6, "zoomout", QT_TRANSLATE_NOOP("Action Type", "Zoom Out")},
    {7, "gotourl", QT_TRANSLATE_NOOP("Action Type", "Go to URL")},
    {8, "gotonext", QT_TRANSLATE_NOOP("Action Type", "Open Next Panorama")},
    {9, "home", QT_TRANSLATE_NOOP("Action Type", "Default View")},
    {10, "movehome", QT_TRANSLATE_NOOP("Action Type", "Move to Default View")},
    {11, "setview", QT_TRANSLATE_NOOP("Action Type", "Set View")},
    {12, "moveto", QT_TRANSLATE_NOOP("Action Type", "Move to View")},
    {13, "togglefullscreen", QT_TRANSLATE_NOOP("Action Type", "Toggle Full Screen")},
    {13, "tooglefullscreen", nullptr},
    {14, "enterfullscreen", QT_TRANSLATE_NOOP("Action Type", "Enter Full Screen")},
    {15, "exitfullscreen", QT_TRANSLATE_NOOP("Action Type", "Exit Full Screen")},
    {16, "setposition", QT_TRANSLATE_NOOP("Action Type", "Set Element Position")},
    {17, "changeposition", QT_TRANSLATE_NOOP("Action Type", "Change Element Position")},
    {18, "toggleposition", QT_TRANSLATE_NOOP("Action Type", "Toggle Element Position")},
    {18, "toogleposition", nullptr},
    {19, "setrelativeposition", QT_TRANSLATE_NOOP("Action Type", "Set Relative Position")},
    {20, "changerelativeposition", QT_TRANSLATE_NOOP("Action Type", "Change Relative Position")},
    {21, "scrollintoview", QT_TRANSLATE_NOOP("Action Type", "Scroll Into View")},
    {22, "setrotation", QT_TRANSLATE_NOOP("Action Type", "Set Element Angle")},
    {23, "changerotation", QT_TRANSLATE_NOOP("Action Type", "Change Element Angle")},
    {24, "togglerotation", QT_TRANSLATE_NOOP("Action Type", "Toggle Element Angle")},
    {25, "startautorotate", QT_TRANSLATE_NOOP("Action Type", "Start Auto Rotate")},
    {26, "stopautorotate", QT_TRANSLATE_NOOP("Action Type", "Stop Auto Rotate")},
    {27, "toggleautorotate", QT_TRANSLATE_NOOP("Action Type", "Toggle Auto Rotate")},
    {27, "toogleautorotate", nullptr},
    {28, "setscale", QT_TRANSLATE_NOOP("Action Type", "Set Element Scale")},
    {29, "changescale", QT_TRANSLATE_NOOP("Action Type", "Change Element Scale")},
    {30, "togglescale", QT_TRANSLATE_NOOP("Action Type", "Toggle Element Scale")},
    {31, "setalpha", QT_TRANSLATE_NOOP("Action Type", "Set Element Alpha")},
    {32, "changealpha", QT_TRANSLATE_NOOP("Action Type", "Change Element Alpha")},
    {33, "togglealpha", QT_TRANSLATE_NOOP("Action Type", "Toggle Element Alpha")},
    {34, "hide", QT_TRANSLATE_NOOP("Action Type", "Hide Element")},
    {35, "show", QT_TRANSLATE_NOOP("Action Type", "Show Element")},
    {36, "play", QT_TRANSLATE_NOOP("Action Type", "Play Video")},
    {37, "stop", QT_TRANSLATE_NOOP("Action Type", "Stop Video")},
    {38, "pause", QT_TRANSLATE_NOOP("Action Type", "Pause Video")},
    {39, "forward", QT_TRANSLATE_NOOP("Action Type", "Fast Forward Video")},
    {40, "rewind", QT_TRANSLATE_NOOP("Action Type", "Rewind Video")},
    {41, "stepforward", nullptr},
    {42, "stepbackward", nullptr},
    {43, "togglevisible", QT_TRANSLATE_NOOP("Action Type", "Toggle Element Visibility")},
    {43, "tooglevisible", nullptr},
    {44, "triggerclick", QT_TRANSLATE_NOOP("Action Type", "Trigger Click")},
    {45, "settext", QT_TRANSLATE_NOOP("Action Type", "Set Value")},
    {46, "playsound", QT_TRANSLATE_NOOP("Action Type", "Play Media")},
    {47, "stopsound", QT_TRANSLATE_NOOP("Action Type", "Stop Media")},
    {48, "pausesound", QT_TRANSLATE_NOOP("Action Type", "Pause Media")},
    {49, "playpausesound", QT_TRANSLATE_NOOP("Action Type", "Play/Pause Media")},
    {50, "activatesound", QT_TRANSLATE_NOOP("Action Type", "Activate Media")},
    {51, "seeksound", QT_TRANSLATE_NOOP("Action Type", "Seek Media")},
    {52, "mediavisibility", QT_TRANSLATE_NOOP("Action Type", "Visibility Media")},
    {53, "mediaspeed", QT_TRANSLATE_NOOP("Action Type", "Set Media Speed")},
    {54, "setvolume", QT_TRANSLATE_NOOP("Action Type", "Set Volume")},
    {55, "changevolume", QT_TRANSLATE_NOOP("Action Type", "Change Volume")},
    {56, "mute", QT_TRANSLATE_NOOP("Action Type", "Mute")},
    {57, "unmute", QT_TRANSLATE_NOOP("Action Type", "Unmute")},
    {58, "togglemuted", QT_TRANSLATE_NOOP("Action Type", "Toggle Muted")},
    {59, "changeviewstate", QT_TRANSLATE_NOOP("Action Type", "Set Viewstate")},
    {60, "changeviewermode", QT_TRANSLATE_NOOP("Action Type", "Set Viewer Mode")},
    {61, "changepolygonmode", QT_TRANSLATE_NOOP("Action Type", "Set Polygon Mode")},
    {62, "setvariablevalue", QT_TRANSLATE_NOOP("Action Type", "Set Variable Value")},
    {63, "playstopsound", QT_TRANSLATE_NOOP("Action Type", "Play/Stop Media")},
    {64, "changeprojection", QT_TRANSLATE_NOOP("Action Type", "Change Projection")},
    {65, "startanimation", QT_TRANSLATE_NOOP("Action Type", "Play/Restart Animation")},
    {66, "lensflares", QT_TRANSLATE_NOOP("Action Type", "Set Lensflares")},
    {67, "changepolygoncolor", QT_TRANSLATE_NOOP("Action Type", "Set Polygon Color")},
    {68, "changemap", QT_TRANSLATE_NOOP("Action Type", "Change Map")},
    {69, "mapzoomin", QT_TRANSLATE_NOOP("Action Type", "Zoom In")},
    {70, "mapzoomout", QT_TRANSLATE_NOOP("Action Type", "Zoom Out")},
    {71, "mapzoombounds", QT_TRANSLATE_NOOP("Action Type", "Zoom Bounds")},
    {72, "centernode", QT_TRANSLATE_NOOP("Action Type", "Center Node")},
    {73, "transition", QT_TRANSLATE_NOOP("Action Type", "Set Transition")},
    {74, "gyro", QT_TRANSLATE_NOOP("Action Type", "Gyro")},
    {75, "scrollby", QT_TRANSLATE_NOOP("Action Type", "Scroll By")},
    {76, "entervr", QT_TRANSLATE_NOOP("Action Type", "Enter VR")},
    {77, "exitvr", QT_TRANSLATE_NOOP("Action Type", "Exit VR")},
    {78, "togglevr", QT_TRANSLATE_NOOP("Action Type", "Toggle VR")},
    {79, "add", QT_TRANSLATE_NOOP("Action Type", "Add Element")},
    {80, "remove", QT_TRANSLATE_NOOP("Action Type", "Remove Element")},
    {81, "setsize", QT_TRANSLATE_NOOP("Action Type", "Set Element Size")},
    {82, "changesize", QT_TRANSLATE_NOOP("Action Type", "Change Element Size")},
    {83, "changelanguage", QT_TRANSLATE_NOOP("Action Type", "Set Language")},
    {84, "setautorotatefilter", QT_TRANSLATE_NOOP("Action Type", "Set Auto Rotate Filter")},
    {85, "setzindex", QT_TRANSLATE_NOOP("Action Type", "Set Z-Index")},
    {86, "mapsetzoom", QT_TRANSLATE_NOOP("Action Type", "Set Zoom")},
    {87, "resumeanimation", QT_TRANSLATE_NOOP("Action Type", "Play/Resume Animation")},
    {88, "pauseautorotate", QT_TRANSLATE_NOOP("Action Type", "Pause Auto Rotate")},
    {89, "resumeautorotate", QT_TRANSLATE_NOOP("Action Type", "Resume Auto Rotate")},
    {90, "startautoplay", QT_TRANSLATE_NOOP("Action Type", "Start Autoplay Media")},
    {1000, "rotatepan", nullptr},
    {1001, "rotatetilt", nullptr},
    {1002, "rotatefov", nullptr},
    {1003, "scalexpan", nullptr},
    {1004, "scaleypan", nullptr},
    {1005, "scalextilt", nullptr},
    {1006, "scaleytilt", nullptr},
    {1007, "scalexfov", nullptr},
    {1008, "scaleyfov", nullptr},
    {1009, "movexpan", nullptr},
    {1010, "moveypan", nullptr},
    {1011, "movextilt", nullptr},
    {1012, "moveytilt", nullptr},
    {1013, "movexfov", nullptr},
    {1014, "moveyfov", nullptr},
};

// 7 is stored as "maouseup"; "mouseup" is not a keyword.
const Entry actionSources[] = {
    {0, "none", QT_TRANSLATE_NOOP("Action Source", "None")},
    {1, "init", QT_TRANSLATE_NOOP("Action Source", "Start")},
    {2, "viewerinit", QT_TRANSLATE_NOOP("Action Source", "Config Loaded")},
    {3, "click", QT_TRANSLATE_NOOP("Action Source", "Mouse Click")},
    {4, "doubleclick", QT_TRANSLATE_NOOP("Action Source", "Mouse Double-Click")},
    {5, "pressed", QT_TRANSLATE_NOOP("Action Source", "Pressed")},
    {6, "mousedown", QT_TRANSLATE_NOOP("Action Source", "Mouse Down")},
    {7, "maouseup", QT_TRANSLATE_NOOP("Action Source", "Mouse Up")},
    {8, "enter", QT_TRANSLATE_NOOP("Action Source", "Mouse Enter")},
    {9, "leave", QT_TRANSLATE_NOOP("Action Source", "Mouse Leave")},
    {10, "over", QT_TRANSLATE_NOOP("Action Source", "Mouse Over")},
    {11, "loaded", QT_TRANSLATE_NOOP("Action Source", "Images Ready")},
    {12, "reload", QT_TRANSLATE_NOOP("Action Source", "Before Node Change")},
    {13, "loadedlevels", QT_TRANSLATE_NOOP("Action Source", "Tiles Ready")},
    {14, "reloadlevels", QT_TRANSLATE_NOOP("Action Source", "Tiles Requested")},
    {15, "enterfullscreen", QT_TRANSLATE_NOOP("Action Source", "Fullscreen Enter")},
    {16, "exitfullscreen", QT_TRANSLATE_NOOP("Action Source", "Fullscreen Exit")},
    {17, "activate", QT_TRANSLATE_NOOP("Action Source", "Activate")},
    {18, "deactivate", QT_TRANSLATE_NOOP("Action Source", "Deactivate")},
    {19, "variablechanged", QT_TRANSLATE_NOOP("Action Source", "Variable Changed")},
    {20, "nodechanged", QT_TRANSLATE_NOOP("Action Source", "Node Changed")},
    {21, "mediaended", QT_TRANSLATE_NOOP("Action Source", "Media Ended")},
    {22, "playerstatechanged", QT_TRANSLATE_NOOP("Action Source", "Player State Changed")},
};

// Numbering starts at 1, so 0 has no entry: keyword(SkinEnum::ModifierType, 0) returns an empty
// string, and value() yields 0 only when the caller passes it as the fallback. The comparison
// covers the whole text, which keeps "scale" (2) apart from "scalex" (3) although one begins the
// other. With no names here, displayValues() returns an empty list.
const Entry modifierTypes[] = {
    {1, "rotate", nullptr}, {2, "scale", nullptr}, {3, "scalex", nullptr},
    {4, "scaley", nullptr}, {5, "movex", nullptr}, {6, "movey", nullptr},
};

// Like the modifier types these begin at 1, and keywordValues() returns 1 to 11. Several keywords
// contain one another: "fov" is 6, "tanfov" 7 and "invtanfov" 8, so a search by substring would
// mix them up where the exact comparison of value() does not. Renaming a keyword makes value()
// return its fallback for skins stored with the old one; a second row with the same number
// directly after the first lets both be read, and the later one is written.
const Entry modifierSources[] = {
    {1, "pan", nullptr}, {2, "pannorth", nullptr}, {3, "cospan", nullptr},
    {4, "tilt", nullptr}, {5, "costilt", nullptr}, {6, "fov", nullptr},
    {7, "tanfov", nullptr}, {8, "invtanfov", nullptr}, {9, "mousex", nullptr},
    {10, "mousey", nullptr}, {11, "loading", nullptr},
};

// The stored and the shown text are independent: value 2 is written as "boolean" but displayed as
// "True/False". The keyword column also reaches the configuration library, through
// providedKeyword() and providedValue(), so a change here affects project views as well as skins.
const Entry variableTypes[] = {
    {0, "text", QT_TRANSLATE_NOOP("Variable Type", "Text")},
    {1, "number", QT_TRANSLATE_NOOP("Variable Type", "Number")},
    {2, "boolean", QT_TRANSLATE_NOOP("Variable Type", "True/False")},
    {3, "hotspot", QT_TRANSLATE_NOOP("Variable Type", "Hotspot")},
};

// Zero is a real choice here, "userdata", while "none" is 3. A caller that wants an unknown
// keyword to count as none has to pass 3 as the fallback, since 0 would select user data. The
// table has no names, so displayName() is empty for all four values.
const Entry variablePropertyTypes[] = {
    {0, "userdata", nullptr}, {1, "hotspot", nullptr},
    {2, "animation", nullptr}, {3, "none", nullptr},
};

// The symbols are part of the source texts (U+2228, U+2227, U+00AC in UTF-8).
const Entry variableOperations[] = {
    {0, nullptr, QT_TRANSLATE_NOOP("Variable Operation", "Set(=)")},
    {1, nullptr, QT_TRANSLATE_NOOP("Variable Operation", "Add(+)")},
    {2, nullptr, QT_TRANSLATE_NOOP("Variable Operation", "Sub(-)")},
    {3, nullptr, QT_TRANSLATE_NOOP("Variable Operation", "Mul(*)")},
    {4, nullptr, QT_TRANSLATE_NOOP("Variable Operation", "Div(/)")},
    {5, nullptr, QT_TRANSLATE_NOOP("Variable Operation", "Mod(%)")},
    {6, nullptr, QT_TRANSLATE_NOOP("Variable Operation", "Max(\xE2\x88\xA8)")},
    {7, nullptr, QT_TRANSLATE_NOOP("Variable Operation", "Min(\xE2\x88\xA7)")},
    {8, nullptr, QT_TRANSLATE_NOOP("Variable Operation", "And(\xE2\x88\xA7)")},
    {9, nullptr, QT_TRANSLATE_NOOP("Variable Operation", "Or(\xE2\x88\xA8)")},
    {10, nullptr, QT_TRANSLATE_NOOP("Variable Operation", "Not(\xC2\xAC)")},
};

// A numbering of its own, not that of the CSS timing functions: "Linear" is 3 here and 1 there,
// "Ease Out" 0 here and 3 there, so a value must not be passed to timingFunctionCss(). Without
// keywords, keyword() returns an empty string for every value and value() returns its fallback for
// every text.
const Entry easingFunctions[] = {
    {0, nullptr, QT_TRANSLATE_NOOP("Animation Timing Function", "Ease Out")},
    {1, nullptr, QT_TRANSLATE_NOOP("Animation Timing Function", "Ease In Out")},
    {2, nullptr, QT_TRANSLATE_NOOP("Animation Timing Function", "Ease Out Back")},
    {3, nullptr, QT_TRANSLATE_NOOP("Animation Timing Function", "Linear")},
};

} // namespace

} // namespace SkinVocabularyData

namespace SkinVocabularyData {

// The entry arrays stay private to this source; the tables built over them are what the pointer
// array in skinvocabulary.cpp refers to. A const at namespace scope is local to its source unless
// declared extern before, so each of these definitions depends on such a declaration in
// skinvocabularydata.h. The context has to equal the first argument of QT_TRANSLATE_NOOP in the
// entries: translate() looks a text up under both and returns the source text when the pair is
// unknown.
const Table actionType = table("Action Type", actionTypes);

// Keywords are unique only within one table: "enterfullscreen" is 15 as an action source but 14 as
// an action type, so a lookup needs the right SkinEnum. All values from 0 to 22 have a keyword and
// a name, so keywordValues() and displayValues() return the same list, unlike for the action
// types, where 41, 42 and 1000 to 1014 have no name.
const Table actionSource = table("Action Source", actionSources);

// The null context is not used, because the build skips an entry without a name before it looks at
// the context. Giving these entries names would also need a context here, or they would be shown
// in the source language.
const Table modifierType = table(nullptr, modifierTypes);

// Lookups reach this as SkinEnum::ModifierSource, position 21 of the pointer array. The enumerator
// and the position have to move together when a table is inserted before it.
const Table modifierSource = table(nullptr, modifierSources);

// Another interface language replaces "Number" or "True/False" in displayName(), while keyword()
// reads the entries directly and continues to return "number" and "boolean".
const Table variableType = table("Variable Type", variableTypes);

// Project views read this through the provider without a lock, which works because keyword lookups
// use only constant data.
const Table variablePropertyType = table(nullptr, variablePropertyTypes);

// Minimum and logical And share one symbol, as do maximum and Or; the word before it tells 7 from
// 8 and 6 from 9. Since the bytes are part of the lookup key, changing an escape sequence detaches
// the entry from its existing translations, and the untranslated text is shown instead.
const Table variableOperation = table("Variable Operation", variableOperations);

// The context differs from the "Timing Function" of the CSS table, so texts that both tables use,
// such as "Ease In Out", can be translated separately.
const Table easingFunction = table("Animation Timing Function", easingFunctions);

} // namespace SkinVocabularyData
