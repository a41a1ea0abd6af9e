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
// tiled image band by band on every core beside the one-thread decode.

#include "benchtools.h"
#include "cubetilefeed.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"
#include "hlvcubefaces.h"
#include "hlvpanorama.h"
#include "imagetiling.h"
#include "tilejob.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <tiffio.h>
#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <utime.h>
#include <vector>

using namespace RemapBench;

namespace {

QTextStream out(stdout);

struct Measure
{
    bool ok = false;
    double wall = 0.0;
    double cpu = 0.0;
    long peakKb = 0;
};

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

double loadAverage()
{
    double load[3] = {0, 0, 0};
    return getloadavg(load, 3) > 0 ? load[0] : 0.0;
}

// Medians of each figure over the runs (a failed run fails the road).
Measure median(std::vector<Measure> runs)
{
    Measure m;
    if (runs.empty())
        return m;
    m.ok = std::all_of(runs.begin(), runs.end(), [](const Measure &r) { return r.ok; });
    auto pick = [&](auto field) {
        std::vector<double> v;
        for (const Measure &r : runs)
            v.push_back(double(r.*field));
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    m.wall = pick(&Measure::wall);
    m.cpu = pick(&Measure::cpu);
    m.peakKb = long(pick(&Measure::peakKb));
    return m;
}

bool writeSourceJpeg(const QString &path, int w, int h)
{
    const FhTiledImageSPtr image = patternImage(w, h, 10);
    if (!image)
        return false;
    image->writerOptions().insert("quality", 90);
    return image->save(path);
}

// The same pattern and grain written a band of rows at a time, for sources
// too large to hold (a gigapixel picture would take 4 GB as a tiled image):
// each band is drawn on every core, then handed to libjpeg-turbo (or, for a
// name ending in .tif, to libtiff as LZW strips of 512 rows). The pattern's
// waves are products of a column's and a row's term (sin(a + b) taken
// apart), kept in tables, so a gigapixel source is written in seconds.
bool writeLargeSource(const QString &path, int w, int h)
{
    const bool tiff = path.endsWith(QLatin1String(".tif"));
    TIFF *tif = nullptr;
    if (tiff) {
        tif = TIFFOpen(QFile::encodeName(path).constData(), qint64(w) * h * 3 > (qint64(4) << 30) ? "w8" : "w");
        if (!tif)
            return false;
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(w));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(h));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 512);
    }
    FILE *file = tiff ? nullptr : std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!tiff && !file)
        return false;
    std::vector<float> sinLon(static_cast<size_t>(w)), sinX(static_cast<size_t>(w)), cosX(static_cast<size_t>(w));
    std::vector<unsigned char> lineX(static_cast<size_t>(w));
    const double lineWidth = 3.0 * 360.0 / w;
    for (int x = 0; x < w; ++x) {
        const double lon = (x + 0.5) / w * 2.0 * M_PI - M_PI;
        sinLon[size_t(x)] = float(std::sin(lon * 4.0));
        sinX[size_t(x)] = float(std::sin(x * 0.021));
        cosX[size_t(x)] = float(std::cos(x * 0.021));
        lineX[size_t(x)] = std::fmod(lon * 180.0 / M_PI + 180.0, 10.0) < lineWidth;
    }
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr error;
    if (!tiff) {
        cinfo.err = jpeg_std_error(&error);
        jpeg_create_compress(&cinfo);
        jpeg_stdio_dest(&cinfo, file);
        cinfo.image_width = JDIMENSION(w);
        cinfo.image_height = JDIMENSION(h);
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 90, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
    }
    constexpr int band = 256;
    std::vector<unsigned char> rows(size_t(w) * 3 * band);
    for (int y0 = 0; y0 < h; y0 += band) {
        const int count = std::min(band, h - y0);
        QList<int> lines;
        for (int i = 0; i < count; ++i)
            lines.append(i);
        QtConcurrent::blockingMap(lines, [&](int i) {
            const int y = y0 + i;
            const double lat = M_PI / 2 - (y + 0.5) / h * M_PI;
            const float cosLat = float(0.35 * std::cos(lat * 3.0));
            const float cosY = float(0.3 * std::cos(y * 0.017));
            const float sinY = float(std::sin(y * 0.013)), cosYb = float(std::cos(y * 0.013));
            const bool lineY = std::fmod(lat * 180.0 / M_PI + 90.0, 10.0) < lineWidth;
            unsigned char *row = rows.data() + size_t(i) * w * 3;
            for (int x = 0; x < w; ++x) {
                unsigned char *p = row + size_t(x) * 3;
                float r = 0.5f + sinLon[size_t(x)] * cosLat;
                float g = 0.5f + (sinX[size_t(x)] * cosYb + cosX[size_t(x)] * sinY) * cosY;
                float b = (((x >> 6) ^ (y >> 6)) & 1) ? 0.8f : 0.25f;
                if (lineY || lineX[size_t(x)])
                    r = g = b = 0.08f;
                const float v[3] = {r, g, b};
                quint32 k = quint32(x) * 0x9E3779B1u ^ quint32(y) * 0x85EBCA77u;
                for (int c = 0; c < 3; ++c) {
                    k ^= k >> 15;
                    k *= 0x2C1B3C6Du;
                    k ^= k >> 12;
                    p[c] = uchar(std::clamp(int(std::clamp(v[c], 0.0f, 1.0f) * 255.0f + 0.5f) + int(k % 21u) - 10, 0, 255));
                }
            }
        });
        for (int i = 0; i < count; ++i) {
            JSAMPROW row = rows.data() + size_t(i) * w * 3;
            if (tiff && TIFFWriteScanline(tif, row, uint32_t(y0 + i), 0) != 1) {
                TIFFClose(tif);
                return false;
            }
            if (!tiff)
                jpeg_write_scanlines(&cinfo, &row, 1);
        }
    }
    if (tiff) {
        TIFFClose(tif);
        return true;
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
}

