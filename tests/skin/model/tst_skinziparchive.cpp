// The in-memory ZIP archive of skin files: entry lists, the exact bytes it
// writes, reading damaged or crafted files, and agreement with Info-ZIP.

#include "skinziparchive.h"

#include "fhinputfile.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <zlib.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <unistd.h>

namespace {

// Low byte first, as ZIP stores its numbers: 20 becomes 0x14 0x00. The first byte is made with the
// count-and-character constructor, which keeps a zero byte where a C string would end.
QByteArray le16(uint16_t v)
{
    return QByteArray(1, char(v & 0xff)) + char(v >> 8);
}

// One local header with its name and stored bytes, as a crafted file holds it.
QByteArray localEntry(const QByteArray &name, const QByteArray &stored, uint16_t method, uint32_t crc,
                      uint32_t uncompressed, uint16_t flags = 0, uint32_t compressed = UINT32_MAX)
{
    // The fixed part is 30 bytes: signature at 0, version 4, flags 6, method 8, time and date 10
    // and 12, CRC 14, compressed size 18, uncompressed size 22, name length 26, extra length 28.
    // CRC and uncompressed size are written as given, unchecked, which is how the damaged rows are
    // made. UINT32_MAX as compressed size means "use the real one".
    return QByteArray("PK\x03\x04", 4) + le16(20) + le16(flags) + le16(method) + le16(0) + le16(0)
        + zipUInt32Le(crc) + zipUInt32Le(compressed == UINT32_MAX ? uint32_t(stored.size()) : compressed)
        + zipUInt32Le(uncompressed) + le16(uint16_t(name.size())) + le16(0) + name + stored;
}

// ZIP holds bare deflate data, while qCompress() gives a 4-byte length, a 2-byte zlib header, the
// data and a 4-byte checksum. So 6 bytes go at the front and 4 at the end: 100 packed bytes leave
// 90.
QByteArray rawDeflate(const QByteArray &data)
{
    const QByteArray packed = qCompress(data, 9);
    return packed.mid(6, packed.size() - 10);
}

// Taken straight from zlib, so the expected values do not depend on the CRC code under test.
uint32_t crcOf(const QByteArray &data)
{
    return uint32_t(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
}

// Each char goes through uint8_t first, since a signed char of 0xff would otherwise spread ones
// into the high byte. The caller must make sure that at + 1 lies inside the array.
uint16_t u16At(const QByteArray &b, int at)
{
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

// The upper half is widened before the shift; as a 16-bit value it would be promoted to int, and a
// set top bit would run into the sign.
uint32_t u32At(const QByteArray &b, int at)
{
    return uint32_t(u16At(b, at)) | uint32_t(u16At(b, at + 2)) << 16;
}

// Keeps the order of the entries, and duplicates too, so comparing two lists also compares order
// and count.
QStringList names(const SkinZipArchive &zip)
{
    QStringList list;
    for (const SkinZipEntry *e : zip.entries)
        list << e->name;
    return list;
}

// A file that cannot be opened gives the same empty array as an empty file, so callers compare
// with contents that are not empty.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces what the file held before. The file is closed when f goes out of scope, so the bytes
// are there for the next reader once this returns.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Text that deflates well, and bytes that do not deflate at all.
QByteArray compressible() { return QByteArray("<element><id>button</id></element>\n").repeated(200); }
// The seed is fixed, so calls with the same size give the same bytes and a test may call again to
// get its expected data. A shorter result is the start of a longer one.
QByteArray incompressible(int size)
{
    QByteArray b(size, '\0');
    quint32 x = 2463534242u;
    for (char &c : b) {
        // Three shift-and-xor steps make the next state. A state of zero would stay zero for good,
        // so the seed must not be 0.
        x ^= x << 13; x ^= x >> 17; x ^= x << 5;
        c = char(x);
    }
    return b;
}

// A member of an archive as other writers make them: written as a stream
// (sizes and CRC after the data and in the directory) and in ZIP64 form
// (sizes and offsets as 8 bytes in the extra field), either or both.
struct Member {
    // The rows fill these fields by position, as in {"skin.xml", xml, 8, true, false, false}, so a
    // new field belongs at the end with a default.
    QByteArray name;
    QByteArray data;
    // 8 packs the data with deflate; with another value the data is written as it is.
    uint16_t method = 0;
    bool streamed = false;
    bool zip64 = false;
    // The signature in front of the sizes after the data is optional in ZIP, so readers meet both
    // forms. It has no effect unless the member is streamed.
    bool descriptorSignature = true;
    uint64_t claimed = 0; // uncompressed size the headers claim; 0: the data's
};

// Low half first, so the eight bytes as a whole are little-endian.
QByteArray le64(uint64_t v)
{
    return zipUInt32Le(uint32_t(v)) + zipUInt32Le(uint32_t(v >> 32));
}

// Local entries and directory grow side by side, because each directory record needs the offset of
// its local header. The directory is then appended behind the last entry, followed by the end
// records.
QByteArray archiveOf(const QList<Member> &members)
{
    QByteArray out, directory;
    bool anyZip64 = false;
    for (const Member &m : members) {
        anyZip64 = anyZip64 || m.zip64;
        const QByteArray stored = m.method == 8 ? rawDeflate(m.data) : m.data;
        // A claimed size replaces the real one in the headers and leaves the data alone, so an
        // entry can promise far more than it holds.
        const uint64_t size = m.claimed ? m.claimed : uint64_t(m.data.size());
        const uint32_t crc = crcOf(m.data);
        // Taken before the header is appended, so it is the position of the header's signature.
        const uint64_t offset = uint64_t(out.size());
        const uint16_t flags = m.streamed ? 0x08 : 0;
        const uint16_t needed = m.zip64 ? 45 : 20;
        QByteArray localExtra;
        // Extra field 1 with 16 bytes: the uncompressed size first, then the compressed one, the
        // other way round than in the header itself. A streamed member does not know its sizes yet
        // and writes zeros.
        if (m.zip64)
            localExtra = le16(1) + le16(16) + le64(m.streamed ? 0 : size) + le64(m.streamed ? 0 : stored.size());
        // 0xffffffff means "look in the extra field" and is needed for ZIP64 even when the real
        // size would fit. A plain streamed member has 0 here, so its local header does not tell
        // how long the data is.
        const uint32_t localSize = m.zip64 ? 0xffffffffu : m.streamed ? 0 : uint32_t(size);
        const uint32_t localCompressed = m.zip64 ? 0xffffffffu : m.streamed ? 0 : uint32_t(stored.size());
        out += QByteArray("PK\x03\x04", 4) + le16(needed) + le16(flags) + le16(m.method) + le16(0) + le16(0)
             + zipUInt32Le(m.streamed ? 0 : crc) + zipUInt32Le(localCompressed) + zipUInt32Le(localSize)
             + le16(uint16_t(m.name.size())) + le16(uint16_t(localExtra.size())) + m.name + localExtra + stored;
        // The part after the data: CRC, compressed size, uncompressed size. It takes 12 bytes, or
        // 20 with 8-byte sizes, and 4 more with the signature. Its length varies, so a reader
        // cannot step over it without knowing the form.
        if (m.streamed) {
            if (m.descriptorSignature)
                out += QByteArray("PK\x07\x08", 4);
            out += zipUInt32Le(crc);
            out += m.zip64 ? le64(stored.size()) + le64(size) : zipUInt32Le(uint32_t(stored.size())) + zipUInt32Le(uint32_t(size));
        }
        QByteArray centralExtra;
        // Three numbers of 8 bytes make 24: both sizes and the offset. Here they are the real
        // ones, or the claimed one, for a streamed member too, since the directory is written
        // last.
        if (m.zip64)
            centralExtra = le16(1) + le16(24) + le64(size) + le64(stored.size()) + le64(offset);
        directory += QByteArray("PK\x01\x02", 4) + le16(needed) + le16(needed) + le16(flags) + le16(m.method)
                   + le16(0) + le16(0) + zipUInt32Le(crc)
                   + zipUInt32Le(m.zip64 ? 0xffffffffu : uint32_t(stored.size()))
                   + zipUInt32Le(m.zip64 ? 0xffffffffu : uint32_t(size)) + le16(uint16_t(m.name.size()))
                   + le16(uint16_t(centralExtra.size())) + le16(0) + le16(0) + le16(0) + zipUInt32Le(0)
                   + zipUInt32Le(m.zip64 ? 0xffffffffu : uint32_t(offset)) + m.name + centralExtra;
    }
    const uint64_t directoryOffset = uint64_t(out.size());
    out += directory;
    // One ZIP64 member is enough to switch the end of the whole archive to the ZIP64 form.
    if (anyZip64) {
        // The locator below must name the position of the ZIP64 end record, so it is noted before
        // the record is appended. The record gives its own length without the first 12 bytes: 2 +
        // 2 + 4 + 4 + 4 * 8 = 44.
        const uint64_t record = uint64_t(out.size());
        out += QByteArray("PK\x06\x06", 4) + le64(44) + le16(45) + le16(45) + zipUInt32Le(0) + zipUInt32Le(0)
             + le64(members.size()) + le64(members.size()) + le64(directory.size()) + le64(directoryOffset);
        out += QByteArray("PK\x06\x07", 4) + zipUInt32Le(0) + le64(record) + zipUInt32Le(1);
        // The classic end record still closes the file, with all its counts, size and offset set
        // to ones as a sign that the ZIP64 record holds the real values.
        return out + QByteArray("PK\x05\x06", 4) + le16(0) + le16(0) + le16(0xffff) + le16(0xffff)
             + zipUInt32Le(0xffffffffu) + zipUInt32Le(0xffffffffu) + le16(0);
    }
    return out + QByteArray("PK\x05\x06", 4) + le16(0) + le16(0) + le16(uint16_t(members.size()))
         + le16(uint16_t(members.size())) + zipUInt32Le(uint32_t(directory.size()))
         + zipUInt32Le(uint32_t(directoryOffset)) + le16(0);
}

// Element XML as a skin document holds it, `size` bytes long; it packs
// about as well as a real one.
QByteArray elementXml(int size)
{
    // Whole elements are added until the size is reached and the rest is cut off, so the text may
    // stop inside a tag. The tests need its exact length and its packing, not valid XML.
    QByteArray xml;
    xml.reserve(size + 200);
    for (int i = 0; xml.size() < size; ++i)
        xml += "<element type=\"text\" id=\"text " + QByteArray::number(i) + "\" x=\"" + QByteArray::number(i % 800)
            + "\" y=\"" + QByteArray::number(i % 600) + "\" width=\"100\" height=\"20\"/>\n";
    xml.truncate(size);
    return xml;
}

} // namespace

// Lets a test column hold the list. The macro specialises a Qt template, so it stands outside the
// unnamed namespace and before the first use as a column.
Q_DECLARE_METATYPE(QList<Member>)

class tst_SkinZipArchive : public QObject
{
    Q_OBJECT
private:
    // Scaled-down caps for the limit table.
    static constexpr int EntryCap = 1 << 20;
    // 3144728 bytes, a little less than three full entries. The third entry of the total rows then
    // has 1047576 bytes and stays under EntryCap even with one byte more, so the total cap alone
    // is put to the test.
    static constexpr int TotalCap = 3 * EntryCap - 1000;
    static constexpr int ArchiveCap = 2000000;
    // The files of all tests land here and vanish with the test object. They share one folder, so
    // each test or row needs a file name of its own.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // A failure here keeps the other tests from running, which would have no place to write.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // A skin that is a named pipe or a device is not opened: its kind is
    // the reason. Opening a pipe nobody writes to would wait for good, so a
    // read not over in 20 s has failed (and is let go by opening the other
    // end).
    void specialFileIsNotOpened_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("why");
        QTest::newRow("named-pipe") << "pipe.fhsk" << "it is a named pipe, not a regular file";
        QTest::newRow("device") << "/dev/null" << "it is a device, not a regular file";
    }
    void specialFileIsNotOpened()
    {
        QFETCH(QString, name);
        QString file = name;
        // A leading slash marks something the system already has; other names are made as a pipe
        // in the test folder first.
        if (!name.startsWith(QLatin1Char('/'))) {
            file = path(name);
            QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {file}), 0);
        }
        SkinZipArchive archive;
        // The launch policy matters: without it the call might be deferred until get(), and the
        // timed wait would not watch a running read. The lambda refers to archive and file on this
        // stack, so the read must be over before the function returns.
        auto read = std::async(std::launch::async, [&] { return archive.read(file); });
        if (read.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // If the reader hangs in its open, opening the other end for writing lets it go, and
            // closing at once gives it the end of the file. O_NONBLOCK keeps this open from
            // waiting in turn when nobody reads.
            const int writer = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
            // Joined before the failure is reported, since leaving with the read still running
            // would take its variables away.
            read.wait();
            QFAIL("the read waited on the file");
        }
        QCOMPARE(read.get(), int(SkinZipArchive::OpenFailed));
        // QTEST fetches the expected text from the column "why" itself, so no QFETCH is needed for
        // it.
        QTEST(archive.readError(), "why");
    }

    // The rules for adding: backslashes turn into slashes, each parent folder gets its own entry
    // ahead of the file, a folder already present is not added again, and a repeated file name is.
    void addFile_data()
    {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("backslashes-become-folders")
            << QStringList{QStringLiteral("images\\icons\\a.png")}
            << QStringList{"images/", "images/icons/", "images/icons/a.png"};
        QTest::newRow("second-file-reuses-folder")
            << QStringList{"images/a.png", "images/b.png"}
            << QStringList{"images/", "images/a.png", "images/b.png"};
        QTest::newRow("duplicate-name-kept-twice")
            << QStringList{"skin.xml", "skin.xml"} << QStringList{"skin.xml", "skin.xml"};
        QTest::newRow("plain-name-has-no-folder") << QStringList{"skin.xml"} << QStringList{"skin.xml"};
    }
    void addFile()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, entries);
        SkinZipArchive zip;
        // The index serves as data, so entries in a row differ in content even where their names
        // are the same.
        for (qsizetype i = 0; i < added.size(); ++i)
            zip.addFile(QByteArray::number(i), added[i]);
        QCOMPARE(names(zip), entries);
        for (const SkinZipEntry *e : zip.entries) {
            if (e->name.endsWith(QLatin1Char('/')))
                QVERIFY(e->data.isEmpty());
        }
    }

    void lookupsFindTheFirst()
    {
        SkinZipArchive zip;
        zip.addFile("first", QStringLiteral("a/skin.xml"));
        zip.addFile("second", QStringLiteral("a/skin.xml"));
        // The folder entry "a/" was added first and takes index 0, so the first of the two files
        // is 1.
        QCOMPARE(zip.indexOf(QStringLiteral("a/skin.xml")), 1);
        QCOMPARE(zip.data(QStringLiteral("a/skin.xml")), QByteArray("first"));
        QCOMPARE(zip.indexOf(QStringLiteral("A/skin.xml")), -1);
        // A missing entry and an empty one both give an empty array; indexOf() tells them apart.
        QCOMPARE(zip.data(QStringLiteral("missing")), QByteArray());
    }

    // With no entries there are no local headers and no directory. Left are 4 bytes of signature
    // and 18 of counts, size, offset and comment length, all zero: 22 bytes.
    void emptyArchiveIsTheEndRecord()
    {
        SkinZipArchive zip;
        QCOMPARE(zip.write(path("empty.zip")), int(SkinZipArchive::Ok));
        const QByteArray bytes = fileBytes(path("empty.zip"));
        QCOMPARE(bytes.size(), 22);
        QCOMPARE(bytes.left(4), QByteArray("PK\x05\x06", 4));
        QCOMPARE(bytes.mid(4), QByteArray(18, '\0'));
    }

    // The checks read the file at fixed offsets and compare it with the fields of the entries,
    // such as method and localHeaderOffset, which are looked at after write() has run.
    void headersAsWritten()
    {
        SkinZipArchive zip;
        zip.addFile(compressible(), QStringLiteral("dir/skin.xml"));
        zip.addFile(incompressible(3000), QStringLiteral("noise.bin"));
        QCOMPARE(zip.write(path("headers.zip")), int(SkinZipArchive::Ok));
        const QByteArray b = fileBytes(path("headers.zip"));
        QCOMPARE(names(zip), QStringList({"dir/", "dir/skin.xml", "noise.bin"}));

        // The directory entry: stored, version 10, no CRC, no bytes.
        const SkinZipEntry *dir = zip.entries[0];
        // The folder entry starts the file, so the offsets below are those of the local header
        // itself: version 4, flags 6, method 8, CRC 14, sizes 18 and 22, name length 26, name 30.
        QCOMPARE(dir->localHeaderOffset, 0u);
        QCOMPARE(b.left(4), QByteArray("PK\x03\x04", 4));
        QCOMPARE(u16At(b, 4), uint16_t(10));
        QCOMPARE(u16At(b, 6), uint16_t(0));
        QCOMPARE(u16At(b, 8), uint16_t(0));
        QCOMPARE(u32At(b, 14), 0u);
        QCOMPARE(u32At(b, 18), 0u);
        QCOMPARE(u32At(b, 22), 0u);
        QCOMPARE(u16At(b, 26), uint16_t(4));
        QCOMPARE(b.mid(30, 4), QByteArray("dir/"));

        // Text deflates; noise that deflate cannot shrink is stored.
        const SkinZipEntry *text = zip.entries[1];
        QCOMPARE(text->method, uint16_t(8));
        QCOMPARE(u16At(b, int(text->localHeaderOffset) + 4), uint16_t(20));
        QCOMPARE(u32At(b, int(text->localHeaderOffset) + 14), crcOf(compressible()));
        // A method of 8 alone would not show a gain, so the size is compared as well.
        QVERIFY(text->compressedSize < uint32_t(compressible().size()));
        const SkinZipEntry *noise = zip.entries[2];
        QCOMPARE(noise->method, uint16_t(0));
        QCOMPARE(noise->compressedSize, 3000u);

        // End record: counts, directory size and offset.
        const int end = int(b.size()) - 22;
        QCOMPARE(b.mid(end, 4), QByteArray("PK\x05\x06", 4));
        // The end record has the number of entries twice, at 8 for this disk and at 10 in total;
        // the three are the folder and the two files. Directory size and offset follow at 12 and
        // 16.
        QCOMPARE(u16At(b, end + 8), uint16_t(3));
        QCOMPARE(u16At(b, end + 10), uint16_t(3));
        const uint32_t dirSize = u32At(b, end + 12);
        const uint32_t dirOffset = u32At(b, end + 16);
        // The directory must end exactly where the end record begins, with no gap and no overlap.
        QCOMPARE(dirOffset + dirSize, uint32_t(end));
        QCOMPARE(b.mid(int(dirOffset), 4), QByteArray("PK\x01\x02", 4));
        QCOMPARE(u16At(b, int(dirOffset) + 4), uint16_t(20));
        // External attributes are at 38 of a directory record and the local header's offset at 42.
        // The first record belongs to the folder at the start of the file, so the offset is 0 as
        // well.
        QCOMPARE(u32At(b, int(dirOffset) + 38), 0u);
        QCOMPARE(u32At(b, int(dirOffset) + 42), 0u);
    }

    // One archive covers a path with backslashes, an empty file, noise that is stored, a name
    // outside ASCII and ordinary text.
    void roundTrip()
    {
        SkinZipArchive zip;
        zip.addFile(compressible(), QStringLiteral("skin\\images\\button.png"));
        zip.addFile(QByteArray(), QStringLiteral("empty.txt"));
        zip.addFile(incompressible(70000), QStringLiteral("snd_0.mp3"));
        zip.addFile("names outside ASCII", QStringLiteral("bilder/k\u00fcche.png"));
        zip.addFile("<skin/>", QStringLiteral("skin.xml"));
        QCOMPARE(zip.write(path("round.zip")), int(SkinZipArchive::Ok));
        SkinZipArchive back;
        QCOMPARE(back.read(path("round.zip")), int(SkinZipArchive::Ok));
        // Comparing the names first also makes sure that both lists are equally long, so the loop
        // below can use one index for both.
        QCOMPARE(names(back), names(zip));
        for (qsizetype i = 0; i < zip.entries.size(); ++i)
            QCOMPARE(back.entries[i]->data, zip.entries[i]->data);
        QCOMPARE(back.data(QStringLiteral("bilder/k\u00fcche.png")), QByteArray("names outside ASCII"));
    }

    // Each row gives the bytes, the entries that must survive, the result and the exact message. A
    // bad entry with a usable size is stepped over and reading goes on; one that is cut off ends
    // the reading, but what came before it is kept.
    void readFailures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("error");
        const int ok = SkinZipArchive::Ok;
        const int damaged = SkinZipArchive::Damaged;
        const QByteArray good = localEntry("good.txt", "hello", 0, crcOf("hello"), 5);
        const QByteArray deflated = localEntry("deflated.xml", rawDeflate(compressible()), 8,
                                               crcOf(compressible()), uint32_t(compressible().size()));
        QTest::newRow("no-signature-is-empty") << QByteArray("this is not a zip file") << QStringList() << ok << "";
        QTest::newRow("empty-file-is-empty") << QByteArray() << QStringList() << ok << "";
        // The CRC 1234 is not that of "world". The sizes are right, so the reader still finds the
        // entry behind it.
        QTest::newRow("crc-mismatch-dropped-rest-kept")
            << good + localEntry("bad.txt", "world", 0, 1234, 5) + deflated
            << QStringList{"good.txt", "deflated.xml"} << damaged << "'bad.txt': CRC mismatch";
        QTest::newRow("unknown-method-dropped")
            << localEntry("odd.bin", "abc", 12, crcOf("abc"), 3) + good << QStringList{"good.txt"} << damaged
            << "'odd.bin': compression method 12 is not supported";
        // The first three bits of 0xff announce a last block of type 3, which deflate does not
        // have, so inflating fails at once. It is reported as a CRC mismatch, not with a message
        // of its own.
        QTest::newRow("broken-deflate-dropped")
            << localEntry("broken.xml", "\xff\xff\xff\xff", 8, 99, 40) + good << QStringList{"good.txt"}
            << damaged << "'broken.xml': CRC mismatch";
        // Four bytes of the directory's signature are enough to end the entries, and the lack of a
        // full directory or end record is not counted as damage.
        QTest::newRow("ends-at-central-directory")
            << good + QByteArray("PK\x01\x02", 4) + deflated << QStringList{"good.txt"} << ok << "";
        QTest::newRow("unknown-id-ends-reading")
            << good + QByteArray("PK\x07\x08", 4) + deflated << QStringList{"good.txt"} << ok << "";
        // Sizes and CRC of the local header are used as they stand; the data
        // that follows is no signature, so reading ends there.
        QTest::newRow("data-descriptor-zero-sizes")
            << localEntry("streamed.txt", QByteArray(), 8, 0, 0, 0x08) + QByteArray("streamed data") + good
            << QStringList{"streamed.txt"} << ok << "";
        // 20 of the 30 header bytes are there, too few to know even the length of the name, so the
        // message cannot give one.
        QTest::newRow("truncated-header-stops") << good + good.left(20) << QStringList{"good.txt"} << damaged
                                                << "the archive is cut off in an entry header";
        // The header claims 5000 stored bytes where 3 follow. The name is known by then and goes
        // into the message.
        QTest::newRow("sizes-beyond-end-stop")
            << good + localEntry("cut.txt", "abc", 0, crcOf("abc"), 3, 0, 5000) << QStringList{"good.txt"}
            << damaged << "'cut.txt': the archive is cut off";
        QTest::newRow("truncated-in-data")
            << good + deflated.left(deflated.size() - 10) << QStringList{"good.txt"} << damaged
            << "'deflated.xml': the archive is cut off";
    }
    void readFailures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, entries);
        QFETCH(int, result);
        QFETCH(QString, error);
        // The row's tag becomes the file name, so rows do not overwrite each other's archive.
        const QString file = path(QStringLiteral("%1.zip").arg(QTest::currentDataTag()));
        QVERIFY(writeBytes(file, bytes));
        SkinZipArchive zip;
        QCOMPARE(zip.read(file), result);
        QCOMPARE(zip.readError(), error);
        QCOMPARE(names(zip), entries);
        if (entries.contains(QStringLiteral("deflated.xml")))
            QCOMPARE(zip.data(QStringLiteral("deflated.xml")), compressible());
        // The same bytes from memory give the same.
        SkinZipArchive again;
        // A fresh archive, so entries from the first read cannot hide that the second one gave
        // none.
        QCOMPARE(again.readData(bytes), result);
        QCOMPARE(names(again), entries);
    }

    // Archives of other writers read whole, every entry with its own bytes,
    // and a size past 4 GiB is told as it stands.
    void zip64AndStreamedArchivesRead_data()
    {
        QTest::addColumn<QList<Member>>("members");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("error");
        const int ok = SkinZipArchive::Ok;
        // Placed behind the special member in most rows: if the reader got that member's length
        // wrong, it would miss the start of this one.
        const Member plain{"after.txt", "plain entry after it", 0};
        const QByteArray xml = compressible();
        const QByteArray noise = incompressible(3000);
        QTest::newRow("zip64-stored") << QList<Member>{{"noise.bin", noise, 0, false, true}, plain} << ok << "";
        QTest::newRow("zip64-deflated") << QList<Member>{{"skin.xml", xml, 8, false, true}, plain} << ok << "";
        QTest::newRow("streamed-deflated") << QList<Member>{{"skin.xml", xml, 8, true}, plain} << ok << "";
        // Stored data has no end mark of its own and the local header says 0, so the right length
        // has to come from elsewhere, such as the directory.
        QTest::newRow("streamed-stored") << QList<Member>{{"noise.bin", noise, 0, true}, plain} << ok << "";
        QTest::newRow("streamed-without-descriptor-signature")
            << QList<Member>{{"skin.xml", xml, 8, true, false, false}, plain} << ok << "";
        QTest::newRow("streamed-zip64") << QList<Member>{{"skin.xml", xml, 8, true, true}, plain} << ok << "";
        QTest::newRow("streamed-zip64-stored-last")
            << QList<Member>{plain, {"noise.bin", noise, 0, true, true}} << ok << "";
        // 5000000000 does not fit in 32 bits; cut down it would be 705032704. The full number in
        // the message shows that the 8-byte field was carried through.
        QTest::newRow("zip64-claim-past-4-gib-told-as-it-stands")
            << QList<Member>{{"big.xml", xml, 8, false, true, true, 5000000000ull}, plain} << int(SkinZipArchive::Refused)
            << "'big.xml': larger than its data allows (5000000000 bytes claimed)";
    }
    void zip64AndStreamedArchivesRead()
    {
        QFETCH(QList<Member>, members);
        QFETCH(int, result);
        const QByteArray bytes = archiveOf(members);
        // Qt Test expects one matching message for each such call and fails the test when it does
        // not come. This is why the call is repeated before the second read.
        if (result != SkinZipArchive::Ok)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ZIP entry larger than its data allows"));
        SkinZipArchive zip;
        QCOMPARE(zip.readData(bytes), result);
        QTEST(zip.readError(), "error");
        QVERIFY(zip.reachedDirectory());
        // The member with the false claim must be missing, and the others must have their own
        // bytes, so a refused entry does not take its neighbours with it.
        for (const Member &m : members) {
            if (m.claimed)
                QCOMPARE(zip.indexOf(QString::fromUtf8(m.name)), -1);
            else
                QCOMPARE(zip.data(QString::fromUtf8(m.name)), m.data);
        }
        // From a file alike.
        const QString file = path(QStringLiteral("%1.zip").arg(QTest::currentDataTag()));
        QVERIFY(writeBytes(file, bytes));
        if (result != SkinZipArchive::Ok)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ZIP entry larger than its data allows"));
        SkinZipArchive again;
        QCOMPARE(again.read(file), result);
        QCOMPARE(names(again), names(zip));
    }

    // A few hundred bytes must not make the reader allocate what their
    // headers claim.
    void implausibleSizesRefused_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<uint32_t>("declared");
        QTest::addColumn<bool>("kept");
        const QByteArray deflated = rawDeflate(compressible());
        // The claim is just below 0xffffffff, which would mean ZIP64 sizes and lead to another
        // case.
        QTest::newRow("four-gigabytes-from-tiny-data") << deflated << 0xfffffff0u << false;
        // Deflate cannot expand data much beyond 1032 to 1, so 1100 times the stored size is
        // impossible whatever the bytes are.
        QTest::newRow("beyond-deflate-ratio") << deflated << uint32_t(deflated.size() * 1100) << false;
        // Enough bytes to justify the size by ratio, but above the entry limit.
        QTest::newRow("above-entry-limit") << incompressible(600000) << SkinZipArchive::MaxEntrySize + 1 << false;
        // 1 GiB of zeros deflates to about 1 MiB: plausible by ratio, refused by size.
        QTest::newRow("gigabyte-from-a-megabyte") << incompressible(1 << 20) << (1u << 30) << false;
        QTest::newRow("true-size-accepted") << deflated << uint32_t(compressible().size()) << true;
    }
    void implausibleSizesRefused()
    {
        QFETCH(QByteArray, stored);
        QFETCH(uint32_t, declared);
        QFETCH(bool, kept);
        // The CRC and the compressed size are true, so nothing but the declared size can cause the
        // refusal, and the reader can step over the data to "after.txt".
        const QByteArray bytes = localEntry("bomb.xml", stored, 8, crcOf(compressible()), declared)
            + localEntry("after.txt", "ok", 0, crcOf("ok"), 2);
        const QString file = path(QStringLiteral("bomb-%1.zip").arg(QTest::currentDataTag()));
        QVERIFY(writeBytes(file, bytes));
        if (!kept) // refused before anything is allocated or inflated
            QTest::ignoreMessage(QtWarningMsg, "bomb.xml - ZIP entry larger than its data allows, skipped!");
        SkinZipArchive zip;
        QCOMPARE(zip.read(file), int(kept ? SkinZipArchive::Ok : SkinZipArchive::Refused));
        // Kept and refused rows share this check: the entry is there exactly when the row says so.
        QCOMPARE(zip.indexOf(QStringLiteral("bomb.xml")) >= 0, kept);
        QCOMPARE(zip.data(QStringLiteral("after.txt")), QByteArray("ok"));
    }

    // Entries each under the entry limit and each plausible for its own
    // bytes can still add up to far more than a skin ever holds: the archive
    // is refused as a whole once its inflated total passes the cap, before
    // that much is inflated. Element XML packs about 125 to 1, so no rule
    // on the archive's own size may refuse what a writer of skins packs.
    void inflatedTotalCapped_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("entryMegabytes");
        QTest::addColumn<int>("totalCapMegabytes"); // 0: the skin limits
        QTest::addColumn<bool>("accepted");
        QTest::newRow("small-archive-within-total") << 2 << 6 << 0 << true;
        // 4 times 8 MiB is 32 MiB, which is within the skin limits but past the 20 MiB of the last
        // row. The same archive is accepted or refused by its limit alone.
        QTest::newRow("packed-far-beyond-a-hundred-to-one") << 4 << 8 << 0 << true;
        QTest::newRow("one-entry-far-beyond-a-hundred-to-one") << 1 << 40 << 0 << true;
        QTest::newRow("beyond-the-total") << 4 << 8 << 20 << false;
    }
    void inflatedTotalCapped()
    {
        QFETCH(int, entries);
        QFETCH(int, entryMegabytes);
        QFETCH(int, totalCapMegabytes);
        QFETCH(bool, accepted);
        // Zeros pack far better than element XML, so a few kilobytes stand for many megabytes and
        // the ratio is as extreme as honest data gets.
        const QByteArray zeros(entryMegabytes << 20, '\0');
        const QByteArray stored = rawDeflate(zeros);
        QByteArray bytes;
        for (int i = 0; i < entries; ++i)
            bytes += localEntry("images/blank" + QByteArray::number(i) + ".png", stored, 8, crcOf(zeros),
                                uint32_t(zeros.size()));
        const QString file = path(QStringLiteral("total-%1.zip").arg(QTest::currentDataTag()));
        QVERIFY(writeBytes(file, bytes));
        SkinZipArchive zip;
        if (totalCapMegabytes > 0) {
            // Starting from the skin limits leaves the other caps as they are, so the total is the
            // one under test.
            SkinZipArchive::Limits limits = SkinZipArchive::skinLimits();
            limits.inflatedBytes = uint64_t(totalCapMegabytes) << 20;
            zip.setLimits(limits);
        }
        QCOMPARE(zip.read(file), int(accepted ? SkinZipArchive::Ok : SkinZipArchive::Refused));
        qint64 inflated = 0;
        // Counts what is held in memory; an entry spilled to disk adds nothing here, as its data
        // stays empty.
        for (const SkinZipEntry *entry : zip.entries)
            inflated += entry->data.size();
        QVERIFY2(uint64_t(inflated) <= zip.limits().inflatedBytes, QByteArray::number(inflated).constData());
        if (accepted)
            QCOMPARE(zip.entries.size(), qsizetype(entries));
        else
            QVERIFY(zip.entries.size() < entries);
        if (!accepted)
            QVERIFY2(zip.readError().startsWith(QStringLiteral("the archive would inflate to")),
                     qPrintable(zip.readError()));
    }

    // What the entries declare is summed before any of them is inflated:
    // an archive whose total passes the cap is refused with that total and
    // nothing made, and an entry refused on its own is not charged.
    void declaredTotalRefusedAtOnce_data()
    {
        // With a cap of 20 MiB, three entries declare 24 and are refused, while two declare 16 and
        // pass.
        QTest::addColumn<int>("entries"); // of 8 MiB of zeros
        QTest::addColumn<bool>("crafted"); // a first entry claiming past its data, refused on its own
        QTest::addColumn<int>("declaredMegabytes"); // 0: accepted
        QTest::newRow("four-past-a-total-of-twenty") << 4 << false << 32;
        QTest::newRow("three-past-it") << 3 << false << 24;
        QTest::newRow("two-within-it") << 2 << false << 0;
        QTest::newRow("crafted-entry-not-charged") << 2 << true << 0;
    }
    void declaredTotalRefusedAtOnce()
    {
        QFETCH(int, entries);
        QFETCH(bool, crafted);
        QFETCH(int, declaredMegabytes);
        const QByteArray zeros(8 << 20, '\0');
        const QByteArray stored = rawDeflate(zeros);
        QByteArray bytes;
        // The source text is 7000 bytes, and even at 1032 to 1 that many packed bytes could not
        // give 16 MiB. If the claim were charged, 16 + 16 = 32 MiB would pass the cap and the two
        // good entries would be lost.
        if (crafted)
            bytes += localEntry("crafted.bin", rawDeflate(compressible()), 8, 0, 16u << 20);
        for (int i = 0; i < entries; ++i)
            bytes += localEntry("media/blank" + QByteArray::number(i) + ".bin", stored, 8, crcOf(zeros),
                                uint32_t(zeros.size()));
        SkinZipArchive zip;
        SkinZipArchive::Limits limits = SkinZipArchive::skinLimits();
        limits.inflatedBytes = 20u << 20;
        zip.setLimits(limits);
        if (crafted)
            QTest::ignoreMessage(QtWarningMsg, "crafted.bin - ZIP entry larger than its data allows, skipped!");
        const int result = zip.readData(bytes);
        if (declaredMegabytes == 0) {
            // The result is still Refused because one entry was, although both good entries are
            // there. A caller cannot take Refused to mean that nothing was read.
            QCOMPARE(result, int(crafted ? SkinZipArchive::Refused : SkinZipArchive::Ok));
            QCOMPARE(zip.entries.size(), qsizetype(entries));
            return;
        }
        QCOMPARE(result, int(SkinZipArchive::Refused));
        // The numbers are grouped by the current locale, so the expected text is built with
        // QLocale as well: 32 MiB is 33554432 bytes.
        QCOMPARE(zip.readError(), QStringLiteral("the archive would inflate to %1 bytes, more than the %2 bytes a "
                                                 "skin may hold")
                                      .arg(QLocale().toString(qulonglong(declaredMegabytes) << 20),
                                           QLocale().toString(qulonglong(20) << 20)));
        // No entry at all, not even the first two, which would have fitted: the sum is checked
        // ahead of the work.
        QCOMPARE(names(zip), QStringList());
    }

    // An entry larger than the spill size is made in a temporary file, not
    // in memory, and read back whole only when it is asked for; written
    // again, the archive holds it as it was.
    void largeEntrySpilledToDisk()
    {
        // A little over the spill size, so the entry has to take the way through the file.
        const QByteArray zeros(int(SkinZipArchive::SpillBytes) + 4096, '\0');
        QByteArray made = zeros;
        // A last byte that differs shows whether the end was written too. It also gives the two
        // arrays different CRCs, which the damaged case below makes use of.
        made[made.size() - 1] = 'z';
        const QByteArray bytes = localEntry("small.txt", "ok", 0, crcOf("ok"), 2)
            + localEntry("media/film.bin", rawDeflate(made), 8, crcOf(made), uint32_t(made.size()));
        SkinZipArchive zip;
        QCOMPARE(zip.readData(bytes), int(SkinZipArchive::Ok));
        QCOMPARE(names(zip), QStringList({"small.txt", "media/film.bin"}));
        const SkinZipEntry *film = zip.entries.last();
        // The two places exclude each other: a spilled entry has empty data, so code that reads
        // the field directly gets nothing and has to go through data() of the archive.
        QVERIFY(film->data.isEmpty());
        QVERIFY(film->spilled);
        // The size is taken from the disk, so the bytes must have left the write buffer by now.
        QCOMPARE(QFileInfo(film->spilled->fileName()).size(), qint64(made.size()));
        QVERIFY(!zip.entries.first()->spilled);
        QVERIFY(zip.data(QStringLiteral("media/film.bin")) == made);
        QCOMPARE(zip.write(path("again.zip")), int(SkinZipArchive::Ok));
        SkinZipArchive again;
        QCOMPARE(again.read(path("again.zip")), int(SkinZipArchive::Ok));
        QVERIFY(again.data(QStringLiteral("media/film.bin")) == made);
        // A spilled entry whose data does not match its CRC is damaged, as one in memory.
        const QByteArray wrong = localEntry("media/film.bin", rawDeflate(made), 8, crcOf(zeros), uint32_t(made.size()));
        SkinZipArchive damaged;
        QCOMPARE(damaged.readData(wrong), int(SkinZipArchive::Damaged));
        QCOMPARE(damaged.readError(), QStringLiteral("'media/film.bin': CRC mismatch"));
    }

    // Each cap comes from the largest skin the program is meant to hold.
    void skinLimitsFollowFromTheLargestSkin()
    {
        const SkinZipArchive::Limits limits = SkinZipArchive::skinLimits();
        QCOMPARE(limits.entryBytes, uint64_t(SkinZipArchive::MaxEntrySize));
        // The entry limit has to hold the XML of the largest skin: number of elements times the
        // largest element. Raising one of those constants may call for a larger limit.
        QVERIFY(limits.entryBytes >= SkinZipArchive::LargestSkinElements * SkinZipArchive::LargestElementXml);
        QCOMPARE(limits.inflatedBytes, limits.entryBytes + SkinZipArchive::LargestDeflatedMedia);
        QCOMPARE(limits.archiveBytes, FhInputFile::sizeCap(FhInputFile::Kind::Skin));
        // An archive for which setLimits() was not called has the skin limits, not none at all.
        QCOMPARE(SkinZipArchive().limits().inflatedBytes, limits.inflatedBytes);
    }

    // Every cap of the reader, met by the writer: the largest archive it
    // allows is written and reads back whole; one byte more is refused by
    // the writer with a sentence, before the file is touched, and, written
    // by a roomier writer, by the reader with its own. The caps are scaled
    // down so the files stay small; the rule is the same at full size.
    void writerStopsWhereTheReaderWould_data()
    {
        QTest::addColumn<QList<int>>("deflated"); // sizes of XML entries
        QTest::addColumn<int>("stored");          // size of an incompressible entry, 0 for none
        QTest::addColumn<int>("writeResult");
        QTest::addColumn<QString>("writeError");
        QTest::addColumn<int>("readResult");
        QTest::addColumn<QString>("readError");
        // Formats with the locale's grouping, as the messages do, so the rows hold under other
        // locales too.
        const auto bytes = [](qint64 n) { return QStringLiteral("%1 bytes").arg(QLocale().toString(n)); };
        const int ok = SkinZipArchive::Ok;
        const int refused = SkinZipArchive::Refused;
        QTest::newRow("entry-at-cap") << QList<int>{EntryCap} << 0 << ok << QString() << ok << QString();
        QTest::newRow("entry-past-cap")
            << QList<int>{EntryCap + 1} << 0 << refused
            << QStringLiteral("'skin.xml' would inflate to %1, more than the %2 one entry of a skin may hold")
                   .arg(bytes(EntryCap + 1), bytes(EntryCap))
            << refused
            << QStringLiteral("'skin.xml' would inflate to %1, more than the %2 one entry of a skin may hold")
                   .arg(bytes(EntryCap + 1), bytes(EntryCap));
        // Two entries of 1048576 bytes and one of 1047576 make exactly TotalCap. The next row adds
        // one byte to the third.
        QTest::newRow("total-at-cap") << QList<int>{EntryCap, EntryCap, TotalCap - 2 * EntryCap} << 0 << ok
                                      << QString() << ok << QString();
        QTest::newRow("total-past-cap")
            << QList<int>{EntryCap, EntryCap, TotalCap - 2 * EntryCap + 1} << 0 << refused
            << QStringLiteral("the archive would inflate to %1, more than the %2 a skin may hold")
                   .arg(bytes(TotalCap + 1), bytes(TotalCap))
            << refused
            << QStringLiteral("the archive would inflate to %1, more than the %2 a skin may hold")
                   .arg(bytes(TotalCap + 1), bytes(TotalCap));
        // One stored entry "media.bin": 30 + 9 header, 46 + 9 directory, 22 end.
        const int overhead = 30 + 9 + 46 + 9 + 22;
        // The entry has 2000000 - 116 = 1999884 bytes, which is more than EntryCap, and the row
        // still expects it to pass both ways: the cap on one entry is not applied to data kept as
        // stored, whose size the file's own cap already bounds.
        QTest::newRow("file-at-cap") << QList<int>{} << ArchiveCap - overhead << ok << QString() << ok << QString();
        // The reader answers OpenFailed here and not Refused as in the rows above, so the two
        // kinds of limit can be told apart by the result.
        QTest::newRow("file-past-cap")
            << QList<int>{} << ArchiveCap - overhead + 1 << refused
            << QStringLiteral("the archive would be %1, more than the %2 a skin file may be")
                   .arg(bytes(ArchiveCap + 1), bytes(ArchiveCap))
            << int(SkinZipArchive::OpenFailed)
            << QStringLiteral("the archive would be %1, more than the %2 a skin file may be")
                   .arg(bytes(ArchiveCap + 1), bytes(ArchiveCap));
    }
    void writerStopsWhereTheReaderWould()
    {
        QFETCH(QList<int>, deflated);
        QFETCH(int, stored);
        QFETCH(int, writeResult);
        QFETCH(QString, writeError);
        QFETCH(int, readResult);
        QFETCH(QString, readError);
        SkinZipArchive::Limits limits;
        limits.entryBytes = EntryCap;
        limits.inflatedBytes = TotalCap;
        limits.archiveBytes = ArchiveCap;
        // One recipe fills the writer, the roomier writer and the expected archive, so all three
        // have the same entries. The first is named "skin.xml", which the messages of the entry
        // rows quote.
        const auto fill = [&](SkinZipArchive &zip) {
            for (qsizetype i = 0; i < deflated.size(); ++i) {
                const QByteArray xml = elementXml(deflated[i]);
                zip.addFile(xml, i == 0 ? QStringLiteral("skin.xml") : QStringLiteral("part%1.xml").arg(i));
            }
            if (stored > 0)
                zip.addFile(incompressible(stored), QStringLiteral("media.bin"));
        };
        const QString file = path(QStringLiteral("caps-%1.fhsk").arg(QTest::currentDataTag()));
        // The file has contents beforehand, so a refused write that had already opened it would be
        // noticed.
        QVERIFY(writeBytes(file, "the last good skin"));
        SkinZipArchive writer;
        writer.setLimits(limits);
        fill(writer);
        QCOMPARE(writer.write(file), writeResult);
        QCOMPARE(writer.writeError(), writeError);
        if (writeResult != SkinZipArchive::Ok) {
            QCOMPARE(fileBytes(file), QByteArray("the last good skin"));
            // No limits are set here, so the much larger skin limits apply and the file past the
            // small caps does get written. Without it the reader would have nothing to refuse.
            SkinZipArchive roomier;
            fill(roomier);
            QCOMPARE(roomier.write(file), int(SkinZipArchive::Ok));
        } else if (stored > 0) {
            // Shows that the 116 bytes counted for the headers are right and that the row really
            // sits on the cap.
            QCOMPARE(QFileInfo(file).size(), qint64(ArchiveCap));
        }
        SkinZipArchive reader;
        reader.setLimits(limits);
        // A message that starts with a quote names an entry. Such a refusal is also logged as a
        // warning, while those for the total and the file size are not.
        if (readResult == SkinZipArchive::Refused && writeError.startsWith(QLatin1Char('\'')))
            QTest::ignoreMessage(QtWarningMsg, "skin.xml - ZIP entry larger than its data allows, skipped!");
        QCOMPARE(reader.read(file), readResult);
        QCOMPARE(reader.readError(), readError);
        if (readResult != SkinZipArchive::Ok)
            return;
        // Compared with a freshly filled archive, so nothing that write() did to its own entries
        // can play a part.
        SkinZipArchive expected;
        fill(expected);
        QCOMPARE(names(reader), names(expected));
        for (const SkinZipEntry *entry : expected.entries)
            QVERIFY2(reader.data(entry->name) == entry->data, qPrintable(entry->name));
    }

    void openFailures()
    {
        SkinZipArchive zip;
        zip.addFile("x", QStringLiteral("kept.txt"));
        QCOMPARE(zip.read(path("does-not-exist.zip")), int(SkinZipArchive::OpenFailed));
        // A read that cannot open its file leaves the entries from before in place.
        QCOMPARE(names(zip), QStringList({"kept.txt"}));
        // Missing folders are not created for the caller.
        QCOMPARE(zip.write(m_dir.filePath("no/such/folder/out.zip")), int(SkinZipArchive::OpenFailed));
    }

    // Slash and backslash both count as separators, whatever the platform. Two dots are refused as
    // a whole path part, so "a..b.png" passes while "images\..\evil.sh" does not. A leading
    // separator, a drive letter and an empty name are refused too.
    void safeEntryNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << QStringLiteral("skin.xml") << true;
        QTest::newRow("sub-folder") << QStringLiteral("images/icons/a.png") << true;
        QTest::newRow("dots-in-name") << QStringLiteral("a..b.png") << true;
        QTest::newRow("parent-part") << QStringLiteral("../evil.sh") << false;
        QTest::newRow("parent-inside") << QStringLiteral("images/../../evil.sh") << false;
        QTest::newRow("parent-backslash") << QStringLiteral("images\\..\\evil.sh") << false;
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << false;
        QTest::newRow("absolute-backslash") << QStringLiteral("\\windows\\evil.dll") << false;
        QTest::newRow("drive-letter") << QStringLiteral("C:evil.dll") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void safeEntryNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(SkinZipArchive::isSafeEntryName(name), safe);
    }

    void crcAndLittleEndian()
    {
        SkinZipArchive zip;
        // 0xCBF43926 is the published check value of this CRC for the digits 1 to 9. Both
        // overloads, with and without an archive, must give it.
        QCOMPARE(zipCrc32(zip, "123456789"), 0xCBF43926u);
        QCOMPARE(zipCrc32(QByteArray("123456789")), 0xCBF43926u);
        const QByteArray noise = incompressible(4096);
        // Compared with zlib's own result on noise, where one short known text might miss a wrong
        // table entry.
        QCOMPARE(zipCrc32(zip, noise), crcOf(noise));
        QCOMPARE(zipCrc32(zip, QByteArray()), 0u);
        // The number reads backwards in the file: 0x50 0x4b 0x03 0x04, which is "PK" followed by 3
        // and 4.
        QCOMPARE(zipUInt32Le(0x04034b50), QByteArray("PK\x03\x04", 4));
    }

    void committedInfoZipArchiveReads()
    {
        SkinZipArchive zip;
        // The archive lies among the test data, so a file from another writer is read even where
        // the next test is skipped.
        QCOMPARE(zip.read(QStringLiteral(HALVORA_TEST_DATA "/skin/made-by-zip.zip")), int(SkinZipArchive::Ok));
        // Folders have entries of their own in the other tool's files as well, and the list keeps
        // the order of the file.
        QCOMPARE(names(zip), QStringList({"skin.xml", "assets/", "assets/icons/", "assets/icons/a.png", "readme.txt"}));
        QCOMPARE(zip.data(QStringLiteral("readme.txt")), QByteArray("Halvora skin fixture\n"));
        QVERIFY(zip.data(QStringLiteral("skin.xml")).startsWith("<skin><version>4</version></skin><skin>"));
        QCOMPARE(zip.data(QStringLiteral("skin.xml")).size(), 1321);
    }

    // Checks both directions: the tool accepts what is written here, and what the tool writes is
    // read here.
    void infoZipAgrees()
    {
        const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
        const QString zipTool = QStandardPaths::findExecutable(QStringLiteral("zip"));
        if (unzip.isEmpty() || zipTool.isEmpty())
            QSKIP("zip and unzip are not installed");

        SkinZipArchive ours;
        ours.addFile(compressible(), QStringLiteral("images\\skin.xml"));
        ours.addFile(incompressible(5000), QStringLiteral("snd_0.mp3"));
        ours.addFile(QByteArray(), QStringLiteral("empty.txt"));
        QCOMPARE(ours.write(path("ours.zip")), int(SkinZipArchive::Ok));
        QProcess test;
        // The option -t unpacks in memory and compares the CRCs without writing files. An exit
        // code other than 0 stands for a warning or an error.
        test.start(unzip, {QStringLiteral("-t"), path("ours.zip")});
        QVERIFY(test.waitForFinished(30000));
        QVERIFY2(test.exitCode() == 0, test.readAllStandardOutput().constData());

        QDir folder(path("tree"));
        // Creates "tree" along with "assets", so the folder need not exist before.
        QVERIFY(folder.mkpath(QStringLiteral("assets")));
        QVERIFY(writeBytes(folder.filePath("assets/big.xml"), compressible()));
        QVERIFY(writeBytes(folder.filePath("noise.bin"), incompressible(3000)));
        QProcess pack;
        // Run inside the tree, so that the entries get relative names such as "assets/big.xml".
        pack.setWorkingDirectory(folder.path());
        pack.start(zipTool, {QStringLiteral("-q"), QStringLiteral("-r"), path("theirs.zip"),
                             QStringLiteral("assets"), QStringLiteral("noise.bin")});
        QVERIFY(pack.waitForFinished(30000));
        QCOMPARE(pack.exitCode(), 0);
        SkinZipArchive theirs;
        QCOMPARE(theirs.read(path("theirs.zip")), int(SkinZipArchive::Ok));
        // Looked up by name, since the order in which the tool walks a folder is not fixed.
        QCOMPARE(theirs.data(QStringLiteral("assets/big.xml")), compressible());
        QCOMPARE(theirs.data(QStringLiteral("noise.bin")), incompressible(3000));
        QVERIFY(theirs.indexOf(QStringLiteral("assets/")) >= 0);

        // In ZIP64 form, and written as a stream to a pipe (sizes after
        // the data): the same entries, and the directory is reached.
        const QList<QStringList> forms = {{"-q", "-r", "-fz", path("zip64.zip"), "assets", "noise.bin"},
                                          {"-q", "-r", "-", "assets", "noise.bin"},
                                          {"-q", "-r", "-fz", "-", "assets", "noise.bin"}};
        // The option -fz forces the ZIP64 form on small files, and "-" as the archive name sends
        // it to standard output, where the tool cannot go back to fill in sizes.
        for (const QStringList &form : forms) {
            QProcess other;
            other.setWorkingDirectory(folder.path());
            other.start(zipTool, form);
            QVERIFY(other.waitForFinished(30000));
            QCOMPARE(other.exitCode(), 0);
            // contains() compares whole arguments, so "-q" and "-r" do not count as "-". The first
            // form is read from its file, the other two from the output.
            const QByteArray bytes = form.contains("-") ? other.readAllStandardOutput() : fileBytes(path("zip64.zip"));
            SkinZipArchive read;
            QVERIFY2(read.readData(bytes) == SkinZipArchive::Ok, qPrintable(form.join(' ') + ": " + read.readError()));
            // Finding both files would not prove this by itself; reaching the directory shows that
            // no bytes after the data were mistaken for the end.
            QVERIFY2(read.reachedDirectory(), qPrintable(form.join(' ')));
            QCOMPARE(read.data(QStringLiteral("assets/big.xml")), compressible());
            QCOMPARE(read.data(QStringLiteral("noise.bin")), incompressible(3000));
        }
    }
};

QTEST_GUILESS_MAIN(tst_SkinZipArchive)
#include "tst_skinziparchive.moc"
