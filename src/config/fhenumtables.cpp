/*
 * Turns small integer enumeration values into the keywords stored in documents and into translated
 * display names, and keywords back into values. Constant row arrays hold the source data;
 * initEnumTables() copies them into one process-wide Vocabulary, which most look-ups read. Until
 * its first call those look-ups give empty results or the caller's fallback, while the functions
 * that work from a switch or a local array answer at once. Later calls refresh only the translated
 * texts. Nothing here takes a lock, so a rebuild must not run while another thread reads names.
 * Skin keywords come from a separately installed provider.
 */
#include "fhenumtables.h"

#include "fhconfignode.h"

#include <QCoreApplication>
#include <QHash>

#include <array>
#include <iterator>

namespace {

// ---- row data ------------------------------------------------------------
// Source texts are marked for the translation tools and translated when the
// tables are built, so a rebuild picks up the translators installed by then.

struct Row {
    // The key of the row in both maps. Rows may leave gaps or go below zero, since the maps are
    // keyed by this number and not by the row's position.
    int value;
    const char *keyword;   // null: no keyword
    // Source text in English, and also the look-up key for the translators: editing it loses its
    // translations until those are updated too.
    const char *name;      // null: no name
};

// Ties a row array to its enumeration and its translation context. The rows are only pointed to,
// so they must have static storage, as the arrays below do.
struct TableSpec {
    FhEnumTable id;
    // Must equal the context given to QT_TRANSLATE_NOOP in the rows. That macro only marks the
    // text and leaves a plain literal behind; the real look-up uses this string, and a mismatch
    // would show the English text in every language.
    const char *context;   // null: names are not translated
    const Row *rows;
    size_t count;
};

// Expands to two initialisers, the pointer and the element count, so the two cannot drift apart.
// It needs the array itself: std::size() does not compile for a plain pointer.
#define FH_ROWS(name) name, std::size(name)

// The keyword is the text that setEnumProperty() writes and getEnumProperty() looks for. Renaming
// one makes text written earlier read as the fallback, whereas a name can be changed without
// touching stored values.
const Row patchItemTypeRows[] = {
    {0, "image", QT_TRANSLATE_NOOP("PatchItemType", "Image")},
    {1, "mirrorball", QT_TRANSLATE_NOOP("PatchItemType", "Mirror Ball")},
    {2, "sphere", QT_TRANSLATE_NOOP("PatchItemType", "Sphere")},
    {3, "angular", QT_TRANSLATE_NOOP("PatchItemType", "Angular Map")},
    {4, "blursquare", QT_TRANSLATE_NOOP("PatchItemType", "Blurred Square")},
    {5, "blurcircle", QT_TRANSLATE_NOOP("PatchItemType", "Blurred Circle")},
    {6, "blurnadir", QT_TRANSLATE_NOOP("PatchItemType", "Blurred Cover")},
};

// hotspotDefaultSkinIdRows repeats these numbers, for example 2 is "node" here and "ht_node"
// there. A new link type needs a row in both to get a default template.
const Row hotspotLinkTypeRows[] = {
    {0, "unknown", QT_TRANSLATE_NOOP("HotspotLinkType", "Unknown")},
    {1, "url", QT_TRANSLATE_NOOP("HotspotLinkType", "URL")},
    {2, "node", QT_TRANSLATE_NOOP("HotspotLinkType", "Tour Node")},
    {3, "image", QT_TRANSLATE_NOOP("HotspotLinkType", "Image")},
    {4, "info", QT_TRANSLATE_NOOP("HotspotLinkType", "Info")},
    {5, "video", QT_TRANSLATE_NOOP("HotspotLinkType", "Video")},
    {6, "pdf", QT_TRANSLATE_NOOP("HotspotLinkType", "PDF")},
};

// Link type 0 has no default template.
const Row hotspotDefaultSkinIdRows[] = {
    {1, "ht_url", nullptr}, {2, "ht_node", nullptr}, {3, "ht_image", nullptr},
    {4, "ht_info", nullptr}, {5, "ht_video", nullptr}, {6, "ht_pdf", nullptr},
};

// Video source -> its own template; hotspotDefaultSkinId() reads it.
const Row hotspotVideoSkinIdRows[] = {
    {HotspotLinkSubtypeVideoFile, "ht_video_file", nullptr},
    {HotspotLinkSubtypeVideoUrl, "ht_video_url", nullptr},
    {HotspotLinkSubtypeVideoVimeo, "ht_video_vimeo", nullptr},
    {HotspotLinkSubtypeVideoYoutube, "ht_video_youtube", nullptr},
};

// Value 3 has no row, so enumKeyword() gives a null string for it, and a list filled from
// enumNames() goes straight from 2 to 4.
const Row clickModeRows[] = {
    {0, "none", QT_TRANSLATE_NOOP("ClickMode", "None")},
    {1, "popout", QT_TRANSLATE_NOOP("ClickMode", "Pop out 100%")},
    {2, "playstop", QT_TRANSLATE_NOOP("ClickMode", "Play/Pause")},
    {4, "popoutnormal", QT_TRANSLATE_NOOP("ClickMode", "Pop out normal")},
};

// "keepplaying" is a prefix of "keepplayingmuted". That is harmless because keywords are compared
// whole, never by prefix.
const Row popBackModeRows[] = {
    {0, "stop", QT_TRANSLATE_NOOP("PopBackMode", "Stop")},
    {1, "keepplaying", QT_TRANSLATE_NOOP("PopBackMode", "Keep playing")},
    {2, "keepplayingmuted", QT_TRANSLATE_NOOP("PopBackMode", "Keep playing muted")},
};

// "nax" (with an n) is what stored projects hold for the max mode.
const Row fovModeRows[] = {
    {0, "vertical", QT_TRANSLATE_NOOP("fovMode", "Vertical")},
    {1, "horizontal", QT_TRANSLATE_NOOP("fovMode", "Horizontal")},
    {2, "diagonal", QT_TRANSLATE_NOOP("fovMode", "Diagonal")},
    {3, "nax", QT_TRANSLATE_NOOP("fovMode", "Max")},
};

// The two irises from the centre have values 10 and 11, so in the value-ordered name map they come
// last, after the wipes, and not beside the irises 3 and 4.
const Row transitionRows[] = {
    {0, "cut", QT_TRANSLATE_NOOP("transition", "Cut")},
    {1, "crossdissolve", QT_TRANSLATE_NOOP("transition", "Cross Dissolve")},
    {2, "diptocolor", QT_TRANSLATE_NOOP("transition", "Dip to Color")},
    {3, "irisround", QT_TRANSLATE_NOOP("transition", "Iris Round from Click Position")},
    {4, "irisrectangular", QT_TRANSLATE_NOOP("transition", "Iris Rectangular from Click Position")},
    {5, "wipeleftright", QT_TRANSLATE_NOOP("transition", "Wipe from Left")},
    {6, "wiperightleft", QT_TRANSLATE_NOOP("transition", "Wipe from Right")},
    {7, "wipetopbottom", QT_TRANSLATE_NOOP("transition", "Wipe from Top")},
    {8, "wipebottomtop", QT_TRANSLATE_NOOP("transition", "Wipe from Bottom")},
    {9, "wiperandom", QT_TRANSLATE_NOOP("transition", "Wipe Random")},
    {10, "irisroundcenter", QT_TRANSLATE_NOOP("transition", "Iris Round from Center")},
    {11, "irisrectangularcenter", QT_TRANSLATE_NOOP("transition", "Iris Rectangular from Center")},
};

// The keywords are the digits of the values themselves, so the stored text looks like a number but
// is still matched as text: "2" gives 2, while "02" gives the fallback. Value 1 has a keyword and
// no name: it is read and written, but does not appear in enumNames().
const Row transitionEffectRows[] = {
    {0, "0", QT_TRANSLATE_NOOP("transitionEffects", "None")},
    {1, "1", nullptr},
    {2, "2", QT_TRANSLATE_NOOP("transitionEffects", "Zoom In")},
    {3, "3", QT_TRANSLATE_NOOP("transitionEffects", "Zoom Out")},
    {4, "4", QT_TRANSLATE_NOOP("transitionEffects", "Fly In")},
    {5, "5", QT_TRANSLATE_NOOP("transitionEffects", "Fly Out")},
    {6, "6", QT_TRANSLATE_NOOP("transitionEffects", "Zoom In to Center")},
    {7, "7", QT_TRANSLATE_NOOP("transitionEffects", "Zoom In to Pan")},
};

const Row transitionDelayRows[] = {
    {0, "none", QT_TRANSLATE_NOOP("transitionDelay", "Do Not Wait")},
    {1, "previewtrack", QT_TRANSLATE_NOOP("transitionDelay", "Wait for Preview Track")},
    {2, "videopano", QT_TRANSLATE_NOOP("transitionDelay", "Wait for Video Panorama")},
};

const Row videoQualityRows[] = {
    {0, "normal", QT_TRANSLATE_NOOP("videoquality", "Normal")},
    {1, "high", QT_TRANSLATE_NOOP("videoquality", "High")},
    {2, "lossless", QT_TRANSLATE_NOOP("videoquality", "Lossless")},
};

// The values start at -1, so a caller that passes -1 as the fallback cannot tell unrecognised text
// from a stored "disabled".
const Row polygonViewModeRows[] = {
    {-1, "disabled", QT_TRANSLATE_NOOP("PolygonViewMode", "Disabled")},
    {0, "hidden", QT_TRANSLATE_NOOP("PolygonViewMode", "Always Hidden")},
    {1, "visible", QT_TRANSLATE_NOOP("PolygonViewMode", "Always Visible")},
    {2, "showone", QT_TRANSLATE_NOOP("PolygonViewMode", "Show Current")},
    {3, "showall", QT_TRANSLATE_NOOP("PolygonViewMode", "Show All")},
    {4, "showid", QT_TRANSLATE_NOOP("PolygonViewMode", "Show One")},
    {5, "hideid", QT_TRANSLATE_NOOP("PolygonViewMode", "Hide One")},
    {6, "toggleid", QT_TRANSLATE_NOOP("PolygonViewMode", "Toggle One")},
};

const Row lensflareTypeRows[] = {
    {0, "nolensflare", QT_TRANSLATE_NOOP("LensflareType", "No Lens Flare")},
    {1, "simplelensflare", QT_TRANSLATE_NOOP("LensflareType", "Simple Lens Flare")},
    {2, "colorfullensflare", QT_TRANSLATE_NOOP("LensflareType", "Colorful Lens Flare")},
    {3, "brightsun", QT_TRANSLATE_NOOP("LensflareType", "Bright Sun")},
    {4, "warmsun", QT_TRANSLATE_NOOP("LensflareType", "Warm Sun")},
    {5, "coolsun", QT_TRANSLATE_NOOP("LensflareType", "Cool Sun")},
    {6, "goldenspotlight", QT_TRANSLATE_NOOP("LensflareType", "Golden Spotlight")},
    {7, "bluespotlight", QT_TRANSLATE_NOOP("LensflareType", "Blue Spotlight")},
    {8, "redspotlight", QT_TRANSLATE_NOOP("LensflareType", "Red Spotlight")},
    {9, "genericlensflare1", QT_TRANSLATE_NOOP("LensflareType", "Generic Lens Flare 1")},
    {10, "genericlensflare2", QT_TRANSLATE_NOOP("LensflareType", "Generic Lens Flare 2")},
    {11, "genericlensflare3", QT_TRANSLATE_NOOP("LensflareType", "Generic Lens Flare 3")},
};

// "custom" sits at 99, well clear of the others. Code that walks the providers must iterate over
// the map and not count from 0 to its size.
const Row mapProviderRows[] = {
    {0, "default", QT_TRANSLATE_NOOP("MapProvider", "Default")},
    {1, "googlemap", QT_TRANSLATE_NOOP("MapProvider", "Google Maps")},
    {2, "openstreetmap", QT_TRANSLATE_NOOP("MapProvider", "OpenStreetMap")},
    {3, "mapquest", QT_TRANSLATE_NOOP("MapProvider", "MapQuest")},
    {4, "arcgis", QT_TRANSLATE_NOOP("MapProvider", "ArcGIS")},
    {5, "mapbox", QT_TRANSLATE_NOOP("MapProvider", "Mapbox")},
    {6, "googlecustomstyle", QT_TRANSLATE_NOOP("MapProvider", "Google Custom Style Map")},
    {99, "custom", QT_TRANSLATE_NOOP("MapProvider", "Custom")},
};

// This numbering is also used by the projection column of thumbnailRows and by the results of
// thumbnailProjection(): layout 7, "equirectangular", has projection 1, which is "equi" here.
// Renumbering a row means changing those two places as well.
const Row projectionRows[] = {
    {-1, "keep", QT_TRANSLATE_NOOP("Projection", "Keep Current")},
    {0, "unknown", QT_TRANSLATE_NOOP("Projection", "Unknown")},
    {1, "equi", QT_TRANSLATE_NOOP("Projection", "Equirectangular")},
    {2, "cube", QT_TRANSLATE_NOOP("Projection", "Cube Faces")},
    {3, "cubevstrip", QT_TRANSLATE_NOOP("Projection", "Cube Faces Vertical Strip")},
    {4, "rectilinear", QT_TRANSLATE_NOOP("Projection", "Rectilinear")},
    {5, "mirrorball", QT_TRANSLATE_NOOP("Projection", "Mirror Ball")},
    {6, "ortho", QT_TRANSLATE_NOOP("Projection", "Orthographic")},
    {7, "angular", QT_TRANSLATE_NOOP("Projection", "Angular Map")},
    {8, "cylinder", QT_TRANSLATE_NOOP("Projection", "Cylinder")},
    {9, "stereo", QT_TRANSLATE_NOOP("Projection", "Stereographic")},
    {10, "flat", QT_TRANSLATE_NOOP("Projection", "Flat")},
    {11, "mercator", QT_TRANSLATE_NOOP("Projection", "Mercator")},
    {12, "fisheye", QT_TRANSLATE_NOOP("Projection", "Fisheye")},
    {13, "cubemap", QT_TRANSLATE_NOOP("Projection", "Cube Map")},
    {14, "video3x2", QT_TRANSLATE_NOOP("Projection", "Video 3x2")},
};

// These tables have keywords only. Their enumNames() map stays empty and enumName() gives a null
// string.
const Row hotspotItemTypeRows[] = {{0, "area", nullptr}, {1, "point", nullptr}, {2, "poly", nullptr}};
const Row hotspotItemTargetTypeRows[] = {{0, "url", nullptr}, {1, "panorama", nullptr}};
const Row hotspotLinkSubtypeRows[] = {
    {0, "unknown", nullptr}, {1, "videofile", nullptr}, {2, "videourl", nullptr},
    {3, "videovimeo", nullptr}, {4, "videoyoutube", nullptr},
};
// "unknown" is the last value here and not 0, so a fallback of 0 turns unrecognised text into
// "audio". Pass 4 to get "unknown".
const Row soundItemTypeRows[] = {
    {0, "audio", nullptr}, {1, "video", nullptr}, {2, "image", nullptr},
    {3, "webelement", nullptr}, {4, "unknown", nullptr},
};
const Row keyframePropertyRows[] = {
    {0, "pan", nullptr}, {1, "tilt", nullptr}, {2, "fov", nullptr},
    {3, "projection", nullptr}, {4, "additional", nullptr},
};
const Row keyframeTypeRows[] = {
    {0, "linear", nullptr}, {1, "bezier", nullptr}, {2, "continuousbezier", nullptr}, {3, "hold", nullptr},
};
const Row animationTypeRows[] = {{0, "keyframe", nullptr}, {1, "simple", nullptr}};
const Row fovMinUnitRows[] = {{0, "degrees", nullptr}, {1, "pixels", nullptr}};
// Values start at 1, which leaves 0 free as a fallback that cannot be confused with a real source
// type.
const Row floorplanSourceTypeRows[] = {{1, "file", nullptr}, {2, "web", nullptr}};

// Names without keywords: enumKeyword() gives a null string for this table and enumValue() returns
// its fallback whatever the text. The value therefore cannot be stored through getEnumProperty()
// and setEnumProperty().
const Row soundTypeRows[] = {
    {1, nullptr, QT_TRANSLATE_NOOP("SoundType", "Static")},
    {2, nullptr, QT_TRANSLATE_NOOP("SoundType", "Surround")},
    {3, nullptr, QT_TRANSLATE_NOOP("SoundType", "Directional Rectangular")},
    {4, nullptr, QT_TRANSLATE_NOOP("SoundType", "Effect Rectangular")},
    {5, nullptr, QT_TRANSLATE_NOOP("SoundType", "Directional Circular")},
    {6, nullptr, QT_TRANSLATE_NOOP("SoundType", "Effect Circular")},
};

// "&&" is the menu escape of a single "&".
const Row userDataFieldRows[] = {
    {0, nullptr, QT_TRANSLATE_NOOP("User Data Field", "User Data Title")},
    {1, nullptr, QT_TRANSLATE_NOOP("User Data Field", "User Data Description")},
    {2, nullptr, QT_TRANSLATE_NOOP("User Data Field", "User Data Author")},
    {3, nullptr, QT_TRANSLATE_NOOP("User Data Field", "User Data Date && Time")},
    {4, nullptr, QT_TRANSLATE_NOOP("User Data Field", "User Data Copyright")},
    {5, nullptr, QT_TRANSLATE_NOOP("User Data Field", "User Data Source")},
    {6, nullptr, QT_TRANSLATE_NOOP("User Data Field", "User Data Information")},
    {7, nullptr, QT_TRANSLATE_NOOP("User Data Field", "User Data Comment")},
    {8, nullptr, QT_TRANSLATE_NOOP("User Data Field", "User Data Latitude")},
    {9, nullptr, QT_TRANSLATE_NOOP("User Data Field", "User Data Longitude")},
    {10, nullptr, QT_TRANSLATE_NOOP("User Data Field", "User Data Altitude")},
    {11, nullptr, QT_TRANSLATE_NOOP("User Data Field", "User Data Custom Node ID")},
    {12, nullptr, QT_TRANSLATE_NOOP("User Data Field", "User Data Capture Date && Time")},
};

// Differs from mapboxStyleRows only in the keyword of value 3, "streetssatellite" against
// "hybrid". Reading that value through the wrong table gives the fallback, while the other three
// would still work and hide the mix-up.
const Row mapStyleRows[] = {
    {0, "streets", nullptr}, {1, "outdoors", nullptr}, {2, "satellite", nullptr},
    {3, "streetssatellite", nullptr},
};
// These names are plain literals and the table's context is null, so they appear in English in
// every language. The name need not resemble the keyword: "outdoors" is shown as "Terrain".
const Row mapboxStyleRows[] = {
    {0, "streets", "Streets"}, {1, "outdoors", "Terrain"}, {2, "satellite", "Satellite"},
    {3, "hybrid", "Hybrid"},
};
const Row googleMapTypeRows[] = {
    {0, "roadmap", "Map"}, {1, "terrain", "Terrain"}, {2, "satellite", "Satellite"},
    {3, "hybrid", "Hybrid"},
};

// Value -> token; descriptions are keyed by token below.
const Row placeholderRows[] = {
    {0, "b", nullptr}, {1, "t", nullptr}, {2, "B", nullptr}, {3, "T", nullptr}, {4, "p", nullptr},
    {5, "ap", nullptr}, {6, "an", nullptr}, {7, "at", nullptr}, {8, "af", nullptr},
    {9, "ahf", nullptr}, {10, "avf", nullptr}, {11, "adf", nullptr}, {12, "ar", nullptr},
    {13, "ao", nullptr}, {14, "hs", nullptr}, {15, "hd", nullptr}, {16, "hu", nullptr},
    {17, "ht", nullptr}, {18, "hap", nullptr}, {19, "hat", nullptr}, {20, "hDm", nullptr},
    {21, "hDk", nullptr}, {22, "hDf", nullptr}, {23, "hDmi", nullptr}, {24, "hDy", nullptr},
    {25, "hc", nullptr}, {26, "hid", nullptr}, {27, "hSid", nullptr}, {28, "ut", nullptr},
    {29, "ud", nullptr}, {30, "ua", nullptr}, {31, "ue", nullptr}, {32, "uc", nullptr},
    {33, "us", nullptr}, {34, "ui", nullptr}, {35, "uo", nullptr}, {36, "lat", nullptr},
    {37, "lng", nullptr}, {38, "alt", nullptr}, {39, "altf", nullptr}, {40, "hdg", nullptr},
    {41, "svl", nullptr}, {42, "upt", nullptr}, {43, "upd", nullptr}, {44, "upa", nullptr},
    {45, "upe", nullptr}, {46, "upc", nullptr}, {47, "ups", nullptr}, {48, "upi", nullptr},
    {49, "upo", nullptr}, {50, "unode", nullptr}, {51, "ucnode", nullptr}, {52, "node", nullptr},
    {53, "un", nullptr}, {54, "next", nullptr}, {55, "prev", nullptr}, {56, "back", nullptr},
    {57, "start", nullptr}, {58, "ctag", nullptr}, {59, "ctitle", nullptr},
    {60, "cnodecount", nullptr}, {61, "cdesc", nullptr},
};

// The order of these entries is free, because both fill functions store by spec.id. An enumerator
// without an entry keeps empty maps, so its look-ups give null strings or the fallback without any
// error.
const TableSpec tableSpecs[] = {
    {FhEnumTable::PatchItemType, "PatchItemType", FH_ROWS(patchItemTypeRows)},
    {FhEnumTable::HotspotLinkType, "HotspotLinkType", FH_ROWS(hotspotLinkTypeRows)},
    {FhEnumTable::HotspotDefaultSkinId, nullptr, FH_ROWS(hotspotDefaultSkinIdRows)},
    {FhEnumTable::ClickMode, "ClickMode", FH_ROWS(clickModeRows)},
    {FhEnumTable::PopBackMode, "PopBackMode", FH_ROWS(popBackModeRows)},
    {FhEnumTable::FovMode, "fovMode", FH_ROWS(fovModeRows)},
    {FhEnumTable::TransitionType, "transition", FH_ROWS(transitionRows)},
    {FhEnumTable::TransitionEffect, "transitionEffects", FH_ROWS(transitionEffectRows)},
    {FhEnumTable::TransitionDelay, "transitionDelay", FH_ROWS(transitionDelayRows)},
    {FhEnumTable::VideoQuality, "videoquality", FH_ROWS(videoQualityRows)},
    {FhEnumTable::PolygonViewMode, "PolygonViewMode", FH_ROWS(polygonViewModeRows)},
    {FhEnumTable::LensflareType, "LensflareType", FH_ROWS(lensflareTypeRows)},
    {FhEnumTable::MapProvider, "MapProvider", FH_ROWS(mapProviderRows)},
    {FhEnumTable::Projection, "Projection", FH_ROWS(projectionRows)},
    {FhEnumTable::HotspotItemType, nullptr, FH_ROWS(hotspotItemTypeRows)},
    {FhEnumTable::HotspotItemTargetType, nullptr, FH_ROWS(hotspotItemTargetTypeRows)},
    {FhEnumTable::HotspotLinkSubtype, nullptr, FH_ROWS(hotspotLinkSubtypeRows)},
    {FhEnumTable::SoundItemType, nullptr, FH_ROWS(soundItemTypeRows)},
    {FhEnumTable::KeyframeProperty, nullptr, FH_ROWS(keyframePropertyRows)},
    {FhEnumTable::KeyframeType, nullptr, FH_ROWS(keyframeTypeRows)},
    {FhEnumTable::AnimationType, nullptr, FH_ROWS(animationTypeRows)},
    {FhEnumTable::FovMinUnit, nullptr, FH_ROWS(fovMinUnitRows)},
    {FhEnumTable::FloorplanSourceType, nullptr, FH_ROWS(floorplanSourceTypeRows)},
    {FhEnumTable::SoundType, "SoundType", FH_ROWS(soundTypeRows)},
    {FhEnumTable::UserDataField, "User Data Field", FH_ROWS(userDataFieldRows)},
    {FhEnumTable::MapStyle, nullptr, FH_ROWS(mapStyleRows)},
    {FhEnumTable::MapboxStyle, nullptr, FH_ROWS(mapboxStyleRows)},
    {FhEnumTable::GoogleMapType, nullptr, FH_ROWS(googleMapTypeRows)},
    {FhEnumTable::Placeholder, nullptr, FH_ROWS(placeholderRows)},
};
#undef FH_ROWS

// Like Row, but for vocabularies whose key is itself a string. The key stays as it is; only the
// name goes through the translators.
struct TextRow {
    const char *key;
    const char *name;
};

// The order of these rows is lost when they are copied into a QMap, which sorts by key:
// "#duplTitle" comes before "#hasGps", and that before "#noTitle".
const TextRow autoTagRows[] = {
    {"#noTitle", QT_TRANSLATE_NOOP("AutoTag", "No Title")},
    {"#duplTitle", QT_TRANSLATE_NOOP("AutoTag", "Duplicate Title")},
    {"#noInputImage", QT_TRANSLATE_NOOP("AutoTag", "No Input Image")},
    {"#noInLinks", QT_TRANSLATE_NOOP("AutoTag", "No Incoming")},
    {"#noOutLinks", QT_TRANSLATE_NOOP("AutoTag", "No Outgoing")},
    {"#hasGps", QT_TRANSLATE_NOOP("AutoTag", "GPS")},
    {"#hasInputVideo", QT_TRANSLATE_NOOP("AutoTag", "Input Video")},
    {"#hasSounds", QT_TRANSLATE_NOOP("AutoTag", "Sounds")},
    {"#hasImages", QT_TRANSLATE_NOOP("AutoTag", "Pinned Images")},
    {"#hasVideos", QT_TRANSLATE_NOOP("AutoTag", "Pinned Videos")},
    {"#hasPatches", QT_TRANSLATE_NOOP("AutoTag", "Patches")},
    {"#hasPointHS", QT_TRANSLATE_NOOP("AutoTag", "Point Hotspots")},
    {"#hasPolyHS", QT_TRANSLATE_NOOP("AutoTag", "Polygon Hotspots")},
    {"#panoEqui", QT_TRANSLATE_NOOP("AutoTag", "Equirectangular")},
    {"#panoCubic", QT_TRANSLATE_NOOP("AutoTag", "Cube Faces")},
    {"#panoCyl", QT_TRANSLATE_NOOP("AutoTag", "Cylinder")},
    {"#panoFlat", QT_TRANSLATE_NOOP("AutoTag", "Flat")},
    {"#streetviewLink", QT_TRANSLATE_NOOP("AutoTag", "Street View Link")},
    {"#streetviewUploaded", QT_TRANSLATE_NOOP("AutoTag", "Street View Uploaded")},
};

// Key and source text are the same here, so the stored title stays in English whatever language is
// displayed. Changing a key breaks the match with titles already stored.
const TextRow defaultMapRows[] = {
    {"World Map", QT_TRANSLATE_NOOP("Default Map", "World Map")},
    {"World Map Topo", QT_TRANSLATE_NOOP("Default Map", "World Map Topo")},
    {"World Map Satellite", QT_TRANSLATE_NOOP("Default Map", "World Map Satellite")},
    {"World Map Hybrid", QT_TRANSLATE_NOOP("Default Map", "World Map Hybrid")},
};

// "r" has a description but no value.
const TextRow placeholderDescriptionRows[] = {
    {"b", QT_TRANSLATE_NOOP("Placeholder", "bytes loaded")},
    {"t", QT_TRANSLATE_NOOP("Placeholder", "bytes total")},
    {"B", QT_TRANSLATE_NOOP("Placeholder", "kilo bytes loaded")},
    {"T", QT_TRANSLATE_NOOP("Placeholder", "kilo bytes total")},
    {"p", QT_TRANSLATE_NOOP("Placeholder", "percentage loaded")},
    {"ap", QT_TRANSLATE_NOOP("Placeholder", "current pan angle")},
    {"an", QT_TRANSLATE_NOOP("Placeholder", "current pan angle with north")},
    {"at", QT_TRANSLATE_NOOP("Placeholder", "current tilt angle")},
    {"af", QT_TRANSLATE_NOOP("Placeholder", "current field of view")},
    {"ahf", QT_TRANSLATE_NOOP("Placeholder", "current horizontal field of view")},
    {"avf", QT_TRANSLATE_NOOP("Placeholder", "current vertical field of view")},
    {"adf", QT_TRANSLATE_NOOP("Placeholder", "current diagonal field of view")},
    {"ar", QT_TRANSLATE_NOOP("Placeholder", "current roll")},
    {"ao", QT_TRANSLATE_NOOP("Placeholder", "current projection")},
    {"hs", QT_TRANSLATE_NOOP("Placeholder", "hotspot title")},
    {"hd", QT_TRANSLATE_NOOP("Placeholder", "hotspot description")},
    {"hu", QT_TRANSLATE_NOOP("Placeholder", "hotspot URL")},
    {"ht", QT_TRANSLATE_NOOP("Placeholder", "hotspot target")},
    {"hap", QT_TRANSLATE_NOOP("Placeholder", "hotspot pan")},
    {"hat", QT_TRANSLATE_NOOP("Placeholder", "hotspot tilt")},
    {"hDm", QT_TRANSLATE_NOOP("Placeholder", "hotspot distance meters")},
    {"hDk", QT_TRANSLATE_NOOP("Placeholder", "hotspot distance kilometers")},
    {"hDf", QT_TRANSLATE_NOOP("Placeholder", "hotspot distance feet")},
    {"hDmi", QT_TRANSLATE_NOOP("Placeholder", "hotspot distance miles")},
    {"hDy", QT_TRANSLATE_NOOP("Placeholder", "hotspot distance yards")},
    {"hc", QT_TRANSLATE_NOOP("Placeholder", "hotspot custom image url")},
    {"hid", QT_TRANSLATE_NOOP("Placeholder", "hotspot id")},
    {"hSid", QT_TRANSLATE_NOOP("Placeholder", "hotspot skin id")},
    {"r", QT_TRANSLATE_NOOP("Placeholder", "player base path")},
    {"ut", QT_TRANSLATE_NOOP("Placeholder", "user data title")},
    {"ud", QT_TRANSLATE_NOOP("Placeholder", "user data description")},
    {"ua", QT_TRANSLATE_NOOP("Placeholder", "user data author")},
    {"ue", QT_TRANSLATE_NOOP("Placeholder", "user data date/time")},
    {"uc", QT_TRANSLATE_NOOP("Placeholder", "user data copyright")},
    {"us", QT_TRANSLATE_NOOP("Placeholder", "user data source")},
    {"ui", QT_TRANSLATE_NOOP("Placeholder", "user data information")},
    {"uo", QT_TRANSLATE_NOOP("Placeholder", "user data comment")},
    {"lat", QT_TRANSLATE_NOOP("Placeholder", "user data latitude")},
    {"lng", QT_TRANSLATE_NOOP("Placeholder", "user data longitude")},
    {"alt", QT_TRANSLATE_NOOP("Placeholder", "user data altitude meters")},
    {"altf", QT_TRANSLATE_NOOP("Placeholder", "user data altitude feet")},
    {"hdg", QT_TRANSLATE_NOOP("Placeholder", "user data heading")},
    {"svl", QT_TRANSLATE_NOOP("Placeholder", "street view link")},
    {"upt", QT_TRANSLATE_NOOP("Placeholder", "user data project title")},
    {"upd", QT_TRANSLATE_NOOP("Placeholder", "user data project description")},
    {"upa", QT_TRANSLATE_NOOP("Placeholder", "user data project author")},
    {"upe", QT_TRANSLATE_NOOP("Placeholder", "user data project date/time")},
    {"upc", QT_TRANSLATE_NOOP("Placeholder", "user data project copyright")},
    {"ups", QT_TRANSLATE_NOOP("Placeholder", "user data project source")},
    {"upi", QT_TRANSLATE_NOOP("Placeholder", "user data project information")},
    {"upo", QT_TRANSLATE_NOOP("Placeholder", "user data project comment")},
    {"unode", QT_TRANSLATE_NOOP("Placeholder", "node id")},
    {"ucnode", QT_TRANSLATE_NOOP("Placeholder", "custom node id")},
    {"node", QT_TRANSLATE_NOOP("Placeholder", "node id")},
    {"un", QT_TRANSLATE_NOOP("Placeholder", "custom node id")},
    {"next", QT_TRANSLATE_NOOP("Placeholder", "next node id")},
    {"prev", QT_TRANSLATE_NOOP("Placeholder", "previous node id")},
    {"back", QT_TRANSLATE_NOOP("Placeholder", "history back node id")},
    {"start", QT_TRANSLATE_NOOP("Placeholder", "start node id")},
    {"ctag", QT_TRANSLATE_NOOP("Placeholder", "cloner tag/id")},
    {"ctitle", QT_TRANSLATE_NOOP("Placeholder", "cloner title")},
    {"cnodecount", QT_TRANSLATE_NOOP("Placeholder", "cloner node count")},
    {"cdesc", QT_TRANSLATE_NOOP("Placeholder", "cloner description")},
};

// In the order of PlaceholderGroup; the menus are built in this order.
QList<QStringList> placeholderGroupLists()
{
    // A token may stand in several lists, such as "ucnode" in the fourth and the sixth.
    // clonerPlaceholders() finds its list by counting on from Cloner1, so the four cloner lists
    // must stay adjacent and in the order of the cloner kinds, even where two of them are equal.
    return {
        {"b", "t", "B", "T", "p"},
        {"ap", "an", "at", "af", "ar", "ao"},
        {"hs", "hd", "hu", "ht", "hap", "hat", "hDm", "hDk", "hDf", "hDmi", "hDy", "hc", "hid", "hSid", "r"},
        {"ut", "ud", "ua", "ue", "uc", "us", "ui", "uo", "lat", "lng", "alt", "altf", "hdg", "svl", "unode", "ucnode"},
        {"upt", "upd", "upa", "upc", "upo"},
        {"ucnode", "node", "next", "prev", "back"},
        {"ctag", "ctitle", "cdesc", "cnodecount"},
        {"ctag", "ctitle"},
        {"ctag", "ctitle", "cdesc"},
        {"ctag", "ctitle"},
    };
}

// Faces in the order front, right, back, left, up, down.
QList<QStringList> cubeFaceSuffixLists()
{
    // The position of a set is its number in cubeFaceSuffixSet(), so new sets belong at the end.
    // cubeFaceSuffixSetIndex() recognises a set by its sixth suffix alone; a new set therefore
    // needs a sixth suffix that differs from "_5", "_6", "05", "66", "bottom", "down", "d" and
    // "dn".
    return {
        {"_0", "_1", "_2", "_3", "_4", "_5"},
        {"_1", "_2", "_3", "_4", "_5", "_6"},
        {"00", "01", "02", "03", "04", "05"},
        {"11", "22", "33", "44", "55", "66"},
        {"front", "right", "back", "left", "top", "bottom"},
        {"front", "right", "back", "left", "up", "down"},
        {"f", "r", "b", "l", "u", "d"},
        {"ft", "rt", "bk", "lf", "up", "dn"},
    };
}

// Source form of a ThumbnailTypeInfo, with a literal for the keyword so that the rows can be
// constant data.
struct ThumbnailRow {
    const char *keyword;
    // Not unique: several rows may share a type to accept alternative spellings. The same number
    // indexes the names in thumbnailTypeName() and selects the cases of the size functions.
    int type;
    // A value from projectionRows.
    int projection;
    double maxFov;
    bool stereo;
};

// Order matters: look-ups take the first row, so a type is written with the
// keyword of its first row while later spellings ("sphere", "rectlinear",
// "mecator") are still read. Layout 24 has its own keyword so that it survives a
// save; older files that stored it as "stereohstrip" read as layout 23.
const ThumbnailRow thumbnailRows[] = {
    {"angular", 1, 7, -1, false},
    {"ortho", 4, 6, -1, false},
    {"sphere", 4, 6, -1, false},
    {"mirrorball", 5, 5, -1, false},
    {"fisheye", 2, 12, 360, false},
    {"stereographic", 3, 9, 359, false},
    {"rectilinear", 6, 4, 179, false},
    {"rectlinear", 6, 4, 179, false},
    {"equirectangular", 7, 1, -1, false},
    {"vcross", 9, 2, -1, false},
    {"hcross", 8, 2, -1, false},
    {"vstrip", 11, 3, -1, false},
    {"hstrip", 10, 2, -1, false},
    {"stripvr", 21, 2, -1, false},
    {"videostrip", 12, 2, -1, false},
    {"3x2strip", 13, 2, -1, false},
    {"vtee", 15, 2, -1, false},
    {"htee", 14, 2, -1, false},
    {"cylinder", 16, 8, 360, false},
    {"mercator", 18, 11, -1, false},
    {"mecator", 18, 11, -1, false},
    {"cubeface", 19, 2, -1, false},
    {"stereoequi", 22, 1, -1, true},
    {"stereohstrip", 23, 2, -1, true},
    {"stereovstrip", 24, 2, -1, true},
    {"stereostripvr", 25, 2, -1, true},
};

// ---- process-wide tables -------------------------------------------------

struct EnumTableData {
    // Ordered by value, so iterating it does not follow the order of the rows.
    QMap<int, QString> keywords;
    // Holds translated text and is replaced as a whole on each build. Values without a name are
    // absent, so it can be smaller than keywords, or larger as for SoundType.
    QMap<int, QString> names;
    QHash<QString, int> valueOfKeyword;   // smallest value per keyword
};

// The built form of the constant rows. There is one instance, reached through vocabulary(), and
// several accessors hand out references into it.
struct Vocabulary {
    // Indexed directly by the enumerator, so Count has to stay the last one and the enumerators
    // have to run from 0 without gaps.
    std::array<EnumTableData, size_t(FhEnumTable::Count)> tables;
    QMap<QString, QString> autoTagNames;
    QMap<QString, QString> defaultMapNames;
    QMap<QString, QString> placeholderDescriptions;
    std::array<QStringList, size_t(PlaceholderGroup::Count)> placeholderGroups;
    QList<QStringList> cubeFaceSuffixes;
    // Keeps the order of thumbnailRows, on which the first-match searches depend.
    QList<ThumbnailTypeInfo> thumbnailTypes;
};

// A function-local static is created on first use, so code running during static initialisation of
// another source file can call in. The language makes that creation thread-safe, but not later
// changes to the contents.
Vocabulary &vocabulary()
{
    static Vocabulary v;
    return v;
}

// The single way from an enumerator to its maps. An out-of-range number, such as a cast from a bad
// integer, gets the empty data, so the look-ups built on this need no check of their own.
const EnumTableData &tableData(FhEnumTable table)
{
    // Static because a reference to it is returned and may be kept by callers of enumKeywords() or
    // enumNames().
    static const EnumTableData empty;
    const auto index = size_t(table);
    if (index >= size_t(FhEnumTable::Count))
        return empty;
    return vocabulary().tables[index];
}

// With a context this asks the installed translators, which give back the source text when they
// have no entry. Without one the literal is only converted.
QString translated(const char *context, const char *source)
{
    return context ? QCoreApplication::translate(context, source) : QString::fromLatin1(source);
}

// Taking the array by reference lets the compiler deduce N, so no count is passed. If a key occurs
// twice the later row wins, because insert() overwrites.
template<size_t N>
QMap<QString, QString> textTable(const char *context, const TextRow (&rows)[N])
{
    QMap<QString, QString> map;
    for (const TextRow &r : rows)
        map.insert(QString::fromLatin1(r.key), translated(context, r.name));
    return map;
}

// Kept apart from Vocabulary, so building the tables neither needs nor resets the installed
// provider.
SkinKeywordProvider &skinProvider()
{
    static SkinKeywordProvider provider;
    return provider;
}

} // namespace

