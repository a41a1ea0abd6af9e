#include "fhconnectionbudget.h"

#include <atomic>
#include <cerrno>

#include <dirent.h>
#include <sys/resource.h>

namespace FhConnectionBudget {

namespace {
std::atomic<int> g_inUse{0};
} // namespace

qint64 softOpenFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return -1;
    return qint64(limit.rlim_cur);
}

int capFor(qint64 openFileLimit)
{
    if (openFileLimit < 0)
        openFileLimit = maxOpenFileLimit;
    const qint64 reserve = qMax<qint64>(reservedDescriptors, openFileLimit / 4);
    return int(qBound(qint64(1), (openFileLimit - reserve) / descriptorsPerConnection, qint64(1) << 20));
}

int cap()
{
    return capFor(softOpenFileLimit());
}

int inUse()
{
    return g_inUse.load();
}

bool take()
{
    if (++g_inUse > cap()) {
        --g_inUse;
        return false;
    }
    return true;
}

void release()
{
    --g_inUse;
}

bool crowded()
{
    const int limit = cap();
    return inUse() >= limit - qMax(1, limit / 10);
}

qint64 freeDescriptors()
{
    const qint64 limit = softOpenFileLimit();
    if (limit < 0)
        return -1;
    // Every entry counts, sockets too (their links lead nowhere on disk);
    // the listing's own descriptor is one of them.
    DIR *open = ::opendir("/proc/self/fd");
    if (!open) {
        // Not even the count could open a descriptor: none is free. Taken
        // for unknown, a stopped listener would go on while there is none.
        return errno == EMFILE || errno == ENFILE ? 0 : -1;
    }
    qint64 count = 0;
    while (const dirent *entry = ::readdir(open)) {
        if (entry->d_name[0] != '.')
            ++count;
    }
    ::closedir(open);
    return limit - (count - 1);
}

} // namespace FhConnectionBudget
