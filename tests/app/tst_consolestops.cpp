#include "consoletestsupport.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Console runs stopped the way job engines stop them: timeout signals the
// run and then its whole process group, GNU parallel sends TERM again after
// 200 ms, a terminal sends SIGINT and SIGHUP, the kubelet signals the
// container's PID 1. However many come, the run puts back the tour it was
// replacing, says so in its last line and exits as stopped by the first.
class tst_ConsoleStops : public ConsoleTest
{
    Q_OBJECT

    // The previous tour, the template and the new photo, built once.
    QTemporaryDir m_fixture;
    QMap<QString, QByteArray> m_previous;
    // The tour the run writes over it.
    QMap<QString, QByteArray> m_next;
    // How long the run over the previous tour takes when nothing stops it.
    qint64 m_runMs = 0;

    QString packageTemplate() const { return m_fixture.filePath(QStringLiteral("package.fht")); }

    QStringList args() const { return {"--cli", "-t", "template.hlvr", "room.jpg"}; }

    // Returns once the run is about to change a file whose name holds
    // marker (its line is written before the file changes), false when it
    // ended first.
    bool waitForChangeOf(QProcess &p, const QByteArray &marker) const
    {
        QElapsedTimer waited;
        waited.start();
        while (!journalLines().contains(marker)) {
            if (p.state() == QProcess::NotRunning || p.waitForFinished(2) || waited.elapsed() > runWaitMs)
                return false;
        }
        return true;
    }

    // Returns once the roll-back has put a first file back (its kept files
    // grow only while it writes), false when the run ended first.
    bool waitForRollBack(QProcess &p) const
    {
        qsizetype most = 0;
        for (;;) {
            const QStringList keeps = keptFolders(QStringLiteral("output"));
            const qsizetype kept =
                keeps.isEmpty() ? -1 : QDir(work(QStringLiteral("output/") + keeps.first())).entryList(QDir::Files).size();
            if (kept < most)
                return true;
            most = std::max(most, kept);
            if (p.state() == QProcess::NotRunning || p.waitForFinished(2))
                return false;
        }
    }

    // count SIGTERMs to pid, gapMs apart, while the run goes on.
    static void sendTerms(QProcess &p, qint64 pid, int count, int gapMs)
    {
        for (int i = 0; i < count && p.state() != QProcess::NotRunning; ++i) {
            ::kill(pid_t(pid), SIGTERM);
            if (i + 1 < count && p.waitForFinished(gapMs))
                break;
        }
    }

