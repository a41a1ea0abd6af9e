/*
 * Brings downloaded Street View photos into the tour along two separate paths. For the image, a
 * free file name is picked first, and the finished file is then checked by its leading bytes and
 * renamed if it is not a JPEG after all. For the metadata, the photo records held by the API
 * client are copied to their nodes through the controller's edit slots, and the levels met on the
 * way are returned for a second pass over the project. Places, tags, links and levels are looked
 * up before they are added, so repeating a pass does not double them.
 */
#include "fhstreetviewdownloadcore.h"

#include "fhgooglestreetviewapi.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramanode.h"
#include "fhpropertycodes.h"
#include "fhpropertyedits.h"
#include "fhstreetviewedits.h"
#include "fhstreetviewphoto.h"
#include "fhuserdata.h"
#include "fhviewingparameters.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramastreetviewproject.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanoramaproject.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

namespace FhStreetViewDownloadCore {

QString downloadMacroText() { return QObject::tr("Download Street View images"); }

namespace {
bool taken(const QString &path)
{
    // exists() follows symbolic links and is false for one whose target is gone, so the link
    // itself is tested too; its name is in use all the same.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}
} // namespace

QString downloadFileName(HlvPanoramaProject &project, const QString &nodeId)
{
    QString path = project.expandFilename(QStringLiteral("Streetview_%1.jpg").arg(nodeId), true);
    if (!taken(path))
        return path;
    // With "Streetview_X.jpg" and "Streetview_X_1.jpg" present, the result is
    // "Streetview_X_2.jpg". The name is only probed, not reserved.
    for (int n = 1; n <= MaxNumberedNames; ++n) {
        path = project.expandFilename(QStringLiteral("Streetview_%1_%2.jpg").arg(nodeId).arg(n), true);
        if (!taken(path))
            return path;
    }
    // Every name is in use: the photo gets no file rather than overwriting one.
    return QString();
}

QString sniffedSuffix(const QByteArray &head)
{
    // The explicit lengths are needed because the TIFF signatures contain a zero byte. Without
    // them the array would end there, and "MM" alone would pass for a TIFF.
    static const QByteArray tiffLittle("II*\0", 4);
    static const QByteArray tiffBig("MM\0*", 4);
    static const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    if (head.startsWith(tiffLittle) || head.startsWith(tiffBig))
        return QStringLiteral(".tif");
    if (head.startsWith(png))
        return QStringLiteral(".png");
    return QString();
}

QString finishDownloadedFile(const QString &path, bool success)
{
    if (path.isEmpty())
        return QString();
    if (!success) {
        QFile::remove(path);
        return QString();
    }
    QFile file(path);
    // A file that exists but cannot be read keeps its name, as its type cannot be told; one that
    // is not there gives an empty path.
    if (!file.open(QIODevice::ReadOnly))
        return QFileInfo::exists(path) ? path : QString();
    // Eight bytes cover the longest signature, and a shorter file simply matches none. The file is
    // closed before the rename because Windows does not rename a file that is held open.
    const QByteArray head = file.read(8);
    file.close();
    const QString suffix = sniffedSuffix(head);
    if (suffix.isEmpty())
        return path;
    // Cuts off four characters, so the path must end in an extension such as ".jpg":
    // "Streetview_X.jpg" with PNG content becomes "Streetview_X.png". If the rename is not
    // possible, the old path is still valid and is returned.
    const QString renamed = path.chopped(4) + suffix;
    // QFile::rename refuses an existing target, so nothing is replaced.
    if (taken(renamed) || !QFile::rename(path, renamed))
        return path;
    return renamed;
}

// The nodes must carry their photo ids before this runs, because the photos and the targets of
// their links are both found by id. An id without a photo or a configured node is skipped and the
// rest go on.
QMap<QString, double> applyPhotoMetadata(FhPanoProjectController &controller, const FhGoogleStreetViewApi &api,
                                         const QStringList &selectedIds)
{
    QMap<QString, double> levels;
    HlvPanoramaProjectSPtr project = controller.project();
    if (!project)
        return levels;
    for (const QString &id : selectedIds) {
        const FhStreetViewPhotoSPtr photo = api.photoById(id);
        if (!photo)
            continue;
        const FhPanoramaNodeSPtr node = project->nodeByStreetviewPhotoId(id);
        if (!node || !node->config()) {
            qDebug() << "Node missing?";
            continue;
        }
        HlvConfigPanorama *config = node->config();
        const FhStreetViewPoseSPtr pose = photo->pose();

        for (const QString &placeId : photo->placeIds()) {
            if (!config->streetview()->placeIds().contains(placeId))
                controller.streetViewEdits().slotStreetviewAddPlaceId(node, placeId, QString());
        }

        // The undo commands take ownership of the edited values.
        auto *viewing = new FhViewingParameters;
        // The whole record is handed over as the new value, so it starts as a copy of the current
        // one; otherwise the settings other than north would be lost.
        viewing->readFromConfig(config->viewingparameter());
        // The node's own pan offset is added to the photo's heading: heading 90 with offset 10
        // gives 100.
        viewing->panNorth = pose->heading() + config->streetview()->panOffset();
        controller.slotModifyViewingParameters(node, viewing, ViewingWholeRecord, QStringLiteral("sub vp"));

        auto *edited = new FhUserdata(config->userdata());
        FhUserdata &userdata = *edited;
        // Coordinates are kept as text in fixed notation with eight decimals, so 48.1 becomes
        // "48.10000000".
        userdata.latitude = QString::number(pose->latitude(), 'f', 8);
        userdata.longitude = QString::number(pose->longitude(), 'f', 8);
        userdata.altitude = pose->altitude();
        const QString levelName = pose->levelName();
        if (!levelName.isEmpty()) {
            // The tags are split so that whole names are compared: level "1" is still added beside
            // a tag "11", which a search in the raw string would take for it.
            QStringList tags = HlvConfigPanoramaUserdata::parseTagString(userdata.tags);
            if (!tags.contains(levelName)) {
                tags << levelName;
                userdata.tags = tags.join(HlvConfigPanoramaUserdata::TagSeparator);
            }
            // Recorded even when the node already has the tag, so that a level the project lacks
            // is still reported.
            levels[levelName] = pose->levelNumber();
        }
        // value(0) gives an empty title when the photo has no place names, where first() would
        // need a non-empty list.
        userdata.title = photo->placeNames().value(0);
        controller.propertyEdits().slotModifyUserdata(node, edited, QStringLiteral("sub userdata"));

        for (const QString &target : photo->connections()) {
            // A target held by a node of this project becomes a link hotspot, unless one is there
            // already; any other target is kept by its id as an external link.
            const FhPanoramaNodeSPtr targetNode = project->nodeByStreetviewPhotoId(target);
            if (targetNode) {
                if (!controller.streetViewEdits().findLinkHotspot(node, targetNode))
                    controller.streetViewEdits().linkDownloadedStreetViewPhotos(node, targetNode);
            } else if (!config->streetview()->externalLinks().contains(target)) {
                controller.streetViewEdits().slotStreetviewAddExternalLink(node, target);
            }
        }
    }
    return levels;
}

// Meant for the result of applyPhotoMetadata. Without a project or a configured master node it
// does nothing.
void addMissingLevels(FhPanoProjectController &controller, const QMap<QString, double> &levels)
{
    HlvPanoramaProjectSPtr project = controller.project();
    FhPanoramaNodeSPtr master = project ? project->masterNode() : FhPanoramaNodeSPtr();
    if (!master || !master->config())
        return;
    for (auto it = levels.cbegin(); it != levels.cend(); ++it) {
        // Titles must match exactly, including case. The project's levels are read afresh for each
        // name.
        bool known = false;
        for (const HlvConfigPanoramaStreetviewLevel *level : master->config()->streetviewProject()->levels())
            known = known || level->title() == it.key();
        if (!known)
            controller.streetViewEdits().slotStreetviewAddLevel(it.key(), it.key(), it.value());
    }
}

} // namespace FhStreetViewDownloadCore
