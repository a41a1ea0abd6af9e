// Element-level skin vocabulary, the lookups over every table and the builder
// of the translated display names.

#include "skinvocabulary.h"

#include "fhenumtables.h"
#include "skinvocabularydata.h"

#include <QCoreApplication>
#include <QMap>
#include <QReadWriteLock>
#include <QtCore/qcoreapplication.h>
#include <algorithm>
#include <array>
#include <iterator>

using namespace SkinVocabularyData;

namespace SkinVocabularyData {

namespace {

// Values follow the SkinKind enumerators one by one, from None (0) to Code (22), so an insertion
// in the middle has to be made in both places. The names are null: kinds have a stored keyword but
// no display name, and displayName() returns an empty string for them.
const Entry elementKinds[] = {
    {0, "none", nullptr}, {1, "element", nullptr}, {2, "resizeable", nullptr},
    {3, "image", nullptr}, {4, "button", nullptr}, {5, "nodeimage", nullptr},
    {6, "map", nullptr}, {7, "rectangle", nullptr}, {8, "text", nullptr},
    {9, "container", nullptr}, {10, "scrollarea", nullptr}, {11, "timer", nullptr},
    {12, "hotspot", nullptr}, {13, "svg", nullptr}, {14, "swf", nullptr},
    {15, "external", nullptr}, {16, "mark", nullptr}, {17, "cloner", nullptr},
    {18, "video", nullptr}, {19, "seekbar", nullptr}, {20, "pdf", nullptr},
    {21, "lottie", nullptr}, {22, "code", nullptr},
};

// Parallel to SkinUnit: RawCss is 4 and stored as "rawcss".
const Entry units[] = {
    {0, "pixels", nullptr}, {1, "percent", nullptr}, {2, "rows", nullptr},
    {3, "columns", nullptr}, {4, "rawcss", nullptr}, {5, "auto", nullptr},
};

const Entry scrollbarModes[] = {{0, "no", nullptr}, {1, "yes", nullptr}, {2, "auto", nullptr}};

const Entry scalingModes[] = {
    {0, "none", nullptr}, {1, "min", nullptr}, {2, "max", nullptr},
    {3, "horizontal", nullptr}, {4, "vertical", nullptr}, {5, "fill", nullptr},
};

const Entry clonerDirections[] = {
    {0, "horizontal", nullptr}, {1, "vertical", nullptr},
    {2, "singlerow", nullptr}, {3, "singlecolumn", nullptr},
};

// The first string is stored, the second is shown and marked for extraction; its context must
// match the one given to table() below.
const Entry clonerSources[] = {
    {0, "nodes", QT_TRANSLATE_NOOP("Cloner Source", "Nodes")},
    {1, "table", QT_TRANSLATE_NOOP("Cloner Source", "Table")},
    {2, "translations", QT_TRANSLATE_NOOP("Cloner Source", "Translations")},
    {3, "hotspots", QT_TRANSLATE_NOOP("Cloner Source", "Hotspots")},
    {4, "floorplans", QT_TRANSLATE_NOOP("Cloner Source", "Floor Plans")},
};

const Entry timerStarts[] = {
    {0, "loaded", nullptr}, {1, "init", nullptr},
    {2, "inactiveplayer", nullptr}, {3, "manual", nullptr},
};

const Entry timerRepeats[] = {{0, "oneshot", nullptr}, {1, "toggle", nullptr}};

// The keywords double as the CSS font-weight values.
const Entry fontWeights[] = {
    {0, "normal", nullptr}, {1, "bold", nullptr}, {2, "bolder", nullptr},
    {3, "lighter", nullptr}, {4, "100", nullptr}, {5, "200", nullptr},
    {6, "300", nullptr}, {7, "400", nullptr}, {8, "500", nullptr},
    {9, "600", nullptr}, {10, "700", nullptr}, {11, "800", nullptr},
    {12, "900", nullptr}, {13, "inherit", nullptr},
};

// The value doubles as the index into videoTypeSources, so both arrays need the same order and a
// new type needs an entry in each. "youtube" is 2 and selects HotspotLinkSubtypeVideoYoutube.
const Entry videoTypes[] = {
    {0, "file", QT_TRANSLATE_NOOP("Video Type", "File")},
    {1, "url", QT_TRANSLATE_NOOP("Video Type", "URL")},
    {2, "youtube", QT_TRANSLATE_NOOP("Video Type", "YouTube")},
    {3, "vimeo", QT_TRANSLATE_NOOP("Video Type", "Vimeo")},
};

// The skin's video types (file, URL, YouTube, Vimeo) as hotspot video
// sources, whose templates hotspotDefaultSkinId() names.
const int videoTypeSources[] = {
    HotspotLinkSubtypeVideoFile, HotspotLinkSubtypeVideoUrl, HotspotLinkSubtypeVideoYoutube,
    HotspotLinkSubtypeVideoVimeo,
};

const Entry mapPinOrders[] = {
    {0, "tourbrowser", QT_TRANSLATE_NOOP("Map Pin Order", "Tour Browser")},
    {1, "topbottom", QT_TRANSLATE_NOOP("Map Pin Order", "Top to Bottom")},
    {2, "bottomtop", QT_TRANSLATE_NOOP("Map Pin Order", "Bottom to Top")},
    {3, "leftright", QT_TRANSLATE_NOOP("Map Pin Order", "Left to Right")},
    {4, "rightleft", QT_TRANSLATE_NOOP("Map Pin Order", "Right to Left")},
};

const Entry nodeImageViews[] = {
    {0, "default", QT_TRANSLATE_NOOP("Node Image View", "Default")},
    {1, "target", QT_TRANSLATE_NOOP("Node Image View", "Target")},
    {2, "specific", QT_TRANSLATE_NOOP("Node Image View", "Specific")},
};

const Entry lottieHoverActions[] = {
    {0, "none", QT_TRANSLATE_NOOP("Lottie Hover Action", "None")},
    {1, "playonce", QT_TRANSLATE_NOOP("Lottie Hover Action", "Play Once")},
    {2, "playloop", QT_TRANSLATE_NOOP("Lottie Hover Action", "Play Loop")},
    {3, "playonceandback", QT_TRANSLATE_NOOP("Lottie Hover Action", "Play Once and Backwards on Leave")},
};

// Plain literals without a translation mark: these names are shown as they stand, because the
// table below has no context.
const Entry mapTypes[] = {
    {0, "googleroadmap", "Google Roadmap"}, {1, "googlehybrid", "Google Hybrid"},
    {2, "googlesatellite", "Google Satellite"}, {3, "googleterrain", "Google Terrain"},
};

// Automatic choice is 99, so it sorts last.
const Entry mapApis[] = {{0, "googleapi", "Google"}, {1, "leafjsapi", "Leaflet"}, {99, "autoapi", "Auto"}};

const Entry externalFileTypes[] = {
    {0, "js", QT_TRANSLATE_NOOP("External File Type", "JavaScript")},
    {1, "css", QT_TRANSLATE_NOOP("External File Type", "CSS")},
};

// Value 17 comes after the three scroll bar colours.
const Entry colorCategories[] = {
    {0, "master", nullptr}, {1, "rectanglebackground", nullptr},
    {2, "rectanglebackgroundlb", nullptr}, {3, "rectangleborder", nullptr},
    {4, "rectangleborderlb", nullptr}, {5, "textbackground", nullptr},
    {6, "textbackgroundlb", nullptr}, {7, "textborder", nullptr},
    {8, "textborderlb", nullptr}, {9, "texttext", nullptr}, {10, "texttextlb", nullptr},
    {11, "scrollareabackground", nullptr}, {12, "scrollareabackgroundlb", nullptr},
    {13, "scrollareaborder", nullptr}, {14, "scrollareascrollbarsbackground", nullptr},
    {15, "scrollareascrollbarsforeground", nullptr}, {16, "scrollareascrollbarscorner", nullptr},
    {17, "scrollareaborderlb", nullptr}, {18, "externalimagebackground", nullptr},
    {19, "externalimagebackgroundlb", nullptr}, {20, "externalimageborder", nullptr},
    {21, "externalimageborderlb", nullptr}, {22, "mapborder", nullptr},
    {23, "mapborderlb", nullptr}, {24, "mapradar", nullptr}, {25, "seekbarbackground", nullptr},
    {26, "seekbarborder", nullptr}, {27, "seekbarplayback", nullptr},
    {28, "seekbardownload", nullptr}, {29, "seekbarplayhead", nullptr},
    {30, "svgfill", nullptr}, {31, "svgstroke", nullptr}, {32, "svgstopcolor", nullptr},
    {33, "svgfloodcolor", nullptr}, {34, "svglightingcolor", nullptr},
};

// The keywords differ from the CSS spelling, "easein" for "ease-in"; timingFunctionCssNames,
// indexed by the same value, has the CSS form.
const Entry timingFunctions[] = {
    {0, "ease", QT_TRANSLATE_NOOP("Timing Function", "Ease")},
    {1, "linear", QT_TRANSLATE_NOOP("Timing Function", "Linear")},
    {2, "easein", QT_TRANSLATE_NOOP("Timing Function", "Ease In")},
    {3, "easeout", QT_TRANSLATE_NOOP("Timing Function", "Ease Out")},
    {4, "easeinout", QT_TRANSLATE_NOOP("Timing Function", "Ease In Out")},
    {5, "step", QT_TRANSLATE_NOOP("Timing Function", "Step")},
};

const char *const timingFunctionCssNames[] = {
    "ease", "linear", "ease-in", "ease-out", "ease-in-out", "step-end",
};

// No keywords: value() returns its fallback for any text here, and keywordValues() an empty list.
// The texts are reached through displayName(), with the warning number as key.
const Entry elementWarnings[] = {
    {0, nullptr, QT_TRANSLATE_NOOP("Skin Element Warning", "The ID of this element is not unique.")},
    {1, nullptr, QT_TRANSLATE_NOOP("Skin Element Warning", "This element contains actions with invalid target elements.")},
    {2, nullptr, QT_TRANSLATE_NOOP("Skin Element Warning", "This element contains actions with invalid variables.")},
    {3, nullptr, QT_TRANSLATE_NOOP("Skin Element Warning", "This element contains actions with invalid variables.")},
    {4, nullptr, QT_TRANSLATE_NOOP("Skin Element Warning", "This element contains actions with invalid variables in the action filter.")},
    {5, nullptr, QT_TRANSLATE_NOOP("Skin Element Warning", "This element contains logic blocks with invalid variables.")},
    {6, nullptr, QT_TRANSLATE_NOOP("Skin Element Warning", "The 'Clone as Normal' element is invalid.")},
    {7, nullptr, QT_TRANSLATE_NOOP("Skin Element Warning", "The 'Clone as Active' element is invalid.")},
    {8, nullptr, QT_TRANSLATE_NOOP("Skin Element Warning", "The 'Clone as Marker' element is invalid.")},
    {9, nullptr, QT_TRANSLATE_NOOP("Skin Element Warning", "The video file does not exist.")},
    {10, nullptr, QT_TRANSLATE_NOOP("Skin Element Warning", "The posterframe file does not exist.")},
    {11, nullptr, QT_TRANSLATE_NOOP("Skin Element Warning", "The PDF file does not exist.")},
    {12, nullptr, QT_TRANSLATE_NOOP("Skin Element Warning", "No video file is set.")},
    {13, nullptr, QT_TRANSLATE_NOOP("Skin Element Warning", "This node image shows no node of the tour.")},
};

// Shares its value with the element warning about logic blocks.
const Entry variableWarnings[] = {
    {5, nullptr, QT_TRANSLATE_NOOP("Skin Variable Warning", "This variable has a logic block with invalid variables.")},
};

struct TagColor {
    const char *keyword;
    // A hex code or a colour name that CSS knows; it need not agree with the keyword: "khaki"
    // gives "darkkhaki".
    const char *css;
    const char *name;
};

// In the order of the colour menu, index 1 first.
const TagColor tagColors[] = {
    {"orange", "#ffc427", QT_TRANSLATE_NOOP("TagColor", "Orange")},
    {"lightblue", "#7ecef1", QT_TRANSLATE_NOOP("TagColor", "Light Blue")},
    {"lightgreen", "#a0ff64", QT_TRANSLATE_NOOP("TagColor", "Light Green")},
    {"yellow", "#ffe700", QT_TRANSLATE_NOOP("TagColor", "Yellow")},
    {"pink", "pink", QT_TRANSLATE_NOOP("TagColor", "Pink")},
    {"khaki", "darkkhaki", QT_TRANSLATE_NOOP("TagColor", "Khaki")},
    {"darkblue", "#4570ad", QT_TRANSLATE_NOOP("TagColor", "Dark Blue")},
    {"violet", "#d4a1e3", QT_TRANSLATE_NOOP("TagColor", "Violet")},
};

// A table joins an entry array and its length with the translation context of its names; the
// context is null where there are no names to translate.
const Table elementKind = table(nullptr, elementKinds);

const Table unit = table(nullptr, units);

const Table scrollbarMode = table(nullptr, scrollbarModes);

const Table scalingMode = table(nullptr, scalingModes);

const Table clonerDirection = table(nullptr, clonerDirections);

// The context repeats the one in QT_TRANSLATE_NOOP above. With a different one translate() would
// find nothing and return the English source text.
const Table clonerSource = table("Cloner Source", clonerSources);

const Table timerStart = table(nullptr, timerStarts);

const Table timerRepeat = table(nullptr, timerRepeats);

const Table fontWeight = table(nullptr, fontWeights);

const Table videoType = table("Video Type", videoTypes);

const Table mapPinOrder = table("Map Pin Order", mapPinOrders);

const Table nodeImageView = table("Node Image View", nodeImageViews);

const Table lottieHoverAction = table("Lottie Hover Action", lottieHoverActions);

// Has names but no context, so the build copies the names without asking the translators.
const Table mapType = table(nullptr, mapTypes, true);

// Values have a gap here, 0, 1 and 99, which is why lookups search the entries rather than use the
// value as an index.
const Table mapApi = table(nullptr, mapApis, true);

const Table externalFileType = table("External File Type", externalFileTypes);

const Table colorCategory = table(nullptr, colorCategories);

const Table timingFunction = table("Timing Function", timingFunctions);

const Table elementWarning = table("Skin Element Warning", elementWarnings);

const Table variableWarning = table("Skin Variable Warning", variableWarnings);

// In the order of SkinEnum.
const Table *const tables[] = {
    &elementKind, &unit, &scrollbarMode, &scalingMode, &clonerDirection, &clonerSource,
    &timerStart, &timerRepeat, &fontWeight, &videoType, &mapPinOrder, &nodeImageView,
    &lottieHoverAction, &mapType, &mapApi, &externalFileType, &colorCategory, &timingFunction,
    &actionType, &actionSource, &modifierType, &modifierSource, &variableType,
    &variablePropertyType, &variableOperation, &easingFunction,
    &logicProperty, &logicTrigger, &logicComparison, &logicOperator,
    &operatingSystem, &browser, &browserTheme, &elementWarning, &variableWarning,
};

// Relies on VariableWarning being the last enumerator: it is number 34, which makes 35 tables. An
// enumerator added after it would not be counted.
constexpr int tableCount = int(SkinEnum::VariableWarning) + 1;

// Checks the number only. Two pointers swapped in the list still compile, and then both
// enumerators read each other's table.
static_assert(std::size(tables) == tableCount, "one table per SkinEnum value");

// Turns an enumerator into its table by position; there is no range check, so the argument has to
// be one of the enumerators.
const Table &tableOf(SkinEnum e)
{
    return *tables[int(e)];
}

// The translated names, replaced as a whole by each build.
struct Names {
    // Indexed like tables; each map goes from value to display name and has no key for a value
    // without a name.
    std::array<QMap<int, QString>, tableCount> byTable;
    QMap<QString, QString> tagColors;
};

// Guards names(). A local static is constructed on first use, thread-safely, so the lock exists no
// matter in which order the sources are initialised.
QReadWriteLock &namesLock()
{
    static QReadWriteLock lock;
    return lock;
}

// Hold namesLock() while using the returned reference: for reading in the lookups, for writing in
// skinVocabularyTables(). The maps are empty until the first build, so displayName() then returns
// empty strings.
Names &names()
{
    static Names n;
    return n;
}

} // namespace

} // namespace SkinVocabularyData

