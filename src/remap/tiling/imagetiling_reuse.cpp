// Reuse checks of earlier tiles and registration of tile file names.

#include "fhoutputrecord.h"
#include "fhsavefile.h"
#include "fhwritejournal.h"
#include "fhtext.h"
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

// The lines of one section ("== name") of a tile record, empty when the
// record has none.
QByteArray recordSection(const QByteArray &record, const QByteArray &name)
{
    // The line break belongs to the searched text, so asking for "preview" does not stop at the
    // header "== preview file".
    const QByteArray head = "== " + name + '\n';
    // A header counts only at the start of a line. When it is not the record's first line, from is
    // the line break before it, hence the one extra character skipped for begin.
    const qsizetype from = record.startsWith(head) ? 0 : record.indexOf('\n' + head);
    if (from < 0)
        return QByteArray();
    const qsizetype begin = from + (from == 0 ? head.size() : head.size() + 1);
    // The search starts at the line break ending the section's own header, so a section with no
    // lines is recognised: next is then begin - 1 and the length next + 1 - begin is 0. Otherwise
    // the slice keeps its final line break, which lets recordFiles join two sections without
    // running two names together.
    const qsizetype next = record.indexOf("\n== ", begin - 1);
    return record.mid(begin, next < 0 ? -1 : next + 1 - begin);
}

// The files a record names, as paths below its folder.
QStringList recordFiles(const QByteArray &record, const QDir &here)
{
    QStringList files;
    const QList<QByteArray> lines =
        (recordSection(record, "files") + recordSection(record, "preview file")).split('\n');
    // Splitting leaves an empty piece after the last line break, which is skipped. cleanPath
    // resolves any ".." in a line, so removeStaleFiles can compare paths as plain text and tell
    // whether one leads out of the folder.
    for (const QByteArray &line : lines)
        if (!line.isEmpty())
            files.append(QDir::cleanPath(here.filePath(QString::fromUtf8(line))));
    return files;
}

} // namespace

// An empty name means the pattern is empty or has no placeholder. tileRecord then gives an empty
// record, and the functions that read, write or drop the file treat the set as having none.
QString ImageTiling::tileRecordName() const
{
    // One place whatever the layout (levels, tile size): the folder where the
    // names of the tiles stop being fixed. Named after the rest of the
    // pattern (which holds the node's name where the folder does not), so
    // that nodes whose tiles share a folder never share a record.
    const QString &fileNamePattern = m_plan.fileNamePattern;
    const qsizetype placeholder = fileNamePattern.indexOf(QLatin1Char('%'));
    if (fileNamePattern.isEmpty() || placeholder < 0)
        return QString();
    // For "out/tiles/n1_%c/%l_%y_%x.jpg" the first '%' follows "n1_", so the folder is "out/tiles"
    // and the hashed rest is "n1_%c/%l_%y_%x.jpg". A second node with "n2_" shares the folder but
    // gets another hash.
    const qsizetype slash = fileNamePattern.left(placeholder).lastIndexOf(QLatin1Char('/'));
    // The folder's own '%' are letters of its name (filePatternLiteral).
    QString folder = slash < 0 ? QStringLiteral(".") : fileNamePattern.left(slash);
    folder.replace(QChar(filePatternPercent), QLatin1Char('%'));
    const QByteArray rest = fileNamePattern.mid(slash + 1).toUtf8();
    return folder + QStringLiteral("/.halvora-tiles-")
           + QString::fromLatin1(QCryptographicHash::hash(rest, QCryptographicHash::Sha1).toHex().left(12))
           + QStringLiteral(".record");
}

QStringList ImageTiling::writtenTileFiles(const HlvPanorama *input) const
{
    const int n = int(m_layout.levels.size());
    // Flat images and floor plans write every level, while a cube stops at lastCubeLevel(); when
    // that is -1 the list is empty. areTilesCurrent demands each of these files, so a level named
    // here but not written would make the set look incomplete on every check.
    const int lastLevel = m_mapTileAddressing || m_plan.displayType == DisplayFlat ? n - 1 : lastCubeLevel();
    return tileFileNames(input, m_mapTileAddressing ? mapLevelOffset : 0, lastLevel);
}

