#include "skinziparchive.h"

#include "fhinputfile.h"
#include "fhsavefile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryFile>

#include <zlib.h>

namespace {

constexpr uint32_t LocalHeaderSignature = 0x04034b50;
constexpr uint32_t CentralHeaderSignature = 0x02014b50;
constexpr uint32_t EndRecordSignature = 0x06054b50;
constexpr uint32_t Zip64EndRecordSignature = 0x06064b50;
constexpr uint32_t Zip64LocatorSignature = 0x07064b50;
constexpr uint32_t DescriptorSignature = 0x08074b50;
constexpr uint16_t Zip64ExtraId = 0x0001;
constexpr uint32_t Zip64Marker = 0xffffffffu;
constexpr uint16_t FlagDataDescriptor = 1u << 3;
constexpr uint16_t FlagUtf8Name = 1u << 11;
constexpr qint64 WriteChunk = 1048576;

void putUInt16(QByteArray &out, uint16_t v)
{
    out.append(char(v & 0xff)).append(char(v >> 8));
}

void putUInt32(QByteArray &out, uint32_t v)
{
    out.append(zipUInt32Le(v));
}

// The fields the local header and its central directory record share, from
// the version needed to extract up to the name length.
void putEntryFields(QByteArray &out, const SkinZipEntry &entry, uint16_t needed, uint16_t flags, int nameSize)
{
    putUInt16(out, needed);
    putUInt16(out, flags);
    putUInt16(out, entry.method);
    putUInt16(out, entry.dosTime);
    putUInt16(out, entry.dosDate);
    putUInt32(out, entry.crc32);
    putUInt32(out, entry.compressedSize);
    putUInt32(out, entry.uncompressedSize);
    putUInt16(out, uint16_t(nameSize));
}

bool isAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() > 0x7f)
            return false;
    }
    return true;
}

uint16_t u16At(const QByteArray &b, qint64 at)
{
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

uint32_t u32At(const QByteArray &b, qint64 at)
{
    return uint32_t(u16At(b, at)) | uint32_t(u16At(b, at + 2)) << 16;
}

uint64_t u64At(const QByteArray &b, qint64 at)
{
    return uint64_t(u32At(b, at)) | uint64_t(u32At(b, at + 4)) << 32;
}

// The ZIP64 extra field of a header: each size or offset that reads
// 0xffffffff in the header is there as 8 bytes, in this order. A local
// header holds both sizes whenever it holds the field.
bool readZip64Extra(const QByteArray &extra, bool local, uint64_t &uncompressed, uint64_t &compressed,
                    uint64_t *offset = nullptr)
{
    for (qint64 at = 0; at + 4 <= extra.size();) {
        const uint16_t id = u16At(extra, at);
        const uint16_t size = u16At(extra, at + 2);
        at += 4;
        if (at + size > extra.size())
            return false;
        if (id == Zip64ExtraId) {
            qint64 field = at;
            const qint64 end = at + size;
            const bool both = local && size >= 16;
            if ((both || uncompressed == Zip64Marker) && field + 8 <= end) {
                uncompressed = u64At(extra, field);
                field += 8;
            }
            if ((both || compressed == Zip64Marker) && field + 8 <= end) {
                compressed = u64At(extra, field);
                field += 8;
            }
            if (offset && *offset == Zip64Marker && field + 8 <= end)
                *offset = u64At(extra, field);
            return true;
        }
        at += size;
    }
    return false;
}

SkinZipArchive::Clock entryClock = nullptr;

// Exact, so a refusal one byte past a cap reads as past it.
QString sizeText(uint64_t bytes)
{
    return QCoreApplication::translate("SkinZipArchive", "%1 bytes").arg(QLocale().toString(qulonglong(bytes)));
}

// The sentences of the reader and of the writer for the same cap, so a
// writer's refusal names the limit its reader would have named.
QString entryTooLarge(const QString &name, uint64_t size, uint64_t cap)
{
    return QCoreApplication::translate("SkinZipArchive", "'%1' would inflate to %2, more than the %3 one entry of a skin may hold")
        .arg(name, sizeText(size), sizeText(cap));
}

QString totalTooLarge(uint64_t size, uint64_t cap)
{
    return QCoreApplication::translate("SkinZipArchive", "the archive would inflate to %1, more than the %2 a skin may hold")
        .arg(sizeText(size), sizeText(cap));
}

QString archiveTooLarge(qint64 size, qint64 cap)
{
    return QCoreApplication::translate("SkinZipArchive", "the archive would be %1, more than the %2 a skin file may be")
        .arg(sizeText(uint64_t(size)), sizeText(uint64_t(cap)));
}

} // namespace

