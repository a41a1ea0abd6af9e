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

// The progress classes built on it, one header each.
#include "fhasyncprogress.h"
#include "fhasyncprogresssync.h"
