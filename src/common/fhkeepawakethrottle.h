#pragma once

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