SkinZipArchive::Limits SkinZipArchive::skinLimits()
{
    static_assert(LargestSkinElements * LargestElementXml <= MaxEntrySize,
                  "the largest skin's document must fit one entry");
    Limits limits;
    limits.entryBytes = MaxEntrySize;
    limits.inflatedBytes = MaxEntrySize + LargestDeflatedMedia;
    limits.archiveBytes = FhInputFile::sizeCap(FhInputFile::Kind::Skin);
    return limits;
}

void SkinZipArchive::setClock(Clock clock)
{
    entryClock = clock;
}

QString SkinZipArchive::safeFilePath(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || !isSafeEntryName(name))
        return QString();
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString relative = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + relative);
    // Also catches what the name check cannot see, such as a folder "." or
    // names that clean to the folder itself.
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    if (!path.startsWith(prefix) || path.size() <= prefix.size())
        return QString();
    return path;
}

SkinZipArchive::SkinZipArchive() = default;

SkinZipArchive::~SkinZipArchive()
{
    qDeleteAll(entries);
}

uint32_t SkinZipArchive::crc32(const QByteArray &bytes) const
{
    // The ZIP checksum, computed by zlib several bytes at a time: a byte at a
    // time it took as long as inflating the entry.
    return uint32_t(crc32_z(0, reinterpret_cast<const Bytef *>(bytes.constData()), size_t(bytes.size())));
}

void SkinZipArchive::addFile(const QByteArray &data, const QString &name)
{
    const QString path = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'));
    QString folder;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        folder += parts[i] + QLatin1Char('/');
        if (indexOf(folder) < 0) {
            auto *dir = new SkinZipEntry;
            dir->name = folder;
            entries.append(dir);
        }
    }
    auto *entry = new SkinZipEntry;
    entry->name = path;
    entry->data = data;
    entries.append(entry);
}

int SkinZipArchive::indexOf(const QString &name) const
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i]->name == name)
            return int(i);
    }
    return -1;
}

QByteArray SkinZipArchive::data(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? QByteArray() : entries[i]->bytes();
}

QByteArray SkinZipEntry::bytes() const
{
    if (!spilled)
        return data;
    // Read back whole only by whoever asks for this entry.
    QFile kept(spilled->fileName());
    return kept.open(QIODevice::ReadOnly) ? kept.readAll() : QByteArray();
}

bool SkinZipArchive::isSafeEntryName(const QString &name)
{
    const QString path = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char(':')))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

