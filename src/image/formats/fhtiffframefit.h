#pragma once
// Whether the strips or tiles of a TIFF directory hold exactly the frame its
// header gives. A width or length tag one off would otherwise be read with
// every row shifted, filler rows or rows dropped, on whichever road reads
// the pixels; so the reader asks this once, as it reads the directory.

#include <QtGlobal>

class FhTiffDirectory;
class FhTiffSource;

class FhTiffFrameFit
{
public:
    // False when the blocks' number, the byte count of an uncompressed block,
    // or the decoded length of the first and last compressed block differs
    // from what the frame needs. A block that lies past the end of the file
    // or whose data is damaged is left to the reading road, which says so.
    static bool fills(FhTiffSource &file, const FhTiffDirectory &directory);

    // The count of values of the tag's entry in the directory the handle
    // stands on, as stored, and its value where it stands in the entry.
    static bool storedEntry(FhTiffSource &file, quint16 tag, quint64 *count, quint64 *value);
};
