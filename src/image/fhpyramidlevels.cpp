#include "fhpyramidlevels.h"

namespace {

QSize half(const QSize &size, FhPyramidLevels::Rounding rounding)
{
    if (rounding == FhPyramidLevels::Rounding::Up)
        return QSize((size.width() + 1) / 2, (size.height() + 1) / 2);
    return QSize(size.width() / 2, size.height() / 2);
}

} // namespace

QList<QSize> FhPyramidLevels::sizes(const QSize &full, int edge, Rounding rounding)
{
    QList<QSize> levels;
    QSize level = full;
    levels.append(level);
    while (level.width() > edge || level.height() > edge) {
        const QSize next = half(level, rounding);
        if (next.width() < 1 || next.height() < 1 || next == level)
            break;
        level = next;
        levels.append(level);
    }
    return levels;
}

int FhPyramidLevels::count(const QSize &full, int edge, Rounding rounding)
{
    return int(sizes(full, edge, rounding).size());
}
