// Map elements of the skin and the images their scripts load: map ids and
// APIs resolved against the tour's list of maps, the levels of simple floor
// plans, floor plans laid over web maps, and map tiles of zoomable plans.
#include "fhhtmlmaps.h"

#include "fhhtmlpanorama.h"

#include "fhenumtables.h"
#include "fhfloorplansize.h"
#include "fhhtmltexts.h"
#include "fhimage.h"
#include "fhmapprovider.h"
#include "fhoutputrecord.h"
#include "fhsavefile.h"
#include "fhpyramidlevels.h"
#include "fhtext.h"
#include "fhwritefailure.h"
#include "floorplantiling.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "imagetiling.h"
#include "skin.h"
#include "skinelementmap.h"
#include "skinelementrectangle.h"

#include <QImage>
#include <QQueue>
#include <QTransform>
#include <algorithm>

namespace {

// An incomplete project gives an empty list, so the loops over it need no checks of their own. The
// items are the configuration's own objects, not copies: the image size that writeTiledFloorplans
// sets on one stays in the configuration.
QList<HlvConfigPanoramaFloorplanItem *> mapList(const HlvPanoramaProjectSPtr &project)
{
    const FhPanoramaNodeSPtr master = project ? project->masterNode() : FhPanoramaNodeSPtr();
    if (!master || !master->config() || !master->config()->floorplans())
        return {};
    return master->config()->floorplans()->floorplans();
}

QString imageExtension(const HlvConfigPanoramaFloorplanItem &item)
{
    return item.floorplanOutputFormat() != 0 ? QStringLiteral("png") : QStringLiteral("jpg");
}

} // namespace

FhHtmlMaps::FhHtmlMaps(FhHtmlPanorama &writer)
    : m_writer(writer)
{
}

// Rewrites the skin's map elements in place. It walks the tree breadth first from the root,
// replaces the two placeholder ids and then settles the API, which needs the real id for its
// lookup. Without a project, document or root nothing changes.
void FhHtmlMaps::resolveMapElements(const QSharedPointer<Skin> &document)
{
    HlvPanoramaProjectSPtr project = m_writer.m_project.toStrongRef();
    if (!project || !document || !document->root)
        return;
    const QList<HlvConfigPanoramaFloorplanItem *> maps = mapList(project);
    // The first match in list order wins; with no map of that type the element gets _none instead
    // of keeping its placeholder.
    auto firstOfType = [&](int type) {
        for (HlvConfigPanoramaFloorplanItem *item : maps) {
            if (item->type() == type)
                return item->id();
        }
        return QStringLiteral("_none");
    };
    QQueue<SkinElementSPtr> queue;
    queue.enqueue(document->root);
    while (!queue.isEmpty()) {
        const SkinElementSPtr element = queue.dequeue();
        for (const SkinElementSPtr &child : std::as_const(element->children))
            queue.enqueue(child);
        auto *map = element != document->root ? dynamic_cast<SkinElementMap *>(element.data()) : nullptr;
        if (!map)
            continue;
        if (map->mapId == QLatin1String("_firstmap"))
            map->mapId = firstOfType(FloorplanSourceWeb);
        else if (map->mapId == QLatin1String("_firstfloorplan"))
            map->mapId = firstOfType(FloorplanSourceFile);
        // Elements that are not floor plans and carry 99 get their API from the map they show: 0
        // for the two Google providers, otherwise 1. Other values stay as they are.
        if (!map->isFloorplan && map->mapApi == 99) {
            map->mapApi = 1;
            const HlvConfigPanoramaFloorplanItem *entry = project->floorplanById(map->mapId);
            const int provider = entry ? mapProviderOf(*entry) : 0;
            if (provider == MapProviderGoogleMap || provider == MapProviderGoogleCustomStyle)
                map->mapApi = 0;
        }
    }
}

namespace {

// What makes one level of a floor plan's simple images.
QByteArray mapImageRecord(const QString &source, const QString &path, int quality, int level)
{
    // The check before writing and the entry kept afterwards are both built here; source, quality,
    // level and folder must go in alike both times, or a written level would look stale on the
    // next run.
    return FhOutputRecord::record({source}, {QStringLiteral("map image level %1 quality %2").arg(level).arg(quality)},
                                  QFileInfo(path).absoluteDir());
}

} // namespace

