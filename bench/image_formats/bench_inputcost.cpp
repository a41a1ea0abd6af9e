// image_bench_inputcost [seconds] [swapMiB] [budgetMiB] [coding]
// What each picture coding costs to read, against the input's size, with the
// user's defaults (the automatic memory budget applied to the whole program,
// a tiled picture as an export reads its panorama): for each coding a real
// picture of some megapixels and a hostile file whose header claims far
// more than its bytes hold. One row a read, each in a process of its own:
// the input's bytes, the seconds, the peak resident memory, the swap file's
// growth, what was read or why not, and whether the row keeps to its bound.
// A hostile file must be refused in under a second at under 64 MiB beyond
// the program; a real one must keep to the budget (with the file's bytes,
// which a reader may hold) and decode at least ten million pixels a
// second. Exits 1 when a row does not. A read is stopped after `seconds` (default 60) and may write at most
// `swapMiB` (default 4096) to its swap file, so a file that costs past its
// bound cannot fill the machine. A budget other than the automatic one
// (half the machine's memory) may be given for a machine shared with others,
// and the rows of one coding chosen (those whose name holds the text).

#include "../../tests/image/formats/hostilepictures.h"
#include "../../tests/image/formats/pngtestfiles.h"

#include "fhimage.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double minPixelsPerSecond = 1e7;

struct Row
{
    const char *coding;
    const char *kind; // "real" or "hostile"
    QString file;
};

struct Result
{
    double seconds = 0;
    long peakMiB = 0;
    long baseMiB = 0;
    qint64 swapMiB = 0;
    qint64 pixels = 0;
    bool read = false;
    char why[200] = {};
};

// The child's result so far and where it goes, for the alarm that stops it.
Result g_partial;
int g_resultPipe = -1;
qint64 g_swapBefore = 0;
QElapsedTimer g_timer;

void tellAndStop(int)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    g_partial.peakMiB = usage.ru_maxrss / 1024;
    g_partial.seconds = g_timer.elapsed() / 1000.0;
    g_partial.swapMiB = (FhTileCache::instance().swapEnd() - g_swapBefore) >> 20;
    std::snprintf(g_partial.why, sizeof(g_partial.why), "stopped: past its time");
    (void)::write(g_resultPipe, &g_partial, sizeof(g_partial));
    _exit(3);
}

long residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    return 0;
}

