/*
 * Runs passes over the bound panorama's faces until stop is set or the viewer is gone. For each
 * face, a pass picks one waiting tile under the cache mutex, releases the mutex, and then has the
 * tile's owner read it in. It sleeps 10 ms whenever there is nothing to do.
 */
#include "glpanoloadworker.h"

#include "glpanoviewer.h"
#include "glpanoviewerpainter.h"

#include <QDebug>
#include <QRandomGenerator>

GlPanoLoadWorker::GlPanoLoadWorker(GlPanoViewer *v) : viewer(v) {}

void GlPanoLoadWorker::run()
{
    qDebug() << "Loader thread started!";
    while (!stop.load()) {
        GlPanoViewer *v = viewer.data();
        if (!v)
            break;
        QSharedPointer<HlvPanorama> p = v->boundPanorama();
        if (!p) {
            msleep(10);
            continue;
        }
        int faces = 0;
        switch (p->panoramaType()) {
        case HlvPanorama::TypeEquirectangular:
        case HlvPanorama::TypeCylindrical:
        case HlvPanorama::TypeFlat:
            faces = 1;
            break;
        case HlvPanorama::TypeCubeFaces:
            faces = 6;
            break;
        default:
            break;
        }
        if (faces == 0) {
            msleep(10);
            continue;
        }
        int found = 0;
        for (int f = 0; f < faces && !stop.load(); ++f) {
            FhTiledImage *image = painterImage(p.data(), f);
            if (!image)
                continue;
            // The shared pointer keeps the tile alive after the mutex is released, even if the GUI
            // thread drops its entry meanwhile.
            FhImageTileSPtr remembered;
            {
                FaceTextureCache &cache = v->faceCaches[size_t(f)];
                QMutexLocker locker(&cache.mutex);
                for (TileTextureEntry *e : std::as_const(cache.entries)) {
                    // The coin passes over about half the candidates, so the pick varies between
                    // passes; a lone candidate may need several.
                    const bool coin = (QRandomGenerator::global()->generate() & 0x80000000u) == 0;
                    if (!e->wanted || e->texture != 0 || !e->tile || e->tile->state() != FhTileState::Swapped ||
                        !coin)
                        continue;
                    // A busy tile is skipped, since waiting here would block the GUI thread on the
                    // face's mutex.
                    if (e->tile->mutex()->tryLock()) {
                        remembered = e->tile;
                        e->tile->mutex()->unlock();
                        ++found;
                        break;
                    }
                }
            }
            if (remembered && remembered->owner())
                remembered->owner()->readTile(remembered.data(), false, false);
        }
        if (found == 0)
            msleep(10);
    }
    qDebug() << "Loader thread stopped!";
}
