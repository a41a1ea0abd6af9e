#include "consoletestsupport.h"
#include "fhbuiltincontent.h"
#include "fhconsolestop.h"

#include <QElapsedTimer>
#include <QSettings>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Console runs under what a job engine does to a process: every signal
// whose default would end it, in every phase of the run; forty runs at once
// stopped where they copy the script libraries; the system refusing a
// thread or a large allocation from any call on; the limits an engine sets
// (address space, processes, CPU time, a small home, an output out of
// inodes). However it ends, the run says why in its last line and the
// previous tour is there byte for byte; a rerun without the limit writes
// the new one.
class tst_ConsoleLimits : public ConsoleTest
{
    Q_OBJECT

    // The previous tour and the new photo, built once: the work folder (a
    // tour of room.jpg over which room.jpg is now another picture) and a
    // home with the built-in content installed.
    QTemporaryDir m_fixture;
    QMap<QString, QByteArray> m_previous;
    QMap<QString, QByteArray> m_next;

    QStringList args() const { return {"--cli", "-t", "template.hlvr", "room.jpg"}; }

    static QString tourOutputs()
    {
        return QStringLiteral("<htmlcss><filename>output/pano.xml</filename><skinfile>venis</skinfile></htmlcss>");
    }

    QString home(const QString &name = QString()) const
    {
        return sandbox->path() + QStringLiteral("/home") + (name.isEmpty() ? QString() : QLatin1Char('/') + name);
    }

    QByteArray debugLog() const
    {
        QFile log(work(QStringLiteral("halvora.log")));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

    // Whether the run is in the phase: installing the built-in content,
    // decoding the photo, remapping it, writing its tiles, copying the
    // script libraries, writing the page.
    bool inPhase(const QString &phase) const
    {
        if (phase == QLatin1String("install"))
            return QFileInfo::exists(home(QStringLiteral(".local/share/FernhollowSoftware/.halvora-install.lock")));
        if (phase == QLatin1String("decode"))
            return debugLog().contains("Loading image");
        if (phase == QLatin1String("remap"))
            return debugLog().contains("Start remap");
        const QByteArray mark = phase == QLatin1String("tiles")       ? QByteArray("tiles/")
                                : phase == QLatin1String("libraries") ? QByteArray("3rdparty/")
                                                                      : QByteArray("index.html");
        return journalLines().contains(mark);
    }

    // Returns once the run is in the phase, false when it ended first.
    bool waitForPhase(QProcess &p, const QString &phase) const
    {
        QElapsedTimer waited;
        waited.start();
        while (!inPhase(phase)) {
            if (p.state() == QProcess::NotRunning || p.waitForFinished(1) || waited.elapsed() > runWaitMs)
                return false;
        }
        return true;
    }

    // The tour the run over the previous one writes, checked against a run
    // without any limit: the same files, the pictures byte for byte.
    static void sameTour(const QMap<QString, QByteArray> &written, const QMap<QString, QByteArray> &expected)
    {
        QCOMPARE(written.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            if (it.key().endsWith(QLatin1String(".jpg")) || it.key().startsWith(QLatin1String("3rdparty/")))
                QVERIFY2(written.value(it.key()) == it.value(), qPrintable(it.key()));
    }

    // What a run that ended without finishing leaves: its last line says
    // why, no kept files are left, and the previous tour is there byte for
    // byte.
    void previousKept(const QString &err, const QString &said)
    {
        const QStringList lines = err.trimmed().split(QLatin1Char('\n'));
        QVERIFY2(lines.last().contains(said), qPrintable(err));
        QCOMPARE(keptFolders(QStringLiteral("output")), QStringList());
        sameContents(contentsBelow(QStringLiteral("output")), m_previous);
    }

    // A rerun without the limit writes the new tour.
    void rerunRepairs()
    {
        const Run again = run(args());
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        QCOMPARE(keptFolders(QStringLiteral("output")), QStringList());
        sameTour(contentsBelow(QStringLiteral("output")), m_next);
    }

    void startRun(QProcess &p, const QStringList &arguments, const QString &preload = QString(),
                  const QMap<QString, QString> &extra = {})
    {
        prepare(p, QString());
        QProcessEnvironment env = p.processEnvironment();
        if (!preload.isEmpty())
            env.insert(QStringLiteral("LD_PRELOAD"), preload);
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            env.insert(it.key(), it.value());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(HALVORA_EXECUTABLE), arguments);
    }

    // A photo of busy pixels, seeded, half the size of the usual large one:
    // each phase still lasts long enough for a signal to land in it.
    void makePhoto(const QString &name, int seed)
    {
        QImage pixels(3000, 1500, QImage::Format_RGB32);
        for (int y = 0; y < pixels.height(); ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(pixels.scanLine(y));
            for (int x = 0; x < pixels.width(); ++x)
                line[x] = qRgb((x * 7 + y * 13 + seed * 50) & 255, (x * y + seed) & 255, (x ^ y ^ seed) & 255);
        }
        QVERIFY(pixels.save(work(name), "JPEG", 90));
    }

    static bool sanitized()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        return true;
#else
        return false;
#endif
    }

private slots:
    void initTestCase()
    {
        setUpTest();
        qputenv("XDG_DATA_HOME", QFile::encodeName(home(QStringLiteral(".local/share"))));
        writeTemplateWithOutputs(tourOutputs());
        makePhoto(QStringLiteral("room.jpg"), 1);
        const Run good = run(args());
        QVERIFY2(good.exitCode == 0, qPrintable(good.err));
        m_previous = contentsBelow(QStringLiteral("output"));
        QVERIFY(m_previous.contains(QStringLiteral("index.html")));
        QVERIFY(m_previous.contains(QStringLiteral("3rdparty/pdfjs/LICENSE")));
        QVERIFY(copyTree(work(QStringLiteral("output")), work(QStringLiteral("previous"))));
        makePhoto(QStringLiteral("room.jpg"), 2);
        const Run over = run(args());
        QVERIFY2(over.exitCode == 0, qPrintable(over.err));
        m_next = contentsBelow(QStringLiteral("output"));
        QVERIFY(m_next != m_previous);
        QVERIFY(QDir(work(QStringLiteral("output"))).removeRecursively());
        QVERIFY(QDir().rename(work(QStringLiteral("previous")), work(QStringLiteral("output"))));
        QVERIFY(copyTree(work(), m_fixture.filePath(QStringLiteral("work"))));
        QVERIFY(copyTree(home(), m_fixture.filePath(QStringLiteral("home"))));
        QVERIFY(copyTree(sandbox->path() + QStringLiteral("/config"), m_fixture.filePath(QStringLiteral("config"))));
    }

