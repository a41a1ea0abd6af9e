// Reuse checks of earlier tiles, registration of tile file names and the map
// tiles of floor plans.

#include "fhsavefile.h"
#include "fhtext.h"
#include "fhtiledimage.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvpanorama.h"
#include "imagetiling.h"
#include "tilejob.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>

namespace {

// Column and row offset of map tiles of level number l: 2^(l - 1).
int mapOffset(int levelNumber)
{
    // A shift by a negative count is undefined, so level numbers below 1 give 0. For the floor
    // plans below, the coarsest level has number 7 and its tiles start at column and row 64.
    return levelNumber >= 1 ? (1 << (levelNumber - 1)) : 0;
}

// A digest of the first and last 64 KiB of a file: together with its size
// and time it tells two photos apart without reading either whole.
QByteArray sampledDigest(const QString &path)
{
    constexpr qint64 sample = 64 * 1024;
    QFile file(path);
    // A file that cannot be opened gets a fixed word, so its record line stays the same from run
    // to run and changes once the file can be read.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("unreadable");
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(file.read(sample));
    const qint64 size = file.size();
    if (size > sample) {
        // The second sample starts no earlier than where the first ended. A file of 100 KiB is
        // read from 64 KiB on, its last 36 KiB, and one of 200 KiB from 136 KiB on. Up to 64 KiB
        // the first read already took the whole file.
        file.seek(std::max(sample, size - sample));
        hash.addData(file.read(sample));
    }
    return hash.result().toHex();
}

} // namespace

// The record lies beside the first tile as a dot file: the marker "tiles/a.jpg.incomplete" gives
// "tiles/.a.jpg.record". The name is empty as long as there are no levels, and the methods below
// take that as having no record.
QString ImageTiling::tileRecordName() const
{
    const QString marker = incompleteMarkerName();
    if (marker.isEmpty())
        return QString();
    // Cuts off exactly the suffix that incompleteMarkerName appends, so the two must change
    // together.
    const QFileInfo firstTile(marker.chopped(int(qstrlen(".incomplete"))));
    return firstTile.path() + QStringLiteral("/.") + firstTile.fileName() + QStringLiteral(".record");
}

// Builds a text from the sources and settings the tiles depend on. isTileRecordCurrent compares it
// byte for byte, so the order of the lines and the number formats are part of it: altering either
// makes the records of earlier runs stale, and a new setting that changes the tiles needs a place
// here.
QByteArray ImageTiling::tileRecord(const QStringList &sourceFiles, const QStringList &callerLines) const
{
    const QString name = tileRecordName();
    if (name.isEmpty())
        return QByteArray();
    const QDir here = QFileInfo(name).absoluteDir();
    QByteArray record("halvora tile record 1\n");
    for (const QString &source : sourceFiles) {
        const QFileInfo info(source);
        // Relative, so that a tour and its photos moved together keep their tiles.
        record += "source " + QDir::fromNativeSeparators(here.relativeFilePath(info.absoluteFilePath())).toUtf8();
        // A missing source still gets a line, so the record changes when the file turns up later.
        if (!info.isFile()) {
            record += " missing\n";
            continue;
        }
        // The time is compared as well as the content, so a photo saved again without a change
        // still makes the record differ.
        record += ' ' + QByteArray::number(info.size()) + ' '
                  + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ' '
                  + sampledDigest(info.absoluteFilePath()) + '\n';
    }
    QByteArray sizes;
    for (const QSize &level : levels)
        sizes += ' ' + QByteArray::number(level.width()) + 'x' + QByteArray::number(level.height());
    record += "levels" + sizes + '\n';
    record += QStringLiteral("tiles %1 overlap %2 quality %3 embedded %4 display %5 map %6\n")
                  .arg(tileSize)
                  .arg(overlap)
                  .arg(quality)
                  .arg(embeddedLevelCount)
                  .arg(displayType)
                  .arg(mapTileAddressing ? 1 : 0)
                  .toUtf8();
    record += QStringLiteral("preview %1 %2 %3\n").arg(previewType).arg(previewResolution).arg(previewQuality).toUtf8();
    // The profile goes in as a hash, which keeps the record short and on one line whatever bytes
    // the profile holds.
    record += QStringLiteral("colour srgb %1 profile %2 background %3\n")
                  .arg(convertToSrgb ? 1 : 0)
                  .arg(outputProfileData.isEmpty()
                           ? QStringLiteral("none")
                           : QString::fromLatin1(
                                 QCryptographicHash::hash(outputProfileData, QCryptographicHash::Sha1).toHex()))
                  .arg(backgroundColor.isValid() ? backgroundColor.name(QColor::HexArgb) : QStringLiteral("none"))
                  .toUtf8();
    if (panorama)
        record += QStringLiteral("panorama type %1 stereo %2 first %3 hfov %4\n")
                      .arg(panorama->panoramaType())
                      .arg(panorama->stereo ? 1 : 0)
                      .arg(panorama->primaryFirst ? 1 : 0)
                      .arg(panorama->cylinderHfov, 0, 'g', 10)
                      .toUtf8();
    // simplified() turns line breaks inside a caller's line into spaces, so one entry cannot pass
    // for two.
    for (const QString &line : callerLines)
        record += line.simplified().toUtf8() + '\n';
    return record;
}

