#pragma once
// The project vocabulary: for every enumeration of the project file the stored
// keyword and the translated display name of each value, plus the shared lists
// (image layouts, placeholders, automatic tags, default maps, map styles, cube-face
// suffix sets). Process-wide tables, empty until initEnumTables() fills them on the
// main thread; afterwards they are only read, from any thread. Calling
// initEnumTables() again (a new interface language) rebuilds the display names
// with the translators now installed; keywords and lists stay as they are.
//
// Keyword look-ups are exact and case-sensitive; nothing is trimmed or folded.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class FhConfigNode;

// ---- value enumerations --------------------------------------------------
// The numbers are what the program works with; the tables map them to keywords.

enum PatchItemType : int {
    PatchItemImage = 0, PatchItemMirrorBall = 1, PatchItemSphere = 2, PatchItemAngular = 3,
    PatchItemBlurSquare = 4, PatchItemBlurCircle = 5, PatchItemBlurNadir = 6,
};

enum HotspotLinkType : int {
    HotspotLinkUnknown = 0, HotspotLinkUrl = 1, HotspotLinkNode = 2, HotspotLinkImage = 3,
    HotspotLinkInfo = 4, HotspotLinkVideo = 5, HotspotLinkPdf = 6,
};

enum HotspotLinkSubtype : int {
    HotspotLinkSubtypeUnknown = 0, HotspotLinkSubtypeVideoFile = 1, HotspotLinkSubtypeVideoUrl = 2,
    HotspotLinkSubtypeVideoVimeo = 3, HotspotLinkSubtypeVideoYoutube = 4,
};

// There is no value 3.
enum ClickMode : int {
    ClickModeNone = 0, ClickModePopout = 1, ClickModePlayStop = 2, ClickModePopoutNormal = 4,
};

enum PopBackMode : int {
    PopBackStop = 0, PopBackKeepPlaying = 1, PopBackKeepPlayingMuted = 2,
};

enum FovMode : int {
    FovModeVertical = 0, FovModeHorizontal = 1, FovModeDiagonal = 2, FovModeMax = 3,
};

enum TransitionType : int {
    TransitionCut = 0, TransitionCrossDissolve = 1, TransitionDipToColor = 2,
    TransitionIrisRound = 3, TransitionIrisRectangular = 4, TransitionWipeLeftRight = 5,
    TransitionWipeRightLeft = 6, TransitionWipeTopBottom = 7, TransitionWipeBottomTop = 8,
    TransitionWipeRandom = 9, TransitionIrisRoundCenter = 10, TransitionIrisRectangularCenter = 11,
};

// Value 1 has a keyword but no display name.
enum TransitionEffect : int {
    TransitionEffectNone = 0, TransitionEffectUnnamed = 1, TransitionEffectZoomIn = 2,
    TransitionEffectZoomOut = 3, TransitionEffectFlyIn = 4, TransitionEffectFlyOut = 5,
    TransitionEffectZoomInToCenter = 6, TransitionEffectZoomInToPan = 7,
};

enum TransitionDelay : int {
    TransitionDelayNone = 0, TransitionDelayPreviewTrack = 1, TransitionDelayVideoPano = 2,
};

enum VideoQuality : int {
    VideoQualityNormal = 0, VideoQualityHigh = 1, VideoQualityLossless = 2,
};

enum PolygonViewMode : int {
    PolygonViewDisabled = -1, PolygonViewHidden = 0, PolygonViewVisible = 1, PolygonViewShowOne = 2,
    PolygonViewShowAll = 3, PolygonViewShowId = 4, PolygonViewHideId = 5, PolygonViewToggleId = 6,
};

enum LensflareType : int {
    LensflareNone = 0, LensflareSimple = 1, LensflareColorful = 2, LensflareBrightSun = 3,
    LensflareWarmSun = 4, LensflareCoolSun = 5, LensflareGoldenSpotlight = 6,
    LensflareBlueSpotlight = 7, LensflareRedSpotlight = 8, LensflareGeneric1 = 9,
    LensflareGeneric2 = 10, LensflareGeneric3 = 11,
};

enum MapProvider : int {
    MapProviderDefault = 0, MapProviderGoogleMap = 1, MapProviderOpenStreetMap = 2,
    MapProviderMapQuest = 3, MapProviderArcGis = 4, MapProviderMapbox = 5,
    MapProviderGoogleCustomStyle = 6, MapProviderCustom = 99,
};

// -1 keeps the current projection.
enum Projection : int {
    ProjectionKeep = -1, ProjectionUnknown = 0, ProjectionEqui = 1, ProjectionCube = 2,
    ProjectionCubeVStrip = 3, ProjectionRectilinear = 4, ProjectionMirrorBall = 5,
    ProjectionOrtho = 6, ProjectionAngular = 7, ProjectionCylinder = 8, ProjectionStereo = 9,
    ProjectionFlat = 10, ProjectionMercator = 11, ProjectionFisheye = 12, ProjectionCubeMap = 13,
    ProjectionVideo3x2 = 14,
};

