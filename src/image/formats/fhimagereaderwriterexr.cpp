#include "fhimagereaderwriterexr.h"

#include "fhheldmemory.h"
#include "fhimage.h"
#include "fhtiffblockdecoder.h"
#include "q_istream.h"

#include <ImfHeader.h>
#include <ImfPartType.h>
#include <ImfRgbaFile.h>
#include <ImfThreading.h>
#include <ImfVersion.h>
#include <Iex.h>
#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QIODevice>
#include <QScopeGuard>
#include <QSize>
#include <QtEndian>
#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Typed values are read by their type, not by the size the file gives: a
// size that disagrees with the value would make the library read on from
// the wrong place (and take any bytes there for the next size), and a
// preview allocates what its own width and height claim.
bool valueFitsItsSize(const QByteArray &type, const char *value, qint32 size)
{
    static const QHash<QByteArray, int> fixedSizes{
        {"box2i", 16}, {"box2f", 16}, {"v2i", 8}, {"v2f", 8}, {"v2d", 16}, {"v3i", 12}, {"v3f", 12},
        {"v3d", 24}, {"int", 4}, {"float", 4}, {"double", 8}, {"compression", 1}, {"lineOrder", 1},
        {"envmap", 1}, {"deepImageState", 1}, {"chromaticities", 32}, {"m33f", 36}, {"m44f", 64},
        {"m33d", 72}, {"m44d", 128}, {"tiledesc", 9}, {"timecode", 8}, {"keycode", 28}, {"rational", 8}};
    const auto fixed = fixedSizes.constFind(type);
    if (fixed != fixedSizes.constEnd())
        return size == *fixed;
    auto u32 = [&](qint32 at) {
        return quint32(quint8(value[at])) | quint32(quint8(value[at + 1])) << 8 | quint32(quint8(value[at + 2])) << 16
               | quint32(quint8(value[at + 3])) << 24;
    };
    if (type == "preview")
        return size >= 8 && quint64(u32(0)) * u32(4) * 4 + 8 == quint64(size);
    if (type == "chlist") {
        // Channels: a name, then 16 bytes; an empty name ends the list.
        qint32 at = 0;
        while (at < size) {
            qint32 end = at;
            while (end < size && value[end] != '\0')
                ++end;
            if (end >= size)
                return false;
            if (end == at)
                return at + 1 == size;
            at = end + 1 + 16;
        }
        return false;
    }
    return true; // strings, vectors and unknown types are read by their size
}

// What one part's header claims of its pixels, for the least bytes its
// chunks take in the file.
struct PartClaim
{
    qint64 width = 0;
    qint64 height = 0;
    qint64 sampleBytes = 0; // bytes of all channels' samples
    int compression = 0;
    qint64 tileWidth = 0; // 0: scan lines
    qint64 tileHeight = 0;
    int levelMode = 0;     // of tiles: 0 one level, else mipmaps or ripmaps
    qint64 lineBytes = 0;  // of one scan line's samples; 0 when a channel is subsampled
    qint64 headerEnd = 0;  // from the device's position: where the offset table starts
    bool multiPart = false;
    bool deep = false;
};

// What a pixel takes once read: float RGBA.
constexpr int exrPixelBytes = 16;

// Scan lines in one chunk, by compression.
constexpr int linesPerChunk[] = {1, 1, 1, 16, 32, 16, 32, 32, 32, 256};

// The least bytes a part's chunks take: an offset and a chunk head for each
// chunk (scan-line blocks, or the tiles of the full-size level), and the
// samples at the best ratio its compression reaches: exactly their size
// uncompressed, 64:1 with run lengths (two bytes a run of 128), 1032:1
// with deflate (PXR24 first keeps 3 of 4 bytes of a float), 32:14 with B44
// and 32:3 with B44A, both rounded up. PIZ and the DWA modes have no such
// bound below the plain size rule.
qint64 leastPartBytes(const PartClaim &part, bool multiPart)
{
    if (part.width <= 0 || part.height <= 0)
        return 0;
    static constexpr qint64 bestRatio[] = {1, 64, 1032, 1032, 0, 1376, 3, 11, 0, 0};
    const int c = part.compression >= 0 && part.compression < 10 ? part.compression : 0;
    const qint64 chunks = part.tileWidth > 0 && part.tileHeight > 0
        ? ((part.width + part.tileWidth - 1) / part.tileWidth) * ((part.height + part.tileHeight - 1) / part.tileHeight)
        : (part.height + linesPerChunk[c] - 1) / linesPerChunk[c];
    const qint64 chunkHead = (part.tileWidth > 0 ? 20 : 8) + (multiPart ? 4 : 0);
    qint64 least = chunks * (8 + chunkHead);
    if (bestRatio[c] > 0)
        least += part.sampleBytes / bestRatio[c];
    return least;
}

