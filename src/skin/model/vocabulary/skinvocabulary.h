#pragma once
// The skin vocabulary: for every skin enumeration the keyword stored in skin
// files and, where the editor shows it, the translated display name; beside
// them the CSS names, script operators, player event names, key codes and tag
// colours that the generators and the tour browser need.
//
// Keywords are fixed program data (stored skins and generated scripts rely on
// them, odd spellings included) and never change while the process runs.
// Display names are rebuilt by skinVocabularyTables() whenever the interface
// language changes; they are guarded so that a generator thread may read them
// during a rebuild.

#include <QAnyStringView>
#include <QList>
#include <QString>

// The enumerations of the vocabulary; the values of each are plain ints.
enum class SkinEnum {
    ElementKind,
    Unit,
    ScrollbarMode,
    ScalingMode,
    ClonerDirection,
    ClonerSource,
    TimerStart,
    TimerRepeat,
    FontWeight,
    VideoType,
    MapPinOrder,
    NodeImageView,
    LottieHoverAction,
    MapType,
    MapApi,
    ExternalFileType,
    ColorCategory,
    TimingFunction,
    ActionType,
    ActionSource,
    ModifierType,
    ModifierSource,
    VariableType,
    VariablePropertyType,
    VariableOperation,
    EasingFunction,
    LogicProperty,
    LogicTrigger,
    LogicComparison,
    LogicOperator,
    OperatingSystem,
    Browser,
    BrowserTheme,
    ElementWarning,
    VariableWarning,
};

// Element kind ids, as `SkinElement::kind` returns them.
namespace SkinKind {
enum : int {
    None = 0, Element, Resizeable, Image, Button, NodeImage, Map, Rectangle, Text,
    Container, Scrollarea, Timer, Hotspot, Svg, Swf, External, Mark, Cloner, Video,
    Seekbar, Pdf, Lottie, Code
};
}

// Units of positions, sizes and repeat distances.
namespace SkinUnit {
enum : int { Pixels = 0, Percent, Rows, Columns, RawCss, Auto };
}

// Element properties that a logic block sets.
namespace SkinLogicProperty {
enum : int {
    Position = 0, Size, Scaling, Angle, Visible, Alpha, BackgroundColor, BorderColor,
    BorderRadius, ImageBorderRadius, Text, TextColor, ClonerRepeat, ExternalUrl,
    Variable, PdfFile, TabIndex, CssClasses
};
}

namespace SkinVocabulary {

// The stored keyword of a value; empty when the value has none. For action
// types with two spellings this is the one that skins are written with.
QString keyword(SkinEnum table, int value);

// The first value, in ascending order, whose keyword equals the text exactly
// (case-sensitive); `fallback` when none does.
int value(SkinEnum table, QAnyStringView keyword, int fallback);

// The translated display name; empty when the value has none or the tables
// have not been built yet.
QString displayName(SkinEnum table, int value);

// Values that have a keyword, in ascending order (each once).
QList<int> keywordValues(SkinEnum table);
// Values that have a display name, in ascending order.
QList<int> displayValues(SkinEnum table);

// CSS transition-timing-function of a `SkinTimingFunction` value.
QString timingFunctionCss(int value);
// Script operator of a `SkinLogicComparison`; for the text tests (6 to 10) its keyword.
QString comparisonScript(int value);
// Id of the skin hotspot template that a video hotspot of a `SkinVideoType` uses.
QString videoHotspotTemplateId(int videoType);
// Player event name of a `SkinPlayerEvent` id 0 to 36; empty for other ids
// (ids of 100 and more stand for variable changes and are named by the generator).
QString playerEventName(int id);
// Browser key code of a Qt key code; other codes (letters, digits) unchanged.
int browserKeyCode(int keyCode);

// Tag colours: index 1 to 8 (menu order) to keyword; keyword to CSS colour and
// to translated display name.
QString tagColorKeyword(int index);
QString tagColorCss(const QString &keyword);
QString tagColorName(const QString &keyword);

} // namespace SkinVocabulary

// Builds every display-name table in the current interface language. Runs at
// start-up after the translators are installed and again on every change of
// the interface language; keyword lookups do not depend on it.
void skinVocabularyTables();