int countFiles(const QString &folder, qint64 *bytes = nullptr)
{
    int n = 0;
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (!it.fileName().endsWith(".jpg"))
            continue;
        ++n;
        total += it.fileInfo().size();
    }
    if (bytes)
        *bytes = total;
    return n;
}

// The six cube faces, front, right, back, left, up and down.
QString cubePto(int srcW, int srcH, const QString &source, int face)
{
    return ptoFile(QStringLiteral("node road benchmark"), srcW, srcH, source, face, face, 90,
                   {{0, 0}, {90, 0}, {180, 0}, {-90, 0}, {0, 90}, {0, -90}});
}

// Every road cuts the same tile set: 510-pixel tiles with an overlap of 1 at
// JPEG quality 85, every level of the faces.
void setUpTiler(ImageTiling &tiler, const HlvPanoramaSPtr &panorama, int faceSize, const QString &tiles)
{
    tiler.panorama = panorama;
    tiler.tileSize = 510;
    tiler.overlap = 1;
    tiler.quality = 85;
    tiler.levels = TileSettings::levelSizes(QSize(faceSize, faceSize), 510, {});
    tiler.fileNamePattern = tiles + "/%s/l%l/%y/%x.jpg";
}

void quietDebug(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

struct Stages
{
    double load = 0, faces = 0, tiles = 0;
    double loadCpu = 0, facesCpu = 0, tilesCpu = 0;
    int earlyTiles = 0;
    long facesPeakKb = 0;
};

// The road before the faces were rendered from the file in bands: the
// whole source decoded with its pyramid, then the faces (--whole-source).
bool wholeSource = false;
// The streamed road without its first-level tiles written beside it (--no-feed).
bool noFeed = false;
// The program timed in console mode (--cli); empty: not timed.
QString consoleProgram;
// The tile budget in MiB our road runs with (0: the library's default), as
// the Settings window stores it.
int budgetMiB = 0;
// This benchmark of another build folder (another compiler), whose road runs
// beside ours in every run (--other-build); empty: none.
QString otherBuildProgram;
QString otherBuildCompiler;

// Our node road: read, cube faces, every tile level.
Measure runOurs(const QString &sourcePath, int faceSize, const QString &tiles, Stages *stages)
{
    QDir(tiles).removeRecursively();
    Measure m;
    // Memory the allocator still holds from the run before is not this
    // run's: the peers start as fresh processes.
    malloc_trim(0);
    resetPeakMemory();
    const double cpu0 = processCpuSeconds();
    QElapsedTimer road, timer;
    road.start();
    {
        auto panorama = QSharedPointer<HlvPanorama>::create();
        ImageTiling tiler;
        setUpTiler(tiler, panorama, faceSize, tiles);
        // The first level's tiles written while the faces are rendered.
        CubeTileFeed feed(tiler);
        timer.start();
        if (wholeSource) {
            FhTiledImageSPtr image(new FhTiledImage());
            if (!image->load(sourcePath))
                return m;
            panorama->setPanoramaType(HlvPanorama::TypeEquirectangular);
            panorama->setPrimaryImage(image);
            panorama->buildPyramids(FhProgressSPtr());
            stages->load = timer.nsecsElapsed() / 1e9;
            stages->loadCpu = processCpuSeconds() - cpu0;
            timer.restart();
            if (HlvCubeFaces::renderCubeFaces(*panorama, FhProgressSPtr(), faceSize, 0.0f, 0.0f) != 0)
                return m;
        } else if (HlvCubeFaces::renderCubeFacesFromFile(*panorama, sourcePath, FhProgressSPtr(), faceSize, 0.0f,
                                                         0.0f, noFeed ? nullptr : &feed)
                   != 0) {
            // Read and faces in one: the decode runs beside the remap.
            return m;
        }
        stages->faces = timer.nsecsElapsed() / 1e9;
        stages->facesCpu = processCpuSeconds() - cpu0 - stages->loadCpu;
        stages->earlyTiles = feed.earlyTiles();
        stages->facesPeakKb = statusKb("VmHWM:");
        panorama->setPanoramaType(HlvPanorama::TypeCubeFaces);
        timer.restart();
        m.ok = tiler.tileCube(FhProgressSPtr(), FhProgressSPtr());
        stages->tiles = timer.nsecsElapsed() / 1e9;
        stages->tilesCpu = processCpuSeconds() - cpu0 - stages->loadCpu - stages->facesCpu;
    }
    m.wall = road.nsecsElapsed() / 1e9;
    m.cpu = processCpuSeconds() - cpu0;
    m.peakKb = statusKb("VmHWM:");
    return m;
}

// Our road once in a fresh process of this program, as the peers run: its
// peak memory is the process's (no memory kept from the runs before), its
// wall and cpu time the road's own, written by the child to a result file.
Measure runOursFresh(const QDir &work, const QString &sourcePath, int faceSize, const QString &tiles,
                     Stages *stages, int threads = 0, const QString &program = QString())
{
    Measure m;
    const QString result = work.filePath("ours_result.txt");
    QFile::remove(result);
    QStringList argv = {program.isEmpty() ? QCoreApplication::applicationFilePath() : program, "--child-road", sourcePath, "--child-face",
                        QString::number(faceSize), "--child-tiles", tiles, "--child-result", result};
    if (wholeSource)
        argv << "--whole-source";
    if (noFeed)
        argv << "--no-feed";
    if (threads > 0)
        argv << "--child-threads" << QString::number(threads);
    if (budgetMiB > 0)
        argv << "--child-budget" << QString::number(budgetMiB);
    const RunResult r = runTool(argv, work.filePath("ours.log"));
    QFile f(result);
    if (!r.ok || !f.open(QIODevice::ReadOnly))
        return m;
    const QStringList v = QString::fromLatin1(f.readAll()).split(' ', Qt::SkipEmptyParts);
    if (v.size() < 11)
        return m;
    m.ok = v[0] == "1";
    m.wall = v[1].toDouble();
    m.cpu = v[2].toDouble();
    // The child's own high-water mark, read as the peers' is.
    m.peakKb = std::max(v[3].toLong(), r.peakKb);
    stages->earlyTiles = v[4].toInt();
    stages->load = v[5].toDouble();
    stages->faces = v[6].toDouble();
    stages->tiles = v[7].toDouble();
    stages->loadCpu = v[8].toDouble();
    stages->facesCpu = v[9].toDouble();
    stages->tilesCpu = v[10].toDouble();
    if (v.size() > 11)
        stages->facesPeakKb = v[11].toLong();
    return m;
}

// The child's side of runOursFresh.
int childRoad(const QString &sourcePath, int faceSize, const QString &tiles, const QString &resultFile)
{
    Stages st;
    const Measure m = runOurs(sourcePath, faceSize, tiles, &st);
    QFile f(resultFile);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(QString("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11 %12")
                .arg(m.ok ? 1 : 0)
                .arg(m.wall, 0, 'f', 6)
                .arg(m.cpu, 0, 'f', 6)
                .arg(statusKb("VmHWM:"))
                .arg(st.earlyTiles)
                .arg(st.load, 0, 'f', 6)
                .arg(st.faces, 0, 'f', 6)
                .arg(st.tiles, 0, 'f', 6)
                .arg(st.loadCpu, 0, 'f', 6)
                .arg(st.facesCpu, 0, 'f', 6)
                .arg(st.tilesCpu, 0, 'f', 6)
                .arg(st.facesPeakKb)
                .toLatin1());
    return m.ok ? 0 : 1;
}

Measure runNonaDzsave(const QDir &work, const QString &sourcePath, int srcW, int srcH, int faceSize)
{
    Measure m;
    const QString pto = work.filePath("cube.pto");
    {
        QFile f(pto);
        if (!f.open(QIODevice::WriteOnly))
            return m;
        f.write(cubePto(srcW, srcH, sourcePath, faceSize).toUtf8());
    }
    QDir(work.filePath("vips")).removeRecursively();
    work.mkpath("vips");
    const QString prefix = work.filePath("nona_face");
    const RunResult nona = runTool({"nona", "-m", "TIFF_m", "-o", prefix, pto}, work.filePath("nona.log"));
    m.ok = nona.ok;
    m.wall = nona.wallSeconds;
    m.cpu = nona.cpuSeconds;
    m.peakKb = nona.peakKb;
    for (int f = 0; f < 6 && m.ok; ++f) {
        const QString face = QString("%1%2.tif").arg(prefix).arg(f, 4, 10, QChar('0'));
        const RunResult dz = runTool({"vips", "dzsave", face, work.filePath(QString("vips/face%1").arg(f)),
                                      "--tile-size", "510", "--overlap", "1", "--depth", "onetile", "--suffix",
                                      ".jpg[Q=85]"},
                                     work.filePath(QString("dzsave%1.log").arg(f)));
        m.ok = m.ok && dz.ok;
        m.wall += dz.wallSeconds;
        m.cpu += dz.cpuSeconds;
        m.peakKb = std::max(m.peakKb, dz.peakKb);
        QFile::remove(face);
    }
    return m;
}

Measure runVipsProgram(const QString &program, const QDir &work, const QString &sourcePath, int faceSize)
{
    QDir(work.filePath("vipsprog")).removeRecursively();
    work.mkpath("vipsprog");
    const RunResult r = runTool({program, sourcePath, QString::number(faceSize), work.filePath("vipsprog")},
                                work.filePath("vipsprog.log"));
    Measure m;
    m.ok = r.ok;
    m.wall = r.wallSeconds;
    m.cpu = r.cpuSeconds;
    m.peakKb = r.peakKb;
    return m;
}

// The whole program in console mode: a one-node template with an HTML5
// output of 510-pixel tiles at quality 85 (faces of a quarter of the width,
// levels halved down to one tile), filled with the source. With a budget,
// the program's settings (a folder of their own) hold it as the Settings
// window stores it.
Measure runConsole(const QString &program, const QDir &work, const QString &sourcePath, int budget)
{
    Measure m;
    QDir(work.filePath("cli")).removeRecursively();
    work.mkpath("cli");
    const QString templ = work.filePath("cli/template.hlvr");
    {
        QFile f(templ);
        if (!f.open(QIODevice::WriteOnly))
            return m;
        f.write(QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig>\n"
                        "  <panorama><id>node1</id><input><type>auto</type></input>\n"
                        "    <output><htmlcss><filename>%1/out/pano.xml</filename>"
                        "<leveltilesize>510</leveltilesize><quality>85</quality></htmlcss></output>\n"
                        "  </panorama>\n</halvoraconfig>\n")
                    .arg(work.filePath("cli"))
                    .toUtf8());
    }
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    const bool hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    if (budget > 0) {
        work.mkpath("cli/config/FernhollowSoftware");
        // Written as QSettings writes it: a hand-written "[general]" section
        // is read as the file's top level, not as the group "general".
        QSettings settings(work.filePath("cli/config/FernhollowSoftware/Halvora.conf"), QSettings::IniFormat);
        settings.setValue("general/memory", budget);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return m;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(work.filePath("cli/config")));
    }
    const RunResult r = runTool({program, "--cli", "-t", templ, sourcePath}, work.filePath("cli.log"));
    if (budget > 0) {
        if (hadConfigHome)
            qputenv("XDG_CONFIG_HOME", configHome);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    m.ok = r.ok && QFileInfo::exists(work.filePath("cli/out/pano.xml"));
    m.wall = r.wallSeconds;
    m.cpu = r.cpuSeconds;
    m.peakKb = r.peakKb;
    return m;
}

