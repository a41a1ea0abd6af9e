/*
 * Advances the dock's play head during playback from two sources: timer ticks, which add the time
 * measured by m_playbackClock, and the video's own time reports, which replace that estimate. Play
 * head times are in tenths of a second and video times in seconds, hence the factors of 10. When a
 * clip outlasts its video, the video loops and m_videoLoopOffset holds the seconds of the loops
 * already played, so the play head is (video time + offset) * 10. isPlaying() is the timer's
 * state, so the point at which a method starts or stops the timer decides what other methods do
 * meanwhile.
 */
#include "fhanimationplayback.h"

#include "dockwidgetanimation.h"
#include "fhanimateproperties2.h"
#include "fhanimationviewervideo.h"
#include "fhpanoramaviewer.h"
#include "fhpropertiesheader2.h"
#include "fhroundhalfaway.h"
#include "fhsettings.h"
#include "fhtimeline2.h"
#include "fhvideopanocontrols.h"
#include "fhvideopanoramaqt6.h"
#include "hlvconfigpanoramaanimation.h"

#include <QIcon>
#include <QPushButton>

FhAnimationPlayback::FhAnimationPlayback(DockWidgetAnimation &dock, FhPanoramaViewer *viewer)
    : m_dock(dock)
    , m_viewer(viewer)
    , m_video(std::make_unique<FhAnimationViewerVideo>(viewer))
{
    m_playbackTimer.setInterval(30);
    connect(&m_playbackTimer, &QTimer::timeout, this, &FhAnimationPlayback::slotPlaybackTimer);
}

FhAnimationPlayback::~FhAnimationPlayback()
{
    m_playbackTimer.stop();
}

void FhAnimationPlayback::setVideo(std::unique_ptr<FhAnimationVideo> video)
{
    m_video = video ? std::move(video) : std::make_unique<FhAnimationViewerVideo>(m_viewer);
}

// Zero stands for a length not known yet, so a loaded video is asked until it reports one, and the
// answer is then kept.
double FhAnimationPlayback::clipVideoDuration()
{
    if (m_videoDuration == 0 && m_video->hasVideo() && m_video->isLoaded())
        m_videoDuration = m_video->durationMs() / 1000.0;
    return m_videoDuration;
}

void FhAnimationPlayback::seekVideoToPlayhead()
{
    // While a video plays it leads the play head, so seeking it from here would work against its
    // own reports.
    if (!(isPlaying() && m_video->hasVideo())) {
        m_videoLoopOffset = 0;
        double e = m_dock.trackArea()->playheadTime() / 10;
        if (m_video->hasVideo() && m_video->isLoaded() && m_videoDuration > 0) {
            // Takes whole loops off: with a 4 s video and the play head at 100 (10 s), e becomes 2
            // and the offset 8. A time exactly on a loop's end stays in that loop, at the video's
            // last moment.
            while (e > m_videoDuration) {
                e -= m_videoDuration;
                m_videoLoopOffset += m_videoDuration;
            }
        }
        m_video->setTime(e);
    }
}

void FhAnimationPlayback::slotTimelineMouseDown(double time)
{
    if (!(m_videoDuration > 0 && isPlaying() && m_video->hasVideo()))
        return;
    m_videoLoopOffset = 0;
    const double s = time / 10;
    if (m_videoDuration < s) {
        // Counts the full loops before the clicked time: for a 4 s video and s = 10, n ends at 2,
        // the offset is 8 and the video is sent to 2 s.
        int n = 1;
        while ((n + 1) * m_videoDuration < s)
            ++n;
        m_videoLoopOffset = n * m_videoDuration;
    }
    m_video->pause();
    m_dock.trackArea()->setCurrentTime(fhRoundHalfAwayToInt(time));
    m_video->setTime(s - m_videoLoopOffset);
    playVideoPanorama();
}

// Each start makes the video's time unsettled again. Until five time reports have come in,
// slotPlaybackTimer() leaves the play head to those reports.
void FhAnimationPlayback::playVideoPanorama()
{
    m_video->play();
    m_videoTimeSettled = false;
    m_videoSettleCountdown = 5;
}

bool FhAnimationPlayback::isVideoPanoramaPlaying() const
{
    return isPlaying() && m_video->hasVideo();
}

