/*
 * Decodes and encodes the flattened composite of Photoshop files, which is stored as one plane per
 * channel, to and from the image's interleaved four-channel tiles. readHeader checks the file and
 * records where the pixel data lies, and the band loaders depend on those members, so it has to
 * succeed first. loadBand then fetches each needed plane through readPlane and stores it channel
 * by channel. read() drives loadBand from several threads, either as independent chunk jobs or,
 * when a band observer is set, window by window in order. The device position is shared by those
 * threads and guarded by a mutex, while the plane buffers come from pools. Writing takes the
 * opposite path, row by row, as uncompressed RGB.
 */
#include "fhimagereaderwriterpsb.h"

#include "fhbuildpyramid.h"
#include "fhimage.h"
#include "fhpsdimageresources.h"
#include "fhtiledimage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Width and height are compared with this while still unsigned, so they fit an int afterwards.
// With the channel limit below it keeps the 64-bit size products in this file far from overflow:
// 56 channels of 300000 x 300000 floats are about 2 * 10^13 bytes.
constexpr int maxDimension = 300000;
constexpr int maxChannels = 56;

// One plane row (big-endian samples) into channel c of n interleaved pixels.
template<typename T>
void storeChannel(const uchar *plane, int n, int c, T *pixels)
{
    // The target advances four samples per pixel while the plane advances one, so the other three
    // channels of each pixel keep what earlier calls stored there.
    for (int i = 0; i < n; ++i, pixels += 4) {
        if constexpr (std::is_same_v<T, quint8>) {
            pixels[c] = plane[i];
        } else if constexpr (std::is_same_v<T, quint16>) {
            pixels[c] = qFromBigEndian<quint16>(plane + 2 * i);
        } else {
            // The bytes are swapped as an integer and copied over bit for bit, so a sample is not
            // handled as a float before its bytes are in host order.
            const quint32 bits = qFromBigEndian<quint32>(plane + 4 * i);
            std::memcpy(&pixels[c], &bits, 4);
        }
    }
}

// Alpha from the plane, with the colours freed from the composite's white
// matte. Results outside the channel range (rounding in the file) are limited.
template<typename T>
void storeAlpha(const uchar *plane, int n, T *p)
{
    // Works in place on colours that are already stored, so the alpha plane has to be the last one
    // applied to a pixel.
    for (int i = 0; i < n; ++i, p += 4) {
        if constexpr (std::is_same_v<T, quint8>) {
            const int a = plane[i];
            // With zero alpha the division is impossible and the matte hides the colour, so the
            // colours stay as stored.
            if (a != 0) {
                for (int c = 0; c < 3; ++c) {
                    // The composite holds colour * a / 255 + (255 - a), and this solves it for the
                    // colour. With a = 128 a stored 191 gives (191 + 128 - 255) * 255 / 128 = 127.
                    // A stored 100 would give -53 and is limited to 0.
                    const int v = (int(p[c]) + a - 255) * 255 / a;
                    p[c] = quint8(qBound(0, v, 255));
                }
            }
            p[3] = quint8(a);
        } else if constexpr (std::is_same_v<T, quint16>) {
            // 64-bit, because the product below can reach 65535 * 65535, about 4.29 * 10^9, which
            // is more than an int holds.
            const qint64 a = qFromBigEndian<quint16>(plane + 2 * i);
            if (a != 0) {
                for (int c = 0; c < 3; ++c) {
                    const qint64 v = (qint64(p[c]) + a - 65535) * 65535 / a;
                    p[c] = quint16(qBound<qint64>(0, v, qint64(65535)));
                }
            }
            p[3] = quint16(a);
        } else {
            const quint32 bits = qFromBigEndian<quint32>(plane + 4 * i);
            float a;
            std::memcpy(&a, &bits, 4);
            const float f = std::pow(a, 2.2f);
            for (int c = 0; c < 3; ++c)
                p[c] = p[c] * f;
            p[3] = a;
        }
    }
}

// Stands in for a plane the file does not have, usually alpha, which makes the pixels opaque: 255,
// 65535 or 1.0 depending on the sample type.
template<typename T>
void fillChannel(int n, int c, T *p)
{
    const T full = std::is_floating_point_v<T> ? T(1) : std::numeric_limits<T>::max();
    for (int i = 0; i < n; ++i, p += 4)
        p[c] = full;
}

