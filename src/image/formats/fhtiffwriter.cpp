/*
 * Writes an image as TIFF, either in strips of its full or cropped area or in 512 x 512 tiles with
 * a directory per pyramid level. write() decides on alpha, crop and tiles, opens the handle and
 * sets the first directory's tags, then passes on to writeStrips() or writeTiles(); Deflate levels
 * go further to writeTilesDeflate(). A directory's tags come before its pixels, and
 * TIFFWriteDirectory finishes it before the next begins. m_writeAlpha steers both the sample count
 * in the tags and the premultiplying of the pixels, so it must not change during a write.
 */
#include "fhtiffwriter.h"

#include "fhbuildinfo.h"
#include "fhimage.h"
#include "fhimagemetadataio.h"
#include "fhimageoptions.h"
#include "fhimagereaderwritertiff.h"
#include "fhpsdimageresources.h"
#include "fhresourcestack.h"
#include "fhtiffdevice.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"

#include <QDebug>
#include <QMutex>
#include <QTemporaryFile>
#include <cstring>
#include <tiffio.h>
#include <zlib.h>

namespace {

// Expects a lower-case name, which the constructor provides; a name not listed here means no
// compression.
int compressionCode(const QString &name)
{
    if (name == QLatin1String("lzw"))
        return COMPRESSION_LZW;
    if (name == QLatin1String("deflate"))
        return COMPRESSION_ADOBE_DEFLATE;
    if (name == QLatin1String("packbits"))
        return COMPRESSION_PACKBITS;
    return COMPRESSION_NONE;
}

// Copies a device that the library could not write to directly.
bool copyDevice(QIODevice *from, QIODevice *to)
{
    // The spool's position after writing is not at its start, so the copy rewinds first.
    if (!from->seek(0))
        return false;
    QByteArray chunk;
    while (!from->atEnd()) {
        // Pieces of 4 MiB keep memory use bounded for large files. An empty piece before the end
        // is a read error, and a short write also ends the copy.
        chunk = from->read(4 << 20);
        if (chunk.isEmpty() || to->write(chunk) != chunk.size())
            return false;
    }
    return true;
}

} // namespace

FhTiffWriter::FhTiffWriter(FhImageReaderWriterTiff &codec)
    : m_codec(codec)
    , m_image(codec.image())
{
    FhImage *image = m_image;
    m_compressionName = FhImageOptions::current().compressTiff
                            ? QStringLiteral("deflate")
                            : QStringLiteral("none");
    // The setting is only the fallback for a missing option. Lowering the case lets "LZW" match
    // "lzw" in compressionCode().
    if (image)
        m_compressionName =
            image->writerOptions().value(FhTiffOptions::compress, m_compressionName).toString().toLower();
}

// Classic TIFF has 32-bit offsets, so large images need the "w8" mode of BigTIFF. The decision
// uses the full image size even when only a crop is written.
TIFF *FhTiffWriter::openForWriting(QIODevice *device)
{
    const bool big =
        FhImageReaderWriterTiff::needsBigTiff(m_image->width(), m_image->height(), m_image->bytesPerChannel());
    return FhTiffDevice::open(device, "fhiostream", big ? "w8" : "w");
}