namespace {

// The skin tables that project views read, handed to the configuration
// library, which cannot link this one.
QString providedKeyword(SkinKeywordTable table, int value)
{
    // Maps the table ids of the configuration library to SkinEnum; the video templates are not a
    // keyword table but computed from the hotspot defaults.
    switch (table) {
    case SkinKeywordTable::SkinVariablePropertyType:
        return SkinVocabulary::keyword(SkinEnum::VariablePropertyType, value);
    case SkinKeywordTable::SkinVariableType:
        return SkinVocabulary::keyword(SkinEnum::VariableType, value);
    case SkinKeywordTable::VideoHotspotTemplateId:
        return SkinVocabulary::videoHotspotTemplateId(value);
    }
    return QString();
}

// Inverse of providedKeyword(); the fallback is returned for a text that no entry matches.
int providedValue(SkinKeywordTable table, const QString &keyword, int fallback)
{
    switch (table) {
    case SkinKeywordTable::SkinVariablePropertyType:
        return SkinVocabulary::value(SkinEnum::VariablePropertyType, keyword, fallback);
    case SkinKeywordTable::SkinVariableType:
        return SkinVocabulary::value(SkinEnum::VariableType, keyword, fallback);
    case SkinKeywordTable::VideoHotspotTemplateId:
        // There is no list of template ids to search, so the id of each type is obtained and
        // compared. The first equal id wins, and its index is the video type: a match with the
        // HotspotLinkSubtypeVideoUrl template returns 1.
        for (int type = 0; type < int(std::size(videoTypeSources)); ++type) {
            if (keyword == hotspotDefaultSkinId(HotspotLinkVideo, videoTypeSources[type]))
                return type;
        }
        return fallback;
    }
    return fallback;
}

} // namespace

