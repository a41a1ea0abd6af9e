/*
 * Keeps a sliding window over an array of rows and moves the part outside it to and from slots of
 * the tile cache's swap file. Callers go through bring, which shifts the window when needed,
 * writing changed rows back before reading others. The index it returns, and pointers made from
 * it, hold until a later bring moves the window.
 */
#include "fhswappedrows.h"

#include "fhtilecache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The swap file's slots of the largest tiles (4 bytes a channel): 4 MiB.
constexpr int slotDepth = 4;
constexpr qint64 slotBytes = qint64(slotDepth) << 20;

} // namespace

FhSwappedRows::FhSwappedRows(qint64 rowBytes, qint64 rows, qint64 rowsInMemory, qint64 minimumWindow)
    : m_rowBytes(std::max<qint64>(rowBytes, 1))
    , m_rows(std::max<qint64>(rows, 0))
{
    m_inMemory = std::min(m_rows, std::max(rowsInMemory, minimumWindow));
    if (m_inMemory > 0)
        m_window = static_cast<uchar *>(std::calloc(size_t(m_inMemory), size_t(m_rowBytes)));
    // Rounded up to whole slots: 10 MiB of rows need three of 4 MiB. No slot is taken until its
    // piece is first written.
    if (swaps())
        m_slots.assign(size_t((m_rows * m_rowBytes + slotBytes - 1) / slotBytes), -1);
}

FhSwappedRows::~FhSwappedRows()
{
    std::free(m_window);
    for (const qint64 slot : m_slots)
        if (slot >= 0)
            FhTileCache::instance().returnSwapSlot(slotDepth, slot);
}

qint64 FhSwappedRows::windowRows(qint64 rowBytes, qint64 rows, qint64 allowance)
{
    // At least one row is kept even when the allowance is smaller than a row. An allowance of
    // 10500 with 1000-byte rows gives 10.
    if (rowBytes <= 0 || rows * rowBytes <= allowance)
        return rows;
    return std::max<qint64>(1, allowance / rowBytes);
}

bool FhSwappedRows::transfer(bool write)
{
    // Limits the transfer to written rows. A window of 50 rows at row 100 with m_written 120
    // transfers 20, and a read zeroes the other 30.
    const qint64 count = std::max<qint64>(0, std::min(m_start + m_inMemory, m_written) - m_start);
    qint64 at = m_start * m_rowBytes;
    const qint64 end = at + count * m_rowBytes;
    uchar *data = m_window;
    FhTileCache &cache = FhTileCache::instance();
    while (at < end) {
        const qint64 piece = at / slotBytes;
        const qint64 within = at % slotBytes;
        // Rows lie end to end across slots, so a row may straddle two; each pass stops at the
        // slot's end.
        const qint64 n = std::min(slotBytes - within, end - at);
        qint64 &slot = m_slots[size_t(piece)];
        if (write) {
            if (slot < 0)
                slot = cache.assignSwapSlot(slotDepth);
            if (!cache.writeSwap(slot + within, data, n))
                return false;
        } else if (slot < 0) {
            std::memset(data, 0, size_t(n));
        } else if (!cache.readSwap(slot + within, data, n)) {
            return false;
        }
        at += n;
        data += n;
    }
    // The rows of the window past the written ones read as zeros.
    if (!write && count < m_inMemory)
        std::memset(m_window + count * m_rowBytes, 0, size_t((m_inMemory - count) * m_rowBytes));
    return true;
}

qint64 FhSwappedRows::bring(qint64 first, qint64 count, bool writable)
{
    if (!m_window || first < 0 || count < 0 || count > m_inMemory || first + count > m_rows)
        return -1;
    if (first < m_start || first + count > m_start + m_inMemory) {
        // The old rows must go out before m_start changes, because transfer takes its place in the
        // file from m_start.
        if (m_dirty && !transfer(true))
            return -1;
        m_dirty = false;
        // Forward the window starts at the first row asked for, backward it
        // ends at the last: a pass down the rows moves it once a window.
        m_start = first > m_start ? std::min(first, m_rows - m_inMemory)
                                  : std::max<qint64>(0, first + count - m_inMemory);
        if (!transfer(false))
            return -1;
    }
    if (writable) {
        m_dirty = true;
        m_written = std::max(m_written, first + count);
    }
    // With 1000 rows and a window of 100, asking for row 950 puts the start at 900 and returns 50.
    return first - m_start;
}
