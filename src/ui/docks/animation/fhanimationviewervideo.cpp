/*
 * Passes playback's requests to the editor view or its media player, and turns into a video that
 * is absent once the view is gone, because the QPointer then reads as null.
 */
#include "fhanimationviewervideo.h"

#include "fhpanoramaviewer.h"
#include "fhvideopanoramaqt6.h"

FhAnimationViewerVideo::FhAnimationViewerVideo(FhPanoramaViewer *viewer)
    : m_viewer(viewer)
{
}

bool FhAnimationViewerVideo::hasVideo() const { return m_viewer && m_viewer->hasVideoPanorama(); }

bool FhAnimationViewerVideo::isLoaded() const { return m_viewer && m_viewer->isVideoPanoramaLoaded(); }

void FhAnimationViewerVideo::play()
{
    if (FhVideoPanoramaQt6 *v = media())
        v->play();
}

void FhAnimationViewerVideo::pause()
{
    if (FhVideoPanoramaQt6 *v = media())
        v->pause();
}

// Returns 0 without a video, which FhAnimationPlayback::clipVideoDuration() takes as not known
// yet.
qint64 FhAnimationViewerVideo::durationMs() const
{
    const FhVideoPanoramaQt6 *v = media();
    return v ? v->duration() : 0;
}

void FhAnimationViewerVideo::setTime(double seconds)
{
    if (m_viewer)
        m_viewer->setVideoTime(seconds);
}

FhVideoPanoramaQt6 *FhAnimationViewerVideo::media() const
{
    return m_viewer && m_viewer->hasVideoPanorama() ? m_viewer->video() : nullptr;
}
