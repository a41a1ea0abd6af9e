// Node road benchmark: a JPEG equirectangular (default 16384 x 8192) loaded,
// turned into six cube faces (default 4096) and cut into every tile level
// (510 + overlap 1, JPEG quality 85), timed with peak memory; then the
// no-change rebuild (tile registration and reuse probe). Beside it, in the
// same run, the reference pipeline on the same file: nona (hugin-tools) for
// the faces and `vips dzsave` (libvips-tools) for each face's pyramid.

#include "benchtools.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"
#include "hlvcubefaces.h"
#include "hlvpanorama.h"
#include "imagetiling.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace RemapBench;

namespace {

QTextStream out(stdout);

bool writeSourceJpeg(const QString &path, int w, int h)
{
    const FhTiledImageSPtr image = patternImage(w, h);
    if (!image)
        return false;
    image->writerOptions().insert("quality", 90);
    return image->save(path);
}

int countFiles(const QString &folder, qint64 *bytes = nullptr)
{
    int n = 0;
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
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

// Both builds cut the same tile set: 510-pixel tiles with an overlap of 1 at
// JPEG quality 85, every level of the faces.
void setUpTiler(ImageTiling &tiler, const HlvPanoramaSPtr &panorama, int faceSize, const QString &tiles)
{
    tiler.panorama = panorama;
    tiler.tileSize = 510;
    tiler.overlap = 1;
    tiler.quality = 85;
    tiler.levels = ImageTiling::multiresLevelSizes(QSize(faceSize, faceSize), 510, {});
    tiler.fileNamePattern = tiles + "/%s/l%l/%y/%x.jpg";
}

void quietDebug(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Node road (JPEG to cube faces to tile levels) beside nona + vips dzsave.");
    parser.addHelpOption();
    parser.addOption({"width", "Source width (height is half).", "pixels", "16384"});
    parser.addOption({"face", "Cube face edge.", "pixels", "4096"});
    parser.addOption({"workdir", "Folder for the source, the tiles and the reference files.", "path",
                      QDir::tempPath() + "/halvora_noderoad_bench"});
    parser.addOption({"no-reference", "Skip nona and vips."});
    parser.addOption({"keep", "Keep the files in the work folder."});
    parser.process(app);
    qInstallMessageHandler(quietDebug);
    const int srcW = parser.value("width").toInt();
    const int srcH = srcW / 2;
    const int faceSize = parser.value("face").toInt();
    QDir work(parser.value("workdir"));
    work.removeRecursively();
    work.mkpath(".");
    const QString sourcePath = work.filePath("source.jpg");

    out << "source " << srcW << " x " << srcH << " JPEG, faces " << faceSize << ", " << QThread::idealThreadCount()
        << " threads, tile budget " << FhTileCache::instance().tileMemoryHint() << " MiB\n";
    QElapsedTimer timer;
    timer.start();
    if (!writeSourceJpeg(sourcePath, srcW, srcH)) {
        out << "could not write the source\n";
        return 1;
    }
    out << "source written in " << timer.elapsed() << " ms (" << QFileInfo(sourcePath).size() / (1024 * 1024)
        << " MB)\n";
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) > 0)
        out << QString("load average before the runs: %1 (other processes share the cores)\n").arg(load[0], 0, 'f', 1);
    out.flush();

