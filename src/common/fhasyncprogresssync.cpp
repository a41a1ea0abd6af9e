/*
 * Keeps a list of unfinished handles and emits finished when it runs empty. add() connects each
 * handle to subFinished(), which drops it again; a failure stays in m_success, which nothing here
 * sets back to true.
 */
#include "fhasyncprogresssync.h"

#include "fhprogress.h"
#include "fhprogressstop.h"
#include "fhplatform.h"
#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QTimer>

FhAsyncProgressSync::FhAsyncProgressSync(QObject *parent)
    : QObject(parent)
{
}

void FhAsyncProgressSync::add(FhAsyncProgressSPtr handle)
{
    QMutexLocker lock(&m_mutex);
    if (!handle)
        return;
    if (handle->isFinished()) {
        if (!handle->succeeded())
            m_success = false;
        // Several finished handles added in one turn share one queued check, and an unfinished one
        // added before it runs holds the signal back.
        if (!m_checkQueued) {
            m_checkQueued = true;
            QMetaObject::invokeMethod(this, &FhAsyncProgressSync::finishIfNoneLeft, Qt::QueuedConnection);
        }
        return;
    }
    m_handles.append(handle.data());
    connect(handle.data(), &FhAsyncProgress::finished, this, &FhAsyncProgressSync::subFinished);
}

void FhAsyncProgressSync::finishIfNoneLeft()
{
    QMutexLocker lock(&m_mutex);
    m_checkQueued = false;
    if (m_handles.isEmpty())
        emit finished(m_success);
}

void FhAsyncProgressSync::subFinished(bool success)
{
    if (!success)
        m_success = false;
    auto *handle = qobject_cast<FhAsyncProgress *>(sender());
    if (!handle)
        return;
    QMutexLocker lock(&m_mutex);
    // A handle added twice has two entries and two connections, so each call takes out one.
    m_handles.removeOne(handle);
    if (m_handles.isEmpty())
        emit finished(m_success);
}

FhAsyncProgressSync::~FhAsyncProgressSync() = default;
