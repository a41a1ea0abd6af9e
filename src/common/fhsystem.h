#pragma once
// Thin wrappers around operating-system services, so that the rest of the
// program stays free of platform calls. keepAwake() lives with the progress
// sinks (fhprogress.h).

#include <QDir>
#include <QString>

// The user's roaming application-data folder, with "/" separators. Without
// one (no usable home), "/dev/null": nothing is below it and nothing can be
// made there, so that no caller makes its folders in the working folder.
QDir appDataFolder();
bool hasAppDataFolder();
// Whether the user has a folder for settings (XDG_CONFIG_HOME, or a usable
// home); without one nothing may be stored.
bool hasUserConfigFolder();
// The folder installed for the setting named settingKey, else <folder> in the
// program's vendor folder of the application data, made when missing (the
// application-data folder alone when the platform has none).
QDir settingOrVendorDataFolder(const QString &settingKey, const QString &folder);
// QThread's ideal thread count, at least 1, fixed at the first call.
int idealThreadCount();
// Whether the process may map bytes more of address space now (a limit
// such as ulimit -v leaves room for them); true where it cannot be told.
bool addressSpaceAvailable(size_t bytes);
// Total physical memory of the machine in bytes.
quint64 totalPhysicalMemory();
// Hands the memory the C library keeps after frees (in the arenas of threads
// that allocated it) back to the system; nothing where the library has no
// such call.
void giveFreedMemoryBack();
// Blocks the calling thread; zero or negative values return at once.
void sleepMs(int milliseconds);
// Removes a folder and everything in it. Symbolic links are removed as links
// and never followed. Stops at the first entry it cannot remove.
bool removeDirectory(const QString &path);
// Two names of one file: through links where both are there, else by their
// written paths made absolute; an empty name names none.
bool isSameFile(const QString &a, const QString &b);
// Reveals a file in the file manager (its folder is opened), or opens a folder.
void showInExplorer(const QString &path);
// The installed FFmpeg executable (the setting "ffmpeg/executable") is a file that can be run.
bool ffmpegAvailable();
