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
    Text, // an include, a page template, a script
    Catalogue, // a translation catalogue or template
    Certificate, // a certificate or private key
    Project, // a project or configuration document
    Skin, // a skin package, read whole
    Package, // a member put into a package, read whole
    Image, // a photo, floor plan, mask, patch or skin image
    Media, // a sound or video, copied in blocks
    Movie, // a QuickTime VR movie, read whole to find its panorama
};

// The largest legitimate file of each kind the program writes, from which
// its cap follows (the caps hold them with room to spare).
// A project: as many nodes as an open project's memory allows (it takes up
// to 17 times its size), 15,000 of 8 KiB of XML each (hotspots, texts,
// outputs).
inline constexpr qint64 LargestProjectNodes = 15000;
inline constexpr qint64 LargestNodeXml = 8 * 1024;
// A translation template: 200,000 texts (the titles and descriptions of
// 100,000 nodes, or a skin of 200,000 texts) of 512 bytes each with their
// context; a catalogue translated from it holds every text twice.
inline constexpr qint64 LargestCatalogueTexts = 200000;
inline constexpr qint64 LargestCatalogueText = 512;
// A packaged file is read whole: the largest the program writes is the JPEG
// of a 2 gigapixel panorama at about half a byte a pixel.
inline constexpr qint64 LargestPackagedPixels = qint64(2000) * 1000 * 1000;
inline constexpr qint64 LargestPackagedFile = LargestPackagedPixels / 2;

// The largest file of this kind a reader takes, in bytes.
qint64 sizeCap(Kind kind);

// Empty when a file of this many bytes is within the kind's cap; otherwise
// why a writer does not write it, as a clause ("it would be 1.1 GB, more
// than the 1.0 GB a project file may be"), in the words the reader uses.
QString writeRefusal(qint64 bytes, Kind kind);

// Sets the cap of a kind while it lives, for tests: the largest file of a
// kind and the one past it can then be written small. Not for the program.
class ScopedSizeCap
{
public:
    ScopedSizeCap(Kind kind, qint64 bytes);
    ~ScopedSizeCap();
    ScopedSizeCap(const ScopedSizeCap &) = delete;
    ScopedSizeCap &operator=(const ScopedSizeCap &) = delete;

private:
    Kind m_kind;
    qint64 m_before;
};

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
