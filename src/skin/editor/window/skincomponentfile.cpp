/*
 * Reads single entries out of a component archive and finds the state images that lie beside an
 * icon. Both archive readers open the file anew and keep nothing between calls; failures come back
 * as empty values, not as errors.
 */
#include "skincomponentfile.h"

#include "skinziparchive.h"

#include <QFileInfo>

namespace SkinComponentFile {

namespace {

QByteArray entry(const QString &file, const QString &name)
{
    SkinZipArchive archive;
    const int read = archive.read(file);
    if (read == SkinZipArchive::OpenFailed)
        return QByteArray();
    return archive.data(name);
}

} // namespace

QDomDocument skinXml(const QString &file)
{
    SkinZipArchive archive;
    QDomDocument document;
    if (archive.read(file) == SkinZipArchive::OpenFailed)
        return document;
    // The older entry name is tried just when the first gives no bytes, so a malformed
    // component.xml does not fall back to it.
    QByteArray xml = archive.data(QStringLiteral("component.xml"));
    if (xml.isEmpty())
        xml = archive.data(QStringLiteral("component.fhsk"));
    if (xml.isEmpty() || !document.setContent(xml))
        return QDomDocument();
    return document;
}

QString version(const QString &file)
{
    const QByteArray info = entry(file, QStringLiteral("info.xml"));
    QDomDocument document;
    if (info.isEmpty() || !document.setContent(info))
        return QString();
    return document.documentElement().firstChildElement(QStringLiteral("version")).text();
}

void iconStateFiles(const QString &icon, QString &normal, QString &over, QString &active)
{
    const QFileInfo info(icon);
    normal = info.absoluteFilePath();
    // completeBaseName() cuts at the last dot: for /a/my.icon.png the base is /a/my.icon and the
    // suffix png, so the first candidate is /a/my.icon_o.png.
    const QString base = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    const QString suffix = info.suffix();
    auto variant = [&](const QString &a, const QString &b) {
        for (const QString &tag : {a, b}) {
            const QString path = base + tag + suffix;
            if (QFileInfo::exists(path))
                return path;
        }
        return QString();
    };
    over = variant(QStringLiteral("_o."), QStringLiteral("_over."));
    active = variant(QStringLiteral("_a."), QStringLiteral("_active."));
}

} // namespace SkinComponentFile
