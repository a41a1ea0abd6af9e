#pragma once
// FhAnimationRenderRun: one run of an animation export: picks the frames
// (whole time line, a range or one clip), lets FFmpeg split the videos of
// video nodes into frames in a private temporary folder, renders the frames
// next to the output file and, when asked, lets FFmpeg encode them into an
// MP4 and deletes exactly the frames it wrote. Made on the stack for one
// run; the clips and views stay the export's, the temporary folder is the
// run's own and is gone when the run returns.

#include "fhprogress.h"
#include "hlvpanoramaproject.h"

#include <QString>
#include <QStringList>

class FhAnimationExport;
class HlvConfigPanoramaAnimation;
class HlvConfigPanoramaOutputAnimation;
class HlvConfigPanoramaOutputItem;

class FhAnimationRenderRun
{
public:
    FhAnimationRenderRun(FhAnimationExport &animationExport, HlvPanoramaProjectSPtr project,
                         HlvConfigPanoramaOutputAnimation *outputItem);

    // 0 the frames were written (and the movie encoded when asked); 1 unknown
    // clip, cancelled or the frame extraction failed; -8 the movie could not
    // be encoded (frames kept); else the first failing frame's code.
    // lastFrame -1 means the export's frame count; a clip title renders that
    // clip of that node alone.
    int run(FhProgressSPtr progress, int firstFrame, int lastFrame, const QString &clipTitle,
            const QString &nodeId);

    // Every file a run of these arguments would write (frames, then the
    // video when one is made); empty for an unknown clip. Sets the export's
    // current clip as the run does.
    QStringList filesToWrite(int firstFrame, int lastFrame, const QString &clipTitle, const QString &nodeId);
    // Whether the video encoder takes frames of this size.
    static bool encodableSize(int width, int height);

    // The name FFmpeg is given for a local file: "file:" and the absolute
    // path, so no protocol or option can be read into it; empty for a URL.
    static QString localArgument(const QString &path);
    // The animation sequence an output item renders: the master node's
    // animation named by the item's "animation".
    static HlvConfigPanoramaAnimation *animationOf(const HlvPanoramaProjectSPtr &project,
                                                  HlvConfigPanoramaOutputItem *outputItem);

    // The failure text of the last run (empty after success).
    QString errorText() const { return m_errorText; }
    // Paths of the frame files the last run wrote.
    QStringList writtenFiles() const { return m_writtenFiles; }
    // The temporary folder of the last run's video frames (removed by then).
    QString temporaryFolder() const { return m_temporaryFolder; }

private:
    // The current clip and the frames of a run; false for an unknown clip.
    bool pickFrames(int &firstFrame, int &lastFrame, const QString &clipTitle, const QString &nodeId);
    int fail(FhProgressSPtr progress, int code, const QString &text);

    FhAnimationExport &m_export;
    HlvPanoramaProjectSPtr m_project;
    HlvConfigPanoramaOutputAnimation *m_outputItem = nullptr;
    QString m_errorText;
    QStringList m_writtenFiles;
    QString m_temporaryFolder;
};
