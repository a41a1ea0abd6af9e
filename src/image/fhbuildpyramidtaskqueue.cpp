/*
 * Orders the pyramid work by dependency: each tile above level 0 has a count of unfinished
 * children, and the one that brings it to zero queues the parent. rowDone feeds in level 0, and
 * the workers' own tileDone calls carry the build upwards to the top tile. A mutex guards the two
 * lists, while semaphore permits wake the workers; a permit that meets empty lists means the end.
 */
#include "fhbuildpyramidtaskqueue.h"

#include "fhbuildpyramidthread.h"
#include "fhtiledimage.h"

#include <QDebug>

FhBuildPyramidTaskQueue::FhBuildPyramidTaskQueue(FhTiledImage *image)
    : FhBuildPyramidTask(image)
    , m_childCounters(size_t(std::max(0, m_total)))
{
    const FhTileLevel *l0 = image->level(0);
    m_levelZeroTiles = l0 ? l0->tileCount() : 0;
    for (auto &c : m_childCounters)
        c.store(0);
    // Counts real children, since border parents have fewer than four. A 3 x 3 level under a 2 x 2
    // one gives the parents 4, 2, 2 and 1.
    for (int L = 0; L + 1 < image->levelCount(); ++L) {
        const FhTileLevel *l = image->level(L);
        const FhTileLevel *p = image->level(L + 1);
        for (int r = 0; r < l->tilesDown; ++r)
            for (int c = 0; c < l->tilesAcross; ++c)
                m_childCounters[size_t(p->firstTile + (r / 2) * p->tilesAcross + c / 2 - m_levelZeroTiles)]
                    .fetch_add(1);
    }
}

FhBuildPyramidTaskQueue::~FhBuildPyramidTaskQueue()
{
    // Wake every thread blocked on the semaphore before waiting for them.
    cancelAll();
    // Must happen here, while the semaphore and this class's overrides still exist; the base
    // destructor then finds no threads left.
    deleteThreads();
}

int FhBuildPyramidTaskQueue::childCounter(int index) const
{
    const int i = index - m_levelZeroTiles;
    if (i < 0 || size_t(i) >= m_childCounters.size())
        return -1;
    return m_childCounters[size_t(i)].load();
}

bool FhBuildPyramidTaskQueue::nextJob(int *level, int *x, int *y)
{
    m_semaphore.acquire();
    return nextJobAcquired(level, x, y);
}

bool FhBuildPyramidTaskQueue::nextJobAcquired(int *level, int *x, int *y)
{
    int index = -1;
    {
        QMutexLocker locker(&m_mutex);
        if (!m_main.isEmpty())
            index = m_main.takeFirst();
        else if (!m_secondary.isEmpty())
            index = m_secondary.takeFirst();
        if (index < 0) {
            // Nothing left: pass the wake-up on to the next waiting thread.
            m_semaphore.release();
            *level = -1;
            return false;
        }
    }
    // Relies on firstTile rising with the level: the last level starting at or before the index
    // holds it. With levels starting at 0, 9 and 13, the second 2 tiles wide, index 12 is level 1,
    // x = 1, y = 1.
    int found = 0;
    for (int L = 0; L < m_image->levelCount(); ++L)
        if (m_image->level(L)->firstTile <= index)
            found = L;
    const FhTileLevel *l = m_image->level(found);
    *level = found;
    *x = (index - l->firstTile) % l->tilesAcross;
    *y = (index - l->firstTile) / l->tilesAcross;
    return true;
}

bool FhBuildPyramidTaskQueue::takeReadyJob(int *level, int *x, int *y)
{
    if (!m_semaphore.tryAcquire())
        return false;
    return nextJobAcquired(level, x, y);
}

bool FhBuildPyramidTaskQueue::tileReady(int index)
{
    QMutexLocker locker(&m_mutex);
    const qsizetype at = m_main.indexOf(index);
    if (at >= 0) {
        // A tile already queued has its permit, so it only moves to the back; another permit could
        // wake a worker for an empty queue and end it.
        m_main.move(at, m_main.size() - 1);
        return true;
    }
    m_main.append(index);
    m_semaphore.release();
    return true;
}

bool FhBuildPyramidTaskQueue::tileReadyLater(int index)
{
    QMutexLocker locker(&m_mutex);
    m_secondary.removeAll(index);
    m_secondary.append(index);
    m_semaphore.release();
    return true;
}

void FhBuildPyramidTaskQueue::cancelAll()
{
    QMutexLocker locker(&m_mutex);
    m_main.clear();
    m_secondary.clear();
    // One permit is enough, because each worker that finds the lists empty releases it again for
    // the next.
    m_semaphore.release();
}

int FhBuildPyramidTaskQueue::progressValue()
{
    QMutexLocker locker(&m_mutex);
    return m_total - int(m_main.size());
}

bool FhBuildPyramidTaskQueue::tileDone(int index)
{
    if (m_image->levelCount() < 2) {
        qDebug() << "uhh?";
        return false;
    }
    int all = 0;
    for (int L = 0; L < m_image->levelCount(); ++L)
        all += m_image->level(L)->tileCount();
    if (index + 1 == all) {
        // The top tile is done: start the wake-up cascade that ends the threads.
        m_semaphore.release();
        return true;
    }
    int column = 0, row = 0, L = 0;
    if (!m_image->tileLevelAndPosition(index, &column, &row, &L) || L + 1 >= m_image->levelCount())
        return false;
    const FhTileLevel *p = m_image->level(L + 1);
    const int parent = (row / 2) * p->tilesAcross + column / 2 + p->firstTile;
    // fetch_sub returns the old value, so only one of several threads finishing siblings sees
    // zero. Report each child once, or the parent is queued before its other children are final.
    const int left = m_childCounters[size_t(parent - m_levelZeroTiles)].fetch_sub(1) - 1;
    if (left == 0) {
        tileReady(parent);
        return true;
    }
    return false;
}

bool FhBuildPyramidTaskQueue::tileDoneChecked(int index)
{
    return m_image->levelCount() > 1 ? tileDone(index) : false;
}

// Counts the whole tile holding the pixel as done, so call it once per tile, not per pixel.
bool FhBuildPyramidTaskQueue::pixelDone(int x, int y)
{
    return tileDoneChecked(m_image->tileIndex(x, y));
}

bool FhBuildPyramidTaskQueue::rowDone(int y)
{
    bool any = false;
    const int r = y >> FhImage::TileShift;
    // The call stands before "|| any" so that short-circuiting can't skip the remaining tiles once
    // a parent has become ready.
    for (int c = 0; c < m_image->tilesAcross(); ++c)
        any = tileDoneChecked(r * m_image->tilesAcross() + c) || any;
    return any;
}
