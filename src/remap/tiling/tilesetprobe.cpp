/*
 * Decides whether the tiles on disk can stand as they are, stopping at the first mismatch.
 * isCurrent() looks for the marker of an unfinished run, then sends chosen levels and faces
 * through isLevelCurrent(), and last checks the preview strip. The file names come from the same
 * TileSetNames that supplies the level sizes, so names and expected sizes belong to one layout.
 * Nothing is cached: each call looks at the files anew.
 */
#include "tilesetprobe.h"

#include "fhimage.h"
#include "fhimagemeta.h"
#include "imagetiling.h"
#include "tilejob.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPoint>

#include <algorithm>

TileSetProbe::TileSetProbe(const TilePlan &plan, const TileSetLayout &layout, const TileSetNames &names)
    : m_plan(plan)
    , m_names(names)
    , m_previewFaceSize(layout.previewFaceSize)
{
}

bool TileSetProbe::isCurrent(const QDateTime &referenceTime, bool quick) const
{
    const QList<QSize> &levels = m_names.levels();
    if (levels.isEmpty())
        return false;
    // Tested before the tiles, since the tiles of a broken-off run may each look right while
    // others are absent.
    if (QFileInfo::exists(m_names.incompleteMarker())) {
        qDebug() << "Tiles of an unfinished run";
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    const int n = int(levels.size());
    QList<int> probedLevels;
    // With a single level the full size is also the smallest, so it is probed once.
    if (quick || n < 2)
        probedLevels << n - 1;
    else
        probedLevels << 0 << n - 1;
    const int faceCount = m_names.faceCount();
    // A full probe of six faces takes 0 and 5, of twelve 0, 5 and 10. A quick one starts at the
    // last face, and the step of 5 then ends the loop.
    for (int level : std::as_const(probedLevels))
        for (int face = quick ? faceCount - 1 : 0; face < faceCount; face += 5)
            if (!isLevelCurrent(level, face, referenceTime))
                return false;
    if (!isPreviewStripCurrent(referenceTime, quick))
        return false;
    qDebug("Probing images: %d ms", int(timer.elapsed()));
    return true;
}

bool TileSetProbe::isLevelCurrent(int levelIndex, int face, const QDateTime &referenceTime) const
{
    const QSize size = m_names.levels()[levelIndex];
    const int T = std::max(1, m_names.tileSize());
    const int columns = (size.width() + T - 1) / T;
    const int rows = (size.height() + T - 1) / T;
    QList<QPoint> probes;
    // The full-size level is probed at both corners, a smaller one at its last tile only; a level
    // of one tile gives one probe, not the same tile twice.
    if (columns > 1 || rows > 1) {
        if (levelIndex == 0)
            probes << QPoint(0, 0);
        probes << QPoint(columns - 1, rows - 1);
    } else {
        probes << QPoint(0, 0);
    }

    bool first = true;
    for (const QPoint &tile : std::as_const(probes)) {
        // Map tiles are full squares even at the level's edge; the extent of other tiles depends
        // on their place and the overlap.
        const QSize expected =
            m_names.mapTileAddressing() ? QSize(T, T) : TileJob::tileExtent(size, T, m_plan.overlap, tile.x(), tile.y());
        const QString name = m_names.tile(levelIndex, face, tile.x(), tile.y());
        const QFileInfo info(name);
        if (!info.exists()) {
            qDebug() << "Tile missing: " << name;
            return false;
        }
        // A file exactly as old as the reference time still passes.
        if (info.lastModified() < referenceTime) {
            qDebug() << "Tiles too old";
            return false;
        }
        QSize actual;
        // Only the first full-size tile is loaded whole, for the others the metadata is enough. A
        // quick probe of two or more levels never gets here, so it does not compare the tiles'
        // quality.
        if (levelIndex == 0 && first) {
            // Read completely: the quality is kept in the file's texts.
            FhImage image;
            image.load(name);
            // A file without any texts passes, its quality being unknown.
            if (!image.textEntries().isEmpty()
                && image.textEntries().value(QStringLiteral("q")).toInt() != m_plan.quality) {
                qDebug() << "Quality changed";
                return false;
            }
            actual = QSize(image.width(), image.height());
        } else {
            FhImageMeta meta;
            meta.loadMetadata(name);
            actual = QSize(meta.width(), meta.height());
        }
        first = false;
        if (actual != expected) {
            qDebug() << "Size doesn't match " << actual << " != " << expected;
            return false;
        }
    }
    return true;
}

bool TileSetProbe::isPreviewStripCurrent(const QDateTime &referenceTime, bool quick) const
{
    // Only a cube display with a preview type has a strip to check; otherwise there is nothing
    // that could be out of date.
    if (m_plan.displayType != ImageTiling::DisplayCube || m_plan.previewType == ImageTiling::PreviewNone)
        return true;
    const QString name = m_names.previewStrip();
    const QFileInfo info(name);
    if (!info.exists()) {
        qDebug() << "Preview file missing: " << name;
        return false;
    }
    if (info.lastModified() < referenceTime) {
        qDebug() << "Preview too old";
        return false;
    }
    // A quick probe stops at the strip's existence and age.
    if (quick)
        return true;
    FhImageMeta meta;
    meta.loadMetadata(name);
    const int d = m_previewFaceSize;
    // Six square faces stacked in one column: for a face size of 256 the strip is 256 x 1536.
    if (meta.width() != d || meta.height() != 6 * d) {
        qDebug() << "Preview size wrong";
        return false;
    }
    if (!meta.textEntries().isEmpty()) {
        if (meta.textEntries().value(QStringLiteral("q")).toInt() != m_plan.previewQuality) {
            qDebug() << "Preview quality wrong";
            return false;
        }
        if (meta.textEntries().value(QStringLiteral("pt")).toInt() != m_plan.previewType) {
            qDebug() << "Preview flag missing";
            return false;
        }
    }
    return true;
}
