// Video panoramas in the editor view: a two-second video that FFmpeg makes
// for the test (red for its first second, blue for its second, its top
// quarter, the sky above 45 degrees, always green) is opened as
// the node's input and driven through the video controls as a user does:
// play, pause, a drag of the time slider, jump to start and to end, play
// again at the end, mute. The view's framebuffer shows the colour of the
// frame the player is at. Skipped when FFmpeg is not installed.

#include "editorviewfixture.h"
#include "fhvideopanocontrols.h"
#include "fhtiledimage.h"
#include "fhvideopanoramaqt6.h"
#include "hlvpanorama.h"
#include "uitestsupport.h"

#include <QAudioOutput>
#include <QLabel>
#include <QLoggingCategory>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QSurfaceFormat>
#include <QTemporaryDir>

using namespace EditorFixture;

namespace {

// HALVORA_VIEWER_GLES=1 asks for an OpenGL ES 2.0 context (EGL on X): the
// frames then take the RGBA road without row lengths. The format has to be
// the default before the application object exists.
const bool requestES = [] {
    if (qEnvironmentVariableIntValue("HALVORA_VIEWER_GLES") != 1)
        return false;
    qputenv("QT_XCB_GL_INTEGRATION", "xcb_egl");
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGLES);
    format.setVersion(2, 0);
    QSurfaceFormat::setDefaultFormat(format);
    return true;
}();

// Nodes get an equirectangular panorama (one grey image) as the image
// loader gives a video node, so the video frame is drawn on the sphere.
class SphereBackend : public FakeImageBackend
{
public:
    QSharedPointer<HlvPanorama> createPanorama() override
    {
        auto panorama = QSharedPointer<HlvPanorama>::create();
        panorama->setPanoramaType(HlvPanorama::TypeEquirectangular);
        auto grey = QSharedPointer<FhTiledImage>::create();
        QImage plain(256, 128, QImage::Format_ARGB32);
        plain.fill(QColor(128, 128, 128));
        grey->fromQImage(plain, 1);
        panorama->setPrimaryImage(grey);
        return panorama;
    }
};

// The colour at the centre of the view, as drawn.
QColor centre(FhPanoramaViewer &viewer)
{
    viewer.markDirty();
    viewer.update();
    QTest::qWait(30);
    const QImage frame = viewer.grabFramebuffer();
    return QColor(frame.pixel(frame.width() / 2, frame.height() / 2));
}

bool isRed(const QColor &c)
{
    return c.red() > 180 && c.green() < 80 && c.blue() < 80;
}

bool isBlue(const QColor &c)
{
    return c.blue() > 180 && c.red() < 80 && c.green() < 80;
}

bool isGreen(const QColor &c)
{
    return c.green() > 180 && c.red() < 80 && c.blue() < 80;
}

// A drag of the slider's handle from where it is to a fraction of the groove.
void dragSlider(QSlider *slider, double fraction)
{
    QStyleOptionSlider opt;
    opt.initFrom(slider);
    opt.orientation = slider->orientation();
    opt.minimum = slider->minimum();
    opt.maximum = slider->maximum();
    opt.sliderPosition = slider->sliderPosition();
    opt.sliderValue = slider->value();
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider);
    const QRect groove = slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, slider);
    const QPoint to(groove.left() + int(groove.width() * fraction), handle.center().y());
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, handle.center());
    for (int i = 1; i <= 4; ++i)
        moveTo(slider, handle.center() + (to - handle.center()) * i / 4);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, to);
}

} // namespace

class TestFhVideoPanoramaQt6 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void timeLabel_data();
    void timeLabel();
    void playbackThroughTheControls();
    void nodeWithoutVideoReleasesIt();
    void streamErrorReopensTheVideo_data();
    void streamErrorReopensTheVideo();
    void seekWithoutMediaWritesNoStrayLine();
    // Last: the count of error boxes is the process's.
    void atMostThreeErrorBoxes();

