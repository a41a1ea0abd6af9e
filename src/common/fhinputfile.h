#pragma once
// FhInputFile: the one check every reader of an input (photo, floor plan,
// skin, sound, media, movie, template, project, include, catalogue, certificate)
// makes before it opens the file. A named pipe holds its opener until
// something writes to it and a device never ends, so a path that exists and
// is neither a regular file nor a folder is refused by its kind, before
// anything opens it; a file larger than its kind may be is refused by its
// size, and a whole read stops at that size should the file grow meanwhile.

#include <QByteArray>
#include <QString>

namespace FhInputFile {

// What a reader takes the file for; each kind has its own size cap.
enum class Kind {
    Text, // an include, a translation catalogue, a template, a script
    Certificate, // a certificate or private key
    Project, // a project or configuration document
    Skin, // a skin package, read whole
    Package, // a member put into a package, read whole
    Image, // a photo, floor plan, mask, patch or skin image
    Media, // a sound or video, copied in blocks
    Movie, // a QuickTime VR movie, read whole to find its panorama
};

// The largest file of this kind a reader takes, in bytes.
qint64 sizeCap(Kind kind);

// Empty for a regular file, a folder and a missing path, which readers name
// in their own words; otherwise what the path is, as a clause that follows
// "can't be opened: " ("it is a named pipe, not a regular file").
QString refusal(const QString &path);

// As refusal(path), and a folder ("it is a folder, not a file") and a file
// larger than the kind's cap are refused too. Empty for a regular file
// within the cap and for a missing path.
QString refusal(const QString &path, Kind kind);

// Whether the path may be opened as an input file: refusal(path) is empty.
inline bool mayOpen(const QString &path)
{
    return refusal(path).isEmpty();
}

// Reads the file whole after refusal(path, kind). False with the clause in
// *why (when given) when it is refused, missing or unreadable, or grew past
// the cap while being read.
bool read(const QString &path, Kind kind, QByteArray *bytes, QString *why = nullptr);

// "File '<path>' can't be opened: <why>", for a reader with no words of its own.
QString sentence(const QString &path, const QString &why);

} // namespace FhInputFile