// Channel c of n interleaved pixels as big-endian samples.
template<typename T>
void extractChannel(const T *p, int n, int c, uchar *out)
{
    // The reverse of storeChannel: picks every fourth sample and packs the results without gaps,
    // so the output takes n samples.
    for (int i = 0; i < n; ++i, p += 4) {
        if constexpr (std::is_same_v<T, quint8>) {
            out[i] = p[c];
        } else if constexpr (std::is_same_v<T, quint16>) {
            qToBigEndian<quint16>(p[c], out + 2 * i);
        } else {
            quint32 bits;
            std::memcpy(&bits, &p[c], 4);
            qToBigEndian<quint32>(bits, out + 4 * i);
        }
    }
}

} // namespace

// Expands one run-length row and returns the number of bytes produced, or -1 when a run would pass
// the end of either buffer. A source that ends early between runs returns a smaller count, so the
// caller has to compare it with the row size. The bytes FE 41 02 01 02 03 become 41 41 41 01 02
// 03. On -1 `consumed` is left untouched.
qint64 unpackBits(const uchar *source, qint64 sourceLength, uchar *target, qint64 targetSize, qint64 *consumed)
{
    qint64 in = 0;
    qint64 out = 0;
    while (in < sourceLength && out < targetSize) {
        // The control byte is signed: 0 to 127 announces n + 1 literal bytes, -1 to -127 repeats
        // the next byte 1 - n times, and -128 does nothing.
        const int n = qint8(source[in++]);
        if (n >= 0) {
            const qint64 count = n + 1;
            // Both ends are tested before the copy, so a damaged count cannot read or write
            // outside the buffers.
            if (in + count > sourceLength || out + count > targetSize)
                return -1;
            std::memcpy(target + out, source + in, size_t(count));
            in += count;
            out += count;
        } else if (n != -128) {
            // From 2 copies for n = -1 up to 128 for n = -127; the byte to repeat must still be
            // inside the source.
            const qint64 count = 1 - n;
            if (in >= sourceLength || out + count > targetSize)
                return -1;
            std::memset(target + out, source[in++], size_t(count));
            out += count;
        }
    }
    if (consumed) {
        // Skip bytes after a full target are no data left over.
        while (in < sourceLength && source[in] == 0x80)
            ++in;
        *consumed = in;
    }
    return out;
}

// The version is forced to 1 or 2: 3 and above become 2, zero and below become 1. It decides what
// write() produces, until readHeader replaces it with the version of the file read.
FhImageReaderWriterPsb::FhImageReaderWriterPsb(FhImage *image, int version)
    : FhImageReaderWriter(image)
    , m_version(version >= 3 ? 2 : (version <= 0 ? 1 : version))
{
}

FhImageReaderWriterPsb::~FhImageReaderWriterPsb()
{
    closeSource();
}

QString FhImageReaderWriterPsb::formatName() const
{
    return QStringLiteral("Photoshop PSD/PSB");
}

QString FhImageReaderWriterPsb::noCompositeText()
{
    return QCoreApplication::translate("PSD", "No composite image. Please save with 'Maximize Compatibility'!");
}

QString FhImageReaderWriterPsb::damagedDataText()
{
    return QCoreApplication::translate("FhImageReader", "The Photoshop file is damaged or incomplete.");
}

QString FhImageReaderWriterPsb::unsupportedText()
{
    return QCoreApplication::translate("FhImageReader", "This kind of Photoshop file is not supported.");
}

QString FhImageReaderWriterPsb::writeFailedText()
{
    return QCoreApplication::translate("FhImageReader", "The image could not be written completely.");
}

QString FhImageReaderWriterPsb::errorText() const
{
    return m_error.text();
}

QString FhImageReaderWriterPsb::codecFailureText() const
{
    return errorText();
}

// Reached from the decoding threads as well as from the thread that runs the read, since loadBand
// and readPlane report through it.
void FhImageReaderWriterPsb::setError(const QString &text)
{
    m_error.report(text);
}

QList<int> FhImageReaderWriterPsb::chunkStarts(int height)
{
    // The last chunk may be shorter than chunkRows; loadBand cuts it at the image's bottom. A
    // height of zero gives an empty list.
    QList<int> starts;
    for (int y = 0; y < height; y += chunkRows)
        starts.append(y);
    return starts;
}

QList<int> FhImageReaderWriterPsb::bandChunkCounts(int height)
{
    // One count per 512-row band, matching the chunks that chunkStarts puts into it, which needs
    // chunkRows to divide 512. If chunkRows were 128, a height of 1100 would have 9 starts and the
    // counts 4, 4 and 1. read() counts a band down with these numbers, so a mismatch would report
    // it too early or not at all.
    QList<int> counts;
    for (int band = 0; band < height; band += 512)
        counts.append(qMin(512 / chunkRows, (height - band + chunkRows - 1) / chunkRows));
    return counts;
}

