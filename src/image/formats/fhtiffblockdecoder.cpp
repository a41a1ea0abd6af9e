/*
 * Turns one compressed or raw TIFF block into host-order samples. decode picks between two paths.
 * For the compressions handled here it reads raw bytes, unpacks them, swaps the byte order and
 * undoes the predictor, in that order; otherwise it lets libtiff do all of this under the source's
 * mutex. Both paths then share the conversion of 32-bit integers to floats. Failures in decode are
 * reported to the shared error object, while the two free decoders only return -1 or a byte count.
 */
#include "fhtiffblockdecoder.h"

#include "fhfirsterror.h"
#include "fhimagereaderwriterpsb.h"
#include "fhimagereaderwritertiff.h"
#include "fhtiffsource.h"

#include <cstring>
#include <tiffio.h>
#include <zlib.h>

namespace {

// Each sample was stored as the difference from the same channel one pixel to the left, so a
// running sum restores it. The first pixel of a row is stored as is, hence the start at samples.
// Sums wrap in T: for 8 bits, 250 followed by a difference of 10 gives 4.
template<typename T>
void undoPredictor(uchar *data, qint64 rows, qint64 rowPixels, int samples)
{
    T *p = reinterpret_cast<T *>(data);
    const qint64 rowValues = rowPixels * samples;
    for (qint64 r = 0; r < rows; ++r, p += rowValues)
        for (qint64 i = samples; i < rowValues; ++i)
            p[i] = T(p[i] + p[i - samples]);
}

// The floating-point predictor is not covered here, so such blocks take the library path whatever
// their compression.
bool ownDecoder(int compression, int predictor)
{
    return (compression == COMPRESSION_NONE || compression == COMPRESSION_LZW
            || compression == COMPRESSION_ADOBE_DEFLATE || compression == COMPRESSION_PACKBITS)
           && (predictor == PREDICTOR_NONE || predictor == PREDICTOR_HORIZONTAL);
}

} // namespace

FhTiffBlockDecoder::FhTiffBlockDecoder(FhTiffSource &file, FhFirstError &error)
    : m_file(file)
    , m_error(error)
{
}

void FhTiffBlockDecoder::swapSamples(uchar *data, qint64 bytes, int bytesPerSample)
{
    if (bytesPerSample == 2) {
        auto *p = reinterpret_cast<quint16 *>(data);
        for (qint64 i = 0, n = bytes / 2; i < n; ++i)
            p[i] = quint16((p[i] >> 8) | (p[i] << 8));
    } else if (bytesPerSample == 4) {
        auto *p = reinterpret_cast<quint32 *>(data);
        for (qint64 i = 0, n = bytes / 4; i < n; ++i)
            p[i] = __builtin_bswap32(p[i]);
    }
}

// Maps 0 to 0.0 and 4294967295 to 1.0. The division is done in double because a float cannot hold
// every 32-bit integer.
void FhTiffBlockDecoder::unsignedToFloat(uchar *data, qint64 bytes)
{
    for (qint64 i = 0, n = bytes / 4; i < n; ++i) {
        quint32 v;
        std::memcpy(&v, data + i * 4, 4);
        const float f = float(double(v) / 4294967295.0);
        std::memcpy(data + i * 4, &f, 4);
    }
}

