/*
 * Keeps a tile's state, stamps and edge padding in step with its pixel memory, which comes from
 * and returns to the shared tile cache. Writers mark a tile changed, and release turns that mark
 * into the Dirty state before giving up its lock. The padding and fill routines need memory
 * already allocated and do nothing without it.
 */
#include "fhimagetile.h"

#include "fhimage.h"
#include "fhpixelformat.h"
#include "fhtilecache.h"

#include <algorithm>
#include <cstring>

// Limiting rows to 1..512 keeps pixelCount and byteSize above zero.
FhImageTile::FhImageTile(FhTiledImage *owner, int index, int bytesPerChannel, int rows)
    : m_owner(owner)
    , m_index(index)
    , m_bytesPerChannel(bytesPerChannel)
    , m_rows(std::clamp(rows, 1, Edge))
{
}

FhImageTile::~FhImageTile()
{
    freeMemory();
}

void FhImageTile::release()
{
    if (isModified() && state() != FhTileState::Dirty && hasMemory())
        setState(FhTileState::Dirty);
    if (state() == FhTileState::Dirty)
        stamp();
    // Dropped last, so a thread that sees the lower count also sees the state and stamps set
    // above.
    m_lockCount.fetch_sub(1, std::memory_order_acq_rel);
}

void FhImageTile::stampAccess()
{
    m_accessStamp.store(FhTileCache::nextAccessStamp(), std::memory_order_relaxed);
}

void FhImageTile::stamp()
{
    // Both stamps share one value; a later stampAccess moves only the access stamp ahead.
    const quint64 s = FhTileCache::nextAccessStamp();
    m_accessStamp.store(s, std::memory_order_relaxed);
    m_changeStamp.store(s, std::memory_order_relaxed);
}

void FhImageTile::markChanged()
{
    const FhTileState s = state();
    // A Computing tile keeps its state and gets only the modified flag; release makes it Dirty
    // later.
    if (s != FhTileState::Computing && s != FhTileState::Dirty)
        setState(FhTileState::Dirty);
    // Stored only when it changes: threads writing pixels of one tile side
    // by side would otherwise pass its cache line around at every pixel.
    if (!isModified())
        setModified(true);
}

bool FhImageTile::allocate()
{
    return FhTileCache::instance().allocateTile(this);
}

void FhImageTile::freeMemory()
{
    if (hasMemory())
        FhTileCache::instance().freeTile(this);
}

void FhImageTile::extendRight(int xLast)
{
    uchar *m = memory();
    if (!m)
        return;
    // For xLast 700 this is column 188, copied into columns 189 to 511 of each held row.
    const int c = xLast & 511;
    const size_t bpp = size_t(4 * m_bytesPerChannel);
    if (c < 511) {
        for (int row = 0; row < m_rows; ++row) {
            uchar *line = m + size_t(row) * 512 * bpp;
            const uchar *src = line + size_t(c) * bpp;
            for (int x = c + 1; x < 512; ++x)
                std::memcpy(line + size_t(x) * bpp, src, bpp);
        }
    }
    const FhTileState s = state();
    // Padding alone does not turn a Loaded or Lazy tile Dirty.
    if (s != FhTileState::Loaded && s != FhTileState::Lazy) {
        markChanged();
        stamp();
    }
}

void FhImageTile::extendDown(int yLast)
{
    uchar *m = memory();
    if (!m)
        return;
    const int r = yLast & 511;
    const size_t rowBytes = size_t(512) * 4 * size_t(m_bytesPerChannel);
    // Stops at m_rows because a short tile has no memory below: with 101 rows and yLast 99, only
    // row 100 is filled.
    for (int row = r + 1; row < m_rows; ++row)
        std::memcpy(m + size_t(row) * rowBytes, m + size_t(r) * rowBytes, rowBytes);
    const FhTileState s = state();
    if (s != FhTileState::Loaded && s != FhTileState::Lazy) {
        markChanged();
        stamp();
    }
}

void FhImageTile::fillWithColor(const FhColorF &c)
{
    uchar *m = memory();
    if (!m)
        return;
    if (m_bytesPerChannel == 1) {
        const quint8 v[4] = {FhPixel::floorTo8(c.r), FhPixel::floorTo8(c.g), FhPixel::floorTo8(c.b),
                             FhPixel::floorTo8(c.a)};
        quint32 word;
        // Copying the bytes keeps the channels in r, g, b, a order whatever the machine's byte
        // order.
        std::memcpy(&word, v, 4);
        std::fill_n(reinterpret_cast<quint32 *>(m), pixelCount(), word);
    } else if (m_bytesPerChannel == 2) {
        // Multiplying by 257 spreads 0..255 over the full 0..65535: 0.5 gives 128, then 32896.
        const quint16 v[4] = {quint16(FhPixel::floorTo8(c.r) * 257), quint16(FhPixel::floorTo8(c.g) * 257),
                              quint16(FhPixel::floorTo8(c.b) * 257), quint16(FhPixel::floorTo8(c.a) * 257)};
        quint64 word;
        std::memcpy(&word, v, 8);
        std::fill_n(reinterpret_cast<quint64 *>(m), pixelCount(), word);
    } else {
        float *p = reinterpret_cast<float *>(m);
        for (int i = 0; i < pixelCount(); ++i, p += 4) {
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
}
