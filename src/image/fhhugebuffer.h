#pragma once
// Memory on whole huge pages for tiles and other large buffers: the mapping
// the tile cache allocates from, and a buffer that owns one such mapping.

#include <QtGlobal>
#include <cstddef>
#include <cstdint>

// Memory on whole 2 MiB pages on a 2 MiB boundary, marked for transparent
// huge pages (bytes a multiple of FhHugePageBytes; null on failure; given
// back with munmap). Tiles and other large buffers take it: fresh 4 KiB
// pages cost more to fault in than the work done in them.
inline constexpr size_t FhHugePageBytes = size_t(2) << 20;
uchar *fhMapHugePages(size_t bytes);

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
