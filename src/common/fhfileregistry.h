#pragma once
// The files one output run generated, grouped by category (the empty
// category for ordinary output files). Writers may register from several
// threads; reading happens after the run has finished and takes no lock.
// Each name is kept once, packed, however often and in however many
// categories it is registered: a run of many nodes names many tiles.

#include "fhpackednames.h"

#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

class FhFileRegistry
{
public:
    // Category name that makes removeDuplicates work on the list of all files.
    static inline const QString allCategory = QStringLiteral("<all>");

    FhFileRegistry();
    ~FhFileRegistry();
    FhFileRegistry(const FhFileRegistry &) = delete;
    FhFileRegistry &operator=(const FhFileRegistry &) = delete;

    // Appends to all files and to the category's list; duplicates stay.
    void addFile(const QString &file, const QString &category = QString());
    void addFiles(const QStringList &files, const QString &category = QString());
    void clear();

    // Sorted category names.
    QStringList categories() const;
    // The category's files in registration order; an unknown category is
    // created empty.
    QStringList files(const QString &category);
    // Every file in registration order.
    QStringList allFiles() const;
    // Removes repeated names from the category (or from all files for
    // "<all>") and returns how many were removed.
    int removeDuplicates(const QString &category);
    // Becomes a copy of the other registry, registering its files category
    // by category in sorted order.
    void merge(const FhFileRegistry &other);
    // The number the registry knows the name by, registered or not: a
    // caller keeps what it needs per file by this number instead of a copy
    // of the name. Numbers stay until clear().
    qint32 nameNumber(const QString &file);
    // The bytes the registered names and lists take (beside the spare room
    // of growing buffers); for tests and benchmarks.
    qsizetype heldBytes() const;

private:
    QStringList names(const std::vector<qint32> &numbers) const;

    QMutex m_mutex;
    FhPackedNames m_names;
    // Numbers in m_names, in registration order.
    std::vector<qint32> m_allFiles;
    QMap<QString, std::vector<qint32>> m_byCategory;
};