// Scans the table backwards. For action type 13 it meets "tooglefullscreen" before
// "togglefullscreen" and returns the former, although value() accepts both. Takes no lock, since
// the entries are constant.
QString SkinVocabulary::keyword(SkinEnum e, int value)
{
    const Table &t = tableOf(e);
    // The last entry of a value is the spelling that is written.
    for (qsizetype i = t.count - 1; i >= 0; --i) {
        const Entry &entry = t.entries[i];
        if (entry.value == value && entry.keyword)
            return QString::fromLatin1(entry.keyword);
    }
    return QString();
}

// Scans forwards and returns the first match; both spellings of action type 13 give 13. An unknown
// text gives the fallback, so a caller can detect it by passing a number that the table does not
// use.
int SkinVocabulary::value(SkinEnum e, QAnyStringView keyword, int fallback)
{
    const Table &t = tableOf(e);
    for (qsizetype i = 0; i < t.count; ++i) {
        const Entry &entry = t.entries[i];
        // The null check comes first because a view of a null pointer is an empty string, which
        // would match an empty keyword. The comparison is case-sensitive: "Percent" is not
        // "percent".
        if (entry.keyword && QAnyStringView::compare(keyword, QLatin1StringView(entry.keyword)) == 0)
            return entry.value;
    }
    return fallback;
}

