/*
 * Keeps one installed settings value for the whole process and works out the level sizes, which do
 * not depend on that value.
 */
#include "tilesettings.h"

#include "fhcurrentvalue.h"
#include "fhpyramidlevels.h"

#include <algorithm>
#include <functional>

namespace {
FhCurrentValue<TileSettings> &installedTileSettings()
{
    // Built at the first call, so the order in which static objects start does not matter.
    static FhCurrentValue<TileSettings> value;
    return value;
}
} // namespace

TileSettings TileSettings::current()
{
    return installedTileSettings().get();
}

void TileSettings::setCurrent(const TileSettings &settings)
{
    installedTileSettings().set(settings);
}

QList<QSize> TileSettings::levelSizes(const QSize &fullSize, int tileSize, QList<int> explicitWidths)
{
    QList<QSize> sizes;
    if (!explicitWidths.isEmpty()) {
        std::stable_sort(explicitWidths.begin(), explicitWidths.end(), std::greater<int>());
        for (int w : std::as_const(explicitWidths)) {
            // The product is 64 bits wide, as 60000 * 40000 overflows an int; the height is
            // rounded down.
            const int h = fullSize.width() > 0 ? int(qint64(w) * fullSize.height() / fullSize.width()) : 0;
            sizes.append(QSize(w, h));
        }
        return sizes;
    }
    return FhPyramidLevels(fullSize, tileSize).sizes();
}
