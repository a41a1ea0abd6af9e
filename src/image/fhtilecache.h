#pragma once
// FhTileCache: the one process-wide record behind all tiled images. It counts
// the memory of resident tiles against a budget (units of 1 MiB: an 8-bit tile
// is 1, a 16-bit tile 2, a float tile 4), allocates tile memory, trims the
// least recently used unlocked tiles to the swap file, and owns that swap file.
// Lock order: trim (only try-locked), registry, allocation, an image's unload
// mutex, its table mutex, tile mutexes (only try-locked by trim passes), swap.

#include "fhhugebuffer.h"

#include <QMutex>
#include <QSet>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class FhTiledImage;
class FhImageTile;
class QTemporaryFile;

// The stored tile budget ("general/memory", in MiB) that means "automatic".
namespace FhTileCacheKeys {
inline constexpr int automaticMemory = 300;
} // namespace FhTileCacheKeys

class FhTileCache
{
public:
    enum Status { Normal = 0, Dumping = 1, Full = 2 };

    static FhTileCache &instance();

    // ---- budget and statistics ----------------------------------------------
    int tileMemoryHint() const { return m_tileMemoryHint.load(std::memory_order_relaxed); }
    void setTileMemoryHint(int units) { m_tileMemoryHint.store(units, std::memory_order_relaxed); }
    // What a read may hold beside the tiles (a file's bytes, bands decoded
    // ahead, a picture read whole for a preview): a quarter of the budget.
    qint64 quarterBudgetBytes() const { return (qint64(tileMemoryHint()) << 20) / 4; }
    // Half the machine's memory in MiB, at least 400.
    static int defaultTileMemoryHint();
    static int defaultTileMemoryHint(quint64 physicalMemoryBytes);
    // The budget from the stored setting value: 300 selects the default.
    static int tileMemoryHintFromSetting(int stored);
    // Tiles in memory, in MiB: whole tiles by their depth, short tiles (see
    // FhImageTile) by the bytes of the rows they hold.
    int usedMemory() const
    {
        return m_usedMemory.load(std::memory_order_relaxed)
               + int((m_shortTileBytes.load(std::memory_order_relaxed) + (qint64(1) << 20) - 1) >> 20);
    }
    qint64 shortTileBytes() const { return m_shortTileBytes.load(std::memory_order_relaxed); }
    // Memory held beside the tiles for a while (a file read whole to be
    // decoded in bands) is taken from the tiles' budget meanwhile, in MiB.
    void reserveMemory(int units);
    void releaseMemory(int units);
    int reservedMemory() const { return m_reservedMemory.load(std::memory_order_relaxed); }
    // The user's budget (the setting "general/memory") is the program's, not
    // only its tiles': where it is applied, what the process holds beside
    // the tiles (its code and libraries, windows, decoders' working memory)
    // is taken from the tiles' share as a reservation is, so that the
    // program's peak keeps to the budget. It is counted from the resident
    // size by the trim passes, at most every few milliseconds. Off for a hint
    // set alone (tools and tests that size the tiles themselves).
    void setBudgetCoversProgram(bool covers);
    bool budgetCoversProgram() const { return m_coversProgram.load(std::memory_order_relaxed); }
    // The budget from the stored setting value, applied to the whole program.
    void applyProgramBudget(int units);
    // What the process held beside the tiles, the buffers kept for reuse and
    // the reservations at the last count, in MiB (0 while not counted).
    int programMemory() const { return m_programMemory.load(std::memory_order_relaxed); }
    // Counts it now (otherwise done by the trim passes).
    void countProgramMemory();
    // What a road that plans its memory for the budget counts for the
    // process itself beside the picture's memory (code, libraries, the
    // threads' arenas, the run's records), in MiB.
    static constexpr int PlannedProgramMiB = 85;
    // While a road that planned its memory runs, what the program holds
    // beside the tiles is counted at no less than its plan counted for it:
    // the code, libraries and arenas fault in as the road goes, faster than
    // the counts see them, and the tiles would meanwhile take the memory
    // they are about to (a fast decode went a tenth past its floor so).
    class PlannedRoad
    {
    public:
        PlannedRoad() { instance().m_plannedRoads.fetch_add(1, std::memory_order_relaxed); }
        ~PlannedRoad() { instance().m_plannedRoads.fetch_sub(1, std::memory_order_relaxed); }
        PlannedRoad(const PlannedRoad &) = delete;
        PlannedRoad &operator=(const PlannedRoad &) = delete;
    };
    // What the tiles and the buffers kept for reuse may take: the budget
    // less what is reserved and, where the budget is the program's, less
    // what the program holds beside them; never below an eighth of the
    // budget, so that tiles can still be had while the rest is large.
    int tileBudget() const
    {
        const int hint = tileMemoryHint();
        const int share = std::max(0, hint - reservedMemory());
        int program = programMemory();
        if (program > 0 && m_plannedRoads.load(std::memory_order_relaxed) > 0)
            program = std::max(program, PlannedProgramMiB);
        return program > 0 ? std::max(std::min(share, hint / 8), share - program) : share;
    }
    bool unloadImages() const { return m_unloadImages.load(std::memory_order_relaxed); }
    void setUnloadImages(bool unload) { m_unloadImages.store(unload, std::memory_order_relaxed); }
    int cacheStatus() const { return m_cacheStatus.load(std::memory_order_relaxed); }
    int freeableMemory() const { return m_freeableMemory.load(std::memory_order_relaxed); }
    int residentMemory() const { return m_residentMemory.load(std::memory_order_relaxed); }

