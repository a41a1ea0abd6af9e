// Poster frames through FFmpeg: the frame file name, the position text and
// the argument list, a real extraction from a tiny video made here, and the
// roads that end in the placeholder (no executable, error exits, missing
// output, crash, cancel) without a dialog.

#include "controllertestfixture.h"
#include "fhvideoframes.h"

#include "fhframeextractionwait.h"
#include "fhserviceoptions.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <QTimer>

using namespace ControllerFixture;

namespace {
// Used both to make the tiny video and as the configured executable for the real extraction; that
// test is skipped when nothing exists at this path.
const char ffmpegBinary[] = "/usr/bin/ffmpeg";

// QVERIFY in a helper returns from the helper alone: the failure is recorded, but the calling test
// runs on. The single byte makes the file exist and be non-empty, yet it is no decodable video.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// An executable shell script standing in for FFmpeg; its last argument is the frame file.
QString fakeFfmpeg(const QTemporaryDir &dir, const QString &body)
{
    const QString path = dir.filePath(QStringLiteral("fake-ffmpeg.sh"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // A for loop without a list walks the script's own arguments, so "last" ends up holding the
    // final one. For "-i file:/d/walk.mp4 ... /d/walk-01.tif" that is /d/walk-01.tif, which the
    // bodies reach as $last.
    file.write("#!/bin/sh\nfor last; do :; done\n");
    file.write(body.toUtf8());
    file.write("\n");
    // Closing flushes the script and gives up the write handle; Linux refuses to execute a file
    // that is still open for writing.
    file.close();
    // Without the execute bit the process would not start, and the failure rows would test the
    // unstartable road instead of the exit codes.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// A missing or unreadable file loads as a null image of width 0, so the size test fails first and
// pixelColor is not reached. The corner is checked because the warning text sits in the middle.
bool isPlaceholder(const QString &path)
{
    const QImage image(path);
    return image.width() == 4000 && image.height() == 2000 && image.pixelColor(0, 0) == QColor(Qt::white);
}

QString makeTinyVideo(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("tiny.mp4"));
    QProcess ffmpeg;
    // The lavfi source generates one second of solid blue at 64x32, so no sample file is needed
    // and a seek to 500 ms still lands inside the clip. -y keeps FFmpeg from asking about an
    // existing file.
    ffmpeg.start(QLatin1String(ffmpegBinary),
                 {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("color=c=blue:s=64x32:d=1"), QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                  QStringLiteral("-y"), path});
    // waitForFinished is false both on a timeout and when the process could not start; the exit
    // code is read once it has ended. The caller sees each of these as an empty path.
    if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0)
        return QString();
    return path;
}

void setFfmpeg(const QString &path)
{
    // Read, change and write back: the other service options keep their values, because setCurrent
    // is given a whole set and not one field.
    FhServiceOptions services = FhServiceOptions::current();
    services.ffmpegExecutable = path;
    FhServiceOptions::setCurrent(services);
}
} // namespace

class TestProjectControllerFfmpeg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(m_settings); }
    // Qt Test calls this before each test function and again before each data row.
    void init()
    {
        reset();
        // The handler is static and outlives a test, while the lambdas below capture locals by
        // reference. Left in place, one would be called with dangling references by the next test
        // that waits.
        FhFrameExtractionWait::setHandler({});
    }

    void frameFileName_data();
    void frameFileName();
    void positionText_data();
    void positionText();
    void arguments_data();
    void arguments();

    void missingExecutableWritesPlaceholder();
    void realFfmpegWritesFrame_data();
    void realFfmpegWritesFrame();
    void failuresGivePlaceholder_data();
    void failuresGivePlaceholder();
    void cancelStopsFfmpeg();
    void unstartableExecutableGivesPlaceholder();
    void remoteVideoIsNotPassed();

private:
    QTemporaryDir m_settings;
};

void TestProjectControllerFfmpeg::frameFileName_data()
{
    // The rows must stream their values in the order of these columns, and QFETCH must name the
    // same types; a mismatch stops the test at run time, not at compile time.
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first-number") << QStringList() << "walk.mp4" << "walk-01.tif";
    // Two rules in one row: "walk.tour.mp4" is cut to "walk" at the first dot, and since 01 and 02
    // are taken the next free number is 03.
    QTest::newRow("base-name-stops-at-first-dot")
        << QStringList{QStringLiteral("walk-01.tif"), QStringLiteral("walk-02.tif")} << "walk.tour.mp4"
        << "walk-03.tif";
    // The lowest free number wins, not the highest plus one: with only 02 present the result is
    // 01.
    QTest::newRow("gap-is-reused") << QStringList{QStringLiteral("walk-02.tif")} << "walk.mp4" << "walk-01.tif";
}

