#include "fhoutputfoldererase.h"

#include "fhpanoramanode.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaoutputitem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FhOutputFolderErase {

namespace {

QString clean(const QString &path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

} // namespace

bool isSameOrAncestor(const QString &ancestor, const QString &folder)
{
    if (ancestor.isEmpty() || folder.isEmpty())
        return false;
    const QString a = clean(ancestor);
    const QString f = clean(folder);
    if (a == f)
        return true;
    const QString prefix = a.endsWith(QLatin1Char('/')) ? a : a + QLatin1Char('/');
    return f.startsWith(prefix);
}

EraseRefusal eraseRefusal(const QString &folder, const QString &projectFolder, const QString &homeFolder)
{
    if (QDir(clean(folder)).isRoot())
        return EraseRefusal::Root;
    if (isSameOrAncestor(folder, projectFolder))
        return EraseRefusal::ProjectFiles;
    if (isSameOrAncestor(folder, homeFolder))
        return EraseRefusal::HomeFolder;
    return EraseRefusal::None;
}

bool removeFileForce(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isSymLink())
        file.setPermissions(file.permissions() | QFile::WriteOwner);
    return file.remove();
}

QStringList tileFolders(const HlvPanoramaProject &project, HlvConfigPanoramaOutputItem *item)
{
    QStringList folders;
    if (!qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(item))
        return folders;
    const QString pattern = item->levelTileFilename();
    const qsizetype slash = pattern.indexOf(QLatin1Char('/'));
    const QString first = pattern.left(slash < 0 ? pattern.size() : slash);
    for (int i = 0; i < project.nodeCount(); ++i)
        folders.append(project.nodeAt(i)->expandPlaceholders(first));
    folders.removeDuplicates();
    return folders;
}

bool eraseEntries(const QString &folder, const QStringList &keep)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::DirsFirst | QDir::Name);
    for (const QFileInfo &entry : entries) {
        bool ok = true;
        if (entry.isDir() && !entry.isSymLink()) {
            if (keep.contains(entry.fileName()))
                continue;
            ok = QDir(entry.absoluteFilePath()).removeRecursively();
        } else {
            ok = removeFileForce(entry.absoluteFilePath());
        }
        if (!ok)
            return false;
    }
    return true;
}

} // namespace FhOutputFolderErase