    // ---- trimming -------------------------------------------------------------
    // Whole-image pass (when unloadImages is set), then the tile pass.
    void trim();
    void evictOldTiles();
    void unloadOldImages();

    // ---- memory -----------------------------------------------------------------
    bool allocateTile(FhImageTile *tile);
    void freeTile(FhImageTile *tile);
    // Freed tile memory kept mapped for the next tiles, in MiB (32 by
    // default), as far as the tiles in use leave room in the budget. A
    // reader that frees and takes tiles at a steady rate raises it for its
    // run, so fresh pages are not faulted in for every tile; lowering it
    // unmaps the surplus.
    static constexpr int defaultReuseCapacity = 32;
    void setReuseCapacity(int units);
    // The capacity lowered with what is kept beyond it left mapped: the next
    // tiles take it first, a tile that needs its room in the budget makes it
    // go, and releaseReuseSurplus() unmaps the rest. For a thread whose
    // next steps must not wait for the unmapping (each waits for the other
    // cores' flushes), which leaves the release to another thread.
    void lowerReuseCapacityLater(int units);
    void releaseReuseSurplus();
    int reuseCapacity() const;
    // Freed tile memory kept for reuse now, in MiB. It counts against the
    // budget: a buffer is kept only while the tiles in use leave room for it.
    int pooledMemory() const;
    // Maps up to `count` fresh tile buffers of the depth, faults their pages
    // in and keeps them for reuse, as far as the capacity allows: a thread
    // that is not on the critical path pays for the fresh pages the next
    // tiles need. The number kept.
    int prefillReuse(int bytesPerChannel, int count);
    // Deleter of a tile handle: frees the memory, returns the swap slot.
    void destroyTile(FhImageTile *tile);
    // Whether a tile of the depth would take the tiles in use and the
    // buffers kept for reuse beyond the budget (none of its depth kept).
    bool needsRoom(int bytesPerChannel) const;
    // When it would, waits for a trim pass (running it if none runs).
    void makeRoom(int bytesPerChannel);
    // Cache's retry road for one tile: make room, then trim, wait, halve the
    // budget; false when memory cannot be had, or at once beyond twice the
    // budget while the swap file's latest write failed (the caller fails with
    // an out-of-memory error).
    bool allocateWithRetries(FhTiledImage *image, FhImageTile *tile);
    static QString outOfMemoryText();

    // ---- registry -----------------------------------------------------------------
    void registerImage(FhTiledImage *image);
    void unregisterImage(FhTiledImage *image);

