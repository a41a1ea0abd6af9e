/*
 * Shows the playback bar of a video panorama and turns one of its frames into the node's poster
 * frame. The buttons and the slider act on the viewer and its video player, and the viewer's
 * signals bring time and duration back to the slider and label. Player positions, the slider and
 * durationMs are in milliseconds, while the viewer's video time is in seconds, hence the factors
 * of 1000. setPlaying keeps player, viewer, icon and grab button in step. The duration must have
 * arrived before the slider and the jump to the end have a usable range.
 */
#include "fhvideopanocontrols.h"
#include "fhsettings.h"
#include "fhvideofile.h"
#include "fhvideoframes.h"

#include "fhasker.h"
#include "fhpanoinput.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramanode.h"
#include "fhpanoramaviewer.h"
#include "fhvideopanoramaqt6.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvpanoramaproject.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

QString privateTempFolder()
{
    // Created on the first call and shared by all later ones; the folder is removed with its
    // contents when the program ends normally.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/halvora-XXXXXX"));
    return dir.path();
}

QFileInfo posterFrameCacheFile(const QString &videoFile)
{
    // The last extension is dropped before hashing: "/v/a.mp4" becomes "/v/a_posterframe.jpg".
    const int dot = videoFile.lastIndexOf(QLatin1Char('.'));
    const QString base = dot >= 0 ? videoFile.left(dot) : videoFile;
    const QString key = base + QStringLiteral("_posterframe.jpg");
    QString hash = QString::fromLatin1(QCryptographicHash::hash(key.toLatin1(), QCryptographicHash::Md5).toBase64());
    // Base64 may contain a slash, which would split the file name into folders. Without its
    // padding, the MD5 part is 22 characters long.
    hash.replace(QLatin1Char('/'), QLatin1Char('-'));
    hash.remove(QLatin1Char('='));
    return QFileInfo(privateTempFolder() + QStringLiteral("/halvoratemp_") + hash + QStringLiteral(".jpg"));
}

FhVideoPanoControls::FhVideoPanoControls(QSharedPointer<FhPanoProjectController> controller, QWidget *parent,
                                         FhPanoramaViewer *viewer)
    : QWidget(parent), m_controller(controller), m_viewer(viewer)
{
    if (m_viewer) {
        m_viewer->setVideoControls(this);
        connect(m_viewer, &FhPanoramaViewer::signalVideoPanoDurationAvailable, this,
                &FhVideoPanoControls::slotVideoPanoDurationAvailable);
        connect(m_viewer, &GlPanoViewer::videoPanoTimeChanged, this, &FhVideoPanoControls::slotVideoPanoTimeChanged);
    }

    QPalette pal = palette();
    const QColor window = pal.color(QPalette::Window);
    const bool dark = FhSettings::value(FhSettingKeys::general::darktheme);
    pal.setBrush(QPalette::All, QPalette::Window, dark ? window.darker(125) : window.lighter(125));
    setPalette(pal);
    // A plain child widget does not paint its Window colour by itself, so the palette set above
    // would not show without this.
    setAutoFillBackground(true);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    // Each call also adds its button to the layout, so the order of the calls is the order in the
    // bar.
    auto button = [this, layout](const char *icon, const QString &tip) {
        auto *b = new QPushButton(QString(), this);
        b->setIcon(QIcon(QString::fromLatin1(icon)));
        b->setToolTip(tip);
        layout->addWidget(b);
        return b;
    };
    startButton = button(":/images/playback_begin.png", tr("Jump to Start of Video Panorama"));
    playPauseButton = button(":/images/playback_play.png", tr("Play/Pause Video Panorama"));
    endButton = button(":/images/playback_end.png", tr("Jump to End of Video Panorama"));
    layout->addSpacing(10);
    muteButton = button(":/images/mute.png", tr("Mute/Unmute Video Panorama"));
    timeScrubber = new QSlider(Qt::Horizontal, this);
    layout->addWidget(timeScrubber);
    timeLabel = new QLabel(QStringLiteral("--:--/--:--"), this);
    // The fixed width keeps the slider from changing its length as the digits change.
    timeLabel->setFixedWidth(timeLabel->fontMetrics().horizontalAdvance(QStringLiteral("--:--/--:--")) + 20);
    layout->addWidget(timeLabel);
    layout->addSpacing(5);
    grabFrameButton = button(":/images/Tool_Images.png", tr("Grab Frame from Video Panorama"));

    connect(startButton, &QPushButton::clicked, this, &FhVideoPanoControls::playbackStart);
    connect(playPauseButton, &QPushButton::clicked, this, &FhVideoPanoControls::playbackPlayPause);
    connect(endButton, &QPushButton::clicked, this, &FhVideoPanoControls::playbackEnd);
    connect(muteButton, &QPushButton::clicked, this, &FhVideoPanoControls::mute);
    // sliderMoved comes only from the user's dragging, not from setValue, so the updates during
    // playback do not seek the video.
    connect(timeScrubber, &QSlider::sliderMoved, this, &FhVideoPanoControls::timeScrubberChanged);
    connect(grabFrameButton, &QPushButton::clicked, this, &FhVideoPanoControls::grabFrame);
}

