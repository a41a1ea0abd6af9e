#include "fhoutputrecord.h"

#include "fhnativepath.h"
#include "fhsavefile.h"
#include "fhwritejournal.h"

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

namespace {

constexpr char madeListHead[] = "halvora made files 1\n";

// The folder below top holds nothing, hidden entries included.
bool isEmptyFolder(const QString &folder)
{
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

bool removeMade(const QString &file, const QString &top)
{
    const QFileInfo info(file);
    if (info.isSymLink() || !info.isFile())
        return true;
    if (!FhWriteJournal::aboutToChange(file) || !QFile::remove(file))
        return false;
    const QString record = recordFileName(file);
    if (QFileInfo(record).isFile() && FhWriteJournal::aboutToChange(record))
        QFile::remove(record);
    // The folders it leaves empty go with it, up to (not including) top;
    // a roll-back makes them again as it puts the file back.
    const QString root = QDir::cleanPath(QFileInfo(top).absoluteFilePath());
    for (QString folder = info.absolutePath(); folder.startsWith(root + QLatin1Char('/'));
         folder = QFileInfo(folder).absolutePath()) {
        if (!isEmptyFolder(folder) || !QDir().rmdir(folder))
            break;
    }
    return true;
}

QString madeListName(const QString &configuration)
{
    const QFileInfo info(configuration);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".made");
}

QStringList madeFiles(const QString &list)
{
    QFile file(list);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    if (!text.startsWith(madeListHead))
        return {};
    const QDir here = QFileInfo(list).absoluteDir();
    const QString root = here.absolutePath() + QLatin1Char('/');
    QStringList files;
    for (const QByteArray &line : text.mid(qsizetype(sizeof(madeListHead) - 1)).split('\n')) {
        const QString name = QString::fromUtf8(line);
        // The list is read from the disk: only names below its own folder count.
        if (name.isEmpty() || QDir::isAbsolutePath(name))
            continue;
        const QString path = QDir::cleanPath(here.filePath(name));
        if (path.startsWith(root))
            files.append(path);
    }
    return files;
}

int replaceMadeList(const QString &list, const QStringList &made)
{
    const QDir here = QFileInfo(list).absoluteDir();
    const QString root = here.absolutePath();
    QStringList names;
    names.reserve(made.size());
    for (const QString &file : made) {
        const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
        if (path.startsWith(root + QLatin1Char('/')))
            names.append(here.relativeFilePath(path));
    }
    names.sort();
    names.removeDuplicates();
    int removed = 0;
    // A folder reached through a link may lead anywhere: only what lies
    // in the list's own folder on the disk is removed.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath() + QLatin1Char('/');
    for (const QString &file : madeFiles(list)) {
        if (std::binary_search(names.cbegin(), names.cend(), here.relativeFilePath(file)))
            continue;
        const QFileInfo info(file);
        if (!info.isFile() || info.isSymLink()
            || !(QFileInfo(info.absolutePath()).canonicalFilePath() + QLatin1Char('/')).startsWith(canonicalRoot))
            continue;
        if (!removeMade(file, root))
            return FileNotKept;
        ++removed;
    }
    QByteArray text(madeListHead);
    for (const QString &name : std::as_const(names))
        text += QDir::fromNativeSeparators(name).toUtf8() + '\n';
    QFile kept(list);
    if (kept.open(QIODevice::ReadOnly) && kept.readAll() == text)
        return removed;
    kept.close();
    return fhWriteWholeFile(list, text) ? removed : ListNotWritten;
}

} // namespace FhOutputRecord