    // ---- swap file ----------------------------------------------------------------
    // The swap file template: the one installed (the setting "tempfiles"), or
    // the temporary folder followed by "/fhimage_temp.%1_XXXXXXXXX" with the
    // process id.
    static QString tempFilePattern();
    // Installs the template; empty for the default.
    static void setTempFilePattern(const QString &pattern);
    // Removes swap files left by earlier runs: files of the template's folder
    // named base name + ".*" whose owning process (the pid in the name) no
    // longer runs or that no live process holds open. Returns the count removed.
    static int cleanOldTempFiles();
    static int cleanOldTempFiles(const QString &pattern);
    bool createGlobalTempFile();
    void openSwapFile(const QString &pattern);
    QTemporaryFile *swapFile();
    QString swapFileName() const;
    qint64 swapEnd() const;
    bool swapWriteFailed() const { return m_swapWriteFailed.load(std::memory_order_relaxed); }
    // Why the swap file last failed, naming it and giving the system's reason
    // (a full disk, a file size limit); empty while it never failed. Every
    // write and read of the file goes through writeSwap and readSwap, which
    // count each failure: a run that compares the count at its start and at
    // its end knows whether tiles of its own could not be kept.
    QString swapFailure() const;
    quint64 swapFailures() const { return m_swapFailures.load(std::memory_order_acquire); }
    // Slot of a tile that has none yet (reuses the free slots of its depth, last in first out).
    qint64 assignSwapSlot(int bytesPerChannel);
    void returnSwapSlot(int bytesPerChannel, qint64 offset);
    bool writeSwap(qint64 offset, const uchar *data, qint64 size);
    bool readSwap(qint64 offset, uchar *data, qint64 size);

    // ---- stamps -------------------------------------------------------------------
    static quint64 nextAccessStamp();
    static quint64 currentAccessStamp();

    // ---- test seams -----------------------------------------------------------------
    // The next n tile allocations fail as if the system had no memory.
    void setAllocationFailuresForTesting(int count);
    // The next n swap writes fail as on a full disk.
    void setSwapWriteFailuresForTesting(int count);
    // The next n swap reads fail as on a damaged disk.
    void setSwapReadFailuresForTesting(int count);
    // Waits of the retry road (normally 100 ms and 1000 ms).
    void setRetryDelaysForTesting(int shortMs, int longMs);
    // Closes the swap file (only while no tile is swapped) and starts a new one
    // from the template.
    bool reopenSwapFileForTesting(const QString &pattern);

    FhTileCache(const FhTileCache &) = delete;
    FhTileCache &operator=(const FhTileCache &) = delete;
    ~FhTileCache();

private:
    FhTileCache();
    void openSwapFileLocked(const QString &pattern);
    // The tile pass with the trim mutex held; unlocks it.
    void evictOldTilesLocked();
    int swapHandle();
    // Records a failed write or read of the swap file with the system's error.
    void noteSwapFailure(bool writing, const QString &reason);
    // countProgramMemory unless counted within the last few milliseconds.
    void countProgramMemorySometimes();

    std::atomic<int> m_tileMemoryHint{4000};
    std::atomic<int> m_usedMemory{0};
    std::atomic<qint64> m_shortTileBytes{0};
    std::atomic<int> m_reservedMemory{0};
    std::atomic<bool> m_coversProgram{false};
    std::atomic<int> m_programMemory{0};
    std::atomic<int> m_plannedRoads{0};
    std::atomic<qint64> m_programCountedAt{0};
    std::atomic<bool> m_unloadImages{false};
    std::atomic<int> m_cacheStatus{0};
    std::atomic<int> m_freeableMemory{0};
    std::atomic<int> m_residentMemory{0};

    QSet<FhTiledImage *> m_registry;
    QSet<FhImageTile *> m_resident;

    std::unique_ptr<QTemporaryFile> m_swapFile;
    QString m_swapFileName;
    qint64 m_swapEnd = 0;
    std::vector<qint64> m_freeSwapSlots[5];
    std::atomic<bool> m_swapWriteFailed{false};
    std::atomic<quint64> m_swapFailures{0};
    // The latest write failed: tiles are refused beyond twice the budget.
    std::atomic<bool> m_swapWriteFailing{false};
    QString m_swapFailure;

    std::atomic<int> m_failAllocations{0};
    std::atomic<int> m_failSwapWrites{0};
    std::atomic<int> m_failSwapReads{0};
    int m_shortRetryMs = 100;
    int m_longRetryMs = 1000;

    QMutex m_trimMutex;
    QMutex m_registryMutex;
    QMutex m_allocationMutex;
    QMutex m_residentMutex;
    mutable QMutex m_swapMutex;
};