// ---- the floor: bench_codecfloor, the program's codecs alone ----

// The program beside this benchmark, else from the path; empty when absent.
QString siblingProgram(const char *name)
{
    const QString local = QCoreApplication::applicationDirPath() + "/" + QString::fromLatin1(name);
    if (QFileInfo(local).isExecutable())
        return local;
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// The source decoded once and exactly the tour's tiles encoded and written
// from its pixels as they come, on every core, in a fresh process.
Measure runFloor(const QDir &work, const QString &sourcePath, int faceSize, double *decodeWall)
{
    Measure m;
    const QString program = siblingProgram("bench_codecfloor");
    if (program.isEmpty())
        return m;
    QDir(work.filePath("floor")).removeRecursively();
    work.mkpath("floor");
    const QString log = work.filePath("floor.log");
    const RunResult r = runTool({program, sourcePath, QString::number(faceSize), work.filePath("floor")}, log);
    QFile f(log);
    QStringList v;
    if (f.open(QIODevice::ReadOnly))
        v = QString::fromLatin1(f.readAll()).trimmed().split('\n').last().split(' ', Qt::SkipEmptyParts);
    QDir(work.filePath("floor")).removeRecursively();
    if (!r.ok || v.size() < 7 || v[0] != "1")
        return m;
    m.ok = true;
    // The process as a whole, as every other road is timed.
    m.wall = r.wallSeconds;
    m.cpu = r.cpuSeconds;
    m.peakKb = r.peakKb;
    *decodeWall = v[6].toDouble();
    return m;
}

// `vips dzsave` of the flat picture: decode, pyramid and encode of the
// source itself (no reprojection), the same tile size, overlap and quality.
Measure runDzsaveFlat(const QDir &work, const QString &sourcePath)
{
    QDir(work.filePath("dzflat")).removeRecursively();
    work.mkpath("dzflat");
    const RunResult r = runTool({"vips", "dzsave", sourcePath, work.filePath("dzflat/pano"), "--tile-size", "510",
                                 "--overlap", "1", "--depth", "onetile", "--suffix", ".jpg[Q=85]"},
                                work.filePath("dzflat.log"));
    QDir(work.filePath("dzflat")).removeRecursively();
    Measure m;
    m.ok = r.ok;
    m.wall = r.wallSeconds;
    m.cpu = r.cpuSeconds;
    m.peakKb = r.peakKb;
    return m;
}

} // namespace

