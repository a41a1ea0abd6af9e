/*
 * Keeps an image's pixels, and those of its pyramid levels, in square tiles that get memory when
 * they are first needed. create() lays out the records of all levels in one list and allocates no
 * pixel memory; readTile() then fills a tile from the fill colour, the loader or the swap file, as
 * its state says. The lock family goes through readTile() and raises a count that keeps a tile in
 * memory until the matching release. writeTile() is the way back: it drops an unlocked tile's
 * memory, writing Dirty pixels to the swap file first. Pixel addresses hold only while the tile is
 * locked, so callers lock, use the pointer, then release.
 */
#include "fhtiledimage.h"

#include "fhbuildpyramidtask.h"
#include "fhbuildpyramidthread.h"
#include "fhintbox.h"
#include "fhlinearencoder.h"
#include "fhpixelformat.h"
#include "fhpyramidlevels.h"
#include "fhquarterturn.h"
#include "fhsystem.h"
#include "fhtilecache.h"

#include <QDebug>
#include <algorithm>
#include <cstring>

namespace {

// Where pixel addresses of a tile point when its memory could not be had (the
// image is then marked invalid and out of memory): writes land harmlessly,
// reads give zeros, and nothing dereferences null.
uchar *scratchTile()
{
    // The 4 MiB match the largest tile, a float one of 512 x 512 pixels with 4 channels of 4
    // bytes, so an offset worked out for a real tile stays inside this buffer.
    alignas(64) static uchar buffer[4 << 20];
    return buffer;
}

// The shift rounds down where a division would round towards zero: x = -5 gives column -1, not 0,
// and the clipping that follows can tell it from a column of the grid.
inline int tileBoxColumn(int x)
{
    return x >> FhImage::TileShift;
}

} // namespace

// ---------------------------------------------------------------------------
// construction

FhTiledImage::FhTiledImage()
{
    FhTileCache::instance().registerImage(this);
}

// The image leaves the registry before its tiles go, so that passes which find images there no
// longer come upon a half-destroyed one. The loader goes last, after the tiles it serves.
FhTiledImage::~FhTiledImage()
{
    setInvalid(true);
    FhTileCache::instance().unregisterImage(this);
    clearTiles();
    m_levels.clear();
    m_tileLoader.reset();
}

void FhTiledImage::clear()
{
    FhImage::clear();
    clearTiles();
}

void FhTiledImage::clearTiles()
{
    std::vector<FhImageTileSPtr> dropped;
    {
        QMutexLocker locker(&m_tableMutex);
        m_tilesAcross = 0;
        m_tilesDown = 0;
        m_hasPyramid.store(false);
        qint64 loads = 0;
        qint64 locks = 0;
        for (FhImageTile *t : m_tiles) {
            // A record whose handle is still held elsewhere outlives this call; Empty says that it
            // no longer stands for stored pixels.
            t->setState(FhTileState::Empty);
            loads += t->loadCount();
            locks += t->lockCount();
        }
        if (!m_tiles.empty() && (loads || locks))
            qDebug() << "Loaded: " << loads << " - " << double(loads) / double(m_tiles.size()) << " ref: " << locks;
        m_tileCount = 0;
        // m_tiles holds plain pointers to records that the handles in m_sharedTiles own, so the
        // two lists must be emptied together.
        m_tiles.clear();
        dropped.swap(m_sharedTiles);
        // The handles are dropped under the table mutex, so that a trim pass
        // walking this image never sees a freed record.
        dropped.clear();
    }
}