FhVideoPanoControls::~FhVideoPanoControls()
{
    // Other controls may have registered with the viewer since; those must stay registered.
    if (m_viewer && m_viewer->videoControls() == this)
        m_viewer->setVideoControls(nullptr);
}

// The mute button is left out and stays usable.
void FhVideoPanoControls::setControlsDisabled(bool disabled)
{
    for (QWidget *w : {static_cast<QWidget *>(startButton), static_cast<QWidget *>(playPauseButton),
                       static_cast<QWidget *>(endButton), static_cast<QWidget *>(timeScrubber),
                       static_cast<QWidget *>(grabFrameButton)})
        w->setEnabled(!disabled);
}

QString FhVideoPanoControls::timeText(qint64 positionMs, qint64 duration)
{
    // Minutes keep counting past 99: a long video reads "105:00".
    auto mmss = [](qint64 ms) {
        // Negative times count as 0 and parts of a second are cut off: 65999 ms reads "01:05".
        const qint64 s = qMax<qint64>(0, ms) / 1000;
        return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
    };
    return QStringLiteral("%1/%2").arg(mmss(positionMs), mmss(duration));
}

void FhVideoPanoControls::updateTimeLabel(double duration, double positionMs)
{
    timeLabel->setText(timeText(qint64(positionMs), qint64(duration)));
}

FhVideoPanoramaQt6 *FhVideoPanoControls::video() const
{
    return m_viewer ? m_viewer->video() : nullptr;
}

// Switches the player and everything that shows its state together. Frames can be grabbed only
// while paused. Without a video nothing changes.
void FhVideoPanoControls::setPlaying(bool play)
{
    FhVideoPanoramaQt6 *v = video();
    if (!v)
        return;
    if (play)
        v->play();
    else
        v->pause();
    m_viewer->setVideoPlaying(play);
    playPauseButton->setIcon(QIcon(play ? QStringLiteral(":/images/playback_pause.png")
                                        : QStringLiteral(":/images/playback_play.png")));
    grabFrameButton->setEnabled(!play);
}

void FhVideoPanoControls::playbackStart()
{
    FhVideoPanoramaQt6 *v = video();
    if (!v)
        return;
    const bool wasPaused = v->isPaused();
    // Pauses the player directly instead of through setPlaying, so the icon does not change during
    // the jump; playback resumes only if it was running.
    if (!wasPaused)
        v->pause();
    m_viewer->setVideoTime(0.0);
    timeScrubber->setValue(timeScrubber->minimum());
    updateTimeLabel(durationMs, 0.0);
    if (!wasPaused)
        v->play();
}

void FhVideoPanoControls::playbackEnd()
{
    FhVideoPanoramaQt6 *v = video();
    if (!v)
        return;
    if (!v->isPaused())
        setPlaying(false);
    // A video of 60000 ms jumps to 59.95 s; one shorter than 50 ms starts at 0.
    m_viewer->setVideoTime(qMax(0.0, durationMs - 50.0) / 1000.0);
    // The last 50 ms are decoded and shown; the player then stops and the
    // finished signal puts the controls back to paused.
    v->play();
    timeScrubber->setValue(timeScrubber->maximum());
    updateTimeLabel(durationMs, durationMs);
}

