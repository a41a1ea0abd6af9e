/*
 * Reports what the node road benchmark measured and runs those of its experiments that need a
 * sequence of builds. A filled RoadTable goes to printTable and printConsoleSummary, which both
 * ask isGigapixel which peers and limits apply. The tour runs steer rebuilds through file times
 * alone: sources are dated before or after the tiles, and the nodes built again are counted. The
 * load and thread tables take their variants in turn within each run and report medians. Pinning
 * reads the allowed cores, prefers the idle ones and, through CorePinning, puts the old set back.
 */
#include "noderoadtables.h"

#include "benchtools.h"
#include "fhtiledimage.h"
#include "hlvpanorama.h"
#include "imagetiling.h"

#include <QDir>
#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <malloc.h>
#include <sched.h>
#include <utime.h>
#include <vector>

using namespace RemapBench;

namespace NodeRoadBench {
namespace {

void printRow(const char *name, const Measure &m, const RoadTable &t)
{
    if (!m.ok) {
        out << QString("  %1 skipped (absent, failed or left out at this size)\n").arg(name, -24);
        return;
    }
    const QString ratio = t.floor.ok ? QString("%1x the floor").arg(m.wall / t.floor.wall, 5, 'f', 2) : QString();
    const QString road = &m == &t.ours || !t.ours.ok ? QString()
                                                    : QString(", road is %1x faster").arg(m.wall / t.ours.wall, 0, 'f', 2);
    // The two texts go in through one arg call, which replaces %6 and %7 in a single pass. Either
    // may be empty, when the floor or our road has no valid time to divide by.
    out << QString("  %1 %2 s wall %3 s cpu  cpu/wall %4  peak %5 MiB  %6%7\n")
               .arg(name, -24)
               .arg(m.wall, 7, 'f', 2)
               .arg(m.cpu, 7, 'f', 2)
               .arg(m.cpu / std::max(1e-9, m.wall), 4, 'f', 1)
               .arg(m.peakKb / 1024, 5)
               .arg(ratio, road);
}

// One target line: met, or the gap.
void printTarget(const QString &what, bool measured, double value, double limit, const QString &unit)
{
    if (!measured) {
        out << QString("  target %1: not measured\n").arg(what);
        return;
    }
    // A value equal to the limit counts as met. %3 stands twice in the text and both places take
    // the unit: 1.62 against 1.5 with unit "x" gives "1.62 x against 1.50 x, gap 0.12 x".
    out << QString("  target %1: %2 %3 against %4 %3, %5\n")
               .arg(what)
               .arg(value, 0, 'f', 2)
               .arg(unit)
               .arg(limit, 0, 'f', 2)
               .arg(value <= limit ? QString("met") : QString("gap %1 %2").arg(value - limit, 0, 'f', 2).arg(unit));
}

// Rebuilds every node whose tiles are older than its source or do not fit
// the settings, as the HTML5 writer decides; the number of rebuilt nodes.
int rebuildTour(const QStringList &sources, const QDir &work, int faceSize, bool *ok)
{
    int rebuilt = 0;
    for (int i = 0; i < sources.size(); ++i) {
        const QString tiles = work.filePath(QString("tour/node%1").arg(i));
        auto panorama = QSharedPointer<HlvPanorama>::create();
        panorama->setPanoramaType(HlvPanorama::TypeCubeFaces);
        // The check uses the plan for this face size and tile folder, so a different face size is
        // judged against the tiles that size would need. Nothing is built up to the validity test
        // below; a node that passes it costs only that test.
        ImageTiling tiler(roadPlan(faceSize, tiles));
        FhFileRegistry registry;
        tiler.registerTileFiles(registry, QString(), panorama.data());
        if (tiler.isPreviewCacheValid(panorama.data(), QFileInfo(sources[i]).lastModified(), false))
            continue;
        // runOurs stands left of the &&, so a node is still built after an earlier one failed. *ok
        // is only ever lowered here: the caller sets it to true first and may carry it through
        // several rounds. A failed build counts as rebuilt too.
        Stages stages;
        *ok = runOurs(sources[i], faceSize, tiles, &stages).ok && *ok;
        ++rebuilt;
    }
    return rebuilt;
}

// Nodes of the console tour whose tile files were written at or after `since`
// (the tiles of node n are in tiles/n/).
int nodesWritten(const QString &tilesFolder, const QDateTime &since)
{
    // A set, because a node has many tiles and must count once however many of them were written.
    QSet<QString> nodes;
    QDirIterator it(tilesFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // The first part of the path relative to the tiles folder names the node: 3/a/0_1.jpg
        // gives "3". A missing folder yields no files and so a count of 0.
        if (it.fileInfo().lastModified() >= since)
            nodes.insert(QDir(tilesFolder).relativeFilePath(it.filePath()).section('/', 0, 0));
    }
    return int(nodes.size());
}

// The same tour as a project of the program, exported three times by its
// console mode (`halvora --cli tour.hlvr`): the whole build, a build with
// nothing changed and one after a node's source changed, each as a whole
// process. Which nodes were rebuilt is read from the tile files' times.
void runConsoleTour(const QString &program, const QDir &work, const QStringList &sources)
{
    const QString folder = work.filePath("clitour");
    // Tiles left by an earlier run would let the first build skip nodes, and its time would no
    // longer be that of a whole build.
    QDir(folder).removeRecursively();
    work.mkpath("clitour");
    const QString project = folder + "/tour.hlvr";
    {
        // The block ends the life of the file object, which closes it and writes out its buffer;
        // the program started below must find the whole project on disk. When the file cannot be
        // opened the console part ends without printing a table.
        QFile f(project);
        if (!f.open(QIODevice::WriteOnly))
            return;
        QString xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\">\n<tour>\n";
        for (int i = 0; i < sources.size(); ++i)
            xml += QString("  <panorama><id>node%1</id><input><type>auto</type><filename>%2</filename></input>"
                           "</panorama>\n")
                       .arg(i)
                       .arg(sources[i]);
        xml += QString("</tour>\n<panorama><id>master</id><output><htmlcss><filename>%1/out/tour.xml</filename>"
                       "<leveltilesize>510</leveltilesize><quality>85</quality></htmlcss></output></panorama>\n"
                       "</halvoraconfig>\n")
                   .arg(folder);
        f.write(xml.toUtf8());
    }
    // Must stay in step with the output name in the project: the tour goes to out/tour.xml and the
    // tiles are counted in the folder beside it.
    const QString tiles = folder + "/out/tiles";
    auto build = [&](const char *log, int *written) {
        const QDateTime since = QDateTime::currentDateTime();
        // File times of this file system may be coarser than the clock.
        QThread::msleep(20);
        // The count comes from the disk after the process has ended, so it does not depend on what
        // the program logs. Tiles of the build before are older than `since` and drop out.
        const RunResult r = runTool({program, "--cli", project}, work.filePath(log));
        *written = nodesWritten(tiles, since);
        return r;
    };
    // The three builds must run in this order, as each relies on the tiles the one before left
    // behind: the second finds them all present, the third finds them older than one source.
    int full = 0, none = 0, one = 0;
    const RunResult rFull = build("clitour_full.log", &full);
    const RunResult rNone = build("clitour_none.log", &none);
    const int changed = int(sources.size()) / 2;
    {
        // utimbuf holds whole seconds, so a source stamped with the current time could tie with
        // tiles written in the same second. Two seconds ahead makes it plainly newer. With 5
        // sources the changed one is node2.
        const utimbuf times{time(nullptr) + 2, time(nullptr) + 2};
        utime(QFile::encodeName(sources[changed]).constData(), &times);
    }
    const RunResult rOne = build("clitour_one.log", &one);
    // The figures below are printed even after a failure; only the heading tells, so they must be
    // read together with it.
    const bool ok = rFull.ok && rNone.ok && rOne.ok && QFileInfo::exists(folder + "/out/tour.xml");
    out << QString("\nthe same tour through halvora --cli, whole processes%1\n").arg(ok ? "" : " (a build failed)");
    out << QString("  full build            %1 s, %2 s cpu, peak %3 MiB, %4 nodes' tiles written\n")
               .arg(rFull.wallSeconds, 7, 'f', 2).arg(rFull.cpuSeconds, 0, 'f', 2).arg(rFull.peakKb / 1024).arg(full);
    out << QString("  no-change rebuild     %1 s, %2 nodes' tiles written, %3% of the full build\n")
               .arg(rNone.wallSeconds, 7, 'f', 3).arg(none)
               .arg(rNone.wallSeconds / std::max(rFull.wallSeconds, 1e-9) * 100.0, 0, 'f', 2);
    out << QString("  one source changed    %1 s, %2 node(s)' tiles written (node%3 changed)\n")
               .arg(rOne.wallSeconds, 7, 'f', 2).arg(one).arg(changed);
    out.flush();
}

// Idle time of each core over a short look (from /proc/stat), or none.
std::vector<qint64> coreIdle(int cores)
{
    auto sample = [cores]() {
        // -1 marks a core without a reading: one that has no line of its own, or every core when
        // the file cannot be opened.
        std::vector<qint64> idle(size_t(cores), -1);
        QFile f("/proc/stat");
        if (!f.open(QIODevice::ReadOnly))
            return idle;
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QList<QByteArray> v = line.simplified().split(' ');
            // The line named plain "cpu" sums all cores. It has no number after the name, so toInt
            // would give 0 and the sum would be taken for core 0. Of the fields kept below, v[4]
            // is the idle time and v[5] the time waiting for input or output, both counted since
            // boot.
            if (v.size() < 6 || !v[0].startsWith("cpu") || v[0] == "cpu")
                continue;
            const int cpu = v[0].mid(3).toInt();
            if (cpu >= 0 && cpu < cores)
                idle[size_t(cpu)] = v[4].toLongLong() + v[5].toLongLong();
        }
        return idle;
    };
    const std::vector<qint64> before = sample();
    // The counters run in ticks, commonly 100 a second, so a core idle for the whole look gains
    // about 20. Much shorter looks would leave too few steps to tell the cores apart.
    QThread::msleep(200);
    std::vector<qint64> after = sample();
    // One missing sample spoils the difference, so the core keeps -1 and sorts behind a core that
    // was merely busy and gained 0.
    for (size_t i = 0; i < after.size(); ++i)
        after[i] = before[i] < 0 || after[i] < 0 ? -1 : after[i] - before[i];
    return after;
}

QString coresText(int cores)
{
    // The text brings its own leading space, so a line with no pinning (0 cores) closes up without
    // a gap.
    return cores > 0 ? QString(" on %1 cores").arg(cores) : QString();
}

// The console's targets: its whole process against the floor beside it, and
// on a gigapixel picture against `vips dzsave` of the flat picture, within a
// peak of a gigabyte.
constexpr double ConsoleFloorWall = 1.3;
// These limits are used both for the verdicts and in the printed wording of the targets, so a
// change here reaches both.
constexpr double ConsoleFloorCpu = 1.8;
constexpr double ConsoleDzsaveWall = 0.45;
constexpr double ConsolePeakMiB = 1024;

} // namespace