// ---------------------------------------------------------------------------
// header

template<typename T>
T FhImageReaderWriterPsb::readBigEndian()
{
    uchar b[sizeof(T)];
    // A short read sets the flag and yields 0, so a caller can read several fields in a row and
    // test m_readFailed once after them.
    if (m_source->read(reinterpret_cast<char *>(b), sizeof(T)) != qint64(sizeof(T))) {
        m_readFailed = true;
        noteReadPastEnd(m_source);
        return 0;
    }
    return qFromBigEndian<T>(b);
}

bool FhImageReaderWriterPsb::skip(qint64 bytes)
{
    // The target is compared with the file's size first, since a seek past the end can succeed on
    // a file. Failure also lands in m_readFailed, which is why callers may ignore the result.
    const qint64 target = m_source->pos() + bytes;
    if (bytes < 0 || target > m_source->size()) {
        m_readFailed = true;
        if (bytes >= 0)
            noteReadPastEnd(m_source);
        return false;
    }
    return m_source->seek(target);
}

int FhImageReaderWriterPsb::sourceChannel(int c) const
{
    // Maps image channel c (0 to 3) to a plane of the file, or to -1 when loadBand has to fill it
    // with the full value. Grey files use plane 0 for all three colours and plane 1, if present,
    // as alpha. In an RGB file with three planes channel 3 gives -1; planes after the fourth are
    // not read.
    if (m_colourMode == Grayscale || m_colourMode == Duotone) {
        if (c < 3)
            return 0;
        return m_channels >= 2 ? 1 : -1;
    }
    return c < m_channels ? c : -1;
}