// Reads the last complete build. The returned string is a copy made before the lock is released,
// so it stays valid across a rebuild.
QString SkinVocabulary::displayName(SkinEnum e, int value)
{
    QReadLocker lock(&namesLock());
    // value() returns an empty string for an absent key; operator[] would insert one and so modify
    // the map under a read lock.
    return names().byTable[int(e)].value(value);
}

// Rows with the same value have to be adjacent, since only the last appended value is compared.
// Action types 13, 13, 14 give 13, 14; a spelling placed elsewhere would make its value appear
// twice.
QList<int> SkinVocabulary::keywordValues(SkinEnum e)
{
    const Table &t = tableOf(e);
    QList<int> values;
    for (qsizetype i = 0; i < t.count; ++i) {
        if (t.entries[i].keyword && (values.isEmpty() || values.last() != t.entries[i].value))
            values.append(t.entries[i].value);
    }
    return values;
}

// Needs no check for duplicates in the action types, because the second spelling of a value has no
// name. Reads the entries and not the built names, so it works before the first build.
QList<int> SkinVocabulary::displayValues(SkinEnum e)
{
    const Table &t = tableOf(e);
    QList<int> values;
    for (qsizetype i = 0; i < t.count; ++i) {
        if (t.entries[i].name)
            values.append(t.entries[i].value);
    }
    return values;
}

