#pragma once
// What the node road benchmark reports: the table of one source size with
// its targets, the tour rebuilds, and the load and thread tables, with the
// tools and cores they look for.

#include "noderoads.h"

#include <QDir>
#include <QList>
#include <QString>

#include <vector>

namespace NodeRoadBench {

struct RoadTable
{
    int width = 0;
    int faceSize = 0;
    int tileCount = 0;
    qint64 tileBytes = 0;
    Stages stages;
    Measure ours, nona, vips, floor, console, dzflat, otherBuild;
    double floorDecode = 0;
    // The console's whole process against the floor, run by run (the median
    // of the pairs, so a change of the machine's load falls on both), and
    // its wall against `vips dzsave` of the flat picture the same way.
    double consoleFloorWall = 0, consoleFloorCpu = 0;
    double consoleDzflatWall = 0;
    // The cores every process of the table was kept on (0: all there are).
    int cores = 0;
    int budget = 0;
    double loadBefore = 0, loadAfter = 0;
    int hugeBefore = -1, hugeAfter = -1;
    QString format = QStringLiteral("JPEG");
};

// A gigapixel source: the targets are the flat picture's `vips dzsave` and
// peak memory, not the floor alone.
bool isGigapixel(const RoadTable &t);

void printTable(const RoadTable &t, int runs);

// The console's figures of every table beside their peers and targets, one
// line a source and core count.
void printConsoleSummary(const std::vector<RoadTable> &tables);

// The median over the runs of a's value over b's (runs where both are ok).
double pairedRatio(const std::vector<Measure> &a, const std::vector<Measure> &b, double Measure::*value);

// The program beside this benchmark, else from the path; empty when absent.
QString vipsProgram();

bool haveTool(const char *name);

void runTour(const QDir &work, int width, int nodes);

// Keeps this process on `count` of the cores it may use, so the program
// sizes its threads by them (as under taskset): the most idle ones, as the
// machine may be shared with other work.
bool pinToCores(int count);

// This process (and so every road it starts) kept on `count` of its cores, as
// pinToCores, for the scope's length; the cores it had come back at its end.
// A count of 0 leaves it on all of them.
class CorePinning
{
public:
    explicit CorePinning(int count);
    ~CorePinning();
    CorePinning(const CorePinning &) = delete;
    CorePinning &operator=(const CorePinning &) = delete;
    bool ok() const { return m_ok; }

private:
    std::vector<int> m_saved;
    bool m_ok = true;
};

// The source loaded into a tiled image with its pyramid (the whole-source
// road's load), band by band on every core and, as a band observer asks,
// with one decoding thread; in this process, the two in turn.
void runLoadTable(const QString &sourcePath, int runs);

// Our road alone at each thread count (a fresh process pinned to that many
// cores), the counts taking turns in every run; the speed-up of each over the
// first count, by wall time and by the first count's cpu time.
void runThreadTable(const QDir &work, const QString &sourcePath, int faceSize, const QString &tiles,
                    const QList<int> &counts, int runs);

} // namespace NodeRoadBench
