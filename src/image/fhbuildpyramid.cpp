/*
 * Computes the coarser levels of a tiled image, each tile as the 2 x 2 average of up to four tiles
 * one level finer. Worker threads run processJob on tiles they draw from a task object. The plain
 * task hands out one level at a time by a counter, and its user waits for that level to end before
 * setting the next. The queue hands out a tile once its children are reported done, so levels can
 * overlap while level 0 is still being filled. After a job, tileDone passes the progress up to the
 * parent tile.
 */
#include "fhbuildpyramid.h"

#include "fhsystem.h"
#include "fhtiledimage.h"

#include <QCoreApplication>
#include <QDebug>
#include <cstring>

// ---------------------------------------------------------------------------
// synchronous task

FhBuildPyramidTask::FhBuildPyramidTask(FhTiledImage *image)
    : m_image(image)
{
    const FhTileLevel *l0 = image->level(0);
    int all = 0;
    // Level 0 is the source and not computed, so its tiles are taken off again: levels of 9, 4 and
    // 1 tiles give a total of 5.
    for (int i = 0; i < image->levelCount(); ++i)
        all += image->level(i)->tileCount();
    m_total = l0 ? all - l0->tileCount() : 0;
}

FhBuildPyramidTask::~FhBuildPyramidTask()
{
    deleteThreads();
}

void FhBuildPyramidTask::deleteThreads()
{
    // Workers notice an interruption between two jobs, so the wait can last as long as one tile.
    // It must come before the delete, as a QThread may not be destroyed while it runs.
    for (FhBuildPyramidThread *t : std::as_const(m_threads)) {
        t->requestInterruption();
        t->quit();
        t->wait();
        t->joined();
        delete t;
    }
    m_threads.clear();
}

// Call this only while no worker runs, since grid size and counter are set one after the other.
// For a missing level the maxima become -1, and nextJob hands out nothing.
void FhBuildPyramidTask::setLevel(int level)
{
    const FhTileLevel *l = m_image->level(level);
    m_level = level;
    m_maxColumn = l ? l->tilesAcross - 1 : -1;
    m_maxRow = l ? l->tilesDown - 1 : -1;
    m_counter.store(0);
}

bool FhBuildPyramidTask::nextJob(int *level, int *x, int *y)
{
    if (m_maxColumn < 0)
        return false;
    // The atomic step gives each thread a number of its own, so no tile is handed out twice. With
    // 3 columns, n = 5 becomes x 2, y 1; past the end y exceeds m_maxRow and the worker stops.
    const int n = m_counter.fetch_add(1);
    *x = n % (m_maxColumn + 1);
    *y = n / (m_maxColumn + 1);
    *level = m_level;
    return *y <= m_maxRow;
}

// Tries to put back a job whose child is still being computed. In the plain task tileReady says
// false and the caller goes on with the tile; the queue takes it back.
bool FhBuildPyramidTask::requeueJob(int level, int x, int y)
{
    const FhTileLevel *l = m_image->level(level);
    if (!l)
        return false;
    return tileReady(l->firstTile + y * l->tilesAcross + x);
}

bool FhBuildPyramidTask::tileReady(int)
{
    return false;
}

void FhBuildPyramidTask::cancelAll()
{
    // The next number drawn lies past the end: with 3 columns and 2 rows, 6 gives y 2. Tiles
    // already handed out are not called back.
    m_counter.store((m_maxRow + 1) * (m_maxColumn + 1));
}

void FhBuildPyramidTask::createThreads(int count)
{
    for (int i = 0; i < count; ++i)
        m_threads.append(new FhBuildPyramidThread(m_image, this));
}

void FhBuildPyramidTask::startAll()
{
    // The same threads are started anew for each level, which QThread allows once the previous run
    // has ended.
    for (FhBuildPyramidThread *t : std::as_const(m_threads))
        t->start(QThread::InheritPriority);
}