// tileRecord and isPreviewCurrent both ask this, so a record has a "preview file" section exactly
// when the check expects a strip.
bool ImageTiling::writesPreview() const
{
    return m_plan.displayType != DisplayFlat && !m_mapTileAddressing && m_plan.previewType != PreviewNone;
}

// Builds text that is compared byte for byte with the kept record, so the order of lines and the
// number formats are part of the format: any change to them makes existing sets count as outdated.
QByteArray ImageTiling::tileRecord(const HlvPanorama *input, const QStringList &sourceFiles,
                                   const QStringList &callerLines) const
{
    const QString name = tileRecordName();
    const QList<QSize> &levels = m_layout.levels;
    const QColor &backgroundColor = m_plan.background;
    const HlvPanorama *panorama = input;
    if (name.isEmpty() || levels.isEmpty())
        return QByteArray();
    const QDir here = QFileInfo(name).absoluteDir();
    // What shapes every file of the node: its sources, its colour road and
    // its panorama, and the caller's own lines.
    QByteArray common = FhOutputRecord::record(sourceFiles, {}, here);
    // The profile enters as a digest of its bytes, so two profiles with different contents differ
    // here whatever they are called. An invalid background is written as "none" and so stays
    // distinct from any real colour.
    common += QStringLiteral("colour srgb %1 profile %2 background %3\n")
                  .arg(m_convertToSrgb ? 1 : 0)
                  .arg(m_outputProfileData.isEmpty()
                           ? QStringLiteral("none")
                           : QString::fromLatin1(
                                 QCryptographicHash::hash(m_outputProfileData, QCryptographicHash::Sha1).toHex()))
                  .arg(backgroundColor.isValid() ? backgroundColor.name(QColor::HexArgb) : QStringLiteral("none"))
                  .toUtf8();
    if (panorama)
        common += QStringLiteral("panorama type %1 stereo %2 first %3 hfov %4\n")
                      .arg(panorama->panoramaType())
                      .arg(panorama->stereo ? 1 : 0)
                      .arg(panorama->primaryFirst ? 1 : 0)
                      .arg(panorama->cylinderHfov, 0, 'g', 10)
                      .toUtf8();
    // simplified() turns line breaks inside a caller's line into spaces, so each one stays a
    // single line of the record.
    for (const QString &line : callerLines)
        common += line.simplified().toUtf8() + '\n';

    // The tiles: every level and face the layout has.
    QByteArray sizes;
    for (const QSize &level : levels)
        sizes += ' ' + QByteArray::number(level.width()) + 'x' + QByteArray::number(level.height());
    // This first line stands before any section. isTileRecordCurrent compares it along with the
    // rest, but the section checks in areTilesCurrent and isPreviewCurrent do not see it.
    QByteArray record("halvora tile record 2\n== tiles\n");
    record += "levels" + sizes + '\n';
    record += QStringLiteral("tiles %1 overlap %2 quality %3 embedded %4 display %5 map %6\n")
                  .arg(m_layout.tileSize)
                  .arg(m_plan.overlap)
                  .arg(m_plan.quality)
                  .arg(m_plan.embeddedLevelCount)
                  .arg(m_plan.displayType)
                  .arg(m_mapTileAddressing ? 1 : 0)
                  .toUtf8();
    record += common;
    // The preview strip: only what shapes it, so that a change of its
    // quality leaves the tiles alone and one of the tiles' leaves it.
    record += "== preview\n";
    // The shared lines are repeated here, so a changed source outdates the strip as well as the
    // tiles. The face size is included because it follows from the smallest level: a new set of
    // levels outdates the strip only if that size changes.
    if (writesPreview())
        record += QStringLiteral("preview %1 %2 %3 face %4\n")
                      .arg(m_plan.previewType)
                      .arg(m_plan.previewResolution)
                      .arg(m_plan.previewQuality)
                      .arg(previewFaceSize())
                      .toUtf8()
                  + common;
    else
        record += "none\n";
    // Names are kept relative to the record's folder and with forward slashes, so these lines stay
    // the same when the whole output folder is moved.
    record += "== files\n";
    for (const QString &file : writtenTileFiles(input))
        record += QDir::fromNativeSeparators(here.relativeFilePath(QFileInfo(file).absoluteFilePath())).toUtf8() + '\n';
    if (writesPreview())
        record += "== preview file\n"
                  + QDir::fromNativeSeparators(here.relativeFilePath(QFileInfo(previewFileName()).absoluteFilePath()))
                        .toUtf8()
                  + '\n';
    return record;
}