// The library allocates every header attribute at the size the file claims
// before it reads the value, so a few bytes claiming gigabytes make it
// allocate and clear them. The header (each part's, for a multi-part file)
// is walked here first: every attribute must fit in the bytes that follow.
// leastBytes tells what the parts' pixels take in the file at the least;
// a part's data window of more pixels than the file can hold (the plain
// size rule, its pixels charged as float RGBA) is given in `implausible`.
bool headerFitsFile(QIODevice *device, PartClaim &first, qint64 &leastBytes, QSize &implausible)
{
    constexpr qint64 maxHeaderBytes = qint64(16) << 20;
    // Read and stepped back over, not peeked: a peek leaves its bytes in the
    // device's buffer for as long as the device is read (the whole decode).
    const qint64 start = device->pos();
    const QByteArray head = device->read(qMin(device->size() - start, maxHeaderBytes));
    device->seek(start);
    const qint64 size = head.size();
    // A walk that runs out of bytes: the file is cut off in its header.
    const auto pastEnd = [&]() {
        if (size < maxHeaderBytes)
            FhImageReaderWriter::noteReadPastEnd(device);
        return false;
    };
    if (size < 8)
        return pastEnd();
    if (quint8(head[0]) != 0x76 || quint8(head[1]) != 0x2f || quint8(head[2]) != 0x31 || quint8(head[3]) != 0x01)
        return false;
    const quint8 flags = quint8(head[5]);
    const bool longNames = flags & 0x04;
    const bool multiPart = flags & 0x10;
    const qint64 maxName = longNames ? 256 : 32;
    qint64 at = 8;
    // A name up to its terminating zero; -1 when it does not end in time.
    auto nameLength = [&](qint64 from) -> qint64 {
        for (qint64 i = from; i < size && i - from < maxName; ++i) {
            if (head[i] == '\0')
                return i - from;
        }
        if (size - from < maxName)
            pastEnd();
        return -1;
    };
    auto i32 = [&](qint64 from) {
        return qint32(quint32(quint8(head[from])) | quint32(quint8(head[from + 1])) << 8
                      | quint32(quint8(head[from + 2])) << 16 | quint32(quint8(head[from + 3])) << 24);
    };
    PartClaim part;
    bool firstPart = true;
    leastBytes = 0;
    struct Channel
    {
        qint64 sampleBytes, xSampling, ySampling;
    };
    QList<Channel> channels; // of the part, summed up once its data window is known
    auto endPart = [&]() {
        bool subsampled = false;
        for (const Channel &c : std::as_const(channels)) {
            part.sampleBytes += c.sampleBytes * (part.width / c.xSampling) * (part.height / c.ySampling);
            part.lineBytes += c.sampleBytes * part.width;
            subsampled |= c.xSampling != 1 || c.ySampling != 1;
        }
        if (subsampled)
            part.lineBytes = 0;
        part.headerEnd = at;
        part.multiPart = multiPart;
        leastBytes += leastPartBytes(part, multiPart);
        if (firstPart)
            first = part;
        firstPart = false;
        part = PartClaim();
        channels.clear();
    };
    while (true) {
        const qint64 name = nameLength(at);
        if (name < 0)
            return false;
        if (name == 0) { // end of one header
            ++at;
            endPart();
            if (!multiPart)
                return true;
            if (at >= size)
                return pastEnd();
            if (head[at] == '\0') // an empty header ends the list of parts
                return true;
            continue;
        }
        at += name + 1;
        const qint64 type = nameLength(at);
        if (type <= 0)
            return false;
        at += type + 1;
        if (at + 4 > size)
            return pastEnd();
        const qint32 valueSize = i32(at);
        at += 4;
        if (valueSize < 0)
            return false;
        if (valueSize > size - at)
            return pastEnd();
        const QByteArray typeName = QByteArray::fromRawData(head.constData() + at - type - 5, int(type));
        if (!valueFitsItsSize(typeName, head.constData() + at, valueSize))
            return false;
        const QByteArray attribute = QByteArray::fromRawData(head.constData() + at - type - 5 - name - 1, int(name));
        // The library sizes its line tables by the data window before any
        // pixel is read: a window the file cannot hold is refused here, its
        // pixels charged as the float RGBA they are read into.
        if (typeName == "box2i" && attribute == "dataWindow") {
            const qint64 w = qint64(i32(at + 8)) - i32(at) + 1;
            const qint64 h = qint64(i32(at + 12)) - i32(at + 4) + 1;
            if (w <= 0 || h <= 0)
                return false;
            if (!FhImageReaderWriter::plausibleImageSize(w, h, device->size(), exrPixelBytes)) {
                implausible = QSize(int(std::min<qint64>(w, INT_MAX)), int(std::min<qint64>(h, INT_MAX)));
                return false;
            }
            part.width = w;
            part.height = h;
        } else if (typeName == "compression") {
            part.compression = quint8(head[at]);
        } else if (attribute == "type" && QByteArray(head.constData() + at, valueSize).startsWith("deep")) {
            part.deep = true;
        } else if (typeName == "tiledesc") {
            part.tileWidth = quint32(i32(at));
            part.tileHeight = quint32(i32(at + 4));
            part.levelMode = quint8(head[at + 8]) & 0x0f;
        } else if (typeName == "chlist") {
            // Each channel: name, pixel type (0 uint, 1 half, 2 float),
            // linear flag and reserved bytes, x and y sampling.
            for (qint64 c = at; c < at + valueSize && head[c] != '\0';) {
                while (head[c] != '\0')
                    ++c;
                ++c;
                channels.append({i32(c) == 1 ? 2 : 4, qMax<qint64>(i32(c + 8), 1), qMax<qint64>(i32(c + 12), 1)});
                c += 16;
            }
        }
        at += valueSize;
    }
}

