/*
 * Decodes a picture one strip or tile row at a time into a single block buffer and copies its rows
 * into the image, in bands of 512 rows that the codec opens and closes. read() drives this:
 * whenever a row lies beyond the block it holds, fillBlock() takes the source's lock, returns the
 * handle to directory 0 and picks the RGBA or the sample road. Both roads deliver top-down rows
 * packed at the image's width, so read() need not know which one ran. A failed block ends the read
 * with an error set on the codec.
 */
#include "fhtifflibraryreader.h"

#include "fhimage.h"
#include "fhimagereaderwritertiff.h"
#include "fhtiffsampleconverter.h"
#include "fhtiffsource.h"

#include <QList>
#include <algorithm>
#include <cstring>
#include <tiffio.h>

FhTiffLibraryReader::FhTiffLibraryReader(FhImageReaderWriterTiff &codec)
    : m_codec(codec)
    , m_image(codec.image())
    , m_file(codec.m_file)
{
}

bool FhTiffLibraryReader::fillBlock(int firstRow, QByteArray *block, int *rows)
{
    // The handle and its current directory are shared state, so the lock is held until the block
    // is decoded and the directory is set anew for each block.
    QMutexLocker locker(&m_file.mutex());
    if (!m_file.handle() || !m_file.setDirectory(0))
        return false;
    return m_codec.m_readsRgba ? fillRgbaBlock(firstRow, block, rows) : fillSampleBlock(firstRow, block, rows);
}

