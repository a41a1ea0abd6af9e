#include "jsgzip.h"

#include "skinziparchive.h"

#include <limits>

static bool hasGzipMagic(const QByteArray &bytes)
{
    return bytes.size() >= 2 && uchar(bytes.at(0)) == 0x1f && uchar(bytes.at(1)) == 0x8b;
}

QByteArray gzipCompress(const QByteArray &bytes)
{
    if (hasGzipMagic(bytes))
        return bytes;
    // qCompress writes a 4-byte length, the zlib header (2 bytes), the raw
    // DEFLATE data and the Adler-32 checksum (4 bytes).
    const QByteArray zlibData = qCompress(bytes, 9);
    const QByteArray deflate = zlibData.mid(6, zlibData.size() - 10);
    static const char header[10] = {'\x1f', '\x8b', 8, 0, 0, 0, 0, 0, 2, 0};
    QByteArray out(header, sizeof header);
    out += deflate;
    out += zipUInt32Le(zipCrc32(bytes));
    out += zipUInt32Le(uint32_t(bytes.size()));
    return out;
}

QByteArray gzipDecompress(const QByteArray &bytes)
{
    if (!hasGzipMagic(bytes))
        return bytes;
    // Header and trailer alone take 18 bytes.
    if (bytes.size() < 18)
        return {};
    const auto *end = reinterpret_cast<const uchar *>(bytes.constData() + bytes.size() - 4);
    const quint64 declared = quint64(end[0]) | quint64(end[1]) << 8 | quint64(end[2]) << 16 | quint64(end[3]) << 24;
    // DEFLATE cannot expand data by more than about 1032 to 1: a larger
    // declared length is a damaged trailer, not a reason to allocate it.
    const qsizetype compressed = bytes.size() - 18;
    if (declared > quint64(compressed) * 1032 + 1032 || declared > quint64(std::numeric_limits<int>::max()))
        return {};
    // Stops at the end of the last block (the trailer is never read), when
    // the buffer is full, or at damage; what was decoded stays.
    return zipInflateRaw(bytes.constData() + 10, uint32_t(bytes.size() - 10), uint32_t(declared));
}