// ---- building ------------------------------------------------------------

namespace {

// Keywords and lists are fixed program data: filled on the first build only, so
// that worker threads reading keywords are never disturbed by a later rebuild
// of the display names.
void fillKeywords(Vocabulary &v)
{
    for (const TableSpec &spec : tableSpecs) {
        // Non-const access goes to the array directly; tableData() hands out read-only data.
        EnumTableData &data = v.tables[size_t(spec.id)];
        for (size_t i = 0; i < spec.count; ++i) {
            const Row &row = spec.rows[i];
            // A row without a keyword must not enter either map. Otherwise an empty text read from
            // a document could match it instead of giving the fallback.
            if (!row.keyword)
                continue;
            const QString keyword = QString::fromLatin1(row.keyword);
            data.keywords.insert(row.value, keyword);
            // When a keyword occurs more than once, the smallest value is kept whatever the row
            // order: values 7 and then 3 give 3. The comparison is case-sensitive, which the
            // placeholders rely on: "b" is 0 and "B" is 2.
            auto it = data.valueOfKeyword.find(keyword);
            if (it == data.valueOfKeyword.end())
                data.valueOfKeyword.insert(keyword, row.value);
            else if (row.value < it.value())
                it.value() = row.value;
        }
    }
    const QList<QStringList> groups = placeholderGroupLists();
    // The loop runs over the fixed array, not over the lists. value() gives an empty list past the
    // end, so a group without a list ends up empty, while a list beyond the last group is ignored.
    for (size_t g = 0; g < v.placeholderGroups.size(); ++g)
        v.placeholderGroups[g] = groups.value(qsizetype(g));
    v.cubeFaceSuffixes = cubeFaceSuffixLists();
    // These entries are appended, not assigned, so a second run would double the list. The guard
    // in initEnumTables() prevents that.
    for (const ThumbnailRow &r : thumbnailRows) {
        ThumbnailTypeInfo info;
        info.type = r.type;
        info.projection = r.projection;
        info.keyword = QString::fromLatin1(r.keyword);
        info.maxFov = r.maxFov;
        info.stereo = r.stereo;
        v.thumbnailTypes.append(info);
    }
}

// Safe to repeat, unlike fillKeywords(), because each map is built anew and then assigned over the
// old one.
void fillNames(Vocabulary &v)
{
    for (const TableSpec &spec : tableSpecs) {
        // Built aside so that the new map holds texts of one language only. Inserting into the old
        // map would keep any entry that has no successor in the rows.
        QMap<int, QString> names;
        for (size_t i = 0; i < spec.count; ++i) {
            const Row &row = spec.rows[i];
            if (row.name)
                names.insert(row.value, translated(spec.context, row.name));
        }
        // The map object stays where it is and only its contents change. A reference from
        // enumNames() remains valid, but iterators taken from it before the rebuild do not.
        v.tables[size_t(spec.id)].names = std::move(names);
    }
    // These context strings must match the ones marked in the rows, for the same reason as
    // TableSpec::context.
    v.autoTagNames = textTable("AutoTag", autoTagRows);
    v.defaultMapNames = textTable("Default Map", defaultMapRows);
    v.placeholderDescriptions = textTable("Placeholder", placeholderDescriptionRows);
}

} // namespace

