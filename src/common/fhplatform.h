#pragma once
// The platform layer of the shared services: the few calls that differ per
// operating system, behind one set of functions. Only the common library
// includes this header; everyone else uses fhsystem.h and keepAwake().

#include <QString>
#include <QtGlobal>
#include <atomic>

// Throttle behind keepAwake(): one system request per 10 seconds, shared by
// every thread. Split out so that its timing can be checked with given clocks.
class FhKeepAwakeThrottle
{
public:
    static constexpr qint64 intervalMs = 10000;

    // True when a request is due at nowMs (a monotonic clock in ms); it then
    // counts as made. The first call is always due.
    bool due(qint64 nowMs);

private:
    std::atomic<qint64> m_last{-1};
};

namespace FhPlatform {
// One-shot reset of the system's idle timer; does nothing where the system
// offers no such request.
void requestSystemAwake();
// Number of requests passed to the system so far (diagnostics and tests).
int systemAwakeRequests();

// The user's roaming application-data folder; empty when the system has none.
QString applicationDataPath();
// Total physical memory in bytes; 0 when the system does not tell.
quint64 physicalMemory();
// Shows a folder in the file manager.
void openFolder(const QString &folder);

// The thread count to use for what the system reports: never below 1.
int usableThreadCount(int reported);
} // namespace FhPlatform
