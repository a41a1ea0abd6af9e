#pragma once
// Source pieces of 64 x 64 pixels already converted to premultiplied linear
// light, for one remap worker: a set-associative cache, least recently used
// way out. A piece starts at a multiple of 64 pixels and holds three more
// columns and rows, so every 4 x 4 window that starts inside it lies wholly
// inside it. Caches are pooled and outlive the workers that used them.
// Each takes its memory from the tiles' share while it lives: a road's
// threads take theirs at once as they start, faster than the tile cache's
// counts of the program see it.

#include "fhheldmemory.h"
#include "fhhugebuffer.h"

#include <QtGlobal>
#include <memory>
#include <mutex>
#include <vector>

class XfmLinearPieceCache
{
public:
    static constexpr int Shift = 6;
    static constexpr int Step = 1 << Shift;
    static constexpr int Edge = Step + 3;
    static constexpr int RowFloats = Edge * 4;
    static constexpr int PieceFloats = Edge * RowFloats;
    // 16 x 4 pieces (4.6 MB a worker) keep a block's footprint; more only
    // spill the caches of the processor.
    static constexpr int Sets = 16;
    static constexpr int Ways = 4;

    // A cache kept by an earlier worker, emptied, else a new one. Caches
    // outlive their workers: a remap after another (a page's preview after
    // the tiles, the next node) then faults no fresh pages in, and their
    // memory does not stay behind in the C library's arenas in small pages,
    // which the process pays to free one by one when it ends.
    static std::unique_ptr<XfmLinearPieceCache> take();
    // Back to the pool, which keeps as many as the workers of one run.
    static void give(std::unique_ptr<XfmLinearPieceCache> cache);
    static void releaseKept();

    XfmLinearPieceCache();
    XfmLinearPieceCache(const XfmLinearPieceCache &) = delete;
    XfmLinearPieceCache &operator=(const XfmLinearPieceCache &) = delete;

    void clear();

    static quint32 key(int face, int px, int py) { return (quint32(face) << 28) | (quint32(py) << 14) | quint32(px); }

    // Inline: looked up once a window on the per-pixel path.
    const float *find(quint32 key)
    {
        const int set = int(hash(key) & (Sets - 1));
        for (int w = 0; w < Ways; ++w) {
            const int slot = set * Ways + w;
            if (m_keys[slot] == key) {
                m_stamps[slot] = ++m_clock;
                return m_base + size_t(slot) * PieceFloats;
            }
        }
        return nullptr;
    }

    // The slot to fill for a key that is not in the cache.
    float *insert(quint32 key)
    {
        const int set = int(hash(key) & (Sets - 1));
        int victim = set * Ways;
        for (int w = 1; w < Ways; ++w)
            if (m_stamps[set * Ways + w] < m_stamps[victim])
                victim = set * Ways + w;
        m_keys[victim] = key;
        m_stamps[victim] = ++m_clock;
        return m_base + size_t(victim) * PieceFloats;
    }

    void forget(quint32 key);

private:
    static quint32 hash(quint32 k) { return (k ^ (k >> 14) ^ (k >> 28)) * 0x9E3779B1u >> 26; }

    static std::mutex &poolMutex();
    static std::vector<std::unique_ptr<XfmLinearPieceCache>> &pool();

    FhHeldMemory m_held;
    FhHugeBuffer m_store;
    std::unique_ptr<float[]> m_pool;
    float *m_base = nullptr;
    quint32 m_keys[Sets * Ways];
    quint32 m_stamps[Sets * Ways];
    quint32 m_clock = 0;
};