// Bytes an EXR run-length block unpacks to (a negative count copies that
// many bytes, another repeats the next byte count + 1 times); -1 if damaged.
qint64 exrRunLengthSize(const uchar *in, qint64 size)
{
    qint64 at = 0, out = 0;
    while (at < size) {
        const int count = qint8(in[at++]);
        if (count < 0) {
            at += -count;
            out += -count;
        } else {
            ++at;
            out += count + 1;
        }
    }
    return at == size ? out : -1;
}

// Whether a single-part file's chunks (scan-line blocks, or the tiles of a
// one-level file) hold the data window row by row: its offset table, as
// long as the window asks, ends where the first chunk starts, and the first
// and last chunk hold the samples of their lines (uncompressed, or unpacked
// for run lengths and deflate; an edge tile is stored cut to the window).
// The library reads a window one off without a word: every row shifted, a
// row left out or made up. Chunks it cannot reach are left to it, which
// says so.
bool chunksFillFrame(QIODevice *device, const PartClaim &part)
{
    const bool tiled = part.tileWidth > 0 && part.tileHeight > 0;
    if (part.multiPart || part.deep || (part.tileWidth > 0 && (!tiled || part.levelMode != 0))
        || part.lineBytes <= 0 || part.compression < 0 || part.compression >= 10 || part.height <= 0)
        return true;
    const qint64 pixelBytes = part.lineBytes / part.width;
    const qint64 lines = tiled ? part.tileHeight : linesPerChunk[part.compression];
    const qint64 across = tiled ? (part.width + part.tileWidth - 1) / part.tileWidth : 1;
    const qint64 down = (part.height + lines - 1) / lines;
    if (across > (device->size() - part.headerEnd) / 8 || down > (device->size() - part.headerEnd) / 8)
        return true;
    const qint64 chunks = across * down;
    // Samples chunk i holds: its rows, and of a tile its columns, within the window.
    const auto neededBytes = [&](qint64 i) {
        const qint64 rows = std::min(lines, part.height - (i / across) * lines);
        if (!tiled)
            return rows * part.lineBytes;
        const qint64 columns = std::min(part.tileWidth, part.width - (i % across) * part.tileWidth);
        return rows * columns * pixelBytes;
    };
    const qint64 headBytes = tiled ? 20 : 8;
    const qint64 start = device->pos();
    const qint64 tableAt = start + part.headerEnd;
    const qint64 tableEnd = tableAt + 8 * chunks;
    if (chunks > (device->size() - tableAt) / 8)
        return true;
    bool fits = true;
    const auto restore = qScopeGuard([&] { device->seek(start); });
    if (!device->seek(tableAt))
        return true;
    const QByteArray table = device->read(8 * chunks);
    if (table.size() != 8 * chunks)
        return true;
    const auto *t = reinterpret_cast<const uchar *>(table.constData());
    quint64 first = std::numeric_limits<quint64>::max();
    for (qint64 i = 0; i < chunks; ++i)
        first = std::min<quint64>(first, qFromLittleEndian<quint64>(t + 8 * i));
    if (first < quint64(device->size()) && first != quint64(tableEnd))
        return false;
    for (const qint64 i : {qint64(0), chunks - 1}) {
        const quint64 offset = qFromLittleEndian<quint64>(t + 8 * i);
        if (offset + headBytes > quint64(device->size()) || !device->seek(qint64(offset)))
            continue;
        const QByteArray head = device->read(headBytes);
        const qint64 dataSize =
            head.size() == headBytes ? qFromLittleEndian<qint32>(head.constData() + headBytes - 4) : -1;
        const qint64 needed = neededBytes(i);
        if (dataSize < 0 || dataSize > device->size() - qint64(offset) - headBytes)
            continue;
        // Stored as it is when packing would not make it smaller.
        if (dataSize >= needed) {
            fits = fits && dataSize == needed;
            continue;
        }
        if (part.compression == 0) {
            fits = false;
            continue;
        }
        const bool deflate = part.compression == 2 || part.compression == 3;
        if (!deflate && part.compression != 1)
            continue;
        const QByteArray data = device->read(dataSize);
        if (data.size() != dataSize)
            continue;
        const auto *in = reinterpret_cast<const uchar *>(data.constData());
        qint64 produced = -1;
        if (deflate) {
            QByteArray out(qsizetype(needed + part.lineBytes + 1), Qt::Uninitialized);
            produced = tiffInflate(in, dataSize, reinterpret_cast<uchar *>(out.data()), out.size());
        } else {
            produced = exrRunLengthSize(in, dataSize);
        }
        if (produced >= 0 && produced != needed)
            fits = false;
    }
    return fits;
}

