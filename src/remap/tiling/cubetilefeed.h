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
// job and the same level images as tileCube (converted to sRGB as it
// converts them), so the files are byte for byte tileCube's. Hand the feed to
// HlvCubeFaces::renderCubeFacesFromFile; once the faces are kept, the
// tiler's tileCube, handed what the feed wrote (takeWritten), writes only the
// preview strip. The tiler is borrowed and made from its plan beforehand.
//
// Faces too large to hold (six faces of more than setReleaseFaceBytes, a
// gigapixel source) are streamed out instead: every level is a view of the
// faces' pyramid, each output tile is written as soon as the face and
// pyramid tiles it reads are final, and a face or pyramid tile is let go
// once every output tile reading it (rims included) is written and its
// pyramid parent is made. The working set is then the tiles in flight, not
// the faces; the faces handed back hold only their smallest level. Level
// sizes that are not the pyramid's keep the faces whole.

#include "hlvcubefaces.h"
#include "imagetiling.h"
#include "tilejob.h"

#include <QPoint>
#include <atomic>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <utility>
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
    bool facesReleased() const override { return m_releases; }
    void previewSourceReady(const QImage &level, int sourceType, double cylinderHfov,
                            const FhTiledImageSPtr &profiled, int remapThreads) override;
    void keptLevelReady(const FhTiledImageSPtr &level, int index) override;
    // Told the road's kept level as soon as it is final (on a road thread;
    // see FaceTileObserver::keptLevelReady).
    void setKeptLevelReady(std::function<void(const FhTiledImageSPtr &, int)> ready)
    {
        m_keptLevelReady = std::move(ready);
    }
    // Whether the tiler's preview strip is to be written: then it is made
    // from the source's level beside the last tiles, and the next tileCube
    // handed what the feed wrote waits for it instead of making it.
    void setWritesPreview(bool writes) { m_writesPreview = writes; }

    // The progress row that names the level and face being written, as the
    // tiler's own writes name theirs.
    void setProgress(FhProgressSPtr progress) { m_progress = std::move(progress); }
    // Tiles written while the faces were rendered (the rest at finish).
    int earlyTiles() const { return m_early.load(); }
    // What the last run wrote (every level of the faces it kept), and the
    // same handed over once: the next tileCube it is given to writes only
    // the preview strip, and a later one every level again.
    const FedCubeLevels &written() const { return m_written; }
    FedCubeLevels takeWritten() { return std::exchange(m_written, FedCubeLevels()); }
    // The six faces' smaller levels up to this many bytes are built tile by
    // tile while the faces are rendered; larger ones after the last block.
    void setTileByTileLevelBytes(qint64 bytes) { m_tileByTileLevelBytes = bytes; }
    static constexpr qint64 DefaultTileByTileLevelBytes = qint64(64) << 20;
    // Six faces above this many bytes are streamed out tile by tile and let
    // go (see above); 0 streams every size.
    void setReleaseFaceBytes(qint64 bytes) { m_releaseFaceBytes = bytes; }
    static constexpr qint64 DefaultReleaseFaceBytes = qint64(512) << 20;
    // Whether the last start streamed the faces out.
    bool releasesFaces() const { return m_releases; }
    // Face and pyramid tiles let go while the faces were rendered.
    int releasedTiles() const { return m_released.load(); }

private:
    struct OutputTile
    {
        int face = 0;
        int level = 0;
        QPoint position;
        int waitingFor = 0;
        bool written = false;
        // Streamed out: the face tiles it reads (face * faceTiles + index).
        std::vector<int> reads;
    };
    class PyramidQueue;
    void addTiles(int level);
    void buildLevels(int face);
    void buildLevelJob(int level, int face);
    // Streamed out: the key of a face's tile at a level's tile column and row.
    int faceTileKey(int face, int level, int tx, int ty) const;
    void levelsReady(int face);
    void write(OutputTile &tile);
    void makeReady(int tile);
    void buildLevelsSoon(int face);
    void pyramidChildDone(int face, int index);
    void reducePyramidTiles(int face);
    // Streamed out: the pyramid tile of the face is final (under the lock).
    void pyramidTileFinal(int face, int index, std::vector<int> &free);
    void unhold(int key, std::vector<int> &free);
    void discard(const std::vector<int> &free);
    bool levelsArePyramid();
    int imageTileIndex(int face, int tx, int ty) const
    {
        return (face * m_imageTilesDown + ty) * m_imageTilesAcross + tx;
    }

    ImageTiling &m_tiler;
    std::function<void(const FhTiledImageSPtr &, int)> m_keptLevelReady;
    // Whether the road kept the faces, told once by finish (or the end): a
    // strip made before it is written only once it says so.
    std::shared_ptr<std::promise<bool>> m_verdict;
    std::shared_future<bool> m_verdictSaid;
    void sayVerdict(bool kept);
    FedCubeLevels m_written;
    bool m_writesPreview = false;
    FhProgressSPtr m_progress;
    // The level and face the progress names last (level * 8 + face).
    std::atomic<int> m_named{-1};
    bool m_active = false;
    int m_lastLevel = -1;
    std::array<FhTiledImageSPtr, 6> m_faces;
    // The six faces' images of every level, and one tile job per face and level.
    std::vector<CubeLevelImages> m_levels;
    std::vector<std::array<TileJob, 6>> m_jobs;
    TileLevelRun m_run;
    // Tiles are converted to sRGB as they are written (the tiler's transform).
    bool m_convert = false;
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
    std::array<std::unique_ptr<PyramidQueue>, 6> m_pyramids;
    // Streaming out: the faces' tiles of every level (face * m_faceTiles +
    // index) with what still holds each: its readers not written, its
    // parent not made, itself not final.
    bool m_releases = false;
    qint64 m_releaseFaceBytes = DefaultReleaseFaceBytes;
    int m_faceTiles = 0;
    // The faces' pyramid level of each tile level.
    std::vector<int> m_pyramidLevel;
    std::vector<std::vector<int>> m_tileReaders;
    std::vector<int> m_holds;
    std::atomic<int> m_released{0};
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
