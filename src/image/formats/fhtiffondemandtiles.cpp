/*
 * Fills 512 x 512 image tiles from a tiled TIFF, one tile or one band of rows at a time. setUp
 * checks the tile counts, installs the codec as loader and marks tiles lazy; loadTile and loadBand
 * then serve the requests. Both go through decodeRegion, which walks the file tiles under a region
 * and asks a callback where each piece of a row belongs. Errors travel through the weak progress
 * reference that setUp stores, so before setUp there is nobody to report them to.
 */
#include "fhtiffondemandtiles.h"

#include "fhimage.h"
#include "fhimagereaderwritertiff.h"
#include "fhresourcestack.h"
#include "fhtiffblockdecoder.h"
#include "fhtiffsampleconverter.h"
#include "fhtiffsource.h"
#include "fhtiledimage.h"

#include <QDebug>
#include <cstring>
#include <tiffio.h>

// The image pointer is copied here and not refreshed, so the codec must already have its image,
// and it must outlive this object, which keeps references into it.
FhTiffOnDemandTiles::FhTiffOnDemandTiles(FhImageReaderWriterTiff &codec)
    : m_codec(codec)
    , m_image(codec.image())
    , m_file(codec.m_file)
{
}

bool FhTiffOnDemandTiles::decodeRegion(int level, int x0, int y0, int width, int height,
                                       const std::function<uchar *(int, int)> &target)
{
    const FhTiffDirectory &d = m_file.directories()[size_t(level)];
    // The sums are made in 64 bits so that they cannot overflow before being clipped to the
    // directory's size. A region wholly outside counts as success and target is never called.
    const int x1 = qMin<qint64>(qint64(x0) + width, d.width);
    const int y1 = qMin<qint64>(qint64(y0) + height, d.height);
    if (x0 >= x1 || y0 >= y1)
        return true;
    const qint64 tileWidth = d.tileWidth;
    const qint64 tileLength = d.tileLength;
    // Tiles per row, rounded up: a width of 1000 with tiles of 256 gives 1255 / 256 = 4. File
    // tiles are numbered row by row, so the tile at (fx, fy) has the index fy * across + fx.
    const qint64 across = (qint64(d.width) + tileWidth - 1) / tileWidth;
    const qint64 tileBytes = d.tileBytes();
    const int sampleBytes = d.samplesPerPixel * d.bytesPerSample();
    const int pixelBytes = m_image->bytesPerPixel();
    QByteArray *work = m_file.buffers().take();
    QByteArray *data = m_file.buffers().take();
    bool ok = true;
    for (qint64 fy = y0 / tileLength; fy * tileLength < y1; ++fy) {
        for (qint64 fx = x0 / tileWidth; fx * tileWidth < x1; ++fx) {
            const qint64 tx = fx * tileWidth;
            const qint64 ty = fy * tileLength;
            const bool decoded = m_codec.m_decoder.decode(d, level, true, int(fy * across + fx), tileBytes, tileBytes,
                                             int(tileWidth), work, data);
            // A failed tile does not end the loop: the rest is still decoded, and the failure
            // stays in ok for the caller.
            ok = ok && decoded;
            const int rowFirst = int(qMax<qint64>(ty, y0));
            const int rowEnd = int(qMin<qint64>(ty + tileLength, y1));
            const int columnFirst = int(qMax<qint64>(tx, x0));
            const int columnEnd = int(qMin<qint64>(tx + tileWidth, x1));
            for (int y = rowFirst; y < rowEnd; ++y) {
                // Edge tiles are decoded at their full size too, so the row step is the whole tile
                // width and not the clipped one.
                const uchar *row = reinterpret_cast<const uchar *>(data->constData()) + (y - ty) * tileWidth * sampleBytes;
                int x = columnFirst;
                while (x < columnEnd) {
                    // Cuts at multiples of 512 so that a piece stays inside one image tile. From
                    // 300 to 1000 the pieces are 212 pixels (300 to 511) and then 488.
                    const int n = qMin(columnEnd - x, 512 - (x & 511));
                    uchar *out = target(x, y);
                    if (decoded)
                        FhTiffSampleConverter::storeRgb(m_image, m_codec.m_samplesPerPixel, m_codec.m_associatedAlpha,
                                                        row + (x - tx) * sampleBytes, n, out);
                    else
                        std::memset(out, 0, size_t(n) * size_t(pixelBytes));
                    x += n;
                }
            }
        }
    }
    m_file.buffers().put(work);
    m_file.buffers().put(data);
    return ok;
}

