#pragma once
// GlPanoViewerPainter: the base of the viewer's painters. A painter turns the
// viewer's panorama and view into GL draw calls for one frame: it picks the
// pyramid level the view needs, walks the tiles coarse to fine, asks the
// viewer's face caches for them and draws the ones already uploaded. It holds
// no pixels; the viewer owns the painters and the textures.

#include "fhtiledimage.h"
#include "glpanotexturecache.h"
#include "hlvpanorama.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QSize>
#include <QWeakPointer>
#include <array>
#include <vector>

class GlPanoViewer;
class QOpenGLFunctions;
class QOpenGLShaderProgram;

using GlTileList = QList<QPair<int, int>>;

// Extent of a tile (or, without a level, the whole 2:1 image) scaled by s:
// x from -s..s across the image, y from -sH/W..sH/W down it.
QRectF tileAngularRect(const FhTileLevel *level, int column, int row, double factor);

class GlPanoViewerPainter
{
public:
    explicit GlPanoViewerPainter(GlPanoViewer *viewer);
    virtual int level();
    virtual ~GlPanoViewerPainter();
    virtual void paint(QSize viewport);
    virtual void setPanorama(QSharedPointer<HlvPanorama> panorama);

    // The finest level whose width still exceeds what the view needs.
    int levelForResolution(double needed);
    TileTextureEntry *requestTile(const FhTileLevel *level, int column, int row, int depth, FhTiledImage *image,
                                  int face);
    void bindTileTexture(unsigned int texture);
    void compileProgram(QOpenGLShaderProgram *program, const QByteArray &vertex, const QByteArray &fragment);
    void resetTileLists();
    void pushChildTiles(FhTiledImage *image, int levelIndex, int column, int row);
    // Clears used on every entry of the face (under its mutex).
    void clearUsed(int face);

    // A frame's tile draws are queued coarse to fine, then drawn finest first
    // with the stencil test on (see beginFineToCoarse).
    struct QueuedDraw
    {
        int face = 0;
        const FhTileLevel *level = nullptr;
        int levelIndex = 0;
        int column = 0;
        int row = 0;
        unsigned int texture = 0;
        int firstVertexFloat = 0;
        int vertexFloats = 0;
        int firstIndex = 0;
        int indexCount = 0;
    };
    void clearQueue();
    void queueDraw(int face, const FhTileLevel *level, int levelIndex, int column, int row, unsigned int texture,
                   const float *vertexFloats, int vertexFloatCount, const unsigned int *indices, int indexCount);
    // Each pixel keeps the first draw that reaches it, so coarser levels
    // under finer tiles are not shaded; for opaque tiles the picture is that
    // of drawing coarse to fine without the test.
    void beginFineToCoarse();
    void endFineToCoarse();

    // What the walk did with a tile this frame; a queued tile whose area the
    // finer queued tiles cover on screen is then not drawn at all.
    enum TileWalk : char { WalkNone = 0, WalkOffScreen, WalkDrawn, WalkShown };
    void noteTile(int face, int levelIndex, int column, int row, TileWalk walk);
    // Every pixel of the tile on screen comes from finer drawn tiles.
    bool childrenCover(FhTiledImage *image, int face, int levelIndex, int column, int row) const;
    bool covered(FhTiledImage *image, int face, int levelIndex, int column, int row) const;
    QHash<quint64, char> tileWalks;

    std::vector<QueuedDraw> queued;
    std::vector<float> queuedVertices;
    std::vector<unsigned int> queuedIndices;
    int drawCount = 0;
    QSharedPointer<HlvPanorama> panorama;
    QOpenGLFunctions *gl = nullptr;
    GlPanoViewer *viewer = nullptr;
    int panoramaType = 0;
    QSize viewportSize;
    std::array<GlTileList, 6> tileLists;
    GlTileList nextTiles;
};

// The painted image of a panorama: face f of a cube, else the main image.
FhTiledImage *painterImage(const HlvPanorama *panorama, int face);
