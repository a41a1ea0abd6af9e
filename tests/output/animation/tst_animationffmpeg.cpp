// The FFmpeg runner of the animation export: what it reads from FFmpeg's
// output, and how exit codes, a missing program and a cancel end a step.

#include "../animationtestsupport.h"
#include "fhanimationffmpeg.h"
#include "fhanimationtexts.h"

#include <QTest>
#include <QTimer>

using namespace AnimationTest;

// Checks FhAnimationFfmpeg at two levels: text handed straight to its parsers, and whole runs of a
// fake program that writeFakeFfmpeg puts in a temporary folder, so no real FFmpeg is needed. The
// runs report to a RecordingProgress sink, whose labels and errors are compared with what the
// runner itself returns. The view factory is static state that outlives a single runner, so a test
// that installs one has to replace it again.
class TstAnimationFfmpeg : public QObject
{
    Q_OBJECT
private slots:
    void timeText_data();
    void timeText();
    void outputParsing_data();
    void outputParsing();
    void exitCodes_data();
    void exitCodes();
    void missingProgram();
    void cancelThroughTheSink();
    void consoleModeOpensNoWindow();
};

void TstAnimationFfmpeg::timeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ms");
    // 65 s * 1000 + 32 hundredths * 10 = 65320: the digits after the point are hundredths, not
    // milliseconds.
    QTest::newRow("minutes-seconds-hundredths") << QStringLiteral("00:01:05.32") << 65320;
    QTest::newRow("hours") << QStringLiteral("01:00:00.00") << 3600000;
    // Text without a time gives 0, the same result as a real time of zero.
    QTest::newRow("not-available") << QStringLiteral("N/A, start:") << 0;
}

void TstAnimationFfmpeg::timeText()
{
    QFETCH(QString, text);
    QFETCH(int, ms);
    QCOMPARE(FhAnimationFfmpeg::timeToMilliseconds(text), ms);
}

void TstAnimationFfmpeg::outputParsing_data()
{
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<int>("durationMs");
    QTest::addColumn<int>("percent");
    QTest::addColumn<double>("fps");
    // The percentage needs both chunks: 5000 ms of 10000 ms is 50.
    QTest::newRow("duration-then-half-time")
        << QStringList{QStringLiteral("  Duration: 00:00:10.00, start: 0.000000"),
                       QStringLiteral("frame=  12 fps=0.0 q=0.0 size=0kB time=00:00:05.00 bitrate=N/A")}
        << 10000 << 50 << 0.0;
    QTest::newRow("duration-not-available") << QStringList{QStringLiteral("  Duration: N/A, start: 0.000000")} << 0 << 0
                                            << 0.0;
    QTest::newRow("stream-frame-rate")
        << QStringList{QStringLiteral("Stream #0:0: Video: h264, yuv420p, 1920x1080, 29.97 fps, 29.97 tbr")} << 0 << 0
        << 29.97;
    // The fps= of a progress line is encoding speed, so 60 must not replace the stream's 25. With
    // no duration known, the time of 0.12 s leaves the percentage at 0.
    QTest::newRow("progress-fps-is-not-a-rate")
        << QStringList{QStringLiteral("Stream #0:0: Video: bmp, rgb24, 64x32, 25 fps, 25 tbr"),
                       QStringLiteral("frame=  3 fps= 60 q=-0.0 time=00:00:00.12")}
        << 0 << 0 << 25.0;
}

void TstAnimationFfmpeg::outputParsing()
{
    QFETCH(QStringList, chunks);
    QFETCH(int, durationMs);
    QFETCH(int, percent);
    QFETCH(double, fps);
    FhAnimationFfmpeg ffmpeg(QStringLiteral("ffmpeg"));
    // One runner takes the chunks in order, since a later chunk is judged by what earlier ones
    // left behind.
    for (const QString &chunk : chunks)
        ffmpeg.parseOutput(chunk);
    QCOMPARE(ffmpeg.durationMs(), durationMs);
    QCOMPARE(ffmpeg.percent(), percent);
    QCOMPARE(ffmpeg.fps(), fps);
}

void TstAnimationFfmpeg::exitCodes_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("outcome");
    QTest::newRow("zero-succeeds") << 0 << int(FhAnimationFfmpeg::Finished);
    QTest::newRow("one-fails") << 1 << int(FhAnimationFfmpeg::Failed);
    QTest::newRow("255-fails-too") << 255 << int(FhAnimationFfmpeg::Failed);
    QTest::newRow("2-fails-too") << 2 << int(FhAnimationFfmpeg::Failed);
}

