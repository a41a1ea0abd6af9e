/*
 * Keeps the first non-empty text reported until it is cleared; one mutex guards reading, storing
 * and clearing it.
 */
#include "fhfirsterror.h"

#include <QDebug>

QString FhFirstError::text() const
{
    QMutexLocker locker(&m_mutex);
    return m_text;
}

void FhFirstError::report(const QString &text)
{
    qDebug().noquote() << m_logPrefix << text;
    QMutexLocker locker(&m_mutex);
    if (m_text.isEmpty())
        m_text = text;
}

void FhFirstError::clear()
{
    QMutexLocker locker(&m_mutex);
    m_text.clear();
}
