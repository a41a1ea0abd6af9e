/*
 * Carries an animation export from the choice of frames to the finished movie. run settles the
 * frame range and the current clip, collects the nodes whose videos are needed, has FFmpeg split
 * those into pictures, renders frame by frame and then encodes. Each stage feeds the next, and a
 * failing stage ends the run at once with its code. filesToWrite goes through the same frame
 * choice and naming to list the paths without rendering. Both methods change the current clip of
 * the shared export object.
 */
#include "fhanimationrenderrun.h"

#include "fhanimationexport.h"
#include "fhanimationffmpeg.h"
#include "fhanimationframerenderer.h"
#include "fhanimationtexts.h"
#include "fhenumtables.h"
#include "fhwritejournal.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutputanimation.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>

using namespace FhAnimationResult;
using FhAnimationTexts::tr;

namespace {

// FFmpeg reads "%" in an image sequence name as the start of a pattern.
QString escapePercent(const QString &text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
}

// The constant rate factor of x264, where lower keeps more detail and 0 is lossless; a quality not
// listed gets 23, the encoder's own default.
QString crfOf(int videoQuality)
{
    switch (videoQuality) {
    case VideoQualityHigh: return QStringLiteral("18");
    case VideoQualityLossless: return QStringLiteral("0");
    default: return QStringLiteral("23");
    }
}

// The expanded name without its suffix (only a dot after the first
// character of the file name counts), with extra appended, plus ".mp4".
QString videoName(const QString &expanded, const QString &extra)
{
    const int slash = expanded.lastIndexOf(QLatin1Char('/'));
    const int dot = expanded.lastIndexOf(QLatin1Char('.'));
    // In "/out/.pano" the slash is at 4 and the dot at 5, below 6, so the name stays whole; a
    // missing dot (-1) or one in a folder name fails the same test.
    const QString base = dot >= slash + 2 ? expanded.left(dot) : expanded;
    return base + extra + QStringLiteral(".mp4");
}

} // namespace

FhAnimationRenderRun::FhAnimationRenderRun(FhAnimationExport &animationExport, HlvPanoramaProjectSPtr project,
                                           HlvConfigPanoramaOutputAnimation *outputItem)
    : m_export(animationExport)
    , m_project(project)
    , m_outputItem(outputItem)
{
}