// Lays out the tile records and returns true in each case, even for an image without pixels. Since
// no tile memory is taken here, a lack of memory shows later, in readTile(), and is reported by
// isOutOfMemory().
bool FhTiledImage::create(int width, int height, int bytesPerChannel, const FhColorF &fill)
{
    m_width = width;
    m_height = height;
    m_bytesPerChannel = bytesPerChannel;
    if (width == 0)
        setLoadState(LoadEmpty);
    m_iccProfile.clear();
    clearTiles();
    {
        QMutexLocker locker(&m_tableMutex);
        m_levels.clear();
        if (width > 0 && height > 0) {
            // Rounds up to whole tiles: with an edge of 512, a width of 512 gives (512 + 511) /
            // 512 = 1 tile and a width of 513 gives 2.
            m_tilesAcross = (width + TileMask) / TileEdge;
            m_tilesDown = (height + TileMask) / TileEdge;
            m_tileCount = 0;
            const FhPyramidLevels sizes(QSize(width, height), TileEdge, FhPyramidLevels::Rounding::Up);
            for (const QSize &size : sizes.sizes()) {
                FhTileLevel level;
                level.width = size.width();
                level.height = size.height();
                level.tilesAcross = (level.width + TileMask) / TileEdge;
                level.tilesDown = (level.height + TileMask) / TileEdge;
                // Levels follow each other in one numbering. With 6 tiles in level 0 and 2 in
                // level 1, level 1 starts at 6 and level 2 at 8. tileLevelAndPosition() relies on
                // this order.
                level.firstTile = m_tileCount;
                m_tileCount += level.tileCount();
                m_levels.push_back(level);
            }
        } else {
            m_tilesAcross = 0;
            m_tilesDown = 0;
            m_tileCount = 0;
        }
        m_tiles.reserve(size_t(m_tileCount) + 10);
        m_sharedTiles.reserve(size_t(m_tileCount) + 10);
        // A level far lower than a tile (a strip, a line) holds only its rows
        // and one row of edge padding: a picture's memory follows its size,
        // not whole tiles.
        std::vector<int> rows(size_t(m_tileCount), TileEdge);
        // If 10 is under ShortTileHeight, a level 10 pixels high gets tiles of 11 rows, which for
        // 8-bit channels is 11 x 512 x 4 = 22528 bytes in place of 1 MiB. The test for a single
        // tile row keeps the last row of a taller level at full size.
        for (const FhTileLevel &l : m_levels)
            if (l.tilesDown == 1 && l.height < ShortTileHeight)
                std::fill_n(rows.begin() + l.firstTile, l.tileCount(), l.height + 1);
        for (int i = 0; i < m_tileCount; ++i) {
            // The index given to the record is its place in both lists, which lets tileNumber()
            // answer without a search. The handle's deleter hands the record to the cache, which
            // frees the memory and takes back the swap slot.
            FhImageTile *t = new FhImageTile(this, i, bytesPerChannel, rows[size_t(i)]);
            m_tiles.push_back(t);
            m_sharedTiles.push_back(FhImageTileSPtr(t, [](FhImageTile *tile) {
                FhTileCache::instance().destroyTile(tile);
            }));
        }
    }
    buildLinearTable();
    // The colour is only remembered here; readTile() paints it into an Empty tile when that tile
    // first gets memory.
    m_fillColour = fill;
    m_outOfMemory.store(false);
    return true;
}

// ---------------------------------------------------------------------------
// lookup

int FhTiledImage::tilesAcross() const
{
    return m_tilesAcross;
}

int FhTiledImage::tilesDown() const
{
    return m_tilesDown;
}

// Counts the tiles of the first level alone, while m_tileCount and the indexes taken by tile() and
// sharedTile() run over all pyramid levels.
int FhTiledImage::tileCount() const
{
    return m_tilesAcross * m_tilesDown;
}

int FhTiledImage::tileNumber(FhImageTile *tile) const
{
    return tile ? tile->index() : -1;
}

// Position within this image's own grid, without a range check. In a grid 3 tiles across, pixel
// (700, 600) lies in column 1 of row 1, so the result is 1 * 3 + 1 = 4.
int FhTiledImage::tileIndex(int x, int y) const
{
    return (y >> TileShift) * m_tilesAcross + (x >> TileShift);
}

FhImageTile *FhTiledImage::tileAt(int x, int y) const
{
    return gridTile(x >> TileShift, y >> TileShift);
}

FhImageTile *FhTiledImage::tile(int index) const
{
    if (index < 0 || size_t(index) >= m_tileOwner->m_tiles.size())
        return nullptr;
    return m_tileOwner->m_tiles[size_t(index)];
}

FhImageTileSPtr FhTiledImage::sharedTileAt(int x, int y) const
{
    // sharedTile() looks into the list of m_tileOwner, so the position in this grid is shifted by
    // m_firstTile to become an index there.
    return sharedTile(m_firstTile + tileIndex(x, y));
}

FhImageTileSPtr FhTiledImage::sharedTile(int index) const
{
    if (index < 0 || size_t(index) >= m_tileOwner->m_sharedTiles.size())
        return FhImageTileSPtr();
    return m_tileOwner->m_sharedTiles[size_t(index)];
}

// The pointer leads into m_levels and is good only until create() builds the levels anew.
const FhTileLevel *FhTiledImage::level(int index) const
{
    if (index < 0 || size_t(index) >= m_levels.size())
        return nullptr;
    return &m_levels[size_t(index)];
}

QList<QSize> FhTiledImage::levelSizes() const
{
    QList<QSize> sizes;
    for (const FhTileLevel &l : m_levels)
        sizes.append(QSize(l.width, l.height));
    return sizes;
}

// Takes the first level whose end lies beyond the index. With 6 tiles in level 0 and a level 1 of
// 2 x 1 tiles, index 7 fails 7 < 6, passes 7 < 8, and its local number 1 gives column 1, row 0.
// When no level matches, null is returned and the outputs keep their old values.
const FhTileLevel *FhTiledImage::tileLevelAndPosition(int index, int *column, int *row, int *levelOut) const
{
    for (size_t i = 0; i < m_levels.size(); ++i) {
        const FhTileLevel &l = m_levels[i];
        if (index < l.firstTile + l.tileCount()) {
            const int local = index - l.firstTile;
            if (column)
                *column = local % l.tilesAcross;
            if (row)
                *row = local / l.tilesAcross;
            if (levelOut)
                *levelOut = int(i);
            return &l;
        }
    }
    return nullptr;
}

