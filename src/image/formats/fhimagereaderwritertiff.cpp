// TIFF codec: construction, the header, the choice of the reading method
// and the dispatch of read, save and tile loading to the codec's parts.

#include "fhimagereaderwritertiff.h"

#include "fhimage.h"
#include "fhnativepath.h"
#include "fhresourcestack.h"
#include "fhtiffdevice.h"
#include "fhtiffdirectory.h"
#include "fhtiffframefit.h"
#include "fhtiffmetadatareader.h"
#include "fhtiledimage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryFile>
#include <filesystem>
#include <memory>
#include <tiffio.h>

namespace {

// A grey diagonal hatch on black, 512 x 512. readHeader() gives it to a tiled image whose metadata
// brought no preview.
QImage placeholderPreview()
{
    QImage image(512, 512, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 0));
    QPainter painter(&image);
    painter.fillRect(image.rect(), QBrush(QColor(170, 170, 170), Qt::BDiagPattern));
    return image;
}

} // namespace

// ---------------------------------------------------------------------------

FhImageReaderWriterTiff::FhImageReaderWriterTiff(FhImage *image)
    : FhImageReaderWriter(image)
{
}

FhImageReaderWriterTiff::~FhImageReaderWriterTiff()
{
    // In a destructor this virtual call runs this class's own closeSource(), so the library handle
    // is closed here, and the pools are cleared only after it.
    closeSource();
    m_file.clearPools();
}

QString FhImageReaderWriterTiff::formatName() const
{
    return QStringLiteral("TIFF");
}

QString FhImageReaderWriterTiff::errorText() const
{
    return m_error.text();
}

QString FhImageReaderWriterTiff::codecFailureText() const
{
    // A read that stopped where libtiff refused says what libtiff said.
    const QString text = errorText();
    // The fallback is the last library error of the calling thread, so the answer is meaningful
    // only on the thread that did the failing read.
    return text.isEmpty() ? lastTiffError() : text;
}

void FhImageReaderWriterTiff::setError(const QString &text)
{
    m_error.report(text);
}

void FhImageReaderWriterTiff::reportError(FhProgressSPtr progress)
{
    const QString text = errorText();
    // An empty text is not passed on, so a failure without a message leaves the error already held
    // by the progress as it is.
    if (progress && !text.isEmpty())
        progress->setError(text);
}

QString FhImageReaderWriterTiff::damagedDataText()
{
    return QCoreApplication::translate("FhImageReader", "The TIFF file is damaged or incomplete.");
}

QString FhImageReaderWriterTiff::unsupportedText()
{
    return QCoreApplication::translate("FhImageReader", "This kind of TIFF file is not supported.");
}

QString FhImageReaderWriterTiff::notEnoughRowsText()
{
    return QCoreApplication::translate("FhImageReader", "The strips of the TIFF file hold fewer rows than the image.");
}

QString FhImageReaderWriterTiff::floatSamplesText(int bitsPerSample)
{
    return QCoreApplication::translate("FhImageReader",
                                       "The TIFF file holds %1-bit floating-point samples, which are read only "
                                       "as 32 or 64 bits of grey or RGB.")
        .arg(bitsPerSample);
}

QString FhImageReaderWriterTiff::lastTiffError()
{
    return FhTiffDevice::lastError();
}

void FhImageReaderWriterTiff::installMessageHandlers()
{
    FhTiffDevice::installMessageHandlers();
}

bool FhImageReaderWriterTiff::needsBigTiff(qint64 width, qint64 height, int bytesPerChannel)
{
    // Four channels are counted whatever will be stored, and the cast comes first so that the
    // product is formed in 64 bits. At one byte a channel, 22988 x 22988 pixels make 2113792576
    // bytes and stay below the threshold, while 22989 x 22989 make 2113976484 and need BigTIFF.
    return qint64(bytesPerChannel) * 4 * width * height > bigTiffThreshold;
}

bool FhImageReaderWriterTiff::isFilePyramid(const QList<QSize> &sizes, const QList<bool> &reduced)
{
    return FhTiffDirectory::isFilePyramid(sizes, reduced);
}

QList<QPair<int, int>> FhImageReaderWriterTiff::stripPieces(int compression, int strips, int rowsPerStrip, int height)
{
    return FhTiffParallelReader::stripPieces(compression, strips, rowsPerStrip, height);
}

// ---------------------------------------------------------------------------
// header

