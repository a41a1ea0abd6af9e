// The media conversion dialog: a real FFmpeg converting a one-second clip the
// test makes, and a stand-in FFmpeg (a shell script) that logs its arguments
// and can fail, for the runs' arguments, progress and failures.

#include "convertdialog.h"
#include "fhasker.h"
#include "fhfilelineedit.h"
#include "fhlibrarysettings.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "uitestsupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Logs each run's arguments, one per line, then a blank line; writes the
// file named last and exits with FAKE_FFMPEG_EXIT (0 unless set).
const char *kStandIn = R"(#!/bin/sh
for a in "$@"; do echo "$a" >> "$FAKE_FFMPEG_LOG"; done
echo >> "$FAKE_FFMPEG_LOG"
echo "  Duration: 00:02:05.00, start: 0.000000"
echo "frame=   10 fps=0.0 q=-1.0 size=1kB time=00:01:02.50 bitrate=1.0kbits/s"
for last in "$@"; do :; done
printf 'half' > "$last"
exit ${FAKE_FFMPEG_EXIT:-0}
)";

} // namespace

class TstConvertDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void realFfmpegConvertsTheClip();
    void runsAndProgress();
    void failingRunReportsNothing_data();
    void failingRunReportsNothing();
    void audioUsesItsOwnCodecs_data();
    void audioUsesItsOwnCodecs();
    void outputNameFollowsTheFormat();
    void oneFileNamedTwoWaysIsRefused_data();
    void oneFileNamedTwoWaysIsRefused();
    void timecodes_data();
    void timecodes();

private:
    ConvertDialog *makeDialog(const QString &input);
    QList<QStringList> loggedRuns() const;

    FhTest::IsolatedSettings m_settings;
    // Holds the script, the log, the clip and the outputs, and removes them when the test object
    // goes.
    QTemporaryDir m_dir;
    QString m_standIn;
    QString m_clip;
    ConvertDialog *m_dialog = nullptr;
};

void TstConvertDialog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_standIn = m_dir.filePath(QStringLiteral("fake-ffmpeg.sh"));
    QFile script(m_standIn);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(kStandIn);
    // Closed before it is first run: this flushes the text, and Linux refuses to execute a file
    // that is still open for writing.
    script.close();
    // A newly created file is not executable, so the owner's right is added to those it has.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    // The clip: one second of a test picture with a tone.
    m_clip = m_dir.filePath(QStringLiteral("clip.mp4"));
    // Uses the ffmpeg found on the path. If this fails, initTestCase() fails and Qt Test runs none
    // of the cases.
    QProcess make;
    // On one encoder thread (the same frames): on two cores its pool spins over these few small frames.
    make.start(QStringLiteral("ffmpeg"),
               {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc=duration=1:size=64x48:rate=10",
                "-f", "lavfi", "-i", "sine=duration=1", "-shortest", "-threads", "1", "-y", m_clip});
    QVERIFY(make.waitForFinished(60000));
    QCOMPARE(make.exitCode(), 0);
    QVERIFY(QFileInfo(m_clip).size() > 0);
}

void TstConvertDialog::init()
{
    m_settings.clear();
    // Recorded requests outlive a case, and oneFileNamedTwoWaysIsRefused() counts them.
    FhAsker::clearRecorded();
    QSettings().setValue(QStringLiteral("ffmpeg/executable"), m_standIn);
    // Called after the value is written, so that it finds the new path; a case that changes the
    // executable repeats both steps in this order.
    FhLibrarySettings::apply();
    // Set in the test's own environment, which the processes started by the dialog inherit.
    qputenv("FAKE_FFMPEG_LOG", m_dir.filePath(QStringLiteral("log.txt")).toLocal8Bit());
    // Takes back the 1 set by a failing case; the script then exits with 0.
    qunsetenv("FAKE_FFMPEG_EXIT");
    // The script only appends, so without this the runs of earlier cases would be counted too.
    QFile::remove(m_dir.filePath(QStringLiteral("log.txt")));
}

void TstConvertDialog::cleanup()
{
    // Does nothing when a case has already deleted its dialog and set the pointer to null.
    delete m_dialog;
    m_dialog = nullptr;
}

