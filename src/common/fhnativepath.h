#pragma once
// FhNativePath: the one conversion of a Qt path into the name the system
// knows a file by. On Linux a name is bytes, and Qt's are UTF-8 whatever the
// locale says; a wide string narrowed through the C++ locale (the classic
// one in this program) fails on the first letter outside ASCII. Every call
// that leaves Qt for the file system takes its path from here (a test of
// the source tree checks it).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>

namespace FhNativePath {

// The file's name as the system's calls take it (open, stat, libraries
// that take a char path).
QByteArray bytes(const QString &path);
// The same name for std::filesystem, built from those bytes.
std::filesystem::path path(const QString &path);
// A name the system gave back (a std::filesystem result, an error's path).
QString fromNative(const std::filesystem::path &path);
QString fromBytes(const QByteArray &native);

// True when a name the system gave comes back from Qt as the same bytes
// (valid UTF-8 without a NUL): only such a file can be opened by its name.
bool isRepresentable(const QByteArray &native);
// The name for a message: its UTF-8 as it stands, each byte that is not
// part of a valid sequence as \xNN.
QString escaped(const QByteArray &native);
// The entries of a folder whose names are no such name, escaped, sorted:
// Qt lists them with a replacement letter, under which no file is found.
QStringList unrepresentableNames(const QString &folder);

// Replaces this process with the program of that name in the folder of this
// process's executable (same process id, arguments and environment), that
// folder as the system names it: its bytes never pass through a QString.
// Returns only when that fails: the path tried (empty when the executable
// could not be told) and why.
std::string execBesideThisProgram(const char *name, char *const *argv, std::string &why);

} // namespace FhNativePath