bool isGigapixel(const RoadTable &t)
{
    // The height is taken as half the width, as everywhere in these tables. 40000 x 20000 is 800
    // million pixels and stays below the line, 44000 x 22000 is 968 million and lies above it. The
    // cast comes first because 70000 x 35000 would no longer fit a 32-bit int.
    return qint64(t.width) * (t.width / 2) >= qint64(900'000'000);
}

double pairedRatio(const std::vector<Measure> &a, const std::vector<Measure> &b, double Measure::*value)
{
    // Run r of one list is divided by run r of the other, so both must have been filled in step,
    // failed runs included. A pair with a failure is dropped. An even count takes the upper
    // middle: 1.1, 1.2, 1.3 and 1.4 give 1.3. A result of 0.0 means no pair was usable, not a very
    // fast run.
    std::vector<double> ratios;
    for (size_t r = 0; r < std::min(a.size(), b.size()); ++r)
        if (a[r].ok && b[r].ok)
            ratios.push_back(a[r].*value / std::max(1e-9, b[r].*value));
    std::sort(ratios.begin(), ratios.end());
    return ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
}

void printConsoleSummary(const std::vector<RoadTable> &tables)
{
    // Without a single valid console run not even the heading is printed.
    bool any = false;
    for (const RoadTable &t : tables)
        any = any || t.console.ok;
    if (!any)
        return;
    out << QString("\nhalvora --cli beside its peers (medians of the paired runs; targets: <= %1x the floor's wall and "
                   "<= %2x its cpu; a gigapixel tour <= %3x vips dzsave's wall within %4 MiB)\n")
               .arg(ConsoleFloorWall).arg(ConsoleFloorCpu).arg(ConsoleDzsaveWall).arg(ConsolePeakMiB);
    for (const RoadTable &t : tables) {
        if (!t.console.ok)
            continue;
        const QString what = QString("%1 x %2%3").arg(t.width).arg(t.width / 2).arg(coresText(t.cores));
        // Markers are filled from the lowest number up, whatever their place in the text, so the
        // system times (%11 and %12) are the last arguments though they print in mid-line. The
        // ratios are medians of the paired runs and need not equal the quotient of the two times
        // shown beside them. "met" takes both wall and cpu.
        if (!isGigapixel(t)) {
            // The system's share of the cpu is mostly fresh pages faulted in:
            // the memory beyond the floor's shows there.
            out << QString("  %1 %2 s / %3 s wall = %4x, %5 s / %6 s cpu = %7x (system %11 / %12 s), peak %8 / %9 MiB  %10\n")
                       .arg(what, -26)
                       .arg(t.console.wall, 0, 'f', 3).arg(t.floor.wall, 0, 'f', 3).arg(t.consoleFloorWall, 0, 'f', 2)
                       .arg(t.console.cpu, 0, 'f', 3).arg(t.floor.cpu, 0, 'f', 3).arg(t.consoleFloorCpu, 0, 'f', 2)
                       .arg(t.console.peakKb / 1024).arg(t.floor.peakKb / 1024)
                       .arg(!t.floor.ok ? QString("(no floor)")
                            : t.consoleFloorWall <= ConsoleFloorWall && t.consoleFloorCpu <= ConsoleFloorCpu
                                ? QString("met")
                                : QString("missed"))
                       .arg(t.console.system, 0, 'f', 3).arg(t.floor.system, 0, 'f', 3);
        } else {
            // No tour is written before its picture is decoded: the floor's
            // decode alone, against the same peer, says how far the target
            // lies within the codec's reach.
            const QString decodeAlone = t.floor.ok && t.dzflat.ok && t.floorDecode > 0 && t.dzflat.wall > 0
                                            ? QString(" (the floor's decode alone %1x)")
                                                  .arg(t.floorDecode / t.dzflat.wall, 0, 'f', 2)
                                            : QString();
            // Wall and peak must both hold for "met". The peak is compared with its fraction kept:
            // 1,049,000 kB is 1024.4 MiB and misses the limit of 1024. %8 is the last argument
            // though it prints before the peaks.
            out << QString("  %1 %2 s against vips dzsave's %3 s = %4x%8, peak %5 / %6 MiB  %7\n")
                       .arg(what, -26)
                       .arg(t.console.wall, 0, 'f', 2).arg(t.dzflat.wall, 0, 'f', 2)
                       .arg(t.consoleDzflatWall, 0, 'f', 2)
                       .arg(t.console.peakKb / 1024).arg(t.dzflat.peakKb / 1024)
                       .arg(!t.dzflat.ok ? QString("(no vips)")
                            : t.consoleDzflatWall <= ConsoleDzsaveWall && t.console.peakKb / 1024.0 <= ConsolePeakMiB
                                ? QString("met")
                                : QString("missed"))
                       .arg(decodeAlone);
        }
    }
    out.flush();
}

