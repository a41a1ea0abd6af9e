#pragma once
// Texts and limits of the movie reader, kept in one place so that the tests
// compare them exactly.

namespace QtTexts {
inline constexpr char trackNotFound[] = "Track %1 not found!";
// Why a movie was refused; %1 is the detail below.
inline constexpr char damagedMovie[] = "The movie is damaged: %1";
inline constexpr char atomTooSmall[] = "atom '%1' at %2 declares %3 bytes, less than its header";
inline constexpr char atomPastParent[] = "atom '%1' at %2 declares %3 bytes, more than its container holds";
inline constexpr char atomTooLarge[] = "atom '%1' at %2 declares a 64-bit size this reader cannot hold";
inline constexpr char atomsTooDeep[] = "atoms nested deeper than %1 levels";
inline constexpr char childCountPastParent[] = "container '%1' announces %2 children, more than it holds";
inline constexpr char headerNotExpanded[] = "the compressed movie header cannot be expanded";
inline constexpr char headerTwice[] = "a second compressed movie header";
inline constexpr char tableCount[] = "table '%1' of track %2 announces %3 entries, more than it holds";
inline constexpr char sampleTables[] = "the sample tables of track %1 do not agree";
inline constexpr char samplePastFile[] = "sample %1 of track %2 lies outside the file";
inline constexpr char samplesTooLarge[] = "the samples announce more bytes than the file holds";
inline constexpr char panoramaGrid[] = "the panorama's tile grid (%1 by %2) cannot be assembled";
inline constexpr char panoramaSize[] = "the panorama image (%1 by %2 pixels) cannot be made";
inline constexpr char imageTrackMissing[] = "the image track %1 is not in the movie";
// Refusals of movies without damage; %1 of the last is the type's code.
inline constexpr char noPanoramaSample[] = "the movie holds no panorama sample";
inline constexpr char noPanoramaImages[] = "the movie names no panorama image track";
inline constexpr char panoramaType[] = "its panorama type %1 is none this program reads";
} // namespace QtTexts

namespace QtLimits {
// Deeper nests than any movie uses; the parse copies bytes once per level.
inline constexpr int maxDepth = 16;
// A compressed movie header expands to at most this many bytes.
inline constexpr int maxExpandedHeader = 64 * 1024 * 1024;
// Tiles of a cube (6 x across x down) or strips of a cylinder.
inline constexpr int maxTiles = 1 << 16;
// Pixels of one assembled face or cylinder image.
inline constexpr qint64 maxPixels = qint64(1) << 26;
} // namespace QtLimits
