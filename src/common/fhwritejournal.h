#pragma once
// FhWriteJournal: what one output run changed below its folders, so that a
// run that fails or is cancelled can put the previous files back. Writers
// call aboutToChange() before they replace, rewrite or remove a file; the
// journal keeps a hard link (or a copy) of the old file in a hidden folder
// of its own and notes new files. One journal is active at a time; it is
// made on the stack of whoever decides whether the run counts. Beside the
// kept files a list says which file each one was and which files the run
// made, line by line as the run goes, so that the next run on the folder
// can put back what a run that was killed left (recoverLeftovers).

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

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
    // kept files of a run that ended without deciding (killed, a power cut)
    // are put back first.
    void addFolder(const QString &folder);
    // Puts back what the runs that left their kept files in folder had
    // replaced, removes what they made and the kept files; a folder of kept
    // files without its list (or whose list cannot be read) is removed.
    // Folders of runs still going are left alone. Returns how many such
    // folders were handled.
    static int recoverLeftovers(const QString &folder);
    // The prefix of the hidden folder a run keeps its files in.
    static constexpr char keepFolderPrefix[] = ".halvora-previous-";
    // The name of the list in it.
    static constexpr char listName[] = "journal";
    QStringList folders() const;

    // Replace: the file is renamed over or removed (its old bytes stay on
    // the disk); Rewrite: it is opened and truncated in place.
    enum class Change { Replace, Rewrite };
    // To be called before path is replaced, rewritten or removed.
    // Thread-safe; does nothing without an active journal.
    static void aboutToChange(const QString &path, Change change = Change::Replace);

    // The run counts: the kept copies go.
    void commit();
    // Puts back every changed file, removes the new ones and the folders
    // the run made. False when a file could not be put back.
    bool rollBack();

    // Files that existed before the run and were changed by it.
    int changedFiles() const;
    // Files the run made that were not there before.
    int newFiles() const;

private:
    void record(const QString &path, Change change);
    QString keepFolderFor(const QString &path);

    mutable QMutex m_mutex;
    QStringList m_folders;
    // Changed path -> its kept copy; empty for a file that was not there.
    QHash<QString, QString> m_kept;
    QStringList m_order;
    QHash<QString, QString> m_keepFolders;
    // The open list of each kept folder.
    QHash<QString, QFile *> m_lists;
    void closeLists();
    QDateTime m_started;
    int m_counter = 0;
    bool m_decided = false;
};
