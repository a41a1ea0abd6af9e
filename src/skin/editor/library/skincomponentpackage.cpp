/*
 * Reads and writes component packages: zip archives holding a skin document, a preview picture and
 * an info document with title, author and version. The read functions open the archive afresh on
 * each call and answer damaged or absent content with an empty value or "0". Functions that change
 * a package load the archive into memory, set single entries and write it back under the same
 * path, so the entries they do not set are carried along. Only replaceContent also updates a
 * record; after writeInfoItem and replacePreview the caller's record still holds the old values.
 */
#include "skincomponentpackage.h"

#include "fhxmlreading.h"
#include "fhxmlwriting.h"
#include "hlvpanoramaprojectfile.h"
#include "skinziparchive.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSysInfo>

namespace SkinComponentPackage {

namespace {

using namespace SkinLibraryTexts;

// Placed before a newly built info document, which has no declaration node of its own.
const QString xmlDeclaration = QStringLiteral("<?xml version='1.0' encoding='utf-8'?>\n");

// A null image cannot be saved and yields empty bytes; read turns such an entry back into a null
// image.
QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Sets an entry's data, appending the entry when it is missing.
void setEntry(SkinZipArchive &archive, const QString &name, const QByteArray &data)
{
    // Replacing the data in place keeps the entry's position in the archive and avoids two entries
    // of one name.
    const int i = archive.indexOf(name);
    if (i < 0)
        archive.addFile(data, name);
    else
        archive.entries[i]->data = data;
}

bool readArchive(SkinZipArchive &archive, const QString &file)
{
    // A damaged entry drops only that entry; the rest is still usable.
    return archive.read(file) != SkinZipArchive::OpenFailed;
}

QByteArray documentBytes(const SkinZipArchive &archive)
{
    // The current entry name wins when both are present. That happens once replaceContent has
    // updated a package with the old name: it adds the new entry and leaves the old one beside it.
    if (archive.indexOf(QLatin1String(componentXmlEntry)) >= 0)
        return archive.data(QLatin1String(componentXmlEntry));
    return archive.data(QLatin1String(oldComponentXmlEntry));
}

} // namespace

// Gives null only when the archive cannot be opened or has no info entry. An info document that
// does not parse still yields a record with its category, path and preview, so such a package
// remains visible. The caller owns the record.
SkinWidget *read(const QFileInfo &file, const QString &category)
{
    SkinZipArchive archive;
    if (!readArchive(archive, file.canonicalFilePath()) || archive.indexOf(QLatin1String(infoEntry)) < 0)
        return nullptr;
    auto *w = new SkinWidget;
    // One empty tag is also what splitting an empty tags element gives, so a package without that
    // element looks the same as one with it left blank.
    w->tags = QStringList{QString()};
    QDomDocument info;
    if (FhXmlReading::parse(info, archive.data(QLatin1String(infoEntry)))) {
        // Order does not matter and unknown elements are passed over. When an element is repeated,
        // the last one wins; the text "round|dark" gives two tags.
        for (QDomElement e = info.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const QString name = e.tagName();
            if (name == QLatin1String("title"))
                w->title = e.text();
            else if (name == QLatin1String("author"))
                w->author = e.text();
            else if (name == QLatin1String("copyright"))
                w->copyright = e.text();
            else if (name == QLatin1String("description"))
                w->description = e.text();
            else if (name == QLatin1String("tags"))
                w->tags = e.text().split(QLatin1Char('|'));
            else if (name == QLatin1String("version"))
                w->version = e.text();
        }
    }
    w->category = category;
    w->filePath = file.absoluteFilePath();
    // This reflects the file's permissions alone; the library sets the flag as well for packages
    // in built-in categories.
    w->readOnly = !file.isWritable();
    if (archive.indexOf(QLatin1String(previewEntry)) >= 0)
        w->preview = QImage::fromData(archive.data(QLatin1String(previewEntry)));
    const QByteArray xml = documentBytes(archive);
    // A refused document is reset to null, so isNull can tell later that there is nothing usable.
    if (!xml.isEmpty() && !FhXmlReading::parse(w->skinDocument, xml))
        w->skinDocument = QDomDocument();
    // The text is kept only together with a parsed document. componentContent depends on this
    // pairing when it parses a large document again from the text.
    if (!w->skinDocument.isNull())
        w->skinXml = xml;
    return w;
}

namespace {

QString versionOf(const SkinZipArchive &archive)
{
    QDomDocument info;
    if (!FhXmlReading::parse(info, archive.data(QLatin1String(infoEntry))))
        return QStringLiteral("0");
    // "0" remains when there is no version element. With several, the last one counts, as in read.
    QString version = QStringLiteral("0");
    for (QDomElement e = info.documentElement().firstChildElement(QStringLiteral("version")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("version")))
        version = e.text();
    return version;
}

QDomDocument skinOf(const SkinZipArchive &archive, QString *error = nullptr)
{
    QDomDocument document;
    const QByteArray xml = documentBytes(archive);
    // A package without document text returns a null document and leaves `error` untouched; the
    // error text is set only when parsing refused the document.
    if (xml.isEmpty())
        return QDomDocument();
    if (FhXmlReadError read; !FhXmlReading::parse(document, xml, &read)) {
        if (error)
            *error = FhXmlReading::errorLine(read);
        return QDomDocument();
    }
    return document;
}

} // namespace

QString version(const QString &file)
{
    SkinZipArchive archive;
    if (!readArchive(archive, file))
        return QStringLiteral("0");
    return versionOf(archive);
}

QDomDocument skinXml(const QString &file)
{
    SkinZipArchive archive;
    if (!readArchive(archive, file))
        return QDomDocument();
    return skinOf(archive);
}

Content content(const QString &file, ContentReader *reader)
{
    SkinZipArchive archive;
    if (!readArchive(archive, file))
        return Content();
    // Version and document come from the same opened archive, so they cannot belong to two
    // different states of the file.
    return contentOf(versionOf(archive), documentBytes(archive), reader);
}

Content contentOf(const QString &version, const QByteArray &xml, ContentReader *reader)
{
    Content read;
    read.version = version;
    if (xml.isEmpty())
        return read;
    FhXmlParts document;
    // The reader gets the version before parsing starts, so it is known by the time the reader is
    // used.
    if (reader)
        reader->version = read.version;
    if (FhXmlReadError why; !FhXmlReading::parseInParts(document, xml, &why, FhXmlReading::defaultPartBytes, reader)) {
        // After a refused document the version is still returned, with the reason in `error` and
        // `skin` left null.
        read.error = FhXmlReading::errorLine(why);
        return read;
    }
    // The document comes back divided, with the frame in `skin` and the rest in `parts`; a caller
    // that looks at `skin` alone may miss nodes.
    read.skin = document.frame;
    read.parts = document.parts;
    return read;
}

// An unreadable archive, a missing or broken info entry and an absent title all give an empty
// string, so callers cannot tell these cases apart. The last title element counts, which matches
// what read stores.
QString title(const QString &file)
{
    SkinZipArchive archive;
    if (!readArchive(archive, file) || archive.indexOf(QLatin1String(infoEntry)) < 0)
        return QString();
    QDomDocument info;
    if (!FhXmlReading::parse(info, archive.data(QLatin1String(infoEntry))))
        return QString();
    QString title;
    for (QDomElement e = info.documentElement().firstChildElement(QStringLiteral("title")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("title")))
        title = e.text();
    return title;
}

QString newPackageFileName(const QDir &folder, const QString &title)
{
    static const QRegularExpression notAllowed(QStringLiteral("[^A-Za-z0-9\\-. _]"));
    // Slashes and other characters outside the set are dropped: "Speed/Alt" becomes "SpeedAlt". A
    // title written wholly in another script leaves nothing, and "component" takes its place.
    QString base = QString(title).remove(notAllowed);
    if (base.isEmpty())
        base = QStringLiteral("component");
    QString name = base + QLatin1Char('.') + QLatin1String(HlvProjectFile::skinComponentSuffix);
    // Counts up until the name is free in the folder: with "SpeedAlt" taken the next try is
    // "SpeedAlt-1", then "SpeedAlt-2".
    for (int n = 1; folder.exists(name); ++n)
        name = QStringLiteral("%1-%2.").arg(base).arg(n) + QLatin1String(HlvProjectFile::skinComponentSuffix);
    return name;
}

QString movedPackageFileName(const QDir &folder, const QString &fileName)
{
    // baseName ends at the first dot, so a clash on a name beginning "Dial.v2." continues with
    // "Dial-1". A free name is returned unchanged, and the number is applied only on a clash.
    const QString base = QFileInfo(fileName).baseName();
    QString name = fileName;
    for (int n = 1; folder.exists(name); ++n)
        name = QStringLiteral("%1-%2.").arg(base).arg(n) + QLatin1String(HlvProjectFile::skinComponentSuffix);
    return name;
}

// USER is asked first and USERNAME only when it is unset or empty. With neither, the author is an
// empty string.
QString currentAuthor()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME");
    return name;
}

