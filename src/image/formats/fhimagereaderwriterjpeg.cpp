#include "fhimagereaderwriterjpeg.h"

#include "fhimage.h"
#include "fhimagemetadataio.h"
#include "fhjpegbands.h"
#include "fhheldmemory.h"
#include "fhjpegsegments.h"
#include "fhswappedrows.h"
#include "fhsystem.h"
#include "fhthreadstart.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QIODevice>
#include <QList>
#include <QPair>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// libjpeg reports fatal errors through a hook that must not return; it jumps
// back to a recovery point set in the decode or encode routine. Those
// routines therefore keep only plain values alive across library calls and
// do all work with Qt containers in helpers that return before the next
// library call.

namespace {
// The library's fast entropy decoder runs only while a few KiB of input are
// buffered; a larger buffer keeps it on that path for nearly all the data.
constexpr int ioBufferSize = 65536;
// What is read at a time from a stream, whose read-ahead cannot be given back.
constexpr int sequentialReadSize = 4096;
constexpr int batchRows = 16;
// Smaller files decode whole about as fast as their bands are indexed.
constexpr qint64 minBandBytes = qint64(4) << 20;

struct JpegErrorState
{
    jpeg_error_mgr pub;
    FhImage *image;
    bool reading;
    jmp_buf recovery;
    const bool *endInserted; // the source's flag: the file ran out
    bool truncated;          // entropy data was cut off by the end of the file
    bool misfit;             // the data ends cleanly short of the frame
};

// Warnings go to the log instead of bare lines on standard error; one that
// says the data stopped inside a segment after the file ran out means the
// file is truncated, which the decode then reports as a failure.
void jpegEmitMessage(j_common_ptr cinfo, int level)
{
    auto *state = reinterpret_cast<JpegErrorState *>(cinfo->err);
    if (level >= 0)
        return;
    const int code = cinfo->err->msg_code;
    const bool fileRanOut = state->endInserted && *state->endInserted;
    if (code == JWRN_HIT_MARKER && fileRanOut)
        state->truncated = true;
    // Data of a smaller frame than the header's (a column or a row more
    // than it was encoded with) decodes cleanly until it ends at the end
    // marker before the frame is full: every row would be shifted, the
    // rest grey. Data to spare before the end marker is not told apart so:
    // a header claiming less and bytes overwritten inside the data both end
    // that way, so it keeps the damaged data's warning. Damage that warns
    // first (a stray marker, bad codes) keeps its own warning.
    if (cinfo->err->num_warnings == 0 && !fileRanOut && cinfo->is_decompressor) {
        const auto *decompressor = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (code == JWRN_HIT_MARKER && decompressor->unread_marker == int(JPEG_EOI))
            state->misfit = true;
    }
    if (cinfo->err->num_warnings++ == 0) {
        char message[JMSG_LENGTH_MAX];
        (*cinfo->err->format_message)(cinfo, message);
        qWarning("LibJPEG Message:%s", message);
        // Damaged data that still decodes: the caller says so, naming the file.
        if (state->reading && state->image && !state->truncated && !state->misfit)
            state->image->setReadWarning(QString::fromLocal8Bit(message));
    }
}

// Why a file of other colours than RGB or grey is not read.
QString unsupportedColoursText(J_COLOR_SPACE space)
{
    if (space == JCS_CMYK || space == JCS_YCCK)
        return QCoreApplication::translate("FhImageReader", "CMYK JPEG files are not supported");
    return QCoreApplication::translate("FhImageReader", "JPEG files of this colour model are not supported");
}

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo)
{
    auto *state = reinterpret_cast<JpegErrorState *>(cinfo->err);
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    qWarning("LibJPEG Message:%s", message);
    if (state->reading && state->image) {
        state->image->setInvalid(true);
        if (state->image->readFailure().isEmpty())
            state->image->setReadFailure(QString::fromLocal8Bit(message));
    }
    longjmp(state->recovery, 1);
}

// The coefficient arrays of a file of several scans (a progressive one),
// which the library holds whole before the first row comes out: each in
// rows kept in memory up to the budget's allowance and in the swap file
// beyond it, instead of in the library's own memory. Installed as the
// decoder's virtual block arrays; declared before the decode's setjmp, so a
// library error that jumps back still lets it go.
struct JpegCoefficientStore
{
    struct Array
    {
        JDIMENSION blocksPerRow = 0;
        JDIMENSION rows = 0;
        JDIMENSION maxAccess = 0;
        std::unique_ptr<FhSwappedRows> store;
        std::vector<JBLOCKROW> window;
    };
    std::vector<std::unique_ptr<Array>> arrays;
    qint64 allowance = 0;
    FhHeldMemory held;
    void (*libraryRealize)(j_common_ptr) = nullptr;

    // Takes over the block arrays of the decoder, whose client data it becomes.
    void install(jpeg_decompress_struct &cinfo, qint64 bytes)
    {
        allowance = bytes;
        cinfo.client_data = this;
        libraryRealize = cinfo.mem->realize_virt_arrays;
        cinfo.mem->request_virt_barray = request;
        cinfo.mem->realize_virt_arrays = realize;
        cinfo.mem->access_virt_barray = access;
    }
    qint64 totalBytes() const
    {
        qint64 total = 0;
        for (const auto &a : arrays)
            total += qint64(a->rows) * a->blocksPerRow * qint64(sizeof(JBLOCK));
        return total;
    }

