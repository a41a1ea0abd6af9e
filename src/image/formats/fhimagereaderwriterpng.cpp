#include "fhimagereaderwriterpng.h"

#include "fhimage.h"
#include "fhimagemetadata.h"
#include "fhimagemetadataio.h"
#include "fhswappedrows.h"
#include "fhtilecache.h"

#include <QCoreApplication>
#include <QDebug>
#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <png.h>

// libpng returns to a recovery point (setjmp) on every error. The decode and
// encode routines keep only plain values alive across library calls; texts,
// profiles and metadata are handled in helpers that return first.

namespace {

// Largest ancillary chunk (as stored or inflated) and most of them kept.
constexpr png_alloc_size_t maxChunkBytes = png_alloc_size_t(32) << 20;
constexpr png_uint_32 maxAncillaryChunks = 1000;
const char xmpKeyword[] = "XML:com.adobe.xmp";

// The library's own buffers (rows of at most a few megabytes, chunks) stay
// below the chunk limit; a larger request is refused, which skips a chunk.
png_voidp boundedAlloc(png_structp, png_alloc_size_t size)
{
    return size > maxChunkBytes ? nullptr : std::malloc(size);
}

void boundedFree(png_structp, png_voidp pointer)
{
    std::free(pointer);
}

void readCallback(png_structp png, png_bytep data, png_size_t length)
{
    auto *device = static_cast<QIODevice *>(png_get_io_ptr(png));
    png_size_t done = 0;
    while (done < length) {
        const qint64 n = device->read(reinterpret_cast<char *>(data) + done, qint64(length - done));
        if (n <= 0) {
            FhImageReaderWriter::noteReadPastEnd(device);
            png_error(png, "Read Error");
        }
        done += png_size_t(n);
    }
}

// What the library's messages tell a read: the image, and whether its data
// went on past the frame.
struct PngReadState
{
    FhImage *image = nullptr;
    int width = 0; // the header's frame, once read
    int height = 0;
    bool dataPastFrame = false;
};

// The library's messages become the reason of a failed read instead of
// lines of their own on standard error.
[[noreturn]] void errorCallback(png_structp png, png_const_charp message)
{
    // A read past the end says more than the library's "Read Error".
    const auto *device = static_cast<const QIODevice *>(png_get_io_ptr(png));
    auto *state = static_cast<PngReadState *>(png_get_error_ptr(png));
    FhImage *image = state ? state->image : nullptr;
    if (image && image->readFailure().isEmpty() && !FhImageReaderWriter::wasReadPastEnd(device)) {
        // The data's stream ended whole before the frame was full.
        if (std::strcmp(message, "Not enough image data") == 0 && state->width > 0)
            image->setReadFailure(FhImageReaderWriter::frameMisfitText(state->width, state->height));
        else
            image->setReadFailure(QCoreApplication::translate("FhImageReader", "the PNG data is damaged (%1)")
                                      .arg(QString::fromLatin1(message)));
    }
    png_longjmp(png, 1);
}

void warningCallback(png_structp png, png_const_charp message)
{
    qDebug() << "libpng:" << message;
    // Said as the last row is finished, when the data's stream goes on: its
    // rows are of another width, or there are more of them than the frame's.
    if (auto *state = static_cast<PngReadState *>(png_get_error_ptr(png));
        state && std::strstr(message, "Too much image data"))
        state->dataPastFrame = true;
}

void writeCallback(png_structp png, png_bytep data, png_size_t length)
{
    auto *device = static_cast<QIODevice *>(png_get_io_ptr(png));
    if (device->write(reinterpret_cast<const char *>(data), qint64(length)) != qint64(length))
        png_error(png, "Write Error");
}

void flushCallback(png_structp)
{
}

[[noreturn]] void writeErrorHook(png_structp png, png_const_charp message)
{
    qDebug() << "PNG Error" << message;
    png_longjmp(png, 1);
}

void writeWarningHook(png_structp, png_const_charp message)
{
    qDebug() << "PNG Warning" << message;
}

// One decoded row (grey or colour, with or without alpha, 8 or 16 bits,
// 16-bit samples big-endian) into the image.
void storePngRow(FhImage *image, int y, const uchar *row, bool grey, bool alpha, int bytesPerSample)
{
    const int width = image->width();
    const int channels = (grey ? 1 : 3) + (alpha ? 1 : 0);
    for (int x0 = 0; x0 < width; x0 += FhImage::TileEdge) {
        const int n = qMin(FhImage::TileEdge, width - x0);
        uchar *p = image->pixelPointer(x0, y, true);
        if (!p)
            return;
        if (bytesPerSample == 1) {
            const uchar *s = row + size_t(x0) * channels;
            for (int i = 0; i < n; ++i, s += channels, p += 4) {
                if (grey) {
                    p[0] = p[1] = p[2] = s[0];
                    p[3] = alpha ? s[1] : 255;
                } else {
                    p[0] = s[0];
                    p[1] = s[1];
                    p[2] = s[2];
                    p[3] = alpha ? s[3] : 255;
                }
            }
        } else {
            const uchar *s = row + size_t(x0) * channels * 2;
            auto *q = reinterpret_cast<quint16 *>(p);
            for (int i = 0; i < n; ++i, s += channels * 2, q += 4) {
                if (grey) {
                    q[0] = q[1] = q[2] = qFromBigEndian<quint16>(s);
                    q[3] = alpha ? qFromBigEndian<quint16>(s + 2) : 65535;
                } else {
                    q[0] = qFromBigEndian<quint16>(s);
                    q[1] = qFromBigEndian<quint16>(s + 2);
                    q[2] = qFromBigEndian<quint16>(s + 4);
                    q[3] = alpha ? qFromBigEndian<quint16>(s + 6) : 65535;
                }
            }
        }
    }
}

quint16 floatTo16(float v)
{
    const float s = std::floor(v * 65536.0f);
    if (!(s > 0.0f))
        return 0;
    return s >= 65535.0f ? 65535 : quint16(s);
}

// One image row as big-endian (16-bit) or plain (8-bit) RGBA.
void loadRow(FhImage *image, int y, uchar *out, int bytesPerSample)
{
    const int width = image->width();
    const int depth = image->bytesPerChannel();
    for (int x0 = 0; x0 < width; x0 += FhImage::TileEdge) {
        const int n = qMin(FhImage::TileEdge, width - x0);
        const uchar *p = image->pixelPointer(x0, y, false);
        if (!p)
            continue;
        uchar *o = out + size_t(x0) * 4 * bytesPerSample;
        if (depth == 1) {
            std::memcpy(o, p, size_t(n) * 4);
        } else if (depth == 2) {
            const auto *q = reinterpret_cast<const quint16 *>(p);
            for (int i = 0; i < n * 4; ++i, o += 2)
                qToBigEndian<quint16>(q[i], o);
        } else if (depth == 4) {
            const auto *f = reinterpret_cast<const float *>(p);
            for (int i = 0; i < n; ++i, f += 4) {
                // Colours are stored gamma-encoded; alpha is coverage and stays linear.
                for (int c = 0; c < 3; ++c, o += 2)
                    qToBigEndian<quint16>(floatTo16(std::pow(f[c], 0.45454547f)), o);
                qToBigEndian<quint16>(floatTo16(f[3]), o);
                o += 2;
            }
        }
    }
}
} // namespace

