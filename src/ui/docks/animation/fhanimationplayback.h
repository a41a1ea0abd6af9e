#pragma once
// FhAnimationPlayback: plays the Animation dock's current clip back. It owns
// the playback clock and the node's video panorama (its length, the loops
// played so far, whether its time has settled after a start) and moves the
// dock's play head; the dock asks it for the video's state.

#include "fhanimationvideo.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>

class DockWidgetAnimation;
class FhPanoramaViewer;

class FhAnimationPlayback : public QObject
{
    Q_OBJECT
public:
    FhAnimationPlayback(DockWidgetAnimation &dock, FhPanoramaViewer *viewer);
    ~FhAnimationPlayback() override;

    bool isPlaying() const { return m_playbackTimer.isActive(); }
    bool isVideoPanoramaPlaying() const;
    double videoDuration() const { return m_videoDuration; }
    double videoLoopOffset() const { return m_videoLoopOffset; }
    // The video's length for a new clip, read from a loaded video if not known yet.
    double clipVideoDuration();
    // Without a video the view's own is put back.
    void setVideo(std::unique_ptr<FhAnimationVideo> video);
    FhAnimationVideo *video() const { return m_video.get(); }

    void playPausePlayback();
    void bwdPlayback();
    void fwdPlayback();
    void bwdOneFrame();
    void fwdOneFrame();
    void playVideoPanorama();
    // Outside playback the video shows the play head's time, within its loop.
    void seekVideoToPlayhead();
    void slotTimelineMouseDown(double time);
    void videoPanoTimeChanged(double time);
    // The player stopped at the end of the video.
    void videoPanoFinished();
    void slotVideoDurationAvailable();

private:
    void slotPlaybackTimer();
    void stopPlaybackAtEnd();
    // The video reached its end while the clip plays on: it starts again, one loop later.
    void restartVideoLoop();

    DockWidgetAnimation &m_dock;
    FhPanoramaViewer *m_viewer = nullptr;
    QTimer m_playbackTimer;
    QElapsedTimer m_playbackClock;
    double m_videoDuration = 0;
    double m_videoLoopOffset = 0;
    bool m_videoTimeSettled = false;
    int m_videoSettleCountdown = 0;
    std::unique_ptr<FhAnimationVideo> m_video;
};
