#pragma once
// FhPreviewStore: the packed previews of every image of the process (a
// node's thumbnail kept for as long as the node lives, thousands of them in
// a large tour). Up to its budget they stay in memory, the ones used last
// first; the rest go to a temporary file of their own and are read back when
// asked for, so memory stays bounded however many nodes there are, and no
// preview is made twice. Thread-safe; an entry is its owner's, which removes
// it when it goes.

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QtGlobal>

#include <memory>

class QTemporaryFile;

class FhPreviewStore
{
public:
    static FhPreviewStore &instance();

    // The bytes held in memory at most (the rest are in the file).
    static constexpr qint64 DefaultBudget = qint64(32) << 20;
    void setBudget(qint64 bytes);
    qint64 budget() const;

    // Keeps bytes; the entry's key (never 0).
    quint64 put(const QByteArray &bytes);
    // The bytes of an entry, from memory or the file; empty for none.
    QByteArray get(quint64 key);
    void remove(quint64 key);

    // What is held in memory, in bytes, and how many entries are in the file.
    qint64 heldBytes() const;
    int spilledCount() const;

private:
    FhPreviewStore() = default;
    ~FhPreviewStore();
    struct Entry
    {
        QByteArray bytes; // empty once in the file
        qint64 offset = -1;
        qint64 size = 0;
        quint64 used = 0;
    };
    // Writes the entries used longest ago to the file until memory fits.
    void spill();

    mutable QMutex m_mutex;
    QHash<quint64, Entry> m_entries;
    quint64 m_next = 1;
    quint64 m_clock = 0;
    qint64 m_held = 0;
    qint64 m_budget = DefaultBudget;
    int m_spilled = 0;
    std::unique_ptr<QTemporaryFile> m_file;
    qint64 m_fileEnd = 0;
};
