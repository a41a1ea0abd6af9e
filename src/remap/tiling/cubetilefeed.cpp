#include "cubetilefeed.h"

#include "fhbuildpyramid.h"
#include "fhtiledimage.h"
#include "hlvpanorama.h"

#include <QFile>
#include "fhparallel.h"
#include "fhwritejournal.h"
#include <algorithm>
#include <set>

namespace {

// Per face f r b l u d: the neighbour each border (left, right, top,
// bottom) takes its rim from, and which of its edges: -1 its first
// column or row, 1 its last, 0 along the border (the same rows or columns
// as the tile's), 2 along it reversed. As the tile job's rim table.
struct RimSource
{
    int neighbour;
    int alongX;
    int alongY;
};
const RimSource rimSources[6][4] = {
    {{3, 1, 0}, {1, -1, 0}, {4, 0, 1}, {5, 0, -1}},
    {{0, 1, 0}, {2, -1, 0}, {4, 1, 2}, {5, 1, 0}},
    {{1, 1, 0}, {3, -1, 0}, {4, 2, -1}, {5, 2, 1}},
    {{2, 1, 0}, {0, -1, 0}, {4, -1, 0}, {5, -1, 2}},
    {{3, 0, -1}, {1, 2, -1}, {2, 2, -1}, {0, 0, -1}},
    {{3, 2, 1}, {1, 0, 1}, {0, 0, 1}, {2, 2, 1}},
};

// The filter reaches a few pixels past a sampled position (at most 5).
constexpr int rimReach = 8;

// Pixels a rim sample reads on one axis of a face n wide: near its first or
// last edge, or along the border, where `along` is the tile's own range on
// the border (a full edge when not told: the whole edge is waited for).
std::pair<int, int> rimRange(int edge, int n, std::pair<int, int> along = {0, -1})
{
    if (edge == -1)
        return {0, std::min(n - 1, rimReach)};
    if (edge == 1)
        return {std::max(0, n - 1 - rimReach), n - 1};
    if (along.second < along.first)
        return {0, n - 1};
    if (edge == 2)
        along = {n - 1 - along.second, n - 1 - along.first};
    return {std::max(0, along.first - rimReach), std::min(n - 1, along.second + rimReach)};
}

} // namespace

// The faces' pyramid queue, which tells the feed of every pyramid tile made
// when the faces are streamed out.
class CubeTileFeed::PyramidQueue : public FhBuildPyramidTaskQueue
{
public:
    PyramidQueue(FhTiledImage *image, CubeTileFeed *feed, int face)
        : FhBuildPyramidTaskQueue(image), m_feed(feed), m_face(face), m_levelZero(image->level(0)->tileCount())
    {
    }

    bool tileDone(int index) override
    {
        const bool ready = FhBuildPyramidTaskQueue::tileDone(index);
        // Level 0 is the feed's own (told under its lock).
        if (m_feed && index >= m_levelZero) {
            std::vector<int> free;
            {
                std::lock_guard<std::mutex> lock(m_feed->m_mutex);
                m_feed->pyramidTileFinal(m_face, index, free);
            }
            m_feed->discard(free);
        }
        return ready;
    }

private:
    CubeTileFeed *m_feed;
    int m_face;
    int m_levelZero;
};

CubeTileFeed::CubeTileFeed(ImageTiling &tiler)
    : m_tiler(tiler)
{
}

CubeTileFeed::~CubeTileFeed()
{
    // A strip still waiting is let go unwritten (its run joins as it goes).
    sayVerdict(false);
}

void CubeTileFeed::sayVerdict(bool kept)
{
    if (m_verdict) {
        m_verdict->set_value(kept);
        m_verdict.reset();
    }
}

