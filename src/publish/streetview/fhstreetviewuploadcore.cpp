/*
 * Gathers what an upload needs from a panorama node: which nodes to send, the photo record and
 * connections for each, and a rendered JPEG in a temporary file. checklist picks the node ids, and
 * uploadWidth and uploadFileName yield the width and path that renderForUpload takes.
 * renderForUpload clears the path first, writes the image and then narrows its permissions, in
 * that order. No state is kept between calls; results go into return values, the photo passed in,
 * or the file.
 */
#include "fhstreetviewuploadcore.h"

#include "fhgooglestreetviewapi.h"
#include "fhimagemetadata.h"
#include "fhnodeimagerenderer.h"
#include "fhtiledimage.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanoramainput.h"
#include "hlvpanorama.h"
#include "fhpanoramaelement.h"
#include "fhpanoramaelementpointhotspot.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramastreetviewproject.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanoramaproject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace FhStreetViewUploadCore {

// The pose paths match the keys FhStreetViewPose::toJson writes (latLngPair, heading, level), so
// renaming a key there needs the same change here.
QString metadataUpdateMask()
{
    return QStringLiteral("pose.latLngPair,pose.heading,pose.level,connections,places");
}

QString uploadFilePrefix() { return QStringLiteral("_tmp_halvora_svupload_"); }

int uploadWidth(int panoramaType, int sourceWidth, bool usePiConvert, int maxWidthSetting)
{
    int source = sourceWidth;
    if (panoramaType == CubePanoramaType) {
        const double k = usePiConvert ? M_PI : 4.0;
        // Halving before floor and doubling after keeps the width even: a face of 2000 with pi
        // gives floor(3141.59) * 2 = 6282.
        source = 2 * int(std::floor(double(sourceWidth) * k * 0.5));
    }
    // The source limit is applied last and so wins over the minimum. With a source of 6282, a
    // setting of 12000 gives 6282 and one of 4000 gives 5300; a source of 4000 stays 4000.
    return std::min(std::max(maxWidthSetting, MinimumMaxWidth), source);
}

