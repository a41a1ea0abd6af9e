#pragma once
// The roads the node road benchmark times, each from a source file to its
// cube faces and tile levels: ours (in this process or a fresh one), nona +
// vips dzsave, the libvips program, the console mode, the codec floor and
// vips dzsave of the flat picture; with the measure of a run, the sources
// they read and the options every road follows.

#include "hlvpanorama.h"
#include "imagetiling.h"

#include <QDir>
#include <QTextStream>

#include <vector>

namespace NodeRoadBench {

extern QTextStream out;

struct Measure
{
    bool ok = false;
    double wall = 0.0;
    double cpu = 0.0;
    // Of the cpu, the system's (0 where not measured).
    double system = 0.0;
    long peakKb = 0;
};

double processCpuSeconds();

double loadAverage();
// The memory the system holds free in whole huge pages, in MiB (-1: unknown):
// where it has none, fresh buffers fault in small pages and cost more.
int freeHugePagesMiB();

// Medians of each figure over the runs (a failed run fails the road).
Measure median(std::vector<Measure> runs);

bool writeSourceJpeg(const QString &path, int w, int h);

// The same pattern and grain written a band of rows at a time, for sources
// too large to hold (a gigapixel picture would take 4 GB as a tiled image):
// each band is drawn on every core, then handed to libjpeg-turbo (or, for a
// name ending in .tif, to libtiff as LZW strips of 512 rows). The pattern's
// waves are products of a column's and a row's term (sin(a + b) taken
// apart), kept in tables, so a gigapixel source is written in seconds.
bool writeLargeSource(const QString &path, int w, int h);

int countFiles(const QString &folder, qint64 *bytes = nullptr);

// Every road cuts the same tile set: 510-pixel tiles with an overlap of 1 at
// JPEG quality 85, every level of the faces.
TilePlan roadPlan(int faceSize, const QString &tiles);

void quietDebug(QtMsgType type, const QMessageLogContext &, const QString &message);

struct Stages
{
    double load = 0, faces = 0, tiles = 0;
    double loadCpu = 0, facesCpu = 0, tilesCpu = 0;
    int earlyTiles = 0;
    long facesPeakKb = 0;
};

// The road before the faces were rendered from the file in bands: the
// whole source decoded with its pyramid, then the faces (--whole-source).
extern bool wholeSource;

// The streamed road without its first-level tiles written beside it (--no-feed).
extern bool noFeed;

// The program timed in console mode (--cli); empty: not timed.
extern QString consoleProgram;

// The tile budget in MiB our road runs with (0: the library's default), as
// the Settings window stores it.
extern int budgetMiB;

// This benchmark of another build folder (another compiler), whose road runs
// beside ours in every run (--other-build); empty: none.
extern QString otherBuildProgram;

extern QString otherBuildCompiler;

// Our node road: read, cube faces, every tile level.
Measure runOurs(const QString &sourcePath, int faceSize, const QString &tiles, Stages *stages);

// Our road once in a fresh process of this program, as the peers run: its
// peak memory is the process's (no memory kept from the runs before), its
// wall and cpu time the road's own, written by the child to a result file.
Measure runOursFresh(const QDir &work, const QString &sourcePath, int faceSize, const QString &tiles,
                     Stages *stages, int threads = 0, const QString &program = QString());

// The child's side of runOursFresh.
int childRoad(const QString &sourcePath, int faceSize, const QString &tiles, const QString &resultFile);

Measure runNonaDzsave(const QDir &work, const QString &sourcePath, int srcW, int srcH, int faceSize);

Measure runVipsProgram(const QString &program, const QDir &work, const QString &sourcePath, int faceSize);

// The whole program in console mode: a one-node template with an HTML5
// output of 510-pixel tiles at quality 85 (faces of a quarter of the width,
// levels halved down to one tile), filled with the source. With a budget,
// the program's settings (a folder of their own) hold it as the Settings
// window stores it.
Measure runConsole(const QString &program, const QDir &work, const QString &sourcePath, int budget);

// ---- the floor: bench_codecfloor, the program's codecs alone ----

// The program beside this benchmark, else from the path; empty when absent.
QString siblingProgram(const char *name);

// The source decoded once and exactly the tour's tiles encoded and written
// from its pixels as they come, on every core, in a fresh process.
Measure runFloor(const QDir &work, const QString &sourcePath, int faceSize, double *decodeWall);

// `vips dzsave` of the flat picture: decode, pyramid and encode of the
// source itself (no reprojection), the same tile size, overlap and quality.
Measure runDzsaveFlat(const QDir &work, const QString &sourcePath);

} // namespace NodeRoadBench