void printTable(const RoadTable &t, int runs)
{
    // The call with two texts fills %9 and %10, the budget and the format, so the format appears
    // early in the line though it is passed late. Budget, cores and huge pages leave no trace when
    // they are 0, 0 and negative.
    out << QString("\n%1 x %2 %10 -> 6 faces of %3, %4 tiles (%5 MiB), median of %6 runs%11, load %7 -> %8%9%12\n")
               .arg(t.width).arg(t.width / 2).arg(t.faceSize).arg(t.tileCount).arg(t.tileBytes / (1024 * 1024))
               .arg(runs).arg(t.loadBefore, 0, 'f', 1).arg(t.loadAfter, 0, 'f', 1)
               .arg(t.budget > 0 ? QString(", budget %1 MiB").arg(t.budget) : QString(), t.format)
               .arg(coresText(t.cores))
               // Fresh memory costs several times more where no huge page is free.
               .arg(t.hugeBefore < 0 ? QString()
                                     : QString(", free in huge pages %1 -> %2 MiB").arg(t.hugeBefore).arg(t.hugeAfter));
    printRow("halvora node road", t.ours, t);
    // The two kinds of road have different stages, so each has its own line. These times belong to
    // one run while the row above is a median, so they need not add up to it.
    if (wholeSource)
        out << QString("    (first run: read + pyramid %1 s / %4 s cpu, faces %2 s / %5 s cpu, tiles %3 s / %6 s cpu)\n")
                   .arg(t.stages.load, 0, 'f', 2).arg(t.stages.faces, 0, 'f', 2).arg(t.stages.tiles, 0, 'f', 2)
                   .arg(t.stages.loadCpu, 0, 'f', 2).arg(t.stages.facesCpu, 0, 'f', 2).arg(t.stages.tilesCpu, 0, 'f', 2);
    else
        out << QString("    (first run: read, faces and %5 tiles side by side %1 s / %3 s cpu, peak %6 MiB; the "
                       "tiler after them %2 s / %4 s cpu)\n")
                   .arg(t.stages.faces, 0, 'f', 2).arg(t.stages.tiles, 0, 'f', 2).arg(t.stages.facesCpu, 0, 'f', 2)
                   .arg(t.stages.tilesCpu, 0, 'f', 2).arg(t.stages.earlyTiles).arg(t.stages.facesPeakKb / 1024);
    // A console program that was given but failed shows as skipped; with none given the row is
    // left out altogether.
    if (t.console.ok || !consoleProgram.isEmpty())
        printRow("halvora --cli", t.console, t);
    if (!otherBuildProgram.isEmpty()) {
        printRow("node road, other build", t.otherBuild, t);
        // Below zero means this build is the quicker one: 9 s against 10 s prints -10.0 %. The
        // compiler macro must expand to a string literal, as QStringLiteral takes nothing else.
        if (t.ours.ok && t.otherBuild.ok)
            out << QString("    (this build (%1) against the other (%2): %3 % wall, %4 % cpu)\n")
                       .arg(QStringLiteral(HALVORA_BENCH_COMPILER), otherBuildCompiler)
                       .arg(100.0 * (t.ours.wall / t.otherBuild.wall - 1.0), 0, 'f', 1)
                       .arg(100.0 * (t.ours.cpu / t.otherBuild.cpu - 1.0), 0, 'f', 1);
    }
    printRow("nona + vips dzsave", t.nona, t);
    printRow("libvips program", t.vips, t);
    printRow("vips dzsave, flat", t.dzflat, t);
    // The floor does not go through printRow, where it would only be compared with itself; the end
    // of its decode takes the place of the ratio.
    if (t.floor.ok)
        out << QString("  %1 %2 s wall %3 s cpu  cpu/wall %4  peak %5 MiB  (its decode ended at %6 s)\n")
                   .arg("codec floor", -24)
                   .arg(t.floor.wall, 7, 'f', 2)
                   .arg(t.floor.cpu, 7, 'f', 2)
                   .arg(t.floor.cpu / std::max(1e-9, t.floor.wall), 4, 'f', 1)
                   .arg(t.floor.peakKb / 1024, 5)
                   .arg(t.floorDecode, 0, 'f', 2);
    else
        out << "  codec floor skipped (bench_codecfloor absent or failed)\n";
    const bool ours = t.ours.ok;
    if (!isGigapixel(t)) {
        // The quotient is worked out before printTarget looks at whether it was measured, so the
        // lower bound of 1e-9 keeps a failed floor with a wall of 0 from being divided by.
        printTarget("node road <= 1.5x the floor", ours && t.floor.ok, t.ours.wall / std::max(1e-9, t.floor.wall), 1.5,
                    "x");
        if (t.console.ok) {
            printTarget(QString("--cli (process, player files, configuration) <= %1x the floor's wall")
                            .arg(ConsoleFloorWall),
                        t.floor.ok, t.consoleFloorWall, ConsoleFloorWall, "x");
            printTarget(QString("--cli cpu <= %1x the floor's cpu").arg(ConsoleFloorCpu), t.floor.ok,
                        t.consoleFloorCpu, ConsoleFloorCpu, "x");
        }
        // Here the limit is itself a measurement, the peer's wall time, so the gap comes out in
        // seconds.
        printTarget("node road <= the libvips program", ours && t.vips.ok, t.ours.wall, t.vips.wall, "s");
    } else {
        printTarget("node road <= 1.5x vips dzsave of the flat picture", ours && t.dzflat.ok,
                    t.ours.wall / std::max(1e-9, t.dzflat.wall), 1.5, "x");
        // 50000 x 25000 is 1.25 billion pixels and is held to the fixed 1536 MiB; 60000 x 30000 is
        // 1.8 billion and is held to the table's own budget. With a budget of 0 that target reads
        // as not measured.
        if (qint64(t.width) * (t.width / 2) < qint64(1'500'000'000))
            printTarget("peak <= 1.5 GB", ours, t.ours.peakKb / 1024.0, 1536, "MiB");
        else
            printTarget(QString("peak within the budget"), ours && t.budget > 0, t.ours.peakKb / 1024.0, t.budget,
                        "MiB");
        if (t.console.ok) {
            printTarget(QString("--cli <= %1x vips dzsave of the flat picture").arg(ConsoleDzsaveWall), t.dzflat.ok,
                        t.consoleDzflatWall, ConsoleDzsaveWall, "x");
            printTarget(QString("--cli peak <= %1 MiB").arg(ConsolePeakMiB), true, t.console.peakKb / 1024.0,
                        ConsolePeakMiB, "MiB");
        }
    }
    out.flush();
}

QString vipsProgram()
{
    return siblingProgram("vips_noderoad");
}

bool haveTool(const char *name)
{
    // Looks along PATH; findExecutable returns an empty string when no executable of that name is
    // there.
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

void runTour(const QDir &work, int width, int nodes)
{
    // A cube face spans 90 of the 360 degrees the source's width covers, so a quarter of the width
    // keeps about the source's resolution: 8192 gives faces of 2048.
    const int faceSize = width / 4;
    work.mkpath("tour");
    QStringList sources;
    // One picture is encoded and then copied for the other nodes, so they all carry the same work
    // and the rounds differ only in how many nodes are built.
    const QString first = work.filePath("tour/source0.jpg");
    if (!writeSourceJpeg(first, width, width / 2)) {
        out << "could not write the tour source\n";
        return;
    }
    sources << first;
    for (int i = 1; i < nodes; ++i) {
        const QString path = work.filePath(QString("tour/source%1.jpg").arg(i));
        QFile::copy(first, path);
        sources << path;
    }
    // Sources older than any tile written from now on.
    for (const QString &s : std::as_const(sources)) {
        const utimbuf times{time(nullptr) - 60, time(nullptr) - 60};
        utime(QFile::encodeName(s).constData(), &times);
    }
    bool ok = true;
    QElapsedTimer timer;
    timer.start();
    // The work folder must hold no valid tiles in its tour/node folders yet; only then does this
    // round build every node and serve as the base of the percentage below. The next two rounds
    // live on the tiles it leaves, and `ok` gathers failures over all three.
    const int full = rebuildTour(sources, work, faceSize, &ok);
    const double tFull = timer.nsecsElapsed() / 1e9;
    timer.restart();
    const int none = rebuildTour(sources, work, faceSize, &ok);
    const double tNone = timer.nsecsElapsed() / 1e9;
    // One node's source is replaced: newer than its tiles.
    const int changed = nodes / 2;
    {
        // Ahead of the clock by more than the one-second step of utimbuf, so the source cannot tie
        // with tiles just written. The other sources keep their old times and their nodes are
        // skipped.
        const utimbuf times{time(nullptr) + 2, time(nullptr) + 2};
        utime(QFile::encodeName(sources[changed]).constData(), &times);
    }
    timer.restart();
    const int one = rebuildTour(sources, work, faceSize, &ok);
    const double tOne = timer.nsecsElapsed() / 1e9;
    out << QString("\n%1-node tour, %2 x %3 sources, faces %4:%5\n").arg(nodes).arg(width).arg(width / 2).arg(faceSize)
               .arg(ok ? "" : " (a build failed)");
    out << QString("  full build            %1 s, %2 nodes built\n").arg(tFull, 7, 'f', 2).arg(full);
    out << QString("  no-change rebuild     %1 s, %2 nodes built, %3% of the full build\n")
               .arg(tNone, 7, 'f', 3).arg(none).arg(tNone / tFull * 100.0, 0, 'f', 2);
    out << QString("  one source changed    %1 s, %2 node(s) built\n").arg(tOne, 7, 'f', 2).arg(one);
    out.flush();
    // The console tour reads the same sources, and one still carries the time set ahead above.
    // Left so, it could look newer than fresh tiles and be built again in the round where nothing
    // changed.
    if (!consoleProgram.isEmpty()) {
        // Sources older than the console tour's first tiles again.
        for (const QString &s : std::as_const(sources)) {
            const utimbuf times{time(nullptr) - 60, time(nullptr) - 60};
            utime(QFile::encodeName(s).constData(), &times);
        }
        runConsoleTour(consoleProgram, work, sources);
    }
}

bool pinToCores(int count)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return false;
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            cpus.push_back(cpu);
    // The look at the cores takes a fifth of a second and is needed only when there is a choice to
    // make. The list is in rising order, so its last entry plus one gives an array that every
    // listed core can index.
    if (count < int(cpus.size())) {
        const std::vector<qint64> idle = coreIdle(cpus.back() + 1);
        // Stable, so equally idle cores keep their rising order. Gains of 20, 3, 18 and -1 with a
        // count of 2 choose cores 0 and 2.
        std::stable_sort(cpus.begin(), cpus.end(), [&idle](int a, int b) { return idle[size_t(a)] > idle[size_t(b)]; });
    }
    cpu_set_t pinned;
    CPU_ZERO(&pinned);
    // A count above the cores allowed takes them all. A count of 0 leaves the set empty, which the
    // kernel refuses, so the function returns false and the old set stays.
    for (int i = 0; i < count && i < int(cpus.size()); ++i)
        CPU_SET(cpus[size_t(i)], &pinned);
    // Process id 0 means the calling thread. Threads and processes it starts afterwards inherit
    // the set, while threads already running keep theirs, so pinning has to come before the
    // workers are started.
    return sched_setaffinity(0, sizeof(pinned), &pinned) == 0;
}

CorePinning::CorePinning(int count)
{
    // m_ok keeps its default of true and m_saved stays empty, so a count of 0 is a success and the
    // destructor has nothing to put back.
    if (count <= 0)
        return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // The set has to be read before pinToCores narrows it, or the destructor would restore the
    // narrow one. If it cannot be read, no pinning is tried and ok() is false.
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &allowed))
                m_saved.push_back(cpu);
    m_ok = !m_saved.empty() && pinToCores(count);
}

