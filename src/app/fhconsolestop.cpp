#include "fhconsolestop.h"

#include "fhbatchexport.h"

#include <csignal>

QString fhOneConsoleLine(QString text)
{
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    return text;
}

const char *fhSignalName(int signal)
{
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

FhConsoleStop fhConsoleStop(const QString &input, int result, int signal, const QString &why)
{
    FhConsoleStop stop;
    // These results come only after the write journal committed: the new
    // output is in place, whatever the signal stopped afterwards.
    if (result == BatchExportOk || result == BatchExportLinkFailed) {
        stop.line = QStringLiteral("halvora: '%1': %2 came after the output was complete; the new output is in place")
                        .arg(fhOneConsoleLine(input), QLatin1String(fhSignalName(signal)));
        return stop;
    }
    stop.stopped = true;
    stop.exitCode = 128 + signal;
    stop.line = QStringLiteral("halvora: '%1' stopped by %2: %3")
                    .arg(fhOneConsoleLine(input), QLatin1String(fhSignalName(signal)),
                         why.isEmpty() ? QStringLiteral("nothing of the output was changed") : fhOneConsoleLine(why));
    return stop;
}
