#pragma once
// The cost oracle of the fuzz targets: what one input costs, judged against
// a stated factor of the input's bytes, so that an input that costs past its
// bound aborts like a crash and libFuzzer keeps it as a finding. Two costs:
// the heap one input's run holds at once at the most (counted from the
// sanitizer's allocation hooks), and, of a picture reader, the pixels a
// header probe accepted. Without a sanitizer (the corpus replays of a plain
// build) the heap is not counted; the pixels are judged all the same.
// libFuzzer's -malloc_limit_mb and -rss_limit_mb bound one allocation and the
// whole process beside it.

#include "fhasker.h"

#include <QtGlobal>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define FUZZCOST_COUNTS_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define FUZZCOST_COUNTS_HEAP 1
#endif

#ifdef FUZZCOST_COUNTS_HEAP
// The sanitizers' allocator interface (GCC ships no header of it).
extern "C" {
size_t __sanitizer_get_allocated_size(const volatile void *pointer);
int __sanitizer_install_malloc_and_free_hooks(void (*allocated)(const volatile void *, size_t),
                                              void (*freed)(const volatile void *));
}
#endif

namespace FuzzCost {

// At most perInputByte bytes (or pixels) for each byte of the input, and
// `slack` beside them: what any small input may cost.
struct Bound
{
    qint64 perInputByte;
    qint64 slack;
    qint64 of(qint64 inputBytes) const { return inputBytes * perInputByte + slack; }
};

// The stated bounds of the targets' heap: a reader of pictures, movies or
// archives may hold 64 times its input and 64 MiB beside at once, a reader
// of text (projects, templates, catalogues, requests, messages, replies)
// 32 times and 16 MiB.
inline constexpr Bound mediaMemory{64, qint64(64) << 20};
inline constexpr Bound textMemory{32, qint64(16) << 20};

[[noreturn]] inline void fail(const char *target, const char *what, qint64 cost, qint64 bound, qint64 inputBytes)
{
    std::fprintf(stderr, "%s: %s: %lld, past its bound of %lld for an input of %lld bytes\n", target, what,
                 static_cast<long long>(cost), static_cast<long long>(bound), static_cast<long long>(inputBytes));
    std::abort();
}

// A header's width x height, accepted by a reader, within the pixels the
// input's bytes may claim.
inline void checkPixels(const char *target, qint64 width, qint64 height, qint64 inputBytes, Bound pixels)
{
    const qint64 claimed = qMax<qint64>(width, 0) * qMax<qint64>(height, 0);
    if (claimed > pixels.of(inputBytes))
        fail(target, "pixels a header claimed were taken", claimed, pixels.of(inputBytes), inputBytes);
}

#ifdef FUZZCOST_COUNTS_HEAP
namespace Heap {
inline std::atomic<qint64> live{0};
inline std::atomic<qint64> peak{0};

inline void allocated(const volatile void *, size_t size)
{
    const qint64 now = live.fetch_add(qint64(size), std::memory_order_relaxed) + qint64(size);
    qint64 seen = peak.load(std::memory_order_relaxed);
    while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
}

inline void freed(const volatile void *pointer)
{
    if (pointer)
        live.fetch_sub(qint64(__sanitizer_get_allocated_size(pointer)), std::memory_order_relaxed);
}

inline bool install()
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(allocated, freed) != 0;
    return installed;
}
} // namespace Heap
#endif

// Over one input's run: the most heap held at once beyond what was held
// when it began, within `memory` of the input's bytes. (The stated bounds
// are far below the least memory budget, 400 MiB, for the inputs a fuzz
// run makes.)
class Run
{
public:
    Run(const char *target, qint64 inputBytes, Bound memory)
        : m_target(target), m_inputBytes(inputBytes), m_memory(memory)
    {
        // The asker's questions and messages are answered with their
        // defaults, as a window answers them: without a handler it keeps
        // each request for the console's summary, a list that grows without
        // end over a million inputs and charges its growth to whichever
        // input makes it reallocate.
        static const bool answered = [] {
            FhAsker::setHandler([](const FhAsker::Request &request) { return FhAsker::defaultAnswer(request); });
            FhAsker::setTextHandler([](const FhAsker::TextRequest &request, QString &answer) {
                answer = FhAsker::defaultText(request);
                return false;
            });
            return true;
        }();
        Q_UNUSED(answered);
#ifdef FUZZCOST_COUNTS_HEAP
        if (Heap::install()) {
            m_start = Heap::live.load(std::memory_order_relaxed);
            Heap::peak.store(m_start, std::memory_order_relaxed);
        }
#endif
    }
    ~Run()
    {
        const qint64 held = heldAtMost();
        // HALVORA_FUZZ_COST set: each input's cost is told, to state a bound by.
        if (std::getenv("HALVORA_FUZZ_COST"))
            std::fprintf(stderr, "%s: %lld bytes held at most for an input of %lld bytes\n", m_target,
                         static_cast<long long>(held), static_cast<long long>(m_inputBytes));
        const qint64 bound = m_memory.of(m_inputBytes);
        if (held > bound)
            fail(m_target, "heap held at once", held, bound, m_inputBytes);
    }
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    // The most held so far (0 where the heap is not counted).
    qint64 heldAtMost() const
    {
#ifdef FUZZCOST_COUNTS_HEAP
        if (Heap::install())
            return Heap::peak.load(std::memory_order_relaxed) - m_start;
#endif
        return 0;
    }

private:
    const char *m_target;
    qint64 m_inputBytes;
    Bound m_memory;
    [[maybe_unused]] qint64 m_start = 0;
};

} // namespace FuzzCost