// Writes each file-based plan as a series of images, the largest first and each next one scaled
// from the one before. Levels are numbered from 1, the smallest. A plan is not rewritten when the
// records of all its levels are current.
void FhHtmlMaps::writeSimpleFloorplanImages(const HlvPanoramaProjectSPtr &project, const QDir &imageFolder,
                                                FhProgressSPtr progress)
{
    if (!project || (progress && progress->isCanceled()))
        return;
    for (HlvConfigPanoramaFloorplanItem *item : mapList(project)) {
        if (item->type() != FloorplanSourceFile)
            continue;
        const QString source = project->expandFilename(item->floorplanFileName(), true);
        const QSize size = FhFloorplanSize::measure(*project, *item);
        if (size.isEmpty())
            continue;
        const int width = size.width();
        const int height = size.height();
        // The map element's script counts the levels the same way (doubling
        // the edge while a side exceeds it), which is halving that keeps the odd pixel.
        const FhPyramidLevels sizes(QSize(width, height), HlvConfigPanoramaFloorplanItem::simpleLevelEdge,
                                    FhPyramidLevels::Rounding::Up);
        const int levels = sizes.count();

        const QString extension = imageExtension(*item);
        const int quality = item->floorplanOutputQuality();
        QStringList paths;
        bool stale = false;
        // Runs through every level even after a stale one, because each path has to be registered
        // and listed. With three levels paths holds _3, _2, _1, so index 0 is the full size.
        for (int k = levels; k >= 1; --k) {
            const QString path =
                imageFolder.filePath(QStringLiteral("maptiles/%1_%2.%3").arg(item->id(), QString::number(k), extension));
            // Reused only through the record of the run that wrote it.
            if (!FhOutputRecord::isCurrent(path, mapImageRecord(source, path, quality, k)))
                stale = true;
            m_writer.m_fileRegistry.addFile(path);
            paths.append(path);
        }
        // One stale level rewrites them all, as each is scaled from its predecessor.
        if (!stale)
            continue;
        FhImageSPtr image(new FhImage);
        image->load(source, progress);
        if (progress && progress->isCanceled())
            return;
        for (const QString &path : std::as_const(paths)) {
            image->writerOptions().insert("quality", quality);
            image->textEntries().insert(QStringLiteral("q"), QString::number(quality));
            QDir().mkpath(QFileInfo(path).absolutePath());
            // The record is kept only after a successful save. Its level is levels minus the
            // index, so with three levels index 0 gives 3, the number used in the check above. An
            // error does not stop the smaller levels.
            if (!image->save(path)
                || !FhOutputRecord::keep(path, mapImageRecord(source, path, quality, int(levels - paths.indexOf(path)))))
                m_writer.addError(FhWriteFailure::withReason(FhHtmlTexts::exportText(FhHtmlTexts::cannotWrite).arg(path), path));
            if (path == paths.last())
                break;
            // The next level's size is the rule's, whose halving keeps a side of one pixel.
            const QSize next = sizes.at(paths.indexOf(path) + 1);
            const int w = next.width();
            const int h = next.height();
            // Rounding up keeps the odd pixel: 1001 x 701 is followed by 501 x 351, then 251 x
            // 176.
            FhImageSPtr half(new FhImage(w, h, image->bytesPerChannel(), FhColorF(0, 0, 0, 1)));
            half->scaled(image, progress, unsigned(w), unsigned(h));
            image = half;
        }
    }
}