QString softwareVersionText()
{
    return QCoreApplication::applicationVersion() + QLatin1Char(' ')
           + QCoreApplication::translate("DialogSkinWidgets", "64bit");
}

QString osVersionText()
{
    return QSysInfo::prettyProductName();
}

QByteArray newInfoXml(const QString &title, const QString &author)
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("componentinfo"));
    document.appendChild(root);
    auto item = [&](const char *name, const QString &text) {
        QDomElement e = document.createElement(QLatin1String(name));
        e.appendChild(document.createTextNode(text));
        root.appendChild(e);
    };
    item("title", title);
    item("author", author);
    item("version", QLatin1String(currentVersion));
    item("softwareversion", softwareVersionText());
    item("osversion", osVersionText());
    return xmlDeclaration.toUtf8() + FhXmlWriting::toUtf8(document, 2);
}

bool create(const QString &path, const QString &title, const QString &author, const QByteArray &skinXml,
            const QImage &preview, QString *why)
{
    SkinZipArchive archive;
    archive.addFile(skinXml, QLatin1String(componentXmlEntry));
    archive.addFile(pngBytes(preview), QLatin1String(previewEntry));
    archive.addFile(newInfoXml(title, author), QLatin1String(infoEntry));
    const int written = archive.write(path);
    // The text is copied after a success too, so the return value and not `why` tells whether the
    // package was written.
    if (why)
        *why = archive.writeError();
    return written == SkinZipArchive::Ok;
}

