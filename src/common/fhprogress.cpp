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

void keepAwake()
{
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
static_assert(std::atomic<bool>::is_always_lock_free);
} // namespace

void fhStopAllProgress() { g_stopAll.store(true); }
bool fhIsStopRequested() { return g_stopAll.load(); }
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
    const int max = maximum();
    const double perStep = double(value()) / double(max < 1 ? 1 : max);
    return (perStep + double(step())) / double(steps());
}

FhProgressSPtr FhProgress::subProgress() { return {}; }

void FhProgress::subFinished() {}

// ----------------------------------------------------------- FhAsyncProgress

FhAsyncProgress::FhAsyncProgress(QObject *parent)
    : FhProgress(parent)
    , m_self(this)
{
    connect(this, &FhAsyncProgress::finished, this, &FhAsyncProgress::disconnectAll);
}

FhAsyncProgress::~FhAsyncProgress()
{
    if (!isFinished()) {
        finishNow(false);
        qDebug() << "NO FINISHED SUBMITTED!!!!";
    }
}

void FhAsyncProgress::setLabel(const QString &label)
{
    if (label == this->label())
        return;
    FhProgress::setLabel(label);
    emit labelChanged(label);
}

void FhAsyncProgress::setValue(int value)
{
    if (value == this->value())
        return;
    FhProgress::setValue(value);
    emit progress(value, maximum());
}

void FhAsyncProgress::setCanceled(bool canceled)
{
    const bool was = isCanceled();
    FhProgress::setCanceled(canceled);
    if (canceled && !was && !isFinished())
        emit this->canceled();
}

void FhAsyncProgress::setProgress(int value, int maximum)
{
    if (value != -1)
        setValue(value);
    if (maximum != -1)
        setMaximum(maximum);
    emit progress(this->value(), this->maximum());
}

void FhAsyncProgress::finish(bool success)
{
    if (isFinished())
        return;
    finishNow(success);
}

void FhAsyncProgress::finishNow(bool success)
{
    emit beforeFinished(success);
    m_finished.store(true, std::memory_order_relaxed);
    emit finished(success);
}

bool FhAsyncProgress::isFinished() const { return m_finished.load(std::memory_order_relaxed); }

QJsonDocument FhAsyncProgress::dataJson() const
{
    return QJsonDocument::fromJson(replyData);
}

QJsonDocument FhAsyncProgress::resultJson() const
{
    return QJsonDocument::fromJson(result.toByteArray());
}

void FhAsyncProgress::disconnectAll()
{
    // Listeners may still want signals of a finished handle (a second
    // sync, a dialog closing late), so finishing cuts nothing.
}

void FhAsyncProgress::disconnectAllDev()
{
    if (m_disconnected || !m_self)
        return;
    m_disconnected = true;
    disconnect();
}

// ------------------------------------------------------ FhAsyncProgressTimer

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

FhAsyncProgressTimer::~FhAsyncProgressTimer() = default;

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

// ------------------------------------------------------- FhAsyncProgressSync

FhAsyncProgressSync::FhAsyncProgressSync(QObject *parent)
    : QObject(parent)
{
}

FhAsyncProgressSync::~FhAsyncProgressSync() = default;

void FhAsyncProgressSync::add(FhAsyncProgressSPtr handle)
{
    QMutexLocker lock(&m_mutex);
    if (!handle)
        return;
    m_handles.append(handle.data());
    connect(handle.data(), &FhAsyncProgress::finished, this, &FhAsyncProgressSync::subFinished);
}

void FhAsyncProgressSync::subFinished(bool success)
{
    if (!success)
        m_success = false;
    auto *handle = qobject_cast<FhAsyncProgress *>(sender());
    if (!handle)
        return;
    QMutexLocker lock(&m_mutex);
    m_handles.removeOne(handle);
    if (m_handles.isEmpty())
        emit finished(m_success);
}
