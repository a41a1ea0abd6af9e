#include "fhhugebuffer.h"

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#endif

#ifdef Q_OS_UNIX
// A region of whole 2 MiB pages on a 2 MiB boundary, marked for transparent
// huge pages: first touch of fresh tiles then faults 2 MiB at a time instead of
// 4 KiB, which is most of the cost of decoding into a new tiled image.
uchar *fhMapHugePages(size_t bytes)
{
    const size_t span = bytes + FhHugePageBytes;
    void *raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + FhHugePageBytes - 1) & ~(uintptr_t(FhHugePageBytes) - 1);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    const uintptr_t end = start + span;
    if (end > aligned + bytes)
        ::munmap(reinterpret_cast<void *>(aligned + bytes), end - (aligned + bytes));
#ifdef MADV_HUGEPAGE
    ::madvise(reinterpret_cast<void *>(aligned), bytes, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<uchar *>(aligned);
}

bool FhHugeBuffer::allocate(size_t size)
{
    release();
    const size_t rounded = (size + FhHugePageBytes - 1) / FhHugePageBytes * FhHugePageBytes;
    data = fhMapHugePages(rounded);
    bytes = data ? rounded : 0;
    // The last page, used in part, stays in small pages: a huge one is
    // cleared whole when its first byte is touched.
    const size_t whole = size / FhHugePageBytes * FhHugePageBytes;
#ifdef MADV_NOHUGEPAGE
    if (data && whole < rounded)
        ::madvise(data + whole, rounded - whole, MADV_NOHUGEPAGE);
#endif
    return data != nullptr;
}

void FhHugeBuffer::release()
{
    if (data)
        ::munmap(data, bytes);
    data = nullptr;
    bytes = 0;
}
#endif