void TestProjectControllerFfmpeg::frameFileName()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, video);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    for (const QString &name : existing)
        touch(dir.filePath(name));
    // The video itself is not created here, so the name follows from the path and the frames
    // already there. Both sides carry the directory: the frame lies beside the video.
    QCOMPARE(FhPanoProjectController::videoFrameFileName(dir.filePath(video)), dir.filePath(expected));
}

void TestProjectControllerFfmpeg::positionText_data()
{
    QTest::addColumn<double>("timeMs");
    QTest::addColumn<QString>("expected");
    QTest::newRow("milliseconds") << 1500.0 << "00:01.500";
    // 61005 ms is 1 minute, 1 second and 5 ms; the fraction is padded to three digits, otherwise 5
    // ms would read as .5, half a second.
    QTest::newRow("minute-and-milliseconds") << 61005.0 << "01:01.005";
    QTest::newRow("padded-fraction") << 12050.0 << "00:12.050";
    // 4500000 ms is 75 minutes. There is no hour field, so the minutes run past 59 instead of
    // wrapping to 15.
    QTest::newRow("minutes-beyond-59") << 4500000.0 << "75:00.000";
}

void TestProjectControllerFfmpeg::positionText()
{
    QFETCH(double, timeMs);
    QFETCH(QString, expected);
    QCOMPARE(FhPanoProjectController::ffmpegPositionText(timeMs), expected);
}

void TestProjectControllerFfmpeg::arguments_data()
{
    QTest::addColumn<QString>("video");
    QTest::addColumn<double>("timeMs");
    // An empty position stands for "no -ss expected" and selects the branch in the test body.
    QTest::addColumn<QString>("position");
    QTest::newRow("start-has-no-seek") << "/v/walk.mp4" << 0.0 << QString();
    QTest::newRow("negative-has-no-seek") << "/v/walk.mp4" << -5.0 << QString();
    QTest::newRow("seek") << "/v/walk.mp4" << 1500.0 << "00:01.500";
    // A name that FFmpeg would read as an option or a protocol stays a local file.
    QTest::newRow("option-like-name") << "-y.mp4" << 0.0 << QString();
    QTest::newRow("protocol-like-name") << "http://host/x.mp4" << 0.0 << QString();
}

void TestProjectControllerFfmpeg::arguments()
{
    QFETCH(QString, video);
    QFETCH(double, timeMs);
    QFETCH(QString, position);
    const QString frame = QStringLiteral("/v/walk-01.tif");
    const QStringList args = FhPanoProjectController::ffmpegFrameArguments(video, timeMs, frame);
    QCOMPARE(args.mid(0, 6), (QStringList{QStringLiteral("-i"), QStringLiteral("file:") + QFileInfo(video).absoluteFilePath(),
                                          QStringLiteral("-f"), QStringLiteral("image2"), QStringLiteral("-pix_fmt"),
                                          QStringLiteral("rgb24")}));
    // The expected value above is built with QFileInfo as well, so this checks separately that the
    // result is an absolute path, also for "-y.mp4" and the http name.
    QVERIFY(args.at(1).startsWith(QLatin1String("file:/")));
    // The frame must close the list: FFmpeg takes the trailing name as its output, and the fake
    // scripts here find their file the same way.
    QCOMPARE(args.last(), frame);
    const qsizetype seek = args.indexOf(QStringLiteral("-ss"));
    if (position.isEmpty()) {
        QCOMPARE(seek, -1);
    } else {
        // Index 6 is right behind the six fixed arguments and so after -i. There -ss works on the
        // output: FFmpeg decodes from the start and drops frames up to the position.
        QCOMPARE(seek, 6);
        QCOMPARE(args.at(seek + 1), position);
    }
}

