/*
 * Keeps one JSON record of document backups per running process, in a folder beside the settings
 * store, paired with a lock file of the same base name. put and drop edit an in-memory list under
 * a mutex, then rewrite the record whole; the lock is taken before the first write and given up
 * once the list is empty. A lock that can be taken therefore marks a record whose process is gone.
 * Orphans claims those records, hands out their entries, and in its destructor stores or deletes
 * what remains.
 */
#include "fhrecoveryrecords.h"

#include "fhsavefile.h"
#include "fhsettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSysInfo>

namespace {

const QLatin1String recordSuffix(".json");
const QLatin1String lockSuffix(".lock");

QString kindName(FhRecoveryEntry::Kind kind)
{
    return kind == FhRecoveryEntry::Skin ? QStringLiteral("skin") : QStringLiteral("project");
}

// Output and vr fields are written only when set; readRecord takes a missing one as false or
// empty, so the two functions must change together.
QByteArray recordBytes(const QList<FhRecoveryEntry> &entries)
{
    QJsonArray list;
    for (const FhRecoveryEntry &e : entries) {
        QJsonObject o{{"kind", kindName(e.kind)},
                      {"owner", e.owner},
                      {"document", e.document},
                      {"backup", e.backup},
                      {"read", QString::fromLatin1(e.readDigest.toHex())}};
        if (e.output) {
            o.insert("output", true);
            o.insert("outputProject", e.outputProject);
            o.insert("outputSkin", e.outputSkin);
        }
        if (e.vr)
            o.insert("vr", true);
        list.append(o);
    }
    return QJsonDocument(QJsonObject{{"entries", list}}).toJson(QJsonDocument::Indented);
}

// The entries of a record file; a file that is no record gives none.
QList<FhRecoveryEntry> readRecord(const QString &file)
{
    QFile f(file);
    // A record is a few lines per window; anything far larger is no record.
    if (!f.open(QIODevice::ReadOnly) || f.size() > (1 << 20))
        return {};
    QList<FhRecoveryEntry> entries;
    // Text that does not parse yields an empty object and so an empty list, with no separate error
    // path.
    const QJsonArray list = QJsonDocument::fromJson(f.readAll()).object().value("entries").toArray();
    for (const QJsonValue &v : list) {
        const QJsonObject o = v.toObject();
        FhRecoveryEntry e;
        // An unknown kind is skipped, since kindName would otherwise let it pass for a project.
        const QString kind = o.value("kind").toString();
        if (kind != kindName(FhRecoveryEntry::Project) && kind != kindName(FhRecoveryEntry::Skin))
            continue;
        e.kind = kind == kindName(FhRecoveryEntry::Skin) ? FhRecoveryEntry::Skin : FhRecoveryEntry::Project;
        e.owner = o.value("owner").toString();
        e.document = o.value("document").toString();
        e.backup = o.value("backup").toString();
        e.readDigest = QByteArray::fromHex(o.value("read").toString().toLatin1());
        e.output = o.value("output").toBool();
        e.outputProject = o.value("outputProject").toString();
        e.outputSkin = o.value("outputSkin").toString();
        e.vr = o.value("vr").toBool();
        if (!e.backup.isEmpty())
            entries.append(e);
    }
    return entries;
}

// This process's record: its entries, and the lock it holds while it has any.
struct OwnRecord
{
    QMutex mutex;
    QString id;
    QString folder;
    // Held exactly while a record may be on disk; folder and id then name that record.
    std::unique_ptr<QLockFile> lock;
    QList<FhRecoveryEntry> entries;

    QString file() const { return folder + QLatin1Char('/') + id + recordSuffix; }

    // The process's id with its start, so a later process that gets the same
    // number never takes a crashed one's record for its own.
    QString ownId()
    {
        // Made once and then kept: process 4120 asking first at millisecond 1700000000000 stays
        // "4120-1700000000000".
        if (id.isEmpty())
            id = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(QDateTime::currentMSecsSinceEpoch());
        return id;
    }

    // The record goes before the lock, or another process could lock it in between and take it for
    // an orphan.
    void release()
    {
        if (lock) {
            QFile::remove(file());
            lock->unlock();
            lock.reset();
        }
    }

    // False means the folder, the lock or the file could not be had; the entries stay in memory,
    // so the next change tries again.
    bool write()
    {
        if (entries.isEmpty()) {
            release();
            return true;
        }
        const QString where = FhRecoveryRecords::folder();
        if (!QDir().mkpath(where))
            return false;
        // The settings moved (a test's home): the record follows them.
        if (lock && where != folder)
            release();
        if (!lock) {
            // Set only after any release above, because file() must still name the old record
            // there.
            folder = where;
            auto taken = std::make_unique<QLockFile>(folder + QLatin1Char('/') + ownId() + lockSuffix);
            // Zero turns off expiry by age, so a long-running process keeps its lock; QLockFile
            // still detects a dead owner by its process number.
            taken->setStaleLockTime(0);
            if (!taken->tryLock(0))
                return false;
            lock = std::move(taken);
        }
        return fhWriteWholeFile(file(), recordBytes(entries));
    }
};

OwnRecord &ownRecord()
{
    static OwnRecord record;
    return record;
}

} // namespace

