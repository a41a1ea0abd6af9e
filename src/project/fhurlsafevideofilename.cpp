/*
 * Picks a URL-safe copy name for a video by testing numbered candidates against the names that the
 * nodes' inputs hold. The stored names are read afresh on each call and none is written, so a
 * caller that names several videos has to store each result before asking for the next, or two
 * videos can get the same name.
 */
#include "fhurlsafevideofilename.h"

#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramanode.h"
#include "fhtext.h"
#include "fhurlsafenames.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvpanoramaproject.h"

#include <QDateTime>
#include <QFileInfo>

namespace {
// The path a stored file name stands for, as the collision test compares it.
QString expandedPath(HlvPanoramaProject *project, const QString &name)
{
    return QFileInfo(project->expandFilename(name, true)).filePath();
}
} // namespace

QString updateUrlSafeVideoFileName(HlvPanoramaProject *project, const QString &videoFileName)
{
    if (!project)
        return QString();
    const QFileInfo info(project->expandFilename(videoFileName, true));
    QString base = removeUrlReservedChars(info.completeBaseName());
    if (base.isEmpty())
        base = QStringLiteral("videopanorama");
    const QString sourcePath = info.filePath();
    const FhPanoramaNodeList nodes = project->nodeList();
    auto taken = [&](const QString &candidate) {
        for (const FhPanoramaNodeSPtr &node : nodes) {
            HlvConfigPanorama *cfg = node->config();
            if (!cfg || !cfg->input())
                continue;
            // Nodes that show the same video may share a name: an equal name counts as taken only
            // when its video expands to another path.
            if (cfg->input()->urlSafeVideoFile() == candidate
                && expandedPath(project, cfg->input()->videoFile()) != sourcePath)
                return true;
        }
        return false;
    };
    QString candidate = QStringLiteral("%1.%2").arg(base, info.suffix());
    // With "tour.mp4" and "tour-1.mp4" held for other videos, the loop tries 1, then 2, and
    // returns "tour-2.mp4".
    for (int n = 1; taken(candidate); ++n)
        candidate = QStringLiteral("%1-%2.%3").arg(base).arg(n).arg(info.suffix());
    return candidate;
}