// The caller must hold the tile locked for as long as it uses the address. Example with 2 bytes
// per channel: pixel (700, 600) is at (188, 88) in its tile, so the offset is (88 * 512 + 188) * 4
// * 2 = 361952 bytes.
uchar *FhTiledImage::pixelPointer(int x, int y, bool forWriting)
{
    FhImageTile *t = gridTile(x >> TileShift, y >> TileShift);
    if (forWriting)
        t->markChanged();
    uchar *m = t->memory();
    if (!m)
        m = scratchTile();
    return m + (size_t((y & TileMask) * TileEdge + (x & TileMask)) << 2) * size_t(m_bytesPerChannel);
}

uchar *FhTiledImage::levelPixelPointer(int x, int y, int levelIndex, bool forWriting)
{
    // x and y count in the pixels of the level itself, not of the full picture, and the level
    // index must be a valid one.
    const FhTileLevel &l = m_levels[size_t(levelIndex)];
    FhImageTile *t = m_tiles[size_t(l.firstTile + (y >> TileShift) * l.tilesAcross + (x >> TileShift))];
    if (forWriting)
        t->markChanged();
    uchar *m = t->memory();
    if (!m)
        m = scratchTile();
    return m + (size_t((y & TileMask) * TileEdge + (x & TileMask)) << 2) * size_t(m_bytesPerChannel);
}

// ---------------------------------------------------------------------------
// bringing tiles in and out

bool FhTiledImage::readTile(FhImageTile *t, bool lock, bool keepMutex)
{
    // Returns whether the tile has memory afterwards. With lock set, the count is raised even when
    // that fails, so the caller must release in both cases; with keepMutex set, the mutex of a
    // non-null tile stays held on return, whatever the result.
    if (!t)
        return false;
    QMutex *mutex = t->mutex();
    mutex->lock();
    t->stampAccess();
    // The count goes up before any loading, because loadTileRow() lets go of the mutex for a
    // moment and writeTile() leaves a tile alone while its count is not zero.
    if (lock)
        t->lock();
    if (t->hasMemory()) {
        if (t->state() == FhTileState::Lazy && m_tileLoader)
            m_tileLoader->loadTile(t);
    } else {
        switch (t->state()) {
        case FhTileState::Empty: {
            if (allocateTileMemory(t)) {
                // An alpha below 1/256 counts as transparent: 0.003 * 256 = 0.77 floors to 0 and
                // the tile is cleared, 0.004 * 256 = 1.02 floors to 1 and it is painted. Clearing
                // is needed because the cache hands out used buffers that may still hold another
                // tile's pixels; it is skipped when the memory is known to be zero already.
                const float a = std::floor(m_fillColour.a * 256.0f);
                const bool zeroed = t->takeZeroed();
                if (a >= 1.0f)
                    t->fillWithColor(m_fillColour);
                else if (!zeroed)
                    std::memset(t->memory(), 0, size_t(t->byteSize()));
            }
            break;
        }
        case FhTileState::Loaded:
        case FhTileState::Lazy:
            // The loader is first asked for this one tile; when it declines, the whole tile row is
            // read through loadRows().
            if (m_tileLoader && !m_tileLoader->loadTile(t))
                loadTileRow(t);
            break;
        case FhTileState::Swapped:
            if (allocateTileMemory(t)) {
                // Pixels that cannot be read back are lost: the image is no
                // longer whole, and what the memory held must not pass for
                // them. The memory stays (other threads may hold the tile
                // locked and reach it without its mutex); it reads as zeros.
                if (t->state() == FhTileState::Swapped
                    && !FhTileCache::instance().readSwap(t->swapOffset(), t->memory(), t->byteSize())) {
                    std::memset(t->memory(), 0, size_t(t->byteSize()));
                    setInvalid(true);
                }
                // After a good read the memory and the swap slot hold the same pixels, so
                // writeTile() can later drop the memory without writing it again.
                t->setState(FhTileState::SwapCopy);
                t->addLoad();
            }
            break;
        default:
            break;
        }
    }
    const bool ok = t->hasMemory();
    if (!keepMutex)
        mutex->unlock();
    return ok;
}