    static jvirt_barray_ptr request(j_common_ptr cinfo, int, boolean, JDIMENSION blocksPerRow, JDIMENSION rows,
                                    JDIMENSION maxAccess)
    {
        auto *self = static_cast<JpegCoefficientStore *>(cinfo->client_data);
        auto array = std::make_unique<Array>();
        array->blocksPerRow = blocksPerRow;
        array->rows = rows;
        array->maxAccess = maxAccess;
        self->arrays.push_back(std::move(array));
        return reinterpret_cast<jvirt_barray_ptr>(self->arrays.back().get());
    }
    static void realize(j_common_ptr cinfo)
    {
        auto *self = static_cast<JpegCoefficientStore *>(cinfo->client_data);
        self->libraryRealize(cinfo);
        // Each array's window its share of the allowance: all of it in
        // memory when the whole fits.
        const qint64 total = std::max<qint64>(self->totalBytes(), 1);
        qint64 inMemory = 0;
        for (const auto &a : self->arrays) {
            if (a->store)
                continue;
            const qint64 rowBytes = qint64(a->blocksPerRow) * qint64(sizeof(JBLOCK));
            const qint64 share = total <= self->allowance ? total : self->allowance * (qint64(a->rows) * rowBytes) / total;
            a->store = std::make_unique<FhSwappedRows>(rowBytes, a->rows,
                                                       FhSwappedRows::windowRows(rowBytes, a->rows, share), a->maxAccess);
            if (!a->store->isValid())
                ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
            a->window.resize(size_t(a->store->rowsInMemory()));
            for (qint64 i = 0; i < a->store->rowsInMemory(); ++i)
                a->window[size_t(i)] = reinterpret_cast<JBLOCKROW>(a->store->windowRow(i));
            inMemory += a->store->windowBytes();
        }
        // Taken from the tile budget while it is held.
        self->held.hold(inMemory);
    }
    static JBLOCKARRAY access(j_common_ptr cinfo, jvirt_barray_ptr pointer, JDIMENSION first, JDIMENSION count,
                              boolean writable)
    {
        auto *a = reinterpret_cast<Array *>(pointer);
        if (!a->store || count > a->maxAccess)
            ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
        const qint64 at = a->store->bring(first, count, writable);
        if (at < 0)
            ERREXIT(cinfo, JERR_TFILE_WRITE);
        return a->window.data() + at;
    }
};

// The least bytes of entropy-coded data a frame of the decoder's header
// takes. Huffman data takes a code of at least one bit for each block's DC
// and, in sequential data, one more for its end of block: two bits a block
// sequential, one bit progressive (the first DC scan of each component).
// Arithmetic coding has no such bound, as it packs a run of alike blocks
// into a fraction of a bit: a frame of 134 million pixels comes out of a
// few hundred bytes. Of it the bit a block of progressive data is asked,
// half of what the same frame takes in baseline Huffman data, far below
// what any photo coded so takes: a frame that needs less is flat all over.
qint64 leastDataBytes(const jpeg_decompress_struct &cinfo)
{
    qint64 blocks = 0;
    for (int c = 0; c < cinfo.num_components; ++c)
        blocks += qint64(cinfo.comp_info[c].width_in_blocks) * cinfo.comp_info[c].height_in_blocks;
    const bool sequentialHuffman = !cinfo.progressive_mode && !cinfo.arith_code;
    return sequentialHuffman ? blocks / 4 : blocks / 8;
}

// The error state of a decode (of `image`, which a fatal error marks invalid).
jpeg_error_mgr *readErrorState(JpegErrorState &state, FhImage *image)
{
    jpeg_error_mgr *err = jpeg_std_error(&state.pub);
    state.pub.error_exit = jpegErrorExit;
    state.pub.emit_message = jpegEmitMessage;
    state.image = image;
    state.reading = true;
    state.truncated = false;
    state.misfit = false;
    state.endInserted = nullptr;
    return err;
}

struct JpegDeviceSource
{
    jpeg_source_mgr pub;
    QIODevice *device;
    bool endInserted;
    // Polled as the data comes in: a file buffered whole before its first
    // row (its scans) stops as soon as the run does, not after its last byte.
    FhProgress *stop;
    JOCTET buffer[ioBufferSize];
};

void sourceInit(j_decompress_ptr)
{
}

