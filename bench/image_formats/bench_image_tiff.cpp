// Timing tool of the TIFF codec: reads a 16-bit tiled Deflate TIFF (made on
// the first run and kept) into a tiled image and writes it back as tiled
// BigTIFF with its pyramid, then runs `vips copy` on the same file in the
// same run. Prints MB/s of uncompressed source pixels and peak memory of both.
//
//   image_bench_tiff [--width 30000] [--height 15000] [--budget MiB] [--threads N]
//                    [--dir folder] [--lazy]

#include "fhimage.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QThreadPool>
#include <QtConcurrent>
#include <tiffio.h>
#include <zlib.h>

namespace {
// The source file is made only if none of that size is in the folder, with its tiles compressed in
// parallel and written by one thread. The main function then resets the peak memory counter, times
// load and save through FhTiledImage, and times vips as a child process with the same thread
// count. Both outputs are deleted after their sizes are printed, while the source stays for the
// next run. The exit status depends on our codec alone; vips only adds figures to compare with.
QTextStream out(stdout);

// Peak resident memory of this process in MiB since the last reset.
double peakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The kernel gives the value in kB after the label, so "VmHWM: 2097152 kB" becomes 2048. The
    // result is -1 where the file or the line does not exist.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

void resetPeak()
{
    // Writing 5 sets the high-water mark back to the memory resident now. If the file cannot be
    // opened the mark stays, and the peak covers the whole life of the process.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// One 512 x 512 RGB 16-bit tile of a smooth picture with a little texture,
// horizontally differenced and deflated, as a stitcher would write it.
QByteArray sourceTile(int tx, int ty, int width, int height)
{
    std::vector<quint16> pixels(512 * 512 * 3);
    for (int y = 0; y < 512; ++y) {
        // TIFF tiles are stored at full size, so coordinates past the picture repeat its last row
        // or column. At width 30000 the last tile starts at 29696, and its columns from 304 on
        // repeat column 29999.
        const int gy = qMin(ty * 512 + y, height - 1);
        for (int x = 0; x < 512; ++x) {
            const int gx = qMin(tx * 512 + x, width - 1);
            quint32 h = quint32(gx) * 73856093u ^ quint32(gy) * 19349663u;
            h ^= h >> 13;
            quint16 *p = &pixels[size_t(y * 512 + x) * 3];
            // The product is 64-bit because columns past 32768 would overflow an int.
            p[0] = quint16(gx * 65535ll / width + (h & 255));
            p[1] = quint16(gy * 60000ll / height + ((h >> 8) & 255));
            p[2] = quint16(20000 + ((gx + gy) & 1023) * 16 + ((h >> 16) & 255));
        }
    }
    // Going from right to left, each sample still finds its left neighbour unchanged. The first
    // pixel of a row keeps its value, and differences wrap at 16 bits: 100, 103, 101 becomes 100,
    // 3, 65534. This must match the predictor tag set in makeSource(), since raw tiles bypass
    // libtiff's own encoding.
    for (int y = 0; y < 512; ++y)
        for (int x = 511; x > 0; --x)
            for (int c = 0; c < 3; ++c)
                pixels[size_t(y * 512 + x) * 3 + c] -= pixels[size_t(y * 512 + x - 1) * 3 + c];
    const uLong in = uLong(pixels.size() * 2);
    // The buffer has zlib's worst-case size, so compress2 cannot run out of room. It takes the
    // capacity in size and leaves the used length there, to which the array is then cut.
    QByteArray packed(qsizetype(compressBound(in)), Qt::Uninitialized);
    uLongf size = uLongf(packed.size());
    compress2(reinterpret_cast<Bytef *>(packed.data()), &size, reinterpret_cast<const Bytef *>(pixels.data()), in, 6);
    packed.resize(qsizetype(size));
    return packed;
}

bool makeSource(const QString &path, int width, int height)
{
    // Mode "w" writes a classic TIFF, whose 32-bit offsets limit the file to 4 GB; the default
    // size has 2.7 GB of pixels before compression.
    TIFF *tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(16));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_ADOBE_DEFLATE));
    TIFFSetField(tif, TIFFTAG_PREDICTOR, uint16_t(PREDICTOR_HORIZONTAL));
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, uint32_t(512));
    TIFFSetField(tif, TIFFTAG_TILELENGTH, uint32_t(512));
    const int across = (width + 511) / 512;
    const int down = (height + 511) / 512;
    bool ok = true;
    for (int ty = 0; ty < down && ok; ++ty) {
        QList<int> columns;
        for (int tx = 0; tx < across; ++tx)
            columns << tx;
        // Only one row of compressed tiles is in memory at a time. The mapped results keep the
        // order of the columns, so tiles[tx] belongs to column tx, and the TIFF handle is used by
        // this thread alone.
        const QList<QByteArray> tiles =
            QtConcurrent::blockingMapped(columns, [&](int tx) { return sourceTile(tx, ty, width, height); });
        for (int tx = 0; tx < across && ok; ++tx) {
            // libtiff wants the tile's pixel position here, not its column and row.
            const uint32_t index = TIFFComputeTile(tif, uint32_t(tx * 512), uint32_t(ty * 512), 0, 0);
            QByteArray tile = tiles[tx];
            ok = TIFFWriteRawTile(tif, index, tile.data(), tmsize_t(tile.size())) == tile.size();
        }
    }
    ok = ok && TIFFWriteDirectory(tif);
    TIFFClose(tif);
    return ok;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto option = [&](const QString &name, const QString &fallback) {
        // An option that is missing, or is the last argument with no value after it, gives the
        // fallback.
        const qsizetype i = args.indexOf(name);
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
    };
    const int width = option("--width", "30000").toInt();
    const int height = option("--height", "15000").toInt();
    const int budget = option("--budget", "2048").toInt();
    const int threads = option("--threads", "4").toInt();
    const bool lazy = args.contains("--lazy");
    const QString dir = option("--dir", QDir::tempPath() + "/halvora-bench-tiff");
    QDir().mkpath(dir);
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
    FhTileCache::instance().setTileMemoryHint(budget);

    // The size is part of the name, so runs with different sizes each keep their own source.
    const QString source = QStringLiteral("%1/source-%2x%3.tif").arg(dir).arg(width).arg(height);
    if (!QFile::exists(source)) {
        QElapsedTimer make;
        make.start();
        if (!makeSource(source, width, height)) {
            out << "could not write " << source << Qt::endl;
            return 1;
        }
        out << "made " << source << " in " << make.elapsed() / 1000.0 << " s" << Qt::endl;
    }
    // Three channels of two bytes: 30000 x 15000 gives 2700 MB. Both programs' rates use this
    // figure, whatever their outputs hold.
    const double megabytes = double(width) * height * 3 * 2 / 1e6;
    out << "source " << width << " x " << height << " RGB 16-bit, " << megabytes << " MB of pixels, "
        << QFileInfo(source).size() / 1e6 << " MB on disk; tile budget " << budget << " MiB, " << threads
        << " threads" << Qt::endl;

    // Our codec: tiled read (whole, or on demand with --lazy), tiled BigTIFF write.
    const QString ours = dir + "/halvora.btf";
    // Done after the source is made, so that the compression buffers' peak does not count as the
    // codec's.
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    double readSeconds = 0;
    bool ok = false;
    {
        // The picture is destroyed at the end of this block, before the total time is taken, so
        // releasing its tiles is part of the measurement.
        FhTiledImage image;
        // This has to be set before load(). With it on, pixels may be decoded only during save(),
        // so the total compares better than the read time.
        image.writerOptions()["lazyload"] = lazy;
        ok = image.load(source);
        readSeconds = timer.elapsed() / 1000.0;
        image.writerOptions()["compress"] = QStringLiteral("deflate");
        ok = ok && image.save(ours);
    }
    const double oursSeconds = timer.elapsed() / 1000.0;
    const double oursPeak = peakMiB();
    out << "halvora: " << (ok ? "ok" : "FAILED") << ", read " << readSeconds << " s, read + write "
        << oursSeconds << " s, " << megabytes / oursSeconds << " MB/s, peak " << oursPeak << " MiB, output "
        << QFileInfo(ours).size() / 1e6 << " MB (with pyramid and alpha)" << Qt::endl;
    QFile::remove(ours);

    const QString vipsExe = QStandardPaths::findExecutable(QStringLiteral("vips"));
    if (vipsExe.isEmpty()) {
        out << "vips is not installed" << Qt::endl;
        return ok ? 0 : 1;
    }
    const QString theirs = dir + "/vips.tif";
    QProcess vips;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Gives vips the same number of threads as our pool.
    env.insert(QStringLiteral("VIPS_CONCURRENCY"), QString::number(threads));
    vips.setProcessEnvironment(env);
    // GNU time reports the peak of vips itself; a child's own rusage would
    // include the memory of this process that it was forked from.
    const QString timeExe = QStandardPaths::findExecutable(QStringLiteral("time"), {"/usr/bin"});
    // Tile size, compression and BigTIFF match our output, but no pyramid is asked for, so vips
    // has less to write.
    const QStringList vipsArgs = {"copy", source,
                                  theirs + "[tile,tile-width=512,tile-height=512,compression=deflate,bigtiff]"};
    timer.restart();
    if (timeExe.isEmpty())
        vips.start(vipsExe, vipsArgs);
    else
        vips.start(timeExe, QStringList{"-f", "peak-kb %M", vipsExe} + vipsArgs);
    // Without -1 the wait would end after Qt's default of 30 seconds.
    vips.waitForFinished(-1);
    const double vipsSeconds = timer.elapsed() / 1000.0;
    double vipsPeak = -1;
    // GNU time prints its line to the same stream as messages from vips, so it is found by its
    // prefix. Without GNU time the peak stays -1.
    for (const QByteArray &line : vips.readAllStandardError().split('\n'))
        if (line.startsWith("peak-kb "))
            vipsPeak = line.mid(8).toDouble() / 1024.0;
    out << "vips copy: exit " << vips.exitCode() << ", " << vipsSeconds << " s, " << megabytes / vipsSeconds
        << " MB/s, peak " << vipsPeak << " MiB, output " << QFileInfo(theirs).size() / 1e6 << " MB" << Qt::endl;
    // Above 1 our codec was slower: 90 s against 60 s gives 1.5.
    out << "time ratio halvora / vips: " << oursSeconds / vipsSeconds << Qt::endl;
    QFile::remove(theirs);
    return ok ? 0 : 1;
}
