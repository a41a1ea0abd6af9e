#pragma once
// Helpers shared by the remap benchmarks: the synthetic panorama pattern
// and a tiled image of it, the project file of the nona reference, running a
// reference tool with its wall time, cpu time and peak memory, and this
// process's own peak memory.

#include "fhtiledimage.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace RemapBench {

// RGB of pixel (x, y) of a w x h equirectangular pattern.
void patternPixel(int x, int y, int w, int h, unsigned char *rgb);
// An opaque 8-bit tiled w x h image of the pattern, filled band by band on
// all cores, with a fixed pseudo-random grain of +-noise levels on every
// channel (so a JPEG of it compresses like a photograph); null when it
// cannot be created.
FhTiledImageSPtr patternImage(int w, int h, int noise = 0);

// A nona project: the equirectangular source seen as one w x h rectilinear
// output of the given field of view per (yaw, pitch) view, in degrees.
QString ptoFile(const QString &title, int srcW, int srcH, const QString &source, int outW, int outH, double hfov,
                const std::vector<std::pair<double, double>> &views);

struct RunResult
{
    bool ok = false;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    // The part of it spent in the system (faulting in fresh pages, files).
    double systemSeconds = 0.0;
    long peakKb = 0;
};

// Runs argv[0] from the path with its output in logFile.
RunResult runTool(const QStringList &argv, const QString &logFile);
// A value in kB from this process's /proc status ("VmHWM:", "VmRSS:").
long statusKb(const char *key);
// Starts a new peak-memory window for this process.
void resetPeakMemory();

} // namespace RemapBench