qint64 tiffLzwDecode(const uchar *input, qint64 inputSize, uchar *output, qint64 outputSize)
{
    // A string is stored as its last byte plus the code of the string before it; prefix -1 ends
    // the chain. Keeping the length lets the decoder write a string back to front without a stack,
    // and first gives the byte needed for the next entry.
    struct Entry
    {
        qint16 prefix;
        quint16 length;
        uchar first;
        uchar value;
    };
    static constexpr int clearCode = 256;
    static constexpr int endCode = 257;
    static constexpr int firstFree = 258;
    Entry table[4096];
    for (int i = 0; i < 256; ++i)
        table[i] = {-1, 1, uchar(i), uchar(i)};

    int bits = 9;
    int next = firstFree;
    int previous = -1;
    quint32 bitBuffer = 0;
    int bitCount = 0;
    qint64 in = 0;
    qint64 out = 0;
    for (;;) {
        while (bitCount < bits) {
            // Input that ends without an end code is no error here; the caller compares the byte
            // count with what it needs.
            if (in >= inputSize)
                return out;
            bitBuffer = (bitBuffer << 8) | input[in++];
            bitCount += 8;
        }
        // The newest bits sit at the low end of the buffer, so the next code is the top part of
        // the unread bitCount bits. Older bits above it are masked off.
        const int code = int((bitBuffer >> (bitCount - bits)) & ((1u << bits) - 1));
        bitCount -= bits;
        if (code == endCode)
            return out;
        if (code == clearCode) {
            bits = 9;
            next = firstFree;
            previous = -1;
            continue;
        }
        // A code may be at most the entry about to be made, and the first code after a clear must
        // be a plain byte.
        if (code > next || (previous < 0 && code >= 256))
            return -1;
        if (out == outputSize)
            return out; // full: the rest is not needed
        if (previous >= 0) {
            // When code equals next, the string is the previous one plus its own first byte. The
            // entry is added before it is read below, so that case needs no other handling: after
            // "a", code 258 yields "aa".
            const uchar first = code < next ? table[code].first : table[previous].first;
            if (next < 4096) {
                table[next] = {qint16(previous), quint16(table[previous].length + 1), table[previous].first, first};
                ++next;
            }
        }
        const int length = table[code].length;
        if (out + length > outputSize)
            return -1;
        // Following the prefixes gives the bytes from last to first, so the pointer starts at the
        // string's end.
        uchar *p = output + out + length - 1;
        for (int c = code; c >= 0; c = table[c].prefix)
            *p-- = table[c].value;
        out += length;
        previous = code;
        // The width grows one code early: once next reaches 511, codes are read with 10 bits, not
        // only at 512.
        if (next + 1 >= (1 << bits)) {
            if (bits < 12) {
                ++bits;
            } else {
                bits = 9;
                next = firstFree;
                previous = -1;
            }
        }
    }
}

qint64 tiffInflate(const uchar *input, qint64 inputSize, uchar *output, qint64 outputSize)
{
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    if (inflateInit(&stream) != Z_OK)
        return -1;
    stream.next_in = const_cast<Bytef *>(input);
    stream.next_out = output;
    qint64 inLeft = inputSize;
    qint64 outLeft = outputSize;
    int result = Z_OK;
    // zlib counts in 32 bits: feed very large blocks in pieces.
    while (result == Z_OK) {
        const uInt inChunk = uInt(qMin<qint64>(inLeft, 1 << 30));
        const uInt outChunk = uInt(qMin<qint64>(outLeft, 1 << 30));
        stream.avail_in = inChunk;
        stream.avail_out = outChunk;
        result = inflate(&stream, Z_NO_FLUSH);
        // inflate lowers avail_in and avail_out by what it used, so the differences are the bytes
        // of this pass.
        inLeft -= inChunk - stream.avail_in;
        outLeft -= outChunk - stream.avail_out;
        // Stops when the output is full, or when the input has run out with output room to spare,
        // which means a truncated stream. The bytes produced so far still count.
        if (result == Z_OK && (outLeft == 0 || (inLeft == 0 && stream.avail_in == 0 && stream.avail_out > 0)))
            break;
        if (result == Z_BUF_ERROR)
            break;
    }
    inflateEnd(&stream);
    if (result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == Z_NEED_DICT || result == Z_STREAM_ERROR)
        return -1;
    return outputSize - outLeft;
}

