/*
 * Keeps one GL texture per image tile in a cache for each face, and moves tile pixels into those
 * textures. prepareFaceCache drops entries that are no longer used, uploadTiles creates or renews
 * textures for the wanted ones, and uploadTileTexture does the transfer, with format and colour
 * conversion. A cache's mutex guards its entries during these passes, and GL calls need the
 * viewer's context current.
 */
#include "glpanoviewer.h"

#include "fhtilecache.h"
#include "glpanoviewerpainter.h"

#include <QDebug>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QRandomGenerator>
#include <algorithm>

#ifndef GL_UNPACK_ROW_LENGTH
#define GL_UNPACK_ROW_LENGTH 0x0CF2
#endif

namespace {

bool coin()
{
    return QRandomGenerator::global()->bounded(2) == 0;
}

} // namespace

int GlPanoViewer::countTextures() const
{
    int n = 0;
    for (const FaceTextureCache &cache : faceCaches)
        for (const TileTextureEntry *e : cache.entries)
            if (e->texture != 0)
                ++n;
    return n;
}

// Drops entries that are neither used nor pinned, or all of them if the face now shows another
// image. The wanted flag copied from used is what uploadTiles goes by, so used must be up to date
// before this call.
void GlPanoViewer::prepareFaceCache(int face, FhTiledImage *image)
{
    FaceTextureCache &cache = faceCaches[size_t(face)];
    QMutexLocker locker(&cache.mutex);
    const bool same = cache.image == image;
    for (auto it = cache.entries.begin(); it != cache.entries.end();) {
        TileTextureEntry *e = it.value();
        e->wanted = e->used;
        if (same && (e->used || e->pinned)) {
            ++it;
            continue;
        }
        if (e->texture != 0) {
            if (gl && context())
                gl->glDeleteTextures(1, &e->texture);
            e->texture = 0;
            // With the image unchanged, a tile that has a texture is released twice, here for the
            // texture and below for the entry; one without a texture is released once. Changing
            // either count upsets the tile's lock balance.
            if (same && e->tile)
                e->tile->release();
            else
                e->tile.reset();
        }
        // erase() returns the next valid iterator, and e still points to the entry, which is
        // deleted last.
        it = cache.entries.erase(it);
        if (e->tile) {
            e->tile->release();
            e->tile.reset();
        }
        delete e;
    }
    if (!same)
        cache.image = image;
}

// Returns true if at least one tile got its first texture, which paintGL notes as a change. Must
// run with the context current.
bool GlPanoViewer::uploadTiles()
{
    QSharedPointer<HlvPanorama> p = panorama.toStrongRef();
    if (!p || !gl)
        return false;
    bool result = false;
    int n = 0;
    const int faces = p->panoramaType() == HlvPanorama::TypeCubeFaces ? 6 : 1;
    for (int f = 0; f < faces; ++f) {
        FhTiledImage *image = painterImage(p.data(), f);
        if (!image)
            continue;
        const int state = image->loadState();
        if (state < 1 || state > 3)
            continue;
        FaceTextureCache &cache = faceCaches[size_t(f)];
        QMutexLocker locker(&cache.mutex);
        if (cache.image != image) {
            qDebug() << "image has changed!!!";
            continue;
        }
        for (TileTextureEntry *e : std::as_const(cache.entries)) {
            if (!e->wanted || !e->tile)
                continue;
            FhImageTile *tile = e->tile.data();
            // Pinned tiles are tried on each pass. Others have an even chance per pass, and only
            // while fewer than 100 uploads are done, which spreads the load over frames. The count
            // runs across all faces and includes pinned tiles.
            if (e->pinned || (coin() && n < 100)) {
                const FhTileState s = tile->state();
                // tryLock keeps the paint from waiting for a tile another thread holds; such a
                // tile is tried again in a later pass. The lock covers only the state check and is
                // given back before readTile.
                if (e->texture == 0 && s != FhTileState::Empty && s != FhTileState::Computing &&
                    tile->mutex()->tryLock()) {
                    const bool swapped = tile->state() == FhTileState::Swapped;
                    tile->mutex()->unlock();
                    if (!swapped) {
                        if (tile->owner() == image) {
                            image->readTile(tile, true, false);
                            e->uploadedVersion = tile->changeStamp();
                            e->forceUpload = false;
                            uploadTileTexture(e);
                            result = true;
                            ++n;
                        } else {
                            qDebug() << "tile for wrong image!";
                        }
                    }
                }
            }
            if (e->texture != 0) {
                // The stamp is stored before the transfer, so a change made during it still
                // differs and leads to another upload. A forced upload happens at once, while a
                // changed tile has a one in five chance per pass, so a tile that keeps changing is
                // not sent every frame.
                if (e->forceUpload) {
                    e->uploadedVersion = tile->changeStamp();
                    e->forceUpload = false;
                    uploadTileTexture(e);
                } else if (tile->changeStamp() != e->uploadedVersion &&
                           QRandomGenerator::global()->bounded(5) == 0) {
                    e->uploadedVersion = tile->changeStamp();
                    uploadTileTexture(e);
                }
                tile->stampAccess();
            }
        }
    }
    return result;
}

