#include "fhtilecache.h"

#include "fhcurrentvalue.h"
#include "fhimagetile.h"
#include "fhnativepath.h"
#include "fhprogressstop.h"
#include "fhrunfailure.h"
#include "fhsystem.h"
#include "fhtiledimage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#ifdef Q_OS_UNIX
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The swap file template the application installed; empty for the default.
FhCurrentValue<QString> &storedTempFilePattern()
{
    static FhCurrentValue<QString> pattern;
    return pattern;
}

std::atomic<quint64> g_accessCounter{0};

// The process's resident size in bytes; 0 where it cannot be read.
qint64 residentBytes()
{
#ifdef Q_OS_LINUX
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    long size = 0;
    long resident = 0;
    const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? qint64(resident) * sysconf(_SC_PAGESIZE) : 0;
#else
    return 0;
#endif
}

// Tile memory comes straight from the system, so that freed tiles go back to
// it and the budget is what the process really holds. A few freed buffers are
// kept for reuse: mapping and faulting in fresh pages for every tile read back
// from the swap file would serialise the threads on the address-space lock.
#ifdef Q_OS_UNIX
// 1 MiB tiles (8-bit) come in pairs from one huge page; the second half waits
// here for the next request. Freeing one half later simply splits the page.
QMutex g_halfMutex;
uchar *g_pendingHalf = nullptr;
#endif

uchar *systemAllocate(size_t bytes)
{
#ifdef Q_OS_UNIX
    if (bytes % FhHugePageBytes == 0)
        return fhMapHugePages(bytes);
    if (bytes * 2 == FhHugePageBytes) {
        QMutexLocker locker(&g_halfMutex);
        if (g_pendingHalf) {
            uchar *p = g_pendingHalf;
            g_pendingHalf = nullptr;
            return p;
        }
        uchar *pair = fhMapHugePages(FhHugePageBytes);
        if (!pair)
            return nullptr;
        g_pendingHalf = pair + bytes;
        return pair;
    }
    void *p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<uchar *>(p);
#else
    return static_cast<uchar *>(std::malloc(bytes));
#endif
}

void systemFree(uchar *p, size_t bytes)
{
#ifdef Q_OS_UNIX
    ::munmap(p, bytes);
#else
    Q_UNUSED(bytes);
    std::free(p);
#endif
}

// A short tile's address space: a whole tile of the depth, of which only
// the pages its rows touch are ever backed (the rest reads as zeros). Small
// pages only: a huge page would back its untouched rows too.
uchar *mapShortTile(int bytesPerChannel)
{
    const size_t bytes = size_t(bytesPerChannel) << 20;
#ifdef Q_OS_UNIX
    void *p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
#ifdef MADV_NOHUGEPAGE
    ::madvise(p, bytes, MADV_NOHUGEPAGE);
#endif
    return static_cast<uchar *>(p);
#else
    return static_cast<uchar *>(std::calloc(bytes, 1));
#endif
}

class BufferPool
{
public:
    // At most this many MiB of freed tile memory stay mapped for reuse.
    static constexpr int CapacityUnits = FhTileCache::defaultReuseCapacity;

    void setCapacity(int units, bool releaseNow = true)
    {
        QMutexLocker locker(&m_mutex);
        m_capacity = std::max(0, units);
        if (releaseNow)
            releaseAbove(m_capacity, locker);
    }

    // Unmaps what is kept beyond the capacity.
    void releaseSurplus()
    {
        QMutexLocker locker(&m_mutex);
        releaseAbove(m_capacity, locker);
    }

    // Unmaps kept buffers until at most `units` MiB are kept.
    void shrinkTo(int units)
    {
        QMutexLocker locker(&m_mutex);
        releaseAbove(std::max(0, units), locker);
    }

    int capacity()
    {
        QMutexLocker locker(&m_mutex);
        return m_capacity;
    }

    // Pooled memory in MiB, and whether a buffer of the depth waits.
    int units()
    {
        QMutexLocker locker(&m_mutex);
        return m_units;
    }
    bool holds(int bytesPerChannel)
    {
        QMutexLocker locker(&m_mutex);
        const int d = depthSlot(bytesPerChannel);
        return !m_free[d].empty() || !m_zeroed[d].empty();
    }

