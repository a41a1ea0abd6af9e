#pragma once
// FhStoredName: a file name as a project, a template or a skin stores it, and
// as it is read back. Stored names separate their folders with '/' on every
// platform; files written by older versions (and some windows of this one)
// hold '\', which reads the same. Every file field that stores a name takes
// it from of(), and every name read is resolved through read().

#include <QString>

namespace FhStoredName {

// The name as it is stored: '/' between its folders. A URL is left as it is.
QString of(const QString &path);
// A stored name as a path of this system, whatever separators it was
// stored with.
QString read(const QString &stored);
// Whether two stored names name the same file as stored.
bool same(const QString &a, const QString &b);

} // namespace FhStoredName