// A relative path is resolved against the current directory: "a/../b.mp4" in /work gives
// "file:/work/b.mp4". An empty result also stands for an empty path, so callers must test it
// before handing it to FFmpeg.
QString FhAnimationRenderRun::localArgument(const QString &path)
{
    if (path.isEmpty() || path.contains(QStringLiteral("://")))
        return QString();
    return QLatin1String(FhAnimationTexts::localPrefix) + QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The first animation with a matching title wins. Null comes back for a missing project, master
// node or view, for an output item of another type and for an unknown title.
HlvConfigPanoramaAnimation *FhAnimationRenderRun::animationOf(const HlvPanoramaProjectSPtr &project,
                                                              HlvConfigPanoramaOutputItem *outputItem)
{
    auto *item = qobject_cast<HlvConfigPanoramaOutputAnimation *>(outputItem);
    const FhPanoramaNodeSPtr master = project ? project->masterNode() : FhPanoramaNodeSPtr();
    HlvConfigPanorama *view = master ? master->config() : nullptr;
    if (!item || !view)
        return nullptr;
    // Looked up without creating: exporting never adds a sequence.
    for (HlvConfigPanoramaAnimation *animation : view->animations())
        if (animation->title() == item->animation())
            return animation;
    return nullptr;
}

// Returns the code it was given, so a caller can record the error and leave in one statement. An
// empty text clears the stored error but does not touch the progress.
int FhAnimationRenderRun::fail(FhProgressSPtr progress, int code, const QString &text)
{
    m_errorText = text;
    if (progress && !text.isEmpty())
        progress->setError(text);
    return code;
}

bool FhAnimationRenderRun::pickFrames(int &firstFrame, int &lastFrame, const QString &clipTitle,
                                      const QString &nodeId)
{
    const int fps = std::max(1, m_outputItem->framerate());
    if (lastFrame == -1)
        lastFrame = m_export.frameCount;
    if (clipTitle.isEmpty()) {
        // A run without a clip renders the time line, whatever ran before.
        m_export.currentClip = nullptr;
        return true;
    }
    for (FhAnimationOutputClip *clip : m_export.clips) {
        // The title is compared as the view holds it, not with the clip's stripped title member,
        // and the node id tells apart clips of the same title in different nodes.
        if (clip->clipView && clip->clipView->title() == clipTitle && clip->nodeId == nodeId) {
            m_export.currentClip = clip;
            firstFrame = 0;
            // A clip replaces the caller's range with its own: 100 tenths at 25 frames per second
            // are 250 frames, numbered 0 to 249.
            lastFrame = int(std::round(clip->length / 10.0 * fps)) - 1;
            return true;
        }
    }
    // For an unknown clip the export's current clip stays what it was.
    return false;
}

bool FhAnimationRenderRun::encodableSize(int width, int height)
{
    // H.264 in 4:2:0 halves both directions for its colour planes.
    return width > 0 && height > 0 && width % 2 == 0 && height % 2 == 0;
}

QStringList FhAnimationRenderRun::filesToWrite(int firstFrame, int lastFrame, const QString &clipTitle,
                                               const QString &nodeId)
{
    QStringList files;
    if (!m_project || !m_outputItem || !pickFrames(firstFrame, lastFrame, clipTitle, nodeId))
        return files;
    // Set up with the same arguments and current clip as in run, so the listed paths match those
    // of a real run. Frames are listed even when they would be deleted after encoding.
    FhAnimationFrameRenderer renderer(m_project, m_outputItem, m_export.clips, m_export.totalDuration);
    renderer.currentClip = m_export.currentClip;
    for (int frame = firstFrame; frame <= lastFrame; ++frame) {
        const QString path = renderer.framePath(frame);
        if (!path.isEmpty())
            files.append(path);
    }
    if (m_outputItem->generateMovie())
        files.append(videoName(renderer.expandedFilename(), renderer.clipSuffix()));
    return files;
}

int FhAnimationRenderRun::run(FhProgressSPtr progress, int firstFrame, int lastFrame,
                              const QString &clipTitle, const QString &nodeId)
{
    // Cleared before the first return, so the accessors never report results of an earlier run.
    m_errorText.clear();
    m_writtenFiles.clear();
    m_temporaryFolder.clear();
    if (!m_project || !m_outputItem)
        return Cancelled;
    const int fps = std::max(1, m_outputItem->framerate());

    // 1. What to render.
    if (!pickFrames(firstFrame, lastFrame, clipTitle, nodeId))
        return Cancelled;
    // The encoder would refuse the frames only after all of them were rendered.
    if (m_outputItem->generateMovie() && !encodableSize(m_outputItem->width(), m_outputItem->height()))
        return fail(progress, EncodingFailed,
                    tr(FhAnimationTexts::oddVideoSize).arg(m_outputItem->width()).arg(m_outputItem->height()));
    FhAnimationOutputClip *current = m_export.currentClip;

    // 2. The nodes whose videos are split into frames.
    QStringList candidates;
    if (current) {
        candidates.append(current->nodeId);
    } else {
        // Frame numbers become tenths of a second to compare with the clips' marks: frame 50 at 25
        // frames per second is 20.0.
        const double startTime = 10.0 / fps * firstFrame;
        const double endTime = 10.0 / fps * lastFrame;
        bool following = false;
        for (FhAnimationOutputClip *clip : m_export.clips) {
            if (following)
                candidates.append(clip->nodeId);
            if (startTime <= clip->end && clip->start <= endTime) {
                // When the range touches a clip's zoom-out, later clips may already be visible, so
                // following stays set and each clip after this one is added too. A clip can thus
                // be added twice; the list of video nodes drops duplicates.
                if (!clip->noTransition && clip->zoomOutStart != 0 && clip->zoomOutStart <= endTime
                    && startTime <= clip->zoomOutEnd)
                    following = true;
                candidates.append(clip->nodeId);
            }
        }
    }
    QStringList videoNodes;
    for (const QString &id : std::as_const(candidates)) {
        const FhPanoramaNodeSPtr node = m_project->nodeById(id);
        if (node && node->config() && !node->config()->input()->videoFile().isEmpty() && !videoNodes.contains(id))
            videoNodes.append(id);
    }

    FhAnimationFrameRenderer renderer(m_project, m_outputItem, m_export.clips, m_export.totalDuration);
    renderer.currentClip = current;
    FhAnimationFfmpeg ffmpeg(m_export.ffmpegPath);

    // 3. Video frames, in a folder of this run alone.
    QTemporaryDir temporary(QDir::tempPath() + QLatin1Char('/') + QLatin1String(FhAnimationTexts::tempFolderStem)
                            + QStringLiteral("-XXXXXX"));
    // The folder object must live until the run returns, since its destructor removes the pictures
    // the renderer still needs. Its validity matters only here, so a run without videos goes on
    // even if no temporary folder could be made.
    if (!videoNodes.isEmpty()) {
        if (!temporary.isValid())
            return fail(progress, Cancelled, tr(FhAnimationTexts::noTempFolder));
        m_temporaryFolder = temporary.path();
        for (int i = 0; i < videoNodes.size(); ++i) {
            const QString &id = videoNodes.at(i);
            const FhPanoramaNodeSPtr node = m_project->nodeById(id);
            // Folders are numbered: a node id is project data, not a path.
            const QString folder = temporary.path() + QStringLiteral("/video-%1").arg(i + 1);
            if (!QDir().mkpath(folder))
                return fail(progress, Cancelled, tr(FhAnimationTexts::noTempFolder));
            const QString video = node->expandFilename(node->config()->input()->videoFile(), true);
            const QString input = localArgument(video);
            if (input.isEmpty())
                return fail(progress, Cancelled, tr(FhAnimationTexts::notLocal).arg(video));
            // The image2 format writes one numbered picture per video frame, and the pattern must
            // agree with extractedFrameName, which builds the same names: frame-000001.bmp and on.
            const QStringList arguments{QStringLiteral("-y"), QStringLiteral("-i"), input, QStringLiteral("-f"),
                                        QStringLiteral("image2"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"),
                                        localArgument(folder + QLatin1Char('/')
                                                      + QLatin1String(FhAnimationTexts::extractPattern))};
            const FhAnimationFfmpeg::Outcome outcome =
                ffmpeg.run(tr(FhAnimationTexts::extractFrames), arguments, progress);
            if (outcome != FhAnimationFfmpeg::Finished)
                return fail(progress, Cancelled, ffmpeg.failureText());
            FhAnimationFrameRenderer::VideoFrames frames;
            frames.folder = folder;
            // Rate and duration are taken over only if FFmpeg reported them; otherwise the
            // defaults of VideoFrames stay.
            if (ffmpeg.fpsSeen())
                frames.fps = ffmpeg.fps();
            if (ffmpeg.durationSeen())
                frames.durationMs = ffmpeg.durationMs();
            renderer.videoFrames.insert(id, frames);
        }
    }

    // 4. The frames.
    FhProgressSPtr sub;
    if (progress) {
        progress->setMaximum(lastFrame - firstFrame);
        progress->setValue(0);
        progress->start();
        sub = progress->subProgress();
    }
    for (int frame = firstFrame; frame <= lastFrame; ++frame) {
        if (progress)
            progress->setLabel(tr(FhAnimationTexts::frameOf).arg(frame - firstFrame + 1).arg(lastFrame - firstFrame + 1));
        const int result = renderer.renderFrame(sub, frame);
        // Copied after each frame and before any return, so a cancelled or failed run still
        // reports what it wrote. Cancelling is tested before the result and therefore wins over an
        // error of the same frame.
        m_writtenFiles = renderer.writtenFiles;
        if (progress) {
            progress->increment();
            if (progress->isCanceled())
                return Cancelled;
        }
        if (result != Ok)
            return fail(progress, result, renderer.lastError);
    }

    // 5. The movie.
    if (!m_outputItem->generateMovie())
        return Ok;
    // Tested only once the frames are on disk, so they are kept when FFmpeg is missing.
    const QString program = m_export.ffmpegPath;
    if (program.isEmpty() || !QFileInfo(program).isFile())
        return fail(progress, EncodingFailed, tr(FhAnimationTexts::ffmpegMissing).arg(program));
    const QString expanded = renderer.expandedFilename();
    const QString folder = QFileInfo(expanded).absolutePath();
    // Percent signs in the name and the clip suffix are doubled before "-%06d" is added, which
    // leaves that as the only pattern FFmpeg sees. Escaping the joined text would destroy the
    // frame number as well.
    const QString pattern =
        FhAnimationFrameRenderer::insertBeforeSuffix(escapePercent(expanded),
                                                     escapePercent(renderer.clipSuffix()) + QStringLiteral("-%06d"));
    const QString output = videoName(expanded, renderer.clipSuffix());
    // "-y" overwrites: only a plain file directly in the output folder.
    if (!FhAnimationFrameRenderer::isInFolder(output, folder) || QFileInfo(output).isSymLink()
        || QFileInfo(output).isDir())
        return fail(progress, EncodingFailed, tr(FhAnimationTexts::outsideFolder).arg(output, folder));
    // Placed before "-i", the rate applies to the input, so each picture lasts 1/fps seconds.
    QStringList arguments{QStringLiteral("-y"), QStringLiteral("-r"), QString::number(fps)};
    // A range starts at its own number, and the movie takes exactly the
    // frames of this run, not older ones that follow on in the folder.
    if (firstFrame != 0)
        arguments << QStringLiteral("-start_number") << QString::number(firstFrame);
    // Frames 50 to 99 give a start number of 50 and a count of 50.
    arguments << QStringLiteral("-i") << localArgument(pattern) << QStringLiteral("-frames:v")
              << QString::number(lastFrame - firstFrame + 1) << QStringLiteral("-c:v") << QStringLiteral("libx264")
              << QStringLiteral("-crf") << crfOf(m_outputItem->videoQuality()) << QStringLiteral("-pix_fmt")
              << QStringLiteral("yuv420p") << localArgument(output);
    // FFmpeg rewrites the file in place: the run's journal keeps a copy of
    // an older video, which a run that does not count puts back.
    if (!FhWriteJournal::aboutToChange(output, FhWriteJournal::Change::Rewrite))
        return fail(progress, EncodingFailed, FhWriteJournal::active()->failure());
    // Existence and time are read before FFmpeg starts, as they are the only way to tell
    // afterwards whether it touched the file.
    const QFileInfo before(output);
    const bool existed = before.exists();
    const QDateTime modified = before.lastModified();
    const FhAnimationFfmpeg::Outcome outcome =
        ffmpeg.run(tr(FhAnimationTexts::generateMovie), arguments, progress);
    if (outcome != FhAnimationFfmpeg::Finished) {
        // A stopped or failed encoder leaves a cut or empty video; an older
        // video it never reached stays.
        const QFileInfo after(output);
        // Looked up through a new QFileInfo, because the earlier one may answer from its cache. A
        // file that is new or has another time is taken as the encoder's leftover.
        if (after.exists() && (!existed || after.lastModified() != modified))
            QFile::remove(output);
    }
    if (outcome == FhAnimationFfmpeg::Canceled)
        return Cancelled;
    if (outcome == FhAnimationFfmpeg::Failed)
        return fail(progress, EncodingFailed, ffmpeg.failureText());
    // Reached only after a finished encoding, so no failure costs the frames. The list itself is
    // kept and still names the deleted files.
    if (m_outputItem->deleteFrames()) {
        for (const QString &file : std::as_const(m_writtenFiles))
            QFile::remove(file);
    }
    return Ok;
}