// Whole tile row through the loader's band read; the tile's mutex is held on
// entry and on return.
bool FhTiledImage::loadTileRow(FhImageTile *t)
{
    // The tile's mutex is given up before waiting for the row mutex. The thread that holds the row
    // mutex locks the mutexes of the row's other tiles further down, and would wait for ever on a
    // tile held by a thread waiting for it.
    t->mutex()->unlock();
    QMutexLocker rowLocker(&m_rowLoadMutex);
    t->mutex()->lock();
    // Another thread may have read the whole row while this one waited.
    if (t->hasMemory())
        return true;
    if (!allocateTileMemory(t))
        return false;
    int column = 0, row = 0, levelIndex = 0;
    const FhTileLevel *l = tileLevelAndPosition(t->index(), &column, &row, &levelIndex);
    if (!l || levelIndex != 0) {
        // A loader that cannot fetch a pyramid tile on its own leaves it clear.
        std::memset(t->memory(), 0, size_t(t->byteSize()));
        return true;
    }
    std::vector<FhImageTile *> others;
    for (int c = 0; c < l->tilesAcross; ++c) {
        // The index needs no firstTile, since only level 0, which starts at 0, gets this far.
        FhImageTile *o = m_tiles[size_t(row * l->tilesAcross + c)];
        if (o == t)
            continue;
        o->mutex()->lock();
        // The count is taken besides the mutex so that the tile still cannot be trimmed between
        // the unlock below and the end of its state changes.
        o->lock();
        if (!o->hasMemory())
            allocateTileMemory(o);
        others.push_back(o);
    }
    m_tileLoader->loadRows(row * TileEdge);
    t->setState(FhTileState::Loaded);
    t->addLoad();
    for (FhImageTile *o : others) {
        o->setState(FhTileState::Loaded);
        o->addLoad();
        o->mutex()->unlock();
        // A neighbour that had been modified goes back to Dirty. Left as Loaded, its changes would
        // be dropped by a trim instead of being written to the swap file.
        if (o->isModified())
            o->setState(FhTileState::Dirty);
        if (o->state() == FhTileState::Dirty)
            o->stamp();
        o->release();
    }
    return true;
}

bool FhTiledImage::allocateTileMemory(FhImageTile *t)
{
    if (t->hasMemory())
        return true;
    if (FhTileCache::instance().allocateWithRetries(this, t))
        return true;
    // Running out of memory also makes the image invalid, which is what stops a running pyramid
    // build.
    setOutOfMemory(true);
    return false;
}

void FhTiledImage::setOutOfMemory(bool outOfMemory)
{
    // Passing false clears only this flag; an image made invalid by an earlier failure stays
    // invalid.
    m_outOfMemory.store(outOfMemory);
    if (outOfMemory)
        setInvalid(true);
}

bool FhTiledImage::isOutOfMemory() const
{
    return m_outOfMemory.load();
}

bool FhTiledImage::mayTrim(const FhImageTile &tile) const
{
    // A pinned image gives up only tiles whose pixels the swap file holds or is about to receive.
    // In the other states writeTile() would free the memory without saving it, counting on the
    // loader or the fill colour to bring it back.
    if (!isPinned())
        return true;
    const FhTileState s = tile.state();
    return s == FhTileState::Dirty || s == FhTileState::SwapCopy;
}

void FhTiledImage::writeTile(FhImageTile *t)
{
    // A cheap look without the mutex; lock count and state may change meanwhile, so they are
    // tested again once the mutex is held.
    if (!t || !t->hasMemory() || !mayTrim(*t))
        return;
    // Trim passes hold the allocation mutex, which a thread holding a tile
    // mutex may be waiting for: only ever try the tile's mutex here.
    if (!t->mutex()->tryLock())
        return;
    if (t->lockCount() != 0 || !mayTrim(*t)) {
        t->mutex()->unlock();
        return;
    }
    switch (t->state()) {
    case FhTileState::SwapCopy:
        t->setState(FhTileState::Swapped);
        t->freeMemory();
        break;
    // The state stays as it is, because readTile() uses it to choose how to get the pixels again:
    // the fill colour for Empty, the loader for the other two.
    case FhTileState::Empty:
    case FhTileState::Loaded:
    case FhTileState::Lazy:
        t->freeMemory();
        break;
    case FhTileState::Dirty: {
        FhTileCache &cache = FhTileCache::instance();
        // A negative offset means that the tile has no slot yet. Once assigned, the slot is used
        // again each time the tile is written.
        if (t->swapOffset() < 0)
            t->setSwapOffset(cache.assignSwapSlot(t->bytesPerChannel()));
        // A tile whose pixels did not reach the file stays in memory (Dirty):
        // freeing it would lose them.
        if (cache.writeSwap(t->swapOffset(), t->memory(), t->byteSize())) {
            t->setModified(false);
            t->setState(FhTileState::Swapped);
            t->freeMemory();
        }
        break;
    }
    default:
        break;
    }
    t->mutex()->unlock();
}

// All or nothing: every tile mutex is taken first, and a single busy or locked tile makes the call
// return false with nothing freed. The count grows by the tiles that gave up memory.
bool FhTiledImage::unloadTiles(int *count)
{
    if (isPinned())
        return false;
    QMutexLocker unloadLocker(&m_unloadMutex);
    QMutexLocker tableLocker(&m_tableMutex);
    std::vector<FhImageTile *> taken;
    bool anyLocked = false;
    for (size_t i = m_tiles.size(); i-- > 0;) {
        FhImageTile *t = m_tiles[i];
        if (!t->mutex()->tryLock()) {
            anyLocked = true;
            break;
        }
        // Noted before the lock count is looked at, so that this tile's mutex too is released at
        // the end if the count stops the walk.
        taken.push_back(t);
        if (t->lockCount() != 0) {
            anyLocked = true;
            break;
        }
    }
    if (!anyLocked) {
        for (FhImageTile *t : taken) {
            if (t->hasMemory()) {
                // The memory goes without being written to the swap file, and the image falls back
                // to LoadHeader. Tiles without memory keep their state.
                t->setState(FhTileState::Empty);
                t->freeMemory();
                if (count)
                    ++*count;
            }
        }
        setLoadState(LoadHeader);
    }
    for (FhImageTile *t : taken)
        t->mutex()->unlock();
    return !anyLocked;
}

