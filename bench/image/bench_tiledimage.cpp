// image_bench_tiled [width height budgetMiB threads]
// Fills an 8-bit tiled image, builds its pyramid and samples it through the
// default resampling filter, printing megapixels per second and memory.

#include "fhintbox.h"
#include "fhsystem.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

// Times three phases on one tiled image: filling it, building its pyramid and sampling it at half
// size. Each phase starts its own UsageMonitor, resets g_cpuStart and starts a timer, then hands
// the results to report. The order matters, because the later phases work on the pixels the fill
// wrote, and all three share the one tile cache, whose budget is set before the image is created.
long peakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB. It is the high-water mark of the whole process, so a later
    // phase also shows the peak of an earlier one.
    return usage.ru_maxrss / 1024;
}

// Highest tile memory seen while a phase runs, polled every millisecond;
// with trim set it also trims the cache, as the caller of worker jobs does.
struct UsageMonitor
{
    // Both atomics stand before the thread because members are initialised in this order and the
    // thread starts reading them at once.
    std::atomic<bool> stop{false};
    std::atomic<int> peak{0};
    std::thread thread;
    explicit UsageMonitor(bool trim = false)
        : thread([this, trim] {
            while (!stop.load()) {
                if (trim)
                    FhTileCache::instance().trim();
                // Only this thread writes peak, so a separate load and store lose no update.
                peak.store(std::max(peak.load(), FhTileCache::instance().usedMemory()));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        })
    {
    }
    // Call it once for each monitor: the thread has to be joined before the monitor is destroyed,
    // and the join makes the peak final.
    int finish()
    {
        stop.store(true);
        thread.join();
        return peak.load();
    }
};

// Blocks until every thread is done, which is what lets the threads hold fn by reference; t is
// copied because the loop goes on changing it.
template<typename Fn>
void parallel(int threads, Fn fn)
{
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&fn, t] { fn(t); });
    for (auto &p : pool)
        p.join();
}

// User plus system time of all threads together, so over a phase it can grow faster than wall
// time.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double g_cpuStart = 0;

