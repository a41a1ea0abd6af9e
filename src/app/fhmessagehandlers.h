#pragma once
// The two diagnostic sinks: silence by default, or "./halvora.log" after "--debug".

#include <QtGlobal>

void silentMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);
void logFileMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);
void installLogFileMessageHandler();