// Gives up the pixels of the first level's tile row that holds y and returns how many tiles freed
// memory. Tiles that are busy or locked are passed over rather than failing the call.
int FhTiledImage::discardRowTiles(int y)
{
    const int r = y >> TileShift;
    if (r < 0 || r >= m_tilesDown || isPinned())
        return 0;
    // Unload mutex first, table mutex second, as in unloadTiles() and discardTile(); taking them
    // in differing orders could leave two threads waiting for each other.
    QMutexLocker unloadLocker(&m_unloadMutex);
    QMutexLocker tableLocker(&m_tableMutex);
    int count = 0;
    for (int c = 0; c < m_tilesAcross; ++c) {
        FhImageTile *t = gridTile(c, r);
        // As in unloadTiles: a thread reading a tile may be trimming with
        // its mutex held, so a busy tile is only tried and then left alone.
        if (!t->mutex()->tryLock())
            continue;
        if (t->lockCount() == 0) {
            t->setModified(false);
            // This also reaches a tile that is out in the swap file: its next read gives the fill
            // colour, not the swapped pixels.
            t->setState(FhTileState::Empty);
            if (t->hasMemory()) {
                t->freeMemory();
                ++count;
            }
        }
        t->mutex()->unlock();
    }
    return count;
}

// The index runs over all pyramid levels. The result tells whether memory was freed, so a tile
// without memory can become Empty and still give false.
bool FhTiledImage::discardTile(int index)
{
    if (index < 0 || isPinned())
        return false;
    QMutexLocker unloadLocker(&m_unloadMutex);
    QMutexLocker tableLocker(&m_tableMutex);
    if (size_t(index) >= m_tiles.size())
        return false;
    FhImageTile *t = m_tiles[size_t(index)];
    if (!t || !t->mutex()->tryLock())
        return false;
    bool freed = false;
    if (t->lockCount() == 0) {
        t->setModified(false);
        t->setState(FhTileState::Empty);
        if (t->hasMemory()) {
            t->freeMemory();
            freed = true;
        }
    }
    t->mutex()->unlock();
    return freed;
}

void FhTiledImage::setTileLoader(FhTileLoaderSPtr loader)
{
    m_tileLoader = loader;
}

// ---------------------------------------------------------------------------
// lock family

namespace {
// Tile columns c1 .. c2 (all of them when c2 < c1) and rows r1 .. r2 clipped
// to a grid; false when the grid is empty.
bool clipTileBox(int across, int down, int &c1, int &r1, int &c2, int &r2)
{
    if (across <= 0 || down <= 0)
        return false;
    if (c2 < c1) {
        c1 = 0;
        c2 = across - 1;
    }
    // The reversed-columns test must come before this clipping. In a grid 3 across, columns 5 .. 6
    // become 5 .. 2, which the callers' loops pass over; tested afterwards, they would be taken
    // for the whole width.
    c1 = std::max(c1, 0);
    r1 = std::max(r1, 0);
    c2 = std::min(c2, across - 1);
    r2 = std::min(r2, down - 1);
    return true;
}
} // namespace

void FhTiledImage::lockTileBox(int c1, int r1, int c2, int r2)
{
    if (!clipTileBox(m_tilesAcross, m_tilesDown, c1, r1, c2, r2))
        return;
    // Each tile's count goes up by one even if its memory could not be had, so releaseTileBox()
    // must follow with the same box on an unchanged grid.
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            readTile(gridTile(c, r), true, false);
}

void FhTiledImage::releaseTileBox(int c1, int r1, int c2, int r2)
{
    if (!clipTileBox(m_tilesAcross, m_tilesDown, c1, r1, c2, r2))
        return;
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            gridTile(c, r)->release();
}

void FhTiledImage::lockRowTiles(int y)
{
    // A row outside the grid locks nothing: y = -1 gives tile row -1, clipped to 0 .. -1.
    lockTileBox(0, y >> TileShift, m_tilesAcross - 1, y >> TileShift);
}

void FhTiledImage::releaseRowTiles(int y)
{
    releaseTileBox(0, y >> TileShift, m_tilesAcross - 1, y >> TileShift);
}

void FhTiledImage::lockColumnTiles(int x)
{
    lockTileBox(x >> TileShift, 0, x >> TileShift, m_tilesDown - 1);
}

void FhTiledImage::releaseColumnTiles(int x)
{
    releaseTileBox(x >> TileShift, 0, x >> TileShift, m_tilesDown - 1);
}

void FhTiledImage::lockTile(int x, int y)
{
    // Unlike the box calls, this one does not clip: the pixel must lie inside the image.
    readTile(gridTile(x >> TileShift, y >> TileShift), true, false);
}