// The result for 4 is "ease-in-out"; values outside 0 to 5 give an empty string and not a default
// curve.
QString SkinVocabulary::timingFunctionCss(int value)
{
    if (value < 0 || value >= int(std::size(timingFunctionCssNames)))
        return QString();
    return QString::fromLatin1(timingFunctionCssNames[value]);
}

QString SkinVocabulary::videoHotspotTemplateId(int videoType)
{
    if (videoType < 0 || videoType >= int(std::size(videoTypeSources)))
        return QString();
    return hotspotDefaultSkinId(HotspotLinkVideo, videoTypeSources[videoType]);
}

// Menu indexes start at 1, array indexes at 0: index 3 reads element 2, "lightgreen". Index 0,
// negative ones and those above 8 give an empty string.
QString SkinVocabulary::tagColorKeyword(int index)
{
    if (index < 1 || index > int(std::size(tagColors)))
        return QString();
    return QString::fromLatin1(tagColors[index - 1].keyword);
}

QString SkinVocabulary::tagColorCss(const QString &keyword)
{
    for (const TagColor &c : tagColors) {
        if (keyword == QLatin1StringView(c.keyword))
            return QString::fromLatin1(c.css);
    }
    return QString();
}

// Unlike the CSS colour this is translated, so it needs the read lock and is empty before the
// first build.
QString SkinVocabulary::tagColorName(const QString &keyword)
{
    QReadLocker lock(&namesLock());
    return names().tagColors.value(keyword);
}