QByteArray ImageTiling::keptTileRecord() const
{
    // A record that is absent, unreadable or without a name gives the same empty result, which the
    // callers treat as no record.
    QFile file(tileRecordName());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Compares only the record's text; whether the files it names still exist is checked by
// areTilesCurrent and isPreviewCurrent.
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

bool ImageTiling::areTilesCurrent(const HlvPanorama *input, const QByteArray &kept, const QByteArray &record) const
{
    if (record.isEmpty() || kept.isEmpty()) {
        qDebug() << "Tile record missing: " << tileRecordName();
        return false;
    }
    // Only the tile sections are compared, so a new preview quality does not cause the tiles to be
    // written again.
    if (recordSection(kept, "tiles") != recordSection(record, "tiles")
        || recordSection(kept, "files") != recordSection(record, "files")) {
        qDebug() << "Tiles made from other sources or settings: " << tileRecordName();
        return false;
    }
    if (QFileInfo::exists(incompleteMarkerName())) {
        qDebug() << "Tiles of an unfinished run";
        return false;
    }
    // The costly step, one file lookup per tile, comes last. It tests existence only; age and
    // pixel size are left to isPreviewCacheValid.
    for (const QString &file : writtenTileFiles(input))
        if (!QFileInfo::exists(file)) {
            qDebug() << "Tile missing: " << file;
            return false;
        }
    return true;
}

bool ImageTiling::isPreviewCurrent(const QByteArray &kept, const QByteArray &record) const
{
    if (!writesPreview())
        return true;
    if (kept.isEmpty() || recordSection(kept, "preview") != recordSection(record, "preview")
        || recordSection(kept, "preview file") != recordSection(record, "preview file")) {
        qDebug() << "Preview made from other sources or settings";
        return false;
    }
    return QFileInfo::exists(previewFileName());
}

bool ImageTiling::writeTileRecord(const QByteArray &record) const
{
    const QString name = tileRecordName();
    if (name.isEmpty() || record.isEmpty())
        return false;
    // An identical record is left untouched, so its file keeps its time and nothing is written.
    if (keptTileRecord() == record)
        return true;
    QDir().mkpath(QFileInfo(name).absolutePath());
    return fhWriteWholeFile(name, record);
}

// After this keptTileRecord() returns nothing, so a caller that still needs the old record, for
// removeStaleFiles say, has to read it first.
void ImageTiling::dropTileRecord() const
{
    const QString name = tileRecordName();
    if (name.isEmpty() || !QFileInfo::exists(name))
        return;
    // An old record that cannot be kept stays: the run then stops on the journal's failure.
    if (FhWriteJournal::aboutToChange(name))
        QFile::remove(name);
}

// Stale means named in kept but not in record. An empty record names no files, so every file of
// the kept one below the folder would then be removed.
int ImageTiling::removeStaleFiles(const QByteArray &kept, const QByteArray &record) const
{
    const QString name = tileRecordName();
    if (name.isEmpty() || kept.isEmpty())
        return 0;
    const QDir here = QFileInfo(name).absoluteDir();
    QStringList current = recordFiles(record, here);
    std::sort(current.begin(), current.end());
    int removed = 0;
    // The slash added to the folder matters: with the record in /out/n1, a path such as
    // /out/n10/a.jpg is not taken for one below it. Files already gone are skipped and not
    // counted.
    for (const QString &file : recordFiles(kept, here)) {
        // Only what a run of this node wrote below the record's folder.
        if (std::binary_search(current.cbegin(), current.cend(), file) || !file.startsWith(here.absolutePath() + '/')
            || !QFileInfo(file).isFile())
            continue;
        // Once the journal cannot keep a file, no later change is let through
        // either. A level's folders go with its last tile.
        if (!FhOutputRecord::removeMade(file, here.absolutePath()))
            break;
        ++removed;
    }
    if (removed)
        qDebug("Tiles of an earlier layout removed: %d", removed);
    return removed;
}

// The marker's name is that of the first tile, face 0 of the full-size level at its first column
// and row, plus a suffix. It must expand the same values as the first entry of tileFileNames.
QString ImageTiling::incompleteMarkerName() const
{
    if (m_layout.levels.isEmpty())
        return QString();
    const int n = int(m_layout.levels.size());
    TilePlaceholders values;
    setFacePlaceholders(values, 0);
    // With three levels a cube gives l = 2 and offset 0, while a floor plan gives l = 7 + 3 - 1 =
    // 9 and offset 2^8 = 256.
    const int l = m_mapTileAddressing ? mapLevelNumber(n, 0) : n - 1;
    values.insert(QLatin1Char('r'), 0);
    values.insert(QLatin1Char('l'), l);
    const int o = m_mapTileAddressing ? mapTileOffset(l) : 0;
    values.insert(QLatin1Char('x'), o);
    values.insert(QLatin1Char('y'), o);
    QString name = m_plan.fileNamePattern;
    expandFilePattern(values, name);
    return name + QStringLiteral(".incomplete");
}

// Judges a set by samples, using file times and the image files themselves instead of the record.
// A file exactly as old as the reference time still passes.
bool ImageTiling::isPreviewCacheValid(const HlvPanorama *input, const QDateTime &referenceTime, bool quick)
{
    const QList<QSize> &levels = m_layout.levels;
    if (levels.isEmpty())
        return false;
    if (QFileInfo::exists(incompleteMarkerName())) {
        qDebug() << "Tiles of an unfinished run";
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    const int n = int(levels.size());
    // The quick probe looks at the smallest level alone; the full one adds the full-size level.
    // With a single level both are the same index, which must not be probed twice.
    QList<int> probedLevels;
    if (quick || n < 2)
        probedLevels << n - 1;
    else
        probedLevels << 0 << n - 1;
    const int faceCount = faceCountForDisplay(input);

    for (int level : std::as_const(probedLevels)) {
        // The step of 5 samples faces 0 and 5 of six, or 0, 5 and 10 of twelve. The quick probe
        // starts at the last face and so checks just that one.
        for (int face = quick ? faceCount - 1 : 0; face < faceCount; face += 5) {
            TilePlaceholders values;
            setFacePlaceholders(values, face);
            const int l = m_mapTileAddressing ? mapLevelNumber(n, level) : n - level - 1;
            values.insert(QLatin1Char('r'), level);
            values.insert(QLatin1Char('l'), l);
            const int o = m_mapTileAddressing ? mapTileOffset(l) : 0;
            if (!checkLevelTiles(level, m_plan.fileNamePattern, values, referenceTime, o, o))
                return false;
        }
    }

    if (m_plan.displayType == DisplayCube && m_plan.previewType != PreviewNone) {
        const QString name = previewFileName();
        const QFileInfo info(name);
        if (!info.exists()) {
            qDebug() << "Preview file missing: " << name;
            return false;
        }
        if (info.lastModified() < referenceTime) {
            qDebug() << "Preview too old";
            return false;
        }
        // The strip is six square faces stacked, so a face size of 64 expects an image of 64 by
        // 384.
        if (!quick) {
            FhImageMeta meta;
            meta.loadMetadata(name);
            const int d = previewFaceSize();
            if (meta.width() != d || meta.height() != 6 * d) {
                qDebug() << "Preview size wrong";
                return false;
            }
            // A strip without any texts passes on its size alone. Once it has some, a missing "q"
            // or "pt" reads as 0 and is compared like any other value.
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
        }
    }
    qDebug("Probing images: %d ms", int(timer.elapsed()));
    return true;
}

// Expects values to hold everything but x and y, which are filled in on a copy for each probed
// tile. The offsets are added to the names only, not to the position used for the expected size.
bool ImageTiling::checkLevelTiles(int levelIndex, const QString &pattern, const TilePlaceholders &values,
                                  const QDateTime &referenceTime, int xOffset, int yOffset)
{
    if (levelIndex < 0 || levelIndex >= m_layout.levels.size())
        return false;
    const QSize size = m_layout.levels[levelIndex];
    // The lower bound of 1 keeps the divisions valid. Rounding up counts a partly filled last
    // tile: 1100 pixels in tiles of 512 give 3 columns, 1024 give 2.
    const int T = std::max(1, m_layout.tileSize);
    const int columns = (size.width() + T - 1) / T;
    const int rows = (size.height() + T - 1) / T;
    // The last tile is probed at every level because it takes up the remainder, so a changed level
    // size tends to show there. The full-size level also gets its first tile, and a level of one
    // tile is probed once.
    QList<QPoint> probes;
    if (columns > 1 || rows > 1) {
        if (levelIndex == 0)
            probes << QPoint(0, 0);
        probes << QPoint(columns - 1, rows - 1);
    } else {
        probes << QPoint(0, 0);
    }

    bool first = true;
    for (const QPoint &tile : std::as_const(probes)) {
        // Floor-plan tiles are full squares even at the edge. Elsewhere the expected size depends
        // on the tile's position and the overlap, so a changed overlap can be noticed too.
        const QSize expected =
            m_mapTileAddressing ? QSize(T, T) : TileJob::tileExtent(size, T, m_plan.overlap, tile.x(), tile.y());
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
        // Decoding a whole image is slow, so it is done for one tile per face of the full-size
        // level; the others have only their metadata read.
        if (levelIndex == 0 && first) {
            // Read completely: the quality is kept in the file's texts.
            FhImage image;
            image.load(name);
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

// Lists names by level, face, row and column without touching the disk. A lastLevel of -1 gives an
// empty list, and one past the end is cut off at the last level.
QStringList ImageTiling::tileFileNames(const HlvPanorama *input, int levelOffset, int lastLevel) const
{
    QStringList names;
    const QList<QSize> &levels = m_layout.levels;
    const int n = int(levels.size());
    const int faceCount = faceCountForDisplay(input);
    const int T = std::max(1, m_layout.tileSize);
    for (int i = 0; i < n && i <= lastLevel; ++i) {
        // The numbers run down as the index goes up: four levels without an offset give 3, 2, 1,
        // 0. With mapLevelOffset the result equals mapLevelNumber(n, i).
        const int l = n + levelOffset - i - 1;
        // Half of 2^l is the same offset as mapTileOffset(l), for example 256 at level 9. The two
        // must agree, or the names listed here would differ from those the marker and the probe
        // build.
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
                    QString name = m_plan.fileNamePattern;
                    expandFilePattern(values, name);
                    names.append(name);
                }
        }
    }
    return names;
}

// The names come from the plan and layout alone, so they can be registered before any tile exists.
// The offset has to be the one writtenTileFiles uses, mapLevelOffset for a floor plan and 0
// otherwise, for both to give the same names.
bool ImageTiling::registerTileFiles(FhFileRegistry &registry, const QString &category, int levelOffset,
                                    const HlvPanorama *input) const
{
    for (const QString &name : tileFileNames(input, levelOffset, int(m_layout.levels.size()) - 1))
        registry.addFile(name, category);
    if (m_plan.displayType != DisplayFlat && m_plan.previewType != PreviewNone)
        registry.addFile(previewFileName(), category);
    return true;
}