private:
    QTemporaryDir m_settings;
    QTemporaryDir m_work;
    QString m_video;
};

void TestFhVideoPanoramaQt6::initTestCase()
{
    initEnvironment(m_settings);
    static SphereBackend sphere;
    FhPanoramaImageBackend::setInstance(&sphere);
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return;
    m_video = m_work.filePath(QStringLiteral("walk.mp4"));
    QProcess make;
    // On one encoder thread (the same frames): on two cores its pool spins over these few small frames.
    make.start(ffmpeg, {"-v", "error", "-f", "lavfi", "-i", "color=c=red:s=256x128:r=25:d=1", "-f", "lavfi", "-i",
                        "color=c=blue:s=256x128:r=25:d=1", "-filter_complex", "[0:v][1:v]concat=n=2:v=1,drawbox=x=0:y=0:w=iw:h=ih/4:color=0x00ff00:t=fill[v]", "-map",
                        "[v]", "-c:v", "mpeg4", "-q:v", "2", "-pix_fmt", "yuv420p", "-threads", "1", m_video});
    QVERIFY(make.waitForFinished(60000));
    QCOMPARE(make.exitCode(), 0);
    QVERIFY(QFileInfo::exists(m_video));
}

void TestFhVideoPanoramaQt6::init()
{
    reset();
}

void TestFhVideoPanoramaQt6::timeLabel_data()
{
    QTest::addColumn<double>("duration");
    QTest::addColumn<double>("position");
    QTest::addColumn<QString>("label");
    QTest::newRow("minutes-and-seconds") << 125000.0 << 61500.0 << QStringLiteral("01:01/02:05");
    QTest::newRow("minutes-past-two-digits") << 6300000.0 << 0.0 << QStringLiteral("00:00/105:00");
    QTest::newRow("parts-of-a-second-are-dropped") << 1999.0 << 999.0 << QStringLiteral("00:00/00:01");
}

void TestFhVideoPanoramaQt6::timeLabel()
{
    QFETCH(double, duration);
    QFETCH(double, position);
    QFETCH(QString, label);
    FhPanoramaViewer viewer(HlvPanoramaProjectSPtr(), nullptr);
    FhVideoPanoControls controls(QSharedPointer<FhPanoProjectController>(), nullptr, &viewer);
    QCOMPARE(controls.timeLabel->text(), QStringLiteral("--:--/--:--"));
    controls.updateTimeLabel(duration, position);
    QCOMPARE(controls.timeLabel->text(), label);
}

