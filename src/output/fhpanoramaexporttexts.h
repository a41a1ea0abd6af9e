#pragma once
// Progress labels, messages and result codes of the output driver and the
// transformation output, in one place so the callers, the console road and
// the tests compare them exactly. Translated in the context "TourExport".

#include <QCoreApplication>
#include <QString>

namespace FhPanoramaExportTexts {

inline constexpr char context[] = "TourExport";
inline constexpr char webExport[] = "Web export";
inline constexpr char htmlFile[] = "HTML file";
inline constexpr char errorsDuringBuild[] = "%1 errors occurred during build.";
inline constexpr char errorCode[] = "An error occurred (Error code %1)!";
inline constexpr char templateFailed[] = "The page template '%1' failed: %2";
inline constexpr char templateFailedAtLine[] = "The page template '%1' failed on line %2: %3";
inline constexpr char saveFile[] = "Save file: ";
inline constexpr char noAnimation[] = "The animation sequence '%1' of the output has nothing to render";
inline constexpr char emptySequence[] =
    "The sequence for this animation output is empty.\nFirst, add a clip to the animation sequence.";
inline constexpr char noImage[] = "The node '%1' has no image";
inline constexpr char masterHasNoImage[] =
    "The tour has no image of its own to transform: put $n in the file name (as in pano_$n.png) to write one "
    "image per node.";
inline constexpr char cannotSave[] = "Cannot save the image '%1'";
inline constexpr char videoWithoutStill[] =
    "The node '%1' has the video '%2' but no still picture, and no poster can be made of it: its panorama would be "
    "empty";
inline constexpr char nameRefused[] = "The file name '%1' leaves the output folder";
// The export run's refusals and how they name an output.
inline constexpr char sameFile[] = "%1 and %2 both write the file '%3'.";
inline constexpr char webOutput[] = "Web output %1 (%2)";
inline constexpr char transformationOutput[] = "Transformation output %1 (%2)";
inline constexpr char animationOutput[] = "Animation output %1 (%2)";
inline constexpr char generateCancelled[] = "The output was cancelled.";
inline constexpr char includedFiles[] = "Included in the tour: %1";
inline constexpr char includedOutside[] =
    "The file '%1' is included in the tour although it lies outside the project's folder '%2'";
inline constexpr char previousKept[] = "The output in '%1' was left as it was before this run";
inline constexpr char previousNotRestored[] = "Some files in '%1' could not be put back as they were before this run";
// After a run's first failure: how many others came after it.
inline constexpr char oneMoreFailure[] = " (and one more failure)";
inline constexpr char moreFailures[] = " (and %1 more failures)";

inline QString tr(const char *text)
{
    return QCoreApplication::translate(context, text);
}

// The count of the failures after the first, or nothing.
inline QString moreFailuresText(qsizetype more)
{
    return more <= 0 ? QString() : more == 1 ? tr(oneMoreFailure) : tr(moreFailures).arg(more);
}

inline QString errorCodeText(int code)
{
    return tr(errorCode).arg(code);
}

// True for the sentence alone that a run left the output as it was: what
// the run tells of itself, no failure of its own (a failure that made the
// run not count comes before it, "<failure>; <sentence>").
inline bool isPreviousKeptNotice(const QString &text)
{
    const QString sentence = tr(previousKept);
    const qsizetype at = sentence.indexOf(QLatin1String("%1"));
    return at >= 0 && text.size() > sentence.size() - 2 && text.startsWith(sentence.left(at))
           && text.endsWith(sentence.mid(at + 2));
}

} // namespace FhPanoramaExportTexts

// Result codes of the driver's roads and of a transformed node.
namespace FhExportResult {
inline constexpr int Ok = 0;
inline constexpr int ProjectGone = 1; // also: cancelled
inline constexpr int Cancelled = 1;
inline constexpr int NotHtml5 = 2;
inline constexpr int NoGenerator = -1;
inline constexpr int PageNotWritable = 22;
inline constexpr int NoProjection = -2;
inline constexpr int SaveFailed = -7;
// An output folder another run holds (or whose killed run cannot be put
// back): nothing was read or written, errors() holds the one sentence.
inline constexpr int FolderRefused = -8;
inline constexpr int ImageNotCreated = 1001;
} // namespace FhExportResult
