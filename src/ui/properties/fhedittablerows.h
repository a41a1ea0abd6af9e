#pragma once
// What the output and map edit tables share: where a row dragged by its
// handle lands.

namespace FhEditTableRows {

// The index in the list without the dragged row at which it is inserted,
// from the base's insertion index: dropped on a row below, it goes after
// that row; on a row above, before it.
int insertionIndex(int fromRow, int toPosition, int rowCount);

} // namespace FhEditTableRows
