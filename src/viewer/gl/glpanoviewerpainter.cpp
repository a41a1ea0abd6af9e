/*
 * Holds the tile logic that panorama painters share: choosing a resolution level, walking the tile
 * tree, fetching tiles through the viewer's caches and queueing draws. The paint call stores the
 * viewport and panorama that level selection relies on, so it has to come first. A walk starts
 * from the root tiles and moves to finer levels, noting the outcome for each tile, and the
 * coverage checks later read those notes. The stencil setup lets fine tiles be drawn before coarse
 * ones without being painted over.
 */
#include "glpanoviewerpainter.h"

#include "glpanoviewer.h"

#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <cmath>

// Places a tile in a plane where the image spans -factor to factor across. The vertical axis is
// scaled by h / w to keep the same units per pixel: 1000 by 500 with factor 1 spans -0.5 to 0.5.
// Without a level the whole area of a 2:1 image is returned.
QRectF tileAngularRect(const FhTileLevel *level, int column, int row, double factor)
{
    const double t = 2.0 * factor;
    double left, right, top, bottom;
    if (level) {
        const double w = level->width;
        const double h = level->height;
        const double edge = FhImage::TileEdge;
        const double x0 = edge * column;
        // Tiles in the last column and row are cut at the image border.
        const double x1 = std::min(w, x0 + edge);
        const double y0 = edge * row;
        const double y1 = std::min(h, y0 + edge);
        left = (x0 / w - 0.5) * t;
        right = (x1 / w - 0.5) * t;
        top = (y0 / h - 0.5) * t * h / w;
        bottom = (y1 / h - 0.5) * t * h / w;
    } else {
        left = -0.5 * t;
        right = 0.5 * t;
        top = 0.25 * t;
        bottom = -0.25 * t;
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// The face matters only for cube panoramas. The result is a plain pointer that keeps nothing
// alive, so the panorama has to outlive its use.
FhTiledImage *painterImage(const HlvPanorama *panorama, int face)
{
    if (!panorama)
        return nullptr;
    if (panorama->panoramaType() == HlvPanorama::TypeCubeFaces)
        return panorama->faces[size_t(face)].data();
    return panorama->primaryImage().data();
}

GlPanoViewerPainter::GlPanoViewerPainter(GlPanoViewer *viewer) : viewer(viewer) {}

GlPanoViewerPainter::~GlPanoViewerPainter() = default;

int GlPanoViewerPainter::level()
{
    const double v = viewer->verticalFov();
    // Focal length in pixels, then scaled to device pixels: a height of 1000 at 90 degrees gives
    // 500, or 1000 at a pixel ratio of 2.
    double f = viewportSize.height() / (2.0 * std::tan(v * M_PI / 360.0));
    f *= viewer->devicePixelRatioF();
    return levelForResolution(f);
}

void GlPanoViewerPainter::paint(QSize viewport)
{
    viewportSize = viewport;
    gl = viewer->gl;
    panorama = viewer->boundPanorama();
    panoramaType = panorama ? panorama->panoramaType() : 0;
}

void GlPanoViewerPainter::setPanorama(QSharedPointer<HlvPanorama> p)
{
    panorama = p;
    panoramaType = p ? p->panoramaType() : 0;
}

// Returns the coarsest level that is still wider than needed, with 0 being the finest. An
// equirectangular view needing 1000 asks for about 3142, so widths of 8000, 4000 and 2000 give
// level 1.
int GlPanoViewerPainter::levelForResolution(double needed)
{
    if (!panorama)
        return 0;
    FhTiledImage *image = nullptr;
    double width = needed;
    switch (panorama->panoramaType()) {
    case HlvPanorama::TypeCubeFaces:
        image = panorama->faces[0].data();
        break;
    case HlvPanorama::TypeEquirectangular:
        image = panorama->primaryImage().data();
        width = needed * M_PI;
        break;
    case HlvPanorama::TypeCylindrical: {
        image = panorama->primaryImage().data();
        const double h = panorama->cylinderHfov;
        width = h > 0.0 ? needed * M_PI * 360.0 / h : needed;
        break;
    }
    default:
        return 0;
    }
    if (!image || image->levelCount() < 2)
        return 0;
    int result = 0;
    for (int i = 1; i < image->levelCount(); ++i) {
        if (double(unsigned(image->level(i)->width)) > width)
            result = i;
        else
            break;
    }
    return result;
}

// Returns the cached entry for a tile or creates one. Null means that the cache is full or the
// image has no such tile to give, so callers must be ready to go without it.
TileTextureEntry *GlPanoViewerPainter::requestTile(const FhTileLevel *level, int column, int row, int depth,
                                                   FhTiledImage *image, int face)
{
    // Tiles are numbered row by row within a level: firstTile 5, 4 across, row 2 and column 1 give
    // 14.
    const int index = level->firstTile + row * level->tilesAcross + column;
    FaceTextureCache &cache = viewer->faceCaches[size_t(face)];
    TileTextureEntry *entry = cache.entries.value(index, nullptr);
    if (!entry) {
        if (cache.entries.size() > FaceTextureCache::MaxEntries - 1)
            return nullptr;
        FhImageTileSPtr tile = image->sharedTile(index);
        if (!tile)
            return nullptr;
        entry = new TileTextureEntry;
        entry->tile = tile;
        tile->lock();
        // Only tiles requested at depth 0 are marked as pinned.
        entry->pinned = depth == 0;
        cache.entries.insert(index, entry);
    }
    entry->wanted = true;
    entry->used = true;
    return entry;
}

void GlPanoViewerPainter::bindTileTexture(unsigned int texture)
{
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void GlPanoViewerPainter::compileProgram(QOpenGLShaderProgram *program, const QByteArray &vertex,
                                         const QByteArray &fragment)
{
    viewer->buildShaderProgram(program, vertex, fragment);
}

// Restarts each list at column 0, row 0, the root from which finer tiles are reached.
void GlPanoViewerPainter::resetTileLists()
{
    nextTiles.clear();
    for (GlTileList &list : tileLists) {
        list.clear();
        list.append(qMakePair(0, 0));
    }
}

// A tile covers up to four tiles of the next finer level. At an odd edge some do not exist: with 5
// across, column 2 has child 4 but no child 5.
void GlPanoViewerPainter::pushChildTiles(FhTiledImage *image, int levelIndex, int column, int row)
{
    const FhTileLevel *finer = image->level(levelIndex - 1);
    if (!finer)
        return;
    const bool right = 2 * column + 1 < finer->tilesAcross;
    const bool down = 2 * row + 1 < finer->tilesDown;
    nextTiles.append(qMakePair(2 * column, 2 * row));
    if (right)
        nextTiles.append(qMakePair(2 * column + 1, 2 * row));
    if (down)
        nextTiles.append(qMakePair(2 * column, 2 * row + 1));
    if (right && down)
        nextTiles.append(qMakePair(2 * column + 1, 2 * row + 1));
}

// Clears only the used mark; requestTile sets it again for tiles still needed.
void GlPanoViewerPainter::clearUsed(int face)
{
    FaceTextureCache &cache = viewer->faceCaches[size_t(face)];
    QMutexLocker locker(&cache.mutex);
    for (TileTextureEntry *e : std::as_const(cache.entries))
        e->used = false;
}

namespace {

// Packs the position into one number, with 24 bits each for row and column, which must therefore
// stay below 2^24. Face 1, level 2, row 3, column 4 gives 0x0102000003000004.
quint64 walkKey(int face, int levelIndex, int column, int row)
{
    return (quint64(face) << 56) | (quint64(levelIndex) << 48) | (quint64(quint32(row)) << 24) | quint64(quint32(column));
}

} // namespace

void GlPanoViewerPainter::noteTile(int face, int levelIndex, int column, int row, TileWalk walk)
{
    tileWalks.insert(walkKey(face, levelIndex, column, row), walk);
}

// A tile off screen or already drawn counts as covered, and one with no note does not. Otherwise
// its finer tiles decide.
bool GlPanoViewerPainter::covered(FhTiledImage *image, int face, int levelIndex, int column, int row) const
{
    const char walk = tileWalks.value(walkKey(face, levelIndex, column, row), WalkNone);
    if (walk == WalkOffScreen || walk == WalkDrawn)
        return true;
    if (walk == WalkNone)
        return false;
    return childrenCover(image, face, levelIndex, column, row);
}

// Calls covered one level finer, so the recursion ends at level 0 at the latest. Children beyond
// the grid edge are skipped and do not count as gaps.
bool GlPanoViewerPainter::childrenCover(FhTiledImage *image, int face, int levelIndex, int column, int row) const
{
    if (levelIndex <= 0 || !image)
        return false;
    const FhTileLevel *finer = image->level(levelIndex - 1);
    if (!finer)
        return false;
    for (int r = 2 * row; r <= 2 * row + 1 && r < finer->tilesDown; ++r)
        for (int c = 2 * column; c <= 2 * column + 1 && c < finer->tilesAcross; ++c)
            if (!covered(image, face, levelIndex - 1, c, r))
                return false;
    return true;
}

// Queued draws hold offsets into the vertex and index arrays, so these must be emptied together.
void GlPanoViewerPainter::clearQueue()
{
    tileWalks.clear();
    queued.clear();
    queuedVertices.clear();
    queuedIndices.clear();
}

void GlPanoViewerPainter::queueDraw(int face, const FhTileLevel *lv, int levelIndex, int column, int row, unsigned int texture,
                                    const float *vertexFloats, int vertexFloatCount, const unsigned int *indices,
                                    int indexCount)
{
    QueuedDraw d;
    d.face = face;
    d.level = lv;
    d.levelIndex = levelIndex;
    d.column = column;
    d.row = row;
    d.texture = texture;
    // Offsets are taken before appending and count floats, not vertices. Unlike pointers, they
    // stay valid when the arrays grow.
    d.firstVertexFloat = int(queuedVertices.size());
    d.vertexFloats = vertexFloatCount;
    d.firstIndex = int(queuedIndices.size());
    d.indexCount = indexCount;
    queuedVertices.insert(queuedVertices.end(), vertexFloats, vertexFloats + vertexFloatCount);
    // Indices are copied unchanged and not shifted to the tile's place in the shared array.
    queuedIndices.insert(queuedIndices.end(), indices, indices + indexCount);
    queued.push_back(d);
}

void GlPanoViewerPainter::beginFineToCoarse()
{
    gl->glEnable(GL_STENCIL_TEST);
    gl->glStencilMask(0xff);
    // Passes only where the stencil still holds 0, and the pixel then becomes 1. The first tile
    // drawn keeps the pixel and coarser ones fill the gaps, provided the stencil was cleared to 0
    // beforehand.
    gl->glStencilFunc(GL_GREATER, 1, 0xff);
    gl->glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
}

// Only the test is switched off; the stencil values stay.
void GlPanoViewerPainter::endFineToCoarse()
{
    gl->glDisable(GL_STENCIL_TEST);
}
