/*
 * Maps a row drag to its insertion index: row 1 dropped at 3 gives 2.
 */
#include "fhedittablerows.h"

namespace FhEditTableRows {

int insertionIndex(int fromRow, int toPosition, int rowCount)
{
    int p = fromRow < toPosition ? toPosition - 1 : toPosition;
    if (p >= rowCount)
        --p;
    return p < 0 ? 0 : p;
}

} // namespace FhEditTableRows