boolean sourceFill(j_decompress_ptr cinfo)
{
    auto *src = reinterpret_cast<JpegDeviceSource *>(cinfo->src);
    if (src->stop && src->stop->isCanceled()) {
        // Ends the decode as a failure without a reason of the library's.
        auto *state = reinterpret_cast<JpegErrorState *>(cinfo->err);
        if (state->image)
            state->image->setInvalid(true);
        longjmp(state->recovery, 1);
    }
    const qint64 wanted = src->device->isSequential() ? sequentialReadSize : ioBufferSize;
    qint64 n = src->device->read(reinterpret_cast<char *>(src->buffer), wanted);
    if (n <= 0) {
        // A truncated file ends the decode instead of stalling it.
        src->buffer[0] = JOCTET(0xFF);
        src->buffer[1] = JOCTET(JPEG_EOI);
        n = 2;
        src->endInserted = true;
        FhImageReaderWriter::noteReadPastEnd(src->device);
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = size_t(n);
    return TRUE;
}

void sourceSkip(j_decompress_ptr cinfo, long count)
{
    auto *src = reinterpret_cast<JpegDeviceSource *>(cinfo->src);
    if (count <= 0)
        return;
    while (count > long(src->pub.bytes_in_buffer)) {
        count -= long(src->pub.bytes_in_buffer);
        sourceFill(cinfo);
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= size_t(count);
}

void sourceTerm(j_decompress_ptr cinfo)
{
    // Give back what was read ahead, so the device stands right after the data.
    auto *src = reinterpret_cast<JpegDeviceSource *>(cinfo->src);
    if (!src->device->isSequential() && !src->endInserted && src->pub.bytes_in_buffer > 0)
        src->device->seek(src->device->pos() - qint64(src->pub.bytes_in_buffer));
}

struct JpegDeviceDestination
{
    jpeg_destination_mgr pub;
    QIODevice *device;
    JOCTET buffer[ioBufferSize];
};

void destinationInit(j_compress_ptr cinfo)
{
    auto *dest = reinterpret_cast<JpegDeviceDestination *>(cinfo->dest);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = ioBufferSize;
}

boolean destinationEmpty(j_compress_ptr cinfo)
{
    auto *dest = reinterpret_cast<JpegDeviceDestination *>(cinfo->dest);
    if (dest->device->write(reinterpret_cast<const char *>(dest->buffer), ioBufferSize) != ioBufferSize)
        ERREXIT(cinfo, JERR_FILE_WRITE);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = ioBufferSize;
    return TRUE;
}

void destinationTerm(j_compress_ptr cinfo)
{
    auto *dest = reinterpret_cast<JpegDeviceDestination *>(cinfo->dest);
    const qint64 used = qint64(ioBufferSize) - qint64(dest->pub.free_in_buffer);
    if (used > 0 && dest->device->write(reinterpret_cast<const char *>(dest->buffer), used) != used)
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

// One row of the image as packed RGB, composed over black.
void convertRowToRgb(FhImage *image, int y, uchar *out)
{
    const int width = image->width();
    const int depth = image->bytesPerChannel();
    for (int x0 = 0; x0 < width; x0 += FhImage::TileEdge) {
        const int n = qMin(FhImage::TileEdge, width - x0);
        const uchar *p = image->pixelPointer(x0, y, false);
        uchar *o = out + x0 * 3;
        if (!p)
            continue;
        if (depth == 1) {
            for (int i = 0; i < n; ++i, p += 4, o += 3) {
                const unsigned a = p[3];
                if (a == 255) {
                    o[0] = p[0];
                    o[1] = p[1];
                    o[2] = p[2];
                } else {
                    o[0] = uchar(p[0] * a / 255);
                    o[1] = uchar(p[1] * a / 255);
                    o[2] = uchar(p[2] * a / 255);
                }
            }
        } else if (depth == 2) {
            const auto *q = reinterpret_cast<const quint16 *>(p);
            for (int i = 0; i < n; ++i, q += 4, o += 3) {
                const quint64 a = q[3];
                o[0] = uchar((q[0] * a / 65535) >> 8);
                o[1] = uchar((q[1] * a / 65535) >> 8);
                o[2] = uchar((q[2] * a / 65535) >> 8);
            }
        } else if (depth == 4) {
            const auto *f = reinterpret_cast<const float *>(p);
            for (int i = 0; i < n; ++i, f += 4, o += 3) {
                for (int c = 0; c < 3; ++c) {
                    const float v = std::pow(f[3] * f[c], 0.45454544f) * 255.0f;
                    o[c] = v >= 255.0f ? 255 : (!(v > 0.0f) ? 0 : uchar(std::floor(v + 0.5f)));
                }
            }
        }
    }
}

// Stores one decoded row (RGBA or grey) into the image.
void storeJpegRow(FhImage *image, int y, const uchar *row, int components)
{
    const int width = image->width();
    for (int x0 = 0; x0 < width; x0 += FhImage::TileEdge) {
        const int n = qMin(FhImage::TileEdge, width - x0);
        uchar *p = image->pixelPointer(x0, y, true);
        if (!p)
            return;
        if (components == 4) {
            std::memcpy(p, row + x0 * 4, size_t(n) * 4);
        } else if (components == 3) {
            const uchar *s = row + x0 * 3;
            for (int i = 0; i < n; ++i, s += 3, p += 4) {
                p[0] = s[0];
                p[1] = s[1];
                p[2] = s[2];
                p[3] = 255;
            }
        } else {
            const uchar *s = row + x0;
            for (int i = 0; i < n; ++i, p += 4) {
                p[0] = p[1] = p[2] = s[i];
                p[3] = 255;
            }
        }
    }
}
} // namespace

FhImageReaderWriterJpeg::FhImageReaderWriterJpeg(FhImage *image, int quality, bool subsampling)
    : FhImageReaderWriter(image)
    , m_quality(quality)
    , m_subsampling(subsampling)
{
}

QString FhImageReaderWriterJpeg::formatName() const
{
    return QStringLiteral("JPEG");
}

int FhImageReaderWriterJpeg::peekOrientation(QIODevice *device) const
{
    // The turned read goes over the file twice.
    if (m_keepsFileOrientation || !device || device->isSequential())
        return 1;
    // The whole run of segments before the scan: the block may lie after
    // megabytes of other programs' segments.
    const int orientation = FhImageMetadataIO::exifOrientation(FhJpegSegments::exifBlockIn(device));
    return orientationTurns(orientation) ? orientation : 1;
}

bool FhImageReaderWriterJpeg::read(QIODevice *device, FhProgressSPtr progress)
{
    m_orientation = peekOrientation(device);
    if (m_orientation == 1)
        return decode(device, progress, false);
    // The header gives the target its turned size and the file's segments;
    // the pixels are decoded as stored, then turned into it.
    const qint64 start = device->pos();
    if (!decode(device, FhProgressSPtr(), true) || !device->seek(start))
        return false;
    return readTurned(device, progress, m_orientation, [quality = m_quality, subsampling = m_subsampling](FhImage *stored) {
        return std::make_unique<FhImageReaderWriterJpeg>(stored, quality, subsampling);
    });
}

bool FhImageReaderWriterJpeg::canRead(QIODevice *device)
{
    m_orientation = peekOrientation(device);
    if (!decode(device, FhProgressSPtr(), true))
        return false;
    noteTurnedRead(m_orientation);
    closeSource();
    m_image->setLoadState(FhImage::LoadHeader);
    return true;
}

QByteArray FhImageReaderWriterJpeg::encodeTextEntries(const QMap<QString, QString> &entries)
{
    QStringList parts;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        parts << it.key() + QLatin1Char('=') + it.value();
    return parts.join(QLatin1Char(',')).toUtf8();
}

QMap<QString, QString> FhImageReaderWriterJpeg::decodeTextEntries(const QByteArray &text)
{
    QMap<QString, QString> entries;
    const QStringList parts = QString::fromUtf8(text).split(QLatin1Char(','));
    for (const QString &part : parts) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq > 0)
            entries.insert(part.left(eq), part.mid(eq + 1));
    }
    return entries;
}