void TestProjectControllerFfmpeg::missingExecutableWritesPlaceholder()
{
    // An empty path means FFmpeg is not configured. This road warns the user, unlike the failures
    // of a configured executable further down.
    setFfmpeg(QString());
    FhPanoProjectController controller;
    QTemporaryDir dir;
    const QString video = dir.filePath(QStringLiteral("walk.mp4"));
    touch(video);
    bool dialogShown = false;
    FhFrameExtractionWait::setHandler([&](const auto &, auto &) { dialogShown = true; });

    const QString frame = controller.videoFrames().extractVideoFrame(video, 0);
    QCOMPARE(frame, dir.filePath(QStringLiteral("walk-01.tif")));
    QVERIFY(isPlaceholder(frame));
    QVERIFY(!dialogShown);
    const QList<FhAsker::Request> asked = FhAsker::recorded();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().icon, FhAsker::Warning);
    QCOMPARE(asked.first().title, QStringLiteral("Warning"));
    QCOMPARE(asked.first().text, QStringLiteral("FFmpeg must be installed and its executable specified in Halvora's "
                                                "settings in order to extract frames from a video."));
    // The text is drawn in the middle band, and only there.
    const QImage image(frame);
    // The band covers rows 920 to 1079 of 2000, around the middle. Every second pixel each way
    // gives 80 x 2000 samples, enough to meet the strokes of the text without reading each pixel.
    int darkInBand = 0;
    for (int y = 920; y < 1080; y += 2) {
        for (int x = 0; x < image.width(); x += 2)
            darkInBand += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    QVERIFY(darkInBand > 0);
    QCOMPARE(qGray(image.pixel(2000, 200)), 255);

    // Every further extraction warns again.
    controller.videoFrames().extractVideoFrame(video, 0);
    // The recorded list grows over the whole test, so the second call takes it from 1 to 2.
    QCOMPARE(FhAsker::recorded().size(), 2);
}

void TestProjectControllerFfmpeg::realFfmpegWritesFrame_data()
{
    QTest::addColumn<double>("timeMs");
    QTest::newRow("first-frame") << 0.0;
    QTest::newRow("seek-into-video") << 500.0;
}

void TestProjectControllerFfmpeg::realFfmpegWritesFrame()
{
    QFETCH(double, timeMs);
    if (!QFile::exists(QLatin1String(ffmpegBinary)))
        QSKIP("FFmpeg is not installed");
    QTemporaryDir dir;
    const QString video = makeTinyVideo(dir);
    QVERIFY(!video.isEmpty());
    setFfmpeg(QLatin1String(ffmpegBinary));
    FhPanoProjectController controller;

    const QString frame = controller.videoFrames().extractVideoFrame(video, timeMs);
    QCOMPARE(frame, dir.filePath(QStringLiteral("tiny-01.tif")));
    const QImage image(frame);
    // The size also rules out the placeholder, which is 4000x2000 and would otherwise be a valid
    // image too.
    QCOMPARE(image.size(), QSize(64, 32));
    const QColor centre = image.pixelColor(32, 16);
    // The limits are loose because the colour passes through lossy MPEG-4 and a YUV conversion, so
    // an exact blue of 255 cannot be expected.
    QVERIFY2(centre.blue() > 200 && centre.red() < 60, qPrintable(centre.name()));
    QVERIFY(FhAsker::recorded().isEmpty());
}

void TestProjectControllerFfmpeg::failuresGivePlaceholder_data()
{
    QTest::addColumn<QString>("script");
    QTest::newRow("error-exit-writes-nothing") << "exit 1";
    // Leaves a file behind although it fails: the garbage must be replaced, so the mere existence
    // of the frame file does not count as success.
    QTest::newRow("error-exit-after-partial-file") << "printf garbage > \"$last\"; exit 1";
    QTest::newRow("success-without-file") << "exit 0";
    // The opposite case: exit code 0 and an existing file of zero bytes. Neither the exit code nor
    // the file's existence is enough on its own.
    QTest::newRow("success-with-empty-file") << ": > \"$last\"; exit 0";
    // The shell kills itself with a signal, which QProcess reports as a crash exit rather than
    // through an ordinary exit code.
    QTest::newRow("crash") << "kill -SEGV $$";
}