    // ---- our node road ----
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QString tiles = work.filePath("ours");
    resetPeakMemory();
    QElapsedTimer road;
    road.start();
    double tLoad = 0, tPyramid = 0, tFaces = 0, tTiles = 0;
    qsizetype levelCount = 0;
    {
        auto panorama = QSharedPointer<HlvPanorama>::create();
        FhTiledImageSPtr image(new FhTiledImage());
        timer.restart();
        if (!image->load(sourcePath)) {
            out << "could not read the source\n";
            return 1;
        }
        tLoad = timer.nsecsElapsed() / 1e9;
        panorama->setPanoramaType(HlvPanorama::TypeEquirectangular);
        panorama->setPrimaryImage(image);
        timer.restart();
        panorama->buildPyramids(FhProgressSPtr());
        tPyramid = timer.nsecsElapsed() / 1e9;
        timer.restart();
        const int result = HlvCubeFaces::renderCubeFaces(*panorama, FhProgressSPtr(), faceSize, 0.0f, 0.0f);
        tFaces = timer.nsecsElapsed() / 1e9;
        if (result != 0) {
            out << "cube faces failed: " << result << "\n";
            return 1;
        }
        panorama->setPanoramaType(HlvPanorama::TypeCubeFaces);
        ImageTiling tiler;
        setUpTiler(tiler, panorama, faceSize, tiles);
        timer.restart();
        if (!tiler.tileCube(FhProgressSPtr(), FhProgressSPtr()))
            out << "tiling reported errors\n";
        tTiles = timer.nsecsElapsed() / 1e9;
        levelCount = tiler.levels.size();
    }
    const double tRoad = road.nsecsElapsed() / 1e9;
    const long peakKb = statusKb("VmHWM:");
    qint64 tileBytes = 0;
    const int tileCount = countFiles(tiles, &tileBytes);
    out << QString("ours: %1 s wall (load %2, pyramid %3, faces %4, tiles %5), %6 tiles in %7 levels, %8 MB, "
                   "peak %9 MB\n")
               .arg(tRoad, 0, 'f', 2).arg(tLoad, 0, 'f', 2).arg(tPyramid, 0, 'f', 2).arg(tFaces, 0, 'f', 2)
               .arg(tTiles, 0, 'f', 2).arg(tileCount).arg(levelCount).arg(tileBytes / (1024 * 1024))
               .arg(peakKb / 1024);
    out.flush();

    // ---- the no-change rebuild: registration and the reuse probe ----
    double tReuse = 0;
    {
        auto panorama = QSharedPointer<HlvPanorama>::create();
        panorama->setPanoramaType(HlvPanorama::TypeCubeFaces);
        ImageTiling tiler;
        FhFileRegistry registry;
        setUpTiler(tiler, panorama, faceSize, tiles);
        tiler.fileRegistry = &registry;
        timer.restart();
        tiler.registerTileFiles(0);
        const bool valid = tiler.isPreviewCacheValid(before, false);
        tReuse = timer.nsecsElapsed() / 1e9;
        out << QString("no-change rebuild (register %1 names, probe: %2): %3 ms, %4% of the first build\n")
                   .arg(registry.files(QString()).size())
                   .arg(valid ? "reused" : "NOT reused")
                   .arg(tReuse * 1000, 0, 'f', 1)
                   .arg(tReuse / tRoad * 100, 0, 'f', 2);
    }
    out.flush();

    if (!parser.isSet("no-reference")) {
        // ---- nona + vips dzsave on the same file ----
        const QString pto = work.filePath("cube.pto");
        {
            QFile f(pto);
            f.open(QIODevice::WriteOnly);
            f.write(cubePto(srcW, srcH, sourcePath, faceSize).toUtf8());
        }
        const QString prefix = work.filePath("nona_face");
        const RunResult nona = runTool({"nona", "-m", "TIFF_m", "-o", prefix, pto}, work.filePath("nona.log"));
        double wall = nona.wallSeconds, cpu = nona.cpuSeconds;
        long peak = nona.peakKb;
        bool ok = nona.ok;
        double dzWall = 0;
        for (int f = 0; f < 6 && ok; ++f) {
            const QString face = QString("%1%2.tif").arg(prefix).arg(f, 4, 10, QChar('0'));
            const RunResult dz = runTool({"vips", "dzsave", face, work.filePath(QString("vips/face%1").arg(f)),
                                          "--tile-size", "510", "--overlap", "1", "--suffix", ".jpg[Q=85]"},
                                         work.filePath(QString("dzsave%1.log").arg(f)));
            ok = ok && dz.ok;
            wall += dz.wallSeconds;
            dzWall += dz.wallSeconds;
            cpu += dz.cpuSeconds;
            peak = std::max(peak, dz.peakKb);
        }
        if (ok) {
            qint64 refBytes = 0;
            const int refCount = countFiles(work.filePath("vips"), &refBytes);
            out << QString("nona + vips dzsave: %1 s wall (nona %2, dzsave %3), %4 s cpu, %5 tiles, %6 MB, peak %7 MB\n")
                       .arg(wall, 0, 'f', 2).arg(nona.wallSeconds, 0, 'f', 2).arg(dzWall, 0, 'f', 2)
                       .arg(cpu, 0, 'f', 1).arg(refCount).arg(refBytes / (1024 * 1024)).arg(peak / 1024);
            out << QString("ours is %1x faster over the whole road\n").arg(wall / tRoad, 0, 'f', 1);
        } else {
            out << "reference pipeline failed, see the logs in " << work.path() << "\n";
        }
    }
    if (!parser.isSet("keep"))
        work.removeRecursively();
    return 0;
}