// The block starting at firstRow (the first row of a strip or tile row) as
// top-down 8-bit RGBA rows.
bool FhTiffLibraryReader::fillRgbaBlock(int firstRow, QByteArray *block, int *rowsOut)
{
    const int width = m_image->width();
    const int height = m_image->height();
    // read() steps through the block with the image's own bytesPerPixel(), so this road needs an
    // image of four bytes per pixel.
    const qint64 rowBytes = qint64(width) * 4;
    // The library's raster stands bottom-up from the file's top-left corner:
    // it turns the rows round and mirrors them as the file's orientation
    // asks (quarter turns it leaves out). Undone here, the rows come as
    // stored; a reader that turns the image does it itself.
    const int flips = m_codec.m_fileOrientation >= 1 && m_codec.m_fileOrientation <= 8
                          ? (m_codec.m_fileOrientation - 1) % 4 + 1
                          : 1;
    // Orientations 5 to 8 fold onto 1 to 4: 6 gives (6 - 1) % 4 + 1 = 2, which is both bottom-up
    // and mirrored, while 4 is neither and is copied straight.
    const bool bottomUp = flips == 1 || flips == 2;
    const bool mirrored = flips == 2 || flips == 3;
    const auto mirror = [](char *row, qint64 pixels) {
        auto *p = reinterpret_cast<quint32 *>(row);
        std::reverse(p, p + pixels);
    };
    if (!TIFFIsTiled(m_file.handle())) {
        uint32_t rowsPerStrip = 0;
        TIFFGetFieldDefaulted(m_file.handle(), TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
        // A file without the tag gets the library's default, the largest 32-bit number, which the
        // bound turns into one strip of the full height; zero becomes 1.
        const int perStrip = int(qBound<qint64>(1, qint64(rowsPerStrip), qint64(height)));
        const int rows = qMin(perStrip, height - firstRow);
        QByteArray raster(qsizetype(rowBytes * perStrip), Qt::Uninitialized);
        if (!TIFFReadRGBAStrip(m_file.handle(), uint32_t(firstRow), reinterpret_cast<uint32_t *>(raster.data())))
            return false;
        block->resize(qsizetype(rowBytes * rows));
        for (int i = 0; i < rows; ++i) {
            char *row = block->data() + rowBytes * i;
            // A short last strip fills only the first rows of the raster, so the flip counts from
            // rows and not from perStrip: of 4 rows, row 0 is raster row 3.
            std::memcpy(row, raster.constData() + rowBytes * (bottomUp ? rows - 1 - i : i), size_t(rowBytes));
            if (mirrored)
                mirror(row, width);
        }
        *rowsOut = rows;
    } else {
        uint32_t tileWidth = 0, tileLength = 0;
        TIFFGetField(m_file.handle(), TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(m_file.handle(), TIFFTAG_TILELENGTH, &tileLength);
        if (tileWidth == 0 || tileLength == 0)
            return false;
        const int rows = int(qMin<qint64>(tileLength, height - firstRow));
        QByteArray raster(qsizetype(qint64(tileWidth) * tileLength * 4), Qt::Uninitialized);
        block->resize(qsizetype(rowBytes * rows));
        for (qint64 x = 0; x < width; x += tileWidth) {
            if (!TIFFReadRGBATile(m_file.handle(), uint32_t(x), uint32_t(firstRow),
                                  reinterpret_cast<uint32_t *>(raster.data()))) {
                noteTilePastEnd(uint32_t(x), uint32_t(firstRow));
                return false;
            }
            const qint64 columns = qMin<qint64>(tileWidth, width - x);
            // Tile row i is raster row tileLength - 1 - i; the rows of a
            // tile cut off by the image's end stand at the raster's bottom.
            for (int i = 0; i < rows; ++i) {
                char *row = block->data() + rowBytes * i + x * 4;
                // With tiles of 256 rows of which 100 lie in the image, row 0 is raster row 255
                // when bottom-up and 156 otherwise.
                const qint64 at = bottomUp ? qint64(tileLength) - 1 - i : qint64(tileLength) - rows + i;
                std::memcpy(row, raster.constData() + qint64(tileWidth) * 4 * at, size_t(columns * 4));
                // The library mirrored each tile on its own, so just this tile's columns are
                // turned back, not the full row.
                if (mirrored)
                    mirror(row, columns);
            }
        }
        *rowsOut = rows;
    }
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
    // The raster packs A, B, G, R into one 32-bit word.
    quint32 *p = reinterpret_cast<quint32 *>(block->data());
    for (qint64 i = 0, n = block->size() / 4; i < n; ++i)
        p[i] = __builtin_bswap32(p[i]);
#endif
    return true;
}

// A mapped file is read without deviceRead, which would note a tile that
// runs past the end of the file: the tile's extent tells instead.
void FhTiffLibraryReader::noteTilePastEnd(uint32_t x, uint32_t y)
{
    const int planes = m_codec.m_planarConfig == PLANARCONFIG_SEPARATE ? m_codec.m_samplesPerPixel : 1;
    for (int p = 0; p < planes; ++p) {
        const uint32_t tile = TIFFComputeTile(m_file.handle(), x, y, 0, uint16_t(p));
        const quint64 offset = TIFFGetStrileOffset(m_file.handle(), tile);
        const quint64 count = TIFFGetStrileByteCount(m_file.handle(), tile);
        // Subtracting from the size, once the offset is known to lie within it, avoids the
        // overflow that offset + count could have.
        if (offset > quint64(m_file.size()) || count > quint64(m_file.size()) - offset) {
            FhImageReaderWriter::noteReadPastEnd(m_file.device());
            return;
        }
    }
}

// Reads the raw samples of one strip or tile row, a buffer per plane, and lets the converter write
// them as image pixels. Interleaved files count as one plane holding all samples, so both layouts
// run through the same loops and differ only in base pointers and stride.
bool FhTiffLibraryReader::fillSampleBlock(int firstRow, QByteArray *block, int *rowsOut)
{
    const int width = m_image->width();
    const int height = m_image->height();
    const int samples = m_codec.m_samplesPerPixel;
    const int bytesPerSample = m_codec.m_bitsPerSample / 8;
    const bool planar = m_codec.m_planarConfig == PLANARCONFIG_SEPARATE;
    const int planes = planar ? samples : 1;
    const int samplesPerPlane = planar ? 1 : samples;
    const int pixelBytes = m_image->bytesPerPixel();

    const FhTiffSampleConverter converter(m_file.handle(), m_image, m_codec.m_photometric, samples, bytesPerSample,
                                          m_codec.m_sampleFormat);
    // Distance between the same sample of neighbouring pixels: four interleaved 16-bit samples
    // give 8 bytes, separate 16-bit planes 2.
    const qint64 stride = qint64(samplesPerPlane) * bytesPerSample;
    const qint64 rowBytes = qint64(width) * pixelBytes;
    QList<QByteArray> planeData(planes);

    if (!TIFFIsTiled(m_file.handle())) {
        uint32_t rowsPerStrip = 0;
        TIFFGetFieldDefaulted(m_file.handle(), TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
        const int perStrip = int(qBound<qint64>(1, qint64(rowsPerStrip), qint64(height)));
        const int strip = firstRow / perStrip;
        const int stripsPerPlane = (height + perStrip - 1) / perStrip;
        const int rows = qMin(perStrip, height - firstRow);
        const qint64 planeRowBytes = qint64(width) * samplesPerPlane * bytesPerSample;
        for (int p = 0; p < planes; ++p) {
            planeData[p].resize(qsizetype(planeRowBytes * perStrip));
            // Strips are numbered plane after plane: with height 100 and 32 rows per strip a plane
            // has 4, so strip 1 of plane 2 is number 9.
            const tmsize_t n = TIFFReadEncodedStrip(m_file.handle(), uint32_t(p * stripsPerPlane + strip),
                                                    planeData[p].data(), tmsize_t(planeData[p].size()));
            // Measured against the rows inside the image, since the last strip may hold fewer than
            // perStrip; a library error returns -1 and fails here too.
            if (n < tmsize_t(planeRowBytes * rows))
                return false;
        }
        block->resize(qsizetype(rowBytes * rows));
        for (int i = 0; i < rows; ++i) {
            const uchar *base[5];
            // The converter gets five sample pointers whatever the file holds; those beyond the
            // last sample repeat it, so none points outside the data.
            for (int k = 0; k < 5; ++k) {
                const int plane = planar ? qMin(k, planes - 1) : 0;
                const int offset = planar ? 0 : qMin(k, samples - 1) * bytesPerSample;
                base[k] = reinterpret_cast<const uchar *>(planeData[plane].constData()) + planeRowBytes * i + offset;
            }
            converter.convert(base, stride, width, reinterpret_cast<uchar *>(block->data()) + rowBytes * i);
        }
        *rowsOut = rows;
        return true;
    }

    uint32_t tileWidth = 0, tileLength = 0;
    TIFFGetField(m_file.handle(), TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(m_file.handle(), TIFFTAG_TILELENGTH, &tileLength);
    if (tileWidth == 0 || tileLength == 0)
        return false;
    const int rows = int(qMin<qint64>(tileLength, height - firstRow));
    const qint64 planeTileRowBytes = qint64(tileWidth) * samplesPerPlane * bytesPerSample;
    const qint64 planeTileBytes = planeTileRowBytes * tileLength;
    block->resize(qsizetype(rowBytes * rows));
    for (qint64 x = 0; x < width; x += tileWidth) {
        for (int p = 0; p < planes; ++p) {
            planeData[p].resize(qsizetype(planeTileBytes));
            const uint32_t index = TIFFComputeTile(m_file.handle(), uint32_t(x), uint32_t(firstRow), 0, uint16_t(p));
            // Unlike a strip, a tile is stored at full size even where the image ends inside it,
            // so anything shorter is an error.
            if (TIFFReadEncodedTile(m_file.handle(), index, planeData[p].data(), tmsize_t(planeTileBytes))
                < tmsize_t(planeTileBytes))
                return false;
        }
        const int columns = int(qMin<qint64>(tileWidth, width - x));
        for (int i = 0; i < rows; ++i) {
            const uchar *base[5];
            for (int k = 0; k < 5; ++k) {
                const int plane = planar ? qMin(k, planes - 1) : 0;
                const int offset = planar ? 0 : qMin(k, samples - 1) * bytesPerSample;
                base[k] = reinterpret_cast<const uchar *>(planeData[plane].constData()) + planeTileRowBytes * i + offset;
            }
            converter.convert(base, stride, columns,
                              reinterpret_cast<uchar *>(block->data()) + rowBytes * i + x * pixelBytes);
        }
    }
    *rowsOut = rows;
    return true;
}

bool FhTiffLibraryReader::read(FhProgressSPtr progress)
{
    const int width = m_image->width();
    const int height = m_image->height();
    const qint64 rowBytes = qint64(width) * m_image->bytesPerPixel();
    m_codec.startPyramid();
    m_image->setLoadState(FhImage::LoadPixels);
    QByteArray block;
    int blockFirst = 0;
    int blockRows = 0;
    bool ok = true;
    bool cancelled = false;
    for (int band = 0; band < height && ok; band += 512) {
        if (progress) {
            progress->setValue(band);
            if (progress->isCanceled()) {
                cancelled = true;
                break;
            }
        }
        m_codec.beginBand(band);
        const int last = qMin(band + 511, height - 1);
        for (int y = band; y <= last; ++y) {
            // Blocks follow one another without a gap from row 0, so the first row past the held
            // block begins the next strip or tile row. A block may span bands: a strip of 700 rows
            // serves band 0 and rows 512 to 699 of the next without being decoded again.
            if (y >= blockFirst + blockRows) {
                blockFirst = y;
                if (!fillBlock(y, &block, &blockRows) || blockRows <= 0) {
                    m_codec.setError(FhImageReaderWriterTiff::damagedDataText());
                    ok = false;
                    break;
                }
            }
            const uchar *row = reinterpret_cast<const uchar *>(block.constData()) + rowBytes * (y - blockFirst);
            FhTiffSampleConverter::forRowPieces(0, width, [&](int x, int n) {
                std::memcpy(m_image->pixelPointer(x, y, true), row + qint64(x) * m_image->bytesPerPixel(),
                            size_t(n) * size_t(m_image->bytesPerPixel()));
            });
        }
        // Reached after a failed block too, so each beginBand() gets its endBand().
        m_codec.endBand(last);
    }
    return m_codec.endRead(!ok, cancelled, progress);
}
