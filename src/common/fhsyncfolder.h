#pragma once
// syncFolder copies a folder tree into another folder, copying only files
// that are missing there, older than the source, or of a different size.
// Files of the built-in resources (":/...") count as dated at the program's
// build time, so installing the built-in skins and templates again rewrites
// only what changed. A target file that is newer than its source but of a
// different size (a user's edited copy of a built-in skin, say) is replaced
// too, as updates rely on, but first kept beside it as "<name>.bak".

#include <QDateTime>
#include <QDir>
#include <QStringList>

// Returns the ".bak" copies it made, with "/" separators; the target files
// that could not be copied go to failedCopies when it is given, and the
// system's reason for the first to firstReason ("No space left on device").
// Every file it replaces or removes is told to the active write journal
// first. A stop of the process (fhIsStopRequested) ends it between two
// files: the rest is left for the next sync.
QStringList syncFolder(const QDir &source, const QDir &target, QStringList *failedCopies = nullptr,
                       QString *firstReason = nullptr);

// The build date and time of the program, local time; what resource files are dated by.
QDateTime programBuildDateTime();
// The same from the compiler's texts ("Nov 15 2023" or "Nov  5 2023", "HH:mm:ss").
QDateTime buildDateTimeFromTexts(const QString &date, const QString &time);