void FhVideoPanoControls::playbackPlayPause()
{
    FhVideoPanoramaQt6 *v = video();
    if (!v)
        return;
    if (!v->isPaused()) {
        setPlaying(false);
        return;
    }
    // Within the last 10 ms, play starts over: at 60000 ms, a position of 59995 counts as the end.
    if (v->isAtEnd() || double(v->position()) > durationMs - 10.0)
        m_viewer->setVideoTime(0.0);
    setPlaying(true);
}

void FhVideoPanoControls::slotVideoPanoTimeChanged(double time)
{
    updateTimeLabel(durationMs, time * 1000.0);
    timeScrubber->setValue(int(time * 1000.0));
    FhVideoPanoramaQt6 *v = video();
    // The player can stop without a click on the bar, so the buttons are brought in line here.
    if (v && (v->isPaused() || v->isAtEnd()))
        setPlaying(false);
}

void FhVideoPanoControls::slotVideoPanoMuteChanged(bool muted)
{
    // The icon shows what a click would do, not the present state; the property keeps the state
    // itself.
    muteButton->setIcon(QIcon(muted ? QStringLiteral(":/images/unmute.png") : QStringLiteral(":/images/mute.png")));
    muteButton->setProperty("muted", muted);
}

void FhVideoPanoControls::slotVideoPanoDurationAvailable()
{
    FhVideoPanoramaQt6 *v = video();
    if (!v || !m_viewer->isVideoPanoramaLoaded())
        return;
    durationMs = double(v->duration());
    // One slider step is one millisecond, so its value can go to seek unchanged. The range must be
    // set before the value, which QSlider would otherwise clamp to the old range.
    timeScrubber->setRange(0, int(durationMs));
    updateTimeLabel(durationMs, 0.0);
    timeScrubber->setValue(int(v->position()));
}

void FhVideoPanoControls::slotVideoPanoPlaybackFinished()
{
    setPlaying(false);
}

void FhVideoPanoControls::mute()
{
    // Only passes the request on; the icon changes in slotVideoPanoMuteChanged.
    emit signalMute();
}

void FhVideoPanoControls::timeScrubberChanged()
{
    if (m_viewer && m_viewer->hasVideoPanorama())
        video()->seek(timeScrubber->value());
}

// Checks the external ffmpeg program and asks the user before anything is extracted or changed;
// each failed check leaves the node as it is.
void FhVideoPanoControls::grabFrame()
{
    const QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef();
    if (!controller || !m_viewer)
        return;
    const QString ffmpeg = FhSettings::value(FhSettingKeys::ffmpeg::executable);
    if (ffmpeg.isEmpty() || !QFileInfo::exists(ffmpeg)) {
        FhAsker::warning(tr("Warning"), FhVideoFile::ffmpegMissingForFramesText());
        return;
    }
    if (FhAsker::question(tr("Extract frame from video"),
                          tr("Do you want to extract the current frame from the video and use it as the "
                             "posterframe for this node?"),
                          FhAsker::Buttons(FhAsker::Yes) | FhAsker::No, FhAsker::No) != FhAsker::Yes)
        return;
    const FhPanoramaNodeSPtr node = m_viewer->currentNode();
    if (!node || !node->config() || !node->config()->input())
        return;
    // The viewer's time serves when no video panorama is present; otherwise the player's own
    // position replaces it.
    double positionMs = m_viewer->videoTime * 1000.0;
    if (m_viewer->hasVideoPanorama())
        positionMs = double(video()->position());
    // From here on this name hides the method video(), so the position has to be read before.
    const QString video = node->expandFilename(node->config()->input()->videoFile(), true);
    const QString frame = controller->videoFrames().extractVideoFrame(video, positionMs);
    // An empty name means there is no frame to use, and the node keeps its input.
    if (frame.isEmpty())
        return;
    FhPanoInput input;
    input.filename = frame;
    // The input lives on the stack, so its pointer is valid only during this call. The viewer is
    // set up again afterwards, so that it works from the changed node.
    controller->slotModifyInput(node, &input, PanoInputFilename, tr("Extract Frame from Video"));
    m_viewer->setupPanorama(node->panorama());
}