void FhTiledImage::releaseTile(int x, int y)
{
    gridTile(x >> TileShift, y >> TileShift)->release();
}

void FhTiledImage::lockRectTiles(int x1, int y1, int x2, int y2)
{
    // x2 < x1 stands for the full width and is passed on as columns 1 .. 0. The shift alone could
    // lose it: x1 = 10 and x2 = 5 both fall in column 0, and only that column would be locked.
    if (x2 < x1)
        lockTileBox(1, y1 >> TileShift, 0, y2 >> TileShift);
    else
        lockTileBox(x1 >> TileShift, y1 >> TileShift, x2 >> TileShift, y2 >> TileShift);
}

void FhTiledImage::releaseRectTiles(int x1, int y1, int x2, int y2)
{
    if (x2 < x1)
        releaseTileBox(1, y1 >> TileShift, 0, y2 >> TileShift);
    else
        releaseTileBox(x1 >> TileShift, y1 >> TileShift, x2 >> TileShift, y2 >> TileShift);
}

namespace {
// A pixel box as a box of tile columns and rows, clipped to the grid; an
// empty pixel box gives an empty tile box (c1 > c2).
struct TileBox
{
    int c1 = 0, c2 = -1, r1 = 0, r2 = -1;
    bool empty() const { return c2 < c1 || r2 < r1; }
    bool has(int c, int r) const { return c >= c1 && c <= c2 && r >= r1 && r <= r2; }
    bool operator==(const TileBox &o) const
    {
        // Two empty boxes are equal whatever their numbers, so moving from one empty window to
        // another does nothing.
        return (empty() && o.empty()) || (c1 == o.c1 && c2 == o.c2 && r1 == o.r1 && r2 == o.r2);
    }
};

inline TileBox tileBoxOf(const FhIntBox &b, int across, int down)
{
    TileBox t;
    // A single coordinate of -1 marks the whole box as unset, and the default TileBox returned
    // here is empty.
    if (b.x1 == -1 || b.x2 == -1 || b.y1 == -1 || b.y2 == -1 || across <= 0 || down <= 0)
        return t;
    if (b.x2 < b.x1) {
        t.c1 = 0;
        t.c2 = across - 1;
    } else {
        t.c1 = std::max(0, tileBoxColumn(b.x1));
        t.c2 = std::min(across - 1, tileBoxColumn(b.x2));
    }
    t.r1 = std::max(0, b.y1 >> FhImage::TileShift);
    t.r2 = std::min(down - 1, b.y2 >> FhImage::TileShift);
    return t;
}
} // namespace

// Passes the locks of oldRect, which the caller must hold, on to newRect, touching only the
// difference. Moving from columns 0 .. 2 to 1 .. 3 locks column 3 and releases column 0. An unset
// box as the old or new one makes this a plain lock or a plain release.
void FhTiledImage::moveLockedRect(const FhIntBox &oldRect, const FhIntBox &newRect)
{
    const TileBox o = tileBoxOf(oldRect, m_tilesAcross, m_tilesDown);
    const TileBox n = tileBoxOf(newRect, m_tilesAcross, m_tilesDown);
    if (o == n)
        return;
    // Lock the new window first, so tiles of both windows stay locked throughout.
    if (!n.empty()) {
        for (int r = n.r1; r <= n.r2; ++r)
            for (int c = n.c1; c <= n.c2; ++c)
                if (o.empty() || !o.has(c, r))
                    readTile(gridTile(c, r), true, false);
    }
    if (!o.empty()) {
        for (int r = o.r1; r <= o.r2; ++r)
            for (int c = o.c1; c <= o.c2; ++c)
                if (n.empty() || !n.has(c, r))
                    gridTile(c, r)->release();
    }
}

void FhTiledImage::lockLevelRowTiles(int levelIndex, int y)
{
    const FhTileLevel *l = level(levelIndex);
    if (!l)
        return;
    // y counts in the level's own pixels and is not clipped, so it must lie inside the level.
    const int r = y >> TileShift;
    for (int c = 0; c < l->tilesAcross; ++c)
        readTile(m_tiles[size_t(l->firstTile + r * l->tilesAcross + c)], true, false);
}

void FhTiledImage::releaseLevelRowTiles(int levelIndex, int y)
{
    const FhTileLevel *l = level(levelIndex);
    if (!l)
        return;
    const int r = y >> TileShift;
    for (int c = 0; c < l->tilesAcross; ++c)
        m_tiles[size_t(l->firstTile + r * l->tilesAcross + c)]->release();
}

void FhTiledImage::touchRowTiles(int y)
{
    const int r = y >> TileShift;
    if (r < 0 || r >= m_tilesDown)
        return;
    // Only stamps the tiles, so that they count as recently used; nothing is loaded or locked.
    for (int c = 0; c < m_tilesAcross; ++c)
        gridTile(c, r)->stamp();
}

