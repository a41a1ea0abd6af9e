#include "fhspeedclock.h"

qint64 FhSpeedClock::take(qint64 nowUs, qint64 available, qint64 limit)
{
    constexpr qint64 second = 1000000;
    if (m_set && nowUs - m_last > second)
        m_last = nowUs - second;
    const qint64 elapsed = m_set ? nowUs - m_last : 0;
    qint64 n = 0;
    if (limit <= 0) {
        n = available;
        m_last = nowUs;
    } else if (elapsed <= 0) {
        // A clock already ahead of now keeps its lead: bytes sent beyond
        // the allowance are still owed.
        if (!m_set)
            m_last = nowUs;
    } else {
        n = qMin(elapsed * limit / second, available);
        m_last += n * second / limit;
    }
    m_set = true;
    return n;
}