void FhBuildPyramidTask::interruptAll()
{
    for (FhBuildPyramidThread *t : std::as_const(m_threads))
        t->requestInterruption();
}

void FhBuildPyramidTask::startThreads(int count)
{
    const int first = int(m_threads.size());
    createThreads(count);
    // Starts at the first new thread, so a second call adds to the threads already running.
    for (int i = first; i < int(m_threads.size()); ++i)
        m_threads[i]->start(QThread::InheritPriority);
}

int FhBuildPyramidTask::progressValue()
{
    // A worker draws one number past the end before it stops, so the counter can exceed the tile
    // count and is capped here.
    return std::min(m_counter.load(), (m_maxRow + 1) * (m_maxColumn + 1));
}

int FhBuildPyramidTask::total() const
{
    return m_total;
}

bool FhBuildPyramidTask::tileDone(int)
{
    return false;
}

bool FhBuildPyramidTask::anyThreadRunning()
{
    bool running = false;
    for (FhBuildPyramidThread *t : std::as_const(m_threads)) {
        // Waiting up to 1 ms per thread keeps the callers' polling loops from spinning. The loop
        // has no early exit, so each thread that has ended gets its joined call.
        t->wait(QDeadlineTimer(1));
        if (t->isRunning())
            running = true;
        else
            t->joined();
    }
    return running;
}

void FhBuildPyramidTask::waitFinished(FhProgressSPtr progress)
{
    if (progress) {
        progress->setMaximum(total());
        progress->setLabel(QCoreApplication::translate("FhImage", "Calculating image pyramid"));
    }
    bool running = true;
    while (running) {
        if (progress) {
            progress->setValue(progressValue());
            if (progress->isCanceled())
                m_image->setInvalid(true);
        }
        // Canceling works through the image: once it is invalid, workers stop before their next
        // tile, and cancelAll wakes those blocked on an empty queue. This repeats on each pass
        // until no thread runs.
        if (!m_image->isValid())
            cancelAll();
        running = anyThreadRunning();
        m_image->trimTileCache();
    }
}

int FhBuildPyramidTask::streamingThreadCount(int idealThreads)
{
    // Half the threads, rounded up and at least 1: 8 gives 4, 3 gives 2 and 0 gives 1.
    return (std::max(1, idealThreads) + 1) / 2;
}

// ---------------------------------------------------------------------------
// streaming queue

FhBuildPyramidTaskQueue::FhBuildPyramidTaskQueue(FhTiledImage *image)
    : FhBuildPyramidTask(image)
    , m_childCounters(size_t(std::max(0, m_total)))
{
    const FhTileLevel *l0 = image->level(0);
    m_levelZeroTiles = l0 ? l0->tileCount() : 0;
    for (auto &c : m_childCounters)
        c.store(0);
    // Each tile adds itself to its parent, so a counter starts at the number of children that
    // exist. Over 3 x 3 tiles, parent (0, 0) starts at 4 and parent (1, 1) at 1. The index is
    // shifted because level-0 tiles have no counter.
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
    // The threads are joined here and not left to the base destructor: by then the queue part of
    // the object is gone, while a worker could still be inside its nextJob.
    deleteThreads();
}

int FhBuildPyramidTaskQueue::childCounter(int index) const
{
    const int i = index - m_levelZeroTiles;
    // Level-0 tiles and indices past the end give -1, which keeps them apart from a 0, where no
    // child is awaited any more.
    if (i < 0 || size_t(i) >= m_childCounters.size())
        return -1;
    return m_childCounters[size_t(i)].load();
}

// Blocks until a job is queued or the end is signaled.
bool FhBuildPyramidTaskQueue::nextJob(int *level, int *x, int *y)
{
    m_semaphore.acquire();
    return nextJobAcquired(level, x, y);
}

