#include "fhoutputrecord.h"

#include "fhnativepath.h"
#include "fhsavefile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <atomic>
#include <sys/stat.h>

namespace {

constexpr char recordSuffix[] = ".record";

std::atomic<qint64> g_contentReads{0};

// A digest of the first and last 64 KiB of a file: together with its size
// and time it tells two photos apart without reading either whole.
QByteArray readSampledDigest(const QString &path)
{
    g_contentReads.fetch_add(1, std::memory_order_relaxed);
    constexpr qint64 sample = 64 * 1024;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("unreadable");
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(file.read(sample));
    const qint64 size = file.size();
    if (size > sample) {
        file.seek(std::max(sample, size - sample));
        hash.addData(file.read(sample));
    }
    return hash.result().toHex();
}

// What the file system says of a file without reading it. Any write, a
// time set back, a rename over it or a copy in its place changes one of
// these (the change time cannot be set by hand), so a file whose identity
// is the one its digest was taken at still holds those bytes.
struct Identity
{
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    quint64 inode = 0;
    quint64 device = 0;
    bool operator==(const Identity &) const = default;
};

bool identityOf(const QString &path, Identity *identity)
{
    struct stat st;
    if (::stat(FhNativePath::bytes(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    identity->size = qint64(st.st_size);
    identity->modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    identity->changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    identity->inode = quint64(st.st_ino);
    identity->device = quint64(st.st_dev);
    return true;
}

struct KnownDigest
{
    Identity identity;
    QByteArray digest;
};

QMutex g_knownMutex;
QHash<QString, KnownDigest> g_known;
constexpr int knownLimit = 8192;
// A change this close to the read may not show in a coarse file system
// clock (whole or even two seconds): such a digest is not kept.
constexpr qint64 settleNs = qint64(3) * 1000000000;

// The sampled digest, read again only when the file's identity moved since
// it was last read: the load checks ask for the same sources every few
// seconds.
QByteArray sampledDigest(const QString &path)
{
    Identity before;
    if (!identityOf(path, &before))
        return readSampledDigest(path);
    {
        QMutexLocker locker(&g_knownMutex);
        const auto it = g_known.constFind(path);
        if (it != g_known.cend() && it->identity == before)
            return it->digest;
    }
    const QByteArray digest = readSampledDigest(path);
    Identity after;
    const qint64 nowNs = QDateTime::currentMSecsSinceEpoch() * 1000000;
    if (identityOf(path, &after) && after == before && nowNs - before.changedNs > settleNs
        && nowNs - before.modifiedNs > settleNs) {
        QMutexLocker locker(&g_knownMutex);
        if (g_known.size() >= knownLimit)
            g_known.clear();
        g_known.insert(path, {before, digest});
    }
    return digest;
}

// A source line up to its digest: what a look at the file system says.
QByteArray sourceLinePrefix(const QFileInfo &info, const QDir &from, bool *isFile)
{
    // Relative, so that an output and its sources moved together keep their files.
    QByteArray line = "source " + QDir::fromNativeSeparators(from.relativeFilePath(info.absoluteFilePath())).toUtf8();
    *isFile = info.isFile();
    if (!*isFile)
        return line + " missing\n";
    return line + ' ' + QByteArray::number(info.size()) + ' '
           + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ' ';
}

QByteArray wholeDigest(const QByteArray &bytes)
{
    return "output " + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex() + '\n';
}

} // namespace

namespace FhOutputRecord {

QByteArray sourceLine(const QString &file, const QDir &from)
{
    const QFileInfo info(file);
    bool isFile = false;
    const QByteArray prefix = sourceLinePrefix(info, from, &isFile);
    return isFile ? prefix + sampledDigest(info.absoluteFilePath()) + '\n' : prefix;
}

QByteArray record(const QStringList &sourceFiles, const QStringList &settings, const QDir &from)
{
    QByteArray text;
    for (const QString &file : sourceFiles)
        text += sourceLine(file, from);
    for (const QString &line : settings)
        text += line.simplified().toUtf8() + '\n';
    return text;
}

bool isRecord(const QByteArray &kept, const QStringList &sourceFiles, const QStringList &settings, const QDir &from)
{
    if (kept.isEmpty())
        return false;
    // First what the file system says of every source: a size or a time
    // that moved already tells, without reading any file.
    const QList<QByteArray> lines = kept.split('\n');
    if (lines.size() != sourceFiles.size() + settings.size() + 1)
        return false;
    for (int i = 0; i < sourceFiles.size(); ++i) {
        bool isFile = false;
        const QByteArray prefix = sourceLinePrefix(QFileInfo(sourceFiles.at(i)), from, &isFile);
        if (!(lines.at(i) + '\n').startsWith(prefix))
            return false;
    }
    return kept == record(sourceFiles, settings, from);
}

qint64 contentReads()
{
    return g_contentReads.load(std::memory_order_relaxed);
}

QString recordFileName(const QString &output)
{
    const QFileInfo info(output);
    return info.path() + QStringLiteral("/.") + info.fileName() + QLatin1String(recordSuffix);
}

bool isCurrent(const QString &output, const QByteArray &record)
{
    if (record.isEmpty())
        return false;
    QFile kept(recordFileName(output));
    QFile file(output);
    if (!kept.open(QIODevice::ReadOnly) || !file.open(QIODevice::ReadOnly))
        return false;
    return kept.readAll() == record + wholeDigest(file.readAll());
}

bool keep(const QString &output, const QByteArray &record)
{
    QFile file(output);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return keep(output, record, file.readAll());
}

bool keep(const QString &output, const QByteArray &record, const QByteArray &bytes)
{
    if (record.isEmpty())
        return false;
    const QString name = recordFileName(output);
    QDir().mkpath(QFileInfo(name).absolutePath());
    return fhWriteWholeFile(name, record + wholeDigest(bytes));
}

bool isSameContent(const QString &copy, const QString &source)
{
    const QFileInfo a(copy);
    const QFileInfo b(source);
    return a.isFile() && b.isFile() && a.size() == b.size()
           && sampledDigest(a.absoluteFilePath()) == sampledDigest(b.absoluteFilePath());
}

} // namespace FhOutputRecord
