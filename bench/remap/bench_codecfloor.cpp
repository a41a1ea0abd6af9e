// The codec floor of a node: only the work no road can leave out, with the
// program's own libraries, on every core. The source JPEG is decoded once
// (the program's band decoder, its bands decoded side by side), and exactly
// the tiles the tour holds (six cube faces of the given size, every level,
// 510-pixel tiles with an overlap of 1, JPEG quality 85, as the node road
// cuts them) are encoded and written by the program's tile encoder, each
// with pixels cut from the source as they come (no reprojection): tile k of
// n reads the rows k/n of the way down, so each band is let go as soon as
// its tiles are written and the floor's memory is a window of rows, not the
// picture. Prints one line: ok wall cpu peak-kB tiles bytes decode-wall.
//
//   bench_codecfloor source.jpg face-size output-folder

#include "fhimage.h"
#include "fhtiledimage.h"
#include "tilejob.h"
#include "tilesettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int TileSize = 510;
constexpr int Overlap = 1;
constexpr int Quality = 85;
constexpr int BandShift = 9;

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Tile
{
    int x = 0, y = 0, w = 0, h = 0;
    int firstBand = 0, lastBand = 0;
    QString file;
};

// Tiles waiting for their bands, bands let go once their tiles are written.
class FloorSchedule
{
public:
    FloorSchedule(FhTiledImage &source, std::vector<Tile> &tiles, int bands)
        : m_source(source), m_tiles(tiles), m_pending(size_t(bands), 0)
    {
        for (const Tile &t : m_tiles)
            for (int k = t.firstBand; k <= t.lastBand; ++k)
                ++m_pending[size_t(k)];
    }

    // On the decoding thread: the tiles whose bands are in go to the pool;
    // the decode waits while more than a few bands are held.
    void bandDecoded(int lastRow)
    {
        const int band = lastRow >> BandShift;
        std::vector<int> free;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (int k = m_decoded; k <= band && k < int(m_pending.size()); ++k) {
                ++m_held;
                if (m_pending[size_t(k)] == 0) {
                    free.push_back(k);
                    --m_held;
                }
            }
            m_decoded = std::max(m_decoded, band + 1);
        }
        discard(free);
        while (m_next < m_tiles.size() && m_tiles[m_next].lastBand < m_decoded) {
            const size_t i = m_next++;
            // (Under the lock: the encodes that end meanwhile count down.)
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_inFlight;
            }
            QThreadPool::globalInstance()->start([this, i] { encode(i); });
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_held <= HeldBands; });
    }

    void waitDone()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_inFlight == 0; });
    }

    bool ok() const { return m_ok.load(); }