FhImageReaderWriterPng::FhImageReaderWriterPng(FhImage *image)
    : FhImageReaderWriter(image)
{
}

QString FhImageReaderWriterPng::formatName() const
{
    return QStringLiteral("PNG");
}

namespace {
// Walks the chunks of a PNG file before its image data from where the
// device stands (at its signature), handing each chunk's type and length
// to `visit` with the device at its data, until `visit` returns false; the
// device is put back where it stood. False when a chunk claims more bytes
// than are left (its data and check sum): the library allocates such a
// chunk at its length before it reads it. The image data is read in pieces
// as it comes (a cut there is the decoder's to tell), and nothing after it.
bool walkChunks(QIODevice *device, const std::function<bool(const QByteArray &type, quint32 length)> &visit)
{
    const qint64 start = device->pos();
    const qint64 end = device->size();
    bool fits = true;
    if (device->read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8)) {
        qint64 pos = start + 8;
        while (device->seek(pos)) {
            const QByteArray head = device->read(8);
            if (head.size() < 8)
                break;
            const quint32 length = qFromBigEndian<quint32>(head.constData());
            const QByteArray type = head.mid(4);
            if (type == "IDAT" || type == "IEND")
                break;
            if (qint64(length) + 4 > end - (pos + 8)) {
                fits = false;
                break;
            }
            if (!visit(type, length))
                break;
            pos += 12 + qint64(length);
        }
    }
    device->seek(start);
    return fits;
}
} // namespace

int FhImageReaderWriterPng::peekOrientation(QIODevice *device) const
{
    // The turned read goes over the file twice.
    if (m_keepsFileOrientation || !device || device->isSequential())
        return 1;
    int orientation = 1;
    walkChunks(device, [&](const QByteArray &type, quint32 length) {
        if (type == "eXIf")
            orientation = FhImageMetadataIO::exifOrientation(readClaimed(device, qint64(length)));
        return type != "eXIf";
    });
    return orientationTurns(orientation) ? orientation : 1;
}

