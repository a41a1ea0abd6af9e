#pragma once
// Progress sinks of long operations and handles of asynchronous ones.
// A sink is always handed around as a shared pointer that may be null (null
// means "no progress wanted"); whoever creates it decides how it is shown.
// Numeric fields and flags are atomic, so a worker may write them while the
// GUI copies them on its timers; the texts are guarded by a small lock.

#include <QByteArray>
#include <QDateTime>
#include <QJsonDocument>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <atomic>

class FhProgress;
class FhAsyncProgress;
class QTimer;

using FhProgressSPtr = QSharedPointer<FhProgress>;
using FhAsyncProgressSPtr = QSharedPointer<FhAsyncProgress>;

// Asks the system not to suspend the machine for idleness. Throttled
// process-wide to one request in 10 seconds, so tight loops may call it.
void keepAwake();

class FhProgress : public QObject
{
    Q_OBJECT
public:
    explicit FhProgress(QObject *parent = nullptr);
    ~FhProgress() override;

    virtual int maximum() const;
    virtual void setMaximum(int maximum);
    virtual QString label() const;
    virtual void setLabel(const QString &label);
    virtual QString title() const;
    virtual void setTitle(const QString &title);
    virtual bool isCanceled() const;
    virtual void setProcessEvents(bool processEvents);
    virtual bool processEvents() const;
    virtual void setCanceled(bool canceled);
    virtual int value() const;
    // Plain store plus the keep-awake check; no signal, no allocation.
    virtual void setValue(int value);
    virtual int step() const;
    virtual void setStep(int step);
    virtual int steps() const;
    // Values below 1 are stored as 1.
    virtual void setSteps(int steps);
    virtual void increment();
    virtual void start();
    virtual void stop();
    virtual bool isRunning() const;
    // Logs the text at debug level and keeps it as the last error.
    virtual void setError(const QString &error);
    virtual QString error() const;
    // Copies maximum, value, label, steps and step, calling each setter only
    // when the value differs. A null sink is ignored.
    virtual void assign(FhProgressSPtr other);
    // Overall completion in [0, 1] for in-range values; a maximum of 0 or
    // below counts as 1.
    virtual double fraction() const;
    // Sink of a nested sub-task; null here, which callers read as "no progress".
    virtual FhProgressSPtr subProgress();
    virtual void subFinished();

private:
    std::atomic<int> m_maximum{100};
    std::atomic<int> m_value{0};
    std::atomic<int> m_steps{1};
    std::atomic<int> m_step{0};
    std::atomic<bool> m_canceled{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_processEvents{true};
    mutable QMutex m_textMutex;
    QString m_label;
    QString m_title;
    QString m_error;
};

// Handle of an asynchronous (network) operation. Create it with new and wrap
// it at once into an FhAsyncProgressSPtr. It finishes exactly once; one that
// is destroyed unfinished reports failure so that no listener waits forever.
// Lives on the GUI thread and emits its signals there.
class FhAsyncProgress : public FhProgress
{
    Q_OBJECT
public:
    explicit FhAsyncProgress(QObject *parent = nullptr);
    ~FhAsyncProgress() override;

    void setLabel(const QString &label) override;
    void setValue(int value) override;
    // Emits canceled() the first time the flag is set, so that the client
    // can abort the request in flight at once.
    void setCanceled(bool canceled) override;

    // -1 keeps the current value or maximum; always emits progress afterwards.
    void setProgress(int value, int maximum);
    // Only the first call has an effect.
    void finish(bool success);
    bool isFinished() const;

    // Body of a failed reply parsed as JSON (null document when it does not parse).
    QJsonDocument dataJson() const;
    // The result's bytes parsed as JSON.
    QJsonDocument resultJson() const;

    // Filled by the network client before it finishes the handle.
    int httpStatus = 0;
    QVariant result;     // body of a successful reply
    QByteArray replyData; // body of a failed reply
    // Of a failed reply: what a box folds out under its text (the network
    // layer's words, the status, the answer); the text is error().
    QString errorDetails;
    // Set by a caller that reports 4xx answers itself.
    bool callerHandlesClientErrors = false;
    // Set by a caller that reports every failed answer itself, in one box.
    bool callerReportsErrors = false;

signals:
    void progress(int value, int maximum);
    void labelChanged(const QString &v);
    void canceled();
    void beforeFinished(bool success);
    void finished(bool success);

private slots:
    void disconnectAll();
    void disconnectAllDev();

private:
    void finishNow(bool success);

    bool m_disconnected = false;
    std::atomic<bool> m_finished{false};
    QPointer<FhAsyncProgress> m_self;
};

// A handle that runs for a given time, reporting the elapsed milliseconds.
// It keeps itself alive until the time has passed or it is canceled.
class FhAsyncProgressTimer : public FhAsyncProgress
{
    Q_OBJECT
public:
    explicit FhAsyncProgressTimer(int durationMs, QObject *parent = nullptr);
    ~FhAsyncProgressTimer() override;

    static FhAsyncProgressSPtr create(int durationMs, const QString &label = QString());

private slots:
    void tick();

private:
    int m_durationMs;
    QDateTime m_startTime;
    QTimer *m_timer = nullptr;
    FhAsyncProgressSPtr m_selfStrong;
};

// Joins several handles: emits finished once each time the last joined
// handle has finished, with false when any of them failed. It does not keep
// the handles alive. A receiver must not call add() from its finished slot.
class FhAsyncProgressSync : public QObject
{
    Q_OBJECT
public:
    explicit FhAsyncProgressSync(QObject *parent = nullptr);
    ~FhAsyncProgressSync() override;

    void add(FhAsyncProgressSPtr handle);

signals:
    void finished(bool success);

private slots:
    void subFinished(bool success);

private:
    QMutex m_mutex;
    QList<FhAsyncProgress *> m_handles;
    bool m_success = true;
};
