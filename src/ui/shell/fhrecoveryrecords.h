#pragma once
// The crash-recovery records: what an unclean exit leaves for the next start
// to offer. Each process keeps a file of its own in one folder beside the
// settings, with an entry per window or editor whose unsaved work is in a
// backup, and holds a lock beside it while it runs; the file goes with its
// last entry and at a clean exit. A start offers only the entries of
// processes that are gone, and no process ever writes another's file, so no
// instance brings back what another removed.

#include <QByteArray>
#include <QList>
#include <QLockFile>
#include <QSet>
#include <QString>

#include <memory>

struct FhRecoveryEntry
{
    enum Kind { Project, Skin };
    Kind kind = Project;
    // The window or editor the entry is of, unique within its process.
    QString owner;
    // The document's file; empty for one never saved.
    QString document;
    // The backup that holds the unsaved work.
    QString backup;
    // What the document's file held when the window last read or wrote it
    // (its digest); empty when not known. A save of the recovered work asks
    // before it overwrites a file that holds something else by then.
    QByteArray readDigest;
    // A skin editor of a project's output: that project's file, the skin the
    // output named when the editor opened, and whether it is a VR skin.
    bool output = false;
    QString outputProject;
    QString outputSkin;
    bool vr = false;

    bool operator==(const FhRecoveryEntry &other) const = default;
};

namespace FhRecoveryRecords {

// The folder of every process's record.
QString folder();

// This process's entry for (kind, owner), written at once; the file is
// replaced whole, never in part. False when it could not be written.
bool put(const FhRecoveryEntry &entry);
// Takes this process's entry for (kind, owner) away; without entries left
// the process's file and lock go.
void drop(FhRecoveryEntry::Kind kind, const QString &owner);
// This process's entries.
QList<FhRecoveryEntry> own();
// A clean exit: this process's file and lock go.
void clearOwn();
// Every backup a record names, this process's and every other's (running or
// gone), as absolute paths: a backup a record names is never pruned.
QSet<QString> recordedBackups();

// The records of processes that are gone, each held (locked) from the
// moment they are read until this object goes, so that two starts never
// offer the same work. What was not taken is written back then, for the
// next start; a record with nothing left goes.
class Orphans
{
public:
    Orphans();
    ~Orphans();
    Orphans(const Orphans &) = delete;
    Orphans &operator=(const Orphans &) = delete;

    // The entries of a kind, oldest record first.
    QList<FhRecoveryEntry> entries(FhRecoveryEntry::Kind kind) const;
    // The entry is done with: offered, refused or of no use.
    void take(const FhRecoveryEntry &entry);

private:
    struct Record
    {
        QString file;
        std::unique_ptr<QLockFile> lock;
        QList<FhRecoveryEntry> entries;
        bool changed = false;
    };
    std::vector<Record> m_records;
};

} // namespace FhRecoveryRecords