void FhTiledImage::touchLevelRowTiles(int levelIndex, int y)
{
    const FhTileLevel *l = level(levelIndex);
    if (!l)
        return;
    const int r = y >> TileShift;
    for (int c = 0; c < l->tilesAcross; ++c)
        m_tiles[size_t(l->firstTile + r * l->tilesAcross + c)]->stamp();
}

void FhTiledImage::setAllTilesState(FhTileState state)
{
    // Reaches the tiles of all pyramid levels, whereas setRowTilesState() stays within the first.
    // Neither takes the tile mutexes.
    for (FhImageTile *t : m_tiles)
        t->setState(state);
}

void FhTiledImage::setRowTilesState(int y, FhTileState state)
{
    const int r = y >> TileShift;
    if (r < 0 || r >= m_tilesDown)
        return;
    for (int c = 0; c < m_tilesAcross; ++c)
        gridTile(c, r)->setState(state);
}

void FhTiledImage::logTileStatistics()
{
    qint64 loads = 0;
    qint64 locks = 0;
    for (FhImageTile *t : m_tiles) {
        loads += t->loadCount();
        locks += t->lockCount();
    }
    qDebug() << "Loaded: " << (m_tiles.empty() ? 0.0 : double(loads) / double(m_tiles.size())) << " ref: "
             << locks;
}

void FhTiledImage::trimTileCache()
{
    FhTileCache::instance().trim();
}

// ---------------------------------------------------------------------------
// single pixels

quint32 FhTiledImage::pixelArgb(int x, int y)
{
    lockTile(x, y);
    const quint32 v = FhImage::pixelArgb(x, y);
    releaseTile(x, y);
    return v;
}

FhColorF FhTiledImage::pixelF(int x, int y)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return FhColorF();
    lockTile(x, y);
    const FhColorF c = plainPixelF(x, y);
    releaseTile(x, y);
    return c;
}

FhColorF FhTiledImage::pixelLinear(int x, int y)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return FhColorF();
    lockTile(x, y);
    const FhColorF c = FhImage::pixelLinear(x, y);
    releaseTile(x, y);
    return c;
}

void FhTiledImage::setPixelF(int x, int y, float r, float g, float b, float a)
{
    FhImageTile *t = gridTile(x >> TileShift, y >> TileShift);
    // The tile's mutex is kept until the pixel is stored and the tile stamped, so that the two
    // happen as one step for other threads that take it. Without memory the pixel is dropped, but
    // the lock is still released below.
    const bool resident = readTile(t, true, true);
    if (resident) {
        storePixelF(x, y, r, g, b, a);
        t->stamp();
    }
    t->mutex()->unlock();
    t->release();
}

void FhTiledImage::setPixelLinear(int x, int y, float r, float g, float b, float a)
{
    FhImageTile *t = gridTile(x >> TileShift, y >> TileShift);
    const bool resident = readTile(t, true, true);
    if (resident) {
        // The bytes of storeLinear, without a power per channel.
        FhLinearEncoder::tiled().store(pixelPointer(x, y, true), m_bytesPerChannel, r, g, b, a);
        t->stamp();
    }
    t->mutex()->unlock();
    t->release();
}

// ---------------------------------------------------------------------------
// other overrides

bool FhTiledImage::load(const QString &fileName, FhProgressSPtr progress)
{
    bool ok = FhImage::load(fileName, progress);
    if (progress && progress->isCanceled())
        return false;
    if (ok && !hasPyramid() && m_buildsPyramidOnLoad)
        buildPyramid(progress);
    // Asked last so that it covers both the reading and the pyramid. A pyramid that stays
    // unfinished for another reason does not make the load fail.
    if (isOutOfMemory()) {
        if (progress)
            progress->setError(FhTileCache::outOfMemoryText());
        return false;
    }
    return ok;
}

bool FhTiledImage::hasPyramid() const
{
    return m_hasPyramid.load();
}

void FhTiledImage::setHasPyramid(bool hasPyramid)
{
    m_hasPyramid.store(hasPyramid);
}

void FhTiledImage::fill(const FhColorF &colour)
{
    // create() clears the profile, hence the copy. No pixel is written here: the old tiles are
    // dropped and the new ones take the colour when first read.
    const QByteArray profile = m_iccProfile;
    create(width(), height(), m_bytesPerChannel, colour);
    m_iccProfile = profile;
}

QRect FhTiledImage::rect()
{
    // The bounds start reversed, so the first tile that is not Empty sets all four. The result is
    // in whole tiles, cut at the image's edge: in a picture 1300 wide, columns 1 .. 2 give left
    // 512 and width min(1024, 788) = 788.
    int c1 = m_tilesAcross, c2 = -1, r1 = m_tilesDown, r2 = -1;
    for (int r = 0; r < m_tilesDown; ++r) {
        for (int c = 0; c < m_tilesAcross; ++c) {
            if (gridTile(c, r)->state() == FhTileState::Empty)
                continue;
            c1 = std::min(c1, c);
            c2 = std::max(c2, c);
            r1 = std::min(r1, r);
            r2 = std::max(r2, r);
        }
    }
    if (c2 < 0)
        return QRect();
    const int left = c1 * TileEdge;
    const int top = r1 * TileEdge;
    return QRect(left, top, std::min((c2 - c1 + 1) * TileEdge, width() - left),
                 std::min((r2 - r1 + 1) * TileEdge, height() - top));
}

