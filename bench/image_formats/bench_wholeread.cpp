// image_bench_wholeread [megapixels] [budgetMiB...]
// Pictures that must be read whole before their first band is final (a
// progressive JPEG, an interlaced PNG), beside their in-order kinds
// (baseline JPEG, plain PNG), read into a tiled image at each tile budget:
// time, the process's peak against the budget, what the reader held at once
// beside the tiles, and whether the pixels are those of the read with the
// largest budget. Each read runs in a process of its own, so each peak is
// its own. Defaults: 64 megapixels at 128, 256 and 512 MiB (a gigapixel run
// by hand: 1000 500 1000 2000).

#include "fhtilecache.h"
#include "fhtiledimage.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// One row of a busy pattern (RGB, 8 bits).
void patternRow(std::vector<JSAMPLE> &row, int width, int y)
{
    // The values depend on x and y alone, so a row can be made again at will; the interlaced PNG
    // relies on that, asking for the same rows once per pass. The caller sizes the row to width *
    // 3. The mask wraps each sum into a byte: at x = 10, y = 20 red is 70 + 260 = 330, stored as
    // 74, and blue is 580, stored as 68.
    for (int x = 0; x < width; ++x) {
        row[size_t(x) * 3] = JSAMPLE((x * 7 + y * 13) & 255);
        row[size_t(x) * 3 + 1] = JSAMPLE((x + y * 3 + (x * y >> 9)) & 255);
        row[size_t(x) * 3 + 2] = JSAMPLE((y * 29 + (x >> 4)) & 255);
    }
}

// Returns false when the file can't be opened. A fatal libjpeg error doesn't come back here: the
// handler that jpeg_std_error installs ends the process.
bool writeJpeg(const QString &path, int width, int height, bool progressive)
{
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Picks its defaults from in_color_space, so the colour fields come first. Quality and the
    // progressive script alter what it filled in and have to follow it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(width) * 3);
    // jpeg_write_scanlines advances next_scanline, which is both the loop's counter and the y of
    // the pattern.
    while (cinfo.next_scanline < cinfo.image_height) {
        patternRow(row, width, int(cinfo.next_scanline));
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // Writes out what the compressor still holds, which for a progressive file is the
    // entropy-coded data of its scans, so the file must stay open until it returns.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
    return true;
}

bool writePng(const QString &path, int width, int height, bool interlaced)
{
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // No error handlers were passed, so a libpng error in the calls below jumps back to this point
    // with a nonzero value; the structs and the file are released here and the caller gets false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    // The lowest deflate level saves writing time; PNG is lossless, so the pixels stay the same.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<JSAMPLE> row(size_t(width) * 3);
    // For Adam7 this returns 7, and libpng then expects the full picture once per pass and picks
    // out the pixels that belong to it. A picture of 5656 rows thus takes 7 x 5656 = 39592 calls
    // of png_write_row.
    const int passes = interlaced ? png_set_interlace_handling(png) : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y) {
            patternRow(row, width, y);
            png_write_row(png, row.data());
        }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}

// Travels through a pipe as raw bytes, so it must hold plain values: a QString or another member
// that owns memory would arrive as a pointer into the child. The defaults stand for a read that
// failed.
struct Result
{
    double seconds = 0;
    long peakMiB = 0;
    qint64 heldMiB = 0;
    // The 40 hex digits of a SHA-1 and the closing zero.
    char digest[41] = {};
    bool read = false;
};

