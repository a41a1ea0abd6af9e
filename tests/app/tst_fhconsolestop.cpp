// What a console run says when a stop signal came, by what is on disk: the
// export's result tells whether its write journal committed. A signal on
// the near side of the commit stops the run (the previous output is kept,
// exit 128 + the signal); one that came after it leaves a finished run whose
// new output is in place (exit as the run ended), and says so.

#include "fhbatchexport.h"
#include "fhconsolestop.h"
#include "fhpanoramaexporttexts.h"
#include "fhwritejournal.h"

#include <QTest>
#include <algorithm>
#include <csignal>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

class TstFhConsoleStop : public QObject
{
    Q_OBJECT
private slots:
    void followsWhatIsOnDisk_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("why");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("repeated");
        const QString in = QStringLiteral("halvora: 'room.jpg': %1 came after the output was complete; the new output is in place");
        QTest::newRow("after-the-commit-sigterm")
            << int(BatchExportOk) << int(SIGTERM) << QString() << false << in.arg("SIGTERM") << 0;
        QTest::newRow("after-the-commit-sigint")
            << int(BatchExportOk) << int(SIGINT) << QString() << false << in.arg("SIGINT") << 0;
        QTest::newRow("after-the-commit-of-a-tour-left-unlinked")
            << int(BatchExportLinkFailed) << int(SIGHUP) << QString() << false << in.arg("SIGHUP") << 0;
        QTest::newRow("before-the-commit")
            << int(BatchExportCancelled) << int(SIGTERM) << QString() << true
            << QStringLiteral("halvora: 'room.jpg' stopped by SIGTERM: nothing of the output was changed") << 0;
        QTest::newRow("before-the-commit-previous-put-back")
            << int(BatchExportCancelled) << int(SIGINT) << QStringLiteral("the output in 'out' was left as it was before this run")
            << true << QStringLiteral("halvora: 'room.jpg' stopped by SIGINT: the output in 'out' was left as it was before this run") << 0;
        QTest::newRow("a-failed-output-rolled-back")
            << int(BatchExportOutputFailed) << int(SIGHUP) << QString() << true
            << QStringLiteral("halvora: 'room.jpg' stopped by SIGHUP: nothing of the output was changed") << 0;
        // Stop signals after the first (timeout's to the group, GNU parallel's
        // second and third TERM) are noted in the line, not obeyed.
        QTest::newRow("one-more-signal-while-it-stopped")
            << int(BatchExportCancelled) << int(SIGTERM) << QStringLiteral("the output in 'out' was left as it was before this run")
            << true
            << QStringLiteral("halvora: 'room.jpg' stopped by SIGTERM (one more stop signal came while it stopped): the "
                              "output in 'out' was left as it was before this run")
            << 1;
        QTest::newRow("four-more-signals-while-it-stopped")
            << int(BatchExportCancelled) << int(SIGINT) << QString() << true
            << QStringLiteral("halvora: 'room.jpg' stopped by SIGINT (4 more stop signals came while it stopped): nothing "
                              "of the output was changed")
            << 4;
        QTest::newRow("more-signals-after-the-commit")
            << int(BatchExportOk) << int(SIGTERM) << QString() << false << in.arg("SIGTERM") << 3;
    }
    void followsWhatIsOnDisk()
    {
        QFETCH(int, result);
        QFETCH(int, signal);
        QFETCH(QString, why);
        QFETCH(bool, stopped);
        QFETCH(QString, line);
        QFETCH(int, repeated);
        const FhConsoleStop stop = fhConsoleStop(QStringLiteral("room.jpg"), result, signal, why, repeated);
        QCOMPARE(stop.stopped, stopped);
        QCOMPARE(stop.exitCode, stopped ? 128 + signal : 0);
        QCOMPARE(stop.line, line);
    }

    // A run whose write journal failed first says that failure and what
    // became of the output, in one line; where a writer failed first, or the
    // journal did not fail, the line is the run's own.
    void firstFailureOfTheJournalIsTheLine_data()
    {
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("journal");
        QTest::addColumn<QString>("line");
        const QString tile = QStringLiteral("/t/output/tiles/l_3/c_1/tile_3.jpg");
        const QString full = QString::fromLatin1(FhWriteJournal::noListText)
                                 .arg(tile, QStringLiteral("/t/output/.halvora-previous-1-ab"),
                                      QStringLiteral("No space left on device"));
        const QString kept = QString::fromLatin1(FhPanoramaExportTexts::previousKept).arg(QStringLiteral("/t/output"));
        const QString notBack =
            QString::fromLatin1(FhPanoramaExportTexts::previousNotRestored).arg(QStringLiteral("/t/output"));
        const QString writer = QStringLiteral("Cannot write to file '/t/output/skin.js' (File too large)");
        QTest::newRow("full-disk-said-three-times-among-the-writers")
            << QStringLiteral("output '/t/output/pano.xml': %1; %2; Cannot save the image '%3'; %1; %1; %4")
                   .arg(full, writer, tile, kept)
            << full << full + QStringLiteral("; ") + kept;
        QTest::newRow("full-disk-and-some-files-not-put-back")
            << QStringLiteral("output '/t/output/pano.xml': %1; %2; %1; %3").arg(full, writer, notBack) << full
            << full + QStringLiteral("; ") + notBack;
        QTest::newRow("another-users-leftover-refuses")
            << QStringLiteral("%1; %2").arg(QStringLiteral("A run of root that was killed ..."), kept)
            << QStringLiteral("A run of root that was killed ...")
            << QStringLiteral("A run of root that was killed ...; ") + kept;
        QTest::newRow("a-writer-failed-first")
            << QStringLiteral("output '/t/output/pano.xml': %1; %2; %3").arg(writer, full, kept) << full
            << QStringLiteral("output '/t/output/pano.xml': %1; %2; %3").arg(writer, full, kept);
        QTest::newRow("the-journal-did-not-fail")
            << QStringLiteral("output '/t/output/pano.xml': %1; %2").arg(writer, kept) << QString()
            << QStringLiteral("output '/t/output/pano.xml': %1; %2").arg(writer, kept);
        QTest::newRow("a-failure-of-an-earlier-run") << QStringLiteral("%1; %2").arg(writer, kept) << full
                                                     << QStringLiteral("%1; %2").arg(writer, kept);
        // The run's own count of the failures after its first stays with
        // the journal's failure that the first one came of.
        const QString tiles = QStringLiteral("Could not write 42 tile files, the first %1: %2").arg(tile, full);
        QTest::newRow("journal-first-with-the-count")
            << QStringLiteral("output '/t/output/pano.xml': %1 (and 5 more failures); %2").arg(tiles, kept) << full
            << full + QStringLiteral(" (and 5 more failures); ") + kept;
        QTest::newRow("journal-first-and-one-more")
            << QStringLiteral("output '/t/output/pano.xml': %1 (and one more failure); %2").arg(tiles, kept) << full
            << full + QStringLiteral(" (and one more failure); ") + kept;
    }
    void firstFailureOfTheJournalIsTheLine()
    {
        QFETCH(QString, why);
        QFETCH(QString, journal);
        QFETCH(QString, line);
        QCOMPARE(fhFirstFailureLine(why, journal), line);
    }

    // A failure that is not the export's own (a thread refused, memory
    // refused) goes with what became of the output, as the export's line
    // says it; a line that says nothing of it changed nothing.
    void lackGoesWithWhatBecameOfTheOutput_data()
    {
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("line");
        const QString lack = QStringLiteral("not enough memory: the system gave no more");
        const QString kept = QString::fromLatin1(FhPanoramaExportTexts::previousKept).arg(QStringLiteral("/t/output"));
        const QString notBack =
            QString::fromLatin1(FhPanoramaExportTexts::previousNotRestored).arg(QStringLiteral("/t/output"));
        QTest::newRow("before-anything") << QString() << lack + QStringLiteral("; nothing of the output was changed");
        QTest::newRow("stopped-before-writing")
            << QStringLiteral("nothing of the output was changed") << lack + QStringLiteral("; nothing of the output was changed");
        QTest::newRow("previous-put-back")
            << QStringLiteral("output '/t/output/pano.xml': could not write 'x': not enough memory; %1").arg(kept)
            << lack + QStringLiteral("; ") + kept;
        QTest::newRow("some-not-put-back") << notBack << lack + QStringLiteral("; ") + notBack;
    }
    void lackGoesWithWhatBecameOfTheOutput()
    {
        QFETCH(QString, why);
        QFETCH(QString, line);
        QCOMPARE(fhWithOutcome(QStringLiteral("not enough memory: the system gave no more"), why), line);
    }

    // The signals a run takes as a stop are every one whose default would
    // end the process, but those by which the system says the program
    // itself faulted (a bad address, an illegal instruction, abort()) and
    // SIGXFSZ, which is ignored so that the write fails and says why.
    void everySignalThatWouldEndTheRunIsAStop()
    {
        std::vector<int> expected = {SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM,
                                     SIGTERM, SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR};
        std::sort(expected.begin(), expected.end());
        for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
            expected.push_back(signal);
        QCOMPARE(FhConsoleStopSignals::handled(), expected);
        // Each named as the system names it.
        QCOMPARE(fhSignalName(SIGUSR1), QStringLiteral("SIGUSR1"));
        QCOMPARE(fhSignalName(SIGXCPU), QStringLiteral("SIGXCPU"));
        QCOMPARE(fhSignalName(SIGRTMIN + 3), QStringLiteral("SIGRTMIN+3"));
    }

    // However many stop signals come, in whatever order, the process lives
    // on: the first is the run's stop, the rest are counted.
    void repeatedStopSignalsAreCountedNotObeyed_data()
    {
        QTest::addColumn<QList<int>>("sequence");
        QTest::newRow("one-sigterm") << QList<int>{SIGTERM};
        QTest::newRow("timeout-to-the-child-and-its-group") << QList<int>{SIGTERM, SIGTERM};
        QTest::newRow("parallel-termseq") << QList<int>{SIGTERM, SIGTERM, SIGTERM};
        QTest::newRow("five-of-every-kind") << QList<int>{SIGINT, SIGTERM, SIGHUP, SIGTERM, SIGINT};
        QTest::newRow("a-closed-terminal-then-ctrl-c") << QList<int>{SIGHUP, SIGINT};
        // Slurm's warning before the time limit, a CPU-time limit's signal
        // every second past its soft limit, a closed log pipe.
        QTest::newRow("slurm-usr1-then-term") << QList<int>{SIGUSR1, SIGTERM};
        QTest::newRow("cpu-limit-each-second") << QList<int>{SIGXCPU, SIGXCPU, SIGXCPU};
        QTest::newRow("closed-log-pipe") << QList<int>{SIGPIPE, SIGPIPE};
        QList<int> every;
        for (int signal : FhConsoleStopSignals::handled())
            every.append(signal);
        QTest::newRow("every-stop-signal-once") << every;
    }
    void repeatedStopSignalsAreCountedNotObeyed()
    {
        QFETCH(QList<int>, sequence);
        int out[2];
        QCOMPARE(pipe(out), 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(out[0]);
            FhConsoleStopSignals::install();
            // Each signal is sent once the one before it was handled, as the
            // senders' signals come apart in time. A plain process handles a
            // signal to itself before kill() returns; a sanitized one may
            // hold it until its next call into the runtime, and two alike
            // held at once are one.
            int handled = 0;
            for (int signal : sequence) {
                ::kill(::getpid(), signal);
                ++handled;
                for (int wait = 0; wait < 5000; ++wait) {
                    if ((FhConsoleStopSignals::first() != 0 ? 1 : 0) + FhConsoleStopSignals::repeated() >= handled)
                        break;
                    const timespec millisecond{0, 1000000};
                    nanosleep(&millisecond, nullptr);
                }
            }
            const int said[2] = {FhConsoleStopSignals::first(), FhConsoleStopSignals::repeated()};
            (void)::write(out[1], said, sizeof said);
            _exit(0);
        }
        ::close(out[1]);
        int said[2] = {-1, -1};
        const ssize_t got = ::read(out[0], said, sizeof said);
        ::close(out[0]);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0,
                 qPrintable(QStringLiteral("ended by signal %1").arg(WIFSIGNALED(status) ? WTERMSIG(status) : 0)));
        QCOMPARE(got, ssize_t(sizeof said));
        QCOMPARE(said[0], sequence.first());
        QCOMPARE(said[1], int(sequence.size()) - 1);
    }
};

QTEST_GUILESS_MAIN(TstFhConsoleStop)
#include "tst_fhconsolestop.moc"
