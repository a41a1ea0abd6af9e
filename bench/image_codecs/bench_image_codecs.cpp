// Timing tool of the JPEG codec: decoding a large panorama into a tiled image
// and encoding 512 x 512 output tiles at quality 85, beside libjpeg-turbo's
// own djpeg and cjpeg on the same data in the same run.
//
//   image_bench_codecs [--width W] [--height H] [--threads 1,2,4,8] [--dir D]

#include "fhimage.h"
#include "fhimagereaderwriterjpeg.h"
#include "fhtiledimage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThreadPool>
#include <QtConcurrent>
#include <cstdio>

namespace {
// Compares the JPEG codec with djpeg and cjpeg on one synthetic panorama. The picture is written
// as a PPM, cjpeg turns it into the JPEG that every decode reads, and the last fresh tiled decode
// supplies the pixels of the tiles to encode. Times are the best of several runs, with -1 standing
// for no time yet or for a tool that failed.
QTextStream out(stdout);

// Deterministic picture with smooth areas, edges and some noise, so the
// entropy coder has realistic work.
void fillPanoramaRow(int y, int width, int height, uchar *rgb)
{
    // The seed depends on y alone, so a row comes out the same in every run and without the rows
    // before it. The unsigned arithmetic wraps by design of the type.
    quint32 seed = 2166136261u ^ quint32(y) * 16777619u;
    for (int x = 0; x < width; ++x) {
        seed = seed * 1664525u + 1013904223u;
        // Four high bits give noise of -8 to 7; the low bits of such a generator repeat after a
        // few steps.
        const int noise = int((seed >> 24) & 15) - 8;
        // A checkerboard of 700 x 500 cells, added to red only: x = 700, y = 0 gives 1 and so 40,
        // while x = 700, y = 500 gives 2 and so 0.
        const int band = ((x / 700) + (y / 500)) & 1 ? 40 : 0;
        const int r = (x * 255 / width + band + noise);
        const int g = (y * 255 / height + noise);
        const int b = ((x ^ y) & 255) / 2 + 64 + noise;
        // Red can reach 254 + 40 + 7 = 301 and fall to -8; without the clamp the cast would wrap
        // and put dark dots in bright areas.
        rgb[x * 3] = uchar(qBound(0, r, 255));
        rgb[x * 3 + 1] = uchar(qBound(0, g, 255));
        rgb[x * 3 + 2] = uchar(qBound(0, b, 255));
    }
}

bool writePpm(const QString &path, int width, int height)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("P6\n%1 %2\n255\n").arg(width).arg(height).toLatin1());
    // One row buffer serves the whole picture, so memory does not grow with the height. P6 rows
    // follow each other without padding.
    QByteArray row(width * 3, '\0');
    for (int y = 0; y < height; ++y) {
        fillPanoramaRow(y, width, height, reinterpret_cast<uchar *>(row.data()));
        file.write(row);
    }
    return true;
}

constexpr int runs = 3;

// Wall time of an external tool in ms (best of a few runs); -1 when it could
// not be run.
double runToolOnce(const QString &program, const QStringList &arguments);
// One failed run discards the others and returns -1. Times of 120, 110 and 130 ms give 110.
double runTool(const QString &program, const QStringList &arguments)
{
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        const double ms = runToolOnce(program, arguments);
        if (ms < 0)
            return -1;
        best = best < 0 ? ms : qMin(best, ms);
    }
    return best;
}

