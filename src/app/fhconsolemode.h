#pragma once
// Console start-up ("--cli"): batch export without any window or display.

// 0 when every export succeeded; 1 when an input could not be exported (one line
// on standard error says which and why), so scripts can tell failure from success.
int runConsoleMode(int argc, char **argv);
