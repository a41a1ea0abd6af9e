/*
 * Fills one file name pattern with the numbers of a tile. tile() starts from levelPlaceholders()
 * and adds the column and row, both shifted by tileOffset(); tiles() and incompleteMarker() take
 * their names from tile(). previewStrip() fills the same pattern with fixed values. The
 * constructor sets the members and no method changes them.
 */
#include "tilesetnames.h"

#include "fhtext.h"
#include "imagetiling.h"

#include <algorithm>

TileSetNames::TileSetNames(const TilePlan &plan, const TileSetLayout &layout, bool mapTileAddressing, int faceCount)
    : m_pattern(plan.fileNamePattern)
    , m_levels(layout.levels)
    , m_tileSize(layout.tileSize)
    , m_mapTileAddressing(mapTileAddressing)
    , m_faceCount(faceCount)
{
}

int TileSetNames::levelNumber(int levelIndex) const
{
    const int n = int(m_levels.size());
    // Without map addressing the order turns round: of 4 levels, index 0 (the full size) is number
    // 3 and index 3 is number 0.
    return m_mapTileAddressing ? ImageTiling::mapLevelNumber(n, levelIndex) : n - 1 - levelIndex;
}

int TileSetNames::tileOffset(int levelIndex) const
{
    return m_mapTileAddressing ? ImageTiling::mapTileOffset(levelNumber(levelIndex)) : 0;
}

QMap<QChar, QVariant> TileSetNames::levelPlaceholders(int levelIndex, int face) const
{
    TilePlaceholders values;
    ImageTiling::setFacePlaceholders(values, face);
    values.insert(QLatin1Char('r'), levelIndex);
    values.insert(QLatin1Char('l'), levelNumber(levelIndex));
    return values;
}

QString TileSetNames::tile(int levelIndex, int face, int column, int row) const
{
    TilePlaceholders values = levelPlaceholders(levelIndex, face);
    const int o = tileOffset(levelIndex);
    values.insert(QLatin1Char('x'), o + column);
    values.insert(QLatin1Char('y'), o + row);
    // A copy, because expandFilePattern() writes the name into the string it is given.
    QString name = m_pattern;
    expandFilePattern(values, name);
    return name;
}

QStringList TileSetNames::tiles(int lastLevel) const
{
    QStringList names;
    const QList<QSize> &levels = m_levels;
    // At least 1, so that a tile size of 0 cannot divide by zero.
    const int T = std::max(1, m_tileSize);
    for (int i = 0; i < levels.size() && i <= lastLevel; ++i) {
        // Rounded up to count a partly filled last column: 1000 pixels in tiles of 512 give (1000
        // + 511) / 512 = 2.
        const int columns = (levels[i].width() + T - 1) / T;
        const int rows = (levels[i].height() + T - 1) / T;
        for (int face = 0; face < m_faceCount; ++face)
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < columns; ++column)
                    names.append(tile(i, face, column, row));
    }
    return names;
}

QString TileSetNames::previewStrip() const
{
    TilePlaceholders values;
    values.insert(QLatin1Char('c'), 6);
    values.insert(QLatin1Char('s'), QStringLiteral("p"));
    // The index of the smallest level, which is number 0 without map addressing.
    values.insert(QLatin1Char('r'), int(m_levels.size()) - 1);
    values.insert(QLatin1Char('l'), 0);
    values.insert(QLatin1Char('x'), 0);
    values.insert(QLatin1Char('y'), 0);
    QString name = m_pattern;
    expandFilePattern(values, name);
    return name;
}

QString TileSetNames::incompleteMarker() const
{
    if (m_levels.isEmpty())
        return QString();
    return tile(0, 0, 0, 0) + QStringLiteral(".incomplete");
}