// Call it once before the first table look-up and again after the translators change, so that the
// names follow the new language. A call made before the translators are installed leaves English
// names until the next one.
void initEnumTables()
{
    // A plain flag without synchronisation: the first call has to finish before other threads call
    // this or read the tables.
    static bool keywordsFilled = false;
    Vocabulary &v = vocabulary();
    if (!keywordsFilled) {
        fillKeywords(v);
        keywordsFilled = true;
    }
    fillNames(v);
}

// ---- enumeration look-ups --------------------------------------------------

QString enumKeyword(FhEnumTable table, int value)
{
    // A value without a keyword gives a null string, the same as an unknown value.
    return tableData(table).keywords.value(value);
}

// Picks the template for a hotspot without one of its own choosing. For example, link type 2 gives
// "ht_node" whatever the subtype, and link type 0 gives a null string.
QString hotspotDefaultSkinId(int linkType, int videoSubtype)
{
    // Read from the rows themselves: callers need no tables built first.
    auto find = [](const auto &rows, int value) {
        // The generic parameter keeps the argument an array, so the loop knows its length for both
        // tables although they differ in size.
        for (const Row &row : rows) {
            if (row.value == value)
                return QString::fromLatin1(row.keyword);
        }
        return QString();
    };
    // The subtype counts only for video links. One without a row of its own falls through to the
    // general row of the link type, so an unknown source still gets a template.
    if (linkType == HotspotLinkVideo) {
        const QString video = find(hotspotVideoSkinIdRows, videoSubtype);
        if (!video.isEmpty())
            return video;
    }
    return find(hotspotDefaultSkinIdRows, linkType);
}

