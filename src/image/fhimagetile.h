#pragma once
// One 512 x 512 tile of a tiled image: its state, lock count, pixel memory and
// swap slot. Records are created by FhTiledImage::create and owned through the
// image's table of shared handles; the tile cache counts their memory.
//
// A tile of a level far lower than a tile (a strip, a line, a mask) is short:
// its address space is still 512 x 512 pixels, so every reader may address
// it as any tile, but only its first rows() rows (the level's rows and one of
// edge padding) are ever written and held in memory; the rest read as zeros.

#include <QMutex>
#include <QtGlobal>
#include <atomic>
#include <utility>

class FhTiledImage;
struct FhColorF;

enum class FhTileState : int {
    Empty = 0,     // never written; reads give the image's fill colour or zeros
    Loaded = 1,    // comes from the source file through the tile loader
    Computing = 2, // a pyramid tile being reduced; never evicted
    SwapCopy = 3,  // read back from the swap file, unchanged since
    Swapped = 4,   // pixels only in the swap file
    Dirty = 5,     // changed in memory; written to the swap file before it is freed
    Lazy = 6,      // fetched from the source file whenever it is read
};

// One pyramid level of a tiled image.
struct FhTileLevel
{
    int width = 0;
    int height = 0;
    int tilesAcross = 0;
    int tilesDown = 0;
    int firstTile = 0; // global index of the level's first tile
    int tileCount() const { return tilesAcross * tilesDown; }
};

class FhImageTile
{
public:
    static constexpr int Edge = 512;
    static constexpr int PixelCount = 512 * 512;

    FhImageTile(FhTiledImage *owner, int index, int bytesPerChannel, int rows = Edge);
    ~FhImageTile();
    FhImageTile(const FhImageTile &) = delete;
    FhImageTile &operator=(const FhImageTile &) = delete;

    FhTileState state() const { return FhTileState(m_state.load(std::memory_order_acquire)); }
    void setState(FhTileState state) { m_state.store(int(state), std::memory_order_release); }
    bool isModified() const { return m_modified.load(std::memory_order_relaxed); }
    void setModified(bool modified) { m_modified.store(modified, std::memory_order_relaxed); }
    QMutex *mutex() { return &m_mutex; }

    int lockCount() const { return m_lockCount.load(std::memory_order_acquire); }
    // Counts one lock; does not load the tile (FhTiledImage::readTile does).
    void lock() { m_lockCount.fetch_add(1, std::memory_order_acq_rel); }
    // Promotes a modified resident tile to Dirty, stamps it and drops one lock.
    void release();

    uchar *memory() const { return m_memory.load(std::memory_order_acquire); }
    bool hasMemory() const { return memory() != nullptr; }
    // Address of pixel (x, y) of the tile (coordinates taken modulo 512).
    uchar *pixel(int x, int y) const
    {
        return memory() + (size_t((y & 511) * 512 + (x & 511)) << 2) * size_t(m_bytesPerChannel);
    }

    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    int loadCount() const { return m_loadCount.load(std::memory_order_relaxed); }
    void addLoad() { m_loadCount.fetch_add(1, std::memory_order_relaxed); }
    qint64 swapOffset() const { return m_swapOffset; }
    void setSwapOffset(qint64 offset) { m_swapOffset = offset; }
    quint64 accessStamp() const { return m_accessStamp.load(std::memory_order_relaxed); }
    quint64 changeStamp() const { return m_changeStamp.load(std::memory_order_relaxed); }
    void stampAccess();
    // New value in both stamps.
    void stamp();
    // Dirty unless Computing or Dirty already, and the modified flag.
    void markChanged();

    FhTiledImage *owner() const { return m_owner; }
    int bytesPerChannel() const { return m_bytesPerChannel; }
    // The rows held in memory, from the top: 512 but for a short tile.
    int rows() const { return m_rows; }
    bool isShort() const { return m_rows < Edge; }
    int pixelCount() const { return m_rows * Edge; }
    // The bytes held in memory (and written to the swap file): those rows.
    qint64 byteSize() const { return qint64(m_rows) * Edge * 4 * m_bytesPerChannel; }

    // Tile cache side: uninitialised memory counted against the budget.
    bool allocate();
    void freeMemory();
    // Whether the memory the last allocate() gave holds only zeros (nothing
    // has written it yet); asked once, under the tile's mutex.
    bool takeZeroed() { return std::exchange(m_zeroed, false); }

    // Repeat the last column / row of the image into the rest of the tile.
    void extendRight(int xLast);
    void extendDown(int yLast);
    // Every pixel held (262144 but in a short tile) in the colour converted to
    // the tile's depth.
    void fillWithColor(const FhColorF &colour);

private:
    friend class FhTileCache;

    FhTiledImage *m_owner;
    int m_index;
    int m_bytesPerChannel;
    int m_rows;
    std::atomic<int> m_state{0};
    std::atomic<bool> m_modified{false};
    QMutex m_mutex;
    std::atomic<int> m_lockCount{0};
    std::atomic<uchar *> m_memory{nullptr};
    bool m_zeroed = false;
    std::atomic<int> m_loadCount{0};
    qint64 m_swapOffset = -1;
    std::atomic<quint64> m_accessStamp{0};
    std::atomic<quint64> m_changeStamp{0};
};

// Fills tiles from a source file on demand (codecs of lazily read files).
class FhTileLoader
{
public:
    virtual ~FhTileLoader() = default;
    // Allocates, fills and marks Loaded one tile; false when the file can only
    // be read in bands (then loadRows is used).
    virtual bool loadTile(FhImageTile *tile) = 0;
    // Fills the band of level-0 rows starting at y (a multiple of 512) through
    // the image's pixelPointer; the band's tiles are resident and locked.
    virtual bool loadRows(int y) = 0;
};
