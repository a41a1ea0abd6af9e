/*
 * Draws the synthetic panorama and measures the programs run against it. patternPixel computes one
 * pixel, and patternImage applies it to a tiled image in parallel bands. runTool spawns a program,
 * samples its memory from /proc while it runs and takes its times from wait4. statusKb and
 * resetPeakMemory deal with this process instead: the reset has to come before the work whose peak
 * is then read.
 */
#include "benchtools.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace RemapBench {

namespace {

// Peak resident memory of a running child, from its own memory map. The
// rusage of wait4 cannot be used: a spawned child shares this process's
// memory until its exec, and Linux keeps that peak as the child's.
long childPeakKb(pid_t pid)
{
    QFile f(QString("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmHWM: 123456 kB" loses its six-character key, is trimmed and split at the
    // space, giving 123456. A child without such a line falls through to 0, which leaves runTool's
    // running maximum unchanged.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

} // namespace

// Smooth colour waves, a fine texture, sharp-edged checks and a grid every
// ten degrees: enough structure that a wrong orientation or a blurred filter
// shows in the comparison.
void patternPixel(int x, int y, int w, int h, unsigned char *rgb)
{
    // Samples sit at pixel centres: with w = 8 the first column lies at -0.875 pi and the last at
    // +0.875 pi, symmetric about zero.
    const double lon = (x + 0.5) / w * 2.0 * M_PI - M_PI;
    const double lat = M_PI / 2 - (y + 0.5) / h * M_PI;
    double r = 0.5 + 0.35 * std::sin(lon * 4.0) * std::cos(lat * 3.0);
    double g = 0.5 + 0.3 * std::sin(x * 0.021 + y * 0.013) * std::cos(y * 0.017);
    double b = (((x >> 6) ^ (y >> 6)) & 1) ? 0.8 : 0.25;
    const double degLon = (lon * 180.0 / M_PI) + 180.0, degLat = lat * 180.0 / M_PI + 90.0;
    const double lineWidth = 3.0 * 360.0 / w;
    if (std::fmod(degLon, 10.0) < lineWidth || std::fmod(degLat, 10.0) < lineWidth)
        r = g = b = 0.08;
    rgb[0] = (unsigned char)(std::clamp(r, 0.0, 1.0) * 255.0 + 0.5);
    rgb[1] = (unsigned char)(std::clamp(g, 0.0, 1.0) * 255.0 + 0.5);
    rgb[2] = (unsigned char)(std::clamp(b, 0.0, 1.0) * 255.0 + 0.5);
}

FhTiledImageSPtr patternImage(int w, int h, int noise)
{
    FhTiledImageSPtr image(new FhTiledImage());
    if (!image->create(w, h, 1, FhColorF(0, 0, 0, 1)))
        return FhTiledImageSPtr();
    QList<int> bands;
    for (int y = 0; y < h; y += 512)
        bands.append(y);
    // Each band is drawn by one worker, so no pixel is written twice. h = 1300 gives bands at 0,
    // 512 and 1024, the last with 276 rows.
    QtConcurrent::blockingMap(bands, [&](int y0) {
        image->lockRowTiles(y0);
        for (int y = y0; y < std::min(h, y0 + 512); ++y)
            for (int x = 0; x < w; ++x) {
                uchar *p = image->pixelPointer(x, y, true);
                patternPixel(x, y, w, h, p);
                if (noise > 0) {
                    // The grain hashes x and y alone, so the order of the threads cannot change
                    // the picture. With noise = 10, k % 21 - 10 runs from -10 to 10.
                    quint32 k = quint32(x) * 0x9E3779B1u ^ quint32(y) * 0x85EBCA77u;
                    for (int c = 0; c < 3; ++c) {
                        k ^= k >> 15;
                        k *= 0x2C1B3C6Du;
                        k ^= k >> 12;
                        const int v = int(p[c]) + int(k % quint32(2 * noise + 1)) - noise;
                        p[c] = uchar(std::clamp(v, 0, 255));
                    }
                }
                p[3] = 255;
            }
        image->releaseRowTiles(y0);
    });
    image->setLoadState(FhImage::LoadComplete);
    return image;
}

QString ptoFile(const QString &title, int srcW, int srcH, const QString &source, int outW, int outH, double hfov,
                const std::vector<std::pair<double, double>> &views)
{
    QString text;
    QTextStream s(&text);
    s << "# " << title << "\n";
    s << "p f0 w" << outW << " h" << outH << " v" << hfov << " E0 R0 n\"TIFF_m c:NONE\"\n";
    s << "m g1 i0\n";
    // The source is turned against the view, hence the minus signs: a view at yaw 90 is written as
    // y-90.
    for (const auto &[yaw, pitch] : views)
        s << "i w" << srcW << " h" << srcH << " f4 v360 Ra0 Rb0 Rc0 Rd0 Re0 Eev0 Er1 Eb1 r0 p" << -pitch
          << " y" << -yaw << " TrX0 TrY0 TrZ0 j0 a0 b0 c0 d0 e0 g0 t0 Va1 Vb0 Vc0 Vd0 Vx0 Vy0 Vm5 n\""
          << source << "\"\n";
    return text;
}

RunResult runTool(const QStringList &argv, const QString &logFile)
{
    RunResult result;
    // Owns the text that args points into, so it is filled completely before any pointer is taken
    // and has to outlive the spawn.
    std::vector<QByteArray> bytes;
    for (const QString &a : argv)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char *> args;
    for (QByteArray &b : bytes)
        args.push_back(b.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray log = QFile::encodeName(logFile);
    posix_spawn_file_actions_addopen(&actions, 1, log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return result;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    struct rusage usage {};
    long peakKb = 0;
    // wait4 returns 0 while the child runs and fills usage when it reaps it. Memory has to be
    // sampled inside the loop, because the child's /proc entry is gone afterwards.
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        peakKb = std::max(peakKb, childPeakKb(pid));
        usleep(5000);
    }
    result.wallSeconds = timer.nsecsElapsed() / 1e9;
    result.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec
                        + usage.ru_stime.tv_usec / 1e6;
    result.systemSeconds = usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    result.peakKb = peakKb;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

long statusKb(const char *key)
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The key has to include its colon: its whole length is cut off, and what is left must start
    // with the number.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return 0;
}

void resetPeakMemory()
{
    QFile f("/proc/self/clear_refs");
    // Writing 5 sets VmHWM back to the current resident size. If the file cannot be opened, the
    // old peak simply stays.
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace RemapBench
