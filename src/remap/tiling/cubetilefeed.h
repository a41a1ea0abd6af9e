#pragma once
// CubeTileFeed: every tile level of a node's six cube faces written while
// the faces are still being rendered from the file in bands. A first-level
// tile is written as soon as every face image tile it reads is final (its
// own pixels and, on a face edge, the neighbouring face's edge it takes its
// rim from). The faces' pyramids are built tile by tile, each pyramid tile
// once its four children are final, on every free thread: small faces' as
// their blocks are done, so the last face's levels follow its last block at
// once, larger faces' after the last block (their memory then comes from
// the source's bands let go). A face's smaller tiles follow as soon as its
// pyramid and the neighbours they take rims from are there. All of it runs
// on the road's threads while they wait for the decode, by the same tile
// job and the same level images as tileCube, so the files are byte for byte
// tileCube's. Hand the feed to HlvCubeFaces::renderCubeFacesFromFile; once
// the faces are kept, the tiler's tileCube writes only the preview strip.
// The tiler is borrowed and must be set up (levels, tile pattern, quality)
// beforehand.

#include "hlvcubefaces.h"
#include "imagetiling.h"
#include "tilejob.h"

#include <QPoint>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class FhBuildPyramidTaskQueue;
class FhBuildPyramidThread;

class CubeTileFeed : public HlvCubeFaces::FaceTileObserver
{
public:
    explicit CubeTileFeed(ImageTiling &tiler);
    ~CubeTileFeed() override;

    void start(const std::array<FhTiledImageSPtr, 6> &faces) override;
    void tileDone(int face, int tx, int ty) override;
    void blocksDone() override;
    bool hasWork() const override;
    bool workComing() const override;
    void runOne() override;
    void finish(bool facesKept) override;

    // Tiles written while the faces were rendered (the rest at finish).
    int earlyTiles() const { return m_early.load(); }
    // The six faces' smaller levels up to this many bytes are built tile by
    // tile while the faces are rendered; larger ones after the last block.
    void setTileByTileLevelBytes(qint64 bytes) { m_tileByTileLevelBytes = bytes; }
    static constexpr qint64 DefaultTileByTileLevelBytes = qint64(64) << 20;

private:
    struct OutputTile
    {
        int face = 0;
        int level = 0;
        QPoint position;
        int waitingFor = 0;
        bool written = false;
    };
    void addTiles(int level);
    void buildLevels(int face);
    void levelsReady(int face);
    void write(OutputTile &tile);
    void makeReady(int tile);
    void buildLevelsSoon(int face);
    void pyramidChildDone(int face, int index);
    void reducePyramidTiles(int face);
    int imageTileIndex(int face, int tx, int ty) const
    {
        return (face * m_imageTilesDown + ty) * m_imageTilesAcross + tx;
    }

    ImageTiling &m_tiler;
    bool m_active = false;
    int m_lastLevel = -1;
    std::array<FhTiledImageSPtr, 6> m_faces;
    // The six faces' images of every level, and one tile job per face and level.
    std::vector<CubeLevelImages> m_levels;
    std::vector<std::array<TileJob, 6>> m_jobs;
    TileLevelRun m_run;
    QMutex m_transformMutex;
    std::vector<OutputTile> m_tiles;
    // First-level tiles by the face image tile they read; smaller levels'
    // tiles by the face whose levels they read.
    std::vector<std::vector<int>> m_readers;
    std::array<std::vector<int>, 6> m_levelReaders;
    std::array<int, 6> m_blocksLeft{};
    std::array<bool, 6> m_levelsBuilt{};
    // Whole faces whose pyramids wait for the last block.
    std::vector<int> m_wholeFaces;
    int m_imageTilesAcross = 0;
    int m_imageTilesDown = 0;
    std::mutex m_mutex;
    // The ready pyramid tiles of each face, and the reducer that makes them;
    // fed as the face's blocks are done (by tile) or after the last block.
    bool m_pyramidsByTile = false;
    qint64 m_tileByTileLevelBytes = DefaultTileByTileLevelBytes;
    std::array<std::unique_ptr<FhBuildPyramidTaskQueue>, 6> m_pyramids;
    std::array<std::unique_ptr<FhBuildPyramidThread>, 6> m_reducers;
    std::array<std::atomic<int>, 6> m_pyramidTilesLeft{};
    // Ready work: a tile index, -1 - face for a face's smaller levels, or
    // PyramidWork - face for its ready pyramid tiles.
    static constexpr int PyramidWork = -16;
    std::deque<int> m_ready;
    std::atomic<int> m_readyCount{0};
    // Face level builds queued or running: each readies that face's smaller tiles.
    std::atomic<int> m_levelBuilds{0};
    std::atomic<int> m_early{0};
};