void TestProjectControllerFfmpeg::failuresGivePlaceholder()
{
    QFETCH(QString, script);
    QTemporaryDir dir;
    const QString video = dir.filePath(QStringLiteral("walk.mp4"));
    touch(video);
    setFfmpeg(fakeFfmpeg(dir, script));
    FhPanoProjectController controller;

    const QString frame = controller.videoFrames().extractVideoFrame(video, 0);
    // The name stays walk-01.tif even in the rows where the script has created that file: the
    // placeholder takes the place of the failed output and does not move on to 02.
    QCOMPARE(frame, dir.filePath(QStringLiteral("walk-01.tif")));
    QVERIFY(isPlaceholder(frame));
    QVERIFY(FhAsker::recorded().isEmpty());
}

void TestProjectControllerFfmpeg::cancelStopsFfmpeg()
{
    QTemporaryDir dir;
    const QString video = dir.filePath(QStringLiteral("walk.mp4"));
    touch(video);
    // Writes its frame late, long after the user cancelled: only a killed
    // process lets the call return well before that, however loaded the machine.
    setFfmpeg(fakeFfmpeg(dir, QStringLiteral("sleep 30; printf late > \"$last\"; exit 0")));
    FhPanoProjectController controller;
    FhFrameExtractionWait::Request seen;
    // Takes the dialog's place: it keeps a copy of the request for the checks below, then blocks
    // in its own event loop until the wait closes. The user's cancel is played by the timer, which
    // rejects after 100 ms.
    FhFrameExtractionWait::setHandler([&seen](const FhFrameExtractionWait::Request &request,
                                              FhFrameExtractionWait &wait) {
        seen = request;
        QEventLoop loop;
        QObject::connect(&wait, &FhFrameExtractionWait::closed, &loop, &QEventLoop::quit);
        QTimer::singleShot(100, &wait, &FhFrameExtractionWait::reject);
        loop.exec();
    });

    QElapsedTimer timer;
    timer.start();
    const QString frame = controller.videoFrames().extractVideoFrame(video, 0);
    // 20 s lies well above the 100 ms of the cancel and below the 30 s sleep of the script, so a
    // call that waited for the script to end would fail here.
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(seen.windowTitle, QStringLiteral("Extract frame from video"));
    QCOMPARE(seen.label, QStringLiteral("Extracting frame..."));
    QCOMPARE(seen.cancelText, QStringLiteral("Cancel"));
    QCOMPARE(controller.videoFrames().ffmpegProcess()->state(), QProcess::NotRunning);
    QVERIFY(isPlaceholder(frame));
    // Nothing overwrites the placeholder later.
    QTest::qWait(1500);
    // qWait keeps the event loop running, so signals and deferred work still queued after the
    // cancel had their chance to touch the file.
    QVERIFY(isPlaceholder(frame));
}

// Unlike the empty path, this one is configured and exists, but touch creates it without an
// execute bit. QProcess emits no finished signal when a start fails, so a wait that relied on
// finished alone would not return.
void TestProjectControllerFfmpeg::unstartableExecutableGivesPlaceholder()
{
    QTemporaryDir dir;
    const QString video = dir.filePath(QStringLiteral("walk.mp4"));
    touch(video);
    // Exists but cannot be run.
    const QString notExecutable = dir.filePath(QStringLiteral("ffmpeg"));
    touch(notExecutable);
    setFfmpeg(notExecutable);
    FhPanoProjectController controller;
    const QString frame = controller.videoFrames().extractVideoFrame(video, 0);
    QVERIFY(isPlaceholder(frame));
    QCOMPARE(controller.videoFrames().ffmpegProcess()->state(), QProcess::NotRunning);
}

void TestProjectControllerFfmpeg::remoteVideoIsNotPassed()
{
    QTemporaryDir dir;
    // Would record its arguments if it were run.
    const QString log = dir.filePath(QStringLiteral("ran.txt"));
    // The script writes its arguments to the log, so the absence of that file shows that it was
    // not started. The path is in single quotes because the shell would otherwise split it at a
    // space.
    setFfmpeg(fakeFfmpeg(dir, QStringLiteral("echo \"$@\" > '%1'; exit 0").arg(log)));
    FhPanoProjectController controller;
    const QString frame =
        controller.videoFrames().extractVideoFrame(QStringLiteral("http://example.invalid/walk.mp4"), 0);
    QVERIFY(!QFile::exists(log));
    // Two outcomes are accepted, an empty name or a placeholder; what this test pins down is that
    // the address does not reach FFmpeg.
    QVERIFY(frame.isEmpty() || isPlaceholder(frame));
}

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TestProjectControllerFfmpeg)
#include "tst_projectcontroller_ffmpeg.moc"
