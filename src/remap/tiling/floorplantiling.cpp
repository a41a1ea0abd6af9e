/*
 * Cuts a floor plan's picture into map tiles, one pyramid level after another, starting with the
 * full picture. The picture's size is read first, since the plan and the level sizes go to the
 * base class at construction. A run then compares its record with the one kept on disk and stops
 * early if the tiles still fit. Otherwise it drops the old record, writes the levels and stores
 * the new record only after a complete run.
 */
#include "floorplantiling.h"

#include "fhpyramidlevels.h"
#include "fhtiledimage.h"
#include "hlvconfigpanoramafloorplans.h"

#include <QCoreApplication>

namespace {

// Loads only the metadata. An unreadable picture gives an empty size, from which mapCut makes no
// level and write() returns before it touches a file.
QSize pictureSize(const QString &fileName)
{
    FhTiledImage image;
    image.loadMetadata(fileName);
    return image.width() > 0 && image.height() > 0 ? QSize(image.width(), image.height()) : QSize();
}

// The floor plan's own tile settings: no overlap, no level embedded, loaded
// or decoded ahead, a transparent background for PNG tiles.
TilePlan planOf(const QString &fileNamePattern, const HlvConfigPanoramaFloorplanItem &floorplan)
{
    TilePlan plan;
    plan.displayType = ImageTiling::DisplayMap;
    plan.fileNamePattern = fileNamePattern;
    plan.preloadedLevelCount = 0;
    plan.predecodedLevelCount = 0;
    plan.embeddedLevelCount = 0;
    plan.quality = floorplan.floorplanOutputQuality();
    plan.overlap = 0;
    const bool png = floorplan.floorplanOutputFormat() != 0;
    plan.background = png ? QColor(0, 0, 0, 0) : floorplan.floorplanOutputBackgroundColor();
    return plan;
}

TileSetLayout mapCut(const QSize &imageSize)
{
    TileSetLayout cut;
    cut.tileSize = ImageTiling::mapTileSize;
    if (!imageSize.isEmpty())
        cut.levels = FhPyramidLevels(imageSize, ImageTiling::mapTileSize).sizes();
    return cut;
}

} // namespace

// Delegates so that the picture is opened once for its size: the base class needs the levels and
// m_imageSize the size itself, and both take it from the same argument.
FloorplanTiling::FloorplanTiling(const QString &fileNamePattern, const QString &fileName,
                                 const HlvConfigPanoramaFloorplanItem &floorplan, const TileSettings &settings)
    : FloorplanTiling(pictureSize(fileName), fileNamePattern, fileName, floorplan, settings)
{
}

FloorplanTiling::FloorplanTiling(const QSize &imageSize, const QString &fileNamePattern, const QString &fileName,
                                 const HlvConfigPanoramaFloorplanItem &floorplan, const TileSettings &settings)
    : ImageTiling(planOf(fileNamePattern, floorplan), mapCut(imageSize), settings, true)
    , m_fileName(fileName)
    , m_imageSize(imageSize)
    , m_format(floorplan.floorplanOutputFormat())
    , m_crispEdges(floorplan.floorplanOutputCrispEdges())
    , m_lastModified(floorplan.lastModified())
{
}

TileRunResult FloorplanTiling::write(FhProgressSPtr progress)
{
    if (m_imageSize.isEmpty())
        return result(false);
    const QList<QSize> &levels = layout().levels;
    const int n = int(levels.size());

    FhProgressSPtr levelProgress;
    if (progress) {
        levelProgress = progress->subProgress();
        progress->setMaximum(n);
        progress->start();
        progress->setLabel(QCoreApplication::translate("Html5 Export", "Tile Maps"));
    }

    // Reused only through the record of the run that wrote them.
    const QByteArray record = tileRecord(nullptr, {m_fileName}, {QStringLiteral("floorplan format %1 crisp %2 edited %3")
                                                                     .arg(m_format)
                                                                     .arg(m_crispEdges ? 1 : 0)
                                                                     .arg(m_lastModified.toMSecsSinceEpoch())});
    // Read before dropTileRecord(), because removeStaleFiles() still needs the former record at
    // the end of the run.
    const QByteArray kept = keptTileRecord();
    if (areTilesCurrent(nullptr, kept, record))
        return result(true);
    // Dropped before the first tile changes, so that a run broken off midway is not taken for a
    // finished one by the next.
    dropTileRecord();

    FhImageSPtr image(new FhTiledImage());
    image->loadMetadata(m_fileName);
    bool written = true;
    bool metadataOnly = true;
    for (int i = 0; i < n; ++i) {
        const int l = mapLevelNumber(n, i);
        if (progress) {
            progress->increment();
            if (progress->isCanceled())
                break;
        }
        TilePlaceholders values;
        values.insert(QLatin1Char('l'), l);
        // The pixels are loaded at the first level only, so a run cancelled before it never reads
        // them. Later levels already hold scaled pixels.
        if (metadataOnly) {
            image->load(m_fileName);
            metadataOnly = false;
        }
        // A failed level does not end the loop: the remaining ones are still written, and &= keeps
        // the failure for the result.
        written &= writeLevelTiles(image, plan().fileNamePattern, plan().quality, values, levelProgress, i, nullptr, 0,
                                   mapTileOffset(l), mapTileOffset(l))
                       .written;
        // Every level is the pyramid's, cut from the one above as it gives it.
        if (i + 1 < n) {
            FhImageSPtr next(new FhTiledImage());
            const unsigned w = unsigned(levels.at(i + 1).width());
            const unsigned h = unsigned(levels.at(i + 1).height());
            // Fast scaling needs both the crisp setting and format 1; with any other format the
            // crisp setting has no effect on the scaling.
            if (m_crispEdges && m_format == 1)
                next->fastScaled(image, levelProgress, w, h);
            else
                next->scaled(image, levelProgress, w, h);
            image = next;
        }
    }
    // The cancel is asked for again because breaking out of the loop leaves written true, and a
    // partial set must get no record.
    if (written && !(progress && progress->isCanceled())) {
        if (!writeTileRecord(record)) {
            recordFailedFile(tileRecordName());
            written = false;
        }
        removeStaleFiles(kept, record);
    }
    // A progress takes one error text, so the last failed file stands for all of them. A cancelled
    // run without failures sets none.
    if (progress && !written && !failedFiles().isEmpty())
        progress->setError(saveErrorText(failedFiles().last()));
    return result(written);
}