    // A buffer of the depth, and whether it holds only zeros: one prefilled
    // and not used since, or fresh from the system. The zeroed go first:
    // their pages are in and need no clearing.
    uchar *take(int bytesPerChannel, bool &zeroed)
    {
        {
            QMutexLocker locker(&m_mutex);
            const int d = depthSlot(bytesPerChannel);
            for (std::vector<uchar *> *list : {&m_zeroed[d], &m_free[d]})
                if (!list->empty()) {
                    uchar *p = list->back();
                    list->pop_back();
                    m_units -= bytesPerChannel;
                    zeroed = list == &m_zeroed[d];
                    return p;
                }
        }
#ifdef Q_OS_UNIX
        zeroed = true; // fresh pages of the system read as zeros
#else
        zeroed = false;
#endif
        return systemAllocate(size_t(bytesPerChannel) << 20);
    }

    // Fresh buffers with their pages faulted in, kept while there is room
    // (in the capacity and in the budget beside the tiles in use); the
    // number kept.
    int prefill(int bytesPerChannel, int count)
    {
        const size_t bytes = size_t(bytesPerChannel) << 20;
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            {
                QMutexLocker locker(&m_mutex);
                if (m_units + bytesPerChannel > std::min(m_capacity, budgetRoom()))
                    break;
            }
            uchar *p = systemAllocate(bytes);
            if (!p)
                break;
#ifdef Q_OS_UNIX
            // Fresh pages read as zeros already: a write to each faults it
            // in, where clearing them would write every byte once more.
            for (size_t k = 0; k < bytes; k += 4096)
                p[k] = 0;
#else
            std::memset(p, 0, bytes);
#endif
            give(p, bytesPerChannel, true);
            ++kept;
        }
        return kept;
    }

    // Kept while it fits the capacity and the budget beside the tiles in
    // use: pooled memory is held memory too, and the pool grows as tiles are
    // evicted, so without the budget it would hold up to its capacity on top.
    // A buffer kept is counted whole as held memory, so the pages its tile
    // never wrote (a tile written in part, on small pages) are faulted in
    // first: else the program's count, the resident size less what is
    // counted for the tiles and the pool, reads low by them, and once the
    // buffer is written the tiles hold that much beyond the budget until
    // the next count. Prefilled buffers have theirs in.
    void give(uchar *p, int bytesPerChannel, bool zeroed = false)
    {
        const size_t bytes = size_t(bytesPerChannel) << 20;
        const auto fits = [&] { return m_units + bytesPerChannel <= std::min(m_capacity, budgetRoom()); };
        {
            QMutexLocker locker(&m_mutex);
            if (!fits()) {
                locker.unlock();
                systemFree(p, bytes);
                return;
            }
        }
        // (A freed buffer's bytes are nobody's: any value will do.)
        if (!zeroed)
            for (size_t k = 0; k < bytes; k += 4096)
                p[k] = 0;
        {
            QMutexLocker locker(&m_mutex);
            if (fits()) {
                (zeroed ? m_zeroed : m_free)[depthSlot(bytesPerChannel)].push_back(p);
                m_units += bytesPerChannel;
                return;
            }
        }
        systemFree(p, bytes);
    }

    ~BufferPool()
    {
        for (int d = 0; d < 5; ++d) {
            for (uchar *p : m_free[d])
                systemFree(p, size_t(d) << 20);
            for (uchar *p : m_zeroed[d])
                systemFree(p, size_t(d) << 20);
        }
    }

private:
    static int depthSlot(int bytesPerChannel) { return std::clamp(bytesPerChannel, 1, 4); }
    void releaseAbove(int units, QMutexLocker<QMutex> &locker)
    {
        std::vector<std::pair<uchar *, int>> surplus;
        for (int d = 4; d >= 1 && m_units > units; --d)
            for (std::vector<uchar *> *list : {&m_free[d], &m_zeroed[d]})
                while (!list->empty() && m_units > units) {
                    surplus.emplace_back(list->back(), d);
                    list->pop_back();
                    m_units -= d;
                }
        locker.unlock();
#ifdef Q_OS_UNIX
        // Neighbours go in one unmapping: the two halves of a huge page then
        // leave together, without the page being split for the first.
        std::sort(surplus.begin(), surplus.end());
        for (size_t i = 0; i < surplus.size();) {
            uchar *const start = surplus[i].first;
            size_t bytes = 0;
            for (; i < surplus.size() && surplus[i].first == start + bytes; ++i)
                bytes += size_t(surplus[i].second) << 20;
            systemFree(start, bytes);
        }
#else
        for (const auto &s : surplus)
            systemFree(s.first, size_t(s.second) << 20);
#endif
    }
    static int budgetRoom()
    {
        const FhTileCache &cache = FhTileCache::instance();
        return std::max(0, cache.tileBudget() - cache.usedMemory());
    }

    QMutex m_mutex;
    // Freed buffers, and prefilled ones nothing has written since.
    std::vector<uchar *> m_free[5];
    std::vector<uchar *> m_zeroed[5];
    int m_units = 0;
    int m_capacity = CapacityUnits;
};