bool FhImageReaderWriterPng::read(QIODevice *device, FhProgressSPtr progress)
{
    m_orientation = peekOrientation(device);
    if (m_orientation == 1)
        return decode(device, progress, false);
    // The header gives the target its turned size; the pixels are decoded
    // as stored, then turned into it.
    const qint64 start = device->pos();
    if (!decode(device, FhProgressSPtr(), true) || !device->seek(start))
        return false;
    return readTurned(device, progress, m_orientation,
                      [](FhImage *stored) { return std::make_unique<FhImageReaderWriterPng>(stored); });
}

bool FhImageReaderWriterPng::canRead(QIODevice *device)
{
    m_orientation = peekOrientation(device);
    if (!decode(device, FhProgressSPtr(), true))
        return false;
    noteTurnedRead(m_orientation);
    closeSource();
    m_image->setLoadState(FhImage::LoadHeader);
    return true;
}

void FhImageReaderWriterPng::takeTextChunks(void *pngPointer, void *infoPointer)
{
    auto png = static_cast<png_structp>(pngPointer);
    auto info = static_cast<png_infop>(infoPointer);
    FhImageMetadataSPtr record = m_image->metadata();

    png_textp texts = nullptr;
    int count = 0;
    png_get_text(png, info, &texts, &count);
    for (int i = 0; i < count; ++i) {
        const png_text &t = texts[i];
        QString key = QString::fromLatin1(t.key);
        key.remove(QChar(0));
        if (key == QLatin1String(xmpKeyword)) {
            const size_t length = t.itxt_length > 0 ? t.itxt_length : t.text_length;
            FhImageMetadataIO::setXmpData(m_image, QByteArray(t.text, qsizetype(length)));
            continue;
        }
        QString value = t.itxt_length > 0 ? QString::fromUtf8(t.text, qsizetype(t.itxt_length))
                                          : QString::fromLatin1(t.text, qsizetype(t.text_length));
        value.remove(QChar(0));
        value = cleanMetadataText(value);
        if (!record)
            continue;
        if (key == QLatin1String("Title"))
            record->title = value;
        else if (key == QLatin1String("Description"))
            record->description = value;
        else if (key == QLatin1String("Author"))
            record->author = value;
        else if (key == QLatin1String("Copyright"))
            record->copyright = value;
        else if (key == QLatin1String("Creation Time"))
            record->dateTimeText = value;
        else if (key == QLatin1String("Source"))
            record->source = value;
    }

    png_uint_32 exifLength = 0;
    png_bytep exif = nullptr;
    if (png_get_eXIf_1(png, info, &exifLength, &exif) && exif && exifLength > 0)
        FhImageMetadataIO::setExifData(m_image, QByteArray(reinterpret_cast<const char *>(exif), qsizetype(exifLength)));

    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileLength = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &profileLength) && profile && profileLength > 0)
        m_image->setIccProfile(QByteArray(reinterpret_cast<const char *>(profile), qsizetype(profileLength)));
}

