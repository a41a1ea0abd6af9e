// Peak resident memory and wall time of `halvora --cli` exporting large
// projects: tours of 1,000 and 10,000 nodes (by default) that share one
// 512 x 256 photo, and a two-node tour of 100,000 hotspots. What each node
// holds shows as the growth of the peak with the node count; /usr/bin/time
// reports the program's wall and CPU time and peak RSS (--runs repeats each
// run, --keep leaves each run's tour to compare). With --window, the window
// opens each tour too (offscreen) until its loads have ended, and its peak is
// read from /proc, beside an empty tour's; --window-only leaves the console's
// runs out, --distinct gives each node a file of its own, --watch keeps the
// window open (idle) that many minutes. Run by hand; the projects are made in
// a temporary folder and removed afterwards.

#include "consolebench.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>
#include <QThread>
#include <cmath>

namespace {

// The photo of node n (from 0): one shared by all, or one file each.
QByteArray photoName(int n, bool distinct)
{
    return distinct ? "photos/pano" + QByteArray::number(n + 1) + ".jpg" : QByteArray("pano.jpg");
}

QByteArray tourXml(int nodes, int hotspots, bool distinct = false)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>";
    for (int n = 0; n < nodes; ++n) {
        xml += "<panorama><id>node" + QByteArray::number(n + 1) + "</id><input><type>equirectangular</type><filename>"
               + photoName(n, distinct) + "</filename></input><hotspots>";
        for (int i = n; i < hotspots; i += nodes)
            xml += "<hotspot><id>h" + QByteArray::number(i) + "</id><type>point</type><linktype>node</linktype><url>{node"
                   + QByteArray::number((n + 1) % nodes + 1) + "}</url><position><pan>" + QByteArray::number(i % 360)
                   + "</pan></position></hotspot>";
        xml += "</hotspots></panorama>";
    }
    return xml + "</tour><panorama><id>master</id><output><htmlcss><filename>output/pano.xml</filename>"
                 "</htmlcss></output></panorama></halvoraconfig>\n";
}

void makeTour(const QString &root, int nodes, int hotspots, bool distinct = false)
{
    ConsoleBench::makeHome(root);
    const QDir dir(root);
    QFile project(dir.filePath(QStringLiteral("work/tour.hlvr")));
    if (project.open(QIODevice::WriteOnly))
        project.write(tourXml(nodes, hotspots, distinct));
    project.close();
    // Files of their own hold photographs: grain as a camera's.
    ConsoleBench::writeJpeg(dir.filePath(QStringLiteral("work/pano.jpg")), 512, 256, distinct ? 12 : 0);
    if (!distinct)
        return;
    // Copies of the one photo: files of their own, each read on its own.
    dir.mkpath(QStringLiteral("work/photos"));
    for (int n = 0; n < nodes; ++n)
        QFile::copy(dir.filePath(QStringLiteral("work/pano.jpg")),
                    dir.filePath(QStringLiteral("work/") + QString::fromLatin1(photoName(n, true))));
}

// With keep set, the run's folder (project and written tour) stays there
// instead, so that the tours two builds write can be compared.
ConsoleBench::Result runConsole(int nodes, int hotspots, const QString &keep)
{
    QTemporaryDir temporary;
    // Absolute, as the run's home and working folder are named from it.
    const QString root = keep.isEmpty() ? temporary.path()
                                        : QDir(keep).absoluteFilePath(QStringLiteral("%1-%2").arg(nodes).arg(hotspots));
    if (!keep.isEmpty())
        QDir(root).removeRecursively(); // a kept folder holds the last run's
    makeTour(root, nodes, hotspots);
    return ConsoleBench::runTimed(root, {QStringLiteral("--cli"), QStringLiteral("tour.hlvr")});
}