// Exact match of the whole keyword, including case. In the FovMode table "nax" gives 3, but "max"
// or the display name "Max" gives the fallback.
int enumValue(FhEnumTable table, const QString &keyword, int fallback)
{
    return tableData(table).valueOfKeyword.value(keyword, fallback);
}

// The text is in the language of the last initEnumTables() call, not necessarily the current one.
QString enumName(FhEnumTable table, int value)
{
    return tableData(table).names.value(value);
}

// A reference to the live map, without a copy. The keywords do not change after the first build,
// so it may be kept and iterated over later.
const QMap<int, QString> &enumKeywords(FhEnumTable table)
{
    return tableData(table).keywords;
}

// Also a reference, but its contents are replaced by the next initEnumTables(). Menus or lists
// filled from it have to be filled again after that.
const QMap<int, QString> &enumNames(FhEnumTable table)
{
    return tableData(table).names;
}

// There are two defaults for two cases. defaultText is handed to getString() as its default and
// then goes through the table like stored text, so it has to be a keyword, not a display name.
// fallback is the result for text that is no keyword. With FovMode, "diagonal" and -1, a property
// that takes the default gives 2, and a stored "wide" gives -1.
int getEnumProperty(const FhConfigNode &node, const QByteArray &key, FhEnumTable table,
                    const QString &defaultText, int fallback)
{
    return enumValue(table, node.getString(key, defaultText), fallback);
}

