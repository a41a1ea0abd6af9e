#pragma once
// A stop of the whole process: once asked, every progress sink reports
// cancelled, so that whatever long work is running ends as if its own sink
// had been cancelled (a console run that gets SIGINT, SIGTERM or SIGHUP).
// Asking is safe from a signal handler.

#include <QString>

void fhStopAllProgress();
bool fhIsStopRequested();

// What a run could not get to go on (a thread the system refused, memory),
// as a clause of its failure. Where such a lack stops the process's work
// (the console: fhSetLackStopsWork), noting it stops every progress sink as
// a stop does, and the run then fails with the first lack as its reason.
// Elsewhere (the window) each caller goes on with what it got.
void fhNoteLack(const QString &reason);
// The first lack noted, empty while none was.
QString fhFirstLack();
void fhSetLackStopsWork(bool stops);
bool fhLackStopsWork();
