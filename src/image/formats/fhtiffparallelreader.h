#pragma once
// RGB strips and tiles read straight from the file and decoded on worker
// threads (FhTiffBlockDecoder), each job storing its rows into the image.
// A reader of the bands as they come (a band observer) gets them in order
// while the strips or tiles decode a few bands ahead (FhTiffInOrderBands),
// never the picture whole.

#include "fhprogress.h"

#include <QList>
#include <QPair>
#include <atomic>
#include <functional>

class FhImage;
class FhImageReaderWriterTiff;
class FhTiffInOrderBands;
class FhTiffSource;

class FhTiffParallelReader
{
public:
    explicit FhTiffParallelReader(FhImageReaderWriterTiff &codec);

    // The pieces (first row, rows) in which strips are decoded: one per strip,
    // or 512-row pieces of a single uncompressed strip.
    static QList<QPair<int, int>> stripPieces(int compression, int strips, int rowsPerStrip, int height);

    bool readStrips(FhProgressSPtr progress);
    // Tiled files that are not read on demand.
    bool readTiles(FhProgressSPtr progress);

private:
    // For a band observer: the jobs in the order of their rows a few bands
    // ahead, each band handed on once its rows are in (FhTiffInOrderBands).
    // Sets stop when the run was stopped without a failure.
    void runInOrder(FhTiffInOrderBands &inOrder, int ahead, int count, const std::function<int(int)> &firstRow,
                    const std::function<void(int)> &job, std::atomic<bool> *stop, std::atomic<bool> *failed,
                    FhProgressSPtr progress);

    FhImageReaderWriterTiff &m_codec;
    FhImage *m_image;
    FhTiffSource &m_file;
};
