/*
 * Starts the built program as a child process and checks what it prints for -V and -v. Its HOME
 * and configuration folder lie in one temporary folder that the test functions share. Qt Test runs
 * them in the order they are declared, so the check that the folder is still empty comes before
 * the run without -V.
 */
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// Runs the program binary itself, with a private HOME so nothing leaks.
class tst_CommandLine : public QObject
{
    Q_OBJECT
    QTemporaryDir home;

    // Returns at once with the process started; the caller waits for it. The test object owns it.
    QProcess *start(const QStringList &args)
    {
        auto *p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
        // With no display named, the version must be printed without an X11 window.
        env.remove(QStringLiteral("DISPLAY"));
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(home.path());
        p->start(QStringLiteral(HALVORA_EXECUTABLE), args);
        return p;
    }

private slots:
    void versionLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("alone") << QStringList{QStringLiteral("-V")};
        QTest::newRow("after-cli") << QStringList{QStringLiteral("--cli"), QStringLiteral("-V")};
        QTest::newRow("after-input") << QStringList{QStringLiteral("a.jpg"), QStringLiteral("-V")};
    }
    void versionLine()
    {
        QFETCH(QStringList, args);
        QProcess *p = start(args);
        QVERIFY(p->waitForFinished(30000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        // A day of one digit has a blank in front, as in __DATE__, hence the blank in the day's
        // class.
        static const QRegularExpression line(
            QStringLiteral("^Halvora 7\\.0\\.7/20014 [A-Z][a-z]{2} [ 0-9]\\d \\d{4}, \\d\\d:\\d\\d:\\d\\d\\n$"));
        QVERIFY2(line.match(out).hasMatch(), qPrintable(out));
        // Nothing written beside the version: no settings, no log.
        QVERIFY(QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
    }

    void lowerCaseVOnlyIsNotVersion()
    {
        QProcess *p = start({QStringLiteral("-v"), QStringLiteral("--cli")});
        QVERIFY(p->waitForFinished(30000));
        QVERIFY(!QString::fromUtf8(p->readAllStandardOutput()).startsWith(QStringLiteral("Halvora 7.0.7")));
    }
};

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
