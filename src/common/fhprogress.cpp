/*
 * Keeps the state of a long operation in relaxed atomics and three texts behind one mutex, beside
 * two process-wide states: a stop flag and the first lack noted. isCanceled() joins the sink's own
 * flag with the stop flag, so fhStopAllProgress() needs no list of sinks. The stop flag is only
 * ever set, so setCanceled(false) does not undo a stop. fhNoteLack() raises the same flag where a
 * lack stops work, and setValue() also drives keepAwake().
 */
#include "fhprogress.h"
#include "fhprogressstop.h"
#include "fhplatform.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QTimer>

void keepAwake()
{
    // The clock starts at the first call, and the language makes that initialisation happen once
    // even when several threads arrive together.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    static FhKeepAwakeThrottle throttle;
    if (throttle.due(clock.elapsed()))
        FhPlatform::requestSystemAwake();
}

// ---------------------------------------------------------------- FhProgress

FhProgress::FhProgress(QObject *parent)
    : QObject(parent)
{
}

FhProgress::~FhProgress() = default;

int FhProgress::maximum() const { return m_maximum.load(std::memory_order_relaxed); }
void FhProgress::setMaximum(int maximum) { m_maximum.store(maximum, std::memory_order_relaxed); }

QString FhProgress::label() const
{
    QMutexLocker lock(&m_textMutex);
    return m_label;
}

void FhProgress::setLabel(const QString &label)
{
    QMutexLocker lock(&m_textMutex);
    m_label = label;
}

QString FhProgress::title() const
{
    QMutexLocker lock(&m_textMutex);
    return m_title;
}

void FhProgress::setTitle(const QString &title)
{
    QMutexLocker lock(&m_textMutex);
    m_title = title;
}

namespace {
// Lock-free, so that a signal handler may set it.
std::atomic<bool> g_stopAll{false};
// An atomic with a hidden lock could hang a signal handler that interrupted the lock's holder, so
// such a platform fails to build.
static_assert(std::atomic<bool>::is_always_lock_free);
} // namespace

void fhStopAllProgress() { g_stopAll.store(true); }
bool fhIsStopRequested() { return g_stopAll.load(); }

namespace {
std::atomic<bool> g_lackStopsWork{false};
QBasicMutex g_lackMutex;
QString g_firstLack;
} // namespace

void fhSetLackStopsWork(bool stops) { g_lackStopsWork.store(stops); }
bool fhLackStopsWork() { return g_lackStopsWork.load(); }

void fhNoteLack(const QString &reason)
{
    {
        const QMutexLocker lock(&g_lackMutex);
        // A later lack returns here before the stop check, so fhSetLackStopsWork(true) has to come
        // before the first lack to have its effect.
        if (!g_firstLack.isEmpty())
            return;
        g_firstLack = reason;
    }
    if (g_lackStopsWork.load())
        fhStopAllProgress();
}

QString fhFirstLack()
{
    const QMutexLocker lock(&g_lackMutex);
    return g_firstLack;
}
bool FhProgress::isCanceled() const
{
    return m_canceled.load(std::memory_order_relaxed) || g_stopAll.load(std::memory_order_relaxed);
}
void FhProgress::setProcessEvents(bool processEvents) { m_processEvents.store(processEvents, std::memory_order_relaxed); }
bool FhProgress::processEvents() const { return m_processEvents.load(std::memory_order_relaxed); }
void FhProgress::setCanceled(bool canceled) { m_canceled.store(canceled, std::memory_order_relaxed); }
int FhProgress::value() const { return m_value.load(std::memory_order_relaxed); }

void FhProgress::setValue(int value)
{
    m_value.store(value, std::memory_order_relaxed);
    keepAwake();
}

int FhProgress::step() const { return m_step.load(std::memory_order_relaxed); }
void FhProgress::setStep(int step) { m_step.store(step, std::memory_order_relaxed); }
int FhProgress::steps() const { return m_steps.load(std::memory_order_relaxed); }
void FhProgress::setSteps(int steps) { m_steps.store(steps < 1 ? 1 : steps, std::memory_order_relaxed); }
void FhProgress::increment() { setValue(value() + 1); }
void FhProgress::start() { m_running.store(true, std::memory_order_relaxed); }
void FhProgress::stop() { m_running.store(false, std::memory_order_relaxed); }
bool FhProgress::isRunning() const { return m_running.load(std::memory_order_relaxed); }

void FhProgress::setError(const QString &error)
{
    // Logged before the lock is taken, so a message handler that reads this sink's texts does not
    // deadlock.
    qDebug().noquote() << error;
    QMutexLocker lock(&m_textMutex);
    m_error = error;
}

QString FhProgress::error() const
{
    QMutexLocker lock(&m_textMutex);
    return m_error;
}

void FhProgress::assign(FhProgressSPtr other)
{
    if (!other || other.data() == this)
        return;
    if (other->maximum() != maximum())
        setMaximum(other->maximum());
    if (other->value() != value())
        setValue(other->value());
    // Each label() call releases its own sink's mutex before the next begins, so two sinks
    // assigned to each other never wait crosswise.
    const QString otherLabel = other->label();
    if (otherLabel != label())
        setLabel(otherLabel);
    if (other->steps() != steps())
        setSteps(other->steps());
    if (other->step() != step())
        setStep(other->step());
}

double FhProgress::fraction() const
{
    // With maximum 200, value 50, step 1 and steps 4, the step is 0.25 done and the whole (0.25 +
    // 1) / 4 = 0.3125. setSteps() keeps the last divisor at 1 or more.
    const int max = maximum();
    const double perStep = double(value()) / double(max < 1 ? 1 : max);
    return (perStep + double(step())) / double(steps());
}

FhProgressSPtr FhProgress::subProgress() { return {}; }

void FhProgress::subFinished() {}

