#include "fhhugebuffer.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <limits>

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#include <unistd.h>
#endif

qint64 fhFreeHugePageBytes(const char *buddyInfo, size_t size, size_t pageBytes)
{
    if (!buddyInfo || pageBytes == 0 || FhHugePageBytes % pageBytes != 0)
        return -1;
    int hugeOrder = 0;
    while ((pageBytes << hugeOrder) < FhHugePageBytes)
        ++hugeOrder;
    qint64 total = 0;
    bool any = false;
    const char *const end = buddyInfo + size;
    for (const char *line = buddyInfo; line < end;) {
        const char *next = static_cast<const char *>(std::memchr(line, '\n', size_t(end - line)));
        if (!next)
            next = end;
        // "Node 0, zone   Normal   1293    477 ..."
        const char *zone = nullptr;
        for (const char *c = line; c + 5 <= next; ++c)
            if (std::memcmp(c, "zone ", 5) == 0) {
                zone = c + 5;
                break;
            }
        if (zone) {
            while (zone < next && *zone == ' ')
                ++zone;
            const char *counts = zone;
            while (counts < next && *counts != ' ')
                ++counts;
            const bool dma = counts - zone == 3 && std::memcmp(zone, "DMA", 3) == 0;
            int order = 0;
            for (const char *c = counts; c < next;) {
                if (*c == ' ' || *c == '\t') {
                    ++c;
                    continue;
                }
                if (*c < '0' || *c > '9')
                    break;
                qint64 count = 0;
                for (; c < next && *c >= '0' && *c <= '9'; ++c)
                    count = std::min<qint64>(count * 10 + (*c - '0'), qint64(1) << 30);
                if (!dma && order >= hugeOrder && order - hugeOrder < 8)
                    total += count * qint64(FhHugePageBytes) << (order - hugeOrder);
                ++order;
            }
            any = any || order > 0;
        }
        line = next + 1;
    }
    return any ? total : -1;
}

#ifdef Q_OS_UNIX
namespace {

qint64 readFreeHugePageBytes()
{
    QFile file(QStringLiteral("/proc/buddyinfo"));
    const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const qint64 found = text.isEmpty()
                             ? -1
                             : fhFreeHugePageBytes(text.constData(), size_t(text.size()), size_t(::sysconf(_SC_PAGESIZE)));
    // Without the reading (another system, a sandbox) the pages are marked
    // as they always were.
    return found < 0 ? std::numeric_limits<qint64>::max() / 2 : found;
}

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Whether a mapping of `bytes` should be marked for huge pages: only while
// the system holds free huge pages for it, beside a reserve for everything
// else. The reading is taken again after a short while; meanwhile each
// mapping marked counts against it.
bool hugePagesAreFree(size_t bytes)
{
    constexpr qint64 Reserve = qint64(64) << 20;
    constexpr qint64 RereadAfterMs = 20;
    static std::atomic<qint64> freeBytes{readFreeHugePageBytes()};
    static std::atomic<qint64> readAt{nowMs()};
    const qint64 now = nowMs();
    qint64 last = readAt.load(std::memory_order_relaxed);
    if (now - last >= RereadAfterMs && readAt.compare_exchange_strong(last, now))
        freeBytes.store(readFreeHugePageBytes());
    if (freeBytes.load() - qint64(bytes) < Reserve)
        return false;
    freeBytes.fetch_sub(qint64(bytes));
    return true;
}

} // namespace

// A region of whole 2 MiB pages on a 2 MiB boundary, marked for transparent
// huge pages where the system has them free: first touch of fresh tiles then
// faults 2 MiB at a time instead of 4 KiB, which is most of the cost of
// decoding into a new tiled image. Where it has none (its memory is full of
// cached files, as it soon is), a huge page would be made by compacting
// memory in the faulting thread, several times the cost of its small pages,
// so the region stays in small pages.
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
    if (hugePagesAreFree(bytes))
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
