/*
 * Stores tile files below one folder that the constructor checks or creates, private to the
 * current user on Unix. Any refusal there leaves the object unusable, after which reads give no
 * bytes, writes and removals return false and a sweep removes nothing. Paths are passed as lists
 * of single names, each checked before it is joined to the root, and links below the root are not
 * followed. A write goes through a temporary file that sweep() can later collect.
 */
#include "tilecachefolder.h"

#include "fhnativepath.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
const QFile::Permissions ownerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// A plain folder (no link) that exists.
bool isRealFolder(const QString &path)
{
    // QFileInfo looks through a link for exists() and isDir(), so the link has to be ruled out
    // separately.
    const QFileInfo info(path);
    return info.exists() && !info.isSymLink() && info.isDir();
}

// Removes a folder tree; links are deleted as entries, never entered.
bool removeTree(const QString &path)
{
    bool ok = true;
    QDir dir(path);
    // Hidden entries must be listed too, because rmdir() removes only an empty folder.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        // The call stands before "&& ok" so that one failure does not stop the remaining entries
        // from being removed.
        if (entry.isSymLink() || !entry.isDir())
            ok = QFile::remove(entry.absoluteFilePath()) && ok;
        else
            ok = removeTree(entry.absoluteFilePath()) && ok;
    }
    return QDir().rmdir(path) && ok;
}

#ifdef Q_OS_UNIX
// Every byte written to the descriptor; false at the first write refused.
bool writeEveryByte(int fd, const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // write() may take only part of the bytes, so the loop moves on by what was accepted. An
        // interrupted call is repeated, while a result of 0 counts as failure and cannot loop
        // forever.
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        left -= n;
    }
    return true;
}
#endif
} // namespace

