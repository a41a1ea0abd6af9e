#pragma once
// On-demand tile loading of a TIFF read. A tiled file read into a tiled image
// with the writer option "lazyload" stays open and the codec fills tiles
// whenever a thread needs one; when the file's directories match the
// image's levels the pyramid comes from the file as well. Compressed tiles
// are read with per-thread file handles and decoded in parallel; only the
// library fallback uses the shared handle.

#include "fhprogress.h"

#include <QWeakPointer>
#include <functional>

class FhImage;
class FhImageReaderWriterTiff;
class FhImageTile;
class FhTiffSource;

class FhTiffOnDemandTiles
{
public:
    explicit FhTiffOnDemandTiles(FhImageReaderWriterTiff &codec);

    // Makes the codec the tiled image's tile loader, its tiles lazy; the
    // pyramid comes from the file or is built from the tiles.
    bool setUp(FhProgressSPtr progress);
    bool loadTile(FhImageTile *tile);
    // The band of level-0 rows starting at firstRow, for the tiled image's
    // row fallback.
    bool loadBand(int firstRow);

private:
    // Decodes the file tiles of a directory that overlap a region; each row
    // piece (never crossing a multiple of 512 columns) goes to target(x, y).
    // File tiles that fail are zero-filled; false when any failed.
    bool decodeRegion(int level, int x0, int y0, int width, int height,
                      const std::function<uchar *(int, int)> &target);
    void reportLazyError();

    FhImageReaderWriterTiff &m_codec;
    FhImage *m_image;
    FhTiffSource &m_file;
    QWeakPointer<FhProgress> m_lazyProgress;
};