    // What a stopped run leaves: the previous tour byte for byte, no kept
    // files and its line; or, where the stop may have come once the output
    // was complete, the new tour and a line that says so; or, for a run
    // killed outright, kept files the next run puts back.
    void checkStopped(int exitCode, const QString &err, bool mayFinish, bool mayBeKilled)
    {
        const QStringList lines = err.trimmed().split(QLatin1Char('\n'));
        if (mayBeKilled && exitCode == 128 + SIGKILL) {
            // Killed before it kept a file, or after its roll-back removed
            // its kept files, there is nothing to put back.
            QVERIFY(FhWriteJournal::recoverLeftovers(work(QStringLiteral("output"))) <= 1);
            sameContents(contentsBelow(QStringLiteral("output")), m_previous);
            return;
        }
        if (mayFinish && exitCode == 0) {
            // The stop came once the output was complete, or (by a clock)
            // not before the run was done.
            QVERIFY2(lines.last().contains(QStringLiteral("came after the output was complete"))
                         || !err.contains(QStringLiteral("stopped by")),
                     qPrintable(err));
            QCOMPARE(keptFolders(QStringLiteral("output")), QStringList());
            QVERIFY(contentsBelow(QStringLiteral("output")) != m_previous);
            return;
        }
        QVERIFY2(exitCode == 128 + SIGTERM, qPrintable(QStringLiteral("exit %1: %2").arg(exitCode).arg(err)));
        // A stop that came while the program started is one before
        // anything was written.
        QVERIFY2(lines.last().contains(QStringLiteral("stopped by SIGTERM"))
                     && (lines.last().contains(QStringLiteral("was left as it was before this run"))
                         || lines.last().endsWith(QStringLiteral("nothing of the output was changed"))),
                 qPrintable(err));
        QCOMPARE(keptFolders(QStringLiteral("output")), QStringList());
        sameContents(contentsBelow(QStringLiteral("output")), m_previous);
    }

private slots:
    void initTestCase()
    {
        setUpTest();
        QFile package(packageTemplate());
        QVERIFY(package.open(QIODevice::WriteOnly));
        package.write("<?fhs document.zipoutput(\"index.html\"); document.createfile(\"about.txt\", \"A tour\"); ?>\n"
                      "<html><body>Tour</body></html>\n");
        package.close();
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename>"
                                                "<html><filename>output/tour.zip</filename><template>%1</template></html>"
                                                "</htmlcss>")
                                     .arg(packageTemplate()));
        makeLargePhoto(QStringLiteral("room.jpg"), 1);
        makeLargePhoto(QStringLiteral("new.jpg"), 2);
        const Run good = run(args());
        QVERIFY2(good.exitCode == 0, qPrintable(good.err));
        m_previous = contentsBelow(QStringLiteral("output"));
        QVERIFY(copyTree(work(QStringLiteral("output")), work(QStringLiteral("previous"))));
        QVERIFY(QFile::remove(work(QStringLiteral("room.jpg"))));
        QVERIFY(QFile::rename(work(QStringLiteral("new.jpg")), work(QStringLiteral("room.jpg"))));
        // How long a run over it takes, for the stops that come by the clock.
        QElapsedTimer took;
        took.start();
        const Run over = run(args());
        m_runMs = took.elapsed();
        QVERIFY2(over.exitCode == 0, qPrintable(over.err));
        m_next = contentsBelow(QStringLiteral("output"));
        QVERIFY(m_next != m_previous);
        QVERIFY(QDir(work(QStringLiteral("output"))).removeRecursively());
        QVERIFY(QDir().rename(work(QStringLiteral("previous")), work(QStringLiteral("output"))));
        QVERIFY(copyTree(work(), m_fixture.filePath(QStringLiteral("work"))));
        QVERIFY(m_previous.contains(QStringLiteral("tour.zip")) && m_previous.contains(QStringLiteral("pano.xml")));
    }

    void init()
    {
        setUpTest();
        QVERIFY(copyTree(m_fixture.filePath(QStringLiteral("work")), work()));
    }

    // One, two and five SIGTERMs, 0 to 500 ms apart, sent while the run
    // writes its tiles, its page, its package, or while it rolls back
    // (the first then came once the tiles were written); straight to the
    // run, or to the real timeout, which passes each on to the run and
    // then to its process group.
    void repeatedStopsInEachPhase_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("gapMs");
        QTest::newRow("tiles-one") << "tiles" << "kill" << 1 << 0;
        QTest::newRow("tiles-timeout-twice-at-once") << "tiles" << "timeout" << 2 << 0;
        QTest::newRow("tiles-five-100ms-apart") << "tiles" << "kill" << 5 << 100;
        QTest::newRow("page-one") << "page" << "kill" << 1 << 0;
        QTest::newRow("page-timeout") << "page" << "timeout" << 1 << 0;
        QTest::newRow("page-two-200ms-apart") << "page" << "kill" << 2 << 200;
        QTest::newRow("package-one") << "package" << "kill" << 1 << 0;
        QTest::newRow("package-five-at-once") << "package" << "kill" << 5 << 0;
        QTest::newRow("package-timeout-twice-500ms-apart") << "package" << "timeout" << 2 << 500;
        QTest::newRow("rollback-two-at-once") << "rollback" << "kill" << 2 << 0;
        QTest::newRow("rollback-five-100ms-apart") << "rollback" << "kill" << 5 << 100;
        QTest::newRow("rollback-timeout-twice-200ms-apart") << "rollback" << "timeout" << 2 << 200;
        QTest::newRow("rollback-five-500ms-apart") << "rollback" << "kill" << 5 << 500;
    }

    void repeatedStopsInEachPhase()
    {
        QFETCH(QString, phase);
        QFETCH(QString, sender);
        QFETCH(int, count);
        QFETCH(int, gapMs);
        const QString timeout = QStandardPaths::findExecutable(QStringLiteral("timeout"));
        if (sender == QLatin1String("timeout") && timeout.isEmpty())
            QSKIP("timeout is not installed");
        QProcess p;
        prepare(p, QString());
        if (sender == QLatin1String("timeout"))
            p.start(timeout, QStringList{"-s", "TERM", "3600", QStringLiteral(HALVORA_EXECUTABLE)} + args());
        else
            p.start(QStringLiteral(HALVORA_EXECUTABLE), args());
        QVERIFY(p.waitForStarted());
        const QByteArray marker = phase == QLatin1String("tiles")     ? QByteArray("tiles/")
                                  : phase == QLatin1String("package") ? QByteArray("tour.zip")
                                                                      : QByteArray("pano.xml");
        QVERIFY2(waitForChangeOf(p, marker), p.readAllStandardError().constData());
        if (phase == QLatin1String("rollback")) {
            sendTerms(p, p.processId(), 1, 0);
            if (waitForRollBack(p))
                sendTerms(p, p.processId(), count - 1, gapMs);
        } else {
            sendTerms(p, p.processId(), count, gapMs);
        }
        QVERIFY(p.state() == QProcess::NotRunning || p.waitForFinished(runWaitMs));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit, "the run was ended by a signal");
        checkStopped(p.exitCode(), QString::fromUtf8(p.readAllStandardError()), phase == QLatin1String("package"), false);
    }

    // The engines by their own clocks: timeout's time limit (TERM to the
    // run, then to its group) and GNU parallel's (TERM, TERM 200 ms later,
    // TERM, then SIGKILL 350 ms after the first), at a quarter and at half
    // of the run's time.
    void stoppedByAnEnginesTimeLimit_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("share"); // of the run's time, in percent
        QTest::newRow("timeout-at-a-quarter") << "timeout" << 25;
        QTest::newRow("timeout-at-half") << "timeout" << 50;
        QTest::newRow("parallel-at-a-quarter") << "parallel" << 25;
        QTest::newRow("parallel-at-half") << "parallel" << 50;
    }

    void stoppedByAnEnginesTimeLimit()
    {
        QFETCH(QString, engine);
        QFETCH(int, share);
        const QString program = QStandardPaths::findExecutable(engine);
        if (program.isEmpty())
            QSKIP("the engine is not installed");
        const QString limit = QString::number(double(m_runMs) * share / 100000.0, 'f', 2);
        QProcess p;
        prepare(p, QString());
        if (engine == QLatin1String("timeout")) {
            p.start(program, QStringList{"--preserve-status", "-s", "TERM", limit, QStringLiteral(HALVORA_EXECUTABLE)}
                                 + args());
        } else {
            p.start(program, {"--timeout", limit, "--joblog", work(QStringLiteral("jobs.log")), QStringLiteral(HALVORA_EXECUTABLE),
                              "--cli", "-t", "template.hlvr", ":::", "room.jpg"});
        }
        QVERIFY(p.waitForFinished(runWaitMs));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        int exitCode = p.exitCode();
        if (engine == QLatin1String("parallel")) {
            // Its job log has the run's exit value and the signal that ended it.
            QFile log(work(QStringLiteral("jobs.log")));
            QVERIFY(log.open(QIODevice::ReadOnly));
            const QStringList rows = QString::fromUtf8(log.readAll()).trimmed().split(QLatin1Char('\n'));
            QCOMPARE(rows.size(), 2);
            const QStringList fields = rows.last().split(QLatin1Char('\t'));
            QVERIFY(fields.size() > 7);
            const int exitValue = fields.at(6).toInt();
            const int signal = fields.at(7).toInt();
            // A job it timed out is logged with -1, however it ended: its
            // last line says how, and no line that it was killed outright,
            // or that the stop came after the run's last look at it (the
            // output committed, so no copy of the previous one is kept).
            const QString last = err.trimmed().split(QLatin1Char('\n')).last();
            const bool committed = keptFolders(QStringLiteral("output")).isEmpty()
                                   && contentsBelow(QStringLiteral("output")) != m_previous;
            exitCode = signal != 0       ? 128 + signal
                       : exitValue >= 0 ? exitValue
                       : last.contains(QStringLiteral("stopped by SIGTERM"))
                           ? 128 + SIGTERM
                       : last.contains(QStringLiteral("came after the output was complete")) || committed ? 0
                                                                                                          : 128 + SIGKILL;
        }
        checkStopped(exitCode, err, true, engine == QLatin1String("parallel"));
    }

    // Under a low limit on open files (a hard one the run cannot raise, or
    // a soft one it raises) the run starts no more threads than its
    // descriptors carry and writes the whole tour; below what one thread
    // needs it refuses before it writes. Never does the process end by a
    // signal half way through.
    void lowLimitOnOpenFiles_data()
    {
        QTest::addColumn<QString>("limit"); // soft:hard
        QTest::addColumn<bool>("refused");
        QTest::newRow("hard-16") << "16:16" << false;
        QTest::newRow("hard-24") << "24:24" << false;
        QTest::newRow("hard-32") << "32:32" << false;
        QTest::newRow("soft-16-raised") << "16:4096" << false;
        QTest::newRow("hard-12-refused") << "12:12" << true;
    }

    void lowLimitOnOpenFiles()
    {
        QFETCH(QString, limit);
        QFETCH(bool, refused);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        QSKIP("a sanitized program holds descriptors of its own");
#endif
        const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
        if (prlimit.isEmpty())
            QSKIP("prlimit is not installed");
        QProcess p;
        prepare(p, QString());
        p.start(prlimit, QStringList{QStringLiteral("--nofile=") + limit, QStringLiteral(HALVORA_EXECUTABLE)} + args());
        QVERIFY(p.waitForFinished(runWaitMs));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == (refused ? 1 : 0),
                 qPrintable(QStringLiteral("exit %1: %2").arg(p.exitCode()).arg(err)));
        QCOMPARE(keptFolders(QStringLiteral("output")), QStringList());
        const QMap<QString, QByteArray> written = contentsBelow(QStringLiteral("output"));
        if (refused) {
            QVERIFY2(err.trimmed().split(QLatin1Char('\n')).last().contains(QStringLiteral("(ulimit -n)")), qPrintable(err));
            sameContents(written, m_previous);
            return;
        }
        QVERIFY2(err.isEmpty(), qPrintable(err));
        // The tour of a run without a limit; its pictures byte for byte.
        QCOMPARE(written.keys(), m_next.keys());
        for (auto it = m_next.cbegin(); it != m_next.cend(); ++it)
            if (it.key().endsWith(QLatin1String(".jpg")))
                QVERIFY2(written.value(it.key()) == it.value(), qPrintable(it.key()));
    }

    // A run of root killed over the tour of another user's folder leaves
    // root's kept files; that user's run refuses before it writes, in one
    // line naming root and what to do, and leaves root's mix for root's
    // next run to put back. A lock file of root's can be taken by that
    // user: two of its runs started one after the other take turns.
    void anotherUsersKilledRunIsRefusedByName()
    {
        const passwd *nobody = getpwnam("nobody");
        if (::geteuid() != 0 || !nobody)
            QSKIP("needs root and the user nobody");
        const uid_t uid = nobody->pw_uid;
        const gid_t gid = nobody->pw_gid;
        // A folder every user may enter (the test's own temporary folder
        // may be one only its user may).
        sandbox.reset(new QTemporaryDir(QStringLiteral("/tmp/halvora-users-XXXXXX")));
        QVERIFY(sandbox->isValid());
        QCOMPARE(::chmod(QFile::encodeName(sandbox->path()).constData(), 0755), 0);
        for (const char *sub : {"home", "config", "tmp", "work"}) {
            const QString folder = sandbox->path() + QLatin1Char('/') + QLatin1String(sub);
            QVERIFY(QDir().mkpath(folder));
            QCOMPARE(::chown(QFile::encodeName(folder).constData(), uid, gid), 0);
        }
        QVERIFY(copyTree(m_fixture.filePath(QStringLiteral("work")), work()));
        QVERIFY(QFile::copy(packageTemplate(), sandbox->path() + QStringLiteral("/package.fht")));
        QDirIterator it(work(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            QCOMPARE(::chown(QFile::encodeName(it.next()).constData(), uid, gid), 0);
        const auto asNobody = [uid, gid] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(126);
        };
        {
            QProcess probe;
            probe.setChildProcessModifier(asNobody);
            probe.start(QStringLiteral(HALVORA_EXECUTABLE), {"-V"});
            if (!probe.waitForFinished(runWaitMs) || probe.exitCode() != 0)
                QSKIP("the user nobody cannot run the built program here");
        }
        // Root's run, killed while it replaces the tour.
        QProcess root;
        QVERIFY(startReplacingRun(root, args()));
        root.kill();
        QVERIFY(root.waitForFinished(runWaitMs));
        QCOMPARE(keptFolders(QStringLiteral("output")).size(), 1);
        const QMap<QString, QByteArray> left = contentsBelow(QStringLiteral("output"));

        QProcess p;
        prepare(p, QString());
        p.setChildProcessModifier(asNobody);
        p.start(QStringLiteral(HALVORA_EXECUTABLE), args());
        QVERIFY(p.waitForFinished(runWaitMs));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), 1);
        const QStringList lines = err.trimmed().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.last().contains(QStringLiteral("A run of root that was killed left its kept files in '%1/.halvora-previous-")
                                           .arg(work(QStringLiteral("output"))))
                     && lines.last().contains(QStringLiteral("run again as root")),
                 qPrintable(err));
        QCOMPARE(contentsBelow(QStringLiteral("output")), left);
        QCOMPARE(keptFolders(QStringLiteral("output")).size(), 1);
        // Root's next run puts the previous tour back.
        QCOMPARE(FhWriteJournal::recoverLeftovers(work(QStringLiteral("output"))), 1);
        sameContents(contentsBelow(QStringLiteral("output")), m_previous);

        // The user's two runs through a lock file of root's that it may only
        // read (as a run of an earlier version left it).
        const QString lock = work(QStringLiteral("output/")) + QLatin1String(FhWriteJournal::lockName);
        writeFile(QStringLiteral("output/") + QLatin1String(FhWriteJournal::lockName), "1-0\n");
        QCOMPARE(::chmod(QFile::encodeName(lock).constData(), 0644), 0);
        QDirIterator back(work(QStringLiteral("output")), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                          QDirIterator::Subdirectories);
        while (back.hasNext()) {
            const QString path = back.next();
            if (!path.endsWith(QLatin1String(FhWriteJournal::lockName)))
                QCOMPARE(::chown(QFile::encodeName(path).constData(), uid, gid), 0);
        }
        QProcess first;
        QProcess second;
        for (QProcess *run : {&first, &second}) {
            prepare(*run, QString());
            run->setChildProcessModifier(asNobody);
        }
        QVERIFY(startReplacingRun(first, args()));
        // Held while the second starts: it must wait for the first.
        QCOMPARE(::kill(pid_t(first.processId()), SIGSTOP), 0);
        second.setReadChannel(QProcess::StandardError);
        second.start(QStringLiteral(HALVORA_EXECUTABLE), args());
        QString secondErr;
        while (!secondErr.contains(QStringLiteral("Waiting for another run to finish with the folder"))) {
            if (!second.waitForReadyRead(runWaitMs))
                break;
            secondErr += QString::fromUtf8(second.readAllStandardError());
        }
        QCOMPARE(::kill(pid_t(first.processId()), SIGCONT), 0);
        QVERIFY2(secondErr.contains(QStringLiteral("Waiting for another run to finish with the folder")), qPrintable(secondErr));
        QVERIFY(first.waitForFinished(runWaitMs) && second.waitForFinished(runWaitMs));
        const QString firstErr = QString::fromUtf8(first.readAllStandardError());
        secondErr += QString::fromUtf8(second.readAllStandardError());
        QVERIFY2(first.exitCode() == 0 && second.exitCode() == 0, qPrintable(firstErr + secondErr));
        QCOMPARE(keptFolders(QStringLiteral("output")), QStringList());
    }

    // The README's Kubernetes Job, its command run as written in a PID
    // namespace of its own (the program on the PATH, the tours in this
    // case's folder), stopped as the kubelet stops a container: SIGTERM to
    // its PID 1, which is the program itself.
    void readmeJobIsStoppedAsTheKubeletStopsIt()
    {
        QFile readme(QStringLiteral(HALVORA_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        const qsizetype section = text.indexOf(QStringLiteral("\n## Running many tours\n"));
        QVERIFY(section >= 0);
        QJsonArray command;
        for (const QString &line : text.mid(section).split(QLatin1Char('\n'))) {
            const QString trimmed = line.trimmed();
            if (trimmed.startsWith(QStringLiteral("command: "))) {
                command = QJsonDocument::fromJson(trimmed.mid(9).toUtf8()).array();
                break;
            }
        }
        QVERIFY2(command.size() >= 1, "no command line in the README's Job");
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (unshare.isEmpty())
            QSKIP("unshare is not installed");
        QStringList jobArgs{"--pid", "--fork", "--kill-child"};
        if (::geteuid() != 0) // a namespace of its own needs a user namespace then
            jobArgs = QStringList{"--user", "--map-root-user"} + jobArgs;
        for (const QJsonValue &part : std::as_const(command))
            jobArgs.append(part.toString().replace(QStringLiteral("/tours/"), work(QStringLiteral("tours/"))));
        // The task's tour: the previous one and the new photo.
        const QString tour = QStringLiteral("tours/tour-3");
        QVERIFY(QDir().mkpath(work(tour)));
        for (const QString &name : {QStringLiteral("room.jpg"), QStringLiteral("template.hlvr")})
            QVERIFY(QFile::rename(work(name), work(tour + QLatin1Char('/') + name)));
        QVERIFY(QDir().rename(work(QStringLiteral("output")), work(tour + QStringLiteral("/output"))));
        writeFile(tour + QStringLiteral("/tour.hlvr"),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n"
                                 "  <panorama><id>node1</id><input><filename>room.jpg</filename></input>\n"
                                 "    <output><htmlcss><filename>output/pano.xml</filename>"
                                 "<html><filename>output/tour.zip</filename><template>%1</template></html></htmlcss></output>\n"
                                 "  </panorama>\n</halvoraconfig>\n")
                      .arg(packageTemplate())
                      .toUtf8());
        QVERIFY(QDir().mkpath(work(QStringLiteral("bin"))));
        QVERIFY(QFile::link(QStringLiteral(HALVORA_EXECUTABLE), work(QStringLiteral("bin/halvora"))));
        QProcess p;
        prepare(p, QString());
        QProcessEnvironment env = p.processEnvironment();
        env.insert(QStringLiteral("PATH"), work(QStringLiteral("bin")) + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("JOB_COMPLETION_INDEX"), QStringLiteral("3"));
        p.setProcessEnvironment(env);
        p.start(unshare, jobArgs);
        QVERIFY(p.waitForStarted());
        const QString output = tour + QStringLiteral("/output");
        QElapsedTimer waited;
        waited.start();
        while (keptFolders(output).isEmpty()) {
            if (p.waitForFinished(2)) {
                const QByteArray err = p.readAllStandardError();
                if (err.contains("unshare failed"))
                    QSKIP(qPrintable(QStringLiteral("no PID namespace here: %1").arg(QString::fromUtf8(err))));
                QFAIL(err.constData());
            }
            QVERIFY(waited.elapsed() < runWaitMs);
        }
        // The namespace's PID 1 is unshare's child: the program itself, not
        // a shell that would drop the signal.
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(p.processId()));
        QVERIFY(children.open(QIODevice::ReadOnly));
        const qint64 init = children.readAll().trimmed().split(' ').value(0).toLongLong();
        QVERIFY(init > 0);
        QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/exe").arg(init)).canonicalFilePath(),
                 QFileInfo(QStringLiteral(HALVORA_EXECUTABLE)).canonicalFilePath());
        QCOMPARE(::kill(pid_t(init), SIGTERM), 0);
        QVERIFY(p.waitForFinished(runWaitMs));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 128 + SIGTERM,
                 qPrintable(QStringLiteral("exit %1: %2").arg(p.exitCode()).arg(err)));
        QVERIFY2(err.trimmed().split(QLatin1Char('\n')).last().contains(QStringLiteral("stopped by SIGTERM")), qPrintable(err));
        QCOMPARE(keptFolders(output), QStringList());
        sameContents(contentsBelow(output), m_previous);
    }
};

QTEST_GUILESS_MAIN(tst_ConsoleStops)
#include "tst_consolestops.moc"