CorePinning::~CorePinning()
{
    // The restoring call again reaches only the calling thread, so the object must end on the
    // thread that made it. Nested objects work: the inner one returns to the outer one's cores.
    if (m_saved.empty())
        return;
    cpu_set_t saved;
    CPU_ZERO(&saved);
    for (int cpu : m_saved)
        CPU_SET(cpu, &saved);
    sched_setaffinity(0, sizeof(saved), &saved);
}

void runLoadTable(const QString &sourcePath, int runs)
{
    std::vector<Measure> bands, one;
    const double loadBefore = loadAverage();
    for (int r = 0; r < runs; ++r) {
        // k = 0 loads in bands, k = 1 with one decoding thread. Both happen within every run, so a
        // drift in the machine's load falls on both lists alike.
        for (int k = 0; k < 2; ++k) {
            // Freed memory the allocator still holds from the last image goes back to the system
            // before the peak is reset; otherwise it would count towards the next load.
            malloc_trim(0);
            resetPeakMemory();
            const double cpu0 = processCpuSeconds();
            QElapsedTimer timer;
            timer.start();
            Measure m;
            {
                // All figures are taken while the image is alive, so freeing it is not timed. The
                // block then frees it before the next round trims the heap.
                FhTiledImage image;
                // The observer does nothing; it is set because its presence alone makes the image
                // decode with one thread.
                if (k == 1)
                    image.setBandObserver([](int) {});
                m.ok = image.load(sourcePath);
                m.wall = timer.nsecsElapsed() / 1e9;
                m.cpu = processCpuSeconds() - cpu0;
                m.peakKb = statusKb("VmHWM:");
            }
            (k == 0 ? bands : one).push_back(m);
        }
        out << QString("run %1: in bands %2 s, one decoding thread %3 s\n").arg(r + 1)
                   .arg(bands.back().wall, 0, 'f', 2).arg(one.back().wall, 0, 'f', 2);
    }
    const Measure b = median(bands);
    const Measure o = median(one);
    out << QString("\nloading the source into a tiled image with its pyramid, median of %1 runs, load %2 -> %3\n")
               .arg(runs).arg(loadBefore, 0, 'f', 1).arg(loadAverage(), 0, 'f', 1);
    for (const auto &[name, m] : {std::pair<const char *, Measure>{"in bands on every core", b},
                                  std::pair<const char *, Measure>{"one decoding thread", o}})
        out << QString("  %1 %2 s wall %3 s cpu  peak %4 MiB%5\n").arg(name, -24).arg(m.wall, 7, 'f', 2)
                   .arg(m.cpu, 7, 'f', 2).arg(m.peakKb / 1024, 5).arg(m.ok ? "" : "  (failed)");
    // The slower time goes on top: 6.0 s with one thread and 1.5 s in bands give 4.00x.
    out << QString("  in bands: %1x the speed of one decoding thread\n").arg(o.wall / std::max(b.wall, 1e-9), 0, 'f', 2);
    out.flush();
}

