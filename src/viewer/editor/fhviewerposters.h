#pragma once
// FhViewerPosters: the poster frames of the editor view's pinned videos:
// the frame at one second taken by FFmpeg into this process's temporary
// folder, shown as the media's poster, its size given to the active media,
// and the offer to keep it as the media's preview file (one undo step).

#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

class FhPanoramaViewer;
class QProcess;

class FhViewerPosters
{
public:
    // The view's public face and the FFmpeg process this part starts.
    FhViewerPosters(FhPanoramaViewer &view, QProcess &ffmpeg) : m_view(view), m_ffmpeg(ffmpeg) {}

    // FFmpeg's arguments for the frame at one second (no "-s" without a size).
    static QStringList posterFrameArguments(const QString &videoFile, QSize frameSize, const QString &cacheFile);
    void loadPosterImage(const QString &file);
    // FFmpeg has ended the run loadPosterImage started: the frame becomes the
    // poster and gives the active video its size; a video without a preview
    // file is offered one made of the frame.
    void posterFrameTaken(QProcess::ExitStatus exitStatus);
    // Gives the active pinned media the poster's size; the argument is unused.
    void usePosterSizeForActiveMedia(const QString &);
    // The poster's size; without poster the active pinned media's own size,
    // or 100 x 100 when none is active; invalid without a project.
    QSize posterSize() const;

private:
    FhPanoramaViewer &m_view;
    QProcess &m_ffmpeg;
};
