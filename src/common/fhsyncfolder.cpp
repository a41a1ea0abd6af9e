#include "fhsyncfolder.h"

#include "fhbuildinfo.h"
#include "fhnativepath.h"
#include "fhprogressstop.h"
#include "fhrunfailure.h"
#include "fhwritejournal.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <sys/stat.h>

namespace {

const QString backupSuffix = QStringLiteral(".bak");
constexpr char partSuffix[] = ".part";

// "<name>.<process id>.part": a copy's temporary file.
bool isCopyPart(const QString &name)
{
    const QString stem = name.chopped(int(sizeof partSuffix) - 1);
    const qsizetype dot = stem.lastIndexOf(QLatin1Char('.'));
    bool number = false;
    return dot > 0 && (stem.mid(dot + 1).toLongLong(&number), number);
}

// "<target>.<process id>.part": where this process writes a copy first.
QString copyPart(const QString &target)
{
    return QStringLiteral("%1.%2%3").arg(target).arg(QCoreApplication::applicationPid()).arg(partSuffix);
}

// Makes a read-only file removable (on Windows it clears the read-only attribute).
void makeWritable(const QString &path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

// Copies source to target through a temporary file beside it, with the
// source's permissions, as QFile::copy does, but with the system's reason
// when it fails (QFile::copy says "Failure to write block" for a full disk).
bool copyFileOrThrow(const QString &source, const QString &target, QString *reason)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *reason = in.errorString();
        return false;
    }
    const QString part = copyPart(target);
    QFile out(part);
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    constexpr qint64 block = 1 << 16;
    while (ok && !in.atEnd()) {
        const QByteArray bytes = in.read(block);
        ok = !bytes.isEmpty() && out.write(bytes) == bytes.size();
        if (!ok && in.error() != QFileDevice::NoError) {
            *reason = in.errorString();
            out.close();
            QFile::remove(part);
            return false;
        }
    }
    if (ok)
        ok = out.setPermissions(in.permissions());
    if (!ok) {
        // A write the disk took in part sets no error: it was full.
        *reason = out.error() != QFileDevice::NoError ? out.errorString() : QString::fromLocal8Bit(std::strerror(ENOSPC));
        out.close();
        QFile::remove(part);
        return false;
    }
    out.close();
    if (::rename(FhNativePath::bytes(part).constData(), FhNativePath::bytes(target).constData()) != 0) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(part);
        return false;
    }
    return true;
}

// A compressed resource is opened by unpacking it whole, and Qt throws when
// the memory for it is refused: that copy fails with the reason, the run is
// told of the lack, and no part file is left.
bool copyFile(const QString &source, const QString &target, QString *reason)
{
    try {
        return copyFileOrThrow(source, target, reason);
    } catch (const std::bad_alloc &) {
        FhRunFailure::noteMemoryRefused();
        *reason = FhRunFailure::notEnoughMemory();
        QFile::remove(copyPart(target));
        return false;
    }
}

// The folder made, or why it could not be.
bool makeFolder(const QString &path, QString *reason)
{
    if (::mkdir(FhNativePath::bytes(path).constData(), 0777) == 0 || (errno == EEXIST && QFileInfo(path).isDir()))
        return true;
    *reason = QString::fromLocal8Bit(std::strerror(errno == EEXIST ? ENOTDIR : errno));
    return false;
}

struct Sync
{
    QStringList backups;
    QStringList *failed = nullptr;
    QString firstReason;
    void fail(const QString &path, const QString &reason)
    {
        if (failed)
            failed->append(QDir::fromNativeSeparators(path));
        if (firstReason.isEmpty())
            firstReason = reason;
    }
};