private:
    static constexpr int HeldBands = 4;

    void encode(size_t i)
    {
        const Tile &t = m_tiles[i];
        FhImage tile;
        tile.create(t.w, t.h, 1, FhColorF(0, 0, 0, -1.0f));
        m_source.lockRectTiles(t.x, t.y, t.x + t.w - 1, t.y + t.h - 1);
        const int bpp = m_source.bytesPerPixel();
        for (int r = 0; r < t.h; ++r)
            for (int j = 0; j < t.w;) {
                const int x = t.x + j;
                const int run = std::min(t.w - j, FhImage::TileEdge - (x & FhImage::TileMask));
                std::memcpy(tile.pixelPointer(j, r, true), m_source.pixelPointer(x, t.y + r), size_t(run) * bpp);
                j += run;
            }
        m_source.releaseRectTiles(t.x, t.y, t.x + t.w - 1, t.y + t.h - 1);
        tile.writerOptions().insert("quality", Quality);
        tile.writerOptions().insert("nometadata", 1);
        tile.writerOptions().insert("nosync", 1);
        if (!tile.save(t.file))
            m_ok = false;
        std::vector<int> free;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (int k = t.firstBand; k <= t.lastBand; ++k)
                if (--m_pending[size_t(k)] == 0 && k < m_decoded) {
                    free.push_back(k);
                    --m_held;
                }
            --m_inFlight;
        }
        discard(free);
        m_changed.notify_all();
    }

    void discard(const std::vector<int> &bands)
    {
        for (int k : bands)
            m_source.discardRowTiles(k << BandShift);
    }

    FhTiledImage &m_source;
    std::vector<Tile> &m_tiles;
    std::vector<int> m_pending;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_next = 0;
    int m_decoded = 0;
    int m_held = 0;
    int m_inFlight = 0;
    std::atomic<bool> m_ok{true};
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s source.jpg face-size output-folder\n", argv[0]);
        return 2;
    }
    const QString sourcePath = QString::fromLocal8Bit(argv[1]);
    const int faceSize = std::atoi(argv[2]);
    const QDir folder(QString::fromLocal8Bit(argv[3]));
    const double cpu0 = cpuSeconds();
    QElapsedTimer timer;
    timer.start();

    FhTiledImage source;
    if (!source.loadMetadata(sourcePath) || source.isEmpty()) {
        std::printf("0 0 0 0 0 0 0\n");
        return 1;
    }
    const int w = source.width(), h = source.height();
    const int bands = (h + FhImage::TileEdge - 1) >> BandShift;
    // The tour's tile set, and the folders it is written to.
    std::vector<Tile> tiles;
    const QList<QSize> levels = TileSettings::levelSizes(QSize(faceSize, faceSize), TileSize, {});
    for (int face = 0; face < 6; ++face)
        for (int l = 0; l < levels.size(); ++l) {
            const QSize &level = levels[l];
            for (int ty = 0; ty * TileSize < level.height(); ++ty) {
                folder.mkpath(QString("%1/l%2/%3").arg(face).arg(l).arg(ty));
                for (int tx = 0; tx * TileSize < level.width(); ++tx) {
                    const QSize e = TileJob::tileExtent(level, TileSize, Overlap, tx, ty);
                    Tile t;
                    t.w = std::min(e.width(), w);
                    t.h = std::min(e.height(), h);
                    t.file = folder.filePath(QString("%1/l%2/%3/%4.jpg").arg(face).arg(l).arg(ty).arg(tx));
                    tiles.push_back(t);
                }
            }
        }
    const size_t n = tiles.size();
    for (size_t k = 0; k < n; ++k) {
        Tile &t = tiles[k];
        t.y = int(qint64(k) * std::max(0, h - t.h) / qint64(std::max<size_t>(n - 1, 1)));
        t.x = int((qint64(k) * 977) % std::max(1, w - t.w));
        t.firstBand = t.y >> BandShift;
        t.lastBand = (t.y + t.h - 1) >> BandShift;
    }
    std::stable_sort(tiles.begin(), tiles.end(), [](const Tile &a, const Tile &b) { return a.lastBand < b.lastBand; });

    FloorSchedule schedule(source, tiles, bands);
    source.setBuildsPyramidOnLoad(false);
    source.setBandObserver([&schedule](int lastRow) { schedule.bandDecoded(lastRow); });
    QElapsedTimer decodeTimer;
    decodeTimer.start();
    const bool decoded = source.load(sourcePath);
    const double decodeWall = decodeTimer.nsecsElapsed() / 1e9;
    schedule.waitDone();
    source.setBandObserver(nullptr);
    const double wall = timer.nsecsElapsed() / 1e9;
    qint64 bytes = 0;
    int written = 0;
    QDirIterator it(folder.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++written;
        bytes += it.fileInfo().size();
    }
    const bool ok = decoded && schedule.ok() && size_t(written) == n;
    std::printf("%d %.6f %.6f %ld %d %lld %.6f\n", ok ? 1 : 0, wall, cpuSeconds() - cpu0, peakKb(), written,
                static_cast<long long>(bytes), decodeWall);
    return ok ? 0 : 1;
}
