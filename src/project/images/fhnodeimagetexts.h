#pragma once
// The texts that node image loading writes to progress sinks and the debug
// log, in one place so callers and tests compare them exactly. Translated
// in the context "FhPanoramaNode" where they reach a person.

#include <QCoreApplication>
#include <QString>

namespace FhNodeImageTexts {

inline constexpr char context[] = "FhPanoramaNode";
inline constexpr char fileMissing[] = "File '%1' does not exist!";
inline constexpr char fileUnreadable[] = "File '%1' can't be opened!";
inline constexpr char fileUnreadableBecause[] = "File '%1' can't be opened: %2";
inline constexpr char isFolder[] = "it is a folder";
inline constexpr char isEmpty[] = "the file is empty";
inline constexpr char notReadable[] = "the file cannot be read (%1)";
inline constexpr char otherKind[] = "it is a %1 file, not a %2 file as its name says";
inline constexpr char noKind[] = "it is no %1 file";
inline constexpr char notAPicture[] = "it is no picture of a kind this program reads";
inline constexpr char isVideo[] = "it is a video, which cannot be a node's picture (videos go in as a node's video)";
inline constexpr char faceWithoutFile[] =
    "The %1 cube face has no file: a set of cube faces needs all six (\".\" leaves one out on purpose)";
inline constexpr char nearlyTwoToOne[] =
    "The picture '%1' is %2 x %3 pixels, not exactly 2:1: it is shown as a cylinder, not as a full sphere "
    "(at %4 x %5 pixels it would be one)";
inline constexpr char nearlyStrip[] =
    "The picture '%1' is %2 x %3 pixels, not exactly a strip of %6 cube faces: it is shown as a cylinder, not as "
    "a cube (at %4 x %5 pixels it would be one)";
// Of an input type that cuts a picture into square faces (%3: the layout's name).
inline constexpr char layoutNotCut[] =
    "a picture of %1 x %2 pixels cannot be cut into the square faces of %3 (at %4 x %5 pixels it could be)";
inline constexpr char stripLayout[] = "a strip of cube faces";
inline constexpr char crossLayout[] = "a cube cross";
inline constexpr char teeLayout[] = "a cube tee";
inline constexpr char faceNotSquare[] = "The %1 cube face '%2' is %3 x %4 pixels: a cube face must be square";
inline constexpr char movieFacesNotSquare[] =
    "The cube faces of the QuickTime VR movie '%1' are %2 x %3 pixels: a cube face must be square";
inline constexpr char shapeGivesNoFace[] =
    "a picture of %1 x %2 pixels is too narrow for a panorama: its cube faces would have no pixel";
inline constexpr char shapeFitsNoProjection[] =
    "a picture of %1 x %2 pixels is too tall for any panorama but a flat one";
inline constexpr char outOfMemory[] = "Error opening image! Out of memory?";
inline constexpr char quickTimeFailed[] = "The QuickTime VR movie '%1' cannot be decoded: %2";
inline constexpr char noPanorama[] = "it holds no panorama this program reads";
inline constexpr char quickTimeUnsupported[] = "QuickTime VR movies can't be read yet: '%1'";
inline constexpr char loadingImage[] = "Loading Image";
inline constexpr char waitingForQueue[] = "Waiting for image queue";
inline constexpr char nodeLabel[] = "Node: %1";
inline constexpr char transformation[] = "Transformation";
// A file patch whose picture cannot be read: its file, its node, why.
inline constexpr char patchUnreadable[] = "The image patch '%1' of node '%2' cannot be painted: %3";
inline constexpr char doesNotExist[] = "the file does not exist";
inline constexpr char patchDescription[] = "Patch - Pan: %1, Tilt: %2, Roll: %3, FoV: %4";

inline QString tr(const char *text)
{
    return QCoreApplication::translate(context, text);
}

} // namespace FhNodeImageTexts

// Result codes of starting a node's image load.
namespace FhNodeLoadResult {
inline constexpr int Loaded = 0;
inline constexpr int Failed = 1;
inline constexpr int Unsupported = 2;
inline constexpr int QuickTimeFailed = 7;
inline constexpr int OutOfMemory = 1001;
} // namespace FhNodeLoadResult
