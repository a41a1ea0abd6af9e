/*
 * Times several ways of turning one equirectangular source into tiles and returns each as a
 * Measure. The sources are written first; then each road clears its own output folder, runs, and
 * reports wall time, cpu time and peak memory. Our road works inside a process in runOurs, and
 * runOursFresh starts a child that goes through childRoad and hands its figures back in a text
 * file. The other roads go through runTool, which waits for the program to end. The option
 * variables below are shared by the roads, and median condenses repeated runs into one Measure.
 */
#include "noderoads.h"

#include "benchtools.h"
#include "cubetilefeed.h"
#include "fhhugebuffer.h"
#include "fhtiledimage.h"
#include "hlvcubefaces.h"
#include "hlvpanorama.h"
#include "imagetiling.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>
#include <QtConcurrent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <tiffio.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace RemapBench;

namespace NodeRoadBench {
namespace {

// The six cube faces, front, right, back, left, up and down.
QString cubePto(int srcW, int srcH, const QString &source, int face)
{
    // Each face is a square with a 90 degree field of view, so the six meet edge to edge. The
    // order of this list is the order of the numbered files that runNonaDzsave picks up.
    return ptoFile(QStringLiteral("node road benchmark"), srcW, srcH, source, face, face, 90,
                   {{0, 0}, {90, 0}, {180, 0}, {-90, 0}, {0, 90}, {0, -90}});
}

} // namespace

QTextStream out(stdout);

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // User plus system time of all threads since the process started, so callers take a value
    // before the work and subtract it.
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

double loadAverage()
{
    double load[3] = {0, 0, 0};
    return getloadavg(load, 3) > 0 ? load[0] : 0.0;
}

int freeHugePagesMiB()
{
    QFile f(QStringLiteral("/proc/buddyinfo"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = f.readAll();
    const qint64 bytes = fhFreeHugePageBytes(text.constData(), size_t(text.size()), size_t(sysconf(_SC_PAGESIZE)));
    // Bytes to MiB by shifting: 3 GiB becomes 3072. A negative count is kept apart as -1, so that
    // unknown is not mistaken for none free.
    return bytes < 0 ? -1 : int(bytes >> 20);
}

// Each figure is sorted on its own, so wall and cpu may come from different runs. An even count
// takes the upper of the two middle values: of four runs, the third smallest. No runs at all give
// a Measure that is not ok.
Measure median(std::vector<Measure> runs)
{
    Measure m;
    if (runs.empty())
        return m;
    m.ok = std::all_of(runs.begin(), runs.end(), [](const Measure &r) { return r.ok; });
    // Takes a pointer to a member, so one body serves the double fields and the long peakKb, which
    // passes through double and is cast back.
    auto pick = [&](auto field) {
        std::vector<double> v;
        for (const Measure &r : runs)
            v.push_back(double(r.*field));
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    m.wall = pick(&Measure::wall);
    m.cpu = pick(&Measure::cpu);
    m.system = pick(&Measure::system);
    m.peakKb = long(pick(&Measure::peakKb));
    return m;
}

bool writeSourceJpeg(const QString &path, int w, int h)
{
    // Grain of 10 levels here and quality 90 below are the same settings writeLargeSource uses, so
    // both writers give comparable sources.
    const FhTiledImageSPtr image = patternImage(w, h, 10);
    if (!image)
        return false;
    image->writerOptions().insert("quality", 90);
    return image->save(path);
}

bool writeLargeSource(const QString &path, int w, int h)
{
    const bool tiff = path.endsWith(QLatin1String(".tif"));
    TIFF *tif = nullptr;
    if (tiff) {
        // Classic TIFF has 32-bit offsets, so the 64-bit form is chosen once the raw pixels exceed
        // 4 GiB. 40000 x 20000 is 2.4 billion bytes and stays classic; 60000 x 30000 is 5.4
        // billion and takes w8. The product starts as qint64 because it would overflow an int.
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
    // Tables of the terms that depend on the column only. They are filled before the parallel part
    // and only read in it, so the workers share them without a lock.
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
        // The error manager has to live as long as cinfo, which keeps a pointer to it. The
        // standard one ends the process on a fatal error.
        cinfo.err = jpeg_std_error(&error);
        jpeg_create_compress(&cinfo);
        jpeg_stdio_dest(&cinfo, file);
        cinfo.image_width = JDIMENSION(w);
        cinfo.image_height = JDIMENSION(h);
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        // Needs the input colour space set beforehand, and has to come before the quality call,
        // whose tables it would otherwise overwrite.
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 90, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
    }
    constexpr int band = 256;
    // One buffer serves every band, so memory grows with the width and not with the height. Each
    // worker writes only the slice of its own row.
    std::vector<unsigned char> rows(size_t(w) * 3 * band);
    for (int y0 = 0; y0 < h; y0 += band) {
        // The last band may be short: h = 1000 starts it at 768 with 232 rows.
        const int count = std::min(band, h - y0);
        QList<int> lines;
        for (int i = 0; i < count; ++i)
            lines.append(i);
        // Returns only when every row of the band is drawn, so the writer below never meets a
        // half-finished row and the captured references stay valid.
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
                // sin(a + b) as sin a cos b + cos a sin b, with a from the column tables and b
                // from this row, which saves a sine per pixel.
                float g = 0.5f + (sinX[size_t(x)] * cosYb + cosX[size_t(x)] * sinY) * cosY;
                float b = (((x >> 6) ^ (y >> 6)) & 1) ? 0.8f : 0.25f;
                if (lineY || lineX[size_t(x)])
                    r = g = b = 0.08f;
                const float v[3] = {r, g, b};
                // The same hash as in patternImage; the constants and shifts have to stay equal in
                // both, or the two writers would put different grain on the same pixel.
                quint32 k = quint32(x) * 0x9E3779B1u ^ quint32(y) * 0x85EBCA77u;
                for (int c = 0; c < 3; ++c) {
                    k ^= k >> 15;
                    k *= 0x2C1B3C6Du;
                    k ^= k >> 12;
                    // The colour is rounded to a level first, then shifted by -10 to 10 and
                    // clamped again: 250 + 10 would otherwise wrap round to 4 in a byte.
                    p[c] = uchar(std::clamp(int(std::clamp(v[c], 0.0f, 1.0f) * 255.0f + 0.5f) + int(k % 21u) - 10, 0, 255));
                }
            }
        });
        // Both encoders take their rows from top to bottom, so this part runs on one thread after
        // the parallel drawing.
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
    // Buffered data may reach the disk only here, so the result of the close decides whether the
    // file was written.
    return std::fclose(file) == 0;
}

int countFiles(const QString &folder, qint64 *bytes)
{
    int n = 0;
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // Other files, such as descriptions beside the tiles, enter neither the number nor the
        // bytes.
        if (!it.fileName().endsWith(".jpg"))
            continue;
        ++n;
        total += it.fileInfo().size();
    }
    if (bytes)
        *bytes = total;
    return n;
}

TilePlan roadPlan(int faceSize, const QString &tiles)
{
    // No tile size is set here, so TilePlan's default applies; it has to agree with the 510 that
    // the vips and console roads are given explicitly.
    TilePlan plan;
    plan.fullSize = QSize(faceSize, faceSize);
    plan.overlap = 1;
    plan.quality = 85;
    plan.fileNamePattern = tiles + "/%s/l%l/%y/%x.jpg";
    return plan;
}

void quietDebug(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Everything but debug output goes to stderr, which keeps it out of the results that out
    // writes to stdout.
    if (type != QtDebugMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

// Read by runOurs in the process it runs in. A child does not inherit variables, so runOursFresh
// passes this one, noFeed and budgetMiB on as arguments.
bool wholeSource = false;

bool noFeed = false;

QString consoleProgram;

int budgetMiB = 0;

QString otherBuildProgram;

QString otherBuildCompiler;

Measure runOurs(const QString &sourcePath, int faceSize, const QString &tiles, Stages *stages)
{
    // Tiles left from an earlier run would be counted with this one's. The removal comes before
    // the clocks start.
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
        // This block ends before the total is taken, so releasing the panorama, tiler and feed
        // counts towards the road's wall and cpu time, though towards no stage.
        auto panorama = QSharedPointer<HlvPanorama>::create();
        ImageTiling tiler(roadPlan(faceSize, tiles));
        // The first level's tiles written while the faces are rendered.
        CubeTileFeed feed(tiler);
        timer.start();
        // Whole-source decoding is timed as a stage of its own. In the streamed branch load stays
        // 0 and the faces stage includes the decode. An early return on either branch leaves m.ok
        // false.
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
        // Stages are cut out of one running total: 12 s since cpu0 with 5 s of load leaves 7 s for
        // the faces.
        stages->facesCpu = processCpuSeconds() - cpu0 - stages->loadCpu;
        stages->earlyTiles = feed.earlyTiles();
        // Has to be read before tiling starts, since the high-water mark can only rise from here
        // on.
        stages->facesPeakKb = statusKb("VmHWM:");
        panorama->setPanoramaType(HlvPanorama::TypeCubeFaces);
        timer.restart();
        // takeWritten passes on what the feed wrote during rendering. With noFeed or wholeSource
        // the feed was never given to the renderer.
        m.ok = tiler.tileCube(*panorama, FhProgressSPtr(), FhProgressSPtr(), feed.takeWritten()).written;
        stages->tiles = timer.nsecsElapsed() / 1e9;
        stages->tilesCpu = processCpuSeconds() - cpu0 - stages->loadCpu - stages->facesCpu;
    }
    m.wall = road.nsecsElapsed() / 1e9;
    m.cpu = processCpuSeconds() - cpu0;
    m.peakKb = statusKb("VmHWM:");
    return m;
}

Measure runOursFresh(const QDir &work, const QString &sourcePath, int faceSize, const QString &tiles,
                     Stages *stages, int threads, const QString &program)
{
    Measure m;
    const QString result = work.filePath("ours_result.txt");
    // A child that dies early must not leave the previous run's figures to be read as its own.
    QFile::remove(result);
    // An empty program means this executable. Any other has to understand the same arguments and
    // write its result fields in the same order.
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
    // Eleven fields are required and the twelfth, the peak after the faces, is optional, so a
    // program that writes only eleven can still be compared.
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

int childRoad(const QString &sourcePath, int faceSize, const QString &tiles, const QString &resultFile)
{
    Stages st;
    const Measure m = runOurs(sourcePath, faceSize, tiles, &st);
    QFile f(resultFile);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    // The order is a contract with runOursFresh, which reads by position: ok, wall, cpu, peak,
    // early tiles, three wall stages, three cpu stages, peak after the faces. A new field belongs
    // at the end.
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
        // The inner block closes the file, which flushes the project to disk before nona opens it.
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
        // The number is padded to four digits: face 3 is nona_face0003.tif.
        const QString face = QString("%1%2.tif").arg(prefix).arg(f, 4, 10, QChar('0'));
        const RunResult dz = runTool({"vips", "dzsave", face, work.filePath(QString("vips/face%1").arg(f)),
                                      "--tile-size", "510", "--overlap", "1", "--depth", "onetile", "--suffix",
                                      ".jpg[Q=85]"},
                                     work.filePath(QString("dzsave%1.log").arg(f)));
        m.ok = m.ok && dz.ok;
        m.wall += dz.wallSeconds;
        m.cpu += dz.cpuSeconds;
        // The programs run one after another, so times add up but peaks do not: 900 MB for nona
        // and 300 MB for vips make 900.
        m.peakKb = std::max(m.peakKb, dz.peakKb);
        // Each face goes as soon as it is cut, so the uncompressed pictures take up less disk as
        // the loop proceeds.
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
    m.system = r.systemSeconds;
    m.peakKb = r.peakKb;
    return m;
}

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
        // The output path lies inside the cli folder cleared above, so the pano.xml looked for
        // after the run can only come from this run.
        f.write(QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig>\n"
                        "  <panorama><id>node1</id><input><type>auto</type></input>\n"
                        "    <output><htmlcss><filename>%1/out/pano.xml</filename>"
                        "<leveltilesize>510</leveltilesize><quality>85</quality></htmlcss></output>\n"
                        "  </panorama>\n</halvoraconfig>\n")
                    .arg(work.filePath("cli"))
                    .toUtf8());
    }
    // The child inherits this process's environment, so the variable is changed here for one run
    // and put back. The flag tells a variable that was set but empty from one that was not set.
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    const bool hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    if (budget > 0) {
        work.mkpath("cli/config/FernhollowSoftware");
        // Written as QSettings writes it: a hand-written "[general]" section
        // is read as the file's top level, not as the group "general".
        QSettings settings(work.filePath("cli/config/FernhollowSoftware/Halvora.conf"), QSettings::IniFormat);
        settings.setValue("general/memory", budget);
        // Forces the settings to disk before the program starts; only after this does status show
        // whether the write succeeded.
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return m;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(work.filePath("cli/config")));
    }
    const RunResult r = runTool({program, "--cli", "-t", templ, sourcePath}, work.filePath("cli.log"));
    // Restored straight after the run and before any return, so later roads see the user's own
    // configuration folder.
    if (budget > 0) {
        if (hadConfigHome)
            qputenv("XDG_CONFIG_HOME", configHome);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    // A good exit code is not enough: the tour's file has to exist as well.
    m.ok = r.ok && QFileInfo::exists(work.filePath("cli/out/pano.xml"));
    m.wall = r.wallSeconds;
    m.cpu = r.cpuSeconds;
    m.system = r.systemSeconds;
    m.peakKb = r.peakKb;
    return m;
}