void writeUpdateInfoItem(QDomDocument &infoXml, const QString &item, const QString &itemText)
{
    QDomElement root = infoXml.documentElement();
    // elementsByTagName searches all levels below the root, whereas firstChildElement looks at
    // direct children only. A name found only deeper down therefore gives a null element here and
    // needs a new one.
    if (!root.elementsByTagName(item).isEmpty()) {
        QDomElement e = root.firstChildElement(item);
        if (e.isNull()) {
            // Only deeper elements of that name: the item itself is missing.
            e = infoXml.createElement(item);
            root.appendChild(e);
        }
        // An element such as <version/> has no text node to change, so it gets one; otherwise the
        // existing first node takes the new text.
        if (e.hasChildNodes())
            e.firstChild().setNodeValue(itemText);
        else
            e.appendChild(infoXml.createTextNode(itemText));
        return;
    }
    QDomElement e = infoXml.createElement(item);
    e.appendChild(infoXml.createTextNode(itemText));
    root.appendChild(e);
}

// The archive is written before the record is touched, so after a failed write the record still
// describes the earlier content. Title, author and path are not changed.
bool replaceContent(SkinWidget *widget, const QByteArray &skinXml, const QImage &preview, QString *why)
{
    if (!widget || !QFileInfo::exists(widget->filePath))
        return false;
    SkinZipArchive archive;
    if (!readArchive(archive, widget->filePath))
        return false;
    setEntry(archive, QLatin1String(previewEntry), pngBytes(preview));
    setEntry(archive, QLatin1String(componentXmlEntry), skinXml);
    bool hasInfo = false;
    if (archive.indexOf(QLatin1String(infoEntry)) >= 0) {
        QDomDocument info;
        // An info document that does not parse is written back as it was, and only the preview and
        // the skin document change.
        if (FhXmlReading::parse(info, archive.data(QLatin1String(infoEntry)))) {
            writeUpdateInfoItem(info, QStringLiteral("version"), QLatin1String(currentVersion));
            writeUpdateInfoItem(info, QStringLiteral("softwareversion"), softwareVersionText());
            writeUpdateInfoItem(info, QStringLiteral("osversion"), osVersionText());
            setEntry(archive, QLatin1String(infoEntry), FhXmlWriting::toUtf8(info, 1));
            hasInfo = true;
        }
    }
    const int written = archive.write(widget->filePath);
    if (why)
        *why = archive.writeError();
    if (written != SkinZipArchive::Ok)
        return false;
    // The record's version follows the file: it moves only when the info entry was really
    // rewritten.
    if (hasInfo)
        widget->version = QLatin1String(currentVersion);
    QDomDocument document;
    // Keeps the same rule as read: document and text are set together or are both empty. The
    // package was already written, so a document that does not parse still counts as a success.
    if (FhXmlReading::parse(document, skinXml)) {
        widget->skinDocument = document;
        widget->skinXml = skinXml;
    } else {
        widget->skinDocument = QDomDocument();
        widget->skinXml.clear();
    }
    widget->preview = preview;
    return true;
}

// Needs an info entry that parses and does not create one. The item itself may be missing and is
// then added.
bool writeInfoItem(const QString &file, const QString &item, const QString &itemText)
{
    SkinZipArchive archive;
    if (!readArchive(archive, file) || archive.indexOf(QLatin1String(infoEntry)) < 0)
        return false;
    QDomDocument info;
    if (!FhXmlReading::parse(info, archive.data(QLatin1String(infoEntry))))
        return false;
    writeUpdateInfoItem(info, item, itemText);
    setEntry(archive, QLatin1String(infoEntry), FhXmlWriting::toUtf8(info, 1));
    return archive.write(file) == SkinZipArchive::Ok;
}

bool replacePreview(const QString &file, const QImage &image)
{
    SkinZipArchive archive;
    if (!readArchive(archive, file))
        return false;
    // A package without a preview entry gains one here, so the same call serves for adding and for
    // replacing.
    setEntry(archive, QLatin1String(previewEntry), pngBytes(image));
    return archive.write(file) == SkinZipArchive::Ok;
}

} // namespace SkinComponentPackage