// Turns each listed plan by its north angle and saves it as one image. Ids without an entry, a
// file name or both coordinates are passed over silently, and so are pictures that cannot be read;
// a failed save is reported.
void FhHtmlMaps::writeFloorplanOverlays(const HlvPanoramaProjectSPtr &project, const QStringList &overlayIds,
                                            const QDir &imageFolder)
{
    if (!project)
        return;
    for (const QString &id : overlayIds) {
        const HlvConfigPanoramaFloorplanItem *item = project->floorplanById(id);
        if (!item || item->floorplanFileName().isEmpty() || item->floorplanLatitude().isEmpty()
            || item->floorplanLongitude().isEmpty())
            continue;
        const QString source = project->expandFilename(item->floorplanFileName(), true);
        QImage plan(source);
        if (plan.isNull())
            continue;
        // An alpha channel is needed for the empty corners a rotation leaves, and the
        // premultiplied form lets smoothing blend the edges without colour fringes.
        plan = plan.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The result is the bounding box of the turned plan: 1000 x 1000 at 45 degrees grows to
        // about 1414 on each side, so the width is tested afterwards. A result of 8000 x 4000 has
        // aspect 2 and becomes 5000 x 2500.
        QImage rotated = plan.transformed(QTransform().rotate(-item->floorplanNorth()), Qt::SmoothTransformation);
        if (rotated.width() > 5000) {
            const double aspect = double(rotated.width()) / double(rotated.height());
            rotated = rotated.scaled(5000, int(5000.0 / aspect), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        if (!imageFolder.exists())
            QDir().mkpath(imageFolder.absolutePath());
        const bool png = item->floorplanOutputFormat() != 0;
        const QString target =
            imageFolder.filePath(QFileInfo(source).baseName() + (png ? QStringLiteral(".png") : QStringLiteral(".jpg")));
        // Through the save road, so a stopped run puts the previous overlay back.
        const bool saved = png ? fhSaveImage(rotated, target, "png")
                               : fhSaveImage(rotated.convertToFormat(QImage::Format_RGB32), target, "jpeg",
                                             item->floorplanOutputQuality());
        if (!saved)
            m_writer.addError(FhWriteFailure::withReason(FhHtmlTexts::exportText(FhHtmlTexts::cannotWrite).arg(target), target));
        m_writer.m_fileRegistry.addFile(target);
    }
}

// Cuts each file-based plan into map tiles through its own FloorplanTiling. Per plan the order is
// write, report failures, register the files, then pass the record name to the writer. A null
// project gives an empty list, so no tiles are made.
void FhHtmlMaps::writeTiledFloorplans(const HlvPanoramaProjectSPtr &project, const QDir &imageFolder,
                                          FhProgressSPtr progress)
{
    const QList<HlvConfigPanoramaFloorplanItem *> maps = mapList(project);
    FhProgressSPtr sub;
    if (progress) {
        progress->setLabel(FhHtmlTexts::progressText(FhHtmlTexts::tilingMaps));
        progress->setValue(0);
        progress->setMaximum(int(maps.size()));
        sub = progress->subProgress();
    }
    for (HlvConfigPanoramaFloorplanItem *item : maps) {
        if (item->type() != FloorplanSourceFile)
            continue;
        if (progress) {
            if (progress->isCanceled())
                return;
            progress->increment();
            progress->setLabel(FhHtmlTexts::progressText(FhHtmlTexts::mapLabel).arg(item->title()));
        }
        QString pattern = item->floorplanOutputFormat() != 0 ? QStringLiteral("maptiles/%1/%l/%x_%y.png")
                                                             : QStringLiteral("maptiles/%1/%l/%x_%y.jpg");
        // Replaces the id alone and leaves %l, %x and %y for the tiler: with PNG output the id
        // plan gives maptiles/plan/%l/%x_%y.png.
        pattern.replace(QStringLiteral("%1"), item->id());
        // The levels come from the picture as the tiler reads it; its size
        // is the map's, which the configuration gives the player.
        FloorplanTiling tiler(QDir::cleanPath(filePatternLiteral(imageFolder.absolutePath()) + QLatin1Char('/') + pattern),
                              project->expandFilename(item->floorplanFileName(), true), *item);
        if (!tiler.imageSize().isEmpty())
            item->setImageSize(tiler.imageSize().width(), tiler.imageSize().height());
        // The tiler tells only its progress sink of a tile it could not write.
        const TileRunResult written = tiler.write(sub);
        if (!written) {
            // Duplicates are removed so that a file listed more than once is reported once.
            QStringList failed = written.failedFiles;
            failed.removeDuplicates();
            for (const QString &file : std::as_const(failed))
                m_writer.addError(tiler.saveErrorText(file));
        }
        // Reached after failures as well, so a plan with a failed tile is still registered and its
        // record name still handed on.
        tiler.registerTileFiles(m_writer.m_fileRegistry, QStringLiteral("tiles_map_") + item->id(), nullptr);
        m_writer.m_madeRecords.append(tiler.tileRecordName());
    }
}
