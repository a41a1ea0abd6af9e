/*
 * Sets up a single-shot QTimer and passes its timeout on as the base class's signal.
 */
#include "skinsearchclocktimer.h"

#include "skinsearchtimer.h"

SkinSearchClockTimer::SkinSearchClockTimer(int intervalMs, QObject *parent)
    : SkinSearchTimer(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &SkinSearchTimer::timeout);
}
