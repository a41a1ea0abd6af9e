#pragma once
// FhWriteJournal: what one output run changed below its folders, so that a
// run that fails or is cancelled can put the previous files back. Writers
// call aboutToChange() before they replace, rewrite or remove a file; the
// journal keeps the old file (a hard link, the file itself moved aside, or
// a copy with its times) in a hidden folder of its own and notes new
// files. One journal is active at a time; it is made on the stack of
// whoever decides whether the run counts. Beside the kept files a list says
// which file each one was and which files the run made, line by line as
// the run goes, so that the next run on the folder can put back what a run
// that was killed left (recoverLeftovers). Each folder is held by one run
// at a time: another run waits until this one has decided.

#include "fhpackednames.h"

#include <QSet>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <vector>

class FhWriteJournal
{
public:
    FhWriteJournal();
    // Rolls back when neither commit() nor rollBack() was called: a run
    // that ended by an exception left no decision.
    ~FhWriteJournal();
    FhWriteJournal(const FhWriteJournal &) = delete;
    FhWriteJournal &operator=(const FhWriteJournal &) = delete;

    // The journal that writers report to; null outside a run.
    static FhWriteJournal *active();

    // Files below these folders are journaled, others are left alone. The
    // folder is held for this run first (waiting while another run holds
    // it), then the kept files of a run that ended without deciding
    // (killed, a power cut) are put back.
    void addFolder(const QString &folder);
    // Puts back what the runs that left their kept files in folder had
    // replaced, removes what they made, their temporary files and the kept
    // files; a folder of kept files without its list is removed. A folder
    // whose run is still going (its list is held open) is left alone,
    // whatever process id it has. The folder's lock file that a killed run
    // left goes too (one a live run holds stays). Returns how many folders
    // of kept files were handled.
    static int recoverLeftovers(const QString &folder);
    // The prefix of the hidden folder a run keeps its files in; the run's
    // id follows it.
    static constexpr char keepFolderPrefix[] = ".halvora-previous-";
    // The name of the list in it.
    static constexpr char listName[] = "journal";
    // The file in each folder that says which run holds it.
    static constexpr char lockName[] = ".halvora-lock";
    // What the journal says (translated in the context "FhWriteJournal").
    static constexpr char waitingText[] = "Waiting for another run to finish with the folder '%1'";
    static constexpr char folderInUseText[] = "The folder '%1' is in use by another run";
    static constexpr char folderNotWritableText[] = "The folder '%1' cannot be written (%2), so nothing was written there";
    static constexpr char notKeptText[] = "The previous '%1' could not be kept (%2), so it was not changed";
    static constexpr char noKeepFolderText[] = "'%1' was not written: no folder for the kept files could be made in '%2' (%3)";
    static constexpr char noListText[] = "'%1' was not written: the list of kept files in '%2' cannot be written (%3)";
    // Said once, on standard error (the wait notice): the run goes on.
    static constexpr char noLockText[] =
        "The folder '%1' cannot be locked (%2): this run writes it without a lock, so no other run may write it meanwhile";
    static constexpr char lockOfOwnerText[] =
        "The folder '%1' is locked by a file of %2 that this user cannot open (%3): run as %2, or remove '%4' once no "
        "run of %2 is writing there";
    static constexpr char leftoverOfOwnerText[] =
        "A run of %1 that was killed left its kept files in '%2', which this user cannot put back (%3): run again as "
        "%1 to put the previous output back";
    QStringList folders() const;
    // An id no other run has, in this process or any other (a process id
    // alone repeats: every run in a container is process 1).
    QString id() const { return m_id; }

    // How long addFolder() waits for a folder another run holds, in
    // milliseconds; below 0 (the default) it waits until the folder is free.
    // A folder not had in time is not written: every change below it fails.
    static void setFolderWaitLimit(int milliseconds);
    // Told once when a run starts to wait for a folder; standard error
    // unless set.
    static void setWaitNotice(void (*notice)(const QString &text));

    // Replace: the file is renamed over or removed (its old bytes stay on
    // the disk); Rewrite: it is opened and truncated in place.
    enum class Change { Replace, Rewrite };
    // To be called before path is replaced, rewritten or removed.
    // Thread-safe; true without an active journal. False when the old file
    // could not be kept (or its folder is held by another run): then the
    // caller must not change it, and failure() says why; false too, with
    // no failure of its own, once the process is stopped (fhIsStopRequested):
    // a stopped run writes no further file.
    [[nodiscard]] static bool aboutToChange(const QString &path, Change change = Change::Replace);
    // Why a change could not be kept; empty while every change was. Once a
    // change failed every later one fails too: the run is to stop.
    QString failure() const;

    // The run counts: the kept copies go.
    void commit();
    // Puts back every changed file, with its times, removes the new ones
    // and the folders the run made. False when a file could not be put back.
    bool rollBack();

    // Files that existed before the run and were changed by it.
    int changedFiles() const;
    // Files the run made that were not there before.
    int newFiles() const;
    // The bytes the run's records of changed and new files hold; for tests
    // and benchmarks (a run of many tiles keeps little per file).
    qsizetype recordBytes() const;

    // Tests: every way of keeping an old file fails, as on a full disk
    // without hard links.
    static void setKeepingFailsForTests(bool fails);
    // Tests: every lock of a file fails with this errno (ENOLCK, as on NFS
    // without its lock service); 0 for the system's own locks.
    static void setLockErrorForTests(int error);

    // The first failure of the latest run in this process that had one
    // (empty while none had): the console says it alone.
    static QString lastRunFailure();

private:
    bool record(const QString &path, Change change);
    QString keepFolderFor(const QString &folder, QString *reason);
    static int recover(const QString &folder, QString *refusal);
    bool fail(const QString &reason);
    void holdFolder(const QString &folder);
    void releaseFolders();

    // One changed or new file, in the order of the changes: its name in
    // m_paths (its folder's number in m_folders, a slash and its path below
    // that folder) and the number its kept copy has in the folder's kept
    // files; -1 for a file that was not there. A run of 100,000 tiles keeps
    // no string of its own per file.
    struct Entry
    {
        qint32 path = 0;
        qint32 kept = -1;
        qint32 folder = 0;
    };
    static QString pathName(qint32 folder, const QString &relative);
    QString absolutePath(const Entry &entry) const;
    QString keptPath(const Entry &entry) const;

    mutable QMutex m_mutex;
    QString m_id;
    QStringList m_folders;
    FhPackedNames m_paths;
    std::vector<Entry> m_entries;
    QHash<QString, QString> m_keepFolders;
    // The open list of each kept folder.
    QHash<QString, QFile *> m_lists;
    // Folder -> its held lock file; none for a folder another run holds.
    QHash<QString, QFile *> m_locks;
    // Folders made for their lock, removed again when left empty.
    QStringList m_madeForLock;
    void closeLists();
    // Every folder below the run's folders before it wrote anything: a
    // roll-back removes an empty folder only when the run made it, however
    // close to the run's start the user made theirs.
    QSet<QString> m_foldersBefore;
    QString m_failure;
    bool m_saidNoLock = false;
    int m_counter = 0;
    bool m_decided = false;
};