void FhAnimationPlayback::playPausePlayback()
{
    if (isPlaying()) {
        // Stopping the timer first makes isPlaying() false, and with that seekVideoToPlayhead() is
        // free to move the video again.
        m_playbackTimer.stop();
        // The video stops first: the play head's time then seeks the paused video, so the
        // frame shown is the play head's, not one the video played on to meanwhile.
        m_video->pause();
        m_dock.trackArea()->setCurrentTime(fhRoundHalfAwayToInt(m_dock.trackArea()->playheadTime()));
        if (m_viewer)
            m_viewer->setAnimationPlaying(false);
        m_dock.trackArea()->setPlaying(false);
        m_dock.playPauseButton()->setIcon(QIcon(QStringLiteral(":/images/playback_play.png")));
        return;
    }
    if (!m_dock.currentClip())
        return;
    double s = m_dock.trackArea()->playheadTime() / 10.0;
    // The lower bound also keeps the loop below finite, since taking off a zero length would never
    // bring s down.
    if (m_video->hasVideo() && m_videoDuration > 0.1) {
        m_videoLoopOffset = 0;
        while (s > m_videoDuration) {
            s -= m_videoDuration;
            m_videoLoopOffset += m_videoDuration;
        }
    }
    m_playbackClock.start();
    if (m_viewer)
        m_viewer->setAnimationPlaying(true);
    m_video->setTime(s);
    m_dock.trackArea()->setPlaying(true);
    if (m_video->isLoaded())
        playVideoPanorama();
    // The timer starts last, so isPlaying() turns true once the video, the view and the track area
    // are set up.
    m_playbackTimer.start();
    m_dock.playPauseButton()->setIcon(QIcon(QStringLiteral(":/images/playback_pause.png")));
}

void FhAnimationPlayback::bwdPlayback()
{
    if (isPlaying() && m_video->hasVideo()) {
        m_video->pause();
        m_video->setTime(0);
        m_videoLoopOffset = 0;
    }
    m_dock.trackArea()->setCurrentTime(0);
    if (isPlaying() && m_video->hasVideo())
        playVideoPanorama();
}

void FhAnimationPlayback::fwdPlayback()
{
    if (isPlaying() && m_video->hasVideo()) {
        m_video->pause();
        m_video->setTime(0);
        m_videoLoopOffset = 0;
    }
    m_dock.trackArea()->setCurrentTime(m_dock.trackArea()->animLength());
    if (isPlaying() && m_video->hasVideo())
        playVideoPanorama();
}

void FhAnimationPlayback::bwdOneFrame()
{
    if (isPlaying())
        playPausePlayback();
    if (m_dock.trackArea()->currentTime() > 0)
        m_dock.trackArea()->setCurrentTime(m_dock.trackArea()->currentTime() - 1);
}

void FhAnimationPlayback::fwdOneFrame()
{
    if (isPlaying())
        playPausePlayback();
    if (m_dock.trackArea()->currentTime() < m_dock.clipLength())
        m_dock.trackArea()->setCurrentTime(m_dock.trackArea()->currentTime() + 1);
}

// Moves the play head while isPlaying() is still true, so a seekVideoToPlayhead() during that move
// leaves a video alone. slotPlaybackTimer() has already paused and rewound it.
void FhAnimationPlayback::stopPlaybackAtEnd()
{
    m_dock.trackArea()->setCurrentTime(m_dock.clipLength());
    m_playbackTimer.stop();
    if (m_viewer)
        m_viewer->setAnimationPlaying(false);
    m_dock.trackArea()->setPlaying(false);
    m_dock.playPauseButton()->setIcon(QIcon(QStringLiteral(":/images/playback_play.png")));
}