// What the library holds while it reads a part: for each of its chunk
// buffers (two a thread, at least one) a chunk as stored, as unpacked and
// its compressor's working copy, of a chunk's full height however few rows
// the part has, and, of tiles read as scan lines, the whole row of tiles it
// caches. A file of large tiles takes far more than its band of rows: a
// tile of 8192 x 8192 half RGBA is 512 MB unpacked, its row of a
// 16384-wide picture 1 GB.
qint64 libraryBytes(const PartClaim &part, int threads)
{
    if (part.width <= 0 || part.height <= 0)
        return 0;
    const qint64 pixelBytes = part.lineBytes > 0 ? part.lineBytes / part.width
                                                 : std::max<qint64>(part.sampleBytes / (part.width * part.height), 1);
    const qint64 buffers = std::max(1, 2 * threads);
    const int c = part.compression >= 0 && part.compression < 10 ? part.compression : 0;
    if (part.tileWidth > 0 && part.tileHeight > 0) {
        const qint64 tile = part.tileWidth * part.tileHeight * pixelBytes;
        return buffers * 3 * tile + part.width * part.tileHeight * pixelBytes;
    }
    return buffers * 3 * linesPerChunk[c] * part.width * pixelBytes;
}

} // namespace

FhImageReaderWriterExr::FhImageReaderWriterExr(FhImage *image)
    : FhImageReaderWriter(image)
{
}

QString FhImageReaderWriterExr::formatName() const
{
    return QStringLiteral("OpenEXR");
}

