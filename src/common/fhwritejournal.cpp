#include "fhwritejournal.h"

#include "fhnativepath.h"
#include "fhprogressstop.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::atomic<FhWriteJournal *> g_active{nullptr};
std::atomic<int> g_folderWaitLimit{-1};
std::atomic<bool> g_keepingFails{false};
std::atomic<int> g_lockError{0};
QMutex g_lastFailureMutex;
QString g_lastFailure;

void noticeOnStandardError(const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}
std::atomic<void (*)(const QString &)> g_waitNotice{&noticeOnStandardError};

QString text(const char *source)
{
    return QCoreApplication::translate("FhWriteJournal", source);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A failure that every write into the folder would meet as well.
bool refusesWrites(int error)
{
    return error == EROFS || error == EACCES || error == EPERM;
}

// Every lock the journal takes, on the lock file or a list.
int lockFile(int fd, int operation)
{
    if (const int error = g_lockError.load()) {
        errno = error;
        return -1;
    }
    int result = 0;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

// Who to ask about a file of another user: the name the system has for
// the owner, else the number.
QString ownerOf(const QString &path)
{
    struct stat st {};
    if (::stat(FhNativePath::bytes(path).constData(), &st) != 0)
        return QStringLiteral("another user");
    struct passwd entry {};
    struct passwd *found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(st.st_uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QStringLiteral("the user %1").arg(st.st_uid);
}

bool isBelow(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// Whether another open file (a live run, in this process or another, in
// any process namespace of this machine) holds the list: the system lets
// go of it when its run ends, however it ends.
bool isHeld(QFile &list)
{
    if (lockFile(list.handle(), LOCK_EX | LOCK_NB) == 0)
        return false;
    return errno == EWOULDBLOCK;
}

// The whole line, or the system's reason why not.
bool writeWhole(int fd, const QByteArray &bytes, int *error)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

// One line of the list: the kept file's name ("-" for a file the run made)
// and the changed file's path relative to the journal's folder.
QByteArray listLine(const QString &kept, const QString &relativePath)
{
    return (kept.isEmpty() ? QByteArray("-") : QFileInfo(kept).fileName().toUtf8()) + '\t'
           + relativePath.toUtf8().toPercentEncoding("/") + '\n';
}

// A copy that keeps the original's times, so a file put back from it looks
// as old as it is. A copy cut short (a full disk) is removed; error is the
// system's reason.
bool copyWithTimes(const QString &from, const QString &to, int *error)
{
    const QFileInfo original(from);
    std::error_code failed;
    std::filesystem::copy_file(FhNativePath::path(from), FhNativePath::path(to), failed);
    if (failed) {
        *error = failed.value();
        if (failed.value() != EEXIST)
            QFile::remove(to);
        return false;
    }
    QFile copy(to);
    const bool ok = QFileInfo(to).size() == original.size() && copy.open(QIODevice::ReadOnly)
                    && copy.setFileTime(original.lastModified(), QFileDevice::FileModificationTime)
                    && copy.setFileTime(original.lastRead(), QFileDevice::FileAccessTime);
    copy.close();
    if (!ok) {
        *error = QFileInfo(to).size() == original.size() ? EPERM : ENOSPC;
        QFile::remove(to);
    }
    return ok;
}

// Whether the file at path is still the one that was kept: the same file
// (kept by a link), or one of the same size, time and bytes (kept by a copy,
// as an immutable file is, which may not be linked either). Such a file was
// never changed: it stays as it is, whether or not it could be replaced.
bool isAsKept(const QString &kept, const QString &path)
{
    struct stat k {};
    struct stat p {};
    if (::lstat(FhNativePath::bytes(kept).constData(), &k) != 0
        || ::lstat(FhNativePath::bytes(path).constData(), &p) != 0 || !S_ISREG(p.st_mode))
        return false;
    if (k.st_dev == p.st_dev && k.st_ino == p.st_ino)
        return true;
    // The copy's time is set to the millisecond.
    if (k.st_size != p.st_size || k.st_mtim.tv_sec != p.st_mtim.tv_sec
        || k.st_mtim.tv_nsec / 1000000 != p.st_mtim.tv_nsec / 1000000)
        return false;
    QFile a(kept);
    QFile b(path);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 block = 1 << 16;
    while (!a.atEnd()) {
        if (a.read(block) != b.read(block))
            return false;
    }
    return b.atEnd();
}

// Puts a kept file back in its place, as it was; error is the system's
// reason when it could not.
bool putBack(const QString &kept, const QString &path, int *error)
{
    if (isAsKept(kept, path))
        return true;
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (::rename(FhNativePath::bytes(kept).constData(), FhNativePath::bytes(path).constData()) == 0)
        return true;
    return copyWithTimes(kept, path, error);
}

// The temporary files writers make beside their targets ("<name>.<n>.part")
// that a killed run leaves: each is removed when its target is one the run
// changed or made. Each folder is listed once.
void removeTemporaryFiles(const QStringList &paths)
{
    QHash<QString, QSet<QString>> names; // folder -> targets in it
    for (const QString &path : paths) {
        const QFileInfo info(path);
        names[info.absolutePath()].insert(info.fileName());
    }
    static const QString part = QStringLiteral(".part");
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const QDir dir(it.key());
        for (const QString &name : dir.entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden)) {
            const QString stem = name.chopped(part.size());
            const qsizetype dot = stem.lastIndexOf(QLatin1Char('.'));
            bool isNumber = false;
            if (dot <= 0 || (stem.mid(dot + 1).toULongLong(&isNumber), !isNumber))
                continue;
            if (it.value().contains(stem.left(dot)))
                QFile::remove(dir.filePath(name));
        }
    }
}

// The folders of the given files that are left empty, from each file's
// folder up to (not including) top: a folder a run made goes with its last
// file. Deepest first, so that a folder of emptied folders empties too.
void removeEmptyFolders(const QStringList &paths, const QString &top)
{
    QSet<QString> folders; // a run of many tiles has few folders
    const QString below = top + QLatin1Char('/');
    for (const QString &path : paths)
        for (QString folder = QFileInfo(path).absolutePath(); folder.startsWith(below) && !folders.contains(folder);
             folder = QFileInfo(folder).absolutePath())
            folders.insert(folder);
    QStringList deepestFirst(folders.cbegin(), folders.cend());
    std::sort(deepestFirst.begin(), deepestFirst.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &folder : std::as_const(deepestFirst))
        if (QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            QDir().rmdir(folder);
}

// Every folder below top, top included: what a run finds there is not the
// run's to remove.
void addFoldersBelow(const QString &top, QSet<QString> *folders)
{
    if (!QFileInfo(top).isDir())
        return;
    folders->insert(top);
    QDirIterator it(top, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        folders->insert(it.next());
}

// Every empty folder below top that the run made, deepest first: folders a
// writer made for a file the journal then could not take (a full disk) have
// no entry of their own.
void removeEmptyFoldersTheRunMade(const QString &top, const QSet<QString> &before)
{
    QStringList folders;
    QDirIterator it(top, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        if (QString folder = it.next(); !before.contains(folder))
            folders.append(folder);
    std::sort(folders.begin(), folders.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &folder : std::as_const(folders))
        if (QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            QDir().rmdir(folder);
}

// Sixteen random hex digits after the process id: unique across the
// processes of every namespace that share the folder.
QString newRunId()
{
    return QStringLiteral("%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

} // namespace

void FhWriteJournal::setFolderWaitLimit(int milliseconds)
{
    g_folderWaitLimit = milliseconds;
}

void FhWriteJournal::setWaitNotice(void (*notice)(const QString &))
{
    g_waitNotice = notice ? notice : &noticeOnStandardError;
}

void FhWriteJournal::setKeepingFailsForTests(bool fails)
{
    g_keepingFails = fails;
}

void FhWriteJournal::setLockErrorForTests(int error)
{
    g_lockError = error;
}

QString FhWriteJournal::lastRunFailure()
{
    const QMutexLocker lock(&g_lastFailureMutex);
    return g_lastFailure;
}

int FhWriteJournal::recoverLeftovers(const QString &folder)
{
    return recover(folder, nullptr);
}

namespace {

// The lock file a run that was killed left: no open file holds it any
// more. It goes while this one holds it, so that a run that opened it
// meanwhile sees it gone and takes a new one; one held, or one whose lock
// cannot be told (a file system without locks), stays.
void removeStaleLock(const QString &folder)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(FhWriteJournal::lockName);
    const int fd = ::open(FhNativePath::bytes(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    struct stat opened {};
    struct stat named {};
    if (lockFile(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0
        && ::lstat(FhNativePath::bytes(path).constData(), &named) == 0 && opened.st_ino == named.st_ino
        && opened.st_dev == named.st_dev)
        ::unlink(FhNativePath::bytes(path).constData());
    ::close(fd);
}

} // namespace

int FhWriteJournal::recover(const QString &folder, QString *refusal)
{
    const QDir dir(folder);
    int handled = 0;
    const QStringList leftovers = dir.entryList({QString::fromLatin1(keepFolderPrefix) + QLatin1Char('*')},
                                                QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : leftovers) {
        const QString keep = dir.filePath(name);
        QFile list(keep + QLatin1Char('/') + QLatin1String(listName));
        QList<QPair<QString, QString>> entries; // kept name, path
        // What another user's run left may be more than this one can put
        // back: then nothing of it is touched, and the run is refused with
        // whom to ask.
        const auto cannotRepair = [&](int error) {
            if (refusal)
                *refusal = text(leftoverOfOwnerText).arg(ownerOf(keep), QDir::toNativeSeparators(keep), systemReason(error));
            return handled;
        };
        const bool listed = list.open(QIODevice::ReadOnly);
        if (listed && isHeld(list))
            continue; // its run is still going
        if (!listed && list.exists())
            return cannotRepair(EACCES);
        if (::access(FhNativePath::bytes(keep).constData(), W_OK | X_OK) != 0)
            return cannotRepair(errno);
        if (listed) {
            for (const QByteArray &line : list.readAll().split('\n')) {
                const qsizetype tab = line.indexOf('\t');
                if (tab <= 0)
                    continue; // the last line of a run killed while it wrote it
                const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(tab + 1)));
                if (path.isEmpty() || path.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(path))
                    continue;
                entries.append({QString::fromUtf8(line.left(tab)), dir.filePath(path)});
            }
            list.close();
        }
        // Last change first, as a roll-back goes. A repair cut short keeps
        // the list and what it did not put back: it is finished by the
        // next run that can.
        QStringList paths;
        int firstError = 0;
        for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
            const QString &path = it->second;
            paths.append(path);
            int error = 0;
            if (it->first == QLatin1String("-")) {
                if (::unlink(FhNativePath::bytes(path).constData()) != 0 && errno != ENOENT)
                    error = errno;
            } else if (const QString kept = keep + QLatin1Char('/') + it->first; QFileInfo(kept).isFile()) {
                if (!putBack(kept, path, &error) && error == 0)
                    error = EIO;
            }
            if (error && !firstError)
                firstError = error;
        }
        removeTemporaryFiles(paths);
        if (firstError)
            return cannotRepair(firstError);
        removeEmptyFolders(paths, QDir::cleanPath(dir.absolutePath()));
        QDir(keep).removeRecursively();
        ++handled;
    }
    removeStaleLock(folder);
    return handled;
}

FhWriteJournal::FhWriteJournal()
    : m_id(newRunId())
{
    FhWriteJournal *none = nullptr;
    if (g_active.compare_exchange_strong(none, this)) {
        const QMutexLocker lock(&g_lastFailureMutex);
        g_lastFailure.clear();
    }
}

FhWriteJournal::~FhWriteJournal()
{
    if (!m_decided)
        rollBack();
    releaseFolders();
    FhWriteJournal *self = this;
    g_active.compare_exchange_strong(self, nullptr);
}

FhWriteJournal *FhWriteJournal::active()
{
    return g_active.load();
}

void FhWriteJournal::addFolder(const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QMutexLocker lock(&m_mutex);
    if (m_folders.contains(clean))
        return;
    m_folders.append(clean);
    holdFolder(clean);
    if (m_locks.contains(clean)) {
        QString refusal;
        recover(clean, &refusal);
        if (!refusal.isEmpty())
            fail(refusal);
    }
    addFoldersBelow(clean, &m_foldersBefore);
    for (const QString &made : std::as_const(m_madeForLock))
        m_foldersBefore.remove(made);
}

void FhWriteJournal::holdFolder(const QString &folder)
{
    // The folders the lock needs are the run's: they go again when the run
    // leaves them empty.
    for (QString f = folder; !QFileInfo::exists(f); f = QFileInfo(f).absolutePath()) {
        if (f == QFileInfo(f).absolutePath())
            break;
        if (!m_madeForLock.contains(f))
            m_madeForLock.append(f);
    }
    const QString path = folder + QLatin1Char('/') + QLatin1String(lockName);
    const QString shown = QDir::toNativeSeparators(folder);
    QElapsedTimer waited;
    bool noticed = false;
    for (;;) {
        std::error_code made;
        std::filesystem::create_directories(FhNativePath::path(folder), made);
        if (made) {
            // A folder no write may reach (a read-only mount, no right to
            // write) is refused in one sentence before any writer tries, as
            // a folder in use is; anything else its writers say, and why.
            if (refusesWrites(made.value()))
                fail(text(folderNotWritableText).arg(shown, systemReason(made.value())));
            return;
        }
        // Any user who may write the folder may take its lock: the lock file
        // is readable and writable by all, and one another user left that
        // this one may only read is locked through a descriptor to read.
        bool writable = true;
        int fd = ::open(FhNativePath::bytes(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        const int openError = fd < 0 ? errno : 0;
        if (fd < 0 && (openError == EACCES || openError == EPERM)) {
            writable = false;
            fd = ::open(FhNativePath::bytes(path).constData(), O_RDONLY | O_CLOEXEC);
        }
        if (fd < 0) {
            // A lock file it cannot open holds the folder for another user's
            // run, or is what one left; without one the folder itself may
            // not be written to: as above.
            if (QFileInfo::exists(path))
                fail(text(lockOfOwnerText)
                         .arg(shown, ownerOf(path), systemReason(openError), QDir::toNativeSeparators(path)));
            else if (refusesWrites(openError))
                fail(text(folderNotWritableText).arg(shown, systemReason(openError)));
            return;
        }
        struct stat opened {};
        if (writable && ::fstat(fd, &opened) == 0 && opened.st_uid == ::geteuid() && (opened.st_mode & 07777) != 0666)
            ::fchmod(fd, 0666);
        auto *file = new QFile(path);
        file->open(fd, writable ? QIODevice::ReadWrite : QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
        int lockError = lockFile(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        if (lockError == EWOULDBLOCK && g_folderWaitLimit != 0) {
            if (!noticed) {
                noticed = true;
                waited.start();
                g_waitNotice.load()(text(waitingText).arg(shown));
            }
            const int limit = g_folderWaitLimit;
            while ((lockError = lockFile(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno) == EWOULDBLOCK) {
                if (fhIsStopRequested() || (limit >= 0 && waited.elapsed() >= limit))
                    break;
                QThread::msleep(50);
            }
        }
        if (lockError != 0 && lockError != EWOULDBLOCK) {
            // A file system without locks (NFS without its lock service):
            // said once, and the run goes on as the folder's only writer.
            if (!m_saidNoLock) {
                m_saidNoLock = true;
                g_waitNotice.load()(text(noLockText).arg(shown, systemReason(lockError)));
            }
            m_locks.insert(folder, file);
            return;
        }
        if (lockError != 0) {
            delete file;
            fail(text(folderInUseText).arg(shown));
            return;
        }
        // A run that let go of the folder removes its lock file: a lock on
        // the file it removed holds nothing.
        struct stat held_ {};
        struct stat named {};
        if (::fstat(fd, &held_) != 0 || ::stat(FhNativePath::bytes(path).constData(), &named) != 0 || held_.st_ino != named.st_ino
            || held_.st_dev != named.st_dev) {
            delete file;
            continue;
        }
        if (writable) {
            file->resize(0);
            file->write((m_id + QLatin1Char('\n')).toUtf8());
            file->flush();
        }
        m_locks.insert(folder, file);
        return;
    }
}

void FhWriteJournal::releaseFolders()
{
    // Removed while still held, so that no run takes a lock file that is
    // about to go.
    for (auto it = m_locks.cbegin(); it != m_locks.cend(); ++it) {
        QFile::remove(it.key() + QLatin1Char('/') + QLatin1String(lockName));
        delete it.value();
    }
    m_locks.clear();
    std::sort(m_madeForLock.begin(), m_madeForLock.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &folder : std::as_const(m_madeForLock)) {
        if (QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            QDir().rmdir(folder);
    }
    m_madeForLock.clear();
}

QStringList FhWriteJournal::folders() const
{
    QMutexLocker lock(&m_mutex);
    return m_folders;
}

bool FhWriteJournal::aboutToChange(const QString &path, Change change)
{
    if (FhWriteJournal *journal = g_active.load()) {
        // A stopped run changes no more files: whatever phase it is in, its
        // next file is where it stops (the roll-back follows).
        if (fhIsStopRequested())
            return false;
        return journal->record(path, change);
    }
    return true;
}

QString FhWriteJournal::failure() const
{
    QMutexLocker lock(&m_mutex);
    return m_failure;
}

bool FhWriteJournal::fail(const QString &reason)
{
    if (m_failure.isEmpty()) {
        m_failure = reason;
        const QMutexLocker lock(&g_lastFailureMutex);
        g_lastFailure = reason;
    }
    return false;
}

QString FhWriteJournal::keepFolderFor(const QString &folder, QString *reason)
{
    // In the output folder itself, so that a hard link or a move stays on
    // its disk.
    QString &keep = m_keepFolders[folder];
    if (keep.isEmpty()) {
        const QString made = folder + QLatin1Char('/') + QLatin1String(keepFolderPrefix) + m_id;
        std::error_code madeError;
        std::filesystem::create_directories(FhNativePath::path(made), madeError);
        // Written a line at a time with write(): each line is on the disk
        // before its file changes.
        const int fd = madeError ? -1 : ::open(FhNativePath::bytes(made + QLatin1Char('/') + QLatin1String(listName)).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            *reason = madeError ? QString::fromLocal8Bit(madeError.message()) : systemReason(errno);
            QDir(made).removeRecursively();
            m_keepFolders.remove(folder);
            return QString();
        }
        // Held while the run lives: the next run sees it going. Where the
        // file system has no locks, holdFolder() said so.
        (void)lockFile(fd, LOCK_EX | LOCK_NB);
        auto *list = new QFile;
        list->open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
        keep = made;
        m_lists.insert(keep, list);
    }
    return keep;
}

QString FhWriteJournal::pathName(qint32 folder, const QString &relative)
{
    return QString::number(folder) + QLatin1Char('/') + relative;
}

QString FhWriteJournal::absolutePath(const Entry &entry) const
{
    const QString name = m_paths.name(entry.path);
    return QDir::cleanPath(m_folders.at(entry.folder) + name.mid(name.indexOf(QLatin1Char('/'))));
}

QString FhWriteJournal::keptPath(const Entry &entry) const
{
    if (entry.kept < 0)
        return QString();
    return m_keepFolders.value(m_folders.at(entry.folder)) + QLatin1Char('/') + QString::number(entry.kept);
}

bool FhWriteJournal::record(const QString &path, Change change)
{
    if (path.isEmpty())
        return true;
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QMutexLocker lock(&m_mutex);
    if (m_decided)
        return true;
    const auto folder = std::find_if(m_folders.cbegin(), m_folders.cend(),
                                     [&](const QString &f) { return isBelow(clean, f); });
    if (folder == m_folders.cend())
        return true;
    const auto folderIndex = qint32(folder - m_folders.cbegin());
    const QString relative = QDir(*folder).relativeFilePath(clean);
    const QString name = pathName(folderIndex, relative);
    if (m_paths.find(name) >= 0)
        return true;
    // A run whose previous files cannot all be kept stops changing any.
    if (!m_failure.isEmpty())
        return false;
    const QString shown = QDir::toNativeSeparators(clean);
    const auto cannotKeep = [&](const QString &why) {
        return fail(text(notKeptText).arg(shown, why));
    };
    QString why;
    const QString keepFolder = keepFolderFor(*folder, &why);
    if (keepFolder.isEmpty())
        return fail(text(noKeepFolderText).arg(shown, QDir::toNativeSeparators(*folder), why));
    QString kept;
    qint32 keptNumber = -1;
    bool moved = false;
    const QFileInfo info(clean);
    if (info.isFile()) {
        keptNumber = m_counter++;
        kept = keepFolder + QLatin1Char('/') + QString::number(keptNumber);
        // Neither a link nor a move needs room on the disk. A link keeps
        // the old bytes of a file that is replaced by a new one or removed;
        // one that is rewritten in place is moved aside (the writer makes
        // it anew). A copy, with its times, only where neither works.
        bool ok = false;
        int keepError = ENOSPC;
        if (!g_keepingFails) {
            std::error_code error;
            if (change == Change::Replace) {
                std::filesystem::create_hard_link(FhNativePath::path(clean), FhNativePath::path(kept), error);
                ok = !error;
            } else {
                ok = moved = QFile::rename(clean, kept);
            }
            // The copy's reason is the one to say: a link or a move that
            // fails (no hard links, another disk) is no fault of its own.
            if (!ok)
                ok = copyWithTimes(clean, kept, &keepError);
        }
        if (!ok) {
            QFile::remove(kept);
            return cannotKeep(systemReason(keepError));
        }
    } else if (info.exists()) {
        return true; // a folder or another kind of entry is no file of the run
    }
    QFile *list = m_lists.value(keepFolder);
    const QByteArray line = listLine(kept, relative);
    int listError = EBADF;
    if (!list || !writeWhole(list->handle(), line, &listError)) {
        // Without its line a killed run's change could not be put back.
        if (moved && !QFile::rename(kept, clean)) {
            // Put back by the roll-back, then.
            m_entries.push_back({m_paths.add(name), keptNumber, folderIndex});
        } else if (!moved && !kept.isEmpty()) {
            QFile::remove(kept);
        }
        return fail(text(noListText).arg(shown, QDir::toNativeSeparators(keepFolder), systemReason(listError)));
    }
    m_entries.push_back({m_paths.add(name), keptNumber, folderIndex});
    return true;
}

void FhWriteJournal::closeLists()
{
    qDeleteAll(m_lists);
    m_lists.clear();
}

void FhWriteJournal::commit()
{
    QMutexLocker lock(&m_mutex);
    m_decided = true;
    closeLists();
    // The list first: the kept files of a run that counts are never put
    // back, even when this is cut short.
    for (const QString &keep : std::as_const(m_keepFolders)) {
        QFile::remove(keep + QLatin1Char('/') + QLatin1String(listName));
        QDir(keep).removeRecursively();
    }
    m_keepFolders.clear();
    releaseFolders();
}

bool FhWriteJournal::rollBack()
{
    QMutexLocker lock(&m_mutex);
    m_decided = true;
    // The list goes last: a roll-back cut short is finished by the next run.
    bool ok = true;
    QStringList madeFolders;
    QSet<QString> seenFolders; // a run of many tiles has many folders
    QStringList paths;
    paths.reserve(qsizetype(m_entries.size()));
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        const QString path = absolutePath(*it);
        paths.append(path);
        const QString kept = keptPath(*it);
        if (kept.isEmpty()) {
            QFile::remove(path);
            for (QString folder = QFileInfo(path).absolutePath();; folder = QFileInfo(folder).absolutePath()) {
                if (seenFolders.contains(folder) || std::none_of(m_folders.cbegin(), m_folders.cend(),
                                                                 [&](const QString &f) { return isBelow(folder, f); }))
                    break;
                madeFolders.append(folder);
                seenFolders.insert(folder);
                if (m_folders.contains(folder))
                    break;
            }
            continue;
        }
        if (int error = 0; !putBack(kept, path, &error))
            ok = false;
    }
    removeTemporaryFiles(paths);
    closeLists();
    for (const QString &keep : std::as_const(m_keepFolders))
        QDir(keep).removeRecursively();
    m_keepFolders.clear();
    // Deepest first, so that a folder whose folders the run made empties
    // too; the lock files go first, so that a folder the run made for its
    // own lock goes as well.
    const QStringList held = m_locks.keys();
    // The folders made for the lock above the run's folders go once the
    // run's folders are gone (they hold them until then).
    QStringList madeForLock = m_madeForLock;
    releaseFolders();
    std::sort(madeFolders.begin(), madeFolders.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &folder : std::as_const(madeFolders)) {
        const QFileInfo info(folder);
        if (info.isDir() && !m_foldersBefore.contains(folder)
            && QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            QDir().rmdir(folder);
    }
    for (const QString &folder : held)
        removeEmptyFoldersTheRunMade(folder, m_foldersBefore);
    std::sort(madeForLock.begin(), madeForLock.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &folder : std::as_const(madeForLock))
        if (QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            QDir().rmdir(folder);
    return ok;
}

int FhWriteJournal::changedFiles() const
{
    QMutexLocker lock(&m_mutex);
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(), [](const Entry &e) { return e.kept >= 0; }));
}

int FhWriteJournal::newFiles() const
{
    QMutexLocker lock(&m_mutex);
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(), [](const Entry &e) { return e.kept < 0; }));
}

qsizetype FhWriteJournal::recordBytes() const
{
    QMutexLocker lock(&m_mutex);
    return m_paths.heldBytes() + qsizetype(m_entries.capacity() * sizeof(Entry));
}