bool FhTiffBlockDecoder::decode(const FhTiffDirectory &d, int directoryIndex, bool tile, int index, qint64 needed,
                                qint64 capacity, int rowPixels, QByteArray *work, QByteArray *decoded)
{
    // An index past the offsets also covers a directory whose block tables could not be read, as
    // those vectors are then empty.
    if (index < 0 || size_t(index) >= d.offsets.size() || needed > capacity) {
        m_error.report(FhImageReaderWriterTiff::damagedDataText());
        return false;
    }
    if (decoded->size() < capacity)
        decoded->resize(qsizetype(capacity));
    uchar *out = reinterpret_cast<uchar *>(decoded->data());
    const quint64 offset = d.offsets[size_t(index)];
    const quint64 count = d.byteCounts[size_t(index)];
    const int bytesPerSample = d.bytesPerSample();
    bool own = ownDecoder(d.compression, d.predictor);
    if (own && count == 0) {
        // A block that was never written (sparse file) reads as zeros.
        std::memset(out, 0, size_t(needed));
        return true;
    }
    if (own) {
        qint64 produced = -1;
        if (d.compression == COMPRESSION_NONE) {
            // An uncompressed block may be stored longer than the buffer, so the read is cut to
            // capacity.
            const quint64 length = qMin<quint64>(count, quint64(capacity));
            if (!m_file.readRawBytes(offset, length, decoded)) {
                m_error.report(FhImageReaderWriterTiff::damagedDataText());
                return false;
            }
            // The array itself was handed to the read, so the pointer taken earlier may no longer
            // match its storage.
            out = reinterpret_cast<uchar *>(decoded->data());
            produced = qint64(length);
        } else {
            if (!m_file.readRawBytes(offset, count, work)) {
                m_error.report(FhImageReaderWriterTiff::damagedDataText());
                return false;
            }
            const uchar *in = reinterpret_cast<const uchar *>(work->constData());
            if (d.compression == COMPRESSION_LZW) {
                // Old-style LZW (codes least significant bit first) is left to the library.
                if (count >= 2 && in[0] == 0 && (in[1] & 1))
                    own = false;
                else
                    produced = tiffLzwDecode(in, qint64(count), out, capacity);
            } else if (d.compression == COMPRESSION_ADOBE_DEFLATE) {
                produced = tiffInflate(in, qint64(count), out, capacity);
            } else {
                produced = unpackBits(in, qint64(count), out, capacity);
            }
        }
        // A block may give more than needed, for example padding rows, but never less; -1 from a
        // decoder fails here too.
        if (own && produced < needed) {
            m_error.report(FhImageReaderWriterTiff::damagedDataText());
            return false;
        }
    }
    if (own) {
        // The byte order must be right before the predictor is undone, since its sums carry from
        // one byte of a sample to the next.
        if (m_file.byteSwapped() && bytesPerSample > 1)
            swapSamples(out, needed, bytesPerSample);
        if (d.predictor == PREDICTOR_HORIZONTAL && rowPixels > 0) {
            const qint64 rowBytes = qint64(rowPixels) * d.samplesPerPixel * bytesPerSample;
            // Only whole rows are summed: 8-bit RGB with rowPixels 100 has 300-byte rows, so 3000
            // needed bytes make 10 rows.
            const qint64 rows = needed / rowBytes;
            if (bytesPerSample == 1)
                undoPredictor<quint8>(out, rows, rowPixels, d.samplesPerPixel);
            else if (bytesPerSample == 2)
                undoPredictor<quint16>(out, rows, rowPixels, d.samplesPerPixel);
            else
                undoPredictor<quint32>(out, rows, rowPixels, d.samplesPerPixel);
        }
    } else {
        // The handle has one current directory, so choosing it and reading the block must happen
        // under the same lock. libtiff swaps bytes and undoes the predictor itself, so neither
        // step is repeated.
        QMutexLocker locker(&m_file.mutex());
        if (!m_file.handle() || !m_file.setDirectory(directoryIndex)) {
            m_error.report(FhImageReaderWriterTiff::damagedDataText());
            return false;
        }
        const tmsize_t n = tile ? TIFFReadEncodedTile(m_file.handle(), uint32_t(index), out, tmsize_t(capacity))
                                : TIFFReadEncodedStrip(m_file.handle(), uint32_t(index), out, tmsize_t(capacity));
        // The library returns -1 on failure, which this test catches along with short blocks.
        if (n < tmsize_t(needed)) {
            m_error.report(FhImageReaderWriterTiff::damagedDataText());
            return false;
        }
    }
    if (d.bitsPerSample == 32 && d.sampleFormat != SAMPLEFORMAT_IEEEFP)
        unsignedToFloat(out, needed);
    return true;
}
