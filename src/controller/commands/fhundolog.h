#pragma once
// Diagnostic lines of the project undo commands. Each line is "UndoLog: ",
// the operation's signature, then the command's labelled values, written with
// Qt's debug stream in its default spacing and quoting. Only diagnostics: the
// application drops them unless started with "debug"; nothing reads them back.

#include <QDebug>
#include <QString>

#define FH_UNDO_LOG qDebug() << "UndoLog: " << Q_FUNC_INFO
// For a helper shared by redo and undo: the line names the caller passed in.
#define FH_UNDO_LOG_AS(signature) qDebug() << "UndoLog: " << (signature)

namespace FhUndoLog {
// A node id for a log line; "null" when there is none.
inline QString idOrNull(const QString &id)
{
    return id.isEmpty() ? QStringLiteral("null") : id;
}
} // namespace FhUndoLog
