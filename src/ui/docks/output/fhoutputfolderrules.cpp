#include "fhoutputfolderrules.h"

#include "fhoutputfoldererase.h"
#include "hlvconfigpanoramaoutputanimation.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaoutputthumb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace FhOutputRules {

int kindOf(const HlvConfigPanoramaOutputItem *item)
{
    if (qobject_cast<const HlvConfigPanoramaOutputHtmlCss *>(item))
        return 1;
    if (qobject_cast<const HlvConfigPanoramaOutputThumb *>(item))
        return 2;
    if (qobject_cast<const HlvConfigPanoramaOutputAnimation *>(item))
        return 3;
    return 0;
}

bool isValidTemplateName(const QString &name)
{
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

QString serveRoot(const QString &pageFolder, const QString &configFolder, const QString &projectFolder)
{
    const QString page = clean(pageFolder);
    const QString config = clean(configFolder);
    const QString project = projectFolder.isEmpty() ? QString() : clean(projectFolder);
    using FhOutputFolderErase::isSameOrAncestor;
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

static QString insertBeforeSuffix(const QString &fileName, const QString &insert)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return fileName + insert;
    return fileName.left(dot) + insert + fileName.mid(dot);
}

QString frameFileName(const QString &fileName, int frame)
{
    return insertBeforeSuffix(fileName, QStringLiteral("-%1").arg(frame, 6, 10, QLatin1Char('0')));
}

QString frameNameFilter(const QString &fileName) { return insertBeforeSuffix(fileName, QStringLiteral("-*")); }

int firstMissingFrame(const QStringList &present, const QString &fileName, int frameCount, int rangeStart,
                      int rangeEnd)
{
    for (int frame = 0; frame < frameCount; ++frame) {
        if (frame >= rangeStart && frame <= rangeEnd)
            continue;
        if (!present.contains(frameFileName(fileName, frame), Qt::CaseSensitive))
            return frame;
    }
    return -1;
}

QString videoBase(const QString &expandedFileName)
{
    const int dot = expandedFileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? expandedFileName.left(dot) : expandedFileName;
}

QString cleanClipTitle(const QString &clipTitle)
{
    static const QRegularExpression other(QStringLiteral("[^a-zA-Z0-9\\d\\s]"));
    QString clean = clipTitle;
    clean.remove(other);
    clean.remove(QLatin1Char(' '));
    return clean;
}

QString clipVideoKey(const QString &nodeId, const QString &clipTitle)
{
    return nodeId + QLatin1Char('-') + cleanClipTitle(clipTitle);
}

} // namespace FhOutputRules