void TstAnimationFfmpeg::exitCodes()
{
    QFETCH(int, exitCode);
    QFETCH(int, outcome);
    QTemporaryDir dir;
    const QString fake = writeFakeFfmpeg(dir.path(), exitCode);
    auto progress = QSharedPointer<RecordingProgress>::create();
    FhAnimationFfmpeg ffmpeg(fake);
    // The space in the path shows whether arguments stay separate: joined into one command line
    // and split again, the last would arrive as two.
    const QStringList arguments{QStringLiteral("-y"), QStringLiteral("-i"), QStringLiteral("file:/a b/c.mp4")};
    QCOMPARE(int(ffmpeg.run(QStringLiteral("Step:"), arguments, progress)), outcome);
    QCOMPARE(fakeCalls(dir.path()), QList<QStringList>{arguments});
    QCOMPARE(ffmpeg.exitCode(), exitCode);
    // Without a window the sink carries the step and its progress.
    QCOMPARE(progress->labels.value(0), QStringLiteral("Step:"));
    // Both values come from the fake's output and hold for failing exit codes too, so a failed run
    // keeps what was parsed.
    QCOMPARE(ffmpeg.durationMs(), 10000);
    QCOMPARE(ffmpeg.percent(), 50);
    if (outcome == FhAnimationFfmpeg::Failed) {
        // The report names the code and ends with FFmpeg's last lines.
        QVERIFY(ffmpeg.failureText().contains(QString::number(exitCode)));
        QVERIFY(ffmpeg.failureText().endsWith(QStringLiteral("last words of the fake")));
        // The sink gets the failure exactly once, in the same words as failureText().
        QCOMPARE(progress->errors, QStringList{ffmpeg.failureText()});
    } else {
        QVERIFY(progress->errors.isEmpty());
    }
}

void TstAnimationFfmpeg::missingProgram()
{
    QTemporaryDir dir;
    auto progress = QSharedPointer<RecordingProgress>::create();
    FhAnimationFfmpeg ffmpeg(dir.path() + QStringLiteral("/no-such-ffmpeg"));
    QCOMPARE(ffmpeg.run(QStringLiteral("Step:"), {QStringLiteral("-version")}, progress), FhAnimationFfmpeg::Failed);
    QCOMPARE(ffmpeg.failureText(), FhAnimationTexts::tr(FhAnimationTexts::failedToStart));
}

void TstAnimationFfmpeg::cancelThroughTheSink()
{
    QTemporaryDir dir;
    const QString fake = writeFakeFfmpeg(dir.path(), 0, 30);
    auto progress = QSharedPointer<RecordingProgress>::create();
    // The timer is set before run() blocks, and fires only if run() lets this thread's events be
    // handled. The lambda's copy of the pointer keeps the sink alive.
    QTimer::singleShot(300, [progress] { progress->setCanceled(true); });
    FhAnimationFfmpeg ffmpeg(fake);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(ffmpeg.run(QStringLiteral("Step:"), {}, progress), FhAnimationFfmpeg::Canceled);
    // A wide margin over the 300 ms allows for slow machines.
    QVERIFY(timer.elapsed() < 20000);
    // A cancel is the user's choice and is not reported as an error.
    QVERIFY(progress->errors.isEmpty());
}

void TstAnimationFfmpeg::consoleModeOpensNoWindow()
{
    // A window factory installed, but no widget application: the sink road.
    int made = 0;
    FhAnimationFfmpeg::setViewFactory([&made](QWidget *, const QString &) {
        ++made;
        return std::unique_ptr<FhAnimationFfmpegView>();
    });
    QTemporaryDir dir;
    auto progress = QSharedPointer<RecordingProgress>::create();
    FhAnimationFfmpeg ffmpeg(writeFakeFfmpeg(dir.path(), 1));
    QCOMPARE(ffmpeg.run(QStringLiteral("Generate Movie:"), {}, progress), FhAnimationFfmpeg::Failed);
    // An empty factory replaces the lambda, which refers to the local counter and must not be
    // called after this function returns.
    FhAnimationFfmpeg::setViewFactory(FhAnimationFfmpegViewFactory());
    QCOMPARE(made, 0);
    QCOMPARE(progress->labels.value(0), QStringLiteral("Generate Movie:"));
    QCOMPARE(progress->errors.size(), 1);
}

// The guiless main creates only a QCoreApplication; consoleModeOpensNoWindow depends on that.
QTEST_GUILESS_MAIN(TstAnimationFfmpeg)
#include "tst_animationffmpeg.moc"