void CubeTileFeed::start(const std::array<FhTiledImageSPtr, 6> &faces)
{
    sayVerdict(false);
    m_written = {};
    m_verdict = std::make_shared<std::promise<bool>>();
    m_verdictSaid = m_verdict->get_future().share();
    const QList<QSize> &levels = m_tiler.layout().levels;
    const int n = faces[0] ? faces[0]->width() : 0;
    const int T = m_tiler.layout().tileSize;
    const int o = m_tiler.plan().overlap;
    m_lastLevel = m_tiler.lastCubeLevel();
    m_releases = false;
    // Only the plain case: square faces tiled as a cube from their own size.
    m_active = n > 0 && T > 0 && o >= 0 && m_tiler.plan().displayType == ImageTiling::DisplayCube
               && !levels.isEmpty() && levels[0] == QSize(n, n) && m_lastLevel >= 0;
    for (int i = 0; i <= m_lastLevel && m_active; ++i)
        m_active = levels[i].width() > 0 && levels[i].width() == levels[i].height();
    for (const FhTiledImageSPtr &face : faces)
        m_active = m_active && face && face->width() == n && face->height() == n;
    if (!m_active)
        return;
    // Every level image carries the faces' profile (the header's, which the
    // faces hold from the start), so one transform serves every tile, made
    // as the level writer makes it for tileCube's single run of the faces'
    // levels; each tile is converted after its level is reduced, as there.
    m_convert = m_tiler.prepareTileConversion(faces[0]);

    m_faces = faces;
    m_levels.assign(size_t(m_lastLevel + 1), CubeLevelImages());
    m_jobs.assign(size_t(m_lastLevel + 1), {});
    for (int j = 0; j < 6; ++j)
        m_levels[0][size_t(j)] = m_faces[size_t(j)];
    m_imageTilesAcross = (n + FhImage::TileEdge - 1) / FhImage::TileEdge;
    m_imageTilesDown = m_imageTilesAcross;
    m_blocksLeft.fill(m_imageTilesAcross * m_imageTilesDown);
    m_levelsBuilt.fill(false);
    m_wholeFaces.clear();
    m_tiles.clear();
    m_levelReaders = {};
    m_readers.assign(size_t(6 * m_imageTilesAcross * m_imageTilesDown), {});
    // The six faces' smaller levels take a third of their memory again. Up
    // to 64 MiB (faces up to about 2900 pixels) that is made while the faces
    // are rendered; larger faces take it from the source's bands let go
    // after the last block, so the road's peak stays that of the decode.
    // Either way a face's pyramid is built tile by tile, on every thread
    // that is free.
    const qint64 levelBytes = 6 * qint64(n) * n * faces[0]->bytesPerPixel() / 3;
    const bool pyramids = m_lastLevel > 0 && faces[0]->levelCount() > 1;
    m_pyramidsByTile = pyramids && levelBytes <= m_tileByTileLevelBytes;
    // Faces too large to hold are streamed out, where every level is one of
    // their pyramid's.
    m_releases = 3 * levelBytes > m_releaseFaceBytes && pyramids && levelsArePyramid();
    m_released.store(0);
    m_tileReaders.clear();
    m_holds.clear();
    if (m_releases) {
        m_pyramidsByTile = pyramids;
        const FhTileLevel *smallest = faces[0]->level(faces[0]->levelCount() - 1);
        m_faceTiles = smallest->firstTile + smallest->tileCount();
        m_tileReaders.assign(size_t(6 * m_faceTiles), {});
        const int top = faces[0]->levelCount() - 1;
        m_holds.assign(size_t(6 * m_faceTiles), 0);
        for (int f = 0; f < 6; ++f)
            for (int L = 0; L <= top; ++L) {
                const FhTileLevel *level = faces[0]->level(L);
                for (int t = 0; t < level->tileCount(); ++t)
                    // Final, then its parent made; the smallest level stays
                    // (the faces' preview, the strip of a face without a source level).
                    m_holds[size_t(f * m_faceTiles + level->firstTile + t)] = L < top ? 2 : 1 << 20;
            }
        // The pyramid's levels are views, there from the start; the smaller
        // ones are scaled from its smallest once the face's pyramid is made.
        for (int i = 1; i <= m_lastLevel; ++i) {
            const int k = m_pyramidLevel[size_t(i)];
            for (int j = 0; j < 6 && k > 0; ++j)
                m_levels[size_t(i)][size_t(j)] = FhImageSPtr(new FhTiledLevelImage(FhImageSPtr(m_faces[size_t(j)]), k));
        }
    }
    for (int i = 0; i <= m_lastLevel; ++i)
        addTiles(i);
    if (m_releases)
        for (int i = 1; i <= m_lastLevel && m_pyramidLevel[size_t(i)] > 0; ++i)
            for (int f = 0; f < 6; ++f)
                buildLevelJob(i, f);
    m_reducers = {};
    m_pyramids = {};
    m_ready.clear();
    m_readyCount.store(0);
    m_levelBuilds.store(0);
    if (pyramids)
        for (int f = 0; f < 6; ++f) {
            FhTiledImage *face = m_faces[size_t(f)].data();
            m_pyramids[size_t(f)] = std::make_unique<PyramidQueue>(face, m_releases ? this : nullptr, f);
            m_reducers[size_t(f)] = std::make_unique<FhBuildPyramidThread>(face, m_pyramids[size_t(f)].get());
            m_pyramidTilesLeft[size_t(f)].store(m_pyramids[size_t(f)]->total());
            // Counted as a level build until its levels are ready: the road's
            // threads wait for its tiles.
            m_levelBuilds.fetch_add(1, std::memory_order_relaxed);
        }
    // The run's files are not whole until every level is written.
    m_tiler.markIncomplete();
}

