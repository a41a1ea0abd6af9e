#pragma once
// Helpers shared by the remap benchmarks: the synthetic panorama pattern,
// running a reference tool with its wall time, cpu time and peak memory,
// and this process's own peak memory.

#include <QString>
#include <QStringList>

namespace RemapBench {

// RGB of pixel (x, y) of a w x h equirectangular pattern.
void patternPixel(int x, int y, int w, int h, unsigned char *rgb);

struct RunResult
{
    bool ok = false;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    long peakKb = 0;
};

// Runs argv[0] from the path with its output in logFile.
RunResult runTool(const QStringList &argv, const QString &logFile);
// A value in kB from this process's /proc status ("VmHWM:", "VmRSS:").
long statusKb(const char *key);
// Starts a new peak-memory window for this process.
void resetPeakMemory();

} // namespace RemapBench
