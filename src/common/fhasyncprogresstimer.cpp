/*
 * Ends an asynchronous handle after a set time by looking at the system clock every 50 ms.
 * create() gives the handle a strong reference to itself; tick() then either reports the elapsed
 * milliseconds or finishes the handle and gives that reference up.
 */
#include "fhasyncprogresstimer.h"

#include "fhprogress.h"
#include "fhprogressstop.h"
#include "fhplatform.h"
#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QTimer>

FhAsyncProgressTimer::FhAsyncProgressTimer(int durationMs, QObject *parent)
    : FhAsyncProgress(parent)
    , m_durationMs(durationMs)
    , m_startTime(QDateTime::currentDateTime())
    , m_timer(new QTimer(this))
{
    setMaximum(durationMs);
    connect(m_timer, &QTimer::timeout, this, &FhAsyncProgressTimer::tick);
    m_timer->start(50);
}

FhAsyncProgressSPtr FhAsyncProgressTimer::create(int durationMs, const QString &label)
{
    auto *timer = new FhAsyncProgressTimer(durationMs);
    FhAsyncProgressSPtr handle(timer);
    timer->m_selfStrong = handle;
    if (!label.isEmpty())
        timer->setLabel(label);
    return handle;
}

void FhAsyncProgressTimer::tick()
{
    if (isFinished())
        return;
    const qint64 elapsed = m_startTime.msecsTo(QDateTime::currentDateTime());
    // The clock decides, not a count of ticks: with 120 ms, the ticks near 50 and 100 report their
    // time and the one near 150 finishes with true. A cancel takes effect at the next tick and
    // finishes with false.
    if (elapsed < m_durationMs && !isCanceled()) {
        setValue(int(elapsed));
        return;
    }
    finish(!isCanceled());
    // Let go of ourselves only after this slot has returned: dropping the
    // last reference here would delete the object inside its own handler.
    FhAsyncProgressSPtr keep = std::move(m_selfStrong);
    m_selfStrong.reset();
    if (keep && QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), [keep]() mutable { keep.reset(); },
                                  Qt::QueuedConnection);
}

FhAsyncProgressTimer::~FhAsyncProgressTimer() = default;
