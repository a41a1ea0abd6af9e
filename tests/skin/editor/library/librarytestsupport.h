/*
 * Builds small component packages, pictures and Lottie stubs on disk and reads single entries back
 * out of a package. Library ties the helpers together: its constructor points the components
 * folder setting at a temporary folder, fill() writes the sample content, and tests then compare
 * files through entry() and infoItem(). A Library has to exist before the code under test looks up
 * the components folder. The write helpers check with QVERIFY or QCOMPARE, which on failure return
 * from the helper alone, so the calling test runs on although it is already marked as failed.
 */
#pragma once
// What the component library tests share: a components folder of their own
// (the setting "skin/componentsdir" of group "general" points at it) with a
// read-only built-in category, and packages, images and Lottie files written
// by the tests.

#include "fhlibrarysettings.h"
#include "skinziparchive.h"

#include <QBuffer>
#include <QColor>
#include <QDirIterator>
#include <QDomDocument>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace LibraryTest {

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

inline void writePng(const QString &path, QColor color = Qt::red, QSize size = QSize(20, 10))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QVERIFY(image.save(path, "PNG"));
}

inline void writeSvg(const QString &path)
{
    writeFile(path, "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 20 10'>"
                    "<rect width='20' height='10' fill='#00ff00'/></svg>");
}

inline QByteArray skinDocumentXml(const QString &elementId = QStringLiteral("box"))
{
    // The id goes in through arg() without escaping, so it has to be plain text with no XML markup
    // characters.
    return QStringLiteral("<?xml version='1.0' encoding='utf-8'?>\n<skin>\n  <elements>\n    <element>\n"
                          "      <type>5</type>\n      <id>%1</id>\n    </element>\n  </elements>\n</skin>\n")
        .arg(elementId)
        .toUtf8();
}

// A package with the given info.xml body (inside "componentinfo"); an empty
// `info` text leaves "info.xml" out, and `xmlEntry` names the document entry.
inline void writePackage(const QString &path, const QString &info, const QByteArray &xml = skinDocumentXml(),
                         const QString &xmlEntry = QStringLiteral("component.xml"), bool withPreview = true)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    SkinZipArchive archive;
    // Empty `xml` leaves the document entry out, which gives a package without a skin document.
    if (!xml.isEmpty())
        archive.addFile(xml, xmlEntry);
    if (withPreview) {
        QImage preview(40, 30, QImage::Format_ARGB32);
        preview.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        preview.save(&buffer, "PNG");
        archive.addFile(png, QStringLiteral("preview.png"));
    }
    // The test is for a null string: QString() leaves the entry out, while "" still writes an
    // empty "componentinfo" element.
    if (!info.isNull())
        archive.addFile(QStringLiteral("<?xml version='1.0' encoding='utf-8'?>\n<componentinfo>%1</componentinfo>")
                            .arg(info)
                            .toUtf8(),
                        QStringLiteral("info.xml"));
    QCOMPARE(archive.write(path), int(SkinZipArchive::Ok));
}

inline QByteArray entry(const QString &package, const QString &name)
{
    SkinZipArchive archive;
    // Only a package that cannot be opened stops here; after other read results the entry is still
    // looked up.
    if (archive.read(package) == SkinZipArchive::OpenFailed)
        return QByteArray();
    return archive.data(name);
}

inline QStringList infoItems(const QString &package)
{
    QDomDocument info;
    if (!info.setContent(entry(package, QStringLiteral("info.xml"))))
        return {};
    QStringList names;
    for (QDomElement e = info.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

inline QString infoItem(const QString &package, const QString &item)
{
    QDomDocument info;
    info.setContent(entry(package, QStringLiteral("info.xml")));
    // A missing item and an empty one both give an empty text; infoItems() tells them apart by
    // listing the tag names.
    return info.documentElement().firstChildElement(item).text();
}

inline void makeReadOnly(const QString &folder)
{
    // Changes files at any depth but leaves the folders' own permissions alone.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        QFile::setPermissions(it.next(), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

inline void makeWritable(const QString &folder)
{
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        QFile::setPermissions(it.next(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A components folder of its own for each test: "Built-in_Halvora7/Basics"
// (a read-only package "Round Button", an icon with both variants and a
// Lottie file), "User Defined" with the package "Menu", and a user
// category "Arrows" with icons and a Lottie file.
class Library
{
public:
    Library()
    {
        root = dir.path() + QStringLiteral("/SkinComponents");
        QDir().mkpath(root);
        // The folder has to exist and the setting has to be stored before apply(), which takes no
        // argument and so depends on what was set up before it.
        QSettings().setValue(QStringLiteral("general/skin/componentsdir"), root);
        FhLibrarySettings::apply();
    }
    // The destructor body runs before the members go, so the files are writable again by the time
    // `dir` removes the folder.
    ~Library() { makeWritable(root); }
    QString path(const QString &relative) const { return root + QLatin1Char('/') + relative; }
    void fill()
    {
        writePackage(path("Built-in_Halvora7/Basics/roundbutton.fhskc"),
                     "<title>Round Button</title><author>Maker</author><version>3</version>"
                     "<description>A round one</description><tags>button|round</tags>",
                     skinDocumentXml("round"));
        writePng(path("Built-in_Halvora7/Basics/home.png"));
        writePng(path("Built-in_Halvora7/Basics/home_o.png"), Qt::green);
        writePng(path("Built-in_Halvora7/Basics/home_a.png"), Qt::blue);
        writeFile(path("Built-in_Halvora7/Basics/spinner.json"), "{\"v\":\"5.5.0\"}");
        writeFile(path("Built-in_Halvora7/Basics/info.json"), "{\"description\":\"The <a href='x'>basics</a>\"}");
        // Comes after the last built-in file: writeFile() could not open a read-only file for
        // writing again.
        makeReadOnly(path("Built-in_Halvora7"));
        writePackage(path("User Defined/menu.fhskc"),
                     "<title>Menu</title><author>Me</author><version>3</version><tags>nav</tags>",
                     skinDocumentXml("menu"));
        writeSvg(path("Arrows/left.svg"));
        writeSvg(path("Arrows/left_over.svg"));
        writePng(path("Arrows/right.png"));
        writeFile(path("Arrows/bounce.json"), "{\"v\":\"5.5.0\"}");
    }
    // Declared before `root`, and its lifetime is that of the files: the folder is removed
    // together with the Library.
    QTemporaryDir dir;
    QString root;
};

} // namespace LibraryTest
