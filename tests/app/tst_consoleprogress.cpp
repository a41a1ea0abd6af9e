#include "fhconsoleprogress.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The console export's progress line: drawn through the sink's writer as the
// HTML5 writer drives it, and end to end on the bundled sample, where a pipe
// gets nothing and a terminal (a pseudo-terminal made by script(1)) the line.
class tst_ConsoleProgress : public QObject
{
    Q_OBJECT

    struct Run
    {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };

    QScopedPointer<QTemporaryDir> sandbox;

    QString work() const { return sandbox->path() + QStringLiteral("/work"); }

    // The wait only guards against a hang: under ThreadSanitizer the export
    // of the three samples takes several times the five minutes.
#if defined(__SANITIZE_THREAD__)
    static constexpr int exportWaitMs = 1800000;
#else
    static constexpr int exportWaitMs = 300000;
#endif

    // The sample tour as ./run.sh exports it, through program with args.
    Run exportSample(const QString &program, const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString root = sandbox->path();
        env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        env.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("/tmp"));
        env.insert(QStringLiteral("COLUMNS"), QStringLiteral("100"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work());
        p.start(program, args);
        Run r;
        if (!p.waitForFinished(exportWaitMs)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        return r;
    }

    static QStringList sampleArgs()
    {
        return {"--cli", "--createtour", "--createprojectfile", "--autolink", "-t", "template.hlvr",
                "hall.jpg", "kitchen.jpg", "garden.jpg"};
    }

    static QString shellQuoted(const QString &word)
    {
        QString quoted = word;
        quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
        return QLatin1Char('\'') + quoted + QLatin1Char('\'');
    }

    // Every write of the sink: a carriage return, the line, erase to its end.
    static QStringList lines(const QList<QByteArray> &writes)
    {
        QStringList result;
        for (const QByteArray &w : writes) {
            if (!w.startsWith('\r') || !w.endsWith("\x1b[K") || w.contains('\n'))
                return {QStringLiteral("malformed: ") + QString::fromUtf8(w.toPercentEncoding())};
            result.append(QString::fromUtf8(w.mid(1, w.size() - 4)));
        }
        return result;
    }

private slots:
    void init()
    {
        sandbox.reset(new QTemporaryDir);
        QVERIFY(sandbox->isValid());
        for (const char *sub : {"home", "config", "tmp", "work"})
            QVERIFY(QDir(sandbox->path()).mkpath(QString::fromLatin1(sub)));
        const QString samples = QStringLiteral(HALVORA_SOURCE_DIR "/samples");
        for (const QString &name : {"hall.jpg", "kitchen.jpg", "garden.jpg", "template.hlvr"})
            QVERIFY(QFile::copy(samples + QLatin1Char('/') + name, work() + QLatin1Char('/') + name));
    }

    // The sequence the tour writer goes through for one node: the node out of
    // how many, the step below it with its own count, the line cleared at the end.
    void nodeStepAndBar()
    {
        QList<QByteArray> writes;
        FhConsoleProgress progress([&writes](const QByteArray &bytes) { writes.append(bytes); }, 80);
        progress.setLabel(QStringLiteral("Web export"));
        progress.start();
        progress.setMaximum(3);
        progress.setValue(0);
        const FhProgressSPtr step = progress.subProgress();
        QVERIFY(step);
        progress.setLabel(QStringLiteral("Node: hall"));
        progress.increment();
        QCOMPARE(progress.line(), QStringLiteral("Node: hall (1 of 3) [######--------------]  33%"));
        step->setLabel(QStringLiteral("Tile images"));
        step->setMaximum(10);
        step->setValue(4);
        QCOMPARE(progress.line(), QStringLiteral("Node: hall (1 of 3) | Tile images [########------------]  40%"));
        // The tiles of one level below the step: the bar follows the deepest count.
        const FhProgressSPtr tiles = step->subProgress();
        QVERIFY(tiles);
        tiles->setMaximum(4);
        tiles->setValue(3);
        QCOMPARE(progress.line(), QStringLiteral("Node: hall (1 of 3) | Tile images [###############-----]  75%"));
        // A new step: what the level below said of the last one goes.
        step->setLabel(QStringLiteral("Remapping"));
        QCOMPARE(progress.line(), QStringLiteral("Node: hall (1 of 3) | Remapping [########------------]  40%"));
        progress.subFinished();
        progress.setLabel(QStringLiteral("Node: kitchen"));
        progress.increment();
        QCOMPARE(progress.line(), QStringLiteral("Node: kitchen (2 of 3) [#############-------]  66%"));

        const QStringList drawn = lines(writes);
        QVERIFY2(!drawn.isEmpty() && !drawn.first().startsWith(QStringLiteral("malformed")),
                 qPrintable(drawn.join(QLatin1Char('\n'))));
        QCOMPARE(drawn.last(), progress.line());
        // A value that changes nothing on the line sends nothing.
        const qsizetype sent = writes.size();
        progress.setValue(2);
        step->setLabel(QString());
        QCOMPARE(writes.size(), sent);

        progress.stop();
        QCOMPARE(writes.last(), QByteArrayLiteral("\r\x1b[K"));
        // The next export starts without the steps of this one.
        progress.setLabel(QStringLiteral("Still image"));
        progress.setMaximum(0);
        progress.start();
        QCOMPARE(progress.line(), QStringLiteral("Still image"));
    }

    // A name longer than the terminal gives way to the bar; the line never
    // reaches the last column, where a terminal would wrap it.
    void longNameKeepsTheBar()
    {
        QList<QByteArray> writes;
        FhConsoleProgress progress([&writes](const QByteArray &bytes) { writes.append(bytes); }, 40);
        progress.start();
        progress.setMaximum(2);
        progress.setLabel(QStringLiteral("Node: ") + QString(60, QLatin1Char('x')));
        progress.increment();
        const QString line = progress.line();
        QCOMPARE(line.size(), 39);
        QVERIFY2(line.endsWith(QStringLiteral("[##########----------]  50%")), qPrintable(line));
        QVERIFY2(line.startsWith(QStringLiteral("Node: xxx")), qPrintable(line));
        QVERIFY(line.contains(QChar(0x2026)));
    }

    // Standard error read from a pipe, as scripts read it, gets nothing on success.
    void pipeGetsNoProgress()
    {
        const Run r = exportSample(QStringLiteral(HALVORA_EXECUTABLE), sampleArgs());
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(r.err, QByteArray());
        QVERIFY(QFile::exists(work() + QStringLiteral("/output/index.html")));
    }

    // On a terminal the export draws its line and clears it when done.
    void terminalGetsTheLine()
    {
        const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
        if (script.isEmpty())
            QSKIP("script(1) is not installed");
        QStringList words{shellQuoted(QStringLiteral(HALVORA_EXECUTABLE))};
        for (const QString &arg : sampleArgs())
            words.append(shellQuoted(arg));
        // Standard output goes to a file, so what the terminal shows is standard error's.
        const QString command = words.join(QLatin1Char(' ')) + QStringLiteral(" >/dev/null");
        const Run r = exportSample(script, {"-q", "-e", "-c", command, "/dev/null"});
        QVERIFY2(r.exitCode == 0, r.out.constData());
        QVERIFY(QFile::exists(work() + QStringLiteral("/output/index.html")));
        const QByteArray shown = r.out;
        QVERIFY2(shown.contains("(1 of 3)") && shown.contains("(3 of 3)"), shown.constData());
        QVERIFY2(shown.contains("] 100%") || shown.contains("%\x1b[K"), shown.constData());
        QVERIFY2(shown.contains("\r"), shown.constData());
        // It ends on a cleared line: nothing of the bar is left behind.
        QVERIFY2(shown.endsWith("\r\x1b[K"), shown.right(200).constData());
    }
};

QTEST_GUILESS_MAIN(tst_ConsoleProgress)
#include "tst_consoleprogress.moc"
