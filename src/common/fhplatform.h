#pragma once
// The platform layer of the shared services: the few calls that differ per
// operating system, behind one set of functions. Only the common library
// includes this header; everyone else uses fhsystem.h and keepAwake().

#include <QString>
#include <QtGlobal>
#include <atomic>
#include "fhkeepawakethrottle.h"

namespace FhPlatform {
// One-shot reset of the system's idle timer; does nothing where the system
// offers no such request.
void requestSystemAwake();
// Number of requests passed to the system so far (diagnostics and tests).
int systemAwakeRequests();

// The user's roaming application-data folder; empty when the system has none
// (no usable home).
QString applicationDataPath();
// Whether the user has a folder for settings: one that is named (XDG) or
// below a usable home.
bool hasUserConfigFolder();
// Total physical memory in bytes; 0 when the system does not tell.
quint64 physicalMemory();
// Shows a folder in the file manager.
void openFolder(const QString &folder);

// The thread count to use for what the system reports: never below 1, and
// no more than the limit on open files carries.
int usableThreadCount(int reported);
// What the process holds open besides its worker threads (standard streams,
// the main thread's dispatcher, the input, the journal's lock and list, the
// file being written), and what each worker thread holds.
inline constexpr int descriptorsOfTheProcess = 12;
inline constexpr int descriptorsPerThread = 3;
} // namespace FhPlatform