bool FhImageReaderWriterPng::decode(QIODevice *device, FhProgressSPtr progress, bool headerOnly)
{
    FhImage *const image = m_image;
    FhProgress *const sink = progress.data();
    if (!image || !device)
        return false;

    // The library allocates and clears a chunk at the length the file gives
    // before it reads it (a length past its limit is only a warning when
    // reading): a few hundred bytes claiming a 2 GB text chunk took 2 GB and
    // seconds. No allocation of its own may pass the chunk limit, so such a
    // chunk is skipped; inflated texts and the number of ancillary chunks
    // are bounded too.
    // Every chunk length is judged against the bytes left first.
    if (!device->isSequential() && !walkChunks(device, [](const QByteArray &, quint32) { return true; })) {
        noteReadPastEnd(device);
        image->setInvalid(true);
        return false;
    }
    PngReadState state;
    state.image = image;
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &state, errorCallback, warningCallback,
                                               nullptr, boundedAlloc, boundedFree);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    png_set_chunk_malloc_max(png, maxChunkBytes);
    png_set_chunk_cache_max(png, maxAncillaryChunks);
    uchar *volatile buffer = nullptr;
    volatile int lockedBandRow = -1;
    volatile bool pixelsStarted = false;
    FhHeldMemory heldPicture;
    // An interlaced file's rows, beyond the window the budget allows in the
    // swap file; declared before the setjmp, so an error still lets them go.
    std::unique_ptr<FhSwappedRows> wholeRows;

    if (setjmp(png_jmpbuf(png))) {
        if (lockedBandRow >= 0) {
            image->setRowTilesState(lockedBandRow, FhTileState::Dirty);
            image->releaseRowTiles(lockedBandRow);
        }
        png_destroy_read_struct(&png, &info, nullptr);
        std::free(buffer);
        if (pixelsStarted) {
            // The pyramid threads wait for rows that will not come.
            image->setInvalid(true);
            finishPyramid(progress);
        }
        return false;
    }

    png_set_read_fn(png, device, readCallback);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    state.width = int(qMin<png_uint_32>(width, INT_MAX));
    state.height = int(qMin<png_uint_32>(height, INT_MAX));

    if (colorType != PNG_COLOR_TYPE_GRAY && colorType != PNG_COLOR_TYPE_GRAY_ALPHA && colorType != PNG_COLOR_TYPE_RGB
        && colorType != PNG_COLOR_TYPE_PALETTE && colorType != PNG_COLOR_TYPE_RGB_ALPHA) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (sink)
        sink->setMaximum(int(height));

    const int bytesPerSample = bitDepth > 8 ? 2 : 1;
    // The rows, each with its filter byte, deflate at best 1032:1.
    const int channels = colorType == PNG_COLOR_TYPE_RGB         ? 3
                         : colorType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                         : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                  : 1;
    const qint64 filteredRowBytes = 1 + (qint64(width) * channels * bitDepth + 7) / 8;
    if (!claimedSizeFits(width, height, device)
        || !fileBacksClaim(width, height, qint64(height) * filteredRowBytes / 1032, device->isSequential() ? -1 : device->size())
        || !allocateImage(orientedSize(m_orientation, int(width), int(height)).width(),
                          orientedSize(m_orientation, int(width), int(height)).height(), bytesPerSample, device)) {
        png_destroy_read_struct(&png, &info, nullptr);
        image->setInvalid(true);
        return false;
    }

    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    bool alpha = colorType == PNG_COLOR_TYPE_RGB_ALPHA || colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
        alpha = true;
    }
    const bool grey = colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA;

    takeTextChunks(png, info);
    // Delivered as shown: the EXIF block written on says so.
    if (m_orientation != 1)
        FhImageMetadataIO::markUpright(image);

    // An interlaced file's rows are final only once its last pass is in:
    // the whole picture (at the target's depth) is there before the first
    // band; of a tiled picture up to a quarter of the tile budget in
    // memory, the rest in the swap file.
    const qint64 wholeBytes = qint64(width) * 4 * bytesPerSample * qint64(height);
    const qint64 allowance = image->isTiled() ? FhTileCache::instance().quarterBudgetBytes() : wholeBytes;
    if (interlace != PNG_INTERLACE_NONE)
        noteWholeRead(QStringLiteral("an interlaced PNG"), std::min(wholeBytes, allowance));

    if (headerOnly) {
        png_destroy_read_struct(&png, &info, nullptr);
        return true;
    }

    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t stride = size_t(width) * 4 * size_t(bytesPerSample);
    const size_t rowBytes = png_get_rowbytes(png, info);
    // Interlaced files need the whole picture before any row is final;
    // others are read row by row.
    const bool whole = passes > 1;
    bool held = rowBytes <= stride;
    if (held && whole) {
        wholeRows = std::make_unique<FhSwappedRows>(qint64(stride), qint64(height),
                                                    FhSwappedRows::windowRows(qint64(stride), qint64(height), allowance));
        held = wholeRows->isValid();
    } else if (held) {
        buffer = static_cast<uchar *>(std::malloc(qMax(stride, rowBytes)));
        held = buffer != nullptr;
    }
    // Taken from the tile budget while it is held, so the tiles and it stay
    // within the budget together.
    if (whole && held && image->isTiled())
        heldPicture.hold(wholeRows->windowBytes());
    if (!held) {
        png_destroy_read_struct(&png, &info, nullptr);
        image->setInvalid(true);
        return false;
    }
    if (whole) {
        // Each pass goes down the rows, adding its pixels to those of the
        // passes before it.
        for (int pass = 0; pass < passes && image->isValid(); ++pass) {
            for (png_uint_32 y = 0; y < height; ++y) {
                const qint64 at = wholeRows->bring(y, 1, true);
                if (at < 0) {
                    image->setInvalid(true);
                    break;
                }
                png_read_row(png, wholeRows->windowRow(at), nullptr);
            }
            if (sink && sink->isCanceled())
                image->setInvalid(true);
        }
    }

    startPyramid();
    pixelsStarted = true;
    image->setLoadState(FhImage::LoadPixels);
    int lastRow = -1;
    for (int y = 0; y < int(height) && image->isValid(); ++y) {
        if (sink) {
            sink->setValue(y);
            if (sink->isCanceled())
                image->setInvalid(true);
        }
        if ((y & FhImage::TileMask) == 0) {
            beginBand(y);
            lockedBandRow = y;
        }
        uchar *row = buffer;
        if (whole) {
            const qint64 at = wholeRows->bring(y, 1, false);
            if (at < 0) {
                image->setInvalid(true);
                break;
            }
            row = wholeRows->windowRow(at);
        } else {
            png_read_row(png, row, nullptr);
        }
        storePngRow(image, y, row, grey, alpha, bytesPerSample);
        lastRow = y;
        if ((y & FhImage::TileMask) == FhImage::TileMask) {
            endBand(y);
            lockedBandRow = -1;
        }
    }
    if (lockedBandRow >= 0) {
        endBand(lastRow);
        lockedBandRow = -1;
    }
    // Data left once the frame is full: refused as data that falls short is.
    if (state.dataPastFrame && image->isValid()) {
        image->setReadFailure(frameMisfitText(int(width), int(height)));
        image->setInvalid(true);
    }

    png_destroy_read_struct(&png, &info, nullptr);
    std::free(buffer);
    buffer = nullptr;
    wholeRows.reset();
    heldPicture.release();
    finishPyramid(progress);
    qDebug() << "PNG read valid" << image->isValid();
    return image->isValid();
}