void CubeTileFeed::addTiles(int level)
{
    const int n = m_tiler.layout().levels[level].width();
    const int T = m_tiler.layout().tileSize;
    const int o = m_tiler.plan().overlap;
    const int columns = (n + T - 1) / T;
    auto imageTiles = [](int from, int to) {
        return std::pair<int, int>(std::max(0, from) / FhImage::TileEdge, to / FhImage::TileEdge);
    };
    for (int f = 0; f < 6; ++f) {
        if (level == 0) {
            ImageTiling::LevelTileSet set;
            set.levelImage = m_faces[size_t(f)];
            set.faces = &m_levels[0];
            set.faceIndex = f;
            ImageTiling::setFacePlaceholders(set.values, f);
            set.values.insert(QLatin1Char('r'), 0);
            set.values.insert(QLatin1Char('l'), int(m_tiler.layout().levels.size()) - 1);
            set.pattern = m_tiler.plan().fileNamePattern;
            set.quality = m_tiler.plan().quality;
            m_jobs[0][size_t(f)] = m_tiler.tileJob(set, m_convert, m_run, nullptr, &m_transformMutex);
        }
        for (int y = 0; y < columns; ++y)
            for (int x = 0; x < columns; ++x) {
                const int index = int(m_tiles.size());
                // Image tiles read (first level) or faces whose levels are read.
                std::set<int> reads;
                auto add = [&](int face, std::pair<int, int> xs, std::pair<int, int> ys) {
                    if (level > 0 && !(m_releases && m_pyramidLevel[size_t(level)] >= 0)) {
                        reads.insert(face);
                        return;
                    }
                    const auto [tx0, tx1] = imageTiles(xs.first, xs.second);
                    const auto [ty0, ty1] = imageTiles(ys.first, ys.second);
                    for (int ty = ty0; ty <= ty1; ++ty)
                        for (int tx = tx0; tx <= tx1; ++tx)
                            reads.insert(m_releases ? faceTileKey(face, level, tx, ty) : imageTileIndex(face, tx, ty));
                };
                // The tile's own pixels, then each rim that lies outside the face.
                const int sx = T * x - o, sy = T * y - o;
                const QSize extent = TileJob::tileExtent(QSize(n, n), T, o, x, y);
                add(f, {sx, std::min(n - 1, sx + extent.width() - 1)}, {sy, std::min(n - 1, sy + extent.height() - 1)});
                const bool rims[4] = {sx < 0, sx + extent.width() > n, sy < 0, sy + extent.height() > n};
                // Streamed out, a rim waits for the rows or columns of the
                // neighbour's edge it samples, not the whole edge.
                const std::pair<int, int> rows{std::max(0, sy), std::min(n - 1, sy + extent.height() - 1)};
                const std::pair<int, int> cols{std::max(0, sx), std::min(n - 1, sx + extent.width() - 1)};
                for (int k = 0; k < 4; ++k)
                    if (rims[k]) {
                        const RimSource &r = rimSources[f][k];
                        const std::pair<int, int> along = !m_releases ? std::pair<int, int>{0, -1}
                                                          : k < 2     ? rows
                                                                      : cols;
                        add(r.neighbour, rimRange(r.alongX, n, along), rimRange(r.alongY, n, along));
                    }
                OutputTile tile{f, level, QPoint(x, y), int(reads.size()), false, {}};
                for (int r : reads) {
                    if (m_releases && m_pyramidLevel[size_t(level)] >= 0) {
                        m_tileReaders[size_t(r)].push_back(index);
                        ++m_holds[size_t(r)];
                        tile.reads.push_back(r);
                    } else {
                        (level == 0 ? m_readers[size_t(r)] : m_levelReaders[size_t(r)]).push_back(index);
                    }
                }
                m_tiles.push_back(std::move(tile));
            }
    }
}

