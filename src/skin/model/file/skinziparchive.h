#pragma once
// The in-memory ZIP archive of skin files and skin components: a list of
// named byte arrays read from or written to one ZIP file as a whole. Only
// stored and deflated entries without extra fields or comments are written;
// reading walks the local headers from the start and asks the central
// directory only for the sizes of entries written as a stream. The archive owns its entries.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QTemporaryFile>

#include <array>
#include <cstdint>

struct SkinZipEntry {
    QByteArray data;         // uncompressed content, unless spilled
    // An entry read larger than SkinZipArchive::SpillBytes is kept in a
    // temporary file of its own, not in data; bytes() reads either.
    QSharedPointer<QTemporaryFile> spilled;
    QString name;            // "/" separated; a trailing "/" marks a directory
    uint32_t crc32 = 0;
    uint32_t localHeaderOffset = 0;
    uint32_t uncompressedSize = 0;
    uint32_t compressedSize = 0;
    uint16_t method = 0;     // 0 stored, 8 deflated
    uint16_t dosDate = 0;
    uint16_t dosTime = 0;

    QByteArray bytes() const;
};

class SkinZipArchive
{
public:
    // Results of read and write.
    // Damaged: an entry failed its CRC, used an unknown method or was cut
    // off; Refused: an entry claimed more than its data can expand to or
    // than the limits allow. Both keep the entries that read well.
    enum Result { Ok = 0, OpenFailed = 1, WriteIncomplete = 2, Damaged = 3, Refused = 4 };

    // The largest skin the program is meant to hold: this many elements, each
    // written as at most this much XML (an element with its actions, logic
    // blocks and modifiers), beside this much media that deflates.
    static constexpr uint64_t LargestSkinElements = 100000;
    static constexpr uint64_t LargestElementXml = 4096;
    static constexpr uint64_t LargestDeflatedMedia = 512ull * 1024 * 1024;

    // What a reader takes and its writer writes. Only deflated entries count
    // against the inflated sizes: they are what a few bytes of a crafted file
    // can claim. A stored entry costs what the file itself costs.
    struct Limits {
        uint64_t entryBytes = 0;     // one deflated entry, inflated
        uint64_t inflatedBytes = 0;  // all deflated entries together, inflated
        qint64 archiveBytes = 0;     // the archive file
    };
    // Derived from the largest skin: its document fits one entry, the
    // document and its media the total, and the file the skin file cap.
    static Limits skinLimits();
    const Limits &limits() const { return m_limits; }
    // Tests scale the caps down to reach them with small files.
    void setLimits(const Limits &limits) { m_limits = limits; }

    // Kept for headers that claim more than their data: deflate cannot
    // expand data by more than this factor (plus a few bytes).
    static constexpr uint32_t MaxDeflateRatio = 1032;
    // The entry cap of skinLimits().
    static constexpr uint32_t MaxEntrySize = 512u * 1024 * 1024;
    // A deflated entry larger than this is inflated into a temporary file
    // rather than memory: a skin's pictures and scripts are far smaller, its
    // videos need not be held until someone asks for them.
    static constexpr uint32_t SpillBytes = 16u * 1024 * 1024;

    SkinZipArchive();
    SkinZipArchive(const SkinZipArchive &) = delete;
    SkinZipArchive &operator=(const SkinZipArchive &) = delete;
    ~SkinZipArchive();

    // Appends a file entry, preceded by an entry for each parent directory
    // that is not present yet. Backslashes become "/"; an entry of the same
    // name already present stays and is the one lookups find.
    void addFile(const QByteArray &data, const QString &name);

    int indexOf(const QString &name) const;
    QByteArray data(const QString &name) const;

    // Appends the entries of a ZIP file: OpenFailed when it cannot be read
    // (readError() says why when the path is no regular file),
    // Damaged or Refused (see Result) when an entry had to be dropped, Ok
    // otherwise. readError() then names the first dropped entry and why.
    int read(const QString &path);
    // The same for the bytes of a ZIP file already in memory; OpenFailed
    // only above the 2 GiB the read position can address.
    int readData(const QByteArray &bytes);
    QString readError() const { return m_readError; }
    // Whether the last read got to the archive's directory: a file that ends
    // between two entries reads well but is cut off.
    bool reachedDirectory() const { return m_reachedDirectory; }
    // Ok, OpenFailed, or WriteIncomplete when fewer bytes reached the file;
    // Refused, before anything is written, when the archive passes one of
    // the limits its reader holds it to (writeError() says which).
    // The archive goes to a temporary file that replaces `path` only once
    // it is complete, so a failed write leaves an existing file as it was.
    int write(const QString &path);
    // Why the last write was refused, a clause ("'skin.xml' would inflate
    // to ..."); empty after any other result.
    QString writeError() const { return m_writeError; }

    // Whether a name is a relative path that stays inside the folder it is
    // placed under: no absolute path, drive letter or ".." part. Names that
    // fail must not be turned into file paths.
    static bool isSafeEntryName(const QString &name);
    // The absolute path of `name` inside `folder`, or an empty text when the
    // name is unsafe or would resolve to a place outside the folder.
    static QString safeFilePath(const QString &folder, const QString &name);

    // The time stamps of written entries come from this clock; tests pin it
    // to get reproducible files. Null restores the system clock.
    using Clock = QDateTime (*)();
    static void setClock(Clock clock);

    uint32_t crc32(const QByteArray &bytes) const;
    // The four bytes at the read position, least significant first; advances it.
    uint32_t readUInt32();

    QList<SkinZipEntry *> entries;
    bool compress = true;

private:
    enum class Pass { Measure, Read };
    bool readEntry(uint64_t &inflatedTotal, Pass pass);
    // The directory's sizes and CRC by local header offset, for entries
    // written as a stream (their local header holds zeros).
    void readDirectory();
    void skipDescriptor(bool zip64);
    void fail(int result, const QString &text);
    uint16_t readUInt16();
    bool has(qint64 bytes) const { return qint64(cursor) + bytes <= buffer.size(); }

    struct DirectoryRecord {
        uint32_t crc32 = 0;
        uint64_t compressedSize = 0;
        uint64_t uncompressedSize = 0;
    };
    QHash<uint64_t, DirectoryRecord> directory;
    QByteArray buffer;
    int32_t cursor = 0;
    int m_readResult = Ok;
    QString m_readError;
    QString m_writeError;
    bool m_reachedDirectory = false;
    Limits m_limits = skinLimits();
};

// CRC-32 as in ZIP, gzip and PNG, computed with the archive's table.
uint32_t zipCrc32(const SkinZipArchive &archive, const QByteArray &bytes);
// The same with a table of its own, for callers without an archive.
uint32_t zipCrc32(const QByteArray &bytes);
// The four bytes of a 32-bit value, least significant first.
QByteArray zipUInt32Le(uint32_t value);
// Raw DEFLATE data into exactly `size` bytes at most; a stream that does not
// decode leaves the rest zero.
QByteArray zipInflateRaw(const char *in, uint32_t inSize, uint32_t size);
// The same into a new temporary file, a block at a time, with the CRC-32 of
// what it holds; null when the file cannot be written.
QSharedPointer<QTemporaryFile> zipInflateRawToFile(const char *in, uint32_t inSize, uint32_t size, uint32_t *crc);