namespace {

struct RoadTable
{
    int width = 0;
    int faceSize = 0;
    int tileCount = 0;
    qint64 tileBytes = 0;
    Stages stages;
    Measure ours, nona, vips, floor, console, dzflat, otherBuild;
    double floorDecode = 0;
    int budget = 0;
    double loadBefore = 0, loadAfter = 0;
    QString format = QStringLiteral("JPEG");
};

// A gigapixel source: the targets are the flat picture's `vips dzsave` and
// peak memory, not the floor alone.
bool isGigapixel(const RoadTable &t)
{
    return qint64(t.width) * (t.width / 2) >= qint64(900'000'000);
}

void printRow(const char *name, const Measure &m, const RoadTable &t)
{
    if (!m.ok) {
        out << QString("  %1 skipped (absent, failed or left out at this size)\n").arg(name, -24);
        return;
    }
    const QString ratio = t.floor.ok ? QString("%1x the floor").arg(m.wall / t.floor.wall, 5, 'f', 2) : QString();
    const QString road = &m == &t.ours || !t.ours.ok ? QString()
                                                    : QString(", road is %1x faster").arg(m.wall / t.ours.wall, 0, 'f', 2);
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
    out << QString("  target %1: %2 %3 against %4 %3, %5\n")
               .arg(what)
               .arg(value, 0, 'f', 2)
               .arg(unit)
               .arg(limit, 0, 'f', 2)
               .arg(value <= limit ? QString("met") : QString("gap %1 %2").arg(value - limit, 0, 'f', 2).arg(unit));
}

void printTable(const RoadTable &t, int runs)
{
    out << QString("\n%1 x %2 %10 -> 6 faces of %3, %4 tiles (%5 MiB), median of %6 runs, load %7 -> %8%9\n")
               .arg(t.width).arg(t.width / 2).arg(t.faceSize).arg(t.tileCount).arg(t.tileBytes / (1024 * 1024))
               .arg(runs).arg(t.loadBefore, 0, 'f', 1).arg(t.loadAfter, 0, 'f', 1)
               .arg(t.budget > 0 ? QString(", budget %1 MiB").arg(t.budget) : QString(), t.format);
    printRow("halvora node road", t.ours, t);
    if (wholeSource)
        out << QString("    (first run: read + pyramid %1 s / %4 s cpu, faces %2 s / %5 s cpu, tiles %3 s / %6 s cpu)\n")
                   .arg(t.stages.load, 0, 'f', 2).arg(t.stages.faces, 0, 'f', 2).arg(t.stages.tiles, 0, 'f', 2)
                   .arg(t.stages.loadCpu, 0, 'f', 2).arg(t.stages.facesCpu, 0, 'f', 2).arg(t.stages.tilesCpu, 0, 'f', 2);
    else
        out << QString("    (first run: read, faces and %5 tiles side by side %1 s / %3 s cpu, peak %6 MiB; the "
                       "tiler after them %2 s / %4 s cpu)\n")
                   .arg(t.stages.faces, 0, 'f', 2).arg(t.stages.tiles, 0, 'f', 2).arg(t.stages.facesCpu, 0, 'f', 2)
                   .arg(t.stages.tilesCpu, 0, 'f', 2).arg(t.stages.earlyTiles).arg(t.stages.facesPeakKb / 1024);
    if (t.console.ok || !consoleProgram.isEmpty())
        printRow("halvora --cli", t.console, t);
    if (!otherBuildProgram.isEmpty()) {
        printRow("node road, other build", t.otherBuild, t);
        if (t.ours.ok && t.otherBuild.ok)
            out << QString("    (this build (%1) against the other (%2): %3 % wall, %4 % cpu)\n")
                       .arg(QStringLiteral(HALVORA_BENCH_COMPILER), otherBuildCompiler)
                       .arg(100.0 * (t.ours.wall / t.otherBuild.wall - 1.0), 0, 'f', 1)
                       .arg(100.0 * (t.ours.cpu / t.otherBuild.cpu - 1.0), 0, 'f', 1);
    }
    printRow("nona + vips dzsave", t.nona, t);
    printRow("libvips program", t.vips, t);
    printRow("vips dzsave, flat", t.dzflat, t);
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
        printTarget("node road <= 1.5x the floor", ours && t.floor.ok, t.ours.wall / std::max(1e-9, t.floor.wall), 1.5,
                    "x");
        if (t.console.ok)
            printTarget("--cli (process, player files, configuration) <= 1.5x the floor", t.floor.ok,
                        t.console.wall / std::max(1e-9, t.floor.wall), 1.5, "x");
        printTarget("node road <= the libvips program", ours && t.vips.ok, t.ours.wall, t.vips.wall, "s");
    } else {
        printTarget("node road <= 1.5x vips dzsave of the flat picture", ours && t.dzflat.ok,
                    t.ours.wall / std::max(1e-9, t.dzflat.wall), 1.5, "x");
        if (qint64(t.width) * (t.width / 2) < qint64(1'500'000'000))
            printTarget("peak <= 1.5 GB", ours, t.ours.peakKb / 1024.0, 1536, "MiB");
        else
            printTarget(QString("peak within the budget"), ours && t.budget > 0, t.ours.peakKb / 1024.0, t.budget,
                        "MiB");
    }
    out.flush();
}

// The program beside this benchmark, else from the path; empty when absent.
QString vipsProgram()
{
    return siblingProgram("vips_noderoad");
}

bool haveTool(const char *name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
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
        ImageTiling tiler;
        FhFileRegistry registry;
        setUpTiler(tiler, panorama, faceSize, tiles);
        tiler.fileRegistry = &registry;
        tiler.registerTileFiles(0);
        if (tiler.isPreviewCacheValid(QFileInfo(sources[i]).lastModified(), false))
            continue;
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
    QSet<QString> nodes;
    QDirIterator it(tilesFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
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
    QDir(folder).removeRecursively();
    work.mkpath("clitour");
    const QString project = folder + "/tour.hlvr";
    {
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
    const QString tiles = folder + "/out/tiles";
    auto build = [&](const char *log, int *written) {
        const QDateTime since = QDateTime::currentDateTime();
        // File times of this file system may be coarser than the clock.
        QThread::msleep(20);
        const RunResult r = runTool({program, "--cli", project}, work.filePath(log));
        *written = nodesWritten(tiles, since);
        return r;
    };
    int full = 0, none = 0, one = 0;
    const RunResult rFull = build("clitour_full.log", &full);
    const RunResult rNone = build("clitour_none.log", &none);
    const int changed = int(sources.size()) / 2;
    {
        const utimbuf times{time(nullptr) + 2, time(nullptr) + 2};
        utime(QFile::encodeName(sources[changed]).constData(), &times);
    }
    const RunResult rOne = build("clitour_one.log", &one);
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

void runTour(const QDir &work, int width, int nodes)
{
    const int faceSize = width / 4;
    work.mkpath("tour");
    QStringList sources;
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
    const int full = rebuildTour(sources, work, faceSize, &ok);
    const double tFull = timer.nsecsElapsed() / 1e9;
    timer.restart();
    const int none = rebuildTour(sources, work, faceSize, &ok);
    const double tNone = timer.nsecsElapsed() / 1e9;
    // One node's source is replaced: newer than its tiles.
    const int changed = nodes / 2;
    {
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
    if (!consoleProgram.isEmpty()) {
        // Sources older than the console tour's first tiles again.
        for (const QString &s : std::as_const(sources)) {
            const utimbuf times{time(nullptr) - 60, time(nullptr) - 60};
            utime(QFile::encodeName(s).constData(), &times);
        }
        runConsoleTour(consoleProgram, work, sources);
    }
}

// Idle time of each core over a short look (from /proc/stat), or none.
std::vector<qint64> coreIdle(int cores)
{
    auto sample = [cores]() {
        std::vector<qint64> idle(size_t(cores), -1);
        QFile f("/proc/stat");
        if (!f.open(QIODevice::ReadOnly))
            return idle;
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QList<QByteArray> v = line.simplified().split(' ');
            if (v.size() < 6 || !v[0].startsWith("cpu") || v[0] == "cpu")
                continue;
            const int cpu = v[0].mid(3).toInt();
            if (cpu >= 0 && cpu < cores)
                idle[size_t(cpu)] = v[4].toLongLong() + v[5].toLongLong();
        }
        return idle;
    };
    const std::vector<qint64> before = sample();
    QThread::msleep(200);
    std::vector<qint64> after = sample();
    for (size_t i = 0; i < after.size(); ++i)
        after[i] = before[i] < 0 || after[i] < 0 ? -1 : after[i] - before[i];
    return after;
}

// Keeps this process on `count` of the cores it may use, so the program
// sizes its threads by them (as under taskset): the most idle ones, as the
// machine may be shared with other work.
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
    if (count < int(cpus.size())) {
        const std::vector<qint64> idle = coreIdle(cpus.back() + 1);
        std::stable_sort(cpus.begin(), cpus.end(), [&idle](int a, int b) { return idle[size_t(a)] > idle[size_t(b)]; });
    }
    cpu_set_t pinned;
    CPU_ZERO(&pinned);
    for (int i = 0; i < count && i < int(cpus.size()); ++i)
        CPU_SET(cpus[size_t(i)], &pinned);
    return sched_setaffinity(0, sizeof(pinned), &pinned) == 0;
}

// The source loaded into a tiled image with its pyramid (the whole-source
// road's load), band by band on every core and, as a band observer asks,
// with one decoding thread; in this process, the two in turn.
void runLoadTable(const QString &sourcePath, int runs)
{
    std::vector<Measure> bands, one;
    const double loadBefore = loadAverage();
    for (int r = 0; r < runs; ++r) {
        for (int k = 0; k < 2; ++k) {
            malloc_trim(0);
            resetPeakMemory();
            const double cpu0 = processCpuSeconds();
            QElapsedTimer timer;
            timer.start();
            Measure m;
            {
                FhTiledImage image;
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
    out << QString("  in bands: %1x the speed of one decoding thread\n").arg(o.wall / std::max(b.wall, 1e-9), 0, 'f', 2);
    out.flush();
}

// Our road alone at each thread count (a fresh process pinned to that many
// cores), the counts taking turns in every run; the speed-up of each over the
// first count, by wall time and by the first count's cpu time.
void runThreadTable(const QDir &work, const QString &sourcePath, int faceSize, const QString &tiles,
                    const QList<int> &counts, int runs)
{
    std::vector<std::vector<Measure>> measures(size_t(counts.size()));
    const double loadBefore = loadAverage();
    for (int r = 0; r < runs; ++r) {
        out << QString("run %1:").arg(r + 1);
        for (int i = 0; i < counts.size(); ++i) {
            Stages stages;
            measures[size_t(i)].push_back(runOursFresh(work, sourcePath, faceSize, tiles, &stages, counts[i]));
            out << QString(" %1 threads %2 s").arg(counts[i]).arg(measures[size_t(i)].back().wall, 0, 'f', 2);
        }
        out << "\n";
        out.flush();
    }
    out << QString("\nour road by threads, median of %1 runs, load %2 -> %3\n")
               .arg(runs).arg(loadBefore, 0, 'f', 1).arg(loadAverage(), 0, 'f', 1);
    const Measure first = median(measures[0]);
    for (int i = 0; i < counts.size(); ++i) {
        const Measure m = median(measures[size_t(i)]);
        if (!m.ok) {
            out << QString("  %1 threads failed\n").arg(counts[i], 2);
            continue;
        }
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

} // namespace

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
    std::vector<RoadTable> tables;
    for (const Case &c : cases) {
        RoadTable t;
        t.width = c.width;
        t.faceSize = t.width / 4;
        if (t.width < 64)
            continue;
        budgetMiB = c.gigapixel ? parser.value("budget").toInt() : 0;
        t.budget = budgetMiB;
        const int caseRuns = c.gigapixel ? std::max(1, parser.value("gigapixel-runs").toInt()) : runs;
        const bool tiffSource = c.gigapixel && parser.value("gigapixel-format") == QLatin1String("tif");
        if (tiffSource)
            t.format = QStringLiteral("TIFF");
        const QString sourcePath = work.filePath(QString("source%1.%2").arg(t.width).arg(tiffSource ? "tif" : "jpg"));
        QElapsedTimer timer;
        timer.start();
        if (keep && QFileInfo::exists(sourcePath)) {
            out << QString("source %1 x %2 kept from an earlier run\n").arg(t.width).arg(t.width / 2);
        } else {
            if (!(c.gigapixel ? writeLargeSource(sourcePath, t.width, t.width / 2)
                              : writeSourceJpeg(sourcePath, t.width, t.width / 2))) {
                out << "could not write the source\n";
                return 1;
            }
            out << QString("source %1 x %2 written in %3 s (%4 MiB)\n").arg(t.width).arg(t.width / 2)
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
            runThreadTable(work, sourcePath, t.faceSize, work.filePath("ours"), threadCounts, runs);
            if (!keep)
                QFile::remove(sourcePath);
            QDir(work.filePath("ours")).removeRecursively();
            continue;
        }
        t.loadBefore = loadAverage();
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
            if (!consoleProgram.isEmpty()) {
                console.push_back(runConsole(consoleProgram, work, sourcePath, budgetMiB));
                out << QString(", --cli %1 s").arg(console.back().wall, 0, 'f', 2);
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
        t.dzflat = median(dzflat);
        t.otherBuild = median(otherBuilds);
        std::sort(floorDecode.begin(), floorDecode.end());
        t.floorDecode = floorDecode.empty() ? 0.0 : floorDecode[floorDecode.size() / 2];
        t.loadAfter = loadAverage();
        printTable(t, caseRuns);
        tables.push_back(t);
        if (!keep)
            QFile::remove(sourcePath);
        QDir(tiles).removeRecursively();
        QDir(work.filePath("vips")).removeRecursively();
        QDir(work.filePath("vipsprog")).removeRecursively();
        QDir(work.filePath("cli")).removeRecursively();
    }

    if (tables.size() > 1) {
        out << "\nsummary (median wall times; each road as a ratio to the codec floor of the same run)\n";
        for (const RoadTable &t : tables)
            printTable(t, isGigapixel(t) ? std::max(1, parser.value("gigapixel-runs").toInt()) : runs);
    }

    const int nodes = parser.value("tour-nodes").toInt();
    // The tour is our road alone: it runs with --ours-only as well.
    if (nodes > 0)
        runTour(work, parser.value("tour-width").toInt(), nodes);

    if (!parser.isSet("keep"))
        work.removeRecursively();
    return 0;
}
