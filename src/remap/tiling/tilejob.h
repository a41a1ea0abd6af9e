#pragma once
// TileJob: the state every tile work item of one level shares. The level
// writer makes one and the parallel map hands each work item its own copy;
// writeTile builds one tile (overlap rim from the neighbouring faces, or
// from the level's own edge), converts its colour when asked and writes it.
// It only reads the level image and the neighbour faces; its cut and colour
// are values the tiler gives it when it makes the job (ImageTiling::tileJob);
// the cancel flag, the counters, the colour copies and the failure record
// belong to the level writer and its tiler: the job never calls the tiler.

#include "imagetiling.h"

#include <QMutex>
#include <QWaitCondition>
#include <atomic>

// What the level writer and its work items share while one level runs.
struct TileLevelRun
{
    std::atomic<bool> cancel{false};
    std::atomic<int> finished{0};
    std::atomic<int> failed{0};
    QMutex mutex;
    QWaitCondition tileDone;
};

struct TileJob
{
    QSize tileSize;
    int overlap = 1;
    // Rims from the neighbouring faces (when faces are given), else from the level's own edge.
    bool rimsFromFaces = false;
    // Floor-plan tiles: every tile full size, the part beyond the picture in the background.
    bool mapTiles = false;
    QColor background;
    bool useColorTransform = false;
    // The profile converted tiles carry.
    QByteArray outputProfile;
    TilePlaceholders values;
    std::atomic<bool> *cancelFlag = nullptr;
    // The tiler's copies of its colour transform, and its record of files not written.
    TileColourCopies *colour = nullptr;
    TileFailures *failures = nullptr;
    FhImageSPtr levelImage;
    int levelHeight = 0;
    float edgeScale = 1.0f;
    int faceIndex = 0;
    const CubeLevelImages *faces = nullptr;
    bool wrapHorizontally = false;
    QMutex *transformMutex = nullptr;
    QString fileNamePattern;
    int xOffset = 0;
    int yOffset = 0;
    int quality = 90;
    TileLevelRun *run = nullptr;
    // Failures of this job's level image alone, when several run at once.
    std::atomic<int> *setFailed = nullptr;

    // Writes the tile at column x, row y of the level.
    void writeTile(const QPoint &position);
    // The file the tile at column x, row y is written to.
    QString tileFileName(const QPoint &position) const;

    // Tile edge scale of a level N pixels high: N / (N + 1) in single precision.
    static float edgeScaleFor(int levelHeight);
    // Expected size of tile (x, y) of a level.
    static QSize tileExtent(const QSize &level, int tileSize, int overlap, int x, int y);

private:
    bool buildAndSave(const QPoint &position);
    void cubeBorders(FhImage &tile, int x, int y, bool left, bool right, bool top, bool bottom);
    void edgeBorders(FhImage &tile, int sx, int sy, int dy, int ch, bool left, bool right, bool top, bool bottom);
};
