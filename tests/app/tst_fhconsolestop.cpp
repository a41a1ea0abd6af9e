// What a console run says when a stop signal came, by what is on disk: the
// export's result tells whether its write journal committed. A signal on
// the near side of the commit stops the run (the previous output is kept,
// exit 128 + the signal); one that came after it leaves a finished run whose
// new output is in place (exit as the run ended), and says so.

#include "fhbatchexport.h"
#include "fhconsolestop.h"

#include <QTest>
#include <csignal>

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
        const QString in = QStringLiteral("halvora: 'room.jpg': %1 came after the output was complete; the new output is in place");
        QTest::newRow("after-the-commit-sigterm")
            << int(BatchExportOk) << int(SIGTERM) << QString() << false << in.arg("SIGTERM");
        QTest::newRow("after-the-commit-sigint")
            << int(BatchExportOk) << int(SIGINT) << QString() << false << in.arg("SIGINT");
        QTest::newRow("after-the-commit-of-a-tour-left-unlinked")
            << int(BatchExportLinkFailed) << int(SIGHUP) << QString() << false << in.arg("SIGHUP");
        QTest::newRow("before-the-commit")
            << int(BatchExportCancelled) << int(SIGTERM) << QString() << true
            << QStringLiteral("halvora: 'room.jpg' stopped by SIGTERM: nothing of the output was changed");
        QTest::newRow("before-the-commit-previous-put-back")
            << int(BatchExportCancelled) << int(SIGINT) << QStringLiteral("the output in 'out' was left as it was before this run")
            << true << QStringLiteral("halvora: 'room.jpg' stopped by SIGINT: the output in 'out' was left as it was before this run");
        QTest::newRow("a-failed-output-rolled-back")
            << int(BatchExportOutputFailed) << int(SIGHUP) << QString() << true
            << QStringLiteral("halvora: 'room.jpg' stopped by SIGHUP: nothing of the output was changed");
    }
    void followsWhatIsOnDisk()
    {
        QFETCH(int, result);
        QFETCH(int, signal);
        QFETCH(QString, why);
        QFETCH(bool, stopped);
        QFETCH(QString, line);
        const FhConsoleStop stop = fhConsoleStop(QStringLiteral("room.jpg"), result, signal, why);
        QCOMPARE(stop.stopped, stopped);
        QCOMPARE(stop.exitCode, stopped ? 128 + signal : 0);
        QCOMPARE(stop.line, line);
    }
};

QTEST_GUILESS_MAIN(TstFhConsoleStop)
#include "tst_fhconsolestop.moc"
