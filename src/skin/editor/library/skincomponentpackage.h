#pragma once
// The skin component package (".fhskc"): a ZIP archive holding the
// component's skin document ("component.xml", "component.fhsk" in older
// packages), its picture ("preview.png") and its information ("info.xml",
// root "componentinfo"). Reading one into a record, writing a new one,
// replacing its content, one information item or its picture. No widgets.

#include "fhxmlreading.h"
#include "skinlibraryitems.h"

#include <QByteArray>
#include <QDir>
#include <QDomDocument>
#include <QImage>
#include <QString>

namespace SkinComponentPackage {

// A record of the package, or null when it holds no "info.xml" (or cannot
// be read). The caller owns the record.
SkinWidget *read(const QFileInfo &file, const QString &category);

// The "version" item, "0" when the package or the item is missing.
QString version(const QString &file);
// The package's skin document; empty when it holds neither entry.
QDomDocument skinXml(const QString &file);
// Both from one read of the package, for one that is inserted.
struct Content
{
    QString version = QStringLiteral("0");
    // The document; for a large one, whose elements are read in parts,
    // without them: they are then the child nodes of the parts' roots, part
    // after part, and belong where FhXmlParts says (the root's first child,
    // or the innermost of a chain of single containers in it), as the
    // reader is told before the first part.
    QDomDocument skin;
    QList<QDomDocument> parts;
    // Why the skin document was refused by the reader (nested too deeply,
    // declaring entities, no XML); empty when read or absent.
    QString error;
};
// Reads a large package's elements while the later parts of its document
// are still being parsed; told the package's version before the first part.
class ContentReader : public FhXmlPartReader
{
public:
    QString version = QStringLiteral("0");
};
// With a reader, a large document's parts are handed to it as they are
// parsed (FhXmlReading::parseInParts): when the content has parts, the
// reader took them all; otherwise what it took is to be dropped.
Content content(const QString &file, ContentReader *reader = nullptr);
// The same from a package's version and document text.
Content contentOf(const QString &version, const QByteArray &xml, ContentReader *reader = nullptr);
// The "title" item (the last one when several are present); empty when
// the package or the item is missing.
QString title(const QString &file);

// The file name a new package of this title gets in the folder: the title
// without characters outside [A-Za-z0-9-. _] ("component" when nothing is
// left), then "-1", "-2", ... until the name is free.
QString newPackageFileName(const QDir &folder, const QString &title);
// The name a file keeps when it moves into the folder: its own, or
// "<base>-<n>.fhskc" when that is taken.
QString movedPackageFileName(const QDir &folder, const QString &fileName);

// The items of a new "info.xml", serialised.
QByteArray newInfoXml(const QString &title, const QString &author);
// The author a new package records: the account name of the user.
QString currentAuthor();
// "<application version> 64bit" and the operating system's product name.
QString softwareVersionText();
QString osVersionText();

// Writes a new package; true on success.
// A package larger than a skin archive may be is refused before it is
// written, the reason in *why (when given).
bool create(const QString &path, const QString &title, const QString &author, const QByteArray &skinXml,
            const QImage &preview, QString *why = nullptr);
// Replaces the document and the picture of the record's package and sets its
// version to "3"; on success the record takes the new document, picture and
// version. False, with the record unchanged, when the file is missing or
// cannot be written.
bool replaceContent(SkinWidget *widget, const QByteArray &skinXml, const QImage &preview, QString *why = nullptr);
// Sets one item of a parsed "info.xml": the first direct child of that name
// takes the text, or a new element is appended to the root.
void writeUpdateInfoItem(QDomDocument &infoXml, const QString &item, const QString &itemText);
// Writes one item into the package's "info.xml"; false when the package or
// its "info.xml" is missing or the write failed.
bool writeInfoItem(const QString &file, const QString &item, const QString &itemText);
// Replaces "preview.png" by the picture of the image file; false when the
// write failed.
bool replacePreview(const QString &file, const QImage &image);

} // namespace SkinComponentPackage