// Stores the keyword and not the number, so stored documents do not depend on the numbering. A
// value without a keyword is written as empty text, so the caller should pass only values the
// table knows.
void setEnumProperty(FhConfigNode &node, const QByteArray &key, FhEnumTable table, int value)
{
    node.setString(key, enumKeyword(table, value));
}

// ---- image layouts -------------------------------------------------------

QList<ThumbnailTypeInfo> thumbnailTypeTable()
{
    // Returns a copy, which is cheap because QList shares its data until one side changes. It
    // still contains the alternative spellings, so a type can occur more than once.
    return vocabulary().thumbnailTypes;
}

ThumbnailTypeInfo thumbnailTypeInfo(int type)
{
    // The first match decides: type 4 gives the "ortho" row and never the "sphere" row below it.
    for (const ThumbnailTypeInfo &info : vocabulary().thumbnailTypes) {
        if (info.type == type)
            return info;
    }
    // Types without a row, such as 17 and 20, give a default-constructed info, as does a call
    // before the tables are built.
    return ThumbnailTypeInfo();
}

// Reads the table and so covers the stereo layouts: type 22 gives 1 and type 23 gives 2. It needs
// initEnumTables() first.
int thumbnailTypeProjection(int type)
{
    return thumbnailTypeInfo(type).projection;
}

