#pragma once
// What a console run says when a stop signal (SIGINT, SIGTERM, SIGHUP)
// came, by what is on disk: a run whose output was committed before the
// export returned is finished whenever the signal came; one stopped before
// its commit is reported as stopped, with the exit status of a process
// ended by that signal.

#include <QString>

struct FhConsoleStop
{
    bool stopped = false; // the run counts as stopped
    int exitCode = 0;     // only when stopped: 128 + the signal
    QString line;         // what is said on standard error
};

// input: the run's input as said on the console; result: what the batch
// export returned; why: its own line of what became of the output.
FhConsoleStop fhConsoleStop(const QString &input, int result, int signal, const QString &why);

// "SIGINT", "SIGTERM", "SIGHUP", else "a signal".
const char *fhSignalName(int signal);

// One console line: control characters that came with a file name or from a
// damaged file's bytes (an atom's name, say) are shown as '?'.
QString fhOneConsoleLine(QString text);
