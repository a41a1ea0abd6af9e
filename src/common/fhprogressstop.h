#pragma once
// A stop of the whole process: once asked, every progress sink reports
// cancelled, so that whatever long work is running ends as if its own sink
// had been cancelled (a console run that gets SIGINT, SIGTERM or SIGHUP).
// Asking is safe from a signal handler.

void fhStopAllProgress();
bool fhIsStopRequested();
