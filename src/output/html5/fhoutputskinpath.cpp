/*
 * Copies the stored name and lets the project's resolver rewrite that copy in place, leaving the
 * caller's string unchanged.
 */
#include "fhoutputskinpath.h"

#include "hlvpanoramaproject.h"
#include "hlvpanoramaprojectfile.h"

QString fhOutputSkinPath(const QSharedPointer<HlvPanoramaProject> &project,
                         const QSharedPointer<FhPanoramaNode> &node, const QString &stored, bool vr)
{
    QString file = stored;
    resolveSkinFilename(project.data(), file, vr, node);
    return file;
}
