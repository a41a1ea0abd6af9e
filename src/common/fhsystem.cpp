/*
 * Finds the folders that settings and data live in, and wraps a few system and file operations.
 * Most questions go straight to FhPlatform; settingOrVendorDataFolder asks the folder options
 * first and builds on appDataFolder only when no folder is set there. removeDirectory calls itself
 * for subfolders. The cached thread count is the one value kept between calls.
 */
#include "fhsystem.h"

#include "fhfolderoptions.h"
#include "fhplatform.h"
#include "fhserviceoptions.h"
#include "fhvideofile.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef Q_OS_UNIX
#include <sys/mman.h>
#endif

QDir appDataFolder()
{
    const QString path = FhPlatform::applicationDataPath();
    if (path.isEmpty())
        return QDir(QStringLiteral("/dev/null"));
    return QDir(QDir::fromNativeSeparators(path));
}

bool hasAppDataFolder()
{
    return !FhPlatform::applicationDataPath().isEmpty();
}

bool hasUserConfigFolder()
{
    return FhPlatform::hasUserConfigFolder();
}

QDir settingOrVendorDataFolder(const QString &settingKey, const QString &folder)
{
    const QString path = FhFolderOptions::current().folder(settingKey);
    // A folder from the options is handed out as it is, neither made nor checked here.
    if (!path.isEmpty())
        return QDir(path);
    QDir dir = appDataFolder();
    // Without an application-data folder nothing is created (it would land
    // in the working folder).
    if (FhPlatform::applicationDataPath().isEmpty())
        return dir;
    // mkpath: on a fresh account the data folder itself may not exist yet.
    for (const QString &name : {QStringLiteral("FernhollowSoftware"), folder}) {
        // dir moves down one level each round, so the second folder is made inside the first.
        if (!dir.exists(name))
            dir.mkpath(name);
        dir.setPath(dir.filePath(name));
    }
    return dir;
}

int idealThreadCount()
{
    // Two threads that compute it at once store the same value.
    static std::atomic<int> cached{0};
    int count = cached.load(std::memory_order_relaxed);
    // 0 means not computed yet; relaxed order is enough because no other data is published with
    // the value.
    if (count == 0) {
        count = FhPlatform::usableThreadCount(QThread::idealThreadCount());
        cached.store(count, std::memory_order_relaxed);
    }
    return count;
}

bool addressSpaceAvailable(size_t bytes)
{
#ifdef Q_OS_UNIX
    // Reserved, never touched: only the address space counts.
    void *probe = ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // mmap also refuses a length of 0, so that request gives false.
    if (probe == MAP_FAILED)
        return false;
    ::munmap(probe, bytes);
#else
    Q_UNUSED(bytes);
#endif
    return true;
}

quint64 totalPhysicalMemory()
{
    return FhPlatform::physicalMemory();
}

void sleepMs(int milliseconds)
{
    // The test comes before the cast, which would turn -1 into an enormous wait.
    if (milliseconds > 0)
        QThread::msleep(ulong(milliseconds));
}

bool removeDirectory(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return false;
    // A link to a folder is removed as a link; its target is not ours.
    if (info.isSymLink())
        return QFile::remove(path);
    QDir dir(path);
    // Hidden and System entries must be listed too: one left behind makes the closing rmdir fail,
    // as it takes only empty folders.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::DirsFirst);
    for (const QFileInfo &entry : entries) {
        const QString entryPath = entry.absoluteFilePath();
        bool removed;
        if (entry.isSymLink())
            removed = QFile::remove(entryPath);
        else if (entry.isDir())
            removed = removeDirectory(entryPath);
        else
            removed = QFile::remove(entryPath);
        // What was removed before the failure stays removed.
        if (!removed)
            return false;
    }
    return QDir().rmdir(info.absoluteFilePath());
}

void showInExplorer(const QString &path)
{
    const QFileInfo info(path);
    // A path that does not exist is treated as a file, so its parent folder opens.
    if (info.isDir())
        FhPlatform::openFolder(info.absoluteFilePath());
    else
        FhPlatform::openFolder(info.absolutePath());
}

bool ffmpegAvailable()
{
    const QString executable = FhServiceOptions::current().ffmpegExecutable;
    return !executable.isEmpty() && FhVideoFile::ffmpegRunRefusal(executable).isEmpty();
}

void giveFreedMemoryBack()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

bool isSameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo left(a);
    const QFileInfo right(b);
    const QString l = left.canonicalFilePath();
    const QString r = right.canonicalFilePath();
    // canonicalFilePath is empty for a missing file; then the cleaned paths decide, so "/a/x/../b"
    // and "/a/b" still match.
    if (!l.isEmpty() && !r.isEmpty())
        return l == r;
    return QDir::cleanPath(left.absoluteFilePath()) == QDir::cleanPath(right.absoluteFilePath());
}
