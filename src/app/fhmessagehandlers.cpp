#include "fhmessagehandlers.h"

#include <QFile>
#include <QString>
#include <cstdlib>

void silentMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type == QtFatalMsg)
        std::abort();
}

void logFileMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    const char *prefix = "Debug: ";
    switch (type) {
    case QtDebugMsg: prefix = "Debug: "; break;
    case QtWarningMsg: prefix = "Warning: "; break;
    case QtCriticalMsg: prefix = "Critical: "; break;
    case QtFatalMsg: prefix = "Fatal: "; break;
    case QtInfoMsg: prefix = "Info: "; break;
    }
    // Opened and closed per message, so the log survives a crash up to its last line.
    QFile file(QStringLiteral("./halvora.log"));
    if (file.open(QIODevice::Append | QIODevice::Text)) {
        file.write(prefix);
        file.write(message.toUtf8());
        file.write("\n");
        file.close();
    }
    if (type == QtFatalMsg)
        std::abort();
}

void installLogFileMessageHandler()
{
    qInstallMessageHandler(logFileMessageHandler);
}
