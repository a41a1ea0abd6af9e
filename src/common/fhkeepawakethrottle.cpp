#include "fhkeepawakethrottle.h"

#include "fhprogress.h"
#include "fhprogressstop.h"
#include "fhplatform.h"
#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QTimer>

bool FhKeepAwakeThrottle::due(qint64 nowMs)
{
    qint64 last = m_last.load(std::memory_order_relaxed);
    if (last >= 0 && nowMs - last <= intervalMs)
        return false;
    // A lost race only drops or doubles one request, which is harmless.
    return m_last.compare_exchange_strong(last, nowMs, std::memory_order_relaxed);
}
