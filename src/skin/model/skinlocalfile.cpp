#include "skinlocalfile.h"

#include "fhsavefile.h"
#include "hlvconfigskinlocalfile.h"
#include "skinfiletexts.h"
#include "skinxmlio.h"
#include "skinziparchive.h"

#include <QDir>
#include <QFileInfo>

using namespace SkinXmlIo;

// Skin XML of the small records: actions with their filters, modifiers,
// logic blocks with expressions and conditions, variables, sounds, attached
// files and named colours.

namespace {

// The suffix of the file a local file was packed from, without anything
// that would make the entry name a path of its own.
QString entrySuffix(const QString &fileName)
{
    QString suffix = QFileInfo(fileName).suffix();
    suffix.remove(QLatin1Char('/'));
    suffix.remove(QLatin1Char('\\'));
    suffix.remove(QLatin1Char(':'));
    return suffix;
}

} // namespace

void SkinLocalFile::save(HlvConfigSkinLocalFile *node, SkinZipArchive *archive) const
{
    node->setFileName(fileName);
    if (archive) {
        const QString entry = QString::fromLatin1(SkinFileTexts::localFileEntry)
                                  .arg(archive->entries.size())
                                  .arg(entrySuffix(fileName));
        archive->addFile(data, entry);
        node->setBinFileName(entry);
    } else {
        node->setBinFileName(QString::fromLatin1(data.toBase64()));
    }
}

void SkinLocalFile::load(HlvConfigSkinLocalFile *node, SkinZipArchive *archive)
{
    fileName = node->fileName();
    const QString bin = node->binFileName();
    data = archive ? archive->data(bin) : QByteArray::fromBase64(bin.toLatin1());
}

QString SkinLocalFile::saveToFolder(const QString &folder, QString *error) const
{
    const QString path = SkinZipArchive::safeFilePath(folder, fileName);
    if (path.isEmpty()) {
        if (error)
            *error = SkinFileTexts::unsafeFileName(fileName);
        return QString();
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The name check is lexical; a symbolic link already in the folder (a
    // sub-folder or the file itself) could still lead the write elsewhere.
    const QString base = QFileInfo(folder).canonicalFilePath();
    const QString parent = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    if (QFileInfo(path).isSymLink() || base.isEmpty()
        || (parent != base && !parent.startsWith(base + QLatin1Char('/')))) {
        if (error)
            *error = SkinFileTexts::unsafeFileName(fileName);
        return QString();
    }
    FhSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return QString();
    }
    return path;
}
