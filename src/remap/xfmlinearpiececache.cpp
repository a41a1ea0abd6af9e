/*
 * Passes caches from one worker to the next through a pool guarded by a mutex: take() pops the
 * cache given back last and empties it, give() returns one unless the pool is full, and
 * releaseKept() drops what the pool holds. A cache is one block of floats cut into Sets * Ways
 * slots, with m_keys telling what a slot holds and m_stamps when it was last used, so emptying it
 * resets these arrays and leaves the floats alone.
 */
#include "xfmlinearpiececache.h"

#include <QThread>
#include <algorithm>
#include <iterator>

std::unique_ptr<XfmLinearPieceCache> XfmLinearPieceCache::take()
{
    {
        const std::lock_guard<std::mutex> lock(poolMutex());
        std::vector<std::unique_ptr<XfmLinearPieceCache>> &kept = pool();
        if (!kept.empty()) {
            std::unique_ptr<XfmLinearPieceCache> cache = std::move(kept.back());
            kept.pop_back();
            cache->clear();
            return cache;
        }
    }
    return std::make_unique<XfmLinearPieceCache>();
}

void XfmLinearPieceCache::give(std::unique_ptr<XfmLinearPieceCache> cache)
{
    if (!cache)
        return;
    const std::lock_guard<std::mutex> lock(poolMutex());
    if (pool().size() < size_t(std::max(4, QThread::idealThreadCount() + 2)))
        pool().push_back(std::move(cache));
}

void XfmLinearPieceCache::releaseKept()
{
    // Declared outside the locked block, so the caches are freed after the mutex is released.
    std::vector<std::unique_ptr<XfmLinearPieceCache>> kept;
    {
        const std::lock_guard<std::mutex> lock(poolMutex());
        kept.swap(pool());
    }
}

XfmLinearPieceCache::XfmLinearPieceCache()
{
    // On huge pages of its own: 4.6 MB touched piece by piece.
    const size_t bytes = sizeof(float) * (size_t(Sets) * Ways * PieceFloats + 16);
    m_held.hold(qint64(bytes));
    if (m_store.allocate(bytes)) {
        m_base = reinterpret_cast<float *>(m_store.data);
    } else {
        m_pool.reset(new float[size_t(Sets) * Ways * PieceFloats + 16]);
        // 16-byte alignment for the vector loads.
        m_base = reinterpret_cast<float *>((reinterpret_cast<quintptr>(m_pool.get()) + 15) & ~quintptr(15));
    }
    clear();
}

void XfmLinearPieceCache::clear()
{
    // This key marks a slot as empty. Stamps of 0 lie below those ++m_clock hands out, so insert()
    // fills emptied slots first.
    std::fill(std::begin(m_keys), std::end(m_keys), 0xffffffffu);
    std::fill(std::begin(m_stamps), std::end(m_stamps), 0u);
    m_clock = 0;
}

void XfmLinearPieceCache::forget(quint32 key)
{
    for (quint32 &k : m_keys)
        if (k == key)
            k = 0xffffffffu;
}

std::mutex &XfmLinearPieceCache::poolMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Never destroyed: workers may end during static destruction.
std::vector<std::unique_ptr<XfmLinearPieceCache>> &XfmLinearPieceCache::pool()
{
    static auto *kept = new std::vector<std::unique_ptr<XfmLinearPieceCache>>();
    return *kept;
}