bool FhImageReaderWriterPng::write(QIODevice *device, FhProgressSPtr progress)
{
    FhImage *const image = m_image;
    FhProgress *const sink = progress.data();
    if (!image || !device)
        return false;

    const int bytesPerSample = qMin(image->bytesPerChannel(), 2);
    const int width = image->width();
    const int height = image->height();
    if (sink)
        sink->setMaximum(height);
    const QByteArray profile = image->iccProfile();
    const QString description = profile.isEmpty() ? QString() : image->iccProfileDescription();
    const bool useSrgbChunk = description.isEmpty() || description.startsWith(QLatin1String("sRGB"));
    const QByteArray profileName = description.toLocal8Bit();

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, writeErrorHook, writeWarningHook);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    uchar *volatile rowBuffer = nullptr;
    volatile int lockedBandRow = -1;

    if (setjmp(png_jmpbuf(png))) {
        if (lockedBandRow >= 0)
            image->releaseRowTiles(lockedBandRow);
        png_destroy_write_struct(&png, &info);
        std::free(rowBuffer);
        return false;
    }

    png_set_write_fn(png, device, writeCallback, flushCallback);
    png_set_IHDR(png, info, png_uint_32(qMax(0, width)), png_uint_32(qMax(0, height)), 8 * bytesPerSample,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!profile.isEmpty()) {
        if (useSrgbChunk)
            png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
        else
            png_set_iCCP(png, info, profileName.constData(), PNG_COMPRESSION_TYPE_BASE,
                         reinterpret_cast<png_const_bytep>(profile.constData()), png_uint_32(profile.size()));
    }
    png_write_info(png, info);

    rowBuffer = static_cast<uchar *>(std::calloc(size_t(width) * 4, size_t(bytesPerSample)));
    if (!rowBuffer)
        png_error(png, "Out of memory");
    bool cancelled = false;
    int lastRow = -1;
    for (int y = 0; y < height; ++y) {
        if (sink) {
            sink->setValue(y);
            if (sink->isCanceled()) {
                cancelled = true;
                break;
            }
        }
        if ((y & FhImage::TileMask) == 0) {
            image->lockRowTiles(y);
            lockedBandRow = y;
        }
        loadRow(image, y, rowBuffer, bytesPerSample);
        png_write_row(png, rowBuffer);
        lastRow = y;
        if ((y & FhImage::TileMask) == FhImage::TileMask) {
            image->releaseRowTiles(y);
            image->trimTileCache();
            lockedBandRow = -1;
        }
    }
    if (lockedBandRow >= 0) {
        image->releaseRowTiles(lastRow);
        image->trimTileCache();
        lockedBandRow = -1;
    }
    // A cancelled write is a failed write: the file is not finished.
    if (!cancelled)
        png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::free(rowBuffer);
    return !cancelled;
}

QString pngLibraryVersion()
{
    return QString::fromLatin1(png_get_header_version(nullptr));
}
