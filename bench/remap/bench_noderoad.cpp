// Node road benchmark: a generated JPEG equirectangular (8192 x 4096 and
// 16384 x 8192 by default, smooth waves, noise and sharp edges) turned into
// six cube faces (a quarter of the width) while it is decoded in bands and
// cut into every tile level (510 + overlap 1, JPEG quality 85), the tiles
// written beside the remapping as the faces fill in (--no-feed: tiled
// afterwards; --whole-source: the source loaded whole with its pyramid
// first); several runs of each road, median wall time, cpu time and peak
// memory. Beside it, in the same run and
// on the same file: nona (hugin-tools) for the faces plus `vips dzsave`
// (libvips-tools) for each face's pyramid; vips_noderoad, the same road as
// one in-process libvips program (built next to this benchmark when
// libvips-dev is present); `vips dzsave` of the flat picture (decode, pyramid,
// encode, no reprojection); and the codec floor (bench_codecfloor: the
// program's decoder and tile encoder on every core, the same tiles from the
// source's pixels as they come, nothing else), to which every road is
// reported as a ratio. Then gigapixel sources (1 and 2 by default, written
// band by band), our road at the tile budget (--budget, 2000 MiB) beside
// `vips dzsave` of the flat picture and the floor, with each target met or
// its gap (with --gigapixel-format tif, the gigapixel sources are LZW TIFFs
// of 512-row strips, read a few bands ahead of the faces). Peers that are absent are skipped. Then the tour rebuilds: a no-change rebuild of a 20-node tour
// and a rebuild after one node's source changed. With --cli, the console
// mode of the program (`halvora --cli -t template source.jpg`, one node, an
// HTML5 output with the same tiles) is timed as a whole process beside them,
// and the same tour is built three times as a project of the program
// (`halvora --cli tour.hlvr`), the rebuilt nodes read from the tile times.
// With --threads 1,8, our road alone at each thread count instead, pinned to
// that many cores (the most idle: the machine may be shared), with the
// speed-up over the first count. With --loads, the source loaded into a
// tiled image band by band on every core beside the one-thread decode. With
// --cores 13,2, every road of each source runs kept on 13 cores, then on 2
// (the most idle ones, as under taskset), a table each, and with --cli a last
// summary gives the console's wall and cpu against the floor's and, on a
// gigapixel source, against `vips dzsave` of the flat picture, with their
// peaks, ratios and targets.

#include "noderoads.h"
#include "noderoadtables.h"
#include "fhtilecache.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <tiffio.h>
#include <vector>

