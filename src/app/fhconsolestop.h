#pragma once
// What a console run says when a stop signal (SIGTERM, SIGINT, SIGHUP and
// every other whose default would end the process) came, by what is on
// disk: a run whose output was committed before the export returned is
// finished whenever the signal came; one stopped before its commit is
// reported as stopped, with the exit status of a process ended by that
// signal.

#include <QString>

#include <vector>

struct FhConsoleStop
{
    bool stopped = false; // the run counts as stopped
    int exitCode = 0;     // only when stopped: 128 + the signal
    QString line;         // what is said on standard error
};

// input: the run's input as said on the console; result: what the batch
// export returned; signal: the first stop signal; repeated: how many came
// after it; why: the export's own line of what became of the output.
FhConsoleStop fhConsoleStop(const QString &input, int result, int signal, const QString &why, int repeated = 0);

// The console's stop signals, caught for as long as the process lives:
// every signal whose default action ends the process (a job engine's TERM,
// Slurm's USR1 before the time limit, a CPU-time limit's XCPU, a closed log
// pipe's PIPE), but for those that say the program itself faulted. The
// first asks every progress sink to stop; the run then puts back what it
// replaced. Job engines send more (timeout signals the child and then its
// group, GNU parallel sends TERM again after 200 ms): any number of stop
// signals after the first are counted, not obeyed, so that the roll-back
// finishes and its line is written. Only SIGKILL ends the run at once, and
// the next run on the folder puts back what it left.
namespace FhConsoleStopSignals {
// The signals caught, by number.
std::vector<int> handled();
// Their names as the help and the README list them.
QString names();
void install();
// The first stop signal, 0 while none came.
int first();
// The stop signals after the first.
int repeated();
} // namespace FhConsoleStopSignals

// "SIGTERM", "SIGUSR1", "SIGRTMIN+3": the signal's name.
QString fhSignalName(int signal);

// What a failed run's line says, from why (every failure of the run, one
// after another, then what became of the output) and the write journal's
// first failure: a run whose journal failed first (a full disk, another
// user's leftover) says that failure, with the system's reason, and what
// became of the output, for every writer after it failed because of it.
// A run where a writer failed first keeps why as it is.
QString fhFirstFailureLine(const QString &why, const QString &journalFailure);

// A failure that is not the export's own (a thread the system refused,
// memory it would not give), then what became of the output as why (the
// export's line) says: the previous output kept, or nothing changed.
QString fhWithOutcome(const QString &failure, const QString &why);

// One console line: control characters that came with a file name or from a
// damaged file's bytes (an atom's name, say) are shown as '?'.
QString fhOneConsoleLine(QString text);