int CubeTileFeed::faceTileKey(int face, int level, int tx, int ty) const
{
    const FhTileLevel *l = m_faces[0]->level(m_pyramidLevel[size_t(level)]);
    return face * m_faceTiles + l->firstTile + ty * l->tilesAcross + tx;
}

void CubeTileFeed::makeReady(int tile)
{
    m_ready.push_back(tile);
    m_readyCount.fetch_add(1, std::memory_order_relaxed);
}

void CubeTileFeed::tileDone(int face, int tx, int ty)
{
    if (!m_active || face < 0 || face >= 6 || tx < 0 || ty < 0 || tx >= m_imageTilesAcross || ty >= m_imageTilesDown)
        return;
    std::vector<int> free;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_releases) {
        const int key = faceTileKey(face, 0, tx, ty);
        for (int t : m_tileReaders[size_t(key)])
            if (--m_tiles[size_t(t)].waitingFor == 0)
                makeReady(t);
        // Final; without a pyramid no parent holds it either.
        unhold(key, free);
        if (!m_pyramids[size_t(face)])
            unhold(key, free);
        if (m_pyramidsByTile)
            pyramidChildDone(face, ty * m_imageTilesAcross + tx);
        lock.unlock();
        discard(free);
        return;
    }
    for (int t : m_readers[size_t(imageTileIndex(face, tx, ty))])
        if (--m_tiles[size_t(t)].waitingFor == 0)
            makeReady(t);
    if (m_pyramidsByTile) {
        pyramidChildDone(face, ty * m_imageTilesAcross + tx);
        return;
    }
    // The face is whole: its pyramid and smaller levels can be made. Their
    // memory is taken from the source's bands once these are let go, so
    // they wait for the last block.
    if (--m_blocksLeft[size_t(face)] == 0 && m_lastLevel > 0)
        m_wholeFaces.push_back(face);
}

// Under the lock. The pyramid tile above a final tile of level 0 may be
// ready: pyramid work goes first, as every smaller tile of the face waits for it.
void CubeTileFeed::pyramidChildDone(int face, int index)
{
    if (m_pyramids[size_t(face)]->tileDone(index)) {
        m_ready.push_front(PyramidWork - face);
        m_readyCount.fetch_add(1, std::memory_order_relaxed);
    }
}