void FhImageReaderWriterJpeg::takeSegments(void *decompressor)
{
    auto *cinfo = static_cast<j_decompress_ptr>(decompressor);
    QMap<int, QByteArray> iccChunks;
    QByteArray properties;
    bool hasProperties = false;
    for (jpeg_saved_marker_ptr m = cinfo->marker_list; m; m = m->next) {
        QByteArray data(reinterpret_cast<const char *>(m->data), int(m->data_length));
        if (m->marker == JPEG_APP0 + 1) {
            if (data.startsWith(FhJpegSegments::exifHeader())) {
                data.remove(0, FhJpegSegments::exifHeader().size());
                const qint64 previewBefore = m_image->previewImage().cacheKey();
                FhImageMetadataIO::setExifData(m_image, data);
                if (m_orientation != 1) {
                    FhImageMetadataIO::markUpright(m_image);
                    // A thumbnail of the block is stored as the photo is.
                    const QImage preview = m_image->previewImage();
                    if (!preview.isNull() && preview.cacheKey() != previewBefore)
                        m_image->setPreviewImage(orientedPicture(preview, m_orientation));
                }
            }
            if (data.startsWith(FhJpegSegments::xmpHeader()))
                FhImageMetadataIO::setXmpData(m_image, data.mid(FhJpegSegments::xmpHeader().size()));
        } else if (m->marker == JPEG_APP0 + 2) {
            if (data.startsWith("ICC_PROFILE") && data.size() >= FhJpegSegments::iccHeaderSize)
                iccChunks.insert(quint8(data.at(12)), data.mid(FhJpegSegments::iccHeaderSize));
        } else if (m->marker == JPEG_APP0 + 10) {
            // A long property text was written as several segments: join them.
            if (data.startsWith(FhJpegSegments::propertiesHeader())) {
                properties += data.mid(FhJpegSegments::propertiesHeader().size());
                hasProperties = true;
            }
        }
    }
    if (!iccChunks.isEmpty()) {
        QByteArray profile;
        for (const QByteArray &chunk : std::as_const(iccChunks))
            profile += chunk;
        m_image->setIccProfile(profile);
    }
    if (hasProperties)
        m_image->textEntries() = decodeTextEntries(properties);
    if (m_image->iccProfile().isEmpty())
        FhImageMetadataIO::assignAdobeRgbProfile(m_image);
}