// A fixed mapping that works without built tables. It is not interchangeable with
// thumbnailTypeProjection(): type 11 gives 2 here and 3 there, and the stereo types 22 to 25 give
// 0 here.
int thumbnailProjection(int type)
{
    switch (type) {
    case 1: return 7;
    case 2: return 12;
    case 3: return 9;
    case 4: return 6;
    case 5: return 5;
    case 6: return 4;
    case 7: return 1;
    case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 15: case 19: case 21:
        return 2;
    case 16: return 8;
    case 18: return 11;
    // 0 is "unknown" in projectionRows, so the result is still a value of that table.
    default: return 0;
    }
}

// Accepts alternative spellings too, since "rectilinear" and "rectlinear" both have a row with
// type 6. The match is case-sensitive.
int thumbnailTypeByKeyword(const QString &keyword, int fallback)
{
    for (const ThumbnailTypeInfo &info : vocabulary().thumbnailTypes) {
        if (info.keyword == keyword)
            return info.type;
    }
    return fallback;
}

// Gives the keyword to write, which is that of the type's first row. A layout read as "mecator"
// becomes type 18 and is written back as "mercator".
QString thumbnailTypeKeyword(int type)
{
    for (const ThumbnailTypeInfo &info : vocabulary().thumbnailTypes) {
        if (info.type == type)
            return info.keyword;
    }
    return QString();
}