namespace {
// Text that is no number becomes 0, which looks like a real coordinate afterwards.
// hasUsablePosition is the check that tells the two apart.
double numberOrZero(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

// The "{id}" url of a node link hotspot resolved to its node.
FhPanoramaNodeSPtr linkTarget(const HlvPanoramaProject *project, const FhPanoramaElementPointHotspot *point)
{
    QString target = point->url();
    // "{node7}" becomes "node7"; a url without both braces is looked up as it stands. Without a
    // project the result is null.
    if (target.startsWith(QLatin1Char('{')) && target.endsWith(QLatin1Char('}')))
        target = target.mid(1, target.size() - 2);
    return project ? project->nodeById(target) : FhPanoramaNodeSPtr();
}

// Null for a null element, for another class, and for a derived class that reports a different
// element kind.
const FhPanoramaElementPointHotspot *pointHotspot(const FhPanoramaElement *element)
{
    auto *point = qobject_cast<const FhPanoramaElementPointHotspot *>(element);
    return point && point->elementKind() == PanoramaElementPointHotspot ? point : nullptr;
}
} // namespace

void fillPhotoFromNode(FhStreetViewPhoto *photo, const FhPanoramaNodeSPtr &node)
{
    if (!photo || !node || !node->config())
        return;
    HlvConfigPanorama *config = node->config();
    HlvConfigPanoramaUserdata *userdata = config->userdata();
    FhStreetViewPoseSPtr pose = photo->pose();
    pose->setLatitude(numberOrZero(userdata->latitude()));
    pose->setLongitude(numberOrZero(userdata->longitude()));
    pose->setAltitude(userdata->altitude());
    // The difference may leave the circle, and setHeading wraps it: north at 10 with an offset of
    // 30 gives -20, stored as 340.
    pose->setHeading(node->panNorth() - config->streetview()->panOffset());
    const QDateTime captured = userdata->captureDateTime();
    if (captured.isValid())
        photo->setCaptureTime(captured);
    photo->setPlaceIds(config->streetview()->placeIds());

    const QStringList tags = node->tags() + node->floorplanTags();
    HlvPanoramaProject *project = node->project();
    FhPanoramaNodeSPtr master = project ? project->masterNode() : FhPanoramaNodeSPtr();
    // The levels are defined once, in the master node's config. Without it the photo keeps the
    // level it had, but everything set above stays.
    if (!master || !master->config())
        return;
    for (const HlvConfigPanoramaStreetviewLevel *level : master->config()->streetviewProject()->levels()) {
        // There is no break, so when several levels match the node's tags the last one in the list
        // wins. Both plain tags and floorplan tags count.
        if (tags.contains(level->tag())) {
            pose->setLevelName(level->title());
            pose->setLevelNumber(level->levelIndex());
        }
    }
}

QStringList photoConnections(const FhPanoramaNodeSPtr &node)
{
    QStringList connections;
    if (!node || !node->config())
        return connections;
    for (const FhPanoramaElement *element : node->elements()) {
        const FhPanoramaElementPointHotspot *point = pointHotspot(element);
        if (!point || point->linkType() != NodeLinkKind)
            continue;
        const FhPanoramaNodeSPtr target = linkTarget(node->project(), point);
        const QString id = target ? target->streetviewPhotoId() : QString();
        // A target without a photo id, such as a node not uploaded yet, is left out. Its
        // connection can appear only once that node has an id and the list is built again.
        if (!id.isEmpty())
            connections << id;
    }
    for (const QString &link : node->config()->streetview()->externalLinks()) {
        if (!link.isEmpty())
            connections << link;
    }
    return connections;
}

bool hasUsablePosition(const FhPanoramaNodeSPtr &node)
{
    if (!node || !node->hasGeoLocation())
        return false;
    bool latOk = false, lngOk = false;
    const double lat = node->config()->userdata()->latitude().trimmed().toDouble(&latOk);
    const double lng = node->config()->userdata()->longitude().trimmed().toDouble(&lngOk);
    return latOk && lngOk && std::isfinite(lat) && std::isfinite(lng);
}

FhStreetViewChecklist checklist(const HlvPanoramaProject &project, const FhGoogleStreetViewApi &api)
{
    FhStreetViewChecklist list;
    for (const FhPanoramaNodeSPtr &node : project.nodeList()) {
        if (!node || !node->config())
            continue;
        const QString photoId = node->streetviewPhotoId();
        // A photo id decides first: such a node is found or missing, and its position is not
        // looked at. Only nodes without an id are split by position. With two missing and three
        // new nodes uploadList holds five ids, and newNodes() gives 5 - 2 = 3.
        if (!photoId.isEmpty()) {
            if (api.photoById(photoId)) {
                ++list.found;
            } else {
                list.uploadList << node->nodeId();
                ++list.missing;
            }
        } else if (hasUsablePosition(node)) {
            list.uploadList << node->nodeId();
        } else {
            ++list.noGps;
        }
        // The place and hotspot counts cover every node with a config, also those that will not be
        // uploaded.
        if (node->config()->streetview()->placeIds().isEmpty())
            ++list.noPlace;
        for (const FhPanoramaElement *element : node->elements()) {
            const FhPanoramaElementPointHotspot *point = pointHotspot(element);
            if (!point)
                continue;
            ++list.pointHotspots;
            if (point->linkType() == NodeLinkKind && !point->autoPlace())
                ++list.notAutoPlaced;
        }
    }
    return list;
}

QString uploadFileName(const QString &folder, const QString &nodeId)
{
    QString safe;
    safe.reserve(nodeId.size());
    for (const QChar c : nodeId) {
        // The ranges are spelled out so that only ASCII letters and digits pass; accented letters,
        // dots and slashes each become an underscore. "../x" turns into "___x".
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
                           c == QLatin1Char('_');
        safe += plain ? c : QLatin1Char('_');
    }
    if (safe.isEmpty())
        safe = QStringLiteral("_");
    return QDir(folder).filePath(uploadFilePrefix() + safe + QStringLiteral(".jpg"));
}

bool prepareUploadFile(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a link whose target is gone, so isSymLink() has to
    // be asked as well. With nothing at the path there is nothing to remove and the result is
    // true.
    if (info.isSymLink() || info.exists()) {
        // QFile::remove on a symlink removes the link itself, not its target.
        if (info.isDir() && !info.isSymLink())
            return false;
        if (!QFile::remove(path))
            return false;
    }
    return true;
}

bool restrictUploadFile(const QString &path)
{
    // Setting permissions through a link would change its target, so a link is refused.
    if (QFileInfo(path).isSymLink())
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool renderForUpload(FhPanoramaNode &node, HlvPanorama &panorama, int width, bool convertSrgb,
                     const QString &fileName, FhProgressSPtr progress, QImage *preview)
{
    const FhImageSPtr source = panorama.image();
    // A width below 2 would give a height of 0.
    if (!node.config() || !source || source->isEmpty() || width < 2)
        return false;
    const int height = width / 2;
    FhTiledImageSPtr image(new FhTiledImage());
    if (!image->create(width, height, source->bytesPerChannel(), FhColorF(0, 0, 0, 0)))
        return false;
    HlvConfigPanorama *config = node.config();
    const double pan = config->viewingparameter()->pan()->start();

    // One destination that covers the full 360 degrees. The pan and the levelling are rendered
    // into the pixels here, which is why the metadata is corrected further down.
    XfmRemapParameters parameters(1);
    parameters.fov = 360.0f;
    parameters.pan = float(pan);
    parameters.levelPitch = float(config->input()->levelPitch());
    parameters.levelRoll = float(config->input()->levelRoll());
    parameters.destinations[0] = image;
    // remapPanorama reports success as 0, unlike the bool calls around it.
    if (panorama.remapPanorama(progress, parameters) != 0)
        return false;

    // The image gets a metadata object of its own before the source's values are copied in. The
    // profile has to be copied before the sRGB test, which reads it from the new image.
    image->setMetadata(FhImageMetadataSPtr::create());
    image->copyMetadataFrom(source);
    image->setFileTime(source->fileTime());
    image->copyProfileFrom(source);
    if (convertSrgb && !image->iccProfile().isEmpty() &&
        !image->iccProfileDescription().startsWith(QLatin1String("sRGB")))
        image->colorTransform(QByteArray()); // an empty target is the built-in sRGB

    FhNodeImageRenderer::applyImageMetadata(node, image);
    // These corrections come after the copied and the applied metadata, so that neither overwrites
    // them. Pitch and roll are zero because the remap has already levelled the image. With a pan
    // of 30, a heading of 100 becomes 70 and the initial view heading grows by 30.
    FhImageMetadata &m = *image->metadata();
    m.pitch = 0.0;
    m.roll = 0.0;
    m.heading -= pan;
    m.initialViewHeading += pan;
    m.setPanoramaSize(true, QSize(width, height));

    image->writerOptions().insert("quality", 90);
    if (!prepareUploadFile(fileName) || !image->save(fileName, progress))
        return false;
    // Reached only after a successful save, so a failed render or write leaves the caller's
    // preview untouched.
    if (preview) {
        image->updatePreviewFromPyramid();
        *preview = image->previewImage();
    }
    return restrictUploadFile(fileName);
}

QStringList takeBatch(QStringList &ids)
{
    // The caller's list shrinks with each call: seven ids give a batch of five, then one of two,
    // then an empty one, which can end a loop. The ids are copied out before they are removed.
    const qsizetype n = std::min<qsizetype>(ids.size(), BatchSize);
    QStringList batch = ids.mid(0, n);
    ids.remove(0, n);
    return batch;
}

} // namespace FhStreetViewUploadCore