// A value of /proc/<pid>/status in kB, or of /proc/<pid>/stat's fields 14
// and 15 (user and system clock ticks) when key is empty; -1 when gone.
long procValue(qint64 pid, const char *key)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(*key ? "status" : "stat")));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = file.readAll();
    if (!*key) {
        // The program's name, in brackets, may hold spaces.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        return fields.value(11).toLong() + fields.value(12).toLong();
    }
    for (const QByteArray &line : text.split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

struct WindowResult
{
    double seconds = 0;
    long peakMiB = 0;
    bool stopped = false; // at the memory limit, before its loads ended
};

// The window opening the tour offscreen, sampled every half second until it
// has been idle for ten seconds (its loads have ended), or stopped
// once its peak passes limitMiB, so that the machine keeps its memory.
WindowResult runWindow(int nodes, long limitMiB, bool distinct, int idleMinutes)
{
    QTemporaryDir dir;
    makeTour(dir.path(), nodes, 0, distinct);
    QProcess process;
    ConsoleBench::prepareRun(process, dir.path());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral(HALVORA_EXECUTABLE), {QStringLiteral("--nows"), QStringLiteral("tour.hlvr")});
    WindowResult result;
    if (!process.waitForStarted())
        return result;
    const qint64 pid = process.processId();
    QElapsedTimer clock;
    clock.start();
    long ticks = 0;
    qint64 idleSince = -1;
    for (;;) {
        QThread::msleep(500);
        const long peak = procValue(pid, "VmHWM:");
        const long now = procValue(pid, "");
        if (peak < 0 || now < 0)
            break;
        result.peakMiB = peak / 1024;
        result.seconds = clock.elapsed() / 1000.0;
        if (result.peakMiB > limitMiB) {
            result.stopped = true;
            break;
        }
        // Under a tenth of one core (clock ticks are a hundredth of a
        // second): idle but for the window's periodic checks.
        if (now - ticks > 5)
            idleSince = -1;
        else if (idleSince < 0)
            idleSince = clock.elapsed();
        ticks = now;
        if (idleSince >= 0 && clock.elapsed() - idleSince >= 10000 && clock.elapsed() >= idleMinutes * 60000) {
            result.seconds = idleSince / 1000.0;
            break;
        }
        if (clock.elapsed() > 1800 * 1000)
            break;
    }
    process.kill();
    process.waitForFinished();
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Peak RSS of the console's export of many nodes and hotspots."));
    parser.addHelpOption();
    const QCommandLineOption nodes(QStringLiteral("nodes"), QStringLiteral("Comma-separated node counts (1000,10000)."),
                                   QStringLiteral("list"), QStringLiteral("1000,10000"));
    const QCommandLineOption hotspots(QStringLiteral("hotspots"),
                                      QStringLiteral("Hotspots of the two-node tour (100000; 0 leaves it out)."),
                                      QStringLiteral("count"), QStringLiteral("100000"));
    const QCommandLineOption window(QStringLiteral("window"),
                                    QStringLiteral("Also open each tour of --nodes in the window, stopped above this peak "
                                        "in MiB (0 leaves it out)."),
                         QStringLiteral("MiB"), QStringLiteral("0"));
    const QCommandLineOption windowOnly(QStringLiteral("window-only"),
                                        QStringLiteral("With --window, leave the console's exports out."));
    const QCommandLineOption distinct(QStringLiteral("distinct"),
                                      QStringLiteral("With --window, give each node a file of its own (copies of "
                                                     "the photo) instead of one shared by all."));
    const QCommandLineOption watch(QStringLiteral("watch"),
                                   QStringLiteral("With --window, keep the window open at least this long (minutes) "
                                                  "and report its peak then: an idle window holds what it holds."),
                                   QStringLiteral("minutes"), QStringLiteral("0"));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Console runs of each tour (1)."),
                                  QStringLiteral("count"), QStringLiteral("1"));
    const QCommandLineOption keep(QStringLiteral("keep"),
                                  QStringLiteral("Keep each console run's project and tour in a folder of this one "
                                                 "(nodes-hotspots), to compare what two builds write."),
                                  QStringLiteral("folder"));
    parser.addOption(nodes);
    parser.addOption(hotspots);
    parser.addOption(runs);
    parser.addOption(keep);
    parser.addOption(window);
    parser.addOption(windowOnly);
    parser.addOption(distinct);
    parser.addOption(watch);
    parser.process(app);

    QTextStream out(stdout);
    if (!parser.isSet(windowOnly) || parser.value(window).toLong() <= 0) {
        out << "    nodes  hotspots  seconds  cpu seconds  peak MiB  exit\n";
        const QString keepFolder = parser.value(keep);
        const int runCount = qMax(1, parser.value(runs).toInt());
        const auto line = [&](int n, int h) {
            for (int run = 0; run < runCount; ++run) {
                const ConsoleBench::Result r = runConsole(n, h, keepFolder);
                out << QString::asprintf("%9d  %8d  %7.2f  %11.2f  %8ld  %4d\n", n, h, r.seconds, r.cpuSeconds,
                                         r.peakMiB, r.exitCode);
                out.flush();
            }
        };
        for (const QString &item : parser.value(nodes).split(QLatin1Char(','), Qt::SkipEmptyParts))
            line(item.toInt(), 0);
        if (const int count = parser.value(hotspots).toInt(); count > 0)
            line(2, count);
    }
    if (const long limit = parser.value(window).toLong(); limit > 0) {
        out << "\n    nodes  window seconds  peak MiB  above empty MiB\n";
        out.flush();
        // The window with a tour of no nodes first: what each tour adds is its growth above it.
        const bool own = parser.isSet(distinct);
        const int minutes = parser.value(watch).toInt();
        const WindowResult empty = runWindow(0, limit, own, minutes);
        out << QString::asprintf("%9d  %14.1f  %8ld  %15d\n", 0, empty.seconds, empty.peakMiB, 0);
        for (const QString &item : parser.value(nodes).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (item.toInt() <= 0)
                continue;
            const WindowResult r = runWindow(item.toInt(), limit, own, minutes);
            out << QString::asprintf("%9d  %14.1f  %8ld  %15ld%s\n", item.toInt(), r.seconds, r.peakMiB,
                                     r.peakMiB - empty.peakMiB,
                                     r.stopped ? "  (stopped at the limit, loads not ended)" : "");
            out.flush();
        }
    }
    return 0;
}