enum HotspotItemType : int { HotspotItemArea = 0, HotspotItemPoint = 1, HotspotItemPoly = 2 };
enum HotspotItemTargetType : int { HotspotTargetUrl = 0, HotspotTargetPanorama = 1 };

enum SoundItemType : int {
    SoundItemAudio = 0, SoundItemVideo = 1, SoundItemImage = 2, SoundItemWebElement = 3,
    SoundItemUnknown = 4,
};

enum KeyframeProperty : int {
    KeyframePropertyPan = 0, KeyframePropertyTilt = 1, KeyframePropertyFov = 2,
    KeyframePropertyProjection = 3, KeyframePropertyAdditional = 4,
};

enum KeyframeType : int {
    KeyframeLinear = 0, KeyframeBezier = 1, KeyframeContinuousBezier = 2, KeyframeHold = 3,
};

enum AnimationType : int { AnimationKeyframe = 0, AnimationSimple = 1 };
enum FovMinUnit : int { FovMinDegrees = 0, FovMinPixels = 1 };
enum FloorplanSourceType : int { FloorplanSourceFile = 1, FloorplanSourceWeb = 2 };

// Spatial mode of a sound; 0 has no name.
enum SoundType : int {
    SoundTypeNone = 0, SoundTypeStatic = 1, SoundTypeSurround = 2,
    SoundTypeDirectionalRectangular = 3, SoundTypeEffectRectangular = 4,
    SoundTypeDirectionalCircular = 5, SoundTypeEffectCircular = 6,
};

// Image layouts of inputs and rendered node images; 22 to 25 are stereo.
enum ThumbnailType : int {
    ThumbnailUnknown = 0, ThumbnailAngularMap = 1, ThumbnailFisheye = 2,
    ThumbnailStereographic = 3, ThumbnailSphere = 4, ThumbnailMirrorBall = 5,
    ThumbnailRectilinear = 6, ThumbnailEquirectangular = 7, ThumbnailHorizontalCross = 8,
    ThumbnailVerticalCross = 9, ThumbnailHorizontalStrip = 10, ThumbnailVerticalStrip = 11,
    ThumbnailVideo3x2 = 12, Thumbnail3x2NoOverlap = 13, ThumbnailHorizontalTee = 14,
    ThumbnailVerticalTee = 15, ThumbnailCylinder = 16, ThumbnailFlat = 17,
    ThumbnailMercator = 18, ThumbnailCubeFaces = 19, ThumbnailQuickTime = 20,
    ThumbnailHorizontalStripVr = 21, ThumbnailStereoEqui = 22,
    ThumbnailStereoHorizontalStrip = 23, ThumbnailStereoVerticalStrip = 24,
    ThumbnailStereoStripVr = 25,
};

enum InputType : int {
    InputTypeUnknown = 0, InputTypeAuto = 1, InputTypeEquirectangular = 2,
    InputTypeQuickTime = 3, InputTypeCylindrical = 4, InputTypeFlat = 5,
    InputTypeCubeFaces = 6, InputTypeStrip = 7, InputTypeStripVr = 8, InputTypeCross = 9,
    InputTypeTee = 10,
};

enum VideoEndAction : int {
    VideoEndLoop = 0, VideoEndStop = 1, VideoEndExit = 2, VideoEndOpenNode = 100,
};

// Style of a web map, stored in "mapstyle".
enum MapStyle : int {
    MapStyleStreets = 0, MapStyleOutdoors = 1, MapStyleSatellite = 2, MapStyleStreetsSatellite = 3,
};

// ---- value <-> keyword <-> name tables ----------------------------------

enum class FhEnumTable : int {
    PatchItemType,
    HotspotLinkType,
    HotspotDefaultSkinId,   // link type -> skin id of the default hotspot template
    ClickMode,
    PopBackMode,
    FovMode,                // context "fovMode"
    TransitionType,         // context "transition"
    TransitionEffect,       // context "transitionEffects"
    TransitionDelay,        // context "transitionDelay"
    VideoQuality,           // context "videoquality"
    PolygonViewMode,
    LensflareType,
    MapProvider,
    Projection,
    HotspotItemType,
    HotspotItemTargetType,
    HotspotLinkSubtype,
    SoundItemType,
    KeyframeProperty,
    KeyframeType,
    AnimationType,
    FovMinUnit,
    FloorplanSourceType,
    SoundType,              // names only
    UserDataField,          // names only, keyed by user data field number
    MapStyle,               // "mapstyle" keywords
    MapboxStyle,            // style value -> Mapbox style id, Mapbox name (untranslated)
    GoogleMapType,          // style value -> Google map type, Google name (untranslated)
    Placeholder,            // value -> placeholder token
    Count
};

// Fills (or refills) every table of the project vocabulary.
void initEnumTables();

// The keyword of a value; empty when the table has none.
QString enumKeyword(FhEnumTable table, int value);