bool FhImageReaderWriterExr::read(QIODevice *device, FhProgressSPtr progress)
{
    return decode(device, progress, false);
}

bool FhImageReaderWriterExr::canRead(QIODevice *device)
{
    if (!decode(device, FhProgressSPtr(), true))
        return false;
    m_image->setLoadState(FhImage::LoadHeader);
    return true;
}

bool FhImageReaderWriterExr::save(const QString &, FhProgressSPtr progress)
{
    // The format is read only; an existing file must survive the attempt.
    progress.reset();
    return false;
}

bool FhImageReaderWriterExr::write(QIODevice *, FhProgressSPtr progress)
{
    progress.reset();
    return false;
}

QString FhImageReaderWriterExr::codecFailureText() const
{
    return m_failure;
}

bool FhImageReaderWriterExr::fail(const QString &why)
{
    if (m_failure.isEmpty())
        m_failure = why;
    return false;
}

namespace {
QString libraryWords(const std::exception &e)
{
    return QCoreApplication::translate("FhImageReader", "the OpenEXR data is damaged (%1)")
        .arg(QString::fromLocal8Bit(e.what()).simplified().left(300));
}

// The first part's header as the library reads and checks it when it opens
// a file for RGBA, without the file's tables and buffers; throws as the
// library does on a header it refuses.
std::unique_ptr<Imf::Header> checkedHeader(Imf::IStream &stream)
{
    char start[8];
    stream.read(start, 8);
    const int version = qFromLittleEndian<qint32>(start + 4);
    if (!Imf::isImfMagic(start) || Imf::getVersion(version) != Imf::EXR_VERSION
        || !Imf::supportsFlags(Imf::getFlags(version)))
        throw Iex::InputExc("not a readable OpenEXR file");
    auto header = std::make_unique<Imf::Header>();
    int partVersion = version;
    header->readFrom(stream, partVersion);
    header->sanityCheck(Imf::isTiled(version), Imf::isMultiPart(version));
    if (Imf::isNonImage(version) || (header->hasType() && Imf::isDeepData(header->type())))
        throw Iex::InputExc("deep data cannot be read as RGBA");
    return header;
}
} // namespace