bool FhImageReaderWriterPsb::readHeader(QIODevice *device, FhProgressSPtr progress, bool)
{
    // Parses the sections in file order, each one starting where the last ended, and sets the
    // image's size on the way. The state of an earlier read is cleared first, so one object can
    // read several files.
    m_source = device;
    m_sourceKept = false;
    m_readFailed = false;
    m_rowByteCounts.clear();
    m_rowOffsets.clear();
    m_error.clear();
    const auto fail = [&](const QString &text) {
        setError(text);
        if (progress)
            progress->setError(text);
        return false;
    };
    // Planes are fetched by seeking, so a sequential device is refused at once.
    if (!m_image || !device || device->isSequential() || !device->seek(0))
        return fail(damagedDataText());

    const QByteArray signature = device->read(4);
    qDebug() << "File sig" << signature;
    if (signature != "8BPS")
        return fail(unsupportedText());
    const int version = readBigEndian<quint16>();
    if (version != 1 && version != 2)
        return fail(unsupportedText());
    m_version = version;
    skip(6);
    m_channels = readBigEndian<quint16>();
    const quint32 height = readBigEndian<quint32>();
    const quint32 width = readBigEndian<quint32>();
    m_bitsPerChannel = readBigEndian<quint16>();
    m_colourMode = readBigEndian<quint16>();
    qDebug() << "Size: " << width << "x" << height << "," << m_bitsPerChannel << " m:" << m_colourMode;
    if (m_readFailed)
        return fail(damagedDataText());
    // Tested before the casts to int below: a width of 4294967295 would otherwise turn into -1.
    if (m_channels < 1 || m_channels > maxChannels || width < 1 || height < 1 || width > quint32(maxDimension)
        || height > quint32(maxDimension))
        return fail(damagedDataText());
    // Only the composites whose channels are colours the image can hold.
    if ((m_bitsPerChannel != 8 && m_bitsPerChannel != 16 && m_bitsPerChannel != 32)
        || (m_colourMode != Rgb && m_colourMode != Grayscale && m_colourMode != Duotone))
        return fail(unsupportedText());
    m_width = int(width);
    m_height = int(height);
    const int bytesPerChannel = m_bitsPerChannel == 16 ? 2 : (m_bitsPerChannel == 32 ? 4 : 1);
    // Taken before allocateImage is called, because the failure branch marks the image invalid
    // only if it had a size beforehand.
    const bool hadSize = m_image->width() != 0 && m_image->height() != 0;
    // The composite holds every channel's rows, deflated 1032:1 at best (the
    // least of its compressions: raw and run lengths keep more).
    const qint64 leastBytes = qint64(m_channels) * m_width * m_height * bytesPerChannel / 1032;
    // Allocation comes last, after the claimed size has been weighed against the file. For 1000 x
    // 1000 pixels with three 8-bit channels, leastBytes is 3000000 / 1032 = 2906.
    if (!claimedSizeFits(m_width, m_height, device) || !fileBacksClaim(m_width, m_height, leastBytes, device->size())
        || !allocateImage(m_width, m_height, bytesPerChannel, device)) {
        if (hadSize)
            m_image->setInvalid(true);
        return false;
    }

    // The section is passed over unread for every mode, so a duotone file is shown from its grey
    // plane without its inks.
    const quint32 colourModeSize = readBigEndian<quint32>();
    qDebug() << "Color mode size: " << colourModeSize;
    skip(colourModeSize);

    const quint32 resourceSize = readBigEndian<quint32>();
    qDebug() << "Img resource size: " << resourceSize;
    const QByteArray resources = m_readFailed ? QByteArray() : readClaimed(device, resourceSize);
    // The flag covers the skip of the colour mode section too; a block shorter than its claimed
    // length ends the read before it is parsed.
    if (m_readFailed || resources.size() != qsizetype(resourceSize))
        return fail(damagedDataText());
    readImageResources(resources);

    // The length field has 8 bytes in version 2 and 4 in version 1; reading the wrong width would
    // shift everything after it.
    const quint64 layerSize = m_version == 2 ? readBigEndian<quint64>() : readBigEndian<quint32>();
    qDebug() << "Layers size: " << layerSize << "," << device->pos();
    // Compared unsigned, before the cast below, because a 64-bit length above the signed range
    // would become negative there.
    if (m_readFailed || layerSize > quint64(device->size() - device->pos())) {
        noteReadPastEnd(device);
        return fail(damagedDataText());
    }
    skip(qint64(layerSize));

    if (device->atEnd())
        return fail(noCompositeText());
    m_compression = readBigEndian<quint16>();
    if (m_readFailed)
        return fail(noCompositeText());
    if (m_compression != 0 && m_compression != 1)
        return fail(unsupportedText());
    // The table has one count per row, all rows of channel 0 first, then those of channel 1 and so
    // on. Three channels of 2 rows in version 1 take 6 * 2 = 12 bytes.
    if (m_compression == 1) {
        const qint64 entries = qint64(m_channels) * m_height;
        const int entrySize = m_version == 2 ? 4 : 2;
        const QByteArray table = readClaimed(device, entries * entrySize);
        if (table.size() != entries * entrySize)
            return fail(damagedDataText());
        m_rowByteCounts.resize(size_t(entries));
        m_rowOffsets.resize(size_t(entries));
        // The rows follow the table directly, so each offset is the sum of the counts before it:
        // with data from 1000 and counts 10, 20 and 5, the rows start at 1000, 1010 and 1030.
        qint64 offset = device->pos();
        const uchar *p = reinterpret_cast<const uchar *>(table.constData());
        for (qint64 i = 0; i < entries; ++i) {
            const quint32 count = entrySize == 4 ? qFromBigEndian<quint32>(p + 4 * i) : qFromBigEndian<quint16>(p + 2 * i);
            m_rowByteCounts[size_t(i)] = count;
            m_rowOffsets[size_t(i)] = offset;
            offset += count;
        }
        // Rows that claim more bytes than the file holds would make the band
        // reads allocate for data that is not there.
        if (offset > device->size()) {
            noteReadPastEnd(device);
            return fail(damagedDataText());
        }
        // The composite is the file's last part: rows that end before the
        // file does are a table of another length, for another frame.
        if (offset < device->size())
            return fail(frameMisfitText(m_width, m_height));
    }
    // Raw planes are located from here; run-length rows use m_rowOffsets instead.
    m_dataStart = device->pos();
    // Raw planes to spare beyond the frame's run the channels into each
    // other (a row more) or shift every row (a column more); planes that
    // fall short are a file cut off, refused as their read passes its end.
    if (m_compression == 0
        && device->size() - m_dataStart > qint64(m_channels) * m_height * m_width * bytesPerChannel)
        return fail(frameMisfitText(m_width, m_height));
    if (device->atEnd())
        return fail(noCompositeText());
    // Each decoding thread holds a chunk's rows of one channel as stored and
    // as unpacked.
    noteBandDecoderBytes(2 * qint64(chunkRows) * m_width * bytesPerChannel);
    // Set once every check has passed. It tells callers through keepsSourceOpen that bands can
    // still be fetched from the device; read() clears it when it starts decoding all of them
    // itself.
    m_sourceKept = true;
    return true;
}

// ---------------------------------------------------------------------------
// bands

