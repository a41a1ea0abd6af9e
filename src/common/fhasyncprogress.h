#pragma once
// FhAsyncProgress: the handle of an asynchronous operation (see fhprogress.h).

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

class FhProgress;
class FhAsyncProgress;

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
    // How it finished (false while it has not).
    bool succeeded() const { return m_succeeded.load(std::memory_order_relaxed); }

    // Body of a failed reply parsed as JSON (null document when it does not parse).
    QJsonDocument dataJson() const;
    // The result's bytes parsed as JSON.
    QJsonDocument resultJson() const;

    // Filled by the network client before it finishes the handle.
    int httpStatus = 0;
    // The QNetworkReply::NetworkError of a failed reply (0: none), so that
    // a caller can tell which kind of failure it was.
    int networkError = 0;
    QVariant result;     // body of a successful reply
    QByteArray replyData; // body of a failed reply
    // Of a failed reply: what a box folds out under its text (the network
    // layer's words, the status, the answer); the text is error().
    QString errorDetails;
    // Set by a caller that reports 4xx answers itself.
    bool callerHandlesClientErrors = false;
    // Set by a caller that reports every failed answer itself, in one box.
    bool callerReportsErrors = false;
    // Set by the network client: false when sending the request again
    // cannot help (a refused size, a refused redirect, an unverified
    // service, an answer of the wrong kind, a busy service's wait spent).
    bool mayRetry = true;

signals:
    void progress(int value, int maximum);
    void labelChanged(const QString &v);
    void canceled();
    void beforeFinished(bool success);
    void finished(bool success);

public:
    // Cuts every listener of the handle at once; a second cut does nothing.
    void disconnectAllDev();

private slots:
    void disconnectAll();

private:
    void finishNow(bool success);

    bool m_disconnected = false;
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_succeeded{false};
    QPointer<FhAsyncProgress> m_self;
};

// Built on it, in its own header.
#include "fhasyncprogresstimer.h"
