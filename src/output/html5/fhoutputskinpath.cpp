#include "fhoutputskinpath.h"

#include "hlvpanoramaproject.h"
#include "skinfunctions.h"

#include <QFileInfo>

QString fhOutputSkinPath(const QSharedPointer<HlvPanoramaProject> &project,
                         const QSharedPointer<FhPanoramaNode> &node, const QString &stored, bool vr)
{
    QString file = stored;
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (node)
        file = node->expandVariables(file);
    else if (project)
        file = project->expandVariables(file);
    if (file.isEmpty())
        return file;
    if (QFileInfo(file).isRelative())
        file = skinDir(vr).absolutePath() + QLatin1Char('/') + file;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".fhsk");
    return file;
}