bool FhImageReaderWriterPsb::readPlane(int fileChannel, int firstRow, int rows, QByteArray *plane,
                                       QByteArray *compressed)
{
    // Brings `rows` rows of one file channel, still big-endian, to the start of `plane`. Both
    // buffers are reused and only grow, so their size may exceed what this call fills. The caller
    // must keep the rows inside the image, since the table is indexed without a check.
    const qint64 rowBytes = qint64(m_width) * (m_bitsPerChannel / 8);
    const qint64 planeBytes = rowBytes * rows;
    if (plane->size() < planeBytes)
        plane->resize(qsizetype(planeBytes));
    uchar *out = reinterpret_cast<uchar *>(plane->data());
    if (m_compression == 0) {
        // Seek and read have to stay together under the lock: threads share the device's single
        // position, and another seek in between would deliver the wrong rows.
        QMutexLocker locker(&m_deviceMutex);
        // Each plane takes m_height rows. For 100 pixels of 16 bits (200 bytes a row) and a height
        // of 50, row 10 of channel 2 lies (10 + 100) * 200 = 22000 bytes after the start.
        const qint64 offset = m_dataStart + (qint64(firstRow) + qint64(fileChannel) * m_height) * rowBytes;
        if (offset + planeBytes > m_source->size())
            noteReadPastEnd(m_source);
        return m_source->seek(offset) && m_source->read(reinterpret_cast<char *>(out), planeBytes) == planeBytes;
    }
    // The rows of one channel lie one after another: one read for the band.
    const size_t first = size_t(qint64(fileChannel) * m_height + firstRow);
    qint64 total = 0;
    for (int j = 0; j < rows; ++j)
        total += m_rowByteCounts[first + size_t(j)];
    if (compressed->size() < total)
        compressed->resize(qsizetype(total));
    {
        // Held for the transfer alone; unpacking below runs outside the lock, so threads can do it
        // side by side.
        QMutexLocker locker(&m_deviceMutex);
        if (total > 0
            && (!m_source->seek(m_rowOffsets[first]) || m_source->read(compressed->data(), total) != total)) {
            noteReadPastEnd(m_source);
            return false;
        }
    }
    const uchar *in = reinterpret_cast<const uchar *>(compressed->constData());
    for (int j = 0; j < rows; ++j) {
        // The next row is found through the table's count, not through what unpackBits used. A
        // count of zero yields no bytes and so fails the size test below.
        const qint64 count = m_rowByteCounts[first + size_t(j)];
        qint64 used = 0;
        const qint64 produced = unpackBits(in, count, out + rowBytes * j, rowBytes, &used);
        // A row with data left once the frame's row is full is a row of
        // another width; one that falls short or breaks off, damaged data.
        if (produced == rowBytes && used < count)
            setError(frameMisfitText(m_width, m_height));
        if (produced != rowBytes || used < count)
            return false;
        in += count;
    }
    return true;
}

bool FhImageReaderWriterPsb::loadBand(int firstRow, int rows)
{
    // Fills rows of the image from all channels. It may run on several threads at once, provided
    // each has its own rows; the read paths in this file lock the tiles before they call it.
    if (!m_source || !m_image || firstRow < 0 || firstRow >= m_height)
        return false;
    rows = qMin(rows, m_height - firstRow);
    // Each call borrows its own pair of buffers, and the failure path leaves the loop by break so
    // that they still go back to the pools.
    QByteArray *plane = m_planeBuffers.take();
    QByteArray *compressed = m_compressedBuffers.take();
    const int depth = m_bitsPerChannel / 8;
    const qint64 rowBytes = qint64(m_width) * depth;
    bool ok = true;
    // Remembers which plane the buffer holds: a grey file asks for plane 0 three times in a row,
    // and it is read and unpacked once.
    int decoded = -1;
    // The order matters: colours come first and alpha last, because storeAlpha corrects the
    // colours already in the pixels.
    for (int c = 0; c < 4 && ok; ++c) {
        const int f = sourceChannel(c);
        if (f >= 0 && f != decoded) {
            ok = readPlane(f, firstRow, rows, plane, compressed);
            decoded = f;
            if (!ok)
                break;
        }
        for (int j = 0; j < rows; ++j) {
            const int y = firstRow + j;
            const uchar *row = reinterpret_cast<const uchar *>(plane->constData()) + rowBytes * j;
            // Pixels are contiguous only within a tile, so the pointer is fetched anew every 512
            // columns. A width of 1100 gives runs of 512, 512 and 76.
            for (int x = 0; x < m_width; x += 512) {
                const int n = qMin(512, m_width - x);
                uchar *p = m_image->pixelPointer(x, y, true);
                const uchar *s = row + qint64(x) * depth;
                if (f < 0) {
                    if (depth == 1)
                        fillChannel(n, c, p);
                    else if (depth == 2)
                        fillChannel(n, c, reinterpret_cast<quint16 *>(p));
                    else
                        fillChannel(n, c, reinterpret_cast<float *>(p));
                } else if (c == 3) {
                    if (depth == 1)
                        storeAlpha(s, n, p);
                    else if (depth == 2)
                        storeAlpha(s, n, reinterpret_cast<quint16 *>(p));
                    else
                        storeAlpha(s, n, reinterpret_cast<float *>(p));
                } else {
                    if (depth == 1)
                        storeChannel(s, n, c, p);
                    else if (depth == 2)
                        storeChannel(s, n, c, reinterpret_cast<quint16 *>(p));
                    else
                        storeChannel(s, n, c, reinterpret_cast<float *>(p));
                }
            }
        }
    }
    m_planeBuffers.put(plane);
    m_compressedBuffers.put(compressed);
    if (!ok)
        setError(damagedDataText());
    return ok;
}

