/*
 * Builds the list of level sizes by repeated halving, from the full size down.
 */
#include "fhpyramidlevels.h"

namespace {

QSize half(const QSize &size, FhPyramidLevels::Rounding rounding)
{
    // A side of 5 becomes 3 here, 2 below.
    if (rounding == FhPyramidLevels::Rounding::Up)
        return QSize((size.width() + 1) / 2, (size.height() + 1) / 2);
    return QSize(size.width() / 2, size.height() / 2);
}

} // namespace

FhPyramidLevels::FhPyramidLevels(const QSize &full, int edge, Rounding rounding)
{
    QSize level = full;
    m_sizes.append(level);
    while (level.width() > edge || level.height() > edge) {
        const QSize next = half(level, rounding);
        // Rounding up leaves 1 x 1 unchanged, so an edge of 0 would loop forever without the
        // equality test.
        if (next.width() < 1 || next.height() < 1 || next == level)
            break;
        level = next;
        m_sizes.append(level);
    }
}
