/*
 * Reserves whole mebibytes in the tile cache and later gives back the same count.
 */
#include "fhheldmemory.h"

#include "fhtilecache.h"

#include <algorithm>
#include <limits>

void FhHeldMemory::hold(qint64 bytes)
{
    release();
    // Rounds up: 1 byte takes 1 unit, 1048577 bytes take 2.
    m_units = int(std::min<qint64>((bytes + (qint64(1) << 20) - 1) >> 20, std::numeric_limits<int>::max()));
    if (m_units > 0)
        FhTileCache::instance().reserveMemory(m_units);
}

void FhHeldMemory::release()
{
    if (m_units > 0)
        FhTileCache::instance().releaseMemory(m_units);
    m_units = 0;
}
