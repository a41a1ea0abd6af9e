// Remap benchmark: a synthetic equirectangular source (default 16384 x 8192)
// into six cube faces (default 4096) and into a 1920 x 1080 rectilinear view,
// timed, with peak memory, thread scaling, and beside the reference tools
// nona (hugin-tools) and ffmpeg's v360 filter doing the same cube conversion
// on the same input file; the faces are compared with nona's.

#include "benchtools.h"
#include "fhtiledimage.h"
#include "hlvcubefaces.h"
#include "hlvpanorama.h"
#include "xfmremapchain.h"
#include "xfmremapcontext.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>
#include <QtConcurrent>

#include <atomic>
#include <ctime>

#include <tiffio.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

using namespace RemapBench;

namespace {

// Runs its measurements one after another in main and prints the results through the stream
// declared here. A single source panorama and its pyramid are built first and serve the cube runs,
// the thread scaling and the 1920 x 1080 view, while the filtered faces make a source of their
// own. The six cube faces are allocated once and overwritten by each cube run, and compareFace
// later reads what the last run left in them. The best entry and worker times are kept until the
// reference tools have run, because the speed ratios divide by them.
QTextStream out(stdout);

// ---- the source pattern ------------------------------------------------------

bool writeSourceTiff(const QString &path, int w, int h)
{
    TIFF *tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 64);
    // Holds one band of 64 rows, the same height as a strip, so the whole image never sits in
    // memory a second time. At a width of 16384 that is 16384 * 3 * 64 = 3145728 bytes. The size_t
    // cast keeps the product out of int arithmetic.
    std::vector<uchar> row(size_t(w) * 3 * 64);
    for (int y0 = 0; y0 < h; y0 += 64) {
        const int rows = std::min(64, h - y0);
        QList<int> ys;
        for (int i = 0; i < rows; ++i)
            ys.append(i);
        // Rows of a band are filled in parallel without locks, since row i writes only its own
        // slice of the buffer. With w = 16384, pixel x = 5 of row i = 2 starts at byte (2 * 16384
        // + 5) * 3 = 98319. blockingMap returns only when the whole band is filled, so the writes
        // below see finished rows.
        QtConcurrent::blockingMap(ys, [&](int i) {
            for (int x = 0; x < w; ++x)
                patternPixel(x, y0 + i, w, h, &row[(size_t(i) * w + x) * 3]);
        });
        // Writing stays on this thread and in row order, because one TIFF handle must not be used
        // by several threads at once.
        for (int i = 0; i < rows; ++i)
            if (TIFFWriteScanline(tif, &row[size_t(i) * w * 3], uint32_t(y0 + i), 0) < 0) {
                TIFFClose(tif);
                return false;
            }
    }
    TIFFClose(tif);
    return true;
}

// RGB of a TIFF written by a reference tool, top row first.
bool readTiff(const QString &path, int &w, int &h, std::vector<uint32_t> &pixels)
{
    TIFF *tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return false;
    uint32_t tw = 0, th = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &tw);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &th);
    pixels.resize(size_t(tw) * th);
    // The orientation argument puts the top row first; plain TIFFReadRGBAImage would start at the
    // bottom and compareFace would match the wrong rows. Each pixel comes back packed in a
    // uint32_t, to be taken apart with TIFFGetR, TIFFGetG and TIFFGetB. The sizes are handed out
    // even when the read fails, so callers must test the result first.
    const bool ok = TIFFReadRGBAImageOriented(tif, tw, th, pixels.data(), ORIENTATION_TOPLEFT, 0);
    TIFFClose(tif);
    w = int(tw);
    h = int(th);
    return ok;
}