QString thumbnailTypeName(int type)
{
    // The position in the array is the type, so a new name can only go at the end. Types 17 and 20
    // have a name here although they have no row in thumbnailRows.
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("ThumbnailType", "Unknown"),
        QT_TRANSLATE_NOOP("ThumbnailType", "Angular Map"),
        QT_TRANSLATE_NOOP("ThumbnailType", "Fisheye"),
        QT_TRANSLATE_NOOP("ThumbnailType", "Stereographic"),
        QT_TRANSLATE_NOOP("ThumbnailType", "Sphere"),
        QT_TRANSLATE_NOOP("ThumbnailType", "Mirror Ball"),
        QT_TRANSLATE_NOOP("ThumbnailType", "Rectilinear (default view)"),
        QT_TRANSLATE_NOOP("ThumbnailType", "Equirectangular"),
        QT_TRANSLATE_NOOP("ThumbnailType", "Horizontal Cross"),
        QT_TRANSLATE_NOOP("ThumbnailType", "Vertical Cross"),
        QT_TRANSLATE_NOOP("ThumbnailType", "Horizontal Strip"),
        QT_TRANSLATE_NOOP("ThumbnailType", "Vertical Strip"),
        QT_TRANSLATE_NOOP("ThumbnailType", "3x2 (video)"),
        QT_TRANSLATE_NOOP("ThumbnailType", "3x2 (no overlap)"),
        QT_TRANSLATE_NOOP("ThumbnailType", "Horizontal Tee"),
        QT_TRANSLATE_NOOP("ThumbnailType", "Vertical Tee"),
        QT_TRANSLATE_NOOP("ThumbnailType", "Cylinder"),
        QT_TRANSLATE_NOOP("ThumbnailType", "Flat"),
        QT_TRANSLATE_NOOP("ThumbnailType", "Mercator"),
        QT_TRANSLATE_NOOP("ThumbnailType", "Cube Faces"),
        QT_TRANSLATE_NOOP("ThumbnailType", "QuickTime"),
        QT_TRANSLATE_NOOP("ThumbnailType", "Horizontal Strip (VR)"),
    };
    // The sign is tested before the cast so that the comparison with the unsigned size is sound.
    // The array ends at 21, so the stereo types 22 to 25 give a null string.
    if (type < 0 || size_t(type) >= std::size(names))
        return QString();
    // Translated on each call, so it follows a change of language without a rebuild, unlike
    // enumName().
    return QCoreApplication::translate("ThumbnailType", names[type]);
}

// Input types have their own numbering, which must not be mixed with the layout types: "QuickTime"
// is 3 here and 20 in thumbnailTypeName().
QString inputTypeName(int type)
{
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("InputType", "Unknown"),
        QT_TRANSLATE_NOOP("InputType", "Auto"),
        QT_TRANSLATE_NOOP("InputType", "Equirectangular"),
        QT_TRANSLATE_NOOP("InputType", "QuickTime"),
        QT_TRANSLATE_NOOP("InputType", "Cylindrical"),
        QT_TRANSLATE_NOOP("InputType", "Flat"),
        QT_TRANSLATE_NOOP("InputType", "Cube Faces"),
        QT_TRANSLATE_NOOP("InputType", "Strip"),
        QT_TRANSLATE_NOOP("InputType", "Strip VR"),
        QT_TRANSLATE_NOOP("InputType", "Cross"),
        QT_TRANSLATE_NOOP("InputType", "Tee"),
    };
    if (type < 0 || size_t(type) >= std::size(names))
        return QString();
    return QCoreApplication::translate("InputType", names[type]);
}

// A switch instead of an array because of the jump from 2 to 100. Other values give a null string,
// and the text is translated at the time of the call.
QString videoEndActionName(int value)
{
    switch (value) {
    case 0: return QCoreApplication::translate("VideoEndAction", "Loop");
    case 1: return QCoreApplication::translate("VideoEndAction", "Stop");
    case 2: return QCoreApplication::translate("VideoEndAction", "Exit");
    case 100: return QCoreApplication::translate("VideoEndAction", "Open Node");
    default: return QString();
    }
}