// The header of a file in memory: its size and output components (0: none
// this reader takes), its segments taken into the image.
void FhImageReaderWriterJpeg::readBandHeader(const uchar *bytes, qint64 size, int *width, int *height,
                                             int *components)
{
    *components = 0;
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof(cinfo));
    JpegErrorState errorState;
    cinfo.err = readErrorState(errorState, nullptr);
    if (setjmp(errorState.recovery)) {
        *components = 0;
        jpeg_destroy_decompress(&cinfo);
        return;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes, (unsigned long)size);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 10, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    *width = int(cinfo.image_width);
    *height = int(cinfo.image_height);
    if (cinfo.out_color_space == JCS_RGB)
        *components = 4;
    else if (cinfo.out_color_space == JCS_GRAYSCALE)
        *components = 1;
    if (*components)
        takeSegments(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

FhImageReaderWriterJpeg::~FhImageReaderWriterJpeg() = default;

struct FhImageReaderWriterJpeg::BandLoad
{
    // The file's bytes, held while the bands decode, are taken from the
    // tile budget meanwhile: they grow with the picture, and the tiles
    // would otherwise fill the whole budget beside them.
    explicit BandLoad(qint64 fileBytes) : reserved(int((fileBytes + (qint64(1) << 20) - 1) >> 20))
    {
        FhTileCache::instance().reserveMemory(reserved);
    }
    ~BandLoad() { FhTileCache::instance().releaseMemory(reserved); }
    BandLoad(const BandLoad &) = delete;
    BandLoad &operator=(const BandLoad &) = delete;

    const int reserved;
    FhJpegBands bands;
    int components = 0;
    int count = 0;
};

qint64 FhImageReaderWriterJpeg::splitFileBytes(qint64 fileBytes)
{
    if (idealThreadCount() < 2 || fileBytes < minBandBytes || fileBytes > qint64(1) << 31)
        return 0;
    return fileBytes;
}

qint64 FhImageReaderWriterJpeg::bandFileBytes(qint64 fileBytes)
{
    return fileBytes > FhTileCache::instance().quarterBudgetBytes() ? 0 : splitFileBytes(fileBytes);
}

std::unique_ptr<FhImageReaderWriterJpeg::BandLoad> FhImageReaderWriterJpeg::openBands(QIODevice *device)
{
    FhImage *const image = m_image;
    const int threads = idealThreadCount();
    if (!image || !image->isTiled() || !device || device->isSequential() || threads < 2)
        return nullptr;
    const qint64 start = device->pos();
    const qint64 size = device->size() - start;
    // The file is held in memory while its bands decode: as much as a band
    // observer has counted for it, else a quarter of the tile budget at
    // most, so the tiles keep their room.
    const qint64 allowed = static_cast<FhTiledImage *>(image)->fileBytesAllowed();
    if ((allowed >= 0 ? (size > allowed ? 0 : splitFileBytes(size)) : bandFileBytes(size)) == 0)
        return nullptr;
    // The header first: the bands take its checks, the image its segments.
    const QByteArray head = device->peek(qMin<qint64>(size, 1 << 20));
    int width = 0, height = 0, components = 0;
    readBandHeader(reinterpret_cast<const uchar *>(head.constData()), head.size(), &width, &height, &components);
    auto load = std::make_unique<BandLoad>(size);
    FhJpegBands &bands = load->bands;
    auto *file = qobject_cast<QFile *>(device);
    bool ok = components != 0;
    if (ok && file && file->handle() >= 0) {
        ok = bands.indexFile(file->handle(), start, size, threads);
    } else if (ok) {
        const QByteArray bytes = device->read(size);
        ok = bytes.size() == size
             && bands.index(reinterpret_cast<const uchar *>(bytes.constData()), size_t(size), threads);
    }
    ok = ok && bands.width() == width && bands.height() == height && bands.components() == components
         && FhImage::TileEdge % bands.rowAlign() == 0 && allocateImage(width, height, 1, device);
    if (!ok) {
        device->seek(start);
        return nullptr;
    }
    image->setLoadState(FhImage::LoadPixels);
    load->components = components;
    load->count = (height + FhImage::TileEdge - 1) / FhImage::TileEdge;
    return load;
}

// Decodes piece `piece` of `pieces` (equal runs of rows) of band k into its
// tiles (from any thread, each piece once) and releases them. False on a
// decode error; the image is then invalid.
bool FhImageReaderWriterJpeg::decodeBand(BandLoad &load, int k, int piece, int pieces)
{
    FhImage *const image = m_image;
    const int rows = FhImage::TileEdge / pieces;
    const int y0 = k * FhImage::TileEdge + piece * rows;
    const int y1 = std::min(load.bands.height(), y0 + rows);
    if (y0 >= y1)
        return true;
    image->lockRowTiles(y0);
    image->setRowTilesState(y0, FhTileState::Computing);
    QString error;
    const int components = load.components;
    const bool ok = image->isValid()
                    && load.bands.decodeRows(y0, y1,
                                             [image, components](int y, const unsigned char *row) {
                                                 storeJpegRow(image, y, row, components);
                                             },
                                             &error);
    image->setRowTilesState(y0, FhTileState::Dirty);
    image->releaseRowTiles(y0);
    if (!ok) {
        if (!error.isEmpty())
            qWarning("LibJPEG Message:%s", qPrintable(error));
        image->setInvalid(true);
        return false;
    }
    return true;
}

// A large file on a tiled image: its bands decode side by side, and are
// handed on (pyramid, band observer) in order on this thread. NotTried when
// the file is not one that splits: the device then stands where it stood.
FhImageReaderWriterJpeg::BandRead FhImageReaderWriterJpeg::decodeInBands(QIODevice *device, FhProgressSPtr progress)
{
    FhImage *const image = m_image;
    std::unique_ptr<BandLoad> load = openBands(device);
    if (!load)
        return BandRead::NotTried;
    startPyramid();
    FhProgress *const sink = progress.data();
    const int height = image->height();
    if (sink)
        sink->setMaximum(height);
    const int edge = FhImage::TileEdge;
    const int bandCount = load->count;
    // A band observer (faces rendered from the bands as they come) keeps
    // most cores busy itself and says how many bands may run ahead, as it
    // bounds the memory (FhTiledImage::bandsAheadAllowed). Without one the bands decode into
    // the image's own tiles, which are held anyway: the decode is what the
    // whole read waits for, so it gets every core but one (the pyramid's
    // threads work on what is handed on), as many bands ahead as a quarter
    // of the tile budget holds, never fewer than half the cores (up to four).
    auto *tiled = static_cast<FhTiledImage *>(image);
    const qint64 bandBytes = std::max<qint64>(tiled->bandBytes(), 1);
    const qint64 budgetBands = FhTileCache::instance().quarterBudgetBytes() / bandBytes;
    const int few = std::clamp(idealThreadCount() / 2, 1, 4);
    const int decoders =
        tiled->hasBandObserver()
            ? tiled->bandsAheadAllowed()
            : int(std::clamp<qint64>(std::min<qint64>(idealThreadCount() - 1, budgetBands), few, std::max(few, 4 * bandCount)));
    tiled->setBandsDecodedAhead(decoders);
    // Fewer bands than twice the decoders would leave most of them idle
    // while the last bands finish: the bands of a whole read are then cut
    // into pieces of rows (of whole MCU rows) that decode side by side. A
    // band observer has nothing to do before the first band: its bands are
    // always cut, so the first reaches it in a fraction of a band's decode
    // (the cores it would wait on are idle then) and the rest follow the
    // file's walk evenly instead of four at a time.
    int pieces = 1;
    while (pieces < 4 && (tiled->hasBandObserver() || bandCount * pieces < 2 * decoders)
           && (edge / (2 * pieces)) % load->bands.rowAlign() == 0)
        pieces *= 2;
    const int pieceCount = bandCount * pieces;
    std::mutex mutex;
    // A piece decoded wakes the thread that hands the bands on, a band handed
    // on the decoders: each waits for its own, not for every piece's end.
    std::condition_variable pieceDone;
    std::condition_variable windowOpen;
    std::vector<int> done(static_cast<size_t>(bandCount), 0); // pieces decoded
    std::vector<char> failed(static_cast<size_t>(bandCount), 0);
    int next = 0;
    int handedOn = 0;
    bool stop = false;
    auto decodeBands = [&] {
        for (;;) {
            int k = 0;
            {
                std::unique_lock<std::mutex> lock(mutex);
                windowOpen.wait(lock,
                                [&] { return stop || next >= pieceCount || next / pieces < handedOn + decoders; });
                if (stop || next >= pieceCount)
                    return;
                k = next++;
            }
            bool ok = false;
            // A band that throws (no memory for it) fails the read like a
            // damaged one; on this thread it would end the program.
            try {
                ok = decodeBand(*load, k / pieces, k % pieces, pieces);
            } catch (...) {
                ok = false;
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++done[size_t(k / pieces)];
                if (!ok)
                    failed[size_t(k / pieces)] = 1;
            }
            pieceDone.notify_one();
        }
    };
    // For a band observer the pieces of the bands ahead decode on the
    // threads it allows (it has counted their memory), no more than there
    // are pieces of those bands.
    const int threads = tiled->hasBandObserver()
                            ? std::clamp(tiled->bandDecodersAllowed(), decoders, decoders * pieces)
                            : decoders;
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) {
        // A thread the system refuses leaves the others the pieces.
        std::thread decoder = FhThreadStart::make(decodeBands);
        if (!decoder.joinable())
            break;
        pool.push_back(std::move(decoder));
    }
    bool ok = !pool.empty();
    for (int k = 0; k < bandCount && ok; ++k) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            pieceDone.wait(lock, [&] { return failed[size_t(k)] || done[size_t(k)] == pieces; });
            ok = !failed[size_t(k)];
        }
        if (!ok)
            break;
        const int last = std::min(height, (k + 1) * edge) - 1;
        // The bands are handed on in order: the data above this one's end is let go.
        load->bands.dropBefore((k + 1) * edge);
        bandStored(last);
        if (sink) {
            sink->setValue(last);
            if (sink->isCanceled())
                image->setInvalid(true);
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            handedOn = k + 1;
        }
        windowOpen.notify_all();
        ok = image->isValid();
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
    windowOpen.notify_all();
    for (std::thread &t : pool)
        t.join();
    tiled->setBandsDecodedAhead(0);
    // The file's bytes are let go before the pyramid takes its tiles.
    load.reset();
    if (!ok)
        image->setInvalid(true);
    finishPyramid(progress);
    return image->isValid() ? BandRead::Done : BandRead::Failed;
}