bool FhImageReaderWriterTiff::openForReading(QIODevice *device, bool mapped)
{
    // A codec can be opened several times, as read() does for tiled RGBA files, so the handle of
    // the previous opening is given up first.
    closeSource();
    return m_file.open(device, mapped);
}

// Reads the tags of the first directory, picks one reading method, checks the claimed size against
// the device, allocates the image and fills in its metadata, in that order. On success the source
// stays open for the caller, who has to close it. With headerOnly the check of the block layout is
// skipped. Both canRead() and read() come through here, so what is refused here is refused for
// both.
bool FhImageReaderWriterTiff::readHeader(QIODevice *device, FhProgressSPtr progress, bool headerOnly)
{
    // The flags of an earlier header must not survive, as read() dispatches on them. The RGBA
    // conversion is the fallback: it stays chosen unless a branch below clears it.
    m_readsStrips = m_readsTiles = m_lazy = m_readsSamples = m_pyramidInFile = false;
    m_readsRgba = true;
    installMessageHandlers();
    m_file.forgetDirectory();
    m_file.directories().clear();
    m_levelSizes.clear();
    m_error.clear();
    if (!m_image || !device)
        return false;
    // Cleared just before opening, so that the text fetched after a failure belongs to this file
    // and not to an earlier one on the same thread.
    FhTiffDevice::clearLastError();
    if (!openForReading(device)) {
        // The library's own words, which otherwise reach nobody.
        const QString why = lastTiffError().simplified();
        // The library's text is put on one line and cut to 300 characters, as it may quote parts
        // of a damaged file.
        setError(why.isEmpty() ? damagedDataText()
                               : QCoreApplication::translate("FhImageReader", "the TIFF header is damaged (%1)")
                                     .arg(why.left(300)));
        return false;
    }

    TIFF *handle = m_file.handle();
    uint32_t width = 0, height = 0;
    TIFFGetField(handle, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(handle, TIFFTAG_IMAGELENGTH, &height);
    qDebug() << "TIFF Image " << width << " x " << height;
    // A missing size tag leaves the 0 set above and is refused with the same text. The upper limit
    // matters because both sizes are converted to int from here on.
    if (width == 0 || height == 0 || width > uint32_t(INT_MAX) || height > uint32_t(INT_MAX)) {
        setError(damagedDataText());
        return false;
    }
    // Progress counts rows as stored, even when the image is turned afterwards and shows another
    // height.
    if (progress)
        progress->setMaximum(int(height));

    uint16_t bitsPerSample = 1, photometric = 0, planar = PLANARCONFIG_CONTIG, samples = 1,
             sampleFormat = SAMPLEFORMAT_UINT;
    TIFFGetFieldDefaulted(handle, TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
    // Read without a library default: a file that lacks the tag keeps 0, which is
    // PHOTOMETRIC_MINISWHITE, and so counts as grey below.
    TIFFGetField(handle, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(handle, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(handle, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(handle, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
    m_bitsPerSample = bitsPerSample;
    m_photometric = photometric;
    m_planarConfig = planar;
    m_samplesPerPixel = samples;
    m_sampleFormat = sampleFormat;
    qDebug() << "BPS: " << bitsPerSample << ", PM: " << photometric << ", PlanarC: " << planar;

    // These sizes describe the four-channel pixels of the image, not the samples in the file. An
    // 8-bit RGB file 1000 pixels wide gets 32 bits a pixel and 4000 bytes a row, though its stored
    // row takes 3000.
    m_bitsPerPixel = quint32(bitsPerSample) * 4;
    m_rowBytes = qint64(m_bitsPerPixel) * width / 8;
    m_tileBytes = 0;

    uint32_t tileWidth = 0, tileLength = 0;
    TIFFGetField(handle, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(handle, TIFFTAG_TILELENGTH, &tileLength);
    // From here on a tile size other than zero means a tiled file, so tile tags found in a file
    // made of strips are dropped.
    if (!TIFFIsTiled(handle))
        tileWidth = tileLength = 0;
    m_tileWidth = tileWidth;
    m_tileLength = tileLength;
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(handle, TIFFTAG_COMPRESSION, &compression);
    m_compression = compression;
    uint16_t predictor = PREDICTOR_NONE;
    // The library knows this tag only for compressions that support a predictor. For the others
    // the call fails and the value is none.
    m_predictor = TIFFGetField(handle, TIFFTAG_PREDICTOR, &predictor) ? predictor : PREDICTOR_NONE;
    m_file.setByteSwapped(TIFFIsByteSwapped(handle));
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(handle, TIFFTAG_ORIENTATION, &orientation);
    m_fileOrientation = orientation;
    // Turning is skipped when the codec was told to keep the file's orientation. The flag later
    // decides both the allocated size and the way read() goes.
    m_turns = !m_keepsFileOrientation && orientationTurns(orientation);
    noteTurnedRead(orientation);

    uint16_t extraCount = 0;
    uint16_t *extra = nullptr;
    TIFFGetField(handle, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    // Only four samples with exactly one extra sample marked as associated count. An unspecified
    // extra sample does not set the flag.
    m_associatedAlpha = samples == 4 && extraCount == 1 && extra && extra[0] == EXTRASAMPLE_ASSOCALPHA;

    // The reading method decides the depth the image is prepared with: the
    // library's RGBA conversion delivers 8 bits whatever the file holds.
    const bool standardDepth = bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 32;
    // Among the standard depths only 32 bits can be floating point here. 64-bit floats are taken
    // separately as doubles, and 16-bit floats end in the refusal further down.
    const bool floatOk = sampleFormat != SAMPLEFORMAT_IEEEFP || bitsPerSample == 32;
    // Signed integers and complex samples fail this test, so a file with signed samples falls to
    // the RGBA conversion.
    const bool integerOk = sampleFormat == SAMPLEFORMAT_UINT || sampleFormat == SAMPLEFORMAT_VOID
                           || sampleFormat == SAMPLEFORMAT_IEEEFP;
    const bool depthOk = standardDepth && floatOk && integerOk;
    const bool rgbContiguous = photometric == PHOTOMETRIC_RGB && planar == PLANARCONFIG_CONTIG && samples >= 3;
    // Contiguous RGB with a fifth sample is refused outright, at whatever depth, before a method
    // is chosen for it.
    if (rgbContiguous && samples > 4) {
        setError(unsupportedText());
        return false;
    }
    uint16_t inkSet = INKSET_CMYK;
    TIFFGetFieldDefaulted(handle, TIFFTAG_INKSET, &inkSet);
    const bool grey = (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE);
    const bool rgbPlanar = photometric == PHOTOMETRIC_RGB && planar == PLANARCONFIG_SEPARATE && samples >= 3;
    // Separated files with another ink set, with fewer than four samples or with 32 bits a sample
    // are left to the RGBA conversion or, when floating point, refused.
    const bool cmyk = photometric == PHOTOMETRIC_SEPARATED && inkSet == INKSET_CMYK && samples >= 4
                      && bitsPerSample != 32;
    // 64-bit floats become the image's 32-bit floats sample by sample.
    const bool doubles = sampleFormat == SAMPLEFORMAT_IEEEFP && bitsPerSample == 64;
    // CIELab of 8 or 16 bits goes to sRGB through the colour library under
    // the file's white, not the RGBA conversion's own formula with its
    // display white and 8 bits.
    const bool lab = photometric == PHOTOMETRIC_CIELAB && (bitsPerSample == 8 || bitsPerSample == 16) && samples >= 3
                     && samples <= 4
                     && (sampleFormat == SAMPLEFORMAT_UINT || sampleFormat == SAMPLEFORMAT_VOID);
    // Contiguous RGB at a standard depth goes to the codec's own block decoding. Grey, planar RGB,
    // CMYK, doubles and Lab go through the sample reader. What remains keeps the RGBA conversion:
    // 16-bit grey is read as samples at its own depth, while 1-bit grey fails depthOk and arrives
    // as 8-bit RGBA.
    if (rgbContiguous && depthOk) {
        m_readsRgba = false;
        if (tileWidth && tileLength)
            m_readsTiles = true;
        else
            m_readsStrips = true;
    } else if ((depthOk && (grey || rgbPlanar || cmyk)) || (doubles && (grey || rgbPlanar || rgbContiguous))
               || lab) {
        m_readsRgba = false;
        m_readsSamples = true;
    }
    if (m_readsRgba && sampleFormat == SAMPLEFORMAT_IEEEFP) {
        // The library's RGBA conversion reads no floating-point samples.
        setError(floatSamplesText(bitsPerSample));
        return false;
    }
    // Bytes per channel of the image to allocate. 16-bit samples give 2, 32-bit samples and
    // doubles give 4, and whatever passes through the RGBA conversion gives 1.
    const int depth = m_readsRgba ? 1 : (bitsPerSample == 16 ? 2 : (bitsPerSample >= 32 ? 4 : 1));

    // The stored samples take at least their size over the best ratio of
    // their compression: 1 uncompressed, 64 with PackBits (two bytes a run
    // of 128), 1032 with deflate and, rounded up, 2048 with LZW (a run's
    // codes grow a byte each up to the 4094 of a table). Other compressions
    // have only the plain size rule.
    qint64 bestRatio = 0;
    switch (compression) {
    case COMPRESSION_NONE: bestRatio = 1; break;
    case COMPRESSION_PACKBITS: bestRatio = 64; break;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: bestRatio = 1032; break;
    case COMPRESSION_LZW: bestRatio = 2048; break;
    default: break;
    }
    // (Bits a pixel capped for the count, which stays a lower bound.)
    const qint64 pixelBits = qMin<qint64>(qint64(samples) * bitsPerSample, 256);
    // Noted before anything changes the image. An image that already had a size is marked invalid
    // when the read fails, so its former state does not pass for the result; one without a size is
    // left alone.
    const bool hadSize = m_image->width() != 0 && m_image->height() != 0;
    // The third argument is the least number of bytes the pixels can take: 10000 x 10000 RGB
    // pixels of 8 bits are 300000000 bytes, and with LZW at least 146484 of them have to be in the
    // file. The tests run in this order, so a size that claimedSizeFits() turns down is not
    // weighed here but goes on to allocateImage(). A sequential device has no known size and
    // passes -1.
    const bool backed = !claimedSizeFits(width, height, device) || bestRatio == 0
                        || fileBacksClaim(width, height, qint64(width) * height * pixelBits / 8 / bestRatio,
                                          device->isSequential() ? -1 : device->size());
    if (!backed) {
        setError(m_sizeError);
        if (hadSize)
            m_image->setInvalid(true);
        return false;
    }
    // Every road to the pixels starts here: blocks that do not hold the
    // frame row by row are refused before any of them is read.
    if (!headerOnly) {
        FhTiffDirectory frame;
        // Only a directory that was read and does not fit is refused here. One that cannot be read
        // passes, and the strip and tile methods refuse it further down.
        if (frame.read(handle) && !FhTiffFrameFit::fills(m_file, frame)) {
            setError(frameMisfitText(int(width), int(height)));
            if (hadSize)
                m_image->setInvalid(true);
            return false;
        }
    }
    // The image is allocated as it will be shown. All other sizes in this method stay those of the
    // file.
    const QSize shown = m_turns ? orientedSize(orientation, int(width), int(height)) : QSize(int(width), int(height));
    if (!allocateImage(shown.width(), shown.height(), depth, device)) {
        if (hadSize)
            m_image->setInvalid(true);
        return false;
    }

    // Has to run before the next two steps: the Lab branch removes a profile, and the placeholder
    // is set only if no preview has been found by then.
    FhTiffMetadataReader(this, m_file.handle(), m_file.fileName()).read(device);
    // Its pixels are read into sRGB: a profile of the Lab file is not theirs.
    if (lab)
        m_image->setIccProfile(QByteArray());

    if (m_image->previewImage().isNull() && m_image->isTiled())
        static_cast<FhTiledImage *>(m_image)->setTilePreviewImage(placeholderPreview());

    qDebug() << "TIFF Tiles " << tileWidth << " x " << tileLength;
    qDebug() << "Format: BitsPerSample " << bitsPerSample << ", Samples per Pixel " << samples << ", Planar "
             << planar << ", Photometric " << photometric;

    // Only the codec's own decoders need the list of blocks. The sample and RGBA methods work
    // through the library handle.
    if (m_readsTiles || m_readsStrips) {
        FhTiffDirectory first;
        if (!first.read(m_file.handle())) {
            setError(damagedDataText());
            return false;
        }
        m_file.directories().push_back(first);
        // A thread of the parallel read holds a block as stored and as
        // decoded (at most a band of a strip's rows: a taller one is read a
        // band at a time); one uncompressed strip is read in pieces.
        const bool pieces = !m_readsTiles && first.compression == COMPRESSION_NONE && first.offsets.size() == 1;
        // For a single uncompressed strip this stays 0, as such a strip is not held whole in its
        // stored form.
        quint64 largest = 0;
        if (!pieces)
            for (quint64 count : first.byteCounts)
                largest = std::max(largest, count);
        // A rowsPerStrip of 0 stands for one strip with all the rows. With 12000 bytes a row, a
        // strip of 5000 rows counts as 512 x 12000 = 6144000 decoded bytes, and one of 64 rows as
        // 768000.
        const qint64 stripRows = first.rowsPerStrip == 0 ? qint64(height) : qint64(first.rowsPerStrip);
        const qint64 decoded = m_readsTiles ? first.tileBytes()
                                            : first.fileRowBytes() * qMin<qint64>(qMin<qint64>(stripRows, height), 512);
        // The byte counts come from the file and can be arbitrarily large. The cap at 2 to the
        // power of 40 keeps the conversion and the sum within the signed range, and a negative
        // decoded size counts as 0.
        noteBandDecoderBytes(std::max<qint64>(decoded, 0) + qint64(qMin<quint64>(largest, quint64(1) << 40)));
        m_levelSizes = {QSize(int(width), int(height))};
        if (m_readsTiles) {
            // Size of one decoded tile with four channels: 256 x 256 at 8 bits a sample makes
            // 262144 bytes.
            m_tileBytes = qint64(tileLength) * m_bitsPerPixel * tileWidth / 8;
            // Says only that the file could be loaded on demand. read() clears it again unless all
            // its conditions for that hold.
            m_lazy = true;
            // The list already starts with the full size, and the check may add the sizes of the
            // smaller levels to it.
            m_pyramidInFile = m_file.checkFilePyramid(&m_levelSizes);
        }
        // Whatever directory the pyramid check left current, the readers start from the image
        // itself.
        m_file.setDirectory(0);
    }
    return true;
}

// ---------------------------------------------------------------------------
// dispatch

bool FhImageReaderWriterTiff::canRead(QIODevice *device)
{
    // Runs the complete header step, so the image ends up allocated and with its metadata, but
    // with no pixels. The load state set below says so.
    if (!readHeader(device, FhProgressSPtr(), true))
        return false;
    closeSource();
    m_image->setLoadState(FhImage::LoadHeader);
    return true;
}

// Reads the header and hands the pixels to exactly one method, in this order of choice: turned,
// library (RGBA or samples), strips, tiles. Each way out closes the source except the successful
// on-demand one, whose tiles are still to be read from it. Success also requires that the image is
// valid at the end.
bool FhImageReaderWriterTiff::read(QIODevice *device, FhProgressSPtr progress)
{
    if (!readHeader(device, progress, false)) {
        reportError(progress);
        closeSource();
        return false;
    }
    bool result = false;
    if (m_turns) {
        // Read as stored (never on demand), then turned into the target.
        closeSource();
        m_lazy = false;
        // A second codec reads the file into a separate image in its stored orientation. If that
        // fails, its text is taken over as this codec's own error, which reportError() then passes
        // on.
        result = readTurned(
            device, progress, m_fileOrientation,
            [](FhImage *stored) { return std::make_unique<FhImageReaderWriterTiff>(stored); }, 0,
            [this](const QString &codecText) { setError(codecText); });
        if (!result)
            reportError(progress);
        return result && m_image->isValid();
    } else if (m_readsRgba || m_readsSamples) {
        // The RGBA conversion of libtiff 4.5 calls an uncompressed tile
        // damaged unless its size is whole kilobytes when it reads the tile
        // into its own buffer (which it rounds up so); the tiles of a mapped
        // file or buffer it takes as they are.
        if (m_readsRgba && m_tileWidth > 0 && m_tileLength > 0) {
            closeSource();
            // The header was read through an unmapped handle, so the file is opened a second time
            // as mapped. The seek is needed because reading the header has moved the device.
            if (!device->seek(0) || !openForReading(device, true)) {
                setError(damagedDataText());
                reportError(progress);
                closeSource();
                return false;
            }
        }
        result = m_library.read(progress);
    } else if (m_readsStrips) {
        m_lazy = false;
        // The parallel reader takes four compressions, three or four samples and at most the
        // horizontal predictor. Anything else, such as JPEG strips or LZW with the floating-point
        // predictor, is read line by line by the scanline reader.
        const bool parallel = (m_compression == COMPRESSION_NONE || m_compression == COMPRESSION_LZW
                               || m_compression == COMPRESSION_ADOBE_DEFLATE || m_compression == COMPRESSION_PACKBITS)
                              && (m_samplesPerPixel == 3 || m_samplesPerPixel == 4)
                              && (m_predictor == PREDICTOR_NONE || m_predictor == PREDICTOR_HORIZONTAL);
        result = parallel ? m_parallel.readStrips(progress) : m_scanlines.read(progress);
    } else if (m_readsTiles) {
        // On-demand loading needs the file to outlive this call: only a file
        // that the frame opened and keeps qualifies.
        const bool onDemand = m_lazy && m_image->isTiled()
                              && m_image->writerOptions().value(FhTiffOptions::lazyLoad, false).toBool()
                              && device == m_device && !m_file.fileName().isEmpty() && !sharedFromThis().isNull();
        if (onDemand) {
            // Returns without closing the source and with m_lazy still set, so keepsSourceOpen()
            // tells the caller to leave the device alone.
            if (m_tiles.setUp(progress))
                return true;
            m_lazy = false;
            reportError(progress);
            closeSource();
            return false;
        }
        // All tiles are decoded now, so the source may be closed at the end of this call.
        m_lazy = false;
        result = m_parallel.readTiles(progress);
    }
    if (!result)
        reportError(progress);
    closeSource();
    return result && m_image->isValid();
}

void FhImageReaderWriterTiff::closeSource()
{
    m_file.close();
}

bool FhImageReaderWriterTiff::loadTile(FhImageTile *tile)
{
    return m_tiles.loadTile(tile);
}

bool FhImageReaderWriterTiff::keepsSourceOpen() const
{
    // True from the header step of a tiled file on. After read() it stays true only if the
    // on-demand setup succeeded.
    return m_lazy;
}

bool FhImageReaderWriterTiff::write(QIODevice *device, FhProgressSPtr progress)
{
    return m_writer.write(device, progress);
}

bool FhImageReaderWriterTiff::save(const QString &fileName, FhProgressSPtr progress)
{
    const QFileInfo info(fileName);
    // The temporary file lies in the target's own directory, so the rename at the end stays within
    // one file system. On each early return its destructor deletes it, and an existing target is
    // untouched.
    QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return false;
    if (progress)
        progress->setLabel(
            QCoreApplication::translate("FhImageReader", "Saving %1 '%2'").arg(formatName(), info.fileName()));
    // The codec's device points to the temporary file only while writing and is put back whatever
    // the outcome, as the local file dies with this call.
    QIODevice *previous = m_device;
    m_device = &file;
    bool result = write(&file, progress);
    m_device = previous;
    // A cancel counts as failure even if the writer finished, so a cancelled save does not replace
    // the target.
    if (progress && progress->isCanceled())
        result = false;
    if (!result)
        return false;
    // Pushes out buffered data while a failure, such as a full disk, can still stop the
    // replacement.
    if (!file.flush())
        return false;
    // A temporary file is created for its owner alone. A new target therefore gets the usual read
    // rights for others, and an existing one passes its permissions on to its replacement.
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                                     | QFile::ReadGroup | QFile::ReadOther;
    if (info.exists())
        permissions = QFile::permissions(info.absoluteFilePath());
    file.setPermissions(permissions);
    file.close();
    std::error_code error;
    // The form with an error code does not throw. A failure comes back as false, and the old
    // target stays in place.
    std::filesystem::rename(FhNativePath::path(file.fileName()), FhNativePath::path(info.absoluteFilePath()), error);
    if (error) {
        qDebug() << "TIFF: cannot replace" << info.absoluteFilePath() << QString::fromStdString(error.message());
        return false;
    }
    // Switched off only after the rename has worked. Until then the destructor still has to clean
    // up.
    file.setAutoRemove(false);
    return true;
}

bool FhImageReaderWriterTiff::loadRows(int firstRow)
{
    // The lock covers just the test for an open handle and is released before the band is loaded.
    // With the source closed, tiles cannot be loaded and the call fails.
    if (m_readsTiles) {
        {
            QMutexLocker locker(&m_file.mutex());
            if (!m_file.handle())
                return false;
        }
        return m_tiles.loadBand(firstRow);
    }
    return m_scanlines.loadBand(firstRow);
}

bool FhImageReaderWriterTiff::endRead(bool failed, bool cancelled, FhProgressSPtr progress)
{
    // A plain failure gets no text here. The reader that passes it has to have set one, or
    // reportError() finds nothing to hand on.
    if (failed || cancelled) {
        if (cancelled)
            setError(FhCodecTexts::readCancelled());
        m_image->setInvalid(true);
        finishPyramid(progress);
        return false;
    }
    finishPyramid(progress);
    return true;
}