void FhTiffOnDemandTiles::reportLazyError()
{
    if (FhProgressSPtr progress = m_lazyProgress.toStrongRef())
        progress->setError(FhImageReaderWriterTiff::damagedDataText());
}

bool FhTiffOnDemandTiles::loadTile(FhImageTile *tile)
{
    // The zero tests must come before the remainders. File tile sides have to divide 512, so that
    // each file tile lies inside one image tile: 256 passes, while 384 (remainder 128) and 1024
    // (remainder 512) are refused.
    if (!tile || !m_image || !m_image->isTiled() || m_codec.m_tileWidth == 0 || m_codec.m_tileLength == 0
        || 512 % m_codec.m_tileWidth != 0 || 512 % m_codec.m_tileLength != 0)
        return false;
    auto *tiled = static_cast<FhTiledImage *>(m_image);
    int column = 0, row = 0, level = 0;
    const FhTileLevel *l = tiled->tileLevelAndPosition(tile->index(), &column, &row, &level);
    // Without a pyramid in the file, levels above 0 are built from level 0, and the file has
    // nothing to load for them.
    if (!l || level >= m_codec.m_levelSizes.size() || size_t(level) >= m_file.directories().size()
        || (level > 0 && !m_codec.m_pyramidInFile))
        return false;
    {
        // The mutex is held for this check alone; it is released at the end of the block, before
        // any decoding.
        QMutexLocker locker(&m_file.mutex());
        if (!m_file.handle())
            return false;
    }
    if (!tile->hasMemory() && !tiled->allocateTileMemory(tile))
        return false;

    const FhTiffDirectory &d = m_file.directories()[size_t(level)];
    const int originX = column * 512;
    const int originY = row * 512;
    // The file's directory and the image's level may differ in size; only the part both have is
    // read.
    const int dataWidth = qMin(d.width, l->width);
    const int dataHeight = qMin(d.height, l->height);
    const int pixelBytes = m_image->bytesPerPixel();
    uchar *memory = tile->memory();
    bool ok = true;
    if (originX >= dataWidth || originY >= dataHeight) {
        // The image's level reaches past the file's: nothing to read there.
        std::memset(memory, 0, size_t(tile->byteSize()));
    } else {
        ok = decodeRegion(level, originX, originY, qMin(512, dataWidth - originX), qMin(512, dataHeight - originY),
                          [&](int x, int y) {
                              // Level coordinates to a place in the tile, whose rows are 512
                              // pixels apart: in column 1, row 0, the pixel (600, 3) is number 3 *
                              // 512 + 88 = 1624.
                              return memory + (size_t(y - originY) * 512 + size_t(x - originX)) * size_t(pixelBytes);
                          });
        if (!ok) {
            // One bad file tile blanks the whole image tile, and its state is not set to Loaded.
            std::memset(memory, 0, size_t(tile->byteSize()));
        } else {
            // The edge is given in level coordinates, not tile ones: for a width of 1000, column 1
            // passes 999.
            if (column + 1 == l->tilesAcross)
                tile->extendRight(dataWidth - 1);
            if (row + 1 == l->tilesDown)
                tile->extendDown(dataHeight - 1);
        }
    }
    if (!ok) {
        reportLazyError();
        return false;
    }
    // Marked loaded last, when the pixels and the edges are in place.
    tile->setModified(false);
    tile->setState(FhTileState::Loaded);
    return true;
}