bool FhImageReaderWriterPsb::loadRows(int firstRow)
{
    // Decodes a whole band on demand; near the bottom loadBand shortens it to the rows that exist.
    return loadBand(firstRow, 512);
}

// ---------------------------------------------------------------------------
// whole reads

bool FhImageReaderWriterPsb::canRead(QIODevice *device)
{
    if (!readHeader(device, FhProgressSPtr(), false))
        return false;
    // The header has given the image its size and properties; no pixels are decoded here.
    closeSource();
    m_image->setLoadState(FhImage::LoadHeader);
    return true;
}

bool FhImageReaderWriterPsb::readBandsInTurn(FhProgressSPtr progress)
{
    // The cast relies on read() having checked isTiled() before calling.
    auto *tiled = static_cast<FhTiledImage *>(m_image);
    const int height = m_height;
    const int bands = (height + FhImage::TileMask) >> FhImage::TileShift;
    // At least 1, since the window loop advances by this number and would not end with 0.
    const int ahead = std::max(1, tiled->bandsAheadAllowed());
    // This thread counts as one of the decoders, so a value of 1 starts no helpers.
    const int threads = std::max(1, tiled->bandDecodersAllowed());
    tiled->setBandsDecodedAhead(ahead);
    if (progress)
        progress->setMaximum(height);
    m_image->setLoadState(FhImage::LoadPixels);
    m_sourceKept = false;
    // The chunks of a window of bands decode side by side, on this thread
    // and on the helpers the observer allows beside it (each holds a chunk's
    // plane and compressed rows), into the bands' locked tiles; the bands
    // are then handed on in order.
    std::mutex mutex;
    std::condition_variable work;
    std::condition_variable finished;
    // Guarded by the mutex: `next` counts chunks handed out in the current window, `done` those
    // completed.
    int firstChunk = 0, chunks = 0, next = 0, done = 0;
    bool stop = false;
    bool failed = false;
    // Takes the window's chunks until none is left; false once it has none.
    const auto decodeChunks = [&](std::unique_lock<std::mutex> &lock) {
        // Entered and left with the lock held, which is dropped only around loadBand. Each chunk
        // number is given out once, so no two threads write the same rows.
        while (next < chunks && !failed) {
            const int row = (firstChunk + next++) * chunkRows;
            lock.unlock();
            const bool ok = loadBand(row, chunkRows);
            lock.lock();
            failed = failed || !ok;
            if (++done == chunks)
                finished.notify_all();
        }
    };
    std::vector<std::thread> helpers;
    const auto helper = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            // The condition is tested before sleeping, so a helper that starts late still finds a
            // window already announced. After a failure helpers take no more chunks and wait for
            // `stop`.
            work.wait(lock, [&] { return stop || (next < chunks && !failed); });
            if (stop)
                return;
            decodeChunks(lock);
        }
    };
    try {
        for (int i = 1; i < threads; ++i)
            helpers.emplace_back(helper);
    } catch (const std::system_error &) {
        // Fewer helpers: this thread decodes what they would have.
    }
    bool ok = true;
    bool cancelled = false;
    for (int first = 0; first < bands && ok; first += ahead) {
        const int last = std::min(bands, first + ahead) - 1;
        // All bands of the window are begun before the counters below release its chunks, since
        // helpers write into their tiles at once.
        for (int b = first; b <= last; ++b)
            beginBand(b << FhImage::TileShift);
        {
            std::unique_lock<std::mutex> lock(mutex);
            firstChunk = (first << FhImage::TileShift) / chunkRows;
            // Rounded up for a short last chunk. If chunkRows were 128, with 512-row tiles, a
            // height of 1100 and a window starting at band 2, firstChunk is 8 and the chunks
            // number (1100 + 127) / 128 - 8 = 1.
            chunks = (std::min(height, (last + 1) << FhImage::TileShift) + chunkRows - 1) / chunkRows - firstChunk;
            next = 0;
            done = 0;
            work.notify_all();
            decodeChunks(lock);
            finished.wait(lock, [&] { return done == next && (next == chunks || failed); });
            ok = !failed;
        }
        if (progress) {
            progress->setValue(std::min(height, (last + 1) << FhImage::TileShift));
            // Looked at between windows, so a cancel takes effect after the current window has
            // been decoded.
            cancelled = progress->isCanceled();
        }
        ok = ok && !cancelled;
        for (int b = first; b <= last; ++b) {
            if (!ok) {
                // After a failure or a cancel the window's bands are released without endBand, so
                // they are not handed on as finished.
                m_image->setRowTilesState(b << FhImage::TileShift, FhTileState::Dirty);
                m_image->releaseRowTiles(b << FhImage::TileShift);
                continue;
            }
            // endBand is given the band's last row, held to the image's last row for a short
            // bottom band.
            endBand(std::min(height - 1, ((b + 1) << FhImage::TileShift) - 1));
        }
    }
    {
        // Set under the mutex so that a helper cannot miss it between testing its condition and
        // falling asleep. The helpers refer to locals of this method and must be joined before it
        // returns.
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
    work.notify_all();
    for (std::thread &t : helpers)
        t.join();
    tiled->setBandsDecodedAhead(0);
    if (!ok) {
        m_image->setInvalid(true);
        if (cancelled && !failed)
            setError(FhCodecTexts::readCancelled());
    }
    return ok;
}

