#pragma once
// FhVideoPanoControls: the row of playback controls the project window puts
// below the editor view of a video panorama node, and the button that makes
// the current frame the node's still input image. The controller is held
// weakly; the view is not owned; every control is a child of the row.

#include <QFileInfo>
#include <QPointer>
#include <QSharedPointer>
#include <QWeakPointer>
#include <QWidget>

class FhPanoProjectController;
class FhPanoramaViewer;
class FhVideoPanoramaQt6;
class QLabel;
class QPushButton;
class QSlider;

class FhVideoPanoControls : public QWidget
{
    Q_OBJECT
public:
    FhVideoPanoControls(QSharedPointer<FhPanoProjectController> controller, QWidget *parent,
                        FhPanoramaViewer *viewer);
    ~FhVideoPanoControls() override;

    void setControlsDisabled(bool disabled);
    // "mm:ss/mm:ss" of a position and a duration in milliseconds.
    static QString timeText(qint64 positionMs, qint64 durationMs);

    QPushButton *startButton = nullptr;
    QPushButton *playPauseButton = nullptr;
    QPushButton *endButton = nullptr;
    QPushButton *muteButton = nullptr;
    QPushButton *grabFrameButton = nullptr;
    QSlider *timeScrubber = nullptr;
    QLabel *timeLabel = nullptr;
    double durationMs = 0.0;
    // The label as "position/duration", both given in milliseconds.
    void updateTimeLabel(double durationMs, double positionMs);
    // Plays or pauses the video and shows it: the play or pause icon, the
    // view's tool panel hidden while playing, frame grabbing only when paused.
    void setPlaying(bool play);

signals:
    void signalMute();

public slots:
    void playbackStart();
    void playbackEnd();
    void playbackPlayPause();
    void slotVideoPanoTimeChanged(double time);
    void slotVideoPanoMuteChanged(bool mute);
    void slotVideoPanoDurationAvailable();
    void slotVideoPanoPlaybackFinished();

private slots:
    void mute();
    void grabFrame();
    void timeScrubberChanged();

private:
    FhVideoPanoramaQt6 *video() const;

    QWeakPointer<FhPanoProjectController> m_controller;
    // Guarded: the window may destroy the viewer before these controls.
    QPointer<FhPanoramaViewer> m_viewer;
};

// The temporary still of a video file: one name per video, whatever its
// suffix, in the process's own temporary folder (never the shared one, where
// another user could plant or read the file).
QFileInfo posterFrameCacheFile(const QString &videoFile);
// The folder above, made on first use and removed when the process ends.
QString privateTempFolder();
