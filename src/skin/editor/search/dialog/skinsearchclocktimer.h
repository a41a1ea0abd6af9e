/*
 * Wraps one QTimer held by value, so it ends with this object; start() while it is running begins
 * the full interval again.
 */
#pragma once
// The real single-shot timer behind the search window's throttle.

#include "skinsearchtimer.h"

#include <QObject>
#include <QTimer>

class SkinSearchClockTimer : public SkinSearchTimer
{
    Q_OBJECT
public:
    explicit SkinSearchClockTimer(int intervalMs, QObject *parent = nullptr);
    void start() override { m_timer.start(); }
    bool isActive() const override { return m_timer.isActive(); }
    int interval() const override { return m_timer.interval(); }

private:
    QTimer m_timer;
};