bool FhImageReaderWriterPsb::read(QIODevice *device, FhProgressSPtr progress)
{
    if (!readHeader(device, progress, false))
        return false;
    // A band observer takes the bands in order, as they are decoded, and
    // bounds how many are decoded at once.
    if (m_image->isTiled() && static_cast<FhTiledImage *>(m_image)->hasBandObserver()) {
        startPyramid();
        const bool ok = readBandsInTurn(progress);
        finishPyramid(progress);
        closeSource();
        if (!ok && progress)
            progress->setError(errorText());
        return ok && m_image->isValid();
    }
    const int height = m_height;
    const QList<int> starts = chunkStarts(height);
    const QList<int> counts = bandChunkCounts(height);
    // Chunks still to decode in each band. The vector is built at its final size because atomics
    // cannot be moved.
    std::vector<std::atomic<int>> left(static_cast<size_t>(counts.size()));
    for (size_t i = 0; i < left.size(); ++i)
        left[i].store(counts[qsizetype(i)]);
    if (progress)
        progress->setMaximum(int(starts.size()));
    startPyramid();
    m_image->setLoadState(FhImage::LoadPixels);
    m_sourceKept = false;

    std::atomic<bool> cancel{false};
    std::atomic<bool> failed{false};
    // Decodes one chunk. A chunk skipped after a failure or a cancel does not count its band down,
    // so that band is not reported to the pyramid.
    const auto job = [&](int i) {
        const int r = starts[i];
        if (cancel.load() || failed.load() || !m_image->isValid())
            return;
        // Each job takes and releases its own lock on the band's tiles, even though several jobs
        // share a band.
        m_image->lockRowTiles(r);
        m_image->setRowTilesState(r, FhTileState::Computing);
        const bool ok = loadBand(r, chunkRows);
        if (!ok)
            failed.store(true);
        // fetch_sub returns the value before the subtraction, so exactly one job, the one that
        // finds 1, finishes the band, in whatever order its chunks end.
        const bool bandDone = left[size_t(r / 512)].fetch_sub(1) == 1;
        if (bandDone || !ok)
            m_image->setRowTilesState(r, FhTileState::Dirty);
        m_image->releaseRowTiles(r);
        m_image->trimTileCache();
        if (bandDone && ok && m_pyramidQueue)
            m_pyramidQueue->rowDone(r);
    };
    runCodecJobs(int(starts.size()), job, progress, &cancel);

    // A failure outranks a cancel, so the decoder's own error text is not followed by the cancel
    // text.
    const bool cancelled = cancel.load() && !failed.load();
    if (failed.load() || cancelled) {
        // The pyramid threads wait for bands that will not come.
        m_image->setInvalid(true);
        if (cancelled)
            setError(FhCodecTexts::readCancelled());
    }
    finishPyramid(progress);
    closeSource();
    if (failed.load() || cancelled) {
        if (progress)
            progress->setError(errorText());
        return false;
    }
    return m_image->isValid();
}

