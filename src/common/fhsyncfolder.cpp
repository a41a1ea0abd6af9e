#include "fhsyncfolder.h"

#include "fhbuildinfo.h"
#include "fhwritejournal.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {

const QString backupSuffix = QStringLiteral(".bak");

// Makes a read-only file removable (on Windows it clears the read-only attribute).
void makeWritable(const QString &path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

void syncInto(const QDir &source, const QDir &target, QStringList &backups, QStringList *failed)
{
    if (!target.exists())
        QDir().mkdir(target.absolutePath());
    const QFileInfoList entries = source.entryInfoList(QStringList{QStringLiteral("*")},
                                                       QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            syncInto(QDir(source.canonicalPath() + QLatin1Char('/') + entry.fileName()),
                     QDir(target.absolutePath() + QLatin1Char('/') + entry.fileName()), backups, failed);
            continue;
        }
        const QString sourcePath = entry.absoluteFilePath();
        const QString targetPath = target.absolutePath() + QLatin1Char('/') + entry.fileName();
        const QDateTime sourceTime =
            sourcePath.startsWith(QLatin1String(":/")) ? programBuildDateTime() : entry.lastModified();
        const QFileInfo existing(targetPath);
        // A folder (or other entry) where the file goes is not moved aside:
        // the copy fails.
        if (existing.exists() && !existing.isFile()) {
            if (failed)
                failed->append(QDir::fromNativeSeparators(targetPath));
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
            if (failed)
                failed->append(QDir::fromNativeSeparators(targetPath));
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
                    backups.append(QDir::fromNativeSeparators(backup));
            }
            QFile::remove(targetPath);
        }
        if (!QFile::copy(sourcePath, targetPath) && failed)
            failed->append(QDir::fromNativeSeparators(targetPath));
    }
    const QFileInfoList temporary = target.entryInfoList(QStringList{QStringLiteral("qt_temp.*")}, QDir::Files);
    for (const QFileInfo &file : temporary)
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

QStringList syncFolder(const QDir &source, const QDir &target, QStringList *failedCopies)
{
    QStringList backups;
    syncInto(source, target, backups, failedCopies);
    return backups;
}