void runThreadTable(const QDir &work, const QString &sourcePath, int faceSize, const QString &tiles,
                    const QList<int> &counts, int runs)
{
    // One list for each entry of counts, under the same index; each run adds one measure to each
    // list.
    std::vector<std::vector<Measure>> measures(size_t(counts.size()));
    const double loadBefore = loadAverage();
    for (int r = 0; r < runs; ++r) {
        out << QString("run %1:").arg(r + 1);
        for (int i = 0; i < counts.size(); ++i) {
            Stages stages;
            // The stages are required by the call but not reported here; only the measure is kept.
            measures[size_t(i)].push_back(runOursFresh(work, sourcePath, faceSize, tiles, &stages, counts[i]));
            out << QString(" %1 threads %2 s").arg(counts[i]).arg(measures[size_t(i)].back().wall, 0, 'f', 2);
        }
        out << "\n";
        out.flush();
    }
    out << QString("\nour road by threads, median of %1 runs, load %2 -> %3\n")
               .arg(runs).arg(loadBefore, 0, 'f', 1).arg(loadAverage(), 0, 'f', 1);
    // The first count is the base of both speed-ups, so counts must hold at least one entry, and
    // putting another count first changes every figure in those columns.
    const Measure first = median(measures[0]);
    for (int i = 0; i < counts.size(); ++i) {
        const Measure m = median(measures[size_t(i)]);
        if (!m.ok) {
            out << QString("  %1 threads failed\n").arg(counts[i], 2);
            continue;
        }
        // If the first count took 40 s wall and 38 s cpu and this one takes 11 s wall, the line
        // shows 3.64 and 3.45. The second figure leaves out time the first count spent waiting
        // rather than computing.
        out << QString("  %1 threads %2 s wall %3 s cpu  cpu/wall %4  peak %5 MiB  speed-up %6 (wall), %7 "
                       "(first count's cpu / wall)\n")
                   .arg(counts[i], 2)
                   .arg(m.wall, 7, 'f', 2)
                   .arg(m.cpu, 7, 'f', 2)
                   .arg(m.cpu / std::max(1e-9, m.wall), 4, 'f', 1)
                   .arg(m.peakKb / 1024, 5)
                   .arg(first.wall / std::max(1e-9, m.wall), 0, 'f', 2)
                   .arg(first.cpu / std::max(1e-9, m.wall), 0, 'f', 2);
    }
    out.flush();
}

} // namespace NodeRoadBench