// Reduces the face's ready pyramid tiles on this thread, each parent as
// soon as its children are in; the one that makes the last readies the
// face's smaller levels.
void CubeTileFeed::reducePyramidTiles(int face)
{
    FhBuildPyramidTaskQueue &queue = *m_pyramids[size_t(face)];
    int level = 0, x = 0, y = 0;
    while (queue.takeReadyJob(&level, &x, &y)) {
        m_reducers[size_t(face)]->processJob(level, x, y);
        if (m_pyramidTilesLeft[size_t(face)].fetch_sub(1) != 1)
            continue;
        FhTiledImage &image = *m_faces[size_t(face)];
        image.setHasPyramid(image.isValid());
        image.updatePreviewFromPyramid();
        if (m_releases) {
            // The pyramid's levels are views whose tiles were readied one by
            // one; the smaller ones are scaled now, as tileCube scales them.
            for (int i = 1; i <= m_lastLevel; ++i)
                if (m_pyramidLevel[size_t(i)] < 0) {
                    m_levels[size_t(i)][size_t(face)] =
                        ImageTiling::cubeLevelImage(m_faces[size_t(face)], m_levels[size_t(i - 1)][size_t(face)],
                                                    m_tiler.layout().levels[i].width(), FhProgressSPtr(), true);
                    buildLevelJob(i, face);
                }
            std::lock_guard<std::mutex> lock(m_mutex);
            levelsReady(face);
            m_levelBuilds.fetch_sub(1, std::memory_order_relaxed);
            return;
        }
        buildLevels(face);
        std::lock_guard<std::mutex> lock(m_mutex);
        levelsReady(face);
        m_levelBuilds.fetch_sub(1, std::memory_order_relaxed);
        return;
    }
}

void CubeTileFeed::blocksDone()
{
    if (!m_active)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int face : m_wholeFaces) {
        if (!m_pyramids[size_t(face)]) {
            buildLevelsSoon(face);
            continue;
        }
        for (int i = 0; i < m_imageTilesAcross * m_imageTilesDown; ++i)
            pyramidChildDone(face, i);
    }
    m_wholeFaces.clear();
}

// Under the lock. A face's levels go first: every smaller tile of it waits
// for them.
void CubeTileFeed::buildLevelsSoon(int face)
{
    m_ready.push_front(-1 - face);
    m_readyCount.fetch_add(1, std::memory_order_relaxed);
    m_levelBuilds.fetch_add(1, std::memory_order_relaxed);
}

bool CubeTileFeed::workComing() const
{
    return m_levelBuilds.load(std::memory_order_relaxed) > 0;
}

bool CubeTileFeed::hasWork() const
{
    return m_readyCount.load(std::memory_order_relaxed) > 0;
}

void CubeTileFeed::runOne()
{
    int item = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_ready.empty())
            return;
        item = m_ready.front();
        m_ready.pop_front();
        m_readyCount.fetch_sub(1, std::memory_order_relaxed);
    }
    if (item <= PyramidWork) {
        reducePyramidTiles(PyramidWork - item);
        return;
    }
    if (item < 0) {
        buildLevels(-1 - item);
        std::lock_guard<std::mutex> lock(m_mutex);
        levelsReady(-1 - item);
        m_levelBuilds.fetch_sub(1, std::memory_order_relaxed);
        return;
    }
    write(m_tiles[size_t(item)]);
    m_early.fetch_add(1, std::memory_order_relaxed);
    if (m_releases) {
        std::vector<int> free;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (int key : m_tiles[size_t(item)].reads)
                unhold(key, free);
        }
        discard(free);
    }
}