using namespace NodeRoadBench;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Node road (JPEG to cube faces to tile levels) beside nona + vips dzsave, "
                                     "an in-process libvips program and the libjpeg-turbo floor.");
    parser.addHelpOption();
    parser.addOption({"widths", "Source widths, comma separated (height is half, faces a quarter).", "pixels",
                      "8192,16384"});
    parser.addOption({"runs", "Runs of each road per size.", "count", "5"});
    parser.addOption({"workdir", "Folder for the sources, the tiles and the peers' files.", "path",
                      QDir::tempPath() + "/halvora_noderoad_bench"});
    parser.addOption({"no-reference", "Skip nona + vips dzsave and the libvips program."});
    parser.addOption({"no-nona", "Skip nona + vips dzsave alone (minutes at 16K on a busy machine)."});
    parser.addOption({"ours-only", "Only our road (for example under taskset -c 0 for the one-core time)."});
    parser.addOption({"tour-nodes", "Nodes of the rebuild tour (0: no tour).", "count", "20"});
    parser.addOption({"tour-width", "Source width of each tour node.", "pixels", "4096"});
    parser.addOption({"whole-source", "Our road as it was: the whole source decoded with its pyramid, then the "
                                      "faces (instead of the faces rendered from the file in bands)."});
    parser.addOption({"in-process", "Our road in this process, one run after the other (else each run in a fresh "
                                    "process of this program, as the peers run)."});
    QCommandLineOption childOption("child-road", "", "source");
    childOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(childOption);
    for (const char *name : {"child-face", "child-tiles", "child-result"}) {
        QCommandLineOption child(name, "", "value");
        child.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(child);
    }
    parser.addOption({"no-feed", "The streamed road without the first level's tiles written while the faces are "
                                 "rendered (all levels tiled afterwards)."});
    parser.addOption({"threads", "Our road alone at these thread counts, comma separated (each run pinned to that "
                                 "many cores, the most idle ones, as under taskset), with the speed-up over the "
                                 "first count; instead of the roads' table.",
                      "counts"});
    QCommandLineOption childThreads("child-threads", "", "count");
    childThreads.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(childThreads);
    QCommandLineOption childBudget("child-budget", "", "MiB");
    childBudget.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(childBudget);
    parser.addOption({"gigapixels", "Gigapixel sources after the widths, comma separated (0: none); each beside "
                                    "`vips dzsave` of the flat picture and the floor, at the --budget.",
                      "gigapixels", "1,2"});
    parser.addOption({"budget", "Tile budget of our road on the gigapixel sources, in MiB, as the Settings window "
                                "stores it.",
                      "MiB", "2000"});
    parser.addOption({"gigapixel-runs", "Runs of each road per gigapixel source.", "count", "1"});
    parser.addOption({"gigapixel-format", "File format of the gigapixel sources: jpg, or tif (LZW strips of 512 "
                                          "rows).",
                      "format", "jpg"});
    parser.addOption({"other-build", "bench_noderoad of another build folder (another compiler): its road runs "
                                     "beside ours in every run, in paired turns.",
                      "program"});
    QCommandLineOption compilerOption("compiler", "");
    compilerOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(compilerOption);
    parser.addOption({"cli", "Also time this program in console mode on a one-node tour of each source.", "halvora"});
    parser.addOption({"cores", "Every road of each source kept on each of these core counts in turn, comma separated "
                               "(the most idle cores, as under taskset), a table each; with --cli a last summary "
                               "gives the console's figures at each count beside its peers.",
                      "counts"});
    parser.addOption({"keep", "Keep the files in the work folder; sources already there are used again."});
    parser.addOption({"loads", "Time loading each source into a tiled image, band by band on every core and with "
                               "one decoding thread, instead of the roads' table."});
    parser.addOption({"verbose", "Show the library's debug lines (stage times)."});
    parser.process(app);
    if (!parser.isSet("verbose"))
        qInstallMessageHandler(quietDebug);
    const int runs = std::max(1, parser.value("runs").toInt());
    wholeSource = parser.isSet("whole-source");
    noFeed = parser.isSet("no-feed");
    if (parser.isSet("child-threads") && !pinToCores(parser.value("child-threads").toInt()))
        return 1;
    if (parser.isSet("compiler")) {
        out << HALVORA_BENCH_COMPILER << "\n";
        return 0;
    }
    otherBuildProgram = parser.value("other-build");
    if (!otherBuildProgram.isEmpty()) {
        QProcess ask;
        ask.start(otherBuildProgram, {"--compiler"});
        ask.waitForFinished();
        otherBuildCompiler = QString::fromLatin1(ask.readAllStandardOutput()).trimmed();
    }
    if (parser.isSet("child-budget"))
        FhTileCache::instance().setTileMemoryHint(parser.value("child-budget").toInt());
    if (parser.isSet("child-road"))
        return childRoad(parser.value("child-road"), parser.value("child-face").toInt(), parser.value("child-tiles"),
                         parser.value("child-result"));
    const bool inProcess = parser.isSet("in-process");
    consoleProgram = parser.value("cli");
    const bool oursOnly = parser.isSet("ours-only");
    const bool reference = !parser.isSet("no-reference") && !oursOnly;
    const bool keep = parser.isSet("keep");
    QDir work(parser.value("workdir"));
    if (!keep)
        work.removeRecursively();
    work.mkpath(".");

    out << QThread::idealThreadCount() << " threads, tile budget " << FhTileCache::instance().tileMemoryHint()
        << " MiB, load average " << QString::number(loadAverage(), 'f', 1)
        << " (other processes share the cores)\n";
    const bool haveNona = reference && !parser.isSet("no-nona") && haveTool("nona") && haveTool("vips");
    const QString vipsProg = reference ? vipsProgram() : QString();
    if (reference && !haveNona)
        out << "nona or vips not found: nona + vips dzsave skipped\n";
    if (reference && vipsProg.isEmpty())
        out << "vips_noderoad not built (libvips-dev missing): libvips program skipped\n";

    // The sizes in pixels (by width), then the gigapixel sources (2:1, width a
    // multiple of 64), which run at the budget, one at a time.
    struct Case
    {
        int width;
        bool gigapixel;
    };
    std::vector<Case> cases;
    for (const QString &w : parser.value("widths").split(',', Qt::SkipEmptyParts))
        cases.push_back({w.toInt(), false});
    for (const QString &g : parser.value("gigapixels").split(',', Qt::SkipEmptyParts))
        if (g.toDouble() > 0)
            cases.push_back({int(std::sqrt(2.0 * g.toDouble() * 1e9)) / 64 * 64, true});
    const bool haveVips = reference && haveTool("vips");
    // Each source's roads at each core count asked for (0: on every core).
    QList<int> coreCounts;
    for (const QString &count : parser.value("cores").split(',', Qt::SkipEmptyParts))
        if (count.toInt() > 0)
            coreCounts << count.toInt();
    if (coreCounts.isEmpty())
        coreCounts << 0;
    std::vector<RoadTable> tables;
    for (const Case &c : cases) {
        RoadTable sized;
        sized.width = c.width;
        sized.faceSize = sized.width / 4;
        if (sized.width < 64)
            continue;
        budgetMiB = c.gigapixel ? parser.value("budget").toInt() : 0;
        sized.budget = budgetMiB;
        const int caseRuns = c.gigapixel ? std::max(1, parser.value("gigapixel-runs").toInt()) : runs;
        const bool tiffSource = c.gigapixel && parser.value("gigapixel-format") == QLatin1String("tif");
        if (tiffSource)
            sized.format = QStringLiteral("TIFF");
        const QString sourcePath = work.filePath(QString("source%1.%2").arg(sized.width).arg(tiffSource ? "tif" : "jpg"));
        QElapsedTimer timer;
        timer.start();
        if (keep && QFileInfo::exists(sourcePath)) {
            out << QString("source %1 x %2 kept from an earlier run\n").arg(sized.width).arg(sized.width / 2);
        } else {
            if (!(c.gigapixel ? writeLargeSource(sourcePath, sized.width, sized.width / 2)
                              : writeSourceJpeg(sourcePath, sized.width, sized.width / 2))) {
                out << "could not write the source\n";
                return 1;
            }
            out << QString("source %1 x %2 written in %3 s (%4 MiB)\n").arg(sized.width).arg(sized.width / 2)
                       .arg(timer.nsecsElapsed() / 1e9, 0, 'f', 1).arg(QFileInfo(sourcePath).size() / (1024 * 1024));
        }
        out.flush();
        QList<int> threadCounts;
        for (const QString &c : parser.value("threads").split(',', Qt::SkipEmptyParts))
            if (c.toInt() > 0)
                threadCounts << c.toInt();
        if (parser.isSet("loads")) {
            runLoadTable(sourcePath, runs);
            if (!keep)
                QFile::remove(sourcePath);
            continue;
        }
        if (!threadCounts.isEmpty()) {
            runThreadTable(work, sourcePath, sized.faceSize, work.filePath("ours"), threadCounts, runs);
            if (!keep)
                QFile::remove(sourcePath);
            QDir(work.filePath("ours")).removeRecursively();
            continue;
        }
        for (const int cores : std::as_const(coreCounts)) {
            RoadTable t = sized;
            t.cores = cores;
            // The roads started from here inherit the cores.
            const CorePinning pinning(cores);
            if (!pinning.ok()) {
                out << QString("could not keep the roads on %1 cores\n").arg(cores);
                continue;
            }
            if (cores > 0)
                out << QString("on %1 cores:\n").arg(cores);
            t.loadBefore = loadAverage();
            t.hugeBefore = freeHugePagesMiB();
            std::vector<Measure> ours, nona, vips, floor, console;
            std::vector<double> floorDecode;
            const QString tiles = work.filePath("ours");
            // The roads take turns, so a change of the machine's load falls on all.
            std::vector<Measure> dzflat, otherBuilds;
            for (int r = 0; r < caseRuns; ++r) {
                Stages stages;
                ours.push_back(inProcess ? runOurs(sourcePath, t.faceSize, tiles, &stages)
                                         : runOursFresh(work, sourcePath, t.faceSize, tiles, &stages));
                if (r == 0)
                    t.stages = stages;
                out << QString("run %1: ours %2 s").arg(r + 1).arg(ours.back().wall, 0, 'f', 2);
                if (!otherBuildProgram.isEmpty()) {
                    Stages other;
                    otherBuilds.push_back(runOursFresh(work, sourcePath, t.faceSize, tiles, &other, 0, otherBuildProgram));
                    out << QString(", other build %1 s").arg(otherBuilds.back().wall, 0, 'f', 2);
                }
                if (!oursOnly) {
                    double decode = 0;
                    floor.push_back(runFloor(work, sourcePath, t.faceSize, &decode));
                    floorDecode.push_back(decode);
                    out << QString(", floor %1 s").arg(floor.back().wall, 0, 'f', 2);
                }
                // Right after the floor: the pair of them sees the same load.
                if (!consoleProgram.isEmpty()) {
                    console.push_back(runConsole(consoleProgram, work, sourcePath, budgetMiB));
                    out << QString(", --cli %1 s").arg(console.back().wall, 0, 'f', 2);
                }
                if (haveVips) {
                    dzflat.push_back(runDzsaveFlat(work, sourcePath));
                    out << QString(", vips dzsave flat %1 s").arg(dzflat.back().wall, 0, 'f', 2);
                }
                // nona takes minutes on a gigapixel source and the libvips
                // program holds the whole decoded source (3 GB a gigapixel):
                // neither runs there, on a machine others share.
                if (haveNona && !c.gigapixel) {
                    nona.push_back(runNonaDzsave(work, sourcePath, t.width, t.width / 2, t.faceSize));
                    out << QString(", nona + dzsave %1 s").arg(nona.back().wall, 0, 'f', 2);
                }
                if (!vipsProg.isEmpty() && !c.gigapixel) {
                    vips.push_back(runVipsProgram(vipsProg, work, sourcePath, t.faceSize));
                    out << QString(", libvips %1 s").arg(vips.back().wall, 0, 'f', 2);
                }
                out << "\n";
                out.flush();
            }
            t.tileCount = countFiles(tiles, &t.tileBytes);
            t.ours = median(ours);
            t.nona = median(nona);
            t.vips = median(vips);
            t.floor = median(floor);
            t.console = median(console);
            t.consoleFloorWall = pairedRatio(console, floor, &Measure::wall);
            t.consoleFloorCpu = pairedRatio(console, floor, &Measure::cpu);
            t.consoleDzflatWall = pairedRatio(console, dzflat, &Measure::wall);
            t.dzflat = median(dzflat);
            t.otherBuild = median(otherBuilds);
            std::sort(floorDecode.begin(), floorDecode.end());
            t.floorDecode = floorDecode.empty() ? 0.0 : floorDecode[floorDecode.size() / 2];
            t.loadAfter = loadAverage();
            t.hugeAfter = freeHugePagesMiB();
            printTable(t, caseRuns);
            tables.push_back(t);
            QDir(tiles).removeRecursively();
            QDir(work.filePath("vips")).removeRecursively();
            QDir(work.filePath("vipsprog")).removeRecursively();
            QDir(work.filePath("cli")).removeRecursively();
        }
        if (!keep)
            QFile::remove(sourcePath);
    }

    if (tables.size() > 1) {
        out << "\nsummary (median wall times; each road as a ratio to the codec floor of the same run)\n";
        for (const RoadTable &t : tables)
            printTable(t, isGigapixel(t) ? std::max(1, parser.value("gigapixel-runs").toInt()) : runs);
    }
    printConsoleSummary(tables);

    const int nodes = parser.value("tour-nodes").toInt();
    // The tour is our road alone: it runs with --ours-only as well.
    if (nodes > 0)
        runTour(work, parser.value("tour-width").toInt(), nodes);

    if (!parser.isSet("keep"))
        work.removeRecursively();
    return 0;
}