// Registers the keyword provider on the first call, then builds a complete new set of names and
// moves it in under the write lock. Translators have to be installed before the call, because the
// texts are fixed at this moment; a language change shows only after another call.
void skinVocabularyTables()
{
    // Registered once: later rebuilds only renew display names, while other
    // threads may already read keywords through the provider.
    static const bool registered = [] {
        SkinKeywordProvider provider;
        provider.keyword = providedKeyword;
        provider.value = providedValue;
        setSkinKeywordProvider(provider);
        return true;
    }();
    Q_UNUSED(registered);

    // Translate outside the lock: the translators may be slow, and readers
    // keep the previous names until the new set is complete.
    Names fresh;
    for (int i = 0; i < tableCount; ++i) {
        const Table &t = *tables[i];
        for (qsizetype j = 0; j < t.count; ++j) {
            const Entry &entry = t.entries[j];
            // Second spellings and values without a display name leave no key in the map.
            if (!entry.name)
                continue;
            // The name is taken as it stands if the table or the entry is marked untranslated or
            // there is no context to look it up in; otherwise it is translated. "Auto" of the map
            // APIs is copied, "Nodes" goes through the context "Cloner Source".
            fresh.byTable[i].insert(entry.value, t.untranslated || entry.untranslated || !t.context
                                                     ? QString::fromUtf8(entry.name)
                                                     : QCoreApplication::translate(t.context, entry.name));
        }
    }
    for (const TagColor &c : tagColors)
        fresh.tagColors.insert(QString::fromLatin1(c.keyword), QCoreApplication::translate("TagColor", c.name));

    // Held only for the move, so readers wait briefly even if translating took long.
    QWriteLocker lock(&namesLock());
    names() = std::move(fresh);
}