FhImageSPtr FhTiledImage::rotated(int quarterTurns)
{
    const int w = width();
    const int h = height();
    const bool swap = quarterTurns == 1 || quarterTurns == 3;
    QSharedPointer<FhTiledImage> result = QSharedPointer<FhTiledImage>::create();
    result->create(swap ? h : w, swap ? w : h, m_bytesPerChannel, FhColorF());
    result->setIccProfile(m_iccProfile);
    // Turns outside 0 .. 3 give a transparent image of the source's size, without a pyramid.
    if (quarterTurns < 0 || quarterTurns > 3 || w <= 0 || h <= 0)
        return result;
    const int bpp = bytesPerPixel();
    for (int y = 0; y < h; ++y) {
        lockRowTiles(y);
        // The whole source row lands on one target row or column.
        int x1, y1, x2, y2;
        switch (quarterTurns) {
        case 0:
            x1 = 0, x2 = w - 1, y1 = y2 = y;
            break;
        case 1:
            // For h = 1000, source row 0 fills target column 999 and source row 999 fills column
            // 0.
            x1 = x2 = h - 1 - y, y1 = 0, y2 = w - 1;
            break;
        case 2:
            x1 = 0, x2 = w - 1, y1 = y2 = h - 1 - y;
            break;
        default:
            x1 = x2 = y, y1 = 0, y2 = w - 1;
            break;
        }
        result->lockRectTiles(x1, y1, x2, y2);
        for (int x = 0; x < w; ++x) {
            int tx, ty;
            FhQuarterTurn::target(quarterTurns, w, h, x, y, &tx, &ty);
            std::memcpy(result->pixelPointer(tx, ty, true), pixelPointer(x, y), size_t(bpp));
        }
        result->releaseRectTiles(x1, y1, x2, y2);
        releaseRowTiles(y);
        // Once per tile row, after y = 511, 1023 and so on, when this loop holds no locks and the
        // finished tiles can leave memory.
        if ((y & TileMask) == TileMask)
            trimTileCache();
    }
    result->buildPyramid();
    result->setLoadState(LoadComplete);
    return result;
}

// ---------------------------------------------------------------------------
// synchronous build of a tiled image

bool FhTiledImage::buildPyramid(FhProgressSPtr progress)
{
    const int levels = levelCount();
    FhBuildPyramidTask task(this);
    // No more threads than the largest level above the first has tiles: a
    // small picture's pyramid would start a thread a core on every level
    // for a tile or two.
    const FhTileLevel *largest = levels > 1 ? level(1) : nullptr;
    // With 6 tiles in level 1 and 16 cores this makes 6 threads, with 300 tiles 16. The inner max
    // keeps the upper bound at 1 or more, as std::clamp needs bounds in order.
    task.createThreads(std::clamp(largest ? largest->tileCount() : 1, 1, std::max(1, idealThreadCount())));
    if (progress)
        progress->setMaximum(task.total());
    bool cancelled = false;
    int finishedTiles = 0;
    for (int L = 1; L < levels && !cancelled; ++L) {
        task.setLevel(L);
        task.startAll();
        // Without a thread the level's jobs run here.
        if (task.threads().isEmpty()) {
            FhBuildPyramidThread jobs(this, &task);
            jobs.processJobs();
        }
        bool running = true;
        while (running) {
            // Cancelling does not leave the loop at once: it goes on until no thread runs any
            // more, since the threads still use the task and this image.
            if ((progress && progress->isCanceled()) || !isValid()) {
                cancelled = true;
                task.cancelAll();
                task.interruptAll();
            }
            if (progress)
                progress->setValue(task.progressValue() + finishedTiles);
            running = task.anyThreadRunning();
            trimTileCache();
        }
        // The tiles of finished levels are the base to which the next level's progress is added.
        finishedTiles += level(L)->tileCount();
    }
    task.deleteThreads();
    m_hasPyramid.store(!cancelled);
    // The preview comes from the last level; an image with one level skips the loop and uses that
    // level itself.
    if (!cancelled && levels > 0)
        setPreviewImage(levelToQImage(levels - 1));
    return !cancelled;
}

// Builds the levels in the same order as buildPyramid(), but without progress, cancelling or trim
// calls of its own; only an image that becomes invalid ends it early, and then no pyramid is
// reported.
bool FhTiledImage::buildPyramidOnThisThread()
{
    const int levels = levelCount();
    FhBuildPyramidTask task(this);
    // Never started: its jobs run here, level after level.
    FhBuildPyramidThread jobs(this, &task);
    for (int L = 1; L < levels && isValid(); ++L) {
        task.setLevel(L);
        jobs.processJobs();
    }
    const bool built = isValid();
    m_hasPyramid.store(built);
    if (built && levels > 0)
        setPreviewImage(levelToQImage(levels - 1));
    return built;
}
