// The export run's checks: what refuses an animation output before anything
// is loaded, guarded or written, the same for the window and the console.

#include "fhexportrun.h"
#include "fhpanoramaexport.h"
#include "fhpanoramaexporttexts.h"
#include "fhserviceoptions.h"
#include "fhvideofile.h"
#include "../fhxmltestsupport.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"

#include <QTest>

using namespace FhXmlTest;

class tst_FhExportRun : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settings;
    QTemporaryDir m_folder;
    HlvPanoramaProjectSPtr m_project;

    // A tour of one node with a clip of a second, the given sequences and
    // one animation output of the sequence "A".
    HlvConfigPanoramaOutputItem *makeTour(const QString &sequences, bool movie)
    {
        const QString node = QStringLiteral("<id>n1</id><clip><title>P</title><length>10</length></clip>");
        const QString output =
            QStringLiteral("<output><animation><animation>A</animation><filename>anim/frame.jpg</filename>"
                           "<framerate>10</framerate><generatemovie>%1</generatemovie></animation></output>")
                .arg(movie ? 1 : 0);
        m_project.reset(new HlvPanoramaProject);
        if (m_project->loadProjectXml(tourXml({node}, sequences + output), FhProgressSPtr()) != 0)
            return nullptr;
        return m_project->masterNode()->config()->output()->items().value(0);
    }

private slots:
    void initTestCase() { initEnvironment(m_settings); }

    void animationRefusals_data()
    {
        QTest::addColumn<QString>("sequences");
        QTest::addColumn<bool>("movie");
        QTest::addColumn<QString>("encoder"); // "none", "missing" (a path that is not there) or "present"
        QTest::addColumn<QString>("refusal"); // empty: the run may go on
        const QString one = QStringLiteral("<animation><title>A</title><sequenceelement><nodeid>n1</nodeid>"
                                           "<cliptitle>P</cliptitle></sequenceelement></animation>");
        const QString empty;
        const QString emptySequence = FhPanoramaExportTexts::tr(FhPanoramaExportTexts::emptySequence);
        const QString noEncoder = FhVideoFile::ffmpegMissingForVideoText();
        QTest::newRow("sequence-missing") << QString() << false << "present" << emptySequence;
        QTest::newRow("sequence-without-clips")
            << QStringLiteral("<animation><title>A</title></animation>") << false << "present" << emptySequence;
        QTest::newRow("frames-need-no-encoder") << one << false << "none" << empty;
        QTest::newRow("video-without-encoder-setting") << one << true << "none" << noEncoder;
        QTest::newRow("video-with-encoder-gone") << one << true << "missing" << noEncoder;
        QTest::newRow("video-with-encoder") << one << true << "present" << empty;
    }
    void animationRefusals()
    {
        QFETCH(QString, sequences);
        QFETCH(bool, movie);
        QFETCH(QString, encoder);
        QFETCH(QString, refusal);
        FhServiceOptions services = FhServiceOptions::current();
        if (encoder == QLatin1String("none"))
            services.ffmpegExecutable.clear();
        else
            services.ffmpegExecutable = encoder == QLatin1String("present")
                                            ? QCoreApplication::applicationFilePath()
                                            : m_folder.filePath(QStringLiteral("ffmpeg"));
        FhServiceOptions::setCurrent(services);
        HlvConfigPanoramaOutputItem *item = makeTour(sequences, movie);
        QVERIFY(item);
        const FhExportRun run(m_project, {item});
        QCOMPARE(run.refusals(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    }

    // An FFmpeg setting naming a file that is there but cannot be run is
    // refused before any frame is rendered, in one sentence that names the
    // file and says why; it used to pass the check and fail at the encoding.
    void encoderThatCannotRunIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        QTest::newRow("not-allowed-to-run") << "plain" << "it is not allowed to run";
        QTest::newRow("a-folder") << "folder" << "it is not a file";
        QTest::newRow("no-program") << "text" << "it is no program the system can start";
    }
    void encoderThatCannotRunIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        const QString path = m_folder.filePath(QStringLiteral("ffmpeg-") + kind);
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a program\n");
            file.close();
            if (kind == QLatin1String("text"))
                QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser));
        }
        FhServiceOptions services = FhServiceOptions::current();
        services.ffmpegExecutable = path;
        FhServiceOptions::setCurrent(services);
        HlvConfigPanoramaOutputItem *item = makeTour(
            QStringLiteral("<animation><title>A</title><sequenceelement><nodeid>n1</nodeid><cliptitle>P</cliptitle>"
                           "</sequenceelement></animation>"),
            true);
        QVERIFY(item);
        const FhExportRun run(m_project, {item});
        const QStringList refusals = run.refusals();
        QCOMPARE(refusals.size(), 1);
        QVERIFY2(refusals.first().contains(QStringLiteral("'%1'").arg(QDir::toNativeSeparators(path)))
                     && refusals.first().contains(QStringLiteral("cannot be run: ")),
                 qPrintable(refusals.first()));
        if (!why.isEmpty())
            QVERIFY2(refusals.first().endsWith(why), qPrintable(refusals.first()));
        QVERIFY(!refusals.first().endsWith(QStringLiteral(": ")));
    }

    // Called without the run's checks, the driver refuses an empty sequence
    // the same way, before its guard starts: nothing is written or said of
    // an earlier output being kept.
    void driverRefusesAnEmptySequenceBeforeItsGuard()
    {
        HlvConfigPanoramaOutputItem *item = makeTour(QStringLiteral("<animation><title>A</title></animation>"), false);
        QVERIFY(item);
        m_project->setFileName(m_folder.filePath(QStringLiteral("tour.hlvr")));
        FhPanoramaExport driver(m_project, item);
        driver.setReporting(FhExportReporting::CallerReports);
        QCOMPARE(driver.exportOutput(FhProgressSPtr(), QString()), FhExportResult::NoGenerator);
        QCOMPARE(driver.errors(), QStringList{FhPanoramaExportTexts::tr(FhPanoramaExportTexts::emptySequence)});
        QVERIFY(!QFileInfo::exists(m_folder.filePath(QStringLiteral("anim"))));
    }
};

QTEST_GUILESS_MAIN(tst_FhExportRun)
#include "tst_fhexportrun.moc"