// Under the lock: a pyramid tile (level 1 and up) is made. Its readers may
// be ready, its children are no longer needed by it.
void CubeTileFeed::pyramidTileFinal(int face, int index, std::vector<int> &free)
{
    if (!m_releases)
        return;
    FhTiledImage &image = *m_faces[size_t(face)];
    int column = 0, row = 0, L = 0;
    if (!image.tileLevelAndPosition(index, &column, &row, &L) || L < 1)
        return;
    const int key = face * m_faceTiles + index;
    for (int t : m_tileReaders[size_t(key)])
        if (--m_tiles[size_t(t)].waitingFor == 0)
            makeReady(t);
    unhold(key, free);
    const FhTileLevel *children = image.level(L - 1);
    for (int y = 2 * row; y <= 2 * row + 1 && y < children->tilesDown; ++y)
        for (int x = 2 * column; x <= 2 * column + 1 && x < children->tilesAcross; ++x)
            unhold(face * m_faceTiles + children->firstTile + y * children->tilesAcross + x, free);
}

// Under the lock: one thing that held the tile is gone.
void CubeTileFeed::unhold(int key, std::vector<int> &free)
{
    if (--m_holds[size_t(key)] == 0)
        free.push_back(key);
}

void CubeTileFeed::discard(const std::vector<int> &free)
{
    for (int key : free)
        if (m_faces[size_t(key / m_faceTiles)]->discardTile(key % m_faceTiles))
            m_released.fetch_add(1, std::memory_order_relaxed);
}

// Every level below the first is one of the faces' pyramid levels, or is
// scaled from the pyramid's smallest (which stays) or a level scaled from it.
// Notes each level's pyramid level (-1: scaled).
bool CubeTileFeed::levelsArePyramid()
{
    const QList<QSize> sizes = m_faces[0]->levelSizes();
    m_pyramidLevel.assign(size_t(m_lastLevel + 1), 0);
    int k = 0;
    for (int i = 1; i <= m_lastLevel; ++i) {
        const int at = int(sizes.indexOf(m_tiler.layout().levels[i]));
        if (at > k) {
            if (m_pyramidLevel[size_t(i - 1)] < 0)
                return false;
            k = at;
        } else if (m_pyramidLevel[size_t(i - 1)] >= 0 && m_pyramidLevel[size_t(i - 1)] != int(sizes.size()) - 1) {
            return false;
        }
        m_pyramidLevel[size_t(i)] = at > 0 ? at : -1;
    }
    return true;
}

// The face's pyramid and its images of every smaller level, as tileCube
// makes them.
void CubeTileFeed::buildLevels(int face)
{
    const FhTiledImageSPtr &source = m_faces[size_t(face)];
    // (Built tile by tile already but where that did not end: then here,
    // with the other faces side by side, one a thread.)
    if (!source->hasPyramid())
        source->buildPyramidOnThisThread();
    FhImageSPtr current = source;
    for (int i = 1; i <= m_lastLevel; ++i) {
        const int w = m_tiler.layout().levels[i].width();
        if (current->width() != w)
            current = ImageTiling::cubeLevelImage(source, current, w, FhProgressSPtr(), true);
        m_levels[size_t(i)][size_t(face)] = current;
        buildLevelJob(i, face);
    }
}

// The tile job of the face's level i, from its level image.
void CubeTileFeed::buildLevelJob(int i, int face)
{
    ImageTiling::LevelTileSet set;
    set.levelImage = m_levels[size_t(i)][size_t(face)];
    set.faces = &m_levels[size_t(i)];
    set.faceIndex = face;
    ImageTiling::setFacePlaceholders(set.values, face);
    set.values.insert(QLatin1Char('r'), i);
    set.values.insert(QLatin1Char('l'), int(m_tiler.layout().levels.size()) - 1 - i);
    set.pattern = m_tiler.plan().fileNamePattern;
    set.quality = m_tiler.plan().quality;
    set.levelIndex = i;
    m_jobs[size_t(i)][size_t(face)] = m_tiler.tileJob(set, m_convert, m_run, nullptr, &m_transformMutex);
}

