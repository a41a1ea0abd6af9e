#pragma once
// Entry names, document header, setting keys and message texts of skin
// files, in one place so that writers, readers and messages agree.

#include <QString>
#include <QStringList>

namespace SkinFileTexts {

// Archive entries of a skin file ("%1" is an element's file base name).
inline constexpr char documentEntry[] = "skin.xml";
inline constexpr char documentHeader[] = "<?xml version='1.0' encoding='utf-8'?>\n";
inline constexpr char imageEntry[] = "%1.%2";        // base name, format
inline constexpr char overImageEntry[] = "%1__o.%2";
inline constexpr char activeImageEntry[] = "%1__a.%2";
inline constexpr char svgEntry[] = "%1.svg";
inline constexpr char overSvgEntry[] = "%1__o.svg";
inline constexpr char activeSvgEntry[] = "%1__a.svg";
inline constexpr char lottieEntry[] = "%1.json";
inline constexpr char localFileEntry[] = "__cb_%1.%2"; // entries so far, suffix
inline constexpr char soundEntry[] = "snd_%1.mp3";     // position in the sound list

// The root element of a new document and the version every writer writes.
inline constexpr char documentRoot[] = "skin";
inline constexpr int documentVersion = 4;

// The components folder's fallback in the vendor folder of the application
// data, when no folder is chosen (the skin folders are the project's:
// projectSkinDir()).
inline constexpr char componentsFolder[] = "SkinComponents";

// Translated message texts of the skin reader.
QString loadingSkinTitle();
QString parseError(const QString &message, int line, int column);
// A document refused for its shape (nesting, entities): the message names its line.
QString shapeError(const QString &message);
QString swfRemoved();
QString olderMapSettings();
QString unsafeFileName(const QString &name);
// An archive that is damaged or crafted, naming the file and the first fault.
QString archiveError(const QString &path, const QString &why);
// A skin the writer refused, as its reader would refuse it, naming the file.
QString notWritten(const QString &path, const QString &why);
// Why a document nested deeper than the reader takes is refused.
QString nestedTooDeeply(int depth, int cap);
// Files that hold no readable skin document, each naming the file.
QString cannotOpen(const QString &path);
QString missing(const QString &path);
QString notAnArchive(const QString &path);
QString noDocument(const QString &path);
QString cutOff(const QString &path);
// A parse or shape message of the document, prefixed with the file.
QString documentError(const QString &path, const QString &fault);
// Elements whose kind this version does not know, kept as they are.
QString unknownKinds(const QString &path, const QStringList &kinds);

} // namespace SkinFileTexts