ConvertDialog *TstConvertDialog::makeDialog(const QString &input)
{
    // The 3 comes back as the first argument of conversionFinished, which tells the receiver which
    // request has ended. With no media element the dialog converts video.
    m_dialog = new ConvertDialog(3, input, nullptr, FhPanoramaNodeSPtr(), nullptr);
    m_dialog->show();
    return m_dialog;
}

// Splits the log into runs at the blank lines. Two runs logged as "-i", "a", blank, "-i", "b",
// blank give two lists of two arguments. An empty argument would look like the end of a run.
QList<QStringList> TstConvertDialog::loggedRuns() const
{
    QFile log(m_dir.filePath(QStringLiteral("log.txt")));
    QList<QStringList> runs;
    // No log means that the script was never started, which gives an empty list and not an error.
    if (!log.open(QIODevice::ReadOnly))
        return runs;
    QStringList run;
    for (const QByteArray &line : log.readAll().split('\n')) {
        if (line.isEmpty()) {
            // The log ends in line breaks, so splitting leaves empty pieces at the end; they must
            // not add an empty run.
            if (!run.isEmpty())
                runs << run;
            run.clear();
        } else {
            run << QString::fromLocal8Bit(line);
        }
    }
    return runs;
}

void TstConvertDialog::realFfmpegConvertsTheClip()
{
    QSettings().setValue(QStringLiteral("ffmpeg/executable"), QStringLiteral("/usr/bin/ffmpeg"));
    FhLibrarySettings::apply();
    makeDialog(m_clip);
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Convert Video File"));
    m_dialog->formatCombo()->setCurrentText(QStringLiteral("mp4"));
    // Typed without a suffix; the click on Convert adds the one of the chosen format.
    QTest::keyClicks(m_dialog->outputEdit(), QStringLiteral("intro"));
    // Created before the click, so no signal can be missed.
    QSignalSpy finished(m_dialog, &ConvertDialog::conversionFinished);
    QTest::mouseClick(m_dialog->convertButton(), Qt::LeftButton);
    QCOMPARE(m_dialog->outputEdit()->text(), QStringLiteral("intro.mp4"));
    FhTest::saveScreenshot(m_dialog, QStringLiteral("convertdialog"));
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.count(), 1);
    const QString out = m_dir.filePath(QStringLiteral("intro.mp4"));
    QCOMPARE(finished.at(0).at(0).toInt(), 3);
    // Compared as absolute paths, so the dialog may report the file in another notation.
    QCOMPARE(QFileInfo(finished.at(0).at(1).toString()).absoluteFilePath(), QFileInfo(out).absoluteFilePath());
    // The intermediate file must be gone after success.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("intro__temp.mp4"))));
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));

    QProcess probe;
    // ffprobe prints the type of each stream on a line of its own; the result needs both the
    // picture and the tone of the clip.
    probe.start(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "stream=codec_type", "-of", "csv=p=0", out});
    QVERIFY(probe.waitForFinished(30000));
    QCOMPARE(probe.exitCode(), 0);
    const QString streams = QString::fromUtf8(probe.readAllStandardOutput());
    QVERIFY2(streams.contains(QLatin1String("video")) && streams.contains(QLatin1String("audio")), qPrintable(streams));
}

void TstConvertDialog::runsAndProgress()
{
    makeDialog(m_clip);
    m_dialog->outputEdit()->setText(QStringLiteral("final.mp4"));
    m_dialog->videoBitrate()->setValue(1500);
    QSignalSpy finished(m_dialog, &ConvertDialog::conversionFinished);
    QTest::mouseClick(m_dialog->convertButton(), Qt::LeftButton);
    // Convert is off while a run is going, so a second one cannot be started over it.
    QVERIFY(!m_dialog->convertButton()->isEnabled());
    QVERIFY(finished.wait(10000));
    const QString temp = QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("final__temp.mp4")));
    const QString final = QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("final.mp4")));
    const QList<QStringList> runs = loggedRuns();
    QCOMPARE(runs.size(), 2);
    // The first run encodes into the intermediate file; the bitrate of 1500 is passed as 1500k.
    QCOMPARE(runs.at(0), (QStringList{"-i", QDir::toNativeSeparators(m_clip), "-y", "-b:a", "128k", "-b:v", "1500k", temp}));
    // The second run copies both streams unchanged into the final file, and faststart puts the
    // index at its front so that playback can begin before the whole file has arrived.
    QCOMPARE(runs.at(1), (QStringList{"-i", temp, "-y", "-movflags", "faststart", "-acodec", "copy", "-vcodec", "copy",
                                      final}));
    // 00:01:02.50 of 00:02:05.00.
    QCOMPARE(m_dialog->duration(), 125000);
    // The script reports 62500 ms done of 125000 ms, which is 50 percent. It prints the same lines
    // in both runs, so the bar ends at 50 and not at 100.
    QCOMPARE(m_dialog->progressBar()->value(), 50);
    QCOMPARE(finished.count(), 1);
    // The script never deletes anything, so the dialog has removed this file.
    QVERIFY(!QFile::exists(temp));
}