Result readInChild(const QString &path, int seconds, qint64 swapLimitMiB, int budget)
{
    int ends[2];
    Result result;
    if (pipe(ends) != 0)
        return result;
    const pid_t child = fork();
    if (child == 0) {
        ::close(ends[0]);
        // A write past the limit fails instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit files{rlim_t(swapLimitMiB) << 20, rlim_t(swapLimitMiB) << 20};
        setrlimit(RLIMIT_FSIZE, &files);
        FhTileCache &cache = FhTileCache::instance();
        cache.applyProgramBudget(budget);
        Result &r = g_partial;
        r.baseMiB = residentMiB();
        const qint64 swapBefore = cache.swapEnd();
        g_swapBefore = swapBefore;
        g_resultPipe = ends[1];
        QElapsedTimer &timer = g_timer;
        timer.start();
        // Past its time, what it cost so far is still told.
        std::signal(SIGALRM, tellAndStop);
        alarm(unsigned(seconds));
        FhTiledImage image;
        image.setBuildsPyramidOnLoad(false);
        r.read = image.load(path);
        r.seconds = timer.elapsed() / 1000.0;
        r.swapMiB = (cache.swapEnd() - swapBefore) >> 20;
        r.pixels = qint64(image.width()) * image.height();
        const QString why = r.read ? QStringLiteral("%1 x %2").arg(image.width()).arg(image.height())
                                   : image.readFailure().left(190);
        std::snprintf(r.why, sizeof(r.why), "%s", why.toUtf8().constData());
        alarm(0);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        r.peakMiB = usage.ru_maxrss / 1024;
        (void)::write(ends[1], &r, sizeof(r));
        _exit(0);
    }
    ::close(ends[1]);
    QElapsedTimer timer;
    timer.start();
    const bool told = ::read(ends[0], &result, sizeof(result)) == ssize_t(sizeof(result));
    ::close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!told) {
        result = Result();
        result.seconds = timer.elapsed() / 1000.0;
        std::snprintf(result.why, sizeof(result.why), "the process ended (status %d)", status);
    }
    return result;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray png(int width, int height, bool interlaced)
{
    PngTestFiles::Spec spec;
    spec.width = width;
    spec.height = height;
    spec.interlaced = interlaced;
    spec.rows = QByteArray(qsizetype(width) * height * 3, Qt::Uninitialized);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                spec.rows[(qsizetype(y) * width + x) * 3 + c] = HostilePictures::patternSample(x, y, c);
    return PngTestFiles::write(spec);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    const qint64 swapLimit = argc > 2 ? std::atoll(argv[2]) : 4096;
    const int budget = argc > 3 && std::atoi(argv[3]) > 0 ? std::atoi(argv[3])
                                : FhTileCache::tileMemoryHintFromSetting(FhTileCacheKeys::automaticMemory);
    QTemporaryDir dir;
    FhTileCache::setTempFilePattern(dir.filePath(QStringLiteral("fhimage_temp.XXXXXXXXX")));
    using HostilePictures::JpegCoding;
    std::vector<Row> rows;
    auto add = [&](const char *coding, const char *kind, const char *name, const QByteArray &bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        if (!writeFile(path, bytes)) {
            std::fprintf(stderr, "cannot write %s\n", name);
            std::exit(2);
        }
        rows.push_back({coding, kind, path});
    };
    const int w = 4096, h = 2048;
    for (JpegCoding coding : {JpegCoding::Baseline, JpegCoding::Progressive, JpegCoding::Arithmetic,
                              JpegCoding::ArithmeticProgressive}) {
        const char *name = HostilePictures::codingName(coding);
        add(name, "real", qPrintable(QStringLiteral("real-%1.jpg").arg(QLatin1String(name))),
            HostilePictures::jpeg(coding, w, h));
        add(name, "hostile", qPrintable(QStringLiteral("claim-%1.jpg").arg(QLatin1String(name))),
            HostilePictures::jpegClaiming(coding, 65500, 65500, 600 << 10));
    }
    add("arithmetic", "hostile", "claim-arithmetic-small.jpg",
        HostilePictures::jpegClaiming(JpegCoding::Arithmetic, 16384, 8192, 20 << 10));
    add("png", "real", "real.png", png(w, h, false));
    add("png-interlaced", "real", "real-interlaced.png", png(w, h, true));
    add("png", "hostile", "claim-exif.png", HostilePictures::pngExifClaim(0x7ffffff0u));
    add("exr-piz", "real", "real-piz.exr", HostilePictures::exr(w, h, Imf::PIZ_COMPRESSION, false));
    add("exr-dwab", "real", "real-dwab.exr", HostilePictures::exr(w, h, Imf::DWAB_COMPRESSION, false));
    add("exr-dwab", "hostile", "claim-dwab.exr", HostilePictures::exr(16384, 8192, Imf::DWAB_COMPRESSION, true));
    add("exr-piz-tiles", "real", "flat-tiles.exr", HostilePictures::exr(16384, 8192, Imf::PIZ_COMPRESSION, true, 1024));

    std::printf("budget %d MiB; at most %d s and %lld MiB of swap a read\n", budget, seconds,
                static_cast<long long>(swapLimit));
    std::printf("%-24s %-8s %10s %8s %8s %8s %-4s %s\n", "coding", "input", "bytes", "seconds", "peak", "swap",
                "ok", "result");
    bool allKept = true;
    rows.push_back({"tiff-deflate", "real", dir.filePath(QStringLiteral("real.tif"))});
    rows.push_back({"tiff-deflate", "hostile", dir.filePath(QStringLiteral("claim.tif"))});
    if (!HostilePictures::tiff(rows[rows.size() - 2].file, w, h, false)
        || !HostilePictures::tiff(rows.back().file, 65500, 65500, true, 600 << 10)) {
        std::fprintf(stderr, "cannot write the TIFF files\n");
        return 2;
    }
    add("psd-run-lengths", "real", "real.psd", HostilePictures::psd(w, h, false));
    add("psd", "hostile", "claim.psd", HostilePictures::psd(65500, 65500, true, 600 << 10));
    const QString only = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    for (const Row &row : rows) {
        if (!QString::fromLatin1(row.coding).contains(only))
            continue;
        const qint64 bytes = QFileInfo(row.file).size();
        const Result r = readInChild(row.file, seconds, swapLimit, budget);
        const long beyond = r.peakMiB - r.baseMiB;
        const bool hostile = qstrcmp(row.kind, "hostile") == 0;
        const bool kept = hostile ? !r.read && r.seconds < 1.0 && beyond < 64 + (bytes >> 20)
                                  : r.read && r.peakMiB <= budget + r.baseMiB + (bytes >> 20)
                                        && r.seconds < 1.0 + double(r.pixels) / minPixelsPerSecond;
        allKept = allKept && kept;
        std::printf("%-24s %-8s %10lld %8.2f %8ld %8lld %-4s %s\n", row.coding, row.kind,
                    static_cast<long long>(bytes), r.seconds, r.peakMiB, static_cast<long long>(r.swapMiB),
                    kept ? "yes" : "NO", r.why);
        std::fflush(stdout);
    }
    return allKept ? 0 : 1;
}