// Integer divisions in the order written: for the 3x2 layouts the division
// comes first, so 1001 gives 666.
int thumbnailHeightForWidth(int type, int width)
{
    switch (type) {
    // Square images: the height equals the width.
    case 1: case 4: case 5: case 19: return width;
    case 7: return width / 2;
    // Four faces wide and three high. Multiplying first loses less to rounding: a width of 1003
    // gives 3009 / 4 = 752, while dividing first would give 750.
    case 8: case 14: return (width * 3) / 4;
    // The upright counterpart, three faces wide and four high: 1001 gives 4004 / 3 = 1334.
    case 9: case 15: return (width * 4) / 3;
    case 10: case 21: return width / 6;
    case 11: return width * 6;
    case 12: case 13: return (width / 3) * 2;
    // 0 means that no height follows from the width for this type. That includes the stereo types,
    // so a caller must check for it before dividing by the result or allocating an image.
    default: return 0;
    }
}

// The inverse of thumbnailHeightForWidth() only up to rounding: for type 7 a width of 1001 gives a
// height of 500, and that gives back 1000. Do not convert to and fro repeatedly, or sizes may
// shrink.
int thumbnailWidthForHeight(int type, int height)
{
    switch (type) {
    case 1: case 4: case 5: case 19: return height;
    case 7: return height * 2;
    case 8: case 14: return (height * 4) / 3;
    case 9: case 15: return (height * 3) / 4;
    case 10: case 21: return height * 6;
    case 11: return height / 6;
    // Two rows of three faces. Halving first makes the width a multiple of 3, so three whole faces
    // fit: 667 gives 333 * 3 = 999.
    case 12: case 13: return (height / 2) * 3;
    default: return 0;
    }
}

// Divides the width by the number of faces side by side. The result fits the heights above: for
// type 8 a width of 4000 gives faces of 1000 and a height of 3000, and for type 12 a width of 1001
// gives faces of 333 and a height of 666.
int thumbnailCubeFaceSizeForWidth(int type, int width)
{
    switch (type) {
    case 8: case 14: return width / 4;
    case 9: case 15: return width / 3;
    case 10: case 21: return width / 6;
    // One face wide, so the full width is the face size.
    case 11: case 19: return width;
    case 12: case 13: return width / 3;
    // Also reached by types that are not made of cube faces, such as 7, and by the stereo types. 0
    // means there is no face size.
    default: return 0;
    }
}

// ---- placeholders --------------------------------------------------------

QString placeholderToken(int value)
{
    // Gives the bare token, for example "ap" for 5, without the "$(" and ")" that
    // isNumericPlaceholder() expects around it.
    return enumKeyword(FhEnumTable::Placeholder, value);
}

// Takes the bare token, case included: "t" is described as bytes and "T" as kilo bytes. An unknown
// token gives a null string.
QString placeholderDescription(const QString &token)
{
    return vocabulary().placeholderDescriptions.value(token);
}

// Contains "r", which has no value, so it has one entry more than the Placeholder keywords. The
// texts change with the next initEnumTables().
const QMap<QString, QString> &placeholderDescriptions()
{
    return vocabulary().placeholderDescriptions;
}

QStringList placeholderGroup(PlaceholderGroup group)
{
    // Same range check as in tableData(); without it a bad number would read past the end of the
    // array.
    const auto index = size_t(group);
    if (index >= size_t(PlaceholderGroup::Count))
        return QStringList();
    return vocabulary().placeholderGroups[index];
}

QStringList clonerPlaceholders(int clonerKind)
{
    // Kinds count from 1. Without this check, 0 would land on the group before the cloner lists
    // and 5 on whatever follows them.
    if (clonerKind < 1 || clonerKind > 4)
        return QStringList();
    // Relies on the four cloner enumerators being consecutive: kind 1 is Cloner1 itself and kind 4
    // is three further on.
    return placeholderGroup(PlaceholderGroup(int(PlaceholderGroup::Cloner1) + clonerKind - 1));
}

bool isNumericPlaceholder(const QString &text)
{
    // One prefix covers the five distances from "$(hDm)" to "$(hDy)". The capital D matters, since
    // "$(hd)" is the hotspot description. As only the start is tested, "$(hDm) away" counts as
    // well.
    if (text.startsWith(QLatin1String("$(hD")))
        return true;
    // These must be the whole text: "$(alt)" matches, but "$(alt) m" does not. A further numeric
    // token outside the distance prefix needs an entry here.
    static const QLatin1String numeric[] = {
        QLatin1String("$(alt)"), QLatin1String("$(altf)"), QLatin1String("$(hdg)"),
        QLatin1String("$(hap)"), QLatin1String("$(hat)"),
    };
    for (const QLatin1String &n : numeric) {
        if (text == n)
            return true;
    }
    return false;
}

// ---- tags, maps, cube faces ----------------------------------------------

const QMap<QString, QString> &autoTagNames()
{
    // Reference into the vocabulary, keyed by the tag with its leading "#"; empty until the tables
    // are built.
    return vocabulary().autoTagNames;
}

// Sorted by the English titles, so the order stays the same in every language.
const QMap<QString, QString> &defaultMapNames()
{
    return vocabulary().defaultMapNames;
}

QString defaultMapName(const QString &title)
{
    // The title is its own default, so a map with a custom title is shown unchanged while the four
    // built-in ones are shown translated.
    return vocabulary().defaultMapNames.value(title, title);
}

// The outer index is the set number of cubeFaceSuffixSet(), the inner one the face.
const QList<QStringList> &cubeFaceNameSets()
{
    return vocabulary().cubeFaceSuffixes;
}

QStringList cubeFaceSuffixSet(int set)
{
    const QList<QStringList> &sets = vocabulary().cubeFaceSuffixes;
    // A set number outside the list gives an empty list. at() requires a valid index, so the check
    // has to come first.
    if (set < 0 || set >= sets.size())
        return QStringList();
    return sets.at(set);
}

// Finds which naming scheme a file belongs to from the suffix of its sixth face: "bottom" gives 4
// and "down" gives 5, two sets that differ only in their last two names.
int cubeFaceSuffixSetIndex(const QString &sixthSuffix)
{
    const QList<QStringList> &sets = vocabulary().cubeFaceSuffixes;
    for (qsizetype i = 0; i < sets.size(); ++i) {
        if (sets.at(i).value(5) == sixthSuffix)
            return int(i);
    }
    // Unknown suffixes give the first set, the same result as for "_5". A caller that must tell
    // the two apart has to compare the suffix itself.
    return 0;
}

// ---- skin vocabulary seam ------------------------------------------------

void setSkinKeywordProvider(const SkinKeywordProvider &provider)
{
    // Replaces both functions at once, so the two directions always come from the same provider.
    // Install it before other threads ask for skin keywords, since the assignment is not
    // synchronised.
    skinProvider() = provider;
}

QString skinKeyword(SkinKeywordTable table, int value)
{
    const SkinKeywordProvider &p = skinProvider();
    // Without an installed function the result is a null string, so this can be called before a
    // provider is set.
    return p.keyword ? p.keyword(table, value) : QString();
}

int skinKeywordValue(SkinKeywordTable table, const QString &keyword, int fallback)
{
    const SkinKeywordProvider &p = skinProvider();
    // The two functions are tested separately, so a provider may supply only one of them. The
    // fallback is also passed on, which leaves the answer for an unknown keyword to the provider.
    return p.value ? p.value(table, keyword, fallback) : fallback;
}