// The tile must have an owner. Only level 0 is filled and no filter is set, so drawing code must
// choose a minifying filter without mipmaps; GL's default one would treat the texture as
// incomplete.
void GlPanoViewer::uploadTileTexture(TileTextureEntry *entry)
{
    if (!gl || !entry->tile)
        return;
    if (entry->texture == 0)
        gl->glGenTextures(1, &entry->texture);
    FhImageTile *tile = entry->tile.data();
    FhTiledImage *image = tile->owner();
    int column = 0, row = 0, levelIndex = 0;
    const FhTileLevel *lv = image->tileLevelAndPosition(tile->index(), &column, &row, &levelIndex);
    int width = FhImage::TileEdge, height = FhImage::TileEdge;
    if (lv) {
        // The last column and row may be partly filled. If TileEdge were 256, a level 600 wide
        // would have 3 tiles across, and column 2 would be 600 - 512 = 88 wide.
        if (column == lv->tilesAcross - 1)
            width = lv->width - column * FhImage::TileEdge;
        if (row == lv->tilesDown - 1)
            height = lv->height - row * FhImage::TileEdge;
    }
    gl->glBindTexture(GL_TEXTURE_2D, entry->texture);
    // Tile rows are stored at full TileEdge width, so narrower edge tiles would come out skewed
    // without this. It is context-wide state and is set back to 0 afterwards for other uploads.
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, FhImage::TileEdge);
    const int bpc = image->bytesPerChannel();
    GLenum type = bpc == 4 ? GL_FLOAT : bpc == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_BYTE;
    const void *data = tile->memory();
    if (isOpenGLES() && type != GL_UNSIGNED_BYTE) {
        conversionBuffer.resize(qsizetype(FhImageTile::PixelCount) * 4);
        uchar *out = reinterpret_cast<uchar *>(conversionBuffer.data());
        if (bpc == 4 && tile->memory()) {
            // Kept linear: the painters' shaders tone-map float images
            // themselves, and the image core's 8-bit copy is display-encoded
            // already, which would encode them twice.
            const float *in = reinterpret_cast<const float *>(tile->memory());
            for (int i = 0; i < FhImageTile::PixelCount * 4; ++i)
                out[i] = uchar(std::clamp(in[i] * 255.0f + 0.5f, 0.0f, 255.0f));
        } else {
            image->copyTilePixels(tile, out);
        }
        data = conversionBuffer.constData();
        type = GL_UNSIGNED_BYTE;
    }
    // Shown in the display's sRGB, as the tours show it (float images stay
    // linear for the painters' tone mapping).
    if (type != GL_FLOAT && data && !image->iccProfile().isEmpty()) {
        const int channelBytes = type == GL_UNSIGNED_SHORT ? 2 : 1;
        // Pixels already in conversionBuffer are converted in place. If the conversion fails, data
        // still points to the unconverted pixels and those are uploaded.
        if (data != conversionBuffer.constData())
            conversionBuffer.resize(qsizetype(FhImageTile::PixelCount) * 4 * channelBytes);
        if (FhImage::convertPixelsToSrgb(image->iccProfile(), channelBytes, data, conversionBuffer.data(),
                                         FhImageTile::PixelCount))
            data = conversionBuffer.constData();
    }
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, type, data);
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}

// Frees the entry but leaves its pointer in the cache, so the caller must hold the mutex and clear
// the entries afterwards. If the panorama is gone, the tile reference is dropped without
// release().
void GlPanoViewer::releaseEntryTile(FaceTextureCache &, TileTextureEntry *e, bool alive)
{
    if (e->texture != 0) {
        if (gl && context())
            gl->glDeleteTextures(1, &e->texture);
        e->texture = 0;
        if (alive && e->tile && e->tile->lockCount() > 0)
            e->tile->release();
        else
            e->tile.reset();
    }
    if (!alive)
        e->tile.reset();
    if (e->tile) {
        e->tile->release();
        e->tile.reset();
    }
    delete e;
}

// Safe to repeat, since emptied caches and a zero remapCubeTexture leave nothing to delete. The
// caches keep their image pointers.
void GlPanoViewer::freeAllTextures()
{
    if (context())
        makeCurrent();
    const bool alive = !panorama.toStrongRef().isNull();
    for (FaceTextureCache &cache : faceCaches) {
        QMutexLocker locker(&cache.mutex);
        for (TileTextureEntry *e : std::as_const(cache.entries))
            releaseEntryTile(cache, e, alive);
        cache.entries.clear();
    }
    if (remapCubeTexture != 0) {
        if (gl && context())
            gl->glDeleteTextures(1, &remapCubeTexture);
        remapCubeTexture = 0;
    }
}

// Only sets flags, so it needs no context; the transfer happens in the next uploadTiles pass that
// finds the entry wanted.
void GlPanoViewer::refreshAllTextures()
{
    for (FaceTextureCache &cache : faceCaches) {
        QMutexLocker locker(&cache.mutex);
        for (TileTextureEntry *e : std::as_const(cache.entries))
            e->forceUpload = true;
    }
}
