/*
 * Pure path and text rules for output folders; nothing is kept between calls. The folder checks
 * bring paths into one form through clean and then compare them as text in isSameOrAncestor, on
 * which both the erase check and the choice of served folder rest.
 */
#include "fhoutputfolderrules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace FhOutputRules {

bool isValidTemplateName(const QString &name)
{
    // \z matches only at the very end, whereas $ would also accept a name followed by a newline.
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z0-9_]+\\z"));
    return pattern.match(name).hasMatch();
}

QString formatOutputSize(qint64 bytes)
{
    if (bytes <= 1000000)
        return QStringLiteral("%L1 kB").arg(double(bytes) * 0.001, 10, 'f', 1, QLatin1Char(' '));
    return QStringLiteral("%L1 MB").arg(double(bytes) * 0.000001, 10, 'f', 1, QLatin1Char(' '));
}

static QString clean(const QString &path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

bool isSameOrAncestor(const QString &ancestor, const QString &folder)
{
    if (ancestor.isEmpty() || folder.isEmpty())
        return false;
    const QString a = clean(ancestor);
    const QString f = clean(folder);
    if (a == f)
        return true;
    // The closing slash stops "/a/b" from counting as a parent of "/a/bc"; a root already ends in
    // one.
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

QString serveRoot(const QString &pageFolder, const QString &configFolder, const QString &projectFolder)
{
    const QString page = clean(pageFolder);
    const QString config = clean(configFolder);
    const QString project = projectFolder.isEmpty() ? QString() : clean(projectFolder);
    // With page /p/out/html, configuration /p/out/data and project /p, the first step up gives
    // /p/out, which holds both and is returned.
    QString candidate = page;
    while (true) {
        if (isSameOrAncestor(candidate, config))
            return candidate;
        // Serving above the project would expose unrelated folders.
        if (project.isEmpty() || candidate == project || !isSameOrAncestor(project, candidate))
            break;
        const QString up = QFileInfo(candidate).path();
        if (up == candidate)
            break;
        candidate = up;
    }
    return page;
}

bool removeFileForce(const QString &path)
{
    QFile file(path);
    // Permissions set through a link would change its target, while remove deletes just the link.
    if (!QFileInfo(path).isSymLink())
        file.setPermissions(file.permissions() | QFile::WriteOwner);
    return file.remove();
}

} // namespace FhOutputRules