uint32_t SkinZipArchive::readUInt32()
{
    if (!has(4)) {
        cursor = int32_t(buffer.size());
        return 0;
    }
    const auto *p = reinterpret_cast<const uint8_t *>(buffer.constData() + cursor);
    cursor += 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t SkinZipArchive::readUInt16()
{
    if (!has(2)) {
        cursor = int32_t(buffer.size());
        return 0;
    }
    const auto *p = reinterpret_cast<const uint8_t *>(buffer.constData() + cursor);
    cursor += 2;
    return uint16_t(p[0] | p[1] << 8);
}

int SkinZipArchive::read(const QString &path)
{
    m_readError = FhInputFile::refusal(path);
    if (!m_readError.isEmpty())
        return OpenFailed;
    // The skin's cap keeps the read position within a signed 32-bit number.
    QByteArray bytes;
    if (!FhInputFile::read(path, FhInputFile::Kind::Skin, &bytes, &m_readError)) {
        // A missing file keeps the caller's own words.
        if (!QFileInfo::exists(path))
            m_readError.clear();
        return OpenFailed;
    }
    return readData(bytes);
}

int SkinZipArchive::readData(const QByteArray &bytes)
{
    m_readError.clear();
    if (bytes.size() > INT32_MAX || bytes.size() > m_limits.archiveBytes) {
        m_readError = archiveTooLarge(bytes.size(), m_limits.archiveBytes);
        return OpenFailed;
    }
    buffer = bytes;
    cursor = 0;
    m_readResult = Ok;
    m_reachedDirectory = false;
    readDirectory();
    // What the entries declare is summed before anything is inflated: an
    // archive past the total is refused at once, not once a gigabyte of it
    // was made.
    uint64_t declared = 0;
    while (has(4) && readEntry(declared, Pass::Measure)) {
    }
    if (declared > m_limits.inflatedBytes) {
        fail(Refused, totalTooLarge(declared, m_limits.inflatedBytes));
    } else {
        cursor = 0;
        m_reachedDirectory = false;
        uint64_t inflated = 0;
        while (has(4) && readEntry(inflated, Pass::Read)) {
        }
    }
    buffer.clear();
    directory.clear();
    cursor = 0;
    return m_readResult;
}

// Keeps the first failure: it is the one a user can act on.
void SkinZipArchive::fail(int result, const QString &text)
{
    if (m_readResult != Ok)
        return;
    m_readResult = result;
    m_readError = text;
}

void SkinZipArchive::readDirectory()
{
    directory.clear();
    const qint64 size = buffer.size();
    // The end record is the last thing in the file but for its comment.
    for (qint64 at = size - 22; at >= 0 && at >= size - 22 - 0xffff; --at) {
        if (u32At(buffer, at) != EndRecordSignature || at + 22 + u16At(buffer, at + 20) > size)
            continue;
        uint64_t offset = u32At(buffer, at + 16);
        const qint64 locator = at - 20;
        if (offset == Zip64Marker && locator >= 0 && u32At(buffer, locator) == Zip64LocatorSignature) {
            const uint64_t record = u64At(buffer, locator + 8);
            if (record <= uint64_t(size - 56) && u32At(buffer, qint64(record)) == Zip64EndRecordSignature)
                offset = u64At(buffer, qint64(record) + 48);
        }
        // Some writers of streams mark the offset without a ZIP64 record:
        // the directory then ends where the end record begins.
        if (offset == Zip64Marker && u32At(buffer, at + 12) != Zip64Marker)
            offset = uint64_t(qMax<qint64>(0, at - qint64(u32At(buffer, at + 12))));
        for (qint64 pos = qint64(qMin<uint64_t>(offset, uint64_t(size)));
             pos + 46 <= size && u32At(buffer, pos) == CentralHeaderSignature;) {
            DirectoryRecord entry;
            entry.crc32 = u32At(buffer, pos + 16);
            entry.compressedSize = u32At(buffer, pos + 20);
            entry.uncompressedSize = u32At(buffer, pos + 24);
            const qint64 nameLength = u16At(buffer, pos + 28);
            const qint64 extraLength = u16At(buffer, pos + 30);
            const qint64 commentLength = u16At(buffer, pos + 32);
            uint64_t localOffset = u32At(buffer, pos + 42);
            readZip64Extra(buffer.mid(pos + 46 + nameLength, extraLength), false, entry.uncompressedSize,
                           entry.compressedSize, &localOffset);
            directory.insert(localOffset, entry);
            pos += 46 + nameLength + extraLength + commentLength;
        }
        return;
    }
}

// Steps over the data descriptor after a streamed entry: an optional
// signature, the CRC and both sizes, of 8 bytes each for a ZIP64 entry. A
// writer that got the width wrong is followed where the next record is.
void SkinZipArchive::skipDescriptor(bool zip64)
{
    if (has(4) && u32At(buffer, cursor) == DescriptorSignature)
        cursor += 4;
    const auto recordAt = [this](qint64 at) {
        if (at == buffer.size())
            return true;
        if (at + 4 > buffer.size())
            return false;
        const uint32_t signature = u32At(buffer, at);
        return signature == LocalHeaderSignature || signature == CentralHeaderSignature
            || signature == EndRecordSignature || signature == Zip64EndRecordSignature;
    };
    const int wide = 4 + 16, narrow = 4 + 8;
    const int first = zip64 ? wide : narrow, second = zip64 ? narrow : wide;
    if (recordAt(qint64(cursor) + first))
        cursor += first;
    else if (recordAt(qint64(cursor) + second))
        cursor += second;
}

// Reads the record at the cursor; false when reading ends. Measuring, the
// deflated entries' sizes are summed and nothing is made or said.
bool SkinZipArchive::readEntry(uint64_t &inflatedTotal, Pass pass)
{
    const bool measure = pass == Pass::Measure;
    const uint64_t start = uint64_t(cursor);
    const uint32_t signature = readUInt32();
    if (signature == CentralHeaderSignature || signature == EndRecordSignature) {
        m_reachedDirectory = true;
        return false;
    }
    if (signature != LocalHeaderSignature) {
        if (!measure)
            qDebug().nospace() << "Zip - Unknown ID: " << signature;
        return false;
    }
    if (!has(26)) {
        if (!measure) {
            qDebug() << "ZIP: Truncated header!";
            fail(Damaged, QStringLiteral("the archive is cut off in an entry header"));
        }
        return false;
    }
    SkinZipEntry entry;
    readUInt16(); // version needed
    const uint16_t flags = readUInt16();
    entry.method = readUInt16();
    entry.dosTime = readUInt16();
    entry.dosDate = readUInt16();
    entry.crc32 = readUInt32();
    uint64_t compressedSize = readUInt32();
    uint64_t uncompressedSize = readUInt32();
    const uint16_t nameLength = readUInt16();
    const uint16_t extraLength = readUInt16();
    const auto cutOff = [&] {
        if (measure)
            return false;
        qDebug() << "ZIP: Entry reaches beyond the end of the file!";
        const QString name = QString::fromUtf8(buffer.mid(cursor, qMin<qint64>(nameLength, buffer.size() - cursor)));
        fail(Damaged, QStringLiteral("'%1': the archive is cut off").arg(name));
        return false;
    };
    if (!has(qint64(nameLength) + extraLength))
        return cutOff();
    // Sizes past 4 GiB (or a writer that always marks them so) are in the
    // ZIP64 field; an entry written as a stream has its sizes and CRC after
    // its data and in the directory, which is where they are taken from.
    const QByteArray extra = buffer.mid(cursor + nameLength, extraLength);
    const bool zip64 = readZip64Extra(extra, true, uncompressedSize, compressedSize);
    const auto record = (flags & FlagDataDescriptor) ? directory.constFind(start) : directory.constEnd();
    const bool described = record != directory.constEnd();
    if (described) {
        entry.crc32 = record->crc32;
        compressedSize = record->compressedSize;
        uncompressedSize = record->uncompressedSize;
    }
    if (compressedSize > uint64_t(INT32_MAX) || !has(qint64(nameLength) + extraLength + qint64(compressedSize)))
        return cutOff();
    entry.compressedSize = uint32_t(compressedSize);
    const QByteArray nameBytes = buffer.mid(cursor, nameLength);
    entry.name = QString::fromUtf8(nameBytes);
    cursor += nameLength + extraLength;
    const char *stored = buffer.constData() + cursor;
    cursor += int32_t(entry.compressedSize);
    if (described)
        skipDescriptor(zip64);

    if (entry.method == 8) {
        const uint64_t justified = uint64_t(entry.compressedSize) * MaxDeflateRatio + 64;
        const bool refused = uncompressedSize > m_limits.entryBytes || uncompressedSize > justified;
        if (measure) {
            // A refused entry is never inflated: it is not charged.
            if (!refused)
                inflatedTotal += uncompressedSize;
            return true;
        }
        if (refused) {
            // A warning, not a debug text: such headers are crafted, not damaged.
            qWarning().noquote() << nameBytes + " - ZIP entry larger than its data allows, skipped!";
            fail(Refused, uncompressedSize > justified
                              ? QStringLiteral("'%1': larger than its data allows (%2 bytes claimed)")
                                    .arg(entry.name)
                                    .arg(uncompressedSize)
                              : entryTooLarge(entry.name, uncompressedSize, m_limits.entryBytes));
            return true;
        }
        entry.uncompressedSize = uint32_t(uncompressedSize);
        inflatedTotal += entry.uncompressedSize;
    } else if (measure) {
        return true;
    }

    uint32_t crc = 0;
    if (entry.method == 0) {
        entry.uncompressedSize = entry.compressedSize;
        entry.data = QByteArray(stored, entry.compressedSize);
        crc = crc32(entry.data);
    } else if (entry.method == 8) {
        if (entry.uncompressedSize > SpillBytes) {
            // Made on disk a block at a time, never whole in memory.
            entry.spilled = zipInflateRawToFile(stored, entry.compressedSize, entry.uncompressedSize, &crc);
            if (!entry.spilled) {
                fail(Damaged, QStringLiteral("'%1': no room for it in the temporary folder").arg(entry.name));
                return true;
            }
        } else {
            entry.data = zipInflateRaw(stored, entry.compressedSize, entry.uncompressedSize);
            crc = crc32(entry.data);
        }
    } else {
        qDebug().noquote() << nameBytes + " - ZIP method not supported!";
        fail(Damaged, QStringLiteral("'%1': compression method %2 is not supported").arg(entry.name).arg(entry.method));
        return true;
    }
    if (crc != entry.crc32) {
        qDebug().noquote() << nameBytes + " - ZIP CRC Error!";
        fail(Damaged, QStringLiteral("'%1': CRC mismatch").arg(entry.name));
        return true;
    }
    entries.append(new SkinZipEntry(std::move(entry)));
    return true;
}

int SkinZipArchive::write(const QString &path)
{
    m_writeError.clear();
    QByteArray out;
    QByteArray directory;
    uint64_t inflatedTotal = 0;
    for (SkinZipEntry *entry : std::as_const(entries)) {
        const QByteArray content = entry->bytes();
        QByteArray stored = content;
        entry->method = 0;
        if (compress) {
            const QByteArray packed = qCompress(content, 9);
            // Strip the length prefix, the zlib header and the Adler-32 trailer.
            if (packed.size() > 6 && packed.size() - 10 < content.size()) {
                entry->method = 8;
                stored = packed.mid(6, packed.size() - 10);
            }
        }
        // What the reader would refuse is not written: the file on disk, if
        // any, stays the last one that can be opened again.
        if (entry->method == 8) {
            const uint64_t size = uint64_t(content.size());
            inflatedTotal += size;
            if (size > m_limits.entryBytes) {
                m_writeError = entryTooLarge(entry->name, size, m_limits.entryBytes);
                return Refused;
            }
            if (inflatedTotal > m_limits.inflatedBytes) {
                m_writeError = totalTooLarge(inflatedTotal, m_limits.inflatedBytes);
                return Refused;
            }
        }
        entry->crc32 = crc32(content);
        entry->compressedSize = uint32_t(stored.size());
        entry->uncompressedSize = uint32_t(content.size());
        const QDateTime now = entryClock ? entryClock() : QDateTime::currentDateTime();
        const QDate d = now.date();
        const QTime t = now.time();
        entry->dosDate = uint16_t((d.year() - 1980) << 9 | d.month() << 5 | d.day());
        entry->dosTime = uint16_t(t.hour() << 11 | t.minute() << 5 | t.second() / 2);
        entry->localHeaderOffset = uint32_t(out.size());

        // Plain ASCII names are written as they are; others as UTF-8, marked
        // so, which is also how the reader decodes every name.
        const QByteArray name = entry->name.toUtf8();
        const uint16_t flags = isAscii(entry->name) ? 0 : FlagUtf8Name;
        const uint16_t needed = entry->method == 8 ? 20 : 10;

        putUInt32(out, LocalHeaderSignature);
        putEntryFields(out, *entry, needed, flags, name.size());
        putUInt16(out, 0);
        out.append(name).append(stored);

        putUInt32(directory, CentralHeaderSignature);
        putUInt16(directory, 20);
        putEntryFields(directory, *entry, needed, flags, name.size());
        putUInt16(directory, 0); // extra field
        putUInt16(directory, 0); // comment
        putUInt16(directory, 0); // disk number
        putUInt16(directory, 0); // internal attributes
        putUInt32(directory, 0); // external attributes
        putUInt32(directory, entry->localHeaderOffset);
        directory.append(name);
    }
    const uint32_t directoryOffset = uint32_t(out.size());
    out.append(directory);
    putUInt32(out, EndRecordSignature);
    putUInt16(out, 0);
    putUInt16(out, 0);
    putUInt16(out, uint16_t(entries.size()));
    putUInt16(out, uint16_t(entries.size()));
    putUInt32(out, uint32_t(directory.size()));
    putUInt32(out, directoryOffset);
    putUInt16(out, 0);
    if (out.size() > m_limits.archiveBytes) {
        m_writeError = archiveTooLarge(out.size(), m_limits.archiveBytes);
        return Refused;
    }

    // Written beside the target and renamed over it at the end: an archive
    // that cannot be completed never replaces the file it was meant for.
    FhSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return OpenFailed;
    qint64 written = 0;
    for (qint64 pos = 0; pos < out.size(); pos += WriteChunk) {
        const qint64 n = file.write(out.constData() + pos, qMin(WriteChunk, out.size() - pos));
        if (n < 0)
            break;
        written += n;
    }
    if (written != out.size())
        file.cancelWriting();
    if (written != out.size() || !file.commit()) {
        qDebug().noquote() << "Error writing file!" << QStringLiteral("(%1/%2)").arg(written).arg(out.size());
        return WriteIncomplete;
    }
    return Ok;
}

uint32_t zipCrc32(const SkinZipArchive &archive, const QByteArray &bytes)
{
    return archive.crc32(bytes);
}

uint32_t zipCrc32(const QByteArray &bytes)
{
    static const SkinZipArchive archive;
    return archive.crc32(bytes);
}

QByteArray zipUInt32Le(uint32_t value)
{
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char((value >> (8 * i)) & 0xff);
    return out;
}

// Raw DEFLATE data into exactly `size` bytes at most; a stream that does not
// decode leaves the rest zero, which the CRC check then rejects.
QByteArray zipInflateRaw(const char *in, uint32_t inSize, uint32_t size)
{
    QByteArray out(qsizetype(size), '\0');
    if (size == 0)
        return out;
    z_stream zs{};
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
        return out;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in));
    zs.avail_in = inSize;
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = size;
    inflate(&zs, Z_FINISH);
    inflateEnd(&zs);
    return out;
}

