#pragma once
// Memory on whole huge pages for tiles and other large buffers: the mapping
// the tile cache allocates from, and a buffer that owns one such mapping.

#include <QtGlobal>
#include <cstddef>
#include <cstdint>

// Memory on whole 2 MiB pages on a 2 MiB boundary, marked for transparent
// huge pages while the system has them free (bytes a multiple of
// FhHugePageBytes; null on failure; given back with munmap). Tiles and other
// large buffers take it: fresh 4 KiB pages cost more to fault in than the
// work done in them, unless a huge page has to be made for them.
inline constexpr size_t FhHugePageBytes = size_t(2) << 20;
uchar *fhMapHugePages(size_t bytes);

// The memory the system holds free in whole blocks of at least one huge
// page, read from the text of /proc/buddyinfo (free blocks by zone and
// order, smallest order first; pageBytes the system's page size); -1 when
// the text says nothing of it. The DMA zone, which ordinary memory does not
// come from, is left out. A huge page found there is given at once; one
// that is not is made by moving other pages in the faulting thread, which
// costs far more than the small pages it saves faulting in.
qint64 fhFreeHugePageBytes(const char *buddyInfo, size_t size, size_t pageBytes);

// A buffer of whole huge pages (fhMapHugePages), given back when it goes or
// is allocated again.
struct FhHugeBuffer
{
    uint8_t *data = nullptr;
    size_t bytes = 0;

    FhHugeBuffer() = default;
    FhHugeBuffer(const FhHugeBuffer &) = delete;
    FhHugeBuffer &operator=(const FhHugeBuffer &) = delete;
    ~FhHugeBuffer() { release(); }

    // At least size bytes, rounded up to whole huge pages (the last one in
    // small pages when size ends inside it); false (and no buffer) when the
    // system has none to give.
    bool allocate(size_t size);
    void release();
};