bool FhImageReaderWriterJpeg::decode(QIODevice *device, FhProgressSPtr progress, bool headerOnly)
{
    FhImage *const image = m_image;
    FhProgress *const sink = progress.data();
    if (!image || !device)
        return false;
    if (!headerOnly) {
        const BandRead bands = decodeInBands(device, progress);
        if (bands != BandRead::NotTried)
            return bands == BandRead::Done;
    }

    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof(cinfo));
    JpegErrorState errorState;
    cinfo.err = readErrorState(errorState, image);
    auto *src = static_cast<JpegDeviceSource *>(std::calloc(1, sizeof(JpegDeviceSource)));
    if (!src)
        return false;
    errorState.endInserted = &src->endInserted;
    uchar *volatile rowBuffer = nullptr;
    volatile int lockedBandRow = -1;
    JpegCoefficientStore coefficientStore;

    if (setjmp(errorState.recovery)) {
        if (lockedBandRow >= 0) {
            image->setRowTilesState(lockedBandRow, FhTileState::Dirty);
            image->releaseRowTiles(lockedBandRow);
        }
        jpeg_destroy_decompress(&cinfo);
        std::free(src);
        std::free(rowBuffer);
        finishPyramid(progress);
        return false;
    }

    jpeg_create_decompress(&cinfo);
    src->device = device;
    src->stop = headerOnly ? nullptr : sink;
    src->pub.init_source = sourceInit;
    src->pub.fill_input_buffer = sourceFill;
    src->pub.skip_input_data = sourceSkip;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = sourceTerm;
    cinfo.src = &src->pub;
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 10, 0xFFFF);

    jpeg_read_header(&cinfo, TRUE);
    // Colour files decode straight into RGBA with opaque alpha.
    int components = 0;
    if (cinfo.out_color_space == JCS_RGB) {
        cinfo.out_color_space = JCS_EXT_RGBA;
        components = 4;
    } else if (cinfo.out_color_space == JCS_GRAYSCALE) {
        components = 1;
    } else if (cinfo.out_color_space == JCS_UNKNOWN && cinfo.num_components == 3) {
        components = 3;
    }
    // The size is checked before the decoder starts, which makes the store
    // of a file of several scans by the size its header claims: the file
    // must hold its header and the least data its coding takes for the
    // frame's blocks (leastDataBytes), whatever coding it is.
    jpeg_calc_output_dimensions(&cinfo);
    if (components == 0)
        image->setReadFailure(unsupportedColoursText(cinfo.jpeg_color_space));
    bool fits = components != 0 && claimedSizeFits(cinfo.output_width, cinfo.output_height, device);
    if (fits && !device->isSequential()) {
        const qint64 headerBytes = device->pos() - qint64(src->pub.bytes_in_buffer);
        fits = fileBacksClaim(cinfo.image_width, cinfo.image_height, headerBytes + leastDataBytes(cinfo),
                              device->size());
    }
    // What each thread that decodes this file's bands side by side holds
    // beside the tiles (FhJpegBands): a band's share of the stream, copied
    // out with room for its stuffing, the rows it converts sixteen at a
    // time, and the library's sample rows (three row groups of every
    // component, the smoothing upsampler's context).
    if (fits && !jpeg_has_multiple_scans(&cinfo)) {
        qint64 samples = 0;
        for (int c = 0; c < cinfo.num_components; ++c)
            samples += qint64(cinfo.comp_info[c].width_in_blocks) * DCTSIZE * cinfo.comp_info[c].v_samp_factor
                       * DCTSIZE * 3;
        const qint64 height = std::max<qint64>(cinfo.image_height, 1);
        const qint64 stream = device->isSequential() ? 0 : device->size() * FhImage::TileEdge / height;
        noteBandDecoderBytes(stream + stream / 64 + qint64(cinfo.output_width) * components * 16 + samples);
    }
    // A file of several scans (a progressive one) is buffered whole, as its
    // coefficients, before the first row comes out: that is said. They are
    // held up to a quarter of the tile budget (taken from it meanwhile) and
    // go to the swap file beyond that, for a plain picture as for a tiled
    // one; in all they are at most 128 bytes a block, which the least data
    // of the frame's coding bounds by the file's bytes.
    if (fits && jpeg_has_multiple_scans(&cinfo)) {
        qint64 coefficients = 0;
        for (int c = 0; c < cinfo.num_components; ++c)
            coefficients += qint64(cinfo.comp_info[c].width_in_blocks) * cinfo.comp_info[c].height_in_blocks
                            * qint64(sizeof(JBLOCK));
        const qint64 allowance = FhTileCache::instance().quarterBudgetBytes();
        noteWholeRead(cinfo.progressive_mode ? QStringLiteral("a progressive JPEG")
                                             : QStringLiteral("a JPEG of several scans"),
                      std::min(coefficients, allowance));
        if (!headerOnly)
            coefficientStore.install(cinfo, allowance);
    }
    // Header-only reads need only the output size, not a started decoder.
    if (fits && !headerOnly)
        jpeg_start_decompress(&cinfo);

    const QSize shown = orientedSize(m_orientation, int(cinfo.output_width), int(cinfo.output_height));
    if (!fits || !allocateImage(shown.width(), shown.height(), 1, device)) {
        jpeg_abort_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        std::free(src);
        return false;
    }

    if (!headerOnly) {
        startPyramid();
        image->setLoadState(FhImage::LoadPixels);
        const int width = int(cinfo.output_width);
        const int height = int(cinfo.output_height);
        const bool direct = !image->isTiled() && components == 4;
        // Rows are decoded a few at a time (never across a band edge), which
        // spares the library its one-row buffering of subsampled files.
        const size_t rowBytes = size_t(width) * 4;
        rowBuffer = static_cast<uchar *>(std::malloc(rowBytes * batchRows));
        if (!rowBuffer)
            ERREXIT(&cinfo, JERR_OUT_OF_MEMORY);
        if (sink)
            sink->setMaximum(height);
        int lastRow = -1;
        while (int(cinfo.output_scanline) < height && image->isValid()) {
            const int y = int(cinfo.output_scanline);
            if ((y & FhImage::TileMask) == 0) {
                beginBand(y);
                lockedBandRow = y;
            }
            const int count = qMin(qMin(batchRows, FhImage::TileEdge - (y & FhImage::TileMask)), height - y);
            JSAMPROW rows[batchRows];
            bool inPlace = direct;
            for (int i = 0; i < count; ++i) {
                rows[i] = direct ? JSAMPROW(image->pixelPointer(0, y + i, true)) : nullptr;
                inPlace = inPlace && rows[i];
            }
            for (int i = 0; i < count && !inPlace; ++i)
                rows[i] = JSAMPROW(rowBuffer + rowBytes * i);
            const int got = int(jpeg_read_scanlines(&cinfo, rows, JDIMENSION(count)));
            for (int i = 0; i < got; ++i) {
                const int row = y + i;
                if (sink) {
                    sink->setValue(qMax(0, row - 1));
                    if (sink->isCanceled())
                        image->setInvalid(true);
                }
                if (!inPlace)
                    storeJpegRow(image, row, rows[i], components);
                lastRow = row;
                if ((row & FhImage::TileMask) == FhImage::TileMask) {
                    endBand(row);
                    lockedBandRow = -1;
                }
            }
            if (got <= 0)
                break;
        }
        if (lockedBandRow >= 0) {
            endBand(lastRow);
            lockedBandRow = -1;
        }
        std::free(rowBuffer);
        rowBuffer = nullptr;
        if (errorState.truncated) {
            // Rows past the cut would be grey filler passed off as the photo.
            qWarning("JPEG: the file is truncated");
            image->setInvalid(true);
        }
    }

    takeSegments(&cinfo);

    if (headerOnly || !image->isValid() || errorState.misfit)
        jpeg_abort_decompress(&cinfo);
    else
        jpeg_finish_decompress(&cinfo);
    // Refused as the other formats refuse a frame their data does not fill.
    if (!headerOnly && errorState.misfit && image->isValid()) {
        image->setReadFailure(frameMisfitText(int(cinfo.image_width), int(cinfo.image_height)));
        image->setInvalid(true);
    }
    jpeg_destroy_decompress(&cinfo);
    std::free(src);
    finishPyramid(progress);
    return image->isValid();
}

