#include "fhtiffframefit.h"

#include "fhimagereaderwriterpsb.h"
#include "fhtiffblockdecoder.h"
#include "fhtiffdirectory.h"
#include "fhtiffsource.h"

#include <QByteArray>
#include <QtEndian>
#include <cstring>
#include <tiffio.h>

namespace {

// Compressed blocks up to this size are decoded once more for the check.
constexpr qint64 maxCheckedBlockBytes = qint64(32) << 20;

// Bytes one row of a block holds: rows start on a byte.
qint64 blockRowBytes(const FhTiffDirectory &d, qint64 pixels)
{
    const qint64 samples = d.planar == PLANARCONFIG_SEPARATE ? 1 : d.samplesPerPixel;
    return (pixels * samples * d.bitsPerSample + 7) / 8;
}

// Decoded bytes of a block, up to capacity; -1 when damaged or not decoded here.
qint64 decodedLength(FhTiffSource &file, const FhTiffDirectory &d, size_t index, qint64 capacity)
{
    QByteArray raw;
    if (!file.readRawBytes(d.offsets[index], d.byteCounts[index], &raw))
        return -1;
    QByteArray out(qsizetype(capacity), Qt::Uninitialized);
    const auto *in = reinterpret_cast<const uchar *>(raw.constData());
    auto *to = reinterpret_cast<uchar *>(out.data());
    const qint64 count = qint64(d.byteCounts[index]);
    switch (d.compression) {
    case COMPRESSION_LZW:
        // Old-style LZW (least significant bit first) is the library's.
        if (count >= 2 && in[0] == 0 && (in[1] & 1))
            return -1;
        return tiffLzwDecode(in, count, to, capacity);
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return tiffInflate(in, count, to, capacity);
    case COMPRESSION_PACKBITS: return unpackBits(in, count, to, capacity);
    default: return -1;
    }
}

} // namespace

bool FhTiffFrameFit::storedEntry(FhTiffSource &file, quint16 tag, quint64 *count, quint64 *value)
{
    tiff *handle = file.handle();
    if (!handle)
        return false;
    const bool big = TIFFIsBigTIFF(handle);
    const bool swapped = TIFFIsByteSwapped(handle);
    const auto number = [swapped](const char *p, int bytes) -> quint64 {
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i) {
            const int at = swapped ? i : bytes - 1 - i;
            v = (v << 8) | uchar(p[at]);
        }
        return v;
    };
    const quint64 at = TIFFCurrentDirOffset(handle);
    QByteArray head;
    if (!file.readRawBytes(at, big ? 8 : 2, &head))
        return false;
    const quint64 entries = number(head.constData(), big ? 8 : 2);
    const quint64 entryBytes = big ? 20 : 12;
    // More entries than tags exist is no directory this reader judges.
    if (entries == 0 || entries > 4096)
        return false;
    QByteArray list;
    if (!file.readRawBytes(at + (big ? 8 : 2), entries * entryBytes, &list))
        return false;
    for (quint64 i = 0; i < entries; ++i) {
        const char *e = list.constData() + i * entryBytes;
        if (number(e, 2) != tag)
            continue;
        const quint64 type = number(e + 2, 2);
        *count = number(e + 4, big ? 8 : 4);
        const char *field = e + (big ? 12 : 8);
        // A single value stands in the entry itself.
        *value = type == TIFF_SHORT ? number(field, 2)
                 : type == TIFF_LONG || type == TIFF_IFD ? number(field, 4)
                 : type == TIFF_LONG8 || type == TIFF_IFD8 ? (big ? number(field, 8) : 0)
                                                           : 0;
        return true;
    }
    return false;
}

bool FhTiffFrameFit::fills(FhTiffSource &file, const FhTiffDirectory &d)
{
    const bool tiled = d.tileWidth > 0;
    const size_t blocks = d.offsets.size();
    if (blocks == 0 || d.byteCounts.size() != blocks || d.bitsPerSample <= 0)
        return true;
    // The library fills a shorter offsets entry up to the frame's count with
    // zeros (blocks never written) and reads a longer one only in part.
    quint64 stored = 0, value = 0;
    const bool known = storedEntry(file, tiled ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS, &stored, &value);
    const qint64 frameRowBytes = blockRowBytes(d, d.width);
    if (known && stored == 1 && !tiled && d.compression == COMPRESSION_NONE && d.planar != PLANARCONFIG_SEPARATE) {
        // One uncompressed strip, which the library may have cut into
        // strips of its own, and of which it puts the frame's size in place
        // of a byte count too small for it: judged by the count stored.
        quint64 bytes = 0;
        if (storedEntry(file, TIFFTAG_STRIPBYTECOUNTS, &stored, &bytes) && stored == 1)
            return bytes == 0 || qint64(bytes) == qint64(d.height) * frameRowBytes;
        return true;
    }
    if (known && stored != blocks)
        return false;

    const qint64 rowsPerBlock = tiled ? qint64(d.tileLength) : qMin<qint64>(d.rowsPerStrip, d.height);
    if (rowsPerBlock <= 0)
        return true;
    const qint64 rowBytes = tiled ? blockRowBytes(d, d.tileWidth) : frameRowBytes;
    const qint64 blocksDown = (d.height + rowsPerBlock - 1) / rowsPerBlock;
    // Rows the frame asks of block i: a tile is whole; the last strip of a
    // plane holds what is left of the length.
    auto neededBytes = [&](size_t i) {
        if (tiled)
            return rowsPerBlock * rowBytes;
        const qint64 down = qint64(i) % blocksDown;
        return qMin(rowsPerBlock, qint64(d.height) - down * rowsPerBlock) * rowBytes;
    };

    if (d.compression == COMPRESSION_NONE) {
        for (size_t i = 0; i < blocks; ++i) {
            // A block of no bytes was never written (a sparse file): it reads as zeros.
            if (d.byteCounts[i] != 0 && qint64(d.byteCounts[i]) != neededBytes(i))
                return false;
        }
        return true;
    }
    // A compressed block decodes to the frame's bytes exactly: a column more
    // or fewer shows in every block, a row in the last.
    for (const size_t i : {size_t(0), blocks - 1}) {
        const qint64 needed = neededBytes(i);
        if (d.byteCounts[i] == 0 || needed > maxCheckedBlockBytes)
            continue;
        // Room for the data of another width or length beyond the frame,
        // and for an LZW string running on past it.
        const qint64 produced = decodedLength(file, d, i, 2 * needed + rowBytes + 4096);
        if (produced >= 0 && produced != needed)
            return false;
        if (blocks == 1)
            break;
    }
    return true;
}