// Never destroyed: images that outlive static destruction still free tiles.
BufferPool &bufferPool()
{
    static BufferPool *pool = new BufferPool;
    return *pool;
}

#ifdef Q_OS_UNIX
bool processRuns(qint64 pid)
{
    if (pid <= 0 || pid > 0x7fffffff)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

struct FileId
{
    dev_t dev;
    ino_t ino;
    bool operator<(const FileId &o) const { return dev < o.dev || (dev == o.dev && ino < o.ino); }
};

// Files among the given ones that some process we may inspect holds open.
std::map<FileId, bool> heldFiles(const std::map<FileId, bool> &wanted, QSet<qint64> *unreadable)
{
    std::map<FileId, bool> held;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pidText : pids) {
        bool ok = false;
        const qint64 pid = pidText.toLongLong(&ok);
        if (!ok)
            continue;
        QDir fdDir(QStringLiteral("/proc/%1/fd").arg(pid));
        if (::access(FhNativePath::bytes(fdDir.path()).constData(), R_OK | X_OK) != 0) {
            unreadable->insert(pid);
            continue;
        }
        const QStringList fds = fdDir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        for (const QString &fd : fds) {
            struct stat st;
            if (::stat(FhNativePath::bytes(fdDir.filePath(fd)).constData(), &st) != 0)
                continue;
            const FileId id{st.st_dev, st.st_ino};
            if (wanted.count(id))
                held[id] = true;
        }
    }
    return held;
}
#endif

} // namespace

FhTileCache &FhTileCache::instance()
{
    static FhTileCache cache;
    return cache;
}

FhTileCache::FhTileCache() = default;

FhTileCache::~FhTileCache()
{
    QMutexLocker locker(&m_swapMutex);
    if (m_swapFile) {
        m_swapFile->close();
        m_swapFile->remove();
        m_swapFile.reset();
    }
}

// ---------------------------------------------------------------------------
// budget

int FhTileCache::defaultTileMemoryHint()
{
    return defaultTileMemoryHint(totalPhysicalMemory());
}

int FhTileCache::defaultTileMemoryHint(quint64 physicalMemoryBytes)
{
    const quint64 units = physicalMemoryBytes >> 21;
    return int(std::max<quint64>(400, std::min<quint64>(units, 0x7fffffff)));
}

int FhTileCache::tileMemoryHintFromSetting(int stored)
{
    return stored == FhTileCacheKeys::automaticMemory ? defaultTileMemoryHint() : stored;
}

QString FhTileCache::outOfMemoryText()
{
    return QCoreApplication::translate("FhImage", "Not enough memory for the image: its tiles cannot be allocated.");
}

quint64 FhTileCache::nextAccessStamp()
{
    return g_accessCounter.fetch_add(1, std::memory_order_relaxed);
}

