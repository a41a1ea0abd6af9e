#pragma once
// FhAnimationFrameRenderer: turns frame numbers of an animation export into
// image files: the view the time line shows at the frame's time (a clip's
// keyframes, its zoom-in, the transition into the next clip, the next
// clip's zoom-out), optionally averaged over motion-blur samples, rendered
// by the remap engine and saved next to the output file. Holds the project
// weakly; the clips and the output item stay the export's. Remembers the
// files it wrote so the run deletes exactly those.

#include "fhanimationoutputclip.h"
#include "fhimage.h"
#include "fhprogress.h"
#include "fhvideopanorama.h"
#include "hlvpanoramaproject.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QWeakPointer>

class HlvConfigPanoramaOutputAnimation;

class FhAnimationFrameRenderer
{
public:
    // The frames FFmpeg extracted from a node's video.
    struct VideoFrames
    {
        QString folder;
        double fps = -1.0;
        int durationMs = -1;
    };

    FhAnimationFrameRenderer(HlvPanoramaProjectSPtr project, HlvConfigPanoramaOutputAnimation *outputItem,
                             const QList<FhAnimationOutputClip *> &clips, int totalDuration);

    int renderFrame(FhProgressSPtr progress, int frame);
    int renderFrameAt(FhProgressSPtr progress, double time, FhImageSPtr image);
    int renderView(FhProgressSPtr progress, const QString &nodeId, int width, int height, double pan, double tilt,
                   double fov, int projectionA, int projectionB, double blend, double clipTime, FhImageSPtr image);
    int saveFrame(FhProgressSPtr progress, int frame, FhImageSPtr image);

    // The output's "filename" expanded by the project.
    QString expandedFilename() const;
    // The file of one frame; empty when the name would leave the output folder.
    QString framePath(int frame) const;
    // The extra part of single-clip file names ("-node-title"), empty otherwise.
    QString clipSuffix() const;
    // text inserted before the last '.' of the file-name part of path
    // (appended when the name has none).
    static QString insertBeforeSuffix(const QString &path, const QString &text);
    // Whether path names a file directly inside folder.
    static bool isInFolder(const QString &path, const QString &folder);

    FhAnimationOutputClip *currentClip = nullptr;
    QHash<QString, VideoFrames> videoFrames;
    QStringList writtenFiles;
    QString lastError;

private:
    int renderClipView(FhProgressSPtr progress, const FhAnimationOutputClip &clip, double local, FhImageSPtr image);
    int renderTransition(FhProgressSPtr progress, int index, double time, FhImageSPtr image);

    QWeakPointer<HlvPanoramaProject> m_project;
    HlvConfigPanoramaOutputAnimation *m_outputItem = nullptr;
    QList<FhAnimationOutputClip *> m_clips;
    int m_totalDuration = 0;
    FhVideoPanoramaSPtr m_video;
    // The nodes whose file this render has checked for a replaced photo.
    QSet<QString> m_checkedNodes;
};
