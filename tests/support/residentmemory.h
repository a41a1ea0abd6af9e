#pragma once
// This process's resident memory, for tests that hold what a step keeps in
// memory to a bound.

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

// Resident memory of this process now, in KiB (0 when unknown).
inline qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}