// Vocabulary of element actions, modifiers and skin variables, and the
// browser key codes of keyboard-triggered actions.

namespace SkinVocabularyData {

namespace {

struct KeyCode {
    int qtKey;
    int browserKey;
};

// Qt key codes whose browser key code differs; letters and digits agree.
const KeyCode browserKeys[] = {
    {42, 106}, {43, 107}, {44, 188}, {45, 109}, {46, 190}, {47, 111},
    {0x1000000, 27}, {0x1000001, 9}, {0x1000003, 8}, {0x1000004, 13},
    {0x1000006, 45}, {0x1000007, 46}, {0x1000010, 36}, {0x1000011, 35},
    {0x1000012, 37}, {0x1000013, 38}, {0x1000014, 39}, {0x1000015, 40},
    {0x1000016, 33}, {0x1000017, 34}, {0x1000020, 16}, {0x1000021, 17},
    {0x1000023, 18},
    {0x1000030, 112}, {0x1000031, 113}, {0x1000032, 114}, {0x1000033, 115},
    {0x1000034, 116}, {0x1000035, 117}, {0x1000036, 118}, {0x1000037, 119},
    {0x1000038, 120}, {0x1000039, 121}, {0x100003a, 122}, {0x100003b, 123},
};

} // namespace

} // namespace SkinVocabularyData

// Linear search in a short list, with the code itself as default. Qt's Escape, 0x1000000, becomes
// 27, and 65 for the letter A stays 65; a code that is missing from the list comes back unchanged,
// not as an error.
int SkinVocabulary::browserKeyCode(int keyCode)
{
    using namespace SkinVocabularyData;
    const auto it = std::find_if(std::begin(browserKeys), std::end(browserKeys),
                                 [keyCode](const KeyCode &k) { return k.qtKey == keyCode; });
    return it != std::end(browserKeys) ? it->browserKey : keyCode;
}

// Vocabulary of logic blocks: properties, triggers, comparisons, operators,
// the player events that generated code listens to, and the names of the
// values that operating-system, browser and theme conditions compare with.

namespace SkinVocabularyData {

namespace {

// Script forms of the comparisons, by value.
const char *const comparisonScripts[] = {
    "==", "!=", ">", ">=", "<", "<=", "contain", "notcontain", "endwith", "startwith", "regexp",
};

// Player event names by SkinPlayerEvent id; several ids share a name.
const char *const playerEvents[] = {
    "sizechanged", "imagesready", "tilesready", "tilesrequested", "nodechanged",
    "timer", "repaint", "fullscreenenter", "fullscreenexit", "beforechangenode",
    "changenode", "configloaded", "positionchanged", "projectionchanged",
    "viewmodechanged", "viewstatechanged", "polymodechanged", "autorotatechanged",
    "mouseover", "mousedown", "mouseover", "mousedown", "changenode", "videostarted",
    "videopaused", "videoended", "gyroavailable", "gyrochanged", "clonerchanged",
    "downloadprogress", "vrchanged", "changevisitednodes", "hastouch",
    "activehotspotchanged", "hotspotsupdated", "languagechanged", "soundspermittedchanged",
};

} // namespace

} // namespace SkinVocabularyData

// Values 0 to 10 are indexes into the list: 3 gives ">=", 10 gives "regexp", and -1 or 11 an empty
// string. The order has to follow the comparison values.
QString SkinVocabulary::comparisonScript(int value)
{
    using namespace SkinVocabularyData;
    if (value < 0 || value >= int(std::size(comparisonScripts)))
        return QString();
    return QString::fromLatin1(comparisonScripts[value]);
}

// Ids 10 and 22 both give "changenode", so a name cannot be turned back into one id, and a caller
// that collects names for several ids has to expect equal ones.
QString SkinVocabulary::playerEventName(int id)
{
    using namespace SkinVocabularyData;
    if (id < 0 || id >= int(std::size(playerEvents)))
        return QString();
    return QString::fromLatin1(playerEvents[id]);
}
