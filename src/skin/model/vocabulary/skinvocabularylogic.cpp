// Vocabulary of logic blocks: properties, triggers, comparisons, operators,
// the player events that generated code listens to, and the names of the
// values that operating-system, browser and theme conditions compare with.

#include "skinvocabularydata.h"

#include <QtCore/qcoreapplication.h>
#include <iterator>

namespace SkinVocabularyData {

namespace {

const Entry logicProperties[] = {
    {0, "position", QT_TRANSLATE_NOOP("Logic Property", "Position")},
    {1, "size", QT_TRANSLATE_NOOP("Logic Property", "Size")},
    {2, "scaling", QT_TRANSLATE_NOOP("Logic Property", "Scaling")},
    {3, "angle", QT_TRANSLATE_NOOP("Logic Property", "Angle")},
    {4, "visible", QT_TRANSLATE_NOOP("Logic Property", "Visible")},
    {5, "alpha", QT_TRANSLATE_NOOP("Logic Property", "Alpha")},
    {6, "backgroundcolor", QT_TRANSLATE_NOOP("Logic Property", "Background Color")},
    {7, "bordercolor", QT_TRANSLATE_NOOP("Logic Property", "Border Color")},
    {8, "borderradius", QT_TRANSLATE_NOOP("Logic Property", "Border Radius")},
    {9, "imageborderradius", QT_TRANSLATE_NOOP("Logic Property", "Image Border Radius")},
    {10, "text", QT_TRANSLATE_NOOP("Logic Property", "Text")},
    {11, "textcolor", QT_TRANSLATE_NOOP("Logic Property", "Text Color")},
    {12, "clonerrepeat", QT_TRANSLATE_NOOP("Logic Property", "Cloner Repeat")},
    {13, "externalurl", QT_TRANSLATE_NOOP("Logic Property", "External URL")},
    {14, "variable", QT_TRANSLATE_NOOP("Logic Property", "Variable")},
    {15, "pdffile", QT_TRANSLATE_NOOP("Logic Property", "PDF File")},
    {16, "tabindex", QT_TRANSLATE_NOOP("Logic Property", "Tab Index")},
    {17, "cssclasses", QT_TRANSLATE_NOOP("Logic Property", "CSS Classes")},
};

// 50 is stored as "numpoinths".
const Entry logicTriggers[] = {
    {0, "playerwidth", QT_TRANSLATE_NOOP("Logic Trigger", "Player Width")},
    {1, "playerheight", QT_TRANSLATE_NOOP("Logic Trigger", "Player Height")},
    {2, "fullscreen", QT_TRANSLATE_NOOP("Logic Trigger", "Fullscreen")},
    {3, "mouseover", QT_TRANSLATE_NOOP("Logic Trigger", "Mouse Over")},
    {4, "mousedown", QT_TRANSLATE_NOOP("Logic Trigger", "Mouse Down")},
    {5, "mouseoverparent", QT_TRANSLATE_NOOP("Logic Trigger", "Mouse Over Parent")},
    {6, "mousedownparent", QT_TRANSLATE_NOOP("Logic Trigger", "Mouse Down Parent")},
    {7, "pan", QT_TRANSLATE_NOOP("Logic Trigger", "Pan")},
    {8, "tilt", QT_TRANSLATE_NOOP("Logic Trigger", "Tilt")},
    {9, "fov", QT_TRANSLATE_NOOP("Logic Trigger", "FoV")},
    {10, "active", QT_TRANSLATE_NOOP("Logic Trigger", "Active")},
    {11, "loading", QT_TRANSLATE_NOOP("Logic Trigger", "Loading")},
    {12, "loadingtiles", QT_TRANSLATE_NOOP("Logic Trigger", "Loading Tiles")},
    {13, "visited", QT_TRANSLATE_NOOP("Logic Trigger", "Visited")},
    {14, "tags", QT_TRANSLATE_NOOP("Logic Trigger", "Tags")},
    {15, "viewmode", QT_TRANSLATE_NOOP("Logic Trigger", "View Mode")},
    {16, "viewstate", QT_TRANSLATE_NOOP("Logic Trigger", "View State")},
    {17, "polymode", QT_TRANSLATE_NOOP("Logic Trigger", "Poly Mode")},
    {18, "variable", QT_TRANSLATE_NOOP("Logic Trigger", "Variable")},
    {19, "ismobile", QT_TRANSLATE_NOOP("Logic Trigger", "Is Mobile")},
    {20, "autorotating", QT_TRANSLATE_NOOP("Logic Trigger", "Auto Rotating")},
    {21, "projection", QT_TRANSLATE_NOOP("Logic Trigger", "Projection")},
    {22, "playeraspectratio", QT_TRANSLATE_NOOP("Logic Trigger", "Player Aspect Ratio")},
    {23, "host", QT_TRANSLATE_NOOP("Logic Trigger", "Host")},
    {24, "istour", QT_TRANSLATE_NOOP("Logic Trigger", "Is Tour")},
    {25, "gyroavailable", QT_TRANSLATE_NOOP("Logic Trigger", "Gyro Available")},
    {26, "gyro", QT_TRANSLATE_NOOP("Logic Trigger", "Gyro Active")},
    {27, "os", QT_TRANSLATE_NOOP("Logic Trigger", "Operating System")},
    {28, "browser", QT_TRANSLATE_NOOP("Logic Trigger", "Browser")},
    {29, "nodeid", QT_TRANSLATE_NOOP("Logic Trigger", "Node ID")},
    {30, "placeholder", QT_TRANSLATE_NOOP("Logic Trigger", "Placeholder")},
    {31, "clonercount", QT_TRANSLATE_NOOP("Logic Trigger", "Cloner Count")},
    {32, "clonertag", QT_TRANSLATE_NOOP("Logic Trigger", "Cloner Tag/ID")},
    {33, "clonertitle", QT_TRANSLATE_NOOP("Logic Trigger", "Cloner Title")},
    {34, "clonerindex", QT_TRANSLATE_NOOP("Logic Trigger", "Cloner Index")},
    {35, "vravailable", QT_TRANSLATE_NOOP("Logic Trigger", "VR Available")},
    {36, "vractive", QT_TRANSLATE_NOOP("Logic Trigger", "VR Active")},
    {37, "hastouch", QT_TRANSLATE_NOOP("Logic Trigger", "Has Touch")},
    {38, "hotspotxpos", QT_TRANSLATE_NOOP("Logic Trigger", "Hotspot Player X (%)")},
    {39, "hotspotypos", QT_TRANSLATE_NOOP("Logic Trigger", "Hotspot Player Y (%)")},
    {40, "hotspotmargin", QT_TRANSLATE_NOOP("Logic Trigger", "Hotspot Distance from Edges (%)")},
    {41, "hasmap", QT_TRANSLATE_NOOP("Logic Trigger", "Tour Has Map")},
    {42, "hasfloorplan", QT_TRANSLATE_NOOP("Logic Trigger", "Tour Has Floor Plan")},
    {43, "nodeonfloorplan", QT_TRANSLATE_NOOP("Logic Trigger", "Node On Floor Plan")},
    {44, "language", QT_TRANSLATE_NOOP("Logic Trigger", "Language")},
    {45, "nodescount", QT_TRANSLATE_NOOP("Logic Trigger", "Node Count")},
    {46, "hassounds", QT_TRANSLATE_NOOP("Logic Trigger", "Has Sounds")},
    {47, "clonerdescription", QT_TRANSLATE_NOOP("Logic Trigger", "Cloner Description")},
    {48, "browsertheme", QT_TRANSLATE_NOOP("Logic Trigger", "Browser Theme")},
    {49, "soundspermitted", QT_TRANSLATE_NOOP("Logic Trigger", "Sounds Permitted")},
    {50, "numpoinths", QT_TRANSLATE_NOOP("Logic Trigger", "Point Hotspots Count")},
    {51, "numtranslations", QT_TRANSLATE_NOOP("Logic Trigger", "Translations Count")},
};

// The not-equal sign is shown as it is in every language.
const Entry logicComparisons[] = {
    {0, "equal", QT_TRANSLATE_NOOP("Logic Comparison", "=")},
    {1, "notequal", "\xE2\x89\xA0", true},
    {2, "greater", QT_TRANSLATE_NOOP("Logic Comparison", ">")},
    {3, "greaterequal", QT_TRANSLATE_NOOP("Logic Comparison", ">=")},
    {4, "lower", QT_TRANSLATE_NOOP("Logic Comparison", "<")},
    {5, "lowerequal", QT_TRANSLATE_NOOP("Logic Comparison", "<=")},
    {6, "contain", QT_TRANSLATE_NOOP("Logic Comparison", "contain")},
    {7, "notcontain", QT_TRANSLATE_NOOP("Logic Comparison", "not contain")},
    {8, "endwith", QT_TRANSLATE_NOOP("Logic Comparison", "end with")},
    {9, "startwith", QT_TRANSLATE_NOOP("Logic Comparison", "start with")},
    {10, "regexp", QT_TRANSLATE_NOOP("Logic Comparison", "regular expression")},
};

const Entry logicOperators[] = {
    {0, "and", QT_TRANSLATE_NOOP("Logic Operator", "And")},
    {1, "or", QT_TRANSLATE_NOOP("Logic Operator", "Or")},
};

const Entry operatingSystems[] = {
    {0, nullptr, QT_TRANSLATE_NOOP("Operating System", "Unknown")},
    {1, nullptr, QT_TRANSLATE_NOOP("Operating System", "Windows")},
    {2, nullptr, QT_TRANSLATE_NOOP("Operating System", "MacOS")},
    {3, nullptr, QT_TRANSLATE_NOOP("Operating System", "Linux")},
    {4, nullptr, QT_TRANSLATE_NOOP("Operating System", "iOS")},
    {5, nullptr, QT_TRANSLATE_NOOP("Operating System", "Android")},
    {6, nullptr, QT_TRANSLATE_NOOP("Operating System", "iPadOS")},
};

const Entry browsers[] = {
    {0, nullptr, QT_TRANSLATE_NOOP("Browser", "Unknown")},
    {1, nullptr, QT_TRANSLATE_NOOP("Browser", "Chrome")},
    {2, nullptr, QT_TRANSLATE_NOOP("Browser", "Firefox")},
    {3, nullptr, QT_TRANSLATE_NOOP("Browser", "Safari")},
    {4, nullptr, QT_TRANSLATE_NOOP("Browser", "Edge")},
    {5, nullptr, QT_TRANSLATE_NOOP("Browser", "Internet Explorer")},
};

const Entry browserThemes[] = {
    {0, nullptr, QT_TRANSLATE_NOOP("Browser Theme", "Light")},
    {1, nullptr, QT_TRANSLATE_NOOP("Browser Theme", "Dark")},
};

} // namespace

} // namespace SkinVocabularyData

namespace SkinVocabularyData {

const Table logicProperty = table("Logic Property", logicProperties);

const Table logicTrigger = table("Logic Trigger", logicTriggers);

const Table logicComparison = table("Logic Comparison", logicComparisons);

const Table logicOperator = table("Logic Operator", logicOperators);

const Table operatingSystem = table("Operating System", operatingSystems);

const Table browser = table("Browser", browsers);

const Table browserTheme = table("Browser Theme", browserThemes);

} // namespace SkinVocabularyData