    void init()
    {
        setUpTest();
        // The data folder is the case's home's too (a test runner may set
        // one for the whole program): the install is each case's own.
        qputenv("XDG_DATA_HOME", QFile::encodeName(home(QStringLiteral(".local/share"))));
        QVERIFY(copyTree(m_fixture.filePath(QStringLiteral("work")), work()));
    }

    // Each signal whose default would end the program, sent once the run
    // is in a phase: installing the built-in content into a fresh home,
    // decoding the photo, remapping it, writing its tiles, copying the
    // script libraries, writing the page. The run stops as by SIGTERM: its
    // last line names the signal, the exit code is 128 + it, the previous
    // tour is there. (One sent while the page is written may come once the
    // output is complete: then the new tour is in place and the line says
    // so.)
    void everyStopSignalInEveryPhase_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<int>("signal");
        QList<int> caught;
        for (int signal : FhConsoleStopSignals::handled())
            if (signal < SIGRTMIN)
                caught.append(signal);
        caught << SIGRTMIN << SIGRTMAX;
        for (const char *phase : {"install", "decode", "remap", "tiles", "libraries", "page"})
            for (int signal : std::as_const(caught))
                QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(QLatin1String(phase), fhSignalName(signal))))
                    << QString::fromLatin1(phase) << signal;
    }

    void everyStopSignalInEveryPhase()
    {
        QFETCH(QString, phase);
        QFETCH(int, signal);
        // A sanitized program is several times slower: SIGTERM's sisters
        // of each kind are enough there.
        if (sanitized() && signal != SIGUSR1 && signal != SIGPIPE && signal != SIGXCPU && signal != SIGRTMIN)
            QSKIP("a sanitized program runs the rows of a few signals");
        QProcess p;
        startRun(p, args() + QStringList{"--debug"});
        QVERIFY(p.waitForStarted());
        QVERIFY2(waitForPhase(p, phase), p.readAllStandardError().constData());
        QCOMPARE(::kill(pid_t(p.processId()), signal), 0);
        QVERIFY(p.waitForFinished(runWaitMs));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit, "the run was ended by the signal");
        const QString err = QString::fromUtf8(p.readAllStandardError());
        if (phase == QLatin1String("page") && p.exitCode() == 0) {
            QVERIFY2(err.trimmed().split(QLatin1Char('\n')).last().contains(
                         QStringLiteral("came after the output was complete")),
                     qPrintable(err));
            QCOMPARE(keptFolders(QStringLiteral("output")), QStringList());
            sameTour(contentsBelow(QStringLiteral("output")), m_next);
            return;
        }
        QVERIFY2(p.exitCode() == 128 + signal, qPrintable(QStringLiteral("exit %1: %2").arg(p.exitCode()).arg(err)));
        previousKept(err, QStringLiteral("stopped by ") + fhSignalName(signal));
        // What a stop leaves the next run takes over as it is (one row a
        // phase is enough to show it).
        if (signal == SIGUSR1)
            rerunRepairs();
    }

    // A closed log pipe (a pager or `head` that has quit): the run's first
    // line meets no reader, and the SIGPIPE it gets stops it before it
    // changed anything, instead of ending it.
    void closedLogPipeStopsTheRun()
    {
        // A stored project given --autolink: said at once, before any file.
        writeFile(QStringLiteral("tour.hlvr"),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n"
                                 "  <panorama><id>node1</id><input><filename>room.jpg</filename></input>\n"
                                 "    <output>%1</output>\n  </panorama>\n</halvoraconfig>\n")
                      .arg(tourOutputs())
                      .toUtf8());
        int pipeEnds[2];
        QCOMPARE(::pipe(pipeEnds), 0);
        ::close(pipeEnds[0]);
        QProcess p;
        prepare(p, QString());
        const int writeEnd = pipeEnds[1];
        p.setChildProcessModifier([writeEnd] { ::dup2(writeEnd, STDERR_FILENO); });
        p.start(QStringLiteral(HALVORA_EXECUTABLE), {"--cli", "--autolink", "tour.hlvr"});
        const bool started = p.waitForStarted();
        ::close(writeEnd);
        QVERIFY(started);
        QVERIFY(p.waitForFinished(runWaitMs));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit, "the run was ended by SIGPIPE");
        QCOMPARE(p.exitCode(), 128 + SIGPIPE);
        QCOMPARE(keptFolders(QStringLiteral("output")), QStringList());
        sameContents(contentsBelow(QStringLiteral("output")), m_previous);
    }

    // Forty runs at once, each over a tour of its own and sharing one
    // installed home, each sent SIGTERM while it copies the script
    // libraries: every one stops, puts its previous tour back and exits
    // 143, and soon (the tight figure is bench_console_stop's; here a
    // bound no working stop comes near).
    void stopIsPromptWithFortyRunsAtOnce()
    {
        constexpr int runs = 40;
        // A small photo: the libraries are the same for any.
        makeImage(QStringLiteral("small.jpg"), qRgb(90, 100, 110));
        writeFile(QStringLiteral("small.hlvr"),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n"
                                 "  <panorama><id>node1</id><input><filename>../small.jpg</filename></input>\n"
                                 "    <output>%1</output>\n  </panorama>\n</halvoraconfig>\n")
                      .arg(tourOutputs())
                      .toUtf8());
        QVERIFY(copyTree(m_fixture.filePath(QStringLiteral("home")), home()));
        QVERIFY(copyTree(m_fixture.filePath(QStringLiteral("config")), sandbox->path() + QStringLiteral("/config")));
        QMap<QString, QByteArray> previous;
        {
            QVERIFY(QDir().mkpath(work(QStringLiteral("t0"))));
            QVERIFY(QFile::copy(work(QStringLiteral("small.hlvr")), work(QStringLiteral("t0/tour.hlvr"))));
            const Run first = runIn(QStringLiteral("t0"), {"--cli", "tour.hlvr"});
            QVERIFY2(first.exitCode == 0, qPrintable(first.err));
            // A tour of before its skin showed documents: each run copies
            // the document viewer's every file.
            QVERIFY(QDir(work(QStringLiteral("t0/output/3rdparty"))).removeRecursively());
            previous = contentsBelow(QStringLiteral("t0/output"));
        }
        makeImage(QStringLiteral("small.jpg"), qRgb(200, 60, 30));
        for (int i = 1; i < runs; ++i)
            QVERIFY(copyTree(work(QStringLiteral("t0")), work(QStringLiteral("t%1").arg(i))));
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < runs; ++i) {
            processes.push_back(std::make_unique<QProcess>());
            prepare(*processes.back(), QStringLiteral("t%1").arg(i));
            processes.back()->start(QStringLiteral(HALVORA_EXECUTABLE), {"--cli", "tour.hlvr"});
        }
        std::vector<qint64> sent(runs, -1);
        std::vector<qint64> took(runs, -1);
        QElapsedTimer clock;
        clock.start();
        for (int left = runs; left > 0 && clock.elapsed() < runWaitMs;) {
            left = 0;
            for (int i = 0; i < runs; ++i) {
                QProcess &p = *processes[size_t(i)];
                if (took[size_t(i)] >= 0)
                    continue;
                if (p.state() == QProcess::NotRunning || p.waitForFinished(0)) {
                    took[size_t(i)] = sent[size_t(i)] < 0 ? 0 : clock.elapsed() - sent[size_t(i)];
                    continue;
                }
                ++left;
                if (sent[size_t(i)] < 0 && journalLines(QStringLiteral("t%1/output").arg(i)).contains("3rdparty/")) {
                    ::kill(pid_t(p.processId()), SIGTERM);
                    sent[size_t(i)] = clock.elapsed();
                }
            }
            QThread::msleep(2);
        }
        qint64 slowest = 0;
        std::vector<qint64> times;
        for (int i = 0; i < runs; ++i) {
            QProcess &p = *processes[size_t(i)];
            QVERIFY(p.state() == QProcess::NotRunning || p.waitForFinished(runWaitMs));
            const QString err = QString::fromUtf8(p.readAllStandardError());
            QVERIFY2(sent[size_t(i)] >= 0, qPrintable(QStringLiteral("run %1 ended before its libraries: %2").arg(i).arg(err)));
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 128 + SIGTERM,
                     qPrintable(QStringLiteral("run %1: exit %2: %3").arg(i).arg(p.exitCode()).arg(err)));
            QVERIFY2(err.trimmed().split(QLatin1Char('\n')).last().contains(QStringLiteral("stopped by SIGTERM")),
                     qPrintable(err));
            const QString output = QStringLiteral("t%1/output").arg(i);
            QCOMPARE(keptFolders(output), QStringList());
            sameContents(contentsBelow(output), previous);
            slowest = std::max(slowest, took[size_t(i)]);
            times.push_back(took[size_t(i)]);
        }
        std::sort(times.begin(), times.end());
        const qint64 median = times[times.size() / 2];
        qInfo("stops of %d runs at once: median %lld ms, slowest %lld ms", runs, median, slowest);
        // A run that copied every library file before it stopped takes
        // seconds here; one that stops at its file, a fraction of one.
        if (!sanitized())
            QVERIFY2(median < 1500 && slowest < 10000,
                     qPrintable(QStringLiteral("median %1 ms, slowest %2 ms").arg(median).arg(slowest)));
    }

    // The system refuses, from the n-th call on, every new thread (as a
    // limit on tasks does) or every allocation above 256 KiB (as an
    // address-space limit does), for every n up to what the run asks for:
    // no run hangs, aborts or dies of a signal. Each ends in a line naming
    // what it could not get with the previous tour there byte for byte, or,
    // where only what saves time was refused, writes the whole new tour.
    void everyRefusedThreadOrAllocation_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("said");
        QTest::newRow("threads") << "FAULTSHIM_THREADS_FROM" << "a thread could not be started";
        QTest::newRow("allocations") << "FAULTSHIM_ALLOCATIONS_FROM" << "not enough memory";
    }

    void everyRefusedThreadOrAllocation()
    {
        QFETCH(QString, variable);
        QFETCH(QString, said);
        if (sanitized())
            QSKIP("the sanitizers' own allocator and threads stand where the shim does");
        // A small tour over a previous one, on a home already installed.
        QVERIFY(copyTree(m_fixture.filePath(QStringLiteral("home")), home()));
        QVERIFY(copyTree(m_fixture.filePath(QStringLiteral("config")), sandbox->path() + QStringLiteral("/config")));
        QVERIFY(QDir(work(QStringLiteral("output"))).removeRecursively());
        makeImage(QStringLiteral("room.jpg"), qRgb(40, 80, 120));
        const Run first = run(args());
        QVERIFY2(first.exitCode == 0, qPrintable(first.err));
        const QMap<QString, QByteArray> previous = contentsBelow(QStringLiteral("output"));
        QVERIFY(copyTree(work(QStringLiteral("output")), work(QStringLiteral("previous"))));
        makeImage(QStringLiteral("room.jpg"), qRgb(160, 40, 20));
        // How many the run asks for.
        const QString counts = work(QStringLiteral("counts"));
        const QMap<QString, QString> shim{{QStringLiteral("FAULTSHIM_ALLOCATIONS_ABOVE"), QStringLiteral("262144")},
                                          {QStringLiteral("FAULTSHIM_COUNTS"), counts}};
        {
            QProcess p;
            startRun(p, args(), QStringLiteral(HALVORA_FAULTSHIM), shim);
            QVERIFY(p.waitForFinished(runWaitMs));
            QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        }
        const QMap<QString, QByteArray> next = contentsBelow(QStringLiteral("output"));
        QFile countFile(counts);
        QVERIFY(countFile.open(QIODevice::ReadOnly));
        const QList<QByteArray> asked = countFile.readAll().trimmed().split(' ');
        QCOMPARE(asked.size(), 2);
        const int total = asked.at(variable == QLatin1String("FAULTSHIM_THREADS_FROM") ? 0 : 1).toInt();
        QVERIFY2(total > 4, qPrintable(QStringLiteral("%1 calls").arg(total)));
        // The output is the previous tour again after every run that did
        // not finish (else the row fails).
        bool restore = true;
        for (int n = 1; n <= total; ++n) {
            if (restore) {
                QVERIFY(QDir(work(QStringLiteral("output"))).removeRecursively());
                QVERIFY(copyTree(work(QStringLiteral("previous")), work(QStringLiteral("output"))));
            }
            restore = false;
            QMap<QString, QString> from = shim;
            from.insert(variable, QString::number(n));
            QProcess p;
            startRun(p, args(), QStringLiteral(HALVORA_FAULTSHIM), from);
            const bool ended = p.waitForFinished(60000);
            if (!ended) {
                p.kill();
                p.waitForFinished();
            }
            const QString err = QString::fromUtf8(p.readAllStandardError());
            const QString row = QStringLiteral("refused from call %1: exit %2: %3").arg(n).arg(p.exitCode()).arg(err);
            QVERIFY2(ended, qPrintable(QStringLiteral("refused from call %1: the run hangs").arg(n)));
            QVERIFY2(p.exitStatus() == QProcess::NormalExit, qPrintable(row));
            QCOMPARE(keptFolders(QStringLiteral("output")), QStringList());
            if (p.exitCode() == 0) {
                sameTour(contentsBelow(QStringLiteral("output")), next);
                restore = true;
                continue;
            }
            QVERIFY2(p.exitCode() == 1, qPrintable(row));
            const QStringList lines = err.trimmed().split(QLatin1Char('\n'));
            QVERIFY2(lines.last().startsWith(QStringLiteral("halvora: ")) && lines.last().contains(said), qPrintable(row));
            const QMap<QString, QByteArray> left = contentsBelow(QStringLiteral("output"));
            QVERIFY2(left == previous, qPrintable(row));
        }
    }

    // Real runs under the limits a job engine sets: an address space too
    // small for the run, a limit on the user's processes (as a pids limit
    // has it), a CPU-time limit (SIGXCPU at its soft limit), a home on a
    // small file system, an output on a file system out of inodes. Each run
    // says the limit in its last line and leaves the previous tour as it
    // was (a small home is read past: the program's own copy serves, and
    // the tour is whole); the rerun without the limit writes the new tour.
    void limitsOfAJobEngine_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("said");
        QTest::newRow("address-space") << "as" << "(a thread could not be started|not enough memory)";
        QTest::newRow("processes") << "nproc" << "a thread could not be started";
        QTest::newRow("cpu-time") << "cpu" << "stopped by SIGXCPU";
        QTest::newRow("small-home") << "home" << "cannot hold the built-in content: .* \\(No space left on device\\)";
        QTest::newRow("output-out-of-inodes") << "inodes" << "No space left on device";
    }

    void limitsOfAJobEngine()
    {
        QFETCH(QString, limit);
        QFETCH(QString, said);
        const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (sanitized() && (limit == QLatin1String("as") || limit == QLatin1String("nproc")))
            QSKIP("a sanitized program maps and starts more than the limit leaves");
        if (prlimit.isEmpty() || unshare.isEmpty())
            QSKIP("prlimit or unshare is not installed");
        if ((limit == QLatin1String("nproc") || limit == QLatin1String("home") || limit == QLatin1String("inodes"))
            && ::geteuid() != 0)
            QSKIP("needs root (another user's limit, a file system of its own)");
        if (limit == QLatin1String("cpu")) {
            // Work enough for the limit's first second of CPU time.
            makeLargePhoto(QStringLiteral("room.jpg"), 3, 12000);
        }
        QProcess p;
        prepare(p, QString());
        QString program = prlimit;
        QStringList arguments;
        if (limit == QLatin1String("as")) {
            arguments << QStringLiteral("--as=%1").arg(qint64(600) << 20);
        } else if (limit == QLatin1String("cpu")) {
            arguments << QStringLiteral("--cpu=1:120");
        } else if (limit == QLatin1String("nproc")) {
            const passwd *nobody = getpwnam("nobody");
            if (!nobody)
                QSKIP("no user nobody");
            const uid_t uid = nobody->pw_uid;
            const gid_t gid = nobody->pw_gid;
            // A folder every user may enter (the test's own temporary
            // folder may be one only its user may).
            sandbox.reset(new QTemporaryDir(QStringLiteral("/tmp/halvora-users-XXXXXX")));
            QVERIFY(sandbox->isValid());
            for (const char *sub : {"home", "config", "tmp", "work"})
                QVERIFY(QDir(sandbox->path()).mkpath(QString::fromLatin1(sub)));
            QVERIFY(copyTree(m_fixture.filePath(QStringLiteral("work")), work()));
            qputenv("XDG_DATA_HOME", QFile::encodeName(home(QStringLiteral(".local/share"))));
            prepare(p, QString());
            QCOMPARE(::chmod(QFile::encodeName(sandbox->path()).constData(), 0755), 0);
            QDirIterator it(sandbox->path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                QCOMPARE(::lchown(QFile::encodeName(it.next()).constData(), uid, gid), 0);
            p.setChildProcessModifier([uid, gid] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                    ::_exit(126);
            });
            // Below what a run needs on one core: a limit of 24 was more
            // than a run starts on two cores, where it wrote the tour.
            arguments << QStringLiteral("--nproc=4");
        }
        if (limit == QLatin1String("home") || limit == QLatin1String("inodes")) {
            // A file system of its own in a mount namespace of its own:
            // gone with the run. The output's is filled with the previous
            // tour first and copied out after.
            program = unshare;
            QString script;
            if (limit == QLatin1String("home")) {
                QProcessEnvironment env = p.processEnvironment();
                env.insert(QStringLiteral("XDG_CONFIG_HOME"), home(QStringLiteral(".config")));
                p.setProcessEnvironment(env);
                script = QStringLiteral("mount -t tmpfs -o size=4m tmpfs \"$HOME\" && exec \"$0\" \"$@\"");
            } else {
                QVERIFY(copyTree(work(QStringLiteral("output")), work(QStringLiteral("previous"))));
                QVERIFY(QDir(work(QStringLiteral("output"))).removeRecursively());
                QVERIFY(QDir().mkpath(work(QStringLiteral("output"))));
                // Room for the previous tour and a few files more.
                qint64 entries = 1;
                QDirIterator it(work(QStringLiteral("previous")), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                QDirIterator::Subdirectories);
                while (it.hasNext() && !it.next().isEmpty())
                    ++entries;
                script = QStringLiteral("mount -t tmpfs -o size=256m,nr_inodes=%1 tmpfs output && cp -a previous/. output/ "
                                        "&& { \"$0\" \"$@\"; status=$?; mkdir after; cp -a output/. after/; "
                                        "mount -o remount,nr_inodes=100000 output && \"$0\" \"$@\"; "
                                        "echo \"rerun $?\" >rerun; mkdir again; cp -a output/. again/; exit $status; }")
                             .arg(entries + 8);
            }
            arguments << QStringLiteral("--mount") << QStringLiteral("--propagation") << QStringLiteral("private")
                      << QStringLiteral("sh") << QStringLiteral("-c") << script;
        }
        p.start(program, arguments + QStringList{QStringLiteral(HALVORA_EXECUTABLE)} + args());
        QVERIFY(p.waitForFinished(runWaitMs));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        if (err.contains(QLatin1String("mount: ")) || err.contains(QLatin1String("unshare failed")))
            QSKIP(qPrintable(QStringLiteral("no file system of its own here: %1").arg(err)));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit, qPrintable(err));
        const QStringList lines = err.trimmed().split(QLatin1Char('\n'));
        const QRegularExpression saying(said);
        QVERIFY2(saying.match(lines.last()).hasMatch() || (limit == QLatin1String("home") && saying.match(err).hasMatch()),
                 qPrintable(err));
        // One line, no reason the failure never had.
        QVERIFY2(!err.contains(QLatin1String("Unknown error")) && lines.last().size() < 1000, qPrintable(err));
        if (limit == QLatin1String("home")) {
            // The run reads the program's own copy: the whole tour.
            QVERIFY2(p.exitCode() == 0, qPrintable(err));
            QCOMPARE(lines.filter(QStringLiteral("cannot hold the built-in content")).size(), 1);
            sameTour(contentsBelow(QStringLiteral("output")), m_next);
            return;
        }
        QCOMPARE(p.exitCode(), limit == QLatin1String("cpu") ? 128 + SIGXCPU : 1);
        if (limit == QLatin1String("inodes")) {
            QCOMPARE(keptFolders(QStringLiteral("after")), QStringList());
            sameContents(contentsBelow(QStringLiteral("after")), m_previous);
            QFile rerun(work(QStringLiteral("rerun")));
            QVERIFY(rerun.open(QIODevice::ReadOnly));
            QCOMPARE(rerun.readAll().trimmed(), QByteArray("rerun 0"));
            sameTour(contentsBelow(QStringLiteral("again")), m_next);
            return;
        }
        QCOMPARE(keptFolders(QStringLiteral("output")), QStringList());
        sameContents(contentsBelow(QStringLiteral("output")), m_previous);
        if (limit == QLatin1String("cpu")) {
            const Run again = run(args());
            QVERIFY2(again.exitCode == 0, qPrintable(again.err));
            QVERIFY(contentsBelow(QStringLiteral("output")) != m_previous);
            return;
        }
        rerunRepairs();
    }

    // Runs started on a fresh home while another run installs the built-in
    // content wait for it: the wait is said once, and a stop ends it at
    // once (nothing of the output was changed); without a stop the run
    // goes on once the other lets go.
    void installWaitIsSaidAndEndsOnAStop_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("stopped-while-it-waits") << true;
        QTest::newRow("goes-on-when-let-go") << false;
    }

    void installWaitIsSaidAndEndsOnAStop()
    {
        QFETCH(bool, stop);
        // The other run's hold of the install.
        QVERIFY(QDir().mkpath(home(QStringLiteral(".local/share/FernhollowSoftware"))));
        const QByteArray lockPath =
            QFile::encodeName(home(QStringLiteral(".local/share/FernhollowSoftware/.halvora-install.lock")));
        const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        QVERIFY(lock >= 0);
        QCOMPARE(::flock(lock, LOCK_EX), 0);
        QProcess p;
        p.setReadChannel(QProcess::StandardError);
        startRun(p, args());
        QString err;
        const QString waiting = QString::fromLatin1(FhBuiltinContent::installWaitText)
                                    .arg(home(QStringLiteral(".local/share")));
        while (!err.contains(waiting) && p.waitForReadyRead(runWaitMs))
            err += QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.contains(waiting), qPrintable(err));
        QElapsedTimer took;
        took.start();
        if (stop)
            QCOMPARE(::kill(pid_t(p.processId()), SIGTERM), 0);
        else
            ::close(lock);
        QVERIFY(p.waitForFinished(runWaitMs));
        const qint64 ms = took.elapsed();
        err += QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(err.count(waiting), 1);
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        if (!stop) {
            QVERIFY2(p.exitCode() == 0, qPrintable(err));
            sameTour(contentsBelow(QStringLiteral("output")), m_next);
            return;
        }
        ::close(lock);
        QVERIFY2(p.exitCode() == 128 + SIGTERM, qPrintable(err));
        QVERIFY2(err.trimmed().split(QLatin1Char('\n')).last().endsWith(
                     QStringLiteral("stopped by SIGTERM: nothing of the output was changed")),
                 qPrintable(err));
        sameContents(contentsBelow(QStringLiteral("output")), m_previous);
        // Not after the other let go: at once (a bound no waiting run keeps).
        QVERIFY2(ms < 20000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    }

    // A run into a new output below folders that are not there yet, which
    // it makes: stopped, or failed on a picture cut short, it leaves none
    // of them behind.
    void runIntoANewNestedOutputLeavesNoFolders_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("stopped-while-it-writes-tiles") << true;
        QTest::newRow("failed-on-a-cut-picture") << false;
    }

    void runIntoANewNestedOutputLeavesNoFolders()
    {
        QFETCH(bool, stop);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>deep/er/out/pano.xml</filename></htmlcss>"));
        if (!stop) {
            QFile photo(work(QStringLiteral("room.jpg")));
            QVERIFY(photo.open(QIODevice::ReadWrite));
            QVERIFY(photo.resize(photo.size() / 2));
        }
        QProcess p;
        startRun(p, args());
        QVERIFY(p.waitForStarted());
        if (stop) {
            QElapsedTimer waited;
            waited.start();
            while (!journalLines(QStringLiteral("deep/er/out")).contains("tiles/")) {
                QVERIFY2(!p.waitForFinished(1), p.readAllStandardError().constData());
                QVERIFY(waited.elapsed() < runWaitMs);
            }
            QCOMPARE(::kill(pid_t(p.processId()), SIGTERM), 0);
        }
        QVERIFY(p.waitForFinished(runWaitMs));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == (stop ? 128 + SIGTERM : 1),
                 qPrintable(QStringLiteral("exit %1: %2").arg(p.exitCode()).arg(err)));
        QVERIFY2(!QFileInfo::exists(work(QStringLiteral("deep"))), qPrintable(filesBelow(QStringLiteral("deep")).join(' ')));
    }

    // A tour kept without a picture that fails while its tiles are written
    // (read band by band, cut short) holds nothing of that node's tiles:
    // no empty folder, no mark of an unfinished set.
    void tourKeptWithoutAnUnreadablePictureHoldsNothingOfIt()
    {
        {
            // A budget that takes the large picture's road band by band.
            QSettings settings(sandbox->path() + QStringLiteral("/config/FernhollowSoftware/Halvora.conf"),
                               QSettings::IniFormat);
            settings.setValue(QStringLiteral("general/memory"), 200);
        }
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>fresh/pano.xml</filename></htmlcss>"));
        makeImage(QStringLiteral("good.jpg"), qRgb(40, 90, 140));
        makeLargePhoto(QStringLiteral("cut.jpg"), 4);
        QFile photo(work(QStringLiteral("cut.jpg")));
        QVERIFY(photo.open(QIODevice::ReadWrite));
        QVERIFY(photo.resize(photo.size() / 2));
        photo.close();
        const Run r = run({"--cli", "--createtour", "-t", "template.hlvr", "good.jpg", "cut.jpg"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(stderrLines(r).last().contains(QStringLiteral("the other nodes of the tour were written")), qPrintable(r.err));
        QVERIFY(QFileInfo::exists(work(QStringLiteral("fresh/pano.xml"))));
        QStringList empty;
        QDirIterator folders(work(QStringLiteral("fresh")), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                             QDirIterator::Subdirectories);
        while (folders.hasNext())
            if (const QString folder = folders.next(); QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                empty.append(folder);
        QVERIFY2(empty.isEmpty(), qPrintable(empty.join(' ')));
        QVERIFY2(filesBelow(QStringLiteral("fresh")).filter(QStringLiteral(".incomplete")).isEmpty(),
                 qPrintable(filesBelow(QStringLiteral("fresh")).join(' ')));
    }

    // A file where a folder of the tour goes (the output itself, the script
    // libraries' folder, a library's own, the skin's images, the tiles):
    // nothing is written beside it, the run fails in one line that names
    // that folder with the system's reason and counts the rest, and the
    // previous tour is as it was.
    void fileWhereAFolderOfTheTourGoes_data()
    {
        QTest::addColumn<QString>("folder"); // below output/, empty: the output itself
        QTest::newRow("output") << QString();
        QTest::newRow("script-libraries") << "3rdparty";
        QTest::newRow("document-viewer") << "3rdparty/pdfjs";
        QTest::newRow("skin-images") << "images";
        QTest::newRow("tiles") << "tiles";
    }

    void fileWhereAFolderOfTheTourGoes()
    {
        QFETCH(QString, folder);
        const QString blocked = folder.isEmpty() ? QStringLiteral("output") : QStringLiteral("output/") + folder;
        QVERIFY(QDir(work(blocked)).removeRecursively());
        writeFile(blocked, "not a folder");
        const QMap<QString, QByteArray> before = contentsBelow(QString());
        const Run r = run(args());
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QCOMPARE(lines.size(), 1);
        const QString line = lines.first();
        QVERIFY2(line.contains(work(blocked)) && (line.contains(QStringLiteral("Not a directory"))
                                                  || line.contains(QStringLiteral("File exists"))),
                 qPrintable(line));
        QVERIFY2(line.size() < 1000 && line.count(QStringLiteral("no folder for the kept files could be made")) <= 1,
                 qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("was left as it was before this run")), qPrintable(line));
        // Nothing beside the tour's own folders, nothing changed.
        QVERIFY(!QFileInfo::exists(work(QStringLiteral("output/pdfjs"))));
        QCOMPARE(contentsBelow(QString()), before);
    }
};

QTEST_GUILESS_MAIN(tst_ConsoleLimits)
#include "tst_consolelimits.moc"