bool FhImageReaderWriterJpeg::write(QIODevice *device, FhProgressSPtr progress)
{
    FhImage *const image = m_image;
    FhProgress *const sink = progress.data();
    if (!image || !device)
        return false;

    // Options and segments are prepared before the library is started.
    const auto &options = image->writerOptions();
    const int requestedQuality = options.value("quality", m_quality).toInt();
    const bool requestedSubsampling = options.value("subsampling", m_subsampling).toBool();
    const bool progressive = options.value("progressive", false).toBool();
    const int dpi = options.value("dpi", defaultDpi).toInt();
    const bool noMetadata = options.value("nometadata", false).toBool();
    m_quality = requestedQuality;
    m_subsampling = requestedSubsampling;
    const bool subsample = requestedSubsampling && requestedQuality < 90;
    const int quality = requestedQuality < 0 ? 75 : qMin(requestedQuality, 100);

    QList<QPair<int, QByteArray>> segments = FhJpegSegments::iccSegments(image->iccProfile());
    if (!image->textEntries().isEmpty())
        segments += FhJpegSegments::split(JPEG_APP0 + 10, FhJpegSegments::propertiesHeader(),
                                          encodeTextEntries(image->textEntries()));
    if (!noMetadata) {
        const QByteArray exif = FhImageMetadataIO::exifData(image);
        if (exif.size() > 0 && exif.size() < maxMetadataBlock)
            segments += FhJpegSegments::split(JPEG_APP0 + 1, FhJpegSegments::exifHeader(), exif);
        QByteArray xmp = FhImageMetadataIO::xmpData(image, true);
        if (xmp.size() > maxMetadataBlock)
            xmp = FhImageMetadataIO::xmpData(image, false);
        if (xmp.size() > 0 && xmp.size() < maxMetadataBlock)
            segments += FhJpegSegments::split(JPEG_APP0 + 1, FhJpegSegments::xmpHeader(), xmp);
    }

    const int width = image->width();
    const int height = image->height();
    if (sink)
        sink->setMaximum(height);

    jpeg_compress_struct cinfo;
    std::memset(&cinfo, 0, sizeof(cinfo));
    JpegErrorState errorState;
    cinfo.err = jpeg_std_error(&errorState.pub);
    errorState.pub.error_exit = jpegErrorExit;
    errorState.image = image;
    errorState.reading = false;
    auto *dest = static_cast<JpegDeviceDestination *>(std::calloc(1, sizeof(JpegDeviceDestination)));
    if (!dest)
        return false;
    uchar *volatile rowBuffer = nullptr;
    volatile int lockedBandRow = -1;

    if (setjmp(errorState.recovery)) {
        if (lockedBandRow >= 0)
            image->releaseRowTiles(lockedBandRow);
        jpeg_destroy_compress(&cinfo);
        std::free(dest);
        std::free(rowBuffer);
        return false;
    }

    jpeg_create_compress(&cinfo);
    dest->device = device;
    dest->pub.init_destination = destinationInit;
    dest->pub.empty_output_buffer = destinationEmpty;
    dest->pub.term_destination = destinationTerm;
    cinfo.dest = &dest->pub;
    cinfo.image_width = JDIMENSION(qMax(0, width));
    cinfo.image_height = JDIMENSION(qMax(0, height));
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    cinfo.smoothing_factor = 0;
    if (!subsample) {
        for (int c = 0; c < 3; ++c) {
            cinfo.comp_info[c].h_samp_factor = 1;
            cinfo.comp_info[c].v_samp_factor = 1;
        }
    }
    cinfo.density_unit = 1;
    cinfo.X_density = UINT16(dpi);
    cinfo.Y_density = UINT16(dpi);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);

    for (const auto &segment : std::as_const(segments))
        jpeg_write_marker(&cinfo, segment.first, reinterpret_cast<const JOCTET *>(segment.second.constData()),
                          unsigned(segment.second.size()));

    rowBuffer = static_cast<uchar *>(std::calloc(size_t(qMax(1, width)), 3));
    if (!rowBuffer)
        ERREXIT(&cinfo, JERR_OUT_OF_MEMORY);
    bool cancelled = false;
    int lastRow = -1;
    for (int y = 0; y < height; ++y) {
        if (sink) {
            sink->setValue(qMax(0, y - 1));
            if (sink->isCanceled()) {
                cancelled = true;
                break;
            }
        }
        if ((y & FhImage::TileMask) == 0) {
            image->lockRowTiles(y);
            lockedBandRow = y;
        }
        convertRowToRgb(image, y, rowBuffer);
        if ((y & FhImage::TileMask) == FhImage::TileMask) {
            image->releaseRowTiles(y);
            image->trimTileCache();
            lockedBandRow = -1;
        }
        JSAMPROW row = rowBuffer;
        jpeg_write_scanlines(&cinfo, &row, 1);
        lastRow = y;
    }
    if (lockedBandRow >= 0) {
        image->releaseRowTiles(lastRow);
        image->trimTileCache();
        lockedBandRow = -1;
    }
    if (cancelled)
        jpeg_abort_compress(&cinfo);
    else
        jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::free(dest);
    std::free(rowBuffer);
    return !cancelled;
}

QString jpegLibraryVersion()
{
#ifdef LIBJPEG_TURBO_VERSION_NUMBER
    const int v = LIBJPEG_TURBO_VERSION_NUMBER;
    return QStringLiteral("JPEG-Turbo version: %1.%2.%3").arg(v / 1000000).arg((v / 1000) % 1000).arg(v % 1000);
#else
    return QStringLiteral("JPEG-Turbo version: %1.%2.%3").arg(2).arg(1).arg(4);
#endif
}