// One read in a process of its own.
Result readInChild(const QString &path, int budget)
{
    int pipeEnds[2];
    // Returned with read still false when no pipe can be had.
    Result result;
    if (pipe(pipeEnds) != 0)
        return result;
    // If fork fails, the parent's path still ends: with the write end closed, the read below meets
    // the end of the pipe and the default result is returned.
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // Set in the child, so the budget touches neither the parent nor the reads that follow.
        FhTileCache::instance().setTileMemoryHint(budget);
        QElapsedTimer timer;
        timer.start();
        FhTiledImage image;
        image.setBuildsPyramidOnLoad(false);
        Result r;
        r.read = image.load(path);
        // Taken before the pixels are sampled, so hashing isn't in the time. The peak is taken
        // after it and does include what the sampling needed.
        r.seconds = timer.elapsed() / 1000.0;
        r.heldMiB = image.wholeReadBytes() >> 20;
        QCryptographicHash hash(QCryptographicHash::Sha1);
        // Samples a sparse grid instead of every pixel. The starting column shifts with the row,
        // so the samples don't line up in columns: row 0 takes x = 0, 89, 178, row 97 takes 8, 97,
        // 186. A failed read hashes nothing.
        for (int y = 0; r.read && y < image.height(); y += 97)
            for (int x = y % 89; x < image.width(); x += 89) {
                const quint32 p = image.pixelArgb(x, y);
                hash.addData(QByteArrayView(reinterpret_cast<const char *>(&p), sizeof(p)));
            }
        std::snprintf(r.digest, sizeof(r.digest), "%s", hash.result().toHex().constData());
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // Linux gives ru_maxrss in KiB.
        r.peakMiB = usage.ru_maxrss / 1024;
        (void)::write(pipeEnds[1], &r, sizeof(r));
        // Leaves without exit handlers and without flushing stdio, whose buffers were copied by
        // the fork: table lines the parent hasn't written out yet would otherwise appear twice.
        _exit(0);
    }
    ::close(pipeEnds[1]);
    // Waits until the child writes or ends. The parent's own write end has to be closed by now, or
    // a child that died early would leave this waiting forever. The struct is far smaller than the
    // pipe's atomic write size, so it arrives whole.
    if (::read(pipeEnds[0], &result, sizeof(result)) != ssize_t(sizeof(result)))
        result = Result();
    ::close(pipeEnds[0]);
    int status = 0;
    // Collects the child before the next read starts, so the reads never compete with one another.
    waitpid(child, &status, 0);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double megapixels = argc > 1 ? std::atof(argv[1]) : 64.0;
    std::vector<int> budgets;
    for (int i = 2; i < argc; ++i)
        budgets.push_back(std::atoi(argv[i]));
    if (budgets.empty())
        budgets = {128, 256, 512};
    // Twice as wide as high, rounded down: 64 megapixels give sqrt(32e6) = 5656 rows of 11312
    // pixels, just under the size asked for.
    const int height = int(std::sqrt(megapixels * 1e6 / 2.0));
    const int width = 2 * height;
    QTemporaryDir dir;
    // Set before the first fork, so the children inherit it.
    FhTileCache::setTempFilePattern(dir.filePath(QStringLiteral("fhimage_temp.XXXXXXXXX")));
    struct Kind
    {
        const char *name;
        QString file;
    };
    // The write calls below address these by index, so the order must match their progressive and
    // interlaced flags.
    const std::vector<Kind> kinds{{"baseline JPEG", dir.filePath("baseline.jpg")},
                                  {"progressive JPEG", dir.filePath("progressive.jpg")},
                                  {"plain PNG", dir.filePath("plain.png")},
                                  {"interlaced PNG", dir.filePath("interlaced.png")}};
    std::printf("%d x %d (%.0f megapixels)\n", width, height, double(width) * height / 1e6);
    if (!writeJpeg(kinds[0].file, width, height, false) || !writeJpeg(kinds[1].file, width, height, true)
        || !writePng(kinds[2].file, width, height, false) || !writePng(kinds[3].file, width, height, true)) {
        std::fprintf(stderr, "cannot write the pictures\n");
        return 1;
    }
    std::printf("%-18s %8s %8s %8s %8s %6s %s\n", "kind", "budget", "seconds", "peak", "held", "peak/b", "pixels");
    // The reference budget, 1 << 20 MiB, is one TiB. Its digest alone is used; its time and peak
    // aren't printed. Should that read fail, its digest covers no pixels and the rows below say
    // DIFFER.
    for (const Kind &kind : kinds) {
        // The reference: room enough for all of it.
        const Result reference = readInChild(kind.file, 1 << 20);
        for (const int budget : budgets) {
            const Result r = readInChild(kind.file, budget);
            std::printf("%-18s %8d %8.2f %8ld %8lld %6.2f %s\n", kind.name, budget, r.seconds, r.peakMiB,
                        static_cast<long long>(r.heldMiB), double(r.peakMiB) / budget,
                        !r.read ? "not read" : qstrcmp(r.digest, reference.digest) == 0 ? "same" : "DIFFER");
        }
    }
    // A picture that differs or wasn't read shows in the table alone and doesn't change the exit
    // code.
    return 0;
}