// Best of the runs: the machine may be shared, and the fastest run is the
// one least disturbed by others.
double best(const std::vector<double> &v)
{
    // The empty case needs its own answer, since min_element would return end() and that must not
    // be dereferenced. The lists in main hold at least one time, because the run count is clamped
    // to 1 or more; a result of 0.0 would end up as a divisor.
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

// ---- our side ----------------------------------------------------------------

// yaw, pitch in degrees of the six faces (front, right, back, left, up, down).
const double faceYaw[6] = {0, 90, 180, -90, 0, 0};
// Read in pairs with faceYaw: entry f becomes view f of cube.pto, is read back as nona's file
// number f and is compared with cube.destinations[f]. Reordering one of these without the others
// would compare different faces.
const double facePitch[6] = {0, 0, 0, 0, 90, -90};

std::array<FhImageSPtr, 6> makeFaces(int size)
{
    std::array<FhImageSPtr, 6> faces;
    for (auto &f : faces) {
        f = FhImageSPtr(new FhTiledImage());
        f->create(size, size, 1, FhColorF(0, 0, 0, 1));
    }
    return faces;
}

// The workers alone on n threads, on the chain the remap entry builds.
double runWorkers(const HlvPanorama &panorama, const XfmRemapParameters &p, int threads,
                  double *cpuSeconds = nullptr)
{
    XfmRemapContext context;
    // The chain is sized from the first destination alone, so the six faces must share one size,
    // as those from makeFaces do.
    assembleRemapChain(context, p, QSize(p.destinations[0]->width(), p.destinations[0]->height()),
                       XfmRemapSource{1, 360.0});
    context.setSourceImage(0, panorama.primaryImage(), true);
    for (int i = 0; i < 6; ++i)
        context.setDestinationImage(i, p.destinations[size_t(i)]);
    // Has to come before the threads start, since they all call processBlocks on this one context
    // and share out the blocks made here.
    context.splitIntoBlocks();
    QElapsedTimer timer;
    // The clock starts after the chain is assembled and the blocks are split, so that setup is not
    // timed. Starting and joining the threads is.
    timer.start();
    std::vector<std::thread> pool;
    std::atomic<qint64> cpuNs{0};
    for (int i = 0; i < threads; ++i)
        pool.emplace_back([&] {
            context.processBlocks();
            timespec ts{};
            // This clock counts the processor time of the calling thread since it began. The
            // threads are new for each call, so the reading is the cost of this run alone and
            // needs no starting value to subtract.
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
            cpuNs += qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
        });
    // The threads hold references to the context and to cpuNs, both locals, so they must all end
    // before this function returns. The CPU sum is also complete only after the last join.
    for (auto &t : pool)
        t.join();
    if (cpuSeconds)
        *cpuSeconds = cpuNs / 1e9;
    return timer.nsecsElapsed() / 1e9;
}

struct Difference
{
    double mean = 0.0;     // mean absolute difference per channel, grey levels
    double over8 = 0.0;    // share of pixels with a channel off by more than 8
    double maxAbs = 0.0;
};

Difference compareFace(FhImage &ours, const std::vector<uint32_t> &ref, int w, int h)
{
    Difference d;
    // A size mismatch is marked by -1 in all three fields, which no real comparison can give. The
    // report then shows -1.00 / -100.00% / -1. The check also keeps the index into ref within its
    // bounds.
    if (ours.width() != w || ours.height() != h)
        return Difference{-1, -1, -1};
    double sum = 0.0;
    long long over = 0, count = 0;
    for (int y = 0; y < h; y += 512) {
        // The loop relies on one lock covering the 512 rows from y on, and releases it with the
        // same y before moving down. A face of 1000 rows takes two bands, 0 to 511 and 512 to 999.
        ours.lockRowTiles(y);
        for (int yy = y; yy < std::min(h, y + 512); ++yy)
            for (int x = 0; x < w; ++x) {
                const uchar *p = ours.pixelPointer(x, yy, false);
                const uint32_t q = ref[size_t(yy) * w + x];
                const int dr = std::abs(int(p[0]) - int(TIFFGetR(q)));
                const int dg = std::abs(int(p[1]) - int(TIFFGetG(q)));
                const int db = std::abs(int(p[2]) - int(TIFFGetB(q)));
                // The sum runs over channels but the count over pixels, hence the 3.0 in the mean
                // below. A pixel off by 3, 0 and 9 adds 12 to the sum, raises the maximum to at
                // least 9 and counts once as over 8.
                sum += dr + dg + db;
                d.maxAbs = std::max(d.maxAbs, double(std::max({dr, dg, db})));
                if (std::max({dr, dg, db}) > 8)
                    ++over;
                ++count;
            }
        ours.releaseRowTiles(y);
    }
    d.mean = sum / (3.0 * count);
    d.over8 = double(over) / count;
    return d;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Remap throughput beside nona and ffmpeg v360.");
    parser.addHelpOption();
    parser.addOption({"width", "Source width (height is half).", "pixels", "16384"});
    parser.addOption({"face", "Cube face edge.", "pixels", "4096"});
    parser.addOption({"runs", "Timed runs of each remap (the best counts).", "n", "3"});
    parser.addOption({"workdir", "Folder for the reference files.", "path",
                      QDir::tempPath() + "/halvora_remap_bench"});
    parser.addOption({"no-reference", "Skip nona and ffmpeg."});
    parser.addOption({"keep", "Keep the files in the work folder."});
    parser.addOption({"profile", "Only run the cube workers on n threads, runs times (for a profiler).", "n"});
    parser.addOption({"filtered-width", "Source width of the filtered single faces (height is half).", "pixels", "4096"});
    parser.addOption({"filtered-face", "Edge of the filtered single faces.", "pixels", "1024"});
    parser.process(app);
    const int srcW = parser.value("width").toInt();
    const int srcH = srcW / 2;
    const int faceSize = parser.value("face").toInt();
    const int runs = std::max(1, parser.value("runs").toInt());
    const bool references = !parser.isSet("no-reference");
    QDir work(parser.value("workdir"));
    work.mkpath(".");
    const int cores = QThread::idealThreadCount();
    // The leading 6.0 makes the whole product a double, so large face sizes cannot overflow int.
    // Faces of 4096 give 100663296 pixels, and a run of 0.5 s then prints as 201 MP/s.
    const double facePixels = 6.0 * faceSize * faceSize;

    out << "source " << srcW << " x " << srcH << ", faces " << faceSize << ", " << cores << " threads\n";
    QElapsedTimer timer;
    timer.start();
    HlvPanorama panorama;
    panorama.setPanoramaType(1);
    const FhTiledImageSPtr source = patternImage(srcW, srcH);
    if (!source) {
        out << "the source image could not be created\n";
        return 1;
    }
    panorama.setPrimaryImage(source);
    out << "source generated in " << timer.elapsed() << " ms\n";
    // A node's panorama always carries its level pyramid; the remap picks
    // its source level from it.
    timer.restart();
    // Built outside the timed runs, so its cost shows only in its own line.
    panorama.primaryImage()->buildPyramid();
    out << "source pyramid built in " << timer.elapsed() << " ms\n";
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) > 0)
        out << QString("load average before the runs: %1 (other processes share the cores)\n").arg(load[0], 0, 'f', 1);
    out.flush();

    // ---- cube faces through the remap entry ----
    XfmRemapParameters cube(2);
    cube.fov = 90;
    cube.destinations = makeFaces(faceSize);
    // Profiling ends the program after these runs, so the samples are not mixed with the other
    // measurements. As a check of the last figure, 2 s of CPU time over 100663296 pixels prints as
    // 19.9 ns per pixel.
    if (parser.isSet("profile")) {
        const int n = parser.value("profile").toInt();
        for (int r = 0; r < runs; ++r) {
            double cpu = 0.0;
            const double t = runWorkers(panorama, cube, n, &cpu);
            out << QString("workers on %1 threads: %2 s, %3 MP/s, %4 ns cpu per pixel\n").arg(n).arg(t, 0, 'f', 3)
                       .arg(facePixels / t / 1e6, 0, 'f', 1).arg(cpu / facePixels * 1e9, 0, 'f', 1);
        }
        return 0;
    }
    std::vector<double> entryTimes, workerTimes;
    long peakKb = 0;
    for (int r = 0; r < runs; ++r) {
        // VmHWM is the kernel's high-water mark of resident memory for the process. Without a
        // reset before each run it would still hold the peak from generating the source and its
        // pyramid.
        resetPeakMemory();
        timer.restart();
        const int result = panorama.remapPanorama(FhProgressSPtr(), cube);
        entryTimes.push_back(timer.nsecsElapsed() / 1e9);
        peakKb = std::max(peakKb, statusKb("VmHWM:"));
        if (result != 0) {
            out << "remap failed: " << result << "\n";
            return 1;
        }
    }
    for (int r = 0; r < runs; ++r)
        workerTimes.push_back(runWorkers(panorama, cube, cores));
    const double tEntry = best(entryTimes), tWorkers = best(workerTimes);
    out << QString("cube, remap entry (with face pyramids): %1 s, %2 MP/s\n")
               .arg(tEntry, 0, 'f', 3).arg(facePixels / tEntry / 1e6, 0, 'f', 0);
    out << QString("cube, workers only:                     %1 s, %2 MP/s\n")
               .arg(tWorkers, 0, 'f', 3).arg(facePixels / tWorkers / 1e6, 0, 'f', 0);
    out << QString("peak resident memory during the cube remap: %1 MB\n").arg(peakKb / 1024);

    out << "thread scaling (workers only):\n";
    double t1 = 0.0;
    for (int n = 1; n <= cores; n *= 2) {
        std::vector<double> times, cpuTimes;
        for (int r = 0; r < runs; ++r) {
            double cpu = 0.0;
            times.push_back(runWorkers(panorama, cube, n, &cpu));
            cpuTimes.push_back(cpu);
        }
        // The best wall time and the best CPU time are picked separately, so one printed line may
        // combine two different runs. The first pass has n = 1 and sets t1, which later passes
        // need for the speed-up: 4 s on one thread against 0.8 s gives 5.00.
        const double t = best(times);
        const double cpu = best(cpuTimes);
        if (n == 1)
            t1 = t;
        out << QString("  %1 threads: %2 s, %3 MP/s, speed-up %4, %5 ns cpu per pixel\n")
                   .arg(n, 2).arg(t, 0, 'f', 3).arg(facePixels / t / 1e6, 0, 'f', 0).arg(t1 / t, 0, 'f', 2)
                   .arg(cpu / facePixels * 1e9, 0, 'f', 1);
        if (n * 2 > cores && n != cores)
            n = cores / 2;
    }
    out.flush();

    // ---- 1920 x 1080 rectilinear view ----
    XfmRemapParameters view(0);
    view.fov = 90;
    view.fovMode = 1;
    view.pan = 20;
    view.tilt = 10;
    FhImageSPtr viewImage(new FhTiledImage());
    viewImage->create(1920, 1080, 1, FhColorF(0, 0, 0, 1));
    view.destinations[0] = viewImage;
    std::vector<double> viewTimes;
    // One view is about 2 million pixels against some 100 million for the default cube, so a
    // single run is short and easily disturbed. At least five are made, even with a smaller run
    // count.
    for (int r = 0; r < std::max(runs, 5); ++r) {
        timer.restart();
        panorama.remapPanorama(FhProgressSPtr(), view);
        viewTimes.push_back(timer.nsecsElapsed() / 1e9);
    }
    const double tView = best(viewTimes);
    out << QString("rectilinear 1920 x 1080, hfov 90: %1 ms, %2 MP/s\n")
               .arg(tView * 1000, 0, 'f', 1).arg(1920.0 * 1080.0 / tView / 1e6, 0, 'f', 0);
    out.flush();

    // ---- filtered single faces, as the HTML5 writer makes single-resolution cube faces ----
    // Their own source, of a tour's size: the filter's window widens towards the poles to
    // the whole width, so the large source above would take minutes here.
    {
        const int filteredW = parser.value("filtered-width").toInt();
        const int filteredFace = parser.value("filtered-face").toInt();
        HlvPanorama single;
        single.setPanoramaType(1);
        single.setPrimaryImage(patternImage(filteredW, filteredW / 2));
        std::vector<double> singleTimes;
        for (int r = 0; r < runs; ++r) {
            timer.restart();
            // A little over 90 degrees, as the writer overlaps its faces.
            if (HlvCubeFaces::createCubeFaces(single, FhProgressSPtr(), filteredFace, 92.2f) != 0) {
                out << "filtered faces failed\n";
                return 1;
            }
            singleTimes.push_back(timer.nsecsElapsed() / 1e9);
        }
        const double tSingle = best(singleTimes);
        out << QString("filtered single faces %1 from %2 x %3: %4 s, %5 MP/s\n")
                   .arg(filteredFace).arg(filteredW).arg(filteredW / 2).arg(tSingle, 0, 'f', 3)
                   .arg(6.0 * filteredFace * filteredFace / tSingle / 1e6, 0, 'f', 1);
        out.flush();
    }

    if (!references)
        return 0;

    // ---- references on the same input ----
    const QString sourcePath = work.filePath("source.tif");
    timer.restart();
    if (!writeSourceTiff(sourcePath, srcW, srcH)) {
        out << "cannot write " << sourcePath << "\n";
        return 1;
    }
    out << "reference input written in " << timer.elapsed() << " ms (" << sourcePath << ")\n";

    std::vector<std::pair<double, double>> views;
    for (int f = 0; f < 6; ++f)
        views.push_back({faceYaw[f], facePitch[f]});
    const QString pto = work.filePath("cube.pto");
    {
        // The inner block matters: the destructor of QFile flushes and closes the project file
        // before nona is started on it.
        QFile f(pto);
        f.open(QIODevice::WriteOnly);
        f.write(ptoFile(QStringLiteral("remap benchmark"), srcW, srcH, sourcePath, faceSize, faceSize, 90, views)
                    .toUtf8());
    }
    const QString nonaPrefix = work.filePath("nona_face");
    // Wall time here covers the whole process, including reading the source and writing the faces,
    // while our own times start with the source in memory and end with the faces in memory.
    const RunResult nona = runTool({"nona", "-m", "TIFF_m", "-o", nonaPrefix, pto}, work.filePath("nona.log"));
    if (nona.ok) {
        out << QString("nona cube (6 faces, TIFF_m): %1 s wall, %2 s cpu, peak %3 MB, %4 MP/s; ours is %5x faster "
                       "(entry), %6x (workers)\n")
                   .arg(nona.wallSeconds, 0, 'f', 2).arg(nona.cpuSeconds, 0, 'f', 1).arg(nona.peakKb / 1024)
                   .arg(facePixels / nona.wallSeconds / 1e6, 0, 'f', 0).arg(nona.wallSeconds / tEntry, 0, 'f', 1)
                   .arg(nona.wallSeconds / tWorkers, 0, 'f', 1);
        out << "difference to nona's faces (8-bit levels): mean / share of pixels off by more than 8 / max\n";
        for (int f = 0; f < 6; ++f) {
            int w = 0, h = 0;
            std::vector<uint32_t> ref;
            // The face number is padded to four digits to match nona's numbering of its output, so
            // face 3 is read from nona_face0003.tif.
            const QString file = QString("%1%2.tif").arg(nonaPrefix).arg(f, 4, 10, QChar('0'));
            if (!readTiff(file, w, h, ref)) {
                out << "  face " << f << ": cannot read " << file << "\n";
                continue;
            }
            const Difference d = compareFace(*cube.destinations[size_t(f)], ref, w, h);
            out << QString("  face %1: %2 / %3% / %4\n").arg(f).arg(d.mean, 0, 'f', 2)
                       .arg(d.over8 * 100, 0, 'f', 2).arg(d.maxAbs, 0, 'f', 0);
        }
    } else {
        out << "nona failed, see " << work.filePath("nona.log") << "\n";
    }
    out.flush();

    const QString ffmpegOut = work.filePath("ffmpeg_c6x1.tif");
    // The six faces come out side by side in one image, 24576 x 4096 for the default size. That is
    // the same pixel count as our cube, so facePixels serves for this rate too. Only the time is
    // used; the picture is not compared. The -y option lets ffmpeg overwrite a result left by an
    // earlier run with --keep.
    const RunResult ffmpeg = runTool({"ffmpeg", "-y", "-loglevel", "error", "-i", sourcePath, "-vf",
                                      QString("v360=input=e:output=c6x1:interp=cubic:w=%1:h=%2")
                                          .arg(6 * faceSize).arg(faceSize),
                                      "-frames:v", "1", ffmpegOut},
                                     work.filePath("ffmpeg.log"));
    if (ffmpeg.ok)
        out << QString("ffmpeg v360 e->c6x1 (cubic): %1 s wall, %2 s cpu, peak %3 MB, %4 MP/s; ours is %5x faster "
                       "(entry)\n")
                   .arg(ffmpeg.wallSeconds, 0, 'f', 2).arg(ffmpeg.cpuSeconds, 0, 'f', 1).arg(ffmpeg.peakKb / 1024)
                   .arg(facePixels / ffmpeg.wallSeconds / 1e6, 0, 'f', 0).arg(ffmpeg.wallSeconds / tEntry, 0, 'f', 1);
    else
        out << "ffmpeg failed, see " << work.filePath("ffmpeg.log") << "\n";

    // nona for the rectilinear view as well.
    const QString viewPto = work.filePath("view.pto");
    {
        QFile f(viewPto);
        f.open(QIODevice::WriteOnly);
        f.write(ptoFile(QStringLiteral("remap benchmark"), srcW, srcH, sourcePath, 1920, 1080, 90, {{-20.0, 10.0}})
                    .toUtf8());
    }
    const RunResult nonaView = runTool({"nona", "-m", "TIFF_m", "-o", work.filePath("nona_view"), viewPto},
                                       work.filePath("nona_view.log"));
    if (nonaView.ok)
        out << QString("nona rectilinear 1920 x 1080: %1 s wall (input decoding included)\n")
                   .arg(nonaView.wallSeconds, 0, 'f', 2);
    out.flush();
    if (!parser.isSet("keep"))
        work.removeRecursively();
    // A reference tool that fails changes only the printed text, not the exit code. The value 1 is
    // kept for failures in making or writing a source and in our own remaps.
    return 0;
}