quint64 FhTileCache::currentAccessStamp()
{
    return g_accessCounter.load(std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------
// memory

void FhTileCache::setReuseCapacity(int units)
{
    bufferPool().setCapacity(units);
}

void FhTileCache::lowerReuseCapacityLater(int units)
{
    bufferPool().setCapacity(units, false);
}

void FhTileCache::releaseReuseSurplus()
{
    bufferPool().releaseSurplus();
}

int FhTileCache::reuseCapacity() const
{
    return bufferPool().capacity();
}

void FhTileCache::reserveMemory(int units)
{
    m_reservedMemory.fetch_add(std::max(0, units), std::memory_order_relaxed);
}

void FhTileCache::releaseMemory(int units)
{
    m_reservedMemory.fetch_sub(std::max(0, units), std::memory_order_relaxed);
}

void FhTileCache::setBudgetCoversProgram(bool covers)
{
    m_coversProgram.store(covers, std::memory_order_relaxed);
    if (covers)
        countProgramMemory();
    else
        m_programMemory.store(0, std::memory_order_relaxed);
}

void FhTileCache::applyProgramBudget(int units)
{
    setTileMemoryHint(units);
    setBudgetCoversProgram(true);
}

void FhTileCache::countProgramMemory()
{
    if (!budgetCoversProgram())
        return;
    m_programCountedAt.store(QDateTime::currentMSecsSinceEpoch(), std::memory_order_relaxed);
    const qint64 resident = residentBytes();
    if (resident <= 0)
        return;
    // Tiles, the buffers kept for reuse and reservations have their own
    // counts; what is left is the program's.
    const qint64 beside = (resident >> 20) - usedMemory() - pooledMemory() - reservedMemory();
    m_programMemory.store(int(std::clamp<qint64>(beside, 1, 0x7fffffff)), std::memory_order_relaxed);
}

void FhTileCache::countProgramMemorySometimes()
{
    if (!budgetCoversProgram())
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 last = m_programCountedAt.load(std::memory_order_relaxed);
    if (now - last >= 20 || now < last)
        countProgramMemory();
}

int FhTileCache::pooledMemory() const
{
    return bufferPool().units();
}

int FhTileCache::prefillReuse(int bytesPerChannel, int count)
{
    return bufferPool().prefill(std::clamp(bytesPerChannel, 1, 4), count);
}

bool FhTileCache::allocateTile(FhImageTile *tile)
{
    QMutexLocker allocation(&m_allocationMutex);
    uchar *memory = nullptr;
    bool zeroed = false;
    int fail = m_failAllocations.load();
    if (fail > 0 && m_failAllocations.compare_exchange_strong(fail, fail - 1)) {
        memory = nullptr;
    } else if (tile->isShort()) {
        memory = mapShortTile(tile->bytesPerChannel());
        zeroed = true;
    } else {
        memory = bufferPool().take(tile->bytesPerChannel(), zeroed);
    }
    if (memory && tile->isShort())
        m_shortTileBytes.fetch_add(tile->byteSize(), std::memory_order_relaxed);
    else if (memory)
        m_usedMemory.fetch_add(tile->bytesPerChannel(), std::memory_order_relaxed);
    QMutexLocker resident(&m_residentMutex);
    tile->m_memory.store(memory, std::memory_order_release);
    tile->m_zeroed = memory && zeroed;
    if (memory)
        m_resident.insert(tile);
    return memory != nullptr;
}

void FhTileCache::freeTile(FhImageTile *tile)
{
    uchar *memory = nullptr;
    {
        QMutexLocker resident(&m_residentMutex);
        memory = tile->m_memory.exchange(nullptr, std::memory_order_acq_rel);
        if (!memory)
            return;
        if (tile->isShort())
            m_shortTileBytes.fetch_sub(tile->byteSize(), std::memory_order_relaxed);
        else
            m_usedMemory.fetch_sub(tile->bytesPerChannel(), std::memory_order_relaxed);
        m_resident.remove(tile);
    }
    if (tile->isShort())
        systemFree(memory, size_t(tile->bytesPerChannel()) << 20);
    else
        bufferPool().give(memory, tile->bytesPerChannel());
}

void FhTileCache::destroyTile(FhImageTile *tile)
{
    tile->freeMemory();
    if (tile->swapOffset() >= 0 && tile->owner())
        returnSwapSlot(tile->bytesPerChannel(), tile->swapOffset());
    delete tile;
}

bool FhTileCache::allocateWithRetries(FhTiledImage *image, FhImageTile *tile)
{
    Q_UNUSED(image);
    makeRoom(tile->bytesPerChannel());
    // While the swap file takes no tiles, trimming frees nothing: beyond
    // twice the budget a tile is refused as when memory cannot be had (the
    // operation fails, and the run says the swap file's reason) rather than
    // the process growing until the system ends it.
    if (m_swapWriteFailing.load(std::memory_order_relaxed)
        && qint64(usedMemory()) + std::clamp(tile->bytesPerChannel(), 1, 4) > 2 * qint64(tileMemoryHint()))
        return false;
    if (tile->allocate())
        return true;
    trim();
    if (tile->allocate())
        return true;
    // Waits for memory others may free meanwhile (the window, whose user
    // may close something); a stop of the run ends the wait, and a run
    // that stops for want of memory (the console) does not wait.
    const auto waitFor = [](int milliseconds) {
        if (fhLackStopsWork())
            return false;
        for (int waited = 0; waited < milliseconds && !fhIsStopRequested(); waited += 20)
            sleepMs(std::min(20, milliseconds - waited));
        return !fhIsStopRequested();
    };
    if (waitFor(m_shortRetryMs)) {
        trim();
        if (tile->allocate())
            return true;
        for (int i = 0; i < 4 && waitFor(m_longRetryMs); ++i) {
            const int hint = tileMemoryHint() / 2;
            setTileMemoryHint(hint);
            qDebug() << "reducing memory hint to " << hint << " tiles";
            trim();
            if (tile->allocate())
                return true;
        }
    }
    // The process keeps running: the operation fails with an out-of-memory
    // error and the user's other work survives (a console run stops, and
    // says why).
    qDebug() << "Can not allocate memory!!!";
    FhRunFailure::noteMemoryRefused();
    return false;
}

// ---------------------------------------------------------------------------
// registry

void FhTileCache::registerImage(FhTiledImage *image)
{
    QMutexLocker locker(&m_registryMutex);
    m_registry.insert(image);
}

void FhTileCache::unregisterImage(FhTiledImage *image)
{
    QMutexLocker locker(&m_registryMutex);
    m_registry.remove(image);
}

// ---------------------------------------------------------------------------
// trimming

void FhTileCache::trim()
{
    if (unloadImages())
        unloadOldImages();
    evictOldTiles();
}

bool FhTileCache::needsRoom(int bytesPerChannel) const
{
    const int depth = std::clamp(bytesPerChannel, 1, 4);
    return !bufferPool().holds(depth)
           && qint64(usedMemory()) + bufferPool().units() + depth > qint64(tileBudget());
}

void FhTileCache::makeRoom(int bytesPerChannel)
{
    countProgramMemorySometimes();
    if (!needsRoom(bytesPerChannel))
        return;
    // Buffers kept of other depths go first.
    bufferPool().shrinkTo(tileBudget() - usedMemory() - std::clamp(bytesPerChannel, 1, 4));
    if (!needsRoom(bytesPerChannel))
        return;
    // Trim passes are otherwise only tried after the work on a tile, and
    // the threads that allocate meanwhile do not wait for a running one:
    // the tiles then outgrew the budget by what they allocate while it
    // writes. A tile that would go over waits for one pass (its own or
    // another thread's), which holds nothing this thread may hold (tile
    // mutexes are only tried there), and is then allocated: locked tiles
    // that do not fit the budget are the caller's working set.
    m_trimMutex.lock();
    if (needsRoom(bytesPerChannel))
        evictOldTilesLocked();
    else
        m_trimMutex.unlock();
}

void FhTileCache::evictOldTiles()
{
    countProgramMemorySometimes();
    // Cheap exit for the common case: at most two thirds of the budget used.
    if (3 * qint64(usedMemory()) <= 2 * qint64(tileBudget())) {
        m_cacheStatus.store(Normal, std::memory_order_relaxed);
        return;
    }
    if (!m_trimMutex.tryLock())
        return;
    evictOldTilesLocked();
}

void FhTileCache::evictOldTilesLocked()
{
    QMutexLocker registry(&m_registryMutex);
    const qint64 hint = tileBudget();
    if (3 * qint64(usedMemory()) <= 2 * hint) {
        m_cacheStatus.store(Normal, std::memory_order_relaxed);
        registry.unlock();
        m_trimMutex.unlock();
        return;
    }

    // Statistics and candidates over the resident set; holding the resident
    // mutex keeps the records alive while they are looked at.
    std::vector<quint64> candidateStamps;
    QSet<FhTiledImage *> images;
    qint64 total = 0;
    qint64 freeable = 0;
    quint64 oldest = currentAccessStamp();
    quint64 newest = 0;
    {
        QMutexLocker resident(&m_residentMutex);
        candidateStamps.reserve(size_t(m_resident.size()));
        for (FhImageTile *t : std::as_const(m_resident)) {
            const qint64 bytes = t->byteSize();
            total += bytes;
            if (t->lockCount() != 0 || !t->owner() || !t->owner()->mayTrim(*t))
                continue;
            const quint64 s = t->accessStamp();
            candidateStamps.push_back(s);
            freeable += bytes;
            oldest = std::min(oldest, s);
            newest = std::max(newest, s);
            images.insert(t->owner());
        }
    }
    // In MiB from here on, as the budget.
    total = (total + (qint64(1) << 20) - 1) >> 20;
    freeable >>= 20;
    m_cacheStatus.store(total > hint ? Full : Dumping, std::memory_order_relaxed);
    m_freeableMemory.store(int(freeable), std::memory_order_relaxed);
    m_residentMemory.store(int(total), std::memory_order_relaxed);

    const bool holdAllocation = total > hint;
    if (holdAllocation)
        m_allocationMutex.lock();

    quint64 threshold = newest;
    quint64 step = (newest - oldest) / 2;
    if (total - freeable < hint && step > 100) {
        for (int i = 0; i < 4 && step > 100; ++i) {
            const quint64 candidate = threshold - step;
            qint64 n = 0;
            for (quint64 s : candidateStamps)
                if (s < candidate)
                    ++n;
            step /= 2;
            if (total - n < hint)
                threshold = candidate;
        }
    }

    for (FhTiledImage *image : std::as_const(images)) {
        if (!m_registry.contains(image))
            continue;
        if (!holdAllocation)
            m_allocationMutex.lock();
        {
            QMutexLocker unload(&image->m_unloadMutex);
            QMutexLocker table(&image->m_tableMutex);
            // One writer: buffered writes to one file serialise in the
            // system anyway, so more threads would only spin.
            for (size_t i = image->m_tiles.size(); i-- > 0;) {
                FhImageTile *t = image->m_tiles[i];
                if (t->hasMemory() && t->lockCount() == 0 && t->accessStamp() <= threshold)
                    image->writeTile(t);
            }
        }
        if (!holdAllocation)
            m_allocationMutex.unlock();
    }

    if (holdAllocation)
        m_allocationMutex.unlock();
    registry.unlock();
    m_trimMutex.unlock();
}

void FhTileCache::unloadOldImages()
{
    if (12 * qint64(usedMemory()) <= 10 * qint64(tileBudget()))
        return;
    if (!m_trimMutex.tryLock())
        return;
    {
        QMutexLocker registry(&m_registryMutex);
        const qint64 used = usedMemory();
        const qint64 hint = tileBudget();
        if (12 * used > 10 * hint) {
            const bool holdAllocation = used > hint;
            if (holdAllocation)
                m_allocationMutex.lock();
            std::multimap<quint64, FhTiledImage *> order;
            for (FhTiledImage *image : std::as_const(m_registry)) {
                if (image->loadState() != FhImage::LoadComplete || image->isPinned())
                    continue;
                qint64 resident = 0;
                qint64 unlocked = 0;
                quint64 newest = 0;
                {
                    QMutexLocker table(&image->m_tableMutex);
                    for (size_t i = image->m_tiles.size(); i-- > 0;) {
                        FhImageTile *t = image->m_tiles[i];
                        if (!t->hasMemory())
                            continue;
                        resident += t->byteSize();
                        if (t->lockCount() == 0) {
                            unlocked += t->byteSize();
                            newest = std::max(newest, t->accessStamp());
                        }
                    }
                }
                if (resident > 0 && unlocked == resident)
                    order.emplace(newest, image);
            }
            for (auto it = order.begin(); it != order.end() && 2 * qint64(usedMemory()) > tileBudget(); ++it)
                it->second->unloadTiles(nullptr);
            if (holdAllocation)
                m_allocationMutex.unlock();
        }
    }
    m_trimMutex.unlock();
}

// ---------------------------------------------------------------------------
// swap file

QString FhTileCache::tempFilePattern()
{
    const QString stored = storedTempFilePattern().get();
    if (!stored.isEmpty())
        return stored;
    return QDir::tempPath() + QStringLiteral("/fhimage_temp.%1_XXXXXXXXX").arg(QCoreApplication::applicationPid());
}

void FhTileCache::setTempFilePattern(const QString &pattern)
{
    storedTempFilePattern().set(pattern);
}

int FhTileCache::cleanOldTempFiles()
{
    return cleanOldTempFiles(tempFilePattern());
}

int FhTileCache::cleanOldTempFiles(const QString &pattern)
{
    const QFileInfo info(pattern);
    const QDir dir = info.absoluteDir();
    const QString base = info.fileName().section(QLatin1Char('.'), 0, 0);
    const QFileInfoList entries =
        dir.entryInfoList(QStringList(base + QStringLiteral(".*")), QDir::Files | QDir::Hidden | QDir::System);
    if (entries.isEmpty())
        return 0;
    int removed = 0;
#ifdef Q_OS_UNIX
    // A running instance's swap file can be removed on this system while it
    // is open, which would destroy that instance's tiles. Only files whose
    // owner (the pid after the dot) is gone, or that no live process holds
    // open, are left-overs.
    std::map<FileId, bool> wanted;
    std::vector<std::pair<QFileInfo, FileId>> files;
    for (const QFileInfo &fi : entries) {
        struct stat st;
        if (::stat(FhNativePath::bytes(fi.absoluteFilePath()).constData(), &st) != 0)
            continue;
        const FileId id{st.st_dev, st.st_ino};
        wanted[id] = true;
        files.emplace_back(fi, id);
    }
    QSet<qint64> unreadable;
    const std::map<FileId, bool> held = heldFiles(wanted, &unreadable);
    for (const auto &[fi, id] : files) {
        const QString rest = fi.fileName().mid(base.size() + 1);
        int digits = 0;
        while (digits < rest.size() && rest.at(digits).isDigit())
            ++digits;
        const qint64 pid = digits > 0 ? rest.left(digits).toLongLong() : -1;
        const bool ownerRuns = pid > 0 && processRuns(pid);
        const bool isHeld = held.count(id) > 0;
        if (pid > 0 && ownerRuns && (isHeld || unreadable.contains(pid)))
            continue;
        if (pid <= 0 && isHeld)
            continue;
        if (QFile::remove(fi.absoluteFilePath())) {
            qDebug() << "Old temp file removed: " << fi.absoluteFilePath();
            ++removed;
        }
    }
#else
    for (const QFileInfo &fi : entries) {
        if (QFile::remove(fi.absoluteFilePath())) {
            qDebug() << "Old temp file removed: " << fi.absoluteFilePath();
            ++removed;
        }
    }
#endif
    return removed;
}

void FhTileCache::openSwapFileLocked(const QString &pattern)
{
    if (m_swapFile)
        return;
    qDebug() << "Global temp file template: " << pattern;
    m_swapFile = std::make_unique<QTemporaryFile>(pattern);
    if (!m_swapFile->open())
        qDebug() << "error open tempfile: " << m_swapFile->errorString();
    m_swapFileName = m_swapFile->fileName();
    qDebug() << "Global Temp File: " << m_swapFileName;
}

void FhTileCache::openSwapFile(const QString &pattern)
{
    QMutexLocker locker(&m_swapMutex);
    openSwapFileLocked(pattern);
}

bool FhTileCache::createGlobalTempFile()
{
    QMutexLocker locker(&m_swapMutex);
    if (!m_swapFile)
        openSwapFileLocked(tempFilePattern());
    if (m_swapFile->isOpen())
        return true;
    if (m_swapFile->open()) {
        m_swapFileName = m_swapFile->fileName();
        qDebug() << "Global temp file: " << m_swapFileName;
        return true;
    }
    return false;
}

QTemporaryFile *FhTileCache::swapFile()
{
    QMutexLocker locker(&m_swapMutex);
    if (!m_swapFile)
        openSwapFileLocked(tempFilePattern());
    return m_swapFile.get();
}

QString FhTileCache::swapFileName() const
{
    QMutexLocker locker(&m_swapMutex);
    return m_swapFileName;
}

qint64 FhTileCache::swapEnd() const
{
    QMutexLocker locker(&m_swapMutex);
    return m_swapEnd;
}

int FhTileCache::swapHandle()
{
    QMutexLocker locker(&m_swapMutex);
    if (!m_swapFile)
        openSwapFileLocked(tempFilePattern());
    return m_swapFile->isOpen() ? m_swapFile->handle() : -1;
}

qint64 FhTileCache::assignSwapSlot(int bytesPerChannel)
{
    QMutexLocker locker(&m_swapMutex);
    if (!m_swapFile)
        openSwapFileLocked(tempFilePattern());
    std::vector<qint64> &freeSlots = m_freeSwapSlots[std::clamp(bytesPerChannel, 0, 4)];
    if (!freeSlots.empty()) {
        const qint64 offset = freeSlots.back();
        freeSlots.pop_back();
        return offset;
    }
    const qint64 offset = m_swapEnd;
    m_swapEnd += qint64(bytesPerChannel) << 20;
    if (!m_swapFile->resize(m_swapEnd))
        qDebug() << "error resize...: " << m_swapFile->errorString();
    return offset;
}

void FhTileCache::returnSwapSlot(int bytesPerChannel, qint64 offset)
{
    QMutexLocker locker(&m_swapMutex);
    m_freeSwapSlots[std::clamp(bytesPerChannel, 0, 4)].push_back(offset);
}

#ifdef Q_OS_UNIX
namespace {
// Bytes moved by pread or pwrite at offset until size are done, the call
// fails or it moves nothing; interrupted calls are repeated.
template<typename Pointer, typename Transfer>
qint64 transferAt(int fd, Pointer data, qint64 size, qint64 offset, Transfer transfer)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = transfer(fd, data + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}
} // namespace
#endif

void FhTileCache::noteSwapFailure(bool writing, const QString &reason)
{
    if (writing) {
        m_swapWriteFailed.store(true);
        m_swapWriteFailing.store(true);
    }
    const QString file = QDir::toNativeSeparators(swapFileName());
    QString text = writing ? QCoreApplication::translate(
                                      "FhImage", "The temporary file '%1' cannot be written (%2); free space on its "
                                                 "disk or choose another folder for temporary files")
                                      .arg(file, reason)
                                : QCoreApplication::translate("FhImage", "The temporary file '%1' cannot be read (%2)")
                                      .arg(file, reason);
    bool repeated = false;
    {
        QMutexLocker locker(&m_swapMutex);
        repeated = text == m_swapFailure;
        m_swapFailure = std::move(text);
    }
    m_swapFailures.fetch_add(1, std::memory_order_acq_rel);
    // Trim passes try a tile that did not reach the file again: the log
    // says each reason once in a row.
    if (!repeated)
        qDebug().noquote() << swapFailure();
}

QString FhTileCache::swapFailure() const
{
    QMutexLocker locker(&m_swapMutex);
    return m_swapFailure;
}

namespace {
// The system's words for the error of a transfer that stopped short.
QString transferReason(int error, bool writing)
{
    if (error == 0)
        error = writing ? ENOSPC : EIO;
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

bool FhTileCache::writeSwap(qint64 offset, const uchar *data, qint64 size)
{
    int fail = m_failSwapWrites.load();
    if (fail > 0 && m_failSwapWrites.compare_exchange_strong(fail, fail - 1)) {
        noteSwapFailure(true, transferReason(ENOSPC, true));
        return false;
    }
    const int fd = swapHandle();
    if (fd < 0) {
        noteSwapFailure(true, m_swapFile ? m_swapFile->errorString() : transferReason(EBADF, true));
        return false;
    }
#ifdef Q_OS_UNIX
    errno = 0;
    const qint64 done = transferAt(fd, data, size, offset, ::pwrite);
    if (done < size) {
        noteSwapFailure(true, transferReason(errno, true));
        return false;
    }
    m_swapWriteFailing.store(false, std::memory_order_relaxed);
    return true;
#else
    QFile file(swapFileName());
    if (!file.open(QIODevice::ReadWrite) || !file.seek(offset) || file.write(reinterpret_cast<const char *>(data), size) < size) {
        noteSwapFailure(true, file.errorString());
        return false;
    }
    m_swapWriteFailing.store(false, std::memory_order_relaxed);
    return true;
#endif
}

bool FhTileCache::readSwap(qint64 offset, uchar *data, qint64 size)
{
    int fail = m_failSwapReads.load();
    if (fail > 0 && m_failSwapReads.compare_exchange_strong(fail, fail - 1)) {
        noteSwapFailure(false, transferReason(EIO, false));
        return false;
    }
    const int fd = swapHandle();
    if (fd < 0) {
        noteSwapFailure(false, m_swapFile ? m_swapFile->errorString() : transferReason(EBADF, false));
        return false;
    }
#ifdef Q_OS_UNIX
    errno = 0;
    const qint64 done = transferAt(fd, data, size, offset, ::pread);
    if (done < size) {
        noteSwapFailure(false, transferReason(errno, false));
        return false;
    }
    return true;
#else
    QFile file(swapFileName());
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset) || file.read(reinterpret_cast<char *>(data), size) != size) {
        noteSwapFailure(false, file.errorString());
        return false;
    }
    return true;
#endif
}

// ---------------------------------------------------------------------------
// test seams

void FhTileCache::setAllocationFailuresForTesting(int count)
{
    m_failAllocations.store(count);
}

void FhTileCache::setSwapWriteFailuresForTesting(int count)
{
    m_failSwapWrites.store(count);
}

void FhTileCache::setSwapReadFailuresForTesting(int count)
{
    m_failSwapReads.store(count);
}

void FhTileCache::setRetryDelaysForTesting(int shortMs, int longMs)
{
    m_shortRetryMs = shortMs;
    m_longRetryMs = longMs;
}

bool FhTileCache::reopenSwapFileForTesting(const QString &pattern)
{
    QMutexLocker locker(&m_swapMutex);
    if (m_swapFile) {
        m_swapFile->close();
        m_swapFile->remove();
        m_swapFile.reset();
    }
    m_swapEnd = 0;
    for (auto &freeSlots : m_freeSwapSlots)
        freeSlots.clear();
    m_swapWriteFailed.store(false);
    m_swapWriteFailing.store(false);
    m_swapFailure.clear();
    openSwapFileLocked(pattern);
    return m_swapFile->isOpen();
}