// The caller must have taken one count from the semaphore. Jobs from tileReadyLater get their turn
// only when the main list is empty.
bool FhBuildPyramidTaskQueue::nextJobAcquired(int *level, int *x, int *y)
{
    int index = -1;
    {
        QMutexLocker locker(&m_mutex);
        if (!m_main.isEmpty())
            index = m_main.takeFirst();
        else if (!m_secondary.isEmpty())
            index = m_secondary.takeFirst();
        // A count without a job is the sign to end. The false return ends this worker's loop and
        // the count put back ends the next one, so a single release stops any number of waiting
        // threads.
        if (index < 0) {
            // Nothing left: pass the wake-up on to the next waiting thread.
            m_semaphore.release();
            *level = -1;
            return false;
        }
    }
    int found = 0;
    // The last level that starts at or before the index holds it. With levels starting at 0, 9 and
    // 13 and level 1 being 2 tiles across, index 11 is level 1, x 0, y 1.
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
    // Does not block, so a thread with other work can take a job if there is one.
    if (!m_semaphore.tryAcquire())
        return false;
    return nextJobAcquired(level, x, y);
}

bool FhBuildPyramidTaskQueue::tileReady(int index)
{
    QMutexLocker locker(&m_mutex);
    const qsizetype at = m_main.indexOf(index);
    if (at >= 0) {
        // The tile gave its count when it was first added, so moving it to the end needs no
        // further release.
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
    // Wakes one thread, which finds both lists empty and passes the wake-up on.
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
    // Relies on the coarsest level being a single tile: with 9, 4 and 1 tiles it has index 13 of
    // 14.
    if (index + 1 == all) {
        // The top tile is done: start the wake-up cascade that ends the threads.
        m_semaphore.release();
        return true;
    }
    int column = 0, row = 0, L = 0;
    if (!m_image->tileLevelAndPosition(index, &column, &row, &L) || L + 1 >= m_image->levelCount())
        return false;
    const FhTileLevel *p = m_image->level(L + 1);
    // Halving column and row finds the parent: tile (2, 1) of level 0, with level 1 starting at 9
    // and 2 tiles across, has parent 0 * 2 + 1 + 9 = 10.
    const int parent = (row / 2) * p->tilesAcross + column / 2 + p->firstTile;
    // fetch_sub returns the value from before, hence the - 1. When children finish at the same
    // time, just one thread sees 0, so the parent is queued once. A tile must not be reported
    // twice, or the count would reach 0 too early.
    const int left = m_childCounters[size_t(parent - m_levelZeroTiles)].fetch_sub(1) - 1;
    if (left == 0) {
        tileReady(parent);
        return true;
    }
    return false;
}

bool FhBuildPyramidTaskQueue::tileDoneChecked(int index)
{
    // An image of one level has no parent tile to queue.
    return m_image->levelCount() > 1 ? tileDone(index) : false;
}

bool FhBuildPyramidTaskQueue::pixelDone(int x, int y)
{
    return tileDoneChecked(m_image->tileIndex(x, y));
}

// Reports the whole tile row that holds y: row 600 means tile row 1. Call it once per tile row, as
// each call counts its tiles down.
bool FhBuildPyramidTaskQueue::rowDone(int y)
{
    bool any = false;
    const int r = y >> FhImage::TileShift;
    // The call has to stand left of the ||. On the right it would be skipped after the first true,
    // and the parents of the remaining tiles would never become ready.
    for (int c = 0; c < m_image->tilesAcross(); ++c)
        any = tileDoneChecked(r * m_image->tilesAcross() + c) || any;
    return any;
}

// ---------------------------------------------------------------------------
// worker thread

FhBuildPyramidThread::FhBuildPyramidThread(FhTiledImage *image, FhBuildPyramidTask *task)
    : m_image(image)
    , m_task(task)
{
}

namespace {

template<typename T>
inline void reduceRows(const T *s0, const T *s1, T *d)
{
    // Two rows of 512 pixels become one of 256. Integer sums are taken in 32 bits, since four
    // values can overflow their own type, and are rounded down: 1, 2, 2 and 2 give 7 >> 2 = 1.
    for (int i = 0; i < 256; ++i, s0 += 8, s1 += 8, d += 4) {
        for (int c = 0; c < 4; ++c) {
            if constexpr (std::is_same_v<T, float>)
                d[c] = (s0[c] + s0[c + 4] + s1[c] + s1[c + 4]) * 0.25f;
            else
                d[c] = T((quint32(s0[c]) + s0[c + 4] + s1[c] + s1[c + 4]) >> 2);
        }
    }
}

// Only the destination's first `rows` rows are written: a short tile holds
// no more.
template<typename T>
void reduceQuadrantT(const uchar *child, uchar *destination, int quadrant, int rows)
{
    const size_t rowValues = 512 * 4;
    const T *src = reinterpret_cast<const T *>(child);
    T *dst = reinterpret_cast<T *>(destination);
    // Bit 0 of the quadrant picks the right half and bit 1 the lower one: quadrant 2 starts at x
    // 0, y 256.
    const int qx = (quadrant & 1) * 256;
    const int qy = (quadrant >> 1) * 256;
    // A tile of 300 rows takes 44 rows in its lower quadrants, and one of 200 rows takes none
    // there.
    const int count = std::clamp(rows - qy, 0, 256);
    for (int j = 0; j < count; ++j) {
        const T *s0 = src + size_t(2 * j) * rowValues;
        const T *s1 = s0 + rowValues;
        T *d = dst + size_t(qy + j) * rowValues + size_t(qx) * 4;
        reduceRows<T>(s0, s1, d);
    }
}

// Missing children: edge replication inside the destination tile.
void replicateMissing(uchar *d, int bpc, bool has1, bool has2, bool has3, int rows)
{
    const size_t bpp = size_t(4 * bpc);
    const size_t rowBytes = 512 * bpp;
    // The flags stand for the children to the right, below and diagonally below. The upper left
    // child is taken as present, so its column 255 and row 255 are there to repeat.
    if (!has1) {
        for (int row = 0; row < std::min(rows, 256); ++row) {
            uchar *line = d + size_t(row) * rowBytes;
            for (int x = 256; x < 512; ++x)
                std::memcpy(line + x * bpp, line + 255 * bpp, bpp);
        }
    }
    if (!has2) {
        for (int row = 256; row < rows; ++row)
            std::memcpy(d + size_t(row) * rowBytes, d + 255 * rowBytes, 256 * bpp);
    }
    // The last quadrant continues the upper right one if that has a child, else the lower left
    // one. It comes last because the lower left may itself have been filled just above.
    if (!has3) {
        if (has1) {
            for (int row = 256; row < rows; ++row)
                std::memcpy(d + size_t(row) * rowBytes + 256 * bpp, d + 255 * rowBytes + 256 * bpp, 256 * bpp);
        } else {
            for (int row = 256; row < rows; ++row) {
                uchar *line = d + size_t(row) * rowBytes;
                for (int x = 256; x < 512; ++x)
                    std::memcpy(line + x * bpp, line + 255 * bpp, bpp);
            }
        }
    }
}

} // namespace

void FhBuildPyramidThread::reduceQuadrant(const uchar *child, uchar *destination, int quadrant, int bytesPerChannel,
                                          int destinationRows)
{
    switch (bytesPerChannel) {
    case 1:
        reduceQuadrantT<quint8>(child, destination, quadrant, destinationRows);
        break;
    case 2:
        reduceQuadrantT<quint16>(child, destination, quadrant, destinationRows);
        break;
    default:
        reduceQuadrantT<float>(child, destination, quadrant, destinationRows);
        break;
    }
}

void FhBuildPyramidThread::run()
{
    processJobs();
    // Set after the last job with release order, so a thread that reads it with acquire order also
    // sees the tiles written.
    m_ran.store(true, std::memory_order_release);
}

void FhBuildPyramidThread::processJobs()
{
    int level = 0, x = 0, y = 0;
    while (m_task->nextJob(&level, &x, &y)) {
        // Tested after a job is drawn, so on a stop that job is dropped without being reported.
        if (!m_image->isValid() || isInterruptionRequested())
            break;
        processJob(level, x, y);
    }
}

void FhBuildPyramidThread::processJob(int L, int x, int y)
{
    const FhTileLevel *dl = m_image->level(L);
    const FhTileLevel *sl = m_image->level(L - 1);
    if (!dl || !sl)
        return;
    FhImageTile *d = m_image->tile(dl->firstTile + y * dl->tilesAcross + x);
    // State and stamp are read before d is stamped anew, as the children have to be compared with
    // the time of the last reduction.
    const FhTileState oldState = d->state();
    const quint64 oldChange = d->changeStamp();
    d->stamp();

    // At an uneven edge the second child does not exist: with 3 source tiles across, x = 1 would
    // need column 3.
    const bool hasRight = 2 * x + 1 < sl->tilesAcross;
    const bool hasDown = 2 * y + 1 < sl->tilesDown;
    FhImageTile *children[4] = {
        m_image->tile(sl->firstTile + 2 * y * sl->tilesAcross + 2 * x),
        hasRight ? m_image->tile(sl->firstTile + 2 * y * sl->tilesAcross + 2 * x + 1) : nullptr,
        hasDown ? m_image->tile(sl->firstTile + (2 * y + 1) * sl->tilesAcross + 2 * x) : nullptr,
        (hasRight && hasDown) ? m_image->tile(sl->firstTile + (2 * y + 1) * sl->tilesAcross + 2 * x + 1) : nullptr,
    };

    // An existing tile is kept as it is when no child has changed since it was made.
    bool upToDate = oldState != FhTileState::Empty;
    bool allEmpty = true;
    bool notReady = false;
    for (FhImageTile *c : children) {
        if (!c)
            continue;
        const FhTileState s = c->state();
        if (c->changeStamp() > oldChange)
            upToDate = false;
        if (s != FhTileState::Empty)
            allEmpty = false;
        // Only a child still being reduced postpones the job: a child that is
        // Empty when its parent is due will never be written, and waiting for
        // it would keep a streaming build from ending.
        if (s == FhTileState::Computing)
            notReady = true;
    }
    if (notReady && m_task->requeueJob(L, x, y))
        return;
    // A skipped tile is reported as well, otherwise its parent's count would never reach 0 and a
    // streaming build would not end.
    if (upToDate || allEmpty) {
        m_task->tileDone(d->index());
        return;
    }

    if (L == 1) {
        // Pad the source border so that 2 x 2 reductions never mix in
        // undefined pixels.
        const int w0 = m_image->width();
        const int h0 = m_image->height();
        // Position of the last pixel in its tile: a width of 1300 gives 1299 & 511 = 275, so
        // columns 276 to 511 need filling. With 511 the tile is full and needs no padding.
        const int lastX = (w0 - 1) & FhImage::TileMask;
        const int lastY = (h0 - 1) & FhImage::TileMask;
        // Jobs at the right border pad their own children before these are averaged; the lower
        // border follows in the same way.
        if (x == dl->tilesAcross - 1 && lastX != FhImage::TileMask) {
            for (int r = 2 * y; r <= 2 * y + 1 && r < sl->tilesDown; ++r) {
                FhImageTile *t = m_image->tile(r * sl->tilesAcross + sl->tilesAcross - 1);
                if (m_image->readTile(t, true, false))
                    t->extendRight(w0 - 1);
                t->release();
            }
        }
        if (y == dl->tilesDown - 1 && lastY != FhImage::TileMask) {
            for (int c = 2 * x; c <= 2 * x + 1 && c < sl->tilesAcross; ++c) {
                FhImageTile *t = m_image->tile((sl->tilesDown - 1) * sl->tilesAcross + c);
                if (m_image->readTile(t, true, false))
                    t->extendDown(h0 - 1);
                t->release();
            }
        }
    }

    const int bpc = m_image->bytesPerChannel();
    if (m_image->readTile(d, true, false)) {
        // While the tile is Computing, a parent that is drawn can put itself back. Dirty is set
        // after pixels and padding are complete.
        d->setState(FhTileState::Computing);
        for (int q = 0; q < 4; ++q) {
            FhImageTile *c = children[q];
            if (!c)
                continue;
            if (m_image->readTile(c, true, false))
                reduceQuadrant(c->memory(), d->memory(), q, bpc, d->rows());
            c->release();
        }
        // The child pointers serve as flags here: null means outside the finer level's grid.
        replicateMissing(d->memory(), bpc, children[1], children[2], children[3], d->rows());
        // A level's border is padded with its own last row and column, as
        // level 0's is above: the next level's means of its last row and
        // column are then that row and column, not a mix with rows of the
        // level below (or, in a short tile, with zeros).
        if (x == dl->tilesAcross - 1 && (dl->width & FhImage::TileMask) != 0)
            d->extendRight(dl->width - 1);
        if (y == dl->tilesDown - 1 && (dl->height & FhImage::TileMask) != 0)
            d->extendDown(dl->height - 1);
        d->stamp();
        d->setModified(true);
        d->setState(FhTileState::Dirty);
    }
    // Comes after the state has left Computing, so a parent queued by this call does not find its
    // child unfinished. A tile that could not be read is reported too, which keeps the counts
    // going.
    m_task->tileDone(d->index());
    d->release();
}

// ---------------------------------------------------------------------------
// synchronous build of a tiled image

bool FhTiledImage::buildPyramid(FhProgressSPtr progress)
{
    const int levels = levelCount();
    FhBuildPyramidTask task(this);
    task.createThreads(idealThreadCount());
    if (progress)
        progress->setMaximum(task.total());
    bool cancelled = false;
    int finishedTiles = 0;
    // A level starts after the threads of the previous one have ended, because it reads that
    // level's tiles.
    for (int L = 1; L < levels && !cancelled; ++L) {
        task.setLevel(L);
        task.startAll();
        bool running = true;
        while (running) {
            // On a cancel the loop still runs until the threads have stopped, since they may be in
            // the middle of a tile of this image.
            if ((progress && progress->isCanceled()) || !isValid()) {
                cancelled = true;
                task.cancelAll();
                task.interruptAll();
            }
            // The task counts within one level, so the tiles of the earlier levels are added.
            if (progress)
                progress->setValue(task.progressValue() + finishedTiles);
            running = task.anyThreadRunning();
            trimTileCache();
        }
        finishedTiles += level(L)->tileCount();
    }
    task.deleteThreads();
    // After a cancel the levels can be partly filled, so the pyramid is marked as absent and the
    // preview is left alone.
    m_hasPyramid.store(!cancelled);
    if (!cancelled && levels > 0)
        setPreviewImage(levelToQImage(levels - 1));
    return !cancelled;
}

bool FhTiledImage::buildPyramidOnThisThread()
{
    const int levels = levelCount();
    FhBuildPyramidTask task(this);
    // Never started: its jobs run here, level after level.
    FhBuildPyramidThread jobs(this, &task);
    for (int L = 1; L < levels && isValid(); ++L) {
        task.setLevel(L);
        // Returns when the level's counter has run out, so the next level finds its source
        // complete.
        jobs.processJobs();
    }
    // Asked again after the loop, as the image can become invalid during the last level.
    const bool built = isValid();
    m_hasPyramid.store(built);
    if (built && levels > 0)
        setPreviewImage(levelToQImage(levels - 1));
    return built;
}
