#pragma once
// FhAsyncProgressTimer: an asynchronous handle that runs for a given time
// (see fhprogress.h).

#include "fhasyncprogress.h"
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

class FhAsyncProgress;
class QTimer;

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
