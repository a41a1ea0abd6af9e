#pragma once
// FhAsyncProgressSync: joins several asynchronous handles (see fhprogress.h).

#include "fhprogress.h"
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

// Joins several handles: emits finished once each time the last joined
// handle has finished, with false when any of them failed. A handle that
// finished before it was joined (inside the call that returned it) counts at
// once; when nothing else is outstanding the join then ends in the next turn
// of the event loop, so a receiver connected after add() still hears it. It
// does not keep the handles alive. A receiver must not call add() from its
// finished slot.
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
    void finishIfNoneLeft();

private:
    QMutex m_mutex;
    QList<FhAsyncProgress *> m_handles;
    bool m_success = true;
    bool m_checkQueued = false;
};
