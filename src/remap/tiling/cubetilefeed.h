#pragma once
// CubeTileFeed: the first level's tiles of a node's six cube faces written
// while the faces are still being rendered from the file in bands. A tile is
// written as soon as every face image tile it reads is final (its own pixels
// and, on a face edge, the neighbouring face's edge it takes its rim from),
// on the road's threads while they wait for the decode, by the same tile job
// as the level writer: the files are byte for byte those of tileCube. Hand
// the feed to HlvCubeFaces::renderCubeFacesFromFile; once the faces are
// kept, the tiler's tileCube leaves their first level out. The tiler is
// borrowed and must be set up (levels, tile pattern, quality) beforehand.

#include "hlvcubefaces.h"
#include "imagetiling.h"
#include "tilejob.h"

#include <QPoint>
#include <atomic>
#include <mutex>
#include <vector>

class CubeTileFeed : public HlvCubeFaces::FaceTileObserver
{
public:
    explicit CubeTileFeed(ImageTiling &tiler);

    void start(const std::array<FhTiledImageSPtr, 6> &faces) override;
    void tileDone(int face, int tx, int ty) override;
    bool hasWork() const override;
    void runOne() override;
    void finish(bool facesKept) override;

    // Tiles written while the faces were rendered (the rest at finish).
    int earlyTiles() const { return m_early.load(); }

private:
    struct OutputTile
    {
        int face = 0;
        QPoint position;
        int waitingFor = 0;
        bool written = false;
    };
    void write(OutputTile &tile);
    int imageTileIndex(int face, int tx, int ty) const { return (face * m_imageTilesDown + ty) * m_imageTilesAcross + tx; }

    ImageTiling &m_tiler;
    bool m_active = false;
    CubeLevelImages m_faces;
    TileLevelRun m_run;
    QMutex m_transformMutex;
    std::array<TileJob, 6> m_jobs;
    std::vector<OutputTile> m_tiles;
    // Output tiles by the face image tile they read.
    std::vector<std::vector<int>> m_readers;
    int m_imageTilesAcross = 0;
    int m_imageTilesDown = 0;
    std::mutex m_mutex;
    std::vector<int> m_ready;
    std::atomic<int> m_readyCount{0};
    std::atomic<int> m_early{0};
};
