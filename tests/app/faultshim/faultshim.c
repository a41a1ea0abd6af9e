/* Preloaded into a console run to make it fail as a process at its limits
 * does: from the n-th call on, every new thread is refused (EAGAIN, as a
 * limit on tasks or processes refuses it) and every allocation above a size
 * returns nothing (ENOMEM, as an address-space limit refuses it). Set by the
 * environment:
 *   FAULTSHIM_THREADS_FROM=n          pthread_create fails from its n-th call
 *   FAULTSHIM_ALLOCATIONS_FROM=n      allocations above the size fail from the n-th
 *   FAULTSHIM_ALLOCATIONS_ABOVE=bytes the size (default 1 MiB)
 *   FAULTSHIM_COUNTS=file             where the counts of both kinds of call
 *                                     are written as they happen
 * An allocation is malloc, calloc, realloc, the aligned ones and an
 * anonymous mmap: the program maps its own tile memory. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

extern void *__libc_malloc(size_t);
extern void *__libc_calloc(size_t, size_t);
extern void *__libc_realloc(void *, size_t);
extern void *__libc_memalign(size_t, size_t);

static atomic_long threadCalls;
static atomic_long allocationCalls;
static long threadsFrom = -1;
static long allocationsFrom = -1;
static size_t allocationsAbove = 1 << 20;
static int countsFd = -1;
static atomic_int ready;

/* Read once, before main, with no allocation of its own. */
__attribute__((constructor)) static void readSettings(void)
{
    const char *value = getenv("FAULTSHIM_THREADS_FROM");
    if (value && *value)
        threadsFrom = atol(value);
    value = getenv("FAULTSHIM_ALLOCATIONS_FROM");
    if (value && *value)
        allocationsFrom = atol(value);
    value = getenv("FAULTSHIM_ALLOCATIONS_ABOVE");
    if (value && *value)
        allocationsAbove = (size_t)atoll(value);
    value = getenv("FAULTSHIM_COUNTS");
    if (value && *value)
        countsFd = open(value, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    atomic_store(&ready, 1);
}

static void writeCounts(void)
{
    if (countsFd < 0)
        return;
    char line[64];
    const int n = snprintf(line, sizeof line, "%ld %ld\n", atomic_load(&threadCalls), atomic_load(&allocationCalls));
    if (n > 0)
        (void)!pwrite(countsFd, line, (size_t)n, 0);
}

/* Every refusal passes here: a place for a debugger to stop. */
__attribute__((noinline)) void faultshimRefused(void)
{
    __asm__ volatile("");
}

/* Whether this large allocation is refused. */
static int refuseAllocation(size_t bytes)
{
    if (!atomic_load(&ready) || bytes <= allocationsAbove)
        return 0;
    const long call = atomic_fetch_add(&allocationCalls, 1) + 1;
    writeCounts();
    if (allocationsFrom <= 0 || call < allocationsFrom)
        return 0;
    faultshimRefused();
    return 1;
}

int pthread_create(pthread_t *thread, const pthread_attr_t *attr, void *(*start)(void *), void *arg)
{
    static int (*real)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);
    if (!real)
        real = (int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *))dlsym(RTLD_NEXT, "pthread_create");
    const long call = atomic_fetch_add(&threadCalls, 1) + 1;
    writeCounts();
    if (threadsFrom > 0 && call >= threadsFrom) {
        faultshimRefused();
        return EAGAIN;
    }
    return real(thread, attr, start, arg);
}

void *malloc(size_t bytes)
{
    if (refuseAllocation(bytes)) {
        errno = ENOMEM;
        return NULL;
    }
    return __libc_malloc(bytes);
}

void *calloc(size_t count, size_t size)
{
    if (size && count > ((size_t)-1) / size)
        return __libc_calloc(count, size);
    if (refuseAllocation(count * size)) {
        errno = ENOMEM;
        return NULL;
    }
    return __libc_calloc(count, size);
}

void *realloc(void *p, size_t bytes)
{
    if (refuseAllocation(bytes)) {
        errno = ENOMEM;
        return NULL;
    }
    return __libc_realloc(p, bytes);
}

void *memalign(size_t alignment, size_t bytes)
{
    if (refuseAllocation(bytes)) {
        errno = ENOMEM;
        return NULL;
    }
    return __libc_memalign(alignment, bytes);
}

void *aligned_alloc(size_t alignment, size_t bytes)
{
    return memalign(alignment, bytes);
}

int posix_memalign(void **out, size_t alignment, size_t bytes)
{
    if (alignment < sizeof(void *) || (alignment & (alignment - 1)))
        return EINVAL;
    void *p = memalign(alignment, bytes);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

void *mmap(void *address, size_t bytes, int protection, int flags, int fd, off_t offset)
{
    static void *(*real)(void *, size_t, int, int, int, off_t);
    if (!real)
        real = (void *(*)(void *, size_t, int, int, int, off_t))dlsym(RTLD_NEXT, "mmap");
    if ((flags & MAP_ANONYMOUS) && !(flags & MAP_FIXED) && refuseAllocation(bytes)) {
        errno = ENOMEM;
        return MAP_FAILED;
    }
    return real(address, bytes, protection, flags, fd, offset);
}

void *mmap64(void *address, size_t bytes, int protection, int flags, int fd, off_t offset)
{
    return mmap(address, bytes, protection, flags, fd, offset);
}
