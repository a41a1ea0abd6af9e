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
inline constexpr char tileProgressContext[] = "Html5 Export";

inline constexpr char panoramaVariable[] = "_fh_panorama";
inline constexpr char externalCssVariable[] = "_fh_external_css";
inline constexpr char externalJsVariable[] = "_fh_external_js";
inline constexpr char versionVariable[] = "_fh_halvora_version";

inline constexpr char playerSetting[] = "html5/player";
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

} // namespace FhHtmlTexts