// Skin id of the template a hotspot uses when it names none: one per link
// type, and for a video one per source (file, URL, Vimeo, YouTube), the plain
// video template when the source is unknown. Empty for a type without one.
QString hotspotDefaultSkinId(int linkType, int videoSubtype = HotspotLinkSubtypeUnknown);
// The smallest value whose keyword equals the text exactly; fallback when none does.
int enumValue(FhEnumTable table, const QString &keyword, int fallback);
// The display name of a value; empty when the table has none.
QString enumName(FhEnumTable table, int value);
const QMap<int, QString> &enumKeywords(FhEnumTable table);
const QMap<int, QString> &enumNames(FhEnumTable table);

// An enumerated property of a view: the element's text (defaultText when the
// element is missing) looked up as keyword, fallback when it is none.
int getEnumProperty(const FhConfigNode &node, const QByteArray &key, FhEnumTable table,
                    const QString &defaultText, int fallback);
// Stores the value's keyword; a value without one writes empty text (which
// creates no element).
void setEnumProperty(FhConfigNode &node, const QByteArray &key, FhEnumTable table, int value);

// ---- image layouts -------------------------------------------------------

struct ThumbnailTypeInfo
{
    int type = 0;
    int projection = 0;
    QString keyword = QStringLiteral("unknown");
    double maxFov = -1.0;   // > 0: the layout offers a field of view; -1: none
    bool stereo = false;
};

QList<ThumbnailTypeInfo> thumbnailTypeTable();
// First row of the type, or the unknown row.
ThumbnailTypeInfo thumbnailTypeInfo(int type);
int thumbnailTypeProjection(int type);
// The fixed rule used for rendering node images; differs from the table for 11 and 22-25.
int thumbnailProjection(int type);
// Type of the first row with this keyword, fallback when none.
int thumbnailTypeByKeyword(const QString &keyword, int fallback);
// Keyword of the first row with this type; empty when none.
QString thumbnailTypeKeyword(int type);
QString thumbnailTypeName(int type);
QString inputTypeName(int type);
QString videoEndActionName(int value);
int thumbnailHeightForWidth(int type, int width);
int thumbnailWidthForHeight(int type, int height);
int thumbnailCubeFaceSizeForWidth(int type, int width);

// ---- placeholders --------------------------------------------------------

enum class PlaceholderGroup : int {
    Loading, Position, Hotspots, UserData, ProjectUserData, Node,
    Cloner1, Cloner2, Cloner3, Cloner4,
    Count
};

// Token of a placeholder value ("b" for 0); empty when none.
QString placeholderToken(int value);
// Description by token ("r" included); empty when the token is unknown.
QString placeholderDescription(const QString &token);
const QMap<QString, QString> &placeholderDescriptions();
QStringList placeholderGroup(PlaceholderGroup group);
// The cloner list of a cloner kind 1 to 4; empty for any other kind.
QStringList clonerPlaceholders(int clonerKind);
bool isNumericPlaceholder(const QString &text);

// ---- tags, maps, cube faces ----------------------------------------------

// Automatic tag ("#noTitle") -> translated name.
const QMap<QString, QString> &autoTagNames();
// Untranslated default map title -> translated name.
const QMap<QString, QString> &defaultMapNames();
// The title's translated name, or the title itself when it is no default map.
QString defaultMapName(const QString &title);

// Eight sets of six suffixes: front, right, back, left, up, down.
const QList<QStringList> &cubeFaceNameSets();
QStringList cubeFaceSuffixSet(int set);
// The set named by its sixth suffix (a "cubefacenaming" text); 0 when none matches.
int cubeFaceSuffixSetIndex(const QString &sixthSuffix);

// ---- skin vocabulary seam ------------------------------------------------
// A few skin keyword tables are read by project views. The skin library owns
// them and registers a provider when it builds its vocabulary, so this library
// never links it. Without a provider keywords are empty and look-ups fall back.

enum class SkinKeywordTable : int {
    SkinVariablePropertyType,   // 0 "userdata", 1 "hotspot", 2 "animation", 3 "none"
    SkinVariableType,           // 0 "text", 1 "number", 2 "boolean", 3 "hotspot"
    VideoHotspotTemplateId,     // video type -> built-in video hotspot template id
};

// Registered by the skin library when it builds its vocabulary, before any
// other thread reads; either function may be null.
struct SkinKeywordProvider
{
    // The keyword of a value; empty when it has none.
    QString (*keyword)(SkinKeywordTable table, int value) = nullptr;
    // The smallest value whose keyword equals the text exactly; fallback when none.
    int (*value)(SkinKeywordTable table, const QString &keyword, int fallback) = nullptr;
};
void setSkinKeywordProvider(const SkinKeywordProvider &provider);
QString skinKeyword(SkinKeywordTable table, int value);
int skinKeywordValue(SkinKeywordTable table, const QString &keyword, int fallback);