// The band of level-0 rows starting at firstRow, for the tiled image's row
// fallback: its tiles are locked and resident.
bool FhTiffOnDemandTiles::loadBand(int firstRow)
{
    if (m_file.directories().empty() || !m_image->isTiled())
        return false;
    auto *tiled = static_cast<FhTiledImage *>(m_image);
    const int width = m_image->width();
    const int height = m_image->height();
    // The last band may be short: with a height of 1300 and firstRow 1024 it has 276 rows, and
    // 1024 + 276 reaching the height is what triggers extendDown below.
    const int rows = qMin(512, height - firstRow);
    const bool ok = decodeRegion(0, 0, firstRow, width, rows,
                                 [&](int x, int y) { return m_image->pixelPointer(x, y, true); });
    const int tilesAcross = tiled->tilesAcross();
    for (int c = 0; c < tilesAcross; ++c) {
        FhImageTile *t = tiled->tileAt(c * 512, firstRow);
        // Edges are extended even after a failed decode, whose pixels are then zeros. Unlike
        // loadTile, this leaves the tiles' states alone.
        if (!t->hasMemory())
            continue;
        if (c + 1 == tilesAcross)
            t->extendRight(width - 1);
        if (firstRow + rows >= height)
            t->extendDown(height - 1);
    }
    if (!ok)
        reportLazyError();
    return ok;
}

bool FhTiffOnDemandTiles::setUp(FhProgressSPtr progress)
{
    // The cast is unchecked: the image must be a tiled one, and the directories used must have
    // tile sizes other than zero.
    auto *tiled = static_cast<FhTiledImage *>(m_image);
    const size_t levels = m_codec.m_pyramidInFile ? m_file.directories().size() : 1;
    for (size_t i = 0; i < levels; ++i) {
        const FhTiffDirectory &d = m_file.directories()[i];
        const qint64 across = (qint64(d.width) + d.tileWidth - 1) / d.tileWidth;
        const qint64 down = (qint64(d.height) + d.tileLength - 1) / d.tileLength;
        // Each level needs an offset for every tile index decodeRegion can form: 1000 x 600 in
        // tiles of 256 needs 4 * 3 = 12. This is tested before the loader is installed, so there
        // is nothing to undo.
        if (across * down > qint64(d.offsets.size())) {
            m_codec.setError(FhImageReaderWriterTiff::damagedDataText());
            return false;
        }
    }
    m_lazyProgress = progress.toWeakRef();
    // Installed before the pyramid steps, because those read level-0 tiles that are still lazy and
    // get their pixels through the loader.
    tiled->setTileLoader(m_codec.sharedFromThis());
    bool ok = true;
    if (m_codec.m_pyramidInFile) {
        m_codec.setTilesState(FhTileState::Lazy);
        tiled->setHasPyramid(true);
        if (tiled->previewImage().isNull())
            tiled->updatePreviewFromPyramid();
    } else {
        if (const FhTileLevel *l = tiled->level(0)) {
            for (int i = l->firstTile; i < l->firstTile + l->tileCount(); ++i)
                tiled->tile(i)->setState(FhTileState::Lazy);
        }
        ok = tiled->buildPyramid(progress);
        // A build that fails without an error text is taken for a cancel.
        if (!ok && m_codec.errorText().isEmpty())
            m_codec.setError(FhCodecTexts::readCancelled());
    }
    // With the pyramid from the file ok is still true here, so the error text and the image's
    // validity are what reveal a failure. The loader is then taken off again, so the image does
    // not go on asking it.
    if (!ok || !m_codec.errorText().isEmpty() || !tiled->isValid()) {
        tiled->setTileLoader(FhTileLoaderSPtr());
        return false;
    }
    qDebug() << "TIFF: tiles on demand, pyramid from file" << m_codec.m_pyramidInFile;
    return true;
}