// Reads the stored record and accepts only an exact match. An empty record, which tileRecord gives
// when there are no levels, never counts as current.
bool ImageTiling::isTileRecordCurrent(const QByteArray &record) const
{
    const QString name = tileRecordName();
    QFile file(name);
    if (record.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qDebug() << "Tile record missing: " << name;
        return false;
    }
    if (file.readAll() != record) {
        qDebug() << "Tiles made from other sources or settings: " << name;
        return false;
    }
    return true;
}

bool ImageTiling::writeTileRecord(const QByteArray &record) const
{
    const QString name = tileRecordName();
    if (name.isEmpty() || record.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(name).absolutePath());
    return fhWriteWholeFile(name, record);
}

// Names the marker after the first tile of the largest level of face 0. markIncomplete writes it
// before the tiles, finishRun removes it after a complete run, and isPreviewCacheValid refuses the
// tiles while it is there. The name therefore has to come out the same from the same levels and
// pattern.
QString ImageTiling::incompleteMarkerName() const
{
    if (levels.isEmpty())
        return QString();
    const int n = int(levels.size());
    TilePlaceholders values;
    setFacePlaceholders(values, 0);
    // Map tiles number their levels from 7 at the smallest up to n + 6 at the largest, other tiles
    // from 0 to n - 1. With three map levels the largest is number 9 and its first tile has column
    // and row 256.
    const int l = mapTileAddressing ? n + 6 : n - 1;
    values.insert(QLatin1Char('r'), 0);
    values.insert(QLatin1Char('l'), l);
    const int o = mapTileAddressing ? mapOffset(l) : 0;
    values.insert(QLatin1Char('x'), o);
    values.insert(QLatin1Char('y'), o);
    QString name = fileNamePattern;
    expandFilePattern(values, name);
    return name + QStringLiteral(".incomplete");
}