TileCacheFolder::TileCacheFolder(const QString &path)
    : m_path(QDir::cleanPath(path))
{
    const QFileInfo info(m_path);
    // The link test comes first: a link to a folder would pass as a folder, and a dangling one
    // would look absent.
    if (info.isSymLink()) {
        m_refusal = QStringLiteral("the map tile cache %1 is a link").arg(m_path);
    } else if (!info.exists()) {
        // Creates the last level only, so the parent folder must already exist.
        if (!QDir().mkdir(m_path, ownerOnlyFolder))
            m_refusal = QStringLiteral("the map tile cache %1 cannot be created").arg(m_path);
    } else if (!info.isDir()) {
        m_refusal = QStringLiteral("the map tile cache %1 is not a folder").arg(m_path);
    }
#ifdef Q_OS_UNIX
    if (m_refusal.isEmpty()) {
        // lstat() examines the entry itself and not a link's target. Ownership is checked before
        // the mode, since only the owner (or a privileged user) may change it. Mode 0755 & 0077
        // leaves 0055, so the folder is set to 0700; a folder already at 0700 is left alone.
        struct stat st;
        if (::lstat(FhNativePath::bytes(m_path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            m_refusal = QStringLiteral("the map tile cache %1 cannot be read").arg(m_path);
        else if (st.st_uid != ::geteuid())
            m_refusal = QStringLiteral("the map tile cache %1 belongs to another user").arg(m_path);
        else if ((st.st_mode & 0077) != 0 && ::chmod(FhNativePath::bytes(m_path).constData(), 0700) != 0)
            m_refusal = QStringLiteral("the map tile cache %1 cannot be made private").arg(m_path);
    }
#endif
    m_usable = m_refusal.isEmpty();
    if (!m_usable)
        qWarning() << m_refusal << "- map tiles are kept in memory only";
}

bool TileCacheFolder::isPlainName(const QString &name)
{
    // Each name must stay exactly one level deep: ".." would climb out of the root, a separator
    // would add levels, and a null character would end the path early in the system calls.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// An empty result stands for a missing tile, a refused path and an empty file alike.
QByteArray TileCacheFolder::read(const QStringList &parts) const
{
    if (!m_usable || parts.isEmpty())
        return {};
    QString path = m_path;
    for (int i = 0; i < parts.size(); ++i) {
        if (!isPlainName(parts[i]))
            return {};
        path += QLatin1Char('/') + parts[i];
        // Only the folders on the way are checked here; the last part is the file, whose own link
        // check comes at opening.
        if (i + 1 < parts.size() && !isRealFolder(path))
            return {};
    }
#ifdef Q_OS_UNIX
    // O_NOFOLLOW makes the open itself fail on a link, leaving no gap between a check and the use.
    const int fd = ::open(FhNativePath::bytes(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    QFile file;
    // Once opened, the QFile owns the descriptor and closes it; if opening fails, it must be
    // closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    return file.readAll();
#else
    if (QFileInfo(path).isSymLink())
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
#endif
}

bool TileCacheFolder::write(const QStringList &parts, const QByteArray &bytes) const
{
    if (!m_usable || parts.isEmpty())
        return false;
    QString path = m_path;
    for (int i = 0; i < parts.size(); ++i) {
        if (!isPlainName(parts[i]))
            return false;
        path += QLatin1Char('/') + parts[i];
        // The last part is the file itself. For the parts "a", "b", "t.png" the loop creates the
        // folders a and a/b if absent, and leaves with the path of t.png.
        if (i + 1 == parts.size())
            break;
        const QFileInfo info(path);
        if (info.isSymLink() || (info.exists() && !info.isDir()))
            return false;
        if (!info.exists() && !QDir().mkdir(path, ownerOnlyFolder))
            return false;
    }
    // The bytes go to a new file beside the tile, which then takes the tile's
    // name: a cut write (full disk, crash) leaves the old tile or none, never
    // a part of one. The name starts with a dot and ends in ".png", so a
    // start-up sweep takes one that a crash left behind, once it is old.
    const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
    const auto tempName = [&] {
        return folder + QLatin1Char('.') + parts.last() + QLatin1Char('-')
            + QString::number(QRandomGenerator::global()->generate(), 16) + QStringLiteral(".png");
    };
#ifdef Q_OS_UNIX
    struct stat st;
    // A link (or anything but a file) standing at the name is refused, not replaced.
    if (::lstat(FhNativePath::bytes(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return false;
    // O_EXCL refuses a name already in use, so a collision draws another random name, up to eight
    // times; any other error ends the write.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString temp = tempName();
        const int fd = ::open(FhNativePath::bytes(temp).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        bool ok = writeEveryByte(fd, bytes);
        // close() runs even after a failed write so the descriptor is not leaked, and its result
        // counts because a delayed write error can first appear there.
        ok = ::close(fd) == 0 && ok;
        // Both names are in the same folder, so the rename replaces the old tile in one step.
        ok = ok && ::rename(FhNativePath::bytes(temp).constData(), FhNativePath::bytes(path).constData()) == 0;
        if (!ok)
            ::unlink(FhNativePath::bytes(temp).constData());
        return ok;
    }
    return false;
#else
    if (QFileInfo(path).isSymLink())
        return false;
    const QString temp = tempName();
    QFile file(temp);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // Buffered bytes may fail only when flushed or closed, so the error state is checked again
    // after close().
    bool ok = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    ok = ok && file.error() == QFileDevice::NoError;
    // No rename over a name here: between the two the tile is absent, never cut.
    ok = ok && (!QFileInfo::exists(path) || QFile::remove(path)) && QFile::rename(temp, path);
    if (!ok)
        QFile::remove(temp);
    return ok;
#endif
}

int TileCacheFolder::sweep(int maxAgeDays, const QDateTime &now) const
{
    if (!m_usable)
        return 0;
    int removed = 0;
    // Tiles are looked for exactly two folders below the root; files at other depths are left
    // alone.
    const QDir::Filters folders = QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden;
    const QFileInfoList providers = QDir(m_path).entryInfoList(folders);
    for (const QFileInfo &provider : providers) {
        if (provider.isSymLink())
            continue;
        const QFileInfoList styles = QDir(provider.absoluteFilePath()).entryInfoList(folders);
        for (const QFileInfo &style : styles) {
            if (style.isSymLink())
                continue;
            const QFileInfoList files = QDir(style.absoluteFilePath())
                                            .entryInfoList({QStringLiteral("*.png")},
                                                           QDir::Files | QDir::NoSymLinks | QDir::Hidden);
            for (const QFileInfo &file : files) {
                if (file.isSymLink() || !file.isFile())
                    continue;
                // Some file systems record no creation time; the last metadata change then stands
                // in for it.
                QDateTime created = file.birthTime();
                if (!created.isValid())
                    created = file.metadataChangeTime();
                // daysTo() counts calendar days and the limit itself is kept: with maxAgeDays 30 a
                // file goes on day 31. A file that cannot be deleted is not counted.
                if (created.daysTo(now) > maxAgeDays && QFile::remove(file.absoluteFilePath()))
                    ++removed;
            }
        }
    }
    return removed;
}

bool TileCacheFolder::removeFolder(const QString &name) const
{
    if (!m_usable || !isPlainName(name))
        return false;
    const QString path = m_path + QLatin1Char('/') + name;
    const QFileInfo info(path);
    // A dangling link reports that it does not exist, so it is asked about separately. A name that
    // is already absent counts as removed.
    if (!info.exists() && !info.isSymLink())
        return true;
    // A link is deleted as an entry, leaving its target untouched; only a real folder is emptied
    // recursively.
    if (info.isSymLink() || !info.isDir())
        return QFile::remove(path);
    return removeTree(path);
}