QSharedPointer<QTemporaryFile> zipInflateRawToFile(const char *in, uint32_t inSize, uint32_t size, uint32_t *crc)
{
    QSharedPointer<QTemporaryFile> file(new QTemporaryFile);
    if (!file->open())
        return {};
    z_stream zs{};
    const bool inflating = inflateInit2(&zs, -MAX_WBITS) == Z_OK;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in));
    zs.avail_in = inSize;
    QByteArray block(qsizetype(qMin<uint32_t>(size, 1u << 20)), '\0');
    uLong sum = crc32_z(0, nullptr, 0);
    bool ended = !inflating;
    for (uint32_t made = 0; made < size;) {
        const uint32_t want = qMin<uint32_t>(uint32_t(block.size()), size - made);
        block.fill('\0');
        if (!ended) {
            zs.next_out = reinterpret_cast<Bytef *>(block.data());
            zs.avail_out = want;
            const int status = inflate(&zs, Z_NO_FLUSH);
            ended = status != Z_OK;
        }
        // A stream that ends short leaves the rest zero, as in memory.
        sum = crc32_z(sum, reinterpret_cast<const Bytef *>(block.constData()), want);
        if (file->write(block.constData(), want) != qint64(want))
            return {};
        made += want;
    }
    if (inflating)
        inflateEnd(&zs);
    if (!file->flush())
        return {};
    *crc = uint32_t(sum);
    return file;
}
