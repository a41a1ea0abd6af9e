#pragma once
// FhAnimationViewerVideo: the editor view's video panorama as playback's
// video. The view keeps the time and seeks its paused video there; its media
// player plays, pauses and knows the length.

#include "fhanimationvideo.h"

#include <QPointer>

class FhPanoramaViewer;
class FhVideoPanoramaQt6;

class FhAnimationViewerVideo : public FhAnimationVideo
{
public:
    explicit FhAnimationViewerVideo(FhPanoramaViewer *viewer);
    bool hasVideo() const override;
    bool isLoaded() const override;
    void play() override;
    // Also without a loaded video, where it changes nothing the user sees.
    void pause() override;
    qint64 durationMs() const override;
    void setTime(double seconds) override;

private:
    // Only a view showing a video has one to drive; otherwise no player is made.
    FhVideoPanoramaQt6 *media() const;
    QPointer<FhPanoramaViewer> m_viewer;
};