// The program beside this benchmark, else from the path; empty when absent.
QString siblingProgram(const char *name)
{
    const QString local = QCoreApplication::applicationDirPath() + "/" + QString::fromLatin1(name);
    if (QFileInfo(local).isExecutable())
        return local;
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

Measure runFloor(const QDir &work, const QString &sourcePath, int faceSize, double *decodeWall)
{
    Measure m;
    const QString program = siblingProgram("bench_codecfloor");
    // Without the program the road counts as failed, and decodeWall keeps whatever the caller put
    // there.
    if (program.isEmpty())
        return m;
    QDir(work.filePath("floor")).removeRecursively();
    work.mkpath("floor");
    const QString log = work.filePath("floor.log");
    const RunResult r = runTool({program, sourcePath, QString::number(faceSize), work.filePath("floor")}, log);
    QFile f(log);
    QStringList v;
    // The figures are on the last line of the log. Trimming first matters, because a closing
    // newline would make the last piece empty.
    if (f.open(QIODevice::ReadOnly))
        v = QString::fromLatin1(f.readAll()).trimmed().split('\n').last().split(' ', Qt::SkipEmptyParts);
    // Cleared after the timed run and before the check, so the tiles go whether it succeeded or
    // not and the deletion is not timed.
    QDir(work.filePath("floor")).removeRecursively();
    if (!r.ok || v.size() < 7 || v[0] != "1")
        return m;
    m.ok = true;
    // The process as a whole, as every other road is timed.
    m.wall = r.wallSeconds;
    // The cpu time is the whole process's too; only the decode time comes from the program's own
    // line, as its seventh field.
    m.cpu = r.cpuSeconds;
    m.system = r.systemSeconds;
    m.peakKb = r.peakKb;
    *decodeWall = v[6].toDouble();
    return m;
}

Measure runDzsaveFlat(const QDir &work, const QString &sourcePath)
{
    QDir(work.filePath("dzflat")).removeRecursively();
    work.mkpath("dzflat");
    const RunResult r = runTool({"vips", "dzsave", sourcePath, work.filePath("dzflat/pano"), "--tile-size", "510",
                                 "--overlap", "1", "--depth", "onetile", "--suffix", ".jpg[Q=85]"},
                                work.filePath("dzflat.log"));
    // The tiles are not needed once the run is timed, and deleting them here stays outside the
    // measured time.
    QDir(work.filePath("dzflat")).removeRecursively();
    Measure m;
    m.ok = r.ok;
    m.wall = r.wallSeconds;
    m.cpu = r.cpuSeconds;
    m.system = r.systemSeconds;
    m.peakKb = r.peakKb;
    return m;
}

} // namespace NodeRoadBench