// Judges the earlier tiles by a few probes instead of opening them all: existence, time and size,
// then the preview strip. The quick form looks at one face of the smallest level and skips the
// strip's size and texts. The levels, tile size and pattern must be set before the call.
bool ImageTiling::isPreviewCacheValid(const QDateTime &referenceTime, bool quick)
{
    if (levels.isEmpty())
        return false;
    // Tiles are written over a whole run, so the probed ones may exist while others are still
    // missing. The marker is what tells such a run apart.
    if (QFileInfo::exists(incompleteMarkerName())) {
        qDebug() << "Tiles of an unfinished run";
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    const int n = int(levels.size());
    // The largest and the smallest level stand for those between. A single level is listed once,
    // not twice.
    QList<int> probedLevels;
    if (quick || n < 2)
        probedLevels << n - 1;
    else
        probedLevels << 0 << n - 1;
    const int faceCount = faceCountForDisplay();

    for (int level : std::as_const(probedLevels)) {
        // Steps of five probe faces 0 and 5 out of six, the first and the last. The quick form
        // starts at the last face and so probes just that one.
        for (int face = quick ? faceCount - 1 : 0; face < faceCount; face += 5) {
            TilePlaceholders values;
            setFacePlaceholders(values, face);
            const int l = mapTileAddressing ? n - level + 6 : n - level - 1;
            values.insert(QLatin1Char('r'), level);
            values.insert(QLatin1Char('l'), l);
            const int o = mapTileAddressing ? mapOffset(l) : 0;
            if (!checkLevelTiles(level, fileNamePattern, values, referenceTime, o, o))
                return false;
        }
    }

    if (displayType == DisplayCube && previewType != PreviewNone) {
        const QString name = previewFileName();
        const QFileInfo info(name);
        if (!info.exists()) {
            qDebug() << "Preview file missing: " << name;
            return false;
        }
        // A file exactly as old as the reference still passes; only an older one is refused.
        if (info.lastModified() < referenceTime) {
            qDebug() << "Preview too old";
            return false;
        }
        if (!quick) {
            FhImageMeta meta;
            meta.loadMetadata(name);
            const int d = previewFaceSize();
            // The strip holds six square faces one above the other. A smallest level 1000 wide at
            // resolution 4 gives 250, rounded to the multiple of 16 that is 256, so the strip must
            // be 256 by 1536.
            if (meta.width() != d || meta.height() != 6 * d) {
                qDebug() << "Preview size wrong";
                return false;
            }
            // A strip without any texts is judged by its size alone, since there is nothing to
            // compare the quality and type with.
            if (!meta.textEntries().isEmpty()) {
                if (meta.textEntries().value(QStringLiteral("q")).toInt() != previewQuality) {
                    qDebug() << "Preview quality wrong";
                    return false;
                }
                if (meta.textEntries().value(QStringLiteral("pt")).toInt() != previewType) {
                    qDebug() << "Preview flag missing";
                    return false;
                }
            }
        }
    }
    qDebug("Probing images: %d ms", int(timer.elapsed()));
    return true;
}

// Probes the corner tiles of one level. The offsets are added only to the numbers in the file
// name, while the size expected of a tile is worked out from its place within the level.
bool ImageTiling::checkLevelTiles(int levelIndex, const QString &pattern, const TilePlaceholders &values,
                                  const QDateTime &referenceTime, int xOffset, int yOffset)
{
    if (levelIndex < 0 || levelIndex >= levels.size())
        return false;
    const QSize size = levels[levelIndex];
    const int T = std::max(1, tileSize);
    // Rounds up, so that a partly filled last tile counts: 1100 pixels at tile size 512 make 1611
    // / 512 = 3 columns.
    const int columns = (size.width() + T - 1) / T;
    const int rows = (size.height() + T - 1) / T;
    QList<QPoint> probes;
    if (columns > 1 || rows > 1) {
        if (levelIndex == 0)
            probes << QPoint(0, 0);
        // The last tile takes what is left over at the right and bottom edges, so a changed level
        // size shows here when it would not in a full tile.
        probes << QPoint(columns - 1, rows - 1);
    } else {
        probes << QPoint(0, 0);
    }

    bool first = true;
    for (const QPoint &tile : std::as_const(probes)) {
        // Map tiles are expected at the full tile size even at the edges; others may be smaller
        // there and also depend on the overlap.
        const QSize expected =
            mapTileAddressing ? QSize(T, T) : TileJob::tileExtent(size, T, overlap, tile.x(), tile.y());
        TilePlaceholders tileValues = values;
        tileValues.insert(QLatin1Char('x'), tile.x() + xOffset);
        tileValues.insert(QLatin1Char('y'), tile.y() + yOffset);
        QString name = pattern;
        expandFilePattern(tileValues, name);
        const QFileInfo info(name);
        if (!info.exists()) {
            qDebug() << "Tile missing: " << name;
            return false;
        }
        if (info.lastModified() < referenceTime) {
            qDebug() << "Tiles too old";
            return false;
        }
        QSize actual;
        // Only the first probe of the largest level pays for a full load. A quick check of several
        // levels never gets here and so does not notice a changed quality.
        if (levelIndex == 0 && first) {
            // Read completely: the quality is kept in the file's texts.
            FhImage image;
            image.load(name);
            if (!image.textEntries().isEmpty() && image.textEntries().value(QStringLiteral("q")).toInt() != quality) {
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

// Registers the name of each tile the levels call for, without looking at the disk. The
// placeholders must be filled as the writing methods fill them, or the registered names and the
// files differ.
bool ImageTiling::registerTileFiles(int levelOffset)
{
    const int n = int(levels.size());
    const int faceCount = faceCountForDisplay();
    const int T = std::max(1, tileSize);
    for (int i = 0; i < n; ++i) {
        // An offset of 0 gives the plain numbers n - 1 - i, and 7 gives the map numbers n + 6 - i
        // of writeFloorplanImages. With three levels and offset 7 the smallest is number 7, and
        // its first column and row are 128 * 0.5 = 64, as mapOffset gives.
        const int l = n + levelOffset - i - 1;
        const int o = levelOffset < 1 ? 0 : int(std::pow(2.0, l) * 0.5);
        const int columns = (levels[i].width() + T - 1) / T;
        const int rows = (levels[i].height() + T - 1) / T;
        for (int face = 0; face < faceCount; ++face) {
            TilePlaceholders values;
            setFacePlaceholders(values, face);
            values.insert(QLatin1Char('r'), i);
            values.insert(QLatin1Char('l'), l);
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < columns; ++column) {
                    values.insert(QLatin1Char('x'), o + column);
                    values.insert(QLatin1Char('y'), o + row);
                    QString name = fileNamePattern;
                    expandFilePattern(values, name);
                    if (fileRegistry)
                        fileRegistry->addFile(name, registryCategory);
                }
        }
    }
    if (displayType != DisplayFlat && previewType != PreviewNone && fileRegistry)
        fileRegistry->addFile(previewFileName(), registryCategory);
    return true;
}

// Cuts a floor plan into map tiles, each level scaled from the one before. It overwrites the tile
// settings and levels of this object, so those of a panorama must be set again before they are
// used. The settings come first because the reuse check and the tile names read them.
bool ImageTiling::writeFloorplanImages(FhProgressSPtr progress, const QString &fileName,
                                       HlvConfigPanoramaFloorplanItem &floorplan)
{
    preloadedLevelCount = 0;
    predecodedLevelCount = 0;
    embeddedLevelCount = 0;
    tileSize = mapTileSize;
    mapTileAddressing = true;
    quality = floorplan.floorplanOutputQuality();
    overlap = 0;
    const bool png = floorplan.floorplanOutputFormat() != 0;
    backgroundColor = png ? QColor(0, 0, 0, 0) : floorplan.floorplanOutputBackgroundColor();

    FhImageSPtr image(new FhTiledImage());
    // Only the size and time are needed to decide on reuse; the pixels are loaded in the loop
    // below, once tiles really have to be made.
    image->loadMetadata(fileName);
    if (image->width() == 0)
        return false;

    levels.clear();
    QSize size(image->width(), image->height());
    levels.append(size);
    // Halves until both sides fit one tile. With tiles of 256, a plan of 1000 by 600 gets the
    // levels 1000x600, 500x300 and 250x150. The division rounds down just as the scaling below
    // does, so each image has the size listed for its level.
    while (size.width() > mapTileSize || size.height() > mapTileSize) {
        size = QSize(size.width() / 2, size.height() / 2);
        levels.append(size);
    }
    const int n = int(levels.size());
    floorplan.setImageSize(image->width(), image->height());

    FhProgressSPtr levelProgress;
    if (progress) {
        levelProgress = progress->subProgress();
        progress->setMaximum(n);
        progress->start();
        progress->setLabel(QCoreApplication::translate("Html5 Export", "Tile Maps"));
    }

    // The later of the two times counts: a change to the plan's settings makes the tiles stale
    // just as a new image does.
    QDateTime reference = image->fileTime();
    if (reference < floorplan.lastModified())
        reference = floorplan.lastModified();
    if (isPreviewCacheValid(reference, false))
        return true;

    bool written = true;
    bool metadataOnly = true;
    for (int i = 0; i < n; ++i) {
        const int l = n + 6 - i;
        if (progress) {
            progress->increment();
            if (progress->isCanceled())
                break;
        }
        TilePlaceholders values;
        values.insert(QLatin1Char('l'), l);
        if (metadataOnly) {
            image->load(fileName);
            metadataOnly = false;
        }
        // A failed level does not end the loop: the smaller ones are still written, and the last
        // failed file is reported at the end.
        written &= writeLevelTiles(image, fileNamePattern, quality, values, levelProgress, i, nullptr, 0,
                                   mapOffset(l), mapOffset(l));
        if (i + 1 < n) {
            FhImageSPtr next(new FhTiledImage());
            const unsigned w = unsigned(image->width() / 2);
            const unsigned h = unsigned(image->height() / 2);
            // The fast scaling is kept for crisp edges in output format 1; other combinations take
            // the normal one.
            if (floorplan.floorplanOutputCrispEdges() && floorplan.floorplanOutputFormat() == 1)
                next->fastScaled(image, levelProgress, w, h);
            else
                next->scaled(image, levelProgress, w, h);
            // The next round writes and scales from this image, so the loop holds on to one level
            // at a time.
            image = next;
        }
    }
    if (progress && !written && !failedFiles().isEmpty())
        progress->setError(saveErrorText(failedFiles().last()));
    return written;
}