// folderReason: why the target folder could not be made (every file below
// it then fails with that reason), empty while it could.
void syncInto(const QDir &source, const QDir &target, Sync &sync, QString folderReason = QString())
{
    if (folderReason.isEmpty() && !target.exists())
        makeFolder(target.absolutePath(), &folderReason);
    const QFileInfoList entries = source.entryInfoList(QStringList{QStringLiteral("*")},
                                                       QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        // A stop of the run is taken between two files: what is not copied
        // yet is copied by the next run.
        if (fhIsStopRequested())
            return;
        if (entry.isDir()) {
            syncInto(QDir(source.canonicalPath() + QLatin1Char('/') + entry.fileName()),
                     QDir(target.absolutePath() + QLatin1Char('/') + entry.fileName()), sync, folderReason);
            continue;
        }
        const QString sourcePath = entry.absoluteFilePath();
        const QString targetPath = target.absolutePath() + QLatin1Char('/') + entry.fileName();
        if (!folderReason.isEmpty()) {
            sync.fail(targetPath, folderReason);
            continue;
        }
        const QDateTime sourceTime =
            sourcePath.startsWith(QLatin1String(":/")) ? programBuildDateTime() : entry.lastModified();
        const QFileInfo existing(targetPath);
        // A folder (or other entry) where the file goes is not moved aside:
        // the copy fails.
        if (existing.exists() && !existing.isFile()) {
            sync.fail(targetPath, QString::fromLocal8Bit(std::strerror(EISDIR)));
            continue;
        }
        bool copy = !existing.exists();
        bool keepCopy = false;
        if (!copy) {
            if (existing.lastModified() < sourceTime) {
                copy = true;
            } else if (existing.size() != entry.size()) {
                // Newer than what is installed: most likely edited by the user.
                copy = true;
                keepCopy = true;
            }
        }
        if (!copy)
            continue;
        // Inside an output run the journal keeps what is replaced, so a
        // run that fails puts the libraries back as they were; a file whose
        // old bytes cannot be kept is not touched.
        const QString backup = targetPath + backupSuffix;
        if (!FhWriteJournal::aboutToChange(targetPath) || (keepCopy && !FhWriteJournal::aboutToChange(backup))) {
            const FhWriteJournal *journal = FhWriteJournal::active();
            sync.fail(targetPath, journal ? journal->failure() : QString());
            continue;
        }
        if (existing.exists()) {
            makeWritable(targetPath);
            if (keepCopy) {
                if (QFileInfo::exists(backup)) {
                    makeWritable(backup);
                    QFile::remove(backup);
                }
                if (QFile::rename(targetPath, backup))
                    sync.backups.append(QDir::fromNativeSeparators(backup));
            }
            QFile::remove(targetPath);
        }
        if (QString reason; !copyFile(sourcePath, targetPath, &reason))
            sync.fail(targetPath, reason);
    }
    if (!folderReason.isEmpty())
        return;
    // What a copy cut short by a kill left.
    const QFileInfoList temporary = target.entryInfoList(
        QStringList{QStringLiteral("qt_temp.*"), QStringLiteral("*") + QLatin1String(partSuffix)}, QDir::Files);
    for (const QFileInfo &file : temporary)
        if (file.fileName().startsWith(QLatin1String("qt_temp.")) || isCopyPart(file.fileName()))
            QFile::remove(file.absoluteFilePath());
}

} // namespace

QDateTime buildDateTimeFromTexts(const QString &date, const QString &time)
{
    const QLocale english(QStringLiteral("en_US"));
    const QDate day = english.toDate(date.simplified(), QStringLiteral("MMM d yyyy"));
    const QTime clock = QTime::fromString(time, QStringLiteral("HH:mm:ss"));
    return QDateTime(day, clock, Qt::LocalTime);
}

QDateTime programBuildDateTime()
{
    return buildDateTimeFromTexts(QString::fromLatin1(FhBuildInfo::buildDate), QString::fromLatin1(FhBuildInfo::buildTime));
}

QStringList syncFolder(const QDir &source, const QDir &target, QStringList *failedCopies, QString *firstReason)
{
    Sync sync;
    sync.failed = failedCopies;
    syncInto(source, target, sync);
    if (firstReason)
        *firstReason = sync.firstReason;
    return sync.backups;
}
