#pragma once
// The first error of a codec's read or write while parallel jobs may report
// more: every report goes to the debug log under the codec's prefix, only the
// first one is kept for the caller. Safe to use from any thread.

#include <QMutex>
#include <QString>

class FhFirstError
{
public:
    // logPrefix: a string literal such as "TIFF:", printed before each report.
    explicit FhFirstError(const char *logPrefix) : m_logPrefix(logPrefix) {}
    FhFirstError(const FhFirstError &) = delete;
    FhFirstError &operator=(const FhFirstError &) = delete;

    // Empty when nothing was reported since the last clear().
    QString text() const;
    void report(const QString &text);
    void clear();

private:
    const char *const m_logPrefix;
    mutable QMutex m_mutex;
    QString m_text;
};