// Runs once for every directory, since a new one starts without the tags of the one before. A
// depth of 2 gives 16-bit unsigned samples, a depth of 4 gives 32-bit floats.
void FhTiffWriter::setPixelFormatTags(TIFF *handle)
{
    const int depth = m_image->bytesPerChannel();
    TIFFSetField(handle, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(handle, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(handle, TIFFTAG_BITSPERSAMPLE, depth * 8);
    TIFFSetField(handle, TIFFTAG_SAMPLEFORMAT, depth == 4 ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT);
    TIFFSetField(handle, TIFFTAG_SAMPLESPERPIXEL, m_writeAlpha ? 4 : 3);
    // Declares the fourth sample as associated alpha, which matches the rows premultiplyRow()
    // produces.
    if (m_writeAlpha) {
        const uint16_t extra = EXTRASAMPLE_ASSOCALPHA;
        TIFFSetField(handle, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    TIFFSetField(handle, TIFFTAG_COMPRESSION, compressionCode(m_compressionName));
    TIFFSetField(handle, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
}

void FhTiffWriter::setFirstDirectoryTags(TIFF *handle, const QRect &rect, bool tiled)
{
    const auto &options = m_image->writerOptions();
    // TIFFSetField is variadic and converts nothing, so each argument needs the exact type the tag
    // expects; hence the casts here and below.
    TIFFSetField(handle, TIFFTAG_IMAGEWIDTH, uint32_t(rect.width()));
    TIFFSetField(handle, TIFFTAG_IMAGELENGTH, uint32_t(rect.height()));
    setPixelFormatTags(handle);
    TIFFSetField(handle, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(handle, TIFFTAG_XRESOLUTION, 150.0);
    TIFFSetField(handle, TIFFTAG_YRESOLUTION, 150.0);
    const bool crop = options.value(FhTiffOptions::crop, false).toBool();
    // Positions are in inches at the fixed 150 dpi: a crop starting at x = 300 gets 300 / 150 =
    // 2.0. The full size lets a reader place the piece in the whole image. Without a crop, a
    // position and full size given in the options are passed on, each only when both of its values
    // are present.
    if (crop) {
        TIFFSetField(handle, TIFFTAG_XPOSITION, double(float(rect.left() / 150.0)));
        TIFFSetField(handle, TIFFTAG_YPOSITION, double(float(rect.top() / 150.0)));
        TIFFSetField(handle, TIFFTAG_PIXAR_IMAGEFULLWIDTH, uint32_t(m_image->width()));
        TIFFSetField(handle, TIFFTAG_PIXAR_IMAGEFULLLENGTH, uint32_t(m_image->height()));
    } else {
        if (options.contains(FhTiffOptions::cropX) && options.contains(FhTiffOptions::cropY)) {
            TIFFSetField(handle, TIFFTAG_XPOSITION, double(float(options.value(FhTiffOptions::cropX).toDouble() / 150.0)));
            TIFFSetField(handle, TIFFTAG_YPOSITION, double(float(options.value(FhTiffOptions::cropY).toDouble() / 150.0)));
        }
        if (options.contains(FhTiffOptions::fullWidth) && options.contains(FhTiffOptions::fullHeight)) {
            TIFFSetField(handle, TIFFTAG_PIXAR_IMAGEFULLWIDTH, uint32_t(options.value(FhTiffOptions::fullWidth).toInt()));
            TIFFSetField(handle, TIFFTAG_PIXAR_IMAGEFULLLENGTH,
                         uint32_t(options.value(FhTiffOptions::fullHeight).toInt()));
        }
    }
    const QByteArray profile = m_image->iccProfile();
    if (!profile.isEmpty())
        TIFFSetField(handle, TIFFTAG_ICCPROFILE, uint32_t(profile.size()), profile.constData());
    const QByteArray xmp = FhImageMetadataIO::xmpData(m_image, true);
    if (!xmp.isEmpty())
        TIFFSetField(handle, TIFFTAG_XMLPACKET, uint32_t(xmp.size()), xmp.constData());
    const QByteArray resources = m_codec.imageResources(true);
    if (!resources.isEmpty())
        TIFFSetField(handle, TIFFTAG_PHOTOSHOP, uint32_t(resources.size()), resources.constData());
    const QByteArray software =
        (QLatin1String(FhBuildInfo::applicationName) + QLatin1Char(' ') + QLatin1String(FhBuildInfo::version))
            .toLatin1();
    TIFFSetField(handle, TIFFTAG_SOFTWARE, software.constData());
    if (tiled) {
        TIFFSetField(handle, TIFFTAG_TILEWIDTH, 512);
        TIFFSetField(handle, TIFFTAG_TILELENGTH, 512);
    } else {
        // The library cuts the scanlines into strips by itself: 1200 rows become strips of 512,
        // 512 and 176.
        TIFFSetField(handle, TIFFTAG_ROWSPERSTRIP, 512);
    }
}

bool FhTiffWriter::write(QIODevice *device, FhProgressSPtr progress)
{
    if (!m_image || !device || m_image->width() <= 0 || m_image->height() <= 0)
        return false;
    if (!device->isReadable()) {
        // The library reads back the directories it wrote: go through a
        // readable file and copy it over.
        QTemporaryFile spool;
        if (!spool.open())
            return false;
        // The spool is open for reading and writing, so it does not enter this branch again.
        return m_codec.write(&spool, progress) && copyDevice(&spool, device);
    }
    m_codec.m_error.clear();
    const auto &options = m_image->writerOptions();
    m_writeAlpha = !options.value(FhTiffOptions::noAlpha, false).toBool();
    const bool crop = options.value(FhTiffOptions::crop, false).toBool();
    // A cropped tiled image goes out in strips: its reduced levels would not
    // match the cropped rectangle.
    const bool tiles = m_image->isTiled() && !options.value(FhTiffOptions::saveAsStrip, false).toBool() && !crop;
    QRect rect(0, 0, m_image->width(), m_image->height());
    if (crop) {
        // Clips the crop to the image: in one 1000 pixels wide, a crop of 300 from x = 900 keeps
        // 100. An empty result returns before the device is touched.
        rect = m_image->rect().intersected(rect);
        qDebug() << "TIFF-Crop " << rect;
        if (rect.isEmpty())
            return false;
    }
    auto *tiled = tiles ? static_cast<FhTiledImage *>(m_image) : nullptr;
    // The reduced directories are the image's pyramid levels: they must be current.
    if (tiled && tiled->levelCount() > 1 && !tiled->hasPyramid() && !tiled->buildPyramid(progress))
        return false;

    FhImageReaderWriterTiff::installMessageHandlers();
    TIFF *handle = openForWriting(device);
    if (!handle)
        return false;
    // The tags fix the layout of the data, so they have to be set before the first strip or tile
    // is written.
    setFirstDirectoryTags(handle, rect, tiles);
    const bool result = tiles ? writeTiles(handle, progress) : writeStrips(handle, rect, progress);
    TIFFClose(handle);
    if (!result)
        m_codec.reportError(progress);
    return result;
}

// Copies each row out of the tiles, premultiplies the copy and writes it as a scanline. The tiles
// under a band of 512 rows stay locked while its rows are copied.
bool FhTiffWriter::writeStrips(TIFF *handle, const QRect &rect, FhProgressSPtr progress)
{
    FhImage *image = m_image;
    const int pixelBytes = image->bytesPerPixel();
    const bool crop = image->writerOptions().value(FhTiffOptions::crop, false).toBool();
    if (progress)
        progress->setMaximum(image->height());
    // Sized for the larger of the pixels in memory and the file's scanline. Without alpha the file
    // row is shorter, but the row is first copied with all its samples.
    QByteArray buffer(qsizetype(qMax<qint64>(qint64(rect.width()) * pixelBytes, TIFFScanlineSize64(handle))),
                      Qt::Uninitialized);
    uchar *row = reinterpret_cast<uchar *>(buffer.data());
    const int left = rect.left();
    const int right = rect.right();
    // A crop locks only the tiles it touches: from x = 700 to 1300 these start at 700 & ~511 = 512
    // and at 1024. releaseBand must walk the same columns, so that each lock is matched by a
    // release.
    const auto lockBand = [&](int y) {
        if (crop) {
            for (int x = left & ~511; x <= right; x += 512)
                image->lockTile(x, y);
        } else {
            image->lockRowTiles(y);
        }
    };
    const auto releaseBand = [&](int y) {
        if (crop) {
            for (int x = left & ~511; x <= right; x += 512)
                image->releaseTile(x, y);
        } else {
            image->releaseRowTiles(y);
        }
        image->trimTileCache();
    };

    bool failed = false;
    bool cancelled = false;
    int lockedRow = -1;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        if (progress) {
            progress->setValue(y);
            if (progress->isCanceled()) {
                cancelled = true;
                break;
            }
        }
        // The second condition serves a crop that starts inside a tile: with top = 700 the first
        // lock happens at row 700, the release after row 1023 and the next lock at row 1024.
        if ((y & 511) == 0 || lockedRow < 0) {
            lockBand(y);
            lockedRow = y;
        }
        // A pixel pointer is good only up to the tile's right edge, so the row is copied in
        // pieces. From x = 700 the first piece has 512 - 188 = 324 pixels, and the next starts at
        // 1024.
        for (int x = left; x <= right;) {
            const int n = qMin(right + 1 - x, 512 - (x & 511));
            std::memcpy(row + qint64(x - left) * pixelBytes, image->pixelPointer(x, y, false), size_t(n) * pixelBytes);
            x += n;
        }
        // The row is already copied, so the tiles can go before it is premultiplied and written.
        if (((y + 1) & 511) == 0) {
            releaseBand(y);
            lockedRow = -1;
        }
        // Works in place on the copy, which leaves the image's own pixels as they are.
        if (m_writeAlpha)
            image->premultiplyRow(row, rect.width());
        else
            image->premultiplyRowToRgb(row, rect.width());
        // File rows count from the top of the crop: with top = 700, image row 700 is written as
        // row 0.
        if (TIFFWriteScanline(handle, row, uint32_t(y - rect.top()), 0) != 1) {
            m_codec.setError(FhImageReaderWriterTiff::lastTiffError());
            failed = true;
            break;
        }
    }
    // Tiles are still locked after a cancel, a write error, or a last band that ends inside a tile
    // row. With 1200 rows, the band locked at row 1024 is released here.
    if (lockedRow >= 0)
        releaseBand(lockedRow);
    if (failed || cancelled) {
        if (cancelled)
            m_codec.setError(FhCodecTexts::writeCancelled());
        return false;
    }
    if (!TIFFWriteDirectory(handle)) {
        m_codec.setError(FhImageReaderWriterTiff::lastTiffError());
        return false;
    }
    return true;
}

// Writes the levels in order, the full image first, each into a directory of its own. Deflate
// levels are compressed in parallel; for the other compressions the library packs one tile after
// another.
bool FhTiffWriter::writeTiles(TIFF *handle, FhProgressSPtr progress)
{
    auto *tiled = static_cast<FhTiledImage *>(m_image);
    int total = 0;
    // Progress counts the tiles of all levels together.
    for (int L = 0; L < tiled->levelCount(); ++L)
        total += tiled->level(L)->tileCount();
    if (progress)
        progress->setMaximum(total);
    const bool deflate = compressionCode(m_compressionName) == COMPRESSION_ADOBE_DEFLATE;
    const int pixelBytes = m_image->bytesPerPixel();
    QByteArray buffer(qsizetype(FhImageTile::PixelCount) * pixelBytes, Qt::Uninitialized);
    std::atomic<bool> failed{false};
    int finished = 0;
    for (int L = 0; L < tiled->levelCount() && !failed.load(); ++L) {
        const FhTileLevel *l = tiled->level(L);
        // Level 0 already has its tags from setFirstDirectoryTags().
        if (L > 0) {
            TIFFSetField(handle, TIFFTAG_IMAGEWIDTH, uint32_t(l->width));
            TIFFSetField(handle, TIFFTAG_IMAGELENGTH, uint32_t(l->height));
            setPixelFormatTags(handle);
            TIFFSetField(handle, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
            TIFFSetField(handle, TIFFTAG_TILEWIDTH, 512);
            TIFFSetField(handle, TIFFTAG_TILELENGTH, 512);
        }
        if (deflate) {
            writeTilesDeflate(handle, L, &failed, finished, progress);
        } else {
            for (int row = 0; row < l->tilesDown && !failed.load(); ++row) {
                for (int column = 0; column < l->tilesAcross && !failed.load(); ++column) {
                    if (progress) {
                        progress->increment();
                        if (progress->isCanceled()) {
                            m_codec.setError(FhCodecTexts::writeCancelled());
                            failed.store(true);
                            break;
                        }
                    }
                    // Tiles of a level lie row by row from firstTile: with 3 across, row 1 and
                    // column 2 give firstTile + 5.
                    FhImageTile *tile = tiled->tile(l->firstTile + row * l->tilesAcross + column);
                    // The tile is released on both paths, after a failed read and once its pixels
                    // are converted.
                    if (!tiled->readTile(tile, true, false)) {
                        tile->release();
                        m_codec.setError(FhTileCache::outOfMemoryText());
                        failed.store(true);
                        break;
                    }
                    // The converted pixels go to a separate buffer, since the tile's memory
                    // belongs to the image. TIFF tiles have full size even at the right and bottom
                    // edges, so all PixelCount pixels are converted.
                    uchar *out = reinterpret_cast<uchar *>(buffer.data());
                    if (m_writeAlpha)
                        m_image->premultiplyRow(tile->memory(), FhImageTile::PixelCount, out);
                    else
                        m_image->premultiplyRowToRgb(tile->memory(), FhImageTile::PixelCount, out);
                    tile->release();
                    if (TIFFWriteTile(handle, out, uint32_t(column * 512), uint32_t(row * 512), 0, 0) == -1) {
                        m_codec.setError(FhImageReaderWriterTiff::lastTiffError());
                        failed.store(true);
                    }
                }
                // Once per row of tiles, when all its tiles are released and can leave the cache.
                tiled->trimTileCache();
            }
        }
        // Tells the next Deflate level where its progress starts: after a level of 12 tiles, the
        // next one counts on from 12.
        finished += l->tileCount();
        // Finishes this level's directory; the tags set for the next level then go into a new one.
        if (!failed.load() && !TIFFWriteDirectory(handle)) {
            m_codec.setError(FhImageReaderWriterTiff::lastTiffError());
            failed.store(true);
        }
    }
    return !failed.load();
}

// Each job reads, premultiplies and compresses one tile without a lock, and takes writeMutex only
// to hand the finished bytes to the library, whose handle cannot be used by two threads at once.
bool FhTiffWriter::writeTilesDeflate(TIFF *handle, int level, std::atomic<bool> *failed, int finishedBefore,
                                     FhProgressSPtr progress)
{
    auto *tiled = static_cast<FhTiledImage *>(m_image);
    const FhTileLevel *l = tiled->level(level);
    const qint64 memoryTileBytes = qint64(FhImageTile::PixelCount) * m_image->bytesPerPixel();
    // The constants are 512 x 512 x 4 and 512 x 512 x 3 samples. A 16-bit tile without alpha is
    // therefore 786432 x 2 = 1572864 bytes.
    const qint64 fileTileBytes = qint64(m_writeAlpha ? 1048576 : 786432) * m_image->bytesPerChannel();
    // One size fits both uses of a pooled buffer: the plain pixels and the worst case of
    // compressed output. With compressBound() bytes of room, a single deflate call can finish even
    // for data that does not shrink.
    const qint64 bufferBytes = qMax<qint64>(memoryTileBytes, compressBound(uLong(fileTileBytes)));
    FhResourceStack<QByteArray> buffers;
    QMutex writeMutex;
    std::atomic<int> countdown{100};
    std::atomic<bool> cancel{false};

    const auto job = [&](int k) {
        // Jobs that start after a failure or a cancel return at once, without reading their tile.
        if (failed->load() || cancel.load())
            return;
        // With 3 tiles across, k = 7 is column 1 of row 2.
        const int column = k % l->tilesAcross;
        const int row = k / l->tilesAcross;
        FhImageTile *tile = tiled->tile(l->firstTile + k);
        if (!tiled->readTile(tile, true, false)) {
            tile->release();
            m_codec.setError(FhTileCache::outOfMemoryText());
            failed->store(true);
            return;
        }
        // Taken only after the tile was read, so the early returns above have no buffers to give
        // back.
        QByteArray *plain = buffers.take();
        QByteArray *packed = buffers.take();
        if (plain->size() < bufferBytes)
            plain->resize(qsizetype(bufferBytes));
        if (packed->size() < bufferBytes)
            packed->resize(qsizetype(bufferBytes));
        uchar *in = reinterpret_cast<uchar *>(plain->data());
        if (m_writeAlpha)
            m_image->premultiplyRow(tile->memory(), FhImageTile::PixelCount, in);
        else
            m_image->premultiplyRowToRgb(tile->memory(), FhImageTile::PixelCount, in);
        tile->release();

        z_stream stream;
        std::memset(&stream, 0, sizeof(stream));
        // deflateInit produces a zlib stream with header and checksum, the form that
        // COMPRESSION_ADOBE_DEFLATE stores, so the result can go into the file as it is.
        bool ok = deflateInit(&stream, Z_DEFAULT_COMPRESSION) == Z_OK;
        qint64 compressed = 0;
        if (ok) {
            stream.next_in = in;
            stream.avail_in = uInt(fileTileBytes);
            stream.next_out = reinterpret_cast<Bytef *>(packed->data());
            stream.avail_out = uInt(bufferBytes);
            // Anything but Z_STREAM_END means the stream is incomplete and must not be written.
            ok = deflate(&stream, Z_FINISH) == Z_STREAM_END;
            compressed = qint64(stream.total_out);
            deflateEnd(&stream);
        }
        if (!ok) {
            m_codec.setError(FhImageReaderWriterTiff::damagedDataText());
            failed->store(true);
        } else {
            QMutexLocker locker(&writeMutex);
            // Jobs finish in any order; the index computed from the tile's pixel position puts the
            // data in the right place.
            const uint32_t index = TIFFComputeTile(handle, uint32_t(column * 512), uint32_t(row * 512), 0, 0);
            // The raw call bypasses the library's own compression, which would otherwise pack the
            // data a second time.
            if (TIFFWriteRawTile(handle, index, packed->data(), tmsize_t(compressed)) == -1) {
                m_codec.setError(FhImageReaderWriterTiff::lastTiffError());
                failed->store(true);
            }
        }
        buffers.put(plain);
        buffers.put(packed);
        // fetch_sub returns the value before the subtraction, so the job that sees 1 is the one
        // that resets the count and trims the cache, about once per 100 tiles.
        if (countdown.fetch_sub(1) == 1) {
            countdown.store(100);
            m_image->trimTileCache();
        }
    };
    // The job refers to the buffers, the mutex and the counters on this stack frame, so this call
    // must not return while a job is still running.
    runCodecJobs(l->tileCount(), job, progress, &cancel, finishedBefore);
    // A cancel sets its text only when no job has failed, so that an earlier error message is
    // kept.
    if (cancel.load() && !failed->load()) {
        m_codec.setError(FhCodecTexts::writeCancelled());
        failed->store(true);
    }
    return !failed->load();
}
