/*
 * Carries the state of one asynchronous operation and tells its listeners about changes. Label,
 * value and cancel changes go through the FhProgress base and out as signals. finish() and the
 * destructor both end in finishNow(), which sets the atomic flags that isFinished() and
 * succeeded() read.
 */
#include "fhasyncprogress.h"

#include "fhprogress.h"
#include "fhprogressstop.h"
#include "fhplatform.h"
#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QTimer>

FhAsyncProgress::FhAsyncProgress(QObject *parent)
    : FhProgress(parent)
    , m_self(this)
{
    connect(this, &FhAsyncProgress::finished, this, &FhAsyncProgress::disconnectAll);
}

FhAsyncProgress::~FhAsyncProgress()
{
    // Done here because this class's signals can still reach listeners; the QObject base
    // destructor cuts the connections afterwards.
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
    // The old flag was read before the base call, so a repeated cancel or one after the end emits
    // nothing.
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
    // beforeFinished goes out while isFinished() is still false; both flags are stored before
    // finished, so a directly connected receiver reads the final state.
    emit beforeFinished(success);
    m_succeeded.store(success, std::memory_order_relaxed);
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