void TstConvertDialog::failingRunReportsNothing_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<bool>("startError");
    QTest::newRow("half a file and exit 1") << QString() << false;
    QTest::newRow("no executable") << QStringLiteral("/nonexistent/ffmpeg") << true;
}

void TstConvertDialog::failingRunReportsNothing()
{
    QFETCH(QString, executable);
    QFETCH(bool, startError);
    qputenv("FAKE_FFMPEG_EXIT", "1");
    if (!executable.isEmpty())
        QSettings().setValue(QStringLiteral("ffmpeg/executable"), executable);
    FhLibrarySettings::apply();
    makeDialog(m_clip);
    m_dialog->outputEdit()->setText(QStringLiteral("broken.webm"));
    QSignalSpy finished(m_dialog, &ConvertDialog::conversionFinished);
    QTest::mouseClick(m_dialog->convertButton(), Qt::LeftButton);
    if (startError) {
        // The failure arrives through the event loop, so the check is repeated until it holds or
        // the time is up.
        QTRY_VERIFY_WITH_TIMEOUT(m_dialog->outputText()->isVisible(), 5000);
        QVERIFY(m_dialog->outputText()->toPlainText().startsWith(QStringLiteral("FFmpeg failed to start!")));
        QCOMPARE(m_dialog->detailsButton()->text(), QStringLiteral("Hide Details"));
        // When the program cannot be started Convert stays off, whereas after a failed run, below,
        // it can be clicked again.
        QVERIFY(!m_dialog->convertButton()->isEnabled());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(m_dialog->failedLabel()->isVisible(), 10000);
        QVERIFY(m_dialog->convertButton()->isEnabled());
        QVERIFY(!m_dialog->progressBar()->isVisible());
        // The copying run must not follow a failed encoding run.
        QCOMPARE(loggedRuns().size(), 1);
        // The script did write this file before failing, so its absence shows that the dialog
        // cleans up.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("broken__temp.webm"))));
    }
    // Leaves time for a late signal, so that the empty spy below means something.
    QTest::qWait(50);
    QVERIFY(finished.isEmpty());
    QVERIFY(m_dialog->isVisible());
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("broken.webm"))));
}

void TstConvertDialog::audioUsesItsOwnCodecs_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("codec");
    QTest::newRow("mp3") << "mp3" << "libmp3lame";
    QTest::newRow("ogg") << "ogg" << "libvorbis";
}

void TstConvertDialog::audioUsesItsOwnCodecs()
{
    QFETCH(QString, format);
    QFETCH(QString, codec);
    FhPanoramaElementPinnedMedia sound;
    // Kind 0 makes it an audio dialog, with other formats and no video bitrate.
    sound.setMediaKind(0);
    m_dialog = new ConvertDialog(1, m_clip, &sound, FhPanoramaNodeSPtr(), nullptr);
    m_dialog->show();
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Convert Audio File"));
    QCOMPARE(m_dialog->formatCombo()->count(), 2);
    QVERIFY(!m_dialog->videoBitrate()->isVisible());
    m_dialog->formatCombo()->setCurrentText(format);
    m_dialog->outputEdit()->setText(QStringLiteral("rain"));
    QSignalSpy finished(m_dialog, &ConvertDialog::conversionFinished);
    QTest::mouseClick(m_dialog->convertButton(), Qt::LeftButton);
    QVERIFY(finished.wait(10000));
    const QString temp = QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("rain__temp.") + format));
    // value(0) gives an empty list if nothing was logged, so the comparison fails instead of
    // reading out of range. The codec follows the format, and there is no video bitrate.
    QCOMPARE(loggedRuns().value(0), (QStringList{"-i", QDir::toNativeSeparators(m_clip), "-y", "-acodec", codec, "-b:a",
                                                 "128k", temp}));
    QCOMPARE(finished.at(0).at(0).toInt(), 1);
    // The dialog was given a pointer to the local sound, so it is deleted before that goes out of
    // scope; cleanup() would come too late.
    delete m_dialog;
    m_dialog = nullptr;
}