bool FhImageReaderWriterExr::decode(QIODevice *device, FhProgressSPtr progress, bool headerOnly)
{
    FhImage *const image = m_image;
    m_failure.clear();
    if (!image || !device)
        return false;
    FhProgress *const sink = progress.data();
    PartClaim claim;
    qint64 leastBytes = 0;
    QSize implausible;
    if (device->isSequential() || !headerFitsFile(device, claim, leastBytes, implausible)) {
        // Says which size, by the plain rule's own words.
        if (implausible.isValid() && !claimedSizeFits(implausible.width(), implausible.height(), device, exrPixelBytes))
            return false;
        qDebug() << "OpenEXR: header does not fit the file";
        return fail(QCoreApplication::translate("FhImageReader", "the OpenEXR header is damaged"));
    }
    // Pixels the file's bytes cannot hold (a short or damaged file, or a
    // crafted size) are refused before the library reads or allocates them.
    if (!fileBacksClaim(claim.width, claim.height, leastBytes, device->size() - device->pos()))
        return false;
    // What the read holds beside the pixels, its band and the library's
    // chunk buffers, is sized by the width and the chunks, not by the
    // pixels: a 383-byte file of 48132 x 4 pixels had the library take a
    // hundred megabytes. It is charged as pixels are.
    const int threads = Imf::globalThreadCount();
    const qint64 bandBytes = claim.width * std::min<qint64>(bandRows, claim.height) * qint64(sizeof(Imf::Rgba));
    if (!claimedWorkFits(claim.width, claim.height, bandBytes + libraryBytes(claim, threads), device))
        return false;
    if (!headerOnly && !chunksFillFrame(device, claim))
        return fail(frameMisfitText(int(claim.width), int(claim.height)));
    Q_IStream stream(device);
    std::unique_ptr<Imf::RgbaInputFile> file;
    int minX = 0, minY = 0, width = 0, height = 0;
    try {
        // The probe reads the header alone, through the library's checks of
        // it: the file the library opens allocates its chunk buffers at once,
        // a read's worth (126 MB for a 4 KB file 131072 pixels wide).
        Imath::Box2i window;
        if (headerOnly) {
            window = checkedHeader(stream)->dataWindow();
        } else {
            file = std::make_unique<Imf::RgbaInputFile>(stream, threads);
            window = file->dataWindow();
        }
        minX = window.min.x;
        minY = window.min.y;
        const qint64 w = qint64(window.max.x) - window.min.x + 1;
        const qint64 h = qint64(window.max.y) - window.min.y + 1;
        if (w <= 0 || h <= 0 || w > INT_MAX || h > INT_MAX)
            return fail(QCoreApplication::translate("FhImageReader", "the OpenEXR header is damaged"));
        width = int(w);
        height = int(h);
    } catch (const std::exception &e) {
        qDebug() << "OpenEXR:" << e.what();
        return fail(libraryWords(e));
    }

    // The data window's corner becomes pixel (0, 0); a target that already
    // has a size must match it exactly.
    if (image->width() != 0 && image->height() != 0) {
        if (image->width() != width || image->height() != height || image->bytesPerChannel() != 4) {
            image->setInvalid(true);
            return false;
        }
    } else if (!allocateImage(width, height, 4, device)) {
        return false;
    }
    // What it holds beside the tiles, for a reader of its bands to count.
    noteBandDecoderBytes(bandBytes + libraryBytes(claim, threads));
    if (headerOnly)
        return image->isValid();
    if (!file->isComplete())
        return fail(QCoreApplication::translate("FhImageReader", "the OpenEXR file lacks some of its pixel data"));

    // The band and what the library holds for it are taken from the tile
    // budget while they are held, so the tiles make room for them.
    const int rows = std::min(bandRows, height);
    FhHeldMemory held;
    if (image->isTiled())
        held.hold(qint64(width) * rows * qint64(sizeof(Imf::Rgba)) + libraryBytes(claim, threads));
    startPyramid();
    image->setLoadState(FhImage::LoadPixels);
    std::vector<Imf::Rgba> band;
    try {
        band.resize(size_t(width) * size_t(rows));
    } catch (const std::bad_alloc &) {
        image->setInvalid(true);
    }
    if (sink) {
        sink->setMaximum(height);
        if (sink->isCanceled())
            image->setInvalid(true);
    }
    bool failed = false;
    for (int b = 0; b < height && image->isValid(); b += bandRows) {
        if (sink) {
            sink->setValue(b);
            if (sink->isCanceled()) {
                image->setInvalid(true);
                break;
            }
        }
        const int last = std::min(b + bandRows - 1, height - 1);
        try {
            file->setFrameBuffer(Imf::ComputeBasePointer(band.data(), Imath::V2i(minX, minY + b), width), 1,
                                 size_t(width));
            file->readPixels(minY + b, minY + last);
        } catch (const std::exception &e) {
            qDebug() << "OpenEXR:" << e.what();
            fail(libraryWords(e));
            failed = true;
            break;
        }
        beginBand(b);
        for (int y = b; y <= last; ++y) {
            const Imf::Rgba *in = band.data() + size_t(y - b) * size_t(width);
            for (int x = 0; x < width;) {
                const int run = std::min(width - x, FhImage::TileEdge - (x & FhImage::TileMask));
                float *out = reinterpret_cast<float *>(image->pixelPointer(x, y, true));
                for (int i = 0; i < run; ++i, ++in, out += 4) {
                    float r = in->r, g = in->g, bl = in->b;
                    const float a = in->a;
                    // Premultiplied in the file, straight in memory; a zero
                    // alpha keeps its colour values.
                    if (a > 0.0f) {
                        r /= a;
                        g /= a;
                        bl /= a;
                    }
                    // The store rule of float pixels: negatives become 0.
                    out[0] = r > 0.0f ? r : 0.0f;
                    out[1] = g > 0.0f ? g : 0.0f;
                    out[2] = bl > 0.0f ? bl : 0.0f;
                    out[3] = a > 0.0f ? a : 0.0f;
                }
                x += run;
            }
        }
        endBand(last);
    }
    if (failed)
        image->setInvalid(true);
    finishPyramid(progress);
    return image->isValid();
}
