#include "fhwritefailure.h"

#include "fhsavefile.h"

#include <QFileInfo>
#include <QTemporaryFile>

QString FhWriteFailure::reason(const QString &folder)
{
    QString existing = QFileInfo(folder).absoluteFilePath();
    while (!QFileInfo::exists(existing) && existing != QFileInfo(existing).absolutePath())
        existing = QFileInfo(existing).absolutePath();
    QTemporaryFile probe(existing + QStringLiteral("/.halvora-probe-XXXXXX"));
    if (!probe.open())
        return probe.errorString();
    // A full disk still makes an empty file; one byte finds it.
    if (probe.write("x", 1) != 1 || !probe.flush())
        return probe.errorString();
    return QString();
}

QString FhWriteFailure::joined(const QString &text, const QString &reason)
{
    return reason.isEmpty() ? text : text + QStringLiteral(": ") + reason;
}

QString FhWriteFailure::withReason(const QString &text, const QString &filePath)
{
    // A folder that takes a probe may still refuse the file (a file-size
    // limit): then the write's own reason says why.
    const QString folderReason = reason(QFileInfo(filePath).absolutePath());
    return joined(text, folderReason.isEmpty() ? fhWriteFailureOf(filePath) : folderReason);
}
