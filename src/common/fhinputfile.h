#pragma once
// FhInputFile: the one check every reader of an input (photo, floor plan,
// skin, sound, media, template, project) makes before it opens the file. A
// named pipe holds its opener until something writes to it and a device
// never ends, so a path that exists and is neither a regular file nor a
// folder is refused by its kind, before anything opens it.

#include <QString>

namespace FhInputFile {

// Empty for a regular file, a folder and a missing path, which readers name
// in their own words; otherwise what the path is, as a clause that follows
// "can't be opened: " ("it is a named pipe, not a regular file").
QString refusal(const QString &path);

// Whether the path may be opened as an input file: refusal(path) is empty.
inline bool mayOpen(const QString &path)
{
    return refusal(path).isEmpty();
}

} // namespace FhInputFile