void TstConvertDialog::outputNameFollowsTheFormat()
{
    // A successful run would accept the dialog and end it; a failing one leaves it open for the
    // steps below.
    qputenv("FAKE_FFMPEG_EXIT", "1");
    makeDialog(m_clip);
    QCOMPARE(m_dialog->formatCombo()->currentText(), QStringLiteral("webm"));
    m_dialog->outputEdit()->setText(QStringLiteral("intro"));
    QTest::mouseClick(m_dialog->convertButton(), Qt::LeftButton);
    QCOMPARE(m_dialog->outputEdit()->text(), QStringLiteral("intro.webm"));
    // The rest has to wait for the run to end, which is when Convert comes back on.
    QTRY_VERIFY_WITH_TIMEOUT(m_dialog->convertButton()->isEnabled(), 10000);
    m_dialog->formatCombo()->setCurrentText(QStringLiteral("mp4"));
    // Changing the format swaps the suffix and keeps the name: intro.webm becomes intro.mp4.
    QCOMPARE(m_dialog->outputEdit()->text(), QStringLiteral("intro.mp4"));
    // Typing a name picks the format of its suffix, exactly as written.
    m_dialog->outputEdit()->setFocus();
    m_dialog->outputEdit()->selectAll();
    QTest::keyClicks(m_dialog->outputEdit(), QStringLiteral("movie.ogg"));
    QTest::keyClick(m_dialog->outputEdit(), Qt::Key_Return);
    QCOMPARE(m_dialog->formatCombo()->currentText(), QStringLiteral("ogg"));
    m_dialog->outputEdit()->selectAll();
    QTest::keyClicks(m_dialog->outputEdit(), QStringLiteral("movie.MP4"));
    QTest::keyClick(m_dialog->outputEdit(), Qt::Key_Return);
    // MP4 in capitals matches no format, so the ogg chosen before stays.
    QCOMPARE(m_dialog->formatCombo()->currentText(), QStringLiteral("ogg"));
}

void TstConvertDialog::oneFileNamedTwoWaysIsRefused_data()
{
    QTest::addColumn<QString>("output");
    QTest::newRow("same text") << QStringLiteral("clip.mp4");
    QTest::newRow("through the current folder") << QStringLiteral("./clip.mp4");
    // CLIP is only a marker; the case puts the clip's full path in its place.
    QTest::newRow("absolute") << QStringLiteral("CLIP");
}

void TstConvertDialog::oneFileNamedTwoWaysIsRefused()
{
    QFETCH(QString, output);
    if (output == QLatin1String("CLIP"))
        output = m_clip;
    makeDialog(m_clip);
    m_dialog->outputEdit()->setText(output);
    QTest::mouseClick(m_dialog->convertButton(), Qt::LeftButton);
    const QList<FhAsker::Request> asked = FhAsker::recorded();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).text, QStringLiteral("Your output file must be different from your input file!"));
    // The refusal comes before any process is started.
    QVERIFY(loggedRuns().isEmpty());
    QVERIFY(m_dialog->convertButton()->isEnabled());
    // Had the script run on the clip, it would have left the four bytes of "half" in it.
    QVERIFY(QFileInfo(m_clip).size() > 1000);
}

void TstConvertDialog::timecodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ms");
    // 62 s and 50 hundredths: 62000 + 500 = 62500 ms.
    QTest::newRow("minutes and hundredths") << "00:01:02.50" << 62500;
    QTest::newRow("hours") << "01:00:00.00" << 3600000;
    // The unreadable minutes count as 0 and the rest is still used: 5 s and 10 hundredths make
    // 5100 ms.
    QTest::newRow("unreadable pair counts 0") << "00:xx:05.10" << 5100;
}

void TstConvertDialog::timecodes()
{
    QFETCH(QString, text);
    QFETCH(int, ms);
    QCOMPARE(ffmpegTimecodeToMilliseconds(text), ms);
}

QTEST_MAIN(TstConvertDialog)
#include "tst_convertdialog.moc"
