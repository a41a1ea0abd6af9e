#include "fhmessagehandlers.h"

#include <QCoreApplication>
#include <QDateTime>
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
    // Runs that share a working folder share the log: every line says its
    // time and process, and goes in one write, so lines of two runs never
    // mix within a line.
    const QByteArray lead = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8() + " ["
                            + QByteArray::number(QCoreApplication::applicationPid()) + "] " + prefix;
    QByteArray text = message.toUtf8();
    text.replace('\n', "\n" + lead);
    // Opened and closed per message, so the log survives a crash up to its last line.
    QFile file(QStringLiteral("./halvora.log"));
    if (file.open(QIODevice::Append | QIODevice::Unbuffered)) {
        file.write(lead + text + '\n');
        file.close();
    }
    if (type == QtFatalMsg)
        std::abort();
}

void installLogFileMessageHandler()
{
    qInstallMessageHandler(logFileMessageHandler);
}
