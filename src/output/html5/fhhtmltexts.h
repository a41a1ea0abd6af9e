#pragma once
// Messages, file names, keys and template variable names of the HTML5
// writer, in one place so that the writer and its tests agree exactly.

#include <QCoreApplication>
#include <QString>

namespace FhHtmlTexts {

inline constexpr char cannotWrite[] = "Cannot write to file '%1'";
inline constexpr char cannotRead[] = "Cannot read from file '%1'";
inline constexpr char cannotCopyAssets[] = "Cannot copy assets folder '%1'";
inline constexpr char tileImages[] = "Tile Images";

// Refusals made before a file is written; the last argument of namesNotApart
// names the placeholder the pattern lacks.
inline constexpr char namesNotApart[] =
    "The output '%1' is not written: its file name pattern '%2' gives %3 the same files; it needs %4";
inline constexpr char theNodes[] = "the nodes '%1' and '%2'";
inline constexpr char theCubeFaces[] = "the cube faces";
inline constexpr char theLevels[] = "the levels";
inline constexpr char theTileColumns[] = "the tile columns";
inline constexpr char theTileRows[] = "the tile rows";
inline constexpr char theSmallerCopies[] = "the smaller copies";
inline constexpr char nodePlaceholder[] = "a node placeholder such as $n";
inline constexpr char facePlaceholder[] = "the cube face placeholder %c";
inline constexpr char levelPlaceholder[] = "the level placeholder %l";
inline constexpr char columnPlaceholder[] = "the column placeholder %x";
inline constexpr char rowPlaceholder[] = "the row placeholder %y";
inline constexpr char sizePlaceholder[] = "the size placeholder $x";
inline constexpr char levelTooSmall[] = "The output '%1' is not written: the level %2 pixels wide is too small for "
                                        "the node '%3'; a level needs at least %4 pixels";
// A file this run already wrote for another node is never taken as this node's.
inline constexpr char fileOfTwoNodes[] = "The file '%1' would be written for both the nodes '%2' and '%3'";
inline constexpr char tileProgressContext[] = "Html5 Export";
// A node that needs a picture but has none when its input is written.
inline constexpr char nodeWithoutPicture[] = "The node '%1' has no picture to export ('%2'): it has no tiles";

inline constexpr char unableToOpenSkin[] = "Unable to open skin '%1'";
// The writer's result when a skin of the output cannot be read; nothing was written.
inline constexpr int unreadableSkinResult = -4;
inline constexpr char libraryMissing[] = "Script library '%1' is missing from '%2'";
inline constexpr char libraryNotCopied[] =
    "Script library '%1': %2 of its files could not be copied, the first '%3' (%4)";
inline constexpr char libraryFolderNotMade[] = "Script library '%1': its folder '%2' could not be made (%3)";
inline constexpr char tilingMaps[] = "Tiling Maps";
inline constexpr char mapLabel[] = "Map: %1";
inline constexpr char vrPreviewImages[] = "VR Preview Images";
inline constexpr char tourExportContext[] = "TourExport";

inline constexpr char googleMapsVariable[] = "_fh_google_maps_api";
inline constexpr char googleClustererVariable[] = "_fh_google_maps_markerclusterer_api";
inline constexpr char leafletVariable[] = "_fh_leafjs_api";
inline constexpr char googleMapsKeyVariable[] = "_fh_google_maps_api_key";

// Script addresses of the outside services a skin may use.
inline constexpr char googleMapsLoader[] = "https://maps.googleapis.com/maps/api/js?v=3&key=";
inline constexpr char youTubeApi[] = "https://www.youtube.com/iframe_api";
inline constexpr char vimeoApi[] = "https://player.vimeo.com/api/player.js";

// Script libraries below the template folder's "3rdparty" and what the page loads of them.
inline constexpr char librariesFolder[] = "3rdparty";
inline constexpr char googleClustererScript[] = "3rdparty/google_markerclusterer/markerclusterer.js";
inline constexpr char leafletScript[] = "3rdparty/leaflet/leaflet.js";
inline constexpr char leafletCss[] = "3rdparty/leaflet/leaflet.css";
inline constexpr char leafletClusterScript[] = "3rdparty/leaflet_markercluster/leaflet.markercluster.js";
inline constexpr char leafletClusterCss[] = "3rdparty/leaflet_markercluster/MarkerCluster.css";
inline constexpr char leafletClusterDefaultCss[] = "3rdparty/leaflet_markercluster/MarkerCluster.Default.css";
inline constexpr char lottieScript[] = "3rdparty/lottie/lottie.min.js";
inline constexpr char mapPinResource[] = ":/images/map_pin_skin.png";
inline constexpr char mapPinFile[] = "_fhMapPin.png";

inline constexpr char skinXmlFile[] = "skin.xml";
inline constexpr char vrSkinXmlFile[] = "skin_vr.xml";
inline constexpr char vrShowIconResource[] = ":/images/vrSkinShow.svg";
inline constexpr char vrHideIconResource[] = ":/images/vrSkinHide.svg";
inline constexpr char vrShowIconFile[] = "webxr/vrSkinShow.svg";
inline constexpr char vrHideIconFile[] = "webxr/vrSkinHide.svg";
inline constexpr char webxrFolder[] = "webxr";
inline constexpr char threeSource[] = "threejs/three.min.js";
inline constexpr char threeFile[] = "three.min.js";
inline constexpr char polyfillSource[] = "webxr-polyfill/webxr-polyfill.min.js";
inline constexpr char polyfillFile[] = "webxr-polyfill.min.js";

inline constexpr char panoramaVariable[] = "_fh_panorama";
// The start node's part of the configuration that the start view's tiles follow from.
inline constexpr char startExcerptVariable[] = "_fh_start_excerpt";
inline constexpr char externalCssVariable[] = "_fh_external_css";
inline constexpr char externalJsVariable[] = "_fh_external_js";
inline constexpr char versionVariable[] = "_fh_halvora_version";
// The project's language (a BCP 47 tag), which the page states; empty for none.
inline constexpr char languageVariable[] = "_fh_language";
// Cache-busting token derived from the written files.
inline constexpr char contentTokenVariable[] = "_fh_content_token";
// The generated skin script's line with its creation time.
inline constexpr char skinCreationLinePrefix[] = "// Generated ";

inline constexpr char playerResource[] = ":/resources/halvora_player_gc.js";
inline constexpr char playerFileName[] = "halvora_player.js";
inline constexpr char versionPlaceholder[] = "Halvora-version-###";
inline constexpr char playerTitle[] = "%1 HTML5/CSS3 & WebGL Panorama Player";

inline constexpr char testSoundResource[] = ":/resources/testsound.mp3";
inline constexpr char testSoundFile[] = "media/testsound.mp3";
inline constexpr char skinSoundFile[] = "media/skin_snd_%1.mp3";
inline constexpr char assetsFolder[] = "assets/";
inline constexpr char previewSuffix[] = "_preview";
// In-memory record of a face image: edge of a smaller copy -> its quality.
inline constexpr char levelQualitiesOption[] = "tmp_htmllevelqualities";

inline QString exportText(const char *text)
{
    return QCoreApplication::translate("Export", text);
}

inline QString progressText(const char *text)
{
    return QCoreApplication::translate(tourExportContext, text);
}

} // namespace FhHtmlTexts
