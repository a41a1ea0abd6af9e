#include "cubetilefeed.h"

#include "fhtiledimage.h"

#include <QtConcurrent>
#include <algorithm>
#include <set>

namespace {

// Per face f r b l u d: the neighbour each border (left, right, top,
// bottom) takes its rim from, and which of its edges: -1 its first
// column or row, 1 its last, 0 all along. As the tile job's rim table.
struct RimSource
{
    int neighbour;
    int alongX;
    int alongY;
};
const RimSource rimSources[6][4] = {
    {{3, 1, 0}, {1, -1, 0}, {4, 0, 1}, {5, 0, -1}},
    {{0, 1, 0}, {2, -1, 0}, {4, 1, 0}, {5, 1, 0}},
    {{1, 1, 0}, {3, -1, 0}, {4, 0, -1}, {5, 0, 1}},
    {{2, 1, 0}, {0, -1, 0}, {4, -1, 0}, {5, -1, 0}},
    {{3, 0, -1}, {1, 0, -1}, {2, 0, -1}, {0, 0, -1}},
    {{3, 0, 1}, {1, 0, 1}, {0, 0, 1}, {2, 0, 1}},
};

// Pixels a rim sample reads on one axis of a face n wide: the filter reaches
// a few pixels past the sampled edge (at most 5), a full edge otherwise.
std::pair<int, int> rimRange(int edge, int n)
{
    constexpr int reach = 8;
    if (edge < 0)
        return {0, std::min(n - 1, reach)};
    if (edge > 0)
        return {std::max(0, n - 1 - reach), n - 1};
    return {0, n - 1};
}

} // namespace

CubeTileFeed::CubeTileFeed(ImageTiling &tiler)
    : m_tiler(tiler)
{
}

void CubeTileFeed::start(const std::array<FhTiledImageSPtr, 6> &faces)
{
    m_tiler.firstLevelWrittenFor = {};
    const int n = faces[0] ? faces[0]->width() : 0;
    const int T = m_tiler.tileSize;
    const int o = m_tiler.overlap;
    // Only the plain case: square faces tiled as a cube from their own size,
    // without a colour conversion (whose transform the level writer makes).
    m_active = n > 0 && T > 0 && o >= 0 && m_tiler.displayType == ImageTiling::DisplayCube
               && !m_tiler.levels.isEmpty() && m_tiler.levels[0] == QSize(n, n) && m_tiler.lastCubeLevel() >= 0;
    for (const FhTiledImageSPtr &face : faces)
        m_active = m_active && face && face->width() == n && face->height() == n;
    if (m_active && m_tiler.convertToSrgb && !faces[0]->iccProfile().isEmpty()
        && !faces[0]->iccProfileDescription().startsWith(QLatin1String("sRGB")))
        m_active = false;
    if (!m_active)
        return;

    for (int j = 0; j < 6; ++j)
        m_faces[size_t(j)] = faces[size_t(j)];
    const int levelCount = int(m_tiler.levels.size());
    for (int j = 0; j < 6; ++j) {
        ImageTiling::LevelTileSet set;
        ImageTiling::setFacePlaceholders(set.values, j);
        set.values.insert(QLatin1Char('r'), 0);
        set.values.insert(QLatin1Char('l'), levelCount - 1);
        set.levelImage = m_faces[size_t(j)];
        set.pattern = m_tiler.fileNamePattern;
        set.quality = m_tiler.quality;
        set.levelIndex = 0;
        set.faces = &m_faces;
        set.faceIndex = j;
        m_tiler.setUpTileJob(m_jobs[size_t(j)], set, false, m_run, nullptr, &m_transformMutex);
    }

    m_imageTilesAcross = (n + FhImage::TileEdge - 1) / FhImage::TileEdge;
    m_imageTilesDown = m_imageTilesAcross;
    m_readers.assign(size_t(6 * m_imageTilesAcross * m_imageTilesDown), {});
    const int columns = (n + T - 1) / T;
    auto imageTiles = [](int from, int to) {
        return std::pair<int, int>(std::max(0, from) / FhImage::TileEdge, to / FhImage::TileEdge);
    };
    for (int f = 0; f < 6; ++f)
        for (int y = 0; y < columns; ++y)
            for (int x = 0; x < columns; ++x) {
                const int index = int(m_tiles.size());
                std::set<int> reads;
                auto add = [&](int face, std::pair<int, int> xs, std::pair<int, int> ys) {
                    const auto [tx0, tx1] = imageTiles(xs.first, xs.second);
                    const auto [ty0, ty1] = imageTiles(ys.first, ys.second);
                    for (int ty = ty0; ty <= ty1; ++ty)
                        for (int tx = tx0; tx <= tx1; ++tx)
                            reads.insert(imageTileIndex(face, tx, ty));
                };
                // The tile's own pixels, then each rim that lies outside the face.
                const int sx = T * x - o, sy = T * y - o;
                const QSize extent = TileJob::tileExtent(QSize(n, n), T, o, x, y);
                add(f, {sx, std::min(n - 1, sx + extent.width() - 1)}, {sy, std::min(n - 1, sy + extent.height() - 1)});
                const bool rims[4] = {sx < 0, sx + extent.width() > n, sy < 0, sy + extent.height() > n};
                for (int k = 0; k < 4; ++k)
                    if (rims[k]) {
                        const RimSource &r = rimSources[f][k];
                        add(r.neighbour, rimRange(r.alongX, n), rimRange(r.alongY, n));
                    }
                for (int r : reads)
                    m_readers[size_t(r)].push_back(index);
                m_tiles.push_back(OutputTile{f, QPoint(x, y), int(reads.size()), false});
            }
    // The run's files are not whole until every level is written.
    m_tiler.markIncomplete();
}

void CubeTileFeed::tileDone(int face, int tx, int ty)
{
    if (!m_active || face < 0 || face >= 6 || tx < 0 || ty < 0 || tx >= m_imageTilesAcross || ty >= m_imageTilesDown)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int t : m_readers[size_t(imageTileIndex(face, tx, ty))])
        if (--m_tiles[size_t(t)].waitingFor == 0) {
            m_ready.push_back(t);
            m_readyCount.fetch_add(1, std::memory_order_relaxed);
        }
}

bool CubeTileFeed::hasWork() const
{
    return m_readyCount.load(std::memory_order_relaxed) > 0;
}

void CubeTileFeed::runOne()
{
    int t = -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_ready.empty())
            return;
        // Rows in the order they became ready, so files go out top first.
        t = m_ready.front();
        m_ready.erase(m_ready.begin());
        m_readyCount.fetch_sub(1, std::memory_order_relaxed);
    }
    write(m_tiles[size_t(t)]);
    m_early.fetch_add(1, std::memory_order_relaxed);
}

void CubeTileFeed::write(OutputTile &tile)
{
    TileJob job = m_jobs[size_t(tile.face)];
    job.writeTile(tile.position);
    tile.written = true;
}

void CubeTileFeed::finish(bool facesKept)
{
    if (!m_active)
        return;
    m_active = false;
    if (!facesKept)
        return;
    // Tiles whose faces' pixels were never reported (none on the usual
    // road) are written now that every face is whole.
    std::vector<OutputTile *> rest;
    for (OutputTile &tile : m_tiles)
        if (!tile.written)
            rest.push_back(&tile);
    QtConcurrent::blockingMap(rest, [this](OutputTile *tile) { write(*tile); });
    m_tiler.firstLevelWrittenFor = m_faces;
    m_tiler.firstLevelFailed = m_run.failed.load() > 0;
    // The faces belong to the panorama from here on.
    m_jobs = {};
    m_faces = {};
}