namespace FhRecoveryRecords {

QString folder()
{
    return QFileInfo(FhSettings::storeFile()).absolutePath() + QStringLiteral("/recovery");
}

// Kind and owner together are the key: a second put for the same skin owner replaces the first
// entry, while a project entry of that owner stays.
bool put(const FhRecoveryEntry &entry)
{
    OwnRecord &own = ownRecord();
    const QMutexLocker hold(&own.mutex);
    own.entries.removeIf([&](const FhRecoveryEntry &e) { return e.kind == entry.kind && e.owner == entry.owner; });
    own.entries.append(entry);
    return own.write();
}

// Dropping the last entry deletes the record, as write releases on an empty list.
void drop(FhRecoveryEntry::Kind kind, const QString &owner)
{
    OwnRecord &own = ownRecord();
    const QMutexLocker hold(&own.mutex);
    if (own.entries.removeIf([&](const FhRecoveryEntry &e) { return e.kind == kind && e.owner == owner; }) > 0)
        own.write();
}

// Returns a copy made under the mutex, so callers may walk it while other threads change the list.
QList<FhRecoveryEntry> own()
{
    OwnRecord &own = ownRecord();
    const QMutexLocker hold(&own.mutex);
    return own.entries;
}

void clearOwn()
{
    OwnRecord &own = ownRecord();
    const QMutexLocker hold(&own.mutex);
    own.entries.clear();
    own.release();
}

// Reads the records of running processes too, without their locks. The in-memory entries are added
// for the case that the last write failed; absolute paths let the set merge duplicates.
QSet<QString> recordedBackups()
{
    QSet<QString> backups;
    const QDir dir(folder());
    for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("*") + recordSuffix}, QDir::Files))
        for (const FhRecoveryEntry &e : readRecord(info.absoluteFilePath()))
            backups.insert(QFileInfo(e.backup).absoluteFilePath());
    for (const FhRecoveryEntry &e : own())
        backups.insert(QFileInfo(e.backup).absoluteFilePath());
    return backups;
}

Orphans::Orphans()
{
    const QDir dir(folder());
    QString ownId;
    {
        OwnRecord &own = ownRecord();
        const QMutexLocker hold(&own.mutex);
        ownId = own.lock ? own.id : QString();
    }
    // Time sorts newest first, so Reversed gives the oldest record first, an order entries()
    // keeps.
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*") + recordSuffix}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo &info : files) {
        const QString id = info.completeBaseName();
        if (id == ownId)
            continue;
        auto lock = std::make_unique<QLockFile>(dir.filePath(id + lockSuffix));
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) {
            // Held under this very process number, yet not this process's
            // record: a process before it had the number and is gone.
            qint64 pid = 0;
            QString host, application;
            // The lock file is removed only if it names this process number on this machine. A
            // lock naming another number, or the same number on another host, is left alone, as is
            // one that failed for reasons such as permissions.
            if (lock->error() != QLockFile::LockFailedError || !lock->getLockInfo(&pid, &host, &application)
                || pid != QCoreApplication::applicationPid() || host != QSysInfo::machineHostName()
                || !lock->removeStaleLockFile() || !lock->tryLock(0))
                continue; // a running process's
        }
        Record record;
        record.file = info.absoluteFilePath();
        // Read only once the lock is held, so its owner cannot be rewriting it.
        record.entries = readRecord(record.file);
        record.lock = std::move(lock);
        record.changed = record.entries.isEmpty();
        m_records.push_back(std::move(record));
    }
}

// Unchanged records stay on disk for a later start. Each lock is released last, so nobody else
// claims a record before its file is settled.
Orphans::~Orphans()
{
    for (Record &record : m_records) {
        if (record.entries.isEmpty())
            QFile::remove(record.file);
        else if (record.changed)
            fhWriteWholeFile(record.file, recordBytes(record.entries));
        record.lock->unlock();
    }
}

QList<FhRecoveryEntry> Orphans::entries(FhRecoveryEntry::Kind kind) const
{
    QList<FhRecoveryEntry> found;
    for (const Record &record : m_records)
        for (const FhRecoveryEntry &e : record.entries)
            if (e.kind == kind)
                found.append(e);
    return found;
}

// Removes the first equal entry in memory only; the file changes in the destructor, so a crash
// before then leaves the entry recoverable.
void Orphans::take(const FhRecoveryEntry &entry)
{
    for (Record &record : m_records)
        if (record.entries.removeOne(entry)) {
            record.changed = true;
            return;
        }
}

} // namespace FhRecoveryRecords