void TestFhVideoPanoramaQt6::playbackThroughTheControls()
{
    if (m_video.isEmpty())
        QSKIP("FFmpeg is not installed");
    Scene scene;
    QVERIFY(scene.open({QStringLiteral("<id>node1</id><input><type>equirectangular</type><videofile>%1</videofile>"
                                       "</input>")
                            .arg(m_video),
                        QStringLiteral("<id>node2</id><input><type>equirectangular</type></input>")},
                       QStringLiteral("node2")));
    FhPanoramaViewer &viewer = *scene.viewer;
    FhVideoPanoControls controls(QSharedPointer<FhPanoProjectController>(), nullptr, &viewer);
    controls.resize(640, 40);
    QSignalSpy ready(&viewer, &FhPanoramaViewer::signalVideoPanoDurationAvailable);
    scene.controller.slotPanoSelectedId(QStringLiteral("node1"));
    FhVideoPanoramaQt6 *video = viewer.video();
    QVERIFY(video);
    QVERIFY(viewer.hasVideoPanorama());
    QCOMPARE(video->source(), QUrl::fromLocalFile(m_video));
    QVERIFY(video->isPaused());
    QVERIFY(controls.isVisible());
    QVERIFY(viewer.followsVideoDuration());

    // The duration poll finds the media ready, stops and sizes the slider.
    QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 15000);
    QVERIFY(!viewer.followsVideoDuration());
    QVERIFY(qAbs(controls.durationMs - 2000.0) <= 100.0);
    QCOMPARE(controls.timeScrubber->maximum(), int(controls.durationMs));
    QCOMPARE(controls.timeLabel->text(), FhVideoPanoControls::timeText(0, qint64(controls.durationMs)));

    // Play: frames reach the view, the tool panel goes, no frame grabbing.
    QTest::mouseClick(controls.playPauseButton, Qt::LeftButton);
    QVERIFY(viewer.videoPlaying());
    QVERIFY(!controls.grabFrameButton->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(viewer.videoTexture != 0, 10000);
    QCOMPARE(viewer.isOpenGLES(), requestES);
    QTRY_VERIFY_WITH_TIMEOUT(isRed(centre(viewer)) || isBlue(centre(viewer)), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(video->position() > 1300, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(isBlue(centre(viewer)), 5000);
    QVERIFY(controls.timeScrubber->value() > 1000);

    // Pause: the controls and the view follow.
    QTest::mouseClick(controls.playPauseButton, Qt::LeftButton);
    QVERIFY(video->isPaused());
    QVERIFY(!viewer.videoPlaying());
    QVERIFY(controls.grabFrameButton->isEnabled());

    // Jump to start shows the red first second again on the paused video.
    QTest::mouseClick(controls.startButton, Qt::LeftButton);
    QCOMPARE(controls.timeScrubber->value(), 0);
    QVERIFY(video->isPaused());
    QTRY_VERIFY_WITH_TIMEOUT(isRed(centre(viewer)), 5000);

    // Dragging the slider into the second half seeks there.
    dragSlider(controls.timeScrubber, 0.75);
    QTRY_VERIFY_WITH_TIMEOUT(video->position() > 1000, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(isBlue(centre(viewer)), 5000);
    FhTest::saveScreenshot(&viewer, requestES ? QStringLiteral("editor-video-panorama-es")
                                              : QStringLiteral("editor-video-panorama"));
    // The frame stands the right way up: its top rows are the sky.
    scene.look(0, 70, 70);
    QTRY_VERIFY_WITH_TIMEOUT(isGreen(centre(viewer)), 5000);
    scene.look(0, -70, 70);
    QTRY_VERIFY_WITH_TIMEOUT(isBlue(centre(viewer)), 5000);
    scene.look(0, 0, 70);

    // Jump to end: the last 50 ms play, then the controls stay paused.
    QTest::mouseClick(controls.playPauseButton, Qt::LeftButton);
    QVERIFY(viewer.videoPlaying());
    QTest::mouseClick(controls.endButton, Qt::LeftButton);
    QVERIFY(!viewer.videoPlaying());
    QCOMPARE(controls.timeScrubber->value(), controls.timeScrubber->maximum());
    QCOMPARE(controls.timeLabel->text(),
             FhVideoPanoControls::timeText(qint64(controls.durationMs), qint64(controls.durationMs)));
    QTRY_VERIFY_WITH_TIMEOUT(video->player()->playbackState() != QMediaPlayer::PlayingState, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(video->isPaused(), 5000);
    QVERIFY(!viewer.videoPlaying());

    // Play at the end starts again from the beginning.
    QTest::mouseClick(controls.playPauseButton, Qt::LeftButton);
    QVERIFY(viewer.videoPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(isRed(centre(viewer)), 5000);
    QVERIFY(video->position() < 1000);
    QTest::mouseClick(controls.playPauseButton, Qt::LeftButton);

    // Muting as the window does: the volume goes to 0, the icon follows.
    video->setVolume(0.0f);
    viewer.videoPanoMute(true);
    QCOMPARE(video->volume(), 0.0f);
    QVERIFY(video->player()->audioOutput()->isMuted());
    QCOMPARE(controls.muteButton->property("muted").toBool(), true);
    video->setVolume(1.0f);
    viewer.videoPanoMute(false);
    QCOMPARE(video->volume(), 1.0f);
    QVERIFY(!video->player()->audioOutput()->isMuted());
    QCOMPARE(controls.muteButton->property("muted").toBool(), false);
    QVERIFY(FhAsker::recorded().isEmpty());
}

void TestFhVideoPanoramaQt6::nodeWithoutVideoReleasesIt()
{
    if (m_video.isEmpty())
        QSKIP("FFmpeg is not installed");
    Scene scene;
    QVERIFY(scene.open({QStringLiteral("<id>node1</id><input><type>equirectangular</type><videofile>%1</videofile>"
                                       "</input>")
                            .arg(m_video),
                        QStringLiteral("<id>node2</id><input><type>equirectangular</type>"
                                       "<videofile>missing.mp4</videofile></input>")},
                       QStringLiteral("node1")));
    FhPanoramaViewer &viewer = *scene.viewer;
    FhVideoPanoControls controls(QSharedPointer<FhPanoProjectController>(), nullptr, &viewer);
    viewer.currentNodeChanged();
    QVERIFY(viewer.hasVideoPanorama());
    QTest::mouseClick(controls.playPauseButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(viewer.videoTexture != 0, 10000);
    // A node whose video file is missing has no video: texture and source go.
    scene.controller.slotPanoSelectedId(QStringLiteral("node2"));
    QCOMPARE(viewer.videoTexture, 0u);
    QVERIFY(!viewer.hasVideoPanorama());
    QVERIFY(viewer.video()->source().isEmpty());
    QVERIFY(!viewer.followsVideoDuration());
    QVERIFY(controls.isHidden());
    QVERIFY(!viewer.videoPlaying());
}

void TestFhVideoPanoramaQt6::streamErrorReopensTheVideo_data()
{
    QTest::addColumn<bool>("playing");
    QTest::newRow("paused-stays-at-its-frame") << false;
    QTest::newRow("playing-plays-on-from-there") << true;
}

void TestFhVideoPanoramaQt6::streamErrorReopensTheVideo()
{
    // The stream error Qt's video sink ends a stream with when the GUI thread
    // answered it late: the video is opened again where it was, as it was, with
    // no box and no end of playback for the controls.
    QFETCH(bool, playing);
    if (m_video.isEmpty())
        QSKIP("FFmpeg is not installed");
    Scene scene;
    QVERIFY(scene.open({QStringLiteral("<id>node1</id><input><type>equirectangular</type><videofile>%1</videofile>"
                                       "</input>")
                            .arg(m_video)},
                       QStringLiteral("node1")));
    FhPanoramaViewer &viewer = *scene.viewer;
    FhVideoPanoControls controls(QSharedPointer<FhPanoProjectController>(), nullptr, &viewer);
    viewer.currentNodeChanged();
    FhVideoPanoramaQt6 *video = viewer.video();
    QVERIFY(video && viewer.hasVideoPanorama());
    QTRY_VERIFY_WITH_TIMEOUT(controls.durationMs > 0 && video->player()->isSeekable(), 15000);
    viewer.setVideoTime(1.2);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(video->position() - 1200) <= 40, 5000);
    if (playing) {
        QTest::mouseClick(controls.playPauseButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(video->position() > 1300, 10000);
    }
    QSignalSpy statuses(video->player(), &QMediaPlayer::mediaStatusChanged);
    QSignalSpy finished(video, &FhVideoPanoramaQt6::playbackFinished);
    // Taken when the reopened video plays: the short rest of it may be over
    // before the test looks again.
    struct {
        bool seen = false;
        qint64 position = 0;
        int finished = 0;
        bool viewerPlaying = false;
    } replay;
    connect(video->player(), &QMediaPlayer::playbackStateChanged, this, [&](QMediaPlayer::PlaybackState state) {
        if (state != QMediaPlayer::PlayingState || replay.seen)
            return;
        replay = {true, video->position(), int(finished.count()), viewer.videoPlaying()};
    });
    const qint64 at = video->position();
    // One failure may report more than one error.
    video->slotPlayerError(QMediaPlayer::ResourceError);
    video->slotPlayerError(QMediaPlayer::ResourceError);
    QCOMPARE(video->streamReloadsLeft(), FhVideoPanoramaQt6::kStreamReloads - 1);

    QTRY_VERIFY_WITH_TIMEOUT(statuses.contains(QVariantList{QVariant::fromValue(QMediaPlayer::LoadedMedia)}), 15000);
    QCOMPARE(video->source(), QUrl::fromLocalFile(m_video));
    QCOMPARE(video->player()->source(), QUrl::fromLocalFile(m_video));
    if (playing) {
        QTRY_VERIFY_WITH_TIMEOUT(replay.seen, 10000);
        QVERIFY2(replay.position >= at - 40, qPrintable(QStringLiteral("%1 < %2").arg(replay.position).arg(at)));
        QCOMPARE(replay.finished, 0);
        QVERIFY(replay.viewerPlaying);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(video->position() - at) <= 40, 5000);
        QVERIFY(video->isPaused());
        QVERIFY(!replay.seen);
        QCOMPARE(finished.count(), 0);
    }
    QVERIFY(FhAsker::recorded().isEmpty());
    QCOMPARE(FhVideoPanoramaQt6::errorBoxesShown(), 0);
}

namespace {
QStringList capturedLines;
void captureLine(QtMsgType, const QMessageLogContext &, const QString &text)
{
    capturedLines << text;
}
} // namespace

void TestFhVideoPanoramaQt6::seekWithoutMediaWritesNoStrayLine()
{
    // A player without a source cannot seek: the call is ignored, leaving
    // no leftover marker line among the debug output.
    FhVideoPanoramaQt6 video;
    video.player();
    QVERIFY(!video.player()->isSeekable());
    capturedLines.clear();
    QLoggingCategory::defaultCategory()->setEnabled(QtDebugMsg, true);
    const QtMessageHandler previous = qInstallMessageHandler(captureLine);
    video.seek(500);
    qInstallMessageHandler(previous);
    QVERIFY2(!capturedLines.contains(QStringLiteral("FFFF")), qPrintable(capturedLines.join(u'|')));
    QCOMPARE(video.position(), 0);
}

void TestFhVideoPanoramaQt6::atMostThreeErrorBoxes()
{
    QCOMPARE(FhVideoPanoramaQt6::errorBoxesShown(), 0);
    // A stream error of a closed video (its player left without a source) tells the user nothing.
    FhVideoPanoramaQt6 closed;
    closed.player();
    closed.close();
    closed.slotPlayerError(QMediaPlayer::ResourceError);
    QVERIFY(FhAsker::recorded().isEmpty());
    QCOMPARE(FhVideoPanoramaQt6::errorBoxesShown(), 0);

    FhVideoPanoramaQt6 video;
    video.slotPlayerError(QMediaPlayer::FormatError);
    video.slotPlayerError(QMediaPlayer::NetworkError);
    video.slotPlayerError(QMediaPlayer::ResourceError);
    video.slotPlayerError(QMediaPlayer::FormatError);
    const QList<FhAsker::Request> shown = FhAsker::recorded();
    QCOMPARE(shown.size(), 3);
    QCOMPARE(FhVideoPanoramaQt6::errorBoxesShown(), 3);
    for (const FhAsker::Request &r : shown)
        QCOMPARE(r.title, QStringLiteral("QMediaPlayer Error"));
    QVERIFY(shown.at(0).text.startsWith(QStringLiteral("The format of a media resource isn't supported. Codec missing?\n")));
    QVERIFY(shown.at(1).text.startsWith(QStringLiteral("Message: ")));
    QVERIFY(shown.at(2).text.startsWith(QStringLiteral("The format of a media resource isn't supported.")));
}

QTEST_MAIN(TestFhVideoPanoramaQt6)
#include "tst_fhvideopanoramaqt6.moc"