void FhAnimationPlayback::slotPlaybackTimer()
{
    // The clock is not read here; videoPanoTimeChanged() restarts it, so the first step after
    // settling counts from the latest report.
    if (m_video->hasVideo() && !m_videoTimeSettled)
        return;
    const qint64 e = m_playbackClock.restart();
    const float p = float(m_dock.trackArea()->playheadTime());
    const float areaLength = float(m_dock.trackArea()->animLength());
    // Milliseconds over 100 give tenths of a second: a tick after 30 ms moves the play head by
    // 0.3.
    float d = p + float(e) / 100.0f;
    if (d < float(m_dock.clipLength())) {
        m_dock.trackArea()->setDragTime(d > areaLength ? d - areaLength : d);
        // This second restart leaves the time spent in setDragTime() out of the next step.
        m_playbackClock.restart();
        return;
    }
    const int repeat = FhSettings::value(FhSettingKeys::animation::repeat);
    if (isPlaying() && m_video->hasVideo()) {
        m_videoLoopOffset = 0;
        m_video->pause();
        m_video->setTime(0);
    }
    if (repeat == 0) {
        // Carries the overshoot into the next round: with a length of 100, a play head at 99.8 and
        // 30 ms gone, d is 100.1 and playback goes on at 0.1. Landing exactly on the end gives 0.
        d = p + float(e) / 100.0f;
        if (d > areaLength)
            d -= areaLength;
        if (d >= areaLength)
            d = 0;
        m_dock.trackArea()->setDragTime(d);
        if (isVideoPanoramaPlaying())
            playVideoPanorama();
    } else if (repeat == 1) {
        const HlvPanoramaProjectSPtr project = m_dock.animatedProject();
        if (!project || !m_dock.activeAnimation())
            return;
        const auto &sequence = m_dock.activeAnimation()->sequenceElements();
        // An active element missing from the sequence leaves i at -1, so the step to i + 1 picks
        // the first element. Without an active element, the current clip's first place in the
        // sequence counts.
        int i = -1;
        bool found = false;
        if (HlvConfigPanoramaAnimationSequenceElement *active = project->activeAnimationSequenceClip()) {
            i = sequence.indexOf(active);
            found = true;
        } else if (m_dock.currentClip()) {
            const QList<int> indexes =
                m_dock.activeAnimation()->sequenceElementIndexes(project->currentNodeId(), m_dock.currentClip()->title);
            if (!indexes.isEmpty()) {
                i = indexes.first();
                found = true;
            }
        }
        if (found && !sequence.isEmpty())
            project->setActiveAnimationSequenceClip(i < sequence.size() - 1 ? sequence.at(i + 1) : sequence.first());
        m_dock.trackArea()->setCurrentTime(0);
        if (isVideoPanoramaPlaying())
            playVideoPanorama();
    } else if (repeat == 2) {
        stopPlaybackAtEnd();
    }
}

void FhAnimationPlayback::videoPanoTimeChanged(double time)
{
    if (!isPlaying())
        return;
    // Compares in steps of 2 ms, because a report rarely equals the length exactly: 12.345 s and
    // 12.344 s both give 6172 and count as the end.
    if (int(m_videoDuration * 500) == int(time * 500)) {
        restartVideoLoop();
        return;
    }
    if (!m_videoTimeSettled && --m_videoSettleCountdown <= 0)
        m_videoTimeSettled = true;
    m_playbackClock.restart();
    m_dock.trackArea()->setDragTime(float((time + m_videoLoopOffset) * 10));
}

void FhAnimationPlayback::videoPanoFinished()
{
    // A player stopped for another reason (its video closed with the node) has no next loop.
    FhVideoPanoramaQt6 *media = m_viewer ? m_viewer->video() : nullptr;
    if (!media || media->player()->mediaStatus() != QMediaPlayer::EndOfMedia)
        return;
    if (isPlaying() && m_video->hasVideo())
        restartVideoLoop();
}

// Raising the offset by one length keeps the play head moving forward although the video's time
// falls back to 0: after two loops of 4 s, a report of 1 s puts it at 90.
void FhAnimationPlayback::restartVideoLoop()
{
    m_video->pause();
    m_video->setTime(0);
    m_videoLoopOffset += m_videoDuration;
    playVideoPanorama();
}

void FhAnimationPlayback::slotVideoDurationAvailable()
{
    if (!m_video->isLoaded())
        return;
    // The length arrives in milliseconds, is kept in seconds and goes to the ruler in tenths of a
    // second.
    m_videoDuration = m_video->durationMs() / 1000.0;
    m_dock.trackArea()->header()->ruler()->setVideoDuration(m_videoDuration * 10);
    m_dock.trackArea()->header()->ruler()->update();
}