// Under the lock: the face's smaller levels are there.
void CubeTileFeed::levelsReady(int face)
{
    m_levelsBuilt[size_t(face)] = true;
    for (int t : m_levelReaders[size_t(face)])
        if (--m_tiles[size_t(t)].waitingFor == 0)
            makeReady(t);
}

void CubeTileFeed::write(OutputTile &tile)
{
    if (m_progress && m_named.exchange(tile.level * 8 + tile.face, std::memory_order_relaxed) != tile.level * 8 + tile.face)
        m_progress->setLabel(ImageTiling::savingLevelText(tile.level, tile.face));
    TileJob job = m_jobs[size_t(tile.level)][size_t(tile.face)];
    job.writeTile(tile.position);
    tile.written = true;
}

void CubeTileFeed::keptLevelReady(const FhTiledImageSPtr &level, int index)
{
    if (m_keptLevelReady)
        m_keptLevelReady(level, index);
}

void CubeTileFeed::previewSourceReady(const QImage &level, int sourceType, double cylinderHfov,
                                      const FhTiledImageSPtr &profiled, int remapThreads)
{
    // A strip converted to sRGB takes the tiler's colour transform, which
    // the tiles still to be written use: it is made after them.
    if (!m_active || !m_writesPreview || m_tiler.convertsToSrgb(profiled))
        return;
    ImageTiling *tiler = &m_tiler;
    const std::shared_future<bool> kept = m_verdictSaid;
    m_written.strip = std::make_shared<CubePreviewRun>([tiler, level, sourceType, cylinderHfov, profiled,
                                                        remapThreads, kept] {
        const HlvPanorama::RemapWidth width(remapThreads);
        // The faces' panorama as the road hands it back, for the strip.
        HlvPanorama input;
        input.setPanoramaType(HlvPanorama::TypeCubeFaces);
        input.previewSource = level;
        input.previewSourceType = sourceType;
        input.cylinderHfov = cylinderHfov;
        input.setPrimaryImage(profiled);
        return tiler->writeCubePreview(input, FhProgressSPtr(), FhProgressSPtr(), [kept] { return kept.get(); });
    });
}

void CubeTileFeed::finish(bool facesKept)
{
    if (!m_active)
        return;
    m_active = false;
    sayVerdict(facesKept);
    if (facesKept) {
        // What never became ready (none on the usual road) is done now that
        // every face is whole.
        std::vector<int> faces;
        for (int f = 0; f < 6; ++f)
            if (!m_levelsBuilt[size_t(f)] && m_lastLevel > 0 && !m_releases)
                faces.push_back(f);
        FhParallel::map(faces, [this](int f) { buildLevels(f); });
        std::vector<OutputTile *> rest;
        for (OutputTile &tile : m_tiles)
            if (!tile.written)
                rest.push_back(&tile);
        FhParallel::map(rest, [this](OutputTile *tile) { write(*tile); });
        m_written.faces = {m_faces[0], m_faces[1], m_faces[2], m_faces[3], m_faces[4], m_faces[5]};
        m_written.failed = m_run.failed.load() > 0;
    } else {
        // A strip made before the verdict wrote nothing: the later build
        // makes its own.
        if (m_written.strip) {
            m_written.strip->join();
            m_written.strip.reset();
        }
        // Tiles of faces the road did not keep (a failed or cancelled decode,
        // another colour profile) must not stand in the output as if built:
        // they hold a part of a picture, and a complete later build rewrites
        // them anyway.
        // Through the journal: a tile a stopped run did not write is still
        // the previous tour's, and the roll-back puts back what it did.
        for (const OutputTile &tile : m_tiles) {
            const QString name = m_jobs[size_t(tile.level)][size_t(tile.face)].tileFileName(tile.position);
            if (tile.written && FhWriteJournal::aboutToChange(name))
                QFile::remove(name);
        }
    }
    // The faces and levels belong to the panorama and the tiler from here on.
    m_reducers = {};
    m_pyramids = {};
    m_jobs.clear();
    m_levels.clear();
    m_faces = {};
}