void FhImageReaderWriterPsb::closeSource()
{
    // Gives up the pooled buffers; the device pointer and m_sourceKept are left as they are.
    m_compressedBuffers.clear();
    m_planeBuffers.clear();
}

bool FhImageReaderWriterPsb::keepsSourceOpen() const
{
    // True from a successful readHeader until read() starts on the pixels.
    return m_sourceKept;
}

// ---------------------------------------------------------------------------
// writing

bool FhImageReaderWriterPsb::write(QIODevice *device, FhProgressSPtr progress)
{
    FhImage *image = m_image;
    if (!image || !device || image->width() <= 0 || image->height() <= 0)
        return false;
    m_error.clear();
    using namespace FhPsdImageResources;
    const int width = image->width();
    const int height = image->height();
    const int depth = image->bytesPerChannel();
    if (progress)
        progress->setMaximum(height);

    // Three channels, an empty colour mode section, the resources, no layers and compression 0.
    // Apart from the resources this takes 40 bytes in version 1 and 44 in version 2, where the
    // layer length is 8 bytes wide, as readHeader expects.
    QByteArray header("8BPS", 4);
    header += bigEndian16(m_version);
    header += QByteArray(6, '\0');
    header += bigEndian16(3);
    header += bigEndian32(height);
    header += bigEndian32(width);
    header += bigEndian16(8 * depth);
    header += bigEndian16(Rgb);
    header += bigEndian32(0);
    const QByteArray resources = imageResources(false);
    header += bigEndian32(int(resources.size()));
    header += resources;
    header += m_version == 2 ? bigEndian64(0) : bigEndian32(0);
    header += bigEndian16(0);
    const auto fail = [&](const QString &text) {
        setError(text);
        if (progress)
            progress->setError(text);
        return false;
    };
    if (device->write(header) != header.size())
        return fail(writeFailedText());
    // Plane positions are counted from here, which also holds when the device did not stand at 0
    // at the start.
    const qint64 dataStart = device->pos();

    const qint64 planeRowBytes = qint64(width) * depth;
    // Holds one interleaved row of four channels; planeRow takes one channel of it at a time.
    QByteArray rowBuffer(qsizetype(width) * 4 * depth, Qt::Uninitialized);
    QByteArray planeRow(qsizetype(planeRowBytes), Qt::Uninitialized);
    uchar *row = reinterpret_cast<uchar *>(rowBuffer.data());
    uchar *out = reinterpret_cast<uchar *>(planeRow.data());
    bool cancelled = false;
    bool failed = false;
    int lockedRow = -1;
    for (int y = 0; y < height; ++y) {
        if (progress) {
            progress->setValue(y);
            if (progress->isCanceled()) {
                cancelled = true;
                break;
            }
        }
        if ((y & 511) == 0) {
            image->lockRowTiles(y);
            lockedRow = y;
        }
        for (int x = 0; x < width; x += 512)
            std::memcpy(row + qint64(x) * 4 * depth, image->pixelPointer(x, y, false),
                        size_t(qMin(512, width - x)) * 4 * depth);
        // The band's last row is already copied, so its tiles can go before that row is written.
        if ((y & 511) == 511) {
            image->releaseRowTiles(y);
            image->trimTileCache();
            lockedRow = -1;
        }
        // Transparent areas become black: the file has no alpha.
        image->premultiplyRow(row, width);
        for (int c = 0; c < 3 && !failed; ++c) {
            if (depth == 1)
                extractChannel(row, width, c, out);
            else if (depth == 2)
                extractChannel(reinterpret_cast<const quint16 *>(row), width, c, out);
            else
                extractChannel(reinterpret_cast<const float *>(row), width, c, out);
            // The three planes grow side by side, which avoids going over the image three times
            // but needs a device that can seek. With 50 x 100 pixels of 8 bits, row 0 of channel 1
            // goes to dataStart + 5000 while most of plane 0 is still to come.
            const qint64 offset = dataStart + (qint64(y) + qint64(c) * height) * planeRowBytes;
            failed = !device->seek(offset) || device->write(planeRow) != planeRowBytes;
        }
        if (failed)
            break;
    }
    // Reached with tiles still locked when the last band is shorter than 512 rows or the loop was
    // left early.
    if (lockedRow >= 0) {
        image->releaseRowTiles(lockedRow);
        image->trimTileCache();
    }
    if (failed)
        return fail(writeFailedText());
    // A cancelled write counts as failed: its planes are incomplete.
    if (cancelled)
        return fail(FhCodecTexts::writeCancelled());
    return true;
}