// Cores busy is CPU time over wall time: 8 CPU seconds in 2000 ms print as 4.0. A phase shorter
// than a millisecond prints zero rates instead of dividing by zero.
void report(const char *phase, double megapixels, qint64 ms, int peakUnits)
{
    const double cpu = cpuSeconds() - g_cpuStart;
    std::printf("%-8s %7.1f MP in %6lld ms = %7.1f MP/s  cores busy %4.1f  peak tiles %4d MiB  peak RSS %5ld MiB\n",
                phase, megapixels, static_cast<long long>(ms), ms > 0 ? megapixels * 1000.0 / double(ms) : 0.0,
                ms > 0 ? cpu * 1000.0 / double(ms) : 0.0, peakUnits, peakRssMiB());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int width = args.size() > 1 ? args[1].toInt() : 16384;
    const int height = args.size() > 2 ? args[2].toInt() : 8192;
    const int budget = args.size() > 3 ? args[3].toInt() : 256;
    const int threads = args.size() > 4 ? args[4].toInt() : idealThreadCount();

    QTemporaryDir dir;
    FhTileCache &cache = FhTileCache::instance();
    cache.reopenSwapFileForTesting(dir.filePath(QStringLiteral("fhimage_temp.%1_XXXXXXXXX").arg(getpid())));
    cache.setTileMemoryHint(budget);
    // Four bytes a pixel: the default 16384 x 8192 picture takes 512 MiB, twice the default
    // budget.
    std::printf("image %d x %d 8-bit (%.0f MiB), tile budget %d MiB, %d threads\n", width, height,
                double(width) * height * 4 / 1048576.0, budget, threads);

    FhTiledImage image;
    image.create(width, height, 1, FhColorF());
    const double mp = double(width) * height / 1e6;

    // Fill: tile rows handed out to the threads.
    {
        UsageMonitor monitor;
        QElapsedTimer timer;
        g_cpuStart = cpuSeconds();
        timer.start();
        std::atomic<int> nextRow{0};
        const int tileRows = image.tilesDown();
        parallel(threads, [&](int) {
            // fetch_add gives each tile row to exactly one thread, so no two threads write the
            // same tile.
            for (int r = nextRow.fetch_add(1); r < tileRows; r = nextRow.fetch_add(1)) {
                const int y0 = r * 512;
                const int y1 = std::min(height, y0 + 512);
                for (int c = 0; c < image.tilesAcross(); ++c) {
                    const int x0 = c * 512;
                    const int x1 = std::min(width, x0 + 512);
                    // The tile stays locked while its rows are written through raw pointers, and
                    // is released before the cache is trimmed.
                    image.lockTile(x0, y0);
                    for (int y = y0; y < y1; ++y) {
                        uchar *p = image.pixelPointer(x0, y, true);
                        for (int x = x0; x < x1; ++x, p += 4) {
                            p[0] = uchar(x);
                            p[1] = uchar(y);
                            p[2] = uchar(x ^ y);
                            p[3] = 255;
                        }
                    }
                    image.releaseTile(x0, y0);
                    image.trimTileCache();
                }
            }
        });
        report("fill", mp, timer.elapsed(), monitor.finish());
    }

    // Pyramid on every core, trimmed by the caller between polls.
    {
        UsageMonitor monitor;
        QElapsedTimer timer;
        g_cpuStart = cpuSeconds();
        timer.start();
        image.buildPyramid();
        report("pyramid", mp, timer.elapsed(), monitor.finish());
    }

    // Filtered sampling at every second pixel, each thread walking its rows
    // with a locked tile window, as a remapper does.
    {
        // The sampling threads do not trim the cache themselves, so the monitor does it.
        UsageMonitor monitor(true);
        ResamplingKernel kernel = nullptr;
        float support = 0;
        resamplingFilter(currentResamplingFilter(), &kernel, &support);
        const int outW = width / 2;
        const int outH = height / 2;
        // The window is 2n taps wide, and the weight arrays of 10 hold it up to a support of 5.
        const int n = int(std::ceil(support));
        QElapsedTimer timer;
        g_cpuStart = cpuSeconds();
        timer.start();
        std::atomic<int> nextRow{0};
        std::atomic<quint64> checksum{0};
        parallel(threads, [&](int) {
            float wx[10], wy[10];
            FhIntBox locked;
            quint64 sum = 0;
            // Bands of 64 output rows keep a thread's window on few tiles.
            for (int band = nextRow.fetch_add(64); band < outH; band = nextRow.fetch_add(64)) {
                for (int oy = band; oy < std::min(outH, band + 64); ++oy) {
                    // The half puts the sample midway between two source rows. With a support of
                    // 3, oy = 3 gives sy = 6.5 and y0 = 4, so the taps are rows 4 to 9; oy = 0
                    // starts at row -2, outside the image.
                    const float sy = oy * 2.0f + 0.5f;
                    const int y0 = int(std::ceil(sy)) - n;
                    for (int i = 0; i < 2 * n; ++i)
                        wy[i] = kernel(sy - float(y0 + i), support);
                    for (int ox = 0; ox < outW; ++ox) {
                        const float sx = ox * 2.0f + 0.5f;
                        const int x0 = int(std::ceil(sx)) - n;
                        for (int i = 0; i < 2 * n; ++i)
                            wx[i] = kernel(sx - float(x0 + i), support);
                        const FhColorF c = image.sampleSeparable(x0, y0, 2 * n, 2 * n, wx, wy, false, &locked);
                        // Using the result keeps the sampling from being optimised away. Integer
                        // sums also come out the same however the bands fall to the threads.
                        sum += quint64(c.r * 255.0f);
                    }
                }
            }
            // The window is carried from one sample to the next, so the last one is still set here
            // and is moved to an empty box before the thread ends.
            image.moveLockedRect(locked, FhIntBox());
            checksum.fetch_add(sum);
        });
        // Counts output pixels, a quarter of the picture's.
        report("sample", double(outW) * outH / 1e6, timer.elapsed(), monitor.finish());
        std::printf("sample checksum %llu\n", static_cast<unsigned long long>(checksum.load()));
    }
    std::printf("swap file used %.0f MiB, write failures %s\n", cache.swapEnd() / 1048576.0,
                cache.swapWriteFailed() ? "yes" : "no");
    return 0;
}
