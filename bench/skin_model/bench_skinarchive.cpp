// skin_bench_archive [entries] [MB per entry]
// Writes a skin archive of that many entries of zeros (default 4 of 500 MB,
// about 2 MB on disk), each under the entry limit, then reads it as a skin
// load does. Prints the archive's size, the read's result and time, and the
// peak resident memory before and after the read.

#include "skinziparchive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>
#include <zlib.h>

namespace {

long peakKib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Raw DEFLATE of `megabytes` MB of zeros, made a megabyte at a time.
QByteArray deflatedZeros(int megabytes)
{
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    const QByteArray zeros(1 << 20, '\0');
    QByteArray out;
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (int i = 0; i < megabytes; ++i) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        stream.avail_in = uInt(zeros.size());
        const int flush = i + 1 == megabytes ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef *>(chunk.data());
            stream.avail_out = uInt(chunk.size());
            deflate(&stream, flush);
            out.append(chunk.constData(), chunk.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

QByteArray le16(quint16 v) { return QByteArray(1, char(v & 0xff)) + char(v >> 8); }
QByteArray le32(quint32 v) { return le16(quint16(v & 0xffff)) + le16(quint16(v >> 16)); }

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int entries = argc > 1 ? atoi(argv[1]) : 4;
    const int megabytes = argc > 2 ? atoi(argv[2]) : 500;
    const QByteArray stored = deflatedZeros(megabytes);
    // The CRC of the zeros, a megabyte at a time.
    uLong crc = crc32(0, nullptr, 0);
    const QByteArray zeros(1 << 20, '\0');
    for (int i = 0; i < megabytes; ++i)
        crc = crc32(crc, reinterpret_cast<const Bytef *>(zeros.constData()), uInt(zeros.size()));
    QByteArray archive;
    for (int i = 0; i < entries; ++i) {
        const QByteArray name = "images/blank" + QByteArray::number(i) + ".png";
        archive += le32(0x04034b50) + le16(20) + le16(0) + le16(8) + le16(0) + le16(0) + le32(quint32(crc))
                 + le32(quint32(stored.size())) + le32(quint32(megabytes) << 20) + le16(quint16(name.size())) + le16(0)
                 + name + stored;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bomb.fhsk"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(archive) != archive.size())
        return 1;
    file.close();
    const long before = peakKib();
    QElapsedTimer timer;
    timer.start();
    int result = 0;
    {
        SkinZipArchive zip;
        result = zip.read(path);
        std::printf("entries read %lld\n", qint64(zip.entries.size()));
    }
    std::printf("archive %lld KB, %d entries of %d MB: result %d in %lld ms, peak KiB before %ld after %ld\n",
                qint64(archive.size() >> 10), entries, megabytes, result, timer.elapsed(), before, peakKib());
    return 0;
}