double runToolOnce(const QString &program, const QStringList &arguments)
{
    // The search of the path comes before the timer starts, but launching the process and its file
    // access are part of the time.
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return -1;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(path, arguments);
    // The -1 waits without a time limit. A process that could not start also makes the wait return
    // false.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

// A failed tool's -1 gives a rate of 0. 134.2 MP in 500 ms gives 268.4 MP/s.
double mps(double megapixels, double ms)
{
    return ms > 0 ? megapixels / (ms / 1000.0) : 0;
}

// Runs on several pool threads at once; the buffer and codec are local, and each call gets a
// different tile.
QByteArray encodeTile(FhImage *tile)
{
    QByteArray bytes;
    // One byte a pixel, 262144 for a full tile, a third of the raw RGB. A JPEG below that does not
    // make the array grow inside the timed part.
    bytes.reserve(tile->width() * tile->height());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    FhImageReaderWriterJpeg codec(tile, 85, true);
    codec.write(&buffer, FhProgressSPtr());
    return bytes;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("HalvoraBench"));
    QCoreApplication::setApplicationName(QStringLiteral("image_bench_codecs"));
    int width = 16384;
    int height = 8192;
    QList<int> threadCounts{1, 2, 4, 8};
    QString dirPath;
    const QStringList args = app.arguments();
    // Arguments are read as name and value pairs: an unknown name is skipped with its value, and a
    // last name without a value is ignored.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--width"))
            width = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--height"))
            height = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--dir"))
            dirPath = args[i + 1];
        else if (args[i] == QLatin1String("--threads")) {
            // A given list replaces the default counts instead of adding to them.
            threadCounts.clear();
            for (const QString &t : args[i + 1].split(QLatin1Char(',')))
                threadCounts << t.toInt();
        }
    }
    // The directory goes away with this object, and the PPM and JPEG with it. At the default size
    // the PPM alone takes about 403 MB, which --dir can move to another disk.
    QTemporaryDir temp(dirPath.isEmpty() ? QDir::tempPath() + QStringLiteral("/halvora-bench-XXXXXX")
                                         : dirPath + QStringLiteral("/halvora-bench-XXXXXX"));
    const QString ppm = temp.filePath(QStringLiteral("pano.ppm"));
    const QString jpg = temp.filePath(QStringLiteral("pano.jpg"));
    const double megapixels = double(width) * height / 1e6;
    out << "Panorama " << width << " x " << height << " (" << QString::number(megapixels, 'f', 1) << " MP)\n";
    out.flush();

    if (!writePpm(ppm, width, height)) {
        out << "cannot write " << ppm << "\n";
        return 1;
    }
    // The decode input: the same picture as a quality 85 JPEG made by cjpeg.
    const double cjpegMs = runTool(QStringLiteral("cjpeg"), {QStringLiteral("-quality"), QStringLiteral("85"),
                                                             QStringLiteral("-outfile"), jpg, ppm});
    // This one call makes the decode input and also gives the encode baseline, so nothing can be
    // measured without it.
    if (cjpegMs < 0) {
        out << "cjpeg (libjpeg-turbo-progs) is needed\n";
        return 1;
    }
    const double djpegMs = runTool(QStringLiteral("djpeg"), {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), jpg});

    // Decode into a tiled image (with the streaming pyramid the codec
    // starts), and into one flat image for the cost of the tiles. Best of a
    // few runs each.
    double decodeMs = -1;
    double decodeAndPyramidMs = -1;
    FhImageSPtr pano;
    for (int i = 0; i < runs; ++i) {
        // A new image for each run, so each one pays for fresh tiles. The previous run's image
        // lives in pano until this decode ends, so two panoramas can exist at once.
        FhImageSPtr tiled(new FhTiledImage);
        QFile file(jpg);
        file.open(QIODevice::ReadOnly);
        QElapsedTimer timer;
        timer.start();
        FhImageReaderWriterJpeg codec(tiled.data());
        if (!codec.read(&file, FhProgressSPtr())) {
            out << "decode failed\n";
            return 1;
        }
        // Taken before pano is reassigned, which keeps the freeing of the previous image out of
        // the time.
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        decodeAndPyramidMs = decodeAndPyramidMs < 0 ? ms : qMin(decodeAndPyramidMs, ms);
        pano = tiled;
    }
    // Again into the tiled image of the last run, whose tiles are in memory
    // already: the codec's own cost without the first touch of fresh memory.
    double warmTiledMs = -1;
    for (int i = 0; i < runs; ++i) {
        QFile file(jpg);
        file.open(QIODevice::ReadOnly);
        QElapsedTimer timer;
        timer.start();
        FhImageReaderWriterJpeg codec(pano.data());
        codec.read(&file, FhProgressSPtr());
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        warmTiledMs = warmTiledMs < 0 ? ms : qMin(warmTiledMs, ms);
    }
    for (int i = 0; i < runs; ++i) {
        QFile file(jpg);
        file.open(QIODevice::ReadOnly);
        QElapsedTimer timer;
        timer.start();
        // Built inside the timed part, but destroyed only after the time is taken.
        FhImage flat;
        FhImageReaderWriterJpeg codec(&flat);
        codec.read(&file, FhProgressSPtr());
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        decodeMs = decodeMs < 0 ? ms : qMin(decodeMs, ms);
    }

    // Output tiles of the decoded panorama.
    const int across = (width + 511) / 512;
    // Rounds up so that a partial tile counts: 8192 rows give 16 tiles, 1000 rows give 2, the
    // second 488 high.
    const int down = (height + 511) / 512;
    QList<FhImageSPtr> tiles;
    for (int ty = 0; ty < down; ++ty) {
        for (int tx = 0; tx < across; ++tx) {
            const int w = qMin(512, width - tx * 512);
            const int h = qMin(512, height - ty * 512);
            FhImageSPtr tile(new FhImage(w, h, 1, FhColorF(0, 0, 0, 0)));
            tile->copyRegionFrom(pano, tx * 512, ty * 512, w, h, 0, 0);
            tile->writerOptions().insert("nometadata", true);
            tiles.append(tile);
        }
    }
    // The tiles are filled by now, so this reference to the panorama is dropped before the
    // encoding is timed.
    pano.reset();

    out << "\nDecode (" << QString::number(megapixels, 'f', 1) << " MP)\n";
    out << "  djpeg to /dev/null:                 " << QString::number(djpegMs, 'f', 0) << " ms  "
        << QString::number(mps(megapixels, djpegMs), 'f', 1) << " MP/s\n";
    out << "  codec into flat image:              " << QString::number(decodeMs, 'f', 0) << " ms  "
        << QString::number(mps(megapixels, decodeMs), 'f', 1) << " MP/s  (" << QString::number(decodeMs / djpegMs, 'f', 2)
        << " x djpeg)\n";
    out << "  codec into tiled image + pyramid:   " << QString::number(decodeAndPyramidMs, 'f', 0) << " ms  "
        << QString::number(mps(megapixels, decodeAndPyramidMs), 'f', 1) << " MP/s  ("
        << QString::number(decodeAndPyramidMs / djpegMs, 'f', 2) << " x djpeg)\n";
    out << "  codec into resident tiles + pyramid: " << QString::number(warmTiledMs, 'f', 0) << " ms  "
        << QString::number(mps(megapixels, warmTiledMs), 'f', 1) << " MP/s  ("
        << QString::number(warmTiledMs / djpegMs, 'f', 2) << " x djpeg)\n";
    out.flush();

    out << "\nEncode at quality 85 (" << tiles.size() << " tiles of 512 x 512)\n";
    // Cost per megapixel of the whole cjpeg process, including its start and the reading of the
    // PPM; the one-thread result is divided by it.
    const double cjpegPerMp = cjpegMs / megapixels;
    out << "  cjpeg whole panorama:               " << QString::number(cjpegMs, 'f', 0) << " ms  "
        << QString::number(mps(megapixels, cjpegMs), 'f', 1) << " MP/s  (" << QString::number(cjpegPerMp, 'f', 2)
        << " ms/MP)\n";
    // Set when the loop meets a count of 1, so speed-ups appear only for counts listed after it:
    // 4,1,8 prints one for 8 but not for 4.
    double singleMs = 0;
    for (FhImageSPtr &tile : tiles) // warm-up: first touch of every tile
        encodeTile(tile.data());
    for (int threads : std::as_const(threadCounts)) {
        QThreadPool pool;
        pool.setMaxThreadCount(threads);
        std::atomic<qint64> bytes{0};
        double ms = -1;
        for (int i = 0; i < runs; ++i) {
            // Reset for each run, so the size printed is that of one pass over the tiles and not
            // the sum of all runs.
            bytes = 0;
            QElapsedTimer timer;
            timer.start();
            // Returns only when every tile is encoded, so the timer covers the whole batch. The
            // lambda runs on several threads, hence the atomic total.
            QtConcurrent::blockingMap(&pool, tiles, [&bytes](FhImageSPtr &tile) {
                bytes += encodeTile(tile.data()).size();
            });
            const double run = double(timer.nsecsElapsed()) / 1e6;
            ms = ms < 0 ? run : qMin(ms, run);
        }
        if (threads == 1)
            singleMs = ms;
        out << "  codec tiles, " << QString::number(threads).rightJustified(2) << " thread(s):         "
            << QString::number(ms, 'f', 0) << " ms  " << QString::number(mps(megapixels, ms), 'f', 1) << " MP/s  ("
            << QString::number(ms / megapixels, 'f', 2) << " ms/MP";
        if (threads == 1)
            out << ", " << QString::number((ms / megapixels) / cjpegPerMp, 'f', 2) << " x cjpeg";
        else if (singleMs > 0)
            out << ", speed-up " << QString::number(singleMs / ms, 'f', 2);
        out << ", " << QString::number(double(bytes) / 1e6, 'f', 1) << " MB)\n";
        out.flush();
    }
    return 0;
}
